// The side bar keeps its pictures' pixels where nothing wrote over them
// from one frame to the next, as a player sees it: a button's rollover on
// the bar, drawn and gone again, leaves the bar as the game's first frame
// showed it (in Spain's game of the sample scenario).
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// A button of the side bar's bottom panel (the last of its second row).
constexpr int kButtonX = 200;
constexpr int kButtonY = 500;

TEST(SideBar, ARolloverDrawnOverTheBarAndGoneLeavesTheBarAsItWas)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit));
    const Picture first = session.Screenshot();
    const Rect rest = PlayerSession::PointerBox(kRestX, kRestY);
    const Rect over = PlayerSession::PointerBox(kButtonX, kButtonY);
    ASSERT_TRUE(session.MoveMouse(kButtonX, kButtonY));
    ASSERT_TRUE(session.WaitUntil(
        [&](const Picture& p) { return DiffersOutside(first, p, {rest, over, kStatusBarDate}); }, kStepLimit))
        << "the pointer over the button changed nothing on the screen";
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.WaitUntil(
        [&](const Picture& p) { return !DiffersOutside(first, p, {rest, kStatusBarDate}); }, kStepLimit))
        << "the bar still shows what was drawn over it";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
