#include "military/PathReach.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include "world/Province.h"

namespace {

constexpr int kSlots = 2020;  // map provinces are 1..2019

bool IsWater(const CProvince& p) { return p.terrain > kTerrainMarsh; }
bool IsSea(const CProvince& p) { return p.terrain == kTerrainSea; }

// The wider step rule of the kind: every step its policies take is one of
// these. An army steps onto land (or onto its goal, checked apart); a fleet
// from sea to sea, or between a coast and the sea zone its port opens on,
// whether a port stands there now or not.
bool WideStep(CGXPathReach::Kind kind, const CProvince& from, const CProvince& to)
{
    if (kind == CGXPathReach::kLand)
        return !IsWater(to);
    return (IsSea(from) && IsSea(to)) || from.portSeaZone == to.id || to.portSeaZone == from.id;
}

// Whether the kind's groups hold the province at all: an army's groups are
// made of land, a fleet's of every province.
bool Grouped(CGXPathReach::Kind kind, const CProvince& p) { return kind == CGXPathReach::kNaval || !IsWater(p); }

// A member's neighbour list as the groups were made from it.
struct Listed {
    int16_t id;
    int32_t count;
    const Adjacent* neighbors;
};
// A neighbour entry of a member that names a map province outside the
// member's group.
struct Border {
    int16_t member;
    int16_t out;
    int32_t index;
};

struct Groups {
    bool built = false;
    uint32_t generation = 0;          // of the province slots they were made from
    std::vector<int32_t> group;      // by province id; -1: in none
    std::vector<std::vector<Listed>> members;
    std::vector<std::vector<Border>> borders;
};

Groups s_groups[2];

int Root(std::vector<int32_t>& parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void Build(CGXPathReach::Kind kind)
{
    Groups& g = s_groups[kind];
    std::vector<int32_t> parent(kSlots);
    std::iota(parent.begin(), parent.end(), 0);
    for (int id = 1; id < kSlots; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        if (!Grouped(kind, p))
            continue;
        for (int i = 0; i < p.neighborCount; ++i) {
            const int n = p.neighbors[i].id;
            if (!CProvince::IsMapProvince(n) || !WideStep(kind, p, *CProvince::GetProvince(n)))
                continue;
            const int a = Root(parent, id), b = Root(parent, n);
            if (a != b)
                parent[a] = b;
        }
    }
    g.group.assign(kSlots, -1);
    g.members.clear();
    g.borders.clear();
    std::vector<int32_t> index(kSlots, -1);
    for (int id = 1; id < kSlots; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        if (!Grouped(kind, p))
            continue;
        const int root = Root(parent, id);
        if (index[root] < 0) {
            index[root] = static_cast<int32_t>(g.members.size());
            g.members.emplace_back();
        }
        g.group[id] = index[root];
        g.members[index[root]].push_back({static_cast<int16_t>(id), p.neighborCount, p.neighbors});
    }
    g.borders.resize(g.members.size());
    for (size_t k = 0; k < g.members.size(); ++k)
        for (const Listed& m : g.members[k]) {
            const CProvince& p = *CProvince::GetProvince(m.id);
            for (int i = 0; i < p.neighborCount; ++i) {
                const int n = p.neighbors[i].id;
                if (CProvince::IsMapProvince(n) && g.group[n] != static_cast<int32_t>(k))
                    g.borders[k].push_back({m.id, static_cast<int16_t>(n), i});
            }
        }
    g.built = true;
    g.generation = CGameMapProvince::generation;
}

enum class Check { Closed, Borders, Stale };

// Whether a search that starts inside the group can leave it or reach the
// goal, on the map as it is now. A neighbour list changes by a new array or
// count (adding a neighbour, loading the table, a test's own list) or by
// CProvince::SetNeighbor, which moves the map's generation on: so where
// every member's list is the one the groups were made from, the entries
// naming provinces outside the group are the ones listed as borders, and
// only their provinces' terrain and ports need reading again.
Check Closed(CGXPathReach::Kind kind, const Groups& g, int group, const CProvince& to)
{
    for (const Listed& m : g.members[group]) {
        const CProvince& p = *CProvince::GetProvince(m.id);
        if (p.neighbors != m.neighbors || p.neighborCount != m.count)
            return Check::Stale;
    }
    for (const Border& b : g.borders[group]) {
        const CProvince& m = *CProvince::GetProvince(b.member);
        if (m.neighbors[b.index].id != b.out)
            return Check::Stale;
        const CProvince& out = *CProvince::GetProvince(b.out);
        if (out.id == to.id)
            return Check::Borders;
        if (WideStep(kind, m, out))
            return Check::Stale;
    }
    return Check::Closed;
}

}  // namespace

bool CGXPathReach::ProvesNoRoute(Kind kind, const CProvince& from, const CProvince& to)
{
    if (!CGameMapProvince::Province || !CProvince::IsMapProvince(from.id) || !CProvince::IsMapProvince(to.id))
        return false;
    // Provinces outside the map's array are none of the groups' business.
    if (&from != CProvince::GetProvince(from.id) || &to != CProvince::GetProvince(to.id))
        return false;
    Groups& g = s_groups[kind];
    if (!g.built || g.generation != CGameMapProvince::generation)
        Build(kind);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int group = g.group[from.id];
        if (group < 0 || g.group[to.id] == group)
            return false;
        switch (Closed(kind, g, group, to)) {
        case Check::Closed:
            return true;
        case Check::Borders:
            return false;
        case Check::Stale:
            Build(kind);
            break;
        }
    }
    return false;
}
