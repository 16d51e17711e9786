// Sieges: cover, siege and assault modes from the besiegers' strength, the
// garrison raised on the host and announced everywhere, the siege roll and
// its outcomes, supply shortage, the schedule, the assault's way back, and
// the damage a surrender does to the fortress and the city.
#include <gtest/gtest.h>

#include <initializer_list>

#include "SiegeFixture.h"
#include "military/Server.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "session/EventClasses.h"
#include "world/Technology.h"
#include "world/TechnologySet.h"
#include "military/CombatServer.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Googletest builds a new fixture for each test, but a test that walks a table of cases stays on
// one fixture, so its cases share the city, the scheduler and the countries. That is why such
// loops end a case with Clear().
class Sieges : public SiegeFixture {
protected:
    Sieges()
    {
        Own(kHome, A);
        Link(kCity, kHome);
        P(kHome).discoveredBy[kA] = 1;  // where beaten besiegers go
    }

    // An army of A arrives at B's city and stops there.
    CGXLandUnit* Besiege(float infantry, float artillery = 0.0f)
    {
        CGXLandUnit* a = Army(A, kCity, infantry, 0.0f, artillery);
        CGXCombatServer::NewUnitArrived(a, kCity);
        // What the arrival queued runs here, so a test reads the siege after its opening events
        // and not halfway through them.
        gEventScheduler.ProcessAll();
        return a;
    }

    // Between the cases of a table: no combat, no waiting event, nobody at
    // the city.
    void Clear()
    {
        // A case leaves traces in three places: the province's combats, the scheduler and the unit
        // list. Nothing here sets back the fortress level, the population, the technology or the
        // city's controller, so a test that changes those sets them again itself.
        P(kCity).DeleteCombatList();
        gEventScheduler.Erase();
        P(kCity).units->RemoveAll();
    }

    static constexpr int kHome = 21;  // A's province next to the city
};

TEST_F(Sieges, TheBesiegersStrengthDecidesTheMode)
{
    // The cases stand one man apart on both sides of the limits at level 2: 1999 against 2000 men
    // for a cover, 9999 against 10000 for a siege.
    struct Case {
        float men;
        int mode;  // 0: no siege left
        int phases;
    } cases[] = {
        {1999.0f, 0, 0},          // cannot even cover a level-2 fortress
        {2000.0f, kCombatCover, 0},
        {9999.0f, kCombatCover, 0},
        {10000.0f, kCombatSiege, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.men);
        CGXLandUnit* a = Besiege(c.men);
        CGXSiegeCombat* siege = Siege();
        // Too weak a force leaves no combat behind and the army stays free. This branch leaves the
        // loop body early, so it needs its own Clear().
        if (c.mode == 0) {
            EXPECT_EQ(siege, nullptr);
            EXPECT_EQ(CombatCount(kCity), 0);
            EXPECT_FALSE(a->IsInCombat());
            Clear();
            continue;
        }
        ASSERT_NE(siege, nullptr);
        EXPECT_EQ(siege->type, c.mode);
        EXPECT_EQ(a->GetSiegeCombat(), siege);
        const std::vector<CDate> phases = PhasesOf(siege);
        // A cover has no phase waiting, because nothing is rolled while the fortress is merely
        // watched. A siege has exactly one, thirty days ahead.
        ASSERT_EQ(static_cast<int>(phases.size()), c.phases);
        if (c.phases)
            EXPECT_EQ(phases[0], DaysAhead(30));
        Clear();
    }
}

TEST_F(Sieges, ACoverGrowsIntoASiegeWhenEnoughBesiegersJoin)
{
    // 4000 men are between the 2000 for a cover and the 10000 for a siege; the 6000 that follow
    // bring the sum to exactly 10000, the smallest siege.
    Besiege(4000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    EXPECT_EQ(siege->type, kCombatCover);
    EXPECT_TRUE(PhasesOf(siege).empty());
    CGXLandUnit* more = Army(A, kCity, 6000.0f);
    CGXCombatServer::NewUnitArrived(more, kCity);
    // ProcessAll() is not called between the arrival and these checks, so joining the siege,
    // changing its mode and scheduling the first phase must all be done inside NewUnitArrived.
    EXPECT_EQ(more->GetSiegeCombat(), siege);
    EXPECT_EQ(siege->type, kCombatSiege);
    ASSERT_EQ(PhasesOf(siege).size(), 1u);
    EXPECT_EQ(PhasesOf(siege)[0], DaysAhead(30));
}

TEST_F(Sieges, TheGarrisonFollowsTheFortressTheCityAndTheArtillery)
{
    // The lowest land level that gives B artillery is searched for, so the test does not depend on
    // the row where the technology table puts it. The loop ends at the first hit. Level 0 serves
    // as the case without guns, so the table must not grant them there.
    int artilleryLevel = -1;
    for (int level = 0; level < 70 && artilleryLevel < 0; ++level) {
        B->GetLandTech().level = level;
        if (B->CanBuildArtillery())
            artilleryLevel = level;
    }
    ASSERT_GE(artilleryLevel, 0);
    // The garrison grows by 5000 men and 10 guns a level: level 2 gives 10000 and 20. Level 3
    // would give 15000 and 30, and the colony's half of that is 7500 and 15.
    struct Case {
        const char* what;
        float population;
        float level;
        bool artillery;
        int infantry, guns;
    } cases[] = {
        {"a city of level 2", 20000.0f, 2.0f, true, 10000, 20},
        {"without artillery", 20000.0f, 2.0f, false, 10000, 0},
        {"a colony of level 3 (halved)", 4000.0f, 3.0f, true, 7500, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Population, level and technology are set before the army arrives, because the garrison
        // is raised from them when the siege starts.
        city->SetPopulation(c.population);
        city->fortress.SetLevel(c.level);
        B->GetLandTech().level = c.artillery ? artilleryLevel : 0;
        Besiege(20000.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        CGXLandUnit* garrison = siege->GetGarrison()->GetFortressUnit();
        ASSERT_NE(garrison, nullptr);
        EXPECT_EQ(garrison->GetCountry(), B);
        EXPECT_FLOAT_EQ(garrison->GetInfantry(), static_cast<float>(c.infantry));
        EXPECT_FLOAT_EQ(garrison->GetCavalry(), 0.0f);
        EXPECT_FLOAT_EQ(garrison->GetArtillery(), static_cast<float>(c.guns));
        EXPECT_EQ(garrison->NumLeaders(), 1);
        EXPECT_EQ(siege->GetDefender()->GetLeader(), *garrison->GetLeaders().Begin());
        Clear();
        // Deleting the province's combats must also clear the city's own pointer to its siege, or
        // the next case would find a deleted one there.
        EXPECT_EQ(city->siegeCombat, nullptr);
    }
}

// The roll's outcomes; G 3 (80 guns against level 2), La and Ld 0, F 2, T 0:
// r = die + 3 - 2 + P + D (truncated).
TEST_F(Sieges, TheSiegeRollTable)
{
    // With G 3 and F 2 a die of 7 gives r = 7 + 3 - 2 = 8, a water shortage that adds 3 to P. A
    // breach adds 2 to P and one breach, and a surrender leaves P as it was. In the row that tests
    // the limit, r = 1 + 3 - 2 + 7 = 9 would take P from 7 to 10, and it stops at 8.
    struct Case {
        const char* what;
        int die, p;
        float d;
        int breaches;
        int wantP, wantBreaches;
        float attrition;
        bool surrender;
    } cases[] = {
        {"r 2: nothing", 1, 0, 0.0f, 0, 0, 0, 0.0f, false},
        {"r 3: status quo", 2, 0, 0.0f, 0, 0, 0, 0.0f, false},
        {"r 5: food shortage", 4, 0, 0.0f, 0, 1, 0, 0.01f, false},
        {"r 8: water shortage", 7, 0, 0.0f, 0, 3, 0, 0.03f, false},
        {"D 1.9 counts 1: r 8", 6, 0, 1.9f, 0, 3, 0, 0.03f, false},
        {"D 0.9 counts 0: r 10", 9, 0, 0.9f, 0, 3, 0, 0.03f, false},
        {"r 11: breach", 10, 0, 0.0f, 1, 2, 2, 0.0f, false},
        {"r 13: desertion", 10, 2, 0.0f, 0, 2, 0, 0.1f, false},
        {"P is limited to 8", 1, 7, 0.0f, 0, 8, 0, 0.03f, false},
        {"r 14: surrender", 10, 3, 0.0f, 0, 3, 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Besiege(10000.0f, 80.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        // The terms are overwritten after the siege has started, so that r depends on the row's
        // numbers and not on what the start of the siege worked out.
        siege->SetT(0);
        siege->SetP(c.p);
        siege->SetD(c.d);
        siege->SetBreaches(c.breaches);
        siege->HandleSiegeResult(c.die, -100000);
        EXPECT_EQ(siege->GetG(), 3);
        EXPECT_EQ(siege->GetF(), 2);
        EXPECT_EQ(siege->GetP(), c.wantP);
        EXPECT_EQ(siege->GetBreaches(), c.wantBreaches);
        EXPECT_FLOAT_EQ(siege->GetDefender()->GetExtraAttritionValue(), c.attrition);
        // Here the surrender shows as the defending side being done. The siege itself is still
        // there to be read, since the queued events have not been run.
        EXPECT_EQ(siege->GetDefender()->IsDone(), c.surrender);
        // Supplies shrink while the city has no port, except at a surrender.
        EXPECT_FLOAT_EQ(siege->GetInternalD(), c.surrender ? c.d : c.d + 0.3f);
        Clear();
    }
}

TEST_F(Sieges, AGarrisonBelow100MenCountsP15InFull)
{
    // F 1, T 0, no guns (G 0), La and Ld 0: r = die - 1 + P.
    city->fortress.SetLevel(1.0f);
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    siege->SetT(0);
    siege->GetGarrison()->GetFortressUnit()->SetTroops(50.0f, 0.0f, 0.0f);
    // The garrison's new size counts for P once the siege values are worked out again, so this
    // call has to follow SetTroops.
    siege->CalcSiegeValue();
    EXPECT_EQ(siege->GetG(), 0);
    EXPECT_EQ(siege->GetP(), 15);
    // r = 1 - 1 + 15 = 15, enough for a surrender even with the lowest die of the roll table. Were
    // P cut to 8 as after a shortage, r would be 8 and the garrison would hold out.
    siege->HandleSiegeResult(1, -100000);
    EXPECT_TRUE(siege->GetDefender()->IsDone());
}

TEST_F(Sieges, SupplyByAnOpenPortEndsTheShortage)
{
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    CGXPort port;
    P(kCity).port = &port;
    siege->SetD(0.5f);
    // An open port takes 0.3 off the shortage at a result: 0.5 becomes 0.2. The next result would
    // make it -0.1, and it stops at zero.
    siege->HandleSiegeResult(1, -100000);
    EXPECT_NEAR(siege->GetInternalD(), 0.2f, 1e-6f);
    siege->HandleSiegeResult(1, -100000);
    EXPECT_FLOAT_EQ(siege->GetInternalD(), 0.0f);
    // A blockaded port counts as no port, so the shortage grows again by the same 0.3.
    P(kCity).blockade = 1;
    siege->HandleSiegeResult(1, -100000);
    EXPECT_NEAR(siege->GetInternalD(), 0.3f, 1e-6f);
    P(kCity).blockade = 0;
    // The port is a local object of this test, so the province must let go of it before the test
    // returns, or it would point at a dead object.
    P(kCity).port = nullptr;
}

TEST_F(Sieges, BesiegersOfTheLastLandEraRollSooner)
{
    // The sample table stops short of era 6: two of its rows are taken there
    // for this test.
    auto row = [](int level) {
        const CGXTechnologyTableEntry* r = CGXTechnologyBase::_LandTable.GetRow(level);
        return r && r->GetLand() ? const_cast<CGXLandTechnologyTableEntry*>(r->GetLand()) : nullptr;
    };
    ASSERT_NE(row(40), nullptr);
    ASSERT_NE(row(60), nullptr);
    const int era40 = row(40)->era, era60 = row(60)->era;
    row(40)->era = row(60)->era = 6;
    // Level 30 is not in era 6 and keeps the usual 30 days. In era 6 the wait is 121 less twice
    // the level: 41 days at level 40, while level 60 would give 1 and is raised to 7.
    struct Case {
        int level;
        int days;
    } cases[] = {{30, 30}, {40, 121 - 80}, {60, 7}};  // 121 - 120 is below 7
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        A->GetLandTech().level = c.level;
        Besiege(10000.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        // The start of the siege has already scheduled a phase. It is dropped so that the one
        // counted below comes from ScheduleNextPhase alone.
        gEventScheduler.Erase();
        siege->ScheduleNextPhase();
        ASSERT_EQ(PhasesOf(siege).size(), 1u);
        EXPECT_EQ(PhasesOf(siege)[0], DaysAhead(c.days));
        Clear();
    }
    // The table outlives this test, so the eras go back to what they were for the tests that run
    // after it.
    row(40)->era = era40;
    row(60)->era = era60;
}

TEST_F(Sieges, ABeatenAssaultGoesBackToTheModeItsStrengthAllows)
{
    struct Case {
        float men;
        int mode;  // 0: the besiegers left
    } cases[] = {{10000.0f, kCombatSiege}, {5000.0f, kCombatCover}, {10000.0f, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        CGXLandUnit* a = Besiege(10000.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        siege->Assault();
        EXPECT_EQ(siege->type, kCombatAssault);
        // The losses are set by hand before the retreat, since the mode to fall back to follows
        // from the men left: 10000 besiege, 5000 cover, and 1500 are below the 2000 a cover needs,
        // so the last besiegers have to go.
        a->SetTroops(c.mode == 0 ? 1500.0f : c.men, 0.0f, 0.0f);
        siege->GetAttacker()->Retreat(0);
        if (c.mode) {
            // A retreat from an assault that ends in a siege or a cover is no retreat from the
            // city: the side is neither done nor retreating, and the combat goes on in the lower
            // mode.
            EXPECT_EQ(siege->type, c.mode);
            EXPECT_FALSE(siege->GetAttacker()->IsDone());
            EXPECT_FALSE(siege->GetAttacker()->IsRetreating());
        } else {
            EXPECT_TRUE(siege->GetAttacker()->IsDone());
            EXPECT_FALSE(a->IsInCombat());
        }
        Clear();
    }
}

TEST_F(Sieges, AnAssaultCountsTheFortressUntilTheWallIsBreached)
{
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    siege->Assault();
    CGXCombatant* besiegers = siege->GetAttacker();
    // The leader's own bonus is read first and the fortress is checked as a difference from it, so
    // the test holds whatever leader the besiegers have.
    const int fire = besiegers->GetFireDieModifier();
    EXPECT_EQ(besiegers->GetDieRollFireModifier(), fire - 2);
    EXPECT_EQ(besiegers->GetDieRollShockModifier(), besiegers->GetShockDieModifier() - 2);
    // A single breach takes away the whole penalty of 2, not a part of it.
    siege->SetBreaches(1);
    EXPECT_EQ(besiegers->GetDieRollFireModifier(), fire);
    // The garrison keeps its leader bonus only.
    EXPECT_EQ(siege->GetDefender()->GetDieRollFireModifier(), siege->GetDefender()->GetFireDieModifier());
}

// A leader of the besiegers may go (his unit left and was deleted with
// him) before the next one takes over: the next one is set without the
// old one being asked for anything.
TEST_F(Sieges, TheNextLeaderOfTheBesiegersTakesOverFromOneAlreadyGone)
{
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    CGXCombatant* besiegers = siege->GetAttacker();
    auto* gone = new CGXLeader;
    gone->SetCountry(A);
    // From the delete below until the next SetLeader the side holds a pointer to a leader that no
    // longer exists. SetLeader may replace that pointer but must not read through it, for example
    // to ask the old leader for his country.
    besiegers->SetLeader(gone);
    delete gone;
    CGXLeader next;
    next.SetCountry(A);
    besiegers->SetLeader(&next);
    EXPECT_EQ(besiegers->GetLeader(), &next);
    EXPECT_EQ(besiegers->GetLeadingCountry(), A);
    // The new leader lives on this test's stack. The side gives him up here, before he goes out of
    // scope and the fixture is taken down.
    besiegers->SetLeader(nullptr);
}

// A unit without leaders of its own is led by its default leader, which it
// carries inside it: when it leaves the besiegers (and is deleted later),
// the next leader comes from the units that stay.
TEST_F(Sieges, ABesiegerLeavingWithItsDefaultLeaderHandsTheLeadToTheOthers)
{
    CGXLandUnit* first = Besiege(10000.0f);
    CGXLandUnit* second = Army(A, kCity, 10000.0f);
    CGXCombatServer::NewUnitArrived(second, kCity);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_EQ(second->GetSiegeCombat(), siege);
    CGXCombatant* besiegers = siege->GetAttacker();
    // Which of the two units provides the leader is not laid down here, so the test looks it up
    // and removes that one. Default leaders are told apart by address, because they are part of
    // their units.
    CGXLandUnit* leaving = besiegers->GetLeader() == &first->GetDefaultLeader() ? first : second;
    CGXLandUnit* staying = leaving == first ? second : first;
    ASSERT_EQ(besiegers->GetLeader(), &leaving->GetDefaultLeader());
    ASSERT_TRUE(siege->UnitRemoved(leaving, true));
    // The pointer must already have moved to the staying unit when UnitRemoved returns. If it
    // still pointed into the leaving one, it would dangle as soon as that unit is deleted.
    EXPECT_EQ(besiegers->GetLeader(), &staying->GetDefaultLeader());
    EXPECT_EQ(leaving->GetSiegeCombat(), nullptr);
}

TEST_F(Sieges, ASurrenderDamagesTheFortressButNeverBelowLevel1)
{
    // A hit costs one level, 3 to 2 and 2 to 1, and level 1 is the floor.
    struct Case {
        float level;
        float after;  // when the one-in-five roll hits
    } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {3.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        city->fortress.SetLevel(c.level);
        Besiege(20000.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        // A seed whose next draw hits (above 79).
        uint32_t seed = 1;
        // Draws of 80 to 99 hit, 20 out of 100. The search uses up the very draw it tests, which
        // is why the generator is seeded again with the same number afterwards.
        for (;; ++seed) {
            GameRandom().Seed(seed);
            if (GameRand() % 100 > 79)
                break;
        }
        // Nothing may draw a random number between this line and DoFortressDamage, or the damage
        // roll would get a different draw from the one found above.
        GameRandom().Seed(seed);
        siege->GetGarrison()->DoFortressDamage(1.0f);
        EXPECT_FLOAT_EQ(city->fortress.GetLevel(), c.after);
        Clear();
    }
}

TEST_F(Sieges, ACitySackedByReligiousEnemiesLosesAtMost1000AboveIts5000)
{
    city->SetPopulation(5600.0f);
    Besiege(20000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    // The loss asked for is 800, but 5600 - 800 = 4800 is below the floor, so the city stops at
    // 5000.
    siege->GetGarrison()->DoCityDamage(80000.0f * 0.01f);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 5000.0f);
    city->SetPopulation(20000.0f);
    // Here the other limit works: of the 4000 asked for, 1000 are taken. A city already below
    // 5000, as in the last case, loses nothing and is not raised to 5000 either.
    siege->GetGarrison()->DoCityDamage(4000.0f);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 19000.0f);
    city->SetPopulation(4000.0f);
    siege->GetGarrison()->DoCityDamage(400.0f);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 4000.0f);
}

TEST_F(Sieges, AGarrisonSurrenderingToReligiousEnemiesCostsTheCityItsMenAbove5000)
{
    struct Case {
        const char* what;
        GXReligionType besiegers;
        float after;
    } cases[] = {
        {"religious enemies sack 600 of 5600", GXRELIGION_SUNNI, 5000.0f},
        {"the same faith spares the city", GXRELIGION_CATHOLIC, 5600.0f},
    };
    B->m_religion.religion = GXRELIGION_CATHOLIC;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        A->m_religion.religion = c.besiegers;
        city->SetPopulation(5600.0f);
        // If one man in a hundred counts, as in the test above, 80000 besiegers ask for 800. The
        // city has 600 to lose above its 5000, so the result shows the floor and not the size of
        // the army.
        Besiege(80000.0f);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        // The faiths compared are those of the countries leading the two sides, so both leads are
        // checked before the garrison gives way.
        ASSERT_EQ(siege->GetDefender()->GetLeadingCountry(), B);
        ASSERT_EQ(siege->GetAttacker()->GetLeadingCountry(), A);
        siege->GetDefender()->RetreatNow();
        gEventScheduler.ProcessAll();
        EXPECT_FLOAT_EQ(city->GetPopulation(), c.after);
        Clear();
    }
}

TEST_F(Sieges, ASurrenderEndsTheSiegeTheGarrisonGoesAndTheBesiegerTakesControl)
{
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_EQ(siege->type, kCombatSiege);
    CGXLandUnit* garrison = siege->GetGarrison()->GetFortressUnit();
    // The surrender deletes the garrison, so its ID and the number of B's leaders are noted now.
    // Afterwards the pointer must not be used, and the ID is looked up instead.
    const CGXID garrisonId = garrison->GetID();
    const int leaders = B->m_leaders.GetSize();
    ASSERT_GE(leaders, 1);
    // Under 100 men the garrison counts P 15: r = die + 0 - 2 - 0 + 15, a
    // surrender whatever the die.
    siege->SetT(0);
    garrison->SetTroops(50.0f, 0.0f, 0.0f);
    siege->CalcSiegeValue();
    // The phase is handed to the siege directly instead of letting thirty days pass. It carries
    // the siege's own ID and present mode, as a scheduled one would.
    CGXCombatEvent phase(_CGXEVT_COMBAT_PHASE_, siege->GetID());
    phase.GetData()->combatType = siege->type;
    phase.GetData()->combat = siege->GetID();
    siege->Update(&phase);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CombatCount(kCity), 0);
    EXPECT_EQ(city->siegeCombat, nullptr);
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(garrisonId)), nullptr);
    // The garrison's one leader was made for it and leaves B's list together with it.
    EXPECT_EQ(B->m_leaders.GetSize(), leaders - 1);
    EXPECT_EQ(P(kCity).controller, A);
}

// The besiegers of a garrison that gave way hold the field: their morale
// rises at the end of the siege, on a client fed the host's retreat and end
// of the siege as much as on the host that rolled the surrender.
TEST_F(Sieges, BesiegersOfAGarrisonThatGaveWayGainTheSameMoraleOnTheHostAndOnAClient)
{
    CGXLandUnit* onHost = Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    // A low morale leaves room for the gain, so the lift cannot be hidden by an upper limit.
    onHost->SetMorale(0.5f);
    siege->SetT(0);
    siege->GetGarrison()->GetFortressUnit()->SetTroops(50.0f, 0.0f, 0.0f);  // surrenders whatever the die
    siege->CalcSiegeValue();
    CGXCombatEvent phase(_CGXEVT_COMBAT_PHASE_, siege->GetID());
    phase.GetData()->combatType = siege->type;
    phase.GetData()->combat = siege->GetID();
    siege->Update(&phase);
    gEventScheduler.ProcessAll();
    ASSERT_EQ(city->siegeCombat, nullptr);
    const float lifted = onHost->GetMorale();
    EXPECT_GT(lifted, 0.5f);

    // The first half ended with A in control of the city. B has to get it back and the city's
    // siege state has to be reset before A can besiege it a second time.
    Clear();
    Own(kCity, B);
    city->ResetSiege();
    CGXLandUnit* onClient = Besiege(10000.0f);
    siege = Siege();
    ASSERT_NE(siege, nullptr);
    // The switch comes after the siege has started, so the garrison is still raised here as on a
    // host. From now on the surrender has to come in as events.
    BecomeClient();
    onClient->SetMorale(0.5f);
    CGXRetreatEvent retreat(_CGXEVT_COMBAT_RETREAT_, siege->GetID());
    retreat.GetData()->combat = siege->GetID();
    // Zero names the defenders as the side that retreats. This event has to come before the end of
    // the siege, because the besiegers gain their morale for a garrison that gave way.
    retreat.GetData()->attacker = 0;
    siege->Update(&retreat);
    CGXCombatEvent ended(_CGXEVT_COMBAT_ENDED_, siege->GetID());
    ended.GetData()->combatType = siege->type;
    ended.GetData()->combat = siege->GetID();
    ended.GetData()->date = Today();
    siege->Update(&ended);
    gEventScheduler.ProcessAll();
    // The value measured in the host's half is what is expected here, so the test does not fix the
    // size of the gain, just that both machines reach the same one.
    EXPECT_FLOAT_EQ(onClient->GetMorale(), lifted);
    gGameHooks = CGXGameHooks();
}

TEST_F(Sieges, AGarrisonKilledInsideTheLossWalkGoesAfterIt)
{
    Besiege(20000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    siege->Assault();
    ASSERT_EQ(siege->type, kCombatAssault);
    CGXLandUnit* garrison = siege->GetGarrison()->GetFortressUnit();
    ASSERT_NE(garrison, nullptr);
    const CGXID gone = garrison->GetID();
    // Every man of the garrison falls: its removal ends it inside the walk
    // over the defenders, the walk goes on unharmed.
    siege->GetDefender()->HandleCombatResult(garrison->GetInternalTotalSize() + 1000.0f, 0.0f);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(gone)), nullptr);
    EXPECT_EQ(CombatCount(kCity), 0) << "the stormed city's siege ends";
}

TEST_F(Sieges, SiegeAndCoverForcesNeedTheFortressLevelInMen)
{
    city->fortress.SetLevel(1.0f);
    // At level 1 a siege force needs 6000 men and a cover force 1200. An army of 5999 can besiege
    // and still has too few to detach a siege force, while a cover force taken from 2000 men
    // leaves 800 behind.
    struct Case {
        const char* what;
        float men;
        int request;
        int mode;      // what the army's strength makes of the siege
        int detached;  // men of the new force, 0: none
    } cases[] = {
        {"a siege force of 5999 men at level 1", 5999.0f, _CGXEVT_REQUEST_DETACH_SIEGE_FORCE_, kCombatSiege, 0},
        {"6000 men give the whole army", 6000.0f, _CGXEVT_REQUEST_DETACH_SIEGE_FORCE_, kCombatSiege, 6000},
        {"a cover force from an army that only covers", 2000.0f, _CGXEVT_REQUEST_DETACH_COVER_FORCE_, kCombatCover,
         1200},
        {"a siege force from an army that only covers", 2000.0f, _CGXEVT_REQUEST_DETACH_SIEGE_FORCE_, kCombatCover, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXLandUnit* a = Besiege(c.men);
        // The fixture's army is not in its country's list. It is added so that the list holds
        // both, and a new force shows up as one more entry at the end.
        A->m_units.Append(a);
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        ASSERT_EQ(siege->type, c.mode);
        const int before = A->m_units.GetSize();
        CGXUnitEvent request(c.request, ALLSERVER);
        request.GetData()->unit = a->GetID();
        CGXServer::BasicUpdate(&request);
        gEventScheduler.ProcessAll();
        if (c.detached == 0) {
            EXPECT_EQ(A->m_units.GetSize(), before);
            EXPECT_FLOAT_EQ(a->GetInfantry(), c.men);
        } else {
            ASSERT_EQ(A->m_units.GetSize(), before + 1);
            CGXUnit* made = *A->m_units.Last();
            EXPECT_EQ(made->GetTotalSize(), c.detached);
            EXPECT_FLOAT_EQ(a->GetInfantry(), c.men - static_cast<float>(c.detached));
        }
        // The army leaves the list again so that the next case counts from the same start.
        A->m_units.Remove(a);
        Clear();
    }
}

TEST_F(Sieges, TheLocalPlayerHearsOfASiegeOfHisCityOrByHisArmies)
{
    // The local player gets a slot of his own, apart from A and B, so that he can be defender,
    // besieger and bystander in turn. The wars on both sides are needed for the first two roles.
    constexpr int kMe = 9;
    auto* me = new CGXPlayer(kMe);
    CGXCountry::_pCountry[kMe] = me;
    InstallPlayerHooks();
    gpPlayer = me;
    CGXGame::_inGame = 1;
    War(kA, kMe);
    War(kMe, kB);
    auto shown = [] {
        std::vector<int> out;
        for (const auto& m : LoggedMessages())
            if (m.type == 152 || m.type == 153)
                out.push_back(m.type);
        return out;
    };
    // While a game runs, an army placed in the city arrives there by itself.
    auto arrive = [&](CGXCountry* c) {
        // 3000 men are enough for a cover but not for a siege at level 2, so the message is due as
        // soon as the city is covered.
        Army(c, kCity, 3000.0f);
        gEventScheduler.ProcessAll();
    };
    // Our city besieged.
    Own(kCity, me);
    // The history is emptied before each arrival, so that shown() returns what this one siege
    // logged and nothing from the case before.
    ResetMessageHistory();
    arrive(A);
    ASSERT_NE(Siege(), nullptr);
    EXPECT_EQ(shown(), std::vector<int>{153});
    Clear();
    // Our army besieging.
    Own(kCity, B);
    ResetMessageHistory();
    arrive(me);
    ASSERT_NE(Siege(), nullptr);
    EXPECT_EQ(shown(), std::vector<int>{152});
    Clear();
    // A siege between others: no word.
    ResetMessageHistory();
    arrive(A);
    ASSERT_NE(Siege(), nullptr);
    EXPECT_TRUE(shown().empty());
    Clear();
    // Both are globals that outlive the fixture. Left set, they would make later tests run as if a
    // game with this player were under way.
    CGXGame::_inGame = 0;
    gpPlayer = nullptr;
}

TEST_F(Sieges, TheCannonSoundsFromEachSiegeResultThePlayerTakesPartIn)
{
    constexpr int kMe = 9;
    auto* me = new CGXPlayer(kMe);
    CGXCountry::_pCountry[kMe] = me;
    InstallPlayerHooks();
    gpPlayer = me;
    CGXGame::_inGame = 1;
    War(kMe, kB);
    Army(me, kCity, 30000.0f, 0.0f, 40.0f);
    gEventScheduler.ProcessAll();
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    CPattern* cannon = siege->siegeSound.cannon;
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->m_pRows, CannonLandCombat);
    EXPECT_EQ(cannon->m_nPeriod, 4);
    siege->HandleSiegeResult(0, 0);
    EXPECT_TRUE(PatternPlayer.Contains(cannon));
    EXPECT_EQ(cannon->m_nRow, 0) << "rewound";
    // Playing moves the pattern off its first row. Without this step the second check for row 0
    // would pass even if nothing had been rewound.
    cannon->UpdateSong({});
    siege->HandleSiegeResult(0, 0);
    EXPECT_EQ(cannon->m_nRow, 0) << "rewound again";
    // A second result while the pattern is still playing must rewind it, not add it to the player
    // again.
    EXPECT_EQ(PatternPlayer.GetSize(), 1);
    // The two results may have ended the siege, so its pointer is used again only if the city
    // still has the same one.
    if (Siege() == siege) {
        siege->HandleChangeMode(kCombatCover);
        EXPECT_FALSE(PatternPlayer.Contains(cannon)) << "a change of mode takes it out";
    }
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id)
        P(id).DeleteCombatList();
    // The pattern belongs to the siege, so a deleted siege must take it out of the player, which
    // would otherwise go on playing a pattern that is gone.
    EXPECT_TRUE(PatternPlayer.IsEmpty());
    CGXGame::_inGame = 0;
    gpPlayer = nullptr;
}

TEST_F(Sieges, AnAnnexedCountrysBesiegersPassToTheAnnexer)
{
    // The army is none of A's own units (the fixture keeps it): the
    // annexation finds it among the besiegers of B's city alone.
    CGXLandUnit* a = Besiege(10000.0f);
    ASSERT_NE(Siege(), nullptr);
    ASSERT_FALSE(A->m_units.Contains(a));
    // After this call A's slot is empty, so what follows looks at the slot and at the army and
    // leaves A itself alone.
    C->Annex(kA, false);
    EXPECT_EQ(CGXCountry::AtSlot(kA), nullptr);
    EXPECT_EQ(a->GetCountry(), C);
}

TEST_F(Sieges, MalformedSiegeEventsChangeNothing)
{
    Besiege(10000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    CGXLandUnit* garrison = siege->GetGarrison()->GetFortressUnit();
    ASSERT_NE(garrison, nullptr);

    // Four events that do not fit this siege: a land combat as its mode, a die of 11 where the
    // roll table ends at 10, a second garrison, and a garrison whose ID belongs to the living one.
    CGXCombatEvent mode(_CGXEVT_SIEGE_CHANGEMODE_, siege->GetID());
    mode.GetData()->combatType = kCombatLand;
    CGXSiegeResultEvent die(_CGXEVT_SIEGE_RESULT_, siege->GetID());
    die.GetData()->roll = 11;
    CGXCreateFortressUnitEvent second(_CGXEVT_CREATE_FORTRESS_UNIT_, siege->GetID());
    second.GetData()->unit = CGXID(unitmaker::kUnitIdType, 77777);
    second.GetData()->infantry = 5000;
    CGXCreateFortressUnitEvent taken(_CGXEVT_CREATE_FORTRESS_UNIT_, siege->GetID());
    taken.GetData()->unit = garrison->GetID();
    // Update must answer 0 and leave the siege as it was. The checks after the loop look at the
    // mode, the count of results and the garrison, so a partly applied event would show.
    for (CGXEvent* e : std::initializer_list<CGXEvent*>{&mode, &die, &second, &taken})
        EXPECT_EQ(siege->Update(e), 0);
    EXPECT_EQ(siege->type, kCombatSiege);
    EXPECT_EQ(siege->nSiegeResults, 0);
    EXPECT_EQ(siege->GetGarrison()->GetFortressUnit(), garrison);
    EXPECT_EQ(siege->GetDefender()->GetUnits()->GetSize(), 1);

    // A garrison with negative numbers is refused on a fresh siege too.
    Clear();
    city->ResetSiege();
    CProvince& p = P(kCity);
    DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    BecomeClient();  // no garrison raised here: the host's event 40 brings it
    // The combat is started directly, without an army, so the defenders' list is empty and would
    // show a garrison that was wrongly let in.
    CGXCombat* fresh = p.CombatStarted(Today(), kCombatCover, id);
    ASSERT_NE(fresh, nullptr);
    CGXCreateFortressUnitEvent negative(_CGXEVT_CREATE_FORTRESS_UNIT_, id);
    negative.GetData()->unit = CGXID(unitmaker::kUnitIdType, 77778);
    negative.GetData()->infantry = -5;
    fresh->Update(&negative);
    EXPECT_TRUE(fresh->GetDefender()->GetUnits()->IsEmpty());
    // The hooks are global, so the client role is taken off here and does not reach the next test.
    gGameHooks = CGXGameHooks();
}

}  // namespace
}  // namespace worldtest
