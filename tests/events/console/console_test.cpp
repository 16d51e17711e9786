// The console as the player meets it through its events: F12's toggle, typed
// keys, recall with the arrow keys, Return, the history of 200 lines, the
// feedback switch, and what it draws over the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "events/Console.h"
#include "events/EventFeedback.h"
#include "graphics/ImageBase.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

// The result is Update's own. In these tests 3 comes back for a key the console takes and 0 for an
// event it lets pass. The key is set for every type, so events that carry none go out with key 0.
int Send(CConsole& c, int type, int key = 0)
{
    CGXInputEvent e(type, ALLID);
    e.GetData()->key = key;
    return c.Update(&e);
}
int Key(CConsole& c, int key) { return Send(c, _CGXEVT_KEYUP_, key); }
void Toggle(CConsole& c) { Send(c, _CGXEVT_TOGGLE_CONSOLE_); }
void Type(CConsole& c, const std::string& text)
{
    // The cast keeps a character above 127 from becoming a negative key code where char is signed.
    for (char ch : text)
        Key(c, static_cast<unsigned char>(ch));
}
// Key 13 is Return. A non-empty line that is no command leaves three entries in the history: the
// typed line, the unknown-command line and a blank. The index and count checks below rely on that.
void Enter(CConsole& c, const std::string& text)
{
    Type(c, text);
    Key(c, 13);
}

// Arrow codes travel in the same key field as typed characters; 8 is the ASCII backspace.
constexpr int kUp = 1, kDown = 2, kBack = 8;
// The history keeps the percent marks as part of the text, so the comparison is with the raw
// stored line.
const char* kUnknown = "%007?unknown %006command %005error\n";

// The name also becomes the test's name, so two names must still differ once everything except
// letters and digits has turned into underscores.
struct Case {
    const char* name;
    std::function<void(CConsole&)> run;
};

const Case kCases[] = {
    {"the 101st typed character is ignored",
     [](CConsole& c) {
         // Of the 105 characters sent the last five are dropped; the first 100 stay unchanged.
         Type(c, std::string(105, 'a'));
         EXPECT_EQ(c.GetInputLength(), 100);
         EXPECT_EQ(std::string(c.GetInput()), std::string(100, 'a'));
     }},
    {"characters outside letters, digits and ( ) * + , - . / and space are ignored",
     [](CConsole& c) {
         // Dropped here are the underscore, colon, double quote, apostrophe and percent sign,
         // which leaves the letters a to f joined up.
         Type(c, "a_b:c\"d'e%f9 (x)*+,-./");
         EXPECT_STREQ(c.GetInput(), "abcdef9 (x)*+,-./");
     }},
    {"backspace removes the last character, and nothing on an empty line",
     [](CConsole& c) {
         // Backspace comes first on the empty line, so a length that went below zero would spoil
         // the text checked after it.
         Key(c, kBack);
         Type(c, "ab");
         Key(c, kBack);
         EXPECT_STREQ(c.GetInput(), "a");
     }},
    {"without a typed line arrow up does nothing",
     [](CConsole& c) {
         c.printf("an output line\n");
         Type(c, "x");
         Key(c, kUp);
         EXPECT_STREQ(c.GetInput(), "x");
         EXPECT_EQ(c.GetRecallIndex(), 0);
     }},
    {"arrow up recalls typed lines newest first, skipping output lines",
     [](CConsole& c) {
         // Newest first, the history is now blank, unknown-command, "second", blank,
         // unknown-command, "first". Recall has to step from entry 2 to entry 5.
         Enter(c, "first");
         Enter(c, "second");
         Key(c, kUp);
         EXPECT_STREQ(c.GetInput(), "second");
         Key(c, kUp);
         EXPECT_STREQ(c.GetInput(), "first");
         Key(c, kUp);  // no older typed line
         EXPECT_STREQ(c.GetInput(), "first");
         // The recall index counts typed lines and not history entries: 2 means the second newest
         // typed line. The third press up did not move it, so one press down lands on "second".
         EXPECT_EQ(c.GetRecallIndex(), 2);
         Key(c, kDown);
         EXPECT_STREQ(c.GetInput(), "second");
     }},
    {"after recalling the newest line arrow down does nothing and the text stays",
     [](CConsole& c) {
         Enter(c, "only");
         Key(c, kUp);
         Key(c, kDown);
         EXPECT_STREQ(c.GetInput(), "only");
         // Arrow down stops at index 1, the newest typed line; it does not go back to 0 and an
         // empty input.
         EXPECT_EQ(c.GetRecallIndex(), 1);
     }},
    {"return stores the typed line, prints the unknown-command line and a blank, and empties the input",
     [](CConsole& c) {
         Enter(c, "hello world");
         // Entry 0 is the newest, so the typed line, stored first, is entry 2. The assertion stops
         // the case before a missing entry is dereferenced.
         ASSERT_EQ(c.GetLineCount(), 3);
         EXPECT_EQ(c.GetEntry(2)->kind, 0);
         EXPECT_STREQ(c.GetEntry(2)->text, "hello world");
         EXPECT_STREQ(c.GetEntry(1)->text, kUnknown);
         EXPECT_STREQ(c.GetEntry(0)->text, "\n");
         EXPECT_STREQ(c.GetInput(), "");
         EXPECT_EQ(c.GetRecallIndex(), 0);
     }},
    {"return on an empty input still stores an empty typed line and prints one blank",
     [](CConsole& c) {
         Key(c, 13);
         // No unknown-command line is printed for an empty input, hence two entries instead of
         // three.
         ASSERT_EQ(c.GetLineCount(), 2);
         EXPECT_EQ(c.GetEntry(1)->kind, 0);
         EXPECT_STREQ(c.GetEntry(1)->text, "");
         EXPECT_STREQ(c.GetEntry(0)->text, "\n");
         EXPECT_EQ(c.GetTypedCount(), 1);
     }},
    {"after 200 lines the oldest goes, and a dropped typed line leaves the recall range",
     [](CConsole& c) {
         // 3 entries plus 197 printed lines make exactly 200, so nothing has been dropped yet. The
         // next line is the 201st and pushes out "oldest", after which recall finds no typed line.
         Enter(c, "oldest");  // three entries, the typed one the oldest
         for (int i = 0; i < 197; ++i)
             c.printf("line %d\n", i);
         EXPECT_EQ(c.GetLineCount(), 200);
         EXPECT_EQ(c.GetTypedCount(), 1);
         c.printf("one more\n");
         EXPECT_EQ(c.GetLineCount(), 200);
         EXPECT_EQ(c.GetTypedCount(), 0);
         Key(c, kUp);
         EXPECT_STREQ(c.GetInput(), "");
     }},
    {"a formatted line is cut to 1023 bytes",
     [](CConsole& c) {
         const std::string big(5000, 'x');
         // The long text is an argument, so the limit is checked on the expanded line and not on
         // the format.
         c.printf("%s", big.c_str());
         EXPECT_EQ(std::strlen(c.GetEntry(0)->text), 1023u);
     }},
    {"feedback while the switch is off leaves the history unchanged; on, it adds the line",
     [](CConsole& c) {
         c.EventFeedBack("Event %d has not occurred.", 5);
         EXPECT_EQ(c.GetLineCount(), 0);
         c.SetFeedback(true);
         c.EventFeedBack("Event %d has not occurred.", 5);
         ASSERT_EQ(c.GetLineCount(), 1);
         EXPECT_STREQ(c.GetEntry(0)->text, "Event 5 has not occurred.");
     }},
    {"mouse events pass through while shown; key events never do",
     [](CConsole& c) {
         // A result of 0 lets the game go on to handle the mouse under an open console, while 3
         // keeps a typed key from also acting as a game key.
         EXPECT_EQ(Send(c, _CGXEVT_MOUSEMOVE_), 0);
         EXPECT_EQ(Send(c, _CGXEVT_MOUSELBHELD_), 0);
         EXPECT_EQ(Key(c, 'a'), 3);
     }},
};

class ConsoleCases : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleCases, Behaves)
{
    // Every case gets a new console with empty history and input. It is toggled first because a
    // hidden console ignores keys.
    CConsole console;
    Toggle(console);
    GetParam().run(console);
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, and the case names are sentences.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(Console, ToggleShowsAndHidesAndHiddenTakesNothing)
{
    CConsole console;
    EXPECT_FALSE(console.IsVisible());
    EXPECT_EQ(Key(console, 'a'), 0);
    EXPECT_STREQ(console.GetInput(), "");
    Toggle(console);
    EXPECT_TRUE(console.IsVisible());
    EXPECT_EQ(console.GetHeight(), 300);
    Toggle(console);
    EXPECT_FALSE(console.IsVisible());
    // Each toggle opens at full height; the next event while hidden drops it.
    EXPECT_EQ(console.GetHeight(), 300);
    EXPECT_EQ(Send(console, _CGXEVT_MOUSEMOVE_), 0);
    EXPECT_EQ(console.GetHeight(), 0);
}

TEST(Console, FeedbackHooksReachTheGamesConsole)
{
    // The hook passes feedback to gpConsole, so the console is created before the first message is
    // sent. Its feedback switch starts off, which is why the first message leaves no line.
    CreateConsole();
    InstallConsoleFeedback();
    EventFeedBack("CommandList %c is currently Invalid", 'B');
    EXPECT_EQ(gpConsole->GetLineCount(), 0);
    gpConsole->SetFeedback(true);
    EventFeedBack("CommandList %c is currently Invalid", 'B');
    ASSERT_EQ(gpConsole->GetLineCount(), 1);
    EXPECT_STREQ(gpConsole->GetEntry(0)->text, "CommandList B is currently Invalid");
    // A name from data is an argument: its percent signs stay as they are.
    EventFeedBack("Country %s does not exist.", "%d%s%n");
    // If the finished line were used as a format a second time, the %d, %s and %n inside the name
    // would be read as conversions.
    EXPECT_STREQ(gpConsole->GetEntry(0)->text, "Country %d%s%n does not exist.");
    DestroyConsole();
    EXPECT_EQ(gpConsole, nullptr);
    // The hooks are still installed at this point, so they have to cope with gpConsole being null.
    EventFeedBack("nothing to show it %d", 1);  // no console: no effect
    // The hooks are global; putting the defaults back keeps this test from affecting later ones in
    // the same process.
    gEventFeedback = CEventFeedbackHooks();
}

uint16_t Pixel(CImage& image, int x, int y)
{
    // The row offset is added before the cast and x after it, so the pitch counts in the units of
    // Lock's pointer and x counts in 16-bit pixels.
    return reinterpret_cast<uint16_t*>(image.Lock() + static_cast<ptrdiff_t>(y) * image.GetPitch())[x];
}

TEST(Console, DrawsTheHalfBrightBandAndTheBlinkingCursor)
{
    CImage image(800, 600, 16, IMAGE_SYSTEM);
    image.Fill16Bit(0xFFFF);
    CConsole console;
    console.DrawInto(&image);  // hidden: nothing
    EXPECT_EQ(Pixel(image, 10, 10), 0xFFFF);
    Toggle(console);
    // Frames 1 to 3 show no cursor; the fourth does (bit 2 of the count).
    for (int frame = 1; frame <= 3; ++frame) {
        // The band darkens what is already there, so each frame starts again from white; otherwise
        // darkening would add up and an old cursor could remain.
        image.Fill16Bit(0xFFFF);
        console.DrawInto(&image);
        EXPECT_NE(Pixel(image, 0, 295), 0xF81F) << frame;
    }
    image.Fill16Bit(0xFFFF);
    console.DrawInto(&image);
    // With an empty input the cursor fills x 0 to 7 and y 292 to 299, the last eight rows of the
    // 300-row band. The earlier draw while hidden did not count as a frame, or the cursor would
    // have shown in the third one.
    EXPECT_EQ(Pixel(image, 0, 292), 0xF81F);
    EXPECT_EQ(Pixel(image, 7, 299), 0xF81F);
    EXPECT_NE(Pixel(image, 8, 299), 0xF81F);
    EXPECT_NE(Pixel(image, 0, 300), 0xF81F);
    // The band covers the left half of the screen, 300 rows high.
    EXPECT_NE(Pixel(image, 10, 10), 0xFFFF);
    // On an 800-pixel screen the band ends at x 400, so 500 lies to its right and row 310 lies
    // below it.
    EXPECT_EQ(Pixel(image, 500, 10), 0xFFFF);
    EXPECT_EQ(Pixel(image, 10, 310), 0xFFFF);
}

}  // namespace
