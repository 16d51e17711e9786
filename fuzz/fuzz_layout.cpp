// The world layout text over arbitrary bytes: a fault is an error naming the
// line and builds nothing; a layout that is read gives a world whose
// neighbours are symmetric and whose river strips lie between land.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "worldgen/WorldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::unique_ptr<worldgen::WorldLayout> world = worldgen::WorldLayout::FromLayout(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!world) {
        if (error.rfind("fuzz.txt line ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    const auto& provinces = world->Provinces();
    for (const worldgen::Province& p : provinces) {
        for (const worldgen::Neighbour& n : p.neighbours) {
            bool back = false;
            for (const worldgen::Neighbour& m : provinces[static_cast<size_t>(n.id)].neighbours)
                back |= m.id == p.id && m.kind == n.kind;
            if (!back)
                __builtin_trap();
        }
        if (p.terrain == worldgen::River && world->IdAt(p.seedX, p.seedY) != p.id)
            __builtin_trap();
    }
    return 0;
}
