// A program state as start-up leaves it (keywords, texts, country table,
// settings record, global state, clock, event routing), with the data folder
// of the build and a private user folder.
#pragma once

#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/Client.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GameSeams.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/PlayerStandIns.h"
#include "session/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace sessiontest {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() : user(std::filesystem::current_path() / UniqueName("game"))
    {
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        SetGameFoldersForTest(VT2_DATA_DIR, user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        settings = new CSettings;
        gpSettings = settings;
        settings->InitSettings();
        gGlobal.Init();
        InitTimer(15);
        InstallEventRouting();
        ClearCountryControl();
        gCountryControl[1] = 1;  // the local player plays England
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        for (int32_t& c : _CurrentCountries)
            c = 0;
    }
    ~GameFixture() override
    {
        delete gpGame;
        gpGame = nullptr;
        gEventScheduler.Erase();
        KillTimer();
        gGlobal.DeInit();
        gpSettings = nullptr;
        delete settings;
        gGameHooks = CGXGameHooks();
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }

    std::string UserPath(const std::string& rel) const { return (user / rel).string(); }

    std::filesystem::path user;
    CSettings* settings;
};

constexpr const char* kScenario = "Scenarios/discovery.gxg";

}  // namespace sessiontest
