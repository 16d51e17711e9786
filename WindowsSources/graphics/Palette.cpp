/*
 * Reads 256-colour tables from .bmp and .act files, derives 16-bit pixel tables from them and
 * finds colours by nearest match or by name. FindPalette returns a registered palette or loads and
 * registers a new one. Load picks the reader by extension, then builds the pixel tables and the
 * named indices, both of which depend on colors being filled first. Code that changes colors later
 * must call Calc16BitPalette itself.
 */
#include "graphics/Palette.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/History.h"
#include "graphics/Bitmap.h"
#include "graphics/Video.h"

HX_FILE_LOGGER(palLog);

const ColorTableRGB gColorTableRGB[6] = {
    {0, 0, 255, 0, "transparent"}, {1, 0, 0, 0, "black"},   {2, 255, 255, 255, "white"},
    {3, 255, 0, 0, "red"},         {4, 0, 255, 0, "green"}, {5, 0, 0, 255, "blue"},
};

CPaletteDB CPalette::_DB;

namespace {

void CopyName(char* dst, const char* src)
{
    // Cuts the name to 255 characters and terminates it; null becomes an empty name. dst must have
    // room for 256 bytes.
    std::snprintf(dst, 256, "%s", src ? src : "");
}

void RecalcOne(CPalette* p)
{
    if (p)
        p->Calc16BitPalette();
}

bool EndsWith(const char* name, const char* ext)
{
    size_t n = std::strlen(name);
    // The length test keeps the pointer from falling before the start of a short name. ext must be
    // four characters long: for "a.bmp" n is 5 and the comparison starts at index 1.
    return n >= 4 && Windows::stricmp(name + n - 4, ext) == 0;
}

}  // namespace

CPalette::CPalette(const char* paletteName)
{
    CopyName(name, paletteName);
    Load(name);
    _DB.Add(name, this);
}

CPalette* CPalette::FindPalette(const char* paletteName)
{
    if (!paletteName)
        paletteName = "";
    if (CPalette* p = _DB.Get(paletteName))
        return p;
    // Held until registered: a fatal error while loading frees it.
    auto p = std::make_unique<CPalette>();
    CopyName(p->name, paletteName);
    p->Load(p->name);
    CPalette* palette = p.release();
    // A palette with an empty name stays out of the registry, so DeleteAll and RecalcPalettes do
    // not reach it.
    if (*palette->name)
        _DB.Add(palette->name, palette);
    return palette;
}

void CPalette::RecalcPalettes() { _DB.ForEach(RecalcOne); }

int CPalette::Load(const char* file)
{
    mydebug("PALETTE: Using Palette : %s\n", file);
    char path[300];
    std::snprintf(path, sizeof path, "GFX/palette/%s", file);
    int result = 0;
    if (EndsWith(file, ".bmp")) {
        LoadBmpPalette(path);
        result = 1;
    } else if (EndsWith(file, ".act")) {
        LoadActPalette(path);
        result = 1;
    }
    Calc16BitPalette();
    // Index 0 is set by hand because FindClosestColor never returns it.
    named[0] = 0;
    for (int i = 1; i < 6; ++i)
        named[i] = static_cast<unsigned char>(
            FindClosestColor(gColorTableRGB[i].red, gColorTableRGB[i].green, gColorTableRGB[i].blue));
    return result;
}

int CPalette::LoadBmpPalette(const char* file)
{
    unsigned char table[1024];
    if (CBitmap::LoadPalette(file, table) != 256)
        _AssertRelease("Palette '%s' not found!", file);
    // The file holds blue, green, red: swap into red, green, blue.
    for (int i = 0; i < 256; ++i) {
        colors[i].red = table[4 * i + 2];
        colors[i].green = table[4 * i + 1];
        colors[i].blue = table[4 * i + 0];
        colors[i].flags = table[4 * i + 3];
    }
    return 1;
}

int CPalette::LoadActPalette(const char* path)
{
    CFile file;
    unsigned char raw[768];
    if (file.Open(path) != 0) {
        palLog.error("palette \"%s\" not found", path);
        return 0;
    }
    // The bytes go through raw, so a failed read leaves colors as they were.
    if (!file.Read(raw, 768)) {
        palLog.error("palette \"%s\" is shorter than 768 bytes", path);
        return 0;
    }
    // Three bytes an entry, so entry 2 comes from bytes 6, 7 and 8. The flags are not touched.
    for (int i = 0; i < 256; ++i) {
        colors[i].red = raw[3 * i];
        colors[i].green = raw[3 * i + 1];
        colors[i].blue = raw[3 * i + 2];
    }
    return 1;
}

void CPalette::Calc16BitPalette()
{
    for (int i = 0; i < 256; ++i) {
        int r = colors[i].red, g = colors[i].green, b = colors[i].blue;
        uint32_t n = CVideo::TrueToHigh(r, g, b);
        uint32_t h = CVideo::TrueToHigh(r >> 1, g >> 1, b >> 1);
        uint32_t br = CVideo::TrueToHigh(static_cast<int>(1.5 * r), static_cast<int>(1.5 * g),
                                         static_cast<int>(1.5 * b));
        // The multiplication puts the same pixel in both halves of the word, two pixels for one
        // store: 0x1234 becomes 0x12341234.
        normal[i] = n * 0x10001u;
        half[i] = h * 0x10001u;
        bright[i] = br * 0x10001u;
    }
}

int CPalette::FindClosestColor(int r, int g, int b) const
{
    // Larger than any distance between two byte colours (3 * 255 * 255 = 195075), so the first
    // entry tested replaces it. Entry 0, the transparent one, is skipped, and a tie keeps the
    // lower index.
    double best = 10000000.0;
    int index = 1;
    for (int i = 1; i < 256; ++i) {
        double dr = r - colors[i].red, dg = g - colors[i].green, db = b - colors[i].blue;
        double d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

// Gives a palette index, not a pixel. Null and unknown names give 0, the same answer as
// "transparent".
int CPalette::GetColor(const char* colorName) const
{
    if (!colorName)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (Windows::stricmp(colorName, gColorTableRGB[i].name) == 0)
            return named[i];
    return 0;
}

void CPalette::Reverse()
{
    for (auto& c : colors) {
        unsigned char t = c.red;
        c.red = c.blue;
        c.blue = t;
    }
}
