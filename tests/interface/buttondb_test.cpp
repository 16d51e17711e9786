// The button file and the interface buttons.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "foundation/Fatal.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "session/EventTypes.h"
#include "world/Global.h"
#include "windows/Player.h"
#include "world/ScenarioInfo.h"

namespace uitest {
namespace {

// Keeps the ids in the order in which the buttons report them, repeats included.
class Handler : public CButtonHandler {
public:
    void HandleButtonPressed(int id) override { pressed.push_back(id); }
    std::vector<int> pressed;
};

class ButtonFile : public InterfaceTest {
protected:
    void Write(const std::string& text)
    {
        // The file goes below the test's private user folder, which SetUp registered, so the
        // relative name Config/t.txt finds it. The unnamed stream is closed at the end of its
        // statement, and the text is therefore on disk before a parser opens it.
        std::filesystem::create_directories(user / "Config");
        std::ofstream(user / "Config" / "t.txt", std::ios::binary) << text;
    }
    // The parse error of a file, "" when it loads.
    std::string Error(const std::string& text)
    {
        Write(text);
        try {
            // The database lives inside the try block alone, so the buttons of a file that loads
            // are gone before the next row is parsed.
            CGXButtonDB db("Config/t.txt");
        } catch (const CFatalError& e) {
            return e.what();
        }
        return "";
    }
    int Mouse(CGXBtn* b, int type, int x, int y)
    {
        return Send(type, 0, x, y, [&](CGXInputEvent* e) { return b->Update(e); });
    }
    int Tick(CGXBtn* b)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return b->Update(&tick);
    }
};

TEST_F(ButtonFile, ParseTable)
{
    struct Row {
        const char* text;
        const char* error;  // part of the message; "" loads
    } rows[] = {
        {"press = { id = BUTTON_ZOOM_IN background = round.bmp shadow = maybe }", "Illegal Argument"},
        {"press = { id = BUTTON_ZOOM_IN colour = 3 }", "InterfaceButton : Unexpected Field"},
        {"knob = { id = BUTTON_ZOOM_IN }", "Unexpected field"},
        {"press = BUTTON_ZOOM_IN", "No Left Curly"},
        {"press = { id = BUTTON_NOTHING }", "Unknown button name"},
        {"press = { id = BUTTON_ZOOM_IN up = { BUTTON_ZOOM_OUT BUTTON_NOTHING } }", "Unknown button name"},
        {"press = { id = BUTTON_ZOOM_IN up = { BUTTON_ZOOM_OUT 17 } }", "Unexpected token in up list"},
        {"press = { id = BUTTON_ZOOM_IN up = { BUTTON_ZOOM_OUT", "End of file inside an up list"},
        {"press = { id = BUTTON_ZOOM_IN", "End of file inside a button block"},
        {"}", "Unexpected closing brace"},
        {"press = { shortcut = a }", "Block without id"},
        {"press = { id = BUTTON_OK } press = { id = button_ok }", "Button id given twice"},
        {"press = { id = BUTTON_ZOOM_IN up = { BUTTON_ZOOM_OUT, BUTTON_ZOOM_IN } shadow = no }", ""},
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string e = Error(r.text);
        if (!*r.error) {
            EXPECT_EQ(e, "");
        } else {
            EXPECT_NE(e.find(r.error), std::string::npos) << e;
            EXPECT_NE(e.find("Config/t.txt"), std::string::npos) << e;
            EXPECT_NE(e.find("Line = 1"), std::string::npos) << e;
        }
    }
}

TEST_F(ButtonFile, ShortcutsAndFields)
{
    Write("press = { id = BUTTON_ZOOM_IN shortcut = f3 }\n"
          "press = { id = BUTTON_ZOOM_OUT shortcut = s upper = GOTOBOX lower = \"\" }\n"
          "hold = { id = BUTTON_SHOW_ALL shortcut = S shadow = yes }\n"
          "press = { id = BUTTON_SHOW_OWN shortcut = enter }\n"
          "press = { id = BUTTON_OK shortcut = esc shortcut = del }\n");
    CGXButtonDB db("Config/t.txt");
    // The numbers passed to GetButton are the ids behind the names in the file. A letter keeps its
    // case, so s gives 115 and S gives 83, while names such as f3, enter and del are turned into
    // single key codes.
    EXPECT_EQ(db.GetButton(6)->shortcut, 253);
    EXPECT_EQ(db.GetButton(7)->shortcut, 115);
    EXPECT_EQ(db.GetButton(8)->shortcut, 83);
    EXPECT_EQ(db.GetButton(9)->shortcut, 13);
    EXPECT_EQ(db.GetButton(10)->shortcut, 7);  // a repeated key replaces
    // The file holds a text key, GOTOBOX, and the button the text found under it; an empty string
    // stays empty.
    EXPECT_STREQ(db.GetButton(7)->upperText, "Go to province or country:");
    EXPECT_STREQ(db.GetButton(7)->lowerText, "");
    EXPECT_EQ(db.GetButton(8)->shadow, 1);
    EXPECT_NE(dynamic_cast<CGXInterfaceHoldButton*>(db.GetButton(8)), nullptr);
    EXPECT_EQ(db.GetButton(0), nullptr);
    EXPECT_EQ(db.GetButton(6)->GetPosition().x, -1000);  // hidden until shown
    EXPECT_EQ(db.GetButton(6)->popsUp, 0);
    // Ids outside 0..101 are refused.
    EXPECT_EQ(db.GetButton(102), nullptr);
    EXPECT_EQ(db.GetButton(-1), nullptr);
    // Nothing is compared after these calls: the test is that ids out of range are ignored and the
    // calls return.
    db.Enable(500);
    db.Disable(-3);
    db.SetData(102, 1);
}

TEST_F(ButtonFile, PushButtonsGroupsAndHolds)
{
    // Both lists of the group name their own button too. The checks below expect a pressed button
    // to stay down, so its own entry must not raise it.
    Write("press = { id = BUTTON_ZOOM_IN background = round.bmp }\n"
          "press = { id = BUTTON_MAPMODE_RESOURCE background = round.bmp up = { BUTTON_MAPMODE_RESOURCE, "
          "BUTTON_MAPMODE_POLITICAL } }\n"
          "press = { id = BUTTON_MAPMODE_POLITICAL background = round.bmp up = { BUTTON_MAPMODE_RESOURCE "
          "BUTTON_MAPMODE_POLITICAL } }\n"
          "hold = { id = BUTTON_ZOOM_OUT background = round.bmp }\n");
    CGXButtonDB db("Config/t.txt");
    Handler h;
    for (int id : {6, 7, 61, 62}) {
        db.GetButton(id)->handler = &h;
        // Ids 6, 7, 61 and 62 land at x = 240, 280, 40 and 80, all at y = 300. The clicks go 16
        // pixels right of and below those corners.
        db.GetButton(id)->SetShowPos(CPoint(40 * (id % 10), 300));
        db.Show(id);
    }
    // A push button fires on release and is up again.
    CGXBtn* zoom = db.GetButton(6);
    Mouse(zoom, 17, zoom->GetPosition().x + 16, 316);
    Mouse(zoom, 14, zoom->GetPosition().x + 16, 316);
    EXPECT_EQ(h.pressed, (std::vector<int>{6}));
    // The button is up straight after the release; no tick was needed to raise it.
    EXPECT_EQ(zoom->state, 0);
    // A group: pressing one raises the other and it stays down.
    CGXBtn* res = db.GetButton(61);
    CGXBtn* pol = db.GetButton(62);
    Mouse(pol, 17, pol->GetPosition().x + 16, 316);
    Mouse(pol, 14, pol->GetPosition().x + 16, 316);
    EXPECT_EQ(pol->state, 1);
    Mouse(res, 17, res->GetPosition().x + 16, 316);
    Mouse(res, 14, res->GetPosition().x + 16, 316);
    EXPECT_EQ(res->state, 1);
    EXPECT_EQ(pol->state, 0);
    Tick(res);
    EXPECT_EQ(res->state, 1);  // stays down: no spring-back
    Mouse(res, 17, res->GetPosition().x + 16, 316);
    EXPECT_EQ(res->state, 0);  // pressing again raises it
    // A hold button held for 20 ticks: 0 calls in ticks 1-6, 1 per tick in
    // 7-13, 2 per tick from 14.
    h.pressed.clear();
    CGXBtn* hold = db.GetButton(7);
    CInput::_isLeftButton = 1;
    Mouse(hold, 17, hold->GetPosition().x + 16, 316);
    std::vector<int> perTick;
    for (int t = 1; t <= 20; ++t) {
        // The count is taken after the press, so calls made by the press itself are left out. The
        // clock is not moved in this loop, which means that the speeding up depends on the number
        // of tick events received, not on the timer's value.
        const size_t before = h.pressed.size();
        Tick(hold);
        perTick.push_back(static_cast<int>(h.pressed.size() - before));
    }
    EXPECT_EQ(perTick, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}));
    // Disabled while down: raised at the next tick.
    db.GetButton(7)->disabled = 1;
    // The mouse button still counts as held here, so it is the disabling that raises the button.
    Tick(hold);
    EXPECT_EQ(hold->state, 0);
    // Hide and disable.
    db.Disable(61);
    EXPECT_EQ(res->disabled, 1);
    // Frame 3 is the disabled face. HideAll below moves the button to x = -1000, the place where
    // unshown buttons wait.
    EXPECT_EQ(res->currentFrame, 3);
    db.HideAll();
    EXPECT_EQ(res->GetPosition().x, -1000);
}

TEST_F(ButtonFile, TutorialLocksAndRecordsPresses)
{
    Write("press = { id = BUTTON_ZOOM_IN background = round.bmp }\n");
    CGXScenarioInformation info;
    info.m_bTutorial = 1;
    // The global borrows the address of a local object, so it is set back to null at the end,
    // before info goes out of scope.
    gGlobal.m_pScenarioInfo = &info;
    StartGame();
    CGXButtonDB db("Config/t.txt");
    gpPlayer->tutorialLockedButtons.Append(6);
    // While the id is on the player's locked list, Enable leaves the button disabled. Once the
    // list is empty the same call works.
    db.GetButton(6)->disabled = 1;
    db.Enable(6);
    EXPECT_EQ(db.GetButton(6)->disabled, 1);
    gpPlayer->tutorialLockedButtons.RemoveAll();
    db.Enable(6);
    EXPECT_EQ(db.GetButton(6)->disabled, 0);
    // Presses the button without a mouse event; in a tutorial the id must then be found in the
    // player's record.
    db.GetButton(6)->ForceOnDown();
    EXPECT_EQ(gpPlayer->lastPressedButton, 6);
    gGlobal.m_pScenarioInfo = nullptr;
}

TEST_F(ButtonFile, SampleFileLoadsIntoTheInterface)
{
    CInterface root;
    {
        // The buttons enter themselves in the interface's list, so root has to exist before the
        // database and outlive it. The inner block ends the database early, and the check after it
        // shows that its buttons have left the list again.
        CGXButtonDB db("Config/buttons.txt");
        int count = 0;
        for (int id = 0; id < _BUTTON_NUMOF_; ++id)
            if (db.GetButton(id))
                ++count;
        // 0 to 95 and the position editor's six tools, each raising the others.
        EXPECT_EQ(count, 102);
        EXPECT_EQ(root.buttons.GetSize(), 102);
        EXPECT_EQ(db.GetButton(BUTTON_EDITOR_TERRAIN)->upList.GetSize(), 5);
        EXPECT_TRUE(db.GetButton(88)->IsLighted());
        EXPECT_TRUE(db.GetButton(10)->IsGeneric());
        EXPECT_EQ(db.GetButton(10)->shortcut, 13);
        EXPECT_EQ(db.GetButton(94)->shortcut, 255);
        EXPECT_EQ(db.GetButton(61)->upList.GetSize(), 3);
        EXPECT_EQ(db.GetButton(12)->shadow, 1);
        EXPECT_EQ(db.GetButton(0)->GetWidth(), 32);
        EXPECT_EQ(db.GetButton(88)->totalFrames, 4);
        EXPECT_STRNE(db.GetButton(0)->upperText, "");
        db.GetButton(0)->SetShowPos(CPoint(5, 500));
        db.Show(0);
        // Button 0 is 32 wide and placed at x = 5, so it covers columns 5 to 36 and x = 20 hits
        // it. A miss gives -1, because 0 is a valid id.
        EXPECT_EQ(root.GetButtonIDAt(20, 516), 0);
        EXPECT_EQ(root.GetButtonIDAt(300, 300), -1);
    }
    EXPECT_EQ(root.buttons.GetSize(), 0);
}

// Every button of the game's button file shows a picture, not a blank or
// one-coloured face: drawn as the player sees it, its picture changes a fair
// part of the bare face, in light ink with a dark rim and shaded edges.
TEST_F(ButtonFile, EveryButtonShowsAPicture)
{
    CInterface root;
    CGXButtonDB db("Config/buttons.txt");
    // Blackens the corner in which a button is drawn. Both drawings below start from the same
    // black, so pixels that neither of them covers compare as equal.
    auto clear = [](int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(x, y, 0);
    };
    int checked = 0;
    for (int id = 0; id < _BUTTON_NUMOF_; ++id) {
        CGXInterfaceBaseBtn* b = db.GetButton(id);
        // Generic buttons carry a caption instead of a picture, and the
        // town's buildings show the building itself.
        if (!b || b->IsGeneric() || !b->label)
            continue;
        const std::string face = b->GetFileName();
        if ((face.find("button area/") == std::string::npos && face.find("building.bmp") == std::string::npos))
            continue;
        // The name is looked up for the failure message and has no part in the checks.
        const char* name = "";
        for (const ButtonDef& def : ButtonDefs)
            if (def.id == id)
                name = def.name;
        SCOPED_TRACE(std::string("button ") + std::to_string(id) + " (" + name + ")");
        const int w = b->GetWidth(), h = b->GetHeight();
        ASSERT_GT(w, 0);
        clear(w, h);
        b->MoveTo(0, 0);
        b->Draw(0);
        std::vector<uint16_t> button;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                button.push_back(Pixel(x, y));
        // The bare face: the button's own picture without its label.
        clear(w, h);
        // The qualified call bypasses the button's own Draw and paints the sprite underneath,
        // without the label. What differs from the first drawing is therefore the label's work.
        b->CSprite::Draw(0);
        int changed = 0, light = 0, dark = 0;
        std::set<uint16_t> colours;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t c = button[static_cast<size_t>(y) * w + x];
                if (c == Pixel(x, y))
                    continue;
                ++changed;
                colours.insert(c);
                // A rough brightness from the RGB565 fields: red and green count double, blue
                // once. White gives 62 + 126 + 31 = 219 and black 0, so above 160 is light and
                // below 40 is dark.
                const int luma = ((c >> 11) & 31) * 2 + ((c >> 5) & 63) * 2 + (c & 31);
                light += luma > 160;
                dark += luma < 40;
            }
        // A face of 32 by 32 has 1024 pixels: more than 128 must change, with more than 25 of them
        // light and more than 25 dark.
        const int area = w * h;
        EXPECT_GT(changed, area / 8) << "the picture leaves the face almost bare";
        EXPECT_GT(light, area / 40) << "no light ink";
        EXPECT_GT(dark, area / 40) << "no dark rim";
        // A drawn picture shades its edges; a coloured block has a colour or two.
        EXPECT_GE(colours.size(), 6u) << "the picture is a block of one or two colours";
        ++checked;
    }
    // Guards the filters above: if they skipped nearly every button, the loop would pass without
    // having checked much.
    EXPECT_GT(checked, 80);
}

// A button reaching the screen's left edge by a column or two draws those
// columns, the same as the button's own picture shows them; one wholly left
// of the edge (where the buttons no panel shows wait) draws nothing.
TEST_F(ButtonFile, AButtonAtTheLeftEdgeDrawsWhatReachesTheScreen)
{
    CInterface root;
    CGXButtonDB db("Config/buttons.txt");
    CGXInterfaceBaseBtn* b = db.GetButton(0);
    ASSERT_TRUE(b && b->label);
    const int w = b->GetWidth(), h = b->GetHeight();
    ASSERT_GT(w, 4);
    // The fill is a colour that marks untouched pixels. The whole button is drawn over it too, so
    // its see-through pixels match in both pictures.
    auto clear = [&] {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(x, y, 0x1234);
    };
    clear();
    b->MoveTo(0, 0);
    b->Draw(0);
    std::vector<uint16_t> whole;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            whole.push_back(Pixel(x, y));
    // For a button 32 wide the first row puts it at x = -30, which leaves its last two columns on
    // the screen; at x = -32 none is left.
    struct Row {
        const char* why;
        int x;
        int columnsShown;
    } rows[] = {
        {"two columns reach the screen", 2 - w, 2},
        {"one pair of columns short of the screen", -w, 0},
        {"waiting off the screen", -1000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        clear();
        b->MoveTo(row.x, 0);
        b->Draw(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Screen column x shows button column w - columnsShown + x: with w = 32 and two
                // columns shown, columns 0 and 1 must equal 30 and 31 of the whole picture.
                // Everything to their right keeps the fill.
                const uint16_t want =
                    x < row.columnsShown ? whole[static_cast<size_t>(y) * w + (w - row.columnsShown + x)] : 0x1234;
                ASSERT_EQ(Pixel(x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST_F(ButtonFile, ARefusedFileLeavesNothingBehind)
{
    CInterface root;
    // The first block is valid, so a button already exists when the second is refused. The
    // destructor of an object whose constructor throws does not run, so the constructor itself has
    // to release that button and take it off the interface's list.
    Write("press = { id = BUTTON_ZOOM_IN }\npress = { id = BUTTON_NOTHING }\n");
    EXPECT_THROW(CGXButtonDB("Config/t.txt"), CFatalError);
    EXPECT_EQ(root.buttons.GetSize(), 0);
}

}  // namespace
}  // namespace uitest
