// The game at each screen size a player can choose in the game's settings
// (800 x 600, 1024 x 768, 1280 x 1024). The front end keeps its 800 x 600 in
// the middle of a larger screen; the game fills the screen. Spain's game of
// the sample, paused under its start box, with the first game's hint closed
// and two lines in the message log (the game-speed keys log their speed):
// the log's lines begin right of the side bar, the side bar stands whole
// from the top to the screen's foot. The map above the log is left out of
// the comparison: its pictures are not what this test is about. Then the
// country window in the side bar, which is the same at every size.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "PlayerSession.h"

namespace player {
namespace {

struct Screen {
    int width, height;
};

std::string Name(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

bool Near(const uint8_t* px, int r, int g, int b)
{
    return std::abs(px[0] - r) <= 16 && std::abs(px[1] - g) <= 16 && std::abs(px[2] - b) <= 16;
}

class ScreenSizes : public ::testing::TestWithParam<Screen> {
protected:
    int W() const { return GetParam().width; }
    int H() const { return GetParam().height; }
    // The front end's 800 x 600 and the status bar's 800 pixels stand in
    // the middle.
    int FrontX() const { return (W() - 800) / 2; }
    int FrontY() const { return (H() - 600) / 2; }
    int BarX() const { return (W() - 800) / 2; }
    // Where the pointer rests in the game: the unknown world, right.
    int RestX() const { return W() - 60; }
    int RestY() const { return 200; }

    // The start box stands in the middle of the map, right of the side bar:
    // its paper left and right of its texts, its dark frame's top left.
    bool StartBoxShown(const Picture& p) const
    {
        if (p.width != W() || p.height != H())
            return false;
        const int cx = (224 + W()) / 2, cy = H() / 2;
        return Near(p.At(cx - 152, cy), 239, 222, 181) && Near(p.At(cx + 108, cy), 239, 222, 181) &&
               Near(p.At(cx - 157, cy - 152), 74, 41, 16);
    }
    // "The game is paused" in black below the status bar's date.
    bool PausedShown(const Picture& p) const
    {
        if (p.width != W() || p.height != H())
            return false;
        int dark = 0;
        for (int y = 40; y <= 54; ++y)
            for (int x = BarX() + 448; x <= BarX() + 576; ++x) {
                const uint8_t* px = p.At(x, y);
                dark += px[0] < 60 && px[1] < 60 && px[2] < 60;
            }
        return dark >= 100;
    }
    // The first game's hint box, 288 x 192 from (208, 108) at every size.
    static bool HintBoxShown(const Picture& p)
    {
        return p.width >= 800 && Near(p.At(470, 230), 239, 222, 181) && Near(p.At(480, 140), 239, 222, 181);
    }

    // A click on a front-end page once the page has stood still for a
    // second, and the page's answer: the display changed outside the
    // animation of `moving` and the pointer's two places.
    ::testing::AssertionResult ClickUntil(PlayerSession& session, int x, int y, const Rect& moving,
                                          const std::string& what)
    {
        Picture still;
        if (auto r = session.WaitUntilStill(&still, Seconds(1), kStepLimit, {moving}); !r)
            return r << " (before " << what << ")";
        const Rect from = PlayerSession::PointerBox(lastX_, lastY_), to = PlayerSession::PointerBox(x, y);
        if (auto r = session.Click(x, y); !r)
            return r;
        lastX_ = x;
        lastY_ = y;
        Picture last;
        if (session.WaitUntil(
                [&](const Picture& p) {
                    return p.width == still.width && DiffersOutside(p, still, {moving, from, to});
                },
                kStepLimit, &last))
            return ::testing::AssertionSuccess();
        const auto shot = session.OutputFolder() / "no_answer.png";
        std::string ignored;
        WritePng(shot, last, &ignored);
        return ::testing::AssertionFailure() << what << " showed no answer (" << shot.string() << ")";
    }
    int lastX_ = 0, lastY_ = 0;

    ::testing::AssertionResult EnterSpainsGamePaused(PlayerSession& session)
    {
        // The main menu's "Single Player", the sample's row, Spain's shield
        // and the start button, where they stand on the 800 x 600 page; the
        // flare behind the chosen shield moves by itself.
        const int fx = FrontX(), fy = FrontY();
        const Rect flare{fx + kChosenShieldFlare.left, fy + kChosenShieldFlare.top, fx + kChosenShieldFlare.right,
                         fy + kChosenShieldFlare.bottom};
        // The main menu's page, not a still display: the intro and the
        // loading stand still too on a busy machine, and take no click.
        if (auto r = session.WaitForPageInput(0, kStartLimit); !r)
            return r << " (the main menu)";
        const Rect none{0, 0, 0, 0};
        lastX_ = fx + 512;
        lastY_ = fy + 300;
        // Its answer is the single-player page, not any change: the button
        // lights up under the pointer before the click has done anything.
        if (auto r = session.Click(fx + 400, fy + 376); !r)
            return r;
        lastX_ = fx + 400;
        lastY_ = fy + 376;
        if (auto r = session.WaitForPageInput(2); !r)
            return r << " (the main menu's Single Player)";
        // The sample's row, then Spain's shield.
        if (auto r = ClickUntil(session, fx + 60, fy + 110 + 3 * 14 + 7, none, "the sample's row"); !r)
            return r;
        if (auto r = ClickUntil(session, fx + 246 + 12, fy + 27 + 14, flare, "Spain's shield"); !r)
            return r;
        Picture chosen;
        if (auto r = session.WaitUntilStill(&chosen, Seconds(0.4), kStepLimit, {flare}); !r)
            return r << " (Spain's information)";
        const Rect startPointer = PlayerSession::PointerBox(fx + 702, fy + 565);
        if (auto r = session.Click(fx + 702, fy + 565); !r)
            return r;
        if (!session.WaitUntil([&](const Picture& p) { return DiffersOutside(p, chosen, {flare, startPointer}); },
                               kStepLimit))
            return ::testing::AssertionFailure() << "the start button showed no answer";
        if (auto r = session.MoveMouse(RestX(), RestY()); !r)
            return r;
        Picture last;
        if (!session.WaitUntil([&](const Picture& p) { return StartBoxShown(p); }, kStartLimit, &last)) {
            const auto shot = session.OutputFolder() / "no_start_box.png";
            std::string ignored;
            WritePng(shot, last, &ignored);
            return ::testing::AssertionFailure() << "no start box over the game's first frames (" << shot.string()
                                                 << ")";
        }
        Picture settled;
        if (auto r = session.WaitUntilStill(&settled, Seconds(0.4)); !r)
            return r << " (the first frames under the start box)";
        // The status bar's pause button, 32 x 32 at (x0 + 768, 8), near its
        // lower edge.
        if (auto r = session.Click(BarX() + 768 + 16, 8 + 26); !r)
            return r;
        if (!session.WaitUntil([&](const Picture& p) { return PausedShown(p); }, kStepLimit))
            return ::testing::AssertionFailure() << "the pause button did not pause the game";
        if (auto r = session.Key("Return"); !r)
            return r;
        if (!session.WaitUntil(HintBoxShown, kStepLimit))
            return ::testing::AssertionFailure() << "no hint box after the start box";
        if (auto r = session.Click(358, 253); !r)
            return r;
        if (!session.WaitUntil([](const Picture& p) { return !HintBoxShown(p); }, kStepLimit))
            return ::testing::AssertionFailure() << "the hint box stays after its Close button";
        return session.MoveMouse(RestX(), RestY());
    }
};

TEST_P(ScreenSizes, TheLogBeginsRightOfTheSideBarAndTheSideBarStandsWhole)
{
    PlayerSession session(Name(GetParam()));
    session.UseScreen(W(), H());
    ASSERT_TRUE(session.Start(FrontX() + 512, FrontY() + 300));
    ASSERT_TRUE(EnterSpainsGamePaused(session));
    // Faster, then slower again: two short lines in the log.
    Picture before = session.Screenshot();
    ASSERT_TRUE(session.Key("period"));
    Picture after;
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the faster key's line";
    ASSERT_TRUE(session.Key("comma"));
    ASSERT_TRUE(session.WaitForChange(after, &before)) << "the slower key's line";
    // The map right of the side bar, between the status bar and the log.
    const Rect map{224, 64, W(), H() - 112};
    EXPECT_TRUE(session.ExpectGolden("screen_" + Name(GetParam()), {map}));

    // The side bar's country button (at (84, 3)) opens the country window in
    // the side bar: its captions stand apart from their values (the land and
    // naval technology once printed over theirs).
    before = session.Screenshot();
    ASSERT_TRUE(session.Click(84 + 12, 3 + 12));
    ASSERT_TRUE(session.MoveMouse(RestX(), RestY()));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the country window";
    EXPECT_TRUE(session.ExpectGolden("country_window_" + Name(GetParam()), {{224, 0, W(), H()}}));
    EXPECT_TRUE(session.Quit());
}

INSTANTIATE_TEST_SUITE_P(EachSize, ScreenSizes,
                         ::testing::Values(Screen{800, 600}, Screen{1024, 768}, Screen{1280, 1024}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return Name(info.param); });

}  // namespace
}  // namespace player
