// The player moves the map: each press of an arrow key scrolls it one step,
// and the mouse held at an edge of the screen scrolls it that way until the
// world's top or bottom, or for as long as it stays at a side (the world
// wraps round east to west). The player reaches the map through the front
// end, in tutorial chapter 4 (the sample world played by England); the view
// starts at the world's top, where the map shows the northern waters England
// knows and the fog over the rest.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests over the map, right of the side bar.
constexpr int kRestX = 512;
constexpr int kRestY = 300;

struct Point {
    int x, y;
};
// Whether the map moved between two pictures: they differ somewhere the
// pointer was drawn in neither.
bool MapMoved(const Picture& a, const Picture& b, Point pointerA, Point pointerB)
{
    return DiffersOutside(a, b, {PlayerSession::PointerBox(pointerA.x, pointerA.y),
                                 PlayerSession::PointerBox(pointerB.x, pointerB.y)});
}

// The minimap in the side bar and its locator, the white box that frames
// the part of the world the map shows. In the fog the map's own picture is
// the same all along a row, so a step east or west shows only there.
constexpr int kMiniMapLeft = 32;
constexpr int kMiniMapTop = 504;
constexpr int kMiniMapWidth = 192;
constexpr int kMiniMapHeight = 76;

// Enough steps to take the view's corner 2 pixels into the minimap.
constexpr int kDiagonalSteps = 16;

struct Locator {
    int left = -1, top = -1;
    bool found() const { return left >= 0; }
};

Locator FindLocator(const Picture& shot)
{
    Locator l;
    if (shot.width < kMiniMapLeft + kMiniMapWidth || shot.height < kMiniMapTop + kMiniMapHeight)
        return l;
    for (int y = kMiniMapTop; y < kMiniMapTop + kMiniMapHeight; ++y)
        for (int x = kMiniMapLeft; x < kMiniMapLeft + kMiniMapWidth; ++x) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                if (l.top < 0)
                    l.top = y;
                if (l.left < 0 || x < l.left)
                    l.left = x;
            }
        }
    return l;
}

class MapScrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start(kRestX, kRestY));
        ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));
    }
    void TearDown() override { EXPECT_TRUE(session.Quit()); }

    // One key press, which must move the map.
    ::testing::AssertionResult Press(const std::string& key)
    {
        const Picture before = session.Screenshot();
        if (auto r = session.Key(key); !r)
            return r;
        Picture after;
        if (auto r = session.WaitForChange(before, &after); !r)
            return r << " after the key " << key;
        if (!MapMoved(before, after, {kRestX, kRestY}, {kRestX, kRestY}))
            return ::testing::AssertionFailure() << "the key " << key << " changed the display but did not move the map";
        return ::testing::AssertionSuccess();
    }

    // The pointer goes to an edge and stays there until the locator is
    // where `arrived` wants it, then back to its rest.
    ::testing::AssertionResult HoldAtEdgeUntil(int x, int y, const std::function<bool(const Locator&)>& arrived)
    {
        if (auto r = session.MoveMouse(x, y); !r)
            return r;
        const bool ok = session.WaitUntil([&](const Picture& shot) { return arrived(FindLocator(shot)); }, kStepLimit);
        if (auto r = session.MoveMouse(kRestX, kRestY); !r)
            return r;
        return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    }

    // The pointer goes to an edge and stays there until the map has moved
    // and then stopped at the end of the world, then back to its rest.
    ::testing::AssertionResult HoldAtEdgeUntilTheMapStops(int x, int y)
    {
        const Picture before = session.Screenshot();
        if (auto r = session.MoveMouse(x, y); !r)
            return r;
        if (!session.WaitUntil([&](const Picture& shot) { return MapMoved(before, shot, {kRestX, kRestY}, {x, y}); },
                               kStepLimit))
            return ::testing::AssertionFailure() << "the map did not move with the pointer at (" << x << ", " << y
                                                 << ")";
        Picture still;
        if (auto r = session.WaitUntilStill(&still, Seconds(1.5), Seconds(120)); !r)
            return r << " with the pointer at (" << x << ", " << y << ")";
        return session.MoveMouse(kRestX, kRestY);
    }

    PlayerSession session;
};

// One suite each, so that ctest runs them side by side, each on its own
// display.
class MapScrollingByKeys : public MapScrolling {};
class MapScrollingByPointer : public MapScrolling {};

TEST_F(MapScrollingByKeys, EachArrowKeyPressMovesTheMapOneStepAndTheOppositeKeysBringItBack)
{
    const Locator start = FindLocator(session.Screenshot());
    ASSERT_TRUE(start.found());
    // In the fog a step east or west shows only on the minimap, a third of
    // its pixels, and only once the view has left the world's corner: each
    // is paired with a step down or up, which the map shows at once, so that
    // every press is seen to arrive before the next.
    for (int i = 0; i < kDiagonalSteps; ++i) {
        ASSERT_TRUE(session.Key("Right"));
        ASSERT_TRUE(Press("Down"));
    }
    ASSERT_TRUE(session.ExpectGolden("keys_right16_down16"));
    const Locator moved = FindLocator(session.Screenshot());
    EXPECT_GT(moved.left, start.left) << "the locator did not move east";
    EXPECT_GT(moved.top, start.top) << "the locator did not move south";
    for (int i = 0; i < kDiagonalSteps; ++i) {
        ASSERT_TRUE(session.Key("Left"));
        ASSERT_TRUE(Press("Up"));
    }
    EXPECT_TRUE(session.ExpectGolden("start"));
}

TEST_F(MapScrollingByPointer, ThePointerAtAnEdgeScrollsTheMapThatWay)
{
    // Down to the world's bottom and up to its top, where the map stops.
    ASSERT_TRUE(HoldAtEdgeUntilTheMapStops(kRestX, PlayerSession::kScreenHeight - 1));
    ASSERT_TRUE(session.ExpectGolden("edge_bottom"));
    ASSERT_TRUE(HoldAtEdgeUntilTheMapStops(kRestX, 0));
    ASSERT_TRUE(session.ExpectGolden("start"));

    // East and west the world wraps round: the map scrolls for as long as
    // the pointer stays, and the locator shows which way.
    const Locator start = FindLocator(session.Screenshot());
    ASSERT_TRUE(start.found());
    ASSERT_TRUE(HoldAtEdgeUntil(PlayerSession::kScreenWidth - 1, kRestY, [&](const Locator& l) {
        return l.found() && l.left > start.left;
    })) << "the locator did not move east with the pointer at the right edge";
    const Locator east = FindLocator(session.Screenshot());
    EXPECT_EQ(east.top, start.top);
    ASSERT_TRUE(HoldAtEdgeUntil(0, kRestY, [&](const Locator& l) { return l.found() && l.left < east.left; }))
        << "the locator did not move west with the pointer at the left edge";
    EXPECT_EQ(FindLocator(session.Screenshot()).top, start.top);
}

class MapScrollingOutsideTheWindow : public MapScrolling {};

// A pointer that leaves the window is no pointer held at its edge: the
// window moved 64 pixels right, the pointer parked left of it on the bare
// display, and the map stays where it was (before, the last place the
// pointer had inside, its left edge, scrolled the map west for as long as
// the pointer stayed away).
TEST_F(MapScrollingOutsideTheWindow, APointerParkedBesideTheWindowLeavesTheMapWhereItWas)
{
    constexpr int kShift = 64;
    ASSERT_TRUE(session.MoveWindow(kShift, 0));
    ASSERT_TRUE(session.MoveMouse(kRestX + kShift, kRestY));
    Picture before;
    ASSERT_TRUE(session.WaitUntilStill(&before, Seconds(1.5)));
    ASSERT_TRUE(session.MoveMouse(8, kRestY));
    Picture outside;
    ASSERT_TRUE(session.WaitUntilStill(&outside, Seconds(3)))
        << "the display kept changing with the pointer outside the window";
    ASSERT_TRUE(session.MoveMouse(kRestX + kShift, kRestY));
    Picture back;
    ASSERT_TRUE(session.WaitUntilStill(&back, Seconds(1.5)));
    EXPECT_FALSE(MapMoved(before, back, {kRestX + kShift, kRestY}, {kRestX + kShift, kRestY}))
        << "the map moved while the pointer was outside the window (the minimap's locator shows a move east or "
           "west, which the fog hides)";
    ASSERT_TRUE(session.MoveWindow(0, 0));
}

}  // namespace
}  // namespace player
