// vt2_mapgen <folder> [<border> <relief 1> <relief 2> <relief 4> <marks>]:
// makes the world's map files ("Map/id.tbl", boundbox, adjacent,
// idgrid, the three lightmaps and incgrid) below the folder, from the globe
// world's layout (the coastlines and tables of data/geo) and the province
// table, crossings, straits, city picture layouts and map pictures it
// writes there first (vt2_worldgen's files); it fails when the map's
// neighbours are not the layout's. The master pictures are drawn from
// the layout, or read from the five BMP files when they are given.
#include <cstdio>
#include <string>

#include "mapbuild/MasterBmp.h"
#include "mapbuild/WorldMasters.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 7) {
        std::fprintf(stderr, "usage: %s <output folder> [<border.bmp> <relief1.bmp> <relief2.bmp> <relief4.bmp> <marks.bmp>]\n",
                     argv[0]);
        return 2;
    }
    std::string error;
    const auto globe = worldgen::WorldLayout::FromGlobe(VT2_GEO_DIR, error);
    if (!globe) {
        std::fprintf(stderr, "vt2_mapgen: %s\n", error.c_str());
        return 1;
    }
    const worldgen::WorldLayout& world = *globe;
    bool ok = worldgen::WriteWorld(world, argv[1], error) && worldgen::WriteMapPictures(world, argv[1], error);
    if (ok && argc == 7) {
        const mapbuild::MasterFiles files{argv[2], {argv[3], argv[4], argv[5]}, argv[6]};
        mapbuild::MasterPictures pictures;
        ok = mapbuild::LoadMasterPictures(files, pictures, error) &&
             mapbuild::BuildWorldMap(world, argv[1], std::move(pictures), error);
    } else if (ok) {
        ok = mapbuild::BuildWorldMap(world, argv[1], error);
    }
    if (!ok) {
        std::fprintf(stderr, "vt2_mapgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
