// The hint overlays and their list: expiry by date and by tick, the event
// that clears a step's hints, blips, dots, message boxes and countdowns; the
// hint arrows' placements and directions.
#include <gtest/gtest.h>

#include <memory>

#include "PlayerFixture.h"
#include "foundation/Math.h"
#include "interface/ButtonDB.h"
#include "interface/MessageBoxes.h"
#include "map/ShowDots.h"
#include "session/EventClasses.h"
#include "session/Timer.h"
#include "sprites/GameMapBase.h"
#include "sprites/PlayerInfo.h"
#include "windows/HintOverlays.h"

namespace {

using playertest::PlayerTest;

// Event types go to UpdateAll as plain numbers: this one makes the list drop dots, messages and
// arrows, while the next is an ordinary update on which overlays check whether they have run out.
constexpr int kClearHints = 196;
constexpr int kTickLoop = 24;

// Every test starts on day 10 of month 3, 1500, with the game tick at 1000 and the animation ticks
// at 0. These are three separate clocks: date limits follow the first, blips the second and the
// countdown timer the third, so a test moves just the one it is about.
class Overlays : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        CMath::Init();
        gpTimer->SetDate(CDate(10, 3, 1500));
        gpTimer->m_nGameTicks = 1000;
        SetTicks(0);
        CPlayerInfoList::Init();
    }
    // The map's zoom, position and window are statics that outlive a test, so they are set back
    // here; a zoom of 2 left by an arrow test could otherwise shift placements in a later one. The
    // list is taken down before the base fixture.
    void TearDown() override
    {
        CPlayerInfoList::Kill();
        CGameMapBase::nZoomLevel = 0;
        CGameMapBase::nWorldX = 8816;
        CGameMapBase::nWorldY = 2600;
        CGameMapBase::MapWindow = CRect(0, 0, 800, 600);
        PlayerTest::TearDown();
    }
    // One update of the whole list by an event of the type.
    static int UpdateAll(int type)
    {
        CGXGenericEvent e(type, ALLID);
        return gpPlayerInfo->Update(&e);
    }
    static int Count() { return gpPlayerInfo->GetSize(); }
    // Moving the date removes nothing by itself: an overlay past its limit stays in the list until
    // the next UpdateAll. Months have 30 days here, so 60 days are exactly two months.
    static void AdvanceDays(int days)
    {
        CDate d = gpTimer->GetDate();
        d.AddDays(days);
        gpTimer->SetDate(d);
    }
};

TEST_F(Overlays, ADurationWithoutADayEndsAfterItsDateOneWithADayNever)
{
    // The date passed in is a duration added to today: 10/3/1500 plus two months gives 10/5/1500.
    // A non-zero day part, as in the second dot, switches the limit off instead of adding five
    // days.
    auto* timed = new CPlayerInfoMiniMap(kOwn, CDate(0, 2, 0));
    auto* endless = new CPlayerInfoMiniMap(kOwn, CDate(5, 2, 0));
    gpPlayerInfo->Add(timed);
    gpPlayerInfo->Add(endless);
    EXPECT_EQ(timed->expiry, CDate(10, 5, 1500));
    EXPECT_EQ(endless->expiry, CPlayerInfo::kNoDateLimit);
    AdvanceDays(60);  // exactly the expiry date: not yet after it
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 2);
    AdvanceDays(1);
    UpdateAll(kTickLoop);
    // This one asserts, because the line after it dereferences the first entry and an empty list
    // has none.
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(*gpPlayerInfo->Begin(), endless);
    AdvanceDays(12 * 30 * 300);  // to the calendar's last day
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 1);
}

TEST_F(Overlays, AMessageBoxLastsItsMonthsOnlyWithFlagZero)
{
    // Both boxes ask for three months. With flag 0 the months are added, giving 10/6/1500; with
    // flag 1 they are ignored and the expiry is today's date.
    CPlayerInfoMessage* months = CPlayerInfoMessage::AddMessageBox("three months", 3, 0);
    CPlayerInfoMessage* today = CPlayerInfoMessage::AddMessageBox("today only", 3, 1);
    ASSERT_NE(months, nullptr);
    ASSERT_NE(today, nullptr);
    EXPECT_STREQ(months->GetName(), "info-message");
    // The box is the overlay's alone: not in the interface's windows.
    for (CDrawable* w : gpInterface->windows)
        EXPECT_NE(w, months->box);
    EXPECT_EQ(months->expiry, CDate(10, 6, 1500));
    EXPECT_EQ(today->expiry, CDate(10, 3, 1500));
    EXPECT_EQ(UpdateAll(kTickLoop), 0);
    EXPECT_EQ(Count(), 2);
    AdvanceDays(1);
    UpdateAll(kTickLoop);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(*gpPlayerInfo->Begin(), months);
    // One day has already passed, so this makes 90 days, or three 30-day months: the expiry date
    // itself, on which the box still stands. The day after removes it.
    AdvanceDays(89);
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 1);
    AdvanceDays(1);
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Overlays, TheListNeverTakesAnEventEvenWhenItsBoxIsClosed)
{
    CPlayerInfoMessage* box = CPlayerInfoMessage::AddMessageBox("click me", 3, 0);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->box->ok, nullptr);
    // The place and size of the button are copied before the click, since the button release
    // removes the overlay and its box can no longer be asked afterwards.
    const CPoint ok = box->box->ok->position;
    const int w = box->box->ok->GetWidth(), h = box->box->ok->GetHeight();
    // The press and the release both go to the middle of the button, through the list's Update and
    // not straight to the box, so the answers checked below are the list's own.
    const int down = Send(_CGXEVT_MOUSELBDOWN_, 0, ok.x + w / 2, ok.y + h / 2,
                          [](CGXEvent* e) { return gpPlayerInfo->Update(e); });
    const int up = Send(_CGXEVT_MOUSELBUP_, 0, ok.x + w / 2, ok.y + h / 2,
                        [](CGXEvent* e) { return gpPlayerInfo->Update(e); });
    EXPECT_EQ(down, 0);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(Count(), 0) << "the OK button closed the box and the overlay went with it";
}

TEST_F(Overlays, ATimerCountsDownInAnimationTicksAndEndsAtItsEnd)
{
    // Seconds left are the remaining ticks divided by 70, truncated. At tick 1, 2099 / 70 gives
    // 29; at 2030, 70 / 70 gives 1; at 2031, 69 / 70 gives 0. The timer still runs on for those
    // last 69 ticks and reports its end at 30 * 70 = 2100. Past the end the seconds stay at 0 and
    // do not go negative.
    struct Case {
        uint32_t ticks;
        int secondsLeft;
        int update;
    } cases[] = {{0, 30, 0}, {1, 29, 0}, {2030, 1, 0}, {2031, 0, 0}, {2099, 0, 0}, {2100, 0, 1}, {5000, 0, 1}};
    // The timer stays out of the list, so the answer of its own Update can be read: 0 while it
    // runs, 1 once it is over.
    CPlayerInfoTimer timer(30, "countdown");
    EXPECT_STREQ(timer.GetText(), "countdown");
    CGXGenericEvent e(kTickLoop, ALLID);
    for (const Case& c : cases) {
        SetTicks(c.ticks);
        EXPECT_EQ(timer.GetSecondsLeft(), c.secondsLeft) << c.ticks << " ticks";
        EXPECT_EQ(timer.Update(&e), c.update) << c.ticks << " ticks";
    }
    // Game time standing still does not hold the countdown.
    gpTimer->m_nGameTicks = 0;
    EXPECT_EQ(timer.Update(&e), 1);
}

TEST_F(Overlays, TheClearingEventTakesDotsMessagesAndArrowsButNoBlipOrTimer)
{
    // The order of adding matters to the checks at the end: the blip and the timer go in first and
    // are expected as the first and second entries once the other three are gone.
    CPlayerInfoBlip::AddBlip(kOwn, 0);
    CPlayerInfoTimer::AddLog(30, nullptr);
    gpPlayerInfo->Add(new CPlayerInfoMiniMap(kOwn, CDate(5, 0, 0)));
    CPlayerInfoMessage::AddMessageBox("a hint", 3, 0);
    CPlayerInfoArrow::AddArrow(kOwn, 3, 0);
    ASSERT_EQ(Count(), 5);
    UpdateAll(kClearHints);
    ASSERT_EQ(Count(), 2);
    EXPECT_NE(dynamic_cast<CPlayerInfoBlip*>(*gpPlayerInfo->Begin()), nullptr);
    EXPECT_NE(dynamic_cast<CPlayerInfoTimer*>(*gpPlayerInfo->Begin().Next()), nullptr);
}

TEST_F(Overlays, ADotTakesTheHintModeAndGivesBackTheModeItFound)
{
    CShowDots* dots = player->GetShowDots();
    ASSERT_NE(dots, nullptr);
    dots->SetMode(CShowDots::kModeWar);
    // The dots in this test are not added to the list, so the test deletes them itself and
    // controls the order in which they go.
    auto* dot = new CPlayerInfoMiniMap(kOwn, CDate(5, 0, 0));
    EXPECT_STREQ(dot->GetName(), "info-dot");
    EXPECT_EQ(dots->GetMode(), CShowDots::kModeHint);
    CPlayerInfoMiniMap::AddProvince(kForeign);
    EXPECT_EQ(dots->GetDots().GetSize(), 2);
    // A second dot made while the first holds the mode saves the hint mode
    // and, going first, leaves the mode alone.
    auto* second = new CPlayerInfoMiniMap(kForeign, CDate(5, 0, 0));
    // Its destructor puts back the mode found when it was made, which was the hint mode, so the
    // first dot's hold on the map is not disturbed.
    delete second;
    EXPECT_EQ(dots->GetMode(), CShowDots::kModeHint);
    delete dot;
    EXPECT_EQ(dots->GetMode(), CShowDots::kModeWar);
}

TEST_F(Overlays, BlipRingsStartAsAFadeEndByTicksAndRedden)
{
    CPlayerInfoBlip* endless = CPlayerInfoBlip::AddBlip(kOwn, 0);
    CPlayerInfoBlip* two = CPlayerInfoBlip::AddBlip(kOwn, 2);
    // Ring i starts at 255 * (10 - i) / 10, truncated: ring 1 at 229.5 becomes 229 and ring 9 at
    // 25.5 becomes 25.
    const int32_t start[CPlayerInfoBlip::kRings] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25};
    for (int i = 0; i < CPlayerInfoBlip::kRings; ++i)
        EXPECT_EQ(endless->level[i], start[i]) << "ring " << i;
    // Two seconds at 70 game ticks each. The blip is gone on reaching tick 1140 itself, unlike a
    // date limit, whose last day still counts.
    EXPECT_EQ(two->endTick, 1000 + 140);
    EXPECT_EQ(two->dateMode, 0);
    gpTimer->m_nGameTicks += 139;
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 2);
    gpTimer->m_nGameTicks += 1;
    UpdateAll(kTickLoop);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(*gpPlayerInfo->Begin(), endless);

    // Drawn over white at (100, 100): ring 0 (level 255) leaves its pixels,
    // ring 1 reddens them, the inner 8 x 8 stay.
    SetBackBuffer(kWidth, kHeight, 0xFFFF);
    endless->x = 100;
    endless->y = 100;
    // With the last tick set to now, no time has passed for the first drawing, so the rings are
    // drawn at their starting levels.
    endless->lastTicks = gpTimer->m_nGameTicks;
    endless->Draw(0);
    EXPECT_EQ(Pixel(95, 95), 0xFFFF) << "ring 0";
    const uint16_t ring1 = Pixel(94, 94);
    // Pixels are 16-bit with 5 bits of red, 6 of green and 5 of blue, hence the shifts and the
    // full values 31, 63 and 31.
    EXPECT_EQ(ring1 >> 11, 31) << "red stays";
    EXPECT_LT((ring1 >> 5) & 63, 63) << "green fades";
    EXPECT_LT(ring1 & 31, 31) << "blue fades";
    // Around (100, 100) the untouched square runs from 96 to 103. Ring i lies outside it at 95 - i
    // on the near side and 104 + i on the far side, so ring 9 ends at 113.
    EXPECT_EQ(Pixel(96, 96), 0xFFFF) << "inside the band";
    EXPECT_EQ(Pixel(103, 103), 0xFFFF) << "inside the band";
    EXPECT_NE(Pixel(113, 113), 0xFFFF) << "ring 9's far corner";
    EXPECT_EQ(Pixel(114, 114), 0xFFFF) << "outside";
    // The wave moves 4 levels a game tick and wraps past 255.
    gpTimer->m_nGameTicks += 10;
    endless->Draw(0);
    // Ten ticks add 40 levels. Ring 0 reaches 295 and wraps by 255, not 256, to 40; ring 9 simply
    // goes from 25 to 65.
    EXPECT_EQ(endless->level[0], 40);
    EXPECT_EQ(endless->level[9], 65);
}

// ---- arrows -------------------------------------------------------------------

TEST_F(Overlays, ArrowDirectionsInSinglePrecision)
{
    // Angles run clockwise from up, and y grows downwards. The diagonals' 44 truncated degrees are
    // measured from the horizontal, giving 90 - 44 = 46 up-right, 90 + 44 = 134 down-right, 270 -
    // 44 = 226 down-left and 270 + 44 = 314 up-left. The steep case has 89 such degrees, hence 90
    // - 89 = 1.
    struct Case {
        const char* what;
        float dx, dy;
        int angle;
    } cases[] = {
        {"right", 200, 0, 90},
        {"left", -100, 0, 270},
        {"up", 0, -50, 0},
        {"down", 0, 50, 180},
        // The diagonals fall a degree short: asin(0.70710677f) / 1.5707964f
        // is just below one half in single precision, and truncated.
        {"up-left", -32, -32, 314},
        {"down-right", 32, 32, 134},
        {"up-right", 10, -10, 46},
        {"down-left", -10, 10, 226},
        {"steep up-right", 1, -100, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlayerInfoArrow::DirectionOf(c.dx, c.dy, 7), c.angle) << c.what;
    // The third argument is the angle to fall back on, since a vector of no length has no
    // direction.
    EXPECT_EQ(CPlayerInfoArrow::DirectionOf(0, 0, 123), 123) << "no length keeps the angle";
    EXPECT_EQ(CPlayerInfoArrow::DirectionOf(0, 0, 0), 0);
}

TEST_F(Overlays, APointArrowStandsBelowRightOfATopLeftPointAndPointsBack)
{
    CPlayerInfoArrow arrow(CPoint(10, 10), nullptr);
    EXPECT_STREQ(arrow.GetName(), "info-arrow");
    // The arrow stands 32 pixels from its point on both axes. Near the top-left corner it is moved
    // right and down; for the point near the right edge below it is moved left and up instead.
    EXPECT_EQ(arrow.position, CPoint(42, 42));
    EXPECT_EQ(arrow.angle, 314) << "up and left";
    CPlayerInfoArrow right(CPoint(790, 300), nullptr);
    EXPECT_EQ(right.position, CPoint(758, 268));
}

class ProvinceArrows : public Overlays {
protected:
    // A view whose map surface is 1152 x 600 pixels, its top-left corner at
    // world (1000, 1000).
    void SetUp() override
    {
        Overlays::SetUp();
        CGameMapBase::MapWindow = CRect(0, 0, 1152, 600);
        CGameMapBase::nWorldX = 1000;
        CGameMapBase::nWorldY = 1000;
    }
    // The view's middle in world coordinates at zoom 0, half of 1152 x 600 from its corner.
    CPoint Centre() const { return CPoint(1000 + 576, 1000 + 300); }
    // The picture's place after one update of an arrow at the world point.
    static CPoint Placed(CPlayerInfoArrow& arrow, CPoint world)
    {
        // The arrow's position holds the world point here, while the result is read from its
        // picture in screen pixels. Update does the conversion, so it has to run in between.
        arrow.position = world;
        CGXGenericEvent e(kTickLoop, ALLID);
        arrow.Update(&e);
        return arrow.picture->position;
    }
};

TEST_F(ProvinceArrows, NearTheViewTheArrowStandsBeforeTheProvince)
{
    CPlayerInfoArrow arrow(kOwn, 0, CDate(5, 0, 0));
    const CPoint at = Placed(arrow, Centre() + CPoint(200, 0));
    EXPECT_EQ(arrow.angle, 90);
    // 576 + 200 - 32 on the map, behind the 224-pixel side bar.
    EXPECT_EQ(at, CPoint(576 + 200 - 32 + 224, 300));
}

TEST_F(ProvinceArrows, FarAwayTheArrowWaitsAtTheViewsEdge)
{
    CPlayerInfoArrow arrow(kOwn, 0, CDate(5, 0, 0));
    CPoint at = Placed(arrow, Centre() + CPoint(-3000, 0));
    EXPECT_EQ(arrow.angle, 270);
    // The offset of 3000 lies far outside the view, so the picture stops 32 pixels from the map's
    // left edge, with the side bar added. The top keeps the same 32 pixels, the bottom 112.
    EXPECT_EQ(at, CPoint(32 + 224, 300));
    at = Placed(arrow, Centre() + CPoint(0, -900));
    EXPECT_EQ(arrow.angle, 0);
    EXPECT_EQ(at.y, 32);
    at = Placed(arrow, Centre() + CPoint(0, 900));
    EXPECT_EQ(arrow.angle, 180);
    EXPECT_EQ(at.y, 600 - 112);
    // On the far side of the world's seam the province is near on the left.
    at = Placed(arrow, Centre() + CPoint(-200 + CGameMapBase::kWorldWidth, 0));
    // The offset is a whole world width minus 200. Taken the short way round it is 200 to the
    // left, so the arrow stands 32 pixels to the right of the province.
    EXPECT_EQ(arrow.angle, 270);
    EXPECT_EQ(at, CPoint(576 - 200 + 32 + 224, 300));
}

TEST_F(ProvinceArrows, AtZoomOneAndTwoWorldOffsetsBecomeScreenPixels)
{
    CPlayerInfoArrow arrow(kOwn, 0, CDate(5, 0, 0));
    for (int zoom : {1, 2}) {
        CGameMapBase::nZoomLevel = zoom;
        // The view spans 1152 << zoom world pixels; its centre moved with it.
        const CPoint centre(1000 + (576 << zoom), 1000 + (300 << zoom));
        // The world offset grows with the zoom, 400 pixels at zoom 1 and 800 at zoom 2, and shifts
        // back to the same 200 on screen. The 32-pixel gap is not scaled.
        const CPoint at = Placed(arrow, centre + CPoint(200 << zoom, 0));
        EXPECT_EQ(arrow.angle, 90) << "zoom " << zoom;
        EXPECT_EQ(at, CPoint(576 + 200 - 32 + 224, 300)) << "zoom " << zoom;
    }
}

TEST_F(ProvinceArrows, AZeroLengthDirectionKeepsThePreviousAngle)
{
    CPlayerInfoArrow arrow(kOwn, 0, CDate(5, 0, 0));
    // A first update pointing down gives the arrow an angle other than 0, so that keeping it can
    // be told from resetting it.
    Placed(arrow, Centre() + CPoint(0, 100));
    ASSERT_EQ(arrow.angle, 180);
    const CPoint at = Placed(arrow, Centre());
    EXPECT_EQ(arrow.angle, 180);
    EXPECT_EQ(at.x, 576 + 224);
    arrow.Draw(0);  // draws with the kept angle
}

class ButtonArrows : public Overlays {
protected:
    CGXInterfaceBaseBtn* Button(int id, int x, int y)
    {
        CGXInterfaceBaseBtn* b = player->buttonDB->buttons[id];
        b->MoveTo(x, y);
        return b;
    }
};

TEST_F(ButtonArrows, ATopRowButtonGetsItsArrowBelowAndRightARightEdgeOneLeft)
{
    CGXInterfaceBaseBtn* b = Button(BUTTON_PAUSE, 300, 4);
    const int w = b->GetWidth(), h = b->GetHeight();
    ASSERT_GT(w, 0);
    CPlayerInfoArrow top(BUTTON_PAUSE, nullptr);
    // The arrow starts at the button's bottom-right corner and aims at its centre.
    EXPECT_EQ(top.position, CPoint(300 + w, 4 + h));
    EXPECT_EQ(top.target, CPoint(300 + w / 2, 4 + h / 2));
    // The vector is target minus position. It uses w - w / 2 and not w / 2, because the two differ
    // by one pixel when the width is odd.
    EXPECT_EQ(top.angle, CPlayerInfoArrow::DirectionOf(-(w - w / 2), -(h - h / 2), 0));
    EXPECT_GT(top.angle, 270) << "up and left, back at the button";

    // Half the button now hangs over the right edge, leaving no room on that side, so the arrow
    // goes one button width to the left and one height up.
    b->MoveTo(kWidth - w / 2, 300);
    CPlayerInfoArrow edge(b, nullptr);
    EXPECT_EQ(edge.position, CPoint(kWidth - w / 2 - w, 300 - h));
}

TEST_F(ButtonArrows, PressingTheButtonRemovesOnlyTheArrowMadeForItsId)
{
    CGXInterfaceBaseBtn* b = Button(BUTTON_PAUSE, 300, 300);
    CPlayerInfoArrow::AssignArrowToButton(BUTTON_PAUSE);
    // This arrow is built from the button's pointer instead of its id. It points at the same
    // button but must survive the press.
    gpPlayerInfo->Add(new CPlayerInfoArrow(static_cast<CGXBtn*>(b), nullptr));
    UpdateAll(kTickLoop);
    ASSERT_EQ(Count(), 2);
    // The arrow follows its button.
    b->MoveTo(400, 300);
    UpdateAll(kTickLoop);
    auto* byId = static_cast<CPlayerInfoArrow*>(*gpPlayerInfo->Begin());
    EXPECT_EQ(byId->target.x, 400 + b->GetWidth() / 2);
    b->state = 1;  // held down
    UpdateAll(kTickLoop);
    ASSERT_EQ(Count(), 1);
    // The survivor is told apart by its button pointer, which shows that the arrow removed was the
    // one made from the id.
    EXPECT_EQ(static_cast<CPlayerInfoArrow*>(*gpPlayerInfo->Begin())->button, b);
    b->state = 0;
}

TEST_F(Overlays, AnArrowsMonthsCountOnlyWithFlagZero)
{
    CPlayerInfoArrow* kept = CPlayerInfoArrow::AddArrow(kOwn, 2, 0);
    CPlayerInfoArrow* today = CPlayerInfoArrow::AddArrowMessage(kOwn, "look here", 2, 1);
    ASSERT_NE(today, nullptr);
    ASSERT_NE(today->textWindow, nullptr);
    EXPECT_EQ(kept->expiry, CDate(10, 5, 1500));
    AdvanceDays(1);
    UpdateAll(kTickLoop);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(*gpPlayerInfo->Begin(), kept);
    // Together with the day above this makes 61 days, one past the two 30-day months.
    AdvanceDays(60);
    UpdateAll(kTickLoop);
    EXPECT_EQ(Count(), 0);
}

}  // namespace
