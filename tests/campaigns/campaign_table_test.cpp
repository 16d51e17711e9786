// The three campaigns as the game's loader reads them: the rules of their
// world at the start, and a saved campaign loaded and saved again gives the
// same text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "WorldChecks.h"
#include "foundation/Fatal.h"
#include "nations/Country.h"
#include "nations/Preferences.h"
#include "world/Province.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Timer.h"

namespace {

using sessiontest::ReadFile;
using worldchecks::Campaign;

// The saved text without the option file line, which names the file itself.
std::string WithoutOptionFile(std::string text)
{
    const size_t at = text.find("optionfile = \"");
    if (at != std::string::npos)
        text.erase(at, text.find('"', at + 14) - at + 1);
    return text;
}

// The provinces each country holds abroad in a start year, from the
// campaigns' table of holdings ("tag;year;latitude;longitude;kind;provinces;").
std::map<std::string, int> HoldingsAbroad(int year)
{
    std::map<std::string, int> out;
    std::ifstream in(std::string(VT2_TEST_SOURCE_DIR) + "/../../data/campaigns/holdings.csv");
    EXPECT_TRUE(in.good()) << "no table of the holdings abroad";
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("Tag;", 0) == 0)
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');)
            fields.push_back(cell);
        if (fields.size() >= 6 && std::atoi(fields[1].c_str()) == year)
            out[fields[0]] += std::atoi(fields[5].c_str());
    }
    // A country's lands of the table ("tag;years;area;...") may lie apart
    // from its home block (islands, lands over the sea); the tool keeps the
    // home block whole.
    std::ifstream lands(std::string(VT2_TEST_SOURCE_DIR) + "/../../data/campaigns/lands.csv");
    EXPECT_TRUE(lands.good()) << "no table of the lands";
    for (std::string line; std::getline(lands, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("Tag;", 0) == 0)
            continue;
        const size_t semi = line.find(';');
        const std::string years = line.substr(semi + 1, line.find(';', semi + 1) - semi - 1);
        if (years.find(std::to_string(year)) != std::string::npos)
            out[line.substr(0, semi)] = 2020;
    }
    return out;
}

class CampaignTable : public sessiontest::GameFixture, public ::testing::WithParamInterface<Campaign> {
protected:
    // Builds the game from the file; a fatal error is a failure naming it.
    static bool Load(const std::string& file)
    {
        try {
            new CGXGame(file.c_str(), 42);
        } catch (const CFatalError& e) {
            ADD_FAILURE() << file << ": " << e.what();
            return false;
        }
        if (!gpGame || !CGXGame::InGame()) {
            ADD_FAILURE() << file << " did not load";
            return false;
        }
        return true;
    }
};

TEST_P(CampaignTable, StartsWithEveryCountryOnItsOwnLand)
{
    const Campaign& c = GetParam();
    ASSERT_TRUE(Load(c.file));
    EXPECT_EQ(gpTimer->GetDate().year, c.startYear);
    gEventScheduler.ProcessAll();
    ASSERT_EQ(gpGame->m_bStarted, 1);
    const std::map<std::string, int> abroad = HoldingsAbroad(c.startYear);
    const std::vector<std::string> faults = worldchecks::StartFaults([&](const std::string& tag) {
        const auto it = abroad.find(tag);
        return it == abroad.end() ? 0 : it->second;
    });
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
    std::printf("campaign %s: %s\n", c.name, worldchecks::Summary().c_str());
}

TEST_P(CampaignTable, LoadSaveLoadGivesTheSameText)
{
    const Campaign& c = GetParam();
    ASSERT_TRUE(Load(c.file));
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/first.gxg"), 1);
    const std::string first = ReadFile(UserPath("Scenarios/Save Games/first.gxg"));
    ASSERT_FALSE(first.empty());
    delete gpGame;
    gpGame = nullptr;
    ASSERT_TRUE(Load("Scenarios/Save Games/first.gxg"));
    // The saved game's world keeps its rules.
    const std::vector<std::string> faults = worldchecks::RunningFaults();
    EXPECT_TRUE(faults.empty()) << worldchecks::Describe(faults);
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/second.gxg"), 1);
    const std::string second = ReadFile(UserPath("Scenarios/Save Games/second.gxg"));
    EXPECT_TRUE(WithoutOptionFile(first) == WithoutOptionFile(second))
        << worldchecks::FirstDifference(WithoutOptionFile(first), WithoutOptionFile(second));
}

// The crowns that crossed the oceans in the campaign's start year.
std::vector<std::string> ColonialPowers(const Campaign& c)
{
    std::vector<std::string> powers = {"POR", "SPA", "ENG", "FRA"};
    if (c.startYear >= 1700)
        powers.insert(powers.end(), {"HOL", "DAN"});
    return powers;
}

const CGXCountry* CountryTagged(const std::string& tag)
{
    for (CGXCountry* k : worldchecks::RealCountries())
        if (tag == k->GetTag())
            return k;
    return nullptr;
}

// The crowns that crossed the oceans in the campaign's centuries open it
// with more than 1.2 colonists a year, the rate at which a computer
// country puts colonising before building up after 1480 (Portugal and
// France had none, England 1.0), and with a royal dockyard at a port of
// their own.
TEST_P(CampaignTable, TheColonialPowersOpenWithColonistsToSend)
{
    const Campaign& c = GetParam();
    ASSERT_TRUE(Load(c.file));
    gEventScheduler.ProcessAll();
    for (const std::string& tag : ColonialPowers(c)) {
        const CGXCountry* country = CountryTagged(tag);
        ASSERT_NE(country, nullptr) << tag << " is not in the campaign";
        EXPECT_GT(country->GetYearlyColonists(), 1.2f) << tag << ": " << country->GetYearlyColonistsString();
        EXPECT_GE(country->m_nShipyards, 1) << tag << " has no dockyard";
    }
}

// The expansion minister grows new land only while the settlements it is
// growing number no more than half its personality's expansion (at least
// one, and up to twice that by chance): a colonial power whose personality
// lets it keep fewer than three growing sends every later colonist to its
// first two for as long as they stay colonies. Each looks to the Americas.
TEST_P(CampaignTable, TheColonialPowersAreMindedToSettleSeveralLandsAtOnce)
{
    const Campaign& c = GetParam();
    ASSERT_TRUE(Load(c.file));
    gEventScheduler.ProcessAll();
    CProvince* american = nullptr;
    for (int id = 1; id < CGameMapProvince::kSaved && !american; ++id)
        if (CProvince* p = CProvince::GetProvince(id); p && p->IsLand() && p->continent == 1)
            american = p;
    ASSERT_NE(american, nullptr);
    for (const std::string& tag : ColonialPowers(c)) {
        const CGXCountry* country = CountryTagged(tag);
        ASSERT_NE(country, nullptr) << tag << " is not in the campaign";
        ASSERT_NE(country->m_pAIPrefs, nullptr) << tag;
        EXPECT_GE(country->m_pAIPrefs->expansion / 2, 3) << tag << ": expansion " << country->m_pAIPrefs->expansion;
        EXPECT_GT(country->m_pAIPrefs->ModifyToPosition(0.0f, *american), 0.0f)
            << tag << " does not look to the Americas";
    }
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignTable, ::testing::ValuesIn(worldchecks::Campaigns()),
                         [](const ::testing::TestParamInfo<Campaign>& info) {
                             return std::string("start") + info.param.name;
                         });

}  // namespace
