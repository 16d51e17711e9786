// Combats on the host, on the benchmarks' country world (countries at war in
// pairs):
// - one game day of 50 running land battles, two 20000-man armies each: the
//   phase step of every battle; goal under 0.1 ms (a ninth of the 0.9 ms a
//   game day may take at 1100 game days a second);
// - one battle of two 20000-man armies fought to its result;
// - NewUnitArrived of 500 armies, each alone in a province of its own
//   country (the server's walk through combats, opponents and control).
// Reports only.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountriesWorld.h"
#include "foundation/CombatTables.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/LandUnit.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "world/Global.h"
#include "world/LeaderServer.h"
#include "world/TechnologySet.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using benchworld::kCountries;
using benchworld::World;

constexpr int kBattles = 50;
constexpr float kMen = 20000.0f;

World& TheWorld()
{
    static World world("vt2_bench_combat");
    static bool ready = [] {
        // The identity registry of a started game.
        CGXID none = NOID;
        CIdentity::TotalInit(none);
        InstallEventRouting();
        InstallProvinceReaders();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        InitDataBase();
        // The technology tables give the armies their fire and shock.
        gGlobal.CGXTechGroups::Init();
        for (int c = 1; c <= kCountries; ++c)
            CGXCountry::_pCountry[c]->GetLandTech().level = 20;
        gGlobal.m_pLeaderServer = new CGXLeaderServer;
        InstallLeaderServerHooks();
        gGlobal.m_pCombatServer = new CGXCombatServer;
        // Country 2k-1 fights country 2k.
        for (int c = 1; c + 1 <= kCountries; c += 2) {
            CGXCountry::_pCountry[c]->m_pDiplomacy->relation[c + 1].atWar = 1;
            CGXCountry::_pCountry[c + 1]->m_pDiplomacy->relation[c].atWar = 1;
        }
        return true;
    }();
    (void)ready;
    return world;
}

CGXLandUnit* NewArmy(CGXCountry* owner, int province, float men)
{
    auto* a = new CGXLandUnit(owner);
    a->Create();
    a->SetNotUnderDevelopment();
    a->SetTroops(men * 0.8f, men * 0.15f, men * 0.05f / 100.0f);
    a->SetMorale(owner->GetLandMorale() > 0.0f ? owner->GetLandMorale() : 2.0f);
    a->SetInProvince(province);
    owner->m_units.Append(a);
    return a;
}

// A land province of an odd country without a fortress, the next after `from`.
int NextBattlefield(int from)
{
    for (int id = from + 1; id < CGameMapProvince::kSaved; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (!p->IsLand() || !p->owner || p->GetFortressLevel() > 0 || p->HasCombat() || p->AreUnitsInProvince())
            continue;
        const int c = p->owner->GetCountryID();
        if (c % 2 == 1 && c + 1 <= kCountries)
            return id;
    }
    return 0;
}

struct Battle {
    int province = 0;
    CGXLandUnit* attacker = nullptr;
    CGXLandUnit* defender = nullptr;
    CGXID combat;
};

// Sets up a battle: the defender stands, the attacker arrives.
Battle StartBattle(int province)
{
    Battle b;
    b.province = province;
    CProvince* p = CProvince::GetProvince(province);
    CGXCountry* home = p->owner;
    CGXCountry* enemy = CGXCountry::_pCountry[home->GetCountryID() + 1];
    b.defender = NewArmy(home, province, kMen);
    b.attacker = NewArmy(enemy, province, kMen);
    CGXCombatServer::NewUnitArrived(b.attacker, province);
    if (CGXCombat* c = b.attacker->GetBattle())
        b.combat = c->GetID();
    return b;
}

void EndBattle(Battle& b)
{
    gEventScheduler.Erase();
    CProvince* p = CProvince::GetProvince(b.province);
    p->DeleteCombatList();
    for (CGXLandUnit* a : {b.attacker, b.defender}) {
        if (!a || CGXDynamicObject::GetObjectFromID(DynamicID(a->GetID())) != a)
            continue;
        if (CGXCountry* c = a->GetCountry())
            c->m_units.Remove(a);
        if (CGXUnitList* l = a->GetProvinceUnitList())
            l->Remove(a);
        delete a;
    }
    b = Battle{};
}

CGXCombat* CombatOf(const CGXID& id) { return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }

// The host's phase step, as the scheduled event 31 runs it.
void PhaseStep(CGXCombat* c)
{
    CGXCombatEvent e(_CGXEVT_COMBAT_PHASE_, c->GetID());
    e.GetData()->combatType = c->type;
    e.GetData()->combat = c->GetID();
    e.GetData()->date = CGXGame::GetCurrentDate();
    c->Update(&e);
}

void BM_GameDayOf50Battles(benchmark::State& state)
{
    TheWorld();
    GameRandom().Seed(7);
    std::vector<Battle> battles;
    int at = 0;
    for (int i = 0; i < kBattles; ++i) {
        at = NextBattlefield(at);
        if (!at)
            break;
        battles.push_back(StartBattle(at));
    }
    int days = 0;
    for (auto _ : state) {
        for (Battle& b : battles) {
            CGXCombat* c = CombatOf(b.combat);
            if (!c || c->IsEnded())
                continue;
            PhaseStep(c);
        }
        // The phase events each step schedules are the clock's business.
        gEventScheduler.Erase();
        if (++days % 20 == 0) {
            // Keep every battle running: armies back to strength.
            state.PauseTiming();
            for (Battle& b : battles) {
                const int province = b.province;
                EndBattle(b);
                b = StartBattle(province);
            }
            state.ResumeTiming();
        }
    }
    for (Battle& b : battles)
        EndBattle(b);
    state.counters["battles"] = static_cast<double>(battles.size());
}
// Bounded: every rebuild of the armies leaves pictures behind in the
// display list.
BENCHMARK(BM_GameDayOf50Battles)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_BattleToItsResult(benchmark::State& state)
{
    TheWorld();
    GameRandom().Seed(11);
    const int province = NextBattlefield(0);
    int days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Battle b = StartBattle(province);
        state.ResumeTiming();
        for (int day = 0; day < 2000; ++day) {
            CGXCombat* c = CombatOf(b.combat);
            if (!c || c->IsEnded())
                break;
            PhaseStep(c);
            gEventScheduler.ProcessAll();
            ++days;
        }
        state.PauseTiming();
        EndBattle(b);
        state.ResumeTiming();
    }
    state.counters["days"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleToItsResult)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_NewUnitArrivedOf500(benchmark::State& state)
{
    TheWorld();
    std::vector<CGXLandUnit*> armies;
    for (int id = 1; id < CGameMapProvince::kSaved && static_cast<int>(armies.size()) < 500; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (p->IsLand() && p->owner && !p->AreUnitsInProvince())
            armies.push_back(NewArmy(p->owner, id, 5000.0f));
    }
    for (auto _ : state)
        for (CGXLandUnit* a : armies)
            CGXCombatServer::NewUnitArrived(a, a->GetLocation());
    for (CGXLandUnit* a : armies) {
        a->GetCountry()->m_units.Remove(a);
        if (CGXUnitList* l = a->GetProvinceUnitList())
            l->Remove(a);
        delete a;
    }
    state.counters["armies"] = static_cast<double>(armies.size());
}
BENCHMARK(BM_NewUnitArrivedOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
