// The fixture world of the map's goldens: the map tools make it at test time
// from tests/map/fixture/layout.txt into a folder of its own, which the file
// lookup reads in front of the data folder (as the user folder). They make
// the lightmaps and the unexplored areas only over the region the goldens
// show, so that the run takes a moment.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mapbuild/WorldMasters.h"

// World pixels [-700, 1700) x [2400, 4200): the wrap, the first columns and
// rows 16 to 29, around both goldens' windows.
inline bool MakeFixtureWorld(const std::string& name, std::string& folder)
{
    folder = (std::filesystem::path(::testing::TempDir()) / name).string();
    std::filesystem::remove_all(folder);
    std::ifstream in(std::string(VT2_TEST_SOURCE_DIR) + "/fixture/layout.txt", std::ios::binary);
    std::stringstream layout;
    layout << in.rdbuf();
    std::string error;
    if (!in || !mapbuild::BuildFixtureWorld(layout.str(), "layout.txt", folder, -700, 2400, 1700, 4200, error)) {
        std::fprintf(stderr, "the fixture world: %s\n", in ? error.c_str() : "tests/map/fixture/layout.txt is missing");
        return false;
    }
    return true;
}
