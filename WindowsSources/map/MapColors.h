// The colours of the map: 26 colour ramps read from "Map/colorscales.csv",
// each of four stops, and the table they fill (CGameMapCodec::ColorShades32)
// that turns a colour slot and a brightness row into a 16-bit pixel.
#pragma once

#include <cstdint>

struct ColorStop {
    double red = 0, green = 0, blue = 0;
    int32_t row = 0;
};

struct ColorSet {
    static constexpr int kRamps = 26;
    static constexpr int kCapacity = 32;
    static constexpr int kStops = 4;
    ColorStop ramp[kCapacity][kStops] = {};
};

class CGameMapCreate {
public:
    // Reads "Map/colorscales.csv" into the set (the palette name is not
    // used): per ramp two title rows, then four stops of red, green, blue and
    // row. Each component goes through the contrast curve. Stop rows must
    // rise (equal rows make an empty segment) within 0..64: anything else is
    // an error naming the file and line, and the set is left as it was. A
    // missing table leaves the set as it was. Answers 1.
    static int BuildShades(const char* palette, ColorSet* set);
    // The contrast curve of one component.
    static double Contrast(double c);
};
