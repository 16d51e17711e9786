// The map position editor's table ("positions.csv") over arbitrary bytes:
// every line it keeps is a whole row of a province of the map with its
// decorations' variants in range, every line it skips is named with the
// file and line, and what it keeps is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows/PositionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace PositionTable;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadResult read = Parse(text, "fuzz.csv");
    for (const std::string& p : read.problems)
        if (p.rfind("fuzz.csv:", 0) != 0)
            __builtin_trap();
    std::vector<Row> table(kRows, Row{});
    for (int id = 0; id < kRows; ++id)
        table[static_cast<size_t>(id)][kId] = id;
    for (const Row& row : read.rows) {
        if (row[kId] < kFirstId || row[kId] > kLastId)
            __builtin_trap();
        for (int k = 0; k < kDecorations; ++k)
            if (row[DecorationX(k)] != kUnusedDecoration &&
                (row[DecorationVariant(k)] < 0 || row[DecorationVariant(k)] >= kVariants))
                __builtin_trap();
        table[static_cast<size_t>(row[kId])] = row;
    }
    // Lines of no decoration in use stand at 0 here, a decoration at x 0
    // with variant 0: valid. The written table reads back whole (a table
    // without kept lines is not written: the editor keeps the province
    // table's positions then).
    if (read.rows.empty())
        return 0;
    const ReadResult again = Parse(Format(table), "fuzz.csv");
    if (!again.problems.empty() || again.rows.size() != table.size())
        __builtin_trap();
    for (size_t i = 0; i < table.size(); ++i)
        if (again.rows[i] != table[i])
            __builtin_trap();
    return 0;
}
