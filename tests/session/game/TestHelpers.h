// Shared fixture pieces of the session tests: private data and user folders.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/GamePaths.h"

namespace sessiontest {

// A folder name of its own for every test process, so tests run in parallel
// in the same working folder never share files.
inline std::string UniqueName(const std::string& name)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    return "h8_" + name + "_" + test + "_" + std::to_string(getpid());
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& body)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << body;
}

// Points the game's file lookup at fresh folders below the test's working
// folder: <name>/data and <name>/user.
class Folders {
public:
    explicit Folders(const std::string& name)
    {
        root = std::filesystem::current_path() / UniqueName(name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "user");
        data = (root / "data").string() + "/";
        user = (root / "user").string() + "/";
        SetGameFoldersForTest(data.c_str(), user.c_str());
    }
    ~Folders()
    {
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path root;
    std::string data;
    std::string user;
};

}  // namespace sessiontest
