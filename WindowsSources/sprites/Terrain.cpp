/*
 * Loads the names and movement costs of the terrain types from a CSV table into static arrays, and
 * draws landscape decorations. The first CTerrain made fills the arrays through Init; after that
 * GetName and GetMoveCost only index them. A decoration gets its picture and palette in SetType,
 * and DrawFrame shows nothing until it has a picture.
 */
#include "sprites/Terrain.h"

#include <cstdio>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "graphics/Palette.h"

namespace {

constexpr const char* kTable = "Map/terrain types.csv";

}  // namespace

CTerrain::CTerrain()
{
    if (!Initialized)
        Init();
    Initialized = 1;
}

void CTerrain::Init()
{
    CExcelParse table(kTable);
    if (!table.IsOpen())
        _AssertRelease("Terrain table \"%s\" is missing", kTable);
    table.skip_rows(1);
    // The rows are gathered in local arrays and copied to the static tables only after the tenth
    // has been read.
    char names[kTypes][kNameSize] = {};
    double costs[kTypes] = {};
    for (int i = 0; i < kTypes; ++i) {
        char code[64];
        double cost = 0.0;
        // Each row: code; name; cost. A row that ends early is as bad as a
        // missing one: the costs would be left unset.
        if (!table.parse_string(code) || table.LastFieldEndedRow() || !table.parse_string(names[i]) ||
            table.LastFieldEndedRow() || !table.parse_double(&cost))
            _AssertRelease("Terrain table \"%s\" line %d: row %d of %d is missing or short", table.GetPath(),
                           table.GetLine(), i + 1, kTypes);
        // Columns after the cost are skipped; otherwise the next row would start reading in the
        // leftovers of this one.
        if (!table.LastFieldEndedRow())
            table.skip_rows(1);
        costs[i] = cost;
    }
    for (int i = 0; i < kTypes; ++i) {
        std::snprintf(TerrainName[i], kNameSize, "%s", names[i]);
        TerrainMoveCost[i] = costs[i];
    }
    Initialized = 1;
}

const char* CTerrain::GetName(int type) { return type >= 0 && type < kTypes ? TerrainName[type] : ""; }

double CTerrain::GetMoveCost(int type) { return type >= 0 && type < kTypes ? TerrainMoveCost[type] : 1.0; }

// ---- Decorations -------------------------------------------------------------

CTerrainSprite::CTerrainSprite() : CSpriteWorld() {}

void CTerrainSprite::SetType(int type, int v)
{
    static const char* const kKinds[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};
    // kKinds has six names, so types 6 to 9 of the table must stop here before they index it.
    if (type < 0 || type > 5)
        return;
    char name[128];
    std::snprintf(name, sizeof name, "GFX/Map/Landscape/%s%d.bmp", kKinds[type], v);
    SetBitmap(name);
    SetLocalPalette(CPalette::FindPalette("landscape_palette.bmp"));
    terrain = type;
    variant = v;
}

void CTerrainSprite::DrawFrame(int frame)
{
    if (!picture)
        return;
    CPoint p;
    WorldToMapSurface(CPoint(world.x - origin.x, world.y - origin.y), p);
    picture->scale = nZoomLevel < 0 ? 0 : (nZoomLevel > 4 ? 4 : nZoomLevel);
    picture->light = light;
    SetTotalFrames(2);  // a random start frame from the interface generator, as every world sprite
    // Must follow SetTotalFrames, so that the requested frame replaces the random one.
    SetFrame(frame);
    CImage* target = destination ? destination : pBackBuffer;
    if (!target)
        return;
    picture->Draw(p.x + MapWindow.left, p.y, frameRect, &clip, target, nullptr);
}
