// The console as a player meets it in tutorial chapter 4: F12 opens it over
// the upper half of the screen, typed keys appear in its input line, Return
// answers an unknown word with the unknown-command line, and arrow up brings
// the typed line back.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The input line's blinking cursor (rows 292 to 299, 8 pixels after the
// text): at the line's start, and after "hello 2.5".
constexpr Rect kCursorAtStart{0, 292, 12, 300};
constexpr Rect kCursorAfterText{38, 292, 64, 300};

TEST(Console, F12TypingReturnAndRecall)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));
    ASSERT_TRUE(session.Key("F12"));
    ASSERT_TRUE(session.ExpectGolden("console_open", {kCursorAtStart}));
    for (const char* key : {"h", "e", "l", "l", "o", "space", "2", "period", "5"})
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.ExpectGolden("console_typed", {kCursorAfterText}));
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.ExpectGolden("console_unknown", {kCursorAtStart}));
    ASSERT_TRUE(session.Key("Up"));
    ASSERT_TRUE(session.ExpectGolden("console_recalled", {kCursorAfterText}));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
