// A double-click on a line of the message log that names a province centres
// the map on that province.
//
// Disabled: the running program logs no line that names a province. Every
// such message goes to the local player's country only (an army arriving,
// a battle or a siege won, a war declared on us), and the local player's
// object that would receive them for the tutorial chapter's country is not
// built yet. The suite is enabled (and its golden made with
// VT2_REMAKE_GOLDEN=1) once a player's country receives such a line in the
// sample world.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The log panel lies along the bottom of the map, right of the side bar.
constexpr Rect kLogBand{224, 480, PlayerSession::kScreenWidth, PlayerSession::kScreenHeight};

struct Point {
    int x = -1, y = -1;
};

// A log row's text is drawn in the log's amber (0xFFBD00), white while the
// pointer is over a row that names a place: the first amber pixel of the
// band, or none.
Point FirstLogText(const Picture& shot)
{
    if (shot.width < kLogBand.right || shot.height < kLogBand.bottom)
        return {};
    for (int y = kLogBand.top; y < kLogBand.bottom; ++y)
        for (int x = kLogBand.left; x < kLogBand.right; ++x) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] >= 240 && p[1] >= 170 && p[1] <= 205 && p[2] <= 24)
                return {x, y};
        }
    return {};
}

TEST(DISABLED_MessageLog, ADoubleClickOnALineNamingAProvinceCentresTheMapOnIt)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));

    // The game runs until its first message reaches the log.
    Picture shot;
    ASSERT_TRUE(session.WaitUntil([](const Picture& p) { return FirstLogText(p).x >= 0; }, Seconds(120), &shot))
        << "no line reached the message log";
    const Point line = FirstLogText(shot);

    // The row is taken a few pixels into its text, then the pointer rests
    // over the map again so that only the map's move differs.
    ASSERT_TRUE(session.DoubleClick(line.x + 4, line.y + 4));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.WaitUntil(
        [&](const Picture& p) {
            return DiffersOutside(shot, p, {kLogBand, PlayerSession::PointerBox(kRestX, kRestY),
                                            PlayerSession::PointerBox(line.x + 4, line.y + 4)});
        },
        kStepLimit))
        << "the map did not move after the double-click on the log line at (" << line.x << ", " << line.y << ")";
    EXPECT_TRUE(session.ExpectGolden("log_line_centred"));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
