// The tutorial in the game harness: tutorial chapter 2 (the sample world as
// a tutorial game, England the player) reads the sample script; a scripted
// player closes its messages, scrolls and presses the buttons it waits for,
// and the script runs to its end. Small scripts written into the user
// folder show single commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "GameHarness.h"
#include "UnitMaker.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "interface/ButtonDB.h"
#include "interface/MessageBoxes.h"
#include "interface/Window.h"
#include "session/MessageLog.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "windows/TutorialWindow.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"

namespace {

constexpr int kEngland = 1;
constexpr int kVkReturn = 13, kVkRight = 39;

harness::GameOptions Chapter2()
{
    harness::GameOptions o;
    o.scenario = "Tutorial/Chapter2";
    o.tag = "ENG";
    return o;
}

// Chapter 3: the same game, its header naming the script.
harness::GameOptions Chapter3()
{
    harness::GameOptions o = Chapter2();
    o.scenario = "Tutorial/Chapter3";
    return o;
}

CGXTutorial* Tutorial(harness::GameHarness& game) { return dynamic_cast<CGXTutorial*>(game.Player()); }

std::vector<int> Ids(const SPart& part)
{
    std::vector<int> ids;
    for (auto it = part.ids.Begin(); !it.IsEnd(); it = it.Next())
        ids.push_back(*it);
    return ids;
}

// A script of the rows (after a heading) in the user folder; answers its
// game path.
std::string WriteScript(harness::GameHarness& game, const std::string& name, const std::vector<std::string>& rows)
{
    std::filesystem::create_directories(game.UserFolder() / "DB");
    std::ofstream out(game.UserFolder() / "DB" / name, std::ios::binary);
    out << "Command;All;Number1;Number2" << std::string(19, ';') << "\r\n";
    for (const std::string& r : rows)
        out << r << "\r\n";
    return "DB/" + name;
}

// Drops what is left of the sample script and closes its welcome box, so
// that the next parts read run at once.
void ClearScript(harness::GameHarness& game, CGXTutorial& t)
{
    t.SetRemoved(1000);
    for (int n = 0; n < 20 && t.CurrentPart(); ++n) {
        game.Type('\r');
        game.Frames(2);
    }
    ASSERT_EQ(t.CurrentPart(), nullptr);
}

TEST(Tutorial, TheSampleScriptIsReadRowByRow)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr) << "chapter 2 is not played by a tutorial country";
    // At most the welcome message has begun.
    ASSERT_LE(t->tutorialPart, 1);
    ASSERT_EQ(t->PartsLeft() + t->tutorialPart, 53);
    auto part = [&](int row) -> const SPart* {
        if (t->CurrentPart() && row == t->tutorialPart)
            return t->CurrentPart();
        return t->GetPart(row - t->tutorialPart - 1);
    };
    if (const SPart* welcome = t->tutorialPart == 0 ? part(1) : t->CurrentPart()) {
        EXPECT_EQ(welcome->token, 0);
        EXPECT_EQ(welcome->texts, (std::vector<std::string>{"TUT_WELCOME_NAME", "TUT_WELCOME_DESC"}));
        EXPECT_EQ(welcome->number1, -1);
    }
    // Button names in any case.
    EXPECT_EQ(Ids(*part(2)), (std::vector<int>{BUTTON_ZOOM_OUT, BUTTON_SHOW_ALL}));
    // Spain is discovered before the view is centred on its capital.
    EXPECT_EQ(part(3)->token, 18);
    EXPECT_EQ(Ids(*part(3)).size(), 3u);
    EXPECT_EQ(part(4)->token, 45);
    EXPECT_EQ(part(4)->number1, 102);
    EXPECT_EQ(Ids(*part(5)), (std::vector<int>{102, 103}));
    // x1, y1, x2, 0: one point.
    EXPECT_EQ(part(11)->token, 9);
    EXPECT_EQ(Ids(*part(11)), (std::vector<int>{400, 300}));
    // Command names in any case.
    EXPECT_EQ(part(12)->token, 27);
    EXPECT_EQ(part(19)->token, 2);
    EXPECT_EQ(part(19)->all, 1);
    EXPECT_EQ(CGXTutorial::FindPart("addMESSAGE"), 46);
    EXPECT_EQ(CGXTutorial::FindPart("NoSuchCommand"), -1);

    // Resuming: 0 and 1 drop nothing, 5 the first four, too many all.
    const int left = t->PartsLeft();
    t->SetRemoved(0);
    t->SetRemoved(1);
    EXPECT_EQ(t->PartsLeft(), left);
    t->SetRemoved(5);
    EXPECT_EQ(t->PartsLeft(), left - 4);
    EXPECT_EQ(t->tutorialPart, 5);
    t->SetRemoved(1000);
    EXPECT_EQ(t->PartsLeft(), 0);

    // A missing script adds nothing.
    t->ParseTutorial("DB/no_such_script.csv");
    EXPECT_EQ(t->PartsLeft(), 0);

    // Numbers beyond an int are read as 0, never wrapped onto a province
    // (4294967398 is 102 modulo 2^32), a count or a point.
    t->ParseTutorial(WriteScript(game, "wide.csv",
                                 {"Discover;0;0;0;4294967398;103", "WaitForScroll;0;99999999999;0",
                                  "AddArrowsPos;0;0;0;4294967696;300;400;300"})
                         .c_str());
    ASSERT_EQ(t->PartsLeft(), 3);
    EXPECT_EQ(Ids(*t->GetPart(0)), std::vector<int>{103});
    EXPECT_EQ(t->GetPart(1)->number1, 0);
    EXPECT_EQ(Ids(*t->GetPart(2)), std::vector<int>{});
}

// What a script holds that the game cannot use is kept or dropped as it
// was, and told with the script's name and row; random bytes once played
// as a plain game without a word.
TEST(Tutorial, WhatTheScriptCannotUseIsToldWithItsRow)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    t->SetRemoved(1000);
    static std::vector<std::string> lines;
    lines.clear();
    Hollin::setLogSink([](const char* line) { lines.emplace_back(line); });
    t->ParseTutorial(WriteScript(game, "faults.csv",
                                 {"Discover;0;0;0;102;0;2020;-4", "DeclareWar;0;0;0;SPA;QQQ", "NoSuchCommand;0;0;0",
                                  "EnableButtons;0;0;0;BUTTON_ZOOM_OUT;NO_SUCH_BUTTON", "Discover;0;0;0;103;;;"})
                         .c_str());
    // Rows of random printable bytes, as a file of another kind gives.
    std::vector<std::string> random(30);
    uint32_t x = 2463534242u;
    for (std::string& row : random)
        for (int k = 0; k < 40; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            row += static_cast<char>('!' + x % 90);
        }
    t->ParseTutorial(WriteScript(game, "random.csv", random).c_str());
    Hollin::setLogSink(nullptr);
    auto told = [&](const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(told("DB/faults.csv row 2: \"0\" is no province id (1 to 2019); dropped"));
    EXPECT_TRUE(told("DB/faults.csv row 2: \"2020\" is no province id"));
    EXPECT_TRUE(told("DB/faults.csv row 2: \"-4\" is no province id"));
    EXPECT_TRUE(told("DB/faults.csv row 3: unknown country \"QQQ\"; dropped"));
    EXPECT_TRUE(told("DB/faults.csv row 4: unknown command \"NoSuchCommand\""));
    EXPECT_TRUE(told("DB/faults.csv row 5: unknown button \"NO_SUCH_BUTTON\"; dropped"));
    EXPECT_FALSE(told("DB/faults.csv row 6"));  // empty entries are no fault
    EXPECT_TRUE(told("DB/random.csv row 2: unknown command"));
    EXPECT_TRUE(told("more faults of the tutorial script not listed"));
    // What is kept is as before.
    ASSERT_GE(t->PartsLeft(), 5);
    EXPECT_EQ(Ids(*t->GetPart(0)), std::vector<int>{102});
    EXPECT_EQ(Ids(*t->GetPart(1)).size(), 1u);
    EXPECT_EQ(t->GetPart(2)->token, -1);
    EXPECT_EQ(Ids(*t->GetPart(3)), std::vector<int>{BUTTON_ZOOM_OUT});
}

TEST(Tutorial, AScriptedPlayerPlaysTheSampleToItsEnd)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    int lastToken = -2;
    for (int frame = 0; frame < 4000 && gpGame && !gpGame->m_bGameOver; ++frame) {
        const SPart* p = t->CurrentPart();
        const int token = p ? p->token : -1;
        if (token != lastToken) {
            lastToken = token;
            if (token == 0 || token == 28 || token == 27)
                game.Frames(2);  // let the part begin
        }
        switch (token) {
        case 0:  // a message box: it holds the game until it is closed
            if (t->awaitedMessage)
                game.Type('\r');
            break;
        case 28:  // scroll the map
            game.HoldKey(kVkRight, true);
            game.Frames(6);
            game.HoldKey(kVkRight, false);
            break;
        case 27: {  // press the button the arrow points at
            CGXInterfaceBaseBtn* zoom = t->buttonDB->GetButton(BUTTON_PAUSE);
            ASSERT_NE(zoom, nullptr);
            const CPoint at = zoom->GetPosition();
            game.Click(at.x + zoom->GetWidth() / 2, at.y + zoom->GetHeight() / 2);
            game.Frames(2);
            ASSERT_EQ(t->lastPressedButton, BUTTON_PAUSE)
                << "the click at " << at.x << ", " << at.y << " size " << zoom->GetWidth() << " x " << zoom->GetHeight()
                << " missed the pause button";
            break;
        }
        default: break;
        }
        if (!game.Frames(1))
            break;
        if (gpGame && gpGame->m_bGameOver)
            break;
        ASSERT_NE(token, 37) << "the script ran past its end";
    }
    ASSERT_TRUE(gpGame && gpGame->m_bGameOver) << "stopped at part " << lastToken << " in state " << t->currentState;
    EXPECT_EQ(gpGame->m_nWinner, kEngland);
}

TEST(Tutorial, CommandsOnTheirOwn)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    ClearScript(game, *t);
    // Away from the screen's edges, where the pointer scrolls the map.
    game.MoveMouse(500, 300);
    game.Frames(2);

    // Counting: one discovered province of two suffices without the all
    // flag, not with it.
    CProvince* known = CProvince::GetProvince(102);
    CProvince* unknown = CProvince::GetProvince(1500);
    known->discoveredBy[kEngland] = 1;
    unknown->discoveredBy[kEngland] = 0;
    t->ParseTutorial(WriteScript(game, "all.csv", {"Discover;1;0;0;102;1500"}).c_str());
    game.Frames(4);
    ASSERT_NE(t->CurrentPart(), nullptr) << "the all flag let one of two do";
    unknown->discoveredBy[kEngland] = 1;
    game.Frames(2);
    EXPECT_EQ(t->CurrentPart(), nullptr);
    unknown->discoveredBy[kEngland] = 0;
    t->ParseTutorial(WriteScript(game, "any.csv", {"Discover;0;0;0;102;1500"}).c_str());
    game.Frames(3);
    EXPECT_EQ(t->CurrentPart(), nullptr) << "one of two did not do";

    // Scrolled three times already: WaitForScroll 3 completes at once and
    // starts the count anew.
    t->ParseTutorial(WriteScript(game, "scroll.csv", {"WaitForScroll;0;3;0"}).c_str());
    t->scrollCount = 3;
    t->CheckPart();
    EXPECT_EQ(t->CurrentPart(), nullptr);
    EXPECT_EQ(t->scrollCount, 0);

    // CheckForArmies counts the men of every army in the city province,
    // foreign ones too (before any war, so that nobody fights there).
    CGXCountry* spanish = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    ASSERT_NE(spanish, nullptr);
    int empty = 102;
    while (empty < 2019 && (CProvince::GetProvince(empty)->terrain >= 5 ||
                            (CProvince::GetProvince(empty)->units && !CProvince::GetProvince(empty)->units->IsEmpty())))
        ++empty;
    t->cityProvince = empty;
    MakeArmy(t, empty, 9001, 1000);
    t->ParseTutorial(WriteScript(game, "armies.csv", {"CheckForArmies;0;3000;0"}).c_str());
    game.Frames(3);
    ASSERT_NE(t->CurrentPart(), nullptr) << "1000 men did for 3000";
    MakeArmy(spanish, empty, 9002, 2000);
    game.Frames(3);
    EXPECT_EQ(t->CurrentPart(), nullptr) << "the foreign army was not counted";

    // DeclareWar A B C: A on B, C ignored.
    t->ParseTutorial(WriteScript(game, "war.csv", {"DeclareWar;0;0;0;SPA;ENG;POR"}).c_str());
    game.Frames(6);
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    ASSERT_NE(spain, nullptr);
    EXPECT_TRUE(spain->IsEnemy(kEngland));

    // A part that never completes keeps the script where it is.
    t->ParseTutorial(WriteScript(game, "stuck.csv", {"GameSpeed;0;0;0", "EndTutorial;0;0;0", "NoSuchThing;0;0;0"})
                         .c_str());
    game.Frames(10);
    ASSERT_NE(t->CurrentPart(), nullptr);
    EXPECT_EQ(t->CurrentPart()->token, 37);
    EXPECT_EQ(gpGame->m_bGameOver, 0);
}

TEST(Tutorial, TheTutorialWindowsHeight)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    // A one-line title (20 pixels) and a two-line body (14 each):
    // ((52 + 20 + 28 + 36) down to 16) + 16.
    CTutorialWindow w("A title", "A body of two lines, long enough that it does not fit on one line of its box.");
    w.Init();
    ASSERT_EQ(w.titleHeight, 20);
    ASSERT_EQ(w.height, 144);
    EXPECT_EQ(w.width, 384);
    CTutorialWindow empty("A title", "");
    empty.Init();
    EXPECT_EQ(empty.height, (52 + 20 + 36) / 16 * 16 + 16);
}

}  // namespace

TEST(Tutorial, TheWelcomeHoldsTheScriptAndTheClockUntilItIsClosed)
{
    // The start box stays: the Return that would close it would close the
    // welcome above it first.
    harness::GameOptions o = Chapter2();
    o.closeStartBox = false;
    harness::GameHarness game(o);
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(game.Frames(3));
    const SPart* welcome = t->CurrentPart();
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->token, 0);
    ASSERT_NE(t->awaitedMessage, nullptr);
    ASSERT_TRUE(MessageBoxWindows().Contains(static_cast<CDrawable*>(t->awaitedMessage)));
    const CDate shown = gpTimer->GetDate();
    ASSERT_TRUE(game.Frames(60));
    EXPECT_EQ(t->CurrentPart(), welcome) << "the script went on past an open welcome";
    EXPECT_EQ(t->tutorialPart, 1);
    EXPECT_TRUE(t->pauseHandler.IsPause());
    EXPECT_EQ(gpTimer->GetDate(), shown) << "the game ran on under the welcome";
    // The game's close-all leaves it; the player's Return closes it.
    CloseAllMessageBoxWindows();
    EXPECT_TRUE(MessageBoxWindows().Contains(static_cast<CDrawable*>(t->awaitedMessage)));
    game.Type('\r');
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(t->awaitedMessage, nullptr);
    EXPECT_NE(t->CurrentPart(), welcome);
    EXPECT_GT(t->tutorialPart, 1);
    EXPECT_FALSE(t->pauseHandler.IsPause());
}

// The first frames of chapter 3 as the player sees them, on a quick machine
// and on one so busy that every handler seems to take 40 ms: the welcome
// box opens in the same place, and the log holds the lesson and then the end
// of the mission England's scenario gives it (an alliance it already has),
// named.
TEST(Tutorial, TheFirstFramesAreTheSameOnABusyMachine)
{
    struct Seen {
        std::vector<std::string> log;
        CPoint box{-1, -1};
    };
    auto firstFrames = [](uint32_t millisecondsPerReading) {
        Seen seen;
        harness::GameOptions o = Chapter3();
        o.closeStartBox = false;
        o.millisecondsPerReading = millisecondsPerReading;
        // Boxes without a place of their own cascade from where the
        // process's last one went: each game here starts from the first.
        CWindow::_CenterPos = CPoint(200, 100);
        harness::GameHarness game(o);
        EXPECT_TRUE(game.Start());
        EXPECT_TRUE(game.Frames(3));
        if (gpLogHistory)
            for (const CHistoryLog* line : gpLogHistory->Lines())
                seen.log.push_back(line->text);
        if (CGXTutorial* t = Tutorial(game); t && t->awaitedMessage)
            seen.box = CPoint(t->awaitedMessage->x, t->awaitedMessage->y);
        return seen;
    };
    const Seen quick = firstFrames(0);
    EXPECT_EQ(quick.log, (std::vector<std::string>{
                             "January 1, 1492 : Lesson: Welcome - This short lesson shows the map and the side "
                             "bar. Close this box to begin.",
                             "January 1, 1492 : The mission Military alliance with Portugal is fulfilled (10 victory "
                             "points).",
                         }));
    EXPECT_NE(quick.box.x, -1) << "no welcome box";
    const Seen busy = firstFrames(40);
    EXPECT_EQ(busy.log, quick.log);
    EXPECT_EQ(busy.box.x, quick.box.x);
    EXPECT_EQ(busy.box.y, quick.box.y);
}

// A message over a game the player has paused: the box keeps it paused (a
// pause event would end the player's pause), and closing the box leaves the
// pause to the player.
TEST(Tutorial, AMessageOverAPausedGameLeavesThePauseToThePlayer)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    ClearScript(game, *t);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_FALSE(t->pauseHandler.IsPause());
    CGXInterfaceBaseBtn* pause = t->buttonDB->GetButton(BUTTON_PAUSE);
    ASSERT_NE(pause, nullptr);
    const CPoint at = pause->GetPosition();
    game.Click(at.x + pause->GetWidth() / 2, at.y + pause->GetHeight() / 2);
    game.MoveMouse(500, 300);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_TRUE(t->pauseHandler.IsPause()) << "the pause button did not pause";

    t->ParseTutorial(WriteScript(game, "message.csv", {"ShowMessage;0;0;0;TUT_END"}).c_str());
    ASSERT_TRUE(game.Frames(3));
    ASSERT_NE(t->awaitedMessage, nullptr);
    const CDate shown = gpTimer->GetDate();
    // Some game days' worth of frames.
    ASSERT_TRUE(game.Frames(400));
    EXPECT_TRUE(t->pauseHandler.IsPause()) << "the box started the game the player had paused";
    EXPECT_EQ(gpTimer->GetDate(), shown);

    game.Type('\r');
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(t->awaitedMessage, nullptr);
    EXPECT_EQ(t->CurrentPart(), nullptr);
    ASSERT_TRUE(game.Frames(3));
    EXPECT_TRUE(t->pauseHandler.IsPause()) << "closing the box ended the player's pause";
}

// What a row's number columns hold never decides whether its message is
// shown, and a disabled button is raised whatever kind it is: the
// interface's buttons are toggles, which stay down until raised.
TEST(Tutorial, AMessageRowIsShownWhateverItsNumbersAndADisabledButtonIsRaised)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    ClearScript(game, *t);
    game.MoveMouse(500, 300);
    ASSERT_TRUE(game.Frames(2));

    t->ParseTutorial(WriteScript(game, "minus2.csv", {"ShowMessage;0;0;-2;TUT_END"}).c_str());
    ASSERT_TRUE(game.Frames(3));
    EXPECT_NE(t->awaitedMessage, nullptr) << "the row with -2 in its fourth column showed no box";
    EXPECT_NE(t->CurrentPart(), nullptr) << "the row with -2 in its fourth column completed unseen";
    game.Type('\r');
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(t->CurrentPart(), nullptr);

    CGXInterfaceBaseBtn* zoom = t->buttonDB->GetButton(BUTTON_ZOOM_OUT);
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->popsUp, 0);
    zoom->Down();
    ASSERT_TRUE(zoom->isDown());
    t->ParseTutorial(WriteScript(game, "disable.csv", {"DisableButtons;0;0;0;BUTTON_ZOOM_OUT"}).c_str());
    t->CheckPart();
    EXPECT_EQ(t->CurrentPart(), nullptr);
    EXPECT_TRUE(zoom->isUp()) << "the button stayed down under its disabled frame";
    EXPECT_EQ(zoom->disabled, 1);
    EXPECT_EQ(zoom->currentFrame, 3);
    t->ParseTutorial(WriteScript(game, "enable.csv", {"EnableButtons;0;0;0;BUTTON_ZOOM_OUT"}).c_str());
    t->CheckPart();
    EXPECT_EQ(zoom->disabled, 0);
}

// The map counts a scroll only when its view moved: frames with the pointer
// in the middle of the map leave WaitForScroll waiting, an arrow key's push
// completes it.
TEST(Tutorial, WaitForScrollWaitsUntilTheViewMoves)
{
    harness::GameHarness game(Chapter2());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    ClearScript(game, *t);
    game.MoveMouse(500, 300);
    t->ParseTutorial(WriteScript(game, "scroll.csv", {"WaitForScroll;0;1;0"}).c_str());
    t->scrollCount = 0;
    ASSERT_TRUE(game.Frames(30));
    ASSERT_NE(t->CurrentPart(), nullptr) << "the view stood still and the part went on";
    EXPECT_EQ(t->scrollCount, 0);
    const int fromX = CGameMapBase::nFocusX;
    game.PressKey(kVkRight);
    ASSERT_TRUE(game.Frames(4));
    EXPECT_NE(CGameMapBase::nFocusX, fromX) << "the arrow key did not move the view";
    EXPECT_EQ(t->CurrentPart(), nullptr) << "the view moved and the part still waits";
}

// The map lesson centres the view on Spain's capital and points at it: by
// then England knows it, so the player sees the province, not terra
// incognita.
TEST(Tutorial, TheMapLessonShowsAProvinceThePlayerKnows)
{
    harness::GameHarness game(Chapter3());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    constexpr int kSpanishCapital = 102;
    ASSERT_EQ(CProvince::GetProvince(kSpanishCapital)->discoveredBy[kEngland], 0)
        << "England knows Spain's capital before the lesson: the test shows nothing";
    for (int frame = 0; frame < 400 && !(t->CurrentPart() && t->CurrentPart()->token == 28); ++frame) {
        if (t->CurrentPart() && t->CurrentPart()->token == 0 && t->awaitedMessage)
            game.Type('\r');
        ASSERT_TRUE(game.Frames(1));
    }
    ASSERT_TRUE(t->CurrentPart() && t->CurrentPart()->token == 28) << "the lesson never waited for the scroll";
    EXPECT_EQ(CProvince::GetProvince(kSpanishCapital)->discoveredBy[kEngland], 1)
        << "the view is centred on a province England has not discovered";
}

namespace {

// Every chapter of the tutorial page is a tutorial game whose script reads
// without a fault told, names texts, provinces, countries, buttons and
// windows that exist, waits for the player in its lessons and ends the
// tutorial at its end.
TEST(Tutorial, EveryChaptersScriptReadsWholeAndNamesWhatExists)
{
    harness::GameHarness game(Chapter3());
    ASSERT_TRUE(game.Start());
    CGXTutorial* t = Tutorial(game);
    ASSERT_NE(t, nullptr);
    // The commands whose first number is a province, and those that wait
    // for what the player does.
    const std::set<int> provinceNumber = {35, 36, 38, 40, 41, 42, 45};
    const std::set<int> countryPairs = {18, 21, 44, 48};
    const std::set<int> buttons = {8, 25, 26, 27};
    const std::set<int> playersOwn = {2, 5, 6, 14, 15, 17, 19, 20, 22, 24, 27, 28, 33, 34, 35, 36, 40, 41, 42, 49};
    for (int chapter = 1; chapter <= 9; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        const std::string file = "Tutorial/Chapter" + std::to_string(chapter) + ".gxg";
        CGXScenarioInformation header;
        ASSERT_EQ(header.Open(file.c_str()), 0);
        EXPECT_EQ(header.m_bTutorial, 1);
        t->SetRemoved(1000);
        static std::vector<std::string> told;
        told.clear();
        Hollin::setLogSink([](const char* line) { told.emplace_back(line); });
        t->ParseTutorial(header.m_szTutorialFile);
        Hollin::setLogSink(nullptr);
        for (const std::string& line : told)
            EXPECT_EQ(line.find(" row "), std::string::npos) << line;
        ASSERT_GT(t->PartsLeft(), 3) << header.m_szTutorialFile;
        int waits = 0, messages = 0;
        for (int n = 0; n < t->PartsLeft(); ++n) {
            const SPart& p = *t->GetPart(n);
            SCOPED_TRACE("step " + std::to_string(n + 1));
            ASSERT_GE(p.token, 0);
            waits += playersOwn.count(p.token) ? 1 : 0;
            for (const std::string& key : p.texts) {
                ++messages;
                EXPECT_STRNE(TextStrings.GetString(key.c_str()), "UNKNOWN STRING WANTED\n") << key;
            }
            if (provinceNumber.count(p.token))
                EXPECT_TRUE(CProvince::IsMapProvince(p.number1)) << p.number1;
            if (p.token == 49)
                EXPECT_TRUE(p.number1 >= 0 && p.number1 < STATE_COUNT) << p.number1;
            // (The sample script gives one country an odd partner, a
            // country that is not in the game, to show that it is ignored.)
            if (countryPairs.count(p.token) && chapter != 2 && chapter != 3)
                EXPECT_TRUE(!Ids(p).empty() && Ids(p).size() % 2 == 0);
            if (buttons.count(p.token))
                EXPECT_FALSE(Ids(p).empty());
            for (int id : Ids(p))
                if ((countryPairs.count(p.token) || p.token == 17) && chapter != 2 && chapter != 3)
                    EXPECT_NE(CGXCountry::AtSlot(id), nullptr) << "no country in slot " << id << " token " << p.token;
        }
        EXPECT_GE(waits, 2) << "the lessons do not wait for the player";
        EXPECT_GE(messages, 4);
        EXPECT_EQ(t->GetPart(t->PartsLeft() - 1)->token == 29 || chapter == 2 || chapter == 3, true)
            << "the chapter does not end the tutorial";
    }
}

}  // namespace
