// Showing messages: the gateway, the log panel and its rows, the boxes, the
// question box, the properties pop-up and the chat lines, driven headless
// through synthetic input events.
#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "../game/TestHelpers.h"
#include "foundation/History.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "interface/Chat.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "graphics/SpriteList.h"
#include "interface/MessageBoxes.h"
#include "session/MessageHandler.h"
#include "program/GameAssembly.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"

using sessiontest::ReadFile;
using sessiontest::WriteFile;

namespace {

// The texts of the test's own table: CR LF rows of key and English text.
const char* const kTexts[][2] = {
    {"JANUARY", "January"}, {"FEBRUARY", "February"}, {"MARCH", "March"}, {"DECEMBER", "December"},
    {"MESS_MASTERCALL1", "Lord"}, {"MESS_MASTERCALL2", "Sire"}, {"MESS_MASTERCALL3", "Grace"},
    {"MESS_MASTERCALL4", "Highness"}, {"MESS_MASTERCALL5", "Majesty"}, {"MESS_MASTERCALL6", "Emperor %t"},
    {"OK", "OK"}, {"CANCEL", "Cancel"}, {"DEFAULT", "Default"}, {"INVAND", " and "},
    // 0 NEWMON: normal, boxed.
    {"NEWMON_HEADER", "H %s"}, {"NEWMON_1", "one %s"}, {"NEWMON_2", "two"}, {"NEWMON_3", ""}, {"NEWMON_4", "four"},
    {"NEWMON_5", ""}, {"NEWMON_6", ""}, {"NEWMON_LOG", "log %s"}, {"NEWMON_BTN1", "Close"}, {"NEWMON_BTN2", ""},
    {"NEWMON_SETUP", "A new ruler"},
    // 13 MANUFINISH: go-to, log only.
    {"MANUFINISH_LOG", "done 50%% in %s"}, {"MANUFINISH_SETUP", "A manufactory is finished and this description runs over more than one line of the pop-up"},
    // 40 PEACEPROP: tab.
    {"PEACEPROP_HEADER", "peace"}, {"PEACEPROP_1", "offer"}, {"PEACEPROP_2", ""}, {"PEACEPROP_LOG", "peace offered"},
    {"PEACEPROP_SETUP", "Peace"},
    // 149 THEYSNCOM: go-to, boxed.
    {"THEYSNCOM_HEADER", "sea"}, {"THEYSNCOM_1", "%s %s %s"}, {"THEYSNCOM_2", ""}, {"THEYSNCOM_LOG", "%s then %s"},
    {"THEYSNCOM_BTN1", "Close"}, {"THEYSNCOM_BTN2", "Go"},
    {"THEYSLCOM_LOG", "%s before %s"},
    {"WESNCOM_HEADER", "sea"}, {"WESNCOM_1", "%s %s %s"}, {"WESNCOM_2", ""}, {"WESNCOM_LOG", "%s then %s"},
    // 2 MISSUCC: detail, log only; 5 NEWMONOTHER normal log only.
    {"MISSUCC_LOG", "%t, a 100%% success"}, {"NEWMONOTHER_LOG", "%t and %t"},
    {"STABDROP_LOG", "drop %d"}, {"STABINCREASE_LOG", "rise %s %s %s"},
    {"History", "History"},
    {"QUIT_HEADER", "Quit"}, {"QUIT_1", "Really?"}, {"QUIT_2", ""}, {"QUIT_BTN1", "Yes"}, {"QUIT_BTN2", "No"},
};

// Builds an event on the heap that the caller must delete. The type numbers used below are 14 for
// a button release, 15 for a right release, 17 for a press, 19 for a double click and 21 for a
// key, whose code then travels in key while x and y are 0.
CGXInputEvent* Input(int type, int x, int y, int key = 0)
{
    auto* e = new CGXInputEvent(type, NOID);
    e->GetData()->x = x;
    e->GetData()->y = y;
    e->GetData()->key = key;
    return e;
}

// Feeds one synthetic event through a route and frees it afterwards, so a route may look at the
// event but must not keep it. In the expectations below 3 means the event was taken and 0 means it
// was left for somebody else.
int Send(int (*route)(CGXEvent*), int type, int x, int y, int key = 0)
{
    CGXInputEvent* e = Input(type, x, y, key);
    const int r = route(e);
    delete e;
    return r;
}

// Wraps the member call in a free function, because Send takes a plain function pointer.
int ToWindows(CGXEvent* e) { return MessageBoxWindows().Update(e); }

// These globals record what the display hooks were asked to do. They sit at file level because the
// hooks are lambdas without captures. -1 means that no centring has been asked for.
int gCentred = -1;
// One pair of message type and x position per request to open the properties pop-up, in the order
// of the requests.
std::vector<std::pair<int, int>> gProperties;
bool gStarted = true;
// Turns the game into a network game for the three session hooks at once. Tests flip it in the
// middle of a run, and the hooks read it afresh at every call.
bool gNetwork = false;

// Gives each test a fresh world: its own data folder, text table, clock, player and log, with the
// display hooks replaced by recorders. Much of that state is global, so whatever the constructor
// sets up the destructor has to take down again, or one test would leak into the next.
class Messages : public ::testing::Test {
protected:
    // The order matters: the files are written first, then the text and country tables are set up
    // from them, and the player comes after both.
    Messages() : folders("messages")
    {
        InstallGameAssembly();
        // Only the English column carries text; the remaining columns stay empty. The rows are
        // keyed by the names in kTexts, so a test that needs another text has to add its row
        // there.
        std::string csv = "#Key;English;;;;;;;;;;\r\n";
        for (const auto& t : kTexts)
            csv += std::string(t[0]) + ";" + t[1] + ";;;;;;;;;;\r\n";
        csv += "#EOF;;;;;;;;;;;\r\n";
        WriteFile(folders.data + "Config/text.csv", csv);
        WriteFile(folders.data + "DB/country.csv", ReadFile(std::string(VT2_DATA_DIR) + "/DB/country.csv"));
        // Every country loads its shields' palettes.
        for (const char* palette : {"shield palette.bmp", "crest_palette.bmp", "yellow_red_p.bmp"})
            WriteFile(folders.data + "GFX/palette/" + palette,
                      ReadFile(std::string(VT2_DATA_DIR) + "/GFX/palette/" + palette));
        // Language 0 is the English column of the table written above.
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        ResetFormatLog();
        // The choices live in a static table that tests change through SetChoice, so they are put
        // back both here and in the destructor.
        CMessageHandler::ResetDefaults();
        ResetMessageHistory();
        InitTimer(15);
        // Days and months count from zero, so (0, 0, 1500) is January 1, 1500, the date that kDate
        // spells out.
        gpTimer->SetDate(CDate(0, 0, 1500));
        // The player stands for country 1, the country that the ShowMessage calls below pass as
        // their second argument.
        player = new CGXPlayer(1);
        gpPlayer = player;
        gCentred = -1;
        gProperties.clear();
        gStarted = true;
        gNetwork = false;
        gMessageDisplay.CenterMapOn = [](int p) { gCentred = p; };
        // The last coordinate is dropped, since the tests compare just the type.
        gMessageDisplay.OpenProperties = [](MessageType t, int x, int) { gProperties.push_back({t, x}); };
        gMessageDisplay.GameStarted = [] { return gStarted; };
        // The network, the session object and the player count move together: with gNetwork set
        // there are two players, without it one.
        gGameHooks.NetworkExists = [] { return gNetwork; };
        gGameHooks.SessionObjectExists = [] { return gNetwork; };
        gGameHooks.SessionPlayerCount = [] { return gNetwork ? 2 : 1; };
    }
    // The boxes go first, while the player and the hooks still exist, because a pausing box gives
    // its hold back to the player when it is deleted. The history files are closed before the
    // folders member is destroyed, which happens after this body.
    ~Messages() override
    {
        CloseAllMessageBoxWindows();
        DeleteMessageHistory();
        CloseHistoryFiles();
        // Cleared before the delete, so that no global pointer to a dead player remains.
        gpPlayer = nullptr;
        delete player;
        KillTimer();
        gMessageDisplay = CMessageDisplay();
        gGameHooks = CGXGameHooks();
        // Drops events that a test left in the queue, such as answers or chat lines, so the next
        // test starts with an empty one.
        gEventScheduler.Erase();
        CMessageHandler::ResetDefaults();
    }

    // Copies the texts out, oldest line first, so a result stays valid after lines are removed
    // from the panel.
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> out;
        for (CHistoryLog* l : gpLogHistory->Lines())
            out.push_back(l->text);
        return out;
    }
    // Picks the message boxes out of the window list, in the order they were opened, and skips
    // other windows such as the test's history window. The result is a snapshot: once a box is
    // deleted or closed, its pointer here is dead.
    static std::vector<CNiceMsgBoxBasePause*> Boxes()
    {
        std::vector<CNiceMsgBoxBasePause*> out;
        for (CDrawable* w : MessageBoxWindows())
            if (auto* b = dynamic_cast<CNiceMsgBoxBasePause*>(w))
                out.push_back(b);
        return out;
    }

    // Built before the constructor body, which writes into it, and destroyed after the destructor
    // body.
    sessiontest::Folders folders;
    // Owned by the fixture and deleted in its destructor; gpPlayer is a second pointer to the same
    // object. The chat test also puts it in the country table and must take it out again itself.
    CGXPlayer* player;
};

// The prefix of a log line while the clock still stands at the fixture's start date.
const std::string kDate = "January 1, 1500 : ";

// Choice 1 hides a message, 2 logs it, 3 logs it and opens a box, and 4 does the same with a box
// that pauses. The kind can override the choice: a tab type set to 3 answers 1 and gets its log
// line, but no box opens.
TEST_F(Messages, ShowMessageByChoiceAndKindGivesLogLinesAndBoxes)
{
    struct Case {
        const char* why;
        int type;
        int choice;
        size_t lines;
        size_t boxes;
        int result;
    };
    const Case cases[] = {
        {"boxed normal type: one line, one box", 0, 3, 1, 1, 1},
        {"log only: one line", 0, 2, 1, 0, 1},
        {"not shown: nothing, answer 0", 0, 1, 0, 0, 0},
        {"tab kind with the box: logged only", 40, 3, 1, 0, 1},
        {"go-to with the box", 149, 3, 1, 1, 1},
        {"pausing detail box", 2, 4, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Log and boxes are emptied per case, so the expected counts are those of a single message
        // and not running totals.
        ResetMessageHistory();
        CloseAllMessageBoxWindows();
        CMessageHandler::SetChoice(c.type, c.choice);
        // Remembered because ShowMessage works in two passes, one for the log and one for the box,
        // and the type's box field must come out of them unchanged.
        const int box = CMessageHandler::_MessType[c.type].box;
        EXPECT_EQ(gMessageHandler.ShowMessage(c.type, 1, "a", "b", "c", 12), c.result);
        EXPECT_EQ(gpLogHistory->Lines().size(), c.lines);
        EXPECT_EQ(Boxes().size(), c.boxes);
        EXPECT_EQ(CMessageHandler::_MessType[c.type].box, box);  // back after the two passes
        CMessageHandler::ResetDefaults();
    }
}

// With x, y and z the box text takes all three in order, while the log line leaves out the first.
// WESNCOM (148) logs "y then z"; the two THEY types turn the pair round, so THEYSNCOM (149) logs
// "z then y" and THEYSLCOM (151) "z before y".
TEST_F(Messages, LogAndBoxTakeTheirArgumentsAndTheyTypesSwapThem)
{
    gMessageHandler.ShowMessage(149, 1, "x", "y", "z", 30);
    gMessageHandler.ShowMessage(148, 1, "x", "y", "z", 31);
    gMessageHandler.ShowMessage(151, 1, "x", "y", "z", 32);
    ASSERT_EQ(LogTexts().size(), 3u);
    EXPECT_EQ(LogTexts()[2], kDate + "z before y");
    EXPECT_EQ(LogTexts()[0], kDate + "z then y");
    EXPECT_EQ(LogTexts()[1], kDate + "y then z");
    // The province given with the call is stored on the line itself, which is what a double click
    // on the row uses later.
    EXPECT_EQ(gpLogHistory->Lines()[0]->province, 30);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->Part(0), std::vector<std::string>{"sea"});
    EXPECT_EQ(boxes[0]->Part(1), std::vector<std::string>{"x y z"});
    EXPECT_STREQ(boxes[0]->Banner(), "mil");
}

// The first argument goes into the header and the second into the first body part and the log
// line: "A" gives "H A", "B" gives "one B" and "log B". Parts are read in number order until one
// is empty.
TEST_F(Messages, BoxTextEndsAtTheFirstEmptyPartAndKeepsItsShape)
{
    gMessageHandler.ShowMessage(0, 1, "A", "B");
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Part(0), std::vector<std::string>{"H A"});
    EXPECT_EQ(boxes[0]->Part(1), std::vector<std::string>{"one B"});
    EXPECT_EQ(boxes[0]->Part(2), std::vector<std::string>{"two"});
    EXPECT_TRUE(boxes[0]->Part(3).empty());  // "four" comes after an empty part
    EXPECT_EQ(LogTexts(), std::vector<std::string>{kDate + "log B"});
}

// The titles come in bands of 100 points, held at both ends: 99 and -5 give the first, 150 the
// second, 250 the third, and 500 and 10000 both the last. The last text holds a %t of its own,
// which has to stay as it is; were the inserted text scanned again, the replacement would not come
// to an end.
TEST_F(Messages, FormOfAddressFollowsVictoryPointsAndTheScanGoesOn)
{
    struct Case {
        int points;
        const char* text;
    };
    const Case cases[] = {{-5, "Lord"}, {99, "Lord"}, {250, "Grace"}, {500, "Emperor %t"}, {10000, "Emperor %t"}};
    for (const Case& c : cases) {
        player->m_fVP = static_cast<float>(c.points);
        std::string t = "x%ty";
        CMessageHandler::InsertTitle(t);
        EXPECT_EQ(t, std::string("x") + c.text + "y") << c.points;
    }
    // 150 points fall in the second band. The text "%t and %t" shows that every mark in a line is
    // replaced, not just the first.
    player->m_fVP = static_cast<float>(150);
    gMessageHandler.ShowMessage(5, 1);
    EXPECT_EQ(LogTexts().back(), kDate + "Sire and Sire");
}

// A call that brings no text skips formatting, so a doubled percent sign stays doubled, though the
// title is still filled in. A call with texts formats, and then %% shrinks to one sign.
TEST_F(Messages, UnformattedTextsKeepPercentSignsAndRefusedFormatsShowTheKey)
{
    gMessageHandler.ShowMessage(2, 1, GXPLAYERSTATE_NONE);  // no text: unformatted
    EXPECT_EQ(LogTexts().back(), kDate + "Lord, a 100%% success");
    gMessageHandler.ShowMessage(13, 1, "", "Paris", 5);  // formatted: %% is one sign
    EXPECT_EQ(LogTexts().back(), kDate + "done 50% in Paris");
    CMessageHandler::SetChoice(15, 2);
    // The arguments are texts, so a %d in the table cannot be served. The line then shows the key
    // in place of the text, and a wrong table entry costs its wording but not the message.
    gMessageHandler.ShowMessage(15, 1, "", "7", static_cast<CGXPlayerState>(13));  // "%d" is refused
    EXPECT_EQ(LogTexts().back(), kDate + "STABDROP_LOG");
    CMessageHandler::SetChoice(16, 2);
    gMessageHandler.ShowMessage(16, 1, "", "only one", static_cast<CGXPlayerState>(13));  // asks for three
    EXPECT_EQ(LogTexts().back(), kDate + "STABINCREASE_LOG");
    // The state is kept on the line even though its text was refused.
    EXPECT_EQ(gpLogHistory->Lines().back()->state, 13);
}

// Days past the end of a month are held at its last real day: day 29 of month 1 would be February
// 30 and becomes February 28. A month out of range wraps without touching the year, so 13 is
// February and -1 is December, both still in 1500.
TEST_F(Messages, DatesCountTheRealMonthsDaysFromOne)
{
    struct Case {
        CDate date;
        const char* text;
    };
    const Case cases[] = {
        {CDate(0, 0, 1492), "January 1, 1492"},  {CDate(29, 0, 1500), "January 30, 1500"},
        {CDate(29, 1, 1500), "February 28, 1500"}, {CDate(0, 13, 1500), "February 1, 1500"},
        {CDate(0, -1, 1500), "December 1, 1500"},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_STREQ(ConvertToLocaleTime(out, sizeof out, c.date), c.text);
    }
    // Seven characters and the closing zero fill the eight bytes, so the text is cut after
    // "January" and still ends properly.
    char tiny[8];
    EXPECT_STREQ(ConvertToLocaleTime(tiny, sizeof tiny, CDate(0, 0, 1500)), "January");
    gpTimer->SetDate(CDate(29, 1, 1501));
    CMessageHandler::SetChoice(0, 2);
    gMessageHandler.ShowMessage(0, 1, "a", "b", "c");
    // rfind with position 0 can match at the start only, so this checks the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(LogTexts().back().rfind("February 28, 1501 : ", 0), 0u);
}

// The report's history page, in a running game whose report has its pages.
const std::vector<CGXTextPage::Line>& HistoryLines(CGXPlayer* player)
{
    // The flag is global and is left set here, so the calling test has to clear it before it ends.
    CGXGame::_inGame = 1;
    // The pages are set up at most once; a player that already has them keeps them.
    if (!player->IsInitialised())
        player->InitEYR();
    // A reference to the live list and not a copy: lines logged after this call show up in it,
    // which is what both callers count on.
    return player->GetHistoryPage()->GetLines();
}

// The percent signs are the point: a line is finished text by the time it is logged, so neither
// the file nor the report may treat it as a format. The file adds just CR LF.
TEST_F(Messages, LinesReachHistoryFileAndTheReportUnchanged)
{
    const auto& lines = HistoryLines(player);
    gpLogHistory->LogText(new CHistoryLog("100% sure %s %n"), -1);
    // The file has to be closed before it is read back, or the line could still be waiting in a
    // buffer.
    CloseHistoryFiles();
    CGXGame::_inGame = 0;
    EXPECT_EQ(ReadFile(folders.user + "history.txt"), "100% sure %s %n\r\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "100% sure %s %n");
}

// The panel and the report must each get the line even when the file cannot be written.
TEST_F(Messages, AnUnwritableHistoryFileLosesNothingElse)
{
    const auto& lines = HistoryLines(player);
    std::filesystem::create_directories(folders.user + "history.txt");  // a folder: cannot be opened
    gpLogHistory->LogText(new CHistoryLog("line"), 3);
    CGXGame::_inGame = 0;
    EXPECT_EQ(gpLogHistory->GetSize(), 1);
    EXPECT_EQ(lines.size(), 1u);
}

// The left edges are fixed at 224 for the panel and 232 for its list, and the widths take up the
// rest: at 1024 pixels the panel is 1024 - 224 = 800 wide and the list 800 - 40 = 760. Vertical
// positions are measured up from the bottom of the screen.
TEST_F(Messages, PanelGeometryFollowsTheBackBuffer)
{
    struct Case {
        int w, h;
        int start, width, listX, listWidth, rowWidth;
    };
    // Right of the side bar at every screen size.
    const Case cases[] = {{800, 600, 224, 576, 232, 536, 536},
                          {1024, 768, 224, 800, 232, 760, 760},
                          {1280, 1024, 224, 1056, 232, 1016, 1016}};
    // Static, because the hooks below capture nothing and could not read ordinary locals.
    static int W, H;
    gMessageDisplay.BackBufferWidth = [] { return W; };
    gMessageDisplay.BackBufferHeight = [] { return H; };
    // Fonts with "bold" in their name are 15 high and others 14, so the band of five rows and a
    // heading is 5 x 14 + 15 = 85. At a screen height of 768 it begins at 768 - 85 - 16 = 667.
    gMessageDisplay.LineHeight = [](const char* font) { return std::string(font).find("bold") != std::string::npos ? 15 : 14; };
    for (const Case& c : cases) {
        W = c.w;
        H = c.h;
        // Built anew for each screen size, after W and H are set, so nothing measured for the
        // previous size can carry over.
        CMessageHistoryList panel;
        EXPECT_EQ(panel.GetStartPos(), c.start);
        EXPECT_EQ(panel.GetWidth(), c.width);
        EXPECT_EQ(panel.ListX(), c.listX);
        EXPECT_EQ(panel.ListWidth(), c.listWidth);
        EXPECT_EQ(panel.RowWidth(), c.rowWidth);
        EXPECT_EQ(panel.BandHeight(), 5 * 14 + 15);
        EXPECT_EQ(panel.BandTop(), c.h - 85 - 16);
        EXPECT_EQ(panel.ListY(), c.h - 7 * 14 + 7);
        EXPECT_EQ(panel.ToggleY(), c.h - 85 - 15);
        // A point left of the band but low counts while open.
        EXPECT_EQ(panel.IsOver(0, c.h - 85 - 16), 1);
        // One pixel above the band's top is already outside.
        EXPECT_EQ(panel.IsOver(0, c.h - 85 - 17), 0);
    }
}

// Looks gpLogHistory up at each call, so it reaches the log that is current at that moment.
int ToLog(CGXEvent* e) { return gpLogHistory->Update(e); }

// The key m and the toggle button drive the same open state, and a new line opens a closed panel.
TEST_F(Messages, ToggleAndMOpenAndCloseAndANewLineOpensThePanel)
{
    CMessageHistoryList& p = *gpLogHistory;
    EXPECT_EQ(p.IsOpen(), 1);
    EXPECT_EQ(Send(ToLog, 21, 0, 0, 'm'), 3);
    EXPECT_EQ(p.IsOpen(), 0);
    // While closed, even the bottom row of the screen no longer counts as the panel.
    EXPECT_EQ(p.IsOver(0, 767), 0);
    // With the panel shut the toggle rests on the bottom edge of the 768 pixel high screen.
    EXPECT_EQ(p.ToggleY(), 768 - CMessageHistoryList::kToggleHeight);
    p.LogText(new CHistoryLog("x"), -1);
    EXPECT_EQ(p.IsOpen(), 1);  // toggle and panel stay in step
    EXPECT_EQ(p.IsToggleUp(), 1);
    EXPECT_EQ(Send(ToLog, 17, p.ToggleX() + 2, p.ToggleY() + 2), 3);
    EXPECT_EQ(p.IsOpen(), 0);
    EXPECT_EQ(Send(ToLog, 17, p.ToggleX() + 2, p.ToggleY() + 2), 3);
    EXPECT_EQ(p.IsOpen(), 1);
    // A press far above the panel answers 0, so it stays available to whatever lies there.
    EXPECT_EQ(Send(ToLog, 17, 500, 10), 0);
}

TEST_F(Messages, RemoveTopDropsTheOldestAndAnEmptyPanelStaysEmpty)
{
    CMessageHistoryList& p = *gpLogHistory;
    // On an empty panel this must do nothing.
    p.RemoveTop();
    for (int i = 0; i < 101; ++i)
        p.LogText(new CHistoryLog(("line " + std::to_string(i)).c_str()), -1);
    // More lines were added than fit, so the view has scrolled down to the newest ones. The index
    // of the first visible row therefore has to follow when rows are taken from the top.
    EXPECT_GT(p.FirstVisible(), 0);
    p.RemoveTop();
    EXPECT_EQ(p.GetSize(), 100);
    EXPECT_EQ(p.Lines().front()->text, "line 1");
    // Lines and rows are two parallel lists, and a row points at its line. Both must lose their
    // first element together, or a row would point at the wrong or a dead line.
    EXPECT_EQ(p.Entries().front()->line, p.Lines().front());
    EXPECT_LT(p.FirstVisible(), p.GetSize());
    while (p.GetSize())
        p.RemoveTop();
    // The index must come back to 0 with the last row and not stay on one that is gone.
    EXPECT_EQ(p.FirstVisible(), 0);
}

// The first row carries a type, a province and a state; the second is a bare chat line with type
// -1. A right release asks for the type's properties, and a double click uses the province and the
// state.
TEST_F(Messages, LogRowsAnswerRightAndDoubleClicks)
{
    CMessageHistoryList& p = *gpLogHistory;
    auto* line = new CHistoryLog("go");
    line->province = 44;
    line->state = 7;
    p.LogText(line, 149);
    p.LogText(new CHistoryLog("chat"), -1);
    const int y0 = p.ListY();
    const int x0 = p.ListX() + 50;  // clear of the toggle
    EXPECT_EQ(Send(ToLog, 15, x0, y0 + 2), 3);
    ASSERT_EQ(gProperties.size(), 1u);
    EXPECT_EQ(gProperties[0].first, 149);
    EXPECT_EQ(Send(ToLog, 19, x0, y0 + 2), 3);
    EXPECT_EQ(gCentred, 44);
    EXPECT_EQ(player->lastRequestedState, 7);
    // One pixel into the second row, which starts where the first one ends.
    const int y1 = y0 + p.Entries()[0]->GetHeight() + 1;
    // The click is still taken, so it does not fall through to what lies under the panel.
    EXPECT_EQ(Send(ToLog, 15, x0, y1), 3);  // a line without a type opens nothing
    EXPECT_EQ(gProperties.size(), 1u);
    EXPECT_EQ(p.Entries()[0]->TextColour(), 0xFFBD00u);
    p.Entries()[0]->highlighted = 1;
    EXPECT_EQ(p.Entries()[0]->TextColour(), 0xFFFFFFu);
    // The chat row keeps its normal colour even when highlighted, while the typed row above turns
    // white.
    p.Entries()[1]->highlighted = 1;
    EXPECT_EQ(p.Entries()[1]->TextColour(), 0xFFBD00u);
}

// Widths of the wrap tests: every character 10 pixels wide.
int Ten(const std::string& s) { return 10 * static_cast<int>(s.size()); }

// The same function serves the log and the settings page, with two opposite sets of options. At 90
// pixels "aaa bbb ccc" measures 110, so it breaks after "aaa bbb " and the rest follows with an
// indent of four blanks. The indent may push a line over the limit: "    bbbb" measures 80 against
// a width of 70.
TEST(Wrap, LogAndSettingsRowsWrapByTheirOwnRules)
{
    const WrapOptions log{true, false}, settings{false, true};
    struct Case {
        const char* why;
        const char* text;
        int width;
        bool logRow;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"narrow text: one line", "ab cd", 100, true, {"ab cd"}},
        {"empty text: no line", "", 100, false, {}},
        {"breaks before the word that does not fit, indented", "aaa bbb ccc", 90, false, {"aaa bbb ", "    ccc"}},
        {"two line feeds leave an empty line", "ab\n\ncd", 100, false, {"ab", "", "cd"}},
        {"CR LF leaves an empty line", "ab\r\ncd", 100, false, {"ab", "", "cd"}},
        {"settings: wide first word after an empty line", "abcdefghijkl", 50, false, {"", "    abcdefghijkl"}},
        {"log: wide word without blanks is one line", "abcdefghijkl", 50, true, {"abcdefghijkl"}},
        {"log: a wrapped line stays open at a line feed", "aaa bbbb\ncc", 70, true, {"aaa ", "    bbbb", "    cc"}},
        {"settings: a wrapped line is stored at a line feed", "aaa bbbb\ncc", 70, false, {"aaa ", "    bbbb", "cc"}},
        {"long words need no fixed buffer", nullptr, 100000, true, {std::string(5000, 'w')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The case with a null text stands for 5000 letters, 50000 pixels wide, which fits the
        // limit of 100000 and so comes out as one line.
        const std::string text = c.text ? c.text : std::string(5000, 'w');
        EXPECT_EQ(WrapText(text, c.width, Ten, c.logRow ? log : settings), c.lines);
    }
}

// A row is 17 pixels high per wrapped line, and its text width is the given 100 less 20. The hit
// test adds those 20 back and includes both far edges: with the row at x 10, 110 is inside and 111
// is not.
TEST(Wrap, RowHeightAndInclusiveBounds)
{
    CMessageHandEntry row(kFont14, "aaaa bbbb cccc dddd eeee ffff", nullptr, 100, 5);
    row.MoveTo(10, 20);
    ASSERT_GT(row.Lines().size(), 1u);
    EXPECT_EQ(row.GetHeight(), static_cast<int>(row.Lines().size()) * 17);
    EXPECT_EQ(row.GetWidth(), 80);
    EXPECT_TRUE(row.IsWithin(10 + 80 + 20, 20));
    EXPECT_FALSE(row.IsWithin(10 + 80 + 21, 20));
    EXPECT_TRUE(row.IsWithin(10, 20 + row.GetHeight()));
    CGXInputEvent* e = Input(14, 12, 22);
    // The row notes the click in its clicked flag but answers 0, so the event is not used up and
    // its owner has to look at the flag.
    EXPECT_EQ(row.Update(e), 0);
    delete e;
    EXPECT_EQ(row.clicked, 1);
}

TEST_F(Messages, DecoratedBoxSizesAndItsPartsFromSemicolons)
{
    auto* empty = new CNiceMsgBoxBase(1);
    empty->Init();
    EXPECT_EQ(empty->width, 320);
    EXPECT_EQ(empty->height, 144);  // 116 + 6 x 5 = 146, whole tiles
    auto* box = new CNiceMsgBoxBase(1);
    // Semicolons split the text into parts 0 to 6. Parts 3 and 5 are turned into capitals, while
    // the others keep their letters.
    box->InsertText("0;1;2;three;4;five;6;7;8");
    EXPECT_EQ(box->Part(0), std::vector<std::string>{"0"});
    EXPECT_EQ(box->Part(3), std::vector<std::string>{"THREE"});
    EXPECT_EQ(box->Part(5), std::vector<std::string>{"FIVE"});
    EXPECT_EQ(box->Part(6), std::vector<std::string>{"6"});
    EXPECT_TRUE(box->Part(7).empty());  // the seventh semicolon ends the text
    auto* plain = new CNiceMsgBoxBase(1);
    plain->InsertText("no semicolon");
    // Without a semicolon the whole text becomes the first part.
    EXPECT_EQ(plain->Part(0), std::vector<std::string>{"no semicolon"});
    // A box enters the window list when it is created. That is why the test deletes none of them:
    // the fixture closes whatever is still in the list.
    EXPECT_EQ(static_cast<size_t>(MessageBoxWindows().GetSize()), 3u);
}

// The second argument is the time in seconds after which the box goes by itself, at 70 ticks a
// second: 4 x 70 = 280. Sizes are rounded down to whole tiles, so the requested 364 becomes 22 x
// 16 = 352, and an empty text still gives a box of 64 by 64.
TEST_F(Messages, PlainBoxSizesAndTimeout)
{
    auto* one = new CMessageBox("a short text", 666);
    EXPECT_EQ(one->requestedW, 364);
    EXPECT_EQ(one->requestedH, 2 * 16 + 80);
    EXPECT_EQ(one->width, 352);  // whole tiles of 16
    EXPECT_EQ(one->height, 112);
    auto* empty = new CMessageBox("", 4);
    EXPECT_EQ(empty->width, 64);
    EXPECT_EQ(empty->height, 64);
    CGXAnimTickEvent tick(25, NOID);
    // The clock is moved by hand, and the tick event merely makes the boxes look at it. At 279
    // ticks both are still there.
    gpTimer->m_nAnimTicks += 279;
    // A tick is passed on with 0, because every window needs to see it.
    EXPECT_EQ(MessageBoxWindows().Update(&tick), 0);
    EXPECT_EQ(static_cast<size_t>(MessageBoxWindows().GetSize()), 2u);
    gpTimer->m_nAnimTicks += 1;
    MessageBoxWindows().Update(&tick);  // the 4-second box goes at the first event after 280 ticks
    ASSERT_EQ(static_cast<size_t>(MessageBoxWindows().GetSize()), 1u);
    EXPECT_EQ(*MessageBoxWindows().Begin(), one);
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 3);  // Return is OK
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());
}

// Space presses the second button, which centres the map and leaves the box open; Return presses
// the first, which closes it. The two buttons are centred at a quarter and three quarters of the
// 320 pixel wide box, at 80 and 240.
TEST_F(Messages, GotoBoxSpaceCentresAndReturnClosesNotWhileChatting)
{
    gMessageHandler.ShowMessage(149, 1, "x", "y", "z", 30);
    auto* box = dynamic_cast<CMessageBoxGoto*>(Boxes().at(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->close->GetPosition().x + box->close->GetWidth() / 2 - box->x, 80);
    EXPECT_EQ(box->second->GetPosition().x + box->second->GetWidth() / 2 - box->x, 240);
    gNetwork = true;
    // With the chat line open in a network game both keys belong to the text being typed, so the
    // box has to pass them on with 0 and do nothing.
    player->chatOpen = 1;
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 32), 0);
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 0);
    EXPECT_EQ(gCentred, -1);
    player->chatOpen = 0;
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 32), 3);
    EXPECT_EQ(gCentred, 30);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 3);
    EXPECT_TRUE(Boxes().empty());
}

// A release five pixels left of the box answers 0 and opens nothing, so a right click beside a box
// still reaches what lies there.
TEST_F(Messages, RightClickInsideABoxOpensItsTypesProperties)
{
    gMessageHandler.ShowMessage(0, 1, "a", "b");
    CNiceMsgBoxBasePause* box = Boxes().at(0);
    EXPECT_EQ(Send(ToWindows, 15, box->x - 5, box->y + 5), 0);
    EXPECT_TRUE(gProperties.empty());
    EXPECT_EQ(Send(ToWindows, 15, box->x + 5, box->y + 5), 3);
    ASSERT_EQ(gProperties.size(), 1u);
    EXPECT_EQ(gProperties[0].first, 0);
}

// Space goes to the newest box, whose state is 9, and that state is then requested from the
// player.
TEST_F(Messages, DetailBoxSwitchesThePlayersWindow)
{
    CMessageHandler::SetChoice(2, 3);
    gMessageHandler.ShowMessage(2, 1, GXPLAYERSTATE_NONE);
    gMessageHandler.ShowMessage(2, 1, static_cast<CGXPlayerState>(9));
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 32), 3);
    EXPECT_EQ(player->lastRequestedState, 9);
}

// An event box's history window: a small window far from the boxes.
int gHistoryOpened = 0;
// Stands in for the hook that opens a history window. It adds the window to the common list, as
// the boxes do for themselves, and returns it so that the box can follow whether it is still open.
// The test has to remove and delete it.
CWindow* OpenTestHistory(CGXCountryIDArg, MessageType)
{
    ++gHistoryOpened;
    CPoint at(0, 0);
    auto* w = new CWindow(&at, CPoint(16, 16), 8);
    AddMessageBoxWindow(w);
    return w;
}

// Presses and releases in the middle of a button, straight on the given box and not through the
// window list, so it works whatever lies in front. The answer returned is that of the release.
int Click(CWindow* box, CGXGenericButton* b)
{
    const int cx = b->GetPosition().x + b->GetWidth() / 2, cy = b->GetPosition().y + b->GetHeight() / 2;
    CGXInputEvent* down = Input(17, cx, cy);
    box->Update(down);
    delete down;
    CGXInputEvent* up = Input(14, cx, cy);
    const int r = box->Update(up);
    delete up;
    return r;
}

// The form of the call picks the class: a state gives the detail box, a province the go-to box,
// and neither the plain one. With a history button there are three in a row, history at 80, close
// at 160 and the second at 240. Without it close sits at 240 and the second at 80, the reverse of
// the go-to box's order.
TEST_F(Messages, EventKindOpensTheEventBoxesByWhatTheCallCarries)
{
    // No shipped type has the event kind; the dispatch still serves one.
    struct Case {
        const char* name;
        int province;
        CGXPlayerState state;
        bool d, g;
        const char* historyCaption;  // null: no history button
        int closeCentre, secondCentre, historyCentre;
    };
    const Case cases[] = {
        {"plain", -1, GXPLAYERSTATE_NONE, false, false, nullptr, 240, 80, 0},
        {"detail", -1, static_cast<CGXPlayerState>(7), true, false, "History", 160, 240, 80},
        {"go-to", 33, GXPLAYERSTATE_NONE, false, true, "HISTORY", 160, 240, 80},
    };
    gMessageDisplay.OpenHistory = OpenTestHistory;
    // The type table is static and shared, so the kind is set back after the loop.
    CMessageHandler::_MessType[0].kind = CMessageHandler::kEvent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gHistoryOpened = 0;
        gCentred = -1;
        player->lastRequestedState = -1;
        // Two overloads are at work: the one with a province takes four texts before it, the other
        // takes two texts and a state.
        if (c.province >= 0)
            gMessageHandler.ShowMessage(0, 1, "a", "b", "c", "d", c.province);
        else
            gMessageHandler.ShowMessage(0, 1, "a", "b", c.state);
        ASSERT_EQ(Boxes().size(), 1u);
        auto* box = dynamic_cast<CMessageBoxEvent*>(Boxes()[0]);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(dynamic_cast<CMessageBoxDEvent*>(box) != nullptr, c.d);
        EXPECT_EQ(dynamic_cast<CMessageBoxGEvent*>(box) != nullptr, c.g);
        EXPECT_EQ(box->header, "H a");
        // The parts are joined with semicolons up to the first empty one, and the box splits them
        // again at the same marks.
        EXPECT_EQ(box->body, "one b;two");
        EXPECT_STREQ(box->Banner(), "mon");
        EXPECT_EQ(box->Part(0), std::vector<std::string>{"H a"});
        // The lower edges of all buttons lie 16 pixels above the lower edge of the box.
        const int top = box->y + box->height - 16;
        // Checks the lower edge in passing and returns the button's centre measured from the left
        // side of the box.
        auto centre = [&](CGXGenericButton* b) {
            EXPECT_EQ(b->GetPosition().y + b->GetHeight(), top);
            return b->GetPosition().x + b->GetWidth() / 2 - box->x;
        };
        EXPECT_EQ(centre(box->close.get()), c.closeCentre);
        EXPECT_EQ(centre(box->second.get()), c.secondCentre);
        ASSERT_EQ(box->history != nullptr, c.historyCaption != nullptr);
        if (box->history) {
            EXPECT_EQ(centre(box->history.get()), c.historyCentre);
            // The text table's keys ignore case: both keys name one text.
            EXPECT_STREQ(box->history->text, TextStrings.GetString(c.historyCaption));
        }

        // No shortcut while a network game's chat line is open.
        gNetwork = true;
        player->chatOpen = 1;
        EXPECT_EQ(Send(ToWindows, 21, 0, 0, 32), 0);
        EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 0);
        player->chatOpen = 0;
        gNetwork = false;
        EXPECT_EQ(player->lastRequestedState, -1);
        EXPECT_EQ(gCentred, -1);

        // Space: the second button acts and the box stays.
        EXPECT_EQ(Send(ToWindows, 21, 0, 0, 32), 3);
        // The second button does what the class calls for: the detail box requests state 7, the
        // go-to box centres on province 33, and the plain box touches neither.
        EXPECT_EQ(player->lastRequestedState, c.d ? 7 : -1);
        EXPECT_EQ(gCentred, c.g ? 33 : -1);
        ASSERT_EQ(Boxes().size(), 1u);

        if (box->history) {
            // Disabled while its window is open, enabled once it closed.
            EXPECT_EQ(Click(box, box->history.get()), 3);
            EXPECT_EQ(gHistoryOpened, 1);
            EXPECT_TRUE(box->HistoryOpen());
            EXPECT_TRUE(box->history->disabled);
            // A click on the disabled button must not open a second window, so the count stays at
            // 1.
            Click(box, box->history.get());
            EXPECT_EQ(gHistoryOpened, 1);
            CWindow* opened = box->historyWindow;
            // Taken off the list before the delete, or the list would keep a dead pointer. The box
            // must notice that its window has gone, as the next check shows.
            RemoveMessageBoxWindow(opened);
            delete opened;
            EXPECT_FALSE(box->HistoryOpen());
            Click(box, box->history.get());
            EXPECT_EQ(gHistoryOpened, 2);
            // Fetched again, because the second click opened a new window and the old pointer is
            // dead.
            opened = box->historyWindow;
            RemoveMessageBoxWindow(opened);
            delete opened;
        }

        // Right release inside: the type's properties.
        gProperties.clear();
        EXPECT_EQ(Send(ToWindows, 15, box->x + 5, box->y + 5), 3);
        EXPECT_EQ(gProperties.size(), 1u);

        // Return closes.
        EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 3);
        EXPECT_TRUE(Boxes().empty());
    }
    CMessageHandler::_MessType[0].kind = CMessageHandler::kNormal;
}

// No test hook for the history window is set here, so the click is taken but yields no window. The
// button must then stay enabled, since there is no closing window that could enable it again.
TEST_F(Messages, EventBoxWithoutAHistoryWindowKeepsItsButtonEnabled)
{
    CMessageBoxGEvent box(1, "head", "body;more", 0);
    box.InitBox("Close", "Go", 4);
    EXPECT_EQ(box.Part(1), std::vector<std::string>{"body"});
    EXPECT_EQ(Click(&box, box.history.get()), 3);
    EXPECT_FALSE(box.HistoryOpen());
    EXPECT_FALSE(box.history->disabled);
}

// The stopped time is a counter and not a flag, so two pausing boxes hold it at 2 and it runs
// again after both are gone. A box must remember whether it took a hold, or closing the third one
// here would release somebody else's.
TEST_F(Messages, EachPausingBoxGivesBackOnlyItsOwnHold)
{
    CMessageHandler::SetChoice(0, 4);
    gMessageHandler.ShowMessage(0, 1, "a", "b");
    gMessageHandler.ShowMessage(0, 1, "a", "b");
    EXPECT_EQ(player->timeStopped, 2);  // one hold each
    CMessageHandler::SetChoice(0, 3);
    gMessageHandler.ShowMessage(0, 1, "a", "b");  // takes no hold
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    delete boxes[2];
    EXPECT_EQ(player->timeStopped, 2);
    delete boxes[0];
    EXPECT_EQ(player->timeStopped, 1);  // the other pausing box is still open
    delete boxes[1];
    EXPECT_EQ(player->timeStopped, 0);
    // In a network game no box touches time.
    gNetwork = true;
    CMessageHandler::SetChoice(0, 4);
    gMessageHandler.ShowMessage(0, 1, "a", "b");
    EXPECT_EQ(player->timeStopped, 0);
    // Set by hand to stand for a hold from elsewhere. Closing the box, which took none in a
    // network game, must leave it at 1.
    player->timeStopped = 1;
    CloseAllMessageBoxWindows();
    EXPECT_EQ(player->timeStopped, 1);
}

// Names are joined with commas and the INVAND text before the last. Either skip argument leaves
// out one country, -1 leaves out none, and the answer is 1 when a listed country was skipped.
TEST_F(Messages, AddCountryListJoinsTheNamedCountries)
{
    // Only countries present in this table are named, so the three must exist before the list is
    // built. Number 5 stays empty on purpose.
    for (int c : {1, 2, 3})
        CGXCountry::_pCountry[c] = new CGXCountry(c);
    const std::string n1 = CCountryDB::IDToName(1), n2 = CCountryDB::IDToName(2), n3 = CCountryDB::IDToName(3);
    struct Case {
        std::vector<int> list;
        int skip1, skip2;
        std::string text;
        int result;
    };
    const Case cases[] = {
        {{1, 2, 3}, -1, -1, n1 + ", " + n2 + " and " + n3, 0},
        {{2}, -1, -1, n2, 0},
        {{2, 1}, 1, -1, n2, 1},
        {{1, 2, 3}, 2, 2, n1 + " and " + n3, 1},
        {{1, 5, 3}, -1, -1, n1 + " and " + n3, 0},  // 5 holds no country
    };
    for (const Case& c : cases) {
        CGXCountryList list;
        for (int id : c.list)
            list.Append(id);
        std::string out = "x: ";
        // The string version appends to what is already there, hence the "x: " in front of the
        // expected text.
        EXPECT_EQ(CNiceMsgBoxBase::AddCountryList(out, &list, c.skip1, c.skip2), c.result);
        EXPECT_EQ(out, "x: " + c.text);
        char small[8] = "";
        CNiceMsgBoxBase::AddCountryList(small, sizeof small, &list, c.skip1, c.skip2);
        // The version for a fixed buffer cuts the text to seven characters and the closing zero.
        EXPECT_EQ(std::string(small), ("" + c.text).substr(0, 7));
    }
    // The table is global, so its entries are deleted and cleared, or later tests would find dead
    // pointers there.
    for (int c : {1, 2, 3}) {
        delete CGXCountry::_pCountry[c];
        CGXCountry::_pCountry[c] = nullptr;
    }
}

// The first button posts event 370 and the second 371, each with the id given to the constructor.
// Box b was opened last and takes the clicks; once it has closed, the same key route reaches a.
TEST_F(Messages, QuestionBoxPostsItsAnswerWithItsIdAndCloseAllPostsNothing)
{
    auto* a = new CQuestionBox("QUIT", 0);
    std::string prefix = "QUIT";
    auto* b = new CQuestionBox(prefix.c_str(), 7);
    prefix = "gone";  // the box keeps its own copy
    EXPECT_EQ(b->Part(0), std::vector<std::string>{"Quit"});
    EXPECT_EQ(b->Part(1), std::vector<std::string>{"Really?"});
    EXPECT_EQ(b->first->GetPosition().x + b->first->GetWidth() / 2, b->x + b->width / 4);
    // b is in front: its second button answers 371 with id 7.
    const CPoint at = b->second->GetPosition();
    EXPECT_EQ(Send(ToWindows, 17, at.x + 1, at.y + 1), 3);
    EXPECT_EQ(Send(ToWindows, 14, at.x + 1, at.y + 1), 3);
    EXPECT_EQ(Send(ToWindows, 21, 0, 0, 13), 3);  // Enter: a's first button
    EXPECT_TRUE(MessageBoxWindows().IsEmpty());
    std::vector<std::pair<int, int>> answers;
    // Pop hands the event over, so the test deletes it. The answers come out in the order they
    // were given.
    while (CGXEvent* e = gEventScheduler.Pop()) {
        answers.push_back({static_cast<int>(e->GetType()), static_cast<CGXQuestionEvent*>(e)->GetData()->answer});
        delete e;
    }
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{371, 7}, {370, 0}}));
    (void)a;
    // Closing from outside is not an answer, so the queue must stay empty.
    new CQuestionBox("QUIT", 3);
    CloseAllMessageBoxWindows();
    EXPECT_EQ(gEventScheduler.Pop(), nullptr);
}

// Edits take effect in the message table at once. CANCEL therefore has to bring back the values
// from when the page was opened, and OK has to copy them into the settings record.
TEST_F(Messages, SettingsPageEditsCancelsDefaultsAndOk)
{
    CSettings settings;
    // Points at a local object, so the test clears the pointer again before it returns.
    gpSettings = &settings;
    CMessageHandler& h = gMessageHandler;
    h.InitSetup(100, 50, 400, 480);
    // The first button is centred a quarter of the width in: 100 + 400 / 4 = 200.
    EXPECT_EQ(h.ButtonCentre(0), 200);
    EXPECT_EQ(h.ButtonTop(), 50 + 480 - 48);
    // Rows: 6 headings and 180 message rows; 157 and 158 twice, 1 never.
    int headings = 0, r157 = 0, r158 = 0, r1 = 0;
    for (const auto& row : h.Rows()) {
        // Headings carry a negative type, which tells them apart from message rows.
        headings += row.type < 0;
        r157 += row.type == 157;
        r158 += row.type == 158;
        r1 += row.type == 1;
    }
    EXPECT_EQ(headings, 6);
    EXPECT_EQ(h.Rows().size(), 186u);
    EXPECT_EQ(r157, 2);
    EXPECT_EQ(r158, 2);
    EXPECT_EQ(r1, 0);
    // Finds the first row of a type, so for 157, which is listed twice, the second copy has to be
    // searched for separately.
    auto rowOf = [&](int type) {
        for (size_t i = 0; i < h.Rows().size(); ++i)
            if (h.Rows()[i].type == type)
                return static_cast<int>(i);
        return -1;
    };
    // A radio choice without a selected row writes nothing.
    EXPECT_EQ(h.ChooseRadio(2), 3);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 3);
    EXPECT_EQ(h.ClickRow(0), 3);  // a heading selects nothing
    EXPECT_EQ(h.GetSelectedType(), -1);
    h.ClickRow(rowOf(0));
    EXPECT_EQ(h.GetRadioChoice(), 3);
    h.ChooseRadio(1);
    EXPECT_EQ(CMessageHandler::GetChoice(0), 1);
    // A hidden message has no icon; choice 4 below shows the pause icon.
    EXPECT_EQ(h.Rows()[rowOf(0)].icon, "");
    h.ClickRow(rowOf(39));
    h.ChooseRadio(4);
    EXPECT_EQ(h.Rows()[rowOf(39)].icon, "GFX/settings/msg_setting_pause.bmp");
    h.PressDefault();
    EXPECT_EQ(CMessageHandler::GetChoice(39), 3);
    h.ChooseRadio(2);
    // Tab kinds: choice 1 disabled.
    h.ClickRow(rowOf(40));
    EXPECT_EQ(h.IsChoiceOneDisabled(), 1);
    // The refused choice answers 0 and changes nothing, so the type is still a tab.
    EXPECT_EQ(h.ChooseRadio(1), 0);
    EXPECT_EQ(CMessageHandler::IsTab(40), 1);
    h.ChooseRadio(2);
    EXPECT_EQ(CMessageHandler::IsTab(40), 0);
    // The second copy of 157 changes the one row; the other icon stays.
    const int first157 = rowOf(157);
    int second157 = -1;
    for (size_t i = first157 + 1; i < h.Rows().size(); ++i)
        if (h.Rows()[i].type == 157)
            second157 = static_cast<int>(i);
    h.ClickRow(second157);
    h.ChooseRadio(2);
    EXPECT_EQ(CMessageHandler::GetChoice(157), 2);
    // Both rows share one value, but just the clicked row gets a new icon, so the first copy still
    // shows the box.
    EXPECT_EQ(h.Rows()[first157].icon, "GFX/settings/msg_setting_box.bmp");
    // CANCEL restores every type, those changed by DEFAULT too.
    h.ClickRow(rowOf(13));
    h.PressDefault();
    EXPECT_EQ(h.PressCancel(), 1);
    // 13 is back at 2, its starting choice, and the others are back at 3.
    for (int t : {0, 13, 39, 40, 157})
        EXPECT_EQ(CMessageHandler::GetChoice(t), t == 13 ? 2 : 3) << t;
    EXPECT_EQ(CMessageHandler::GetChoice(1), 3);  // TUTORIAL unchanged
    h.RemoveSetup();

    // OK without a selection leaves the record alone; with one, copies.
    h.InitSetup(0, 0, 400, 480);
    // 9 is a marker: if OK wrote the record without a selected row, it would be overwritten.
    settings.SetWord(3 + 0, 9);
    EXPECT_EQ(h.PressOk(), 1);
    EXPECT_EQ(settings.GetWord(3 + 0), 9);
    h.RemoveSetup();
    h.InitSetup(0, 0, 400, 480);
    h.ClickRow(rowOf(0));
    h.ChooseRadio(4);
    EXPECT_EQ(h.PressOk(), 1);
    // With a row selected, OK fills two words per type, at 361 and at 3 plus the type number.
    // Choice 4 gives 1 in both, and the marker 9 is gone.
    EXPECT_EQ(settings.GetWord(361 + 0), 1);
    EXPECT_EQ(settings.GetWord(3 + 0), 1);
    h.RemoveSetup();
    EXPECT_EQ(h.IsActive(), 0);
    gpSettings = nullptr;
}

// A sender that has a filled slot is shown with name and country. A slot without a name, or a
// number outside the table such as -1 or 40, gives the bare text. Each line goes to the log as
// well, with type -1.
TEST_F(Messages, ChatLinesNameTheirSenderOnlyFromASlotOfTheGame)
{
    gChatSlots = CChatSlots();
    gChatSlots.slot[2].name = "Anna";
    gChatSlots.slot[2].country = 1;
    CChatShowText shown;
    struct Case {
        int sender;
        std::string line;
    };
    const std::string country = CCountryDB::IDToName(1);
    const Case cases[] = {{2, "Anna (" + country + ") :hello"}, {3, "hello"}, {-1, "hello"}, {40, "hello"}};
    for (const Case& c : cases) {
        CGXChatEvent chat("hello", c.sender, NOID);
        shown.Update(&chat);
        EXPECT_EQ(shown.Lines().back().line, c.line) << c.sender;
        EXPECT_EQ(gpLogHistory->Lines().back()->text, c.line);
        EXPECT_EQ(gpLogHistory->Entries().back()->messageType, -1);
    }
    CGXAnimTickEvent tick(25, NOID);
    // A line stays for 18 seconds of 70 ticks, 1260 in all. One tick earlier all four are still
    // shown, and as they came at the same tick they go together.
    gpTimer->m_nAnimTicks += 18 * 70 - 1;
    shown.Update(&tick);
    EXPECT_EQ(shown.Lines().size(), 4u);
    gpTimer->m_nAnimTicks += 1;
    shown.Update(&tick);
    EXPECT_TRUE(shown.Lines().empty());
    gChatSlots = CChatSlots();
}

// Follows one chat line from choosing who receives it to sending, with slot 0 as the local player,
// slot 1 not yet chosen and slot 2 already chosen.
TEST_F(Messages, ChatLinePicksRecipientsAndSendsOnReturn)
{
    gChatSlots = CChatSlots();
    gChatSlots.inUse = 3;
    gChatSlots.local = 0;
    for (int c : {2, 3})
        CGXCountry::_pCountry[c] = new CGXCountry(c);
    // The fixture's player also serves as country 1. It must be taken out of the table, not
    // deleted, at the end, because the fixture deletes it.
    CGXCountry::_pCountry[1] = player;
    gChatSlots.slot[0] = {"Me", 1, 0};
    gChatSlots.slot[1] = {"Anna", 2, 0};
    gChatSlots.slot[2] = {"", 3, 1};
    // Closes the log panel and remembers that it was open, so that the end of the chat can bring
    // it back.
    gpLogHistory->SaveOpenAndClose();
    auto chat = std::make_unique<CChat>(232, 560);
    ASSERT_TRUE(chat->country[0] && chat->country[1] && chat->country[2]);
    EXPECT_EQ(chat->country[0]->button->disabled, 1);  // our own country
    EXPECT_TRUE(chat->country[2]->button->isDown());
    EXPECT_EQ(chat->panelLeft, 224);
    EXPECT_EQ(chat->group[CChat::kAll]->GetPosition().x, 224);
    EXPECT_EQ(chat->group[CChat::kNone]->GetPosition().x, 284);
    int (*route)(CGXEvent*) = nullptr;
    // A static pointer to the local chat, since the route must be a plain function and cannot
    // capture it.
    static std::unique_ptr<CChat>* open;
    open = &chat;
    // UpdateChat gets the owning pointer by reference, and when the line closes it resets it. That
    // is why the test can check chat against null afterwards.
    route = [](CGXEvent* e) { return UpdateChat(*open, e); };
    // CHAT_ALL, then one country off again.
    const CPoint all = chat->group[CChat::kAll]->GetPosition();
    Send(route, 17, all.x + 1, all.y + 1);
    EXPECT_EQ(Send(route, 14, all.x + 1, all.y + 1), 3);
    // The group button springs back up: it sets the choice of every other country once and is no
    // lasting state.
    EXPECT_TRUE(chat->group[CChat::kAll]->isUp());
    EXPECT_EQ(gChatSlots.slot[1].recipient, 1);
    EXPECT_EQ(gChatSlots.slot[0].recipient, 0);  // never our own
    EXPECT_TRUE(chat->country[1]->button->isDown());
    const CPoint anna = chat->country[1]->button->GetPosition();
    EXPECT_EQ(Send(route, 17, anna.x + 1, anna.y + 1), 3);
    EXPECT_EQ(Send(route, 14, anna.x + 1, anna.y + 1), 3);
    EXPECT_EQ(gChatSlots.slot[1].recipient, 0);
    EXPECT_TRUE(chat->country[1]->button->isUp());
    const CPoint own = chat->country[0]->button->GetPosition();
    EXPECT_EQ(Send(route, 17, own.x + 1, own.y + 1), 3);  // disabled: swallowed, unchanged
    EXPECT_EQ(Send(route, 14, own.x + 1, own.y + 1), 3);
    EXPECT_TRUE(chat->country[0]->button->isUp());
    EXPECT_EQ(gChatSlots.slot[0].recipient, 0);
    for (char ch : std::string("hi"))
        Send(route, 21, 0, 0, ch);
    EXPECT_EQ(Send(route, 21, 0, 0, 13), 3);
    EXPECT_EQ(chat, nullptr);
    EXPECT_EQ(gpLogHistory->IsOpen(), 1);  // back as it was
    // The sender's own line is local; slot 2 (still chosen) gets a copy.
    CGXEvent* own_line = gEventScheduler.Pop();
    ASSERT_NE(own_line, nullptr);
    EXPECT_EQ(own_line->GetType(), 0u);
    EXPECT_STREQ(static_cast<CGXChatEvent*>(own_line)->GetText(), "hi");
    EXPECT_EQ(static_cast<CGXChatEvent*>(own_line)->GetData()->sender, 0);
    delete own_line;
    // One copy goes out, for slot 2 alone: slot 1 was switched on by the group button and then off
    // again by its own.
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 1);

    // Escape closes without sending; an empty Return sends nothing and
    // keeps the line open.
    chat = std::make_unique<CChat>(232, 560);
    EXPECT_EQ(Send(route, 21, 0, 0, 14), 3);
    EXPECT_EQ(chat, nullptr);
    EXPECT_EQ(gEventScheduler.Pop(), nullptr);
    chat = std::make_unique<CChat>(232, 560);
    EXPECT_EQ(Send(route, 21, 0, 0, 13), 3);
    EXPECT_NE(chat, nullptr);
    EXPECT_EQ(gEventScheduler.Pop(), nullptr);
    // A release off the text field takes its focus: keys are no longer
    // typed into it.
    EXPECT_EQ(Send(route, 14, 5, 5), 3);
    EXPECT_EQ(chat->HasFocus(), 0);
    Send(route, 21, 0, 0, 'x');
    EXPECT_EQ(chat->Text(), "");
    // The open line goes before the countries it was built from are deleted.
    chat.reset();
    CGXCountry::_pCountry[1] = nullptr;
    for (int c : {2, 3}) {
        delete CGXCountry::_pCountry[c];
        CGXCountry::_pCountry[c] = nullptr;
    }
    gChatSlots = CChatSlots();
}

}  // namespace
