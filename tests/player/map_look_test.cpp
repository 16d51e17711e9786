// The world as a player sees it once it is all explored: Spain's game of
// the sample paused, the console's "atlas" and "clearsky" reveal every
// province and lift the fog, a click on the minimap takes the view to the
// Alps, and the map shows its land at each of the three zooms (the terrain
// mode: relief, forests, sea with its shallows); back at the first zoom, a
// second click shows the Atlas and the desert beyond it.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests on the side bar's empty parchment, where it shows no
// province's rollover.
constexpr int kRestX = 120;
constexpr int kRestY = 540;
// The minimap (192 x 76 from (32, 504)): the Alps, about 10 E 46 N.
constexpr int kAlpsX = 127;
constexpr int kAlpsY = 520;
// The Atlas and the Sahara's edge, about 0 E 32 N.
constexpr int kAtlasX = 122;
constexpr int kAtlasY = 527;

// A console line typed and run. F12 shows and hides the console at once,
// while typed keys wait in the game's queue for a frame: the console is
// hidden only after the program says it ran the line, or the rest of the
// letters would reach the map as its keys (another map mode, a window).
::testing::AssertionResult Type(PlayerSession& session, const std::string& word)
{
    for (char c : word)
        if (auto r = session.Key(std::string(1, c)); !r)
            return r;
    if (auto r = session.Key("Return"); !r)
        return r;
    return session.WaitForLine("the console ran the line \"" + word + "\"");
}

TEST(MapLook, TheExploredWorldAtEachZoom)
{
    PlayerSession session;
    session.SetPreference("logging", "Console.cpp", "2");
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));
    ASSERT_TRUE(session.Key("F12"));
    ASSERT_TRUE(Type(session, "atlas"));
    ASSERT_TRUE(Type(session, "clearsky"));
    ASSERT_TRUE(session.Key("F12"));
    ASSERT_TRUE(session.WaitForLine("the console is hidden"));
    ASSERT_TRUE(session.Click(kAlpsX, kAlpsY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("map_alps_zoom0"));
    ASSERT_TRUE(session.Key("x"));
    ASSERT_TRUE(session.ExpectGolden("map_alps_zoom1"));
    ASSERT_TRUE(session.Key("x"));
    ASSERT_TRUE(session.ExpectGolden("map_alps_zoom2"));
    ASSERT_TRUE(session.Key("z"));
    ASSERT_TRUE(session.Key("z"));
    ASSERT_TRUE(session.Click(kAtlasX, kAtlasY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("map_atlas_zoom0"));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
