// Fixture files for the table tests: a private data folder and user folder
// below the test's working directory, made the game's folders for the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "foundation/GamePaths.h"

namespace tabletest {

// Every log line written while a LogCapture lives.
inline std::vector<std::string>& CapturedLog()
{
    static std::vector<std::string> lines;
    return lines;
}

class LogCapture {
public:
    LogCapture()
    {
        CapturedLog().clear();
        Hollin::setLogSink([](const char* line) { CapturedLog().push_back(line); });
    }
    ~LogCapture() { Hollin::setLogSink(nullptr); }

    // True when one captured line holds every one of the parts.
    bool Has(std::initializer_list<const char*> parts) const
    {
        for (const std::string& line : CapturedLog()) {
            bool all = true;
            for (const char* p : parts)
                all = all && line.find(p) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }
    std::string All() const
    {
        std::string s;
        for (const std::string& line : CapturedLog())
            s += line + "\n";
        return s;
    }
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::current_path() / "fixtures" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "data");
        std::filesystem::create_directories(m_root / "user");
        SetGameFoldersForTest((m_root / "data").c_str(), (m_root / "user").c_str());
        szModDir[0] = '\0';
    }
    void TearDown() override
    {
        szModDir[0] = '\0';
        SetGameFoldersForTest(nullptr, nullptr);
    }

    // Writes the bytes exactly as given into the data folder.
    void WriteData(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path p = m_root / "data" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadUser(const std::string& name)
    {
        std::ifstream in(m_root / "user" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
};

} // namespace tabletest
