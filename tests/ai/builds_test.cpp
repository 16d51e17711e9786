// Army and fleet builds: the wanted troops, the king's own builds, the
// gathering of units for a plan's request, the build plans' batches, money
// and hand-over, and the military plan base they stand on.
#include <gtest/gtest.h>

#include <vector>

#include "AIFixture.h"
#include "ai/BuildPlans.h"
#include "ai/ExpansionMinister.h"
#include "ai/MilitaryPlan.h"
#include "ai/Requests.h"
#include "nations/Diplomacy.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// The slots of the computer's country and of its usual rival. Tests that need a further country,
// or an empty slot, use 12 and up.
constexpr int A = 10, B = 11;
// Units made here take numbers far above the agents' ids, which come from
// the same counter and would otherwise name a unit in a kill event.
constexpr uint32_t kUnitNumbers = 70000;

// A plan that takes every army and fleet offered to it.
class Taker : public TestPlan {
public:
    using TestPlan::TestPlan;
    // The fleet is accepted before the answer is given, so by the time the caller sees true the
    // fleet already belongs to this plan.
    bool AssignFleet(CGXNavalUnit& fleet) override
    {
        AcceptUnit(fleet);
        return true;
    }
};

// A military plan holding units, with a count of its cancellations.
class Holder : public CAIMilitaryPlan {
public:
    // The priority is written straight to the member, so a test can set how strongly the plan
    // holds on to its units without evaluating a province first.
    Holder(CAIKing& king, float priority) : CAIMilitaryPlan(king) { m_fPriority = priority; }
    CAIPlanType GetPlanType() const override { return AI_PLAN_GARRISON; }
    // The lists belong to the plan object itself, and the base class reaches them only through
    // these two virtuals. They are gone once the derived part is destroyed.
    CGXArmyList* GetArmyList() override { return &armies; }
    CGXFleetList* GetFleetList() override { return &fleets; }
    bool AssignArmy(CGXLandUnit& army) override
    {
        AcceptUnit(army);
        return true;
    }
    bool AssignFleet(CGXNavalUnit& fleet) override
    {
        AcceptUnit(fleet);
        return true;
    }
    // It counts first and then lets the base do the real cancelling, so a cancel that came round a
    // second time would show in the count.
    void Cancel() override
    {
        ++cancels;
        CAIMilitaryPlan::Cancel();
    }
    CGXArmyList armies;
    CGXFleetList fleets;
    int cancels = 0;
};

// A build plan whose place, prices and orders the test sets: a regiment of
// foot costs 10, of horse 20, a battery 30 (a ship of each kind likewise).
template <class Base>
class Scripted : public Base {
public:
    using Base::Base;
    // The counts are men, guns or ships, so each is divided by its batch size before it is priced.
    // 2000 foot, 1000 horse and 10 guns are 2, 1 and 1 batches: 20 + 20 + 30 = 70. The members
    // need this-> because they belong to a base that depends on the template parameter.
    float GetBuildCost(int a1, int a2, int a3, int) override
    {
        const float s1 = static_cast<float>(this->m_anBatch[0]), s2 = static_cast<float>(this->m_anBatch[1]),
                    s3 = static_cast<float>(this->m_anBatch[2]);
        return 10.0f * static_cast<float>(a1) / s1 + 20.0f * static_cast<float>(a2) / s2 +
               30.0f * static_cast<float>(a3) / s3;
    }
    int GetBuildLimit(CProvince&) override { return limit; }
    bool CanBuildUnit(int, int, int, int) override { return allowed; }
    // Nothing is really built. The order and the id that the finished or cancelled unit must carry
    // are noted, so a test can make that unit itself and hand it back to the plan.
    void BuildUnit(const DynamicID& id, int a1, int a2, int a3, int) override
    {
        built.push_back({a1, a2, a3});
        ids.push_back(id);
    }
    // The plan's wish for another place is counted and goes no further, so the plan gets a place
    // only when the test provides one.
    void RequestProvince() override { ++asked; }
    // Unlike the request for a place, this runs the real code after counting, so the tests can
    // check that the province is the king's again.
    void GiveBackProvince(CProvince& place) override
    {
        ++givenBack;
        Base::GiveBackProvince(place);
    }
    // The wants have to be set before the plan gets its place, since AddProvince works out the
    // batches from them at once.
    void Want(int w1, int w2, int w3)
    {
        this->m_anWanted[0] = w1;
        this->m_anWanted[1] = w2;
        this->m_anWanted[2] = w3;
    }
    // The weights are the strength of one man, gun or ship of each kind. They decide the rate at
    // which a surplus of one kind is set against another.
    void Weigh(float w1, float w2, float w3)
    {
        this->m_afWeight[0] = w1;
        this->m_afWeight[1] = w2;
        this->m_afWeight[2] = w3;
    }
    std::vector<int> Current() const { return {this->m_anCurrent[0], this->m_anCurrent[1], this->m_anCurrent[2]}; }
    std::vector<int> Wanted() const { return {this->m_anWanted[0], this->m_anWanted[1], this->m_anWanted[2]}; }

    // The limit is asked for when the place is filled and again when the money arrives, so a test
    // can change it in between to stand for a province that has changed.
    int limit = 4;
    bool allowed = true;
    std::vector<std::vector<int>> built;
    std::vector<DynamicID> ids;
    int asked = 0, givenBack = 0;
};
using ArmyBuild = Scripted<CAIBuildArmyPlan>;
using FleetBuild = Scripted<CAIBuildFleetPlan>;

// The fixture gives the tests a rich computer country, one province it owns and controls, and a
// running plan called parent for build plans to hang under. Agents are made in a fixed order
// throughout: Create under the parent, AddAgent, then Start.
class Builds : public AIFixture {
protected:
    Builds()
    {
        country = Computer(A);
        king = country->GetKing();
        // There is plenty of money so that no test fails for want of it by accident. Tests about
        // money count changes against what was there before.
        country->m_fTreasury = 10000.0f;
        here = Prov(20);
        here->owner = here->controller = country;
        parent = new Taker(*king, "parent", 20.0f);
        parent->Create(*king);
        king->AddAgent(*parent);
        parent->Start();
    }
    // This runs before the base fixture is taken down, so events still waiting find the country
    // and its agents alive.
    ~Builds() override { ProcessNowQueue(); }

    template <class Plan>
    Plan& Started(CAIAgent& under)
    {
        // The king is always the owner passed to the constructor, while the agent given as under
        // becomes the parent. The two differ for plans started below another plan.
        auto* p = new Plan(*king);
        p->Create(under);
        under.AddAgent(*p);
        p->Start();
        return *p;
    }
    // It hangs directly under the king and competes there for units. Its priority is what the king
    // compares with that of a plan already holding them.
    Taker& Asker(float priority)
    {
        auto* t = new Taker(*king, "asker", priority);
        t->Create(*king);
        king->AddAgent(*t);
        t->Start();
        return *t;
    }
    // Its counterpart: a military plan whose units a request may take when it ranks high enough.
    Holder& Held(float priority)
    {
        auto* h = new Holder(*king, priority);
        h->Create(*king);
        king->AddAgent(*h);
        h->Start();
        return *h;
    }
    // Sets where units stand in the province, which places it for the tests that need distances.
    CProvince* At(int id, int x, int y)
    {
        CProvince* p = Prov(id);
        p->unitX = x;
        p->unitY = y;
        return p;
    }
    CGXNavalUnit* Fleet(int province, uint32_t number, float warships, float transports)
    {
        // The middle kind of ship is left at none. The fleet joins the country's units, so a test
        // that deletes it must take it out of m_units first.
        auto* f = new CGXNavalUnit(country);
        f->SetShips(warships, 0.0f, transports);
        unitmaker::Finish(f, country, number, province, true);
        return f;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CProvince* here = nullptr;
    Taker* parent = nullptr;
};

// ------------------------------------------------------------ wanted troops

TEST_F(Builds, WantedTroops)
{
    using F = CAIKing::WantedTroopsFacts;
    // Each row starts from these figures and changes only what it is about. They give no ships at
    // all, so any ship in a row comes from the fact that row has changed.
    auto base = [] {
        F f;
        f.provinceIncome = 10;
        f.supportedMen = 100000;
        f.canBuildCavalry = f.canBuildArtillery = true;
        f.infantryCost = 10;
        f.cavalryCost = 30;  // half of it is not below the foot's price
        f.ownedProvinces = 20;
        f.investmentBudget = 1000.0f;
        f.countryId = 30;
        return f;
    };
    struct Case {
        const char* why;
        F facts;
        // Three kinds of land troops come first and three kinds of ships after them, in the order
        // in which WantedTroops fills its output array.
        int32_t wanted[6];
    };
    std::vector<Case> cases;
    cases.push_back({"income 10", base(), {4000, 2000, 10, 0, 0, 0}});
    {
        F f = base();
        f.canBuildCavalry = f.canBuildArtillery = false;
        cases.push_back({"no horse, no guns", f, {4000, 0, 0, 0, 0, 0}});
    }
    {
        F f = base();
        // The halving is done in whole numbers: 19 / 2 is 9, which is below the foot's 10, while
        // the 30 / 2 = 15 of the basic facts is not.
        f.cavalryCost = 19;  // 9 is below 10
        cases.push_back({"cheap cavalry: more horse, half the foot", f, {2000, 3000, 10, 0, 0, 0}});
    }
    {
        F f = base();
        // The men supported count at 200 for each point, so 1000 / 200 = 5 replaces the income of
        // 10. Foot falls from 4000 to 3000, horse from 2000 to 1500 and guns from 10 to 7.
        f.supportedMen = 1000;  // 10 x 200 is more: n = 5
        cases.push_back({"income held by the men supported", f, {3000, 1500, 7, 0, 0, 0}});
    }
    {
        F f = base();
        f.colonial = true;
        f.admirals = 3;
        cases.push_back({"a colonial nation with three admirals", f, {4000, 2000, 10, 6, 0, 12}});
    }
    {
        F f = base();
        f.rivalFleetPower = 7.5f;
        // The rival's 7.5 would give 7 ships, as the next row shows with 20 provinces. Owning only
        // 5 holds the figure at 5.
        f.ownedProvinces = 5;
        cases.push_back({"a landlocked country never wants more ships than provinces", f, {4000, 2000, 10, 5, 0, 0}});
    }
    {
        F f = base();
        f.rivalFleetPower = 7.5f;
        cases.push_back({"a stronger neighbour's fleet, truncated", f, {4000, 2000, 10, 7, 0, 0}});
    }
    {
        F f = base();
        f.shipyards = 3;
        f.coastalShare = 0.5f;  // 10 of 20
        // The country's number is what makes it a galley power here. The share of 0.5 of the 20
        // provinces gives the 10 coastal ones in the note above.
        f.countryId = 26;
        cases.push_back({"a galley power", f, {4000, 2000, 10, 8, 32, 0}});
    }
    {
        F f = base();
        f.shipyards = 3;
        f.admirals = 1;
        f.investmentBudget = 100.0f;
        // A fifth of the budget of 100 is 20. This row and the next enclose the limit: 20.5 drops
        // all the ships, and 20.0 drops none, so the comparison must be a strict one.
        f.navalUpkeep = 20.5f;
        cases.push_back({"naval upkeep over a fifth of the budget: no ships", f, {4000, 2000, 10, 0, 0, 0}});
    }
    {
        F f = base();
        f.shipyards = 3;
        f.admirals = 1;
        f.investmentBudget = 100.0f;
        f.navalUpkeep = 20.0f;
        cases.push_back({"upkeep of exactly a fifth keeps them", f, {4000, 2000, 10, 8, 0, 2}});
    }
    for (const Case& c : cases) {
        int32_t got[6] = {};
        CAIKing::WantedTroops(c.facts, got);
        // All six kinds are compared in each row, so a change meant for the ships that also moved
        // the land troops would be noticed.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], c.wanted[k]) << c.why << " kind " << k;
    }
}

TEST_F(Builds, TheStrongestFleetAmongTheRivals)
{
    CGXCountry* b = Country(B);
    b->m_anTotalUnits[kTotalWarships] = 3;
    b->m_anTotalUnits[kTotalGalleys] = 9;  // counts 2
    CGXCountryList rivals;
    rivals.Append(B);
    // The list names countries by number, and a number may have no country behind it. Such an
    // entry must be passed over, with the power of the others still found: 3 warships and 2 for
    // the galleys make 5.
    rivals.Append(12);  // an empty slot
    EXPECT_FLOAT_EQ(CAIKing::GetHighestFleetPower(rivals), 5.0f);
    rivals.RemoveAll();
    EXPECT_FLOAT_EQ(CAIKing::GetHighestFleetPower(rivals), 0.0f);
}

// The king's wish for ships follows the strongest fleet among its
// neighbours, whichever order they come in, and no longer one that stopped
// being a neighbour.
TEST_F(Builds, TheKingWantsTheFleetOfItsStrongestNeighbour)
{
    // The wish for ships is limited by the number of provinces owned. Sixty is above anything the
    // rows expect, so that limit cannot hide the effect of the neighbours.
    for (int id = 1; id <= 60; ++id)
        country->m_ownedProvinces.Append(id);  // no cap on the ships below
    king->CalcWantedTroops();
    // This is the wish without any neighbour, taken before either fleet exists. The last row must
    // come back to exactly this number.
    const int alone = king->GetWantedTroops(CAIKing::kWantedGalleys);
    CGXCountry* strong = Country(B);
    strong->m_anTotalUnits[kTotalWarships] = 20;
    strong->m_anTotalUnits[kTotalGalleys] = 9;  // 22
    CGXCountry* weak = Country(12);
    weak->m_anTotalUnits[kTotalWarships] = 15;  // 15
    // If the country wanted 30 galleys or more by itself, the weaker neighbour's 2 x 15 could not
    // be told from no neighbour at all.
    ASSERT_LT(alone, 2 * 15);
    struct Case {
        const char* why;
        bool strongNear, weakNear;
        int galleys;  // a galley power wants twice the ships
    };
    const Case cases[] = {
        {"both", true, true, 2 * 22}, {"the weak one only", false, true, 2 * 15},
        {"the strong one only", true, false, 2 * 22}, {"neither", false, false, alone},
    };
    // The rows run on one king, so each checks that the strongest fleet is looked for afresh. A
    // maximum kept from the first row would still give 44 in the second, where 30 is right.
    for (const Case& c : cases) {
        country->m_abNeighbour[B] = c.strongNear ? 1 : 0;
        country->m_abNeighbour[12] = c.weakNear ? 1 : 0;
        king->CalcWantedTroops();
        EXPECT_EQ(king->GetWantedTroops(CAIKing::kWantedGalleys), c.galleys) << c.why;
    }
}

// --------------------------------------------------------- king's builds

TEST_F(Builds, TheKingsArmyBuildStartsOnlyAtWarAndFirstOfAllWithoutAnArmy)
{
    // A capital, a second province and a shipyard are set so that the king wants both foot and
    // warships. The asserts make sure of it, since a missing plan would otherwise prove nothing
    // about war or peace.
    country->m_nCapital = here->id;
    country->m_ownedProvinces.Append(here->id);
    country->m_ownedProvinces.Append(21);
    country->m_nShipyards = 1;
    king->CalcWantedTroops();
    ASSERT_GT(king->GetWantedTroops(CAIKing::kWantedInfantry), 0);
    ASSERT_GT(king->GetWantedTroops(CAIKing::kWantedWarships), 0);

    // At peace: the fleet build, priority 10, and no army build.
    king->UpdateFleetBuilds();
    // Both updates are called at peace, so the missing army plan is due to the peace and not to an
    // update that was never asked for.
    king->UpdateArmyBuilds();
    ASSERT_NE(king->GetFleetBuildPlan(), nullptr);
    EXPECT_FLOAT_EQ(king->GetFleetBuildPlan()->GetPriority(), 10.0f);
    EXPECT_EQ(king->GetArmyBuildPlan(), nullptr);

    struct Case {
        const char* why;
        bool hasArmy;
        float priority;
    };
    const Case cases[] = {{"no army at all", false, 350.0f}, {"an army stands", true, 65.0f}};
    country->m_pDiplomacy->m_bAtWar = 1;
    for (const Case& c : cases) {
        // The army need not stand anywhere in particular, so province 0 will do. What changes the
        // priority from 350 to 65 is that the country has one at all.
        TestArmy* army = c.hasArmy ? Army(country, 0, kUnitNumbers, 1000.0f) : nullptr;
        king->UpdateArmyBuilds();
        CAIPlan* plan = king->GetArmyBuildPlan();
        ASSERT_NE(plan, nullptr) << c.why;
        EXPECT_FLOAT_EQ(plan->GetPriority(), c.priority) << c.why;
        EXPECT_EQ(plan->GetParent(), king) << c.why;
        // One at a time.
        king->UpdateArmyBuilds();
        // The pointer is compared, not just its being there, so a running plan that was replaced
        // by a new one would also fail.
        EXPECT_EQ(king->GetArmyBuildPlan(), plan) << c.why;
        // A cancelled plan must also vanish from the king's own link, or the next row would find
        // the old plan and never get one with its own priority.
        plan->Cancel();
        EXPECT_EQ(king->GetArmyBuildPlan(), nullptr) << c.why;
        ProcessNowQueue();
        if (army) {
            // The army has to leave the country's list before it is deleted, or the list would
            // keep a pointer to freed memory.
            country->m_units.Remove(army);
            delete army;
        }
    }
}

// Whether an object is a computer player's agent: the same answer as a
// cross-cast for every kind of object, so that a build plan is found by its
// id as before, and not once it is dead or its id names something else.
TEST_F(Builds, AnObjectAnswersAsAComputerAgentExactlyWhenItIsOne)
{
    struct Listener : CAISubscriber {};
    Listener listener;
    CIdentity bare;
    // The plan is created under the king but not added to his sub-agents, because the test deletes
    // it itself further down.
    auto* plan = new TestPlan(*king, "builder");
    plan->Create(*king);
    const struct {
        const char* what;
        CIdentity* object;
        bool agent;
    } cases[] = {
        {"a king", king, true},
        {"a minister", king->GetExpansionMinister(), true},
        {"a plan", plan, true},
        {"a subscriber that is no agent", &listener, false},
        {"a bare identity", &bare, false},
        {"a province", here, false},
    };
    for (const auto& c : cases) {
        // The pointers are compared as well as their being null, so an answer that named the right
        // object through a wrongly adjusted pointer would fail too.
        EXPECT_EQ(c.object->AsComputerAgent(), dynamic_cast<CAIAgent*>(c.object)) << c.what;
        EXPECT_EQ(c.object->AsComputerAgent() != nullptr, c.agent) << c.what;
    }

    king->SetArmyBuildPlan(plan);
    EXPECT_EQ(king->GetArmyBuildPlan(), plan);
    // The id is copied while the plan is alive. It is what the king remembers of his build plan,
    // and the test needs it once the plan has gone.
    CGXID id = plan->GetID();
    delete plan;
    EXPECT_EQ(king->GetArmyBuildPlan(), nullptr) << "a dead plan";
    // A bare identity takes over the dead plan's id, so the king's lookup finds a living object
    // under it. Only the question whether that object is an agent keeps it from being returned as
    // a build plan.
    CIdentity squatter;
    squatter.Create(id);
    ASSERT_EQ(CIdentity::GetObjectFromID(id), &squatter);
    EXPECT_EQ(king->GetArmyBuildPlan(), nullptr) << "an id that is no agent";
}

// --------------------------------------------------------------- gathering

TEST_F(Builds, AnArmyHeldByAPlanGoesOnlyToARequestAtLeastOneHigher)
{
    struct Case {
        const char* why;
        float requester;
        bool taken;
    };
    const Case cases[] = {{"10.5 outranks 9.5 by one", 10.5f, true}, {"10.4 does not", 10.4f, false}};
    // The number goes up for each army and is not reset per row, because the army of the first row
    // still exists when the second is made.
    uint32_t number = kUnitNumbers;
    for (const Case& c : cases) {
        Holder& holder = Held(9.5f);
        TestArmy* army = Army(country, here->id, number++, 1000.0f);
        // The army passes to the holder before the request is made, so the king has to weigh the
        // two plans against each other: 10.5 - 9.5 is exactly 1, while 10.4 - 9.5 is only 0.9.
        holder.AcceptUnit(*army);
        Taker& asker = Asker(c.requester);
        king->RequestArmy(asker, 1.0f, 1.0f, 1.0f, *here, GXLEADER_GENERAL);
        king->HandleRequest(AI_RESOURCE_ARMY);
        // Whether the asker got it is read from the army's own agent link, which names the one
        // plan it serves at the moment.
        EXPECT_EQ(army->GetAgent() == &asker, c.taken) << c.why;
        asker.Cancel();
        holder.Cancel();
        ProcessNowQueue();
    }
}

// Each test a request makes of an army holds on its own, whichever comes
// first: an army is offered only when every one of them lets it.
TEST_F(Builds, AnArmyRequestIsOfferedOnlyTheArmiesEveryTestLets)
{
    // These are the four hands an army can be in when it is asked for. The plan of no war gets a
    // low priority below, so only its kind can be what protects its army.
    enum Holding { kKing, kLowerPlan, kHigherPlan, kNonMilitaryPlan };
    struct Case {
        const char* why;
        Holding holding;
        bool retreating;
        CGXLeaderType leader;  // GXLEADER_MONARCH: none
        CGXLeaderType wanted;
        bool rejected;
        bool taken;
    };
    const CGXLeaderType none = GXLEADER_MONARCH, general = GXLEADER_GENERAL, conquistador = GXLEADER_CONQUISTADOR;
    // The reasons for a refusal are also combined in pairs. An early yes from one test, such as
    // the army being the king's, must not skip another, such as its being in retreat.
    const Case cases[] = {
        {"the king's army", kKing, false, none, general, false, true},
        {"held by a plan the request outranks", kLowerPlan, false, none, general, false, true},
        {"held by a plan it does not outrank", kHigherPlan, false, none, general, false, false},
        {"held by a plan of no war", kNonMilitaryPlan, false, none, general, false, false},
        {"the king's, retreating", kKing, true, none, general, false, false},
        {"held lower, retreating", kLowerPlan, true, none, general, false, false},
        {"held higher, retreating", kHigherPlan, true, none, general, false, false},
        {"a conquistador's where a general is wanted", kKing, false, conquistador, general, false, false},
        {"held lower, a conquistador's where a general is wanted", kLowerPlan, false, conquistador, general, false,
         false},
        {"a conquistador's where one is wanted", kKing, false, conquistador, conquistador, false, true},
        {"held lower, a conquistador's where one is wanted", kLowerPlan, false, conquistador, conquistador, false,
         true},
        {"held higher, a conquistador's where one is wanted", kHigherPlan, false, conquistador, conquistador, false,
         false},
        {"a general's where a conquistador is wanted", kKing, false, general, conquistador, false, false},
        {"once refused by the asker", kKing, false, none, general, true, false},
        {"held lower, once refused by the asker", kLowerPlan, false, none, general, true, false},
    };
    uint32_t number = kUnitNumbers;
    for (const Case& c : cases) {
        TestArmy* army = Army(country, here->id, number++, 1000.0f);
        if (c.leader != none)
            GiveLeader(army, c.leader);
        CAIPlan* holder = nullptr;
        // The request will have priority 50. A holder at 10 is outranked with ease, while 49.5
        // lies only half a point below and so keeps its army under the rule of one full point.
        switch (c.holding) {
        case kKing: king->AcceptUnit(*army); break;
        case kLowerPlan: holder = &Held(10.0f); break;
        case kHigherPlan: holder = &Held(49.5f); break;
        case kNonMilitaryPlan: holder = &Asker(10.0f); break;
        }
        // The army is handed over here for all three kinds of plan. With the king as holder the
        // switch has already done it, and holder stays null.
        if (holder)
            holder->AcceptUnit(*army);
        army->SetRetreating(c.retreating);
        Taker& asker = Asker(50.0f);
        // The refusal has to be on record before the request is served, since it is the serving
        // that must respect it.
        if (c.rejected)
            asker.RejectUnit(*army);
        king->RequestArmy(asker, 1.0f, 1.0f, 1.0f, *here, c.wanted);
        king->HandleRequest(AI_RESOURCE_ARMY);
        EXPECT_EQ(army->GetAgent() == &asker, c.taken) << c.why;
        // The agent alone would not show an army that was offered and turned down. The count must
        // be 0 for every row that fails a test, and exactly 1 for an army that was taken.
        EXPECT_EQ(asker.offered, c.taken ? 1 : 0) << c.why;
        asker.Cancel();
        if (holder)
            holder->Cancel();
        ProcessNowQueue();
        // Out of the next case's way.
        army->SetAgent(nullptr);
        // The king may have the army again after the cancels, so it is taken off his list and the
        // country's before it is deleted. Left there, it could also be offered to the next row's
        // asker.
        king->GetArmyList()->Remove(army);
        country->m_units.Remove(army);
        delete army;
    }
}

TEST_F(Builds, OfTwoEquallyDistantArmiesTheKingsIsOfferedFirst)
{
    // The two armies stand 100 to the west and 100 to the east of the province asked for, so
    // distance cannot decide between them.
    CProvince* west = At(21, 0, 0);
    CProvince* east = At(22, 200, 0);
    CProvince* middle = At(23, 100, 0);
    Holder& low = Held(1.0f);
    // The plan's army is made first and has the lower number. If the king's is still offered
    // first, neither the order of making nor the number can be the reason.
    TestArmy* planArmy = Army(country, west->id, kUnitNumbers + 1, 1000.0f);
    low.AcceptUnit(*planArmy);
    TestArmy* kingArmy = Army(country, east->id, kUnitNumbers + 2, 1000.0f);
    king->AcceptUnit(*kingArmy);
    Taker& asker = Asker(50.0f);
    // The armies' power is not known here: the first one taken is the one
    // the request saw first.
    asker.refuseAfter = 1;
    // No army can meet a strength of 1e9, so the request is still short after taking one and has
    // to go on to a build.
    king->RequestArmy(asker, 1.0e9f, 1.0f, 1.0f, *middle, GXLEADER_GENERAL);
    king->HandleRequest(AI_RESOURCE_ARMY);
    EXPECT_EQ(kingArmy->GetAgent(), &asker);
    EXPECT_EQ(planArmy->GetAgent(), &low);
    // What the request lacks is built under the requesting plan.
    auto* request = static_cast<CAIArmyRequest*>(asker.GetRequest(AI_RESOURCE_ARMY));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->buildStarted, 1);
    // The build is looked for among the asker's sub-agents and not the king's, because a build for
    // a request belongs to the plan that made it.
    bool building = false;
    for (CAIAgent* a : asker.GetSubAgents())
        building = building || (a && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_BUILDARMY);
    EXPECT_TRUE(building);
    asker.Cancel();
    low.Cancel();
}

// A shortfall that rounds to no regiment starts no build: such a plan would
// take a barrack and wait for ever for money for foot nobody asked for.
TEST_F(Builds, AnArmyRequestBuildsOnlyAShortfallOfAtLeastARegiment)
{
    struct Case {
        const char* why;
        float shortfall;
        bool builds;
    };
    const Case cases[] = {{"strength 1 rounds to no regiment", 1.0f, false},
                          {"strength 1e9 is many regiments", 1.0e9f, true}};
    for (const Case& c : cases) {
        Taker& asker = Asker(50.0f);
        // No army exists in this test, so the shortfall is the whole strength asked for, and the
        // two rows differ in nothing else.
        king->RequestArmy(asker, c.shortfall, 1.0f, 1.0f, *here, GXLEADER_GENERAL);
        king->HandleRequest(AI_RESOURCE_ARMY);
        auto* request = static_cast<CAIArmyRequest*>(asker.GetRequest(AI_RESOURCE_ARMY));
        ASSERT_NE(request, nullptr) << c.why;
        int builds = 0;
        // The plans are counted rather than just found, so two builds for one request would fail
        // as well as none.
        for (CAIAgent* a : asker.GetSubAgents())
            builds += a && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_BUILDARMY ? 1 : 0;
        EXPECT_EQ(builds, c.builds ? 1 : 0) << c.why;
        // The flag must agree with the plans. If it were set without a build, the request would
        // believe that troops were on their way.
        EXPECT_EQ(request->buildStarted, c.builds ? 1 : 0) << c.why;
        asker.Cancel();
        ProcessNowQueue();
    }
}

// A build that orders an army lets its request start another build, but
// not while it still raises the rest itself.
TEST_F(Builds, ARequestStartsNoSecondBuildBesideOneStillRunning)
{
    Taker& asker = Asker(50.0f);
    king->RequestArmy(asker, 1.0e9f, 1.0f, 1.0f, *here, GXLEADER_GENERAL);
    king->HandleRequest(AI_RESOURCE_ARMY);
    auto* request = static_cast<CAIArmyRequest*>(asker.GetRequest(AI_RESOURCE_ARMY));
    ASSERT_NE(request, nullptr);
    // Only active builds count, since a finished or cancelled one may still be listed among the
    // sub-agents.
    const auto builds = [&] {
        int n = 0;
        for (CAIAgent* a : asker.GetSubAgents())
            n += a && a->IsActive() && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_BUILDARMY ? 1 : 0;
        return n;
    };
    ASSERT_EQ(builds(), 1);
    // What the running build does when it orders an army.
    request->buildStarted = 0;
    // The request gathers again with the flag down and its need as great as before. The running
    // build itself must now be what stops a second one.
    request->CollectUnits(*king);
    EXPECT_EQ(builds(), 1);
    asker.Cancel();
    ProcessNowQueue();
}

TEST_F(Builds, AnExplorerRequestNeverBuilds)
{
    Taker& asker = Asker(50.0f);
    // The request names an explorer as its leader and there is no army to meet it. The asker must
    // be left without sub-plans of any kind, not only without an army build.
    king->RequestArmy(asker, 100.0f, 1.0f, 1.0f, *here, GXLEADER_EXPLORER);
    king->HandleRequest(AI_RESOURCE_ARMY);
    EXPECT_TRUE(asker.GetSubAgents().IsEmpty());
    asker.Cancel();
}

TEST_F(Builds, AFleetRequestWaitsForItsCarryingCapacity)
{
    struct Case {
        const char* why;
        int capacity;
        bool open;
        int left;
    };
    const Case cases[] = {
        {"2 warships + 2 x 2 transports carry 6", 6, false, 0},
        {"capacity left keeps it open at value 0", 7, true, 1},
    };
    uint32_t number = kUnitNumbers;
    for (const Case& c : cases) {
        // A warship carries 1 and a transport 2, so this fleet carries 2 x 1 + 2 x 2 = 6. That
        // meets the first row exactly and leaves 7 - 6 = 1 open in the second.
        CGXNavalUnit* fleet = Fleet(here->id, number++, 2.0f, 2.0f);
        king->AcceptUnit(*fleet);
        Taker& asker = Asker(30.0f);
        // The strength asked for is 0, so it is met from the start, and only the carrying capacity
        // can keep the request open.
        king->RequestFleet(asker, 0.0f, c.capacity, *here, GXLEADER_ADMIRAL);
        // The request can be fetched as soon as it is made. The test then has it collect units
        // directly, without a serving by the king in between.
        auto* request = static_cast<CAIFleetRequest*>(asker.GetRequest(AI_RESOURCE_FLEET));
        ASSERT_NE(request, nullptr);
        request->CollectUnits(*king);
        EXPECT_EQ(fleet->GetAgent(), &asker) << c.why;
        // The fleet is taken in both rows, so having received one is not what closes a request.
        // That depends on what is still lacking.
        EXPECT_EQ(!request->IsFullfilled(), c.open) << c.why;
        EXPECT_EQ(request->capacity, c.left) << c.why;
        EXPECT_FLOAT_EQ(request->GetValue(), 0.0f) << c.why;
        asker.Cancel();
        ProcessNowQueue();
        country->m_units.Remove(fleet);
        delete fleet;
    }
}

// ------------------------------------------------------------- build plans

TEST_F(Builds, ThePlaceIsFilledInKindOrderWithSpareRoomForFoot)
{
    struct Case {
        const char* why;
        bool army;
        int wanted[3];
        int limit;
        std::vector<int> current;
    };
    // Wants are rounded to the nearest batch and fitted into the limit, and an army fills the room
    // left with foot. In the first row one batch of horse leaves four of the five places, hence
    // 4000 foot although none was wanted.
    const Case cases[] = {
        {"1499 horse make one batch", true, {0, 1499, 0}, 5, {4000, 1000, 0}},
        {"1500 horse make two", true, {0, 1500, 0}, 5, {3000, 2000, 0}},
        {"limit 3, one batch of each of two kinds: the spare one is foot", true, {1000, 1000, 0}, 3, {2000, 1000, 0}},
        {"a fleet has no spare foot", false, {1, 1, 0}, 3, {1, 1, 0}},
        {"artillery batches of ten", true, {0, 0, 14}, 1, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        // Exactly one of the two pointers is set in each row, and it chooses the call at the end
        // of the loop.
        ArmyBuild* army = c.army ? &Started<ArmyBuild>(*parent) : nullptr;
        FleetBuild* fleet = c.army ? nullptr : &Started<FleetBuild>(*parent);
        // The two build plans are separate classes made from one template, with no common base
        // that has Want or limit. The generic lambda lets them share the same checks.
        auto run = [&](auto& plan) {
            plan.Want(c.wanted[0], c.wanted[1], c.wanted[2]);
            plan.limit = c.limit;
            plan.AddProvince(*here);
            EXPECT_EQ(plan.Current(), c.current) << c.why;
            // The money asked for must be the price of what was fitted in, spare foot included,
            // and not of what was wanted. In the first row that is 4 x 10 + 1 x 20 = 60.
            EXPECT_FLOAT_EQ(plan.GetRequestedMoney(), plan.GetBuildCost(c.current[0], c.current[1], c.current[2], 0))
                << c.why;
            EXPECT_EQ(plan.GetPlacesLent().GetSize(), 1) << c.why;
            plan.Finish();  // a cancel would cancel the parent too
        };
        if (army)
            run(*army);
        else
            run(*fleet);
        ProcessNowQueue();
    }
}

TEST_F(Builds, APlaceThatRaisesNothingGoesBackAndAnotherIsAskedFor)
{
    ArmyBuild& plan = Started<ArmyBuild>(*parent);
    // Starting the plan may already have asked for a place, so only the increase from here on is
    // checked.
    const int asked = plan.asked;
    plan.Want(3000, 0, 0);
    // With no room at all, not even a wanted batch fits. The plan must let go of the place, or it
    // would hold the king's province without ever using it.
    plan.limit = 0;
    plan.AddProvince(*here);
    EXPECT_EQ(plan.givenBack, 1);
    EXPECT_EQ(plan.asked, asked + 1);
    EXPECT_TRUE(plan.GetPlacesLent().IsEmpty());
    EXPECT_EQ(here->GetAIAgent(), king);
    plan.Finish();
}

// An army build with the real rules of its place: what it wants is set,
// the rest is the country's and the province's.
class WantingArmyBuild : public CAIBuildArmyPlan {
public:
    using CAIBuildArmyPlan::CAIBuildArmyPlan;
    // Evaluate is called by its qualified name, so the military plan's version runs without
    // virtual dispatch. It gives the plan the province near which it wants to build and leaves the
    // number of foot as set here.
    void Want(int infantry, CProvince& near)
    {
        m_anWanted[0] = infantry;
        CAIMilitaryPlan::Evaluate(near, nullptr);
    }
};

// The king lends a barrack only where the plan can raise a regiment: the
// place it could not use would come straight back, and, being the nearest,
// be lent again at every serving while a farther one that can raise waits.
TEST_F(Builds, ABarrackIsLentOnlyWhereARegimentCanBeRaised)
{
    struct Case {
        const char* why;
        int nearIncome, farIncome;
        float manpower;
        int lent;  // 1 the near province, 2 the far one, 0 none
    };
    const Case cases[] = {
        {"the nearest that can raise", 50, 50, 10.0f, 1},
        {"a place without the tax for a regiment is passed over", 0, 50, 10.0f, 2},
        {"without the men for a regiment nothing is lent", 50, 50, 0.5f, 0},
    };
    country->m_fTreasury = 100000.0f;
    Prov(30);
    Prov(31);
    CProvince* near = Province(30, country, country);
    CProvince* far = Province(31, country, country);
    near->city = Town(30);
    far->city = Town(31);
    country->m_nationalProvinces.Append(30);
    country->m_nationalProvinces.Append(31);
    // The distance in x makes near the closer of the two, so far can be lent only when near has
    // been passed over.
    far->unitX = 500;
    for (CProvince* p : {near, far}) {
        // A barrack at the king's disposal is both on his list and marked with him as its agent,
        // so the test sets both.
        king->GetBarrackList()->Append(p);
        p->SetAIAgent(king);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        near->income = c.nearIncome;
        far->income = c.farIncome;
        country->m_fManpower = c.manpower;
        auto* plan = new WantingArmyBuild(*king);
        plan->Create(*parent);
        plan->Want(2000, *here);
        // This follows Want() because evaluating a military plan sets its priority to 1, which
        // would overwrite a value given earlier.
        plan->SetPriority(5.0f);
        parent->AddAgent(*plan);
        plan->Start();
        king->HandleRequest(AI_RESOURCE_BARRACK);
        // The row's number is used as an index here. The entry for 0 is never looked up as a
        // province, since that case has a branch of its own.
        CProvince* const expected[] = {nullptr, near, far};
        const CList<CProvince*>& lent = plan->GetPlacesLent();
        if (c.lent == 0) {
            EXPECT_TRUE(lent.IsEmpty());
            // The request waits for the next serving; nothing went back
            // and forth to call for one tomorrow.
            const CAIRequest* open = plan->GetRequest(AI_RESOURCE_BARRACK);
            // The request must exist and still be open: a request that had been dropped, or closed
            // without a place, would leave the plan waiting for nothing. The cast is there only to
            // ask the question, which is not a const method.
            EXPECT_TRUE(open && !const_cast<CAIRequest*>(open)->IsFullfilled());
            EXPECT_FALSE(king->IsTickPending(AI_RESOURCE_BARRACK));
        } else {
            EXPECT_EQ(lent.GetSize(), 1);
            // The size check above does not stop the test when it fails, so the empty list is
            // dealt with here before its first entry is read.
            EXPECT_EQ(lent.IsEmpty() ? nullptr : *lent.Begin(), expected[c.lent]);
            EXPECT_EQ(expected[c.lent]->GetAIAgent(), plan);
            EXPECT_GT(plan->GetRequestedMoney(), 0.0f);
        }
        plan->Finish();
        ProcessNowQueue();
        // Both places are given back to the king by hand, whichever was lent, so that each row
        // starts with the same choice.
        for (CProvince* p : {near, far})
            p->SetAIAgent(king);
        king->HandleRequest(AI_RESOURCE_BARRACK);  // the finished plan's request goes
    }
}

TEST_F(Builds, TheSupportTestAddsBatchCountsToMen)
{
    ASSERT_EQ(country->GetMaxSupportedMen(), 5000);
    struct Case {
        const char* why;
        int wantedFoot;
        bool cancelled;
    };
    // 14998 men in service; three times 5000 is 15000.
    const Case cases[] = {{"two batches make 15000: still within", 2000, false},
                          {"three batches make 15001: over", 3000, true}};
    // The batches are added to the men as mere numbers, one for each batch: 14998 + 2 = 15000 is
    // not over the limit and 14998 + 3 = 15001 is. Adding their men would cancel both rows.
    country->m_anTotalUnits[kTotalInfantry] = 14998;
    for (const Case& c : cases) {
        // This plan hangs under the king and not under parent, because it is meant to be
        // cancelled, and a cancelled build plan takes its parent plan with it.
        ArmyBuild& plan = Started<ArmyBuild>(*king);
        plan.Want(c.wantedFoot, 0, 0);
        // The limit is exactly the batches wanted. Any spare room would be filled with foot and
        // change the count the row depends on.
        plan.limit = c.wantedFoot / 1000;
        plan.AddProvince(*here);
        EXPECT_EQ(plan.IsCanceled(), c.cancelled) << c.why;
        // A plan that gives up at this test must not keep the place it has just received.
        EXPECT_EQ(plan.givenBack, c.cancelled ? 1 : 0) << c.why;
        if (!plan.IsCanceled())
            plan.Cancel();
        ProcessNowQueue();
    }
}

TEST_F(Builds, AMoneyShortfallDropsArtilleryFirstAndThePlaceLimitFootFirst)
{
    // The first row drops the guns, since 70 - 30 = 40 fits into 45 and 5 goes back. The second
    // loses both batches of foot to the limit, so 50 is spent out of 80. The third adds a batch of
    // foot for 10, which makes 80 of the 85.
    struct Case {
        const char* why;
        int limitAtBuild;
        float money;
        std::vector<int> built;
        float back;  // what goes back to the king
    };
    // Prepared: 2 batches of foot, 1 of horse, 1 of guns: 20 + 20 + 30 = 70.
    const Case cases[] = {
        {"45 buys foot and horse, the guns go", 4, 45.0f, {2000, 1000, 0}, 5.0f},
        {"a limit of 2 takes the foot off", 2, 80.0f, {0, 1000, 10}, 30.0f},
        {"enough money and room for one more batch of foot", 5, 85.0f, {3000, 1000, 10}, 5.0f},
    };
    for (const Case& c : cases) {
        ArmyBuild& plan = Started<ArmyBuild>(*parent);
        plan.Weigh(1.0f, 1.0f, 1.0f);
        plan.Want(2000, 1000, 10);
        // Four places hold exactly the 2 + 1 + 1 batches wanted, so the order prepared has no
        // spare foot in it.
        plan.limit = 4;
        plan.AddProvince(*here);
        ASSERT_EQ(plan.Current(), (std::vector<int>{2000, 1000, 10})) << c.why;
        // The limit changes after the order is prepared and before it is paid for. The plan has to
        // ask the place again when it builds and not rely on the earlier answer.
        plan.limit = c.limitAtBuild;
        // The king may have money already, so what comes back to him is measured against this.
        const float kingBefore = king->GetMoney();
        country->m_fTreasury += c.money;
        king->AddMoney(c.money);
        king->GiveMoney(plan, c.money);  // the grant runs the build
        ASSERT_EQ(plan.built.size(), 1u) << c.why;
        EXPECT_EQ(plan.built[0], c.built) << c.why;
        // The plan keeps just the price of what it ordered. The rest is no use to it and has to be
        // the king's again, which the next check shows.
        EXPECT_FLOAT_EQ(plan.GetMoney(), c.money - c.back) << c.why;
        EXPECT_FLOAT_EQ(king->GetMoney(), kingBefore + c.back) << c.why;
        EXPECT_EQ(plan.GetUnitsUnderConstruction().GetSize(), 1) << c.why;
        // The prepared order has to be cleared once it is placed, or it would be counted again
        // with the next place.
        EXPECT_EQ(plan.Current(), (std::vector<int>{0, 0, 0})) << c.why;
        plan.Finish();
        ProcessNowQueue();
    }
}

TEST_F(Builds, ASurplusIsCarriedDownByStrength)
{
    struct Case {
        const char* why;
        float weights[3];
        std::vector<int> wantedAfter;
    };
    // Wanted 1400 foot, 2500 horse, 5 guns; built 1000, 3000 and 10: 5 guns
    // too many become horse, 500 horse too many become foot.
    const Case cases[] = {
        {"weights 2, 1, 2: 5 guns are 10 horse, 510 horse 255 foot", {2.0f, 1.0f, 2.0f}, {145, 0, 0}},
        {"a horse weight of 0 carries nothing", {2.0f, 0.0f, 2.0f}, {400, 0, 0}},
        {"a foot weight of 0 carries nothing into foot", {0.0f, 1.0f, 2.0f}, {400, 0, 0}},
    };
    for (const Case& c : cases) {
        ArmyBuild& plan = Started<ArmyBuild>(*parent);
        plan.Weigh(c.weights[0], c.weights[1], c.weights[2]);
        plan.Want(1400, 2500, 5);
        plan.limit = 5;  // 1 + 3 + 1 batches
        plan.AddProvince(*here);
        // Halves are rounded up, so 2500 horse become three batches and 5 guns a full battery.
        // That rounding is what creates the surplus this test is about.
        ASSERT_EQ(plan.Current(), (std::vector<int>{1000, 3000, 10})) << c.why;
        king->AddMoney(200.0f);
        country->m_fTreasury += 200.0f;
        // The order costs exactly 10 + 60 + 30 = 100, so nothing is cut for lack of money and the
        // surplus stays whole.
        king->GiveMoney(plan, 100.0f);
        ASSERT_EQ(plan.built.size(), 1u) << c.why;
        EXPECT_EQ(plan.Wanted(), c.wantedAfter) << c.why;
        plan.Finish();
        ProcessNowQueue();
    }
}

TEST_F(Builds, ACancelledConstructionIsWantedAgainAndAFinishedUnitGoesToTheParent)
{
    ArmyBuild& plan = Started<ArmyBuild>(*parent);
    plan.Weigh(1.0f, 1.0f, 1.0f);
    plan.Want(3000, 0, 0);
    // Only two of the three batches fit, so the plan still wants 1000 foot after its first order
    // and does not finish yet.
    plan.limit = 2;
    plan.AddProvince(*here);
    country->m_fTreasury += 100.0f;
    king->AddMoney(100.0f);
    king->GiveMoney(plan, 20.0f);
    ASSERT_EQ(plan.built.size(), 1u);
    EXPECT_EQ(plan.Wanted(), (std::vector<int>{1000, 0, 0}));
    const int askedBefore = plan.asked;

    // The order is cancelled: its men are wanted again, the place goes back.
    auto* cancelled = new CGXLandUnit(country);
    cancelled->SetTroops(2000.0f, 0.0f, 0.0f);
    // The unit must carry the id noted by BuildUnit, since that is how the plan recognises it as
    // its own order.
    cancelled->Create(plan.ids[0]);
    // The location tells the plan which province to give back once nothing is being built there
    // any more.
    cancelled->SetLocation(here->id);
    cancelled->SetAgent(&plan);
    plan.NotifyArmyConstructionCancelled(*cancelled);
    // The 2000 men of the lost order are added to the 1000 still wanted, which makes the original
    // 3000 again.
    EXPECT_EQ(plan.Wanted(), (std::vector<int>{3000, 0, 0}));
    EXPECT_TRUE(plan.GetUnitsUnderConstruction().IsEmpty());
    // The plan must let go of the unit itself, because the test deletes it a few lines further
    // down.
    EXPECT_EQ(cancelled->GetAgent(), nullptr);
    EXPECT_EQ(here->GetAIAgent(), king);
    EXPECT_EQ(plan.asked, askedBefore + 1);
    delete cancelled;

    // Built again and finished: the army goes to the parent, and the plan,
    // with less than a batch still wanted, finishes.
    plan.Want(1000, 0, 0);
    // The king takes the place back among his barracks before he gives it to the plan, so it comes
    // the regular way and not by a direct AddProvince.
    king->AssignBarrack(*here);
    king->GiveBarrack(plan, *here);
    king->AddMoney(100.0f);
    // Ten pays for one batch of foot, which is all that is still wanted, so nothing remains to be
    // ordered after this.
    king->GiveMoney(plan, 10.0f);
    ASSERT_EQ(plan.built.size(), 2u);
    auto* finished = new CGXLandUnit(country);
    finished->SetTroops(1000.0f, 0.0f, 0.0f);
    unitmaker::Finish(finished, country, kUnitNumbers + 9, here->id, true);
    // The id of the second order is given after the unit has been finished, so the army answers to
    // the id the plan is waiting for.
    finished->Create(plan.ids[1]);
    EXPECT_TRUE(plan.AssignArmy(*finished));
    EXPECT_EQ(finished->GetAgent(), parent);
    EXPECT_TRUE(plan.IsFinished());
    EXPECT_EQ(here->GetAIAgent(), king);
}

TEST_F(Builds, APlanWithNothingLeftToBuildFinishesAtItsFirstBuild)
{
    FleetBuild& plan = Started<FleetBuild>(*parent);
    plan.Want(0, 0, 0);
    // With nothing wanted there is no order to place. The plan has to end here, or it would go on
    // holding its slot under the parent for ever.
    plan.TryBuild();
    EXPECT_TRUE(plan.IsFinished());
    FleetBuild& set = Started<FleetBuild>(*parent);
    // Setting an empty build ends the plan at once, without a call to TryBuild, and leaves it with
    // a priority of -1.
    set.SetBuild(0, 0, 0);
    EXPECT_TRUE(set.IsFinished());
    EXPECT_FLOAT_EQ(set.GetPriority(), -1.0f);
}

// ------------------------------------------------------------ military plan

TEST_F(Builds, AClassWithoutItsOwnConstructYieldsNone)
{
    // Holder does not override Construct, so the call reaches the military plan base, whose answer
    // is null. A caller must therefore expect to get no plan.
    Holder& prototype = Held(5.0f);
    EXPECT_EQ(prototype.Construct(*king), nullptr);
    prototype.Evaluate(*here, nullptr);
    // The plan was made with priority 5, so the 1 shows that the base's Evaluate sets a value of
    // its own as well as the province.
    EXPECT_FLOAT_EQ(prototype.GetPriority(), 1.0f);
    EXPECT_EQ(prototype.GetProvinceID(), here->id);
    prototype.Cancel();
}

TEST_F(Builds, ACancelReachesEachSubPlanOnce)
{
    Holder& top = Held(5.0f);
    // Each sub-plan is a Holder too, so it keeps a count of its own and has the same cancelling
    // code as the plan above it.
    auto sub = [&] {
        auto* h = new Holder(*king, 5.0f);
        h->Create(top);
        top.AddAgent(*h);
        h->Start();
        return h;
    };
    Holder* first = sub();
    Holder* second = sub();
    top.Cancel();
    // A count of 1 at the top shows that the sub-plans' cancellations do not come back up and
    // start the whole round again.
    EXPECT_EQ(top.cancels, 1);
    EXPECT_EQ(first->cancels, 1);
    EXPECT_EQ(second->cancels, 1);
    EXPECT_TRUE(top.GetSubAgents().IsEmpty());
}

TEST_F(Builds, ADestroyedPlansUnitsGoBackToARunningKingAndNeverDangle)
{
    struct Case {
        const char* why;
        bool kingActive, shuttingDown;
        bool toKing;
    };
    const Case cases[] = {
        {"a running king takes them", true, false, true},
        {"an inactive king does not; the links are cleared", false, false, false},
        {"nor while the country shuts down", true, true, false},
    };
    uint32_t number = kUnitNumbers;
    // Every row takes a fresh slot, starting above the two used by the fixture and the rival, so
    // no king is shared between rows.
    int slot = 12;
    for (const Case& c : cases) {
        // Each row has a country of its own, its king started or not.
        CGXAI* owner = Computer(slot++, nullptr, c.kingActive);
        CAIKing& ruler = *owner->GetKing();
        auto* plan = new Holder(ruler, 5.0f);
        // The plan is not added to the king's sub-agents, so the test can delete it directly
        // without leaving an entry in his list.
        plan->Create(ruler);
        plan->Start();
        auto* army = new TestArmy(owner);
        army->SetTroops(1000.0f, 0.0f, 0.0f);
        unitmaker::Finish(army, owner, number++, here->id, true);
        auto* fleet = new CGXNavalUnit(owner);
        fleet->SetShips(1.0f, 0.0f, 0.0f);
        unitmaker::Finish(fleet, owner, number++, here->id, true);
        // An army and a fleet are given to the same plan because each kind has a list of its own
        // to be emptied and its own way back to the king.
        plan->AcceptUnit(*army);
        plan->AcceptUnit(*fleet);
        // The flag is up only while the plan is destroyed. It is taken down afterwards so that the
        // checks and the end of the test see an ordinary country.
        owner->SetShuttingDown(c.shuttingDown);
        delete plan;
        owner->SetShuttingDown(false);
        // Null is the only other answer allowed. A link that still named the plan would point to
        // freed memory.
        EXPECT_EQ(army->GetAgent(), c.toKing ? &ruler : nullptr) << c.why;
        EXPECT_EQ(fleet->GetAgent(), c.toKing ? &ruler : nullptr) << c.why;
        EXPECT_EQ(ruler.GetArmyList()->Contains(army), c.toKing) << c.why;
        EXPECT_EQ(ruler.GetFleetList()->Contains(fleet), c.toKing) << c.why;
        // An army that ended up on the fleet list would later be treated as a fleet, so the two
        // lists are checked against a mix-up as well.
        EXPECT_FALSE(ruler.GetFleetList()->Contains(army)) << c.why;
    }
}

// -------------------------------------------------------------- judgements

TEST_F(Builds, ProvinceValuesAndEnemyPower)
{
    CGXCountry* enemy = Country(B);
    Prov(30);
    Prov(31);
    CProvince* capital = Province(30, country, country);
    capital->isCapital = 1;
    capital->income = 6;  // supply 30 for its owner
    country->m_nCapital = capital->id;
    CProvince* border = Province(31, enemy, enemy);
    border->income = 1;
    // A link is one-sided, so each province is told about the other. The areas are worked out
    // after that, since they depend on owners and neighbours already being set.
    capital->AddNeighbor({border->id, 0, 0});
    border->AddNeighbor({capital->id, 0, 0});
    CGXOwnerArea::InitAllOwnerAreas();
    TestPlan& judge = Plan(*king, "judge");

    const float yc = capital->GetYearlyIncome();
    // A month's income and 6 are the base. It doubles for being owned, doubles again as the
    // capital, gains a tenth for lying in the capital's area, and is halved at the end.
    EXPECT_FLOAT_EQ(judge.GetFriendlyProvinceValue(*capital), ((yc / 12.0f + 6.0f) * 2.0f * 2.0f * 1.1f) / 2.0f);

    // The enemy's border province: next to our capital, next to a province
    // we own and control, its supply (1 x 2 for us) below every step.
    ASSERT_EQ(border->GetSupplyLimit(*country, false), 2);
    const float yb = border->GetYearlyIncome();
    // The order of the steps matters, since each 25 is added before its doubling and the first is
    // doubled twice. From 7 the value goes to (7 + 25) x 2 = 64 and then to (64 + 25) x 2 = 178.
    float v = yb / 12.0f + 6.0f;
    v = (v + 25.0f) * 2.0f;
    v = (v + 25.0f) * 2.0f;
    // The province passes below four supply steps, each of which takes 15 percent. Together they
    // leave about 0.52 of the value.
    v = v * 0.85f * 0.85f * 0.85f * 0.85f;
    // The strategic value is added after all the factors, so neither the neighbours nor the poor
    // supply change its weight.
    EXPECT_FLOAT_EQ(judge.GetEnemyProvinceValue(*border), v + 10.0f * static_cast<float>(border->strategicValue));
    country->m_nationalProvinces.Append(border->id);
    // Being a national province adds 10 to the base, before the doublings, so it is worth 10 x 4 x
    // 0.522, about 21, in the end.
    EXPECT_FLOAT_EQ(judge.GetEnemyProvinceValue(*border),
                    ((((yb / 12.0f + 6.0f + 10.0f) + 25.0f) * 2.0f + 25.0f) * 2.0f) * 0.85f * 0.85f * 0.85f * 0.85f +
                        10.0f * static_cast<float>(border->strategicValue));

    // Enemy units here and next door.
    country->SetAtWar(B);
    // War is set on both sides, so neither country's view of the other can make the result depend
    // on who is asked.
    enemy->SetAtWar(A);
    CGXLandUnit* near = MakeArmy(enemy, border->id, kUnitNumbers + 50, 3000.0f);
    // The impossible start value shows that the call writes both results. With 0 here, a call that
    // left them untouched would pass the next checks.
    float fire = -1.0f, shock = -1.0f;
    judge.GetEnemyPower(*capital, fire, shock);
    EXPECT_FLOAT_EQ(fire, 0.0f);
    EXPECT_FLOAT_EQ(shock, 0.0f);
    // The same province gives 0 for units in it and the full army for units next door, so the two
    // questions must not be mixed: the adjacent power leaves out the province itself.
    judge.GetEnemyAdjacentPower(*capital, fire, shock);
    EXPECT_FLOAT_EQ(fire, near->GetFireValue());
    EXPECT_FLOAT_EQ(shock, near->GetShockValue());
    judge.GetEnemyPower(*border, fire, shock);
    EXPECT_FLOAT_EQ(fire, near->GetFireValue());

    // The capital is the only province of its area we control: the base of
    // that area's general. Without a port it is no admiral's base.
    EXPECT_TRUE(judge.IsArmyBase(*capital));
    EXPECT_FALSE(judge.IsArmyBase(*border));
    EXPECT_FALSE(judge.IsFleetBase(*capital));
}

// Five provinces cover the ways one can be held, and their incomes are chosen to land on different
// supply steps: 30 escapes them all, 25 and 20 meet the first, 18 the second, and 3 every one.
TEST_F(Builds, WhatHoldingAProvinceIsWorth)
{
    CGXCountry* enemy = Country(B);
    for (int id : {40, 41, 42, 43, 44})
        Prov(id);
    // Our capital at 40 with 41 beside it; 42 ours apart from both; 43 the
    // enemy's, occupied by us; 44 the enemy's, next to our 41.
    CProvince* capital = Province(40, country, country);
    capital->isCapital = 1;
    capital->income = 6;
    country->m_nCapital = 40;
    CProvince* beside = Province(41, country, country);
    beside->income = 4;  // supply 20
    capital->AddNeighbor({41, 0, 0});
    beside->AddNeighbor({40, 0, 0});
    CProvince* apart = Province(42, country, country);
    apart->income = 5;  // supply 25
    // Owner and controller differ only here. The occupier gets the smaller factor of 1.5 instead
    // of the owner's 2.
    CProvince* occupied = Province(43, enemy, country);
    occupied->income = 1;  // 3 for the occupier, below every step
    CProvince* next = Province(44, enemy, enemy);
    next->income = 9;  // 18 for us
    next->AddNeighbor({41, 0, 0});
    beside->AddNeighbor({44, 0, 0});
    // Only 42 is a national province, so the factor of 5 appears in that row alone.
    country->m_nationalProvinces.Append(42);
    CGXOwnerArea::InitAllOwnerAreas();
    TestPlan& judge = Plan(*king, "judge");
    struct Case {
        const char* why;
        CProvince* p;
        float factor;  // everything after (income / 12 + 6 - fortress), before the halving
    };
    // The factors are written out one by one so that each can be traced. They come to 4.4 for the
    // capital, 1.76 for 41, 8 for 42, 0.05 for the occupied 43 and 1 for 44.
    const Case cases[] = {
        {"the owned capital, supply 30, in its own area", capital, 2.0f * 2.0f * 1.1f},
        {"owned beside it, supply 20: / 1.25", beside, 2.0f / 1.25f * 1.1f},
        {"owned and national apart from it, supply 25", apart, 2.0f * 5.0f / 1.25f},
        {"occupied, supply 3: every step", occupied, 1.5f * 0.25f / 3.0f * 0.5f / 1.25f},
        {"the enemy's next to ours, supply 18", next, 2.5f * 0.5f / 1.25f},
    };
    for (const Case& c : cases) {
        // The fortress level is taken off the 6 before any factor applies, so a fortress lowers
        // the value by more where the factors are large.
        const float base = c.p->GetYearlyIncome() / 12.0f + static_cast<float>(6 - c.p->GetFortressLevel());
        EXPECT_FLOAT_EQ(judge.GetFriendlyProvinceValue(*c.p), base * c.factor / 2.0f) << c.why;
    }
}

}  // namespace
}  // namespace aitest
