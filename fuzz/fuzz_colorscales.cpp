// The colour-ramp table over arbitrary text: it is refused whole with an
// error naming the file and line, or read whole; the ramps it gives then
// fill the colour table without writing outside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "map/GameMap.h"
#include "map/MapColors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    std::filesystem::create_directories(vt2fuzz::Folder() + "Map");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("Map/colorscales.csv", data, size);
    ColorSet set;
    try {
        CGameMapCreate::BuildShades("palette.act", &set);
    } catch (const CFatalError&) {
        return 0;  // refused as a whole, as it must be
    }
    CGameMapView::control = set;
    CGameMapView::RecalcColors();
    return 0;
}
