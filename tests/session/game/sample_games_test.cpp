// The front end's sample games the data build makes beside the campaigns,
// read through the game's own loader: the scenario with twelve countries and
// locked presets, and the saved game with its player and its option file.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Settings.h"
#include "windows/Player.h"

using sessiontest::GameFixture;

namespace {

class SampleGamesTest : public GameFixture {};

TEST_F(SampleGamesTest, TwelveCrownsOffersTwelveCountriesWithLockedPresetsAndTwoOptions)
{
    CGXScenarioInformation header;
    ASSERT_EQ(header.Open("Scenarios/powers1492.gxg"), 0);
    ASSERT_EQ(header.m_nCount, 12);
    EXPECT_EQ(header.m_nOptionMode, 1);
    EXPECT_EQ(header.m_nGameType, 1);
    EXPECT_EQ(header.m_Preset[3], 1);  // fog of war
    EXPECT_EQ(header.m_bSaved, 0);
    int options = 0;
    for (auto it = gpSettings->Options().Begin(); !it.IsEnd(); it = it.Next())
        ++options;
    EXPECT_EQ(options, 2);
    // The option's name is the localised text of its key.
    ASSERT_NE(gpSettings->GetOption("hardwinters"), nullptr);
    EXPECT_STREQ(gpSettings->GetOption("hardwinters")->text, "Hard winters");
    EXPECT_EQ(gpSettings->GetOption("hardwinters")->status, 1);
    for (int i = 0; i < header.m_nCount; ++i) {
        const CGXSelectableNation* n = header.GetNation(header.m_OrderList[i]);
        ASSERT_NE(n, nullptr) << i;
        EXPECT_NE(std::strstr(n->m_szPicture, "Scenarios/data/"), nullptr) << n->m_szPicture;
        EXPECT_GE(n->m_nDifficulty, 1);
        EXPECT_LE(n->m_nDifficulty, 5);
    }
}

TEST_F(SampleGamesTest, TwelveCrownsLoadsAsAGame)
{
    new CGXGame("Scenarios/powers1492.gxg", 7);
    ASSERT_NE(gpGame, nullptr);
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_nCount, 12);
}

TEST_F(SampleGamesTest, TheSavedGameRecordsItsPlayerAndItsOptionFileIsASettingsRecord)
{
    CGXScenarioInformation header;
    ASSERT_EQ(header.Open("Scenarios/Save Games/spain1492.gxg"), 0);
    EXPECT_EQ(header.m_bSaved, 1);
    const int spain = CCountryDB::TagToID("SPA");
    ASSERT_NE(header.GetNation(spain), nullptr);
    EXPECT_STREQ(header.GetNation(spain)->m_szPlayerName,
                 (std::string(CCountryDB::IDToName(spain)) + " : Player").c_str());
    for (int p = 0; p < CGXScenarioInformation::kPresets; ++p)
        EXPECT_NE(header.m_Preset[p], -1) << p;
    ASSERT_STREQ(header.m_szOptionFile, "Scenarios/Save Games/spain1492.gxg.cfg");

    // The option file replaces the record (its three header words match).
    gpSettings->SetWord(CSettings::kWordGameSpeed, 7);
    gpSettings->GetOptions(header.m_szOptionFile);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordGameSpeed), header.m_Preset[2]);
    EXPECT_EQ(gpSettings->GetWord(CSettings::kWordAiAggressive), header.m_Preset[0]);
    EXPECT_STREQ(gpSettings->GetPlayerName(), "Player");
}

TEST_F(SampleGamesTest, TheSavedGameLoadsAsAGame)
{
    new CGXGame("Scenarios/Save Games/spain1492.gxg", 7);
    ASSERT_NE(gpGame, nullptr);
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_bSaved, 1);
}

// The objects at the top level of a saved text, each name once, in order.
std::vector<std::string> TopLevelNames(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t end = line.find(" = ");
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])) || end == std::string::npos)
            continue;
        const std::string name = line.substr(0, end);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// The shipped saved game is the game's own save of the 1492 campaign a year
// on: it holds every section the game writes when it saves it again (the
// end-of-year report and the interface among them), its clock stands a year
// after the campaign's start, the player leads Spain, and the report's pages
// read back a year of history.
TEST_F(SampleGamesTest, TheSavedGameIsTheGamesOwnSaveAYearIntoThe1492Campaign)
{
    const std::string shipped =
        sessiontest::ReadFile(std::string(VT2_DATA_DIR) + "/Scenarios/Save Games/spain1492.gxg");
    ASSERT_FALSE(shipped.empty());
    const int spain = CCountryDB::TagToID("SPA");
    gCountryControl[1] = 0;
    gCountryControl[spain] = 1;
    new CGXGame("Scenarios/Save Games/spain1492.gxg", 7);
    ASSERT_NE(gpGame, nullptr);
    EXPECT_EQ(gGlobal.m_pScenarioInfo->m_nStartYear, 1492);
    EXPECT_EQ(gpTimer->GetDate().year, 1493);
    ASSERT_NE(gpPlayer, nullptr);
    EXPECT_EQ(gpPlayer->GetCountryID(), spain);
    int countries = 0;
    for (CGXCountry* c : CGXCountry::_pCountry)
        countries += c ? 1 : 0;
    EXPECT_GT(countries, 80);

    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/again.gxg"), 1);
    const std::string again = sessiontest::ReadFile(UserPath("Scenarios/Save Games/again.gxg"));
    const std::vector<std::string> written = TopLevelNames(again);
    for (const char* section : {"header", "globaldata", "province", "cot", "country", "eyr", "history",
                                "sleepevent", "interface"})
        EXPECT_NE(std::find(written.begin(), written.end(), section), written.end()) << section;
    EXPECT_EQ(TopLevelNames(shipped), written);
    // The report's graphs carry the year played: a line of values for Spain.
    const size_t eyr = shipped.find("\neyr = {");
    ASSERT_NE(eyr, std::string::npos);
    EXPECT_NE(shipped.find("SPA = {", eyr), std::string::npos);
}

// A country's victory points are what its sources booked, so the end pages'
// result line and their Total bar name the same number. Every game that
// ships with points in it (the sample scenario, the games made from it and
// the tutorial's own copies, the saved game a year on) keeps the two in
// step, within the three decimals a file writes each of them with.
class ShippedGamePoints : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedGamePoints, EveryCountrysTotalIsTheSumOfItsSources)
{
    new CGXGame(GetParam(), 7);
    ASSERT_NE(gpGame, nullptr);
    int countries = 0;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        ++countries;
        float sum = 0.0f;
        int sources = 0;
        for (float v : c->m_baseVP.values) {
            sum += v;
            sources += v != 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(c->m_fVP, sum, 1e-3f + 5e-4f * static_cast<float>(sources)) << c->GetTag();
    }
    EXPECT_GT(countries, 0);
}

INSTANTIATE_TEST_SUITE_P(SampleScenarioAndItsCopies, ShippedGamePoints,
                         ::testing::Values("Scenarios/discovery.gxg", "Scenarios/rivals1492.gxg",
                                           "Scenarios/ventures1492.gxg", "Scenarios/Save Games/spain1492.gxg",
                                           "Tutorial/Chapter1.gxg", "Tutorial/Chapter2.gxg",
                                           "Tutorial/Chapter3.gxg"));

}  // namespace
