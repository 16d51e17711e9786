// Input sampling and the game's key codes.
#include "InterfaceFixture.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "interface/InterfaceHooks.h"
#include "session/EventTypes.h"
#include "session/Timer.h"

namespace uitest {
namespace {

// Feeds raw key, button, wheel and cursor input into CInput and checks the events that come out,
// which the fixture gathers in posted. CInput keeps its flags and last cursor sample in statics,
// so a test's steps build on one another, and posted is cleared between steps to count just the
// new events. Polled input goes through a cursor function the test installs, with gCursor as its
// answer. Two tests also take the clock away, since button presses depend on it.
CPoint gCursor;
bool CursorAt(CPoint* p)
{
    *p = gCursor;
    return true;
}

// Never reset, so it sums the toggles over the whole table of keys.
int gToggles = 0;
int CountToggle(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_TOGGLE_CONSOLE_)
        ++gToggles;
    return 3;
}

using InputEvents = InterfaceTest;

TEST_F(InputEvents, SpecialKeysBecomeGameKeyCodes)
{
    // Two rules show in the function keys: without Shift the code is 367 - vk (112 gives 255, 121
    // gives 246), with Shift it is vk + 144 (112 gives 256, 121 gives 265). Key 122 gives 266
    // either way. Codes are not unique: 33 and Shift with 116 both give 260, and 9 shares 267 with
    // Shift and 123.
    struct Row {
        int vk;
        bool shift;
        int code;  // 0: no event
    } rows[] = {
        {38, false, 1},    {40, false, 2},    {37, false, 3},    {39, false, 4},    {46, false, 7},
        {27, false, 14},   {36, false, 16},   {35, false, 17},   {19, false, 19},   {220, false, -89},
        {33, false, 260},  {34, false, 261},  {9, false, 267},   {112, false, 255}, {114, false, 253},
        {121, false, 246}, {112, true, 256},  {114, true, 258},  {116, true, 260},  {117, true, 261},
        {121, true, 265},  {122, false, 266}, {122, true, 266},  {123, true, 267},  {123, false, 0},
        {65, false, 0},    {16, false, 0},    {17, false, 0},
    };
    InterfaceHooks::SetConsole(CountToggle);
    for (const Row& r : rows) {
        posted.clear();
        // Set for each row, because the keys in the table include Shift itself (16) and an earlier
        // row must not decide the code of a later one.
        CInput::_isShift = r.shift;
        CInput::SetSpecialKeys(r.vk, 7);
        SCOPED_TRACE(testing::Message() << "vk " << r.vk << " shift " << r.shift);
        if (r.code == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            // ASSERT rather than EXPECT, as posted[0] is read next and must exist.
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].type, _CGXEVT_KEYUP_);
            EXPECT_EQ(posted[0].key, r.code);
            EXPECT_EQ(posted[0].extra, 7);
        }
    }
    EXPECT_EQ(gToggles, 1);  // F12 without Shift, handed to the console only
}

TEST_F(InputEvents, CharactersAndModifiers)
{
    // Of the five characters just 'a' and 13 get through. The value -89 is the code SetSpecialKeys
    // posts for key 220, so letting it pass here too would report one key press twice.
    CInput::GenerateKeyboardEvent('a', 1);
    CInput::GenerateKeyboardEvent(9, 0);    // Tab comes as a special key
    CInput::GenerateKeyboardEvent(17, 0);
    CInput::GenerateKeyboardEvent(-89, 0);
    CInput::GenerateKeyboardEvent(13, 0);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].key, 'a');
    EXPECT_EQ(posted[1].key, 13);
    posted.clear();
    // The modifiers change flags and post nothing; their state is read from _isShift and
    // _isControl.
    CInput::SetSpecialKeys(16, 0);
    CInput::SetSpecialKeys(17, 0);
    EXPECT_EQ(CInput::_isShift, 1);
    EXPECT_EQ(CInput::_isControl, 1);
    CInput::SetUpKeys(16, 0);
    CInput::SetUpKeys(17, 0);
    EXPECT_EQ(CInput::_isShift, 0);
    EXPECT_EQ(CInput::_isControl, 0);
    EXPECT_TRUE(posted.empty());
}

TEST_F(InputEvents, MouseSampling)
{
    CInput::SetCursorSource(CursorAt);
    gCursor = CPoint(10, 20);
    CInput::Update();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, _CGXEVT_MOUSEMOVE_);
    EXPECT_EQ(posted[0].x, 10);
    posted.clear();
    // The cursor still stands at (10, 20), the point already sampled.
    CInput::Update();  // no motion, no event
    EXPECT_TRUE(posted.empty());
    // Held: once per frame.
    CInput::LeftButtonDown(10, 20, 1);
    posted.clear();
    CInput::Update();
    CInput::Update();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].type, _CGXEVT_MOUSELBHELD_);
    // Ends the hold first; otherwise the next Update would post a held event beside the move and
    // the count of one would fail.
    CInput::LeftButtonUp(10, 20, 0);
    posted.clear();
    // Off the back buffer: the move is unclamped, the position clamped.
    gCursor = CPoint(900, 700);
    SetTicks(44);
    CInput::Update();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].x, 900);
    EXPECT_EQ(posted[0].y, 700);
    EXPECT_EQ(CInput::MousePosition().x, kWidth - 1);
    EXPECT_EQ(CInput::MousePosition().y, kHeight - 1);
    EXPECT_EQ(CInput::_LastMoved, 44);
    // 900 - 10: the motion is taken from the unclamped sample. With the clamped position it would
    // be kWidth - 1 - 10.
    EXPECT_EQ(CInput::MouseRelative().x, 890);
    // Left of and above the window: 0.
    gCursor = CPoint(-5, -9);
    posted.clear();
    CInput::Update();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].x, 0);
    EXPECT_EQ(posted[0].y, 0);
}

TEST_F(InputEvents, DoubleClickGivesDownUpDoubleUp)
{
    CInput::LeftButtonDown(5, 6, 1);
    CInput::LeftButtonUp(5, 6, 0);
    CInput::LeftDoubleClick(5, 6, 1);
    // The up that follows still posts its event although the hold flag is 0, so the release does
    // not depend on that flag.
    EXPECT_EQ(CInput::LeftButtonHold(), 0);  // the double click leaves the flag
    CInput::LeftButtonUp(5, 6, 0);
    std::vector<int> types;
    for (const Posted& p : posted)
        types.push_back(p.type);
    // In order: down 17, up 14, double click 19, up 14. The second press arrives as a double click
    // in place of a second down.
    EXPECT_EQ(types, (std::vector<int>{17, 14, 19, 14}));
    // The right button makes an event only when it comes up.
    posted.clear();
    CInput::RightButtonDown();
    EXPECT_EQ(CInput::RightButtonHold(), 1);
    EXPECT_TRUE(posted.empty());
    CInput::RightButtonUp(1, 2, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, 15);
    posted.clear();
    CInput::Wheel(120, 3, 4);
    CInput::Wheel(-120, 3, 4);
    // A wheel motion of 0 still posts an event, with extra 0.
    CInput::Wheel(0, 3, 4);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].extra, 1);
    EXPECT_EQ(posted[1].extra, -1);
    EXPECT_EQ(posted[2].extra, 0);
    EXPECT_EQ(posted[0].type, 12);
}

TEST_F(InputEvents, TheMiddleButtonDragIsMeasuredFromWhereItWentDownUpToTheReach)
{
    CInput::SetCursorSource(CursorAt);
    gCursor = CPoint(300, 200);
    CInput::Update();
    posted.clear();
    CInput::MiddleButtonDown(300, 200);
    EXPECT_EQ(CInput::_isMiddle, 1);
    EXPECT_TRUE(posted.empty());  // no event of its own
    // Offsets are cursor minus (300, 200), each axis held within -100 to 100. For (400, 99) that
    // is 100 and -101, which becomes -100; for (900, 700) it is 600 and 500, both cut to 100.
    struct Case {
        CPoint cursor;
        CPoint rel;
    } cases[] = {
        {CPoint(300, 200), CPoint(0, 0)},
        {CPoint(340, 150), CPoint(40, -50)},
        {CPoint(400, 99), CPoint(100, -100)},
        {CPoint(900, 700), CPoint(100, 100)},  // limited to the reach
        {CPoint(-50, 200), CPoint(-100, 0)},   // the sample stops at 0
    };
    for (const Case& c : cases) {
        gCursor = c.cursor;
        CInput::Update();
        EXPECT_EQ(CInput::_MiddleRel.x, c.rel.x) << c.cursor.x;
        EXPECT_EQ(CInput::_MiddleRel.y, c.rel.y) << c.cursor.y;
    }
    CInput::MiddleButtonUp();
    EXPECT_EQ(CInput::_isMiddle, 0);
    EXPECT_EQ(CInput::_MiddleRel.x, 0);
    // Motion after the release must not bring the offset back, so the cursor is moved far from the
    // old origin before sampling.
    gCursor = CPoint(500, 500);
    CInput::Update();
    EXPECT_EQ(CInput::_MiddleRel.x, 0);
    // Before the clock exists the button is not taken.
    KillTimer();
    CInput::MiddleButtonDown(5, 6);
    EXPECT_EQ(CInput::_isMiddle, 0);
    // Puts the clock back once the check is done, so what runs afterwards does not find it
    // missing.
    InitTimer(15);
}

TEST_F(InputEvents, NoMouseEventsBeforeTheClockExists)
{
    KillTimer();
    CInput::LeftButtonDown(5, 6, 1);
    EXPECT_TRUE(posted.empty());
    // The press is dropped as a whole: no event and no hold flag, so no held events can follow
    // from it.
    EXPECT_EQ(CInput::LeftButtonHold(), 0);
    InitTimer(15);
}

}  // namespace
}  // namespace uitest
