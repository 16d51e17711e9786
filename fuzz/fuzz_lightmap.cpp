// The block decoder over arbitrary one-block lightmaps: every block of the
// table points at the fuzzer's bytes, which are decoded, painted with their
// edge values and picked at every pixel with and without the owner-border
// mode. Nothing may read outside the block data or write outside the
// painted block; a code that does not fit decodes as province 0.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCommon.h"
#include "sprites/GameMapBase.h"
#include "map/MapCodec.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

CGameMapCodec* gCodec = nullptr;
uint16_t gPixels[32 * 32];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    CGameMap::Init();
    // A few provinces with neighbour lists, so that relative codes resolve.
    for (int id = 1; id <= 8; ++id)
        for (int k = 1; k <= 6; ++k)
            CProvince::GetProvince(id)->AddNeighbor(Adjacent{(id + k) % 2019 + 1, 0, 0});
    gCodec = new CGameMapCodec;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: the zoom level and the owner-border mode bit.
    const int zoom = data[0] % 3;
    CGameMapBase::MapMode.flags = (data[0] & 0x80) ? 0x4000 : 0;
    const int step = 1 << zoom;
    const int blocks = (592 >> zoom) * ((228 + step - 1) / step);
    std::vector<unsigned char> file(static_cast<size_t>(3 * blocks), 0);  // every block at offset 0
    const uint32_t length = static_cast<uint32_t>(size - 1);
    for (int k = 0; k < 4; ++k)
        file.push_back(static_cast<unsigned char>(length >> (8 * k)));
    file.insert(file.end(), data + 1, data + size);
    CGameMapCodec::LoadLevel(zoom, file.data(), file.size(), "fuzz lightmap");
    gCodec->decodeStale = 1;
    const int side = 32 << zoom;
    for (int y = 1; y < side; y += step)
        for (int x = -step; x < side; x += step) {
            const int id = gCodec->GetId(CPoint(x, y), zoom);
            if (id < 0 || id > 0x7FFF)
                __builtin_trap();
        }
    // Paint the block the way the map does: edges first, then the block.
    CGameMapCodec::DecompressBlock(side, side, zoom);
    CGameMapCodec::BottomRightDraw(0, 0, 5);
    CGameMapCodec::DecompressBlock(0, side, zoom);
    CGameMapCodec::TopDraw(0, 0, 5);
    CGameMapCodec::DecompressBlock(side, 0, zoom);
    CGameMapCodec::LeftDraw(0, 0, 5);
    CGameMapCodec::DecompressBlock(0, 0, zoom);
    CGameMapCodec::SetDestination(reinterpret_cast<unsigned char*>(gPixels), 64);
    if (data[0] & 0x40)
        CGameMapCodec::BlockDraw(0, 0, 5);
    else
        CGameMapCodec::BlockDrawClear(0, 0, 5);
    CGameMapCodec::DecompressBlock(18944, 7295, zoom);
    CGameMapCodec::BlockId(0, 0, 5);
    if (CGameMapCodec::IdCount() < 1 || CGameMapCodec::IdCount() > CGameMapCodec::kMaxIds ||
        CGameMapCodec::LeafCount() > CGameMapCodec::kMaxLeaves)
        __builtin_trap();
    return 0;
}
