// Draws the single-path pictures of the icon set (data/icons) into the data
// build's pictures. The icons are SVG files of one <path> on a 512 x 512
// view box, filled by the non-zero rule; the path's commands are M L H V C S
// Q T A Z in both cases. The rasteriser is the project's own so that the
// pictures come out the same, bit for bit, on every build and every machine
// with the same compiler: curves are cut into a fixed number of straight
// pieces and the cover of a pixel is counted on a fixed grid of samples.
#pragma once

#include <string>
#include <vector>

namespace vectorart {

struct Point {
    double x, y;
};

// The closed outlines of a path, in view-box units. Throws std::runtime_error
// naming the offset of a command it cannot read.
std::vector<std::vector<Point>> ParsePath(const std::string& d);

// How much of each pixel of a size x size picture the outlines cover, 0 to 1,
// top row first, after scaling the 512-unit view box to the picture less a
// margin of `margin` pixels on each side.
std::vector<double> Cover(const std::vector<std::vector<Point>>& outlines, int size, double margin);

// The path of an icon file: the d attribute of its one <path>. Throws
// std::runtime_error naming the file when it cannot be read or has no path.
std::string ReadIconPath(const std::string& file);

}  // namespace vectorart
