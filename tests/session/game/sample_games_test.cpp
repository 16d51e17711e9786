// The front end's sample games the data build makes beside the campaigns,
// read through the game's own loader: the scenario with twelve countries and
// locked presets, and the saved game with its player and its option file.
#include <cstring>
#include <string>

#include "GameFixture.h"
#include "foundation/Parser.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Settings.h"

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

// A country's victory points are what its sources booked, so the end pages'
// result line and their Total bar name the same number. Every game that
// ships with points in it (the sample scenario, the games made from it and
// the tutorial's own copies) keeps the two in step.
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
        for (float v : c->m_baseVP.values)
            sum += v;
        EXPECT_NEAR(c->m_fVP, sum, 1e-3f) << c->GetTag();
    }
    EXPECT_GT(countries, 0);
}

INSTANTIATE_TEST_SUITE_P(SampleScenarioAndItsCopies, ShippedGamePoints,
                         ::testing::Values("Scenarios/discovery.gxg", "Scenarios/rivals1492.gxg",
                                           "Scenarios/ventures1492.gxg", "Scenarios/Save Games/spain1492.gxg",
                                           "Tutorial/Chapter1.gxg", "Tutorial/Chapter2.gxg",
                                           "Tutorial/Chapter3.gxg"));

}  // namespace
