// The arrow keys move the map, in Spain's game of the sample scenario in the
// game harness: the key messages go through the program's window procedure
// and the interface root to the map. A key moves the view one step when it
// goes down (held, it moves on only as the keyboard repeats it; letting go
// moves nothing), and Home brings the view back to the capital.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "sprites/GameMapBase.h"

namespace {

struct Focus {
    int x, y;
};

Focus ViewFocus() { return {CGameMapBase::nFocusX, CGameMapBase::nFocusY}; }

TEST(ArrowKeysThroughTheRoot, EachArrowKeyPressMovesTheMapOneStepThatWay)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(2));
    const Focus capital = ViewFocus();
    const int step = 32 << CGameMapBase::nZoomLevel;

    // A whole press, or only its first or second half.
    enum class Press { Whole, Down, Up };
    struct Row {
        const char* what;
        int key;
        Press press;
        int dx, dy;  // in steps, from the view before the row
    };
    const std::vector<Row> rows = {
        {"Down", harness::kKeyDown, Press::Whole, 0, 1},
        {"Down again", harness::kKeyDown, Press::Whole, 0, 1},
        {"Right", harness::kKeyRight, Press::Whole, 1, 0},
        {"Up", harness::kKeyUp, Press::Whole, 0, -1},
        {"Left", harness::kKeyLeft, Press::Whole, -1, 0},
        {"Down pressed and held for frames", harness::kKeyDown, Press::Down, 0, 1},
        {"Down let go after the hold", harness::kKeyDown, Press::Up, 0, 0},
    };
    for (const Row& row : rows) {
        const Focus before = ViewFocus();
        if (row.press == Press::Whole) {
            game.PressKey(row.key);
        } else {
            game.HoldKey(row.key, row.press == Press::Down);
            if (row.press == Press::Down)
                ASSERT_TRUE(game.Frames(3));
        }
        ASSERT_TRUE(game.Frames(1));
        const Focus after = ViewFocus();
        EXPECT_EQ(after.x - before.x, row.dx * step) << row.what;
        EXPECT_EQ(after.y - before.y, row.dy * step) << row.what;
    }
    EXPECT_EQ(ViewFocus().x, capital.x);
    EXPECT_EQ(ViewFocus().y, capital.y + 2 * step);

    // Home: back to the capital's view.
    game.PressKey(36);  // VK_HOME
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(ViewFocus().x, capital.x);
    EXPECT_EQ(ViewFocus().y, capital.y);
}

}  // namespace
