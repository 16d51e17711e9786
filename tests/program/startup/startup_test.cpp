// The program's real start-up, in this process on SDL's offscreen driver
// with the data folder of the build and a private user folder: everything
// the running game reaches through a hook or a table must be installed by
// start-up itself (or by the first game frame's build), not by a test.
//
// kInstalls below is the one list of those hooks and tables. A part of the
// game that adds a hook adds its row here; a row that start-up leaves unset
// fails by its name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/WinUser.h"
#include "foundation/NewText.h"
#include "foundation/ParserHooks.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndNetwork.h"
#include "graphics/DirectDraw.h"
#include "graphics/Font.h"
#include "graphics/GraphicsHooks.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "events/Console.h"
#include "events/EventDatabase.h"
#include "events/EventFeedback.h"
#include "map/GameMap.h"
#include "military/Combat.h"
#include "moviegen/MovieWriter.h"
#include "nations/Country.h"
#include "nations/LocalPlayer.h"
#include "nations/PlayerBoxes.h"
#include "program/WinMain.h"
#include "../../harness/InProcessProgram.h"
#include "../TutorialStart.h"
#include "session/Client.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/RoutingHooks.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "sound/Song.h"
#include "sound/Sound.h"
#include "sprites/Arrow.h"
#include "sprites/DisplayList.h"
#include "sprites/GameMapBase.h"
#include "sprites/PlayerInfo.h"
#include "sprites/StatusBar.h"
#include "sprites/Terrain.h"
#include "multiplayer/session/Network.h"
#include "nations/SenderGate.h"
#include "world/GameMap.h"
#include "world/Global.h"
#include "world/Mission.h"
#include "world/Notices.h"
#include "world/Province.h"

namespace fs = std::filesystem;
using namespace Windows;

// The GL driver's own allocations at the end of the process (the shell keeps
// the driver loaded so that they carry its name).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}

namespace {

// ------------------------------------------------------------ the table

// When a row must be set: once WinMain has returned (the front end runs), or
// once the first game frame has built the chosen world.
enum class By { StartUp, Game };

struct Install {
    const char* name;
    By by;
    bool (*isSet)();
};

#define HOOK(by, expr) Install{#expr, By::by, [] { return (expr) != nullptr; }}
#define TABLE(by, name, test) Install{name, By::by, [] { return static_cast<bool>(test); }}

bool AnyHistoricalMission()
{
    return std::any_of(std::begin(CGXHistoricalMissionDB::_Database), std::end(CGXHistoricalMissionDB::_Database),
                       [](const auto& list) { return list.GetSize() > 0; });
}

// Every country colour of the table made it into the status bars' indices,
// not the palette's black for all of them.
bool StatusBarCountryColours()
{
    if (!CGXStatusBar::_pPalette)
        return false;
    const int black = CGXStatusBar::_pPalette->FindClosestColor(0, 0, 0);
    return std::any_of(std::begin(CGXStatusBar::CountryColorIndex), std::end(CGXStatusBar::CountryColorIndex),
                       [&](uint8_t index) { return index != black; });
}

const Install kInstalls[] = {
    // The game's assembly: building and tearing down a world.
    HOOK(StartUp, gGameAssembly.Prepare),
    HOOK(StartUp, gGameAssembly.ClearWorld),
    HOOK(StartUp, gGameAssembly.ClearGameVariables),
    HOOK(StartUp, gGameAssembly.BuildServers),
    HOOK(StartUp, gGameAssembly.BuildProvinces),
    HOOK(StartUp, gGameAssembly.BeforeRead),
    HOOK(StartUp, gGameAssembly.NewObjectList),
    HOOK(StartUp, gGameAssembly.CheckScenario),
    HOOK(StartUp, gGameAssembly.AfterLoad),
    HOOK(StartUp, gGameAssembly.AssignTrade),
    HOOK(StartUp, gGameAssembly.AddFixedCountries),
    HOOK(StartUp, gGameAssembly.AfterSeed),
    HOOK(StartUp, gGameAssembly.Update),
    HOOK(StartUp, gGameAssembly.TearDownCountries),
    HOOK(StartUp, gGameAssembly.TearDownProvinces),
    HOOK(StartUp, gGameAssembly.TearDownServers),
    HOOK(StartUp, gGameAssembly.TearDownLists),
    HOOK(StartUp, gGameAssembly.IsTutorial),
    HOOK(StartUp, gGameAssembly.StartDate),
    HOOK(StartUp, gGameAssembly.EndDate),
    HOOK(StartUp, gGameAssembly.CountryIsCatholic),
    HOOK(StartUp, gGameAssembly.EventFlagsChanged),
    HOOK(StartUp, gGameAssembly.OptionFile),
    HOOK(StartUp, gGameAssembly.UpdateEventServer),

    // The local player, as the session and as the world ask for it.
    HOOK(StartUp, gLocalPlayer.Exists),
    HOOK(StartUp, gLocalPlayer.Country),
    HOOK(StartUp, gLocalPlayer.VictoryPoints),
    HOOK(StartUp, gLocalPlayer.TimeStopped),
    HOOK(StartUp, gLocalPlayer.Paused),
    HOOK(StartUp, gLocalPlayer.Update),
    HOOK(StartUp, gLocalPlayer.SwitchState),
    HOOK(StartUp, gLocalPlayer.AddHistory),
    HOOK(StartUp, LocalPlayer::hooks.country),
    HOOK(StartUp, LocalPlayer::hooks.makeCountry),
    HOOK(StartUp, LocalPlayer::hooks.travellingEnvoys),
    HOOK(StartUp, LocalPlayer::hooks.changeGraphs),
    HOOK(StartUp, LocalPlayer::hooks.recordYear),
    HOOK(StartUp, LocalPlayer::hooks.setShield),
    HOOK(StartUp, LocalPlayer::hooks.initSmallFlag),
    HOOK(StartUp, LocalPlayer::hooks.refreshInformationWindow),
    HOOK(StartUp, LocalPlayer::hooks.stabilityShareToTreasury),
    HOOK(StartUp, LocalPlayer::hooks.labelLength),
    HOOK(StartUp, LocalPlayer::hooks.labelCellHeight),
    HOOK(StartUp, LocalPlayer::hooks.printLabel),
    HOOK(StartUp, LocalPlayer::hooks.drawSelectionMarker),

    // The session's services to building a game (gGameHooks).
    HOOK(StartUp, gGameHooks.LoadingBarCreate),
    HOOK(StartUp, gGameHooks.LoadingBarStep),
    HOOK(StartUp, gGameHooks.LoadingBarDestroy),
    HOOK(StartUp, gGameHooks.SetPalette),
    HOOK(StartUp, gGameHooks.AddMapToDisplayList),
    HOOK(StartUp, gGameHooks.RemoveMapFromDisplayList),
    HOOK(StartUp, gGameHooks.ArrowsStartup),
    HOOK(StartUp, gGameHooks.ArrowsShutdown),
    HOOK(StartUp, gGameHooks.TotalMapRefresh),
    HOOK(StartUp, gGameHooks.ResetMessageHistory),
    HOOK(StartUp, gGameHooks.ShowLoadingPicture),
    HOOK(StartUp, gGameHooks.BackBufferWidth),
    HOOK(StartUp, gGameHooks.FrontEndShown),
    // The game's boxes: the start box of a new game, the end box at its end.
    HOOK(StartUp, gGameHooks.OpenStartBox),
    HOOK(StartUp, gGameHooks.OpenEndBox),
    HOOK(StartUp, gGameHooks.CloseGameBoxes),
    HOOK(Game, gGameHooks.ReadReligionTable),
    HOOK(Game, gGameHooks.InitOwnerAreas),
    HOOK(Game, gGameHooks.CleanupOwnerAreas),
    HOOK(Game, gGameHooks.InitCombat),
    HOOK(Game, gGameHooks.CleanupCombat),
    HOOK(Game, gGameHooks.AITotalShutdown),

    // The graphics layer's services and the message log's display.
    HOOK(StartUp, gGraphicsHooks.WriteFile),
    HOOK(StartUp, gInitCursorsHook),
    HOOK(StartUp, gMessageDisplay.BackBufferWidth),
    HOOK(StartUp, gMessageDisplay.BackBufferHeight),
    HOOK(StartUp, gMessageDisplay.LineHeight),
    HOOK(StartUp, gMessageDisplay.TextWidth),
    HOOK(StartUp, gMessageDisplay.CenterMapOn),
    HOOK(StartUp, gMessageDisplay.OpenProperties),
    HOOK(StartUp, gMessageDisplay.MakeLogWidgets),
    HOOK(StartUp, PlayerBoxes::ShowText),
    HOOK(StartUp, GetEventWindowOpener()),

    // The map view's answers to the lower layers, and the countries' answers
    // to the map modes.
    HOOK(StartUp, CGameMap::hooks.init),
    HOOK(StartUp, CGameMap::hooks.shutDown),
    HOOK(StartUp, CGameMap::hooks.getCenterPoint),
    HOOK(StartUp, CGameMap::hooks.getId),
    HOOK(StartUp, CGameMap::hooks.setColorCoding),
    HOOK(StartUp, CGameMap::hooks.worldToMinimap),
    HOOK(StartUp, CGameMap::hooks.minimapToWorld),
    HOOK(StartUp, CGameMap::hooks.hasView),
    HOOK(StartUp, CGameMap::hooks.reveal),
    HOOK(StartUp, CGameMap::hooks.isProvinceShown),
    HOOK(StartUp, CGameMap::hooks.dotsShowNothingSoon),
    HOOK(StartUp, CGameMap::questions.mission),
    HOOK(StartUp, CGameMap::questions.colonistDestination),
    HOOK(StartUp, CGameMap::questions.traderDestination),
    HOOK(StartUp, ShowDotsQueries::CanWeSendColonists),
    HOOK(StartUp, ShowDotsQueries::CanWeSendTraders),
    HOOK(StartUp, CGameMapView::MiniMapDraw),
    HOOK(StartUp, CGXStatusBar::CountryColor),

    // The computer players: the country the host makes for a computer slot,
    // and their end of the world's notification road.
    HOOK(StartUp, CGXCountry::MakeComputerCountry),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitMoved),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitStopped),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitCreated),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitInCombat),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitFinishedCombat),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitConstructionCancelled),
    HOOK(StartUp, CGXNotices::hooks.NotifyUnitDeleted),
    HOOK(StartUp, CGXNotices::hooks.NotifyArmyBoarded),
    HOOK(StartUp, CGXNotices::hooks.NotifyBattleResult),
    HOOK(StartUp, CGXNotices::hooks.NotifyBlockade),
    HOOK(StartUp, CGXNotices::hooks.NotifySiegeOccurred),
    HOOK(StartUp, CGXNotices::hooks.NotifyRevoltOccurred),
    HOOK(StartUp, CGXNotices::hooks.NotifyProvinceControllerChanged),
    HOOK(StartUp, CGXNotices::hooks.NotifyProvinceOwnerChanged),
    HOOK(StartUp, CGXNotices::hooks.NotifyColonialAction),
    HOOK(StartUp, CGXNotices::hooks.NotifyMerchantPlacement),
    HOOK(StartUp, CGXNotices::hooks.NotifyProvinceDiscovered),
    HOOK(StartUp, CGXNotices::hooks.NotifyTradeRefusal),
    HOOK(StartUp, CGXNotices::hooks.NotifyPeace),
    HOOK(StartUp, CGXNotices::hooks.NotifyWar),
    HOOK(StartUp, CGXNotices::hooks.NotifyReligionChanged),
    HOOK(StartUp, CGXNotices::hooks.NotifyCBRecieved),
    HOOK(StartUp, CGXNotices::hooks.NotifyJoinAlliance),
    HOOK(StartUp, CGXNotices::hooks.NotifyLeftAlliance),
    HOOK(StartUp, CGXNotices::hooks.NotifyRoyalMarriage),
    HOOK(StartUp, CGXNotices::hooks.NotifyRoyalMarriageCancelled),
    HOOK(StartUp, CGXNotices::hooks.NotifyVassalization),
    HOOK(StartUp, CGXNotices::hooks.NotifyVassalizationCancelled),
    HOOK(StartUp, CGXNotices::hooks.NotifyLeaderArrived),
    HOOK(StartUp, CGXNotices::hooks.NotifyAreaRemoved),
    HOOK(StartUp, CGXNotices::hooks.NotifyAreaNeighborAdded),
    HOOK(StartUp, CGXNotices::hooks.NotifyAreaNeighborRemoved),
    HOOK(StartUp, CGXNotices::hooks.ForgetUnit),
    HOOK(StartUp, CGXNotices::hooks.DetachUnit),
    HOOK(StartUp, CGXNotices::hooks.AgentWithId),
    HOOK(StartUp, CGXNotices::hooks.AgentId),
    HOOK(StartUp, CGXNotices::hooks.AgentRetreats),
    // The event server's part of a country's start.
    HOOK(Game, CGXCountry::StartRandomEvents),

    // Event routing's receivers and the session's lookups.
    HOOK(StartUp, SessionHooks::GetProcessHook()),
    HOOK(StartUp, SessionHooks::GetAnimTickHook()),
    HOOK(StartUp, SessionHooks::GetInputHook()),
    HOOK(StartUp, RoutingHooks::GetReceiver(RoutingHooks::Target::FrontEnd)),
    HOOK(StartUp, RoutingHooks::GetReceiver(RoutingHooks::Target::Map)),
    HOOK(StartUp, RoutingHooks::GetReceiver(RoutingHooks::Target::Interface)),
    HOOK(Game, RoutingHooks::GetClient()),
    HOOK(Game, RoutingHooks::GetReceiver(RoutingHooks::Target::Global)),
    HOOK(Game, RoutingHooks::GetReceiver(RoutingHooks::Target::ObjectList)),
    HOOK(StartUp, RoutingHooks::GetSenderCheck()),
    HOOK(Game, SessionHooks::Save().province),
    HOOK(Game, SessionHooks::Save().leader),
    HOOK(Game, SessionHooks::Save().leaderClear),
    HOOK(Game, SessionHooks::Save().server),
    HOOK(Game, SessionHooks::Save().country),

    // The network: the facade with its session object, the game's network
    // questions, the send of network copies, the session's events, who may
    // send what, and what the session asks of the front end.
    TABLE(StartUp, "gpNetwork with its session object", gpNetwork && CNetwork::pDP),
    HOOK(StartUp, gGameHooks.NetworkExists),
    HOOK(StartUp, gGameHooks.SessionObjectExists),
    HOOK(StartUp, gGameHooks.SessionActive),
    HOOK(StartUp, gGameHooks.SessionIsHost),
    HOOK(StartUp, gGameHooks.SessionPlayerCount),
    HOOK(StartUp, gGameHooks.EnableCheckForPlayers),
    HOOK(StartUp, gGameHooks.DisableCheckForPlayers),
    HOOK(StartUp, gGameHooks.PlayerNameOfCountry),
    HOOK(StartUp, gGameHooks.HandlePing),
    HOOK(StartUp, SessionHooks::GetSendHook()),
    HOOK(StartUp, RoutingHooks::GetReceiver(RoutingHooks::Target::DirectPlay)),
    HOOK(StartUp, gParserHooks.NetworkReceiveTick),
    HOOK(StartUp, CGXSenderGate::GetPlayerCountry()),
    HOOK(StartUp, CGXSenderGate::GetPlayerId()),
    HOOK(StartUp, CGXCountry::SessionPlayerCountryChanged),
    HOOK(StartUp, CDirectPlay::hooks.FrontEndPage),
    HOOK(StartUp, CDirectPlay::hooks.OpenQuestionBox),
    HOOK(StartUp, gFrontEndNetwork.ClearPlayers),
    HOOK(StartUp, gFrontEndNetwork.LocalPlayerCountry),
    HOOK(StartUp, gFrontEndNetwork.SetLocalPlayerCountry),
    HOOK(StartUp, gFrontEndNetwork.SendCountry),
    HOOK(StartUp, InterfaceHooks::GetWaitingForPlayers()),

    // The interface's links.
    HOOK(StartUp, InterfaceHooks::GetPlaySound()),
    HOOK(StartUp, InterfaceHooks::GetMapInput()),
    HOOK(StartUp, InterfaceHooks::GetMiniMap()),
    HOOK(StartUp, InterfaceHooks::GetMapDrawable()),
    HOOK(StartUp, InterfaceHooks::GetConsole()),
    HOOK(StartUp, gGameHooks.CreateConsole),
    TABLE(Game, "the game's console", gpConsole),
    HOOK(StartUp, gEventFeedback.IsOn),
    HOOK(StartUp, gEventFeedback.Line),
    HOOK(Game, gEventDatabase.FindEvent),
    HOOK(Game, gEventDatabase.SleepEvent),
    HOOK(Game, gEventDatabase.HasEventHappened),

    // The saved game's readers.
    HOOK(StartUp, gParserHooks.MusicUpdate),
    HOOK(Game, gParserHooks.AdvanceLoadingBar),
    HOOK(Game, gParserHooks.ReadInterface),
    HOOK(Game, gParserHooks.ReadEYR),
    HOOK(Game, gParserHooks.ReadGlobalData),
    HOOK(Game, gParserHooks.ReadHeader),
    HOOK(Game, gParserHooks.EventHistoryList),
    HOOK(Game, gParserHooks.SleepingEventList),
    HOOK(Game, gParserHooks.ReadEventDatabase),
    HOOK(Game, gParserHooks.ReadProvince),
    HOOK(Game, gParserHooks.ReadCountry),
    HOOK(Game, gParserHooks.ReadCOT),
    HOOK(Game, gParserHooks.ReadMecenat),
    HOOK(Game, gParserHooks.ReadMission),
    HOOK(Game, gParserHooks.ParseCombat),
    HOOK(Game, CGXCombat::CreateSiege),

    // The singletons and tables start-up loads.
    TABLE(StartUp, "the text table", std::string(TextStrings.GetString("INIT_SOUND")).rfind("UNK", 0) != 0),
    TABLE(StartUp, "the country table", CCountryDB::TagToID("SPA") != 0),
    TABLE(StartUp, "the terrain table", CTerrain::Initialized),
    TABLE(StartUp, "the historical missions", AnyHistoricalMission()),
    TABLE(StartUp, "the arrows' palette", CGXArrow::_pPalette),
    TABLE(StartUp, "the status bars' palette", CGXStatusBar::_pPalette),
    TABLE(StartUp, "the status bars' country colours", StatusBarCountryColours()),
    TABLE(StartUp, "the interface's palette", CInterface::_pPalette),
    TABLE(StartUp, "gpSettings", gpSettings),
    TABLE(StartUp, "gpVideo", gpVideo),
    TABLE(StartUp, "gpFontDB", gpFontDB),
    TABLE(StartUp, "gpClient", gpClient),
    TABLE(StartUp, "gpSound", gpSound),
    TABLE(StartUp, "gpSongHandler", gpSongHandler),
    TABLE(StartUp, "the 65 effect slots", gpSound && gpSound->IsLoaded(0) && gpSound->IsLoaded(64)),
    TABLE(StartUp, "gpMap", gpMap),
    TABLE(StartUp, "gpDisplayList", gpDisplayList),
    TABLE(StartUp, "the hint overlays' list, drawn by the display list",
          gpPlayerInfo && gpDisplayList && gpDisplayList->Contains(static_cast<CDrawable*>(gpPlayerInfo))),
    TABLE(StartUp, "gpInterface", gpInterface),
    TABLE(StartUp, "gpTimer", gpTimer),
    TABLE(Game, "gpGame", gpGame),
    TABLE(Game, "the message log's toggle and list box", gpLogHistory && gpLogHistory->Widgets()),
    TABLE(Game, "the arrows' pointer", CGXArrow2::_pPointer),
};

#undef HOOK
#undef TABLE

// The names of the rows due by `stage` that are not set.
std::vector<std::string> Unset(By stage)
{
    std::vector<std::string> out;
    for (const Install& row : kInstalls)
        if ((stage == By::Game || row.by == By::StartUp) && !row.isSet())
            out.push_back(row.name);
    return out;
}

std::string Lines(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += "\n  " + n;
    return out;
}

// ------------------------------------------------------------ the fixture

std::vector<std::string> gSteps;
void RecordStep(const std::string& step) { gSteps.push_back(step); }

using inprocess::DrainMessages;

class StartUp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("vt2_startup_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "user");
        SetGameFoldersForTest(VT2_DATA_DIR, (root / "user").string().c_str());
        gSteps.clear();
        LifeCycle::SetRecorder(RecordStep);
        LifeCycle::SetTickSleep(false);
        LifeCycle::ResetFrameState();
        InstallGameEntryPoints();
        gShowSettingsDialog = 1;
        DrainMessages();
        // "settings.cfg": 800 x 600, music off, in a window, no dialog.
        std::ofstream(root / "user" / "settings.cfg", std::ios::binary)
            << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 800\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
            << "NO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
    }

    void TearDown() override
    {
        inprocess::EndProgram();
        LifeCycle::SetRecorder(nullptr);
        LifeCycle::ResetFrameState();
        gFrontEnd = CNewFrontEnd();
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(root);
    }

    // WinMain's outcome: -1 for a complete start-up, else the status it
    // ended the process with.
    static int Start()
    {
        try {
            WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
        } catch (const Hollin::ProcessEnd& end) {
            return end.status;
        }
        return -1;
    }

    // Start-up, the front end as a player takes it to the tutorial chapter
    // that is the sample scenario under the chapter's name, then the first
    // game frame, which builds it.
    static void StartTheSampleWorld()
    {
        ASSERT_EQ(Start(), -1);
        ASSERT_TRUE(frontendpath::ChooseTheSampleWorldChapter());
        ASSERT_EQ(gameMainTick(), 1);
        ASSERT_NE(gpGame, nullptr);
        ASSERT_EQ(gpGame->m_bStarted, 1);
    }

    // The recorded intro movies that were played.
    static std::vector<std::string> Movies()
    {
        std::vector<std::string> out;
        for (const std::string& step : gSteps)
            if (step.rfind("movie ", 0) == 0)
                out.push_back(step);
        return out;
    }

    // A data folder of links to the build's, without one top-level entry.
    void LinkedDataFolderWithout(const std::string& name)
    {
        const fs::path data = root / "data";
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(VT2_DATA_DIR))
            if (entry.path().filename() != name)
                fs::create_symlink(entry.path(), data / entry.path().filename());
        SetGameFoldersForTest(data.string().c_str(), (root / "user").string().c_str());
    }

    fs::path root;
};

// ------------------------------------------------------------ the tests

TEST_F(StartUp, InstallsEveryHookAndTableTheRunningGameReaches)
{
    ASSERT_EQ(Start(), -1);
    const std::vector<std::string> atStart = Unset(By::StartUp);
    EXPECT_TRUE(atStart.empty()) << "start-up left these unset:" << Lines(atStart);

    ASSERT_TRUE(frontendpath::ChooseTutorialChapter1());
    ASSERT_EQ(gameMainTick(), 1);
    ASSERT_NE(gpGame, nullptr);
    const std::vector<std::string> inGame = Unset(By::Game);
    EXPECT_TRUE(inGame.empty()) << "the first game frame left these unset:" << Lines(inGame);
}

// The status bars take each country's colour from its row of the country
// table at start-up, before any country object exists.
TEST_F(StartUp, TheStatusBarsTakeTheCountryTablesColours)
{
    ASSERT_EQ(Start(), -1);
    ASSERT_NE(CGXStatusBar::_pPalette, nullptr);
    for (int id = 0; id < CGXStatusBar::kCountries; ++id)
        ASSERT_EQ(CGXCountry::_pCountry[id], nullptr) << "no country exists yet";
    int coloured = 0;
    for (int id = 0; id < CGXStatusBar::kCountries; ++id) {
        uint8_t rgb[3];
        CGXCountry::GetCountryColor(id, rgb);
        EXPECT_EQ(CGXStatusBar::CountryColorIndex[id], CGXStatusBar::_pPalette->FindClosestColor(rgb[0], rgb[1], rgb[2]))
            << "country " << id;
        coloured += rgb[0] || rgb[1] || rgb[2];
    }
    EXPECT_GT(coloured, 0);
}

// The go-to box, the event box's centring button and a double click on a
// log line all centre the map through the message display.
TEST_F(StartUp, CentringOnAProvinceShowsItAndRedrawsTheMap)
{
    StartTheSampleWorld();
    ASSERT_NE(gMessageDisplay.CenterMapOn, nullptr);
    // Two land provinces of the sample world far apart: the view can only
    // show one of them at a time.
    const int spain = CCountryDB::TagToID("SPA");
    ASSERT_NE(CGXCountry::_pCountry[spain], nullptr);
    const int capital = CGXCountry::_pCountry[spain]->m_nCapital;
    ASSERT_TRUE(CProvince::IsMapProvince(capital));
    int far = -1;
    const CPoint home = CGameMapView::GetCenterPoint(capital);
    for (int id = 1; id < CGameMapProvince::kSaved && far < 0; ++id) {
        const CPoint c = CGameMapView::GetCenterPoint(id);
        if (CProvince::IsMapProvince(id) && std::abs(CGameMapView::Distance(c.x, home.x)) > 4000)
            far = id;
    }
    ASSERT_GT(far, 0);

    for (int target : {capital, far}) {
        CGameMapBase::InvalidMap = 0;
        gMessageDisplay.CenterMapOn(target);
        EXPECT_EQ(CGameMapBase::InvalidMap, 1) << target;
        EXPECT_TRUE(gpMap->IsProvinceShown(target)) << target;
    }
    EXPECT_FALSE(gpMap->IsProvinceShown(capital));

    // An id off the map leaves the view where it is.
    const CPoint before(CGameMapBase::nFocusX, CGameMapBase::nFocusY);
    CGameMapBase::InvalidMap = 0;
    gMessageDisplay.CenterMapOn(-1);
    gMessageDisplay.CenterMapOn(CGameMapProvince::kSaved);
    EXPECT_TRUE(CPoint(CGameMapBase::nFocusX, CGameMapBase::nFocusY) == before);
    EXPECT_EQ(CGameMapBase::InvalidMap, 0);
}

// Map mode 8 marks what the country's mission objective names.
TEST_F(StartUp, TheMissionMapModeMarksTheObjectivesTargets)
{
    StartTheSampleWorld();
    CGXCountry* spain = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
    ASSERT_NE(spain, nullptr);
    CProvince* all = CGameMapProvince::Province;
    const auto marked = [&] {
        std::vector<int> out;
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            if ((all[id].texture & 31) == 1)  // seen or fogged
                out.push_back(id);
        return out;
    };
    // The sample world's owned provinces are Spain's.
    const int spainId = spain->GetCountryID();
    std::vector<int> spanish;
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        if (all[id].owner == spain)
            spanish.push_back(id);
    ASSERT_FALSE(spanish.empty());
    std::vector<int> land;
    for (int id = 1; id < CGameMapProvince::kSaved && land.size() < 2; ++id)
        if (CProvince::IsMapProvince(id) && all[id].terrain < 5 && !all[id].owner)
            land.push_back(id);
    ASSERT_EQ(land.size(), 2u);

    struct Case {
        const char* why;
        int kind;
        std::vector<int> areas;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"kind 0: the listed provinces", 0, land, land},
        {"kind 8: the listed provinces", 8, {land[1]}, {land[1]}},
        {"kind 3: every province of the listed country", 3, {spainId}, spanish},
        {"no objective: nothing", -1, land, {}},
        {"a kind outside 0..8: nothing", 9, land, {}},
    };
    for (const Case& c : cases) {
        spain->m_nMissionType = c.kind;
        spain->m_missionAreas.RemoveAll();
        for (int a : c.areas)
            spain->m_missionAreas.Append(a);
        CGameMap::SetColorCoding(spain->GetCountryID(), 8);
        EXPECT_EQ(marked(), c.expected) << c.why;
    }
}

// An intro movie that is there is played at start-up; one that is missing is
// skipped without a word.
TEST_F(StartUp, TheIntroMoviesThatExistArePlayed)
{
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(Movies(), (std::vector<std::string>{"movie avi/logo1.avi", "movie avi/logo2.avi", "movie avi/gx2intro.mov"}));
}

TEST_F(StartUp, AMissingIntroMovieIsSkipped)
{
    // Without the data folder's movies, only the one the user folder holds.
    LinkedDataFolderWithout("avi");
    std::string path;
    ASSERT_TRUE(GameFileWritePath("avi/logo2.avi", path));
    fs::create_directories(fs::path(path).parent_path());
    vt2tools::MovieShape shape;
    shape.width = 32;
    shape.height = 24;
    shape.fps = 25;
    shape.frames = 2;
    shape.lossless = true;
    std::string error;
    ASSERT_TRUE(vt2tools::writeMovie(
        path, shape, [](int k, std::vector<std::uint8_t>& rgb) { std::fill(rgb.begin(), rgb.end(), k * 100); }, nullptr,
        &error))
        << error;
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(Movies(), std::vector<std::string>{"movie avi/logo2.avi"});
}

// The frame benchmarks' premise: on a held clock moved a frame at a time (at
// 60 frames a second, the due timers fired as the shell's loop fires them)
// the game's animation ticks follow the steps alone, those of real frames
// (the 15 ms timer's ten in nine frames), while the view scrolls 32 pixels
// a frame with the pointer in the window's corner; frames drawn without a
// step carry none, however long they take.
TEST_F(StartUp, OnAHeldClockTheGamesTicksFollowTheStepsAlone)
{
    struct Release {
        ~Release()
        {
            Hollin::releaseClock();
            CInput::SetCursorSource(nullptr);
        }
    } release;
    static int64_t frame = 0;
    const auto step = [] {
        ++frame;
        Hollin::holdClockAt(1000000 + frame * 1000000 / 60);
        RunDueEventLoopTimers();
    };
    Hollin::holdClockAt(1000000);
    // The view's place outlives a game in the process: this one opens away
    // from the world's east-west seam, whatever the tests before it did.
    CGameMapBase::SetFocus(9000, 3000);
    StartTheSampleWorld();
    ASSERT_NE(gpTimer, nullptr);
    CInput::SetCursorSource([](CPoint* screen) {
        *screen = CPoint(CVideo::FrontClipper.left, CVideo::FrontClipper.top);
        return true;
    });
    // The first timer of a start catches up on at most 200 ms.
    step();
    ASSERT_EQ(gameMainTick(), 1);
    const uint32_t ticks = gpTimer->m_nAnimTicks;
    const int32_t x = CGameMapBase::nWorldX;
    for (int f = 0; f < 18; ++f) {
        step();
        ASSERT_EQ(gameMainTick(), 1);
    }
    EXPECT_EQ(gpTimer->m_nAnimTicks - ticks, 20u) << "18 frames of 1/60 s are 300 ms, 20 ticks of 15 ms";
    EXPECT_EQ(CGameMapBase::nWorldX - x, -18 * (32 << CGameMapBase::nZoomLevel));

    const uint32_t stepped = gpTimer->m_nAnimTicks;
    for (int f = 0; f < 5; ++f) {
        SDL_Delay(20);
        ASSERT_EQ(gameMainTick(), 1);
    }
    EXPECT_EQ(gpTimer->m_nAnimTicks, stepped) << "real time passed, the held clock did not";
}

// A process that ends while a world is loaded (a fatal error in a game, the
// shell ending without a close message) frees the world before the picture
// table goes.
TEST_F(StartUp, AProcessEndingWithAWorldLoadedExitsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartTheSampleWorld();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
