// The name tables over arbitrary bytes: the colony names (tag, name and a
// province, region or "any") and the army and navy names the unit server
// reads at start-up.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "military/ColonyNames.h"
#include "military/UnitServer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    std::filesystem::create_directories(vt2fuzz::Folder() + "DB");
    vt2fuzz::WriteInput("DB/navynames.csv", nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the table; the rest is its file.
    try {
        if (data[0] & 1) {
            vt2fuzz::WriteInput("DB/armynames.csv", data + 1, size - 1);
            CGXUnitServer::ParseUnitNames();
            CGXUnitServer::FreeUnitNames();
        } else {
            vt2fuzz::WriteInput("fuzz.csv", data + 1, size - 1);
            CGXColonyNames::ParseCityNames("fuzz.csv");
            CGXColonyNames::FreeCityNames();
        }
    } catch (const CFatalError&) {
        // A broken table ends in the game's fatal error, as it must.
    }
    return 0;
}
