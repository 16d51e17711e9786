// The event files over arbitrary text: event = { ... } blocks with their
// triggers, actions and commands, and include lines (the input may include
// itself; the reader's depth limit stops it), read by the event server into
// a small world: the country table, texts and rule tables of the shipped
// data, a clock and the four countries of the sample scenario. A bad file
// ends in the game's fatal error, the expected outcome for bad input; either
// way the server and every event it read are deleted, so every input starts
// from the same world.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzCommon.h"
#include "events/GameEventServer.h"
#include "foundation/Fatal.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Global.h"
#include "world/Province.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    std::filesystem::create_directories(vt2fuzz::Folder() + "DB");
    gpTimer->SetDate(CDate(0, 0, 1492));
    CGameMapProvince::EnsureProvinces();
    for (int i = 0; i < CGameMapProvince::kProvinces; ++i)
        CGameMapProvince::Province[i].id = i;
    CGXCountry::InitCountryArray();
    for (const char* tag : {"SPA", "POR", "ENG", "FRA"})
        CGXCountry::ConstructCountry(CCountryDB::TagToID(tag));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("DB/fuzz_events.txt", data, size);
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    auto* server = new CGXGameEventServer;
    gpEventServer = server;
    try {
        server->ReadDatabase("DB/fuzz_events.txt");
    } catch (const CFatalError&) {
    }
    gpEventServer = nullptr;
    delete server;
    gEventScheduler.Erase();
    CIdentity::TotalCleanup();
    return 0;
}
