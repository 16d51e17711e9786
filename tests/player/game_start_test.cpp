// The first frames of a single-player game as the player meets them: the
// sample scenario played by Spain opens on Spain's capital, centred and
// selected; Spain's own land and what it has discovered are explored, the
// rest of the world is not. Two games started the same way show the same
// picture.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests over the map, right of the side bar and above the
// bottom panel.
constexpr int kRestX = 512;
constexpr int kRestY = 300;

// One game from the start to its settled first frames, checked against the
// golden; `shot` gets the settled display.
::testing::AssertionResult OpenSpainsGame(Picture* shot)
{
    PlayerSession session;
    if (auto r = session.Start(kRestX, kRestY); !r)
        return r;
    if (auto r = session.ChooseSpainInTheSampleScenario(kRestX, kRestY); !r)
        return r;
    if (auto r = session.StartTheChosenGame(kRestX, kRestY); !r)
        return r;
    if (auto r = session.ExpectGolden("spain_first_frames", kStartLimit); !r)
        return r << " (Spain's capital centred and selected, its land and discoveries explored)";
    if (auto r = session.WaitUntilStill(shot, Seconds(1)); !r)
        return r;
    return session.Quit();
}

TEST(GameStart, SpainsGameOpensOnItsCapitalWithOnlyItsLandAndDiscoveriesExploredTheSameEachTime)
{
    Picture first;
    ASSERT_TRUE(OpenSpainsGame(&first)) << "the first game";
    Picture second;
    ASSERT_TRUE(OpenSpainsGame(&second)) << "the second game";
    EXPECT_FALSE(DiffersOutside(first, second, {})) << "two games started alike look different";
}

}  // namespace
}  // namespace player
