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
#include <sys/stat.h>
#include <string>
#include <vector>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzCommon.h"
#include "ScriptWalker.h"
#include "Elements/GamePaths.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserSeams.h"
#include "foundation/Script.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Client.h"
#include "session/Game.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "session/PlayerStandIns.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Stability.h"
#include "world/TechnologySet.h"

namespace {

CGXTechGroups* g_groups = nullptr;
CList<CGXID> g_history;
CList<CGXID> g_sleeping;

int ReadAny(CGXParser& p) { return vt2fuzz::ReadAnyBlock(p); }
int ReadNumbered(CGXParser& p, int) { return vt2fuzz::ReadAnyBlock(p); }

// Only the country record is the real reader; every other top-level block
// is stepped over.
void InstallReaders()
{
    gParserSeams.MusicUpdate = [] {};
    gParserSeams.NetworkReceiveTick = [] {};
    gParserSeams.AdvanceLoadingBar = [] {};
    gParserSeams.ReadCountry = CGXCountry::ReadRecord;
    gParserSeams.ReadProvince = ReadNumbered;
    gParserSeams.ReadGlobalData = ReadAny;
    gParserSeams.ReadEYR = ReadAny;
    gParserSeams.ReadInterface = ReadAny;
    gParserSeams.ReadMecenat = ReadAny;
    gParserSeams.ReadHeader = ReadAny;
    gParserSeams.ReadCOT = ReadAny;
    gParserSeams.ParseCombat = [](CGXParser& p) { return vt2fuzz::ReadAnyBlock(p) == 0 ? 1 : 0; };
    gParserSeams.ReadEventDatabase = [](const char*) {};
    gParserSeams.EventHistoryList = [] { return &g_history; };
    gParserSeams.SleepingEventList = [] { return &g_sleeping; };
    gParserSeams.ReadMission = [](CGXParser& p, int id) {
        return id == 0 ? CGXParserSeams::kNoSuchCountry : vt2fuzz::ReadAnyBlock(p);
    };
}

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
    g_history.RemoveAll();
    g_sleeping.RemoveAll();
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


// Every country loads the shield palettes at construction. They are made by
// the data build, not kept in the source tree, so the fuzzer writes grey
// stand-ins of the same shape (8-bit, 256 entries) into its own folder.
void WritePalettes()
{
    std::string dir = vt2fuzz::Folder() + "GFX";
    mkdir(dir.c_str(), 0755);
    dir += "/palette";
    mkdir(dir.c_str(), 0755);
    std::vector<uint8_t> bmp(14 + 40 + 1024 + 4, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 1);  // width
    put32(22, 1);  // height
    bmp[26] = 1;   // planes
    bmp[28] = 8;   // bits per pixel
    put32(46, 256);
    for (int i = 0; i < 256; ++i)
        bmp[54 + 4 * i] = bmp[55 + 4 * i] = bmp[56 + 4 * i] = static_cast<uint8_t>(i);
    for (const char* name : {"shield palette.bmp", "crest_palette.bmp", "yellow_red_p.bmp"})
        vt2fuzz::WriteInput((std::string("GFX/palette/") + name).c_str(), bmp.data(), bmp.size());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    WritePalettes();
    // The shipped tables from the source tree, the inputs from the private
    // folder, which is looked up first.
    SetGameFoldersForTest(VT2_FUZZ_DATA_DIR, vt2fuzz::Folder().c_str());
    TextStrings.Init(GXLANGUAGE_0);
    CCountryDB::Init();
    auto* settings = new CSettings;
    gpSettings = settings;
    settings->InitSettings();
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    gpClient = new CGXClient;
    InitTimer(15);
    gpTimer->SetDate(CDate(0, 0, 1492));
    ClearCountryControl();
    CGXReligion::InitReligionDB();
    CGXStability::ReadDB();
    g_groups = new CGXTechGroups;
    g_groups->Init();
    CGameMapProvince::EnsureProvinces();
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
        CGameMapProvince::Province[i].id = i;
    InstallReaders();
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
