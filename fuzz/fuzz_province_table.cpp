// The province table reader over arbitrary bytes, with a sound goods table,
// adjacency table and city picture layout around it: a bad table ends in the
// game's fatal error, never in a crash, a leak or a read past a slot.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

void WriteText(const char* name, const std::string& text)
{
    vt2fuzz::WriteInput(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    for (const char* dir : {"DB", "Map", "GFX/Interface/PIW"})
        std::filesystem::create_directories(vt2fuzz::Folder() + dir);
    std::string goods = "Goods;Price;A;B;Slaves\r\n";
    for (const char* key : {"NOTHING", "CLO", "GOLD", "COT", "FISH", "FURS", "GRAI", "IVOR", "METAL", "MINERAL",
                            "ORIENT", "NAVS", "SALT", "SLAV", "SPIC", "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE"})
        goods += std::string(key) + ";5;0;0;0\r\n";
    WriteText("DB/goods.csv", goods);
    WriteText("GFX/Interface/PIW/town.txt", "church = { x = 1 y = 2 }\ntree3 = { x = 4 y = 5 }\n");
    // Provinces 1 and 2 are neighbours; every other list is empty.
    std::string adjacency;
    auto word = [&adjacency](int32_t v) {
        for (int k = 0; k < 4; ++k)
            adjacency.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    };
    word(0);
    word(0);
    for (int p = 2; p <= 2020; ++p)
        word(p == 2 ? 1 : 2);
    word(2);
    word(0);
    word(0);
    word(1);
    word(0);
    word(0);
    WriteText("Map/adjacent.tbl", adjacency);
    WriteText("Map/adj-defs.csv", "h\r\n1;2;river;1\r\n-1\r\n");
    WriteText("DB/straits.csv", "10;10\r\n-1;-1\r\n");
    CGameMap::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("DB/province.csv", data, size);
    try {
        CGameMapProvince::InitProvinces();
    } catch (const CFatalError&) {
        // A broken table stops the loading, as it must.
    }
    CGameMapProvince::ShutDownProvinces();
    return 0;
}
