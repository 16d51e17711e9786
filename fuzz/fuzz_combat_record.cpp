// The "combat" record of a saved game over arbitrary text, read on the host
// into a small world: two countries at war, a fortified city, armies in the
// city's and a field province, fleets at sea, the combat tables of the
// shipped data, the combat, leader and basic servers and the game's event
// routing. The units carry the ids 4712/9001..9006, which records may name.
//
// Every combat a record made is written back and read again into a fresh
// world: the writer never writes a record its reader refuses. The world is
// torn down after each input as a game's end does it, so every input starts
// from the same one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../tests/military/UnitMaker.h"
#include "FuzzCommon.h"
#include "ScriptWalker.h"
#include "foundation/CombatTables.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/Server.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

namespace {

constexpr int kA = 5, kB = 6;                    // A fights B
constexpr int kCity = 20, kField = 170, kSea = 171;  // B's fortified city, open land, a sea zone

std::vector<CGXUnit*> g_units;

CProvince& P(int id) { return *CProvince::GetProvince(id); }

void Unit(CGXUnit* u, CGXCountry* owner)
{
    u->SetCountry(owner);
    g_units.push_back(u);
}

void BuildWorld()
{
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    gpTimer->SetDate(CDate(0, 0, 1600));
    GameRandom().Seed(1);
    CGXCountry* a = CGXCountry::_pCountry[kA] = new CGXCountry(kA);
    CGXCountry* b = CGXCountry::_pCountry[kB] = new CGXCountry(kB);
    a->m_pDiplomacy->relation[kB].atWar = 1;
    b->m_pDiplomacy->relation[kA].atWar = 1;
    for (int id : {kCity, kField})
        P(id).terrain = 0;
    P(kSea).terrain = 5;
    P(kCity).SetOwner(b);
    P(kCity).InitController(b);
    auto* city = new CGXCity;
    city->SetPopulation(20000.0f);
    city->SetInProvince(kCity);
    city->fortress.SetLevel(2.0f);
    b->m_cities.Append(city);
    uint32_t number = 9000;
    Unit(MakeArmy(a, kCity, ++number, 12000.0f, 0.0f, 0.0f, false), a);
    Unit(MakeArmy(a, kField, ++number, 5000.0f, 1000.0f, 10.0f, false), a);
    Unit(MakeArmy(b, kField, ++number, 4000.0f, 0.0f, 0.0f, false), b);
    Unit(MakeFleet(a, kSea, ++number, 12.0f, 0.0f, 0.0f, false), a);
    Unit(MakeFleet(b, kSea, ++number, 9.0f, 0.0f, 0.0f, false), b);
    Unit(MakeArmy(b, kCity, ++number, 3000.0f, 0.0f, 0.0f, false), b);
}

void TearDownWorld()
{
    gEventScheduler.Erase();
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
        CProvince& p = P(id);
        p.DeleteCombatList();
        if (p.units)
            p.units->RemoveAll();
    }
    // The garrisons the sieges raised went with their combats; what the
    // combats scheduled goes now.
    gEventScheduler.Erase();
    for (CGXUnit* u : g_units)
        delete u;
    g_units.clear();
    for (CGXCountry*& c : CGXCountry::_pCountry) {
        delete c;  // with its cities
        c = nullptr;
    }
    for (int id : {kCity, kField, kSea}) {
        CProvince& p = P(id);
        p.owner = p.controller = nullptr;
        p.city = nullptr;
        p.hasCity = 0;
        p.terrain = 0;
    }
    vt2fuzz::EventHistory().RemoveAll();
    vt2fuzz::SleepingEvents().RemoveAll();
    CLScript::Cleanup();
    CIdentity::TotalCleanup();
}

// Reads every top-level record of the file; false when one failed or the
// game's fatal error ended the read.
bool Read(const char* name)
{
    try {
        CGXParser parser(name, "r");
        for (;;) {
            const int r = parser.ParseTopLevelObj();
            if (r == -1)
                break;
            if (r == -2)
                return false;
        }
        gEventScheduler.ProcessAll();
    } catch (const CFatalError&) {
        return false;
    }
    return true;
}

// Writes the record of every running combat, as a save does; the number
// written.
int WriteBack(const char* name)
{
    int written = 0;
    CGXParser writer(name, "w");
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
        CProvince& p = P(id);
        if (!p.combats)
            continue;
        for (CGXCombat* c : *p.combats) {
            CLScript* tree = c ? c->GetScript() : nullptr;
            if (!tree)
                continue;  // a combat the writer refuses fails the save: allowed
            auto* record = new CLSymbol(TOK_COMBAT, tree);
            record->AddRef();
            if (record->Write(writer, 0) != 0)
                __builtin_trap();
            CLScript::Release(record);
            ++written;
        }
    }
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    CGameMapProvince::EnsureProvinces();
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
        CGameMapProvince::Province[i].id = i;
    InstallEventRouting();
    InstallProvinceReaders();
    CGXCountry::InstallLookup();
    InitDataBase();
    gGlobal.m_pLeaderServer = new CGXLeaderServer;
    InstallLeaderServerHooks();
    gGlobal.m_pCombatServer = new CGXCombatServer;
    new CGXServer;
    SessionHooks::SetServerLookup([]() -> CGXStaticObject* { return gpServer; });
    // Only the combat record is the real reader.
    vt2fuzz::StepOverTopLevelObjects();
    gParserHooks.ParseCombat = CGXCombat::ParseCombat;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    BuildWorld();
    int written = 0;
    if (Read("fuzz.txt"))
        written = WriteBack("fuzz_out.txt");
    TearDownWorld();
    if (written > 0) {
        BuildWorld();
        if (!Read("fuzz_out.txt"))
            __builtin_trap();
        TearDownWorld();
    }
    return 0;
}
