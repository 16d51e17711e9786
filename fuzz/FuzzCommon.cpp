#include "FuzzCommon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"

namespace vt2fuzz {

namespace {

std::string g_folder;

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

} // namespace

void Init()
{
    if (!g_folder.empty())
        return;
    // Every input goes through a file: a memory file system keeps that fast.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vt2fuzzXXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        abort();
    }
    g_folder = pattern + "/";
    atexit(RemoveFolder);
    SetGameFoldersForTest(g_folder.c_str(), g_folder.c_str());
    // The readers log every complaint about bad input; at thousands of inputs
    // a second that is only noise.
    Hollin::setLogSink([](const char*) {});
    CLexer::InitTokens();
}

void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    std::string path = g_folder + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        perror(path.c_str());
        abort();
    }
    if (size && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

const std::string& Folder() { return g_folder; }

} // namespace vt2fuzz
