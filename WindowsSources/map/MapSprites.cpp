// The map's landscape decorations from the terrain-sprite table
// "Map/SpriteDB.csv": every province named by rows of the table gets one
// decoration per row, of the province's terrain, at the row's world point.
#include <cctype>
#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "graphics/Palette.h"
#include "map/GameMap.h"
#include "sprites/Terrain.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr const char* kSpriteTable = "Map/SpriteDB.csv";

struct SpriteRow {
    int x, y, province, variant;
};

// The picture variant is the number that ends a row's name ("Forest2" is
// variant 2 of the province's terrain); a name without one is variant 0.
int VariantOf(const char* name)
{
    size_t end = std::strlen(name);
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])) && end - start < 6)
        --start;
    int v = 0;
    for (size_t i = start; i < end; ++i)
        v = v * 10 + (name[i] - '0');
    return v;
}

}  // namespace

int CGameMapView::InitSprites()
{
    SpriteDBSize = 0;
    if (!CGameMapProvince::Province)
        return 1;
    CExcelParse table(kSpriteTable);
    if (!table.IsOpen()) {
        s_log.warn("%s is missing: the provinces keep their decorations", kSpriteTable);
        return 1;
    }
    // Rows: name; x; y; province id; second name. The header row is skipped.
    table.skip_rows(1);
    std::vector<SpriteRow> rows;
    char name[64];
    char second[64];
    while (!table.IsEOF() && table.parse_string(name)) {
        const int line = table.GetLine();
        SpriteRow row{};
        const bool complete = !table.LastFieldEndedRow() && table.parse_int(&row.x) && !table.LastFieldEndedRow() &&
                              table.parse_int(&row.y) && !table.LastFieldEndedRow() &&
                              table.parse_int(&row.province) && !table.LastFieldEndedRow() &&
                              table.parse_string(second);
        if (!table.LastFieldEndedRow())
            table.skip_rows(1);
        if (!complete) {
            if (name[0] != '\0')
                s_log.error("%s line %d: a row needs name, x, y, province and a second name", table.GetPath(),
                            line);
            continue;
        }
        ++SpriteDBSize;
        // Ids come from a data file: only map provinces get decorations.
        if (row.province < 0 || row.province >= CGameMapProvince::kSaved)
            continue;
        row.variant = VariantOf(name);
        rows.push_back(row);
    }

    std::vector<int> count(CGameMapProvince::kSaved, 0);
    for (const SpriteRow& r : rows)
        ++count[static_cast<size_t>(r.province)];
    std::vector<int> filled(CGameMapProvince::kSaved, 0);
    CPalette* palette = CPalette::FindPalette("landscape_palette.bmp");
    for (const SpriteRow& r : rows) {
        CProvince& p = CGameMapProvince::Province[r.province];
        int& n = filled[static_cast<size_t>(r.province)];
        if (n == 0) {
            delete[] p.terrainSprites;
            p.terrainSprites = new CTerrainSprite[static_cast<size_t>(count[static_cast<size_t>(r.province)])];
            p.terrainSpriteCount = count[static_cast<size_t>(r.province)];
        }
        CTerrainSprite& s = p.terrainSprites[n++];
        s.SetType(p.terrain, r.variant);
        s.MoveTo(r.x, r.y);
        s.SetDestinationImage(pBackBuffer);
        s.SetLocalPalette(palette);
        s.SetClippingArea(MapWindow.left, MapWindow.top, MapWindow.right, GetBackBufferHeight());
    }
    return 1;
}
