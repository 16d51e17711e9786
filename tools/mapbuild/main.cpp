// vt2_mapgen <folder>: makes the sample world's map files ("Map/id.tbl",
// boundbox, idgrid, the three lightmaps and incgrid) below the folder, from
// the layout and the province table it writes there first.
#include <cstdio>
#include <string>

#include "mapbuild/WorldMasters.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    worldgen::WorldLayout world;
    std::string error;
    if (!worldgen::WriteWorld(world, argv[1], error) || !mapbuild::BuildWorldMap(world, argv[1], error)) {
        std::fprintf(stderr, "vt2_mapgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
