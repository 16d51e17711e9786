// The peacetime defence of a land area, its garrisons, and the invasion of
// coastal provinces: the values, the threat and the troops wanted, where
// garrisons go and what they get, and how an invasion ends.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../military/CombatMaker.h"
#include "AIFixture.h"
#include "ai/DefendPlan.h"
#include "ai/GarrisonPlan.h"
#include "ai/InvasionPlan.h"
#include "military/Leader.h"
#include "nations/Diplomacy.h"
#include "sprites/Terrain.h"
#include "world/City.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// Checks three kinds of plan: the defence of a land area, the garrisons it places and the invasion
// of a coast. Static functions such as NeighbourThreat, WantedFor and Value are tested with tables
// of plain facts, the rest with plans run in a small world of two countries. There a scripted
// defence creates scripted garrisons, which take their value from Values and record their start in
// Placed, so a test sees where AssignGarrisons put them and with what strength. Both containers
// are static and shared by the tests, so the fixture clears them before each one. Plans must be
// evaluated before they are started, and their parents hold them afterwards.
constexpr int A = 10, B = 11;
// The first of the unit numbers; tests add small offsets to it to keep their armies apart.
constexpr uint32_t kUnitNumbers = 71000;

// The garrison values the test gives each province, and the garrisons
// started with their strengths, in order.
std::map<int, float>& Values()
{
    static std::map<int, float> values;
    return values;
}
std::vector<std::pair<int, float>>& Placed()
{
    static std::vector<std::pair<int, float>> placed;
    return placed;
}

class ScriptedGarrison : public CAIGarrisonPlan {
public:
    using CAIGarrisonPlan::CAIGarrisonPlan;
    // The base Evaluate is not called, so the province has to be stored here; GetProvinceID in
    // Start depends on it. A province without an entry in Values gets 0, because the map's
    // operator[] inserts it.
    void Evaluate(CProvince& p) override
    {
        m_pProvince = &p;
        m_fPriority = Values()[p.id];
    }
    void Start(float strength) override
    {
        Placed().push_back({GetProvinceID(), strength});
        // This goes straight to the military plan and passes over CAIGarrisonPlan::Start, so a
        // scripted garrison starts without the real garrison's handling of its strength.
        CAIMilitaryPlan::Start();
    }
};

class ScriptedDefence : public CAIDefendPlan {
public:
    using CAIDefendPlan::CAIDefendPlan;

protected:
    // AssignGarrisons gets its garrisons from this factory method, which is how the scripted ones
    // enter an otherwise real defence.
    CAIGarrisonPlan* NewGarrison() override { return new ScriptedGarrison(GetKing()); }
};

// An army whose power the test sets.
class PoweredArmy : public TestArmy {
public:
    using TestArmy::TestArmy;
    // Returning the plain field lets a test feed in a power that a real army would hardly have,
    // such as NaN.
    float GetPower() override { return power; }
    float power = 1000.0f;
};

// A plan that counts its cancellations; of type 6 when said (a transport).
class Counting : public TestPlan {
public:
    Counting(CAIKing& king, const char* tag, bool transport = false) : TestPlan(king, tag), transport(transport) {}
    CAIPlanType GetPlanType() const override { return transport ? AI_PLAN_TRANSPORT : AI_PLAN_GATHERARMIES; }
    void Cancel() override
    {
        // Counted before the base class acts, so a second Cancel that arrives while the first is
        // still running is counted too.
        ++cancels;
        TestPlan::Cancel();
    }
    bool transport;
    int cancels = 0;
};

class Defence : public AIFixture {
protected:
    Defence()
    {
        Values().clear();
        Placed().clear();
        country = Computer(A);
        king = country->GetKing();
        // This country is registered by hand, because the code under test looks countries up by
        // number in _pCountry.
        other = new CGXCountry(B);
        CGXCountry::_pCountry[B] = other;
        minister = new TestMinister(*king, "general");
        minister->Create(static_cast<CAIAgent&>(*king));
        king->AddAgent(*minister);
    }
    ~Defence() override
    {
        // The move costs are global. They are written back only if Link saved them; otherwise the
        // zeros in savedCosts would replace the real costs.
        for (int t = 0; t < CTerrain::kTypes; ++t)
            if (costsSaved)
                CTerrain::TerrainMoveCost[t] = savedCosts[t];
        for (int id : linked) {
            CProvince* p = CProvince::GetProvince(id);
            delete[] p->neighbors;
            // Clearing the pointer after the delete makes it harmless for an id to stand in the
            // list twice.
            p->neighbors = nullptr;
            p->neighborCount = p->neighborTotal = 0;
        }
        for (int id : touchedHere) {
            CProvince* p = CProvince::GetProvince(id);
            // The areas are members of this fixture, so a province that kept its pointer would
            // point at a dead object in the next test.
            p->ownerArea = nullptr;
            p->strategicValue = 0;
        }
        area.provinces.RemoveAll();
        // The neighbour entries were made with new by the test and are freed here; the provinces
        // in the other lists are not the fixture's and are just taken out.
        area.neighbors.FreeAll();
        theirs.provinces.RemoveAll();
    }

    // Provinces of ours in the test's area, each with its garrison value.
    void Area(std::initializer_list<std::pair<int, float>> provinces)
    {
        for (auto [id, value] : provinces) {
            Prov(id);
            CProvince* p = Province(id, country, country);
            // Membership is kept twice, in the province's pointer and in the area's list. A
            // defence passes over a listed province whose pointer does not lead back to its area.
            p->ownerArea = &area;
            area.provinces.Append(p);
            Values()[id] = value;
        }
    }
    template <class Plan>
    Plan& Started(CAIAgent& parent)
    {
        // The parent gets the new plan through AddAgent, and the tests work with the reference
        // without deleting it. The plan is not started yet.
        auto* plan = new Plan(*king);
        plan->Create(parent);
        parent.AddAgent(*plan);
        return *plan;
    }
    // Starts the defence without placing garrisons; a test does that with AssignGarrisons or with
    // a tick at peace.
    ScriptedDefence& StartedDefence(int anchor)
    {
        auto& d = Started<ScriptedDefence>(*minister);
        d.Evaluate(*CProvince::GetProvince(anchor), &area);
        d.Start();
        return d;
    }
    // Asking the province itself keeps the expected caps right whatever the terrain or the
    // country's settings yield.
    static float Limit(int id, CGXCountry& c) { return static_cast<float>(CProvince::GetProvince(id)->GetSupplyLimit(c, false)); }
    // This sets the country's general war flag alone. Tests that need a war with a particular
    // country set the relation through Rel on both sides.
    void AtWar(bool on) { country->m_pDiplomacy->m_bAtWar = on ? 1 : 0; }
    // Two plains provinces next to each other that we know, every terrain
    // costing 1 to cross. Any other neighbours of the two go.
    void Link(int a, int b)
    {
        // Saved on the first call only: a second save would take the 1.0 written here for the
        // original cost.
        if (!costsSaved) {
            for (int t = 0; t < CTerrain::kTypes; ++t) {
                savedCosts[t] = CTerrain::TerrainMoveCost[t];
                CTerrain::TerrainMoveCost[t] = 1.0;
            }
            costsSaved = true;
        }
        for (int id : {a, b}) {
            linked.push_back(id);
            CProvince* p = Prov(id);
            p->terrain = kTerrainPlains;
            p->climate = 1;
            // The province is marked as discovered by our country, one of the conditions prepared
            // here for a land path.
            p->discoveredBy[A] = 1;
        }
        CProvince::GetProvince(a)->AddNeighbor({b, kCrossBorder, 0});
        CProvince::GetProvince(b)->AddNeighbor({a, kCrossBorder, 0});
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CGXCountry* other = nullptr;
    TestMinister* minister = nullptr;
    CGXLandArea area;
    CGXLandArea theirs;
    std::vector<int> linked;
    // Holds real costs only while costsSaved is true.
    double savedCosts[CTerrain::kTypes] = {};
    bool costsSaved = false;
};

// ------------------------------------------------------------------ defence

TEST_F(Defence, AColonialAreaHasPriorityFiveAnyOtherTwenty)
{
    Area({{30, 0.0f}, {31, 0.0f}});
    CAIDefendPlan plan(*king);
    plan.Evaluate(*CProvince::GetProvince(30), &area);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 20.0f);
    EXPECT_EQ(plan.GetLandArea(), &area);
    EXPECT_EQ(plan.GetProvinceID(), 30);
    // Any colonies at all lower the priority from 20 to 5, and the change shows at the next
    // Evaluate.
    area.colonies = 2;
    plan.Evaluate(*CProvince::GetProvince(31), &area);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 5.0f);
}

TEST_F(Defence, WhatANeighbourAddsToTheThreat)
{
    using F = CAIDefendPlan::NeighbourFacts;
    struct Case {
        const char* why;
        F facts;
        float threat;
    };
    // The facts are given by position: power, military ally, dynastic ally, same religion, casus
    // belli, warning. The last row gives 100 x 0.5 x 0.75 x 1.5 = 56.25, less 500, so -443.75: the
    // factors scale the ally's tenth and leave the deducted half of its power alone. With a casus
    // belli the warning is dropped, giving 1500 and not 1875.
    const Case cases[] = {
        {"a stranger of another faith counts its whole power", {1000.0f}, 1000.0f},
        {"a military ally: 0.1 p - 0.5 p", {1000.0f, true}, -400.0f},
        {"a dynastic ally counts half", {1000.0f, false, true}, 500.0f},
        {"the same religion counts three quarters", {1000.0f, false, false, true}, 750.0f},
        {"a standing casus belli counts half again", {1000.0f, false, false, false, true}, 1500.0f},
        {"a warning counts a quarter more", {1000.0f, false, false, false, false, true}, 1250.0f},
        {"a casus belli and a warning: only the casus belli", {1000.0f, false, false, false, true, true}, 1500.0f},
        {"every factor on the ally's tenth", {1000.0f, true, true, true, true}, 100.0f * 0.5f * 0.75f * 1.5f - 500.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CAIDefendPlan::NeighbourThreat(c.facts), c.threat) << c.why;
}

TEST_F(Defence, TheWantedTroopsAreAtLeastFiveThousandOverMoraleCappedByTheShare)
{
    struct Case {
        const char* why;
        float enemy, morale, share, income, wanted;
    };
    // The larger of the threat and 5000 is divided by morale: 9000 / 3 = 3000, while no threat at
    // morale 2 gives 5000 / 2 = 2500. The cap from share and income comes on top, so 5000 falls to
    // 1000 in the third row and to 0 without a share.
    const Case cases[] = {
        {"no threat: 5000 / morale", 0.0f, 2.0f, 0.25f, 1000.0f, 2500.0f},
        {"a larger threat counts itself", 9000.0f, 3.0f, 0.25f, 1000.0f, 3000.0f},
        {"the share caps it", 0.0f, 1.0f, 0.0001f, 1000.0f, 1000.0f},
        {"no share yet: nothing", 0.0f, 1.0f, 0.0f, 1000.0f, 0.0f},
        {"a threat that is not a number counts 0", NAN, 1.0f, 1.0f, 1000.0f, 5000.0f},
        {"a morale that is not a number asks nothing", 0.0f, NAN, 1.0f, 1000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float w = CAIDefendPlan::WantedFor(c.enemy, c.morale, c.share, c.income);
        EXPECT_FALSE(std::isnan(w)) << c.why;
        EXPECT_FLOAT_EQ(w, c.wanted) << c.why;
    }
}

TEST_F(Defence, WithNoNeighbourTheThreatIsNothingAndANaNThreatIsReportedAndCountsNothing)
{
    Area({{30, 0.0f}});
    country->m_fEstimation = 1000.0f;
    CAIDefendPlan plan(*king);
    // The share has to be set before Evaluate, which works out the wanted power as well; with a
    // share of 0 the cap would bring it to nothing.
    plan.SetDefenceShare(0.25f);
    plan.Evaluate(*CProvince::GetProvince(30), &area);
    EXPECT_FLOAT_EQ(plan.GetEnemyPower(), 0.0f);
    EXPECT_FLOAT_EQ(plan.GetWantedPower(), 5000.0f / country->GetLandMorale());

    plan.SetEnemyPower(NAN);
    testing::internal::CaptureStderr();
    plan.CalcWantedPower();
    // The comparison is exact, so the message has no line end and nothing else may be written to
    // stderr during the call.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "isnan problem in CAIDefendPlan::CalcWantedPower()");
    EXPECT_FLOAT_EQ(plan.GetWantedPower(), 5000.0f / country->GetLandMorale());
}

TEST_F(Defence, ANeighbouringOwnersUnitsMakeTheThreatATenthOfTheirPower)
{
    Area({{30, 0.0f}});
    Prov(40);
    CProvince* there = Province(40, other, other);
    theirs.provinces.Append(there);
    // Their area becomes a neighbour of ours through this entry, which the fixture's destructor
    // frees. Without it the defence would find no neighbour and no threat.
    area.neighbors.Append(new CGXNeighborArea{&theirs, 1});
    auto* army = new PoweredArmy(other);
    army->SetTroops(1000.0f, 0.0f, 0.0f);
    unitmaker::Finish(army, other, kUnitNumbers, 40, true);
    const float power = other->m_units.GetPower();
    // The country's total must be just the scripted army's 1000, or the threat expected below
    // would rest on other units.
    ASSERT_FLOAT_EQ(power, 1000.0f);
    CAIDefendPlan plan(*king);
    plan.Evaluate(*CProvince::GetProvince(30), &area);
    CAIDefendPlan::NeighbourFacts f;
    f.power = power;
    f.sameReligion = other->GetReligion() == country->GetReligion();
    // With different religions 1000 gives a threat of 100, with the same one 75. In a colonial
    // area the same power gives 10 or 7.5.
    EXPECT_FLOAT_EQ(plan.GetEnemyPower(), CAIDefendPlan::NeighbourThreat(f) / 10.0f);

    area.colonies = 1;  // colonial: a hundredth
    plan.CalcEnemyPower();
    EXPECT_FLOAT_EQ(plan.GetEnemyPower(), CAIDefendPlan::NeighbourThreat(f) / 100.0f);

    // A power that is not a number is reported and counts nothing.
    army->power = NAN;
    testing::internal::CaptureStderr();
    plan.CalcEnemyPower();
    const std::string said = testing::internal::GetCapturedStderr();
    // Looks for the message inside the output instead of comparing the whole, so other reports may
    // stand beside it.
    EXPECT_NE(said.find("isnan problem in CAIDefendPlan::CalcEnemyPower()"), std::string::npos) << said;
    EXPECT_FLOAT_EQ(plan.GetEnemyPower(), 0.0f);
    plan.CalcWantedPower();
    EXPECT_FALSE(std::isnan(plan.GetWantedPower()));
}

TEST_F(Defence, InSixProvincesOnlyValuesAboveThreeGetGarrisonsBestFirst)
{
    // The bound is strict: 3.0 in province 32 gets nothing. The values 5, 4 and 3.5 remain, and
    // their order differs from that of the list, so the sorting shows.
    Area({{30, 1.0f}, {31, 4.0f}, {32, 3.0f}, {33, 5.0f}, {34, 3.5f}, {35, 0.0f}});
    auto& d = StartedDefence(30);  // no share yet: 1.0 is spread
    d.AssignGarrisons();
    ASSERT_EQ(Placed().size(), 3u);
    const float total = 12.5f;
    const std::pair<int, float> expected[] = {{33, 5.0f}, {31, 4.0f}, {34, 3.5f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Placed()[i].first, expected[i].first);
        // Shares of the total of 12.5: 0.4, 0.32 and 0.28, each cut to the province's supply limit
        // if that is lower.
        EXPECT_FLOAT_EQ(Placed()[i].second, std::min(expected[i].second / total, Limit(expected[i].first, *country)));
    }
    EXPECT_EQ(d.GetSubAgents().GetSize(), 3);
}

TEST_F(Defence, WhenNoneQualifiesExactlyOneGarrisonGoesToTheBestOrTheCapital)
{
    Area({{30, 1.0f}, {31, 2.0f}, {32, 0.5f}, {33, 1.0f}, {34, 0.0f}, {35, 1.5f}});
    auto& d = StartedDefence(30);
    d.AssignGarrisons();
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0].first, 31);

    // The capital wins over the better provinces before it.
    Placed().clear();
    // At 0.5 the capital is worth less than provinces 30 and 31, which come before it in the list,
    // and still takes the garrison from them.
    CProvince* capital = CProvince::GetProvince(32);
    capital->hasCity = capital->isCapital = 1;
    Values()[33] = Values()[35] = 0.25f;  // a later better one would replace it
    d.AssignGarrisons();
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0].first, 32);
    EXPECT_EQ(d.GetSubAgents().GetSize(), 1);  // the old garrison went
}

TEST_F(Defence, WithNothingOfValueTheAnchorGetsTheOnlyGarrison)
{
    // Provinces 30 and 32 have a higher value than the anchor's -2, but 0 does not count as worth
    // a garrison, so the choice falls back to the anchor.
    Area({{30, 0.0f}, {31, -2.0f}, {32, 0.0f}});
    auto& d = StartedDefence(31);
    d.AssignGarrisons();
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0].first, 31);
    EXPECT_FLOAT_EQ(Placed()[0].second, -2.0f);  // the anchor's own value over 1
}

TEST_F(Defence, ACapitalOfValueNothingAloneTakesTheWholeStrengthNotNaN)
{
    Area({{30, 0.0f}});
    CProvince* capital = CProvince::GetProvince(30);
    capital->hasCity = capital->isCapital = 1;
    auto& d = StartedDefence(30);
    d.AssignGarrisons();
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_FALSE(std::isnan(Placed()[0].second));
    // Sharing by value would divide 0 by 0 here. The garrison gets the full 1.0 instead, cut to
    // the supply limit.
    EXPECT_FLOAT_EQ(Placed()[0].second, std::min(1.0f, Limit(30, *country)));
}

TEST_F(Defence, PlacingGarrisonsChangesNoAreaAndSkipsAProvinceThatLeftIt)
{
    // Province 31 has by far the highest value, so it would take the garrison if the missing area
    // pointer were not noticed.
    Area({{30, 1.0f}, {31, 10.0f}, {32, 4.0f}});
    CProvince::GetProvince(31)->ownerArea = nullptr;  // left the area; the world has not pruned it yet
    auto& d = StartedDefence(30);
    auto listed = [this] {
        std::vector<CProvince*> out;
        for (CProvince* p : area.provinces)
            out.push_back(p);
        return out;
    };
    const std::vector<CProvince*> before = listed();
    d.AssignGarrisons();
    const std::vector<CProvince*> after = listed();
    EXPECT_EQ(after.size(), 3u);
    // Contents and order are both compared: choosing garrisons reads the list and must leave it as
    // the owner-area code built it.
    EXPECT_EQ(after, before);
    EXPECT_EQ(CProvince::GetProvince(31)->ownerArea, nullptr);
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0].first, 32);
}

TEST_F(Defence, AtWarTheTickReassignsNothingAndThinksAgainLater)
{
    Area({{30, 5.0f}, {31, 0.0f}});
    auto& d = StartedDefence(30);
    d.NotifyTick(0);
    ASSERT_EQ(d.GetSubAgents().GetSize(), 1);
    CAIAgent* garrison = *d.GetSubAgents().Begin();
    AtWar(true);
    Placed().clear();
    d.NotifyTick(0);
    EXPECT_TRUE(Placed().empty());
    // The same garrison object must still be there; an equal number of garrisons could also come
    // from a replacement.
    EXPECT_EQ(*d.GetSubAgents().Begin(), garrison);
    EXPECT_TRUE(garrison->IsActive());
    EXPECT_TRUE(d.IsActive());

    AtWar(false);  // at peace again the garrisons are replaced
    d.NotifyTick(0);
    EXPECT_EQ(Placed().size(), 1u);
    // The old garrison may already be deleted, so IsLive is asked first and the pointer is
    // followed only if it holds.
    EXPECT_FALSE(CAIAgent::IsLive(garrison) && garrison->IsActive());
}

TEST_F(Defence, AGarrisonsCancellationLeavesTheDefenceStandingAndAnEmptyAreaEndsIt)
{
    Area({{30, 5.0f}});
    auto& d = StartedDefence(30);
    d.AssignGarrisons();
    (*d.GetSubAgents().Begin())->Cancel();
    // A garrison's cancellation stops at the defence, which drops it from its list. An invasion
    // behaves the other way and falls with a failed transport.
    EXPECT_TRUE(d.IsActive());
    EXPECT_TRUE(d.GetSubAgents().IsEmpty());

    CProvince::GetProvince(30)->ownerArea = nullptr;
    area.provinces.RemoveAll();  // the owner-area code took the province away
    // The tick finds the area without provinces, and with nothing left to defend the plan cancels
    // itself.
    d.NotifyTick(0);
    EXPECT_TRUE(d.IsCanceled());
}

// ----------------------------------------------------------------- garrison

TEST_F(Defence, TheGarrisonValue)
{
    using F = CAIGarrisonPlan::ValueFacts;
    auto facts = [](int fortress, int strategic, int areaSize, int supply) {
        F f;
        f.fortressLevel = fortress;
        f.strategicValue = strategic;
        f.areaProvinces = areaSize;
        f.supplyLimit = supply;
        return f;
    };
    F oneProvince = facts(2, 4, 1, 10);
    oneProvince.generals = 3;
    F target = facts(2, 4, 5, 10);
    target.bordersWarTarget = true;
    target.war = 2.0f;
    F ally = target;
    ally.bordersWarTarget = false;
    ally.bordersTargetAlly = true;
    F both = target;
    both.bordersTargetAlly = true;
    F revolt = facts(2, 4, 5, 10);
    revolt.revoltRisk = 3;
    struct Case {
        const char* why;
        F facts;
        float value;
    };
    // The 5 / 2 is a whole-number division giving 2, so the sum is 3 + 2 = 5; for one province 1 /
    // 2 gives 0 and 3 remains. Supply scales by a tenth of the limit, 25 giving 2.5, and the limit
    // of 0 becomes 0.05. Three generals divide by 1 + 2 x 3 = 7, and the war target adds 200 x 2 =
    // 400 to the 5.
    const Case cases[] = {
        {"(2 + 4) x 0.5 + 5 / 2 = 5", facts(2, 4, 5, 10), 5.0f},
        {"supply 25 multiplies by 2.5", facts(2, 4, 5, 25), 12.5f},
        {"a one-province area of three generals divides by 7", oneProvince, 3.0f / 7.0f},
        {"a supply limit of 0 still leaves 0.05", facts(2, 4, 5, 0), 0.25f},
        {"bordering the war target: + 200 x war", target, 405.0f},
        {"bordering only its ally: + 50 x war", ally, 105.0f},
        {"the war target first: the ally adds nothing more", both, 405.0f},
        {"revolt risk 3 multiplies by 4", revolt, 20.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CAIGarrisonPlan::Value(c.facts), c.value) << c.why;
}

TEST_F(Defence, TheGarrisonValueCountsTheWarTargetAndItsAlliesNextToTheProvince)
{
    Area({{30, 0.0f}});
    Prov(44);
    Province(44, other, other);
    Link(30, 44);
    constexpr int C = 12;
    auto* third = new CGXCountry(C);
    CGXCountry::_pCountry[C] = third;
    CProvince* p = CProvince::GetProvince(30);
    // The revolt factor multiplies the bonus too, so the differences below are scaled by it. With
    // a revolt risk of 0 they are 200 and 50.
    const float risk = static_cast<float>(p->GetRevoltRisk() + 1);
    CAIGarrisonPlan g(*king);
    g.Evaluate(*p);
    // The value without a war target serves as the base line, so the checks hold whatever the
    // province itself is worth.
    const float alone = g.GetPriority();

    king->SetWarTarget(B);  // the neighbour itself
    g.Evaluate(*p);
    EXPECT_FLOAT_EQ(g.GetPriority() - alone, 200.0f * risk);

    king->SetWarTarget(C);  // a stranger: nothing
    g.Evaluate(*p);
    EXPECT_FLOAT_EQ(g.GetPriority(), alone);
    Alliance(CGXAlliance::kMilitary, {C, B});  // the neighbour is the target's ally
    g.Evaluate(*p);
    EXPECT_FLOAT_EQ(g.GetPriority() - alone, 50.0f * risk);
    king->SetWarTarget(0);
}

TEST_F(Defence, AGarrisonAsksTheKingForItsStrengthAtItsProvince)
{
    Area({{30, 0.0f}});
    auto& g = Started<CAIGarrisonPlan>(*minister);
    g.Evaluate(*CProvince::GetProvince(30));
    g.Start(1234.0f);
    EXPECT_EQ(g.GetProvinceID(), 30);
    EXPECT_FLOAT_EQ(g.GetWantedStrength(), 1234.0f);
    // The real Start turns the strength into a request for an army, which AssignArmy may later
    // answer.
    EXPECT_NE(g.GetRequest(AI_RESOURCE_ARMY), nullptr);
}

TEST_F(Defence, AnArmyAboardItsTransportIsTakenWithoutANewOrder)
{
    Area({{30, 0.0f}});
    Prov(41);
    auto& g = Started<CAIGarrisonPlan>(*minister);
    g.Evaluate(*CProvince::GetProvince(30));
    g.Start(1000.0f);
    auto& transport = *new Counting(*king, "transport", true);
    transport.Create(static_cast<CAIAgent&>(g));
    g.AddAgent(transport);
    transport.Start();
    TestArmy* army = Army(country, 41, kUnitNumbers, 1000.0f);
    transport.AcceptUnit(*army);
    // Orders recorded during the set-up are dropped, so the list holds just what AssignArmy
    // causes.
    worldtest::MoveOrders().clear();
    // Province 41 has no link to the garrison's province, so the army is accepted because one of
    // the garrison's own transports carries it, not because it could walk.
    EXPECT_TRUE(g.AssignArmy(*army));
    EXPECT_EQ(army->GetAgent(), &g);
    EXPECT_TRUE(g.GetArmyList()->Contains(army));
    EXPECT_TRUE(worldtest::MoveOrders().empty());
}

TEST_F(Defence, AnArmyThatCanWalkIsTakenAndOrderedIntoTheProvince)
{
    Link(30, 43);
    Area({{30, 0.0f}});
    Province(43, country, country);
    auto& g = Started<CAIGarrisonPlan>(*minister);
    g.Evaluate(*CProvince::GetProvince(30));
    g.Start(1000.0f);
    TestArmy* army = Army(country, 43, kUnitNumbers + 4, 1000.0f);
    worldtest::MoveOrders().clear();
    EXPECT_TRUE(g.AssignArmy(*army));
    EXPECT_EQ(army->GetAgent(), &g);
    // Exactly one order is expected, and it leads to the garrison's province.
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>{30});
}

TEST_F(Defence, AnArmyThatCanNeitherWalkNorSailIsRefused)
{
    Area({{30, 0.0f}});
    Prov(42);  // not linked to the area
    auto& g = Started<CAIGarrisonPlan>(*minister);
    g.Evaluate(*CProvince::GetProvince(30));
    g.Start(1000.0f);
    TestArmy* army = Army(country, 42, kUnitNumbers + 1, 1000.0f);
    EXPECT_FALSE(g.AssignArmy(*army));
    // The refusal is remembered, so the plan can tell this army apart from those it has not been
    // offered.
    EXPECT_TRUE(g.HasRejectedUnit(*army));
    EXPECT_FALSE(g.GetArmyList()->Contains(army));
}

TEST_F(Defence, TheFirstTickAtWarCancelsTheGarrisonAndItsTransports)
{
    Area({{30, 0.0f}});
    auto& g = Started<CAIGarrisonPlan>(*minister);
    g.Evaluate(*CProvince::GetProvince(30));
    g.Start(1000.0f);
    auto& transport = *new Counting(*king, "transport", true);
    transport.Create(static_cast<CAIAgent&>(g));
    g.AddAgent(transport);
    transport.Start();

    g.NotifyTick(0);  // at peace: it waits
    // A tick at peace leaves the garrison waiting, although no army has come yet.
    EXPECT_TRUE(g.IsActive());
    // A cancelled transport goes; the garrison stays.
    auto& failed = *new Counting(*king, "failed", true);
    failed.Create(static_cast<CAIAgent&>(g));
    g.AddAgent(failed);
    failed.Start();
    failed.Cancel();
    EXPECT_TRUE(g.IsActive());

    AtWar(true);
    g.NotifyTick(0);
    EXPECT_TRUE(g.IsCanceled());
    // The transport is still read after the cancellation, so this relies on cancelled agents not
    // being deleted at once.
    EXPECT_EQ(transport.cancels, 1);
}

// ----------------------------------------------------------------- invasion

TEST_F(Defence, TheInvasionValue)
{
    using F = CAIInvasionPlan::ValueFacts;
    F example;  // income 24, fortress 1, supply 12, strategic 4, 10 from the capital
    example.yearlyIncome = 24.0f;
    example.fortressLevel = 1;
    example.supplyLimit = 12;
    example.strategicValue = 4;
    example.distanceFromCapital = 10.0f;
    // The next variants start from the same example and change one fact each, so the difference in
    // value belongs to that fact. The capital below changes its supply limit as well.
    F adjacent = example;
    adjacent.bordersOurLand = true;
    F near = example;
    near.neighbourBordersOurs = true;
    F far = example;
    far.distanceFromCapital = 100.0f;
    F capital = example;
    capital.ownersCapital = capital.nationalOfOurs = true;
    capital.supplyLimit = 40;
    struct Case {
        const char* why;
        F facts;
        float value;
    };
    // The example gives 27 x 0.9025 = 24.3675, then + 10 for income and the like less 10 for
    // distance, + 35. At distance 100 the sum before the 35 is about -65.6; it is held at -30, and
    // -30 + 35 = 5.
    const Case cases[] = {
        {"27 x 0.95 x 0.95 + 10 - 10 + 35", example, 59.3675f},
        {"next to our land: (27 + 25) x 2 before the rest", adjacent, 104.0f * 0.9025f + 35.0f},
        {"a neighbour next to our land: + 100", near, 127.0f * 0.9025f + 35.0f},
        {"below -30 after the distance: 5", far, 5.0f},
        {"a national capital with good supply", capital, 42.0f + 10.0f - 10.0f + 35.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CAIInvasionPlan::Value(c.facts), c.value, 1e-4f) << c.why;
}

TEST_F(Defence, AnInlandOrControlledProvinceCannotBeInvaded)
{
    Prov(50);
    CProvince* p = Province(50, other, other);
    CAIInvasionPlan plan(*king);
    plan.Evaluate(*p, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);  // inland
    p->coastal = 1;
    plan.Evaluate(*p, nullptr);
    // Five is the least a valid coastal target can be worth, which keeps it apart from the -1 of
    // an impossible one.
    EXPECT_GE(plan.GetPriority(), 5.0f);
    EXPECT_EQ(plan.GetProvinceID(), 50);
    p->controller = country;
    plan.Evaluate(*p, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

TEST_F(Defence, AFailedTransportCancelsTheInvasionAndEachSiblingOnce)
{
    Prov(50);
    CProvince* p = Province(50, other, other);
    p->coastal = 1;
    auto& invasion = Started<CAIInvasionPlan>(*minister);
    invasion.Evaluate(*p, nullptr);
    invasion.Start();
    Counting* subs[3];
    for (Counting*& s : subs) {
        s = new Counting(*king, "transport", true);
        s->Create(static_cast<CAIAgent&>(invasion));
        invasion.AddAgent(*s);
        s->Start();
    }
    // The middle transport fails, so siblings on both sides of it in the list must be reached. Its
    // own cancellation has already begun and must not be repeated when the invasion cancels its
    // parts.
    subs[1]->Cancel();
    EXPECT_TRUE(invasion.IsCanceled());
    for (Counting* s : subs)
        EXPECT_EQ(s->cancels, 1);
}

TEST_F(Defence, AnInvasionIsWonWhenTheTargetIsNoLongerHeldByAnEnemy)
{
    Prov(50);
    CProvince* p = Province(50, other, other);
    p->coastal = 1;
    Rel(A, B).atWar = Rel(B, A).atWar = 1;
    CAIInvasionPlan plan(*king);
    plan.Evaluate(*p, nullptr);
    EXPECT_FALSE(plan.HasWon());
    Rel(A, B).atWar = Rel(B, A).atWar = 0;
    EXPECT_TRUE(plan.HasWon());  // at peace with the controller
    // A province with no controller counts as won, so HasWon has to cope with a null pointer
    // there.
    p->controller = nullptr;
    EXPECT_TRUE(plan.HasWon());
}

TEST_F(Defence, ABesiegedTargetIsNeverWonWhileTheSiegeLasts)
{
    Prov(50);
    CProvince* p = Province(50, country, other);  // ours, held by one we are not at war with
    p->coastal = 1;
    CGXCity* city = Town(50);
    TestCombat siege(kCombatSiege);
    CGXRandomLeader general;
    siege.GetAttacker()->SetLeader(&general);
    // The siege is a local object that the city merely points to; the pointer is cleared further
    // down, before the siege goes out of scope.
    city->siegeCombat = &siege;
    ASSERT_TRUE(p->UnderSiege());
    CAIInvasionPlan plan(*king);
    plan.Evaluate(*p, nullptr);
    EXPECT_FALSE(plan.HasWon());  // not our enemy, yet besieged
    p->controller = country;
    EXPECT_FALSE(plan.HasWon());  // even held by us
    city->siegeCombat = nullptr;
    EXPECT_TRUE(plan.HasWon());
}

TEST_F(Defence, AnInvasionTakesAnArmyInItsTargetAndShipsAnyOther)
{
    Prov(50);
    Prov(51);
    CProvince* p = Province(50, other, other);
    p->coastal = 1;
    auto& invasion = Started<CAIInvasionPlan>(*minister);
    invasion.Evaluate(*p, nullptr);
    invasion.Start();
    TestArmy* there = Army(country, 50, kUnitNumbers + 2, 1000.0f);
    // The army already stands in the target, so it is taken without asking for a transport.
    EXPECT_TRUE(invasion.AssignArmy(*there));
    EXPECT_EQ(there->GetAgent(), &invasion);
    // Elsewhere it goes by sea; where no transport can be had it is refused.
    TestArmy* away = Army(country, 51, kUnitNumbers + 3, 1000.0f);
    EXPECT_FALSE(invasion.AssignArmy(*away));
    EXPECT_TRUE(invasion.HasRejectedUnit(*away));
}

TEST_F(Defence, AnInvasionChargesOverLandWhereItCanAndAsksForATransportWhereItCannot)
{
    Link(50, 52);
    CProvince* p = Province(50, other, other);
    p->coastal = 1;
    Province(52, country, country);
    // Province 53 is given no link, which leaves the army there without a way over land.
    Prov(53);
    Rel(A, B).atWar = Rel(B, A).atWar = 1;
    auto& invasion = Started<CAIInvasionPlan>(*minister);
    invasion.Evaluate(*p, nullptr);
    invasion.Start();
    TestArmy* near = Army(country, 52, kUnitNumbers + 5, 1000.0f);
    worldtest::MoveOrders().clear();
    // The result is 0 when the army can march, and the single move order names the target.
    EXPECT_EQ(invasion.ChargeUnit(*near, *p, 0), 0);
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>{50});
    TestArmy* cut = Army(country, 53, kUnitNumbers + 6, 1000.0f);  // no land path
    // Without a land path ChargeUnit passes on the answer of Transport, so the check compares the
    // two and does not fix a value.
    EXPECT_EQ(invasion.ChargeUnit(*cut, *p, 0), invasion.Transport(*cut, *p));
}

TEST_F(Defence, AnInvasionPrototypeConstructsAFreshUnstartedInvasion)
{
    CAIInvasionPlan prototype(*king);
    CAIMilitaryPlan* made = prototype.Construct(*king);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPlanType(), AI_PLAN_INVASION);
    EXPECT_FALSE(made->IsActive());
    EXPECT_EQ(made->GetTargetProvince(), nullptr);
    // The constructed plan was given to no parent, so the test owns it and deletes it.
    delete made;
    CAIDefendPlan defence(*king);
    EXPECT_EQ(defence.Construct(*king), nullptr);  // made by its general, never cloned
}

}  // namespace
}  // namespace aitest
