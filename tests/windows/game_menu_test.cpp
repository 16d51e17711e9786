// The in-game menu in a game of the sample scenario, clicked through the
// interface root: the clock, the tutorial's greyed buttons, saving and
// loading through the dialog (the default name, an empty name, a missing
// file, a failed save), the question to leave, and the menu's closing; and
// the status bar's pause button before the game has started.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "foundation/CombatTables.h"
#include "foundation/NewText.h"
#include "interface/Button.h"
#include "interface/ButtonDB.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "interface/TextListBox.h"
#include "interface/Window.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/GlobalHelpers.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "sprites/DisplayList.h"
#include "windows/FileDialog.h"
#include "windows/GameMenu.h"
#include "windows/GameSettings.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

// The interface's headless state and one game of the sample scenario for
// the whole suite: building a game again after the state freed its
// pictures would reach pictures the provinces still name.
class GameMenuTest : public ::testing::Test {
protected:
    // A gtest fixture taken as a plain object. TestBody is pure virtual in the base, so it needs a
    // body here, and the using lines make SetUp, TearDown and user public so that the suite's
    // static functions can call them.
    struct State : uitest::InterfaceTest {
        void TestBody() override {}
        using InterfaceTest::SetUp;
        using InterfaceTest::TearDown;
        using InterfaceTest::user;
    };
    // Runs once, before the first test. The results of the two bare new expressions are dropped:
    // the rest of the suite reaches these objects through gpInterface and gpGame, and
    // TearDownTestSuite deletes them through the same globals.
    static void SetUpTestSuite()
    {
        state = new State;
        state->SetUp();
        InitDataBase();
        gGlobal.Init();
        InstallEventRouting();
        ClearCountryControl();
        // Country 1 is the one the player holds; the loading test expects GetCountryID to give 1
        // again after the load.
        gCountryControl[1] = 1;  // England
        gpDisplayList = new CDisplayList;
        new CInterface;
        new CGXGame("Scenarios/discovery.gxg", 5);
        gEventScheduler.ProcessAll();
    }
    // Takes things down roughly in the reverse of the setup order: the menu goes while the game
    // still stands, and the interface and display list go after the game. Each deleted global is
    // set to null. gpPlayer is only cleared here, not deleted.
    static void TearDownTestSuite()
    {
        COptMain::CloseAll();
        delete gpGame;
        gpGame = nullptr;
        gpPlayer = nullptr;
        gEventScheduler.Erase();
        gGlobal.DeInit();
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        delete CProvince::DataBase;
        CProvince::DataBase = nullptr;
        KillDataBase();
        delete gpInterface;
        gpInterface = nullptr;
        delete gpDisplayList;
        gpDisplayList = nullptr;
        ClearCountryControl();
        state->TearDown();
        delete state;
        state = nullptr;
    }
    // Brings the shared game to a known start for each test, and keeps copies of the hooks and of
    // the pause query, which TearDown puts back after a test has replaced them.
    void SetUp() override
    {
        ASSERT_NE(gpGame, nullptr);
        ASSERT_NE(gpPlayer, nullptr);
        CGXGame::_inGame = 1;
        user = state->user;
        // remove_all takes a plain file as well as a folder with saves in it, so whatever an
        // earlier test left under this name is gone before the folder is made.
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        hooks = gGameHooks;
        paused = gLocalPlayer.Paused;
        // The clock runs: the start box is closed.
        gpGame->m_bWaitingForTimer = 0;
        gpTimer->SetRunning(1);
    }
    void TearDown() override
    {
        COptMain::CloseAll();
        CloseAllMessageBoxWindows();
        // The questions are gathered first and removed afterwards, since taking entries out of the
        // list while the loop walks it would disturb the walk.
        std::vector<CDrawable*> questions;
        for (CDrawable* w : gpInterface->windows)
            if (dynamic_cast<CQuestionBox*>(w))
                questions.push_back(w);
        for (CDrawable* w : questions) {
            // The list must lose the pointer before the box is deleted, or it would go on naming
            // freed memory.
            gpInterface->windows.Remove(w);
            delete w;
        }
        // Events a test posted and did not process are dropped, so they cannot run in the next
        // test.
        gEventScheduler.Erase();
        gLocalPlayer.Paused = paused;
        gGameAssembly.IsTutorial = nullptr;
        gGameHooks = hooks;
        std::error_code ec;
        // Removes only an empty folder or a plain file. A folder with saves in it makes the call
        // fail, the error code takes that quietly, and the next SetUp clears it.
        fs::remove(SaveFolder(), ec);
    }
    // The event belongs to this function: it is made here, lent to the handler and deleted after
    // it. The handler's result is kept first, so it can be returned once the event is gone.
    template <class F>
    static int Send(int type, int key, int x, int y, F&& handle)
    {
        CGXInputEvent* e = CInput::MakeEvent(type, key, 0, x, y);
        const int r = handle(e);
        delete e;
        return r;
    }

    // Goes in at the interface root, not at a chosen window, so the tests also check which window
    // gets the input.
    static int Input(int type, int key = 0, int x = 0, int y = 0)
    {
        return Send(type, key, x, y, [](CGXInputEvent* e) { return gpInterface->HandleInput(e); });
    }
    // A sprite at x 100 with a width of 80 gives x 140; the height works the same way.
    static CPoint Centre(CSprite* s)
    {
        const CPoint p = s->GetPosition();
        return CPoint(p.x + s->GetWidth() / 2, p.y + s->GetHeight() / 2);
    }
    // The point is worked out once, before the press. The sprite is not touched again, so a click
    // that closes its window still releases at the same place.
    static void Click(CSprite* s)
    {
        const CPoint at = Centre(s);
        Input(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y);
        Input(_CGXEVT_MOUSELBUP_, 0, at.x, at.y);
    }
    // Calls the player's handler directly and returns whatever gpOptions then holds: a new menu,
    // the one already open, or null if none opened.
    static COptMain* OpenMenu()
    {
        gpPlayer->HandleButtonPressed(BUTTON_GAME_SETTING);
        return gpOptions;
    }
    // One key-up event for each character. Reading them as unsigned char keeps codes above 127
    // positive: \xF1 is sent as 241, not as -15 where char is signed.
    static void Type(const std::string& text)
    {
        for (unsigned char c : text)
            Input(_CGXEVT_KEYUP_, c);
    }
    // Replaces the dialog's name as a player does: to the end, back to the
    // start, then the new text.
    static void Retype(CFileDialog* d, const std::string& text)
    {
        Input(_CGXEVT_KEYUP_, GXKEY_END);
        // The length is read once, because the name shrinks with each backspace. England_Jan_1492
        // needs 16 of them; measured anew on each pass, the loop would stop after 8 with 8
        // characters left.
        for (size_t i = 0, n = std::strlen(d->GetName()); i < n; ++i)
            Input(_CGXEVT_KEYUP_, GXKEY_BACKSPACE);
        Type(text);
    }
    // The message boxes of the interface, by the lines and width a box of
    // the key's text has.
    static int BoxesOf(const char* key)
    {
        // The reference box lives on the stack. It is taken off the interface before the count, so
        // that it does not count itself and no list keeps a pointer to it after the return.
        CMessageBox reference(TextStrings.GetString(key), 666);
        RemoveMessageBoxWindow(&reference);
        int n = 0;
        for (CDrawable* w : gpInterface->windows)
            if (auto* box = dynamic_cast<CMessageBox*>(w))
                if (box->lines == reference.lines && box->requestedW == reference.requestedW)
                    ++n;
        return n;
    }
    template <class T>
    static int WindowsOf()
    {
        int n = 0;
        for (CDrawable* w : gpInterface->windows)
            if (dynamic_cast<T*>(w))
                ++n;
        return n;
    }
    // The game names its saves relative to the user folder: Scenarios/Save
    // Games/England_Jan_1492.gxg is looked for under this path.
    fs::path SaveFolder() const { return user / "Scenarios" / "Save Games"; }

    static inline State* state = nullptr;
    fs::path user;
    CGXGameHooks hooks;
    bool (*paused)() = nullptr;
};

TEST_F(GameMenuTest, TheClockStopsWhileTheMenuIsOpenInSinglePlayOnly)
{
    // Single play must come first: the network hooks set in the second case stay in place until
    // TearDown restores them.
    struct Case {
        bool network;
        int runsWhileOpen;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network ? "network game" : "single play");
        if (c.network) {
            gGameHooks.NetworkExists = [] { return true; };
            gGameHooks.SessionObjectExists = [] { return true; };
            gGameHooks.SessionPlayerCount = [] { return 2; };
        }
        gpTimer->SetRunning(1);
        COptMain* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(RoutingHooks::GetReceiver(RoutingHooks::Target::InGameMenu), nullptr);
        EXPECT_EQ(gpTimer->IsRunning(), c.runsWhileOpen);
        // A second press cannot reach the button: the menu takes the input.
        EXPECT_EQ(OpenMenu(), menu);
        Click(menu->buttons[COptMain::kBack]);
        EXPECT_EQ(gpOptions, nullptr);
        EXPECT_EQ(gpTimer->IsRunning(), 1);
        COptMain::EndOfFrame();
    }
}

// Before its game has started a machine's own player hears no game event:
// a pause asked then would stop the other machines and not this one (a
// joiner's start box stands before the host's word that all are ready).
TEST_F(GameMenuTest, ThePauseButtonAsksForNoPauseBeforeTheGameHasStarted)
{
    ASSERT_NE(gpPlayer, nullptr);
    // Empties the whole queue, deleting every event it pops and counting only the pauses. The
    // second count therefore starts from nothing and sees only what the second press posted.
    auto pausesAsked = [] {
        int n = 0;
        while (CGXEvent* e = gEventScheduler.Pop()) {
            n += e->GetType() == _CGXEVT_PAUSE_;
            delete e;
        }
        return n;
    };
    gEventScheduler.Erase();
    // The game is shared by the suite, so the flag is put back at the end. The checks in between
    // are EXPECT, which go on after a failure, so the restore is still reached.
    const int32_t started = gpGame->m_bStarted;
    gpGame->m_bStarted = 0;
    gpPlayer->HandleButtonPressed(BUTTON_PAUSE);
    EXPECT_EQ(pausesAsked(), 0);
    gpGame->m_bStarted = 1;
    gpPlayer->HandleButtonPressed(BUTTON_PAUSE);
    EXPECT_EQ(pausesAsked(), 1);
    gpGame->m_bStarted = started;
    gEventScheduler.Erase();
}

TEST_F(GameMenuTest, BackClosesAtOnceAndRestartsTheClockUnlessPaused)
{
    // Static because Paused is a plain function pointer: only a lambda without captures converts
    // to one, and such a lambda cannot read an ordinary local.
    static bool pausedNow = false;
    gLocalPlayer.Paused = [] { return pausedNow; };
    for (bool p : {false, true}) {
        SCOPED_TRACE(p ? "paused" : "running");
        pausedNow = p;
        COptMain* menu = OpenMenu();
        const CPoint back = Centre(menu->buttons[COptMain::kBack]);
        Input(_CGXEVT_MOUSELBDOWN_, 0, back.x, back.y);
        EXPECT_EQ(gpOptions, menu) << "a press alone does nothing";
        Input(_CGXEVT_MOUSELBUP_, 0, back.x, back.y);
        EXPECT_EQ(gpOptions, nullptr);
        EXPECT_EQ(RoutingHooks::GetReceiver(RoutingHooks::Target::InGameMenu), nullptr);
        // The menu may still be read here although gpOptions is null: closing takes it off the
        // lists, and the object lives until EndOfFrame.
        EXPECT_TRUE(menu->IsClosed());
        EXPECT_FALSE(gpDisplayList->Contains(menu));
        EXPECT_FALSE(gpInterface->inputables.Contains(menu));
        // Opening the menu stopped the clock. With the player paused, closing leaves it at 0;
        // otherwise it goes back to 1.
        EXPECT_EQ(gpTimer->IsRunning(), p ? 0 : 1);
        COptMain::EndOfFrame();  // deletes it (the sanitizer sees a leak otherwise)
    }
}

TEST_F(GameMenuTest, APressReleasedOutsideAButtonDoesNothing)
{
    COptMain* menu = OpenMenu();
    const CPoint back = Centre(menu->buttons[COptMain::kBack]);
    Input(_CGXEVT_MOUSELBDOWN_, 0, back.x, back.y);
    // The release lands 200 pixels below the press, off the button, so the press is not completed
    // and neither Back nor another button acts.
    Input(_CGXEVT_MOUSELBUP_, 0, back.x, back.y + 200);
    EXPECT_EQ(gpOptions, menu);
    EXPECT_EQ(menu->fileDialog, nullptr);
    EXPECT_EQ(menu->settings, nullptr);
}

TEST_F(GameMenuTest, EventsTheMenuDoesNotTakeGoOnToTheGame)
{
    OpenMenu();
    CGXGenericEvent dateEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    // A result of 0 means the event was not taken, so the tick is still free to reach its other
    // receivers.
    EXPECT_EQ(gpOptions->Update(&dateEvent), 0);
}

TEST_F(GameMenuTest, ATutorialGreysSaveAndLoad)
{
    gGameAssembly.IsTutorial = [] { return 1; };
    COptMain* menu = OpenMenu();
    // The pointer moves before the frames are read, so the greyed frame 3 has to hold after mouse
    // movement too.
    Input(_CGXEVT_MOUSEMOVE_, 0, 0, 0);
    for (int b : {COptMain::kSave, COptMain::kLoad}) {
        EXPECT_EQ(menu->buttons[b]->disabled, 1);
        EXPECT_EQ(menu->buttons[b]->currentFrame, 3);
        Click(menu->buttons[b]);
        EXPECT_EQ(menu->fileDialog, nullptr);
        EXPECT_EQ(gpOptions, menu);
    }
    // Shows that the menu still takes clicks, so the silence of the two greyed buttons is their
    // own.
    Click(menu->buttons[COptMain::kOptions]);
    EXPECT_NE(menu->settings, nullptr);
}

TEST_F(GameMenuTest, SavingUnderTheDefaultNameThenLoadingItListsAndReadsTheSave)
{
    COptMain* menu = OpenMenu();
    Click(menu->buttons[COptMain::kSave]);
    ASSERT_NE(menu->fileDialog, nullptr);
    EXPECT_STREQ(menu->fileDialog->GetName(), "England_Jan_1492");
    // OK only records the request and the file name. The file itself is written by PollSaveLoad,
    // and EndOfFrame afterwards reports a failure, if there was one.
    Click(menu->fileDialog->ok);
    EXPECT_TRUE(menu->IsClosed());
    EXPECT_EQ(gpGame->m_bSaveRequested, 1);
    EXPECT_STREQ(gpGame->GetFileName(), "Scenarios/Save Games/England_Jan_1492.gxg");
    gpGame->PollSaveLoad();
    COptMain::EndOfFrame();
    EXPECT_TRUE(fs::exists(SaveFolder() / "England_Jan_1492.gxg"));
    EXPECT_EQ(BoxesOf("SAVEGAME_FAILED"), 0);

    menu = OpenMenu();
    Click(menu->buttons[COptMain::kLoad]);
    ASSERT_NE(menu->fileDialog, nullptr);
    EXPECT_STREQ(menu->fileDialog->GetName(), "");
    const auto listing = menu->fileDialog->Listing();
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front(), std::make_pair(std::string("%067England_Jan_1492"), CFileDialog::kGame));
    CListBox* list = menu->fileDialog->list;
    // A release alone picks a row. The point lies a little inside the first row, and the name that
    // arrives in the field is without the %067 the listing carries.
    Input(_CGXEVT_MOUSELBUP_, 0, list->left + 5, list->RowY(0) + 2);
    EXPECT_STREQ(menu->fileDialog->GetName(), "England_Jan_1492");
    Click(menu->fileDialog->ok);
    EXPECT_EQ(gpGame->m_bLoadRequested, 1);
    EXPECT_STREQ(gpGame->GetFileName(), "Scenarios/Save Games/England_Jan_1492.gxg");
    // Deletes the closed menu before the load is carried out.
    COptMain::EndOfFrame();
    gpGame->PollSaveLoad();
    ASSERT_NE(gpPlayer, nullptr);
    EXPECT_EQ(gpPlayer->GetCountryID(), 1);
}

TEST_F(GameMenuTest, AnEmptyNameDoesNotSaveAndDoesNotLoad)
{
    // This is the file an empty name with the extension added would lead to. With it present, the
    // refusal to load must come from the empty name and not from a missing file.
    std::ofstream(SaveFolder() / ".gxg") << "a hidden file";
    COptMain* menu = OpenMenu();
    Click(menu->buttons[COptMain::kSave]);
    Retype(menu->fileDialog, "");
    EXPECT_STREQ(menu->fileDialog->GetName(), "");
    Click(menu->fileDialog->ok);
    ASSERT_NE(menu->fileDialog, nullptr) << "the dialog stays open";
    EXPECT_EQ(menu->fileDialog->done, 0);
    EXPECT_EQ(gpGame->m_bSaveRequested, 0);
    Click(menu->fileDialog->cancel);
    EXPECT_EQ(menu->fileDialog, nullptr);
    EXPECT_EQ(gpOptions, menu) << "CANCEL returns to the six buttons";
    EXPECT_EQ(gpTimer->IsRunning(), 0);

    // The load dialog opens with an empty name, so OK is pressed without typing. Unlike saving,
    // which keeps its dialog open, this closes the menu and shows the box.
    Click(menu->buttons[COptMain::kLoad]);
    Click(menu->fileDialog->ok);
    EXPECT_EQ(gpGame->m_bLoadRequested, 0);
    EXPECT_EQ(BoxesOf("NOFILE"), 1);
    EXPECT_EQ(gpOptions, nullptr);
}

TEST_F(GameMenuTest, LoadingAMissingGameShowsNoFileAndRequestsNothing)
{
    // Copied into a string, so that a later change to the game's own name cannot change the value
    // compared.
    const std::string before = gpGame->GetFileName();
    COptMain* menu = OpenMenu();
    Click(menu->buttons[COptMain::kLoad]);
    Type("nothere");
    Click(menu->fileDialog->ok);
    EXPECT_EQ(gpGame->m_bLoadRequested, 0);
    EXPECT_EQ(gpGame->GetFileName(), before);
    EXPECT_EQ(BoxesOf("NOFILE"), 1);
    EXPECT_EQ(gpOptions, nullptr);
    EXPECT_TRUE(menu->IsClosed());
}

TEST_F(GameMenuTest, AFailedSaveShowsABoxAtTheEndOfTheFrame)
{
    // A file where the folder should be: nothing can be written there.
    fs::remove_all(SaveFolder());
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // save is tried.
    std::ofstream(SaveFolder()) << "not a folder";
    COptMain* menu = OpenMenu();
    Click(menu->buttons[COptMain::kSave]);
    Click(menu->fileDialog->ok);
    EXPECT_EQ(BoxesOf("SAVEGAME_FAILED"), 0);
    // The save fails here and leaves the result 0. The box appears only at the next EndOfFrame,
    // and a second one adds no other box.
    gpGame->PollSaveLoad();
    EXPECT_EQ(gpGame->m_nLastSaveResult, 0);
    COptMain::EndOfFrame();
    EXPECT_EQ(BoxesOf("SAVEGAME_FAILED"), 1);
    COptMain::EndOfFrame();
    EXPECT_EQ(BoxesOf("SAVEGAME_FAILED"), 1) << "once";
}

TEST_F(GameMenuTest, QuitAsksByTheSessionAndHandsTheInputToTheQuestionAtOnce)
{
    struct Case {
        const char* what;
        bool session, host;
        const char* prefix;
    } cases[] = {
        {"no session", false, false, "QUIT"},
        {"the host of a session", true, true, "QUITHOST"},
        {"a client", true, false, "QUITCLIENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Static so that the hook's lambda can read it without a capture; it is set anew for each
        // case.
        static bool host;
        host = c.host;
        if (c.session) {
            gGameHooks.SessionObjectExists = [] { return true; };
            gGameHooks.SessionActive = [] { return true; };
            gGameHooks.SessionIsHost = [] { return host; };
        }
        COptMain* menu = OpenMenu();
        Click(menu->buttons[COptMain::kQuit]);
        EXPECT_EQ(gpOptions, nullptr);
        EXPECT_FALSE(gpInterface->inputables.Contains(menu));
        CQuestionBox* question = nullptr;
        for (CDrawable* w : gpInterface->windows)
            if (auto* q = dynamic_cast<CQuestionBox*>(w))
                question = q;
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->prefix, c.prefix);
        EXPECT_EQ(question->answerId, 0);
        // The next click is the question's: the menu is gone from every list.
        Click(question->first.get());
        ASSERT_FALSE(gEventScheduler.IsQueueEmpty()) << "the answer 370 is posted";
        COptMain::EndOfFrame();
        // The answer is dropped unprocessed, so the quit does not reach the game that later cases
        // and tests still use.
        gEventScheduler.Erase();
        gGameHooks = hooks;
    }
}

TEST_F(GameMenuTest, TheMenuCoversTheMapForThePlayer)
{
    COptMain* menu = OpenMenu();
    CPoint inside = Centre(menu->background);
    CPoint outside(790, 590);
    EXPECT_EQ(gpPlayer->IsOverSideBar(inside), 1);
    EXPECT_EQ(gpPlayer->IsOverSideBar(outside), 0);
}

TEST_F(GameMenuTest, TheDefaultNameLeavesOutWhatTheNameFieldWouldRefuse)
{
    EXPECT_EQ(COptMain::DefaultSaveName(), "England_Jan_1492");
    struct Case {
        const char* country;
        const char* month;
        int year;
        // The expected name: the month is cut to three letters, and dots, semicolons, slashes,
        // colons and commas go, while spaces stay. So St. Kitts; Nevis in January 1492 gives St
        // Kitts Nevis_Jan_1492. Empty parts keep their underscores, as in __1419. The literals
        // with \xF1 are split before the a, which would otherwise be read as another hex digit.
        const char* name;
    } cases[] = {
        {"St. Kitts; Nevis", "January", 1492, "St Kitts Nevis_Jan_1492"},
        {"A/B\\C:D,E", "Mai", 1700, "ABCDE_Mai_1700"},
        {"Espa\xF1" "a", "D.c", 1820, "Espa\xF1" "a_Dc_1820"},
        {"", "", 1419, "__1419"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COptMain::SaveNameOf(c.country, c.month, c.year), c.name) << c.country;
}

}  // namespace
