// The front end's page manager, its page base, the main menu and the
// tutorial page, headless over the build's data folder: pages are made,
// stacked and fed events as the main loop feeds them; the pages not built
// yet are stood in for by pages that finish on a key.
#include "InterfaceFixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "Elements/LoggingPrefs.h"
#include "foundation/Fatal.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndMain.h"
#include "frontend/FrontEndNetwork.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "interface/MessageBoxes.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"

namespace {

using uitest::InterfaceTest;

// A logger reads its level once, at its first line: the manager's lines,
// which a test below reads, are on before any test runs.
[[maybe_unused]] const bool gManagerLines =
    (Hollin::setLoggingPrefValue("FrontEnd.cpp", Hollin::Logging::kInfo), true);

std::vector<std::string> gLogged;
// Collects log lines for as long as it lives. The sink lambda captures nothing and so writes to
// the global list, which means one capture at a time. Construction empties the list, and the
// destructor takes the sink out even when a failed ASSERT leaves the test early.
struct LogCapture {
    LogCapture()
    {
        gLogged.clear();
        Hollin::setLogSink([](const char* line) { gLogged.emplace_back(line); });
    }
    ~LogCapture() { Hollin::setLogSink(nullptr); }
    // Counts lines that contain the text, not occurrences. A text without a page number, such as
    // "takes the player's input", therefore counts the lines of every page.
    static int Count(const std::string& text)
    {
        return static_cast<int>(std::count_if(gLogged.begin(), gLogged.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

// A stand-in page: finishes forward on 'f' and back on 'b', and takes no
// input delay, so that a step is one key.
struct StandInPage : CFrontEndPageBase {
    StandInPage(int self, int next) : CFrontEndPageBase(nullptr), self(self), next(next) { m_nInputDelay = 0; }
    int Update(CGXEvent* event) override
    {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        // The event's type is tested first: the data was cast before the type was known, so d may
        // be read only once the event is a key release. A tick stops at the first condition and
        // returns 0.
        if (event->GetType() != _CGXEVT_KEYUP_ || (d->key != 'f' && d->key != 'b'))
            return 0;
        // Set before kFinished is returned, because the manager goes by it: 1 leads on to
        // GetNext(), 0 back to the page on top of the stack.
        m_bForward = d->key == 'f' ? 1 : 0;
        return kFinished;
    }
    int GetThis() const override { return self; }
    int GetNext() const override { return next; }
    // The manager keeps this name when the page finishes forward to 14, the step that starts the
    // game.
    const char* GetScenario() const override { return "Scenarios/discovery"; }
    int self, next;
};

// Where each stand-in goes forward: single player starts the game, the
// connection type leads to the lobby, the lobby to the host page.
CFrontEndPageBase* SinglePlayer(const char*) { return new StandInPage(2, 14); }
CFrontEndPageBase* Connection(const char*) { return new StandInPage(3, 13); }
// Installed as the maker for page 13, yet the page gives its own id as 5, so Shown() reports 5
// while it is up.
CFrontEndPageBase* Lobby(const char*) { return new StandInPage(5, 7); }
// There is no return statement, so _AssertRelease must not come back. The manager has to cope with
// a maker that yields no page.
CFrontEndPageBase* LobbyThatFails(const char*) { _AssertRelease("%s", "no name server at localhost:33943"); }

Windows::SYSTEMTIME gNow{};
// Stands in for the system clock. A test changes gNow between two openings to see which of them
// take a new seed.
void Now(Windows::SYSTEMTIME* t) { *t = gNow; }

// Record of what the pages asked of the network layer. It is a global because the hooks are
// lambdas without captures. A country of -1 means that the local slot has none.
struct NetworkCalls {
    int cleared = 0;
    int32_t country = -1;
    std::vector<int32_t> set;
    int sent = 0;
} gNet;

class FrontEndTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        gFrontEnd = CNewFrontEnd();
        gNet = NetworkCalls();
        gFrontEndNetwork.ClearPlayers = [] { ++gNet.cleared; };
        gFrontEndNetwork.LocalPlayerCountry = [] { return gNet.country; };
        // Stores the country as well as recording the call, so that a later LocalPlayerCountry
        // sees what the page has set.
        gFrontEndNetwork.SetLocalPlayerCountry = [](int32_t c) {
            gNet.set.push_back(c);
            gNet.country = c;
        };
        gFrontEndNetwork.SendCountry = [] { ++gNet.sent; };
        // The fields are year, month, day of week, day, hour, minute, second and millisecond. None
        // of them is zero, because the seed is their product and a single zero would hide the
        // rest.
        gNow = {1492, 10, 5, 12, 2, 30, 15, 250};
        CNewFrontEnd::SetSystemTimeSource(Now);
        // SetPageMaker returns the maker it replaces. The slots 0 to 3 of saved belong to pages 2,
        // 3, 13 and 5, and TearDown must use the same pairing.
        saved[0] = CNewFrontEnd::SetPageMaker(2, SinglePlayer);
        saved[1] = CNewFrontEnd::SetPageMaker(3, Connection);
        saved[2] = CNewFrontEnd::SetPageMaker(13, Lobby);
        // Page 5 stands for a page that is not built.
        saved[3] = CNewFrontEnd::SetPageMaker(5, nullptr);
        // Deliberately not the values TearDown restores, 0 and 1819, so that a test can see a page
        // reset them.
        CGXGame::_nGameType = 3;
        CGXGame::_nEndYear = 1700;
    }
    void TearDown() override
    {
        CNewFrontEnd::SetPageMaker(2, saved[0]);
        CNewFrontEnd::SetPageMaker(3, saved[1]);
        CNewFrontEnd::SetPageMaker(13, saved[2]);
        CNewFrontEnd::SetPageMaker(5, saved[3]);
        CNewFrontEnd::SetSystemTimeSource(nullptr);
        gFrontEnd = CNewFrontEnd();
        gFrontEndNetwork = FrontEndNetwork();
        // What the pages posted and no frame processed.
        gEventScheduler.Erase();
        CloseAllMessageBoxWindows();
        // Comes after the manager has been replaced, since the open page draws with the shared
        // sprites that this call drops.
        CFrontEndPageBase::Destroy();
        CGXGame::_nGameType = 0;
        CGXGame::_nEndYear = 1819;
        InterfaceTest::TearDown();
    }

    // Takes ownership of the event and deletes it after Update, so callers pass a new event and
    // must not use it again.
    static int Feed(CGXEvent* event)
    {
        const int r = gFrontEnd.Update(event);
        delete event;
        return r;
    }
    static int Key(int key) { return Feed(Event(_CGXEVT_KEYUP_, key)); }
    static int Tick() { return Feed(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID)); }
    // Sends the press and the release at the same point and returns the result of the release
    // alone, because that is where a button acts. A page opened by the click therefore still has
    // its whole input delay ahead.
    static int Click(int x, int y)
    {
        Feed(Event(_CGXEVT_MOUSELBDOWN_, 0, x, y));
        return Feed(Event(_CGXEVT_MOUSELBUP_, 0, x, y));
    }
    // The five events a new page swallows.
    static void PassInputDelay()
    {
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on, though it
        // is marked as failed.
        for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
            ASSERT_EQ(Tick(), 3);
    }
    static int Shown() { return gFrontEnd.m_pCurrentPage ? gFrontEnd.m_pCurrentPage->GetThis() : -1; }
    // Copies just the used part of the array, the oldest page first, so it can be compared with a
    // plain list.
    static std::vector<int> Stack()
    {
        return std::vector<int>(gFrontEnd.m_nStack, gFrontEnd.m_nStack + gFrontEnd.m_nStackDepth);
    }

    CNewFrontEnd::PageMaker saved[4] = {};
};

// ------------------------------------------------------------ the manager

struct Step {
    enum Kind { Activate, MainKey, StandInKey } kind;
    int arg;
};

struct PageCase {
    const char* name;
    std::vector<Step> steps;
    int shown;  // GetThis of the page shown after the steps, -1 for none
    std::vector<int> stack;
    int active;
    const char* scenario;  // the scenario name kept, or null when none
};

TEST_F(FrontEndTest, PagesGoForwardBackAndToTheGameAsTheirFinishSays)
{
    // The longest path runs like this: 'm' pushes 0 and opens 3, 'f' pushes 3 and opens the lobby
    // with {0, 3} on the stack, the first 'b' takes 3 off and leaves {0}, and the second 'b' takes
    // 0 off and shows the main page.
    const std::vector<PageCase> cases = {
        {"the main page empties the stack", {{Step::Activate, 0}}, 0, {}, 1, nullptr},
        {"forward pushes the page that finished", {{Step::Activate, 0}, {Step::MainKey, 'm'}}, 3, {0}, 1, nullptr},
        {"back on an empty stack leads to the main page", {{Step::Activate, 3}, {Step::StandInKey, 'b'}}, 0, {}, 1,
         nullptr},
        {"main, connection, lobby and back twice",
         {{Step::Activate, 0}, {Step::MainKey, 'm'}, {Step::StandInKey, 'f'}, {Step::StandInKey, 'b'}},
         3,
         {0},
         1,
         nullptr},
        {"... and the second back reaches the main page with an empty stack",
         {{Step::Activate, 0},
          {Step::MainKey, 'm'},
          {Step::StandInKey, 'f'},
          {Step::StandInKey, 'b'},
          {Step::StandInKey, 'b'}},
         0,
         {},
         1,
         nullptr},
        {"14 keeps the scenario and leaves the front end with an empty stack",
         {{Step::Activate, 0}, {Step::MainKey, 's'}, {Step::StandInKey, 'f'}},
         -1,
         {},
         0,
         "Scenarios/discovery"},
        {"Activate(10) changes nothing", {{Step::Activate, 10}}, -1, {}, 0, nullptr},
        {"Activate(14) changes nothing", {{Step::Activate, 14}}, -1, {}, 0, nullptr},
        {"Activate(-1) changes nothing", {{Step::Activate, -1}}, -1, {}, 0, nullptr},
        {"a page not built yet shows the main page", {{Step::Activate, 5}}, 0, {}, 1, nullptr},
        {"credits from the main menu", {{Step::Activate, 0}, {Step::MainKey, 'c'}}, 12, {0}, 1, nullptr},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        gFrontEnd = CNewFrontEnd();
        // Emptied for each case, so that a case with a null scenario can be compared with an empty
        // string.
        std::strcpy(gFrontEnd.m_szScenarioName, "");
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case Step::Activate:
                gFrontEnd.Activate(s.arg);
                break;
            case Step::MainKey:
                ASSERT_EQ(Shown(), 0);
                PassInputDelay();
                ASSERT_EQ(Key(s.arg), 3);
                break;
            case Step::StandInKey:
                ASSERT_EQ(Key(s.arg), 3);
                break;
            }
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(gFrontEnd.m_bActive, c.active);
        EXPECT_STREQ(gFrontEnd.m_szScenarioName, c.scenario ? c.scenario : "");
    }
}

TEST_F(FrontEndTest, ALobbyPageThatFailsToBuildTellsThePlayerAndShowsTheMainPage)
{
    // Replaces the maker from SetUp for this test only; TearDown puts back the one saved before
    // SetUp.
    CNewFrontEnd::SetPageMaker(13, LobbyThatFails);
    // Boxes are counted relative to this number, so windows that were already open do not disturb
    // the check.
    const int boxes = MessageBoxWindows().GetSize();
    gFrontEnd.Activate(0);
    PassInputDelay();
    ASSERT_EQ(Key('m'), 3);
    ASSERT_EQ(Shown(), 3);
    ASSERT_EQ(Key('f'), 3);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(gFrontEnd.m_bActive, 1);
    // Pages 0 and 3 were on the stack when the lobby failed. Showing the main page clears them, so
    // no way back into the failed path remains.
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
    ASSERT_EQ(MessageBoxWindows().GetSize(), boxes + 1);
    EXPECT_NE(dynamic_cast<CMessageBox*>(*MessageBoxWindows().Last()), nullptr);
}

TEST_F(FrontEndTest, TheSeedIsTheProductOfTheTimeTakenWhenTheSinglePlayerOrHostPageOpens)
{
    // The full product is 201,420,000,000. Unsigned arithmetic keeps it modulo 2^32, which leaves
    // 3,851,504,384.
    const uint32_t product = 1492u * 10u * 5u * 12u * 2u * 30u * 15u * 250u;  // wraps in 32 bits
    EXPECT_EQ(gFrontEnd.m_nSeed, 4711u) << "before any set-up page";
    gFrontEnd.Activate(1);
    EXPECT_EQ(gFrontEnd.m_nSeed, 4711u) << "the tutorial keeps the seed";
    // Each opening is followed by Deactivate, so that the next Activate starts with no page shown.
    gFrontEnd.Deactivate();
    gFrontEnd.Activate(2);
    EXPECT_EQ(gFrontEnd.m_nSeed, product);
    gFrontEnd.Deactivate();

    gNow.wDayOfWeek = 0;  // a Sunday
    gFrontEnd.Activate(2);
    // Sunday is day 0, and that one factor makes the whole seed 0.
    EXPECT_EQ(gFrontEnd.m_nSeed, 0u);
    gFrontEnd.Deactivate();

    // The lobby's hand-over to its host page takes a seed and pushes
    // nothing; to a join page it keeps the seed.
    gNow.wDayOfWeek = 1;
    // The seed is still 0 from the Sunday opening while the clock now gives a product other than
    // 0, so a seed wrongly taken for page 6 would show.
    gFrontEnd.ActivateFromOrbinet(6, nullptr);
    EXPECT_EQ(gFrontEnd.m_nSeed, 0u);
    gFrontEnd.ActivateFromOrbinet(7, nullptr);
    EXPECT_EQ(gFrontEnd.m_nSeed, 1492u * 10u * 1u * 12u * 2u * 30u * 15u * 250u);
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
    const uint32_t before = gFrontEnd.m_nSeed;
    gFrontEnd.ActivateFromOrbinet(5, nullptr);
    EXPECT_EQ(gFrontEnd.m_nSeed, before);
}

// ------------------------------------------------------------ the page base

TEST_F(FrontEndTest, ANewPageSwallowsItsFirstFiveEventsWhateverTheyAre)
{
    gFrontEnd.Activate(0);
    // The test needs the real main menu's button array, so a page of another type must end it
    // before the pointer is used.
    CFrontEndMain* main = dynamic_cast<CFrontEndMain*>(gFrontEnd.m_pCurrentPage);
    ASSERT_NE(main, nullptr);
    CGXBtn* tutorial = main->m_pButtons[CFrontEndMain::kTutorial];
    const int x = tutorial->GetPosition().x + tutorial->GetWidth() / 2;
    const int y = tutorial->GetPosition().y + tutorial->GetHeight() / 2;
    // A click, a key and a tick: five events, each swallowed.
    EXPECT_EQ(Feed(Event(_CGXEVT_MOUSELBDOWN_, 0, x, y)), 3);
    EXPECT_EQ(Feed(Event(_CGXEVT_MOUSELBUP_, 0, x, y)), 3);
    // 't' is a live shortcut of this page and would open the tutorial if it got through.
    EXPECT_EQ(Key('t'), 3);
    EXPECT_EQ(Key(GXKEY_ESCAPE), 3);
    EXPECT_EQ(Tick(), 3);
    EXPECT_EQ(gFrontEnd.m_pCurrentPage, main) << "nothing reached the buttons";
    // The sixth reaches them: the click opens the tutorial.
    EXPECT_EQ(Click(x, y), 3);
    EXPECT_EQ(Shown(), 1);
}

// Whoever drives the program from outside (the player tests) reads these
// lines to send its clicks once a new page takes them.
TEST_F(FrontEndTest, APageSaysWhenItOpensAndOnceWhenItsInputDelayHasPassed)
{
    // Made before Activate, since the line about opening is written during that call.
    LogCapture log;
    gFrontEnd.Activate(0);
    EXPECT_EQ(LogCapture::Count("front-end page 0 opens"), 1);
    for (int i = 0; i < CFrontEndPageBase::kInputDelay - 1; ++i)
        ASSERT_EQ(Tick(), 3);
    EXPECT_EQ(LogCapture::Count("takes the player's input"), 0) << "one event is still swallowed";
    // The fifth event is still swallowed, hence the 3, but it is the one that ends the delay and
    // writes the line. The next event is the first the page acts on.
    ASSERT_EQ(Tick(), 3);
    EXPECT_EQ(LogCapture::Count("front-end page 0 takes the player's input"), 1);
    // Said once: later events change nothing.
    Tick();
    Tick();
    EXPECT_EQ(LogCapture::Count("takes the player's input"), 1);

    // The next page says it again, under its own id, after its own delay;
    // the click that opened it is not the page's first event.
    CFrontEndMain* main = dynamic_cast<CFrontEndMain*>(gFrontEnd.m_pCurrentPage);
    ASSERT_NE(main, nullptr);
    CGXBtn* tutorial = main->m_pButtons[CFrontEndMain::kTutorial];
    EXPECT_EQ(Click(tutorial->GetPosition().x + tutorial->GetWidth() / 2,
                    tutorial->GetPosition().y + tutorial->GetHeight() / 2),
              3);
    ASSERT_EQ(Shown(), 1);
    EXPECT_EQ(LogCapture::Count("front-end page 0 closes"), 1);
    EXPECT_EQ(LogCapture::Count("front-end page 1 opens"), 1);
    EXPECT_EQ(LogCapture::Count("front-end page 1 takes the player's input"), 0);
    PassInputDelay();
    EXPECT_EQ(LogCapture::Count("front-end page 1 takes the player's input"), 1);
}

TEST_F(FrontEndTest, CaptionsAreCentredInEachOfTheFourFramesInTheirStatesColours)
{
    CGXBtn button(200, 30, 16);
    // The picture is cleared to 0, so that a pixel in a frame's colour can only come from the
    // caption.
    button.GetImage()->Fill16Bit(0);
    ASSERT_NE(CFrontEndPageBase::DrawTextOnButton("FEMAINBTN_EXIT", &button, CFrontEndPageBase::kDefaultFont), 0);
    const unsigned short colours[4] = {CVideo::TrueToHigh(255, 255, 255), CVideo::TrueToHigh(255, 189, 0),
                                       CVideo::TrueToHigh(255, 189, 0), CVideo::TrueToHigh(128, 128, 128)};
    CImage* picture = button.GetImage();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        // Both ends start outside the picture, so the first inked pixel sets them both. Frame 2,
        // for example, covers x from 100 to 149 and should centre on 125.
        int left = 1000, right = -1, inked = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 50 * k; x < 50 * k + 50; ++x) {
                unsigned short v = 0;
                // The pixel is copied out before Unlock, after which the pointer from Lock is no
                // longer used. Frames 1 and 2 share a colour, and only the range of x keeps them
                // apart.
                std::memcpy(&v, picture->Lock(x, y), 2);
                picture->Unlock();
                if (v != colours[k])
                    continue;
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_GT(inked, 0) << "no text in the frame's colour";
        // The text's ink, without its shadow one pixel to the right and
        // below, stands centred on 25, 75, 125 and 175.
        EXPECT_NEAR((left + right) / 2.0, 50 * k + 25, 1.5);
    }
}

TEST_F(FrontEndTest, AfterDestroyTheNextPageMakesTheSharedShadowsAgain)
{
    gFrontEnd.Activate(0);
    ASSERT_NE(CFrontEndPageBase::_pLargeShadow, nullptr);
    EXPECT_EQ(CFrontEndPageBase::_pLargeShadow->GetImage()->type, IMAGE_MULTIPLY);
    // Closes the page but not its shadows: they are static and outlive any single page.
    gFrontEnd.Deactivate();
    EXPECT_NE(CFrontEndPageBase::_pSmallShadow, nullptr) << "deleting a page leaves them";
    CFrontEndPageBase::Destroy();
    // Null is what tells the next page to make the sprites again; a stale pointer here would be
    // drawn with after its sprite was gone.
    EXPECT_EQ(CFrontEndPageBase::_pBoxShadow, nullptr);
    gFrontEnd.Activate(1);
    for (CSprite* s : {CFrontEndPageBase::_pSmallShadow, CFrontEndPageBase::_pLargeShadow,
                       CFrontEndPageBase::_pBoxShadow, CFrontEndPageBase::_pLargeBoxShadow})
        EXPECT_NE(s, nullptr);
    // The qualified name calls the base version directly, past the override that StandInPage has
    // for GetScenario.
    EXPECT_STREQ(StandInPage(0, 0).CFrontEndPageBase::GetScenario(), "Scenarios/Zivi Dir Ire Dova");
}

// ------------------------------------------------------------ the pages

TEST_F(FrontEndTest, TheMainMenusShortcutsAndTheBaseVictoryPointsOption)
{
    struct Row {
        int key;
        int shown;  // the page that opens (not built: the main page again)
        int baseVp;
    };
    // Only single player and multiplayer, 's' and 'm', switch the base victory points option on;
    // the tutorial and the credits leave it as it was.
    const Row rows[] = {{'t', 1, 0}, {'s', 2, 1}, {'m', 3, 1}, {'c', 12, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, static_cast<char>(r.key)));
        gFrontEnd = CNewFrontEnd();
        // The setting outlives the manager, so without this the 'c' row would find the 1 that the
        // 'm' row left behind.
        gpSettings->SetWord(CSettings::kWordBaseVp, 0);
        gNet.cleared = 0;
        gFrontEnd.Activate(0);
        EXPECT_EQ(gNet.cleared, 1) << "the main menu resets the player slots";
        EXPECT_EQ(CGXGame::_nGameType, 0);
        PassInputDelay();
        EXPECT_EQ(Key(r.key), 3);
        EXPECT_EQ(Shown(), r.shown);
        EXPECT_EQ(gpSettings->GetWord(CSettings::kWordBaseVp), r.baseVp);
    }
}

TEST_F(FrontEndTest, TutorialChapterFourStartsItsScenarioOnCountryOne)
{
    // The two rounds differ in whether the local slot must change: from -1 the country is set and
    // sent once, while a slot already on country 1 sends nothing.
    for (const int32_t before : {-1, 1}) {
        SCOPED_TRACE(before == 1 ? "the local slot already plays country 1" : "the local slot has no country");
        gFrontEnd = CNewFrontEnd();
        gNet = NetworkCalls();
        gNet.country = before;
        // Set again in each round, because starting the chapter in the first round has already
        // reset both values.
        CGXGame::_nGameType = 3;
        CGXGame::_nEndYear = 1700;
        // A leftover entry for another country, there to show that the control table is cleared
        // before country 1 is entered.
        gCountryControl[7] = 2;
        gFrontEnd.Activate(1);
        auto* tutorial = dynamic_cast<CFrontEndTutorial*>(gFrontEnd.m_pCurrentPage);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(gNet.cleared, 1);
        PassInputDelay();
        CGXBtn* chapter4 = tutorial->m_pButtons[3];
        EXPECT_EQ(chapter4->GetPosition().y, 220);
        // Buttons are placed by their left edge, so one that is centred on x = 400 starts half its
        // width to the left.
        EXPECT_EQ(chapter4->GetPosition().x, 400 - chapter4->GetWidth() / 2);
        EXPECT_EQ(Click(400, 220 + chapter4->GetHeight() / 2), 3);

        EXPECT_EQ(gFrontEnd.m_pCurrentPage, nullptr);
        EXPECT_EQ(gFrontEnd.m_bActive, 0);
        EXPECT_STREQ(gFrontEnd.m_szScenarioName, "Tutorial/Chapter4");
        // The tutorial starts a game without passing a set-up page, so the seed keeps its initial
        // value.
        EXPECT_EQ(gFrontEnd.m_nSeed, 4711u);
        EXPECT_EQ(gCountryControl[1], 1);
        EXPECT_EQ(gCountryControl[7], 0) << "the table was cleared first";
        EXPECT_EQ(CGXGame::_nEndYear, 1819);
        EXPECT_EQ(CGXGame::_nGameType, 0);
        EXPECT_EQ(gNet.country, 1);
        EXPECT_EQ(gNet.sent, before == 1 ? 0 : 1);
        // The control table is global and TearDown does not touch it, so the test clears it
        // itself.
        ClearCountryControl();
    }
}

TEST_F(FrontEndTest, TheTenthTutorialButtonReturnsToTheMainMenuWithAnEmptyStack)
{
    gFrontEnd.Activate(1);
    auto* tutorial = dynamic_cast<CFrontEndTutorial*>(gFrontEnd.m_pCurrentPage);
    ASSERT_NE(tutorial, nullptr);
    PassInputDelay();
    // Index 9 is the tenth button, the way back. The tutorial was opened directly, with nothing on
    // the stack, so going back falls through to the main page.
    CGXBtn* back = tutorial->m_pButtons[9];
    EXPECT_EQ(Click(400, back->GetPosition().y + back->GetHeight() / 2), 3);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
}

}  // namespace
