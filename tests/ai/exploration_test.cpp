// The exploration and genocide plans: their values, what they ask the king
// for and how they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ExpansionFixture.h"
#include "ai/ExplorePlans.h"
#include "ai/GenocidePlan.h"
#include "session/EventTypes.h"

namespace aitest {
namespace {

class Exploration : public ExpansionFixture {
protected:
    static constexpr int Capital = 350, S = 351, N = 352;
    Exploration()
    {
        Land(Capital)->continent = 2;  // Europe
        country->m_nCapital = Capital;
        Sea(S);
        Land(N);
        Link(S, N);
    }
    float Bonus() const { return king->GetMode() == AI_KING_COLONISE ? 25.0f : 1.0f; }
    // The posted requests of a type, taken off the queue.
    static int TakePosted(uint32_t type)
    {
        int n = 0;
        while (!gEventScheduler.IsQueueEmpty()) {
            CGXEvent* e = gEventScheduler.Pop();
            if (!e)
                break;
            n += e->GetType() == type;
            delete e;
        }
        return n;
    }
};

TEST_F(Exploration, SeaZoneValue)
{
    struct Case {
        const char* why;
        int slot;
        int region;
        bool neighbourKnown;
        float value;
    };
    // An undiscovered sea province (20) with one undiscovered neighbour of
    // income 3 and wilderness 40: 3 - 8 counts 1, not -5; +1 for the one
    // neighbour; x 40 = 880, then the region.
    const Case cases[] = {
        {"all neighbours known: nothing", A, 30, true, 0.0f},
        {"NorthSeaSea: +100 for a European country", A, 30, false, 980.0f},
        {"ThaiSea: nothing for another country", A, 52, false, 880.0f},
        {"ThaiSea: +10 for country 5", 5, 52, false, 890.0f},
        {"ChinaSea: nothing", A, 54, false, 880.0f},
    };
    // Both at one place: no distance to divide by.
    for (int id : {Capital, S})
        for (int i = 0; i < 4; ++i)
            CProvince::GetProvince(id)->boundingBox[i] = 100;
    CProvince* n = CProvince::GetProvince(N);
    n->income = 3;
    n->wilderness = 40;
    auto* five = new CGXAI(5);
    CGXCountry::_pCountry[5] = five;
    five->m_nCapital = Capital;
    auto* fiveKing = new AskingKing(*five);
    fiveKing->Create();
    five->SetKing(fiveKing);
    for (const Case& c : cases) {
        CAIKing& k = c.slot == 5 ? static_cast<CAIKing&>(*fiveKing) : *king;
        CProvince::GetProvince(S)->region = c.region;
        n->discoveredBy[c.slot] = c.neighbourKnown ? 1 : 0;
        CAIExploreSeaZonePlan plan(k);
        plan.Evaluate(*CProvince::GetProvince(S));
        const float bonus = k.GetMode() == AI_KING_COLONISE ? 25.0f : 1.0f;
        EXPECT_FLOAT_EQ(plan.GetPriority(), c.value + bonus) << c.why;
        n->discoveredBy[c.slot] = 0;
    }
}

// What the king's mode adds to an exploration's value: 1, or 25 while the
// king colonises. A sea province whose neighbours are all known is worth
// nothing of its own, and a land province outside the personality's
// preferences is worth 1, so the mode alone tells them apart.
TEST_F(Exploration, AValueOfNothingGivesPriorityOneAndTwentyFiveWhileColonising)
{
    struct Case {
        AIKingMode mode;
        float sea, land;
    };
    const Case cases[] = {
        {AI_KING_DOMINANCE, 1.0f, 2.0f},
        {AI_KING_BUILDUP, 1.0f, 2.0f},
        {AI_KING_COLONISE, 25.0f, 26.0f},
    };
    CProvince* sea = CProvince::GetProvince(S);
    CProvince* land = CProvince::GetProvince(N);
    Discover(N);          // the sea's one neighbour
    land->continent = 2;  // the capital's: no ships needed
    for (const Case& c : cases) {
        king->SetMode(c.mode);
        CAIExploreSeaZonePlan seaPlan(*king);
        seaPlan.Evaluate(*sea);
        EXPECT_FLOAT_EQ(seaPlan.GetPriority(), c.sea) << "mode " << c.mode;
        CAIExploreProvincePlan landPlan(*king);
        landPlan.Evaluate(*land);
        EXPECT_FLOAT_EQ(landPlan.GetPriority(), c.land) << "mode " << c.mode;
    }
    king->SetMode(AI_KING_DOMINANCE);
}

TEST_F(Exploration, NoShipsNoOtherContinent)
{
    CProvince* far = CProvince::GetProvince(N);
    far->continent = 3;
    CAIExploreProvincePlan land(*king);
    CAIGenocidePlan genocide(*king);
    far->natives = 40;
    land.Evaluate(*far);
    genocide.Evaluate(*far);
    EXPECT_EQ(land.GetPriority(), -1.0f);
    EXPECT_EQ(genocide.GetPriority(), -1.0f);
    country->m_anTotalUnits[kTotalTransports] = 1;
    land.Evaluate(*far);
    genocide.Evaluate(*far);
    EXPECT_EQ(land.GetPriority(), 1.0f + Bonus());
    EXPECT_EQ(genocide.GetPriority(), 40.0f);
    country->m_anTotalUnits[kTotalTransports] = 0;
    far->natives = 0;
}

TEST_F(Exploration, ALandPlanGathersBesideItsTargetAndCancelsOnceItIsFound)
{
    constexpr int T = 360, K1 = 361, K2 = 362;
    Land(T);
    Land(K1);
    Land(K2);
    Link(T, K1);
    Link(T, K2);
    Discover(K1);
    Discover(K2);
    auto* plan = new CAIExploreProvincePlan(*king);
    plan->Create(*minister, T);
    minister->AddAgent(*plan);
    plan->Start();
    ASSERT_EQ(king->armies.size(), 1u);
    EXPECT_EQ(king->armies[0].where, K2);  // the last known neighbour
    EXPECT_EQ(king->armies[0].power, 4000.0f);
    plan->NotifyTick(0);
    EXPECT_FALSE(plan->IsCanceled());
    Discover(T);
    plan->NotifyTick(0);
    EXPECT_TRUE(plan->IsCanceled());
}

TEST_F(Exploration, AGenocideAttacksOncePerTickUntilNoNativesAreLeft)
{
    constexpr int T = 370;
    CProvince* t = Land(T);
    t->natives = 40;
    t->continent = 2;
    auto* plan = new CAIGenocidePlan(*king);
    plan->Create(*minister, T);
    plan->Evaluate(*t);
    EXPECT_EQ(plan->GetPriority(), 40.0f);
    minister->AddAgent(*plan);
    plan->Start();
    ASSERT_EQ(king->armies.size(), 1u);
    const ArmyAsked& asked = king->armies[0];
    EXPECT_EQ(asked.power, 6000.0f);
    EXPECT_EQ(asked.fire, 1.0f);
    EXPECT_EQ(asked.shock, 1.0f);
    EXPECT_EQ(asked.where, T);
    EXPECT_EQ(asked.leader, GXLEADER_GENERAL);

    TestArmy* army = Army(country, T, 1, 1000.0f);
    ASSERT_TRUE(plan->AssignArmy(*army));
    TakePosted(0);
    for (int tick = 0; tick < 2; ++tick) {
        plan->NotifyTick(0);
        EXPECT_EQ(TakePosted(_CGXEVT_REQUEST_NATIVE_ATTACK_), 1) << tick;
        EXPECT_TRUE(plan->IsActive());
    }
    t->natives = 0;
    plan->NotifyTick(0);
    EXPECT_EQ(TakePosted(_CGXEVT_REQUEST_NATIVE_ATTACK_), 0);
    EXPECT_TRUE(plan->IsFinished());
}

TEST_F(Exploration, TheMinisterDrawsAGenocideTargetWithNatives)
{
    constexpr int T = 380, U = 381;
    Land(T)->natives = 40;
    Land(U)->natives = 0;
    minister->GetGenocideTargets().Append(U);
    minister->GetGenocideTargets().Append(T);
    minister->StartNewGenocide();
    auto plans = PlansOf(*minister, AI_PLAN_GENOCIDE);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0]->GetExplorePlan()->GetTargetProvince(), T);
    EXPECT_EQ(plans[0]->GetPriority(), 51.0f);
}

// The choice of a sea zone passes by every zone whose value is proved no
// higher than the best so far. Over many random worlds (incomes, wilderness,
// owners, discoveries, positions, regions, and personalities preferring
// nothing, some or every place) a zone passed by is never worth more than
// the value it was passed by against, even just below its own value, a zone
// not passed by gets its value exactly, and the minister starts the plan for
// the zone a full evaluation of every target picks (the first of the
// highest).
TEST_F(Exploration, PassingByZonesThatCannotWinKeepsTheChoice)
{
    constexpr int kZones = 24, kLands = 30, kFirstZone = 400, kFirstLand = 440;
    for (int i = 0; i < kZones; ++i)
        Sea(kFirstZone + i);
    for (int i = 0; i < kLands; ++i)
        Land(kFirstLand + i);
    std::mt19937 rng(83);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Link(kFirstZone, kFirstLand);
    for (int i = 1; i < kZones; ++i) {
        const int links = pick(0, 7);
        for (int k = 0; k < links; ++k)
            Link(kFirstZone + i, kFirstLand + pick(0, kLands - 1));
        if (pick(0, 3) == 0)
            Link(kFirstZone + i, kFirstZone + pick(1, kZones - 1));
    }
    const auto place = [&](CProvince& p) {
        const int x = pick(0, 4000), y = pick(0, 1500);
        p.boundingBox[0] = p.boundingBox[2] = x;
        p.boundingBox[1] = p.boundingBox[3] = y;
    };
    int passedBy = 0, choices = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int prefers = round % 3;  // nothing, some, or everything
        prefs->areas.RemoveAll();
        prefs->regions.RemoveAll();
        prefs->continents.RemoveAll();
        for (int v = 0; v < 6; ++v) {
            if (prefers == 2 || (prefers == 1 && pick(0, 1))) prefs->areas.Append(v);
            if (prefers == 2 || (prefers == 1 && pick(0, 1))) prefs->regions.Append(v + 20);
            if (prefers == 2 || (prefers == 1 && pick(0, 1))) prefs->continents.Append(v);
        }
        king->SetMode(pick(0, 1) ? AI_KING_COLONISE : AI_KING_BUILDUP);
        CProvince& capital = *CProvince::GetProvince(Capital);
        capital.continent = pick(0, 1) ? 2 : 3;
        place(capital);
        for (int i = 0; i < kLands; ++i) {
            CProvince& n = *CProvince::GetProvince(kFirstLand + i);
            n.income = pick(-2, 30);
            n.wilderness = pick(0, 120);
            const int owner = pick(0, 2);
            n.owner = owner == 0 ? nullptr : owner == 1 ? static_cast<CGXCountry*>(country) : other;
            n.discoveredBy[A] = pick(0, 3) == 0;
            n.area = pick(0, 5);
            n.region = pick(20, 25);
            n.continent = pick(0, 5);
        }
        // The richest land, foreign and undiscovered, is the first zone's
        // only neighbour in a world where everything is preferred: that
        // zone's value is then the bound taken before its neighbours.
        CProvince& richest = *CProvince::GetProvince(kFirstLand);
        richest.income = 30;
        richest.wilderness = pick(0, 4);
        richest.owner = other;
        richest.discoveredBy[A] = 0;
        std::vector<int> order;
        for (int i = 0; i < kZones; ++i) {
            CProvince& z = *CProvince::GetProvince(kFirstZone + i);
            z.discoveredBy[A] = pick(0, 2) == 0;
            z.region = pick(20, 60);
            z.continent = pick(0, 5);
            // Some zones lie at the capital, with no distance to divide by,
            // and some at one place with the zone before, where they tie.
            place(z);
            const CProvince* same = i % 6 == 0 ? &capital : i % 5 == 0 ? CProvince::GetProvince(kFirstZone + i - 1) : nullptr;
            if (same)
                for (int b = 0; b < 4; ++b)
                    z.boundingBox[b] = same->boundingBox[b];
            order.push_back(kFirstZone + i);
        }
        std::shuffle(order.begin(), order.end(), rng);

        const int mostWorth = CAIExploreSeaZonePlan::MostNeighbourWorth();
        ASSERT_EQ(mostWorth, 60);
        for (int id : order) {
            CProvince& z = *CProvince::GetProvince(id);
            CAIExploreSeaZonePlan full(*king);
            full.Evaluate(z);
            const float value = full.GetPriority();
            const float inf = std::numeric_limits<float>::infinity();
            for (float best : {-inf, std::nextafter(value, -inf), value, value - 40.0f, value + 40.0f}) {
                CAIExploreSeaZonePlan quick(*king);
                if (quick.EvaluateAbove(z, best, mostWorth)) {
                    EXPECT_EQ(quick.GetPriority(), value) << id << " against " << best;
                } else {
                    ++passedBy;
                    EXPECT_LE(value, best) << id << " passed by";
                }
            }
        }

        const std::vector<int> planned = minister->PlannedSeaZones();
        int expected = -1;
        float top = -9999999.0f;
        for (int id : order) {
            if (std::find(planned.begin(), planned.end(), id) != planned.end())
                continue;
            CAIExploreSeaZonePlan full(*king);
            full.Evaluate(*CProvince::GetProvince(id));
            if (full.GetPriority() > top) {
                top = full.GetPriority();
                expected = id;
            }
        }
        CList<int>& targets = minister->GetSeaExplorationTargets();
        targets.RemoveAll();
        for (int id : order)
            targets.Append(id);
        minister->StartNewExploreSeaZone();
        targets.RemoveAll();
        std::vector<int> now = minister->PlannedSeaZones();
        for (int id : planned)
            now.erase(std::find(now.begin(), now.end(), id));
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0], expected);
        ++choices;
        // The plan goes, so that every zone stays a target of the next round.
        for (CAIPlan* plan : PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE))
            if (plan->GetExplorePlan()->GetTargetProvince() == expected)
                plan->Cancel();
    }
    EXPECT_GT(passedBy, 0);
    EXPECT_EQ(choices, 60);
}

TEST_F(Exploration, ASeaPlanAsksForAnExplorersFleet)
{
    auto* plan = new CAIExploreSeaZonePlan(*king);
    plan->Create(*minister, S);
    minister->AddAgent(*plan);
    plan->Start();
    ASSERT_EQ(king->fleets.size(), 1u);
    EXPECT_EQ(king->fleets[0].power, 1.0f);
    EXPECT_EQ(king->fleets[0].capacity, 0);
    EXPECT_EQ(king->fleets[0].where, S);
    EXPECT_EQ(king->fleets[0].leader, GXLEADER_EXPLORER);
}

}  // namespace
}  // namespace aitest
