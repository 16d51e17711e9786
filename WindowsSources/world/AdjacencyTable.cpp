// The map tool's count of contacts on the province-id raster, which writes
// the adjacency table. It passes over every pixel of the world, so it is
// optimised in every build (see CMakeLists.txt).
#include <algorithm>
#include <vector>

#include "Elements/Logging.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMaxToolRecords = 100000;

void PutWord(std::vector<unsigned char>& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFF));
}

}  // namespace

int CProvince::BuildAdjacencyTable(const int32_t* terrain, int n, IdRowLookup rows, void* context, int width,
                                   int height, std::vector<unsigned char>& out)
{
    out.clear();
    if (n < 1 || width < 1 || height < 1)
        return 0;
    // The probes reach 12 lines up and 16 down: a ring of 32 lines holds
    // every line they read, each padded by 16 ids of 0 on both sides. Ids
    // the table cannot hold read as borders.
    constexpr int kRing = 32, kPad = 16;
    const size_t pitch = static_cast<size_t>(width) + 2 * kPad;
    std::vector<int> ring(pitch * kRing, 0);
    std::vector<int> offMap(pitch, 0);
    int loaded = -1;  // the last line read into the ring
    auto lineAt = [&](int y) -> const int* {
        if (y < 0 || y >= height)
            return offMap.data() + kPad;
        return &ring[static_cast<size_t>(y & (kRing - 1)) * pitch] + kPad;
    };
    const auto limit = static_cast<unsigned>(n);
    auto idAt = [&](int x, int y) {
        if (x < -kPad || x >= width + kPad)
            return 0;
        const int v = lineAt(y)[x];
        return static_cast<unsigned>(v) < limit ? v : 0;
    };
    auto terrainOf = [&](int id) { return terrain[id]; };
    // N(a, b) and V(a, b), kept with a: a province touches a few dozen
    // others at most, where a table of every pair would hold four million.
    struct Count {
        int other;
        int32_t contacts, rivers;
    };
    std::vector<std::vector<Count>> counts(static_cast<size_t>(n));
    auto count = [&](int a, int b, bool river) {
        std::vector<Count>& list = counts[static_cast<size_t>(a)];
        auto it = std::find_if(list.begin(), list.end(), [b](const Count& c) { return c.other == b; });
        if (it == list.end())
            it = list.insert(list.end(), Count{b, 0, 0});
        ++it->contacts;
        it->rivers += river;
    };
    auto probe = [&](int a, int b, int fx, int fy, int gx, int gy) {
        if (terrainOf(b) == kTerrainRiver) {
            count(a, b, false);
            int l = idAt(fx, fy);
            if (terrainOf(l) > kTerrainMarsh)
                l = idAt(gx, gy);
            if (terrainOf(l) <= kTerrainMarsh) {
                count(a, l, true);
                count(l, a, true);
            }
        } else {
            count(a, b, false);
            count(b, a, false);
        }
    };
    for (int y = 0; y < height; ++y) {
        while (loaded < y + 16 && loaded + 1 < height) {
            ++loaded;
            rows(context, loaded, &ring[static_cast<size_t>(loaded & (kRing - 1)) * pitch] + kPad);
        }
        const int* here = lineAt(y);
        for (int x = 0; x < width; ++x) {
            if (here[x] != 0 && static_cast<unsigned>(here[x]) < limit)
                continue;
            probe(idAt(x - 2, y), idAt(x + 2, y), x + 16, y, x + 12, y - 12);
            probe(idAt(x, y - 2), idAt(x, y + 2), x, y + 16, x + 12, y + 12);
        }
    }
    std::vector<int32_t> index(static_cast<size_t>(n) + 1, 0);
    std::vector<Adjacent> records;
    bool overflow = false;
    auto add = [&](Adjacent a) {
        if (static_cast<int>(records.size()) >= kMaxToolRecords) {
            if (!overflow)
                s_log.debug("\nBuild error: Adjacency overflow!\n");
            overflow = true;
            return;
        }
        records.push_back(a);
    };
    // Who touches whom, both ways, in id order: N(j, i) lies in j's list.
    std::vector<std::vector<Count>> towards(static_cast<size_t>(n));
    for (int a = 0; a < n; ++a)
        for (const Count& c : counts[static_cast<size_t>(a)])
            towards[static_cast<size_t>(c.other)].push_back(Count{a, c.contacts, c.rivers});
    auto byId = [](const Count& p, const Count& q) { return p.other < q.other; };
    for (int i = 1; i < n; ++i) {
        index[i] = static_cast<int32_t>(records.size());
        if (i == 2020)
            continue;
        std::vector<Count>& from = towards[static_cast<size_t>(i)];
        std::sort(from.begin(), from.end(), byId);
        for (const Count& c : from) {
            const int j = c.other;
            if (j == i || j == 0 || j == 2020 || terrainOf(j) == kTerrainRiver || c.contacts <= 8)
                continue;
            add(Adjacent{j, c.rivers == c.contacts ? kCrossRiver : kCrossBorder, 0});
        }
        std::vector<Count>& to = counts[static_cast<size_t>(i)];
        std::sort(to.begin(), to.end(), byId);
        for (const Count& c : to) {
            const int j = c.other;
            if (j == i || j == 0 || j == 2020 || terrainOf(j) != kTerrainRiver || c.contacts <= 8)
                continue;
            add(Adjacent{j, kCrossBorder, 0});
        }
    }
    index[n] = static_cast<int32_t>(records.size());
    for (int32_t w : index)
        PutWord(out, w);
    for (const Adjacent& a : records) {
        PutWord(out, a.id);
        PutWord(out, a.kind);
        PutWord(out, a.value);
    }
    return static_cast<int>(records.size());
}
