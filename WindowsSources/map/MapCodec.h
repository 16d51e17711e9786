// CGameMapCodec: the reader of the compressed map. The world is stored in
// three tables, one per zoom level, of 32 x 32 blocks; each block carries the
// province ids occurring in it, a quadtree of uniform squares, one palette
// index and one 6-bit relief shade per square. One block is decoded at a
// time into fixed buffers, for picking and for painting.
//
// Every file is checked as it is read: a missing or short table is a fatal
// error naming the file. A block whose code does not fit its table (offset
// past the data, too many ids or leaves, an index beyond the id list, a
// relative code naming a later entry or a neighbour beyond the list) decodes
// as province 0 and is logged once per table.
//
// The decoded block and the painter's buffers belong to the thread that
// works on them: the map view paints its uncovered blocks on several threads
// at once (MapDraw.cpp), each a block at a time. The tables, the colour table
// and the snow lines are shared and only read while blocks are painted.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/Point.h"
#include "world/Province.h"

class CGameMapCodec : public CGameMapProvince {
public:
    static constexpr int kGridValues = 10240;
    // The largest province id the grid may hold.
    static constexpr int kLastGridId = 2019;
    static constexpr int kMaxIds = 256;
    static constexpr int kMaxLeaves = 1024;

    struct MapTree {
        std::vector<unsigned char> offsets;  // 3 bytes per block
        std::vector<unsigned char> data;     // the block codes
        int32_t blocks = 0;
        // Set by the first thread to meet a bad block of the table.
        std::atomic<bool> reportedBadBlock{false};
    };

    CGameMapCodec();
    ~CGameMapCodec() override = default;

    // Reads "Map/lightmap1-3.tbl" for the three zoom levels.
    void InitDecode();
    void ShutDownDecode();
    // Reads "Map/idgrid.tbl".
    void LoadIdGrid();
    // Replaces one level's table with the bytes of a lightmap file (tests,
    // tools); `name` names it in messages.
    static void LoadLevel(int zoom, const unsigned char* bytes, size_t size, const char* name);

    int GetGridId(int x, int y, int id) const;
    int GetIdGrid(int x, int y, int k) const;
    void SetIdGrid(const int32_t* values) { for (int i = 0; i < kGridValues; ++i) idGrid[i] = values[i]; }

    // Makes the block holding world point (x, y) at `zoom` the current one.
    static void DecompressBlock(int x, int y, int zoom);
    // While on, a block decoded a moment ago is taken back from a few kept
    // decodes instead of being decoded again: painting decodes each block up
    // to four times (as itself and as the edges of its neighbours). Only
    // for a stretch in which no province changes (one repaint).
    static void BeginDecodeCache();
    static void EndDecodeCache();
    // Leaf palette index of every pixel of the current block into IdBuffer.
    static void BlockId(int x, int y, int depth);
    int GetId(CPoint p, int zoom);
    static int32_t* GetIdPalette() { return IdPalette; }
    static int FindAdjacent(int province, int neighbour);

    // The current block, as decoded.
    static int IdCount() { return s_idCount; }
    static int LeafCount() { return s_leafCount; }
    static const unsigned char* LeafIndices() { return s_indices; }
    static const unsigned char* LeafShades() { return s_shades; }
    static const unsigned char* IdBufferRow(int y) { return &IdBuffer[y * 64]; }

    // --- painting (map/MapPainter.cpp) ----------------------------------
    // The current block into the destination (SetDestination), with relief
    // shading between the corner values, the province colours and the fade
    // of ExtraBuffer; the Clear form has no fade. Called with (0, 0, 5) after
    // the edge values of the right, lower and lower-right blocks are in
    // ShadowBuffer.
    static void BlockDraw(int x, int y, int depth);
    static void BlockDrawClear(int x, int y, int depth);
    // The whole block as BlockDraw paints it with `fade` in every byte of
    // ExtraBuffer, without reading ExtraBuffer.
    static void BlockDrawUnder(int fade);
    // The edge values of a neighbouring block: its left column into column
    // 32, its top row into row 32, its last shade into (32, 32).
    static void LeftDraw(int x, int y, int depth);
    static void TopDraw(int x, int y, int depth);
    static void BottomRightDraw(int x, int y, int depth);
    // Skips one subtree of the current block.
    static void KillBranch(int depth);
    static void SetDestination(unsigned char* pixels, int pitch)
    {
        s_dest = pixels;
        s_pitch = pitch;
    }
    // The world place of the painted block's top left corner and its zoom,
    // for the snow.
    static void SetBlockPlace(int worldX, int worldY, int zoom)
    {
        s_blockX = worldX;
        s_blockY = worldY;
        s_blockZoom = zoom;
        s_noiseRows = 0;
    }

    // The snow of winter provinces on the terrain map. A pixel is white where
    //   snowLine - kSnowLineBias + kSnowPerDegree x |latitude| + SnowRelief(shade)
    //     + SnowNoise(x, y)
    // is above 0, so that the cold north whitens first, and the relief: the
    // shade of flat land is kFlatShade, and the further a pixel's shade lies
    // from it the steeper its ground (a range's faces either side of its
    // ridges against the flat floors of its valleys and the plains); a
    // brighter shade counts three times, for the world's light also grows
    // with the height. The world's rows run from 75 degrees north at
    // 18944 / 360 rows a degree.
    // The snow line of each province this month (0: no snow drawn), set by
    // the terrain map mode.
    static inline int32_t SnowLines[kProvinces] = {};
    static constexpr int kSnowLineBias = 1000;
    static constexpr int kSnowPerDegree = 6;
    static constexpr int kFlatShade = 30;
    static constexpr int kEquatorY = 3947;
    static int SnowRelief(int shade) { return shade < kFlatShade ? 3 * (kFlatShade - shade) : shade - kFlatShade; }
    // A slow wander of the snow line, up to about three degrees either way,
    // so that it does not run along a parallel: a hashed lattice every 256
    // and every 64 world pixels, each blended between its corners. The
    // lattice steps divide the world's width, so it wraps east to west.
    static int SnowNoise(int x, int y);
    // How far the pixel at world row `y` lies beyond the snow line
    // `snowLine`, its relief aside (white where this plus SnowRelief is
    // above 0).
    static int SnowDepth(int snowLine, int y)
    {
        const int latitude6 = 450 - (y * 2160) / 18944;  // six times the latitude
        return snowLine - kSnowLineBias + (latitude6 < 0 ? -latitude6 : latitude6);
    }

    static MapTree MapTrees[3];
    // Each thread's own (see the top of this file).
    static inline thread_local int32_t IdPalette[kMaxIds] = {};
    static inline thread_local unsigned char IdBuffer[4096] = {};
    // Shade corner values of the painted block (64-byte rows, 33 x 33 used).
    static inline thread_local unsigned char ShadowBuffer[4096] = {};
    // The fade of unexplored areas per pixel of the painted block (32-byte rows).
    static inline thread_local unsigned char ExtraBuffer[4096] = {};
    // The light byte per pixel of the painted block (64-byte rows): the
    // province light, plus 32 when fogged.
    static inline thread_local unsigned char Light[4096] = {};
    // i - 128 clamped to 4..127.
    static unsigned char RangeCheck[512];
    // 128 rows of 64 pixels (storage for 256): column = texture word, row =
    // brightness. Entry 256 is the plain colour.
    static constexpr int kShadeRows = 256;
    static uint16_t ColorShades32[kShadeRows * 64];

    int32_t idGrid[kGridValues] = {};
    int32_t decodeStale = 1;

private:
    static void MarkBad(int zoom);
    static int TreeInfo(int depth);
    // The next bit of the current block's tree (0 past its end, noted in
    // s_overrun). Inline: the walks read a bit a node.
    static int ReadBit()
    {
        if (s_tree + s_treeByte >= s_end) {
            s_overrun = true;
            return 0;
        }
        const int bit = (s_tree[s_treeByte] & s_mask) != 0;
        s_mask <<= 1;
        if (s_mask > 128) {
            s_mask = 1;
            ++s_treeByte;
        }
        return bit;
    }
    static void WalkIds(int x, int y, int depth);
    static void Decode(int x, int y, int zoom);
    // One kept decode: everything a walk of the block reads. Generation 0
    // (all of it zero) is none.
    struct Decoded {
        uint32_t generation;
        int zoom;
        int index;
        bool bad;
        const unsigned char* tree;
        const unsigned char* end;
        int32_t idCount;
        int32_t leafCount;
        int32_t ids[kMaxIds];
        unsigned char indices[kMaxLeaves];
        unsigned char shades[kMaxLeaves];
    };
    static constexpr int kKept = 8;
    // Each thread keeps its own decodes (the blocks it paints and their
    // neighbours are its own); they count only in the stretch they were
    // made in, the same for every thread (0: off).
    static inline thread_local Decoded s_kept[kKept] = {};
    static inline thread_local int s_keptNext = 0;
    static inline uint32_t s_keptGeneration = 0;
    // What the painter reads of the province of each id of the current
    // block: looked up once a block, not once a leaf.
    struct IdLook {
        int32_t light;
        int32_t texture;  // the texture word's low six bits
        int32_t snowLine;
    };
    static inline thread_local IdLook s_look[kMaxIds] = {};
    static void LookUpIds();
    template <bool Fade>
    static void Paint(int x, int y, int depth);
    template <bool Fade>
    static void PaintPixel(int x, int y, int index, int shade);
    static void EdgeTop(int x, int depth);
    static void EdgeLeft(int y, int depth);
    static int NextLeaf();
    // SnowNoise of the 32 pixels of one row of the painted block, worked out
    // once a block for every leaf of the row that needs it.
    static const int16_t* SnowNoiseRow(int row);

    // The current block and the walk over it: each thread's own.
    static inline thread_local const unsigned char* s_tree = nullptr;
    static inline thread_local const unsigned char* s_end = nullptr;
    static inline thread_local int32_t s_treeByte = 0;
    static inline thread_local unsigned s_mask = 1;
    static inline thread_local bool s_overrun = false;
    static inline thread_local int32_t s_idCount = 0;
    static inline thread_local int32_t s_leafCount = 0;
    static inline thread_local int32_t s_leafCursor = 0;
    static inline thread_local unsigned char s_indices[kMaxLeaves] = {};
    static inline thread_local unsigned char s_shades[kMaxLeaves] = {};
    static inline thread_local unsigned char* s_dest = nullptr;
    static inline thread_local int32_t s_pitch = 0;
    static inline thread_local int32_t s_blockX = 0;
    static inline thread_local int32_t s_blockY = 0;
    static inline thread_local int32_t s_blockZoom = 0;
    static inline thread_local uint32_t s_noiseRows = 0;  // a bit per row of s_noise worked out
    // The least and the most fade of ExtraBuffer under the block painted.
    static inline thread_local int32_t s_fadeLeast = 0;
    static inline thread_local int32_t s_fadeMost = 0;
    // The fade under every pixel of a block painted without ExtraBuffer.
    static inline thread_local int32_t s_fadeOver = 0;
    static inline thread_local int16_t s_noise[32][32] = {};

    CPoint m_pickPoint{-1, -1};
    int32_t m_pickZoom = -1;
};
