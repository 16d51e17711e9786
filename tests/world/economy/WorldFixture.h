// A program state as start-up leaves it for the world's tables (keywords,
// texts, country table, settings record, clock, identity registry, the
// religion, stability and technology tables read from the built data
// folder), a private user folder that is looked up first, and helpers to
// make countries and to read and write records.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "program/GameAssembly.h"
#include "session/Client.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "foundation/History.h"
#include "graphics/SpriteList.h"
#include "interface/MessageBoxes.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/OwnerAreas.h"
#include "world/TechnologySet.h"

namespace worldtest {

inline std::string UniqueName(const std::string& name)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    return "w17_" + name + "_" + test + "_" + std::to_string(getpid());
}

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : user(std::filesystem::temp_directory_path() / UniqueName("world"))
    {
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        SetGameFoldersForTest(VT2_DATA_DIR, user.string().c_str());
        InstallGameAssembly();
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        settings = new CSettings;
        gpSettings = settings;
        settings->InitSettings();
        CGXID nobody;
        CIdentity::TotalInit(nobody);
        client = new CGXClient;
        gpClient = client;
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGXCountry::InitCountryArray();
        ClearCountryControl();
        CGXCheats::AllOff();
        gGlobal.m_nEmperor = 0;  // nobody is emperor unless a test says so
        CGXReligion::InitReligionDB();
        CGXStability::ReadDB();
        groups.Init();
        CMessageHandler::ResetDefaults();
        ResetMessageHistory();
    }
    ~WorldFixture() override
    {
        // Every change of owner builds owner areas; a test's go with its world.
        CGXOwnerArea::CleanupAllOwnerAreas();
        CloseAllMessageBoxWindows();
        DeleteMessageHistory();
        CloseHistoryFiles();
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        ClearCountryControl();
        CGXCheats::AllOff();
        gGlobal.m_nEmperor = 3;
        CGXReligion::ClearDefenders();
        KillTimer();
        delete client;
        gpClient = nullptr;
        CIdentity::TotalCleanup();
        gpSettings = nullptr;
        delete settings;
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
        // Whatever the test and the fixtures above set of the session's
        // hooks (event routing above all) goes back as it was, so the next
        // test in this program starts from the program's own.
        SessionHooks::Restore(savedHooks);
        RoutingHooks::SetSenderCheck(senderCheck);
    }

public:
    // The messages the player was shown: the log lines (type, text, place)
    // and the boxes open.
    struct Logged {
        int type;
        std::string text;
        int province;
        int state;
    };
    static std::vector<Logged> LoggedMessages()
    {
        std::vector<Logged> out;
        if (gpLogHistory)
            for (CGameLogEntry* e : gpLogHistory->Entries())
                out.push_back({e->messageType, e->line->text, e->line->province, e->line->state});
        return out;
    }
    static std::vector<CNiceMsgBoxBasePause*> OpenBoxes()
    {
        std::vector<CNiceMsgBoxBasePause*> out;
        for (CDrawable* w : MessageBoxWindows())
            if (auto* b = dynamic_cast<CNiceMsgBoxBasePause*>(w))
                out.push_back(b);
        return out;
    }

    CGXCountry* Country(int id, GXReligionType religion = GXRELIGION_CATHOLIC, int group = GXTECH_LATIN)
    {
        auto* c = new CGXCountry(id);
        c->m_religion.religion = religion;
        c->m_pTechnology->group = group;
        CGXCountry::_pCountry[id] = c;
        return c;
    }

    void SetFlag(int flag, bool on) { client->m_EventFlags[flag] = on ? 1 : 0; }

    // A file below the user folder, which the game's lookup tries first.
    void WriteUserFile(const std::string& rel, const std::string& body)
    {
        std::filesystem::path p = user / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << body;
    }

    // Opens a record text "key = { ... }" and reads its first statement, so
    // the record's ParseFields reads the rest.
    std::unique_ptr<CGXParser> OpenRecord(const std::string& text)
    {
        WriteUserFile("record.txt", text);
        auto parser = std::make_unique<CGXParser>("record.txt", "r");
        EXPECT_EQ(parser->ParseSimpleStatement(), 1);
        return parser;
    }

    // Writes "key = <tree>" to a file and answers the file's text.
    std::string WriteRecord(CGXTokenType key, CLScript* tree, const std::string& file = "written.txt")
    {
        {
            CGXParser writer(file.c_str(), "w");
            auto* symbol = new CLSymbol(key, tree);
            symbol->AddRef();
            EXPECT_EQ(symbol->Write(writer, 0), 0);
            CLScript::Release(symbol);
        }
        std::ifstream in(user / file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The message of the fatal error that fn raises ("" when none).
    template <class F>
    static std::string FatalOf(F fn)
    {
        try {
            fn();
        } catch (const CFatalError& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path user;
    CSettings* settings;
    CGXClient* client;
    CGXTechGroups groups;

private:
    const SessionHooks::Saved savedHooks = SessionHooks::Save();
    const RoutingHooks::SenderCheck senderCheck = RoutingHooks::GetSenderCheck();
};

}  // namespace worldtest
