// The ten terrain types: names and movement costs from
// "Map/terrain types.csv", read once at start-up. The path finder and the
// movement times multiply with the costs (GetMoveCost).
//
// CTerrainSprite: a landscape decoration of a province (plains, forest,
// mountain, desert, marsh or sea picture in numbered variants), two frames:
// 0 normal, 1 winter. Drawn by its province onto the map.
#pragma once

#include "sprites/SpriteWorld.h"

class CTerrain {
public:
    static constexpr int kTypes = 10;
    static constexpr int kNameSize = 32;

    static inline char TerrainName[kTypes][kNameSize] = {};
    static inline double TerrainMoveCost[kTypes] = {};
    static inline int Initialized = 0;

    // Reads the tables unless they are read already.
    CTerrain();
    // Reads "Map/terrain types.csv": a header row, then ten rows of
    // "code;name;cost". A missing or short table stops start-up with an
    // error naming the file and line.
    static void Init();

    // The name and movement cost of terrain type 0..9 ("" and 1.0 outside).
    static const char* GetName(int type);
    static double GetMoveCost(int type);
};

class CTerrainSprite : public CSpriteWorld {
public:
    CTerrainSprite();
    // Terrains 0 to 5 take their landscape picture of that variant; any
    // other terrain changes nothing.
    void SetType(int type, int variant);
    // Draws one frame (0 normal, 1 winter) into the map window. Named apart
    // from the drawable's Draw(CGXDrawType), which takes an int pass too.
    void DrawFrame(int frame);

    int32_t terrain = -1;
    int32_t variant = 0;
};
