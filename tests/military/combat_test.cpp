// Battles: the losses of a phase, the results every machine applies, morale,
// retreat and pursuit, overrun, leaders, the end and its results, the land
// and naval modifiers, and the combat record.
#include "../ai/AIRecorder.h"
#include <gtest/gtest.h>

#include "foundation/Fatal.h"
#include "Elements/Logging.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../world/rulers/RulersFixture.h"
#include "CombatMaker.h"
#include "UnitMaker.h"
#include "foundation/CombatTables.h"
#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/UnitRecord.h"
#include "world/Global.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "session/Game.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/GameWriter.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "military/UnitServer.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "ai/Router.h"
#include "world/City.h"
#include "world/Technology.h"
#include "world/War.h"
#include "world/TechnologySet.h"

namespace worldtest {
namespace {

// The facts are copied out of the event, so they can be read after the event itself is gone.
struct Seen {
    uint32_t type;
    CGXID receiver;
    bool local;
    bool network;
};

// The fixture empties this list for each test. Tests that count from a later point on empty it
// again themselves.
std::vector<Seen>& Seen_()
{
    static std::vector<Seen> list;
    return list;
}

// While set, the attacker's daily results are lost on the way.
bool& LoseAttackersResults()
{
    // Deliver is a plain function and reads the switch here. The value outlives a test, so whoever
    // sets it must set it back.
    static bool lose = false;
    return lose;
}

// Hands each event to its receiver on this machine, as the routing does, and
// records it (network copies included).
int Deliver(CGXEvent* e)
{
    // The event is recorded before anything can stop it, so a result lost on the way, or an event
    // meant for other machines alone, still counts as sent.
    Seen_().push_back({e->GetType(), e->GetReceiver(), e->GetLocalFlag() != 0, e->GetNetworkFlag() != 0});
    if (e->GetType() == _CGXEVT_COMBAT_RESULT_ && LoseAttackersResults() &&
        static_cast<CGXCombatResultEvent*>(e)->GetData()->attacker)
        return 0;
    if (e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_)
        MoveOrders().push_back(static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData()->province);
    // An event without the local flag is for other machines, so it goes no further than the
    // record.
    if (!e->GetLocalFlag())
        return 0;
    const CGXID r = e->GetReceiver();
    // Types above 4711 belong to objects made during play; in the records below, units have 4712
    // and combats 4713. An id that leads nowhere is answered with 0, as not taken.
    if (r.type > 4711) {
        CGXDynamicObject* o = CGXDynamicObject::GetObjectFromID(DynamicID(r));
        if (!o)
            return 0;
        // A kill is carried out here by deleting the receiver, so pointers to it are dead once the
        // events have run. Tests therefore keep ids and ask Alive.
        if (e->GetType() == _CGXEVT_KILL_) {
            delete o;
            return 3;
        }
        return o->Update(e);
    }
    // Numbers are checked against a bound before they serve as an index. For countries the last
    // slot let through is 339, the one the message test gives to the rebels.
    if (r.type == kIdTypeProvince && r.number < 2024)
        return CProvince::GetProvince(static_cast<int>(r.number))->Update(e);
    if (r.type == kIdTypeCountry && r.number < 340 && CGXCountry::_pCountry[r.number])
        return CGXCountry::_pCountry[r.number]->Update(e);
    if (r == LEADER_SERVER)
        return gGlobal.m_pLeaderServer ? gGlobal.m_pLeaderServer->Update(e) : 0;
    if (r == UNIT_SERVER)
        return gGlobal.m_pUnitServer ? gGlobal.m_pUnitServer->Update(e) : 0;
    if (r == COMBAT_SERVER)
        return gGlobal.m_pCombatServer ? gGlobal.m_pCombatServer->Update(e) : 0;
    return 0;
}

// A side whose value, column, modifier, die and morale the test sets.
class Side : public CGXCombatant {
public:
    Side(CGXCombat* c, bool attacker) : CGXCombatant(c, attacker) {}
    void CalculateInitialModifiers(CGXCombatant&) override {}
    float GetFireValue() override { return value; }
    float GetShockValue() override { return value; }
    int GetDieRollShockModifier() override { return modifier; }
    int GetDieRollFireModifier() override { return modifier; }
    int GetFireColumn() override { return column; }
    int GetShockColumn() override { return column; }
    void Set(float v, int col, int mod, int die, float morale)
    {
        value = v;
        column = col;
        modifier = mod;
        m_die = die;
        m_fCurrentMorale = morale;
    }
    float value = 0.0f;
    int column = 0;
    int modifier = 0;
};

// Countries 7 and 8 are at war, and Deliver hands events to their receivers and records them.
// Start brings a combat into being through the host's events, ClientCombat and HostResult play the
// part of a client that hears from a host, and a TestCombat built in a test is driven step by step
// without the start events. Flush runs what is waiting in the scheduler, and Days moves the date
// as well.
class Combat : public RulersFixture {
public:
    // Every notification the computer players are sent.
    AIRecorder ai;

protected:
    static constexpr int A = 7, B = 8;

    Combat()
    {
        // The tables may already have been loaded by someone else. ownTables remembers whether
        // this fixture loaded them, and the destructor frees them in that case alone.
        if (!database) {
            InitDataBase();
            ownTables = true;
        }
        SessionHooks::SetProcessHook(Deliver);
        server = new CGXCombatServer;
        gGlobal.m_pCombatServer = server;
        Seen_().clear();
        a = Country(A);
        b = Country(B);
        // War is entered in both directions, as each country keeps its own relations.
        Rel(A, B).atWar = Rel(B, A).atWar = 1;
    }
    ~Combat() override
    {
        // The combats go while the combat server still exists, and the waiting events go before
        // the server does. Only provinces made by Field are on the list, so a combat started
        // elsewhere has to be removed by its own test.
        for (int id : fields)
            CProvince::GetProvince(id)->DeleteCombatList();
        gEventScheduler.Erase();
        gGlobal.m_pCombatServer = nullptr;
        delete server;
        // This pointer is static and would otherwise outlast the fixture.
        CGXCombat::CreateSiege = nullptr;
        if (ownTables)
            KillDataBase();
    }

    // Continent 2 is Europe, where an overrun is possible, so a field with the default values can
    // end a very uneven battle on its first day.
    CProvince* Field(int id, int terrain = kTerrainPlains, int continent = 2)
    {
        CProvince* p = Prov(id);
        fields.push_back(id);
        p->terrain = terrain;
        p->continent = continent;
        return p;
    }
    CGXLandUnit* Army(CGXCountry* c, int province, float inf, float cav = 0.0f, float art = 0.0f)
    {
        CGXLandUnit* u = MakeArmy(c, province, ++unitNumber, inf, cav, art);
        u->SetCountry(c);
        // Morale starts at 1.0 in the tests that do not set it, which is what their expected
        // values are reckoned from: a loss of 0.25 leaves 0.75.
        u->SetMorale(1.0f);
        return u;
    }
    CGXNavalUnit* Fleet(CGXCountry* c, int province, float warships)
    {
        CGXNavalUnit* u = MakeFleet(c, province, ++unitNumber, warships);
        u->SetCountry(c);
        u->SetMorale(1.0f);
        return u;
    }
    static void Flush() { gEventScheduler.ProcessAll(); }
    // A unit the country raises in the game, through its own order as every
    // machine applies it.
    static CGXUnit* Raised(CGXCountry* c, bool naval, int province, int men)
    {
        // The id is chosen here and carried in the order, which goes straight to the country's
        // Update. The unit can therefore be looked up under it at once, and the result is null if
        // the country made none.
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        if (naval) {
            CGXBuildFleetEvent e(_CGXEVT_CREATE_FLEET_, c->GetID());
            e.GetData()->province = province;
            e.GetData()->unit = id;
            // For a fleet the number counts warships, and the field has 16 bits, so it must stay
            // below 65536.
            e.GetData()->warships = static_cast<uint16_t>(men);
            c->Update(&e);
        } else {
            CGXBuildArmyEvent e(_CGXEVT_CREATE_ARMY_, c->GetID());
            e.GetData()->province = province;
            e.GetData()->unit = id;
            e.GetData()->infantry = men;
            c->Update(&e);
        }
        CGXUnit* u = CGXCountry::GetUnit(id);
        if (u)
            u->SetMorale(1.0f);
        return u;
    }
    // On a client: the host's creation of a combat of the kind in the
    // province, and the two units it holds.
    static CGXCombat* ClientCombat(int kind, int province, CGXUnit* attacker, CGXUnit* defender)
    {
        // BeClient has to be called first. The creation is processed on this machine as if it had
        // come from the host, and a null result means that no combat was made.
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        auto* create =
            new CGXCombatEvent(_CGXEVT_COMBAT_CREATE_, CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
        create->GetData()->combatType = kind;
        create->GetData()->combat = id;
        ProcessLocalEvent(create);
        auto* c = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
        if (c) {
            c->AddUnit(attacker, true);
            c->AddUnit(defender, false);
        }
        return c;
    }
    static void ClientStarts(CGXCombat* c, int kind)
    {
        auto* started = new CGXCombatEvent(_CGXEVT_COMBAT_STARTED_, c->GetID());
        started->GetData()->combatType = kind;
        started->GetData()->combat = c->GetID();
        ProcessLocalEvent(started);
    }
    // A day's result the host sent for one side.
    static void HostResult(CGXCombat* c, int phase, bool attacker, float men, float morale)
    {
        // The two numbers are losses and not new values: 250 men and 0.1 morale turn a side of
        // 5000 at 1.0 into one of 4750 at 0.9. The field named fire carries the phase of the day.
        auto* result = new CGXCombatResultEvent(_CGXEVT_COMBAT_RESULT_, c->GetID());
        result->GetData()->combat = c->GetID();
        result->GetData()->fire = static_cast<uint8_t>(phase);
        result->GetData()->attacker = attacker ? 1 : 0;
        result->GetData()->result1 = men;
        result->GetData()->result2 = morale;
        ProcessLocalEvent(result);
    }
    static void Days(int n)
    {
        // The date moves by single days with the events run after each one, because a day's step
        // can schedule the next.
        for (int i = 0; i < n; ++i) {
            CDate d = gpTimer->GetDate();
            d.AddDays(1);
            gpTimer->SetDate(d);
            Flush();
        }
    }
    // What the combat server does for a new combat: 26, the units, 32.
    CGXCombat* Start(int type, int province, std::initializer_list<CGXUnit*> att, std::initializer_list<CGXUnit*> def)
    {
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        auto* create = new CGXCombatEvent(_CGXEVT_COMBAT_CREATE_, CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
        create->GetData()->combatType = type;
        create->GetData()->combat = id;
        create->GetData()->date = gpTimer->GetDate();
        // The creation is processed before the units are added, since they need the combat to
        // join. The start comes last, when both sides have their units and the opening phase can
        // be chosen from them.
        ProcessGlobalEvent(create);
        auto* c = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
        if (!c)
            return nullptr;
        for (CGXUnit* u : att)
            c->AddAttacker(u);
        for (CGXUnit* u : def)
            c->AddDefender(u);
        auto* started = new CGXCombatEvent(_CGXEVT_COMBAT_STARTED_, id);
        started->GetData()->combatType = type;
        started->GetData()->combat = id;
        started->GetData()->date = gpTimer->GetDate();
        ProcessGlobalEvent(started);
        Flush();
        // The combat is looked up again because the events just run may have ended it. The caller
        // then gets null and not a dead pointer.
        return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
    }
    static int Sent(uint32_t type)
    {
        // An event counts once, whether it was for this machine, for the others or for both.
        int n = 0;
        for (const Seen& s : Seen_())
            n += s.type == type;
        return n;
    }
    static bool Alive(const DynamicID& id) { return CGXDynamicObject::GetObjectFromID(id) != nullptr; }
    // A seed whose first draw of rand() % 100 is the given value.
    static uint32_t SeedDrawing(int value)
    {
        // The search has no other end than a match, so the value must lie between 0 and 99.
        for (uint32_t s = 1;; ++s) {
            CRandomGenerator g(s);
            if (g.Next() % 100 == value)
                return s;
        }
    }

    CGXCountry *a = nullptr, *b = nullptr;
    std::vector<int> fields;
    uint32_t unitNumber = 500;
    bool ownTables = false;
    CGXCombatServer* server = nullptr;
};

// ------------------------------------------------------------ phase losses

TEST_F(Combat, PhaseLossesFollowTheDieTheColumnAndTheOpponentsMorale)
{
    const CGXCRT& crt = *database->GetCRT();
    struct Case {
        const char* why;
        // Value, column, modifier, die and morale describe the side that inflicts the loss. The
        // table row is the die plus the modifier, held between 0 and 15: 9 + 8 = 17 becomes 15, 0
        // - 3 becomes 0, and 5 + 1 is 6.
        float value;
        int column, modifier, die;
        float opponentMorale;
        int row;  // -1: no loss
    } cases[] = {
        {"9 plus 8 stops at 15", 1000.0f, 0, 8, 9, 1.0f, 15},
        {"0 with a negative modifier stays 0", 1000.0f, 2, -3, 0, 1.0f, 0},
        {"a plain roll", 1000.0f, 4, 1, 5, 1.0f, 6},
        {"an opponent at 0.4 inflicts nothing", 1000.0f, 4, 0, 9, 0.4f, -1},
        {"no column (NA) inflicts nothing", 1000.0f, -1, 0, 9, 1.0f, -1},
        {"no value inflicts nothing", 0.0f, 2, 0, 9, 1.0f, -1},
    };
    TestCombat combat(kCombatCover);  // morale factor 1
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // The first side only takes the loss, so its own values stay at 0. The second side
        // inflicts it and gets the numbers of the row.
        Side x(&combat, true), o(&combat, false);
        x.Set(0, 0, 0, 0, 1.0f);
        o.Set(k.value, k.column, k.modifier, k.die, k.opponentMorale);
        x.CalculateLosses(o, kFirePhase);
        if (k.row < 0) {
            EXPECT_EQ(x.GetMenLoss(), 0.0f);
            EXPECT_EQ(x.GetMoraleLoss(), 0.0f);
            continue;
        }
        // A fifth of the table's entry is lost. The men grow with the opponent's value, here 1000,
        // while the morale loss comes from the table alone.
        EXPECT_FLOAT_EQ(x.GetMenLoss(), k.value * crt.GetLoss(k.column, k.row) / 5.0f);
        EXPECT_FLOAT_EQ(x.GetMoraleLoss(), crt.GetMorale(k.column, k.row) / 5.0f);
    }
}

TEST_F(Combat, MoraleLossGrowsWithTheRootOfTheInflictingCountrysMorale)
{
    CProvince* p = Field(30);
    CGXLandUnit* x = Army(a, 30, 5000);
    CGXLandUnit* y = Army(b, 30, 5000);
    CGXCombat* c = Start(kCombatLand, 30, {x}, {y});
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetAttacker()->GetLeadingCountry(), a);
    // The factor is the root of half the land morale and never falls below 1. A land morale of 8
    // would give the root of 4, which is 2, and one of 2 or less gives 1.
    const float k = 0.5f * a->GetLandMorale();
    EXPECT_FLOAT_EQ(c->GetAttacker()->GetMoraleInflictingFactor(), std::sqrt(std::max(1.0f, k)));
    (void)p;
}

// --------------------------------------------------------------- results

TEST_F(Combat, AResultSpreadsTheMenOverTheUnitsAndSetsTheirMorale)
{
    Field(31);
    CGXLandUnit* big = Army(a, 31, 3000);
    CGXLandUnit* small = Army(a, 31, 1000);
    CGXLandUnit* y = Army(b, 31, 4000);
    CGXCombat* c = Start(kCombatLand, 31, {big, small}, {y});
    ASSERT_NE(c, nullptr);
    // 400 of the side's 4000 men are a tenth, so the army of 3000 loses 300 and the one of 1000
    // loses 100. The morale is not shared out: the side drops from 1.0 to 0.75 and both armies
    // take that value.
    c->GetAttacker()->HandleCombatResult(400.0f, 0.25f);
    Flush();
    EXPECT_NEAR(big->GetInternalTotalSize(), 2700.0f, 0.5f);
    EXPECT_NEAR(small->GetInternalTotalSize(), 900.0f, 0.5f);
    EXPECT_FLOAT_EQ(c->GetAttacker()->GetCurrentMorale(), 0.75f);
    EXPECT_FLOAT_EQ(big->GetMorale(), 0.75f);
    EXPECT_FLOAT_EQ(small->GetMorale(), 0.75f);
}

// The walks over a side's units hold a few ids in place and more on the
// heap: a side of either size has every unit take its share.
TEST_F(Combat, EveryUnitOfASideTakesItsShareWhateverTheSidesSize)
{
    int n = 40;
    for (int count : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(count);
        // Each size is fought in a province of its own, so the armies of an earlier round do not
        // mix with this one.
        Field(++n);
        CGXLandUnit* x = Army(a, n, 5000);
        CGXLandUnit* first = Army(b, n, 1000);
        CGXCombat* c = Start(kCombatLand, n, {x}, {first});
        ASSERT_NE(c, nullptr);
        std::vector<CGXLandUnit*> side{first};
        while (static_cast<int>(side.size()) < count) {
            side.push_back(Army(b, n, 1000));
            // The further units join a combat that is already running, directly and without an
            // event.
            c->AddUnit(side.back(), false);
        }
        ASSERT_EQ(c->GetDefender()->GetUnits()->GetSize(), count);
        // The loss is 100 men per unit and the units are equal, so each ends with 900 at any
        // count. A unit skipped by the walk would still have 1000.
        c->GetDefender()->HandleCombatResult(100.0f * static_cast<float>(count), 0.25f);
        Flush();
        for (CGXLandUnit* u : side) {
            EXPECT_NEAR(u->GetInternalTotalSize(), 900.0f, 0.5f);
            EXPECT_FLOAT_EQ(u->GetMorale(), c->GetDefender()->GetCurrentMorale());
        }
    }
}

TEST_F(Combat, ASideWithoutMenTakesNoLossAndNothingBreaks)
{
    TestCombat combat(kCombatLand);
    auto* side = static_cast<CGXLandCombatant*>(combat.GetAttacker());
    side->SetCurrentMorale(0.8f);
    side->HandleCombatResult(500.0f, 0.1f);  // no units: nothing to divide by
    // The morale part of the result still counts without any men: 0.8 - 0.1 = 0.7.
    EXPECT_FLOAT_EQ(side->GetCurrentMorale(), 0.7f);
}

TEST_F(Combat, BrokenMoraleStopsAt0Point4AndTheSideRetreats)
{
    Field(32);
    CProvince* home = Field(33);
    // The beaten army needs a neighbouring province that its country holds and knows. With no
    // neighbour at all it would die instead of falling back.
    home->owner = home->controller = b;
    home->discoveredBy[B] = 1;
    Prov(32)->AddNeighbor({33, 0, 0});
    CGXLandUnit* x = Army(a, 32, 2000);
    CGXLandUnit* y = Army(b, 32, 2000);
    CGXCombat* c = Start(kCombatLand, 32, {x}, {y});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    // The loss of 5.0 would take the morale from 1.0 to -4.0, but the fall is stopped at 0.4, and
    // reaching that value is what makes the side give way.
    c->GetDefender()->HandleCombatResult(0.0f, 5.0f);
    Flush();
    EXPECT_FLOAT_EQ(y->GetMorale(), 0.4f);
    EXPECT_EQ(Sent(_CGXEVT_COMBAT_RETREAT_), 1);
    EXPECT_EQ(MoveOrders(), std::vector<int>{33}) << "the beaten army falls back home";
    // The defender left (towards a province of its choice or dead): the
    // attacker won and the combat is gone.
    EXPECT_EQ(Sent(_CGXEVT_PROVBATTLEWON_), 1);
    EXPECT_EQ(Sent(_CGXEVT_PROVBATTLELOST_), 1);
    EXPECT_FALSE(Alive(id));
}

TEST_F(Combat, APursuerWithTheBetterManoeuvreInflictsPursuitLosses)
{
    // The pursuit costs the phase loss times the lead in manoeuvre: 3 - 1 = 2 doubles it, 2 - 2 =
    // 0 costs nothing. In a siege the lead of 3 points does not count.
    struct Case {
        const char* why;
        int pursuer, retreating;
        int type;
        float expected;  // times the retreating side's men loss
    } cases[] = {
        {"two points better: twice the phase loss", 3, 1, kCombatLand, 2.0f},
        {"equal: none", 2, 2, kCombatLand, 0.0f},
        {"no pursuit in a siege", 3, 0, kCombatSiege, 0.0f},
    };
    int n = 40;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Field(++n);
        CGXLandUnit* x = Army(a, n, 5000);
        CGXLandUnit* y = Army(b, n, 5000);
        GiveLeader(x, GXLEADER_GENERAL, k.pursuer, 1);
        GiveLeader(y, GXLEADER_GENERAL, k.retreating, 1);
        TestCombat combat(k.type, CGXDynamicObject::GetUniqueDynamicID(), CProvince::GetProvince(n));
        combat.AddUnit(x, true);
        combat.AddUnit(y, false);
        combat.GetAttacker()->SetCurrentMorale(1.0f);
        combat.GetDefender()->SetCurrentMorale(1.0f);
        combat.CalculateInitialModifiers();
        combat.SetPhase(kShockPhase);
        // SetPhase has just worked out the losses of the phase, and the pursuit is measured by
        // them. The assertion keeps the check from passing with a loss of 0.
        const float phaseLoss = combat.GetDefender()->GetMenLoss();
        ASSERT_GT(phaseLoss, 0.0f);
        const float before = y->GetInternalTotalSize();
        combat.GetDefender()->HandleRetreat(0);
        Flush();
        EXPECT_NEAR(before - y->GetInternalTotalSize(), k.expected * phaseLoss, 0.5f);
        EXPECT_TRUE(y->IsRetreating());
        // The armies outlive this local combat, so it has to let them go before it is destroyed.
        combat.HandleCombatEnded();
    }
}

TEST_F(Combat, ALandCombatOpensWithFireOnlyWhenEitherSideHasFire)
{
    Field(50);
    Field(51);
    // Infantry has fire; horse without fire is made here, as the sample
    // table gives horse some fire from the start.
    ASSERT_EQ(a->GetLandTech().level, b->GetLandTech().level);
    const CGXTechnologyTableEntry* entry = CGXTechnologyBase::_LandTable.GetRow(a->GetLandTech().level);
    ASSERT_TRUE(entry && entry->GetLand());
    auto* row = const_cast<CGXLandTechnologyTableEntry*>(entry->GetLand());
    // The table is shared beyond this test, so the old value is kept and written back at the end.
    const float horseFire = row->cavalryFire;
    row->cavalryFire = 0.0f;
    CGXCombat* fire = Start(kCombatLand, 50, {Army(a, 50, 5000)}, {Army(b, 50, 5000)});
    CGXCombat* shock = Start(kCombatLand, 51, {Army(a, 51, 0, 5000)}, {Army(b, 51, 0, 5000)});
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(shock, nullptr);
    ASSERT_TRUE(fire->HasFireCapability());
    ASSERT_FALSE(shock->HasFireCapability());
    EXPECT_EQ(fire->GetPhase(), kFirePhase);
    EXPECT_EQ(shock->GetPhase(), kShockPhase);
    // Five days later the phase switches, back to shock without fire (the
    // sides are kept from breaking meanwhile).
    for (int day = 0; day < 5; ++day) {
        shock->GetAttacker()->SetCurrentMorale(100.0f);
        shock->GetDefender()->SetCurrentMorale(100.0f);
        shock->ExecuteCombatPhase();
        ASSERT_FALSE(shock->GetAttacker()->IsDone() || shock->GetDefender()->IsDone());
    }
    EXPECT_EQ(shock->GetPhase(), kShockPhase) << "without fire the phase switch stays in shock";
    row->cavalryFire = horseFire;
}

// ------------------------------------------------------------------ overrun

TEST_F(Combat, ATenfoldAttackerOverrunsTheDefenderInEuropeOnly)
{
    struct Case {
        const char* why;
        int continent;
        bool overrun;
    } cases[] = {{"Europe", 2, true}, {"America", 3, false}};
    int n = 60;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Field(++n, kTerrainPlains, k.continent);
        CGXLandUnit* y = Army(b, n, 1000);
        const DynamicID defender = y->GetID();
        // 10001 men are just over ten times the defender's 1000. The two cases differ in the
        // continent alone.
        CGXCombat* c = Start(kCombatLand, n, {Army(a, n, 10001)}, {y});
        ASSERT_NE(c, nullptr);
        const DynamicID id = c->GetID();
        Days(1);
        Flush();
        // An overrun takes the defending army and the combat together. Elsewhere both are still
        // there after the day.
        EXPECT_EQ(!Alive(defender), k.overrun);
        EXPECT_EQ(!Alive(id), k.overrun);
    }
}

// ------------------------------------------------------------ the end

TEST_F(Combat, AMajorBattleNeedsLargeArmiesAndAOneSidedResult)
{
    // The loser must have lost at least 6660 men, which is 0.666 of 10000: 7000 will do and 6000
    // will not. In the last row that bound is met, but the winner's 3500 is half of the loser's
    // 7000, so the result is not one-sided enough.
    struct Case {
        const char* why;
        int winnerLost, loserLost;
        bool major;
    } cases[] = {
        {"loser lost 7000 of 10000", 1000, 7000, true},
        {"6000 is below 0.666 x 10000 truncated", 1000, 6000, false},
        {"the winner lost half as much", 3500, 7000, false},
    };
    int n = 70;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Field(++n);
        CGXLandUnit* w = Army(a, n, 10000);
        CGXLandUnit* l = Army(b, n, 10000);
        TestCombat combat(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), CProvince::GetProvince(n));
        combat.AddUnit(w, true);
        combat.AddUnit(l, false);
        // The armies shrink after they have joined, so the combat can tell the losses from the
        // strength each side brought. Setting the troops before AddUnit would leave no loss to
        // see.
        w->SetTroops(10000.0f - static_cast<float>(k.winnerLost), 0, 0);
        l->SetTroops(10000.0f - static_cast<float>(k.loserLost), 0, 0);
        combat.CalcMajorBattle(*combat.GetAttacker(), *combat.GetDefender());
        EXPECT_EQ(combat.IsMajorBattle(), k.major);
        combat.HandleCombatEnded();
    }
}

TEST_F(Combat, ADrawSendsNoWonOrLostEventsAndTellsTheComputerPlayers2)
{
    Field(80);
    CGXLandUnit* x = Army(a, 80, 3000);
    CGXLandUnit* y = Army(b, 80, 3000);
    TestCombat combat(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), CProvince::GetProvince(80));
    combat.AddUnit(x, true);
    combat.AddUnit(y, false);
    // Neither side has been marked as done, so there is no loser and the result is a draw. Both
    // sides are still reported, one entry each.
    combat.SendBattleResultEvents();
    EXPECT_EQ(Sent(_CGXEVT_PROVBATTLEWON_) + Sent(_CGXEVT_PROVBATTLELOST_), 0);
    ASSERT_EQ(ai.battles.size(), 2u);
    EXPECT_EQ(ai.battles[0].result, kBattleDraw);
    EXPECT_EQ(ai.battles[1].result, kBattleDraw);
    combat.HandleCombatEnded();
}

TEST_F(Combat, TheWinnerTakesControlAndItsInterruptedMovesResume)
{
    CProvince* p = Field(81);
    // The field belongs to the defender, so a victory of the attacker has control to change.
    p->owner = p->controller = b;
    CProvince* on = Field(82);
    p->AddNeighbor({82, 0, 0});
    on->AddNeighbor({81, 0, 0});
    p->discoveredBy[A] = on->discoveredBy[A] = 1;
    CGXLandUnit* x = Army(a, 81, 5000);
    x->GetPath().Append(82);  // on its way on when the battle began
    CGXLandUnit* y = Army(b, 81, 500);
    CGXCombat* c = Start(kCombatLand, 81, {x}, {y});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    // Marking the defender as done makes it the loser, so EndCombat can be tried without fighting
    // the days. The id was noted before, since the combat does not survive the flush.
    c->GetDefender()->SetDone();
    c->EndCombat();
    Flush();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Sent(_CGXEVT_PROVCHANGECONTROL_), 1);
    // The unit server sent the path of the interrupted leg again (the
    // winner then stays for the siege of the province it now holds).
    EXPECT_EQ(Sent(_CGXEVT_UNITMOVEPATH_), 1);
    ASSERT_EQ(ai.battles.size(), 2u);
    // The attacker's result is reported first and the defender's second.
    EXPECT_EQ(ai.battles[0].result, kBattleWon);
    EXPECT_EQ(ai.battles[1].result, kBattleLost);
}

// Units raised in the game serve their country as the scenario's do: a side
// that no general leads is led by its units' country, which gives the battle
// its morale factor and takes the field it wins.
TEST_F(Combat, ASideOfUnitsRaisedInTheGameIsLedByItsCountry)
{
    CProvince* p = Field(84);
    p->owner = p->controller = b;
    CGXUnit* x = Raised(a, false, 84, 5000);
    CGXUnit* y = Raised(b, false, 84, 500);
    ASSERT_TRUE(x && y);
    CGXCombat* c = Start(kCombatLand, 84, {x}, {y});
    ASSERT_NE(c, nullptr);
    // No general is given to either army, so the country has to come from the units themselves.
    EXPECT_EQ(c->GetAttacker()->GetLeadingCountry(), a);
    EXPECT_EQ(c->GetDefender()->GetLeadingCountry(), b);
    EXPECT_FLOAT_EQ(c->GetAttacker()->GetMoraleInflictingFactor(),
                    std::sqrt(std::max(1.0f, 0.5f * a->GetLandMorale())));
    c->GetDefender()->SetDone();
    c->EndCombat();
    Flush();
    EXPECT_EQ(Sent(_CGXEVT_PROVCHANGECONTROL_), 1) << "the field won goes to the winners' country";

    // The fleets take the other branch of Raised, and a sea battle has its own kind of side, so
    // the same rule is checked there.
    Field(85, kTerrainSea);
    CGXUnit* f = Raised(a, true, 85, 10);
    CGXUnit* g = Raised(b, true, 85, 10);
    ASSERT_TRUE(f && g);
    CGXCombat* sea = Start(kCombatNaval, 85, {f}, {g});
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->GetAttacker()->GetLeadingCountry(), a);
    EXPECT_EQ(sea->GetDefender()->GetLeadingCountry(), b);
}

// ------------------------------------------------------------------ leaders

TEST_F(Combat, AKilledLeaderIsWorthRankPlus25ToHisCountry)
{
    // With this setting at 1, the death of a leader of rank 4 brings 4 + 25 = 29. The difference
    // is compared, so what the country had before does not matter.
    gpSettings->SetWord(CSettings::kWordBaseVp, 1);
    TestCombat combat(kCombatLand);
    CGXRandomLeader general;
    general.SetCountry(a);
    general.rank = 4;
    const float before = a->m_baseVP.values[BVP_BATTLE];
    combat.HandleLeaderKilled(&general);
    EXPECT_FLOAT_EQ(a->m_baseVP.values[BVP_BATTLE] - before, 29.0f);
}

TEST_F(Combat, TheLeaderCheckKillsAHistoricalLeaderOn17UnlessTheCityIsBesieged)
{
    // Besieged puts a second combat, with a leader on its attacking side, before the city of the
    // battlefield. Assault makes the battle itself the one the city is in. Either one spares a
    // leader who would otherwise die.
    struct Case {
        const char* why;
        bool historical, besieged, assault;
        int killed;
    } cases[] = {
        {"a historical leader dies on 17", true, false, false, 1},
        {"a generated leader never", false, false, false, 0},
        {"not while the city is besieged by a led army", true, true, false, 0},
        {"not in an assault he leads", true, false, true, 0},
    };
    int n = 90;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CProvince* p = Field(++n);
        CGXCity city;
        TestCombat siege(kCombatSiege);
        CGXRandomLeader besieger;
        if (k.besieged) {
            p->city = &city;
            siege.GetAttacker()->SetLeader(&besieger);
            // The city is told the id of its siege and not given the combat, so the siege has to
            // stay alive until the check is over.
            city.CombatStarted(siege.GetID());
        }
        TestCombat battle(k.assault ? kCombatAssault : kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), p);
        if (k.assault) {
            p->city = &city;
            city.CombatStarted(battle.GetID());
        }
        CGXHistoricalLeader hero;
        CGXRandomLeader common;
        battle.GetAttacker()->SetLeader(k.historical ? static_cast<CGXLeader*>(&hero) : &common);
        Seen_().clear();
        // The seed makes the next draw out of 100 a 17. It is set immediately before the check,
        // because any draw in between would use that number up.
        GameRandom().Seed(SeedDrawing(17));
        battle.GetAttacker()->LeaderCheck();
        EXPECT_EQ(Sent(_CGXEVT_KILL_LEADER_), k.killed);
        // The city is local to this round and the province is not, so the pointer must go before
        // the city does.
        p->city = nullptr;
    }
}

// -------------------------------------------------------- land and naval

TEST_F(Combat, TerrainCrossingsAndCavalryChangeTheDieRolls)
{
    struct Case {
        const char* why;
        int terrain;
        // Kind 0 is a plain border, 1 a river and 2 a strait.
        int crossing;  // the link kind the attacker came over; -1: from nowhere
        float attackerInf, attackerCav, defenderCav;
        int attackerFire, attackerShock, defenderShock;
    } cases[] = {
        {"horse into mountains over a strait: -4", kTerrainMountain, 2, 1000, 3000, 0, -4, -4, 0},
        {"over a river on plains: -1", kTerrainPlains, 1, 3000, 0, 0, -1, -1, 0},
        {"a defender with three times the horse on plains: +1 shock", kTerrainPlains, 0, 3000, 1000, 3000, 0, 0, 1},
        {"in forest nobody gets the horse bonus", kTerrainForest, 0, 3000, 1000, 3000, 0, 0, 0},
        {"an army from nowhere: -1", kTerrainPlains, -1, 3000, 0, 0, -1, -1, 0},
    };
    int n = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CProvince* p = Field(++n, k.terrain);
        const int from = n + 500;
        Prov(from);
        if (k.crossing >= 0)
            p->AddNeighbor({from, k.crossing, 0});
        CGXLandUnit* x = Army(a, n, k.attackerInf, k.attackerCav);
        // Where the attacker came from decides which link is judged. Previous province 0 means it
        // came from nowhere, which costs a point just as the river does.
        x->SetPreviousProvince(k.crossing >= 0 ? from : 0);
        CGXLandUnit* y = Army(b, n, 3000, k.defenderCav);
        // The defender's previous province is the field itself, so it crossed nothing and gets no
        // penalty for the way.
        y->SetPreviousProvince(n);
        CGXCombat* c = Start(kCombatLand, n, {x}, {y});
        ASSERT_NE(c, nullptr);
        // The leaders are alike: the bonuses are 0.
        EXPECT_EQ(c->GetAttacker()->GetDieRollFireModifier(), k.attackerFire);
        EXPECT_EQ(c->GetAttacker()->GetDieRollShockModifier(), k.attackerShock);
        // 3000 horse against 1000 are three times as many and earn the defender a point in shock
        // on plains. The same armies in a forest get none, and the defender's fire roll stays at 0
        // throughout.
        EXPECT_EQ(c->GetDefender()->GetDieRollShockModifier(), k.defenderShock);
        EXPECT_EQ(c->GetDefender()->GetDieRollFireModifier(), 0);
    }
}

TEST_F(Combat, AFleetOffItsOwnCoastHasTheWind)
{
    // A coast owned by a side and bordering the sea gives that side the wind, whatever the other
    // has: with both coasts owned, both have it. The wind is worth one point on the die.
    struct Case {
        const char* why;
        bool ourCoast, theirCoast;
    } cases[] = {{"ours", true, false}, {"both", true, true}, {"neither", false, false}};
    int n = 120;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        CProvince* sea = Field(++n, kTerrainSea);
        CProvince* coast1 = Field(n + 300);
        CProvince* coast2 = Field(n + 400);
        sea->AddNeighbor({n + 300, 0, 0});
        sea->AddNeighbor({n + 400, 0, 0});
        coast1->owner = k.ourCoast ? a : nullptr;
        coast2->owner = k.theirCoast ? b : nullptr;
        // The fleets are equal, so a difference in the die modifiers can come from the wind alone.
        CGXCombat* c = Start(kCombatNaval, n, {Fleet(a, n, 10)}, {Fleet(b, n, 10)});
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->HasFireCapability());
        EXPECT_EQ(c->GetPhase(), kFirePhase);
        EXPECT_EQ(c->GetAttacker()->HasWind(), k.ourCoast);
        EXPECT_EQ(c->GetDefender()->HasWind(), k.theirCoast);
        EXPECT_EQ(c->GetAttacker()->GetDieRollFireModifier(), k.ourCoast ? 1 : 0);
        EXPECT_EQ(c->GetDefender()->GetDieRollShockModifier(), k.theirCoast ? 1 : 0);
        coast1->owner = coast2->owner = nullptr;
    }
}

TEST_F(Combat, TheLocalPlayerHearsOfEachBattleHisCountryFights)
{
    constexpr int kMe = 9, kRebelSlot = 339;
    auto* me = new CGXPlayer(kMe);
    CGXCountry::_pCountry[kMe] = me;
    InstallPlayerHooks();
    gpPlayer = me;
    CGXCountry* rebels = Country(kRebelSlot);
    CGXCountry* pirates = Country(CGXCountry::kPirates);
    // The player, this flag and the slot are global, so the flag and the player are set back at
    // the end of the test.
    CGXGame::_inGame = 1;
    // The four messages fall into two pairs: 148 and 149 for attacking and being attacked at sea,
    // 150 and 151 for the same on land. Fights with rebels are silent in both directions.
    struct Case {
        const char* why;
        bool sea, attacking;
        CGXCountry* enemy;
        int message;  // 0: none
    } cases[] = {
        {"we attack on land", false, true, b, 150},
        {"we are attacked on land", false, false, b, 151},
        {"we attack at sea", true, true, b, 148},
        {"we are attacked at sea", true, false, b, 149},
        {"pirates attack us", true, false, pirates, 149},
        {"rebels rising against us", false, false, rebels, 0},
        {"we attack rebels", false, true, rebels, 0},
    };
    int n = 190;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Field(++n, k.sea ? kTerrainSea : kTerrainPlains);
        CGXUnit* ours = k.sea ? static_cast<CGXUnit*>(Fleet(me, n, 10)) : Army(me, n, 3000);
        CGXUnit* theirs = k.sea ? static_cast<CGXUnit*>(Fleet(k.enemy, n, 10)) : Army(k.enemy, n, 3000);
        // A side whose leader serves no country has no leading country;
        // its line still names the attackers' country.
        if (k.enemy == pirates)
            theirs->GetDefaultLeader().SetCountry(nullptr);
        // The history is emptied for each row, so a message of the battle before is not taken for
        // one of this one.
        ResetMessageHistory();
        CGXCombat* c = k.attacking ? Start(k.sea ? kCombatNaval : kCombatLand, n, {ours}, {theirs})
                                   : Start(k.sea ? kCombatNaval : kCombatLand, n, {theirs}, {ours});
        ASSERT_NE(c, nullptr);
        std::vector<int> shown;
        // Other messages may be logged while a battle starts, so only the four about battles are
        // gathered. The comparison of the whole list also fails if one of them appears twice.
        for (const auto& m : LoggedMessages())
            if (m.type >= 148 && m.type <= 151) {
                shown.push_back(m.type);
                // The attacked side's line names the attacking country,
                // whether or not a leader commands it.
                if (m.type == 149 || m.type == 151)
                    EXPECT_NE(m.text.find(std::string(" : ") + k.enemy->GetName() + " attacks our"), std::string::npos)
                        << m.text;
            }
        EXPECT_EQ(shown, k.message ? std::vector<int>{k.message} : std::vector<int>{});
    }
    CGXGame::_inGame = 0;
    gpPlayer = nullptr;
}

TEST_F(Combat, TheBattleSoundsFollowThePhaseWhileThePlayersCountryFights)
{
    constexpr int kMe = 9;
    auto* me = new CGXPlayer(kMe);
    CGXCountry::_pCountry[kMe] = me;
    InstallPlayerHooks();
    gpPlayer = me;
    Rel(kMe, B).atWar = Rel(B, kMe).atWar = 1;
    auto playing = [](CPattern* p) { return PatternPlayer.Contains(p); };
    for (bool sea : {false, true}) {
        SCOPED_TRACE(sea ? "at sea" : "on land");
        const int n = sea ? 181 : 180;
        Field(n, sea ? kTerrainSea : kTerrainPlains);
        CGXUnit* ours = sea ? static_cast<CGXUnit*>(Fleet(me, n, 10)) : Army(me, n, 3000, 0, 10);
        CGXUnit* theirs = sea ? static_cast<CGXUnit*>(Fleet(b, n, 10)) : Army(b, n, 3000, 0, 10);
        CGXCombat* c = Start(sea ? kCombatNaval : kCombatLand, n, {ours}, {theirs});
        ASSERT_NE(c, nullptr);
        // This is a reference into the combat itself, so it may not be used once the combat list
        // has been deleted below.
        CGXBattleSound& sound = sea ? static_cast<CGXNavalCombat*>(c)->sound : static_cast<CGXLandCombat*>(c)->sound;
        ASSERT_NE(sound.fire, nullptr);
        ASSERT_NE(sound.shock, nullptr);
        EXPECT_EQ(sound.fire->m_nPeriod, 4);
        EXPECT_EQ(sound.shock->m_nPeriod, 2);
        // At sea both phases use the same rows and differ in their period alone, 4 against 2. On
        // land fire and shock have rows of their own.
        EXPECT_EQ(sound.fire->m_pRows, sea ? CannonNavalCombat : MusketLandCombat);
        EXPECT_EQ(sound.shock->m_pRows, sea ? CannonNavalCombat : SwordLandCombat);
        // Changing the phase has to stop one pattern and start the other. The size of 1 after the
        // second change shows that nothing is left playing beside it.
        c->SetPhase(kFirePhase);
        EXPECT_TRUE(playing(sound.fire));
        EXPECT_FALSE(playing(sound.shock));
        c->SetPhase(kShockPhase);
        EXPECT_FALSE(playing(sound.fire));
        EXPECT_TRUE(playing(sound.shock));
        EXPECT_EQ(PatternPlayer.GetSize(), 1);
        CProvince::GetProvince(n)->DeleteCombatList();
        // The player would otherwise keep patterns of a combat that no longer exists.
        EXPECT_TRUE(PatternPlayer.IsEmpty()) << "the battle takes its patterns when it goes";
    }
    // A battle between others is not heard.
    Field(182);
    CGXCombat* c = Start(kCombatLand, 182, {Army(a, 182, 3000)}, {Army(b, 182, 3000)});
    ASSERT_NE(c, nullptr);
    c->SetPhase(kShockPhase);
    EXPECT_TRUE(PatternPlayer.IsEmpty());
    gpPlayer = nullptr;
}

// --------------------------------------------------------- a whole battle

TEST_F(Combat, ABattleIsFoughtToAResultAndTheCombatGoes)
{
    Field(140);
    Prov(141);
    Prov(140)->AddNeighbor({141, 0, 0});
    // 20000 against 8000 is two and a half to one, far from the tenfold strength of an overrun, so
    // this battle has to be fought out.
    CGXLandUnit* x = Army(a, 140, 20000);
    CGXLandUnit* y = Army(b, 140, 8000);
    CGXCombat* c = Start(kCombatLand, 140, {x}, {y});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    // The limit of 400 days turns a battle that never ends into a failed check instead of a test
    // that never returns.
    for (int day = 0; day < 400 && Alive(id); ++day)
        Days(1);
    EXPECT_FALSE(Alive(id)) << "a battle ends";
    EXPECT_GT(Sent(_CGXEVT_COMBAT_RESULT_), 0);
    EXPECT_EQ(Sent(_CGXEVT_COMBAT_ENDED_), 2) << "once to every machine, once to the combat server";
    EXPECT_EQ(Sent(_CGXEVT_COMBAT_DELETE_), 1);
    EXPECT_FALSE(x->IsInCombat());
}

// An army the scenario has still being raised carries no morale of its own.
// Started with the game and finished later, it takes the field with its
// country's morale: it is not a side at none that breaks on its first day.
TEST_F(Combat, AnArmyRaisedAfterTheStartFightsWithItsCountrysMorale)
{
    // The log sink is a lambda without captures, so the list has to be static. It therefore keeps
    // its lines from one run to the next and is emptied first.
    static std::vector<std::string> logged;
    logged.clear();
    // A failed assertion leaves the test at once. The destructor takes the sink away on that path
    // as well.
    struct Listening {
        Listening() { Hollin::setLogSink([](const char* line) { logged.emplace_back(line); }); }
        ~Listening() { Hollin::setLogSink(nullptr); }
    } listening;
    Field(146);
    // The record says that the army is still being raised and gives it no morale, which is the
    // state the rest of the test depends on.
    auto parser = OpenRecord("landunit = { id = { type = 4712 id = 960 } location = 146 development = yes "
                             "date = { year = 1492 month = april day = 0 } inf = 2000.000 cav = 500.000 }");
    parser->SetObject(a);
    CGXUnit* raised = ReadCountryUnit(*parser, *a, false);
    ASSERT_TRUE(raised && raised->IsUnderDevelopment());
    // The order is the point here: the game starts while the army is unfinished, and the event
    // that finishes it comes afterwards.
    CGXGenericEvent started(_CGXEVT_GAME_STARTED_, ALLID);
    a->handleGameStarted(&started);
    auto* finished = new CGXUnitFinishedEvent(_CGXEVT_UNIT_FINISH_, raised->GetID());
    ProcessLocalEvent(finished);
    ASSERT_FALSE(raised->IsUnderDevelopment());
    EXPECT_FLOAT_EQ(raised->GetMorale(), a->GetLandMorale());
    CGXLandUnit* y = Army(b, 146, 2500);
    CGXCombat* c = Start(kCombatLand, 146, {raised}, {y});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    Days(1);
    for (const std::string& line : logged)
        EXPECT_EQ(line.find("_vCurrentMorale"), std::string::npos) << line;
    ASSERT_TRUE(Alive(id)) << "the raised army held the field";
    // 0.4 is the value at which a side breaks, so a morale above it after the first day means that
    // the side is still fighting.
    EXPECT_GT(c->GetAttacker()->GetCurrentMorale(), 0.4f);
    EXPECT_FALSE(c->GetAttacker()->IsRetreating());
    c->HandleCombatEnded();
}

TEST_F(Combat, TheDailyStepNeverAsksForRetreatPhases)
{
    // This combat behaves like a TestCombat except that it counts the calls of one method, which
    // makes a call that should not happen visible.
    struct Counting : TestCombat {
        using TestCombat::TestCombat;
        int CalcRetreatPhases(CGXCombatant&, CGXCombatant&) override
        {
            ++calls;
            return 0;
        }
        int calls = 0;
    };
    Field(145);
    CGXLandUnit* x = Army(a, 145, 20000, 5000);
    CGXLandUnit* y = Army(b, 145, 3000, 3000);
    GiveLeader(x, GXLEADER_GENERAL, 5, 1);
    Counting combat(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), CProvince::GetProvince(145));
    combat.AddUnit(x, true);
    combat.AddUnit(y, false);
    // The combat was not opened by the start event, so morale, modifiers and phase are set by hand
    // before the first day.
    combat.GetAttacker()->SetCurrentMorale(1.0f);
    combat.GetDefender()->SetCurrentMorale(1.0f);
    combat.CalculateInitialModifiers();
    combat.SetPhase(kShockPhase);
    // The loop ends early when a side is done, as a finished side has no further day to fight.
    for (int day = 0; day < 12 && !combat.GetAttacker()->IsDone() && !combat.GetDefender()->IsDone(); ++day) {
        combat.ExecuteCombatPhase();
        Flush();
    }
    // The defender began with 3000 foot and 3000 horse. Without this check, a count of 0 could
    // also mean that no day was fought.
    EXPECT_LT(y->GetInternalTotalSize(), 6000.0f) << "the days were fought";
    // A retreat and its pursuit do not ask either.
    combat.GetDefender()->HandleRetreat(0);
    Flush();
    EXPECT_EQ(combat.calls, 0);
    combat.HandleCombatEnded();
}

TEST_F(Combat, AClientAppliesTheHostsResultsAndNeverDrawsFromTheGameGenerator)
{
    Field(150);
    CGXLandUnit* x = Army(a, 150, 5000);
    CGXLandUnit* y = Army(b, 150, 5000);
    BeClient();
    CGXCombat* c = ClientCombat(kCombatLand, 150, x, y);
    ASSERT_NE(c, nullptr);
    // The state is noted before the start event, so a roll made when the battle opens would be
    // caught too.
    const uint32_t state = GameRandom().GetState();
    ClientStarts(c, kCombatLand);
    // The host's result of a shock day arrives: the client follows its phase.
    HostResult(c, kShockPhase, false, 250.0f, 0.1f);
    Flush();
    EXPECT_EQ(c->GetPhase(), kShockPhase);
    // The host's numbers are applied as they are: 5000 - 250 = 4750 men, and 1.0 - 0.1 = 0.9
    // morale.
    EXPECT_NEAR(y->GetInternalTotalSize(), 4750.0f, 0.5f);
    EXPECT_FLOAT_EQ(y->GetMorale(), 0.9f);
    EXPECT_EQ(GameRandom().GetState(), state) << "a client rolls nothing";
    EXPECT_EQ(Sent(_CGXEVT_COMBAT_PHASE_), 0) << "only the host schedules phases";
}

// A sea battle too: the client's phase is the one of the host's last result
// (the host steps from fire to shock after four days).
TEST_F(Combat, AClientsSeaBattleFollowsThePhaseOfTheHostsResults)
{
    const int n = 160;
    Field(n, kTerrainSea);
    CGXNavalUnit* x = Fleet(a, n, 10);
    CGXNavalUnit* y = Fleet(b, n, 10);
    BeClient();
    CGXCombat* c = ClientCombat(kCombatNaval, n, x, y);
    ASSERT_NE(c, nullptr);
    ClientStarts(c, kCombatNaval);
    ASSERT_EQ(c->GetPhase(), kFirePhase);
    // The phase is led from fire to shock and back again, so a client that merely counted days, or
    // could move in one direction only, would fail.
    for (int phase : {kShockPhase, kFirePhase}) {
        HostResult(c, phase, false, 0.5f, 0.01f);
        Flush();
        EXPECT_EQ(c->GetPhase(), phase);
    }
}

// The war's last fight is dated by the result every machine applies: a
// client's monthly war exhaustion reads the date as the host's does.
TEST_F(Combat, AClientDatesTheWarByTheResultItApplies)
{
    Field(151);
    CGXLandUnit* x = Army(a, 151, 5000);
    CGXLandUnit* y = Army(b, 151, 5000);
    CGXWar* war = War({A}, {B});
    const CDate before = war->lastBattleDate;
    BeClient();
    CGXCombat* c = ClientCombat(kCombatLand, 151, x, y);
    ASSERT_NE(c, nullptr);
    CDate day = gpTimer->GetDate();
    day.AddDays(3);
    gpTimer->SetDate(day);
    // The clock has moved three days past the start. If the war already bore that date, the check
    // at the end would prove nothing.
    ASSERT_NE(before, day);
    // The result alone is sent and the battle was never started by an event, so the new date can
    // come from nothing but the result.
    HostResult(c, kShockPhase, true, 100.0f, 0.1f);
    Flush();
    EXPECT_EQ(war->lastBattleDate, day);
}

// The host's phase sends both sides' results of the day one after the
// other; the war is dated today whether the first reached the combat or not.
TEST_F(Combat, TheHostsResultsOfADayDateTheWarEvenWhenTheFirstIsLost)
{
    Field(152);
    CGXLandUnit* x = Army(a, 152, 5000);
    CGXLandUnit* y = Army(b, 152, 5000);
    CGXWar* war = War({A}, {B});
    CGXCombat* c = Start(kCombatLand, 152, {x}, {y});
    ASSERT_NE(c, nullptr);
    for (bool lost : {false, true, false}) {
        SCOPED_TRACE(lost ? "the first lost" : "both arrive");
        // The date is thrown far back in each round, so the one found afterwards must have been
        // written on this day.
        war->lastBattleDate = CDate(1, 1, 1400);
        Seen_().clear();
        // The switch is on for exactly one day. The third round then shows that the results arrive
        // again.
        LoseAttackersResults() = lost;
        Days(1);
        LoseAttackersResults() = false;
        EXPECT_EQ(Sent(_CGXEVT_COMBAT_RESULT_), 2);
        EXPECT_EQ(war->lastBattleDate, gpTimer->GetDate());
    }
}

TEST_F(Combat, AUnitKilledInTheLossWalkLeavesTheWalkUnharmed)
{
    Field(160);
    // The armies of 10 and 990 make up the 1000 men that the result takes, so both are emptied in
    // one walk, the small one first in the side.
    CGXLandUnit* tiny = Army(b, 160, 10);
    CGXLandUnit* big = Army(b, 160, 990);
    CGXLandUnit* x = Army(a, 160, 5000);
    CGXCombat* c = Start(kCombatLand, 160, {x}, {tiny, big});
    ASSERT_NE(c, nullptr);
    const DynamicID gone = tiny->GetID();
    // Every man is lost: both units die inside the walk, the side is done
    // and the combat ends after the walk.
    c->GetDefender()->HandleCombatResult(1000.0f, 0.0f);
    Flush();
    EXPECT_FALSE(Alive(gone));
    // There is one event for each dead unit. A walk upset by the first death would miss the
    // second.
    EXPECT_EQ(Sent(_CGXEVT_COMBAT_DELETE_UNIT_), 2);
}

TEST_F(Combat, SidesKilledWholeOrRetreatingNowhereDieAfterTheirWalks)
{
    struct Case {
        const char* why;
        bool retreat;  // RetreatNow with nowhere to go, else KillAll
    } cases[] = {{"all killed", false}, {"a retreat with nowhere to go", true}};
    int n = 180;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Field(++n);  // no neighbours
        CGXLandUnit* x1 = Army(a, n, 3000);
        CGXLandUnit* x2 = Army(a, n, 2000);
        CGXLandUnit* x3 = Army(a, n, 1000);
        CGXLandUnit* y = Army(b, n, 3000);
        CGXCombat* c = Start(kCombatLand, n, {x1, x2, x3}, {y});
        ASSERT_NE(c, nullptr);
        // The ids are read while the units and the combat still live, since none of the pointers
        // may be followed after the flush.
        const DynamicID ids[] = {x1->GetID(), x2->GetID(), x3->GetID()};
        const DynamicID combat = c->GetID();
        // Three deletions are expected from this step alone, so what the start of the battle sent
        // is forgotten first.
        Seen_().clear();
        if (k.retreat)
            c->GetAttacker()->RetreatNow();
        else
            c->GetAttacker()->KillAll();
        Flush();
        for (const DynamicID& id : ids)
            EXPECT_FALSE(Alive(id));
        EXPECT_EQ(Sent(_CGXEVT_COMBAT_DELETE_UNIT_), 3);
        EXPECT_FALSE(Alive(combat)) << "a side without units ends the combat";
    }
}

TEST_F(Combat, EventsNamingUnknownCombatsUnitsOrLeadersChangeNothing)
{
    Field(200);
    CGXLandUnit* x = Army(a, 200, 5000);
    CGXLandUnit* y = Army(b, 200, 4000);
    CGXCombat* c = Start(kCombatLand, 200, {x}, {y});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    // This id has the type of a unit but a number no unit bears. The next one has a type for
    // objects made in play and stands for an unknown combat or leader.
    const CGXID nobody(unitmaker::kUnitIdType, 99999);
    const CGXID nowhere(kIdTypeFirstDynamic, 987654);
    // The events name a living combat and an unknown unit, so they do reach the combat and have to
    // be turned down there.
    auto unitEvent = [&](int type) {
        auto* e = new CGXCombatUnitEvent(type, id);
        e->GetData()->combat = id;
        e->GetData()->unit = nobody;
        e->GetData()->attacker = 1;
        return static_cast<CGXEvent*>(e);
    };
    auto combatEvent = [&](int type, int kind, const CGXID& which) {
        auto* e = new CGXCombatEvent(type, CGXID(kIdTypeProvince, 200u));
        e->GetData()->combatType = kind;
        e->GetData()->combat = which;
        return static_cast<CGXEvent*>(e);
    };
    struct Case {
        const char* what;
        CGXEvent* event;
    } cases[] = {
        {"28 adds no unit", unitEvent(_CGXEVT_COMBAT_ADD_UNIT_)},
        {"29 deletes no unit", unitEvent(_CGXEVT_COMBAT_DELETE_UNIT_)},
        {"30 removes no unit", unitEvent(_CGXEVT_COMBAT_REMOVE_UNIT_)},
        {"26 under a living combat's id makes no second combat", combatEvent(_CGXEVT_COMBAT_CREATE_, kCombatLand, id)},
        {"26 of an unknown kind makes nothing", combatEvent(_CGXEVT_COMBAT_CREATE_, 9, nowhere)},
        {"27 of an unknown combat deletes nothing", combatEvent(_CGXEVT_COMBAT_DELETE_, kCombatLand, nowhere)},
        {"181 of an unknown leader kills nobody",
         [&] {
             // The leader event needs a field the two helpers above do not fill, so it is built on
             // the spot by a lambda that is called at once.
             auto* e = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, id);
             e->GetData()->leader = nowhere;
             return static_cast<CGXEvent*>(e);
         }()},
    };
    for (const Case& k : cases) {
        ProcessLocalEvent(k.event);
        Flush();
        // An assertion is needed here because the lines below read the combat through its pointer.
        // The counts show that nothing was added or removed, and the last check that the unknown
        // id has not come to life.
        ASSERT_TRUE(Alive(id)) << k.what;
        EXPECT_EQ(CProvince::GetProvince(200)->combats->GetSize(), 1) << k.what;
        EXPECT_EQ(c->GetAttacker()->GetUnits()->GetSize(), 1) << k.what;
        EXPECT_EQ(c->GetDefender()->GetUnits()->GetSize(), 1) << k.what;
        EXPECT_FALSE(Alive(DynamicID(nowhere))) << k.what;
    }
}

// ------------------------------------------------------------------ records

class CombatRecord : public Combat {
protected:
    std::string Written(CGXCombat& c)
    {
        CLScript* s = c.GetScript();
        // A fatal assertion cannot be used in a function that returns a value, so a missing script
        // is reported here and an empty text returned.
        EXPECT_NE(s, nullptr);
        return s ? WriteRecord(TOK_COMBAT, s) : std::string();
    }
    int Read(const std::string& text)
    {
        auto parser = OpenRecord(text);
        // The answer tells whether the record was read. It is not 0 even for a record whose combat
        // was then dropped.
        return CGXCombat::ParseCombat(*parser);
    }
    static std::string ReadUserFile(const char* name)
    {
        std::string full;
        if (!GameFileWritePath(name, full))
            return "";
        // The file is read in binary, so two saves can be compared byte for byte.
        std::ifstream in(full, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(CombatRecord, ALandBattleComesBackWithItsUnitsAndMorale)
{
    Field(170);
    CGXLandUnit* x = Army(a, 170, 5000);
    CGXLandUnit* y = Army(b, 170, 4000);
    CGXCombat* c = Start(kCombatLand, 170, {x}, {y});
    ASSERT_NE(c, nullptr);
    // 0.75 and 0.5 differ from the starting 1.0 and from each other, so neither a default nor a
    // swap of the sides could pass. Both are exact in binary.
    c->GetAttacker()->SetCurrentMorale(0.75f);
    c->GetDefender()->SetCurrentMorale(0.5f);
    const DynamicID id = c->GetID();
    const std::string text = Written(*c);
    EXPECT_NE(text.find("defenders"), std::string::npos);
    // The record of a field battle has no entries for a fortress or a siege.
    EXPECT_EQ(text.find("fortress"), std::string::npos);
    EXPECT_EQ(text.find("siege_p"), std::string::npos);
    // The original must go before the record is read, as a second combat is not made under the id
    // of a living one. The armies stay, because the record names them by id.
    CProvince::GetProvince(170)->DeleteCombatList();
    ASSERT_FALSE(Alive(id));
    ASSERT_NE(Read(text), 0);
    auto* back = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, kCombatLand);
    EXPECT_TRUE(back->GetAttacker()->GetUnits()->Contains(x));
    EXPECT_TRUE(back->GetDefender()->GetUnits()->Contains(y));
    EXPECT_FLOAT_EQ(back->GetAttacker()->GetCurrentMorale(), 0.75f);
    EXPECT_FLOAT_EQ(back->GetDefender()->GetCurrentMorale(), 0.5f);
    // Writing the copy again covers the fields that are not compared one by one above.
    EXPECT_EQ(Written(*back), text) << "the record reads back as it was written";
}

TEST_F(CombatRecord, ANavalBattleRoundTrips)
{
    Field(171, kTerrainSea);
    CGXCombat* c = Start(kCombatNaval, 171, {Fleet(a, 171, 12)}, {Fleet(b, 171, 9)});
    ASSERT_NE(c, nullptr);
    const DynamicID id = c->GetID();
    const std::string text = Written(*c);
    // As on land, the first combat has to leave its id free before the record is read.
    CProvince::GetProvince(171)->DeleteCombatList();
    ASSERT_NE(Read(text), 0);
    auto* back = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, kCombatNaval);
    EXPECT_EQ(Written(*back), text);
}

TEST_F(CombatRecord, BadRecordsAreRefusedWithTheirReasonAndEmptiedCombatsAreDropped)
{
    Field(172);
    Field(174);
    CGXLandUnit* y = Army(b, 172, 4000);
    CGXLandUnit* elsewhere = Army(a, 174, 3000);
    // The head is shared by most rows and gives the combat the id 77 that is looked for after each
    // one. The rows on a wrong province or type have heads of their own.
    const std::string head = "combat = { id = { type = 4713 id = 77 } type = land province = 172 ";
    const std::string date = "date = { year = 1500 month = january day = 0 } ";
    const std::string defenders =
        "defenders = { { type = 4712 id = " + std::to_string(y->GetID().number) + " } } ";
    struct Case {
        const char* why;
        std::string text;
        // A refused record raises an error that contains this text. Null stands for a record that
        // is read without complaint, which does not mean that its combat is kept.
        const char* refusal;  // null: read
        bool combat;
    } cases[] = {
        {"three morale numbers", head + date + "morale = { 0.5 0.5 0.5 } }", "morale is no pair of numbers", false},
        {"a morale that is no number", head + date + "morale = { nan 0.5 } " + defenders + "}",
         "morale is no pair of numbers", false},
        {"an unknown key", head + date + "banner = 3 }", "Unexpected field", false},
        {"a list entry that is no id block", head + date + "attackers = { 5 } }", "attackers is no list", false},
        {"a province outside the map", "combat = { id = { type = 4713 id = 78 } type = land province = 2020 }",
         "province out of range", false},
        {"an unknown type", "combat = { id = { type = 4713 id = 79 } type = foo province = 172 }", "unknown type",
         false},
        {"a unit of another province",
         head + date + "attackers = { { type = 4712 id = " + std::to_string(elsewhere->GetID().number) + " } } " +
             defenders + "}",
         "unit of another province", false},
        {"attackers all disbanded: dropped", head + date + "attackers = { { type = 4712 id = 99999 } } " + defenders + "}",
         nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Seen_().clear();
        std::string fatal;
        int read = 0;
        // A refusal comes as an exception. Its text is kept and checked below, so a row that
        // should be read shows any unexpected reason in the failure.
        try {
            read = Read(k.text);
        } catch (const CFatalError& e) {
            fatal = e.what();
        }
        if (k.refusal) {
            // The reason, the statement and the line and file it stands at.
            EXPECT_NE(fatal.find(k.refusal), std::string::npos) << fatal;
            EXPECT_NE(fatal.find("Line = 1 file = "), std::string::npos) << fatal;
        } else {
            EXPECT_EQ(fatal, "");
            EXPECT_NE(read, 0);
        }
        Flush();
        // No row leaves a combat behind, whether its record was refused halfway or read and
        // dropped.
        EXPECT_EQ(Alive(DynamicID(4713, 77)), k.combat);
        // A combat read but dropped is deleted on every machine too.
        int deletes = 0;
        for (const Seen& e : Seen_())
            deletes += e.type == _CGXEVT_COMBAT_DELETE_ && e.network;
        // Just the last row expects a deletion, sent to the other machines: its record was read,
        // but its only attacker does not exist, so one side is empty.
        EXPECT_EQ(deletes, !k.refusal && !k.combat ? 1 : 0);
    }
    // Some of the refused records name these armies. A refusal must not leave them tied to a
    // combat that was never completed.
    EXPECT_FALSE(y->IsInCombat());
    EXPECT_FALSE(elsewhere->IsInCombat());
}

TEST_F(CombatRecord, AnUnknownTypeIsNotWritten)
{
    // No combat has type 9, so there is no script to write, and the caller is told so by null.
    TestCombat odd(9);
    EXPECT_EQ(odd.GetScript(), nullptr);
}

TEST_F(CombatRecord, ACombatThatCannotBeWrittenFailsTheSaveAndKeepsTheOldGame)
{
    Field(173);
    CGXCombat* c = Start(kCombatLand, 173, {Army(a, 173, 5000)}, {Army(b, 173, 4000)});
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(SaveGameFile("combat.eug"));
    const std::string good = ReadUserFile("combat.eug");
    // The first save must really hold a combat. Otherwise the comparison at the end would say
    // little.
    EXPECT_NE(good.find("combat ="), std::string::npos);
    auto* odd = new TestCombat(9, CGXDynamicObject::GetUniqueDynamicID(), CProvince::GetProvince(173));
    // The list takes the combat over, and it is deleted with the others when the fixture clears
    // the province.
    CProvince::GetProvince(173)->combats->Append(odd);  // a type no record knows
    EXPECT_EQ(odd->GetScript(), nullptr);
    // One combat without a script makes the whole save fail, and the earlier file of the same name
    // must stay as it was, byte for byte.
    EXPECT_FALSE(SaveGameFile("combat.eug"));
    EXPECT_EQ(ReadUserFile("combat.eug"), good);
}

}  // namespace
}  // namespace worldtest
