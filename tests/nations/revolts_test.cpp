// Revolts on the host: the revolt rolls and their bounds, the civil war,
// the size of a rebel army, countries made from rebel-held provinces,
// defections to neighbours and the break-up; nothing of it on a client.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "RevoltCheckLog.h"
#include "foundation/Random.h"
#include "nations/DomesticPolicy.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "world/City.h"
#include "military/Leader.h"
#include "nations/CountryCreationInfo.h"
#include "world/Province.h"
#include "world/Cheats.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Slot numbers in the country table. Creation records use the same numbers, so K is both the slot
// a new country fills and the index of the record that describes it.
constexpr int S = 5;    // the country in unrest
constexpr int N = 6;    // a neighbour
constexpr int K = 80;   // a country the revolts may create
constexpr int K2 = 81;  // another one
constexpr int REB = CGXCountry::kRebels;

// An event reduced to three integers, so that whole sequences can be compared with == once the
// events themselves have been handled or erased.
struct Sent {
    int type;
    int to;
    int province;  // of the control and owner changes, else 0
    bool operator==(const Sent& o) const { return type == o.type && to == o.to && province == o.province; }
};
// Lets gtest print readable lists on a failure: type 125 sent to country 5 prints as 125->5, and
// with province 20 as 125->5@20.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << s.type << "->" << s.to << (s.province ? "@" + std::to_string(s.province) : std::string());
}

Sent Describe(CGXEvent* e)
{
    // The cast to CGXProvEvent below holds only for the two province types, so the type has to be
    // tested first; every other event gets province 0.
    const int type = static_cast<int>(e->GetType());
    const int province = type == _CGXEVT_PROVCHANGECONTROL_ || type == _CGXEVT_PROVCHANGEOWNER_
                             ? static_cast<CGXProvEvent*>(e)->GetData()->province
                             : 0;
    return {type, static_cast<int>(e->GetReceiver().number), province};
}

// These records are function statics because the process hook is a plain function with no access
// to the fixture. They outlive a test, so the Revolts constructor clears them.
std::vector<Sent>& Processed()
{
    static std::vector<Sent> list;
    return list;
}
std::vector<CGXCreateCountryEventData>& Creations()
{
    static std::vector<CGXCreateCountryEventData> list;
    return list;
}
// The province ids of all creations run together in one list, in the order the creations were
// processed and without a mark between them.
std::vector<int>& CreatedProvinces()
{
    static std::vector<int> list;
    return list;
}
bool& RefuseCreation()
{
    static bool refuse = false;
    return refuse;
}

// Records what is processed at once. A creation the country handlers do not
// carry out yet gets its country here, as the creation handler would.
int RecordAndRoute(CGXEvent* e)
{
    // Recorded before routing, so that events processed while this one is being handled stand
    // after their cause in the list.
    Processed().push_back(Describe(e));
    if (e->GetType() != _CGXEVT_CREATE_COUNTRY_)
        return RouteEvent(e);
    const CGXCreateCountryEventData& d = *static_cast<CGXCreateCountryEvent*>(e)->GetData();
    Creations().push_back(d);
    for (int i = 0; i < d.count; ++i)
        CreatedProvinces().push_back(d.provinces[i]);
    // A refused creation has already been recorded but is not routed, and no country appears in
    // its slot.
    if (RefuseCreation())
        return 0;
    const int r = RouteEvent(e);
    // Fills the slot only when routing left it empty, so a country made by a handler is not
    // replaced. Here d is read once more after the routing, so the event has to live until then.
    if (!CGXCountry::AtSlot(d.country))
        CGXCountry::_pCountry[d.country] = new CGXCountry(d.country);
    return r;
}

// Base of all tests here: country S, stable and with every policy slider at 5, faces the rebels in
// the year 1500. Processed events go to the static records, while posted ones wait in
// gEventScheduler until a test reads or erases them.
class Revolts : public ProvinceFixture {
protected:
    Revolts()
    {
        SessionHooks::SetProcessHook(&RecordAndRoute);
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        Processed().clear();
        Creations().clear();
        CreatedProvinces().clear();
        RefuseCreation() = false;
        rebels = Country(REB);
        c = Nation(S, 10);
        // Stability 1 rules out a civil war, and sliders at 5 neither scale a rebel army nor shift
        // the rebel delay. Tests that need these effects set their own values.
        c->SetStability(1);
        for (int p = 0; p < CGXDomesticPolicy::kSliders; ++p)
            c->m_pPolicy->SetPolicy(p, 5);
        // As the cases below use it, CDate takes day, month and year with day and month counted
        // from 0, so this is the first day of 1500.
        gpTimer->SetDate(CDate(0, 0, 1500));
    }
    ~Revolts() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        InstallEventRouting();
        for (CGXLeader* l : leadersMade)
            delete l;
        // Creation records live in gGlobal and outlast the fixture, so every slot a test may have
        // changed is reset here, N + 1 included because the defection tests add a claim to it.
        for (int k : {K, K2, 73, 74, 75, N, N + 1})
            ResetRecord(k);
    }

    // Provinces 10, 11, ... owned and held by the country.
    void Provinces(int count, int first = 10)
    {
        for (int id = first; id < first + count; ++id)
            Own(id, c);
    }

    // The province has no owner and no controller any more.
    static void Release(int id)
    {
        // The province's pointers and the countries' id lists mirror each other. The lists have to
        // be corrected first, while the pointers still tell which countries to visit.
        CProvince& p = P(id);
        if (p.owner)
            p.owner->m_ownedProvinces.Remove(id);
        if (p.controller)
            p.controller->m_controlledProvinces.Remove(id);
        p.owner = p.controller = nullptr;
    }

    // A province the rebels took from the country on the date.
    void RebelHeld(int id, const CDate& since)
    {
        Own(id, c, rebels);
        // The waiting times for new countries and for defection count from controlDate, so each
        // test chooses how long the rebels have been there.
        P(id).controlDate = since;
    }

    // A creation record of a revolt nation whose first list holds the
    // provinces given; province `of` lists it among its revolt nations.
    CGXCountryCreationInfo& Nation(int k, std::initializer_list<int> minimum, std::initializer_list<int> extra = {})
    {
        // Starting from an empty record lets a table loop call this repeatedly. The
        // revoltCountries list of a province is not emptied here, so such loops clear it
        // themselves beforehand.
        ResetRecord(k);
        CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[k];
        // The span from 1450 to 1600 encloses the fixture's date of 1500, so the record is current
        // unless a test narrows it.
        info.date = CDate(0, 0, 1450);
        info.expiryDate = CDate(0, 0, 1600);
        for (int id : minimum) {
            info.minimum.Append(id);
            // Only provinces of the first list name the nation as a candidate; those in the extra
            // list can be given to it but do not bring it up.
            P(id).revoltCountries.Append(k);
        }
        for (int id : extra)
            info.extra.Append(id);
        return info;
    }
    using ProvinceFixture::Nation;

    // A unit of the country's own list, which owns it.
    CGXUnit* Owned(CGXCountry* owner, int province, bool naval = false)
    {
        CGXUnit* u = Unit(owner, province, naval);
        // Unit has entered the new unit in the fixture's list. It is taken out again because the
        // country's list owns it, and two owners would delete it twice.
        units.pop_back();
        // The running number gives each unit its own id within a test, starting at 900.
        u->Create(DynamicID(4712, nextUnit++));
        owner->m_units.Append(u);
        return u;
    }
    CGXUnit* Army(CGXCountry* owner, int province, float infantry)
    {
        CGXUnit* u = Owned(owner, province);
        static_cast<CGXLandUnit*>(u)->SetInfantry(infantry);
        return u;
    }

    // The n-th draw the game generator will make from here (0 = the next).
    static int Peek(int n)
    {
        // Draws from a copy of the game generator's state, so looking ahead does not use up a
        // draw. Peek(0) runs the loop once and returns the very next value.
        CRandomGenerator g;
        g.SetState(GameRandom().GetState());
        int v = 0;
        for (int i = 0; i <= n; ++i)
            v = g.Next();
        return v;
    }
    // The first seed from 1 on whose draws pass the test.
    template <class Test>
    static void SeedWhere(Test test)
    {
        // Leaves the generator seeded with none of its draws used, so the code under test sees
        // exactly what Peek showed. The loop has no upper limit: a condition no seed can meet
        // would never return.
        for (uint32_t seed = 1;; ++seed) {
            GameRandom().Seed(seed);
            if (test())
                return;
        }
    }
    // The state the generator should have after that many draws. Comparing it with the real state
    // shows how many draws a call made without looking at their values.
    static uint32_t StateAfter(int draws)
    {
        CRandomGenerator g;
        g.SetState(GameRandom().GetState());
        for (int i = 0; i < draws; ++i)
            g.Next();
        return g.GetState();
    }

    // The posted events, in order; the queue is emptied.
    static std::vector<Sent> Posted()
    {
        // Static so that the lambda can reach it without a capture. The result is returned as a
        // copy, so a later call does not change it.
        static std::vector<Sent> list;
        list.clear();
        gEventScheduler.ForEach([](CGXEvent* e) { list.push_back(Describe(e)); });
        // Erasing means the posted events are never carried out: a control change seen here leaves
        // the province as it was. It also means RebelArmies has to be called before Posted.
        gEventScheduler.Erase();
        return list;
    }
    static std::vector<Sent> Of(const std::vector<Sent>& all, int type)
    {
        std::vector<Sent> out;
        for (const Sent& s : all)
            if (s.type == type)
                out.push_back(s);
        return out;
    }
    // The rebel armies queued for a province, with their strengths.
    static std::vector<CGXBuildArmyEventData> RebelArmies()
    {
        // Reads the queue without emptying it, so it can be followed by Posted for the same
        // events.
        static std::vector<CGXBuildArmyEventData> list;
        list.clear();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_CREATE_ARMY_ && e->GetReceiver().number == REB)
                list.push_back(*static_cast<CGXBuildArmyEvent*>(e)->GetData());
        });
        return list;
    }

    static void ResetRecord(int k)
    {
        CGXCountryCreationInfo& i = gGlobal.m_CreationInfo[k];
        i.minimum.RemoveAll();
        i.extra.RemoveAll();
        i.date = i.expiryDate = CDate();
        // The neutral record may be used by a revolt and names no excluded country.
        i.revolt = 1;
        i.no = 0;
    }

public:
    // Public because the lambdas in the case tables reach these through a Revolts& or Defection&,
    // which protected access from a derived test class would not allow.
    CGXCountry* rebels = nullptr;
    CGXCountry* c = nullptr;

protected:
    std::vector<CGXLeader*> leadersMade;
    uint32_t nextUnit = 900;
};

// ------------------------------------------------------- the revolt rolls

TEST_F(Revolts, AProvinceRevoltsWhenTheRollWithinItsBoundFallsBelowRiskAndExtra)
{
    // A province revolts when its roll is strictly below risk plus extra. The cases place the sum
    // one above the roll and exactly on it, for both bounds.
    struct Case {
        const char* why;
        int control;  // 0 computer, 1 a human player
        int offset;   // the extra gives risk + extra = roll + offset
        bool revolts;
    };
    const Case cases[] = {
        {"computer: the roll out of 400 below the sum", 0, 1, true},
        {"computer: the roll equal to the sum", 0, 0, false},
        {"human: the roll out of 1500 below the sum", 1, 1, true},
        {"human: the roll equal to the sum", 1, 0, false},
    };
    // Two provinces, because a country with only one makes no rolls. Province 10 is rolled first,
    // which is why Peek(0) is its roll.
    Provinces(2);
    for (const Case& k : cases) {
        // Drops what the previous case queued before it is carried out, so province 10 is still in
        // the country's hands.
        gEventScheduler.Erase();
        gCountryControl[S] = k.control;
        // A roll whose remainder out of 1500 is not its remainder out of
        // 400, so a wrong bound shows.
        SeedWhere([] { return Peek(0) % 1500 >= 400; });
        const int m = k.control ? 1500 : 400;
        // Solves risk + extra = roll + offset for the extra. With a roll of 900 and a risk of 3,
        // offset 1 gives 898, and 900 < 901 revolts; offset 0 gives 897, and 900 < 900 does not.
        const int extra = Peek(0) % m - P(10).GetRevoltRisk() + k.offset;
        c->DoRevoltCheck(extra);
        // Province 11 makes a roll of its own with the same extra and may revolt too, so only
        // armies for province 10 are counted.
        int in10 = 0;
        for (const CGXBuildArmyEventData& a : RebelArmies())
            in10 += a.province == 10;
        EXPECT_EQ(in10 == 1, k.revolts) << k.why;
    }
}

TEST_F(Revolts, RollsNeedTwoProvincesAndTheCivilWarRollFiveAtPeaceInUnrest)
{
    // The expected draws are one for each province and one more for the civil war if all its
    // conditions hold: five provinces in unrest at peace make 5 + 1 = 6.
    struct Case {
        const char* why;
        int controlled;
        int stability;
        bool atWar;
        int draws;
    };
    const Case cases[] = {
        {"one province: no roll at all", 1, -3, false, 0},
        {"four provinces: their rolls, no civil war", 4, -3, false, 4},
        {"five provinces, stable: no civil war", 5, 1, false, 5},
        {"five provinces at war: no civil war", 5, -3, true, 5},
        {"five provinces in unrest at peace: the civil-war roll", 5, -3, false, 6},
    };
    for (const Case& k : cases) {
        // Clears away the provinces of the previous row, which may have had more of them than this
        // one.
        for (int id = 10; id < 20; ++id)
            if (P(id).owner == c) {
                Release(id);
            }
        c->m_ownedProvinces.RemoveAll();
        c->m_controlledProvinces.RemoveAll();
        Provinces(k.controlled);
        c->SetStability(k.stability);
        c->m_pDiplomacy->m_bAtWar = k.atWar ? 1 : 0;
        GameRandom().Seed(7);
        // Worked out before the call, while the generator still stands at its starting state.
        const uint32_t expected = StateAfter(k.draws);
        // An extra this low keeps every province roll from succeeding, so no revolt adds draws of
        // its own to the count.
        c->DoRevoltCheck(-100000);
        EXPECT_EQ(GameRandom().GetState(), expected) << k.why;
        EXPECT_TRUE(Of(Processed(), _CGXEVT_CIVIL_WAR_MESSAGE_).empty()) << k.why;
    }
    // Rebels and other countries that are no real ones never roll.
    GameRandom().Seed(7);
    // With this extra any roll would start a revolt, so an unchanged generator shows that the
    // rebels left before rolling.
    rebels->DoRevoltCheck(100000);
    // Seeding sets the state to the seed itself, so a state of 7 means that not one draw was made.
    EXPECT_EQ(GameRandom().GetState(), 7u);
}

TEST_F(Revolts, TheCivilWarChanceByStabilityCentralizationAndReputation)
{
    // The expected chances fit the formula of each row plus 3 minus centralization, in whole
    // numbers. For 18 provinces at stability -1 and centralization 2 that is 18/9 + 2 + 1 = 5; for
    // 10 provinces at centralization 10 it is 3 - 7 = -4, raised to 1.
    struct Case {
        const char* why;
        int owned;
        int stability;
        int centralization;
        float overLimit;  // reputation above the limit, 0 for none
        int chance;
    };
    const Case cases[] = {
        {"stability 0: N/10 + 2", 10, 0, 3, 0.0f, 3},
        {"stability -1: N/9 + 2", 18, -1, 2, 0.0f, 5},
        {"stability -2: N/9 + 3", 18, -2, 2, 0.0f, 6},
        {"stability -3: N/8 + 3", 16, -3, 0, 0.0f, 8},
        {"never below 1", 10, 0, 10, 0.0f, 1},
        {"a menace adds ten for each point above the limit", 16, -3, 0, 0.55f, 13},
        {"one province: never", 1, -3, 0, 10.0f, 0},
        {"stable: never", 20, 1, 0, 0.0f, 0},
    };
    for (const Case& k : cases) {
        c->m_ownedProvinces.RemoveAll();
        // Only the length of the list counts for the chance, so bare ids are enough and no
        // province has to be set up.
        for (int i = 0; i < k.owned; ++i)
            c->m_ownedProvinces.Append(100 + i);
        c->SetStability(k.stability);
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kCentralization, k.centralization);
        // Measured from the country's own limit, so the row does not depend on that value. The
        // excess of 0.55 adds 5.5 to a chance of 8, and the fraction is dropped: 13.
        c->m_fBadBoy = k.overLimit > 0.0f ? static_cast<float>(c->GetBadBoyLimit()) + k.overLimit : 0.0f;
        EXPECT_EQ(c->GetCivilWarChance(), k.chance) << k.why;
    }
}

TEST_F(Revolts, ACivilWarTakesArmiesButNotTheRulersOwnAndSomeProvinces)
{
    Provinces(5);
    c->SetStability(-3);
    // Ten for each point above the limit makes a chance of some 30000, which no roll out of 100
    // can reach.
    c->m_fBadBoy = static_cast<float>(c->GetBadBoyLimit()) + 3000.0f;  // the war is certain
    CGXUnit* army = Army(c, 10, 5000.0f);
    CGXUnit* guard = Army(c, 11, 5000.0f);
    auto* ruler = new CGXLeader;  // the unit destroys him
    // Rank 0 marks the ruler, and the unit he leads is passed over before any draw is made for it.
    ruler->rank = 0;
    guard->GetLeaders().Append(ruler);
    CGXUnit* fleet = Owned(c, 12, true);
    // Draws: five revolt rolls, the civil war, the army, the fleet (the
    // ruler's guard draws nothing), then one for each province.
    SeedWhere([] {
        // Counting from 0, draws 0 to 4 are the revolt rolls, 5 the civil war, 6 the army, 7 the
        // fleet and 8 to 12 the provinces. The fleet's roll has to succeed as well, so that its
        // staying is due to being a fleet; at least one province is taken and at least one kept.
        int taken = 0;
        for (int i = 0; i < 5; ++i)
            taken += Peek(8 + i) % 100 <= 24;
        return Peek(6) % 100 <= 49 && Peek(7) % 100 <= 49 && taken > 0 && taken < 5;
    });
    // The expected order is the army first, then the lost provinces by rising id, and the message
    // to the country last.
    std::vector<Sent> expected = {{_CGXEVT_SWITCH_ALLEGIANCE_, REB, 0}};
    for (int i = 0; i < 5; ++i)
        if (Peek(8 + i) % 100 <= 24)
            expected.push_back({_CGXEVT_PROVCHANGECONTROL_, REB, 10 + i});
    expected.push_back({_CGXEVT_CIVIL_WAR_MESSAGE_, S, 0});
    c->DoRevoltCheck(-100000);
    (void)fleet;
    // Other events are left out, but the order of those kept is the order of processing, and the
    // comparison checks it too.
    std::vector<Sent> got;
    for (const Sent& s : Processed())
        if (s.type == _CGXEVT_SWITCH_ALLEGIANCE_ || s.type == _CGXEVT_PROVCHANGECONTROL_ ||
            s.type == _CGXEVT_CIVIL_WAR_MESSAGE_)
            got.push_back(s);
    EXPECT_EQ(got, expected) << "only the army changes sides: the guard is loyal, the fleet stays";
    (void)army;
}

// --------------------------------------------------------- a rebel army

TEST_F(Revolts, TheRebelArmyBySizeOfPlaceCountryAndYear)
{
    // In Europe a point is worth 500 men, and centralization scales them: 1.5 at 0, 1.0 at 5 and
    // 0.5 at 10. Income 7 and stability 2 give (4 + 3 + 4) x 500 = 5500.
    struct Case {
        const char* why;
        int year = 1500;
        int continent = 2;
        int region = 0;
        int owned = 3;
        int stability = 0;
        int income = 0;
        int centralization = 5;
        int aristocracy = 5;
        float population = 0.0f;  // a city or colony of that many people
        float fortress = 0.0f;
        int province = 10;
        int infantry, cavalry, artillery;
    };
    // The row's change is applied to the defaults of Case. The three expected numbers have no
    // default, so each row has to pass them.
    auto row = [](const char* why, auto set, int inf, int cav, int art) {
        Case k;
        k.why = why;
        set(k);
        k.infantry = inf;
        k.cavalry = cav;
        k.artillery = art;
        return k;
    };
    // With the first draw a multiple of 4 the base is 4: 4 x 1.0 x 500.
    const Case cases[] = {
        row("europe", [](Case&) {}, 2000, 0, 0),
        row("no guns in 1540", [](Case& k) { k.year = 1540; }, 2000, 0, 0),
        row("two guns in 1600", [](Case& k) { k.year = 1600; }, 2000, 0, 2),
        row("elsewhere 375 a point", [](Case& k) { k.continent = 4; }, 1500, 0, 0),
        row("scandinavia 250", [](Case& k) { k.region = 6; }, 1000, 0, 0),
        row("middle east 550", [](Case& k) { k.region = 12; }, 2200, 0, 0),
        row("caucasus 550 outside europe", [](Case& k) { k.region = 25; k.continent = 3; }, 2200, 0, 0),
        row("two provinces: half", [](Case& k) { k.owned = 2; }, 1000, 0, 0),
        row("centralization 10: half", [](Case& k) { k.centralization = 10; }, 1000, 0, 0),
        row("centralization 0: one and a half", [](Case& k) { k.centralization = 0; }, 3000, 0, 0),
        row("income 7 and stability 2 add 3 and 4", [](Case& k) { k.income = 7; k.stability = 2; }, 5500, 0, 0),
        row("a strong aristocracy rides", [](Case& k) { k.aristocracy = 8; }, 1500, 500, 0),
        row("not in america", [](Case& k) { k.aristocracy = 8; k.continent = 1; }, 1500, 0, 0),
        row("a city of level 2 with fortress 2 holds at least 11000",
            [](Case& k) { k.population = 12000.0f; k.fortress = 2.0f; }, 11000, 0, 0),
        row("a colony raises no more than its people",
            [](Case& k) { k.population = 300.0f; }, 300, 0, 0),
        row("and never fewer than 100", [](Case& k) { k.population = 50.0f; }, 100, 0, 0),
    };
    SeedWhere([] { return Peek(0) % 4 == 0; });
    // GetRebelArmy draws from the generator, so this state is put back for each row; otherwise
    // only the first would be sure of a base of 4.
    const uint32_t seed = GameRandom().GetState();
    for (const Case& k : cases) {
        Provinces(k.owned == 2 ? 2 : 3);
        if (k.owned == 2)
            c->m_ownedProvinces.Remove(12);
        CProvince& p = P(k.province);
        p.continent = k.continent;
        p.region = k.region;
        p.income = k.income;
        // Without a population the province has no city at all. The fortress raises the floor of
        // the army, while the population of a colony caps it, though never below 100.
        if (k.population > 0.0f)
            City(k.province, k.population)->fortress.SetLevel(k.fortress);
        // The year decides the guns: none by 1540 and two in 1600.
        gpTimer->SetDate(CDate(0, 0, k.year));
        c->SetStability(k.stability);
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kCentralization, k.centralization);
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kAristocracy, k.aristocracy);
        GameRandom().SetState(seed);
        const CGXCountry::RebelArmy a = c->GetRebelArmy(k.province);
        EXPECT_EQ(a.infantry, k.infantry) << k.why;
        EXPECT_EQ(a.cavalry, k.cavalry) << k.why;
        EXPECT_EQ(a.artillery, k.artillery) << k.why;
        if (CGXCity* city = p.city) {
            // The country lists its cities by pointer, so the city has to leave that list before
            // it is deleted.
            c->m_cities.Remove(city);
            delete city;
        }
        for (int id : {10, 11, 12}) {
            Release(id);
        }
        // The lists are emptied as well, so that the number of owned provinces, on which the
        // halving depends, starts from nothing in the next row.
        c->m_ownedProvinces.RemoveAll();
        c->m_controlledProvinces.RemoveAll();
    }
}

TEST_F(Revolts, TheLowCountriesRiseInForceWhileTheirCountryIsMissing)
{
    Own(337, c);
    Provinces(2);
    // Seven points make 3500 men, but 6000 are expected. This and the 11000 for fortress 2 in the
    // table above both fit a floor of 5000 a fortress level plus 1000.
    City(337, 12000.0f)->fortress.SetLevel(1.0f);
    P(337).continent = 2;
    P(337).revoltRiskModifier = 20;
    // Checks the setup: the large rising needs a province with real unrest, and the modifier of 20
    // is there to provide it.
    ASSERT_GT(P(337).GetRevoltRisk(), 10);
    SeedWhere([] { return Peek(0) % 4 == 0; });
    const uint32_t seed = GameRandom().GetState();
    // Before the reformed faith: a city's ordinary floor (4 + 1 + 2 = 7 x 500).
    CGXCountry::RebelArmy a = c->GetRebelArmy(337);
    EXPECT_EQ(a.infantry, 6000);
    EXPECT_EQ(a.cavalry, 0);
    // Flag 2 marks the reformed faith as having appeared. With the generator put back to the same
    // state, the flag is the only difference from the first call.
    SetFlag(2, true);
    GameRandom().SetState(seed);
    a = c->GetRebelArmy(337);
    EXPECT_EQ(a.infantry, 6000);
    EXPECT_EQ(a.cavalry, 2000);
    EXPECT_EQ(a.artillery, 15);
    // A country in slot 4 ends the special case, and the horse and guns go with it. The flag stays
    // set, so the slot alone makes the difference.
    Country(4);  // their country exists: an ordinary revolt
    GameRandom().SetState(seed);
    a = c->GetRebelArmy(337);
    EXPECT_EQ(a.cavalry, 0);
    EXPECT_EQ(a.artillery, 0);
}

TEST_F(Revolts, ARevoltRaisesTheArmyAndMayTakeTheProvinceAtOnceHalvingIt)
{
    Provinces(3);
    City(10, 12000.0f)->facility = 2;  // a manufactory without a fortress
    P(10).revoltRiskModifier = 30;      // the chance is then at its cap of 41
    // Draws: the base, the manufactory's 50% chance (here it is lost), then
    // the roll for the province.
    SeedWhere([] { return Peek(0) % 4 == 0 && Peek(1) % 100 < 50 && Peek(2) % 100 < 41; });
    const uint32_t seed = GameRandom().GetState();
    const CGXCountry::RebelArmy full = c->GetRebelArmy(10);
    // GetRebelArmy has used a draw. Putting the state back makes CreateRevolt raise the same army,
    // so its halves can be compared with the full one.
    GameRandom().SetState(seed);
    c->CreateRevolt(10);
    // This event goes to the country at once, while the control change and the army are only
    // posted.
    EXPECT_NE(std::find(Processed().begin(), Processed().end(), Sent{125, S, 0}), Processed().end());
    const std::vector<CGXBuildArmyEventData> armies = RebelArmies();
    const std::vector<Sent> posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    // The control change has to be queued before the army, so that the province is already in
    // rebel hands when the army is created.
    EXPECT_EQ(posted[0], (Sent{_CGXEVT_PROVCHANGECONTROL_, REB, 10}));
    EXPECT_EQ(posted[1].type, _CGXEVT_CREATE_ARMY_);
    ASSERT_EQ(armies.size(), 1u);
    EXPECT_EQ(armies[0].province, 10);
    EXPECT_EQ(armies[0].infantry, full.infantry / 2);
    EXPECT_EQ(armies[0].cavalry, full.cavalry / 2);
    // The unit and its construction need an id each; a shared one would make them
    // indistinguishable.
    EXPECT_NE(armies[0].unit, armies[0].construction);

    // A roll at the chance or above: the army alone, whole. A manufactory
    // still standing takes its draw before the roll.
    static int roll;
    // The index of the province roll: 2 while a manufactory takes draw 1, else 1. It is static so
    // that the lambda can use it without a capture.
    roll = P(10).city->facility ? 2 : 1;
    SeedWhere([] { return Peek(0) % 4 == 0 && Peek(roll) % 100 >= 41; });
    // Province 10 can revolt again because Posted erased the control change before it was carried
    // out.
    c->CreateRevolt(10);
    const std::vector<Sent> alone = Posted();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].type, _CGXEVT_CREATE_ARMY_);
}

TEST_F(Revolts, NoRevoltWithTheSwitchOffInRebelHandsOutsideTheMapOrOnAClient)
{
    Provinces(2);
    RebelHeld(12, CDate(0, 0, 1499));
    GameRandom().Seed(3);
    // The switch is global, so it is on for this one call only. The next three calls have to be
    // stopped by their provinces: one in rebel hands and two ids outside the map.
    CGXCheats::_isNoRevolts = 1;
    c->CreateRevolt(10);
    CGXCheats::_isNoRevolts = 0;
    c->CreateRevolt(12);
    c->CreateRevolt(0);
    c->CreateRevolt(2020);
    EXPECT_TRUE(Posted().empty());
    // The refusals come before any draw. A draw made first would shift every later roll of the
    // game even though nothing happened.
    EXPECT_EQ(GameRandom().GetState(), 3u);

    BecomeClient();
    c->CreateRevolt(10);
    c->DoRevoltCheck(100000);
    c->RevoltServer();
    EXPECT_EQ(c->CreateCountriesFromRevolts(true), 0);
    c->BreakCountry();
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(Processed().empty());
    EXPECT_EQ(GameRandom().GetState(), 3u) << "a client never draws for a revolt";
}

// -------------------------------------------------- countries from revolts

TEST_F(Revolts, ARevoltNationRisesWhenItsRecordAndTheTimesAllowIt)
{
    // The function pointer takes lambdas without captures, so each gets the record and the fixture
    // as arguments. Both dates are strict: a record beginning or expiring exactly in 1500 does not
    // count as current.
    struct Case {
        const char* why;
        int k;
        void (*set)(CGXCountryCreationInfo&, Revolts&);
        bool rises;
    };
    const Case cases[] = {
        {"a current record", K, [](CGXCountryCreationInfo&, Revolts&) {}, true},
        {"its slot taken", K, [](CGXCountryCreationInfo&, Revolts& f) { f.Country(K); }, false},
        {"disabled for revolts", K, [](CGXCountryCreationInfo& i, Revolts&) { i.revolt = 0; }, false},
        {"the excluded country exists", K, [](CGXCountryCreationInfo& i, Revolts& f) { i.no = 7; f.Country(7); }, false},
        {"the excluded country is missing", K, [](CGXCountryCreationInfo& i, Revolts&) { i.no = 7; }, true},
        {"not begun", K, [](CGXCountryCreationInfo& i, Revolts&) { i.date = CDate(0, 0, 1500); }, false},
        {"over", K, [](CGXCountryCreationInfo& i, Revolts&) { i.expiryDate = CDate(0, 0, 1500); }, false},
        {"french protestants before the reformed faith", 74, [](CGXCountryCreationInfo&, Revolts&) {}, false},
        {"french protestants after it", 74, [](CGXCountryCreationInfo&, Revolts& f) { f.SetFlag(2, true); }, true},
        {"protestants before their faith", 75, [](CGXCountryCreationInfo&, Revolts&) {}, false},
        {"protestants after it", 75, [](CGXCountryCreationInfo&, Revolts& f) { f.SetFlag(1, true); }, true},
        {"royalists against a catholic first slot", 73,
         [](CGXCountryCreationInfo&, Revolts& f) { f.Country(1, GXRELIGION_CATHOLIC); }, false},
        {"royalists against a reformed one", 73,
         [](CGXCountryCreationInfo&, Revolts& f) { f.Country(1, GXRELIGION_REFORMED); }, true},
        {"royalists without one", 73, [](CGXCountryCreationInfo&, Revolts&) {}, true},
        {"no province of its first list in rebel hands", K,
         [](CGXCountryCreationInfo& i, Revolts&) {
             // Province 20 still names K as a candidate, but the first list now holds only 11,
             // which the country itself controls. The nation is therefore considered and turned
             // down.
             i.minimum.RemoveAll();
             i.minimum.Append(11);
         },
         false},
    };
    Provinces(2);  // 10 and 11 stay ours
    for (const Case& k : cases) {
        RebelHeld(20, CDate(0, 0, 1490));
        P(20).revoltCountries.RemoveAll();
        // Comes after the list of province 20 is cleared, since Nation appends to it, and before
        // k.set, which changes the fresh record.
        CGXCountryCreationInfo& info = Nation(k.k, {20});
        k.set(info, *this);
        Creations().clear();
        // Forced, so neither the wait nor the roll can decide a row, only the record and the state
        // of the world.
        c->CreateCountriesFromRevolts(true);
        EXPECT_EQ(Creations().size(), k.rises ? 1u : 0u) << k.why;
        Release(20);
        // Slots 1 and 7 are in the list because some rows put a country there. Deleting an empty
        // slot does nothing, and the pointer is cleared so that the next row finds the slot free.
        for (int slot : {K, 73, 74, 75, 1, 7}) {
            delete CGXCountry::_pCountry[slot];
            CGXCountry::_pCountry[slot] = nullptr;
        }
        SetFlag(1, false);
        SetFlag(2, false);
        ResetRecord(k.k);
    }
}

TEST_F(Revolts, ANewCountryTakesItsProvincesAndTheRebelsThereAndMakesWar)
{
    Provinces(1);
    RebelHeld(20, CDate(0, 0, 1490));
    RebelHeld(21, CDate(0, 0, 1490));
    RebelHeld(22, CDate(0, 0, 1490));
    // Province 21 is in both lists and 23 is not held by the rebels, to show what happens to a
    // duplicate and to a province that cannot be given.
    Nation(K, {20, 21}, {21, 22, 23});
    CGXUnit* foot = Army(rebels, 21, 8000.0f);
    // Not forced: the ready date (1493) has passed; the roll must be 49 or less.
    SeedWhere([] { return Peek(0) % 100 <= 49; });
    EXPECT_EQ(c->CreateCountriesFromRevolts(false), 1);

    ASSERT_EQ(Creations().size(), 1u);
    EXPECT_EQ(Creations()[0].country, K);
    EXPECT_EQ(Creations()[0].from, S);
    EXPECT_EQ(CreatedProvinces(), (std::vector<int>{20, 21, 21, 22})) << "first list, then second; 23 is not rebel-held";
    // Then the new country gains a diplomat, a casus belli against us and
    // asks the host for its war on us.
    const std::vector<Sent> expected = {
        {_CGXEVT_CREATE_COUNTRY_, S, 0},
        {_CGXEVT_PROVCHANGECONTROL_, K, 20},
        {_CGXEVT_PROVCHANGECONTROL_, K, 21},
        {_CGXEVT_UNITLOSSES_, REB, 0},
        {_CGXEVT_PROVCHANGECONTROL_, K, 22},
        {_CGXEVT_GET_DIPLOMAT_, K, 0},
        {_CGXEVT_GIVECB_, K, 0},
        {_CGXEVT_REQ_SETUP_WAR_, static_cast<int>(DIPLOMACY_SERVER.number), 0},
    };
    std::vector<Sent> got;
    // Keeps only events of a type that occurs in the expected list. The break is needed because
    // the control change occurs there three times and would otherwise be added three times.
    for (const Sent& s : Processed())
        for (const Sent& e : expected)
            if (s.type == e.type) {
                got.push_back(s);
                break;
            }
    EXPECT_EQ(got, expected) << "21 is handed over once although listed twice";
    // The change of sides is posted and not processed at once, so it is looked for in the queue.
    EXPECT_EQ(Of(Posted(), _CGXEVT_SWITCH_ALLEGIANCE_), (std::vector<Sent>{{_CGXEVT_SWITCH_ALLEGIANCE_, K, 0}}));
    // 8000 - 0.75 x 8000 = 2000.
    EXPECT_FLOAT_EQ(static_cast<CGXLandUnit*>(foot)->GetInfantry(), 2000.0f) << "three quarters of the foot lost before changing sides";
    CGXCountry* created = CGXCountry::AtSlot(K);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->HasCB(S));
}

TEST_F(Revolts, ANewCountryWaitsThreeYearsAndTheRebelDelayAndThenItsRoll)
{
    // The ready date is three years after the rebels came, plus the delay, and must lie before
    // 1500. At centralization 10 the delay is 5 x 1.2 = 6 months: the start of month 7 of 1496
    // leads to month 1 of 1500, too late, while the last day of month 5 leads to the last day of
    // 1499.
    struct Case {
        const char* why;
        CDate since;
        int centralization;  // the delay: 1.2 months a point above 5
        bool roll;           // the roll is 49 or less
        bool rises;
    };
    const Case cases[] = {
        {"three years not yet over", CDate(0, 0, 1497), 5, true, false},
        {"three years and a day", CDate(29, 11, 1496), 5, true, true},
        {"the roll fails", CDate(0, 0, 1490), 5, false, false},
        {"centralization 10 adds six months", CDate(0, 7, 1496), 10, true, false},
        {"and they pass", CDate(29, 5, 1496), 10, true, true},
        {"centralization 0 takes six months", CDate(0, 7, 1496), 0, true, true},
    };
    Provinces(1);
    for (const Case& k : cases) {
        RebelHeld(20, k.since);
        P(20).revoltCountries.RemoveAll();
        Nation(K, {20});
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kCentralization, k.centralization);
        // Looks for a passing or a failing roll as the row asks, so that the rows about dates
        // cannot fail because of the roll.
        SeedWhere([&k] { return (Peek(0) % 100 <= 49) == k.roll; });
        Creations().clear();
        EXPECT_EQ(c->CreateCountriesFromRevolts(false), k.rises ? 1 : 0) << k.why;
        EXPECT_EQ(Creations().size(), k.rises ? 1u : 0u) << k.why;
        Release(20);
        // The created country has to go, or its taken slot would stop the nation in every later
        // row.
        delete CGXCountry::_pCountry[K];
        CGXCountry::_pCountry[K] = nullptr;
        gEventScheduler.Erase();
    }
}

TEST_F(Revolts, OneCountryAMonthButTheBreakUpMakesEveryOneThatMay)
{
    Provinces(1);
    RebelHeld(20, CDate(0, 0, 1490));
    RebelHeld(30, CDate(0, 0, 1490));
    Nation(K, {20});
    Nation(K2, {30});
    // Both rolls would pass, so the single creation shows the monthly limit and not a failed
    // second roll.
    SeedWhere([] { return Peek(0) % 100 <= 49 && Peek(1) % 100 <= 49; });
    EXPECT_EQ(c->CreateCountriesFromRevolts(false), 1);
    EXPECT_EQ(Creations().size(), 1u);

    Creations().clear();
    Processed().clear();
    c->BreakCountry();
    ASSERT_EQ(Creations().size(), 1u) << "the one still missing";
    EXPECT_EQ(Creations()[0].country, K2);
    // The broken event has to come last, after the countries that the break-up creates.
    EXPECT_EQ(Processed().back(), (Sent{_CGXEVT_COUNTRY_BROKEN_, S, 0}));
    EXPECT_TRUE(Of(Processed(), _CGXEVT_GIVECB_).empty()) << "a forced rising makes no war";
}

TEST_F(Revolts, ABreakUpWhoseCreationIsRefusedStillEnds)
{
    Provinces(1);
    RebelHeld(20, CDate(0, 0, 1490));
    Nation(K, {20});
    // The creation leaves the slot empty, so the nation could still rise. The break-up must try it
    // once and go on, not wait for the country to appear.
    RefuseCreation() = true;
    c->BreakCountry();
    EXPECT_EQ(Creations().size(), 1u);
    EXPECT_EQ(Processed().back(), (Sent{_CGXEVT_COUNTRY_BROKEN_, S, 0}));
}

TEST_F(Revolts, AMajorCountryOfAMissionGameNeverBreaks)
{
    Provinces(1);
    RebelHeld(20, CDate(0, 0, 1490));
    Nation(K, {20});
    c->m_bMajor = 1;
    // The game type is global, so it is set back to 0 before the check, where a failure cannot
    // leave it changed for later tests.
    CGXGame::_nGameType = 3;
    c->BreakCountry();
    CGXGame::_nGameType = 0;
    EXPECT_TRUE(Processed().empty());
}

TEST_F(Revolts, TheMonthBreaksACountryWhoseRebelsHoldMoreThanItsCities)
{
    Provinces(1);
    City(10, 6000.0f);
    RebelHeld(20, CDate(0, 0, 1499));
    RebelHeld(21, CDate(0, 0, 1499));
    // Two rebel provinces against one city: 2 > 1 breaks the country. With the cities in 11 and 12
    // it has three, and 2 > 3 does not hold.
    c->RevoltServer();
    EXPECT_EQ(Of(Processed(), _CGXEVT_COUNTRY_BROKEN_).size(), 1u);
    Processed().clear();
    City(11, 6000.0f);
    Own(11, c);
    City(12, 6000.0f);
    Own(12, c);
    c->RevoltServer();
    EXPECT_TRUE(Of(Processed(), _CGXEVT_COUNTRY_BROKEN_).empty());
}

// --------------------------------------------------------------- defection

class Defection : public Revolts {
protected:
    Defection()
    {
        Provinces(1);
        RebelHeld(20, CDate(0, 0, 1490));
        P(20).culture = 3;
        P(20).religion = GXRELIGION_CATHOLIC;
        P(20).discoveredBy[N] = P(20).discoveredBy[N + 1] = 1;
    }
    // A neighbour of province 20 owned and held by the country, of the
    // culture and religion given.
    CGXCountry* Neighbour(int slot, int province, int culture, int religion, int of = 20)
    {
        // Reuses a country already in the slot, because the table test calls this with the same
        // slots for every row.
        CGXCountry* o = CGXCountry::AtSlot(slot) ? CGXCountry::AtSlot(slot) : Country(slot);
        Own(province, o);
        P(province).culture = culture;
        P(province).religion = religion;
        Link(of, province);
        return o;
    }
public:
    CGXCountry* pagan = nullptr;

protected:
    // The changes of owner and control and the casus belli in the order processed, so a test can
    // check both the winner and the sequence.
    std::vector<Sent> Outcome()
    {
        std::vector<Sent> out;
        for (const Sent& s : Processed())
            if (s.type == _CGXEVT_PROVCHANGEOWNER_ || s.type == _CGXEVT_PROVCHANGECONTROL_ ||
                s.type == _CGXEVT_GIVECB_)
                out.push_back(s);
        return out;
    }
};

TEST_F(Defection, TheBestClaimantAmongTheNeighboursTakesTheProvince)
{
    CGXCountry* a = Neighbour(N, 30, 9, GXRELIGION_CATHOLIC);      // 10 + 30
    CGXCountry* b = Neighbour(N + 1, 31, 3, GXRELIGION_SUNNI);     // culture 35 + tolerance
    // Province 31 shares culture 3 with province 20, and the country accepts that culture as well.
    b->m_pCulture->Add(3);
    b->m_religion.tolerance[GXRELIGION_SUNNI] = 4.9f;  // 39.9: truncated to 39
    (void)a;
    c->DefectProvince(20);
    const std::vector<Sent> expected = {
        {_CGXEVT_PROVCHANGEOWNER_, N, 20},
        {_CGXEVT_PROVCHANGECONTROL_, N, 20},
        {_CGXEVT_GIVECB_, S, 0},
    };
    EXPECT_EQ(Outcome(), expected) << "40 beats 39";
    EXPECT_EQ(P(20).owner, CGXCountry::AtSlot(N));
    EXPECT_TRUE(c->HasCB(N));
}

TEST_F(Defection, ClaimsOfTheRevoltTableAndRulesThatBarANeighbour)
{
    // Both neighbours are alike in every row, so each row has one difference that either breaks
    // the tie or bars N. Without one N wins, because its province is linked first.
    struct Case {
        const char* why;
        void (*set)(Defection&, int rebel);
        int winner;  // 0: nobody
    };
    // Each row: a rebel-held province `rebel` of ours between a province
    // of N (rebel + 1) and one of N + 1 (rebel + 2), all alike.
    const Case cases[] = {
        {"a tie: the first neighbour", [](Defection&, int) {}, N},
        {"a claim in the second list adds 20",
         [](Defection&, int r) { gGlobal.m_CreationInfo[N + 1].extra.Append(r); }, N + 1},
        {"at war with us", [](Defection& f, int) { f.c->m_pDiplomacy->relation[N].atWar = 1; }, N + 1},
        {"has not discovered the province", [](Defection&, int r) { P(r).discoveredBy[N] = 0; }, N + 1},
        {"its province held by the rebels", [](Defection& f, int r) { P(r + 1).InitController(f.rebels); }, N + 1},
        {"a pagan holds its province", [](Defection& f, int r) { P(r + 1).InitController(f.pagan); }, N + 1},
        {"provinces of ours", [](Defection& f, int r) { Own(r + 1, f.c); Own(r + 2, f.c); }, 0},
    };
    pagan = Country(9, GXRELIGION_PAGAN);
    int rebel = 100;
    for (const Case& k : cases) {
        // Every row uses three new provinces, such as 110, 111 and 112, because the row before may
        // have given its own away.
        rebel += 10;
        RebelHeld(rebel, CDate(0, 0, 1490));
        P(rebel).discoveredBy[N] = P(rebel).discoveredBy[N + 1] = 1;
        Neighbour(N, rebel + 1, 9, GXRELIGION_CATHOLIC, rebel);
        Neighbour(N + 1, rebel + 2, 9, GXRELIGION_CATHOLIC, rebel);
        k.set(*this, rebel);
        Processed().clear();
        c->DefectProvince(rebel);
        const std::vector<Sent> out = Outcome();
        if (k.winner) {
            ASSERT_FALSE(out.empty()) << k.why;
            EXPECT_EQ(out[0], (Sent{_CGXEVT_PROVCHANGEOWNER_, k.winner, rebel})) << k.why;
        } else {
            EXPECT_TRUE(out.empty()) << k.why;
        }
        // The war and the claim belong to the countries and not to the row's provinces, so they
        // would carry over into the next row if not undone.
        c->m_pDiplomacy->relation[N].atWar = 0;
        ResetRecord(N + 1);
    }
}

TEST_F(Defection, OnlyAfterMoreThanThreeWholeYearsAndNeverTheCapital)
{
    Neighbour(N, 30, 3, GXRELIGION_CATHOLIC);
    // Only whole years count: 3 years and 11 months are 3, which is not more than three. The date
    // set further down gives exactly 4.
    P(20).controlDate = CDate(0, 1, 1496);  // 3 years and 11 months
    c->DefectProvince(20);
    EXPECT_TRUE(Outcome().empty());
    P(20).controlDate = CDate(0, 0, 1496);
    City(20, 6000.0f)->SetCapital();
    c->DefectProvince(20);
    EXPECT_TRUE(Outcome().empty()) << "a capital stays";
    // Being a capital is noted in both the city and the province, so both marks are cleared.
    // Nothing else changes, so the defection that follows shows that the capital alone had stopped
    // it.
    P(20).city->capital = 0;
    P(20).isCapital = 0;
    c->DefectProvince(20);
    EXPECT_FALSE(Outcome().empty());
}

TEST_F(Defection, WithoutAClaimantNeighbourARevoltNationThatExistsMayTakeIt)
{
    // No neighbour; the first existing revolt nation that knows the province.
    P(20).revoltCountries.Append(K);      // missing
    P(20).revoltCountries.Append(N);      // exists, has not discovered it
    P(20).revoltCountries.Append(N + 1);  // the one
    P(20).discoveredBy[N] = 0;
    Country(N);
    CGXCountry* pagan = Country(N + 1, GXRELIGION_PAGAN);
    c->DefectProvince(20);
    EXPECT_TRUE(Outcome().empty()) << "a pagan country takes no christian province";
    // Giving the province the claimant's own religion lifts the bar; the claimant and its place in
    // the list stay the same.
    P(20).religion = GXRELIGION_PAGAN;
    c->DefectProvince(20);
    ASSERT_FALSE(Outcome().empty());
    EXPECT_EQ(Outcome()[0], (Sent{_CGXEVT_PROVCHANGEOWNER_, N + 1, 20}));
    (void)pagan;
}

TEST_F(Defection, TheRebelsThereGoOverWeakened)
{
    Neighbour(N, 30, 3, GXRELIGION_CATHOLIC);
    // An odd number of men shows that the loss is not rounded to whole men: 4001 - 3000.75 =
    // 1000.25.
    CGXUnit* foot = Army(rebels, 20, 4001.0f);
    CGXPort harbour;  // a fleet stands in a land province only in its port
    P(20).port = &harbour;
    CGXUnit* fleet = Owned(rebels, 20, true);
    static_cast<CGXNavalUnit*>(fleet)->SetWarships(3.0f);
    c->DefectProvince(20);
    // The harbour is a local variable, so the province must not keep its address beyond this test.
    P(20).port = nullptr;
    EXPECT_FLOAT_EQ(static_cast<CGXLandUnit*>(foot)->GetInfantry(), 4001.0f - 0.75f * 4001.0f);
    EXPECT_EQ(Of(Posted(), _CGXEVT_SWITCH_ALLEGIANCE_).size(), 2u) << "the fleet too, unharmed";
    EXPECT_FLOAT_EQ(static_cast<CGXNavalUnit*>(fleet)->GetWarships(), 3.0f);
}

// ------------------------------------------------ the likeliest province

TEST_F(Revolts, TheLikeliestRevoltIsWhereTheCountryIsWeakest)
{
    Provinces(3);
    for (int id : {10, 11, 12})
        P(id).religion = GXRELIGION_CATHOLIC;
    // Equal tolerance for both religions leaves only the country's own faith to separate the
    // provinces: 55 for the catholic ones and 5 for 11.
    c->m_religion.tolerance[GXRELIGION_CATHOLIC] = 0.0f;
    c->m_religion.tolerance[GXRELIGION_SUNNI] = 0.0f;
    P(11).religion = GXRELIGION_SUNNI;  // another faith: 5 instead of 55
    // Being a core lowers the weight of 10, so 12, equal to it in all else, comes out on top.
    c->m_nationalProvinces.Append(10);
    GameRandom().Seed(1);
    EXPECT_EQ(c->GetRandomRevoltLocation(), 12) << "ours, of our faith, no core";
    // The garrison brings 12 below 10, though 10 is a core. Province 11 still stays behind because
    // of its faith.
    Army(c, 12, 60000.0f);  // a garrison of 60 regiments
    // The same seed as before the first call, so the different answer comes from the garrison and
    // not from the draws.
    GameRandom().Seed(1);
    EXPECT_EQ(c->GetRandomRevoltLocation(), 10);
    EXPECT_EQ(c->GetHistoricalRevoltLocation(), 0) << "no historical locations are known";
}

}  // namespace
}  // namespace worldtest
