/*
 * Checks the lightmap decoder on small hand-made files instead of the built world. A test
 * describes a block as lists of ids, tree bits, indices and shades, packs it to bytes, repeats it
 * over a whole level behind an offset table, loads that level and picks points to see which
 * province comes back. Levels are loaded through a static call and the map mode and provinces are
 * global, so tests that change a province or the mode put it back before they end. The id grid,
 * which needs no lightmap, is tested last.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/Fatal.h"
#include "sprites/GameMapBase.h"
#include "map/MapCodec.h"
#include "windows/Player.h"

namespace {

// A block code: ids (low 15 bits), tree bits, one index and shade per leaf.
struct Block {
    // Values from 2048 up are relative codes, which name a neighbour of an earlier id in this
    // list; smaller ones are plain ids.
    std::vector<int> ids;
    // 1 splits a square into four, 0 makes it a leaf. Single pixels cannot split and have no bit.
    std::vector<int> bits;
    std::vector<int> indices;
    std::vector<int> shades;

    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out;
        for (size_t i = 0; i < ids.size(); ++i) {
            const int w = ids[i] | (i + 1 == ids.size() ? 0x8000 : 0);
            out.push_back(static_cast<unsigned char>(w & 255));
            out.push_back(static_cast<unsigned char>(w >> 8));
        }
        Pack(out, bits, 1);
        const size_t k = ids.size();
        // The width is not stored; the id count implies it. A single id needs no indices, 3 ids
        // take 2 bits each, 17 take 8.
        const int width = k == 1 ? 0 : k == 2 ? 1 : k <= 4 ? 2 : k <= 16 ? 4 : 8;
        if (width)
            Pack(out, indices, width);
        // Four 6-bit shades fill three bytes, low bits first, and a short last group is padded
        // with zeros. Shades 1, 2, 3, 4 become 81 30 10 in hex.
        for (size_t i = 0; i < shades.size(); i += 4) {
            int s[4] = {};
            for (size_t j = 0; j < 4 && i + j < shades.size(); ++j)
                s[j] = shades[i + j];
            out.push_back(static_cast<unsigned char>(s[0] | (s[1] << 6)));
            out.push_back(static_cast<unsigned char>((s[1] >> 2) | (s[2] << 4)));
            out.push_back(static_cast<unsigned char>((s[2] >> 4) | (s[3] << 2)));
        }
        return out;
    }
    // Starts on a fresh byte and fills from the low bit up: 0, 1, 2, 3 at width 2 give E4 in hex.
    // The widths used (1, 2, 4, 8) divide 8, so no value straddles two bytes.
    static void Pack(std::vector<unsigned char>& out, const std::vector<int>& values, int width)
    {
        const size_t start = out.size();
        out.resize(start + (values.size() * static_cast<size_t>(width) + 7) / 8, 0);
        for (size_t i = 0; i < values.size(); ++i) {
            const size_t bit = i * static_cast<size_t>(width);
            out[start + bit / 8] |= static_cast<unsigned char>(values[i] << (bit % 8));
        }
    }
};

// The pixels of a fully split block in visiting order.
void SplitOrder(int x, int y, int depth, std::vector<std::pair<int, int>>& out)
{
    if (depth == 1) {
        out.push_back({x + 1, y + 1});
        out.push_back({x, y + 1});
        out.push_back({x + 1, y});
        out.push_back({x, y});
        return;
    }
    // The square's side is 2 to the power of depth and h is half of it. From (0, 0) at depth 5 the
    // first pixel is (31, 31) and the last (0, 0).
    const int h = 1 << (depth - 1);
    SplitOrder(x + h, y + h, depth - 1, out);
    SplitOrder(x, y + h, depth - 1, out);
    SplitOrder(x + h, y, depth - 1, out);
    SplitOrder(x, y, depth - 1, out);
}

std::vector<int> FullSplitBits()
{
    // One bit for each square of side 32, 16, 8, 4 and 2: 341 bits, which leave 1024 one-pixel
    // leaves.
    return std::vector<int>(1 + 4 + 16 + 64 + 256, 1);
}

// A lightmap file of a level: block `special` gets its own code, every
// other block `common`.
std::vector<unsigned char> Lightmap(int zoom, const Block& common, int special = -1, const Block* other = nullptr)
{
    const int step = 1 << zoom;
    const int n = (592 >> zoom) * ((228 + step - 1) / step);
    std::vector<unsigned char> a = common.Bytes(), b = other ? other->Bytes() : std::vector<unsigned char>{};
    std::vector<unsigned char> out;
    for (int i = 0; i < n; ++i) {
        // Offsets count from the start of the data behind the table, three bytes each, low byte
        // first. All common blocks share the one copy at 0; the special code follows it.
        const size_t off = i == special ? a.size() : 0;
        out.push_back(static_cast<unsigned char>(off & 255));
        out.push_back(static_cast<unsigned char>((off >> 8) & 255));
        out.push_back(static_cast<unsigned char>(off >> 16));
    }
    const uint32_t len = static_cast<uint32_t>(a.size() + b.size());
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(len >> (8 * k)));
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

class CodecTest : public ::testing::Test {
protected:
    void Load(int zoom, const std::vector<unsigned char>& file)
    {
        CGameMapCodec::LoadLevel(zoom, file.data(), file.size(), "test lightmap");
        // Makes the next GetId decode again, not answer from a block decoded before this load.
        codec.decodeStale = 1;
    }
    void TearDown() override { codec.ShutDownDecode(); }
    CGameMapCodec codec;
};

TEST_F(CodecTest, IndexWidthFollowsTheIdCount)
{
    // Each width is tried at its largest count (1, 2, 4, 16, 256), and 17 is the first count that
    // needs 8 bits.
    for (int k : {1, 2, 4, 16, 17, 256}) {
        Block b;
        for (int i = 0; i < k; ++i)
            b.ids.push_back(i + 1);
        b.bits = FullSplitBits();
        std::vector<std::pair<int, int>> order;
        SplitOrder(0, 0, 5, order);
        ASSERT_EQ(order.size(), 1024u);
        for (auto [x, y] : order) {
            // Leaves are listed in visiting order, but index and shade come from the pixel's
            // position, so a wrong order shows up as a wrong id below.
            b.indices.push_back((x * 7 + y * 3) % k);
            b.shades.push_back((x + y) & 63);
        }
        Load(0, Lightmap(0, b));
        CGameMapCodec::DecompressBlock(64, 64, 0);
        EXPECT_EQ(CGameMapCodec::IdCount(), k);
        EXPECT_EQ(CGameMapCodec::LeafCount(), 1024);
        for (int y = 1; y < 32; y += 3)
            for (int x = 0; x < 32; x += 5)
                ASSERT_EQ(codec.GetId(CPoint(64 + x, 64 + y), 0), (x * 7 + y * 3) % k + 1) << k << " " << x << "," << y;
        // The sixth leaf visited is pixel (28, 31), so its shade is 59.
        EXPECT_EQ(CGameMapCodec::LeafShades()[5], (order[5].first + order[5].second) & 63);
    }
}

TEST_F(CodecTest, OneLeafAndSplitsVisitBottomRightFirst)
{
    Block flat{{42}, {0}, {0}, {17}};
    EXPECT_EQ(flat.Bytes().size(), 2u + 1 + 3);  // one id, one tree byte, three shade bytes
    Block quad{{1, 2, 3, 4}, {1, 0, 0, 0, 0}, {0, 1, 2, 3}, {1, 2, 3, 4}};
    Load(0, Lightmap(0, flat, 0, &quad));
    EXPECT_EQ(codec.GetId(CPoint(40, 40), 0), 42);
    EXPECT_EQ(codec.GetId(CPoint(30, 30), 0), 1);  // bottom-right first
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 2);
    EXPECT_EQ(codec.GetId(CPoint(30, 5), 0), 3);
    EXPECT_EQ(codec.GetId(CPoint(5, 5), 0), 4);
    // x = -1 is the block of x = 18943, 18944 the block of x = 0
    EXPECT_EQ(codec.GetId(CPoint(18944 + 5, 5), 0), 4);
    EXPECT_EQ(codec.GetId(CPoint(-1, 5), 0), 42);
}

TEST_F(CodecTest, PickingOutsideTheRowsAnswersNoProvince)
{
    Block flat{{7}, {0}, {0}, {0}};
    Load(1, Lightmap(1, flat));
    EXPECT_EQ(codec.GetId(CPoint(100, 0), 1), 0);
    EXPECT_EQ(codec.GetId(CPoint(100, 7295), 1), 7);
    EXPECT_EQ(codec.GetId(CPoint(100, 7296), 1), 0);
}

TEST_F(CodecTest, BlocksThatDoNotFitTheirTableAreProvinceZero)
{
    // The first code is 2528: base 0 is the entry itself, so it has nothing to resolve to. The
    // second has eight split bits and no data after them, the third no bytes at all.
    const std::vector<std::tuple<const char*, Block>> cases = {
        {"relative code naming itself", Block{{(4 + 0) * 512 + 15 * 32}, {0}, {0}, {0}}},
        {"tree past the data", Block{{3}, {1, 1, 1, 1, 1, 1, 1, 1}, {}, {}}},
        {"ids without an end", Block{{}, {}, {}, {}}},
    };
    for (const auto& [what, block] : cases) {
        Load(2, Lightmap(2, block));
        EXPECT_EQ(codec.GetId(CPoint(300, 300), 2), 0) << what;
    }
    // An offset past the data.
    Block flat{{9}, {0}, {0}, {0}};
    std::vector<unsigned char> file = Lightmap(2, flat);
    // Block 0 now points to 65535 in six bytes of data. At this zoom a block spans 128 world
    // pixels, so x = 600 lies in block 4, which must still decode.
    file[0] = 0xFF;
    file[1] = 0xFF;
    Load(2, file);
    EXPECT_EQ(codec.GetId(CPoint(10, 10), 2), 0);
    EXPECT_EQ(codec.GetId(CPoint(600, 10), 2), 9);
}

TEST_F(CodecTest, RelativeCodesFollowTheBaseProvincesNeighbours)
{
    CGameMap::Init();
    Adjacent list[3] = {{11, 0, 0}, {12, 0, 0}, {13, 0, 0}};
    CProvince& p = *CProvince::GetProvince(10);
    Adjacent* keep = p.neighbors;
    const int keepTotal = p.neighborTotal;
    // The list lives on the stack, so the saved pointer has to be back before the map shuts down.
    p.neighbors = list;
    p.neighborTotal = 3;
    // base is an entry of the block's id list and n a place in that province's neighbours, with 15
    // for the province itself. code(0, 1, 2) is 2084 and gives neighbour 12; m = 2 points at 13,
    // whose owner decides the border below.
    auto code = [](int base, int n, int m) { return (base + 4) * 512 + n * 32 + m * 2; };
    Block b{{10, code(0, 1, 2), code(0, 15, 0)}, {1, 0, 0, 0, 0}, {0, 1, 2, 0}, {0, 0, 0, 0}};
    Load(0, Lightmap(0, b));
    CGameMapBase::MapMode.flags = 0;
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 12);
    EXPECT_EQ(codec.GetId(CPoint(30, 5), 0), 10);

    // Borders between owners in the modes that draw them.
    CGXCountry* other = reinterpret_cast<CGXCountry*>(&list[0]);
    CProvince::GetProvince(13)->owner = other;
    CGameMapBase::MapMode.flags = 0x4000;
    // The mode and viewable take effect while a block is decoded, so each change needs a new
    // decode before the pick.
    codec.decodeStale = 1;
    p.viewable = 1;
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 2020);
    p.viewable = 0;
    codec.decodeStale = 1;
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 2022);
    CProvince::GetProvince(13)->owner = nullptr;
    CGameMapBase::MapMode.flags = 0;

    p.neighbors = keep;
    p.neighborTotal = keepTotal;
    CGameMap::ShutDown();
}

TEST_F(CodecTest, AStraitAddedAtRunTimeShiftsTheNamedNeighbour)
{
    CGameMap::Init();
    CProvince& p = *CProvince::GetProvince(20);
    Adjacent* keep = p.neighbors;
    const int keepTotal = p.neighborTotal, keepCount = p.neighborCount, keepAdded = p.addedNeighbors;
    // Taken from new[], as the test frees whatever p.neighbors holds after AddNeighbor with
    // delete[].
    p.neighbors = new Adjacent[3]{{11, 0, 0}, {12, 0, 0}, {13, 0, 0}};
    p.neighborTotal = 3;
    p.neighborCount = 2;  // 13 comes after the counted neighbours
    p.addedNeighbors = 0;
    auto code = [](int base, int n, int m) { return (base + 4) * 512 + n * 32 + m * 2; };
    // The code names place 2, province 13. After the strait the list runs 11, 12, 14, 13, so
    // places from the counted ones on must move up by addedNeighbors to reach 13 again.
    Block b{{20, code(0, 2, 0)}, {1, 0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    Load(0, Lightmap(0, b));
    CGameMapBase::MapMode.flags = 0;
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 13);
    p.AddNeighbor(Adjacent{14, 2, 0});  // a strait, inserted behind the counted ones
    EXPECT_EQ(p.addedNeighbors, 1);
    codec.decodeStale = 1;
    EXPECT_EQ(codec.GetId(CPoint(5, 30), 0), 13);
    delete[] p.neighbors;
    p.neighbors = keep;
    p.neighborTotal = keepTotal;
    p.neighborCount = keepCount;
    p.addedNeighbors = keepAdded;
    CGameMap::ShutDown();
}

TEST_F(CodecTest, AShortLightmapIsAnErrorNamingIt)
{
    // The offset table of level 0 alone takes 134976 x 3 = 404928 bytes.
    const std::vector<unsigned char> few(100, 0);
    try {
        CGameMapCodec::LoadLevel(0, few.data(), few.size(), "Map/lightmap1.tbl");
        FAIL();
    } catch (const CFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Map/lightmap1.tbl"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST(IdGridTest, AnIdFindsItsPositionInTheCellAndABorderCodeFindsPositionZero)
{
    // Cell 1 (x 0..2047, y 2048..4095) lists provinces 7 and 12; the rest
    // of the cell is unused (0).
    std::vector<int32_t> grid(CGameMapCodec::kGridValues, 0);
    // A cell has 256 values and its first stays unused, so position 0 is free to mean not found.
    grid[256 + 1] = 7;
    grid[256 + 2] = 12;
    CGameMapCodec codec;
    codec.SetIdGrid(grid.data());
    struct Case {
        const char* why;
        int id;
        int position;
    } cases[] = {
        {"a listed province", 12, 2},
        {"the first listed province", 7, 1},
        {"a province not in the cell", 8, 0},
        {"no province", 0, 0},
        {"a visible border code", 2020, 0},
        {"a fogged border code", 2022, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codec.GetGridId(100, 3000, c.id), c.position) << c.why;
}

}  // namespace
