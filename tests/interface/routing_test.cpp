// The interface root: input routing through recording stages, event
// routing, drawing, cursors and the hooks it fills.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "sprites/DisplayList.h"
#include "interface/GotoBox.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/RightClickMenu.h"
#include "interface/Window.h"
#include "interface/Chat.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "windows/Player.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "session/MessageLog.h"

namespace uitest {
namespace {

// The fakes below share these four globals: gVisited holds the stage names in the order they were
// asked, gAnswers the reply set for a name, and gLogged and gLogDraws what reached the log's
// widgets. They outlive a test, so a test clears the ones it compares before it sends its event.
std::vector<std::string> gVisited;
std::map<std::string, int> gAnswers;
std::vector<std::string> gLogged;
int gLogDraws = 0;

// Stands in for one stop on the route: it notes the visit, then gives the reply set for that name,
// or 0 when none is set. With gAnswers holding only map = 3, the stages before the map answer 0,
// the event travels on to the map, and the root's result becomes 3.
int Stage(const char* name)
{
    gVisited.push_back(name);
    // A lookup with find leaves gAnswers as it was, where operator[] would add an entry for each
    // stage asked.
    auto it = gAnswers.find(name);
    return it == gAnswers.end() ? 0 : it->second;
}

// The log panel's widgets: the panel's rows are its routing stage; the lines
// logged and the draws are counted.
class FakeLogWidgets : public CMessageLogWidgets {
public:
    // The text is stored as a string of its own, so it can still be compared after the row and its
    // line are gone.
    void AddRow(CGameLogEntry* row) override { gLogged.push_back(row->line->text); }
    void RemoveRow(CGameLogEntry*) override {}
    void SetToggleUp(bool) override {}
    // Answers 0 and records nothing, so the panel shows up in gVisited once, through its rows.
    int UpdateToggle(CGXEvent*, bool&) override { return 0; }
    int UpdateRows(CGXEvent*) override { return Stage("log"); }
    void Draw(CImage*, bool) override { ++gLogDraws; }
};

class FakeSearch : public CGXGotoBox {
public:
    int Update(CGXEvent*) override { return Stage("search"); }
};
class FakeWindow : public CWindow {
public:
    int Update(CGXEvent*) override { return Stage("window"); }
};
class FakeButton : public CGXBtn {
public:
    int Update(CGXEvent*) override { return Stage("button"); }
};
class FakePause : public CGXInterfacePressButton {
public:
    // The base class needs the button file it belongs to, so this fake can only be made once a
    // CGXButtonDB exists.
    explicit FakePause(CGXButtonDB* db) : CGXInterfacePressButton(db) {}
    int Update(CGXEvent*) override { return Stage("pause"); }
};
// An open right-click menu: its turn is a stage.
class FakeMenu : public CRightClickMenu {
public:
    int Update(CGXEvent*) override { return Stage("rcdm"); }
};
class FakeInputable : public CInputable {
public:
    int HandleInput(CGXInputEvent*) override { return Stage("inputable"); }
};

// One case of the table: the state to set up, the event to send, the replies of the stages, and
// what must come out of it. The flags from client to rcdmOpen count only when game is true,
// because without a game there is no player to carry them.
struct Row {
    const char* what;
    bool game, client, chat, rcdmOpen, report, console, menu;
    int type, key;
    bool control;
    // "console=3" makes the console stage answer 3. An empty string leaves all stages at 0, so the
    // event travels as far as the root lets it.
    const char* answers;  // "stage=value,..."
    // Stage names in the order asked, joined by single blanks. Empty means that no stage was asked
    // at all, as for Control '+' while the chat line is open.
    const char* visited;
    int result;
    int speedAfter;  // speed starts at 3
    // Text of the first line logged, or empty when the event must log nothing.
    const char* logged;
};

// A stage that answers 3 ends the route, so the visited list stops at its name; a 0 passes the
// event on, except from the in-game menu. Speed keys end it without a stage's answer: for the
// host, '.' stops after the search box with result 3, moves the speed from 3 to 4 and logs one
// line. A new stage or a changed order in the root means changing the visited lists here.
const Row kRows[] = {
    {"game click, nobody takes it", true, false, false, false, false, true, false, 17, 0, false, "",
     "console search pause window log button minimap inputable map", 0, 3, ""},
    {"the map takes a release", true, false, false, false, false, false, false, 14, 0, false, "map=3",
     "search pause window log button minimap inputable map", 3, 3, ""},
    {"the console takes it", true, false, false, false, false, true, false, 17, 0, false, "console=3", "console", 3,
     3, ""},
    {"console open: '.' is typed there", true, false, false, false, false, true, false, 21, '.', false, "console=3",
     "console", 3, 3, ""},
    {"in-game menu: its 0 is final", true, false, false, false, false, true, true, 17, 0, false, "",
     "console menu", 0, 3, ""},
    {"in-game menu takes it", true, false, false, false, false, true, true, 12, 0, false, "menu=3", "console menu", 3,
     3, ""},
    {"report shown: no console, menu still", true, false, false, false, true, true, true, 17, 0, false, "menu=3",
     "menu", 3, 3, ""},
    {"host '.' is faster", true, false, false, false, false, false, false, 21, '.', false, "", "search", 3, 4,
     "Game speed 4"},
    {"host ',' is slower", true, false, false, false, false, false, false, 21, ',', false, "", "search", 3, 2,
     "Game speed 2"},
    {"chat open: '.' is typed into the chat line", true, false, true, false, false, false, false, 21, '.', false,
     "", "pause", 3, 3, ""},
    {"chat open: Control '+' still faster", true, false, true, false, false, false, false, 21, '+', true, "", "", 3,
     4, "Game speed 4"},
    {"chat open: Control '-' slower", true, false, true, false, false, false, false, 21, '-', true, "", "", 3, 2,
     "Game speed 2"},
    {"client: consumed, no change", true, true, false, false, false, false, false, 21, '+', true, "", "search", 3,
     3, ""},
    {"'+' without Control is no speed key", true, false, false, false, false, false, false, 21, '+', false, "",
     "search pause window log button minimap inputable map", 0, 3, ""},
    {"search box takes '?'", true, false, false, false, false, false, false, 21, '?', false, "search=3", "search",
     3, 3, ""},
    {"report shown: skips pause, log, buttons, minimap", true, false, false, false, true, false, false, 17, 0,
     false, "", "search window inputable map", 0, 3, ""},
    {"right-click menu open: no log, no minimap", true, false, false, true, false, false, false, 17, 0, false, "",
     "search rcdm pause window button inputable map", 0, 3, ""},
    {"right-click menu takes it", true, false, false, true, false, false, false, 17, 0, false, "rcdm=3",
     "search rcdm", 3, 3, ""},
    {"pause button takes it", true, false, false, false, false, false, false, 17, 0, false, "pause=3",
     "search pause", 3, 3, ""},
    {"a window takes it", true, false, false, false, false, false, false, 19, 0, false, "window=3",
     "search pause window", 3, 3, ""},
    {"the log takes it", true, false, false, false, false, false, false, 12, 0, false, "log=3",
     "search pause window log", 3, 3, ""},
    {"an interface button takes it", true, false, false, false, false, false, false, 14, 0, false, "button=3",
     "search pause window log button", 3, 3, ""},
    {"the minimap takes it", true, false, false, false, false, false, false, 17, 0, false, "minimap=3",
     "search pause window log button minimap", 3, 3, ""},
    {"an inputable takes it", true, false, false, false, false, false, false, 17, 0, false, "inputable=3",
     "search pause window log button minimap inputable", 3, 3, ""},
    {"front end: inputable, windows, front end", false, false, false, false, false, true, false, 17, 0, false,
     "frontend=3", "console inputable window frontend", 3, 3, ""},
    {"front end: an inputable ends it", false, false, false, false, false, false, false, 17, 0, false,
     "inputable=3", "inputable", 3, 3, ""},
    {"front end: a window ends it", false, false, false, false, false, false, false, 14, 0, false, "window=3",
     "inputable window", 3, 3, ""},
    {"front end: '.' is no speed key", false, false, false, false, false, false, false, 21, '.', false, "",
     "inputable window frontend", 0, 3, ""},
};

class Routing : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        root = new CInterface;
        // The root comes with a search box of its own, which is freed before the fake takes its
        // place.
        delete root->searchBox;
        root->searchBox = new FakeSearch;
        root->AddWindow(new FakeWindow);
        root->AddButton(new FakeButton);
        root->AddInputable(&inputable);
        // The factory is set before the history is reset, so that it is in place when the new log
        // asks for its widgets.
        gMessageDisplay.MakeLogWidgets = [](CMessageHistoryList&) -> CMessageLogWidgets* { return new FakeLogWidgets; };
        ResetMessageHistory();
        InterfaceHooks::SetMiniMap([](CGXEvent*) { return Stage("minimap"); });
        InterfaceHooks::SetMapInput([](CGXInputEvent*) { return Stage("map"); });
        RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, [](CGXEvent*) { return Stage("frontend"); });
    }
    void TearDown() override
    {
        // The test's button file is the test's, not the player's.
        if (gpPlayer)
            gpPlayer->buttonDB = nullptr;
        // The player has let go of the button file by now, so it is freed once, here. In tests
        // that never made one db is null and the delete does nothing.
        delete db;
        DeleteMessageHistory();
        gMessageDisplay.MakeLogWidgets = nullptr;
        InterfaceTest::TearDown();
    }
    // The root is given the address of this member. It stays valid through TearDown, since the
    // fixture's members are destroyed after that.
    FakeInputable inputable;
    CInterface* root = nullptr;
    // Made anew for each game row of the table and null otherwise.
    CGXButtonDB* db = nullptr;
};

// Runs the rows one after another on the same root. What a row could leave behind (records,
// replies, hooks, player, button file, chat line) is cleared or rebuilt, so a row does not depend
// on the one before it.
TEST_F(Routing, Table)
{
    std::filesystem::create_directories(user / "Config");
    std::ofstream(user / "Config" / "none.txt") << "";
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        gVisited.clear();
        gAnswers.clear();
        gLogged.clear();
        std::stringstream answers(r.answers);
        // Splits at the commas, then at '=': "menu=3" gives the key "menu" and the number 3. An
        // empty string yields no item and the loop does not run. An item without '=' would make
        // stoi throw, since npos + 1 wraps to 0 and the whole word is read as the number.
        for (std::string item; std::getline(answers, item, ',');)
            gAnswers[item.substr(0, item.find('='))] = std::stoi(item.substr(item.find('=') + 1));
        gGameHooks = CGXGameHooks();
        // Rows of the front end run with this 0 and without a player; for the others StartGame
        // follows below.
        CGXGame::_inGame = 0;
        if (gpPlayer)
            gpPlayer->buttonDB = nullptr;
        // The player goes before the button file it pointed to, and both pointers are nulled, so a
        // front-end row finds neither.
        delete gpPlayer;
        gpPlayer = nullptr;
        delete db;
        db = nullptr;
        if (r.game) {
            StartGame(r.client);
            gpPlayer->chatLine = r.chat ? new CChat(232, 560) : nullptr;
            gpPlayer->rightClickMenu = r.rcdmOpen ? new FakeMenu : nullptr;
            db = new CGXButtonDB("Config/none.txt");
            db->buttons[BUTTON_PAUSE] = new FakePause(db);
            db->buttons[BUTTON_PAUSE]->id = BUTTON_PAUSE;
            // The pause button has its own place in the route, ahead of the windows. Left among
            // the root's buttons it could be asked a second time and put another "pause" into the
            // visited list.
            root->RemoveButton(db->buttons[BUTTON_PAUSE]);
            gpPlayer->buttonDB = db;
        }
        CGXEndOfYearReport::_isShown = r.report;
        // The plus turns the lambda, which captures nothing, into a plain function pointer, a type
        // it can share with nullptr. With nullptr there is no console stage in this row.
        InterfaceHooks::SetConsole(r.console ? +[](CGXEvent*) { return Stage("console"); } : nullptr);
        RoutingHooks::SetReceiver(RoutingHooks::Target::InGameMenu,
                                  r.menu ? +[](CGXEvent*) { return Stage("menu"); } : nullptr);
        CInput::_isControl = r.control;
        // Set again for each row, as the row before may have moved it; 3 leaves room for a step
        // either way.
        gpSettings->SetWord(CSettings::kWordGameSpeed, 3);
        CGXInputEvent* e = Event(r.type, r.key, 10, 10);
        const int result = root->HandleInput(e);
        delete e;
        if (gpPlayer) {
            // The row made this chat line, so it is freed here, after the event has been routed.
            delete gpPlayer->chatLine;
            gpPlayer->chatLine = nullptr;
        }
        std::string visited;
        // The first name gets no blank in front, so "search" and "pause" become "search pause",
        // just as the table writes it.
        for (const std::string& s : gVisited)
            visited += (visited.empty() ? "" : " ") + s;
        EXPECT_EQ(visited, r.visited);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(CGXTimer::SpeedIndex(), r.speedAfter);
        EXPECT_EQ(gLogged.empty() ? std::string() : gLogged[0], r.logged);
        // Only the first line is compared above; this catches a key that logs twice.
        EXPECT_LE(gLogged.size(), 1u);
    }
}

// At the fastest (7) and the slowest (0) setting the key is still taken, with result 3, but
// neither the speed nor the log changes. From 5, '.' leads to 6, and the timer's ticks per day
// must then be entry 6 of GameSpeed.
TEST_F(Routing, SpeedStopsAtItsEndsAndSetsTheClock)
{
    StartGame();
    for (int start : {7, 0}) {
        gpSettings->SetWord(CSettings::kWordGameSpeed, start);
        gLogged.clear();
        CGXInputEvent* e = Event(21, start == 7 ? '.' : ',');
        EXPECT_EQ(root->HandleInput(e), 3);
        delete e;
        EXPECT_EQ(CGXTimer::SpeedIndex(), start);
        EXPECT_TRUE(gLogged.empty());
    }
    gpSettings->SetWord(CSettings::kWordGameSpeed, 5);
    CGXInputEvent* e = Event(21, '.');
    root->HandleInput(e);
    delete e;
    EXPECT_EQ(gpTimer->m_nTicksPerDay, GameSpeed[6]);
}

// Events that are not input take another route. Without a game the front end comes before the
// windows, the reverse of the order for input. In a game the menu, windows, log and buttons are
// told, and the search box, pause button, minimap and inputables are not.
TEST_F(Routing, OtherEventsToEverybody)
{
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    gVisited.clear();
    root->Update(&tick);
    EXPECT_EQ(gVisited, (std::vector<std::string>{"frontend", "window"}));
    StartGame();
    gpPlayer->rightClickMenu = new FakeMenu;
    gVisited.clear();
    EXPECT_EQ(root->Update(&tick), 0);
    EXPECT_EQ(gVisited, (std::vector<std::string>{"rcdm", "window", "log", "button"}));
    CGXEndOfYearReport::_isShown = 1;
    // A window's 3 would be the result of an input event; here Update must still return 0. The
    // report being shown is what leaves out the log and the buttons.
    gAnswers["window"] = 3;
    gVisited.clear();
    EXPECT_EQ(root->Update(&tick), 0);
    EXPECT_EQ(gVisited, (std::vector<std::string>{"rcdm", "window"}));
    gAnswers.clear();
}

// Calls go through the installed hooks rather than the root's methods, which proves that making
// the root has connected them. No game runs and no console is set, so the inputable is the first
// stage reached.
TEST_F(Routing, HooksReachTheRootAndTheDisplayList)
{
    CGXInputEvent* e = Event(17, 0, 1, 1);
    gVisited.clear();
    SessionHooks::GetInputHook()(e);
    delete e;
    EXPECT_EQ(gVisited.front(), "inputable");
    EXPECT_TRUE(gpDisplayList->Contains(root));
    // Its passes: the side bar's strip below the information window (1,
    // before the player's window at 1250), the background (0), the buttons
    // (4) and the windows (2).
    std::vector<std::pair<int, int>> entries;
    // Collected in the list's own order, so the comparison checks the sorting too: priorities rise
    // from 1200 to 2500 while the pass numbers do not.
    for (CDrawEntry* d : *gpDisplayList)
        if (d->drawable == root)
            entries.push_back({d->type, d->priority});
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{1, 1200}, {0, 2000}, {4, 2200}, {2, 2500}}));
    // The map enters with its four passes when a game starts.
    class Map : public CDrawable {
    } map;
    // The map must be known to the hooks before AddMapToDisplayList is called, as that call takes
    // no argument.
    InterfaceHooks::SetMapDrawable(&map);
    gGameHooks.AddMapToDisplayList();
    int mapEntries = 0;
    for (CDrawEntry* d : *gpDisplayList)
        if (d->drawable == &map)
            ++mapEntries;
    EXPECT_EQ(mapEntries, 4);
    gGameHooks.RemoveMapFromDisplayList();
    EXPECT_FALSE(gpDisplayList->Contains(&map));
    delete root;
    // Both pointers are cleared by hand so that TearDown does not reach the deleted root.
    root = nullptr;
    gpInterface = nullptr;
    EXPECT_FALSE(gpDisplayList->Contains(root));
}

TEST_F(Routing, CursorsRegisterInTheirOrder)
{
    // "unload" comes right after "select".
    for (int t = 0; t <= CURSOR_SELECT; ++t)
        EXPECT_EQ(root->cursorIds[t], t + 1);
    EXPECT_EQ(root->cursorIds[CURSOR_UNLOAD], 12);
    EXPECT_EQ(root->cursorIds[CURSOR_SEND_COLONIST], 13);
    EXPECT_EQ(root->cursorIds[CURSOR_SEND_MERCHANT], 14);
    EXPECT_EQ(root->cursorIds[CURSOR_SMALL], 15);
    // The hook answers with the registered id of the select cursor, not with its place in the
    // enumeration.
    EXPECT_EQ(gInitCursorsHook(), root->cursorIds[CURSOR_SELECT]);
    // SetCursor takes the enumeration value, while CVideo keeps the registered id, here 12.
    root->SetCursor(CURSOR_UNLOAD);
    EXPECT_EQ(CVideo::CurrentCursor, 12);
}

TEST_F(Routing, DrawingByPass)
{
    // The fakes are taken out first, so that the pixels checked below come from the root's own
    // drawing.
    delete root->searchBox;
    root->searchBox = nullptr;
    for (CDrawable* d : root->windows)
        delete d;
    root->windows.RemoveAll();
    StartGame();
    gLogDraws = 0;
    root->Draw(0);
    EXPECT_EQ(gLogDraws, 1);
    EXPECT_NE(Pixel(5, 5), 0);    // side-bar header
    EXPECT_NE(Pixel(5, 450), 0);  // side-bar bottom at (0, 447)
    // Still blank before the notice is drawn. The point lies inside the area searched for the
    // notice further down, x 300 to 699 and y 45 to 69.
    EXPECT_EQ(Pixel(400, 50), 0);
    // Waiting for the other players: the notice over the map.
    StartGame(false, true);
    InterfaceHooks::SetWaitingForPlayers([] { return true; });
    root->Draw(0);
    // One changed pixel in the area is enough, so the test does not depend on the notice's wording
    // or font.
    bool notice = false;
    for (int y = 45; y < 70; ++y)
        for (int x = 300; x < 700; ++x)
            notice |= Pixel(x, y) != 0;
    EXPECT_TRUE(notice);
    // Windows in pass 2, topmost first.
    CPoint a(300, 300), b(320, 320);
    // The windows overlap: 64 pixels from 300 and from 320 both take in (330, 330), while (600,
    // 100) lies outside both.
    root->AddWindow(new CWindow(&a, CPoint(64, 64), 16));
    root->AddWindow(new CWindow(&b, CPoint(64, 64), 16));
    root->Draw(2);
    EXPECT_TRUE(root->IsWindowAt(330, 330));
    EXPECT_FALSE(root->IsWindowAt(600, 100));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class Helpful : public CWindow {
public:
    // Keeps the pointer it is given, so the text must outlive the window; the test passes static
    // arrays.
    Helpful(int x, int y, char* text) : help(text)
    {
        CPoint at(x, y);
        Init(&at, CPoint(64, 64), 16);
    }
    // Both kinds of rollover return the same text, so the test can ask for either and still tell
    // which window replied.
    char* GetWindowInstantRollover(CPoint&) override { return help; }
    char* GetWindowDelayedRollover(CPoint&) override { return help; }
    char* help;
};

// The first window starts at 300 and the second at 330, both 64 pixels wide and high. (340, 340)
// is in both and the one added later wins; (305, 305) is in the first alone; (364, 364) is 34
// pixels into the second.
TEST_F(Routing, RolloversComeFromTheTopmostWindowUnderThePoint)
{
    static char under[] = "under", top[] = "top", empty[] = "";
    root->AddWindow(new Helpful(300, 300, under));
    root->AddWindow(new Helpful(330, 330, top));
    CPoint both(340, 340), lower(305, 305), none(10, 10), edge(364, 364);
    EXPECT_STREQ(root->GetWindowInstantRollover(both), "top");
    EXPECT_STREQ(root->GetWindowDelayedRollover(lower), "under");
    EXPECT_EQ(root->GetWindowInstantRollover(none), nullptr);
    EXPECT_STREQ(root->GetWindowInstantRollover(edge), "top");
    // This window covers the same place as the first one and has an empty text. The answer must be
    // that empty text, not "under" from below it: null means no window at the point, an empty
    // string a window without help.
    root->AddWindow(new Helpful(300, 300, empty));
    EXPECT_STREQ(root->GetWindowInstantRollover(lower), "");  // even when empty
}

}  // namespace
}  // namespace uitest
