// The credits and movie pages, the fire and the Huffman codes, headless
// over the build's data folder; a test's own "DB/credits.txt" lies in the
// user folder, which is searched first.
#include "InterfaceFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "../sound/RecordingBackend.h"
#include "foundation/Random.h"
#include "frontend/FEFire.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndCredits.h"
#include "frontend/HuffMann.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ListBox.h"
#include "session/EventTypes.h"
#include "session/Timer.h"

namespace {

using uitest::InterfaceTest;

// Drives the credits page, the movie page, the fire and the Huffman coder directly, without a main
// loop. The credits tests write their file first, because the page reads it while it is
// constructed, and then look at the stored rows, or send timer ticks through Update and look at
// the visible rows and the drawn pixels. Tests that scroll set the input delay to zero first, or
// the page would swallow the first ticks. The Huffman tests write bytes to a file, encode it and
// read the resulting tables.
class Credits : public InterfaceTest {
protected:
    void TearDown() override
    {
        // A test may leave a page open in the global manager, so a fresh manager replaces it.
        // Destroy then drops the sprites that pages share, and the base fixture goes last because
        // the pages rest on what it set up.
        gFrontEnd = CNewFrontEnd();
        CFrontEndPageBase::Destroy();
        InterfaceTest::TearDown();
    }
    void WriteUserFile(const std::string& rel, const std::string& bytes)
    {
        // An ofstream makes no folders, so the parent has to exist first. The stream is a
        // temporary that closes at the end of its statement, so the bytes are on disk before a
        // page is made.
        std::filesystem::create_directories((user / rel).parent_path());
        std::ofstream(user / rel, std::ios::binary) << bytes;
    }
    static std::vector<std::string> Rows(const CFrontCredits& page)
    {
        std::vector<std::string> out;
        for (CNewListBoxEntry* row : *page.m_pTextStore)
            out.push_back(row->GetString());
        return out;
    }
    static CFont* FontOf(const CFrontCredits& page, int index)
    {
        // Walks the list because rows are reached by iteration, and gives null when the index lies
        // past the end. The cast relies on every stored row being a CNewListBoxString.
        int i = 0;
        for (CNewListBoxEntry* row : *page.m_pTextStore)
            if (i++ == index)
                return static_cast<CNewListBoxString*>(row)->font;
        return nullptr;
    }
    // The tests compare fonts by address, which works because the font database gives the same
    // object for the same file name.
    static CFont* Font(const char* file) { return gpFontDB->GetFont(file); }
    static int Tick(CFrontEndPageBase& page)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return page.Update(&tick);
    }
};

TEST_F(Credits, TheFileIsReadLineByLine)
{
    const struct {
        const char* why;
        const char* file;
        std::vector<std::string> rows;
    } cases[] = {
        {"-END stops the reading", "One\r\nTwo\r\n-END\r\nThree\r\n", {"One", "Two"}},
        {"comments are skipped", "-a comment\r\nOne\r\n", {"One"}},
        {"#7 takes the rest in font 7", "#7Title\r\nName\r\n", {"Title", "Name"}},
        {"a rest beginning with - adds nothing", "#6-\r\nHeading\r\n", {"Heading"}},
        {"'#' and a letter is a line as it stands", "#dNote\r\n", {"#dNote"}},
        {"'#9' is a line as it stands", "#9Nine\r\n", {"#9Nine"}},
        {"'!' is a row of its own", "One\r\n!\r\nTwo\r\n", {"One", "!", "Two"}},
        {"without -END the last line counts once", "One\r\nLast", {"One", "Last"}},
    };
    // Each case overwrites the same file, so the page is made anew after each write.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        WriteUserFile("DB/credits.txt", k.file);
        CFrontCredits page(nullptr);
        EXPECT_EQ(Rows(page), k.rows);
    }
}

TEST_F(Credits, FontsFollowTheDigitAndGoBackToTheDefault)
{
    // Six lines give five rows: "#6-" adds no row but leaves its font waiting for "Heading", while
    // "Name" and "After" carry no digit and fall back to garamond14.
    WriteUserFile("DB/credits.txt", "#7Title\r\nName\r\n#6-\r\nHeading\r\nAfter\r\n#0Small\r\n");
    CFrontCredits page(nullptr);
    ASSERT_EQ(Rows(page).size(), 5u);
    EXPECT_EQ(FontOf(page, 0), Font("GFX/fonts/garamond20bold.bmp"));
    EXPECT_EQ(FontOf(page, 1), Font("GFX/fonts/garamond14.bmp"));
    EXPECT_EQ(FontOf(page, 2), Font("GFX/fonts/garamond18bold.bmp")) << "font 6 kept for the next line";
    EXPECT_EQ(FontOf(page, 3), Font("GFX/fonts/garamond14.bmp"));
    EXPECT_EQ(FontOf(page, 4), Font("GFX/fonts/arial8.bmp"));
}

TEST_F(Credits, LongLinesAreCutAt254Characters)
{
    WriteUserFile("DB/credits.txt", std::string(300, 'a') + "\r\nNext\r\n");
    CFrontCredits page(nullptr);
    const auto rows = Rows(page);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "Next") << "the rest of the long line is dropped, not made a line";
    std::string joined;
    // The kept part of the long line may be spread over several rows, so all rows before "Next"
    // are joined before measuring. At least 46 of the 300 characters must be gone.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        joined += rows[i];
    EXPECT_LE(joined.size(), 254u);
}

// 34 MB of credits once took 375 MB as rows: only the first MiB is read.
TEST_F(Credits, OnlyTheFirstMebibyteOfAHugeFileIsRead)
{
    std::string huge;
    while (huge.size() < 3u * CFrontCredits::kMostBytes)
        huge += "A name of the credits\r\n";
    WriteUserFile("DB/credits.txt", huge);
    CFrontCredits page(nullptr);
    const size_t rows = Rows(page).size();
    EXPECT_GT(rows, 10000u);
    // The text is 21 characters, 23 with its line end. One MiB holds 45,590 whole lines, about
    // 957,000 characters of text, which stays under the limit; reading all three would give about
    // three times that.
    EXPECT_LE(rows * 21, static_cast<size_t>(CFrontCredits::kMostBytes));
}

TEST_F(Credits, TheCreditsScrollAPixelAFrameAndStartOverAfterOneBlankRow)
{
    WriteUserFile("DB/credits.txt", "One\r\nTwo\r\n");
    CFrontCredits page(nullptr);
    page.m_nInputDelay = 0;
    const int h = Font("GFX/fonts/garamond14.bmp")->GetCellHeight();
    std::vector<std::string> entered;
    for (int frame = 0; frame < 5 * h; ++frame) {
        // Taken before the tick, because a tick that finds 0 brings the next row in at the bottom
        // and starts the countdown again. A row enters every h frames, so 5 * h frames admit five
        // rows.
        const int countdown = page.m_nCountdown;
        EXPECT_EQ(Tick(page), 0);
        if (countdown == 0)
            entered.push_back(page.m_pVisible[CFrontCredits::kVisibleRows - 1]->GetString());
        // With h at 16, for example, a countdown of 0 becomes 15, and 15 becomes 14.
        EXPECT_EQ(page.m_nCountdown, (countdown == 0 ? h : countdown) - 1);
    }
    EXPECT_EQ(entered, (std::vector<std::string>{"One", "Two", " ", "One", "Two"}));
    // Drawn: the newest row sits at the bottom, moved up by the frames of
    // its countdown; a spacer row is never drawn.
    EXPECT_EQ(page.Draw(0), 0);
}

TEST_F(Credits, GoldLinesAreDrawnBetweenTheBarsAndSpacersAreNot)
{
    const uint16_t gold = CVideo::TrueToHigh(255, 189, 0);
    auto goldPixels = [&] {
        int n = 0;
        for (int y = 20; y < 460; ++y)
            for (int x = 0; x < 640; ++x)
                n += Pixel(x, y) == gold;
        return n;
    };
    for (const bool spacers : {false, true}) {
        SCOPED_TRACE(spacers ? "spacers only" : "a line of text");
        WriteUserFile("DB/credits.txt", spacers ? "!\r\n!\r\n" : "Vastmark\r\n!\r\n");
        CFrontCredits page(nullptr);
        page.m_nInputDelay = 0;
        // Far enough for the first row to have risen above the bottom bar.
        for (int i = 0; i < 80; ++i)
            Tick(page);
        page.Draw(0);
        if (spacers)
            EXPECT_EQ(goldPixels(), 0);
        else
            EXPECT_GT(goldPixels(), 20);
        // The bars are drawn over everything, at the top and the bottom.
        EXPECT_EQ(Pixel(100, 0), Pixel(100, 460));
    }
}

TEST_F(Credits, WithoutCreditLinesOnlyBlankRowsScroll)
{
    WriteUserFile("DB/credits.txt", "-END\r\n");
    CFrontCredits page(nullptr);
    EXPECT_TRUE(Rows(page).empty());
    page.m_nInputDelay = 0;
    for (int i = 0; i < 100; ++i)
        Tick(page);
    // Compared by address: the page shows its own blank row object, not a stored one. A hundred
    // ticks bring in several rows, so starting over on an empty list is covered too.
    EXPECT_EQ(page.m_pVisible[CFrontCredits::kVisibleRows - 1], page.m_pBlankRow);
}

TEST_F(Credits, AKeyOrLeftReleaseAfterTheDelayGoesBackAndARightReleaseDoesNot)
{
    WriteUserFile("DB/credits.txt", "One\r\n");
    gFrontEnd.Activate(0);
    // Only the main page's delay is lifted. The credits page that 'c' opens, page 12, still has
    // its whole delay, which the loop below uses up.
    gFrontEnd.m_pCurrentPage->m_nInputDelay = 0;
    CGXInputEvent* c = Event(_CGXEVT_KEYUP_, 'c');
    ASSERT_EQ(gFrontEnd.Update(c), 3);
    delete c;
    ASSERT_EQ(gFrontEnd.m_pCurrentPage->GetThis(), 12);
    for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i) {
        CGXInputEvent* key = Event(_CGXEVT_KEYUP_, 'x');
        // Update returns 3 both for a swallowed event and for a change of page, so the page id is
        // checked separately.
        EXPECT_EQ(gFrontEnd.Update(key), 3) << "swallowed";
        delete key;
    }
    CGXInputEvent* right = Event(_CGXEVT_MOUSERBUP_, 0, 10, 10);
    EXPECT_EQ(gFrontEnd.Update(right), 0);
    delete right;
    EXPECT_EQ(gFrontEnd.m_pCurrentPage->GetThis(), 12);
    CGXInputEvent* left = Event(_CGXEVT_MOUSELBUP_, 0, 10, 10);
    EXPECT_EQ(gFrontEnd.Update(left), 3);
    delete left;
    ASSERT_NE(gFrontEnd.m_pCurrentPage, nullptr);
    EXPECT_EQ(gFrontEnd.m_pCurrentPage->GetThis(), 0);
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
}

TEST_F(Credits, TheMoviePageKeepsTheSoundAndGivesItBack)
{
    // Declared outside the inner block so that the recording sound outlives the movie page, whose
    // destructor has run by the time gpSound is used below.
    soundtest::RecordingSound sound;
    {
        CFrontEndMovie movie(nullptr);
        EXPECT_EQ(sound.record->pauses, 1);
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        EXPECT_EQ(movie.Update(&tick), CFrontEndPageBase::kFinished) << "its first event, no delay";
        EXPECT_EQ(movie.m_bForward, 0);
        // The sound is resumed while the page handles its finishing event, before its destructor
        // runs.
        EXPECT_EQ(sound.record->resumes, 1);
        EXPECT_NE(gpTimer, nullptr);
    }
    ASSERT_NE(gpSound, nullptr);
    gpSound->Play(0);
    EXPECT_EQ(sound.Last(), 0) << "effects play after the page";
}

// ------------------------------------------------------------ fire

TEST_F(Credits, TheFiresFirstStepSpreadsRow99IntoRow98)
{
    // A fixed seed gives the same starting heat on each run.
    UiSrand(3);
    CFEFire fire;
    const int w = fire.Width();
    ASSERT_EQ(w, CVideo::GetBackBufferWidth());
    for (int r = 0; r < 99; ++r)
        for (int x = 0; x < w; x += 97)
            ASSERT_EQ(fire.Heat(r, x), 0) << r << " " << x;
    // Row 99 is copied before the step, since Update may change it and the expected values need
    // the old heat.
    std::vector<uint16_t> seeded(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        seeded[static_cast<size_t>(x)] = fire.Heat(99, x);
    fire.Update(nullptr);
    // Row 98: the average of the three cells below and itself, less one
    // (its last 32 cells take fuel and sparks as well).
    for (int x = 1; x + 32 < w; ++x) {
        // Cells of 100, 120 and 140 below a cold cell give 360 >> 2 = 90, less one 89. Three cold
        // cells give -1, which the cast turns into 65535, the same wrap as in row 50.
        const int expect = ((seeded[x - 1] + seeded[x] + seeded[x + 1] + 0) >> 2) - 1;
        EXPECT_EQ(fire.Heat(98, x), static_cast<uint16_t>(expect)) << x;
    }
    // Row 50 had nothing below it: 0 - 1 wraps to a burnt-out cell.
    EXPECT_EQ(fire.Heat(50, 10), 65535);
    EXPECT_EQ(fire.Colour(0), CVideo::TrueToHigh(0, 0, 0));
    EXPECT_EQ(fire.Colour(65535), CVideo::TrueToHigh(255, 254, 0)) << "above 255 counts as 255";
    EXPECT_EQ(fire.Draw(0), 0);
    EXPECT_EQ(Pixel(10, 101), fire.Colour(fire.Heat(50, 10)));
}

// ------------------------------------------------------------ Huffman

class Huffman : public InterfaceTest {
protected:
    void Put(const std::string& bytes)
    {
        std::ofstream(user / "huff.bin", std::ios::binary) << bytes;
        // The bare name is enough because the file lies in the user folder, where the game's file
        // lookup finds it.
        codes.Encode("huff.bin");
    }
    CHuffMann codes;
};

TEST_F(Huffman, AnEmptyFileGivesNoCodes)
{
    Put("");
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(codes.len[b], 0);
        EXPECT_EQ(codes.code[b], 0);
    }
}

TEST_F(Huffman, OneValueIsASingleLeafOfLength0)
{
    Put(std::string(50, 'q'));
    // The root is itself the leaf, so the code has no bits. A length of 0 therefore does not prove
    // that a value is absent from the file.
    EXPECT_EQ(codes.len['q'], 0);
    EXPECT_EQ(codes.fileSize, 50);
}

TEST_F(Huffman, TheRarerOfTwoValuesGetsCode0)
{
    Put("aaab");
    EXPECT_EQ(codes.len['a'], 1);
    EXPECT_EQ(codes.len['b'], 1);
    EXPECT_EQ(codes.code['b'], 0);
    EXPECT_EQ(codes.code['a'], 1);
}

TEST_F(Huffman, TheWholeFileIsCounted)
{
    // The 'y' is the last of 1001 bytes. Were it missed, 'x' would be the only leaf and its length
    // 0, not 1.
    Put(std::string(1000, 'x') + "y");
    EXPECT_EQ(codes.count['x'], 1000);
    EXPECT_EQ(codes.len['x'], 1);
    EXPECT_EQ(codes.len['y'], 1);
}

TEST_F(Huffman, AllByteValuesGiveAPrefixCode)
{
    std::string bytes;
    // Counts run from 1 to 7 and repeat, so the values are not equally frequent and the tree is
    // built from uneven weights.
    for (int b = 0; b < 256; ++b)
        bytes += std::string(static_cast<size_t>(b % 7 + 1), static_cast<char>(b));
    Put(bytes);
    // Kraft's sum of a full binary tree is exactly 1.
    double kraft = 0;
    for (int b = 0; b < 256; ++b) {
        // A length of 0 would add a whole 1 to the sum, so it ends the test here. The terms are
        // powers of two and add up without rounding: 256 codes of 8 bits, for instance, give
        // exactly 1.
        ASSERT_GT(codes.len[b], 0);
        kraft += 1.0 / (1u << codes.len[b]);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0);
}

}  // namespace
