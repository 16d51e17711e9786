// Manufactories, city improvements and fortresses: prices, the rules that
// allow them, the works under way, the recruitment limit and the handlers on
// host and client.
#include <gtest/gtest.h>

#include "../military/UnitMaker.h"
#include "../sound/RecordingBackend.h"
#include "../world/province/ProvinceFixture.h"
#include "session/EventTypes.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Builds a small world with one country and one city, then checks prices, permissions and limits
// through the country's methods and runs building works by feeding start and finish events to
// Update. Most tests begin with Builder and change one condition at a time, putting it back before
// trying the next. Scheduled events are collected and not run, so a test reads them with
// TakeScheduled and sends the finishing event itself. Works in progress are markers in a
// province's constructions list, created by Marker or by the handlers, and the destructor deletes
// those still listed. Difficulty, the date and gCountryControl are shared settings that several
// prices or limits depend on.
class Improvements : public ProvinceFixture {
protected:
    ~Improvements() override
    {
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            CProvince& p = P(id);
            for (auto it = p.constructions.Begin(); !it.IsEnd(); it = it.Next())
                delete *it;
            p.constructions.RemoveAll();
        }
    }

    // A country with a monarch of the given administrative skill and a
    // city of 20000 people of its own culture in province 10, owned and
    // controlled.
    CGXCountry* Builder(int id, int adm = 5)
    {
        // The defaults here feed the expected numbers below: skill 5 enters the manufactory price,
        // and an income of 8 is above the tax of 6 that a shipyard wants.
        CGXCountry* c = Nation(id, 10);
        c->hasMonarch = 1;
        c->m_nADM = adm;
        Own(10, c);
        City(10, 20000);
        P(10).income = 8;
        P(10).culture = 3;
        c->m_pCulture->Add(3);
        return c;
    }
    void Difficulty(int d) { settings->SetWord(CSettings::kWordDifficulty, d); }
    static void Marker(int province, int action)
    {
        // Only the action is set, which is enough for the rules that look for works under way. The
        // list keeps a plain pointer, so whoever empties it must delete the marker first.
        auto* m = new CGXConstruction;
        m->action = action;
        P(province).constructions.Append(m);
    }
};

TEST_F(Improvements, ManufactoryPrice)
{
    // Prices come in steps of 50 and the division drops the remainder: 825 / 50 is 16.5, cut to
    // 16, and 16 * 50 = 800. Inflation is applied afterwards, so 0.1 gives 880.
    Difficulty(2);
    CGXCountry* c = Builder(5);
    gCountryControl[5] = 1;
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 800.0f);  // 825 / 50 = 16
    c->m_fInflation = 0.1f;
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 880.0f);
    c->m_fInflation = -0.3f;  // reset to 0 first
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 800.0f);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.0f);
    // Difficulty 4 adds 100 to the price of a country played by a person, compared with difficulty
    // 2.
    Difficulty(4);
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 900.0f);
    gCountryControl[5] = 0;  // the computer pays no difficulty
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 800.0f);
    // The number held is added after the division, so one manufactory costs exactly one step more:
    // (16 + 1) * 50 = 850.
    c->m_nManufactories = 1;  // one held: within the safe count, +1
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 850.0f);
    c->m_anManufactories[1] = 1;  // one of the same kind: +100
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 950.0f);  // 925 / 50 + 1 = 19
    // The surcharges add up before the division: 825 + 100 for the same kind + 200 for the two too
    // many = 1125, which gives 22 whole steps, and the 4 held make 26.
    c->m_nManufactories = 4;  // two above the safe 2: +200
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 1), 1300.0f);  // 1125 / 50 + 4 = 26
    // Other kinds: (15, 30, 20) for weapons, (10, 20, 0) for goods; no
    // monarch counts as skill 3.
    c->m_nManufactories = 0;
    c->m_anManufactories[1] = 0;
    // The first figure is multiplied by 20 less the skill: 15 at skill 5, 17 at skill 3. Here 675
    // / 50 is cut to 13, so the price is 650; the last case has 590 / 50 cut to 11, so 550. The
    // expected values must stay in integer arithmetic for this cut to happen.
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 2), 50.0f * ((15 * 15 + 30 + 20 + 400) / 50));
    c->hasMonarch = 0;
    EXPECT_FLOAT_EQ(c->GetManufactoryCost(10, 5), 50.0f * ((10 * 17 + 20 + 400) / 50));
}

TEST_F(Improvements, SafeManufactoriesByYearAndSlot)
{
    struct Case {
        int year, slot, safe;
    };
    // In the early years every slot listed gets 2. By 1720 the slot matters, from 9 for slots 8
    // and 10 up to 13 for slot 1.
    const Case cases[] = {
        {1500, 5, 2},  {1520, 1, 2},  {1520, 7, 2},  {1720, 5, 11}, {1720, 1, 13},
        {1720, 8, 9},  {1720, 10, 9}, {1720, 7, 10}, {1690, 7, 7},  {1560, 8, 2},
    };
    for (const Case& k : cases) {
        gpTimer->SetDate(CDate(0, 0, k.year));
        // Slots recur in the table, so the country left by an earlier row is deleted before a new
        // one takes its place. On a slot's first use this may delete null, which does nothing.
        delete CGXCountry::_pCountry[k.slot];
        CGXCountry* c = Country(k.slot);
        EXPECT_EQ(c->GetMaximumSafeManufacturies(), k.safe) << k.year << " slot " << k.slot;
    }
}

TEST_F(Improvements, WhoMayBuildAManufactory)
{
    CGXCountry* c = Builder(5);
    c->m_pTechnology->infra.level = 2;  // fine arts
    c->m_fTreasury = 5000.0f;
    EXPECT_EQ(c->CanBuildFacility(10, 1), 1);
    EXPECT_EQ(c->CanBuildFacility(10, 4), 0);  // no refinery at infra 2
    // Far below the 800 that this kind costs at skill 5, so money is the only thing lacking.
    c->m_fTreasury = 100.0f;
    EXPECT_EQ(c->CanBuildFacility(10, 1), 0);
    c->m_fTreasury = 5000.0f;
    Marker(10, 27);  // a missionary at work
    EXPECT_EQ(c->CanBuildFacility(10, 1), 0);
    // The marker is deleted before the list is emptied, and the list must be emptied too, or the
    // fixture's destructor would delete the same marker again.
    delete *P(10).constructions.Begin();
    P(10).constructions.RemoveAll();
    // From here on the checks use IsPotentialFacility, which takes no kind: it judges the province
    // itself. A work already begun, a small population, a foreign controller and a number outside
    // 1..2019 each rule it out.
    P(10).city->facilityUnderConstruction = 3;
    EXPECT_EQ(c->IsPotentialFacility(10), 0);
    P(10).city->facilityUnderConstruction = 0;
    P(10).city->SetPopulation(900);  // a colony
    EXPECT_EQ(c->IsPotentialFacility(10), 0);
    P(10).city->SetPopulation(20000);
    Own(10, c, Nation(6));  // occupied
    EXPECT_EQ(c->IsPotentialFacility(10), 0);
    EXPECT_EQ(c->IsPotentialFacility(0), 0);
    EXPECT_EQ(c->IsPotentialFacility(2020), 0);
}

TEST_F(Improvements, OnlyWorksInTheCityCountAsImproving)
{
    // Action 13 lies between the shipyard's 12 and the barrack's 14 and still does not count, so
    // the works in the city cannot be tested as a plain range.
    for (int action : {6, 7, 8, 9, 13})
        Marker(20, action);
    EXPECT_FALSE(CGXCountry::IsImprovingCity(20));
    EXPECT_FALSE(CGXCountry::IsBuildingShipyard(20));
    // Appended behind the five other markers, so the search has to go through the whole list and
    // not stop at the first entry.
    Marker(20, 12);
    EXPECT_TRUE(CGXCountry::IsImprovingCity(20));
    EXPECT_TRUE(CGXCountry::IsBuildingShipyard(20));
    EXPECT_FALSE(CGXCountry::IsBuildingBarrack(20));
    Marker(21, 14);
    EXPECT_TRUE(CGXCountry::IsBuildingBarrack(21));
    EXPECT_FALSE(CGXCountry::IsImprovingCity(-1));
}

TEST_F(Improvements, ImprovementRules)
{
    // Improvements are numbered 0 shipyard, 1 barrack, 2 bailiff, 3 city rights and 4 courthouse.
    CGXCountry* c = Builder(5);
    c->m_fTreasury = 5000.0f;
    CGXTechnologyBase& t = *c->m_pTechnology;
    t.infra.level = 5;  // bailiff, courthouse, city rights
    EXPECT_TRUE(c->CanBuildImprovement(10, 2));
    EXPECT_TRUE(c->CanBuildImprovement(10, 3));
    EXPECT_FALSE(c->CanBuildImprovement(10, 4));  // a courthouse wants a bailiff
    EXPECT_FALSE(c->CanGetImprovement(10, 4));
    P(10).city->improvements[2] = 1;
    EXPECT_TRUE(c->CanBuildImprovement(10, 4));
    EXPECT_TRUE(c->CanGetImprovement(10, 4));
    // The bailiff set a few lines above now stands, and an improvement the city already has cannot
    // be built again.
    EXPECT_FALSE(c->CanBuildImprovement(10, 2));
    EXPECT_FALSE(c->CanBuildImprovement(10, 5));
    EXPECT_FALSE(c->CanBuildImprovement(10, -1));
    EXPECT_FALSE(c->CanGetImprovement(10, 5));
    // A shipyard wants the technology, a port and a tax of 6.
    EXPECT_FALSE(c->CanBuildImprovement(10, 0));
    t.naval.level = 11;
    // The port lives on the stack, so the province's pointer to it has to be cleared before the
    // test ends.
    CGXPort port;
    P(10).port = &port;
    EXPECT_TRUE(c->CanGetImprovement(10, 0));
    EXPECT_TRUE(c->CanBuildImprovement(10, 0));
    P(10).income = 5;
    EXPECT_FALSE(c->CanBuildImprovement(10, 0));
    P(10).port = nullptr;
    // A barrack: the capital's continent will do.
    t.land.level = 41;
    EXPECT_TRUE(c->CanBuildImprovement(10, 1));
    Own(11, c);
    City(11, 20000);
    // Province 11 meets the other conditions with its city, owner and technology, but lies on
    // another continent than the capital.
    P(11).continent = 3;
    EXPECT_FALSE(c->CanBuildImprovement(11, 1));
    // Prices: the computer pays a quarter for a bailiff.
    c->m_nShipyards = 2;
    c->m_nBarracksBuilding = 1;
    c->m_fInflation = 0.5f;
    // All prices here include inflation of 0.5. Without it the shipyard is 1200 with two held and
    // the barrack 1250 with one being built.
    EXPECT_FLOAT_EQ(c->GetShipyardPrice(), 1800.0f);
    EXPECT_FLOAT_EQ(c->GetBarrackPrice(), 1875.0f);
    // The full price is 50 * 1.5 = 75, as the check for a person's country shows. A quarter of
    // that is 18.75, and the fraction is dropped.
    EXPECT_FLOAT_EQ(c->GetBailiffPrice(), 18.0f);
    gCountryControl[5] = 1;
    EXPECT_FLOAT_EQ(c->GetBailiffPrice(), 75.0f);
    EXPECT_FLOAT_EQ(c->GetCourthousePrice(), 150.0f);
}

TEST_F(Improvements, FortressCostAndLimits)
{
    CGXCountry* c = Builder(5);
    c->m_pPolicy->slider[CGXDomesticPolicy::kOffensive] = 0;
    P(10).city->fortress.SetLevel(4.0f);
    Difficulty(3);
    // For the same level the full price is 1000, paid by a person's country. The computer pays
    // half at difficulty 2, 1000 / 2.5 = 400 at 3 and a third at 4.
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 400.0f);  // the computer at difficulty 3
    Difficulty(4);
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 1000.0f / 3.0f);
    Difficulty(2);
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 500.0f);
    gCountryControl[5] = 1;
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 1000.0f);
    c->m_pPolicy->slider[CGXDomesticPolicy::kOffensive] = 10;  // +50 %
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 1500.0f);
    P(10).city->fortress.SetLevel(0.0f);
    // The slider still stands at 10, so this is a base of 100 for the first level plus 50 %.
    EXPECT_FLOAT_EQ(c->GetFortressCost(10), 150.0f);
    EXPECT_FLOAT_EQ(c->GetFortressCost(11), 0.0f);  // no city

    // A tax of 3 holds no fortress above level 3.
    c->m_fTreasury = 10000.0f;
    c->m_pTechnology->land.level = 41;
    EXPECT_EQ(c->GetMaxFortressLevel(), 6);
    // The technology allows level 6 here, so the tax alone sets the limit: level 2 may grow to 3,
    // but level 3 may not grow further until the income is raised to 8.
    P(10).income = 3;
    P(10).city->fortress.SetLevel(2.0f);
    EXPECT_EQ(c->CanExpandFortress(10), 1);
    P(10).city->fortress.SetLevel(3.0f);
    EXPECT_EQ(c->CanExpandFortress(10), 0);
    P(10).income = 8;
    EXPECT_EQ(c->CanExpandFortress(10), 1);
    // An expansion already under way blocks a second one.
    P(10).city->fortress.increase = 1;
    EXPECT_EQ(c->CanExpandFortress(10), 0);
    P(10).city->fortress.increase = 0;
    // The income is high enough now, but the technology allows only level 3, which the fortress
    // already has.
    c->m_pTechnology->land.level = 11;
    EXPECT_EQ(c->GetMaxFortressLevel(), 3);
    EXPECT_EQ(c->CanExpandFortress(10), 0);
    c->m_pTechnology->land.level = 0;
    EXPECT_EQ(c->GetMaxFortressLevel(), 1);
    Own(11, c);
    City(11, 20000)->fortress.SetLevel(2.5f);
    // The levels are 3.0 and 2.5; the total is a whole number, so the half level is lost.
    EXPECT_EQ(c->GetTotalFortressLevels(), 5);
}

TEST_F(Improvements, ProvincialLimit)
{
    CGXCountry* c = Builder(5);
    P(10).income = 15;
    P(10).blockade = 1;  // a province tax of 7.5
    // Works out at 500 men per point of tax: 7.5 * 500 = 3750. Being a national province doubles
    // it to 7500.
    EXPECT_EQ(c->GetProvincialLimit(10), 3750);
    c->m_nationalProvinces.Append(10);
    EXPECT_EQ(c->GetProvincialLimit(10), 7500);
    P(10).city->SetPopulation(800);
    EXPECT_EQ(c->GetProvincialLimit(10), 0);
    EXPECT_EQ(c->GetProvincialLimit(0), 0);
    EXPECT_EQ(c->GetProvincialLimit(12), 0);  // no city

    CGXUnit* a = Unit(c, 10, false, 0, 0, 1000);
    CGXUnit* b = Unit(c, 12, false, 0, 0, 500);
    c->m_unitsUnderDevelopment.Append(a);
    c->m_unitsUnderDevelopment.Append(b);
    // Only the unit being raised in province 10 counts; the 500 men in province 12 use up that
    // province's limit instead.
    EXPECT_EQ(c->GetProvincialLimitAlreadyUsed(10), 1000);
    EXPECT_EQ(c->GetProvincialLimitAlreadyUsed(0), 0);
    c->m_unitsUnderDevelopment.RemoveAll();
}

// The scheduled events of one type.
std::vector<Scheduled> OfType(const std::vector<Scheduled>& all, uint32_t type)
{
    // Order and duplicates are kept, so a size of 1 in the tests proves that exactly one such
    // event was scheduled.
    std::vector<Scheduled> out;
    for (const Scheduled& s : all)
        if (s.type == type)
            out.push_back(s);
    return out;
}

TEST_F(Improvements, ManufactoryChainOnHostAndClient)
{
    CGXCountry* c = Builder(5);
    // The client pass runs second on the same country and province, so the ledger and the list of
    // markers carry over from the host pass.
    for (bool host : {true, false}) {
        if (!host)
            BecomeClient();
        c->m_fTreasury = 1000.0f;
        CGXBuildFacilityEvent start(127, c->GetID());
        start.GetData()->province = 10;
        start.GetData()->cost = 800.0f;
        start.GetData()->readyDate = CDate(0, 0, 1502);
        start.GetData()->facility = 2;
        start.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();  // each marker its own id
        start.GetData()->country = 5;
        EXPECT_EQ(c->Update(&start), 3);
        // The client books the expense as well: a second 800 on top of the host's makes 1600.
        EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[12], host ? 800.0f : 1600.0f);
        EXPECT_EQ(P(10).city->facilityUnderConstruction, 2);
        // The marker of the first pass is still listed, as event 61 does not remove it here. That
        // makes two on the client.
        EXPECT_EQ(P(10).constructions.GetSize(), host ? 1 : 2);
        EXPECT_EQ((*P(10).constructions.Begin())->action, 10);
        // Only the host schedules the finish, for the ready date carried by the start event.
        const auto finishes = OfType(TakeScheduled(), 61);
        if (host) {
            ASSERT_EQ(finishes.size(), 1u);
            EXPECT_TRUE(finishes[0].date == CDate(0, 0, 1502));
        } else {
            EXPECT_TRUE(finishes.empty());
        }
        // Carries just the province. The kind that ends up in the city is the one the start event
        // left in facilityUnderConstruction.
        CGXProvEvent done(61, c->GetID());
        done.GetData()->province = 10;
        EXPECT_EQ(c->Update(&done), 3);
        EXPECT_EQ(P(10).city->facility, 2);
        // Also clears the city, so that the client pass starts without a facility.
        CGXProvEvent destroy(125, c->GetID());
        destroy.GetData()->province = 10;
        EXPECT_EQ(c->Update(&destroy), 3);
        EXPECT_EQ(P(10).city->facility, 0);
    }
}

TEST_F(Improvements, FortressAndImprovementChains)
{
    CGXCountry* c = Builder(5);
    gCountryControl[5] = 1;
    c->m_pPolicy->slider[CGXDomesticPolicy::kOffensive] = 0;
    P(10).city->fortress.SetLevel(5.0f);
    CGXExpandFortressEvent start(171, c->GetID());
    start.GetData()->province = 10;
    start.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();  // each marker its own id
    start.GetData()->country = 5;
    EXPECT_EQ(c->Update(&start), 3);
    // The test puts no cost in the event, unlike the manufactory's; the handler works out 2000 for
    // going from level 5 to 6. Fortresses are booked under expense 4, manufactories and
    // improvements under 12.
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[4], 2000.0f);
    EXPECT_EQ(P(10).city->fortress.increase, 1);
    auto scheduled = OfType(TakeScheduled(), 172);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_TRUE(scheduled[0].date == CDate(0, 0, 1501));
    CGXExpandFortressEvent done(172, c->GetID());
    done.GetData()->province = 10;
    // The first finish raises the level from 5 to 6; the two extra ones must change nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c->Update(&done), 3);
    EXPECT_FLOAT_EQ(P(10).city->fortress.GetLevel(), 6.0f);  // never above 6
    EXPECT_EQ(P(10).city->fortress.increase, 0);

    CGXImprovementEvent bailiff(346, c->GetID());
    bailiff.GetData()->province = 10;
    bailiff.GetData()->improvement = 2;
    bailiff.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();  // each marker its own id
    bailiff.GetData()->country = 5;
    EXPECT_EQ(c->Update(&bailiff), 3);
    // The full price of a bailiff for a person's country, without inflation.
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[12], 50.0f);
    EXPECT_EQ(P(10).city->improvementUnderConstruction, 2);
    scheduled = OfType(TakeScheduled(), 347);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_TRUE(scheduled[0].date == CDate(0, 0, 1501));
    CGXImprovementEvent finish(347, c->GetID());
    finish.GetData()->province = 10;
    finish.GetData()->improvement = 2;
    // Has to exist before the finishing event is handled, as it records the sound played by that
    // event.
    soundtest::RecordingSound sound;
    EXPECT_EQ(c->Update(&finish), 3);
    EXPECT_EQ(P(10).city->improvements[2], 1);
    EXPECT_EQ(sound.Last(), 60);
    CGXImprovementEvent lose(348, c->GetID());
    lose.GetData()->province = 10;
    lose.GetData()->improvement = 2;
    EXPECT_EQ(c->Update(&lose), 3);
    EXPECT_EQ(P(10).city->improvements[2], 0);
    // A kind outside 0..4 starts nothing.
    bailiff.GetData()->improvement = 9;
    // The result is still 3, so the return value does not tell whether a work was started; the
    // absence of a scheduled 347 does. The earlier one was already taken out of the queue.
    EXPECT_EQ(c->Update(&bailiff), 3);
    EXPECT_TRUE(OfType(TakeScheduled(), 347).empty());
}

}  // namespace
}  // namespace worldtest
