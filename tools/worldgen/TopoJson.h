// A reader of the TopoJSON coastline file (data/geo/land-50m.json): the
// land as polygons of rings of longitude and latitude in degrees. It reads
// the one kind of file the data build ships: a topology whose first object
// is a collection of Polygon and MultiPolygon geometries over quantized,
// delta-encoded arcs. Limits: at most 64 MB of text, nesting 64 deep.
#pragma once

#include <string>
#include <vector>

namespace worldgen {

struct GeoPoint {
    double longitude, latitude;
};

// One polygon: its outer ring first, then its holes (lakes in the land).
// Each ring is closed (its last point repeats its first).
struct GeoPolygon {
    std::vector<std::vector<GeoPoint>> rings;
};

// Decodes the text of a TopoJSON file (`name` for the messages). Answers
// false with an error naming the file and the byte offset or the geometry.
bool ReadTopoJsonLand(const std::string& text, const std::string& name, std::vector<GeoPolygon>& land,
                      std::string& error);

}  // namespace worldgen
