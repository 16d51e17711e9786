// The event message window: pages of ten lines, the scroll, the page
// arrows at the ends, the goto and close buttons and their places, Return,
// and its opening through the message gateway for the event-window kind.
#include <gtest/gtest.h>

#include <string>

#include "InterfaceFixture.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/ListBox.h"
#include "session/EventTypes.h"
#include "session/MessageHandler.h"
#include "sprites/GameMapBase.h"
#include "windows/EventMessage.h"
#include "world/GameMap.h"

namespace {

// Feeds hand-made mouse, key and tick events into a message window's Update and reads back its
// page, its buttons and its answers. The fixture gives a test a fresh interface root and a map
// hook with known province centres, and puts both back afterwards. Clicks are written as points of
// the window's picture and moved to screen points by adding the window's own position. The scroll
// starts closed, so a test has to open it before the page arrows answer. Body texts are generated
// with one line break per line, so a count of 0 gives an empty body.
std::string Lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class EventMessage : public uitest::InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        new CInterface;
        saved = CGameMap::hooks;
        // Province 12 gets the centre (1200, 120), which the goto test later expects as the map's
        // focus.
        CGameMap::hooks.getCenterPoint = [](int id) { return CPoint(100 * id, 10 * id); };
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test, so the saved set must return or later tests
        // would see the made-up centres.
        CGameMap::hooks = saved;
        delete gpInterface;
        gpInterface = nullptr;
        InterfaceTest::TearDown();
    }
    static int Feed(CEventMessage& w, int type, int key = 0, int x = 0, int y = 0)
    {
        return Send(type, key, x, y, [&](CGXEvent* e) { return w.Update(e); });
    }
    // A click at a point of the window's picture.
    static int ClickAt(CEventMessage& w, int px, int py)
    {
        // The press's answer is dropped; callers judge the click by what the release returns.
        Feed(w, _CGXEVT_MOUSELBDOWN_, 0, w.x + px, w.y + py);
        return Feed(w, _CGXEVT_MOUSELBUP_, 0, w.x + px, w.y + py);
    }
    static void OpenScroll(CEventMessage& w) { ClickAt(w, 42 + 138, 123 + 20); }
    // Picture point (216, 239); the previous arrow is hit at (154, 239), on the same height.
    static void NextPage(CEventMessage& w) { ClickAt(w, 204 + 12, 229 + 10); }
    static void PreviousPage(CEventMessage& w) { ClickAt(w, 142 + 12, 229 + 10); }
    GameMapHooks saved;
};

TEST_F(EventMessage, TheBodyIsCutIntoPagesOfTenLines)
{
    const struct {
        const char* why;
        int lines, lastPage;
    } cases[] = {
        {"an empty body", 0, 0},
        {"exactly ten lines: one page", 10, 0},
        {"eleven lines: two pages", 11, 1},
        {"twenty lines", 20, 1},
        {"twenty-one lines", 21, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CEventMessage w("Title", "Sub", Lines(c.lines).c_str(), 0);
        // The line break that ends the last line adds no empty line: ten lines give a size of 10,
        // not 11.
        EXPECT_EQ(static_cast<int>(w.body->GetSize()), c.lines);
        // lastPage counts from zero: 10 lines give 0, 11 give 1 and 21 give 2.
        EXPECT_EQ(w.lastPage, c.lastPage);
        EXPECT_EQ(w.page, 0);
        EXPECT_EQ(w.scrollClosed, 1);
    }
}

TEST_F(EventMessage, TheArrowsTurnPagesButNotPastEitherEnd)
{
    CEventMessage w("Title", "Sub", Lines(11).c_str(), 0);
    NextPage(w);
    EXPECT_EQ(w.page, 0) << "the arrows take nothing while the scroll is closed";
    OpenScroll(w);
    EXPECT_EQ(w.scrollClosed, 0);
    PreviousPage(w);
    EXPECT_EQ(w.page, 0) << "previous on the first page keeps it";
    NextPage(w);
    EXPECT_EQ(w.page, 1);
    NextPage(w);
    EXPECT_EQ(w.page, 1) << "next on the last page keeps it";
    PreviousPage(w);
    EXPECT_EQ(w.page, 0);
}

TEST_F(EventMessage, ASinglePageHasNoArrowsAndItsScrollPlaceStaysLive)
{
    for (int lines : {10, 0}) {
        SCOPED_TRACE(lines);
        CEventMessage w("Title", "Sub", Lines(lines).c_str(), 0);
        OpenScroll(w);
        EXPECT_EQ(w.scrollClosed, 0);
        NextPage(w);
        EXPECT_EQ(w.page, 0);
        // The scroll is already open here, so this second click tests the place itself, not the
        // opening.
        EXPECT_NE(ClickAt(w, 42 + 138, 123 + 20), 0) << "the scroll's place prints the page again";
        EXPECT_EQ(w.Draw(0), 0);
    }
}

TEST_F(EventMessage, AProvinceGivesAGotoButtonThatCentresTheMapAndKeepsTheWindow)
{
    CEventMessage none("Title", "Sub", "Body", 0);
    EXPECT_EQ(none.gotoButton, nullptr);
    Feed(none, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(none.closeButton->GetPosition().x, none.x + 180 - none.closeButton->GetWidth() / 2)
        << "without goto the close button is centred";

    CEventMessage w("Title", "Sub", "Body", 12);
    ASSERT_NE(w.gotoButton, nullptr);
    Feed(w, _CGXEVT_TIMER_TICK_LOOP_);
    EXPECT_EQ(w.closeButton->GetPosition().x, w.x + 190);
    // The goto button ends at 170 and the close button starts at 190, which leaves 20 pixels
    // around the centre at 180.
    EXPECT_EQ(w.gotoButton->GetPosition().x + w.gotoButton->GetWidth(), w.x + 170);
    // Starts the focus far from province 12, so the check below cannot pass on a focus that did
    // not move.
    CGameMapBase::SetFocus(5000, 2000);
    // Buttons report screen positions while ClickAt adds the window's origin, so the origin is
    // taken off first.
    const CPoint at(w.gotoButton->GetPosition().x - w.x + w.gotoButton->GetWidth() / 2,
                    w.gotoButton->GetPosition().y - w.y + w.gotoButton->GetHeight() / 2);
    EXPECT_EQ(ClickAt(w, at.x, at.y), 3) << "the window stays open";
    EXPECT_EQ(CGameMapBase::nFocusX, 1200);
    EXPECT_EQ(CGameMapBase::nFocusY, 120);
}

TEST_F(EventMessage, ReturnAndTheCloseButtonCloseTheWindow)
{
    CEventMessage w("Title", "Sub", "Body", 3);
    EXPECT_EQ(Feed(w, _CGXEVT_KEYUP_, 13), 1);
    CEventMessage v("Title", "Sub", "Body", 0);
    Feed(v, _CGXEVT_TIMER_TICK_LOOP_);
    const CPoint at(v.closeButton->GetPosition().x - v.x + v.closeButton->GetWidth() / 2,
                    v.closeButton->GetPosition().y - v.y + v.closeButton->GetHeight() / 2);
    EXPECT_EQ(ClickAt(v, at.x, at.y), 1);
}

TEST_F(EventMessage, TheGatewayOpensItForTheEventWindowKindWithTheTextsAsGiven)
{
    constexpr MessageType kType = 5;
    CMessageHandler::Row& row = CMessageHandler::_MessType[kType];
    const int32_t kind = row.kind;
    // The row belongs to a static table, so its kind is changed for one message and put back
    // before an assertion can leave the test.
    row.kind = CMessageHandler::kEvent;
    const size_t before = gpInterface->windows.GetSize();
    gMessageHandler.ShowMessage(kType, 1, "The %s title", "A sub-text", Lines(3).c_str(), 44);
    row.kind = kind;
    ASSERT_EQ(gpInterface->windows.GetSize(), before + 1);
    auto* w = dynamic_cast<CEventMessage*>(*gpInterface->windows.Last());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title, "The %s title") << "the texts are not formats";
    EXPECT_EQ(w->province, 44);
    EXPECT_EQ(w->body->GetSize(), 3u);
    delete w;
    EXPECT_EQ(gpInterface->windows.GetSize(), before) << "the window leaves the list when deleted";
}

}  // namespace
