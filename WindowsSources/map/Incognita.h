// CIncognita: the fade of undiscovered land, one value per 32 x 32 block of
// the world (0 shown, 127 unexplored), computed from "Map/incgrid.tbl" (the
// up to four provinces nearest each grid point and their distances) and the
// provinces' revealed flags. Revealing a province recomputes only the points
// around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Random.h"

class CGameMapCodec;
class CScanLineIds;

class CIncognita {
public:
    static constexpr int kColumns = 592;
    static constexpr int kRows = 228;
    static constexpr int kPoints = kColumns * kRows;

    // Grid record: positions in the id-grid cell of the point (0 none), then
    // distance weights 0..255 (0 inside or touching).
    struct GridStruct {
        uint8_t p[4];
        uint8_t w[4];
    };

    // Every record neutral (no province, weight 255) until Load.
    CIncognita();
    virtual ~CIncognita() = default;

    // Reads the first 228 rows of "Map/incgrid.tbl". A missing or short
    // table is an error naming it.
    void Load(const char* path = "Map/incgrid.tbl");
    // The id grid through which positions name provinces.
    void SetCodec(const CGameMapCodec* codec) { m_codec = codec; }

    void Reset();    // every point 127
    void ShowAll();  // every point 0
    void InitFow();  // the second area, which nothing reads, to 80
    // Recomputes the points around the province's bounding box.
    void UpdateIncognita(int id);
    // The fade 0..255 of the point at world (x, y) with record r.
    int GetWeight(int x, int y, const GridStruct& r) const;

    // The build tool's fade picture of one province at 16-pixel resolution,
    // from the province-id raster (SetRaster): the top-left cell (two 16-bit
    // little-endian values), the width and height in cells (a byte each),
    // then one byte per cell: 0 inside, else the distance to the province
    // (jittered by `rng`, 0..80), 80 when farther than 16 pixels. Answers the
    // byte count, or -1 without a raster, for an id outside 1..2019, or when
    // the picture would not fit `capacity` or its one-byte sizes.
    int BuildProvince(unsigned char* out, size_t capacity, int id, CRandomGenerator& rng);
    void SetRaster(CScanLineIds* raster) { m_raster = raster; }

    // The fade values row by row (kColumns per row), as the minimap reads them.
    const uint8_t* Grid() const { return m_fade.data(); }
    int Fade(int column, int row) const { return m_fade[static_cast<size_t>(row * kColumns + column)]; }
    const GridStruct& Record(int column, int row) const { return m_records[static_cast<size_t>(row * kColumns + column)]; }
    void SetRecord(int column, int row, const GridStruct& r) { m_records[static_cast<size_t>(row * kColumns + column)] = r; }

private:
    // The province of position p at the point, and its terrain (slot 0: none).
    int ProvinceAt(int x, int y, int p) const;

    std::vector<uint8_t> m_fade;
    std::vector<uint8_t> m_fow;
    std::vector<GridStruct> m_records;
    const CGameMapCodec* m_codec = nullptr;
    CScanLineIds* m_raster = nullptr;
};
