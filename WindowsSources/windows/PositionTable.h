// "positions.csv", the table the map position editor reads and writes: a
// header line, then one line per province 0 to 2019 of 23 ';'-separated
// integers (id; city x, y; army x, y; port x, y; manufactory x, y; unload
// x, y; four terrain decorations of x, y, variant), CR LF line ends. A
// decoration not in use stands at (-100, -100).
//
// Only built with VT2_POS_EDITOR (a development tool).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PositionTable {

constexpr const char* kFileName = "positions.csv";
constexpr int kFields = 23;
constexpr int kFirstId = 0;
constexpr int kLastId = 2019;
constexpr int kRows = kLastId + 1;
constexpr int kDecorations = 4;
constexpr int kUnusedDecoration = -100;
// A coordinate beyond this is no place of the world (18944 by 7296).
constexpr int32_t kMostCoordinate = 1 << 20;
// The keys 1 to 8 choose the variants 0 to 7.
constexpr int kVariants = 8;
// Longest line the reader takes, without its line end.
constexpr size_t kMaxLine = 999;
// The whole table is about 200 KB; a file far beyond it is not a table.
constexpr size_t kMaxBytes = 4u << 20;

// The header line without its CR LF (257 characters).
extern const char kHeader[];

// Field numbers (0-based) of a row.
enum Field : int {
    kId = 0,
    kCityX = 1, kCityY = 2,
    kArmyX = 3, kArmyY = 4,
    kPortX = 5, kPortY = 6,
    kManufactoryX = 7, kManufactoryY = 8,
    kUnloadX = 9, kUnloadY = 10,
    kFirstDecoration = 11,  // x, y, variant per decoration
};

using Row = std::array<int32_t, kFields>;

inline int DecorationX(int k) { return kFirstDecoration + 3 * k; }
inline int DecorationY(int k) { return kFirstDecoration + 3 * k + 1; }
inline int DecorationVariant(int k) { return kFirstDecoration + 3 * k + 2; }

// The number of decorations a row puts in use: the number of the last one
// whose x is not -100 (an unused one before it is counted too).
int DecorationCount(const Row& row);

struct ReadResult {
    // The accepted lines in file order (a later line of the same id wins
    // when applied in order).
    std::vector<Row> rows;
    // One message per skipped line, "<file>:<line>: <why>".
    std::vector<std::string> problems;
};

// Reads the table's text: the first line is the header and is skipped;
// reading stops after the line of province 2019 or at the end of the text.
// A line is skipped (and named in `problems`) when it has fewer than 23
// numbers, a number outside 32 bits, an id outside 0..2019, a decoration in
// use with a variant outside 0..7, or more than 999 characters. Text after
// the 23rd number is ignored.
ReadResult Parse(std::string_view text, const char* fileName = kFileName);

// The table's text: the header and the lines of rows[0..2019] (each line's
// id is its index), CR LF after each. `rows` must hold kRows rows.
std::string Format(const std::vector<Row>& rows);

}  // namespace PositionTable
