// CPalette: a named 256-colour palette with its three ready-made tables of
// 16-bit pixels (normal, half, one and a half brightness) and the indices of
// six named colours. Palettes load on first use from "GFX/palette/" and live
// in one registry, CPalette::_DB, looked up by name without regard to case.
// When the display's pixel format changes every registered palette's tables
// are computed again.
#pragma once

#include <cstdint>

#include "foundation/Ternary.h"

struct ColorTableRGB {
    int index;
    unsigned char red, green, blue;
    char name[32];
};

// The six named colours, in order: transparent, black, white, red, green,
// blue.
extern const ColorTableRGB gColorTableRGB[6];

class CPalette;

class CPaletteDB : public CTernary<CPalette*> {
public:
    ~CPaletteDB() override { DeleteAll(); }
};

class CPalette {
public:
    struct Color {
        unsigned char red, green, blue, flags;
    };

    CPalette() = default;
    explicit CPalette(const char* name);
    virtual ~CPalette() = default;

    static CPalette* FindPalette(const char* name);
    static void RecalcPalettes();

    int Load(const char* name);
    int LoadBmpPalette(const char* file);
    int LoadActPalette(const char* path);
    int LoadPalPalette(const char*) { return 0; }
    void Calc16BitPalette();
    int FindClosestColor(int r, int g, int b) const;
    int GetColor(const char* name) const;
    void Reverse();

    const char* GetName() const { return name; }

    char name[256] = {};
    Color colors[256] = {};
    uint32_t normal[256] = {};
    uint32_t half[256] = {};
    uint32_t bright[256] = {};
    unsigned char named[6] = {};

    // The registry; owns its palettes.
    static CPaletteDB _DB;
};

inline void Calc16Bit(CPalette* p) { p->Calc16BitPalette(); }
