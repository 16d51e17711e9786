// The master pictures read from BMP files, for maps drawn by hand: the
// one-bit border picture, the 8-bit relief pictures at scales 1, 2 and 4 and
// the 8-bit border-marking picture. Each must have exactly the size of the
// world at its scale; anything else is an error naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapbuild/MapBuild.h"

namespace mapbuild {

struct MasterFiles {
    std::string border;    // 1 bit per pixel, 18944 x 7296; palette index 1 is a border
    std::string relief[3]; // 8 bits per pixel at scales 1, 2 and 4; the index is the brightness
    std::string marks;     // 8 bits per pixel, 18944 x 7296; the index is the mark (0, 1 or 2)
};

// One picture: the border bits in the layout of MasterPictures::border, or
// the 8-bit samples of a picture of the world at `scale`, row-major.
bool LoadBorderBmp(const std::string& path, std::vector<uint8_t>& border, std::string& error);
bool LoadSampleBmp(const std::string& path, int scale, std::vector<uint8_t>& samples, std::string& error);

// Reads all five pictures into `out`. Answers false with the reason and
// leaves `out` untouched when any of them is missing, short or of the
// wrong kind or size.
bool LoadMasterPictures(const MasterFiles& files, MasterPictures& out, std::string& error);

}  // namespace mapbuild
