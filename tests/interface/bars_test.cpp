// The score bar and the loading bar.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "foundation/NewText.h"
#include "interface/Bars.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "foundation/ExcelParse.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace uitest {
namespace {

// A dark grey rather than black, so that the black first column of a colour ramp still counts as
// drawn.
constexpr uint16_t kGround = 0x0841;

class BarsTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        CVideo::pBackBuffer->Fill16Bit(kGround);
    }
    // The filled columns of row y from x on.
    static int Filled(int x, int y)
    {
        // The run ends at the first ground pixel or at the screen edge, so a start on bare ground
        // gives 0.
        int n = 0;
        while (x + n < kWidth && Pixel(x + n, y) != kGround)
            ++n;
        return n;
    }
    static std::vector<uint16_t> Snapshot()
    {
        // Row by row, so pixel (x, y) is at index y * kWidth + x; the loading-bar test indexes the
        // copy that way.
        std::vector<uint16_t> v;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                v.push_back(Pixel(x, y));
        return v;
    }
};

TEST_F(BarsTest, ScoreBarColumns)
{
    // Column 0 is drawn as well, so 50 % of a width of 100 fills 51 columns. 130 % is held to the
    // full 101. A percentage of zero or below, a value of 0 or a cleared enable flag fills
    // nothing.
    struct Case {
        int percent, value;
        unsigned enable, width;
        int columns;
    } cases[] = {
        {100, 1, 1, 100, 101}, {50, 1, 1, 100, 51}, {130, 1, 1, 100, 101}, {-5, 1, 1, 100, 0},
        {0, 1, 1, 100, 0},     {50, 0, 1, 100, 0},  {50, 1, 0, 100, 0},
    };
    for (const Case& c : cases) {
        CVideo::pBackBuffer->Fill16Bit(kGround);
        CScoreBar bar(c.enable, c.width, 255, 0, 0);
        bar.x = 10;
        bar.y = 20;
        bar.border = 0;
        bar.printValue = 0;
        bar.percent = c.percent;
        bar.value = c.value;
        bar.Draw(0);
        EXPECT_EQ(Filled(10, 20), c.columns) << c.percent << " " << c.value;
        // The first filled row is 20, row 35 is still filled and row 36 is ground: 16 rows for a
        // height of 15.
        EXPECT_EQ(Filled(10, 20 + 15), c.columns) << "height + 1 rows";
        EXPECT_EQ(Filled(10, 20 + 16), 0);
        if (c.columns > 0)
            EXPECT_EQ(Pixel(10 + c.columns - 1, 20), CVideo::TrueToHigh(255, 0, 0));
    }
}

TEST_F(BarsTest, ScoreBarWideRampAndEdges)
{
    // A width whose 32-bit ramp would overflow still ends in the full colour.
    CScoreBar wide(1, 700, 255, 255, 255);
    wide.x = 0;
    wide.y = 100;
    wide.border = 0;
    wide.printValue = 0;
    wide.percent = 100;
    wide.value = 5;
    wide.Draw(0);
    EXPECT_EQ(Pixel(700, 100), CVideo::TrueToHigh(255, 255, 255));
    EXPECT_EQ(Pixel(0, 100), CVideo::TrueToHigh(0, 0, 0));
    // Past the picture's right and bottom edges: nothing written outside.
    CScoreBar edge(1, 100, 255, 0, 0);
    // Unclipped, this bar would run to column 850 and beyond row 599, while the screen ends at
    // (799, 599).
    edge.x = 750;
    edge.y = 590;
    edge.percent = 100;
    edge.value = 1;
    edge.Draw(0);
    EXPECT_NE(Pixel(799, 599), kGround);
}

TEST_F(BarsTest, ScoreBarBorderAndNumber)
{
    CScoreBar bar(1, 100, 26, 101, 0);
    bar.x = 100;
    bar.y = 100;
    // A value of 0 suppresses the filled columns, yet the number must still appear. Border and
    // printValue keep the values the constructor gave them.
    bar.value = 0;
    bar.percent = 50;
    bar.Draw(0);
    // The frame is two pixels thick. At the top left the light line is outside and the dark one
    // inside; at the right edge, past the bar's last possible column 200, the order is reversed.
    EXPECT_EQ(Pixel(98, 98), bar.light);
    EXPECT_EQ(Pixel(99, 99), bar.dark);
    EXPECT_EQ(Pixel(100 + 100 + 2, 100), bar.dark);
    EXPECT_EQ(Pixel(100 + 100 + 1, 100), bar.light);
    int white = 0;
    for (int y = 100; y < 118; ++y)
        for (int x = 140; x < 160; ++x)
            white += Pixel(x, y) == 0xFFFF;
    EXPECT_GT(white, 3) << "the digit zero is printed";
}

TEST_F(BarsTest, LoadingBar)
{
    // A diagonal of marks makes the background uneven, so a wrongly saved or restored area shows
    // up in the comparison.
    for (int y = 0; y < kHeight; ++y)
        SetPixel(y % kWidth, y, 0x1234);
    const std::vector<uint16_t> before = Snapshot();
    CLoadingBar bar(300);
    bar.percent = 50;
    bar.Draw(0);
    EXPECT_EQ(Snapshot(), before) << "nothing before the background is saved";

    bar.InitUndo();
    bar.SetText("Loading the provinces");
    bar.Draw(0);
    const std::vector<uint16_t> once = Snapshot();
    // Drawing again without a change must give the same picture, so the second pass may not build
    // on the pixels of the first.
    bar.Draw(0);
    EXPECT_EQ(Snapshot(), once);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_EQ(Pixel(x, y), before[static_cast<size_t>(y) * kWidth + x]);
    EXPECT_EQ(bar.presented.top, 350);
    EXPECT_EQ(bar.presented.bottom, 599);
    EXPECT_EQ(bar.presented.right, 800);
    // 127 wide at (342, 506): half filled.
    EXPECT_EQ(Filled(342, 520), 64);
    // The text centred on (400, 570).
    const uint16_t gold = CVideo::TrueToHigh(255, 189, 0);
    // The limits start crossed. If no gold pixel is found they stay so, and the ASSERT_LE stops
    // the test before a meaningless centre is computed.
    int lo = kWidth, hi = -1;
    for (int y = 570; y < 600; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, y) == gold) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    ASSERT_LE(lo, hi);
    EXPECT_NEAR((lo + hi) / 2.0, 400, 3);

    bar.percent = 130;
    bar.Draw(0);
    // 130 % is held to 100 %, which gives 127 columns plus the one at the start.
    EXPECT_EQ(Filled(342, 520), 128);
    bar.percent = -5;
    // The bar shrinks from 128 columns to none, and ground at its first column proves that Draw
    // puts the saved background back before painting.
    bar.Draw(0);
    EXPECT_EQ(Pixel(342, 520), kGround);
}

TEST_F(BarsTest, LoadingBarHooks)
{
    InstallLoadingBarHooks();
    ASSERT_TRUE(gGameHooks.LoadingBarCreate && gGameHooks.LoadingBarStep && gGameHooks.LoadingBarDestroy);
    gGameHooks.LoadingBarCreate(300);
    ASSERT_NE(CurrentLoadingBar(), nullptr);
    // The test calls neither InitUndo nor Draw, so the hooks themselves have to save the
    // background and paint the bar.
    gGameHooks.LoadingBarStep(40, "OK");
    EXPECT_EQ(CurrentLoadingBar()->percent, 40);
    EXPECT_EQ(CurrentLoadingBar()->text, TextStrings.GetString("OK"));
    EXPECT_EQ(Filled(342, 520), 52);  // 2.5 pixels a step: columns 0 to 51
    gGameHooks.LoadingBarDestroy();
    EXPECT_EQ(CurrentLoadingBar(), nullptr);
}

struct BarStep {
    int percent;
    std::string text;
    int filled;
};
// These are globals because the hooks are plain function pointers: the lambdas that replace them
// cannot capture, so the recorded steps and the real hooks must be reachable from here.
std::vector<BarStep> gBarSteps;
void (*gRealStep)(int, const char*) = nullptr;
void (*gRealDestroy)() = nullptr;
bool gBarAliveAtDestroy = false;

// The sample game built through the hooks: every step reaches the drawn bar
// with its localised text, one per country read, and the bar goes away.
TEST_F(BarsTest, SampleGameBuildDrawsTheLoadingBar)
{
    gGlobal.Init();
    InstallEventRouting();
    ClearCountryControl();
    gCountryControl[1] = 1;
    InstallLoadingBarHooks();
    gBarSteps.clear();
    gRealStep = gGameHooks.LoadingBarStep;
    gRealDestroy = gGameHooks.LoadingBarDestroy;
    gGameHooks.LoadingBarStep = [](int percent, const char* key) {
        // The real step runs first, so that the text and the filled width recorded below belong to
        // this step.
        gRealStep(percent, key);
        CLoadingBar* bar = CurrentLoadingBar();
        gBarSteps.push_back({percent, bar ? bar->text : std::string("<no bar>"), Filled(342, 520)});
    };
    gGameHooks.LoadingBarDestroy = [] {
        // Has to be read before the real hook runs, since that one takes the bar away.
        gBarAliveAtDestroy = CurrentLoadingBar() != nullptr;
        gRealDestroy();
    };
    // The pointer returned by new is not kept: the constructor publishes the game as gpGame,
    // through which it is deleted below.
    new CGXGame("Scenarios/discovery.gxg", 1);
    ASSERT_NE(gpGame, nullptr);
    ASSERT_GE(gBarSteps.size(), 4u);
    EXPECT_EQ(gBarSteps.front().percent, 12);
    EXPECT_EQ(gBarSteps.front().text, TextStrings.GetString("INIT_PROVINCES"));
    EXPECT_EQ(gBarSteps.back().percent, 95);
    EXPECT_EQ(gBarSteps.back().text, TextStrings.GetString("INIT_SCRIPT"));
    int countries = 0;
    for (size_t i = 0; i < gBarSteps.size(); ++i) {
        // At 12 % the expected width is 12 * 127 / 100 + 1 = 16 columns, give or take one for
        // rounding. The percentages must rise strictly, and the steps between 15 and 95 are the
        // ones counted as countries.
        const BarStep& s = gBarSteps[i];
        // 127 columns for 100 %, the border column aside.
        EXPECT_NEAR(s.filled, s.percent * 127 / 100 + 1, 1) << s.percent;
        if (i > 0)
            EXPECT_GT(s.percent, gBarSteps[i - 1].percent);
        countries += s.percent > 15 && s.percent < 95;
    }
    EXPECT_EQ(countries, 17);  // the sample's seventeen countries
    EXPECT_TRUE(gBarAliveAtDestroy);
    EXPECT_EQ(CurrentLoadingBar(), nullptr);
    // The fixture's TearDown does not release the world, so the test has to: the game goes first,
    // then the scheduler's events, the globals, the maps and the province table.
    delete gpGame;
    gpGame = nullptr;
    gEventScheduler.Erase();
    gGlobal.DeInit();
    CGameMapProvince::ShutDownProvinces();
    CGameMap::ShutDown();
    delete CProvince::DataBase;
    CProvince::DataBase = nullptr;
}

}  // namespace
}  // namespace uitest
