// The country record over arbitrary text: "country = { tag = ... }" blocks
// with every nested block the record holds (policy, culture, ledger, losses,
// religion, rulers and their tables, diplomacy, settlements, loans,
// technology, missions, dates by country), read into a small world: the
// country table, texts and rule tables of the shipped data, the province
// array, a clock and the four countries of the sample scenario. A bad record
// ends in the game's fatal error, the expected outcome for bad input; either
// way the world is torn down as a game's end does it, so every input starts
// from the same world.
//
// A record that reads is written back and read again into a fresh world: a
// record the game wrote must read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzCommon.h"
#include "ScriptWalker.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

CGXTechGroups* g_groups = nullptr;

// The sample scenario's countries, which records may name (relations,
// loans, dates by country, mission alliances).
void BuildWorld()
{
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    CGXCountry::InitCountryArray();
    for (const char* tag : {"SPA", "POR", "ENG", "FRA"})
        CGXCountry::ConstructCountry(CCountryDB::TagToID(tag));
}

void TearDownWorld()
{
    for (CGXCountry*& c : CGXCountry::_pCountry) {
        CGXCountry* country = c;
        c = nullptr;
        delete country;
    }
    gpPlayer = nullptr;
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
        CProvince& p = CGameMapProvince::Province[i];
        p.owner = nullptr;
        p.controller = nullptr;
        p.city = nullptr;
        p.tradingPost = nullptr;
        p.hasCity = 0;
        p.isCapital = 0;
        p.isColony = 0;
        p.discovered = 0;
        std::memset(p.discoveredBy, 0, sizeof p.discoveredBy);
    }
    // The events the records scheduled (works finishing, monarchs arriving).
    gEventScheduler.Erase();
    vt2fuzz::EventHistory().RemoveAll();
    vt2fuzz::SleepingEvents().RemoveAll();
    CLScript::Cleanup();
    CIdentity::TotalCleanup();
}

// Reads the file as a scenario; true when it read without a fatal error.
bool Read(const char* name)
{
    try {
        CGXParser parser(name, "r");
        parser.Parse();
    } catch (const CFatalError&) {
        return false;
    }
    return true;
}

// Writes the record of every country, as a save does.
void WriteBack(const char* name)
{
    CGXParser writer(name, "w");
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        CLSymbol* record = new CLSymbol(TOK_COUNTRY, c->GetScript());
        record->AddRef();
        if (record->Write(writer, 0) != 0)
            __builtin_trap();
        CLScript::Release(record);
    }
}


} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    gpTimer->SetDate(CDate(0, 0, 1492));
    g_groups = new CGXTechGroups;
    g_groups->Init();
    CGameMapProvince::EnsureProvinces();
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
        CGameMapProvince::Province[i].id = i;
    // Only the country record is the real reader.
    vt2fuzz::StepOverTopLevelObjects();
    gParserHooks.ReadCountry = CGXCountry::ReadRecord;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    BuildWorld();
    const bool read = Read("fuzz.txt");
    if (read)
        WriteBack("fuzz_out.txt");
    TearDownWorld();
    if (read) {
        BuildWorld();
        if (!Read("fuzz_out.txt"))
            __builtin_trap();
        TearDownWorld();
    }
    return 0;
}
