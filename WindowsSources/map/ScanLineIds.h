// CScanLineIds: the full-resolution province map, one id per pixel of the
// 18944 x 7296 world, held as runs along each scan line ("Map/id.tbl"). The
// map tools compute the compressed map, the id grid, the bounding boxes and
// the unexplored-area table from it. Id 2020 marks pixels of no province.
#pragma once

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <vector>

class CProvince;

class CScanLineIds {
public:
    static constexpr int kLines = 7296;
    static constexpr int kWidth = 18944;

    struct Run {
        int16_t start;
        int16_t id;
    };

    CScanLineIds();
    explicit CScanLineIds(const char* file);
    virtual ~CScanLineIds() = default;

    // Reads the table; a missing, short or inconsistent table is a fatal
    // error naming the file. Answers 1.
    int Load(const char* file);
    // Takes the runs and line starts as given (tools, tests); the same
    // checks as Load.
    void Set(std::vector<Run> runs, std::vector<int32_t> lineStarts, const char* name);

    int GetId(int x, int y) const;
    void FillId(int x, int y, int* out, int n) const;
    int CountIds(int x, int y, int size, int* counts);
    int FindClosestMatch(int x, int y, int id, int size, int* square);
    void FindClosestMatches(int x, int y, int size, int* ids, int* dists, int n, const CProvince* provinces);
    int GetClosestLand(int x, int y, int exclude, const CProvince* provinces);
    // The same, with the terrain of every slot 0..2023 given as a table
    // (the map tools, which have no province objects).
    void FindClosestMatchesOnTerrain(int x, int y, int size, int* ids, int* dists, int n, const int32_t* terrain);
    int GetClosestLandOnTerrain(int x, int y, int exclude, const int32_t* terrain);

    int RunCount() const { return static_cast<int>(m_runs.size()); }
    const std::vector<Run>& Runs() const { return m_runs; }
    int LineStart(int y) const { return m_lineStarts[static_cast<size_t>(y)]; }

private:
    int RunAt(int x, int y) const;
    // Calls visit(id, k, take) for the n pixels of `line` from x (0..18943)
    // east, wrapping, a run at a time: pixels k..k+take-1 of the stretch
    // hold id. The map tools read hundreds of millions of pixels this way.
    template <class Visit>
    void ForEachRun(int x, int line, int n, Visit visit) const
    {
        int i = RunAt(x, line);
        for (int k = 0; k < n;) {
            const int take = std::min(n - k, m_runs[static_cast<size_t>(i) + 1].start - x);
            visit(static_cast<int>(m_runs[static_cast<size_t>(i)].id), k, take);
            k += take;
            x += take;
            ++i;
            if (x == kWidth) {
                x = 0;
                i = m_lineStarts[static_cast<size_t>(line)];
            }
        }
    }
    void ReadSquare(int x, int y, int size);
    template <class Terrain>
    void ClosestMatches(int x, int y, int size, int* ids, int* dists, int n, Terrain terrainOf);
    template <class Terrain>
    int ClosestLand(int x, int y, int exclude, Terrain terrainOf);

    std::vector<Run> m_runs;
    std::vector<int32_t> m_lineStarts;
    std::vector<int32_t> m_lineEnds;  // each line's sentinel run at x 18944
    std::vector<int32_t> m_scratch;
};
