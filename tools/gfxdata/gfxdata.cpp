// Makes the graphics data of the game folder "GXII Data Files":
//   GFX/palette/palette.act, dialogue.act, arrows.act, statusbar.act
//   GFX/Interface/cursor_*.bmp (15 cursors, 24-bit, pure-green background)
//   no image.bmp, GFX/fonts/additional/coin.bmp (8-bit over palette.act)
//   GFX/load_800.bmp, load_1024.bmp, load_1280.bmp
//   GFX/icon.bmp (the window icon, 64 x 64, 24-bit, pure-green background)
//   GFX/fonts/<seven glyph sheets> rendered from the DejaVu fonts, with the
//   fonts' licence text beside them.
// Every glyph sheet is loaded back with the game's own font code as a check.
//
//   vt2_gfxdata <output folder> [<font folder>] [<licence file>]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "graphics/Font.h"
#include "vectorart/VectorArt.h"
#include "graphics/Palette.h"

namespace {

using Bytes = std::vector<unsigned char>;
std::string gOut;

void MakeDirs(const std::string& path)
{
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        cur += path[i];
        if (path[i] == '/' && cur.size() > 1)
            ::mkdir(cur.c_str(), 0755);
    }
}

void Write(const std::string& rel, const Bytes& bytes)
{
    std::string path = gOut + rel;
    MakeDirs(path.substr(0, path.rfind('/') + 1));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "vt2_gfxdata: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 255;
    b[at + 1] = (v >> 8) & 255;
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 255;
}

Bytes BmpHeaders(int w, int h, int bits, size_t tableBytes, size_t pixelBytes)
{
    size_t off = 54 + tableBytes;
    Bytes b(off, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(off + pixelBytes));
    Put32(b, 10, static_cast<uint32_t>(off));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(bits));
    Put32(b, 38, 2834);
    Put32(b, 42, 2834);
    return b;
}

// 24-bit picture from top-down 0xRRGGBB pixels.
Bytes Bmp24(int w, int h, const std::vector<uint32_t>& px)
{
    int row = (w * 3 + 3) / 4 * 4;
    Bytes b = BmpHeaders(w, h, 24, 0, static_cast<size_t>(row) * h);
    size_t base = b.size();
    b.resize(base + static_cast<size_t>(row) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = px[static_cast<size_t>(y) * w + x];
            size_t at = base + static_cast<size_t>(h - 1 - y) * row + 3 * x;
            b[at] = c & 255;
            b[at + 1] = (c >> 8) & 255;
            b[at + 2] = (c >> 16) & 255;
        }
    return b;
}

// 8-bit picture from top-down indices with a colour table of rgb triples.
Bytes Bmp8(int w, int h, const std::vector<uint8_t>& px, const std::vector<uint32_t>& rgb)
{
    int row = (w + 3) / 4 * 4;
    Bytes b = BmpHeaders(w, h, 8, 1024, static_cast<size_t>(row) * h);
    Put32(b, 46, 256);
    for (size_t i = 0; i < rgb.size() && i < 256; ++i) {
        b[54 + 4 * i] = rgb[i] & 255;
        b[54 + 4 * i + 1] = (rgb[i] >> 8) & 255;
        b[54 + 4 * i + 2] = (rgb[i] >> 16) & 255;
    }
    size_t base = b.size();
    b.resize(base + static_cast<size_t>(row) * h, 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(&b[base + static_cast<size_t>(h - 1 - y) * row], &px[static_cast<size_t>(y) * w], w);
    return b;
}

// ---- Palettes --------------------------------------------------------------

// Index 0 pure green (transparent), 1 black (shadow), 2..217 a 6x6x6 colour
// cube, 218..255 a grey ramp; tinted variants for the other palettes.
std::vector<uint32_t> MakePalette(int tintR, int tintG, int tintB)
{
    std::vector<uint32_t> p(256, 0);
    p[0] = 0x00FF00;
    p[1] = 0x000000;
    for (int i = 0; i < 216; ++i) {
        int r = (i / 36) * 51, g = (i / 6 % 6) * 51, b = (i % 6) * 51;
        r = (r * tintR) / 255;
        g = (g * tintG) / 255;
        b = (b * tintB) / 255;
        p[2 + i] = static_cast<uint32_t>((r << 16) | (g << 8) | b);
    }
    for (int i = 0; i < 38; ++i) {
        int v = 8 + i * 247 / 37;
        p[218 + i] = static_cast<uint32_t>((v << 16) | (v << 8) | v);
    }
    return p;
}

Bytes Act(const std::vector<uint32_t>& p)
{
    Bytes b(768);
    for (int i = 0; i < 256; ++i) {
        b[3 * i] = (p[i] >> 16) & 255;
        b[3 * i + 1] = (p[i] >> 8) & 255;
        b[3 * i + 2] = p[i] & 255;
    }
    return b;
}

int CubeIndex(int r, int g, int b) { return 2 + (r / 51) * 36 + (g / 51) * 6 + b / 51; }

// ---- Pictures --------------------------------------------------------------

void MakeCursors()
{
    static const char* const kNames[] = {
        "attack_army", "attack_navy", "click", "enterport", "explore_army", "explore_navy", "illegal", "load",
        "move_army", "move_navy", "select", "send_colonist", "send_merchant", "small", "unload",
    };
    static const uint32_t kBody[] = {
        0xC00000, 0x0040C0, 0xFFFFFF, 0x00A0A0, 0xC08000, 0x4080FF, 0xFF0000, 0x808000,
        0xA05000, 0x2060A0, 0xFFFFFF, 0x60C060, 0xE0C000, 0xFFFFFF, 0x806040,
    };
    // One arrow with its tip on the hot spot at the top left: a black rim
    // round a body of the cursor's own colour (white for the plain ones).
    // The outline is drawn in 512 units like the icon set's paths.
    static const char kArrow[] = "M0 0L0 372L96 286L162 440L224 414L158 262L284 262Z";
    const auto outline = vectorart::ParsePath(kArrow);
    int i = 0;
    for (const char* name : kNames) {
        const int size = std::strcmp(name, "small") == 0 ? 16 : 32;
        const std::vector<double> cover = vectorart::Cover(outline, size, 1.0);
        const uint32_t body = kBody[i];
        std::vector<uint32_t> px(static_cast<size_t>(size) * size, 0x00FF00);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double near = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < size && y + dy < size)
                            near = std::max(near, cover[static_cast<size_t>(y + dy) * size + x + dx]);
                if (near < 0.3)
                    continue;
                // The body fades into the rim at its edge.
                const double c = cover[static_cast<size_t>(y) * size + x];
                uint32_t colour = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    colour |= static_cast<uint32_t>(std::lround(((body >> shift) & 255) * c)) << shift;
                // Never the transparent green itself.
                px[static_cast<size_t>(y) * size + x] = colour == 0x00FF00 ? 0x00FE00 : colour;
            }
        Write(std::string("GFX/Interface/cursor_") + name + ".bmp", Bmp24(size, size, px));
        ++i;
    }
}

void MakeNoImage()
{
    std::vector<uint32_t> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            px[y * 32 + x] = ((x / 8 + y / 8) & 1) ? 0xFF00FF : 0x000000;
    Write("no image.bmp", Bmp24(32, 32, px));
}

void MakeCoin(const std::vector<uint32_t>& palette)
{
    const int w = 10, h = 10;
    std::vector<uint8_t> px(w * h, 0);
    int gold = CubeIndex(255, 204, 0), rim = CubeIndex(153, 102, 0), shine = CubeIndex(255, 255, 153);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = x - 4.5, dy = y - 4.5, d = std::sqrt(dx * dx + dy * dy);
            if (d <= 4.8)
                px[y * w + x] = static_cast<uint8_t>(d > 3.6 ? rim : (x + y < 7 ? shine : gold));
        }
    Write("GFX/fonts/additional/coin.bmp", Bmp8(w, h, px, palette));
}

void MakeLoadingPicture(int w, int h)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 40 + 80 * y / h, g = 30 + 50 * y / h, b = 20 + 30 * x / w;
            bool frame = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
            px[static_cast<size_t>(y) * w + x] = frame ? 0x806020 : static_cast<uint32_t>((r << 16) | (g << 8) | b);
        }
    Write("GFX/load_" + std::to_string(w) + ".bmp", Bmp24(w, h, px));
}

// The program's window icon: a blue shield with a gold rim and a white
// four-pointed compass star on pure green (transparent).
void MakeIcon()
{
    const int n = 64;
    std::vector<uint32_t> px(static_cast<size_t>(n) * n, 0x00FF00);
    auto inShield = [](double x, double y, double inset) {
        // Straight sides down to the middle, then two arcs meeting at the point.
        const double left = 6 + inset, right = 57 - inset, top = 4 + inset;
        if (y < top || x < left || x > right)
            return false;
        if (y <= 32)
            return true;
        const double half = (right - left) / 2, cx = (left + right) / 2;
        const double t = (y - 32) / (60 - inset - 32);
        return t <= 1 && std::fabs(x - cx) <= half * std::sqrt(std::max(0.0, 1 - t * t));
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double fx = x + 0.5, fy = y + 0.5;
            if (!inShield(fx, fy, 0))
                continue;
            uint32_t c = inShield(fx, fy, 4) ? 0x1E3C78 : 0xD4A020;
            // The star: |dx| * |dy| small near either axis, shrinking outwards.
            const double dx = std::fabs(fx - 31.5), dy = std::fabs(fy - 29.5);
            if (dx + dy < 7 || (dx < 3.2 - dy * 0.14 && dy < 21) || (dy < 3.2 - dx * 0.14 && dx < 21))
                if (inShield(fx, fy, 5))
                    c = 0xF4F0E0;
            px[static_cast<size_t>(y) * n + x] = c;
        }
    Write("GFX/icon.bmp", Bmp24(n, n, px));
}

// ---- Glyph sheets ----------------------------------------------------------

// The game's 8-bit character set (Windows-1252): the code points of 128 to
// 159; 0 marks the five undefined codes.
const uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2014, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t CodePoint(int code)
{
    if (code >= 128 && code < 160)
        return code == 150 ? 0x2013 : kCp1252High[code - 128];
    return static_cast<uint32_t>(code);
}

struct SheetSpec {
    const char* file;
    const char* font;
    int cellHeight;
};

void Fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "vt2_gfxdata: %s %s\n", what, detail);
    std::exit(1);
}

void MakeSheet(FT_Library lib, const std::string& fontDir, const SheetSpec& spec)
{
    FT_Face face;
    std::string path = fontDir + spec.font;
    if (FT_New_Face(lib, path.c_str(), 0, &face))
        Fail("cannot open font", path.c_str());
    // The largest pixel size whose ascender and descender fit the cell.
    int size = spec.cellHeight;
    int ascender = 0;
    for (; size > 4; --size) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        ascender = static_cast<int>(face->size->metrics.ascender >> 6);
        int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
        if (ascender + descender <= spec.cellHeight)
            break;
    }
    struct Glyph {
        int advance = 0, left = 0, top = 0, w = 0, h = 0;
        std::vector<uint8_t> bits;
    };
    std::vector<Glyph> glyphs(256);
    int cellWidth = 1;
    for (int code = 33; code < 256; ++code) {
        uint32_t cp = CodePoint(code);
        if (!cp)
            continue;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
            continue;
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = glyphs[code];
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left < 0 ? 0 : slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = static_cast<int>(slot->bitmap.width);
        g.h = static_cast<int>(slot->bitmap.rows);
        g.bits.assign(static_cast<size_t>(g.w) * g.h, 0);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
                g.bits[static_cast<size_t>(y) * g.w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
        if (g.advance < 1)
            g.advance = 1;
        int right = g.left + g.w > g.advance ? g.left + g.w : g.advance;
        if (right > cellWidth)
            cellWidth = right;
    }
    // The game draws a space cell width / 6 wide: the cell is made wide
    // enough for the font's own space.
    if (!FT_Load_Char(face, ' ', FT_LOAD_DEFAULT)) {
        int space = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        if (space * 6 > cellWidth)
            cellWidth = space * 6;
    }
    const int cells = 223, h = cells * spec.cellHeight;
    std::vector<uint8_t> px(static_cast<size_t>(cellWidth) * h, 255);
    for (int code = 33; code < 256; ++code) {
        const Glyph& g = glyphs[code];
        if (g.advance == 0)
            continue;  // undefined codes stay empty
        int top = (code - 33) * spec.cellHeight;
        for (int y = 0; y < g.h; ++y) {
            int cy = ascender - g.top + y;
            if (cy < 0 || cy >= spec.cellHeight)
                continue;
            for (int x = 0; x < g.w; ++x)
                if (g.bits[static_cast<size_t>(y) * g.w + x] && g.left + x < cellWidth)
                    px[static_cast<size_t>(top + cy) * cellWidth + g.left + x] = 15;
        }
        // The advance: one pixel of 0 in the glyph's last column, which counts
        // for the width and draws nothing.
        size_t mark = static_cast<size_t>(top + spec.cellHeight - 1) * cellWidth + (g.advance - 1);
        if (px[mark] == 255)
            px[mark] = 0;
    }
    std::vector<uint32_t> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = static_cast<uint32_t>(i < 16 ? (i * 17) * 0x010101 : i * 0x010101);
    grey[255] = 0x000000;
    Write(spec.file, Bmp8(cellWidth, h, px, grey));
    FT_Done_Face(face);
}

void CopyFile(const std::string& from, const std::string& rel)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        Fail("cannot read", from.c_str());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    Write(rel, Bytes(s.begin(), s.end()));
}

}  // namespace


// ---- Player messages -------------------------------------------------------

// Frames side by side: up, over, down, disabled, told apart by their shade.
std::vector<uint32_t> Frames(int fw, int h, int frames, uint32_t base, bool ring)
{
    std::vector<uint32_t> px(static_cast<size_t>(fw * frames * h), 0x00FF00);
    static const int kShade[4] = {100, 120, 70, 40};
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < fw; ++x) {
                const int dx = 2 * x - fw + 1, dy = 2 * y - h + 1;
                if (ring && dx * dx + dy * dy > fw * fw)
                    continue;  // round buttons keep transparent corners
                const int k = kShade[f % 4];
                const uint32_t r = ((base >> 16) & 255) * k / 100, g = ((base >> 8) & 255) * k / 100,
                               b = (base & 255) * k / 100;
                const bool edge = x == 0 || y == 0 || x == fw - 1 || y == h - 1;
                px[static_cast<size_t>(y * fw * frames + f * fw + x)] =
                    edge ? 0x202020 : (std::min<uint32_t>(r, 255) << 16) | (std::min<uint32_t>(g, 255) << 8) | b;
            }
    return px;
}

void MakeMessagePictures(const std::vector<uint32_t>& palette)
{
    // The log toggle (32 x 16 a frame) and the choice buttons of the settings.
    Write("GFX/Interface/Message_Ena_Disa.bmp", Bmp24(4 * 32, 16, Frames(32, 16, 4, 0xC8A060, false)));
    Write("GFX/settings/btn_radio.bmp", Bmp24(4 * 16, 16, Frames(16, 16, 4, 0xD0C090, true)));
    // The icons of the choices in the settings rows.
    Write("GFX/settings/msg_setting_log.bmp", Bmp24(16, 16, Frames(16, 16, 1, 0x80A0D0, false)));
    Write("GFX/settings/msg_setting_box.bmp", Bmp24(16, 16, Frames(16, 16, 1, 0xD0B060, false)));
    Write("GFX/settings/msg_setting_pause.bmp", Bmp24(16, 16, Frames(16, 16, 1, 0xD06050, false)));
    std::vector<uint32_t> back(static_cast<size_t>(290 * 270));
    for (size_t i = 0; i < back.size(); ++i)
        back[i] = (i / 290) % 2 ? 0x2A2418 : 0x2E281C;
    Write("GFX/settings/bg_settings_listbox.bmp", Bmp24(290, 270, back));
    // The palettes of the shields and the category banners.
    const std::vector<uint8_t> swatch(16 * 16, 2);
    Write("GFX/palette/shield palette.bmp", Bmp8(16, 16, swatch, MakePalette(255, 240, 220)));
    Write("GFX/palette/palette_medal.bmp", Bmp8(16, 16, swatch, MakePalette(255, 230, 150)));
    // The interface's palette and the credits background's, looked up at
    // start-up.
    Write("GFX/palette/blob.bmp", Bmp8(16, 16, swatch, MakePalette(235, 220, 190)));
    Write("GFX/palette/cred_backgroundpic_palette.bmp", Bmp8(16, 16, swatch, MakePalette(200, 190, 170)));
    // A banner per category (and "did", the question's) in both corners of
    // a message box: a ribbon whose colour tells the category.
    static const char* const kCodes[] = {"mon", "tut", "mis", "fin", "tra", "dip", "mil", "col", "did"};
    for (int c = 0; c < 9; ++c) {
        std::vector<uint8_t> px(62 * 56, 0);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 62; ++x) {
                const bool ribbon = y > 6 && y < 50 && x > 2 && x < 59 && (y < 40 || std::abs(x - 31) > (y - 40) * 2);
                if (ribbon)
                    px[static_cast<size_t>(y * 62 + x)] =
                        static_cast<uint8_t>(2 + ((c * 5) % 6) * 36 + ((c * 2 + 1) % 6) * 6 + (c % 4) + 1);
            }
        Write(std::string("GFX/Map/Shields/shield_flarp_") + kCodes[c] + ".bmp", Bmp8(62, 56, px, palette));
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vt2_gfxdata <output folder> [<font folder>] [<licence file>]\n");
        return 2;
    }
    gOut = argv[1];
    if (gOut.back() != '/')
        gOut += '/';
    std::string fontDir = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/";
    if (fontDir.back() != '/')
        fontDir += '/';
    std::string licence = argc > 3 ? argv[3] : "/usr/share/doc/fonts-dejavu-core/copyright";
    MakeDirs(gOut);

    std::vector<uint32_t> palette = MakePalette(255, 255, 255);
    Write("GFX/palette/palette.act", Act(palette));
    Write("GFX/palette/dialogue.act", Act(MakePalette(255, 220, 170)));
    Write("GFX/palette/arrows.act", Act(MakePalette(255, 160, 160)));
    Write("GFX/palette/statusbar.act", Act(MakePalette(170, 255, 170)));
    MakeCursors();
    MakeNoImage();
    MakeCoin(palette);
    MakeLoadingPicture(800, 600);
    MakeLoadingPicture(1024, 768);
    MakeLoadingPicture(1280, 1024);
    MakeMessagePictures(palette);
    MakeIcon();

    static const SheetSpec kSheets[] = {
        {"GFX/fonts/garamond14.bmp", "DejaVuSerif.ttf", 14},
        {"GFX/fonts/garamond14bold.bmp", "DejaVuSerif-Bold.ttf", 14},
        {"GFX/fonts/garamond24bold.bmp", "DejaVuSerif-Bold.ttf", 24},
        {"GFX/fonts/arial10.bmp", "DejaVuSans.ttf", 10},
        {"GFX/fonts/garamond20bold.bmp", "DejaVuSerif-Bold.ttf", 20},
        {"GFX/fonts/garamond18bold.bmp", "DejaVuSerif-Bold.ttf", 18},
        {"GFX/fonts/arial8.bmp", "DejaVuSans.ttf", 8},
    };
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        Fail("cannot start FreeType", "");
    for (const SheetSpec& s : kSheets)
        MakeSheet(lib, fontDir, s);
    FT_Done_FreeType(lib);
    CopyFile(licence, "GFX/fonts/DejaVu fonts licence.txt");

    // The check: every sheet loads with the game's own font code, and the
    // letters have their widths.
    SetGameFoldersForTest(gOut.c_str(), gOut.c_str());
    try {
        CPalette::FindPalette("palette.act");
        for (const SheetSpec& s : kSheets) {
            CFont font;
            font.Init(s.file, s.cellHeight);
            if (font.Length("A") < 2 || font.Length("Ag") <= font.Length("A") || !font.GetGlyph(0xE9))
                Fail("glyph sheet fails the font check:", s.file);
        }
    } catch (const CFatalError& e) {
        Fail("font check:", e.what());
    }
    SetGameFoldersForTest(nullptr, nullptr);
    return 0;
}
