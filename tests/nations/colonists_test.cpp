// Colonists and trading posts: journey times, prices and chances, the
// destinations, the chain of events on the host and on a client, and the
// line of demarcation.
#include <cmath>

#include <gtest/gtest.h>

#include "../world/province/ProvinceFixture.h"
#include "foundation/Random.h"
#include "nations/ExpansionServer.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/RoutingHooks.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "world/Ledger.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Follows colonists and traders from price, chance and travel time through sending to arrival or
// failure. Send plays the first event of the chain and Deliver the later ones: the scheduled
// events are recorded and can be taken out with TakeScheduled, but a test has to deliver the
// outcome itself. Money, attempts and colonists are kept on the country, while constructions,
// cities and posts sit on the provinces. As the map and the hooks are global, the destructor
// clears them.
class Colonists : public ProvinceFixture {
protected:
    Colonists()
    {
        InstallEventRouting();
        // Events address a country by its number, and this lookup turns the number into the object
        // at that slot.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~Colonists() override
    {
        // Hooks are global, so they are taken out here before another test can run into them.
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            // Sending leaves construction markers on the provinces. The objects are deleted first
            // and the lists emptied after, so no list keeps pointers to freed markers.
            for (auto it = P(id).constructions.Begin(); !it.IsEnd(); it = it.Next())
                delete *it;
            P(id).constructions.RemoveAll();
        }
    }
    static void At(int id, int x, int y)
    {
        // Both corners are the same point, so the province has no extent and distances come out as
        // whole, known numbers.
        P(id).boundingBox[0] = P(id).boundingBox[2] = x;
        P(id).boundingBox[1] = P(id).boundingBox[3] = y;
    }
    // A computer country (slot 5) with its capital city in province 10 at
    // (100, 100); province 20 lies at the capital's point, 30 sixty away.
    CGXCountry* Colonial()
    {
        CGXCountry* c = Nation(5, 10);
        Own(10, c);
        City(10, 20000);
        At(10, 100, 100);
        At(20, 100, 100);
        At(30, 100, 6100);
        // A province the country has not discovered is no destination, so all three are made known
        // at the start.
        for (int id : {10, 20, 30})
            P(id).discoveredBy[5] = 1;
        // Twenty attempts is the count from which the chance suffers no deduction.
        c->m_nColonialAttempts = 20;
        c->m_fColonists = 2.0f;
        c->m_fTreasury = 1000.0f;
        // Trade level 3 is enough for sending traders; level 1 is not, as the trader test shows.
        c->m_pTechnology->trade.level = 3;
        return c;
    }
    void Difficulty(int d) { settings->SetWord(CSettings::kWordDifficulty, d); }
    static int Months(const CDate& d) { return d.year * 12 + d.month; }
    static std::vector<Scheduled> OfType(const std::vector<Scheduled>& all, uint32_t type)
    {
        std::vector<Scheduled> out;
        for (const Scheduled& s : all)
            if (s.type == type)
                out.push_back(s);
        return out;
    }
    // Imitates the event as its sender would fill it in: the price, the arrival date and the
    // result of the roll all come from the caller's side. Update answers 3 for events of this
    // chain, and each sending gets a construction ID of its own.
    static void Send(CGXCountry* c, int type, int province, int success, float cost = 0.0f)
    {
        CGXColonisationEvent e(type, c->GetID());
        e.GetData()->province = province;
        e.GetData()->cost = cost;
        e.GetData()->arrival = CDate(0, 6, 1500);
        e.GetData()->success = success;
        e.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
        EXPECT_EQ(c->Update(&e), 3);
    }
    // Sets nothing but the province, so the handler has to find everything else in the country and
    // the province.
    static void Deliver(CGXCountry* c, int type, int province)
    {
        CGXColonisationEvent e(type, c->GetID());
        e.GetData()->province = province;
        EXPECT_EQ(c->Update(&e), 3);
    }
};

TEST_F(Colonists, JourneyTimesHaveATwoMonthFloorAndDifficultySlowsHumans)
{
    CGXCountry* c = Colonial();
    // Province 20 lies at the capital's own point, so the distance is 0 and the floor alone gives
    // the two months.
    const CDate near = c->GetColonialTime(20);
    EXPECT_EQ(Months(near), 2);
    EXPECT_EQ(near.day, 0);
    // Speed is 5 plus five times the production efficiency, cut to a whole number. The journey to
    // province 30 is then 60 months of 30 days divided by it, again without remainder.
    const int speed = static_cast<int>(c->GetProdEfficiency() * 5.0f + 5.0f);
    EXPECT_EQ(c->GetColonialTime(30).GetDayOrdinal(), 60 * 30 / speed);
    // A trading post speeds the settlers by one, a colony by two.
    Post(30, 1.0f);
    EXPECT_EQ(c->GetColonialTime(30).GetDayOrdinal(), 60 * 30 / (speed + 1));
    // A human at difficulty 4 travels two points slower, never below 1.
    gCountryControl[5] = 1;
    Difficulty(4);
    // The post is still there, so its point is kept and the difficulty takes two off the sum.
    EXPECT_EQ(c->GetColonialTime(30).GetDayOrdinal(), 60 * 30 / std::max(1, speed + 1 - 2));
    delete P(30).tradingPost;
}

TEST_F(Colonists, ColonistCostCases)
{
    CGXCountry* c = Colonial();
    struct Case {
        const char* what;
        int wilderness;
        bool post;
        float population;  // 0: no city
        bool coastal;
        float expected;
    };
    // months 2 (the floor); v = months - settled + 4 wilderness - leader.
    const Case cases[] = {
        {"bare inland", 0, false, 0, false, (20 + 100 + 10 + 15) / 6.0f},
        {"wild inland", 3, false, 0, false, (140 + 100 + 10 + 15) / 6.0f},
        {"trading post", 3, true, 0, false, (130 + 100 + 10 + 15) / 6.0f},
        {"colonial city of level 2", 3, false, 3000, false, (100 + 100 + 10 + 15) / 6.0f},
        {"coastal", 0, false, 0, true, (20 + 100 + 15) / 6.0f},
    };
    // The first number of each sum is ten times v. For the wild inland row v = 2 + 4 x 3 = 14,
    // giving 140; a post of level 1 takes 1 off, a city of level 2 takes 4 off, giving 100. To
    // this come 100 as a base, 10 for lying inland and 15 for having no own city next door.
    for (const Case& k : cases) {
        P(30).wilderness = k.wilderness;
        P(30).coastal = k.coastal ? 1 : 0;
        if (k.post)
            Post(20, 1.0f);
        if (k.population > 0)
            City(20, k.population);
        P(20).wilderness = k.wilderness;
        P(20).coastal = k.coastal ? 1 : 0;
        EXPECT_FLOAT_EQ(c->GetColonialCost(20), k.expected) << k.what;
        delete P(20).tradingPost;
        for (CGXCity* city : loose)
            delete city;
        // The cities were just deleted, so their pointers must leave the fixture's list before the
        // next row adds its own.
        loose.clear();
    }
    // A human at difficulty 4 adds 10 before the division; inflation
    // multiplies, and a negative inflation is set to 0 in the country.
    gCountryControl[5] = 1;
    Difficulty(4);
    P(20).wilderness = 0;
    P(20).coastal = 0;
    EXPECT_FLOAT_EQ(c->GetColonialCost(20), (20 + 100 + 10 + 15 + 10) / 6.0f);
    c->m_fInflation = 0.5f;
    // 155 is the sum from the line above before the division; inflation raises the finished price
    // by half.
    EXPECT_FLOAT_EQ(c->GetColonialCost(20), (155 / 6.0f) * 1.5f);
    c->m_fInflation = -0.2f;
    EXPECT_FLOAT_EQ(c->GetColonialCost(20), 155 / 6.0f);
    EXPECT_EQ(c->m_fInflation, 0.0f);
    // An owned neighbour with a real city removes the neighbour term.
    Own(21, c);
    City(21, 6000);
    Link(20, 21);
    // The 15 for the missing neighbour is gone. The last 10 is the human's difficulty surcharge,
    // which still applies.
    EXPECT_FLOAT_EQ(c->GetColonialCost(20), (20 + 100 + 10 + 10) / 6.0f);
    // The cheapest colony: a computer's on the coast beside its city.
    gCountryControl[5] = 0;
    P(20).coastal = 1;
    // No inland, neighbour or difficulty term is left: (20 + 100) / 6 = 20.
    EXPECT_FLOAT_EQ(c->GetColonialCost(20), 20.0f);
}

TEST_F(Colonists, TraderCostCases)
{
    CGXCountry* c = Colonial();
    P(20).negotiation = 4;
    P(20).religion = GXRELIGION_CATHOLIC;
    // The divisor is 3 without a post. A province of another faith adds 5 to the sum, 32 becoming
    // 37.
    EXPECT_FLOAT_EQ(c->GetTPostCost(20), 32.0f / 3.0f);
    P(20).religion = GXRELIGION_SUNNI;
    EXPECT_FLOAT_EQ(c->GetTPostCost(20), 37.0f / 3.0f);
    // A post of level 2 raises the divisor from 3 to 5 and takes 4 off the result. 37 / 5 - 4 is
    // 3.4, which the floor lifts to 5.
    Post(20, 2.0f);
    EXPECT_FLOAT_EQ(c->GetTPostCost(20), 5.0f);  // 37 / 5 - 4, floored at 5
    P(20).negotiation = 20;
    // Sixteen more points of negotiation raise the sum from 37 to 85, and 17 - 4 = 13 is above the
    // floor.
    EXPECT_FLOAT_EQ(c->GetTPostCost(20), 85.0f / 5.0f - 4.0f);
    gCountryControl[5] = 2;
    Difficulty(4);
    EXPECT_FLOAT_EQ(c->GetTPostCost(20), 95.0f / 5.0f - 4.0f);
    delete P(20).tradingPost;
}

TEST_F(Colonists, ChancesYearTermsDifficultyAndBounds)
{
    CGXCountry* c = Colonial();
    // Some wilderness keeps the chance well between its bounds of 1 and 95, where the differences
    // can be read.
    P(20).wilderness = 10;
    auto colonistAt = [&](int year) {
        gpTimer->SetDate(CDate(0, 0, year));
        return c->GetColonialChance(20);
    };
    // In 1619 the year term is zero: 200 years after 1419, divided by 8, is 25, and 25 is taken
    // off. This makes the year a handy reference for the rest.
    const int late = colonistAt(1619);
    // If either bound cut the chance, the differences below would come out too small, so the test
    // stops here in that case.
    ASSERT_LT(late, 95);
    ASSERT_GT(late - 25, 1);
    EXPECT_EQ(colonistAt(1419), late - 25);
    EXPECT_EQ(colonistAt(1300), late - 25);  // a year before 1419 counts as 0
    EXPECT_EQ(colonistAt(1500), late - 15);  // 81 / 8 - 25
    // The computer's 10 at difficulty 2 (in `late`) become 30 at 4; a
    // human gets nothing.
    Difficulty(4);
    EXPECT_EQ(colonistAt(1419), late - 25 + 20);
    gCountryControl[5] = 1;
    // The human loses the computer's bonus of 10 at difficulty 2, which is contained in the
    // reference value.
    EXPECT_EQ(colonistAt(1419), late - 25 - 10);
    // Fewer than 20 attempts cost the difference.
    c->m_nColonialAttempts = 15;
    // Settings pile up from step to step: 25 for the year, 10 for the human and 20 - 15 = 5 for
    // the attempts make 40.
    EXPECT_EQ(colonistAt(1419), late - 40);
    // An owned province has no year term.
    Own(20, c);
    // Owning the province gives back the 25 of the year term, so 40 shrinks to 15.
    EXPECT_EQ(colonistAt(1419), late - 15);
    // Bounds.
    P(20).wilderness = 40;
    EXPECT_EQ(colonistAt(1419), 1);

    // Trader chances start again from a computer at difficulty 2, as the colonist steps left a
    // human at 4.
    gCountryControl[5] = 0;
    Difficulty(2);
    P(30).wilderness = 30;
    auto traderAt = [&](int year) {
        gpTimer->SetDate(CDate(0, 0, year));
        return c->GetTPostChance(30);
    };
    const int open = traderAt(1499);
    ASSERT_LT(open, 95);
    // The year term for traders is worth 10 in 1499, as 80 / 8 = 10, and nothing in 1419.
    EXPECT_EQ(traderAt(1419), open - 10);
    Difficulty(4);
    EXPECT_EQ(traderAt(1419), open);  // the computer gets 20 at 4 against 10 at 2
    Difficulty(2);
    // Natives who negotiate well make the start easier.
    P(30).natives = 5;
    P(30).negotiation = 1;
    // The sum may pass the upper bound, so the expected value is cut at 95 as well.
    EXPECT_EQ(traderAt(1499), std::min(95, open + 15));
}

TEST_F(Colonists, TheSameFaithBonusCountsCatholicsAndCounterReformAsOne)
{
    CGXCountry* c = Colonial();
    P(20).wilderness = 10;
    // At this date the year term is zero, so the low chances of early years cannot run into the
    // lower bound and hide the bonus.
    gpTimer->SetDate(CDate(0, 0, 1619));
    struct Case {
        GXReligionType state, province;
        int bonus;
    } cases[] = {
        {GXRELIGION_CATHOLIC, GXRELIGION_CATHOLIC, 5},
        {GXRELIGION_COUNTERREFORM, GXRELIGION_CATHOLIC, 5},
        {GXRELIGION_CATHOLIC, GXRELIGION_COUNTERREFORM, 5},
        {GXRELIGION_COUNTERREFORM, GXRELIGION_ORTHODOX, 0},
    };
    for (const Case& k : cases) {
        c->m_religion.religion = k.state;
        P(20).religion = GXRELIGION_SUNNI;  // a faith of no kin: no bonus
        // The base is measured anew for each state religion, so what is compared is the effect of
        // the province's faith alone.
        const int base = c->GetColonialChance(20);
        P(20).religion = k.province;
        EXPECT_EQ(c->GetColonialChance(20), base + k.bonus) << k.state << " in " << k.province;
    }
}

TEST_F(Colonists, ColonistDestinations)
{
    CGXCountry* c = Colonial();
    CGXCountry* other = Nation(6, 40);
    P(30).coastal = 1;
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 1);
    EXPECT_EQ(c->IsPossibleColonistDestination(0), 0);
    EXPECT_EQ(c->IsPossibleColonistDestination(2020), 0);
    P(30).terrain = kTerrainSea;
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);
    P(30).terrain = kTerrainPlains;
    P(30).discoveredBy[5] = 0;
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);
    P(30).discoveredBy[5] = 1;
    Own(30, other);
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);
    // The third argument is the controller; without it the owner controls the province as well.
    Own(30, c, other);  // ours but held by another
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);
    Own(30, c);
    CGXCity* colony = City(30, 600);
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 1);
    colony->SetPopulation(6000);  // a real city is no destination
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);
    colony->SetPopulation(600);
    // The province's list keeps this marker, and the fixture's destructor frees it. It names no
    // country, yet it blocks the destination.
    auto* marker = new CGXConstruction;
    marker->action = 8;  // anybody's trading post under way
    P(30).constructions.Append(marker);
    EXPECT_EQ(c->IsPossibleColonistDestination(30), 0);

    // Inland: only beside an owned real city, or beside anything owned in
    // Siberia.
    P(50).discoveredBy[5] = 1;
    Own(51, c);
    Link(50, 51);
    // The neighbour is owned but has no city, which is not enough outside Siberia.
    EXPECT_EQ(c->IsPossibleColonistDestination(50), 0);
    P(50).region = 13;
    EXPECT_EQ(c->IsPossibleColonistDestination(50), 1);
    // Set back so that the checks below depend on the size of the neighbour's city again.
    P(50).region = 0;
    City(51, 600);
    EXPECT_EQ(c->IsPossibleColonistDestination(50), 0);  // a colony does not reach
    P(51).city->SetPopulation(8000);
    EXPECT_EQ(c->IsPossibleColonistDestination(50), 1);

    // Sending: a colonist and the money.
    EXPECT_EQ(c->CanWeSendColonists(50), 1);
    // A colonist must be whole: 0.5 is refused and 1.0 is enough.
    c->m_fColonists = 0.5f;
    EXPECT_EQ(c->CanWeSendColonists(50), 0);
    c->m_fColonists = 1.0f;
    // One coin below the price is too little, even with a colonist at hand.
    c->m_fTreasury = c->GetColonialCost(50) - 1.0f;
    EXPECT_EQ(c->CanWeSendColonists(50), 0);
}

TEST_F(Colonists, TraderDestinations)
{
    CGXCountry* c = Colonial();
    CGXCountry* other = Nation(6, 40);
    P(30).coastal = 1;
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 1);
    EXPECT_EQ(c->CanWeSendTraders(30), 1);
    c->m_pTechnology->trade.level = 1;  // traders need more trade technology
    EXPECT_EQ(c->CanWeSendTraders(30), 0);
    c->m_pTechnology->trade.level = 3;
    P(30).coastal = 0;
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);  // inland, no owned neighbour
    Own(31, c);
    Link(30, 31);
    // An owned neighbour is enough for a trader, with or without a city, whereas a colonist needs
    // a real one there.
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 1);
    Own(30, other);
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);
    // Our own post grows until level 6.
    Own(30, c);
    CGXTradingPost* post = Post(30, 5.0f);
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 1);
    post->SetLevel(6.0f);
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);
    post->SetLevel(2.0f);
    // The level would allow growth again, so the refusal comes from the foreign controller.
    Own(30, c, other);
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);
    Own(30, c);
    City(30, 500);  // a city never takes a trader
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);
}

TEST_F(Colonists, TheColonistChainOnTheHost)
{
    CGXCountry* c = Colonial();
    P(20).religion = GXRELIGION_PAGAN;
    P(20).culture = 9;
    // The price is asked for before sending, since the host works it out from the state at that
    // moment and the arrival changes the province.
    const float price = c->GetColonialCost(20);
    const float treasury = c->m_fTreasury;
    // The sender wrote a price of its own: the host charges its own.
    Send(c, _CGXEVT_SEND_COLONIST_, 20, 1, -900.0f);
    // Had the event's own price been used, the treasury would have grown by 900. The host's price
    // is booked without its fraction.
    EXPECT_FLOAT_EQ(c->m_fTreasury, treasury - std::trunc(price));
    EXPECT_FLOAT_EQ(c->m_fColonists, 1.0f);
    ASSERT_EQ(P(20).constructions.GetSize(), 1);
    // Action 9 marks a colonist under way, 8 a trader.
    EXPECT_EQ((*P(20).constructions.Begin())->action, 9);
    EXPECT_TRUE((*P(20).constructions.Begin())->success);
    auto arrived = OfType(TakeScheduled(), _CGXEVT_COLONIST_ARRIVED_);
    // The test must stop here if nothing was scheduled, because the first entry is read next.
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(arrived[0].date == CDate(0, 6, 1500));

    // The arrival founds a colony of the state religion and culture.
    Deliver(c, _CGXEVT_COLONIST_ARRIVED_, 20);
    ASSERT_NE(P(20).city, nullptr);
    EXPECT_EQ(P(20).owner, c);
    EXPECT_EQ(P(20).controller, c);
    EXPECT_FLOAT_EQ(P(20).city->GetPopulation(), 100.0f);
    EXPECT_EQ(P(20).religion, GXRELIGION_CATHOLIC);
    EXPECT_EQ(P(20).culture, c->GetPrimaryCulture());
    EXPECT_EQ(c->m_nColonialAttempts, 21);
    EXPECT_EQ(c->m_nMissionProvince, 20);
    EXPECT_GE(ai.n[22], 1);
    EXPECT_EQ(ai.n[23], 1);

    // Growing it: 100 more; below 1000 the province takes our religion.
    P(20).religion = GXRELIGION_PAGAN;
    Deliver(c, _CGXEVT_COLONISE_, 20);
    EXPECT_FLOAT_EQ(P(20).city->GetPopulation(), 200.0f);
    EXPECT_EQ(P(20).religion, GXRELIGION_CATHOLIC);
    // From 1000 people religion and culture stay.
    P(20).city->SetPopulation(1000.0f);
    P(20).religion = GXRELIGION_PAGAN;
    Deliver(c, _CGXEVT_COLONISE_, 20);
    EXPECT_FLOAT_EQ(P(20).city->GetPopulation(), 1100.0f);
    EXPECT_EQ(P(20).religion, GXRELIGION_PAGAN);
    // Natives join a colony that passes 900.
    P(20).city->SetPopulation(850.0f);
    P(20).maxNatives = 10;
    P(20).SetNumOfNatives(4);
    Deliver(c, _CGXEVT_COLONISE_, 20);
    // The 850 grow by 100 to 950, which is over 900, and the four natives add 100 each, making
    // 1350.
    EXPECT_FLOAT_EQ(P(20).city->GetPopulation(), 1350.0f);
    EXPECT_EQ(P(20).natives, 0);
    // The colony began below 1000, but it is the size after the natives have joined that counts,
    // so the province keeps its faith.
    EXPECT_EQ(P(20).religion, GXRELIGION_PAGAN);
    // The arrival and the three later growths each count as an attempt: 20 + 4.
    EXPECT_EQ(c->m_nColonialAttempts, 24);
}

TEST_F(Colonists, FailureAndBounce)
{
    CGXCountry* c = Colonial();
    CGXCountry* other = Nation(6, 40);
    // The sender's roll says failure, so the host schedules the failure event in place of the
    // arrival.
    Send(c, _CGXEVT_SEND_COLONIST_, 20, 0);
    const auto scheduled = TakeScheduled();
    EXPECT_EQ(OfType(scheduled, _CGXEVT_COLONISATION_FAILED_).size(), 1u);
    EXPECT_TRUE(OfType(scheduled, _CGXEVT_COLONIST_ARRIVED_).empty());
    EXPECT_FALSE((*P(20).constructions.Begin())->success);
    Deliver(c, _CGXEVT_COLONISATION_FAILED_, 20);
    // A failed attempt counts like a successful one and so helps the next chance while there are
    // fewer than 20.
    EXPECT_EQ(c->m_nColonialAttempts, 21);
    EXPECT_FLOAT_EQ(c->m_fColonists, 1.0f);  // spent

    // Somebody took the province meanwhile: the colonist comes back.
    Own(20, other);
    Deliver(c, _CGXEVT_COLONIST_ARRIVED_, 20);
    EXPECT_EQ(P(20).owner, other);
    EXPECT_EQ(P(20).city, nullptr);
    // The second colonist is restored, and the attempt founds nothing in the other country's
    // province.
    EXPECT_FLOAT_EQ(c->m_fColonists, 2.0f);
}

TEST_F(Colonists, AClientAppliesTheSendersRollAndDrawsNothing)
{
    CGXCountry* c = Colonial();
    BecomeClient();
    const float treasury = c->m_fTreasury;
    const uint32_t before = GameRandom().GetState();
    // One success and one failure are sent, so the markers checked below must carry the sender's
    // result and not one value for both.
    Send(c, _CGXEVT_SEND_COLONIST_, 20, 1, 50.0f);
    Send(c, _CGXEVT_SEND_TRADER_, 30, 0, 50.0f);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_FLOAT_EQ(c->m_fTreasury, treasury);  // the host books the price
    const auto scheduled = TakeScheduled();
    // A client schedules none of these outcome events; they must come from the host.
    for (int outcome : {159, 160, 163, 165})
        EXPECT_TRUE(OfType(scheduled, outcome).empty()) << outcome;
    EXPECT_TRUE((*P(20).constructions.Begin())->success);
    EXPECT_EQ((*P(30).constructions.Begin())->action, 8);
    EXPECT_FALSE((*P(30).constructions.Begin())->success);
    // The arrival decides nothing on a client.
    Deliver(c, _CGXEVT_COLONIST_ARRIVED_, 20);
    // The client ignores this arrival, since founding the colony is left to the host's later
    // event.
    EXPECT_EQ(P(20).city, nullptr);
}

TEST_F(Colonists, TheTraderChainUpToLevelSix)
{
    CGXCountry* c = Colonial();
    const float treasury = c->m_fTreasury;
    const float price = c->GetTPostCost(30);
    // The event offers a price of 0, and the host charges its own all the same.
    Send(c, _CGXEVT_SEND_TRADER_, 30, 1, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, treasury - std::trunc(price));
    EXPECT_FLOAT_EQ(c->m_fColonists, 1.0f);  // a trader uses a colonist
    EXPECT_EQ(OfType(TakeScheduled(), _CGXEVT_TRADER_ARRIVED_).size(), 1u);
    Deliver(c, _CGXEVT_TRADER_ARRIVED_, 30);
    ASSERT_NE(P(30).tradingPost, nullptr);
    EXPECT_FLOAT_EQ(P(30).tradingPost->GetLevel(), 1.0f);
    EXPECT_EQ(P(30).owner, c);
    EXPECT_EQ(P(30).controller, c);
    ASSERT_EQ(c->m_tradingPosts.GetSize(), 1);
    EXPECT_EQ(c->m_nTradePostLevels, 1);  // every country's knowledge refreshed
    // The points are noted after the post was founded, so just the effect of raising it is
    // measured.
    const float points = c->m_baseVP.values[BVP_EST];
    // Six deliveries would bring the post from level 1 to 7; the last one must leave it at 6.
    for (int level = 2; level <= 7; ++level)
        Deliver(c, _CGXEVT_ESTABLISH_TRADEPOST_, 30);
    EXPECT_FLOAT_EQ(P(30).tradingPost->GetLevel(), 6.0f);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_EST], points);  // raising a post gives no points
    EXPECT_EQ(c->IsPossibleTraderDestination(30), 0);
    // Traders do not count as colonial attempts, so the number is still the starting 20.
    EXPECT_EQ(c->m_nColonialAttempts, 20);

    // A city founded meanwhile turns the trader back.
    City(30, 300);
    Deliver(c, _CGXEVT_TRADER_ARRIVED_, 30);
    // The colonist spent on the trader is given back, from 1 to 2. The failure event that follows
    // returns nothing.
    EXPECT_FLOAT_EQ(c->m_fColonists, 2.0f);
    Deliver(c, _CGXEVT_ESTABLISH_TRADEPOST_FAILED_, 30);
    EXPECT_FLOAT_EQ(c->m_fColonists, 2.0f);
}

TEST_F(Colonists, DestroyingAnEnemyTradingPost)
{
    CGXCountry* c = Colonial();
    CGXCountry* owner = Nation(6, 40);
    // Country 6 owns the province and c controls it, which is the position from which a post can
    // be destroyed.
    Own(30, owner, c);
    Post(30, 2.0f);
    EXPECT_EQ(c->CanDestroyTradingPost(30), 0);  // not at war
    // War is set just in c's own view of country 6, as it is c that is asked.
    c->m_pDiplomacy->GetRelation(6).atWar = 1;
    EXPECT_EQ(c->CanDestroyTradingPost(30), 1);
    CGXCOT* centre = Centre(30);
    EXPECT_EQ(c->CanDestroyTradingPost(30), 0);  // a centre of its own stays
    P(30).cot = nullptr;
    (void)centre;
    // The order goes to the owner of the post, not to the one who destroys it. It names no
    // culprit, yet the owner's relation to country 5, which controls the province, is what falls
    // to -20.
    CGXProvEvent destroy(_CGXEVT_EXEC_DESTROY_TPOST_, owner->GetID());
    destroy.GetData()->province = 30;
    EXPECT_EQ(owner->Update(&destroy), 3);
    EXPECT_EQ(P(30).tradingPost, nullptr);
    EXPECT_FLOAT_EQ(owner->m_pDiplomacy->GetRelation(5).GetValue(), -20.0f);
}

TEST_F(Colonists, TheLineOfDemarcation)
{
    CGXCountry* eight = Nation(8, 10);
    CGXCountry* five = Nation(5, 11);
    CGXCountry* other = Nation(9, 12);
    CGXCountry* owner = Nation(6, 40);
    P(30).demarcationA = 1;  // slot 8's line
    // The treaty is in force while flag 0 is set and flag 4 is not; the checks further down switch
    // each of them on its own.
    SetFlag(0, true);
    EXPECT_TRUE(eight->IsTordesillasProvince(P(30)));
    EXPECT_FALSE(five->IsTordesillasProvince(P(30)));
    EXPECT_FALSE(other->IsTordesillasProvince(P(30)));
    // The second mark belongs to slot 5. Slot 9 has no line at all, so it is refused even with the
    // treaty in force.
    P(30).demarcationB = 1;
    EXPECT_TRUE(five->IsTordesillasProvince(P(30)));
    SetFlag(4, true);
    EXPECT_FALSE(eight->IsTordesillasProvince(P(30)));
    SetFlag(4, false);
    // An owned province only when its owner is catholic and no ally.
    Own(30, owner);
    owner->m_religion.religion = GXRELIGION_PROTESTANT;
    EXPECT_FALSE(eight->IsTordesillasProvince(P(30)));
    // A Counter-Reform owner counts as Catholic here.
    owner->m_religion.religion = GXRELIGION_COUNTERREFORM;
    EXPECT_TRUE(eight->IsTordesillasProvince(P(30)));
    eight->m_pDiplomacy->GetRelation(6).militaryAlliance = 1;
    EXPECT_FALSE(eight->IsTordesillasProvince(P(30)));
    SetFlag(0, false);
    // The alliance is undone too, so the refusal below can come from the missing flag alone.
    eight->m_pDiplomacy->GetRelation(6).militaryAlliance = 0;
    EXPECT_FALSE(eight->IsTordesillasProvince(P(30)));
}

TEST_F(Colonists, NationsAndColonialCities)
{
    CGXCountry* c = Colonial();
    City(20, 2500);
    // 2500 people make a colonial city; the capital with 20000 does not, and a number outside the
    // map is answered with 0.
    EXPECT_EQ(CGXCountry::IsColonialCity(20), 1);
    EXPECT_EQ(CGXCountry::IsColonialCity(10), 0);
    EXPECT_EQ(CGXCountry::IsColonialCity(2020), 0);
    c->m_nExplorers = 1;
    EXPECT_EQ(c->IsColonialNation(), 1);
    c->m_pPolicy->slider[3] = 2;
    EXPECT_EQ(c->IsTradingNation(), 1);
    c->m_pPolicy->slider[3] = 8;
    EXPECT_EQ(c->IsTradingNation(), 0);
    // An own centre of trade makes a trading nation even with the policy slider at 8, which alone
    // had been refused.
    c->m_nOwnCentresOfTrade = 1;
    EXPECT_EQ(c->IsTradingNation(), 1);
    c->m_nDynamism = 3;
    c->SupportColonialNation();
    EXPECT_EQ(c->m_nDynamism, 0);
}

TEST_F(Colonists, GateRowsOfColonistsAndTraders)
{
    CGXCountry* c = Colonial();
    (void)c;
    // The gate's rows are global, so they are cleared before being installed, and cleared again at
    // the end together with the hook.
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // Player 1 plays country 5 and any other player has none, so the same event passes for player
    // 1 and fails for player 2.
    CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : 0; });
    for (int type : {_CGXEVT_SEND_COLONIST_, _CGXEVT_SEND_TRADER_}) {
        CGXColonisationEvent e(type, CGXID(kIdTypeCountry, 5));
        e.GetData()->province = 30;
        e.GetData()->success = 1;
        e.GetData()->construction = CGXID(kIdTypeFirstDynamic, 99999);
        EXPECT_TRUE(CGXSenderGate::Check(&e, 1)) << type;
        EXPECT_FALSE(CGXSenderGate::Check(&e, 2)) << type;  // not that country's player
        // The roll may be 0 or 1 and nothing else.
        e.GetData()->success = 2;
        EXPECT_FALSE(CGXSenderGate::Check(&e, 1)) << type;
        // The roll is made valid again, so that the refusal which follows is due to the province
        // alone.
        e.GetData()->success = 0;
        e.GetData()->province = 2020;
        EXPECT_FALSE(CGXSenderGate::Check(&e, 1)) << type;
    }
    // The outcomes are the host's.
    CGXColonisationEvent outcome(_CGXEVT_COLONISE_, CGXID(kIdTypeCountry, 5));
    outcome.GetData()->province = 30;
    // Player 1 does own the country, but may not send an outcome event in its name.
    EXPECT_FALSE(CGXSenderGate::Check(&outcome, 1));
    CGXSenderGate::Reset();
    RoutingHooks::SetSenderCheck(nullptr);
}

}  // namespace
}  // namespace worldtest
