// Makes the front end's saved game the way a player makes one: the game
// loads Scenarios/campaign1492.gxg with the player "Player" leading Spain,
// runs its first year as the host runs it (the date event each day, then a
// frame's tick), answers the player's events as the hands-off switch does,
// and saves through the game's own save, which writes every section a saved
// game has (the end-of-year report's history among them) and the option file
// beside it:
//   Scenarios/Save Games/spain1492.gxg
//   Scenarios/Save Games/spain1492.gxg.cfg
// The game writes into a user folder of its own; both files are then copied
// into the data folder. The seed is fixed and the game draws only from its
// own generator, so the files are the same on every build.
//
//   vt2_savedgame <data folder> <work folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/CombatTables.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "program/GameAssembly.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Cheats.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

namespace {

constexpr const char* kCampaign = "Scenarios/campaign1492.gxg";
constexpr const char* kSavedGame = "Scenarios/Save Games/spain1492.gxg";
constexpr const char* kCountry = "SPA";
constexpr const char* kPlayer = "Player";
constexpr uint32_t kSeed = 1492;
constexpr int kDays = 365;

// The options the player chose, in the order of the settings words from
// kWordAiAggressive on: AI aggressiveness, difficulty, game speed (its
// index), fog of war, capital conquest, missions, base victory points.
constexpr int32_t kOptions[7] = {2, 1, 4, 1, 1, 0, 1};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "vt2_savedgame: %s\n", why.c_str());
    std::exit(1);
}

// The host's day: the date event and what it made due, then a frame's tick.
void HostDay()
{
    auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    date->GetData()->value = 1;
    PostGlobalEvent(date);
    gEventScheduler.ProcessAll();
    ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
    gEventScheduler.ProcessAll();
    gEventScheduler.EmptyExternalList();
}

void CopyOut(const std::filesystem::path& user, const std::filesystem::path& data, const std::string& rel)
{
    std::error_code ec;
    std::filesystem::create_directories((data / rel).parent_path(), ec);
    std::filesystem::copy_file(user / rel, data / rel, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        Fail("cannot copy " + (user / rel).string() + " to " + (data / rel).string() + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vt2_savedgame <data folder> <work folder>\n");
        return 2;
    }
    const std::filesystem::path data = argv[1], user = argv[2];
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    std::filesystem::create_directories(user, ec);
    if (ec)
        Fail("cannot make the work folder " + user.string() + ": " + ec.message());

    // Start-up as the program does it, without a window.
    SetGameFoldersForTest(data.c_str(), user.c_str());
    InstallGameAssembly();
    CLexer::InitTokens();
    TextStrings.Init(GXLANGUAGE_0);
    CCountryDB::Init();
    InitDataBase();
    auto* settings = new CSettings;
    gpSettings = settings;
    settings->InitSettings();
    settings->SetPlayerName(kPlayer);
    for (int i = 0; i < 7; ++i)
        settings->SetWord(CSettings::kWordAiAggressive + i, kOptions[i]);
    gGlobal.Init();
    InitTimer(15);
    InstallEventRouting();
    CGXGame::_nGameType = 0;
    CGXGame::_nEndYear = 1819;
    for (int32_t& c : _CurrentCountries)
        c = 0;

    // The single-player page's start: Spain is the local player's.
    const int spain = CCountryDB::TagToID(kCountry);
    if (spain <= 0)
        Fail(std::string("no country ") + kCountry + " in the country table");
    ClearCountryControl();
    gCountryControl[spain] = 1;
    // A game without a network session names its local player from the
    // settings, as the session does before it connects.
    gGameHooks.PlayerNameOfCountry = [](int32_t country) -> const char* {
        return country >= 0 && country < kCountrySlots && gCountryControl[country] == 1 && gpSettings
                   ? gpSettings->GetPlayerName()
                   : "";
    };

    try {
        new CGXGame(kCampaign, kSeed);
        if (!gpGame)
            Fail(std::string("the game did not load ") + kCampaign);
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        CGXCheats::_isHandsOff = 1;
        for (int day = 0; day < kDays; ++day)
            HostDay();
        CGXCheats::_isHandsOff = 0;
        // The game menu's save: the game, then its options beside it.
        if (!gpGame->RequestSave(kSavedGame))
            Fail(std::string("the game refused the name ") + kSavedGame);
        gpGame->PollSaveLoad();
        if (!gpGame->m_nLastSaveResult)
            Fail(std::string("the game could not save ") + kSavedGame);
    } catch (const CFatalError& e) {
        Fail(std::string(kCampaign) + ": " + e.what());
    } catch (const std::exception& e) {
        Fail(std::string(kCampaign) + ": " + e.what());
    }
    CopyOut(user, data, kSavedGame);
    CopyOut(user, data, std::string(kSavedGame) + ".cfg");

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
    std::filesystem::remove_all(user, ec);
    return 0;
}
