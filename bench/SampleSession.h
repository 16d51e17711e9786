// The program state the benchmarks start from: the build's data folder, a
// private temporary user folder (named by each program), keywords, texts, the
// country table and a settings record; and, on top of it, the sample
// scenario running as a game. Each program builds one, once.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "program/GameAssembly.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace benchworld {

// Start-up up to the settings record; what a benchmark builds above it, it
// takes down in its own destructor before this one runs.
struct StartUp {
    explicit StartUp(const char* folder)
    {
        user = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
    }
    ~StartUp()
    {
        delete gpSettings;
        gpSettings = nullptr;
        std::filesystem::remove_all(user);
    }
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    std::filesystem::path user;
};

// The sample scenario as a running game with its clock and event routing;
// the local player plays England.
struct SampleGame : StartUp {
    explicit SampleGame(const char* folder) : StartUp(folder)
    {
        InstallGameAssembly();
        gGlobal.Init();
        InitTimer(15);
        InstallEventRouting();
        ClearCountryControl();
        gCountryControl[1] = 1;
        new CGXGame("Scenarios/discovery.gxg", 1);
    }
    ~SampleGame()
    {
        delete gpGame;
        gEventScheduler.Erase();
        KillTimer();
        gGlobal.DeInit();
    }
};

}  // namespace benchworld
