// A program state as start-up leaves it (keywords, texts, country table,
// combat tables, settings record, global state, clock, event routing, no country under
// control, a new single-player game's type and end year), with the build's
// data folder and a private user folder made fresh. The destructor deletes
// the game, tears the state down again and removes the user folder, so that
// whatever runs next starts from nothing this one left.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "foundation/CombatTables.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "program/GameAssembly.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "windows/Player.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace sessiontest {

class ProgramState {
public:
    // `intoUserFolder` runs once the folders are set and before start-up
    // reads any file, to put files into the user folder.
    explicit ProgramState(std::filesystem::path userFolder, const std::function<void()>& intoUserFolder = {})
        : user(std::move(userFolder))
    {
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        SetGameFoldersForTest(VT2_DATA_DIR, user.string().c_str());
        if (intoUserFolder)
            intoUserFolder();
        InstallGameAssembly();
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        InitDataBase();
        settings = new CSettings;
        gpSettings = settings;
        settings->InitSettings();
        gGlobal.Init();
        InitTimer(15);
        InstallEventRouting();
        ClearCountryControl();
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        for (int32_t& c : _CurrentCountries)
            c = 0;
    }
    ~ProgramState()
    {
        delete gpGame;
        gpGame = nullptr;
        gEventScheduler.Erase();
        KillTimer();
        gGlobal.DeInit();
        gpSettings = nullptr;
        delete settings;
        KillDataBase();
        gGameHooks = CGXGameHooks();
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    std::string UserPath(const std::string& rel) const { return (user / rel).string(); }

    std::filesystem::path user;
    CSettings* settings = nullptr;
};

}  // namespace sessiontest
