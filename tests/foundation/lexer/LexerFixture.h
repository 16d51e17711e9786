// A private data folder for the lexer tests, the keyword table, a log
// capture and a settable parse-option query.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/ParseOptions.h"

namespace lexertest {

// A function-local static in an inline function is one object for every source file that includes
// this header, and it is built on first use. The log sink captures nothing, so it needs such a
// shared place to write to.
inline std::vector<std::string>& CapturedLog()
{
    static std::vector<std::string> lines;
    return lines;
}

// The parse options the test has switched on, and every name asked for.
inline std::map<std::string, int>& Options()
{
    static std::map<std::string, int> options;
    return options;
}
inline std::vector<std::string>& Asked()
{
    static std::vector<std::string> asked;
    return asked;
}
inline int QueryOption(const char* name)
{
    // Recorded before the lookup, so names of options that are off appear too. The lookup uses
    // find, because operator[] would add an entry for each name asked.
    Asked().push_back(name);
    auto it = Options().find(name);
    return it == Options().end() ? 0 : it->second;
}

struct Tok {
    int type;
    std::string text;
    bool operator==(const Tok& o) const { return type == o.type && text == o.text; }
};
// GoogleTest prints mismatched tokens through this operator and finds it by argument-dependent
// lookup, so it must stay in the namespace of Tok.
inline std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{" << t.type << ", \"" << t.text << "\"}";
}

class LexerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CLexer::InitTokens(); }

    void SetUp() override
    {
        // One folder per test keeps tests apart. Parameterised names contain slashes, which would
        // make nested folders: Table/LexCases and Tokens/Assignment become
        // Table_LexCases_Tokens_Assignment.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_root = std::filesystem::current_path() / "fixtures" / name;
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "data");
        std::filesystem::create_directories(m_root / "user");
        SetGameFoldersForTest((m_root / "data").c_str(), (m_root / "user").c_str());
        szModDir[0] = '\0';
        Options().clear();
        Asked().clear();
        m_previousQuery = SetParseOptionQuery(QueryOption);
        CapturedLog().clear();
        Hollin::setLogSink([](const char* line) { CapturedLog().push_back(line); });
    }
    void TearDown() override
    {
        Hollin::setLogSink(nullptr);
        SetParseOptionQuery(m_previousQuery);
        SetGameFoldersForTest(nullptr, nullptr);
    }

    void WriteData(const std::string& name, const std::string& bytes)
    {
        // Binary mode, so that CR, LF and 8-bit characters reach the file unchanged. A subfolder
        // in the name must already exist.
        std::ofstream out(m_root / "data" / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Every token of the bytes, in order.
    std::vector<Tok> Lex(const std::string& bytes, int* lines = nullptr)
    {
        WriteData("script.txt", bytes);
        CLexer lexer("script.txt", "r");
        std::vector<Tok> out;
        // The text is copied into a std::string at once, because the next getTok replaces the
        // current token.
        while (lexer.getTok())
            out.push_back({lexer.GetToken().type, lexer.GetToken().text});
        EXPECT_EQ(lexer.getTok(), 0) << "the end of the file is reported again";
        if (lines)
            *lines = lexer.GetLineCount();
        return out;
    }

    // True when a single captured line contains all the parts, in whatever order; parts spread
    // over several lines do not count.
    bool LogHas(std::initializer_list<const char*> parts) const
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

    std::filesystem::path m_root;
    ParseOptionQuery m_previousQuery = nullptr;
};

} // namespace lexertest
