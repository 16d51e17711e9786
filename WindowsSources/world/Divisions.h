// The fixed geographic divisions of the map: 150 areas, 61 regions and 6
// continents, their names and text keys, the provinces of each, and which
// areas border which.
#pragma once

#include <cstdint>

#include "foundation/List.h"

class CProvince;
class CGXCountry;

using GXArea = int32_t;       // 0..149; 148 "Sea", 149 "Lake"
using GXRegion = int32_t;     // 0..60; 60 "Lake"
using GXContinent = int32_t;  // 0..5

class CGXAreaDB {
public:
    static constexpr int kAreas = 150;
    static constexpr int kRegions = 61;
    static constexpr int kContinents = 6;
    static constexpr GXArea kAreaSea = 148;
    static constexpr GXArea kAreaLake = 149;
    static constexpr GXRegion kRegionLake = 60;
    static constexpr GXRegion kFirstSeaRegion = 26;
    static constexpr GXRegion kLastSeaRegion = 59;

    static const char* const szArea[kAreas];
    static const char* const szTransArea[kAreas];
    static const char* const szRegion[kRegions];
    static const char* const szTransRegion[kRegions];
    static const char* const szContinent[kContinents];
    static const char* const szTransContinent[kContinents];

    // Index of the name, case ignored, first match; 0 when unknown.
    static GXArea WhichArea(const char* name);
    static GXRegion WhichRegion(const char* name);
    static GXContinent WhichContinent(const char* name);

    // The name as scripts write it ("-" outside the table).
    static const char* GetAreaTag(GXArea a);
    static const char* GetRegionTag(GXRegion r);
    static const char* GetContinentTag(GXContinent c);
    // The localised display text.
    static const char* GetAreaName(GXArea a);
    static const char* GetRegionName(GXRegion r);
    static const char* GetContinentName(GXContinent c);

    // Empties the province lists and the neighbour areas.
    static void Reset();
    // For each land area, the other areas its land provinces touch.
    static void CalculateNeighbors();
    // A province of the area is owned or controlled by the country.
    static bool ContainProvinceFor(GXArea area, CGXCountry& country);

    static CList<CProvince*> _Areas[kAreas];
    static CList<CProvince*> _Region[kRegions];
    static CList<CProvince*> _Continent[kContinents];
    static CList<GXArea> _NeighborAreas[kAreas];
};
