/*
 * Turns the position table's text into checked rows and rows back into text. Parse cuts the text
 * into lines, lets ScanRow read the numbers of each and then checks id, coordinates and variants;
 * a bad line costs only itself and leaves a message. The two directions are not mirror images:
 * Parse answers rows in file order, perhaps with gaps or repeated ids, while Format takes a row's
 * index as its id. A caller has to put each parsed row at the index of its id before formatting.
 */
#ifdef VT2_POS_EDITOR

#include "windows/PositionTable.h"

#include <charconv>
#include <cstdio>

namespace PositionTable {

// The extern declaration in the header gives this const array external linkage. Its size is known
// in this file, which is what lets Format use sizeof on it.
const char kHeader[] =
    "id;City XPos;City YPos;Army XPos;ArmyYPos;PortXPos;Port YPos;Manufactory XPos; Manufactory YPos;Unload x;"
    "Unload y;Terrain x;Terrain Y;Terrain variant;Terrain x;Terrain Y;Terrain variant;Terrain x;Terrain Y;"
    "Terrain variant;Terrain x;Terrain Y;Terrain variant";

int DecorationCount(const Row& row)
{
    // Keeps the highest used slot plus one, not a tally: x values 500, -100, 700, -100 give 3.
    int count = 0;
    for (int k = 0; k < kDecorations; ++k)
        if (row[DecorationX(k)] != kUnusedDecoration)
            count = k + 1;
    return count;
}

namespace {

// The 23 numbers of a line as the table's reader scans them: each may have
// leading blanks and a sign, the fields are separated by ';'. Answers the
// count read; `why` is set when a number does not fit in 32 bits.
int ScanRow(std::string_view line, Row& row, std::string& why)
{
    size_t at = 0;
    for (int f = 0; f < kFields; ++f) {
        if (f > 0) {
            // A missing separator ends the scan with the fields read so far, so "3;10" answers 2.
            if (at >= line.size() || line[at] != ';')
                return f;
            ++at;
        }
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        size_t start = at;
        // std::from_chars takes a minus but no plus, so a plus is stepped over by hand.
        if (at < line.size() && line[at] == '+')
            start = ++at;
        int32_t value = 0;
        const auto r = std::from_chars(line.data() + start, line.data() + line.size(), value);
        // Answered as -1 so that Parse can tell it from a line that is merely short.
        if (r.ec == std::errc::result_out_of_range) {
            why = "field " + std::to_string(f + 1) + " is outside 32 bits";
            return -1;
        }
        if (r.ec != std::errc())
            return f;
        row[f] = value;
        // Scanning goes on at the first character that is no digit: after "12a" the next field
        // finds no ';' and the count stays short.
        at = static_cast<size_t>(r.ptr - line.data());
    }
    return kFields;
}

}  // namespace

ReadResult Parse(std::string_view text, const char* fileName)
{
    ReadResult result;
    auto problem = [&](int line, const std::string& why) {
        result.problems.push_back(std::string(fileName) + ":" + std::to_string(line) + ": " + why);
    };
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = next;
        ++lineNumber;
        // The CR goes before the length check, so it does not count towards kMaxLine.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1)
            continue;  // the header
        if (line.size() > kMaxLine) {
            problem(lineNumber, "longer than " + std::to_string(kMaxLine) + " characters; skipped");
            continue;
        }
        Row row{};
        std::string why;
        const int n = ScanRow(line, row, why);
        if (n < 0) {
            problem(lineNumber, why + "; skipped");
            continue;
        }
        // An empty line ends up here too, reported as having 0 numbers.
        if (n < kFields) {
            problem(lineNumber, "has " + std::to_string(n) + " numbers, " + std::to_string(kFields) +
                                    " are needed; skipped");
            continue;
        }
        if (row[kId] < kFirstId || row[kId] > kLastId) {
            problem(lineNumber, "province id " + std::to_string(row[kId]) + " is outside " +
                                    std::to_string(kFirstId) + " to " + std::to_string(kLastId) + "; skipped");
            continue;
        }
        // A point far outside the world overflows the sums that place its
        // picture on the screen.
        std::string outside;
        // Variants are passed over: field 13 gives (13 - 11) % 3 = 2. The loop ends at the first
        // bad coordinate.
        for (int f = kCityX; f < kFields && outside.empty(); ++f)
            if (f < kFirstDecoration || (f - kFirstDecoration) % 3 != 2)
                if (row[f] < -kMostCoordinate || row[f] > kMostCoordinate)
                    outside = "field " + std::to_string(f + 1) + " (" + std::to_string(row[f]) +
                              ") is no map coordinate; skipped";
        if (!outside.empty()) {
            problem(lineNumber, outside);
            continue;
        }
        bool variantsOk = true;
        for (int k = 0; k < kDecorations; ++k) {
            const int v = row[DecorationVariant(k)];
            // The variant of an unused decoration is not looked at, whatever it holds.
            if (row[DecorationX(k)] != kUnusedDecoration && (v < 0 || v >= kVariants)) {
                problem(lineNumber, "decoration " + std::to_string(k + 1) + " has the variant " + std::to_string(v) +
                                        ", not 0 to " + std::to_string(kVariants - 1) + "; skipped");
                variantsOk = false;
                break;
            }
        }
        if (!variantsOk)
            continue;
        result.rows.push_back(row);
        // An accepted row alone ends the reading; a rejected line of the last id does not.
        if (row[kId] == kLastId)
            break;
    }
    return result;
}

std::string Format(const std::vector<Row>& rows)
{
    std::string out;
    out.reserve(static_cast<size_t>(kRows) * 100 + sizeof kHeader + 2);
    out += kHeader;
    out += "\r\n";
    // The longest value, -2147483648, takes 11 characters, so the conversion fits. std::to_chars
    // writes no terminator, hence the append up to r.ptr.
    char number[16];
    for (int id = 0; id < kRows && id < static_cast<int>(rows.size()); ++id) {
        // A copy, so that setting the id leaves the caller's row as it was.
        Row row = rows[static_cast<size_t>(id)];
        row[kId] = id;
        for (int f = 0; f < kFields; ++f) {
            const auto r = std::to_chars(number, number + sizeof number, row[f]);
            out.append(number, r.ptr);
            out += f + 1 < kFields ? ";" : "\r\n";
        }
    }
    return out;
}

}  // namespace PositionTable

#endif  // VT2_POS_EDITOR
