// vt2_worldgen <data folder> [<geo folder>]: writes the world over the real
// globe into the data folder, from the coastlines and tables of the geo
// folder (data/geo of the sources by default).
#include <cstdio>
#include <string>

#include "worldgen/WorldLayout.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> [<geo folder>]\n", argv[0]);
        return 2;
    }
    std::string error;
    const auto world = worldgen::WorldLayout::FromGlobe(argc == 3 ? argv[2] : VT2_GEO_DIR, error);
    if (!world || !worldgen::WriteWorld(*world, argv[1], error) || !worldgen::WriteMapPictures(*world, argv[1], error)) {
        std::fprintf(stderr, "vt2_worldgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
