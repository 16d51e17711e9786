// vt2_worldgen <data folder>: writes the sample world into the data folder.
#include <cstdio>
#include <string>

#include "worldgen/WorldLayout.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    worldgen::WorldLayout world;
    std::string error;
    if (!worldgen::WriteWorld(world, argv[1], error) || !worldgen::WriteMapPictures(world, argv[1], error)) {
        std::fprintf(stderr, "vt2_worldgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
