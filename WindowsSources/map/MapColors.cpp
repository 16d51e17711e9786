/*
 * Turns the stops of a CSV table into the 16-bit pixels that map painting looks up. BuildShades
 * reads and adjusts the stops into a ColorSet. RecalcColors then blends the stops held in control
 * into ColorShades32, 128 rows of 64 columns, with ramp s in column s and its darker twin in
 * column 32 + s. A changed ColorSet shows on the map only after RecalcColors has run on it.
 */
#include "map/MapColors.h"

#include <algorithm>
#include <cmath>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "graphics/Video.h"
#include "map/GameMap.h"

double CGameMapCreate::Contrast(double c)
{
    // Darkens dark components more than light ones.
    const float f = static_cast<float>(c / 256.0 * 0.6 + 0.5);
    // For example, 128 gives f = 0.8 and comes out as 92.16, while 255 comes out near 251.9; the
    // cap below acts only on inputs above about 257.
    const double v = c * static_cast<double>(f) * static_cast<double>(0.9f);
    return std::min(v, 255.0);
}

int CGameMapCreate::BuildShades(const char*, ColorSet* set)
{
    if (!set)
        return 1;
    CExcelParse table("Map/colorscales.csv");
    if (!table.IsOpen())
        return 1;
    // Work on a copy, so that a table read only in part never reaches *set, and the slots past
    // kRamps keep their values.
    ColorSet read = *set;
    for (int s = 0; s < ColorSet::kRamps; ++s) {
        table.skip_rows(2);
        int previous = 0;
        for (int k = 0; k < ColorSet::kStops; ++k) {
            ColorStop stop;
            int row = 0;
            if (!table.parse_double(&stop.red) || !table.parse_double(&stop.green) ||
                !table.parse_double(&stop.blue) || !table.parse_int(&row))
                _AssertRelease("%s line %d: colour ramp %d has no stop %d of red, green, blue and row",
                               table.GetPath(), table.GetLine(), s, k + 1);
            // A NaN would pass through Contrast, and Channel's conversion of it to int is
            // undefined.
            if (std::isnan(stop.red) || std::isnan(stop.green) || std::isnan(stop.blue))
                _AssertRelease("%s line %d: colour ramp %d has a stop %d that is not a number",
                               table.GetPath(), table.GetLine(), s, k + 1);
            if (row < 0 || row > 64 || row < previous)
                _AssertRelease("%s line %d: the rows of colour ramp %d must rise within 0..64 (row %d)",
                               table.GetPath(), table.GetLine(), s, row);
            previous = row;
            stop.red = CGameMapCreate::Contrast(stop.red);
            stop.green = CGameMapCreate::Contrast(stop.green);
            stop.blue = CGameMapCreate::Contrast(stop.blue);
            stop.row = row;
            read.ramp[s][k] = stop;
        }
    }
    *set = read;
    return 1;
}

namespace {

struct Rgb {
    double r, g, b;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(double f) const { return {r * f, g * f, b * f}; }
    Rgb operator/(double f) const { return {r / f, g / f, b / f}; }
};

int Channel(double v) { return std::clamp(static_cast<int>(v), 0, 255); }

uint16_t High(const Rgb& c) { return CVideo::TrueToHigh(Channel(c.r), Channel(c.g), Channel(c.b)); }

Rgb Of(const ColorStop& s) { return {s.red, s.green, s.blue}; }

}  // namespace

void CGameMapView::RecalcColors()
{
    uint16_t* table = CGameMapCodec::ColorShades32;
    // Writes outside the 128 x 64 table are dropped.
    auto put = [table](int row, int column, const Rgb& c) {
        if (row >= 0 && row < 128 && column >= 0 && column < 64)
            table[row * 64 + column] = High(c);
    };
    const Rgb paper{255, 245, 220};
    for (int s = 0; s < ColorSet::kRamps; ++s) {
        const ColorStop* stop = control.ramp[s];
        // The ramp itself, rows 32 + stop rows: each row one step on.
        for (int k = 1; k < ColorSet::kStops; ++k) {
            const int from = stop[k - 1].row, to = stop[k].row;
            if (to <= from)
                continue;  // an empty segment
            // With red 100 at row 0 and 20 at row 16 the step is -5: table row 32 gets 95 and row
            // 47 gets exactly 20, so the next segment starts from its own stop without repeating
            // it.
            const Rgb step = (Of(stop[k]) - Of(stop[k - 1])) / static_cast<double>(to - from);
            Rgb c = Of(stop[k - 1]);
            for (int r = from; r < to; ++r) {
                c = c + step;
                put(32 + r, s, c);
                put(32 + r, 32 + s, c * 0.5);
            }
        }
        // Rows 0..3: the pale paper of areas never explored.
        for (int r = 0; r < 4; ++r) {
            const Rgb c{226 + 7.25 * r, 220 + 6.25 * r, 180 + 10.0 * r};
            put(r, s, c);
            put(r, 32 + s, c);
        }
        // Rows 4..31: from paper toward the first stop (and its half).
        {
            // Row 4 is exactly paper; DrawMap fills blocks off the map with entry 256, which is
            // row 4, column 0.
            Rgb c = paper, h = paper;
            const Rgb step = (Of(stop[0]) - paper) / 28.0;
            const Rgb halfStep = (Of(stop[0]) * 0.5 - paper) / 28.0;
            for (int r = 4; r < 32; ++r, c = c + step, h = h + halfStep) {
                put(r, s, c);
                put(r, 32 + s, h);
            }
        }
        // Rows 96..127: from the last stop toward dark grey.
        {
            // Row 96 repeats the last stop itself, and row 127 is 31/32 of the way to the grey.
            Rgb c = Of(stop[3]);
            const Rgb step = (Rgb{50, 50, 50} - c) / 32.0;
            for (int r = 96; r < 128; ++r, c = c + step) {
                put(r, s, c);
                put(r, 32 + s, c * 0.5);
            }
        }
    }
    // The surface holds finished pixels, not table indices, so Draw must repaint every block for
    // new colours to show.
    InvalidMap = 1;
}
