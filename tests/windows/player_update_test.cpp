// The player's update and drawing: the automatic save over the years, the
// status bar's layout and stability, the help box's geometry and the
// status-bar frame it holds in the interface.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "PlayerFixture.h"
#include "interface/Window.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/Settings.h"

namespace playertest {
namespace {

namespace fs = std::filesystem;

class Autosave : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        gGameAssembly.IsTutorial = [] { return tutorial ? 1 : 0; };
        tutorial = false;
    }
    void TearDown() override
    {
        gGameAssembly.IsTutorial = nullptr;
        PlayerTest::TearDown();
    }
    // The year ends at which a save was made, over `years` years.
    std::vector<int> Run(int years, int changeAt = -1, int changeTo = 0)
    {
        std::vector<int> saved;
        for (int y = 1; y <= years; ++y) {
            if (y == changeAt)
                gpSettings->SetWord(CSettings::kWordAutosave, changeTo);
            // A tick loop between the year ends reads the option.
            player->CheckAutosaveOption();
            player->autosaveNotice = 0;
            player->AutoSave();
            if (player->autosaveNotice)
                saved.push_back(y);
        }
        return saved;
    }
    void Option(int option)
    {
        gpSettings->SetWord(CSettings::kWordAutosave, option);
        player->autosaveCountdown = CGXPlayer::AutosaveCountdownFor(option);
    }
    fs::path SaveFile(const char* name) const { return user / "Scenarios" / "Save Games" / name; }
    static inline bool tutorial = false;
};

TEST_F(Autosave, EachOptionSavesOnItsYearsOverTwelveYears)
{
    const struct {
        int option;
        std::vector<int> years;
    } rows[] = {
        {0, {}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {2, {4, 7, 10}},
        {3, {6, 11}},
        {4, {11}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.option);
        Option(r.option);
        EXPECT_EQ(Run(12), r.years);
    }
}

// The labels of the five choices, as the data folder's text table gives
// them, say the years the countdown of each choice runs (they once said
// months, so that "Every year" saved once a decade).
TEST_F(Autosave, EachChoicesLabelSaysTheYearsItSavesOn)
{
    std::ifstream in(fs::path(VT2_DATA_DIR) / "Config" / "text.csv", std::ios::binary);
    ASSERT_TRUE(in) << VT2_DATA_DIR;
    std::map<std::string, std::string> labels;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FEOPT_AUTOSAVE", 0) != 0)
            continue;
        const size_t a = line.find(';'), b = line.find(';', a + 1);
        labels[line.substr(0, a)] = line.substr(a + 1, b - a - 1);
    }
    // The saves of each choice are counted above: each year end, then
    // every 3, 5 and 10 years.
    const char* const expected[] = {"Never", "Every year", "Every three years", "Every five years",
                                    "Every ten years"};
    for (int option = 0; option < 5; ++option)
        EXPECT_EQ(labels["FEOPT_AUTOSAVE" + std::to_string(option + 1)], expected[option]) << option;
}

TEST_F(Autosave, OnlyTheHostOutsideATutorialSaves)
{
    Option(1);
    tutorial = true;
    EXPECT_TRUE(Run(12).empty());
    tutorial = false;
    StartGame(true);  // a client
    EXPECT_TRUE(Run(12).empty());
}

TEST_F(Autosave, AShorterIntervalOrLeavingNeverTakesEffectAtOnceALongerOneWaits)
{
    Option(4);
    EXPECT_EQ(Run(12, 3, 1), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Option(0);
    // From never the countdown starts at once, at the new interval.
    EXPECT_EQ(Run(12, 5, 2), (std::vector<int>{8, 11}));
    // A longer interval waits for the running countdown.
    Option(1);
    EXPECT_EQ(Run(6, 3, 4), (std::vector<int>{1, 2, 3}));
}

TEST_F(Autosave, ThePreviousAutosaveIsKeptAndAFailedCopyStillSaves)
{
    Option(1);
    // The first autosave of an installation has nothing to keep.
    EXPECT_FALSE(player->KeepPreviousAutosave());
    EXPECT_EQ(Run(1), (std::vector<int>{1}));
    fs::create_directories(SaveFile("").parent_path());
    std::ofstream(SaveFile("autosave.gxg"), std::ios::binary) << "the year before";
    EXPECT_EQ(Run(1), (std::vector<int>{1}));
    std::ifstream kept(SaveFile("oldautosave.gxg"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the year before");
    // The copy cannot be written (a folder stands in its place): the save
    // goes on.
    fs::remove(SaveFile("oldautosave.gxg"));
    fs::create_directories(SaveFile("oldautosave.gxg"));
    EXPECT_FALSE(player->KeepPreviousAutosave());
    EXPECT_EQ(Run(1), (std::vector<int>{1}));
}

// ---- drawing --------------------------------------------------------------------

using StatusBar = PlayerTest;

TEST_F(StatusBar, TheStabilityKeepsItsSignBeforeTruncation)
{
    EXPECT_EQ(CGXPlayer::StabilityText(4.5f), "+3");
    EXPECT_EQ(CGXPlayer::StabilityText(0.5f), "+0");
    EXPECT_EQ(CGXPlayer::StabilityText(-0.5f), "0");
    EXPECT_EQ(CGXPlayer::StabilityText(0.0f), "0");
    EXPECT_EQ(CGXPlayer::StabilityText(-7.0f), "-3");
}

TEST_F(StatusBar, TheBarIsCentredAndItsFrameHeldInTheInterface)
{
    for (const auto& [width, offset] : {std::pair{800, 0}, {1024, 112}, {1280, 240}}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(CGXPlayer::StatusBarOffset(width), offset);
        SetBackBuffer(width, 768);
        player->Draw(2);
        player->Draw(5);
        EXPECT_EQ(player->statusBarFrame->x, offset + 232);
        EXPECT_EQ(player->statusBarFrame->y, 4);
        EXPECT_TRUE(gpInterface->FindWindowA(player->statusBarFrame));
        EXPECT_EQ(player->statusBarFrame->held, 1);
        EXPECT_EQ(player->buttonDB->buttons[BUTTON_PAUSE]->GetPosition(), CPoint(offset + 768, 8));
    }
    // Under the report neither the bar nor its frame.
    CGXEndOfYearReport::_isShown = 1;
    player->Draw(2);
    EXPECT_FALSE(gpInterface->FindWindowA(player->statusBarFrame));
    CGXEndOfYearReport::_isShown = 0;
}

// Every text of the status bar stands clear of the others and of the flags,
// and the date of the missionaries' picture, at each screen size, for the
// longest date of each month and counts of one and two digits. A short
// date beside a one-digit count keeps its place centred on x0 + 512.
TEST_F(StatusBar, TheTextsStandApartAtEveryScreenSize)
{
    const CFont* big = gpFontDB->GetFont("GFX/fonts/garamond20bold.bmp");
    const CFont* small = gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp");
    ASSERT_TRUE(big && small);
    struct Box {
        std::string what;
        int left, top, right, bottom;  // right and bottom excluded
    };
    auto overlap = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const char* months[] = {"January 31", "February 29", "March 31",   "April 30",   "May 31",      "June 30",
                            "July 31",    "August 31",   "September 30", "October 31", "November 30", "December 31",
                            "May 1",      "January 1"};
    for (int width : {800, 1024, 1280}) {
        const int x0 = CGXPlayer::StatusBarOffset(width);
        for (const char* month : months)
            for (float missionaries : {0.0f, 4.0f, 10.0f, 25.0f})
                for (float stability : {-3.0f, 0.0f, 3.0f}) {
                    CGXPlayer::StatusBarValues v;
                    v.merchants = 3;
                    v.colonists = 2;
                    v.diplomats = 10;
                    v.missionaries = missionaries;
                    v.manpower = 12;
                    v.treasury = 250;
                    v.stability = stability;
                    v.date = std::string(month) + ", 1492";
                    SCOPED_TRACE(std::to_string(width) + ": " + v.date + ", missionaries " +
                                 std::to_string(static_cast<int>(missionaries)) + ", stability " +
                                 std::to_string(static_cast<int>(stability)));
                    std::vector<Box> boxes = {{"the flags", x0 + 604, 8, x0 + 618, 20},
                                              {"the missionaries' picture", x0 + 406, 7, x0 + 426, 27}};
                    size_t date = 0;
                    int dateCentre = 0;
                    for (const CGXPlayer::StatusBarText& t : CGXPlayer::StatusBarTexts(x0, v, *big, *small)) {
                        const CFont* font = t.small ? small : big;
                        // The drop shadow one pixel right and down.
                        const Box b{t.text, t.x, t.y, t.x + font->Length(t.text.c_str()) + 1,
                                    t.y + (t.small ? 14 : 20) + 1};
                        for (const Box& other : boxes)
                            EXPECT_FALSE(overlap(b, other)) << '"' << b.what << "\" runs into " << other.what;
                        boxes.push_back(b);
                        if (t.date) {
                            date = boxes.size() - 1;
                            dateCentre = t.x + font->Length(t.text.c_str()) / 2;
                        }
                    }
                    ASSERT_GT(date, 0u);
                    EXPECT_EQ(boxes[date].what, v.date);
                    EXPECT_GE(boxes[date].left, x0 + 232) << "within the bar";
                    if (std::string(month) == "May 1" && missionaries < 10)
                        EXPECT_EQ(dateCentre, x0 + 512);
                }
    }
}

// The counts are the values cut toward zero, each where its picture ends and
// the next count's place is found from the last one's width.
TEST_F(StatusBar, TheCountsAreTheValuesCutTowardZero)
{
    const CFont* big = gpFontDB->GetFont("GFX/fonts/garamond20bold.bmp");
    const CFont* small = gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp");
    ASSERT_TRUE(big && small);
    CGXPlayer::StatusBarValues v;
    v.merchants = 3.9f;
    v.colonists = 0.2f;
    v.diplomats = -0.7f;
    v.missionaries = 10.0f;
    v.manpower = 123456.0f;
    v.treasury = -2147483520.0f;
    v.stability = 1.0f;
    v.date = "May 1, 1492";
    const std::vector<CGXPlayer::StatusBarText> texts = CGXPlayer::StatusBarTexts(0, v, *big, *small);
    ASSERT_EQ(texts.size(), 8u);
    const std::pair<const char*, int> counts[] = {{"3", 262},      {"0", 316},      {"0", 372},
                                                  {"10", 432},     {"123456", 684}, {"-2147483520", 736}};
    for (size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(texts[i].text, counts[i].first) << i;
        EXPECT_EQ(texts[i].x, counts[i].second) << i;
        EXPECT_EQ(texts[i].y, 6) << i;
    }
    EXPECT_EQ(texts[6].text, v.date);
    EXPECT_EQ(texts[7].text, "+1");
}

// A second game in one run: its windows open where the first game's did,
// not where the first game's last window moved the cascade.
TEST_F(StatusBar, ANewGamesWindowsCascadeFromTheFirstPlace)
{
    const CPoint firstGame = CWindow::_CenterPos;
    for (int i = 0; i < 5; ++i)
        delete new CWindow(nullptr, CPoint(100, 100), 8);
    ASSERT_NE(CWindow::_CenterPos.x, firstGame.x);

    delete player;
    player = new CGXPlayer(1);
    player->BuildInterface();
    EXPECT_EQ(CWindow::_CenterPos.x, firstGame.x);
    EXPECT_EQ(CWindow::_CenterPos.y, firstGame.y);
    EXPECT_EQ(player->statusBarFrame->x, 200);
    EXPECT_EQ(player->statusBarFrame->y, 100);
}

TEST_F(StatusBar, ASaveNoticeShowsForOneFrame)
{
    player->autosaveNotice = 1;
    player->Draw(2);
    EXPECT_EQ(player->autosaveNotice, 0);
}

TEST(HelpBox, GeometryFollowsTheTextsAndStaysOnScreen)
{
    const struct {
        const char* why;
        int instant, delayed, lines;
        CPoint mouse;
        CGXPlayer::HelpBox box;
    } rows[] = {
        {"below right of the mouse", 100, -1, 20, {100, 100}, {156, 156, 123, 34}},
        {"a wide text is cut at 220", 300, -1, 20, {100, 100}, {156, 156, 220, 34}},
        {"197 pixels fit, 198 do not", 197, -1, 20, {0, 0}, {56, 56, 220, 34}},
        {"the delayed text widens it", 50, 120, 40, {0, 0}, {56, 56, 143, 50}},
        {"near the right edge", 100, -1, 20, {700, 100}, {669, 156, 123, 34}},
        {"near the bottom edge", 100, -1, 20, {100, 560}, {156, 558, 123, 34}},
        {"at most 590 high", 100, 100, 900, {0, 0}, {56, 2, 123, 590}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const CGXPlayer::HelpBox b = CGXPlayer::HelpBoxGeometry(r.instant, r.delayed, r.lines, r.mouse, 800, 600);
        EXPECT_EQ(b.x, r.box.x);
        EXPECT_EQ(b.y, r.box.y);
        EXPECT_EQ(b.width, r.box.width);
        EXPECT_EQ(b.height, r.box.height);
    }
}

TEST_F(StatusBar, WithoutTextsNoHelpBoxIsDrawn)
{
    player->instantHelp[0] = 0;
    player->delayedHelp[0] = 0;
    player->Draw(5);
    EXPECT_EQ(player->helpFrame, nullptr);
    std::snprintf(player->instantHelp, sizeof player->instantHelp, "%s", "Castile");
    player->Draw(5);
    ASSERT_NE(player->helpFrame, nullptr);
}

// The captions the map shows on the centres of trade: the bytes snprintf's
// "%d (%d)" writes, cut short as it cuts, the rest of the buffer untouched.
TEST(CotCaption, WritesTheBytesOfTheFormatItReplaces)
{
    struct Case {
        const char* why;
        int value, level;
        size_t size;
    };
    const Case cases[] = {
        {"a small centre without our merchants", 7, 0, 32},
        {"a rich centre and a high level", 412, 5, 32},
        {"a value that fell below zero", -3, 2, 32},
        {"the widest numbers fit the province's caption", INT_MIN, INT_MAX, 32},
        {"both ends of the range", INT_MAX, INT_MIN, 32},
        {"cut short inside the second number", 412, 12345, 8},
        {"cut short right after the first number", 412, 5, 4},
        {"room for the end only", 412, 5, 1},
    };
    for (const Case& c : cases) {
        char expected[40], actual[40];
        std::memset(expected, '#', sizeof expected);
        std::memset(actual, '#', sizeof actual);
        std::snprintf(expected, c.size, "%d (%d)", c.value, c.level);
        CGXPlayer::FormatCotCaption(actual, c.size, c.value, c.level);
        EXPECT_EQ(0, std::memcmp(expected, actual, sizeof expected)) << c.why << ": " << actual;
    }
}

}  // namespace
}  // namespace playertest
