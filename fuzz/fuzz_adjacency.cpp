// The adjacency table loader over arbitrary bytes: the table is refused
// whole or loaded whole, whatever its size, index words and records.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "windows/Player.h"
#include "world/Province.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    std::filesystem::create_directories(vt2fuzz::Folder() + "Map");
    CGameMap::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte marks some provinces as river strips, which decides
    // where the counted neighbours end.
    for (int id = 0; id < 2024; ++id)
        CProvince::GetProvince(id)->terrain = (id % 7 == data[0] % 7) ? kTerrainRiver : kTerrainPlains;
    vt2fuzz::WriteInput("Map/adjacent.tbl", data + 1, size - 1);
    try {
        CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl");
        for (int id = 1; id <= 2019; ++id) {
            const CProvince& p = *CProvince::GetProvince(id);
            if (p.neighborCount < 0 || p.neighborCount > p.neighborTotal)
                __builtin_trap();
            p.IsClose(1);
            p.IsIsland();
        }
    } catch (const CFatalError&) {
        // Refused as a whole, as it must be.
    }
    return 0;
}
