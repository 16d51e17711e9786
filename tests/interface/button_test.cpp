// The button widget: events, states, repeats; the tile-built text buttons.
#include <cstring>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceHooks.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

std::vector<int> gSounds;

// Appends a letter for each callback, so a test can check the order of the calls as well as their
// number. With the frame at (100, 100), the point (101, 101) used below is inside it, and (50, 50)
// and (10, 10) are outside.
class Probe : public CGXBtn {
public:
    // 4 frames of 5 x 10, hit-tested by the whole frame (the picture is
    // empty, so transparent).
    Probe() : CGXBtn(20, 10, 16)
    {
        MoveTo(100, 100);
        rectangleHit = 1;
    }
    void OnUp() override { calls += "U"; }
    void OnDown() override { calls += "D"; }
    std::string calls;
};

class ButtonTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        gSounds.clear();
        InterfaceHooks::SetPlaySound([](int slot) { gSounds.push_back(slot); });
    }
    // Passes on what Update returns: in these tests 3 means that the button took the event, 0 that
    // it did not.
    int Mouse(int type, int x, int y) { return Send(type, 0, x, y, [&](CGXInputEvent* e) { return b.Update(e); }); }
    int Key(int key) { return Send(_CGXEVT_KEYUP_, key, 0, 0, [&](CGXInputEvent* e) { return b.Update(e); }); }
    int Tick()
    {
        // A tick carries no mouse or key data and lives on the stack, so it does not go through
        // Send, which would delete it.
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return b.Update(&tick);
    }
    Probe b;
};

TEST_F(ButtonTest, EventTable)
{
    b.shortcut = 'k';
    b.SetSound(0);
    // The rows run in order on one button, and each starts from the state the row before it left,
    // so they cannot be reordered or removed singly. A press flips the state, and the release then
    // calls the callback for the new state. Frame 0 is up, 1 is over and 2 is down. Moving out
    // leaves the over frame showing, because a tick, not the move, takes it back. The fired column
    // is about the row's own event and does not accumulate.
    struct Row {
        const char* what;
        int type, key, x, y;
        int result, state, frame, fired;
        const char* calls;
    } rows[] = {
        {"move in shows over", 13, 0, 101, 101, 0, 0, 1, 0, ""},
        {"move out", 13, 0, 50, 50, 0, 0, 1, 0, ""},
        {"press inside lowers", 17, 0, 101, 101, 3, 1, 2, 0, ""},
        {"release inside fires OnDown", 14, 0, 101, 101, 3, 1, 2, 1, "D"},
        {"press again raises", 17, 0, 101, 101, 3, 0, 0, 0, "D"},
        {"release inside up fires OnUp", 14, 0, 101, 101, 3, 0, 0, 1, "DU"},
        {"press outside", 17, 0, 10, 10, 0, 0, 0, 0, "DU"},
        {"release outside", 14, 0, 10, 10, 0, 0, 0, 0, "DU"},
        {"double click inside", 19, 0, 101, 101, 3, 0, 0, 0, "DU"},
        {"shortcut lowers and fires", 21, 'k', 0, 0, 3, 1, 2, 1, "DUD"},
        {"shortcut raises and fires", 21, 'k', 0, 0, 3, 0, 0, 1, "DUDU"},
        {"other key", 21, 'j', 0, 0, 0, 0, 0, 0, "DUDU"},
        {"wheel", 12, 0, 101, 101, 0, 0, 0, 0, "DUDU"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Send(r.type, r.key, r.x, r.y, [&](CGXInputEvent* e) { return b.Update(e); }), r.result);
        EXPECT_EQ(b.state, r.state);
        EXPECT_EQ(b.currentFrame, r.frame);
        EXPECT_EQ(b.fired, r.fired);
        EXPECT_EQ(b.calls, r.calls);
    }
    // One sound for the press that lowered it, one for the press that raised it.
    EXPECT_EQ(gSounds, (std::vector<int>{0, 0}));
}

TEST_F(ButtonTest, AGameEventOnlyClearsWhatTheLastEventFired)
{
    // Owners read the flags right after each event: a game event handed on
    // after a press must leave them clear, and touch nothing else.
    for (int kind = 0; kind < 3; ++kind) {
        // Round 0 uses an enabled button, round 1 a disabled one and round 2 one moved off the
        // left of the screen. The button is shared by the rounds, so its state is put back by hand
        // first; otherwise the next press would raise it instead of lowering it.
        SCOPED_TRACE(kind);
        b.disabled = 0;
        b.MoveTo(100, 100);
        b.state = 0;
        b.SetUpFrame();
        EXPECT_EQ(Mouse(_CGXEVT_MOUSELBDOWN_, 101, 101), 3);
        EXPECT_EQ(Mouse(_CGXEVT_MOUSELBUP_, 101, 101), 3);
        EXPECT_EQ(b.fired, 1);
        // The release has set fired; repeatDue is set by hand so that both flags have something to
        // lose.
        b.repeatDue = 1;
        if (kind == 1)
            b.disabled = 1;
        if (kind == 2)
            b.MoveTo(-100, 100);
        const int state = b.state, frame = b.currentFrame;
        const std::string calls = b.calls;
        for (int type : {int{_CGXEVT_REFRESHWINDOWS_}, int{_CGXEVT_TIMER_MONTH_}, int{_CGXEVT_TICK_ANIMATIONS_}, 147}) {
            CGXGenericEvent e(type, ALLID);
            EXPECT_EQ(b.Update(&e), 0);
            EXPECT_EQ(b.fired, 0);
            EXPECT_EQ(b.repeatDue, 0);
            EXPECT_EQ(b.state, state);
            EXPECT_EQ(b.currentFrame, frame);
            EXPECT_EQ(b.calls, calls);
            // Both flags are raised again, or the next event type would find them clear already
            // and prove nothing.
            b.fired = b.repeatDue = 1;
        }
    }
}

TEST_F(ButtonTest, DisabledAndHiddenButtonsSwallowClicksOnly)
{
    for (int hidden = 0; hidden < 2; ++hidden) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        if (hidden) {
            b.disabled = 0;
            b.MoveTo(-1000, -1000);
        } else {
            b.disabled = 1;
        }
        // The hidden button sits at (-1000, -1000), so (-999, -999) is inside its frame. Clicks
        // there are still taken with 3, but neither the state nor the callbacks change, and moves
        // and the shortcut are passed by.
        const int x = hidden ? -999 : 101, y = hidden ? -999 : 101;
        EXPECT_EQ(Mouse(17, x, y), 3);
        EXPECT_EQ(Mouse(14, x, y), 3);
        EXPECT_EQ(Mouse(19, x, y), 3);
        EXPECT_EQ(Mouse(13, x, y), 0);
        EXPECT_EQ(Mouse(17, 50, 50), 0);
        b.shortcut = 'k';
        EXPECT_EQ(Key('k'), 0);
        EXPECT_EQ(b.state, 0);
        EXPECT_EQ(b.calls, "");
    }
    b.MoveTo(100, 100);
    b.disabled = 1;
    // Enable has to undo the picture as well as the flag, so the disabled frame is shown first.
    b.SetDisableFrame();
    b.Enable();
    EXPECT_EQ(b.disabled, 0);
    EXPECT_EQ(b.currentFrame, 0);
}

TEST_F(ButtonTest, PlusShortcutAlsoTakesEquals)
{
    // The rule works one way: a '+' button accepts both keys and either one toggles it, but a '-'
    // button does not answer to '='.
    b.shortcut = '+';
    EXPECT_EQ(Key('='), 3);
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(Key('+'), 3);
    EXPECT_EQ(b.state, 0);
    b.shortcut = '-';
    EXPECT_EQ(Key('='), 0);
}

TEST_F(ButtonTest, HeldButtonRepeatsAfter8Then4ThenEvery2Ticks)
{
    SetTicks(100);
    // Mouse hands the event straight to the button and does not touch the sampled mouse state,
    // which is what ticks look at. Without this line the first tick would raise the button.
    CInput::_isLeftButton = 1;
    Mouse(17, 101, 101);
    EXPECT_EQ(b.repeatDue, 1);
    std::vector<int> due;
    for (uint32_t t = 101; t <= 120; ++t) {
        SetTicks(t);
        Tick();
        if (b.repeatDue)
            due.push_back(static_cast<int>(t));
    }
    // Next repeat after tick 108, then 4 later, then every 2.
    EXPECT_EQ(due, (std::vector<int>{109, 114, 117, 120}));
    // A repeat is reported through repeatDue alone; neither callback has run while the button is
    // held.
    EXPECT_EQ(b.calls, "");
    // Released: a pop-up button rises at the next tick with OnUp.
    CInput::_isLeftButton = 0;
    Tick();
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.calls, "U");
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotFireAndTheTickRaises)
{
    CInput::_isLeftButton = 1;
    Mouse(17, 101, 101);
    CInput::_isLeftButton = 0;
    // A release outside is not taken, and the button stays down until a tick finds the mouse
    // button up.
    EXPECT_EQ(Mouse(14, 10, 10), 0);
    EXPECT_EQ(b.calls, "");
    EXPECT_EQ(b.state, 1);
    Tick();
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.calls, "U");
    // Over frame follows the sampled mouse at the tick.
    CInput::_ClippedPos = CPoint(101, 101);
    Tick();
    EXPECT_EQ(b.currentFrame, 1);
    CInput::_ClippedPos = CPoint(10, 10);
    Tick();
    EXPECT_EQ(b.currentFrame, 0);
}

TEST_F(ButtonTest, ToggleButtonStaysDownUntilPressedAgain)
{
    // With popsUp cleared the tick leaves the button down although the mouse button is not held,
    // and a second press is needed to raise it.
    b.popsUp = 0;
    Mouse(17, 101, 101);
    Mouse(14, 101, 101);
    Tick();
    EXPECT_EQ(b.state, 1);
    Mouse(17, 101, 101);
    Mouse(14, 101, 101);
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.calls, "DU");
}

TEST_F(ButtonTest, TextButtonFaces)
{
    CFont* font = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    const unsigned short red = CVideo::TrueToHigh(255, 0, 0);
    CGXBtn t("Go", font, 7, 'g', red, 0xFFFF);
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.shortcut, 'g');
    EXPECT_EQ(t.GetWidth(), font->Length("Go"));
    EXPECT_EQ(t.GetHeight(), font->GetCellHeight());
    EXPECT_EQ(t.totalFrames, 4);
}

// ---- tile-built buttons

TEST_F(ButtonTest, GenericButtonsPickTilesByFontHeightAndSizeByTextOrWidth)
{
    CFont* f14 = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    CFont* f20 = InterfaceFont("GFX/fonts/garamond20bold.bmp");
    EXPECT_EQ(CGXGenericButton::GetTiles(f14), &CGXGenericButton::_Small);
    EXPECT_EQ(CGXGenericButton::GetTiles(f20), &CGXGenericButton::_Large);
    // These fonts have just a cell height set, which is enough to pin the limit: 14 still takes
    // the small tiles, 15 the large ones.
    CFont fifteen;
    fifteen.cellHeight = 15;
    EXPECT_EQ(CGXGenericButton::GetTiles(&fifteen), &CGXGenericButton::_Large);
    CFont fourteen;
    fourteen.cellHeight = 14;
    EXPECT_EQ(CGXGenericButton::GetTiles(&fourteen), &CGXGenericButton::_Small);

    // A button is a left tile, a run of centre tiles and a right tile, which the sums below take
    // to be as wide as the left one. The image holds four faces side by side, while GetWidth gives
    // the width of one.
    const int lw = CGXGenericButton::_Small.left[0]->GetWidth();
    const int cw = CGXGenericButton::_Small.centre[0]->GetWidth();
    ASSERT_GT(cw, 0);
    // Narrower than one centre tile: one centre tile.
    CGXGenericButton narrow("i", f14, 0);
    EXPECT_EQ(narrow.GetWidth(), 2 * lw + cw);
    EXPECT_EQ(narrow.GetImage()->width, 4 * (2 * lw + cw));
    // A longer text: text width / cw + 1 tiles; a wider second text wins.
    const char* text = "Declare war";
    // A width of 0 asks for a size taken from the text. With a centre tile of 8, a text of 60
    // gives 60 / 8 + 1 = 8 tiles, and one of exactly 64 gives 9, so there is always some room to
    // spare.
    CGXGenericButton sized(text, f14, 0);
    EXPECT_EQ(sized.GetWidth(), 2 * lw + (f14->Length(text) / cw + 1) * cw);
    CGXGenericButton two("OK", "Cancel the whole thing", f14, 0);
    EXPECT_EQ(two.GetWidth(), 2 * lw + (f14->Length("Cancel the whole thing") / cw + 1) * cw);
    // A given width that is no whole number of tiles: exactly 4 x width.
    CGXGenericButton fixed("OK", f14, 2 * lw + 3 * cw + 5);
    EXPECT_EQ(fixed.GetImage()->width, 4 * (2 * lw + 3 * cw + 5));
    EXPECT_EQ(fixed.GetWidth(), 2 * lw + 3 * cw + 5);
    EXPECT_EQ(fixed.popsUp, 1);
    // The positioned form centres on -x.
    CGXGenericButton centred("OK", 42, -300, 50, 0, CVideo::pBackBuffer);
    EXPECT_EQ(centred.id, 42);
    EXPECT_EQ(centred.GetPosition().x, 300 - centred.GetWidth() / 2);
    EXPECT_EQ(centred.GetPosition().y, 50);
    // Corners of the faces stay transparent.
    unsigned char* p = sized.GetImage()->Lock(0, 0);
    uint16_t corner;
    std::memcpy(&corner, p, 2);
    sized.GetImage()->Unlock();
    EXPECT_EQ(corner, 0x07E0);
}

// ---- the BACK button

TEST_F(ButtonTest, BackButtonIsDownAfterEveryPressOrEscape)
{
    CGXBackButton back("Back", InterfaceFont("GFX/fonts/garamond14bold.bmp"), 0);
    EXPECT_EQ(back.shortcut, 14);
    back.MoveTo(100, 100);
    const int x = 100 + back.GetWidth() / 2, y = 100 + back.GetHeight() / 2;
    auto send = [&](int type, int key, int px, int py) {
        return Send(type, key, px, py, [&](CGXInputEvent* e) { return back.Update(e); });
    };
    CInput::_ClippedPos = CPoint(10, 10);
    // The rows build on each other. Unlike the plain button, a second press or Escape keeps this
    // one down instead of toggling it; the tick is what raises it. In the Escape rows 21 is the
    // event type and 14 the key, though 14 as a type is a release.
    struct Step {
        const char* what;
        int type, key, x, y;
        int result;
        bool down;
    } steps[] = {
        {"press", 17, 0, x, y, 3, true},
        {"a second press before the spring-back", 17, 0, x, y, 3, true},
        {"release", 14, 0, x, y, 3, true},
        {"tick, mouse button no longer held", 24, 0, 0, 0, 0, false},
        {"Escape", 21, 14, 0, 0, 3, true},
        {"Escape again", 21, 14, 0, 0, 3, true},
        {"another key", 21, 'x', 0, 0, 0, true},
        {"press elsewhere", 17, 0, 10, 10, 0, true},
    };
    for (const Step& s : steps) {
        int r;
        if (s.type == 24) {
            CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
            r = back.Update(&tick);
        } else {
            r = send(s.type, s.key, s.x, s.y);
        }
        EXPECT_EQ(r, s.result) << s.what;
        EXPECT_EQ(back.isDown(), s.down) << s.what;
    }
    // A hidden button takes neither.
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    // The earlier steps left the button down. This tick raises it, so that the last check shows
    // that the Escape on the hidden button did nothing.
    back.Update(&tick);
    back.MoveTo(-1000, -1000);
    EXPECT_EQ(send(21, 14, 0, 0), 0);
    EXPECT_FALSE(back.isDown());
}

}  // namespace
}  // namespace uitest

