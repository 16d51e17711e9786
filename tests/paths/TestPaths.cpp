#include "TestPaths.h"

#include <map>
#include <mutex>
#include <string>

// The two roots, written by the build into its own tree (cmake/vt2.cmake).
extern const char kVt2TestSourceRoot[];
extern const char kVt2TestBuildRoot[];

namespace vt2test {
namespace {

const char* Below(const char* root, const char* relative)
{
    // Node-based: a path handed out stays where it is while others are added.
    static std::mutex mutex;
    static std::map<std::string, std::string> paths;
    std::string key = std::string(root) + '\n' + relative;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = paths.find(key);
    if (it == paths.end())
        it = paths.emplace(std::move(key), *relative ? std::string(root) + "/" + relative : std::string(root)).first;
    return it->second.c_str();
}

}  // namespace

const char* SourcePath(const char* relative) { return Below(kVt2TestSourceRoot, relative); }
const char* BuildPath(const char* relative) { return Below(kVt2TestBuildRoot, relative); }

}  // namespace vt2test
