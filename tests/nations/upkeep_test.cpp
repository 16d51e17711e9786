// Upkeep of armies and fleets, the supported limits, manpower and the
// blockade share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "../world/province/ProvinceFixture.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/Province.h"

namespace worldtest {
namespace {

// Tests start from a country whose limits are at their lowest and add one source at a time, so
// that each figure can be worked out by hand. Ports and alliances are hung into provinces and
// global lists that outlive a single test, and the destructor takes them out again.
class Upkeep : public ProvinceFixture {
protected:
    // This body runs before the base fixture is torn down, so the provinces can still be reached.
    // Their port pointers are cleared because the ports have just been deleted.
    ~Upkeep() override
    {
        gGlobal.ClearLists();
        for (CGXPort* p : ports)
            delete p;
        for (int id : touched)
            P(id).port = nullptr;
    }

    // A country with nothing that raises its limits: 5000 men and 0 ships.
    CGXCountry* Bare(int id, int control = kControlComputer)
    {
        // The control decides whether the country pays the extra upkeep: computer players can be
        // exempt, human ones are not.
        gCountryControl[id] = control;
        CGXCountry* c = Country(id);
        // Zero here removes the economy's part of both limits, and the zero below removes the
        // manpower's part.
        c->m_fEstimation = 0.0f;
        c->m_fMaxManpower = 0.0f;
        // Stability -1 leaves the yearly merchants at 0, so no ship is
        // supported by them.
        c->m_pTechnology->stability.level = -1;
        return c;
    }

    void Port(int id, bool blockaded)
    {
        // The port is remembered for deletion and the province for clearing its pointer; the
        // blockade is a mark on the province, not on the port.
        auto* port = new CGXPort;
        ports.push_back(port);
        touched.push_back(id);
        P(id).port = port;
        P(id).blockade = blockaded ? 1 : 0;
    }

    void Vassal(int lord, int vassal)
    {
        auto* a = new CGXAlliance;
        a->Create();
        a->Init();
        a->type = CGXAlliance::kVassal;
        // The lord goes in first and the vassal second. Nothing else in the alliance tells the two
        // apart, so the order must be kept.
        a->participants.Append(lord);
        a->participants.Append(vassal);
        gGlobal.m_AllianceList.Append(a);
    }

    std::vector<CGXPort*> ports;
    std::vector<int> touched;
};

TEST_F(Upkeep, ExtraUpkeepOfTheMenAboveTheLimit)
{
    CGXCountry* c = Bare(5, kControlLocalHuman);
    c->m_nBarracks = 1;  // 5000 + 10000
    ASSERT_EQ(c->GetMaxSupportedMen(), 15000);
    c->m_anTotalUnits[kTotalInfantry] = 20000;
    c->m_anTotalUnits[kTotalArtillery] = 10;
    // Ten guns count as 1000 men, so there are 21000 men against 15000. The excess is given in
    // thousands: 6.
    EXPECT_FLOAT_EQ(c->MoreThanMaxMen(), 6.0f);
    const float coreInf = c->GetInfantryMaintenanceCoreCost();
    const float coreArt = c->GetArtilleryMaintenanceCoreCost();
    // The price of one man: 9 for a thousand over 120, or 0.000075. A gun is priced by tens, at
    // 0.025 each.
    EXPECT_FLOAT_EQ(coreInf, 9.0f / 120.0f / 1000.0f);
    EXPECT_FLOAT_EQ(coreArt, 30.0f / 120.0f / 10.0f);
    // The excess is shared out by each arm's part of all men and charged at five times the core
    // price: 6 x 20/21 x 0.075 x 5 is about 2.14.
    EXPECT_NEAR(c->GetExtraInfantryMaintenance(), 6.0f * (20000.0f / 21000.0f) * coreInf * 1000.0f * 5.0f, 1e-4);
    // The guns are 1000 of the 21000 men: 6 x 1/21 x 0.25 x 5 is about 0.36.
    EXPECT_NEAR(c->GetExtraArtilleryMaintenance(), 6.0f * (1000.0f / 21000.0f) * coreArt * 10.0f * 5.0f, 1e-4);
    EXPECT_EQ(c->GetExtraCavalryMaintenance(), 0.0f);
    // The extra comes on top of the full price for all men, not only for those within the limit:
    // 1.5 + 2.14 is about 3.64.
    EXPECT_NEAR(c->GetInfantryMaintenance(), coreInf * 20000.0f + c->GetExtraInfantryMaintenance(), 1e-4);
    // The level chosen in the military window scales the core.
    c->m_fLandMaintenance = 0.5f;
    // coreInf was read at the full level, so it serves as the unscaled price here.
    EXPECT_FLOAT_EQ(c->GetInfantryMaintenanceCoreCost(), coreInf * 0.5f);
    // Below the limit nothing extra.
    c->m_anTotalUnits[kTotalInfantry] = 1000;
    c->m_anTotalUnits[kTotalArtillery] = 0;
    EXPECT_EQ(c->GetExtraInfantryMaintenance(), 0.0f);
    // With no men at all there is no share to compute.
    c->m_anTotalUnits[kTotalInfantry] = 0;
    // The infantry's share would be 0 / 0, and the NaN from it would spread into the whole upkeep;
    // an exact 0 is expected instead.
    EXPECT_EQ(c->GetExtraInfantryMaintenance(), 0.0f);
    EXPECT_FALSE(std::isnan(c->GetInfantryMaintenance()));
}

TEST_F(Upkeep, ComputerCountriesPayNoExtraAboveTheEasiestSetting)
{
    struct Case {
        int control, difficulty;
        bool pays;
    };
    // The computer pays at difficulty 0 and is let off at 2; the human players pay at the settings
    // tried, whether local or remote.
    const Case cases[] = {
        {kControlComputer, 2, false}, {kControlComputer, 0, true}, {kControlLocalHuman, 2, true},
        {kControlRemoteHuman, 4, true},
    };
    for (const Case& k : cases) {
        settings->SetWord(CSettings::kWordDifficulty, k.difficulty);
        CGXCountry* c = Bare(5, k.control);
        c->m_anTotalUnits[kTotalInfantry] = 10000;  // twice the limit
        c->m_anTotalUnits[kTotalGalleys] = 4;       // no ships supported
        // Only whether anything extra is paid is compared. Both excesses are real, 5000 men and 4
        // ships, so a zero can come only from the exemption.
        EXPECT_EQ(c->GetExtraInfantryMaintenance() > 0.0f, k.pays) << k.control << " " << k.difficulty;
        EXPECT_EQ(c->GetExtraGalleysMaintenance() > 0.0f, k.pays) << k.control << " " << k.difficulty;
        // The slot is cleared before the country goes, so that no lookup finds a deleted country
        // and the next round can make a new number 5.
        CGXCountry::_pCountry[5] = nullptr;
        delete c;
    }
}

TEST_F(Upkeep, NavalExtraAndPayingTheMonth)
{
    settings->SetWord(CSettings::kWordDifficulty, 2);
    CGXCountry* c = Bare(5, kControlLocalHuman);
    c->m_nShipyards = 1;  // 10 ships
    ASSERT_EQ(c->GetMaxSupportedShips(), 10);
    c->m_anTotalUnits[kTotalWarships] = 12;
    c->m_anTotalUnits[kTotalTransports] = 4;
    // Each ship counts as one: 12 + 4 - 10 = 6.
    EXPECT_FLOAT_EQ(c->MoreThanMaxShips(), 6.0f);
    const float coreWar = c->GetWarshipsMaintenanceCoreCost();
    EXPECT_FLOAT_EQ(coreWar, 50.0f / 480.0f);
    // The same rule as on land, without the thousands: 6 x 12/16 x 0.104 x 5 is about 2.34.
    EXPECT_NEAR(c->GetExtraWarshipsMaintenance(), 6.0f * (12.0f / 16.0f) * coreWar * 5.0f, 1e-4);
    EXPECT_NEAR(c->GetExtraTransportsMaintenance(),
                6.0f * (4.0f / 16.0f) * c->GetTransportsMaintenanceCoreCost() * 5.0f, 1e-4);

    c->m_anTotalUnits[kTotalInfantry] = 3000;
    // Both sums are taken before paying, to have figures to hold the ledger against.
    const float land = c->GetInfantryMaintenance() + c->GetCavalryMaintenance() + c->GetArtilleryMaintenance();
    const float naval = c->GetWarshipsMaintenance() + c->GetGalleysMaintenance() + c->GetTransportsMaintenance();
    // Upkeep takes the treasury first, then the running month's income.
    c->m_fTreasury = 1.0f;
    // The treasury of 1 cannot cover the month: the warships alone cost 1.25 + 2.34. The rest has
    // to come out of this pool.
    c->m_fIncome = 100.0f;
    c->PayTroopMaintenance();
    // Entry 0 of the expenses is the army and entry 1 the fleet.
    EXPECT_NEAR(c->m_pLedger->thisMonthExpense[0], land, 1e-4);
    EXPECT_NEAR(c->m_pLedger->thisMonthExpense[1], naval, 1e-4);
    // Whichever purse paid, the two together must fall by exactly the upkeep.
    EXPECT_NEAR(c->m_fTreasury + c->m_fIncome, 101.0f - land - naval, 1e-3);
    // The treasury stops at zero and does not go into debt; the small margin is for rounding.
    EXPECT_GE(c->m_fTreasury, -1e-4f);
}

// The computer players ask all three fleet upkeeps at once; each must be the
// very figure its own question gives, over and under the limit and for a
// country exempt from the extra.
TEST_F(Upkeep, TheFleetUpkeepsAskedTogetherAreEachTheFigureAskedAlone)
{
    struct Case {
        int control, difficulty, shipyards, warships, galleys, transports;
        float maintenance;
    };
    const Case cases[] = {
        {kControlLocalHuman, 2, 1, 12, 0, 4, 1.0f},   // 6 above the limit of 10
        {kControlLocalHuman, 2, 1, 7, 3, 5, 0.37f},   // 5 above, uneven shares
        {kControlLocalHuman, 2, 2, 7, 3, 5, 1.3f},    // under the limit of 20
        {kControlLocalHuman, 2, 1, 4, 3, 3, 1.0f},    // exactly at the limit
        {kControlComputer, 2, 0, 9, 11, 13, 0.9f},    // exempt from the extra
        {kControlComputer, 0, 0, 9, 11, 13, 0.9f},    // the easiest setting pays
        {kControlLocalHuman, 2, 0, 0, 0, 0, 1.0f},    // no ships at all
        {kControlLocalHuman, 2, 0, 0, 17, 0, 2.5f},   // one kind only
    };
    for (const Case& k : cases) {
        settings->SetWord(CSettings::kWordDifficulty, k.difficulty);
        CGXCountry* c = Bare(5, k.control);
        c->m_nShipyards = k.shipyards;
        // Levels such as 0.37 and 1.3 have no exact binary form, so a product worked out in
        // another order can differ in its last bit and fail the comparison below.
        c->m_fNavalMaintenance = k.maintenance;
        c->m_anTotalUnits[kTotalWarships] = k.warships;
        c->m_anTotalUnits[kTotalGalleys] = k.galleys;
        c->m_anTotalUnits[kTotalTransports] = k.transports;
        // One call returns all three figures, which must match the three single questions asked of
        // the same unchanged country.
        const CGXCountry::NavalMaintenance m = c->GetNavalMaintenance();
        const std::string row = std::to_string(k.warships) + "/" + std::to_string(k.galleys) + "/" +
                                std::to_string(k.transports) + " yards " + std::to_string(k.shipyards);
        // Bit for bit: the computer players' choices rest on these sums.
        EXPECT_EQ(m.warships, c->GetWarshipsMaintenance()) << row;
        EXPECT_EQ(m.galleys, c->GetGalleysMaintenance()) << row;
        EXPECT_EQ(m.transports, c->GetTransportsMaintenance()) << row;
        CGXCountry::_pCountry[5] = nullptr;
        delete c;
    }
}

TEST_F(Upkeep, SupportedLimitsAndTheirLines)
{
    CGXCountry* c = Bare(5);
    c->m_fEstimation = 50.0f;  // economy: 10 x (0.1 x 5 + 0.5) = 10 -> 10000 men; 10 x 0.75 = 7 ships
    // Only the whole part counts: 3 x 2000 men.
    c->m_fMaxManpower = 3.7f;  // 6000
    // Entry 2 adds 5000 men for its one manufactory; entry 3 adds 5 ships for each of its two.
    c->m_anManufactories[2] = 1;
    c->m_anManufactories[3] = 2;
    // Again whole units only: 2.9 produced gives 2 x 2000 men, and 1.5 traded gives 1 x 1000.
    c->m_anGoodsProduced[0][6] = 2.9f;  // 4000
    c->m_anGoodsProduced[1][6] = 1.5f;  // 1000
    // For ships each whole unit is worth one: 3 from production and 1 from trade.
    c->m_anGoodsProduced[0][11] = 3.9f;
    c->m_anGoodsProduced[1][11] = 1.2f;
    c->m_nBarracks = 2;
    // Four ships for each point of coastal city value: 12.
    c->m_nCoastalCityValue = 3;
    c->m_nShipyards = 1;
    c->m_pTechnology->stability.level = 2;                        // 3 in the merchants' sum
    c->m_pPolicy->slider[CGXDomesticPolicy::kMercantilism] = 1;  // merchants 3 + 1.6 = 4.6: 40 in the sum, 46 in the line
    ASSERT_NEAR(c->GetYearlyMerchants(), 4.6f, 1e-5f);
    EXPECT_EQ(c->GetMaxSupportedMen(), 5000 + 10000 + 6000 + 5000 + 4000 + 1000 + 20000);
    // The sum is 83, while the lines of the text add up to 89, because the merchants' line shows
    // 46 where the sum takes 40.
    EXPECT_EQ(c->GetMaxSupportedShips(), 12 + 10 + 40 + 3 + 1 + 10 + 7);

    // Copied into a string at once, since the ships' text is written into the same buffer and
    // would replace it.
    const std::string men = c->GetMaxSupportedMenString();
    const char* menLines[] = {"Minimum: 5000\r\n", "Economy: 10000\r\n", "Manpower: 6000\r\n", "Barracks: 20000\r\n",
                              "Manufactories: 5000\r\n", "Goods produced: 4000\r\n", "Goods traded: 1000\r\n"};
    size_t at = 0;
    for (const char* line : menLines) {
        const size_t found = men.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << men;
        // The next search starts behind this line's beginning, so the lines must come in this
        // order and not merely be present.
        at = found + 1;
    }
    const std::string ships = c->GetMaxSupportedShipsString();
    const char* shipLines[] = {"Ports: 12\r\n", "Shipyards: 10\r\n", "Merchants: 46\r\n",
                               "Naval equipment manufactories: 10\r\n", "Naval supplies production: 3\r\n",
                               "Naval supplies trade: 1\r\n", "Economy: 7\r\n"};
    at = 0;
    for (const char* line : shipLines) {
        const size_t found = ships.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << ships;
        at = found + 1;
    }
    // Each text starts afresh in the shared buffer.
    EXPECT_EQ(std::string(c->GetMaxSupportedShipsString()), ships);
}

TEST_F(Upkeep, ManpowerPoolGrowsUntilTwiceTheCeiling)
{
    CGXCountry* c = Bare(5);
    c->m_fMaxManpower = 15.0f;
    // Exactly twice the ceiling of 15, where the pool stops taking men.
    c->m_fManpower = 30.0f;
    c->AddManPower(2.0f);
    EXPECT_FLOAT_EQ(c->m_fManpower, 30.0f);
    c->m_fManpower = 29.9f;
    c->AddManPower(2.0f);
    // The limit is tested before adding and the result is not cut: 29.9 is still below 30, so the
    // full 2 go in and the pool ends above it.
    EXPECT_FLOAT_EQ(c->m_fManpower, 31.9f);
    // The same gain arriving as an event: 1 + 4 = 5.
    auto gain = std::make_unique<CGXIntEvent>(133, CGXID(3, 5));
    gain->GetData()->value = 4;
    c->m_fManpower = 1.0f;
    EXPECT_EQ(c->Update(gain.get()), 3);
    EXPECT_FLOAT_EQ(c->m_fManpower, 5.0f);
}

TEST_F(Upkeep, MaintenanceLevelsAndNonNumbers)
{
    CGXCountry* c = Bare(5);
    auto set = std::make_unique<CGXMaintenanceEvent>(226, CGXID(3, 5));
    set->GetData()->country = 5;
    set->GetData()->land = 0.5f;
    // A level above 1 is valid and is stored as given.
    set->GetData()->naval = 2.0f;
    EXPECT_EQ(c->Update(set.get()), 3);
    EXPECT_FLOAT_EQ(c->m_fLandMaintenance, 0.5f);
    EXPECT_FLOAT_EQ(c->m_fNavalMaintenance, 2.0f);
    // Each value needs its own check: NaN fails every comparison, infinity passes a test for not
    // being negative, and -1 is an ordinary number.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f};
    for (float b : bad) {
        set->GetData()->land = b;
        // The fleet's level is valid here, yet it stays at 2 below: one bad value makes the
        // country drop the whole event.
        set->GetData()->naval = 1.0f;
        c->Update(set.get());
        EXPECT_FLOAT_EQ(c->m_fLandMaintenance, 0.5f) << b;
        EXPECT_FLOAT_EQ(c->m_fNavalMaintenance, 2.0f) << b;
    }
}

TEST_F(Upkeep, ManpowerCeiling)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    P(20).manpower = 40;
    City(20, 20000);
    Own(21, c, Nation(6, 30));  // held by another: does not count
    P(21).manpower = 8;
    City(21, 20000);
    c->m_pTechnology->land.level = 13;
    const float fromCities = P(20).GetManPower();
    // The cities must give more than the floor of 3, or the floor would hide what they add.
    ASSERT_GT(fromCities, 3.0f);
    c->CalcMaxManPower(false);
    // Equal to province 20 alone, which shows that the occupied province 21 added nothing.
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, fromCities);
    c->m_pPolicy->slider[CGXDomesticPolicy::kLand] = 10;  // +25 %
    c->CalcMaxManPower(false);
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, fromCities * 1.25f);
    // Put back, so that the 25 % does not mix into the floor's figures below.
    c->m_pPolicy->slider[CGXDomesticPolicy::kLand] = 5;

    // The floor: land level 13 gives 65 / 60 + 2 = 3.
    P(20).manpower = 0;
    c->CalcMaxManPower(false);
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, 3.0f);
    // The emperor adds the supportive electors.
    gGlobal.m_nEmperor = 5;
    c->m_nSupportiveElectors = 4;
    c->CalcMaxManPower(false);
    // One for each elector, on top of the floor and not swallowed by it: 3 + 4 = 7.
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, 7.0f);
    // The emperor is global state and would otherwise carry over into later tests.
    gGlobal.m_nEmperor = 0;
}

TEST_F(Upkeep, VassalsCountOneLevelDeep)
{
    CGXCountry* lord = Nation(5, 20);
    CGXCountry* vassal = Nation(6, 21);
    CGXCountry* subVassal = Nation(7, 22);
    CGXCountry* far = Nation(8, 23);
    P(20).continent = P(21).continent = P(22).continent = 2;
    P(23).continent = 3;
    Vassal(5, 6);
    Vassal(5, 8);
    Vassal(6, 7);
    for (CGXCountry* c : {lord, vassal, subVassal, far})
        c->m_pTechnology->land.level = 0;  // floor 2
    // The counts are set by hand to fit the map: country 5 has two vassals, but only country 6
    // shares its continent.
    lord->m_nVassalsOnContinent = 1;
    vassal->m_nVassalsOnContinent = 1;
    lord->m_pPolicy->slider[CGXDomesticPolicy::kCentralization] = 0;  // f = 0.5
    // The vassal has no ceiling yet: it is computed for its lord without
    // reaching its own vassal, which has none either.
    lord->CalcMaxManPower(false);
    // Asking for the lord's ceiling also stored the vassal's, which was still 0; it is the bare
    // floor of 2.
    EXPECT_FLOAT_EQ(vassal->m_fMaxManpower, 2.0f);
    // Still 0: the computation made for the lord went down one level and no further.
    EXPECT_FLOAT_EQ(subVassal->m_fMaxManpower, 0.0f);
    EXPECT_FLOAT_EQ(far->m_fMaxManpower, 0.0f);  // another continent: not asked
    // The lord's own floor plus half of the vassal's: 2 + 0.5 x 2 = 3.
    EXPECT_FLOAT_EQ(lord->m_fMaxManpower, 2.0f + 0.5f * 2.0f);
    // Once the second level has a ceiling, the vassal's own computation
    // counts it.
    subVassal->m_fMaxManpower = 4.0f;
    vassal->CalcMaxManPower(false);
    // The vassal's centralization was left alone and gives a share of a quarter: 2 + 0.25 x 4 = 3.
    EXPECT_FLOAT_EQ(vassal->m_fMaxManpower, 2.0f + 0.25f * 4.0f);
}

TEST_F(Upkeep, TutorialPlayerHasTwelveTimesTheCeiling)
{
    gCountryControl[5] = kControlLocalHuman;
    CGXCountry* c = Nation(5, 20);
    c->m_pTechnology->land.level = 0;
    CGXScenarioInformation info;
    info.m_bTutorial = 1;
    // The global now points to a local object, so it has to be cleared before this test returns.
    gGlobal.m_pScenarioInfo = &info;
    c->CalcMaxManPower(false);
    // Twelve times the floor of 2 for land level 0.
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, 24.0f);
    gCountryControl[5] = kControlComputer;
    c->CalcMaxManPower(false);
    // The tutorial is still on; changing the control alone takes the factor away.
    EXPECT_FLOAT_EQ(c->m_fMaxManpower, 2.0f);
    gGlobal.m_pScenarioInfo = nullptr;
}

TEST_F(Upkeep, BlockadeShareOfHomePorts)
{
    CGXCountry* c = Nation(5, 20);
    for (int id : {20, 21, 22, 23, 24}) {
        Own(id, c);
        P(id).continent = 2;
    }
    c->CalcBlockadedPercent();
    // With no home port the share would be 0 / 0; it is 0 instead.
    EXPECT_FLOAT_EQ(c->m_fBlockadedPercent, 0.0f);  // no home ports
    Port(20, false);
    Port(21, true);
    Port(22, false);
    Port(23, false);
    Port(24, true);
    P(24).continent = 1;  // overseas: not a home port
    c->CalcBlockadedPercent();
    // One blockaded port, 21, among the four at home. Counting port 24 as well would give 2 / 5 =
    // 0.4.
    EXPECT_FLOAT_EQ(c->m_fBlockadedPercent, 0.25f);
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

class Morale : public WorldFixture {};

TEST_F(Morale, RebelsByYear)
{
    CGXCountry* rebels = Country(CGXCountry::kRebels);
    // The rebels' morale hangs on the game's date: 1.6 at the fixture's own date, three times as
    // much in 1820.
    EXPECT_FLOAT_EQ(rebels->GetLandMorale(), 1.6f);
    gpTimer->SetDate(CDate(0, 0, 1820));
    EXPECT_FLOAT_EQ(rebels->GetLandMorale(), 4.8f);
}

TEST_F(Morale, MonarchBankruptcyAndNotANumber)
{
    CGXCountry* c = Country(5);
    c->m_pTechnology->land.level = 30;
    c->m_pTechnology->naval.level = 30;
    c->hasMonarch = 1;
    c->m_nMIL = 5;
    const float land = c->GetLandMorale();
    const float naval = c->GetNavalMorale();
    // The morale must lie strictly between the limits, or they would hide the changes tested
    // below.
    ASSERT_GT(land, 0.75f);
    ASSERT_LT(land, 7.0f);
    // Without a monarch the skill counts as 3.
    c->hasMonarch = 0;
    // The two points of skill between 5 and 3 are worth 0.125 of morale.
    EXPECT_NEAR(c->GetLandMorale(), std::max(0.75f, land - 0.125f), 1e-5);
    c->hasMonarch = 1;
    // Four years after a bankruptcy: half, then the limits.
    c->m_dateLastBankruptcy = CDate(0, 0, 1496);
    // The halving comes before the floor, so a low morale ends at 0.75 and not below it.
    EXPECT_NEAR(c->GetLandMorale(), std::max(0.75f, land * 0.5f), 1e-5);
    EXPECT_NEAR(c->GetNavalMorale(), std::max(0.5f, naval * 0.5f), 1e-5);
    c->m_dateLastBankruptcy = CDate(0, 0, 1495);  // five years: over
    EXPECT_FLOAT_EQ(c->GetLandMorale(), land);
    // A morale that is no number takes the floor.
    c->m_fLandMaintenance = std::numeric_limits<float>::quiet_NaN();
    // NaN is neither below the floor nor above the ceiling, so limits made of plain comparisons
    // could pass it on.
    c->m_fNavalMaintenance = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(c->GetLandMorale(), 0.75f);
    EXPECT_FLOAT_EQ(c->GetNavalMorale(), 0.5f);
    // Far above the ceiling: 7.
    c->m_fLandMaintenance = 1000.0f;
    EXPECT_FLOAT_EQ(c->GetLandMorale(), 7.0f);
}

TEST_F(Upkeep, TheLargestUsableArmyIsWhatTheProvinceFeeds)
{
    CGXCountry* c = Bare(5);
    CGXCountry* other = Bare(6);
    Own(700, c, c);
    Own(701, other, other);
    // The same income in both provinces, so that a different supply limit comes from who holds
    // them.
    P(700).income = P(701).income = 4;
    const float foot = c->GetInfantryFire() + c->GetInfantryShock();
    const float horse = c->GetCavalryFire() + c->GetCavalryShock();
    // With no fire and shock both sides of the comparison would be 0 and prove nothing.
    ASSERT_GT(foot + horse, 0.0f);
    for (int id : {700, 701}) {
        // Twice 5000 men is far above any supply limit: the province decides.
        const int limit = P(id).GetSupplyLimit(*c, false);
        ASSERT_GT(limit, 0) << id;
        ASSERT_LT(limit, 2 * c->GetMaxSupportedMen()) << id;
        // 750 foot for each point of supply and a quarter as many horse, each cut to whole men: a
        // limit of 3 gives 2250 foot and 562 horse, from 562.5.
        const float men = static_cast<float>(limit) * 750.0f;
        const float expected = (foot * std::trunc(men) + horse * std::trunc(men * 0.25f)) * c->GetLandMorale();
        EXPECT_FLOAT_EQ(c->GetMaxUsablePower(P(id)), expected) << id;
    }
    // Our own province feeds more than another's.
    EXPECT_GT(c->GetMaxUsablePower(P(700)), c->GetMaxUsablePower(P(701)));
}

}  // namespace
}  // namespace worldtest
