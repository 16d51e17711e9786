/*
 * Loads the three zoom levels of the block map and the province grid, and turns one 32 x 32 block
 * at a time into a palette of ids, leaf indices and shades held per thread. The tables have to be
 * loaded first: while a level is empty, its blocks come out as province 0. DecompressBlock takes a
 * block back from the kept decodes or has Decode read it, which resolves ids against the current
 * Province array and leaves the tree rewound for a walk. BlockId then spreads the leaf indices
 * over the pixels, and GetId joins the two for picking, reusing the last block until decodeStale
 * or another block forces a new decode. A check that fails in Decode ends in MarkBad, which puts a
 * one-leaf block in place so that later walks still have something to read.
 */
#include "map/MapCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "sprites/GameMapBase.h"

HX_FILE_LOGGER(s_log);

CGameMapCodec::MapTree CGameMapCodec::MapTrees[3];
unsigned char CGameMapCodec::RangeCheck[512];
uint16_t CGameMapCodec::ColorShades32[kShadeRows * 64];

namespace {

// A block covers 32 << zoom world pixels each way, so the counts are 592 x 228 = 134976, 296 x 114
// = 33744 and 148 x 57 = 8436. The rows round up so that a partly filled last row would still have
// its blocks. The row length 592 >> zoom must match the one in the index sums of Decode and
// DecompressBlock.
int BlocksAt(int zoom)
{
    const int step = 1 << zoom;
    return (592 >> zoom) * ((228 + step - 1) / step);
}

// Reads the whole file or stops with its name.
std::vector<unsigned char> ReadWhole(const char* path, int least)
{
    CFile file;
    // Open answers 0 on success, whereas Read below answers true.
    if (file.Open(path) != 0)
        _AssertRelease("Map file %s is missing", path);
    const int size = file.GetSize();
    if (size < least)
        _AssertRelease("Map file %s holds %d bytes, fewer than the %d it needs", path, size, least);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.Read(bytes.data(), size))
        _AssertRelease("Map file %s could not be read", path);
    return bytes;
}

// Putting the value together byte by byte makes it independent of alignment and of the machine's
// byte order. The casts to unsigned keep the shift by 24 from running into the sign bit.
int32_t Le32(const unsigned char* b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// The `leaves` palette indices of `Bits` bits each from `p` (the first in
// the low bits of each byte) into `out`; the largest of them. A width known
// at compile time makes each index a shift and a mask.
template <int Bits>
int UnpackIndices(const unsigned char* p, int leaves, unsigned char* out)
{
    // Bits has to divide 8, as no index crosses a byte. With 2 bits, leaf 5 lies in byte 5 / 4 =
    // 1, shifted down by (5 % 4) x 2 = 2.
    constexpr int kPerByte = 8 / Bits;
    constexpr int kMask = (1 << Bits) - 1;
    int most = 0;
    for (int i = 0; i < leaves; ++i) {
        const int v = (p[i / kPerByte] >> ((i % kPerByte) * Bits)) & kMask;
        most = std::max(most, v);
        out[i] = static_cast<unsigned char>(v);
    }
    return most;
}

// Of the thread's current block.
thread_local int gCurrentZoom = 0;
// Cleared when Decode starts, set by MarkBad and carried along with a kept decode; BlockId reads
// it to skip the walk.
thread_local bool gBad = false;

}  // namespace

CGameMapCodec::CGameMapCodec()
{
    // The offset of 128 lets a sum from -128 to 383 index the table without a test of its own:
    // entry 100 gives 4, entry 200 gives 72 and entry 300 gives 127.
    for (int i = 0; i < 512; ++i)
        RangeCheck[i] = static_cast<unsigned char>(i - 128 < 4 ? 4 : (i - 128 > 127 ? 127 : i - 128));
}

// The layout is a 3-byte offset per block, a 4-byte length, then that many bytes of block data,
// with nothing after. Kept decodes and the current block point into the data, so a level must not
// be replaced while blocks are being painted or between BeginDecodeCache and EndDecodeCache.
void CGameMapCodec::LoadLevel(int zoom, const unsigned char* bytes, size_t size, const char* name)
{
    MapTree& t = MapTrees[zoom];
    const int n = BlocksAt(zoom);
    // For zoom 2 this is 3 x 8436 + 4 = 25312 bytes.
    const size_t head = static_cast<size_t>(3 * n) + 4;
    if (size < head)
        _AssertRelease("Map file %s holds %d bytes, fewer than the %d of its block table", name,
                       static_cast<int>(size), static_cast<int>(head));
    const int32_t length = Le32(bytes + 3 * n);
    // The sign is tested before the cast, since a negative length would turn into a huge size. The
    // subtraction cannot wrap, because size is at least head by now.
    if (length < 0 || static_cast<size_t>(length) > size - head)
        _AssertRelease("Map file %s names %d bytes of block data but holds %d", name, length,
                       static_cast<int>(size - head));
    // Bytes after the block data are no part of the map: another file, or
    // damage.
    if (static_cast<size_t>(length) < size - head)
        _AssertRelease("Map file %s holds %d bytes after its %d bytes of block data", name,
                       static_cast<int>(size - head - static_cast<size_t>(length)), length);
    t.offsets.assign(bytes, bytes + 3 * n);
    t.data.assign(bytes + head, bytes + head + length);
    t.blocks = n;
    // A new table may report a bad block once again.
    t.reportedBadBlock.store(false, std::memory_order_relaxed);
}

void CGameMapCodec::InitDecode()
{
    // The block held for picking came from the old tables, so GetId must decode afresh.
    decodeStale = 1;
    for (int z = 0; z < 3; ++z) {
        char name[64];
        std::snprintf(name, sizeof name, "Map/lightmap%d.tbl", z + 1);
        const std::vector<unsigned char> bytes = ReadWhole(name, 3 * BlocksAt(z) + 4);
        LoadLevel(z, bytes.data(), bytes.size(), name);
    }
}

void CGameMapCodec::ShutDownDecode()
{
    for (MapTree& t : MapTrees) {
        // clear alone keeps the memory reserved; shrink_to_fit asks for it to be given back. With
        // blocks at 0, Decode then finds every index out of range and marks the block bad.
        t.offsets.clear();
        t.offsets.shrink_to_fit();
        t.data.clear();
        t.data.shrink_to_fit();
        t.blocks = 0;
    }
}

void CGameMapCodec::LoadIdGrid()
{
    // ReadWhole refuses fewer than 4 x 10240 = 40960 bytes and the next test refuses more, so the
    // size must match exactly.
    const std::vector<unsigned char> bytes = ReadWhole("Map/idgrid.tbl", 4 * kGridValues);
    if (bytes.size() > 4u * kGridValues)
        _AssertRelease("Map file Map/idgrid.tbl holds %d bytes, more than the %d of its grid",
                       static_cast<int>(bytes.size()), 4 * kGridValues);
    for (int i = 0; i < kGridValues; ++i) {
        idGrid[i] = Le32(&bytes[static_cast<size_t>(4 * i)]);
        // Every entry names a province of the map (0 for none).
        if (idGrid[i] < 0 || idGrid[i] > kLastGridId)
            _AssertRelease("Map file Map/idgrid.tbl: entry %d holds %d, not a province id (0 to %d)", i, idGrid[i],
                           kLastGridId);
    }
}

// The reverse of GetIdGrid: from a province id to its position in the cell's list. An id the cell
// does not list answers 0, the same as no province. Unlike GetIdGrid it does not wrap x, so a
// column beyond the world's edge also gives 0.
int CGameMapCodec::GetGridId(int x, int y, int id) const
{
    if (id > kLastGridId)
        id = 0;
    if (x < 0 || x >= CGameMapBase::kWorldWidth || y < 0 || y >= CGameMapBase::kWorldHeight)
        return 0;
    // Cells are 2048 pixels square and numbered down the columns, four to a column, with 256
    // entries each. Point (5000, 3000) lies in column 2, row 1, so c = 1 + 2 x 4 = 9 and its
    // entries start at 2304.
    const int c = (y / 2048) + (x / 2048) * 4;
    // Entry 0 of a cell is always 0, so a border code (looked up as 0) finds
    // position 0 and not the cell's first unused entry.
    for (int k = 0; k < 256; ++k)
        if (idGrid[c * 256 + k] == id)
            return k;
    return 0;
}

int CGameMapCodec::GetIdGrid(int x, int y, int k) const
{
    x = CGameMapBase::WrapX(x);
    if (x < 0 || x >= CGameMapBase::kWorldWidth || y < 0 || y >= CGameMapBase::kWorldHeight || k < 0 || k > 255)
        return 0;
    return idGrid[((y / 2048) + (x / 2048) * 4) * 256 + k];
}

// Answers the index into the province's neighbour list, or -1 when there is no Province array, the
// slot is not valid or the two are not neighbours.
int CGameMapCodec::FindAdjacent(int province, int neighbour)
{
    if (!Province || !CProvince::IsValidSlot(province))
        return -1;
    const CProvince& p = Province[province];
    for (int i = 0; i < p.neighborTotal; ++i)
        if (p.neighbors[i].id == neighbour)
            return i;
    return -1;
}

void CGameMapCodec::MarkBad(int zoom)
{
    // Walks of a bad block read one leaf of province 0.
    static const unsigned char kOneLeaf[1] = {0};
    // The single zero byte reads as one undivided square, so a walk from the root ends at once on
    // leaf 0. Counts, palette and shade are set to fit it, which keeps callers of IdCount and
    // LeafCount within bounds.
    s_tree = kOneLeaf;
    s_end = kOneLeaf + 1;
    s_treeByte = 0;
    s_mask = 1;
    s_overrun = false;
    s_leafCursor = 0;
    gBad = true;
    s_idCount = 1;
    IdPalette[0] = 0;
    s_leafCount = 1;
    s_indices[0] = 0;
    s_shades[0] = 0;
    MapTree& t = MapTrees[zoom];
    // exchange answers the old value, so when several threads meet bad blocks of one table
    // together, just one of them sees false and writes the message.
    if (!t.reportedBadBlock.exchange(true, std::memory_order_relaxed)) {
        s_log.error("Map/lightmap%d.tbl holds a block that does not decode; it shows no province", zoom + 1);
    }
}

// Counts the leaves under a square of 1 << depth pixels, moving the bit position on. A 0 bit is a
// uniform square and a 1 bit a split into four.
int CGameMapCodec::TreeInfo(int depth)
{
    if (!ReadBit())
        return 1;
    // A split 2 x 2 square yields four single pixels, which carry no bits of their own. A fully
    // split block thus has 1024 leaves but just 1 + 4 + 16 + 64 + 256 = 341 tree bits.
    if (depth <= 1)
        return 4;
    int n = 0;
    // Past the end ReadBit answers 0, so the recursion dies out with a count that is too low;
    // Decode looks at s_overrun before it uses the count.
    for (int k = 0; k < 4 && !s_overrun; ++k)
        n += TreeInfo(depth - 1);
    return n;
}

namespace {

// The group of a province for the borders between groups: Empire
// membership in the religion mode, else the owner.
const void* GroupOf(const CProvince& p)
{
    // The address merely serves as a shared non-null mark: all members compare equal to each other
    // and differ from the non-members, which give null.
    if (CProvince::_isHREMode == 1)
        return p.empire ? &CProvince::_isHREMode : nullptr;
    return p.owner;
}

}  // namespace

void CGameMapCodec::BeginDecodeCache()
{
    // A new number outdates the kept decodes of every thread without touching them. 0 is skipped
    // when the counter wraps, as it stands for off. s_keptGeneration is a plain shared variable,
    // so it has to be set before the painting threads start and cleared after they finish.
    static uint32_t generation = 0;
    if (++generation == 0)
        generation = 1;
    s_keptGeneration = generation;
}

void CGameMapCodec::EndDecodeCache() { s_keptGeneration = 0; }

void CGameMapCodec::DecompressBlock(int x, int y, int zoom)
{
    // Negative rows and unknown zooms are not looked up or kept; they go straight to Decode.
    if (!s_keptGeneration || zoom < 0 || zoom > 2 || y < 0) {
        Decode(x, y, zoom);
        return;
    }
    const int wx = CGameMapBase::WrapX(x);
    // Must be the same sum as in Decode, or a kept block would answer for another place.
    const int index = ((wx >> zoom) >> 5) + ((y >> zoom) >> 5) * (592 >> zoom);
    for (int k = 0; k < kKept; ++k) {
        const Decoded& d = s_kept[k];
        if (d.generation != s_keptGeneration || d.zoom != zoom || d.index != index)
            continue;
        gBad = d.bad;
        gCurrentZoom = zoom;
        // The tree is kept as pointers into the level's data, while the ids, indices and shades
        // are copied, since the next decode overwrites those buffers.
        s_tree = d.tree;
        s_end = d.end;
        s_idCount = d.idCount;
        s_leafCount = d.leafCount;
        std::memcpy(IdPalette, d.ids, sizeof(int32_t) * static_cast<size_t>(d.idCount));
        std::memcpy(s_indices, d.indices, static_cast<size_t>(d.leafCount));
        std::memcpy(s_shades, d.shades, static_cast<size_t>(d.leafCount));
        // The kept decode is handed out rewound, just as Decode leaves a fresh one.
        s_treeByte = 0;
        s_mask = 1;
        s_overrun = false;
        s_leafCursor = 0;
        return;
    }
    Decode(x, y, zoom);
    Decoded& d = s_kept[s_keptNext];
    // The slots are reused in turn, so the oldest of the eight decodes goes first, however
    // recently it was used.
    s_keptNext = (s_keptNext + 1) % kKept;
    d.generation = s_keptGeneration;
    d.zoom = zoom;
    d.index = index;
    // Bad blocks are kept too, with their one id and one leaf, so the copies below stay small and
    // valid.
    d.bad = gBad;
    d.tree = s_tree;
    d.end = s_end;
    d.idCount = s_idCount;
    d.leafCount = s_leafCount;
    std::memcpy(d.ids, IdPalette, sizeof(int32_t) * static_cast<size_t>(s_idCount));
    std::memcpy(d.indices, s_indices, static_cast<size_t>(s_leafCount));
    std::memcpy(d.shades, s_shades, static_cast<size_t>(s_leafCount));
}

void CGameMapCodec::Decode(int x, int y, int zoom)
{
    gBad = false;
    gCurrentZoom = zoom;
    // Moves x by one world width at most, enough for a neighbour block just across the east or
    // west edge.
    if (x < 0)
        x += CGameMapBase::kWorldWidth;
    if (x > CGameMapBase::kWorldWidth - 1)
        x -= CGameMapBase::kWorldWidth;
    MapTree& t = MapTrees[zoom];
    const int index = ((x >> zoom) >> 5) + ((y >> zoom) >> 5) * (592 >> zoom);
    if (zoom < 0 || zoom > 2 || y < 0 || index < 0 || index >= t.blocks) {
        MarkBad(zoom < 0 || zoom > 2 ? 0 : zoom);
        return;
    }
    const unsigned char* o = &t.offsets[static_cast<size_t>(3 * index)];
    const size_t offset = o[0] | (o[1] << 8) | (o[2] << 16);
    const unsigned char* p = t.data.data() + offset;
    // This is the end of the whole level's data, as a block's code carries no length of its own.
    // The checks below measure against it.
    const unsigned char* end = t.data.data() + t.data.size();
    if (offset >= t.data.size()) {
        MarkBad(zoom);
        return;
    }

    // The id list, relative codes resolved in place.
    int k = 0;
    for (;;) {
        if (p + 2 > end || k >= kMaxIds) {
            MarkBad(zoom);
            return;
        }
        // The low 15 bits hold an id or a relative code, and the top bit marks the last entry of
        // the list.
        const int word = p[0] | (p[1] << 8);
        p += 2;
        int v = word & 0x7FFF;
        if (v > 2019) {
            // Codes above 2019 refer to an earlier entry. The 4 added to its position keeps them
            // clear of plain ids: 2528 splits into position 4 - 4 = 0, n = 15 and m = 0, which
            // means the province of entry 0 itself unless a group border applies.
            int base = ((v >> 9) & 63) - 4;
            if (base < 0 || base >= k) {
                MarkBad(zoom);
                return;
            }
            base = IdPalette[base];
            // The earlier entry may itself have become border code 2020 or 2022, which is no index
            // into Province.
            if (base > 2019)
                base = 0;
            // n names a neighbour counted after the first addedNeighbors entries of the list, so n
            // = 2 with one added reads neighbors[3]; 15 stands for the base province itself. m is
            // used for the group test alone.
            const int n = (v >> 5) & 15, m = (v >> 1) & 15;
            if (!Province) {
                v = base;
            } else {
                const CProvince& bp = Province[base];
                bool groupsDiffer = false;
                // The outcome depends on the map mode, the owners and the neighbour lists at this
                // moment, so a decoded block goes stale when any of these change.
                if (CGameMapBase::MapMode.flags & 0x4000) {
                    if (m >= bp.neighborTotal) {
                        MarkBad(zoom);
                        return;
                    }
                    const int other = bp.neighbors[m].id;
                    if (CProvince::IsValidSlot(other))
                        groupsDiffer = GroupOf(bp) != GroupOf(Province[other]);
                }
                if (groupsDiffer)
                    v = bp.viewable ? 2020 : 2022;
                else if (n == 15)
                    v = base;
                else if (n + bp.addedNeighbors < bp.neighborTotal &&
                         CProvince::IsValidSlot(bp.neighbors[n + bp.addedNeighbors].id))
                    v = bp.neighbors[n + bp.addedNeighbors].id;
                else {
                    MarkBad(zoom);
                    return;
                }
            }
        }
        IdPalette[k++] = v;
        if (word & 0x8000)
            break;
    }
    s_idCount = k;

    // The tree: count the leaves.
    s_tree = p;
    s_end = end;
    s_treeByte = 0;
    s_mask = 1;
    s_overrun = false;
    const int leaves = TreeInfo(5);
    if (s_overrun || leaves > kMaxLeaves) {
        MarkBad(zoom);
        return;
    }
    s_leafCount = leaves;
    // The tree ends on a whole byte: a partly read byte counts as used, while a mask of 1 means
    // the last one was read to its end.
    p += s_treeByte + (s_mask != 1 ? 1 : 0);

    // Palette indices, width by the id count.
    const int bits = k == 1 ? 0 : k == 2 ? 1 : k <= 4 ? 2 : k <= 16 ? 4 : 8;
    // Five ids need 4 bits each, so 7 leaves take 28 bits, rounded up to 4 bytes.
    const size_t indexBytes = static_cast<size_t>((leaves * bits + 7) / 8);
    if (static_cast<size_t>(end - p) < indexBytes) {
        MarkBad(zoom);
        return;
    }
    int most = 0;
    switch (bits) {
    case 0:
        // One id: every leaf is index 0.
        std::memset(s_indices, 0, static_cast<size_t>(leaves));
        break;
    case 1:
        most = UnpackIndices<1>(p, leaves, s_indices);
        break;
    case 2:
        most = UnpackIndices<2>(p, leaves, s_indices);
        break;
    case 4:
        most = UnpackIndices<4>(p, leaves, s_indices);
        break;
    default:
        most = UnpackIndices<8>(p, leaves, s_indices);
        break;
    }
    // Testing the largest index once here lets walks look up IdPalette without checking each leaf.
    if (most >= k) {
        MarkBad(zoom);
        return;
    }
    p += indexBytes;

    // Shades: four 6-bit values in three bytes.
    const size_t shadeBytes = static_cast<size_t>((leaves + 3) / 4 * 3);
    if (static_cast<size_t>(end - p) < shadeBytes) {
        // The last group may be cut short by the end of the data.
        if (static_cast<size_t>(end - p) < static_cast<size_t>((leaves * 6 + 7) / 8)) {
            MarkBad(zoom);
            return;
        }
    }
    // Whole groups within the data first, then the rest byte by byte.
    const int wholeGroups = std::min((leaves + 3) / 4, static_cast<int>((end - p) / 3));
    // The last group may write up to three shades beyond the leaf count. That stays inside
    // s_shades, because its size of 1024 is a multiple of four.
    for (int group = 0; group < wholeGroups; ++group) {
        const unsigned char* b = p + 3 * group;
        unsigned char* out = &s_shades[4 * group];
        out[0] = static_cast<unsigned char>(b[0] & 63);
        out[1] = static_cast<unsigned char>((b[0] >> 6) | ((b[1] & 15) << 2));
        out[2] = static_cast<unsigned char>((b[1] >> 4) | ((b[2] & 3) << 4));
        out[3] = static_cast<unsigned char>(b[2] >> 2);
    }
    for (int i = 4 * wholeGroups; i < leaves; ++i) {
        const int g = (i / 4) * 3;
        // Bytes beyond the data read as 0; the size test above has made sure that no leaf's own
        // bits lie there.
        auto at = [&](int j) -> int { return p + g + j < end ? p[g + j] : 0; };
        int s = 0;
        switch (i & 3) {
        case 0:
            s = at(0) & 63;
            break;
        case 1:
            s = (at(0) >> 6) | ((at(1) & 15) << 2);
            break;
        case 2:
            s = (at(1) >> 4) | ((at(2) & 3) << 4);
            break;
        default:
            s = at(2) >> 2;
            break;
        }
        s_shades[i] = static_cast<unsigned char>(s);
    }

    // Counting the leaves used up the tree, so it is rewound for the walk that follows.
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
}

// Visits the tree in the order TreeInfo read it, taking one index per leaf: lower right, lower
// left, upper right, upper left. The same order holds for the four single pixels, and changing it
// would put the ids in the wrong squares.
void CGameMapCodec::WalkIds(int x, int y, int depth)
{
    if (!ReadBit()) {
        const unsigned char i = s_indices[s_leafCursor < s_leafCount ? s_leafCursor : 0];
        ++s_leafCursor;
        const int size = 1 << depth;
        for (int j = 0; j < size; ++j)
            std::memset(&IdBuffer[(y + j) * 64 + x], i, static_cast<size_t>(size));
        return;
    }
    if (depth <= 1) {
        const int px[4] = {x + 1, x, x + 1, x};
        const int py[4] = {y + 1, y + 1, y, y};
        for (int q = 0; q < 4; ++q) {
            IdBuffer[py[q] * 64 + px[q]] = s_indices[s_leafCursor < s_leafCount ? s_leafCursor : 0];
            ++s_leafCursor;
        }
        return;
    }
    const int h = 1 << (depth - 1);
    WalkIds(x + h, y + h, depth - 1);
    WalkIds(x, y + h, depth - 1);
    WalkIds(x + h, y, depth - 1);
    WalkIds(x, y, depth - 1);
}

void CGameMapCodec::BlockId(int x, int y, int depth)
{
    // Index 0 everywhere leads to palette entry 0, which MarkBad has set to province 0.
    if (gBad) {
        std::memset(IdBuffer, 0, sizeof IdBuffer);
        return;
    }
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    WalkIds(x, y, depth);
    // Rewound again so that a painting walk can follow without another decode.
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
}

int CGameMapCodec::GetId(CPoint pt, int zoom)
{
    // Clears the bits of the position within a block: at zoom 1 the mask is -64, so points 64 to
    // 127 share a block.
    const int mask = -32 * (1 << zoom);
    // Compares zoom and block but not the contents, so whatever decodes another block on this
    // thread or changes the provinces has to set decodeStale before the next pick.
    if (decodeStale == 0 && zoom == m_pickZoom && (pt.x & mask) == (m_pickPoint.x & mask) &&
        (pt.y & mask) == (m_pickPoint.y & mask)) {
        // the block in IdBuffer answers
    } else {
        const int x = CGameMapBase::WrapX(pt.x);
        if (pt.y - 1 < 0 || pt.y - 1 > 7294)
            return 0;
        DecompressBlock(x, pt.y, zoom);
        BlockId(0, 0, 5);
        m_pickPoint = pt;
        m_pickZoom = zoom;
        decodeStale = 0;
    }
    const int x = CGameMapBase::WrapX(pt.x);
    // At zoom 1 the point (100, 70) gives column (100 & 63) >> 1 = 18 and row (70 & 63) >> 1 = 3,
    // hence entry 3 x 64 + 18 = 210.
    const int sz = (32 << zoom) - 1;
    const int idx = IdBuffer[((pt.y & sz) >> zoom) * 64 + ((x & sz) >> zoom)];
    // The answer can be border code 2020 or 2022, so a caller must test it before using it as an
    // index into Province.
    return IdPalette[idx];
}
