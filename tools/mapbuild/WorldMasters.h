// The sample world's master pictures and province facts for the map tools,
// drawn in memory from the one layout so that the map agrees with the tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapbuild/MapBuild.h"
#include "worldgen/WorldLayout.h"

namespace mapbuild {

// The border picture (the layout's one-pixel borders), the relief (on the
// globe the shaded height field of worldgen::Relief; on the grid world flat
// sea, gentle hills on land, higher ones on mountains) and the border marks
// (1 on every border pixel). The marks keep their own copy of the borders, since
// the fill consumes the border picture.
MasterPictures WorldMasters(const worldgen::WorldLayout& world);

// Terrain as the province table gives it (lakes are sea) and the neighbour
// lists in the order of "Map/adjacent.tbl".
std::vector<ProvinceFacts> WorldFacts(const worldgen::WorldLayout& world);

// Runs the whole map build into `folder`, reading the seeds from the
// province table already written there. Answers false with the reason.
bool BuildWorldMap(const worldgen::WorldLayout& world, const std::string& folder, std::string& error);
// The same from master pictures drawn elsewhere (read from BMP files).
bool BuildWorldMap(const worldgen::WorldLayout& world, const std::string& folder, MasterPictures pictures,
                   std::string& error);

// A fixture world for tests: the sample world with the terrain of the layout
// text `layout` (named `name` in messages; see WorldLayout::FromLayout),
// its tables and map files written into `folder`, the lightmaps and the
// unexplored areas made only over the world pixels [left, right) x
// [top, bottom) (left may be negative, across the wrap).
bool BuildFixtureWorld(const std::string& layout, const std::string& name, const std::string& folder, int left,
                       int top, int right, int bottom, std::string& error);

}  // namespace mapbuild
