// Shared set-up of the script parser tests: private data and user folders,
// the keyword table, no installed readers, and helpers to write a script,
// read it back and print trees.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"

namespace parsertest {

namespace fs = std::filesystem;

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::current_path() / "parser_tmp" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "user");
        SetGameFoldersForTest((root / "data").c_str(), (root / "user").c_str());
        CLexer::InitTokens();
        gParserHooks = CGXParserHooks{};
        liveNodes = CLScript::LiveNodes();
    }

    void TearDown() override
    {
        gParserHooks = CGXParserHooks{};
        SetGameFoldersForTest(nullptr, nullptr);
        EXPECT_EQ(CLScript::LiveNodes(), liveNodes) << "script nodes leaked";
    }

    // Writes a file into the data folder under its game path.
    void WriteData(const std::string& name, const std::string& text)
    {
        fs::path p = root / "data" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    std::string ReadUser(const std::string& name)
    {
        std::ifstream in(root / "user" / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Prints a tree as the writer does (at indent 0) and answers the text.
    std::string Print(CLScript* tree, int indent = 0)
    {
        {
            CGXParser writer("print.txt", "w");
            EXPECT_EQ(tree->Write(writer, indent), 0);
        }
        return ReadUser("print.txt");
    }

    // Prints "key = tree" as a top-level object; the symbol takes the tree.
    std::string PrintTop(CGXTokenType key, CLScript* tree)
    {
        CLSymbol* top = new CLSymbol(key, tree);
        top->AddRef();
        std::string s = Print(top);
        CLScript::Release(top);
        return s;
    }

    // Runs f and answers the message of the fatal error it raised ("" when
    // it raised none).
    template <class F>
    std::string FatalText(F&& f)
    {
        try {
            f();
        } catch (const CFatalError& e) {
            return e.what();
        }
        return "";
    }

    fs::path root;
    int liveNodes = 0;
};

} // namespace parsertest
