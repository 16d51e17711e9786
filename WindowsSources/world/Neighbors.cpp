// Province neighbours: the adjacency table, the extra crossings, the strait
// pictures, the adjacency queries and the map tool that writes the table.
#include <cstring>
#include <strings.h>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

// Owns the strait pictures that InitStraits makes. The display list holds the same pointers, so a
// picture must leave that list before it is deleted during play.
CList<CProvinceSprite*> StraitsRef;

namespace {

// The strait pictures belong to the game; whatever is left at exit goes
// with the list.
struct StraitsOwner {
    // Statics of one file are destroyed in reverse order of construction, so the list declared
    // above is still alive here.
    ~StraitsOwner()
    {
        for (auto it = StraitsRef.Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        StraitsRef.RemoveAll();
    }
} gStraitsOwner;

// A file of exactly this size has the shorter index: 4 x 1616 = 6464 bytes of index leave 106536
// bytes, or 8878 records of 12 bytes.
constexpr int kOlderLayoutSize = 113000;
constexpr int kOlderIndexWords = 1616;
// One word for each id from 0 to 2019, and a last one that closes the final range.
constexpr int kIndexWords = 2021;
constexpr int kLastProvince = 2019;

// Reads a little-endian word byte by byte, so the host's byte order and the alignment do not
// matter: 10 27 00 00 gives 10000. The bytes become unsigned first, because shifting a high byte
// of 128 or more into the sign of an int would overflow.
int32_t Word(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

int TerrainOf(int id) { return CProvince::GetProvince(id)->terrain; }

}  // namespace

// ------------------------------------------------------------ the table

int CGameMapProvince::LoadAdjacencyTable(const char* path)
{
    ++generation;  // the neighbours change
    CFile file(path);
    if (!file.IsOpen())
        _AssertRelease("The adjacency table %s is missing", path);
    const int size = file.GetSize();
    const int words = size == kOlderLayoutSize ? kOlderIndexWords : kIndexWords;
    if (size < 4 * words || (size - 4 * words) % 12 != 0)
        _AssertRelease("The adjacency table %s has %d bytes, not 4 x %d index words and 12-byte records", path,
                       size, words);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.Read(bytes.data(), size))
        _AssertRelease("The adjacency table %s could not be read", path);
    const int records = (size - 4 * words) / 12;
    std::vector<int32_t> index(static_cast<size_t>(words));
    for (int w = 0; w < words; ++w)
        index[w] = Word(&bytes[4 * w]);
    // The last word must equal the record count: it ends the last province's range, so index[p +
    // 1] exists for every p taken below.
    if (index[words - 1] != records)
        _AssertRelease("The adjacency table %s names %d records but holds %d", path, index[words - 1], records);
    // Words that never fall keep every range from index[p] to index[p + 1] inside the table, with
    // a length of zero or more.
    for (int w = 0; w < words; ++w) {
        if (index[w] < 0 || index[w] > records || (w > 0 && index[w] < index[w - 1]))
            _AssertRelease("The adjacency table %s has a bad index word %d (%d)", path, w, index[w]);
    }
    std::vector<Adjacent> table(static_cast<size_t>(records));
    for (int r = 0; r < records; ++r) {
        const unsigned char* p = &bytes[4 * words + 12 * r];
        table[r] = Adjacent{Word(p), Word(p + 4), Word(p + 8)};
        if (table[r].id < 1 || table[r].id > kLastProvince)
            _AssertRelease("The adjacency table %s has neighbour id %d in record %d", path, table[r].id, r);
    }

    // The whole file is sound: now the provinces take it.
    CProvince& none = Province[0];
    none.neighborCount = none.neighborTotal = 0;
    // The provinces' terrain and area must be set by now, as the split below and SetFlagsFrom read
    // them. The shorter index reaches province 1614 only; later provinces are not touched.
    for (int p = 1; p < words - 1; ++p) {
        CProvince& province = Province[p];
        const int s = index[p];
        const int e = index[p + 1];
        int count = e - s;
        // The first river neighbour splits the list: the entries before it are counted, and it and
        // all after it form a strip that the adjacency queries pass over. With s = 10, e = 16 and
        // a river in record 13, neighborCount is 3 and neighborTotal 6.
        for (int k = s; k < e; ++k) {
            if (TerrainOf(table[k].id) == kTerrainRiver) {
                count = k - s;
                break;
            }
        }
        delete[] province.neighbors;
        province.neighbors = e > s ? new Adjacent[e - s] : nullptr;
        // Must be set before the SetNeighbor calls, which ignore an index at or beyond
        // neighborTotal.
        province.neighborTotal = e - s;
        province.neighborCount = count;
        province.addedNeighbors = 0;
        for (int k = 0; k < e - s; ++k)
            province.SetNeighbor(k, table[s + k]);
    }
    return 1;
}

// ------------------------------------------------------------ the list

void CProvince::SetFlagsFrom(const Adjacent& a)
{
    // The flags are raised here and never lowered, so one matching neighbour is enough. Terrain
    // values up to kTerrainMarsh count as land.
    const int t = TerrainOf(a.id);
    if (terrain <= kTerrainMarsh && t == kTerrainSea)
        coastal = 1;
    if (area == kAreaSea && t <= kTerrainMarsh)
        shoreSea = 1;
    if (a.kind == kCrossRiver)
        riverCrossing = 1;
}

void CProvince::SetNeighbor(int i, const Adjacent& a)
{
    if (i < 0 || i >= neighborTotal)
        return;
    neighbors[i] = a;
    ++CGameMapProvince::generation;  // an entry changed in place
    SetFlagsFrom(a);
}

// Inserts at the end of the counted part, ahead of the river strip: with 3 counted of 5, the new
// entry takes index 3, the strip moves from 3..4 to 4..5, and the counts become 4 and 6. The array
// is replaced, so pointers into the old one are dead afterwards.
void CProvince::AddNeighbor(const Adjacent& a)
{
    const int m = neighborCount;
    const int t = neighborTotal;
    auto* grown = new Adjacent[t + 1];
    for (int k = 0; k < m; ++k)
        grown[k] = neighbors[k];
    for (int k = m; k < t; ++k)
        grown[k + 1] = neighbors[k];
    grown[m] = a;
    delete[] neighbors;
    neighbors = grown;
    neighborCount = m + 1;
    neighborTotal = t + 1;
    ++addedNeighbors;
    SetFlagsFrom(a);
}

// Looks at the counted entries only; a river-strip entry does not make a province adjacent.
bool CProvince::IsAdjacent(int other) const
{
    for (int k = 0; k < neighborCount; ++k)
        if (neighbors[k].id == other)
            return true;
    return false;
}

// True for the province itself, a counted neighbour, or a counted neighbour of one: two steps at
// most.
bool CProvince::IsClose(int other) const
{
    if (static_cast<int>(GetID().number) == other)
        return true;
    for (int k = 0; k < neighborCount; ++k) {
        const CProvince& n = *GetProvince(neighbors[k].id);
        if (static_cast<int>(n.GetID().number) == other || n.IsAdjacent(other))
            return true;
    }
    return false;
}

// Land without a counted land neighbour, which includes land with no counted neighbour at all.
// Water is never an island.
bool CProvince::IsIsland() const
{
    if (terrain > kTerrainMarsh)
        return false;
    for (int k = 0; k < neighborCount; ++k)
        if (TerrainOf(neighbors[k].id) <= kTerrainMarsh)
            return false;
    return true;
}

// ------------------------------------------------------------ crossings and straits

void CGameMapProvince::ClearStraits()
{
    for (auto it = StraitsRef.Begin(); !it.IsEnd(); it = it.Next()) {
        // The display list would otherwise keep a pointer to a deleted picture.
        if (gpDisplayList)
            gpDisplayList->RemoveThis(*it);
        delete *it;
    }
    StraitsRef.RemoveAll();
}

namespace {

// A province id cell of a crossing or strait row: 0..2019, else fatal.
int CheckedId(CExcelParse& table, int value)
{
    if (value < 0 || value > kLastProvince)
        _AssertRelease("%s line %d: %d is not a province id", table.GetPath(), table.GetLine(), value);
    return value;
}

void SkipRow(CExcelParse& table)
{
    // When the last field read closed its row, the parser already stands at the next one, and a
    // skip would lose that row.
    if (!table.LastFieldEndedRow())
        table.skip_rows(1);
}

// The table ended before its -1 row: cut, or not a table at all.
[[noreturn]] void EndedEarly(CExcelParse& table)
{
    _AssertRelease("%s ends at line %d without its -1 row", table.GetPath(), table.GetLine());
}

[[noreturn]] void ShortRow(CExcelParse& table, int fields, int needed)
{
    _AssertRelease("%s line %d: the row ends after %d of its %d fields", table.GetPath(), table.GetLine(), fields,
                   needed);
}

// Sets the crossing on both sides. A pair that the first province already counts only gets the new
// kind and value, so a repeated row adds no second entry; a new pair goes into both lists.
void ApplyCrossing(int first, int second, int kind, int value)
{
    CProvince& a = *CProvince::GetProvince(first);
    CProvince& b = *CProvince::GetProvince(second);
    if (a.IsAdjacent(second)) {
        // Known neighbours: only the crossing changes; the flags stay.
        for (int k = 0; k < a.neighborCount; ++k)
            if (a.neighbors[k].id == second)
                a.neighbors[k].kind = kind, a.neighbors[k].value = value;
        for (int k = 0; k < b.neighborCount; ++k)
            if (b.neighbors[k].id == first)
                b.neighbors[k].kind = kind, b.neighbors[k].value = value;
        return;
    }
    a.AddNeighbor(Adjacent{second, kind, value});
    b.AddNeighbor(Adjacent{first, kind, value});
}

}  // namespace

void CProvince::InitStraits()
{
    // The strait pictures of the last game go first.
    CGameMapProvince::ClearStraits();
    {
        CExcelParse table("Map/adj-defs.csv");
        if (!table.IsOpen())
            _AssertRelease("Map file Map/adj-defs.csv is missing");
        table.skip_rows(1);
        for (;;) {
            int first = 0;
            if (!table.parse_int(&first))
                EndedEarly(table);
            if (first < 0)
                break;
            CheckedId(table, first);
            if (table.LastFieldEndedRow())
                ShortRow(table, 1, 4);
            // A row is passed over when its first id is 0 or names a province whose area is 0, but
            // a bad id or a row that ends here is fatal before that.
            if (first == 0 || GetProvince(first)->area == 0) {
                SkipRow(table);
                continue;
            }
            int second = 0;
            if (!table.parse_int(&second))
                EndedEarly(table);
            CheckedId(table, second);
            if (table.LastFieldEndedRow())
                ShortRow(table, 2, 4);
            if (GetProvince(second)->area == 0) {
                SkipRow(table);
                continue;
            }
            char kindText[64] = {};
            int value = 0;
            if (!table.parse_string(kindText))
                EndedEarly(table);
            if (table.LastFieldEndedRow())
                ShortRow(table, 3, 4);
            if (!table.parse_int(&value))
                EndedEarly(table);
            // Any text other than river or sea, compared without regard to case, leaves a plain
            // border.
            int kind = kCrossBorder;
            if (strcasecmp(kindText, "river") == 0)
                kind = kCrossRiver;
            else if (strcasecmp(kindText, "sea") == 0)
                kind = kCrossSea;
            ApplyCrossing(first, second, kind, value);
            SkipRow(table);
        }
    }
    CExcelParse straits("DB/straits.csv");
    if (!straits.IsOpen())
        _AssertRelease("The strait table DB/straits.csv is missing");
    for (;;) {
        int x = 0, y = 0;
        if (!straits.parse_int(&x))
            EndedEarly(straits);
        if (x < 0)
            break;
        if (straits.LastFieldEndedRow())
            ShortRow(straits, 1, 2);
        if (!straits.parse_int(&y))
            EndedEarly(straits);
        // A strait picture stands on the map.
        if (x >= CGameMapBase::kWorldWidth || y < 0 || y >= CGameMapBase::kWorldHeight)
            _AssertRelease("%s line %d: %d;%d is not a point of the map (%d x %d)", straits.GetPath(),
                           straits.GetLine(), x, y, CGameMapBase::kWorldWidth, CGameMapBase::kWorldHeight);
        SkipRow(straits);
        auto* s = new CStraitsSprite;
        CPoint at;
        at.x = x;
        at.y = y;
        s->province = CGameMap::GetId(at);
        s->SetAll(0, 16, 28, 10, 1);
        s->MoveTo(x, y);
        StraitsRef.Append(s);
        gpDisplayList->Add(s, 251, kDrawPassMap);
    }
}

// ------------------------------------------------------------ the map tool

int CProvince::BuildAdjacencies(CProvince* provinces, int n, IdLookup lookup, void* context, int width, int height,
                                const char* path)
{
    // The result is the number of records written, 0 without writing a file when there are no
    // provinces, or -1 when the file cannot be opened or written.
    if (n < 1)
        return 0;
    std::vector<int32_t> terrain(static_cast<size_t>(n));
    for (int id = 0; id < n; ++id)
        terrain[static_cast<size_t>(id)] = provinces[id].terrain;
    struct Pixels {
        IdLookup lookup;
        void* context;
        int width;
    } pixels{lookup, context, width};
    // The lambda captures nothing, so the lookup, its context and the width reach it through the
    // void pointer. Each call fills one row, ids[0] to ids[width - 1].
    auto rows = [](void* c, int y, int* ids) {
        const auto& p = *static_cast<const Pixels*>(c);
        for (int x = 0; x < p.width; ++x)
            ids[x] = p.lookup(p.context, x, y);
    };
    std::vector<unsigned char> out;
    const int records = BuildAdjacencyTable(terrain.data(), n, rows, &pixels, width, height, out);
    CFile file;
    // The two calls report differently: Open answers 0 on success, Write answers true.
    if (file.Open(path, "wb") != 0 || !file.Write(out.data(), static_cast<int>(out.size())))
        return -1;
    return records;
}
