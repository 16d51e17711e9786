// Makes the interface pictures of the game folder "GXII Data Files":
//   GFX/palette/topblob.act, GFX/palette/tb.bmp (a palette carried by a BMP)
//   GFX/Interface/sidebar_header.bmp, sidebar_header2.bmp, sidebar_bottom.bmp,
//     sidebar_bottom2.bmp, sidebar_bottom_fill.bmp, searchpanel.bmp
//   GFX/Interface/win_*.bmp and win8_*.bmp: the nine frame tiles of windows
//     at 16 and 8 pixels; the outer corner pixels carry the key colour
//     RGB(35, 35, 35), which darkens what lies behind a window
//   GFX/Interface/tb_*.bmp and tbsmall_*.bmp: the ends and centre pieces of
//     text buttons in the states plain, over, down and disabled
//   GFX/Interface/button area/: four-frame faces round, square and wide,
//     the labels label_00 to label_95 and empty.bmp
//   GFX/Interface/PIW/buildings/building.bmp: the face of lighted buttons
//   the widgets' pictures: the scroll-bar arrows and knobs of the four list
//     kinds, the drop-down field and arrows, the slider's bar, knob and
//     arrows, GFX/empty.bmp and GFX/settings/btn_radio.bmp, the patron
//     placement box iw_mecenatplacement.bmp and the rating marks prickar.bmp
//   GFX/Interface/frontend/: the menu pages' backgrounds bg_start,
//     bg_tutorial and bg_frontend (800 x 600), the four-frame buttons
//     btn_frontend_big and btn_frontend, and the shadows under buttons and
//     boxes (btn_frontend_shadow, btn_frontend_big_shadow,
//     box_doublesize_shadow, box_triplesize_shadow)
//   GFX/Interface/frontend/bg_harrownet.bmp: the online lobby page's
//     background (800 x 600) with its panels
//   GFX/Interface/frontend/, the multiplayer set-up: the prompt boxes
//     box_doublesize and box_triplesize, and bg_multiplayer behind the chat
//   GFX/Interface/frontend/, the setup and result pages: bg_winner and
//     bg_loser (800 x 600), box_options, editbox (2 frames), plate,
//     shield_flare (100 frames of 8-bit glow, drawn with alpha blending:
//     index 0 is transparent, a higher index adds more light),
//     shield_shadow (8-bit, multiplied), and the ranking's category tabs
//     btn_radio_flik and btn_radio_flik_2 (four frames each)
//   GFX/Interface/frontend/credits/back.bmp and bar.bmp: the credits page's
//     backdrop (640 x 440) and its two bars (640 x 20); stripe16.bmp: the
//     fire's fuel pattern
//   GFX/Interface/Eyr/: the end-of-year report's frame bands, screen
//     backgrounds for 1024 and 1280, four page papers, title banners, the
//     page-number frame and its back, forward, exit and chapter buttons;
//     the tables' symbol strip (46 frames) and tablet pieces, the graphs'
//     axes and legend check box, with GFX/palette/eyr_symbols_palette.bmp,
//     income.bmp and expense.bmp
//   the local player's screen: iw_none.bmp, sidebar_banner1.bmp,
//     sidebar_mask.bmp, the status bar's icons, statusbarselect.bmp,
//     selectanim_army.bmp and selectanim_navy.bmp, GFX/Map/Flags/flag_war.bmp
//     with GFX/palette/flag_palette5.bmp
//   GFX/Interface/moveorderanim.bmp (21 frames) and illegalmoveorder.bmp
//     (10 frames): the marks a move order leaves where it was given
//   the hint box's check box btn_kryssruta_small.bmp (four frames of 16 x
//     16); the event message window's bgbox_event.bmp (360 x 328, the
//     window's size), scroll_open.bmp (the same size, drawn over it),
//     btn_scroll.bmp (four frames of 276 x 40), btn_eventpage_left.bmp and
//     btn_eventpage_right.bmp (four frames of 24 x 20) and box_pagenumber.bmp
//   the in-game menu: GFX/settings/setupscreen_bg.bmp (352 x 448) and the
//     save and load dialog's GFX/Interface/btn_saveload.bmp (four frames)
//   the province windows: iw_province.bmp, iw_hprovince.bmp,
//     sidebar_banner2.bmp, msgbox_empty_province.bmp, bg_buildmanufact.bmp
//     and its buttons btn_arts, btn_weapons, btn_naval, btn_refinery,
//     btn_manufgoods, button area/burn_tp.bmp, cot.bmp, anim_value.bmp (6),
//     and the 8-bit crest.bmp, anim_puls.bmp (16), piw_lock_left/right.bmp;
//     GFX/Interface/PIW/backgrounds/ (seven landscapes and coast.bmp),
//     GFX/Interface/PIW/buildings/ (fort 7, Fortutbyggd 7, manufactory 6,
//     barracks 2, port 3, trading 6, tree1-15 2, native 6, blockade,
//     siege) and per town style Latin, Muslim, Orthodox, Aztec, China,
//     Hindu, Africa, Indian: house1-4 (3), bailiff, mayor, sheriff (2) and
//     church (11); the palettes piw.bmp, piwbg_palette.bmp,
//     anim_puls_palette.bmp, PIW_aztekpalette.bmp, piw_china_palette.bmp,
//     hindu_palette.bmp, african_palette.bmp, piw_indianpalette.bmp
//   the diplomacy windows: iw_drlw.bmp, iw_draw.bmp, dip_confirmpopup.bmp,
//     alliance_strip.bmp (12 icons); the loans window: iw_loans.bmp,
//     reorganisation/btn_pil_upp.bmp and btn_pil_ner.bmp, timglas.bmp (12);
//     the answer pop-ups' diplopup.bmp and dipstrip.bmp (13) with
//     GFX/palette/dipstrip.bmp; the peace
//     offer window's iw_peace.bmp, iw_peace2.bmp and "peace resolution/"
//     heavens.bmp, peace_meter.bmp, btn_offer, btn_notribute, btn_demand
// Every picture is a 24-bit BMP; pure green is transparent. The shadows are
// 8-bit: they are drawn by multiplying what lies below with the pixel's
// index over 256, so 255 leaves it as it is and the colour table is a grey
// ramp only for looking at them.
//
//   vt2_interfacegfx <data folder>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "vectorart/VectorArt.h"

namespace {

using Bytes = std::vector<unsigned char>;
std::string gOut;

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kKey = 0x232323;  // RGB(35, 35, 35)
constexpr int kSliderBarWidth = 120;

void MakeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
}

void Write(const std::string& rel, const Bytes& bytes)
{
    const std::string path = gOut + rel;
    MakeDirs(path.substr(0, path.rfind('/')));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "vt2_interfacegfx: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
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

Bytes Headers(int w, int h, int bits, size_t table, size_t pixels)
{
    Bytes b(54 + table);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(54 + table + pixels));
    Put32(b, 10, static_cast<uint32_t>(54 + table));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    Put32(b, 22, static_cast<uint32_t>(h));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(bits));
    Put32(b, 34, static_cast<uint32_t>(pixels));
    return b;
}

// A picture of 0xRRGGBB pixels, top row first.
struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int width, int height, uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    void Rect(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    at(x, y) = c;
    }
};

Bytes Bmp24(const Picture& p)
{
    const size_t row = (static_cast<size_t>(p.w) * 3 + 3) & ~size_t(3);
    Bytes b = Headers(p.w, p.h, 24, 0, row * p.h);
    Bytes pixels(row * p.h, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint32_t c = p.px[static_cast<size_t>(y) * p.w + x];
            const size_t at = static_cast<size_t>(p.h - 1 - y) * row + 3 * static_cast<size_t>(x);
            pixels[at] = c & 255;
            pixels[at + 1] = (c >> 8) & 255;
            pixels[at + 2] = (c >> 16) & 255;
        }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

uint32_t Shade(uint32_t c, int percent)
{
    auto ch = [&](int s) {
        int v = static_cast<int>((c >> s) & 255) * percent / 100;
        return static_cast<uint32_t>(v > 255 ? 255 : v) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// ---- Palettes ---------------------------------------------------------------

std::vector<uint32_t> WarmPalette()
{
    std::vector<uint32_t> p(256);
    p[0] = kGreen;
    p[1] = 0;
    for (int i = 2; i < 256; ++i) {
        const int v = i;
        p[i] = static_cast<uint32_t>((v << 16) | ((v * 3 / 4) << 8) | (v / 2));
    }
    return p;
}

void MakePalettes()
{
    const std::vector<uint32_t> p = WarmPalette();
    Bytes act(768);
    for (int i = 0; i < 256; ++i) {
        act[3 * i] = (p[i] >> 16) & 255;
        act[3 * i + 1] = (p[i] >> 8) & 255;
        act[3 * i + 2] = p[i] & 255;
    }
    Write("GFX/palette/topblob.act", act);
    // "tb.bmp": an 8-bit picture whose colour table is the palette.
    const int w = 16, h = 16;
    Bytes b = Headers(w, h, 8, 1024, static_cast<size_t>(w) * h);
    Put32(b, 46, 256);
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = p[i] & 255;
        b[54 + 4 * i + 1] = (p[i] >> 8) & 255;
        b[54 + 4 * i + 2] = (p[i] >> 16) & 255;
    }
    for (int i = 0; i < w * h; ++i)
        b.push_back(static_cast<unsigned char>(i));
    Write("GFX/palette/tb.bmp", b);
}

// ---- Painted surfaces -------------------------------------------------------

// Smooth noise for the painted pictures: a lattice of hashed values,
// blended with a smooth step, summed over three octaves. Integer hashing
// keeps it the same on every build.
double LatticeValue(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, int seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 3; ++octave) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double top = LatticeValue(x0, y0, seed) * (1 - sx) + LatticeValue(x0 + 1, y0, seed) * sx;
        const double low = LatticeValue(x0, y0 + 1, seed) * (1 - sx) + LatticeValue(x0 + 1, y0 + 1, seed) * sx;
        sum += amplitude * (top * (1 - sy) + low * sy);
        weight += amplitude;
        amplitude /= 2;
        x *= 2;
        y *= 2;
        seed += 17;
    }
    return sum / weight;
}

uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    uint32_t c = 0;
    for (int s = 0; s < 24; s += 8)
        c |= static_cast<uint32_t>(std::lround(((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t)) << s;
    return c;
}

// Wood with its grain running along x: long streaks of darker and lighter
// fibre, with a knot now and then.
uint32_t Wood(int x, int y, uint32_t base, int seed)
{
    const double grain = Noise(x / 90.0, y / 5.0, seed);
    const double fibre = Noise(x / 14.0, y / 1.5, seed + 5);
    const int percent = static_cast<int>(78 + 40 * grain + 10 * fibre);
    return Shade(base, percent);
}

// ---- Side bar and search panel ---------------------------------------------

void MakeSideBar()
{
    const uint32_t wood = 0x5A3A1E, rim = 0xC8A050;
    auto panel = [&](int w, int h, uint32_t base) {
        Picture p(w, h, base);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.at(x, y) = Wood(x, y + h, base, 31);
        p.Rect(0, 0, w, 2, rim);
        p.Rect(0, h - 2, w, h, rim);
        p.Rect(w - 2, 0, w, h, rim);
        return p;
    };
    Write("GFX/Interface/sidebar_header.bmp", Bmp24(panel(224, 103, wood)));
    Write("GFX/Interface/sidebar_header2.bmp", Bmp24(panel(224, 103, Shade(wood, 90))));
    Write("GFX/Interface/sidebar_bottom.bmp", Bmp24(panel(224, 153, wood)));
    Write("GFX/Interface/sidebar_bottom2.bmp", Bmp24(panel(224, 321, Shade(wood, 90))));
    // The fill repeats down the side bar of the larger screens: no rim across
    // it, and its grain blended from two strips 32 rows apart so that its
    // last row runs on into its first.
    {
        constexpr int kFillHeight = 32;
        const uint32_t base = Shade(wood, 80);
        Picture fill(224, kFillHeight, base);
        for (int y = 0; y < kFillHeight; ++y)
            for (int x = 0; x < 224; ++x)
                fill.at(x, y) = Mix(Wood(x, y + 2 * kFillHeight, base, 31), Wood(x, y + kFillHeight, base, 31),
                                    static_cast<double>(y) / kFillHeight);
        fill.Rect(222, 0, 224, kFillHeight, rim);
        Write("GFX/Interface/sidebar_bottom_fill.bmp", Bmp24(fill));
    }
    Picture search = panel(600, 64, 0x3A2A1A);
    search.Rect(40, 28, 560, 52, 0x1A120A);
    Write("GFX/Interface/searchpanel.bmp", Bmp24(search));
}

// ---- Window frame tiles ----------------------------------------------------

void MakeWindowTiles(int t, const char* prefix)
{
    // A bevelled wooden band, lit from the top left, a gilt line inside it,
    // and plain parchment within: what a window draws with see-through parts
    // (radio buttons, check boxes) must look the same wherever it stands.
    const uint32_t kBevel[] = {0x2A1A0C, 0xA87A40, 0x7A5228, 0x4A2E14};
    const uint32_t gilt = 0xC8A050, inside = 0xE8D8B0;
    static const char* const kNames[] = {"b", "bl", "br", "c", "cl", "cr", "t", "tl", "tr"};
    for (const char* n : kNames) {
        const std::string name = n;
        Picture p(t, t, inside);
        const bool top = name == "t" || name == "tl" || name == "tr";
        const bool bottom = name == "b" || name == "bl" || name == "br";
        const bool left = name == "cl" || name == "tl" || name == "bl";
        const bool right = name == "cr" || name == "tr" || name == "br";
        const int band = t / 4;
        for (int y = 0; y < t; ++y)
            for (int x = 0; x < t; ++x) {
                int d = t;
                bool lit = false;
                auto side = [&](bool on, int dist, bool litSide) {
                    if (on && dist < d) {
                        d = dist;
                        lit = litSide;
                    }
                };
                side(top, y, true);
                side(left, x, true);
                side(bottom, t - 1 - y, false);
                side(right, t - 1 - x, false);
                if (d < band) {
                    const uint32_t c = kBevel[d * 4 / band];
                    p.at(x, y) = d == 0 ? c : Shade(c, lit ? 115 : 80);
                } else if (d == band) {
                    p.at(x, y) = gilt;
                }
            }
        // The outermost corner pixels let the background through, darkened.
        if (top && left)
            p.Rect(0, 0, 2, 2, kKey);
        if (top && right)
            p.Rect(t - 2, 0, t, 2, kKey);
        if (bottom && left)
            p.Rect(0, t - 2, 2, t, kKey);
        if (bottom && right)
            p.Rect(t - 2, t - 2, t, t, kKey);
        Write(std::string("GFX/Interface/") + prefix + "_" + name + ".bmp", Bmp24(p));
    }
}

// ---- Text-button tiles -----------------------------------------------------

void MakeButtonTiles(const char* set, int endWidth, int centreWidth, int height)
{
    static const char* const kStates[] = {"plain", "over", "down", "dis"};
    const uint32_t base[] = {0x7A4A20, 0x9A6A30, 0x5A3414, 0x707070};
    for (int k = 0; k < 4; ++k) {
        const uint32_t c = base[k], light = Shade(c, 140), dark = Shade(c, 55);
        Picture centre(centreWidth, height, c);
        centre.Rect(0, 0, centreWidth, 1, light);
        centre.Rect(0, height - 1, centreWidth, height, dark);
        Picture left(endWidth, height, c), right(endWidth, height, c);
        left.Rect(0, 0, endWidth, 1, light);
        left.Rect(0, height - 1, endWidth, height, dark);
        left.Rect(0, 0, 1, height, light);
        right.Rect(0, 0, endWidth, 1, light);
        right.Rect(0, height - 1, endWidth, height, dark);
        right.Rect(endWidth - 1, 0, endWidth, height, dark);
        // Rounded outer corners stay transparent.
        left.at(0, 0) = left.at(0, height - 1) = kGreen;
        right.at(endWidth - 1, 0) = right.at(endWidth - 1, height - 1) = kGreen;
        const std::string stem = std::string("GFX/Interface/") + set + "_" + kStates[k];
        Write(stem + "_c.bmp", Bmp24(centre));
        Write(stem + "_l.bmp", Bmp24(left));
        Write(stem + "_r.bmp", Bmp24(right));
    }
}

// ---- Button faces and labels -----------------------------------------------

// The faces are bronze-rimmed wood, like the side bar they sit on: a dark
// outer line, a bevelled metal rim lit from the top left, and a wood panel
// with a faint grain. Four frames side by side: up, over, down, disabled;
// the down frame turns the bevel round so the button looks pressed in.
Picture Face(int fw, int fh, bool round)
{
    const uint32_t kWood[] = {0x6A4424, 0x7E5430, 0x4E321A, 0x5E5A54};
    const uint32_t kLight[] = {0xE0B868, 0xF0CC80, 0x7A5A28, 0xA8A49C};
    const uint32_t kDark[] = {0x6A4A1E, 0x7A5626, 0xC09A50, 0x56524C};
    Picture p(4 * fw, fh, kGreen);
    const double cx = (fw - 1) / 2.0, cy = (fh - 1) / 2.0, r = fw / 2.0;
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                // The distance in from the edge, and which way the edge faces.
                double in;
                bool litSide;
                if (round) {
                    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
                    if (d > r - 0.25)
                        continue;
                    in = r - d;
                    litSide = dx + dy < 0;
                } else {
                    in = std::min(std::min(x, y), std::min(fw - 1 - x, fh - 1 - y)) + 0.5;
                    litSide = std::min(x, y) < std::min(fw - 1 - x, fh - 1 - y);
                }
                uint32_t c;
                if (in < 1.0)
                    c = 0x1E140A;
                else if (in < 3.0)
                    c = litSide ? kLight[k] : kDark[k];
                else if (in < 4.0)
                    c = Shade(kDark[k], 70);
                else {
                    // Lighter at the top, with a grain along the panel.
                    const int grain = ((x * 7 + y * 31 + (x * y) % 5) % 11 == 0) ? 88 : 100;
                    c = Shade(kWood[k], (110 - 20 * y / fh) * grain / 100);
                }
                p.at(k * fw + x, y) = c;
            }
    return p;
}

// The label table of data/icons: which icon each label carries. Every line
// is "label;icon;button"; a bad line stops the build, naming file and line.
struct LabelIcon {
    int label;
    std::string icon;
};

std::vector<LabelIcon> ReadLabelTable(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "vt2_interfacegfx: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    std::vector<LabelIcon> table;
    char line[512];
    int number = 0;
    bool header = true;
    while (std::fgets(line, sizeof line, f)) {
        ++number;
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        const size_t a = text.find(';'), b = a == std::string::npos ? a : text.find(';', a + 1);
        char* end = nullptr;
        const long label = a == std::string::npos ? -1 : std::strtol(text.c_str(), &end, 10);
        if (b == std::string::npos || end != text.c_str() + a || label < 0 || label > 999 || b == a + 1) {
            std::fprintf(stderr, "vt2_interfacegfx: %s line %d: expected \"label;icon;button\"\n", file.c_str(),
                         number);
            std::exit(1);
        }
        table.push_back({static_cast<int>(label), text.substr(a + 1, b - a - 1)});
    }
    std::fclose(f);
    return table;
}

// An icon of the set as a label: parchment-coloured with a dark rim all round,
// so it reads on every face; what the rim does not reach stays transparent.
// Pure green never comes out of the blend (the ink and rim are warm).
Picture IconLabel(const std::string& icon, int size, double margin)
{
    const std::string file = std::string(VT2_ICON_DIR) + "/game-icons/" + icon + ".svg";
    std::vector<double> cover;
    try {
        cover = vectorart::Cover(vectorart::ParsePath(vectorart::ReadIconPath(file)), size, margin);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt2_interfacegfx: %s: %s\n", file.c_str(), e.what());
        std::exit(1);
    }
    const uint32_t ink = 0xF4E2B0, rim = 0x1A1008;
    Picture p(size, size, kGreen);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < size && y + dy < size)
                        near = std::max(near, cover[static_cast<size_t>(y + dy) * size + x + dx]);
            if (near < 0.3)
                continue;
            const double c = cover[static_cast<size_t>(y) * size + x];
            auto mix = [&](int s) {
                const double v = ((rim >> s) & 255) * (1 - c) + ((ink >> s) & 255) * c;
                return static_cast<uint32_t>(std::lround(v)) << s;
            };
            p.at(x, y) = mix(16) | mix(8) | mix(0);
        }
    return p;
}

void MakeFaces()
{
    Write("GFX/Interface/button area/round.bmp", Bmp24(Face(32, 32, true)));
    Write("GFX/Interface/button area/square.bmp", Bmp24(Face(32, 32, false)));
    Write("GFX/Interface/button area/wide.bmp", Bmp24(Face(64, 24, false)));
    Write("GFX/Interface/PIW/buildings/building.bmp", Bmp24(Face(40, 40, false)));
    Write("GFX/Interface/button area/empty.bmp", Bmp24(Picture(4, 4, kGreen)));
    // One label per button, 24 pixels square, with the icon that says what
    // the button does.
    for (const LabelIcon& entry : ReadLabelTable(std::string(VT2_ICON_DIR) + "/labels.csv")) {
        Picture p = IconLabel(entry.icon, 24, 1.0);
        // The two zoom buttons share the glass; a plus or a minus tells them
        // apart.
        if (entry.label == 6 || entry.label == 7) {
            p.Rect(1, 1, 11, 11, kGreen);
            p.Rect(1, 5, 10, 8, 0x1A1008);
            p.Rect(2, 6, 9, 7, 0xF4E2B0);
            if (entry.label == 6) {
                p.Rect(4, 2, 7, 11, 0x1A1008);
                p.Rect(5, 3, 6, 10, 0xF4E2B0);
                p.Rect(2, 6, 9, 7, 0xF4E2B0);
            }
        }
        char name[64];
        std::snprintf(name, sizeof name, "GFX/Interface/button area/label_%02d.bmp", entry.label);
        Write(name, Bmp24(p));
    }
    // The position editor's port anchor: a dark mark on the map.
    {
        Picture anchor(16, 16, kGreen);
        anchor.Rect(7, 2, 9, 14, 0x202020);
        anchor.Rect(3, 11, 13, 13, 0x202020);
        anchor.Rect(5, 2, 11, 4, 0x202020);
        Write("GFX/Landscape/anchor.bmp", Bmp24(anchor));
    }
}


// ---- Widgets: scroll bars, drop-down box, slider, radio buttons ----------------

// Four frames of an arrow pointing up (dir -1) or down (dir 1), or a knob
// (dir 0).
Picture Arrow(int fw, int fh, int dir, uint32_t colour)
{
    Picture p(4 * fw, fh, kGreen);
    const uint32_t states[] = {colour, Shade(colour, 130), Shade(colour, 70), 0x6A6A6A};
    for (int k = 0; k < 4; ++k) {
        p.Rect(k * fw, 0, k * fw + fw, fh, Shade(states[k], 60));
        p.Rect(k * fw + 1, 1, k * fw + fw - 1, fh - 1, states[k]);
        if (dir == 0)
            continue;
        for (int r = 0; r < fh / 2 - 1; ++r) {
            const int row = dir < 0 ? fh / 4 + r : fh - 1 - fh / 4 - r;
            p.Rect(k * fw + fw / 2 - r / 2 - 1, row, k * fw + fw / 2 + r / 2 + 1, row + 1, 0x201808);
        }
    }
    return p;
}

void MakeWidgets()
{
    const struct {
        const char* up;
        const char* down;
        const char* knob;
        int size;
        uint32_t colour;
    } bars[] = {
        {"GFX/Interface/Menu/scrollbar_top.bmp", "GFX/Interface/Menu/scrollbar_bottom.bmp",
         "GFX/Interface/Menu/scrollbar_bar.bmp", 16, 0xB08C20},
        {"GFX/Interface/Menu/scrollbar_small_upp.bmp", "GFX/Interface/Menu/scrollbar_small_ner.bmp",
         "GFX/Interface/Menu/scrollbar_small_bar.bmp", 12, 0xAF890A},
        {"GFX/Interface/frontend/scrollbar_top.bmp", "GFX/Interface/frontend/scrollbar_bottom.bmp",
         "GFX/Interface/frontend/scrollbar_bar.bmp", 16, 0xA99655},
        {"GFX/Interface/Eyr/scrollbar_dark_pilupp.bmp", "GFX/Interface/Eyr/scrollbar_dark_pilner.bmp",
         "GFX/Interface/Eyr/scrollbar_dark_knapp.bmp", 14, 0x5B5345},
    };
    for (const auto& b : bars) {
        Write(b.up, Bmp24(Arrow(b.size, b.size, -1, b.colour)));
        Write(b.down, Bmp24(Arrow(b.size, b.size, 1, b.colour)));
        Write(b.knob, Bmp24(Arrow(b.size, b.size + 4, 0, b.colour)));
    }
    // The drop-down field closed and open, and its arrow buttons.
    Picture closed(150, 26, 0x3A2E1A);
    closed.Rect(2, 2, 148, 24, 0x1E170C);
    Write("GFX/Interface/frontend/bg_dropdown_1.bmp", Bmp24(closed));
    Picture open(150, 130, 0x3A2E1A);
    open.Rect(2, 2, 148, 24, 0x1E170C);
    open.Rect(2, 28, 148, 128, 0x2A2012);
    Write("GFX/Interface/frontend/bg_dropdown_2.bmp", Bmp24(open));
    Write("GFX/Interface/frontend/btn_dropdown_1.bmp", Bmp24(Arrow(18, 18, 1, 0xA99655)));
    Write("GFX/Interface/frontend/btn_dropdown_2.bmp", Bmp24(Arrow(18, 18, -1, 0xA99655)));
    // The slider: a bar of 120 x 10, a knob of 10 x 16, arrows of 12 x 12
    // and an empty picture for sliders without arrows. The bar is short
    // enough for the 224-pixel windows that place it 46 to 62 pixels in:
    // it ends before their help dots, plus buttons and end labels.
    Picture bar(kSliderBarWidth, 10, 0x4A3A1A);
    bar.Rect(0, 4, kSliderBarWidth, 6, 0xC8A050);
    Write("GFX/Interface/sprite_slider.bmp", Bmp24(bar));
    Write("GFX/Interface/button area/btn_slider.bmp", Bmp24(Arrow(10, 16, 0, 0xD0B060)));
    Write("GFX/Interface/button area/btn_minus.bmp", Bmp24(Arrow(12, 12, -1, 0x8A6A3A)));
    Write("GFX/Interface/button area/btn_plus.bmp", Bmp24(Arrow(12, 12, 1, 0x8A6A3A)));
    Write("GFX/empty.bmp", Bmp24(Picture(4, 1, kGreen)));
    Write("GFX/settings/btn_radio.bmp", Bmp24(Face(16, 16, true)));
    // The patron placement box and the five rating marks (one frame a
    // level, from dull to bright).
    Picture place(210, 300, 0x3A2E1A);
    place.Rect(4, 4, 206, 296, 0x2A2012);
    Write("GFX/Interface/iw_mecenatplacement.bmp", Bmp24(place));
    Picture marks(50, 10, kGreen);
    for (int k = 0; k < 5; ++k)
        marks.Rect(10 * k + 1, 1, 10 * k + 9, 9, Shade(0xC8A050, 40 + 30 * k));
    Write("GFX/Interface/prickar.bmp", Bmp24(marks));
}

// ---- Front-end pages ---------------------------------------------------------

// An 8-bit picture of multiply values, top row first.
struct Levels {
    int w, h;
    std::vector<unsigned char> v;
    Levels(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 255) {}
};

Bytes Bmp8Grey(const Levels& p)
{
    const size_t row = (static_cast<size_t>(p.w) + 3) & ~size_t(3);
    Bytes b = Headers(p.w, p.h, 8, 1024, row * p.h);
    Put32(b, 46, 256);
    for (int i = 0; i < 256; ++i)
        b[54 + 4 * i] = b[54 + 4 * i + 1] = b[54 + 4 * i + 2] = static_cast<unsigned char>(i);
    Bytes pixels(row * p.h, 255);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            pixels[static_cast<size_t>(p.h - 1 - y) * row + x] = p.v[static_cast<size_t>(y) * p.w + x];
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A soft shadow of a w x h shape, offset down and right, for a picture
// `margin` pixels larger on every side: darkest (about half) inside, fading
// to nothing over the margin.
Bytes Shadow(int w, int h, int margin)
{
    Levels p(w + 2 * margin, h + 2 * margin);
    const int x0 = 2 * margin, y0 = margin + margin / 2;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int dx = x < x0 ? x0 - x : (x >= x0 + w - margin ? x - (x0 + w - margin - 1) : 0);
            const int dy = y < y0 ? y0 - y : (y >= y0 + h - margin ? y - (y0 + h - margin - 1) : 0);
            const int d = dx > dy ? dx : dy;
            if (d >= margin)
                continue;
            p.v[static_cast<size_t>(y) * p.w + x] = static_cast<unsigned char>(130 + 125 * d / margin);
        }
    return Bmp8Grey(p);
}

// A page background: a dark sea under a sky of dusk, a faint graticule of
// meridians and parallels, and a gilt frame.
// The front end's backdrop: a painted evening view over the water, sky of
// `top` brightening to a warm glow at the horizon, a line of distant hills,
// the water of `bottom` with glints, clouds, darker corners, and a carved
// wooden frame with a gilt line, the frame all the front end's pages share.
Picture Background(uint32_t top, uint32_t bottom, int horizon)
{
    Picture p(800, 600, 0);
    const uint32_t glow = Mix(top, 0xE8B878, 0.55);
    const int sky = std::min(horizon, 560);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint32_t c;
            if (y < sky) {
                const double t = static_cast<double>(y) / sky;
                c = Mix(top, glow, t * t);
                // Soft clouds, thicker towards the top.
                const double cloud = Noise(x / 160.0, y / 38.0, 3) - 0.48;
                if (cloud > 0)
                    c = Mix(c, Mix(glow, 0xF0E0C0, 0.3), std::min(0.55, cloud * 2.2) * (1 - 0.6 * t));
            } else {
                const double t = static_cast<double>(y - sky) / std::max(1, 600 - sky);
                c = Mix(Mix(bottom, glow, 0.35), bottom, std::sqrt(t));
                // Glints on the water, long and thin.
                const double glint = Noise(x / 40.0, y / 2.5, 11);
                if (glint > 0.7)
                    c = Mix(c, glow, (glint - 0.7) * 1.8);
            }
            p.at(x, y) = c;
        }
    // Distant hills along the horizon.
    if (horizon < 580)
        for (int x = 0; x < 800; ++x) {
            const int rise = static_cast<int>(8 + 46 * Noise(x / 130.0, 0.5, 7) * Noise(x / 300.0, 2.5, 9) * 2);
            for (int y = horizon - rise; y < horizon; ++y)
                if (y >= 0)
                    p.at(x, y) = Mix(Mix(top, bottom, 0.6), glow, 0.25 * (horizon - y) / std::max(1, rise));
        }
    // Darker towards the corners, so the page's boxes stand out in the middle.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const double dx = (x - 400) / 400.0, dy = (y - 300) / 300.0;
            const double d = std::min(1.0, (dx * dx + dy * dy) / 2);
            p.at(x, y) = Shade(p.at(x, y), static_cast<int>(100 - 45 * d * d));
        }
    const uint32_t gilt = 0xC8A050, wood = 0x6A4424;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const int in = std::min(std::min(x, y), std::min(799 - x, 599 - y));
            if (in >= 20)
                continue;
            const bool side = std::min(x, 799 - x) < std::min(y, 599 - y);
            uint32_t c = side ? Wood(y, x, wood, 21) : Wood(x, y, wood, 23);
            if (in < 2)
                c = 0x1E140A;
            else if (in < 4)
                c = Shade(c, 130);  // the outer bevel, lit
            else if (in >= 14 && in < 16)
                c = Shade(c, 60);
            else if (in >= 16 && in < 19)
                c = (in == 16) ? Shade(gilt, 120) : (in == 18 ? Shade(gilt, 60) : gilt);
            else if (in == 19)
                c = 0x1E140A;
            p.at(x, y) = c;
        }
    return p;
}

Picture FrontEndButton(int fw, int fh)
{
    const uint32_t face[] = {0x5A3A1E, 0x7A522A, 0x3A2410, 0x4A4A4A};
    const uint32_t rim[] = {0xC8A050, 0xF0C870, 0x8A6A30, 0x8A8A8A};
    Picture p(4 * fw, fh, kGreen);
    for (int k = 0; k < 4; ++k) {
        p.Rect(k * fw, 0, k * fw + fw, fh, rim[k]);
        p.Rect(k * fw + 2, 2, k * fw + fw - 2, fh - 2, Shade(rim[k], 50));
        // Wood, lighter towards the top as if lit from above.
        for (int y = 3; y < fh - 3; ++y)
            for (int x = 3; x < fw - 3; ++x)
                p.at(k * fw + x, y) = Shade(Wood(x, y, face[k], 41), 118 - 30 * y / fh);
        for (int c = 0; c < 2; ++c) {
            p.at(k * fw + c, 0) = p.at(k * fw + fw - 1 - c, 0) = kGreen;
            p.at(k * fw + c, fh - 1) = p.at(k * fw + fw - 1 - c, fh - 1) = kGreen;
        }
        p.at(k * fw, 1) = p.at(k * fw + fw - 1, 1) = p.at(k * fw, fh - 2) = p.at(k * fw + fw - 1, fh - 2) = kGreen;
    }
    return p;
}

void MakeFrontEnd()
{
    const std::string dir = "GFX/Interface/frontend/";
    // The main menu's picture: a galleon at anchor against the evening sky,
    // clear of the menu's buttons in the middle.
    Picture start = Background(0x2A3A5A, 0x101820, 250);
    {
        const int size = 190, left = 575, topEdge = 82;
        const std::string file = std::string(VT2_ICON_DIR) + "/game-icons/galleon.svg";
        std::vector<double> cover;
        try {
            cover = vectorart::Cover(vectorart::ParsePath(vectorart::ReadIconPath(file)), size, 0.0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vt2_interfacegfx: %s: %s\n", file.c_str(), e.what());
            std::exit(1);
        }
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double c = cover[static_cast<size_t>(y) * size + x];
                uint32_t& px = start.at(left + x, topEdge + y);
                px = Mix(px, 0x0E1420, c * 0.92);
            }
    }
    Write(dir + "bg_start.bmp", Bmp24(start));
    Write(dir + "bg_tutorial.bmp", Bmp24(Background(0x3A4A3A, 0x141A14, 520)));
    Write(dir + "bg_frontend.bmp", Bmp24(Background(0x3A3026, 0x141008, 560)));
    // The big buttons stand 40 pixels apart on the main and tutorial pages.
    Write(dir + "btn_frontend_big.bmp", Bmp24(FrontEndButton(240, 32)));
    Write(dir + "btn_frontend.bmp", Bmp24(FrontEndButton(120, 26)));
    Write(dir + "btn_frontend_big_shadow.bmp", Shadow(240, 32, 6));
    Write(dir + "btn_frontend_shadow.bmp", Shadow(120, 26, 5));
    Write(dir + "box_doublesize_shadow.bmp", Shadow(200, 64, 10));
    Write(dir + "box_triplesize_shadow.bmp", Shadow(300, 56, 10));
}


// ---- Front-end setup and result pages ------------------------------------------
// The single-player setup panels and the winner and loser pages: their
// backgrounds, the options box, the edit-box frame, the change menu's plate,
// the flare and shadow of the chosen shield, and the ranking's category
// buttons.

// The glow around a chosen shield, frame by frame: twelve rays turning a
// full circle in 100 frames over a soft halo. 8-bit, drawn with alpha
// blending: the index is the light added, and index 0 (the run-length
// coder's transparent pixels) is left out.
Bytes ShieldFlare(int fw, int fh, int frames)
{
    Levels p(fw * frames, fh);
    std::fill(p.v.begin(), p.v.end(), 0);
    const double cx = (fw - 1) / 2.0, cy = (fh - 1) / 2.0, reach = (fw < fh ? fw : fh) / 2.0;
    for (int f = 0; f < frames; ++f) {
        const double turn = 6.283185307179586 * f / frames;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double r = std::sqrt(dx * dx + dy * dy) / reach;
                if (r >= 1.0)
                    continue;
                const double angle = std::atan2(dy, dx) + turn;
                // Twelve rays: |cos(6a)| raised to sharpen them.
                double ray = std::fabs(std::cos(6.0 * angle));
                ray = ray * ray * ray * ray;
                const double halo = (1.0 - r) * (1.0 - r);
                int v = static_cast<int>(255.0 * (0.45 * halo + 0.55 * ray * (1.0 - r)));
                if (v < 8)
                    continue;
                p.v[static_cast<size_t>(y) * p.w + f * fw + x] = static_cast<unsigned char>(v > 255 ? 255 : v);
            }
    }
    return Bmp8Grey(p);
}

// A frame around an edit box, two frames side by side: 0 the box with the
// focus (a bright rim), 1 the others.
Picture EditFrame(int fw, int fh)
{
    Picture p(2 * fw, fh, kGreen);
    const uint32_t rim[] = {0xF0C870, 0x8A6A30};
    for (int k = 0; k < 2; ++k) {
        p.Rect(k * fw, 0, k * fw + fw, fh, rim[k]);
        p.Rect(k * fw + 1, 1, k * fw + fw - 1, fh - 1, Shade(rim[k], 45));
        p.Rect(k * fw + 2, 2, k * fw + fw - 2, fh - 2, 0x1E170C);
    }
    return p;
}

// A framed plate of parchment-dark wood with a gilt rim.
Picture Plate(int w, int h, uint32_t face)
{
    Picture p(w, h, 0xC8A050);
    p.Rect(2, 2, w - 2, h - 2, 0x4A3414);
    p.Rect(4, 4, w - 4, h - 4, face);
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x)
            if (((x + 3 * y) / 9) % 7 == 0)
                p.at(x, y) = Shade(face, 112);
    p.at(0, 0) = p.at(w - 1, 0) = p.at(0, h - 1) = p.at(w - 1, h - 1) = kGreen;
    return p;
}

// A category tab of the ranking: four frames (up, over, down, disabled);
// `accent` marks the total's tab apart from the four sources.
Picture CategoryTab(int fw, int fh, uint32_t accent)
{
    Picture p = FrontEndButton(fw, fh);
    for (int k = 0; k < 4; ++k)
        p.Rect(k * fw + 6, fh - 5, k * fw + fw - 6, fh - 4, k == 3 ? 0x8A8A8A : accent);
    return p;
}

void MakeFrontEndSetupAndResults()
{
    const std::string dir = "GFX/Interface/frontend/";
    Write(dir + "bg_winner.bmp", Bmp24(Background(0x5A4A2A, 0x1A1408, 585)));
    Write(dir + "bg_loser.bmp", Bmp24(Background(0x3A2A2A, 0x100A0A, 585)));
    // The options' rows and choices stand in this box (from (238, 146) to
    // the right edge of the choices' texts, above the accept button).
    Write(dir + "box_options.bmp", Bmp24(Plate(532, 154, 0x2A2012)));
    Write(dir + "editbox.bmp", Bmp24(EditFrame(76, 26)));
    // The change menu's list box is 80 narrower and 60 lower than the plate.
    Write(dir + "plate.bmp", Bmp24(Plate(400, 420, 0x3A2E1A)));
    // Centred on a large shield (24 x 28) drawn 34 pixels in.
    Write(dir + "shield_flare.bmp", ShieldFlare(92, 96, 100));
    Write(dir + "shield_shadow.bmp", Shadow(24, 28, 4));
    // The tabs stand 96 pixels apart from x = 256.
    Write(dir + "btn_radio_flik.bmp", Bmp24(CategoryTab(92, 22, 0xC8A050)));
    Write(dir + "btn_radio_flik_2.bmp", Bmp24(CategoryTab(92, 22, 0xF0E0A0)));
}

// ---- Credits page -------------------------------------------------------------
// The credits page at 640 x 480: a backdrop between two bars, and the
// stripe whose first bytes feed the front end's fire.

// A deep blue night with a faint compass rose in the middle, dark enough
// for the gold credit lines to read over it.
Picture CreditsBackdrop()
{
    Picture p(640, 440, 0);
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 640; ++x) {
            const int dx = x - 320, dy = y - 220;
            const int r2 = dx * dx + dy * dy;
            int b = 40 - r2 / 6000;
            if (b < 8)
                b = 8;
            p.at(x, y) = static_cast<uint32_t>(b / 4) << 16 | static_cast<uint32_t>(b / 3) << 8 | static_cast<uint32_t>(b);
        }
    // Eight spokes of the rose and its ring, a little lighter.
    for (int a = 0; a < 720; ++a) {
        const double t = a * 3.14159265358979 / 360.0;
        const int rx = static_cast<int>(320 + 150 * std::cos(t)), ry = static_cast<int>(220 + 150 * std::sin(t));
        if (rx >= 0 && rx < 640 && ry >= 0 && ry < 440)
            p.at(rx, ry) = 0x24324A;
    }
    for (int k = 0; k < 8; ++k) {
        const double t = k * 3.14159265358979 / 4.0;
        const int len = k % 2 == 0 ? 190 : 120;
        for (int s = 0; s < len; ++s) {
            const int rx = static_cast<int>(320 + s * std::cos(t)), ry = static_cast<int>(220 + s * std::sin(t));
            if (rx >= 0 && rx < 640 && ry >= 0 && ry < 440)
                p.at(rx, ry) = 0x2A3A56;
        }
    }
    return p;
}

// A bar of dark wood with a gilt rim and a row of studs.
Picture CreditsBar()
{
    Picture p(640, 20, 0x4A3414);
    p.Rect(0, 0, 640, 2, 0xC8A050);
    p.Rect(0, 18, 640, 20, 0xC8A050);
    p.Rect(0, 2, 640, 3, 0x8A6A30);
    p.Rect(0, 17, 640, 18, 0x8A6A30);
    for (int x = 12; x < 640; x += 32)
        p.Rect(x, 8, x + 4, 12, 0xF0C870);
    return p;
}

// 16 x 2 pixels of rising and falling warmth.
Picture FireStripe()
{
    Picture p(16, 2, 0);
    for (int x = 0; x < 16; ++x) {
        const int v = x < 8 ? 40 + 26 * x : 40 + 26 * (15 - x);
        p.at(x, 0) = p.at(x, 1) = static_cast<uint32_t>(v) << 16 | static_cast<uint32_t>(v / 2) << 8;
    }
    return p;
}

void MakeCredits()
{
    const std::string dir = "GFX/Interface/frontend/";
    Write(dir + "credits/back.bmp", Bmp24(CreditsBackdrop()));
    Write(dir + "credits/bar.bmp", Bmp24(CreditsBar()));
    Write(dir + "stripe16.bmp", Bmp24(FireStripe()));
}



// ---- The end-of-year report --------------------------------------------------
// The book is 800 x 600 at the top left of the screen: a top band (800 x 33),
// a bottom band (800 x 78) under the chapter buttons, a right band
// (104 x 489) beside the page, and four papers of a page (696 x 489 at
// (0, 33)). On larger screens two backgrounds fill the rest. The buttons
// have four frames side by side (up, over, down, disabled).

// A band of dark leather with a gilt edge along the side that meets the page.
Picture Leather(int w, int h, int edge)
{
    const uint32_t leather = 0x4A2A18, gilt = 0xC8A050;
    Picture p(w, h, leather);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((x * 3 + y * 5) / 7) % 9 == 0)
                p.at(x, y) = Shade(leather, 120);
    if (edge == 0)
        p.Rect(0, h - 3, w, h - 1, gilt);
    else if (edge == 1)
        p.Rect(0, 1, w, 3, gilt);
    else
        p.Rect(1, 0, 3, h, gilt);
    return p;
}

// One paper of a page: a faint ruling and a darker rim.
Picture Paper(uint32_t base, int ruling)
{
    Picture p(696, 489, base);
    for (int y = 0; y < 489; ++y)
        for (int x = 0; x < 696; ++x) {
            if (x < 6 || y < 6 || x >= 690 || y >= 483)
                p.at(x, y) = Shade(base, 60);
            else if (y > 90 && y < 440 && (y - 90) % ruling == 0)
                p.at(x, y) = Shade(base, 125);
        }
    return p;
}

// Four frames of a button face with a mark drawn by `mark` into each.
template <class Mark>
Picture ReportButton(int fw, int fh, uint32_t colour, Mark mark)
{
    const int shade[] = {100, 130, 70, 0};
    Picture p(4 * fw, fh, kGreen);
    for (int k = 0; k < 4; ++k) {
        const uint32_t c = k == 3 ? 0x6A6A6A : Shade(colour, shade[k]);
        p.Rect(k * fw, 0, k * fw + fw, fh, Shade(c, 55));
        p.Rect(k * fw + 2, 2, k * fw + fw - 2, fh - 2, c);
        mark(p, k * fw, k == 3 ? 0x9A9A9A : 0xF0E0B0);
    }
    return p;
}

void MakeReportBook()
{
    const std::string dir = "GFX/Interface/Eyr/";
    Write(dir + "eyr_top.bmp", Bmp24(Leather(800, 33, 0)));
    Write(dir + "eyr_bottom.bmp", Bmp24(Leather(800, 78, 1)));
    Write(dir + "eyr_right.bmp", Bmp24(Leather(104, 489, 2)));
    const uint32_t table = 0x2A1A10;
    Write(dir + "eyr_bg_top_1024.bmp", Bmp24(Picture(224, 600, table)));
    Write(dir + "eyr_bg_bottom_1024.bmp", Bmp24(Picture(1024, 168, table)));
    Write(dir + "eyr_bg_top_1280.bmp", Bmp24(Picture(480, 600, table)));
    Write(dir + "eyr_bg_bottom_1280.bmp", Bmp24(Picture(1280, 424, table)));
    // Dark papers: the report prints its lists in white.
    const uint32_t papers[] = {0x3A3224, 0x36302A, 0x3C3422, 0x342E26};
    for (int i = 0; i < 4; ++i)
        Write(dir + "eyr_page" + std::to_string(i + 1) + ".bmp", Bmp24(Paper(papers[i], 20 + 2 * i)));
    auto banner = [](int w, int h) {
        Picture p(w, h, kGreen);
        p.Rect(8, 0, w - 8, h, 0x8A2A1A);
        p.Rect(10, 2, w - 10, h - 2, 0xC85A3A);
        p.Rect(0, 6, 10, h - 6, 0x6A1A10);
        p.Rect(w - 10, 6, w, h - 6, 0x6A1A10);
        return p;
    };
    Write(dir + "eyr_banner_small.bmp", Bmp24(banner(336, 40)));
    Write(dir + "eyr_banner_large.bmp", Bmp24(banner(340, 46)));
    Picture frame(80, 30, kGreen);
    frame.Rect(0, 0, 80, 30, 0x8A6A30);
    frame.Rect(3, 3, 77, 27, 0xE8D8B0);
    Write(dir + "eyr_sidenumber_frame.bmp", Bmp24(frame));

    auto arrow = [](int dir) {
        return [dir](Picture& p, int x0, uint32_t c) {
            for (int r = 0; r < 10; ++r) {
                const int x = dir < 0 ? x0 + 10 + r : x0 + 26 - r;
                p.Rect(x, 16 - r, x + 1, 16 + r, c);
            }
        };
    };
    Write(dir + "eyr_btn_back.bmp", Bmp24(ReportButton(36, 32, 0x7A4A20, arrow(-1))));
    Write(dir + "eyr_btn_forward.bmp", Bmp24(ReportButton(36, 32, 0x7A4A20, arrow(1))));
    Write(dir + "eyr_btn_exit.bmp", Bmp24(ReportButton(64, 40, 0x8A2A1A, [](Picture& p, int x0, uint32_t c) {
        for (int i = 0; i < 20; ++i) {
            p.Rect(x0 + 22 + i, 10 + i, x0 + 24 + i, 11 + i, c);
            p.Rect(x0 + 40 - i, 10 + i, x0 + 42 - i, 11 + i, c);
        }
    })));
    // The chapter buttons: a face of its own colour and as many bars as the
    // chapter's number plus one, so each is told apart at a glance.
    const char* const chapters[] = {"monarchy", "economy", "diplomacy", "technology",
                                    "military", "establishments", "history"};
    const uint32_t colours[] = {0x8A6A1A, 0x3A6A2A, 0x2A4A7A, 0x6A4A7A, 0x7A2A1A, 0x5A5A3A, 0x4A3A2A};
    for (int c = 0; c < 7; ++c)
        Write(dir + "eyr_btn_" + chapters[c] + ".bmp",
              Bmp24(ReportButton(80, 64, colours[c], [c](Picture& p, int x0, uint32_t ink) {
                  for (int b = 0; b <= c; ++b)
                      p.Rect(x0 + 12 + 8 * b, 18, x0 + 17 + 8 * b, 46, ink);
              })));
}



// ---- The local player's screen -------------------------------------------------
// The empty side-bar window, the banner and mask of the side bar, the status
// bar's icons, the highlight of a selected unit's status bar (9 frames), the
// marks under selected armies and fleets (13 frames each) and the war flag
// (25 frames, 8-bit, drawn through GFX/palette/flag_palette5.bmp).

// An 8-bit picture with its colour table, top row first.
Bytes Bmp8(int w, int h, const std::vector<uint32_t>& table, const std::vector<unsigned char>& v)
{
    const size_t row = (static_cast<size_t>(w) + 3) & ~size_t(3);
    Bytes b = Headers(w, h, 8, 1024, row * h);
    Put32(b, 46, 256);
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < static_cast<int>(table.size()) ? table[i] : 0;
        b[54 + 4 * i] = c & 255;
        b[54 + 4 * i + 1] = (c >> 8) & 255;
        b[54 + 4 * i + 2] = (c >> 16) & 255;
    }
    Bytes pixels(row * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(h - 1 - y) * row + x] = v[static_cast<size_t>(y) * w + x];
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A round-cornered plate with a rim, on transparent green.
Picture Plate(int w, int h, uint32_t face, uint32_t rim)
{
    Picture p(w, h, kGreen);
    p.Rect(1, 0, w - 1, h, rim);
    p.Rect(0, 1, w, h - 1, rim);
    p.Rect(2, 2, w - 2, h - 2, face);
    return p;
}

// A ring (ellipse outline) of radii rx, ry around (cx, cy), `thick` wide.
void Ring(Picture& p, int ox, int cx, int cy, int rx, int ry, int thick, uint32_t c)
{
    for (int y = 0; y < p.h; ++y)
        for (int x = ox; x < ox + 40 && x < p.w; ++x) {
            const double dx = (x - ox - cx) / static_cast<double>(rx), dy = (y - cy) / static_cast<double>(ry);
            const double d = dx * dx + dy * dy;
            const double inner = 1.0 - 2.0 * thick / static_cast<double>(rx);
            if (d <= 1.0 && d >= inner)
                p.at(x, y) = c;
        }
}

void MakePlayerScreen()
{
    const uint32_t wood = 0x5A3A1E, rim = 0xC8A050, parchment = 0xD8C8A0;
    // The empty information window: parchment in a wooden frame.
    {
        Picture p(224, 336, wood);
        p.Rect(8, 8, 216, 328, rim);
        p.Rect(10, 10, 214, 326, parchment);
        for (int y = 10; y < 326; y += 24)
            p.Rect(14, y + 12, 210, y + 13, Shade(parchment, 92));
        Write("GFX/Interface/iw_none.bmp", Bmp24(p));
    }
    {
        Picture p(224, 14, rim);
        p.Rect(0, 3, 224, 11, wood);
        for (int x = 6; x < 224; x += 16)
            p.Rect(x, 6, x + 4, 8, rim);
        Write("GFX/Interface/sidebar_banner1.bmp", Bmp24(p));
    }
    {
        Picture p(64, 24, kGreen);
        p.Rect(0, 0, 64, 4, rim);
        p.Rect(28, 4, 36, 24, rim);
        Write("GFX/Interface/sidebar_mask.bmp", Bmp24(p));
    }
    // The status bar's icons, each an icon of the set on a small plate:
    // coins, the merchant's scales, the colonist's wagon, the missionary at
    // prayer, the diplomat's scroll and the soldier's helmet.
    auto icon = [&](const char* file, uint32_t face, const char* name) {
        Picture p = Plate(20, 20, face, rim);
        const Picture mark = IconLabel(name, 20, 2.0);
        for (size_t i = 0; i < p.px.size(); ++i)
            if (mark.px[i] != kGreen)
                p.px[i] = mark.px[i];
        Write(file, Bmp24(p));
    };
    icon("GFX/Interface/button area/btn_bar_treasury.bmp", 0x6A4A10, "two-coins");
    icon("GFX/Interface/button area/btn_bar_merchant.bmp", 0x3A5A2A, "scales");
    icon("GFX/Interface/button area/btn_bar_colonist.bmp", 0x2A4A5A, "old-wagon");
    icon("GFX/Interface/missionar_icon.bmp", 0x4A2A5A, "prayer");
    icon("GFX/Interface/diplomat_icon.bmp", 0x5A2A2A, "tied-scroll");
    icon("GFX/Interface/button area/btn_bar_soldier.bmp", 0x3A3A4A, "visored-helm");
    // The highlight of a selected unit's status bar: a frame that glows
    // brighter and dimmer over nine frames.
    {
        const int fw = 34, fh = 8, frames = 9;
        Picture p(fw * frames, fh, kGreen);
        for (int f = 0; f < frames; ++f) {
            const int level = 60 + 40 * (f < 5 ? f : 8 - f) / 4;
            const uint32_t c = Shade(0xFFE060, level);
            p.Rect(f * fw, 0, f * fw + fw, 1, c);
            p.Rect(f * fw, fh - 1, f * fw + fw, fh, c);
            p.Rect(f * fw, 0, f * fw + 1, fh, c);
            p.Rect(f * fw + fw - 1, 0, f * fw + fw, fh, c);
        }
        Write("GFX/Interface/statusbarselect.bmp", Bmp24(p));
    }
    // The marks under selected units: a ring that opens from the unit's
    // feet and settles, thirteen frames of 40 x 20.
    auto marks = [&](const char* file, uint32_t colour) {
        const int fw = 40, fh = 20, frames = 13;
        Picture p(fw * frames, fh, kGreen);
        for (int f = 0; f < frames; ++f) {
            const int grow = f < 6 ? f : 6;
            Ring(p, f * fw, 20, 10, 8 + 2 * grow, 4 + grow, 2, f == 0 ? Shade(colour, 70) : colour);
        }
        Write(file, Bmp24(p));
    };
    marks("GFX/Interface/selectanim_army.bmp", 0x40F040);
    marks("GFX/Interface/selectanim_navy.bmp", 0x40C0F0);
    // The war flag: crossed red and black, waving one column a frame.
    {
        const std::vector<uint32_t> table = {0x00FF00, 0x3A2A1A, 0xC02020, 0x101010, 0xE0E0E0};
        const int w = 14, h = 12, frames = 25;
        std::vector<unsigned char> v(static_cast<size_t>(w * frames * h), 0);
        for (int f = 0; f < frames; ++f)
            for (int x = 0; x < w; ++x) {
                const int lift = x == 0 ? 0 : ((x + f) % 6 < 3 ? 0 : 1);
                for (int y = 0; y < h; ++y) {
                    unsigned char c = 0;
                    if (x == 0)
                        c = 1;
                    else if (y - lift >= 1 && y - lift < 8)
                        c = ((x + y - lift) % 4 < 2) ? 2 : 3;
                    v[static_cast<size_t>(y * w * frames + f * w + x)] = c;
                }
            }
        Write("GFX/Map/Flags/flag_war.bmp", Bmp8(w * frames, h, table, v));
        std::vector<unsigned char> swatch(16 * 16);
        for (size_t i = 0; i < swatch.size(); ++i)
            swatch[i] = static_cast<unsigned char>(i % table.size());
        Write("GFX/palette/flag_palette5.bmp", Bmp8(16, 16, table, swatch));
    }
}


// The marks of a move order, frames side by side: a ring that widens and
// thins for an order given, a red cross that shrinks away for one refused.
void MakeMoveOrderMarks()
{
    constexpr int kSide = 32;
    auto frames = [](int n, auto paint) {
        Picture p(n * kSide, kSide, kGreen);
        for (int f = 0; f < n; ++f)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    if (paint(f, x - kSide / 2, y - kSide / 2))
                        p.at(f * kSide + x, y) = paint(f, x - kSide / 2, y - kSide / 2);
        return p;
    };
    Write("GFX/Interface/moveorderanim.bmp", Bmp24(frames(21, [](int f, int dx, int dy) -> uint32_t {
              const int r = 3 + f * 12 / 20, d2 = dx * dx + dy * dy;
              const int width = f < 10 ? 3 : 2;
              return d2 <= r * r && d2 >= (r - width) * (r - width) ? 0x40E040 : 0;
          })));
    Write("GFX/Interface/illegalmoveorder.bmp", Bmp24(frames(10, [](int f, int dx, int dy) -> uint32_t {
              const int reach = 12 - f;
              const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
              return ax <= reach && ay <= reach && (ax - ay <= 1 && ay - ax <= 1) ? 0xE02020 : 0;
          })));
}



// ---- Hint boxes and event message windows -------------------------------------

// Four frames side by side (up, over, down, disabled), each drawn by `face`
// with the frame's base colour.
template <class Face>
Picture FourFrames(int fw, int fh, Face face)
{
    Picture p(4 * fw, fh, kGreen);
    const uint32_t base[] = {0xB08C20, 0xD0AC40, 0x806010, 0x6A6A6A};
    for (int k = 0; k < 4; ++k)
        face(p, k * fw, base[k], k);
    return p;
}

void MakeHintAndEventWindows()
{
    const uint32_t wood = 0x5A3A1E, rim = 0xC8A050, parchment = 0xD8C8A0;
    // The hints' show-hints check box: an empty box up, a cross when down.
    Write("GFX/Interface/btn_kryssruta_small.bmp", Bmp24(FourFrames(16, 16, [&](Picture& p, int ox, uint32_t c, int k) {
              p.Rect(ox, 0, ox + 16, 16, Shade(c, 60));
              p.Rect(ox + 2, 2, ox + 14, 14, 0x20180C);
              if (k == 2)
                  for (int i = 3; i < 13; ++i) {
                      p.Rect(ox + i, i, ox + i + 1, i + 1, c);
                      p.Rect(ox + 15 - i, i, ox + 16 - i, i + 1, c);
                  }
          })));
    // The event window's background (its size is the window's), the open
    // scroll drawn over it, the rolled-up scroll's button, the page arrows
    // and the page-number box.
    Picture bg(360, 328, wood);
    bg.Rect(4, 4, 356, 324, rim);
    bg.Rect(6, 6, 354, 322, 0x3A2612);
    bg.Rect(20, 48, 340, 50, rim);
    bg.Rect(20, 284, 340, 286, rim);
    Write("GFX/Interface/bgbox_event.bmp", Bmp24(bg));
    Picture open(360, 328, kGreen);
    open.Rect(60, 60, 300, 272, Shade(parchment, 70));
    open.Rect(70, 64, 290, 268, parchment);
    for (int y = 80; y < 228; y += 16)
        open.Rect(78, y, 282, y + 1, Shade(parchment, 94));
    Write("GFX/Interface/scroll_open.bmp", Bmp24(open));
    Write("GFX/Interface/btn_scroll.bmp", Bmp24(FourFrames(276, 40, [&](Picture& p, int ox, uint32_t c, int) {
              p.Rect(ox + 8, 6, ox + 268, 34, Shade(parchment, c == 0x6A6A6A ? 60 : 100));
              p.Rect(ox, 2, ox + 12, 38, c);
              p.Rect(ox + 264, 2, ox + 276, 38, c);
              p.Rect(ox + 12, 19, ox + 264, 21, Shade(parchment, 80));
          })));
    auto arrow = [&](int dir) {
        return FourFrames(24, 20, [dir](Picture& p, int ox, uint32_t c, int) {
            p.Rect(ox, 0, ox + 24, 20, Shade(c, 60));
            p.Rect(ox + 1, 1, ox + 23, 19, c);
            for (int r = 0; r < 7; ++r) {
                const int col = dir > 0 ? ox + 8 + r : ox + 15 - r;
                p.Rect(col, 3 + r, col + 1, 17 - r, 0x201808);
            }
        });
    };
    Write("GFX/Interface/btn_eventpage_right.bmp", Bmp24(arrow(1)));
    Write("GFX/Interface/btn_eventpage_left.bmp", Bmp24(arrow(-1)));
    Picture box(28, 20, rim);
    box.Rect(2, 2, 26, 18, Shade(parchment, 85));
    Write("GFX/Interface/box_pagenumber.bmp", Bmp24(box));
}

// ---- Province windows --------------------------------------------------------
// The town pictures of the own-province window and the pieces of the foreign
// one. The town's pictures are 8-bit: index 0 is transparent, 1 darkens what
// lies below, and 2 + 36 r + 6 g + b (r, g, b from 0 to 5) is a colour of a
// 6 x 6 x 6 cube. Every palette keeps that cube; the town styles' palettes
// tint it, so one drawing looks like brick in one style and like adobe or
// painted wood in another. Frames stand side by side.

int Cube(int r, int g, int b) { return 2 + r * 36 + g * 6 + b; }

// The cube palette with each colour mixed towards `tint` by `percent`.
std::vector<uint32_t> TintedCube(uint32_t tint, int percent)
{
    std::vector<uint32_t> t(256, 0);
    t[0] = kGreen;
    t[1] = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                auto mix = [&](int v, int shift) {
                    const int c = static_cast<int>((tint >> shift) & 255);
                    return static_cast<uint32_t>((v * 51 * (100 - percent) + c * percent) / 100);
                };
                t[static_cast<size_t>(Cube(r, g, b))] = mix(r, 16) << 16 | mix(g, 8) << 8 | mix(b, 0);
            }
    for (int i = 218; i < 256; ++i)
        t[static_cast<size_t>(i)] = static_cast<uint32_t>(((i - 218) * 6) * 0x010101);
    return t;
}

void WritePalette(const char* name, const std::vector<uint32_t>& table)
{
    std::vector<unsigned char> swatch(16 * 16);
    for (size_t i = 0; i < swatch.size(); ++i)
        swatch[i] = static_cast<unsigned char>(i);
    Write(std::string("GFX/palette/") + name, Bmp8(16, 16, table, swatch));
}

// An 8-bit strip of `frames` frames of fw x fh.
struct Strip {
    int fw, fh, frames;
    std::vector<unsigned char> v;
    Strip(int w, int h, int n) : fw(w), fh(h), frames(n), v(static_cast<size_t>(w * n * h), 0) {}
    void Set(int f, int x, int y, int c)
    {
        if (f >= 0 && f < frames && x >= 0 && y >= 0 && x < fw && y < fh)
            v[static_cast<size_t>(y * fw * frames + f * fw + x)] = static_cast<unsigned char>(c);
    }
    void Rect(int f, int x0, int y0, int x1, int y1, int c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(f, x, y, c);
    }
    // A roof: a triangle over [x0, x1) whose top is `rise` above y.
    void Roof(int f, int x0, int x1, int y, int rise, int c)
    {
        const int w = x1 - x0;
        for (int r = 0; r < rise; ++r) {
            const int inset = w * r / (2 * rise);
            Rect(f, x0 + inset, y - r, x1 - inset, y - r + 1, c);
        }
    }
    void Disc(int f, int cx, int cy, int rx, int ry, int c)
    {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                const double dx = (x - cx) / static_cast<double>(rx), dy = (y - cy) / static_cast<double>(ry);
                if (dx * dx + dy * dy <= 1.0)
                    Set(f, x, y, c);
            }
    }
    Bytes Bmp(const std::vector<uint32_t>& table) const { return Bmp8(fw * frames, fh, table, v); }
};

// A house of `frames` growth steps: walls, a roof and windows; each step is
// a storey taller.
Strip House(int w, int h, int frames, int wall, int roof)
{
    Strip s(w, h, frames);
    for (int f = 0; f < frames; ++f) {
        const int top = h - (h / 2) * (f + 2) / (frames + 1) - 2;
        s.Rect(f, 2, h - 2, w - 1, h, 1);  // the shadow at its foot
        s.Rect(f, 1, top, w - 2, h - 2, wall);
        s.Roof(f, 0, w - 1, top, w / 3 + 1, roof);
        for (int y = top + 3; y < h - 5; y += 5)
            for (int x = 3; x < w - 5; x += 5)
                s.Rect(f, x, y, x + 2, y + 2, Cube(1, 1, 1));
        s.Rect(f, w / 2 - 1, h - 6, w / 2 + 2, h - 2, Cube(2, 1, 0));
    }
    return s;
}

// A building on its plot: frame 0 the empty plot, later frames the building
// with a mark of `mark` colour that grows with the frame.
Strip Building(int w, int h, int frames, int wall, int roof, int mark)
{
    Strip s(w, h, frames);
    for (int f = 0; f < frames; ++f) {
        s.Rect(f, 0, h - 3, w, h, Cube(2, 2, 1));
        if (f == 0) {
            for (int x = 0; x < w; x += 4)
                s.Rect(f, x, h - 6, x + 1, h - 3, Cube(3, 2, 1));
            continue;
        }
        const int top = h / 2 - 2;
        s.Rect(f, 2, top, w - 2, h - 3, wall);
        s.Roof(f, 1, w - 1, top, h / 4 + 1, roof);
        s.Rect(f, w / 2 - 2, top - h / 4 - 4 - f, w / 2, top - h / 4 + 1, Cube(1, 1, 1));
        s.Rect(f, w / 2, top - h / 4 - 4 - f, w / 2 + 5, top - h / 4 - 1 - f, mark);
        s.Rect(f, w / 2 - 2, h - 9, w / 2 + 2, h - 3, Cube(1, 0, 0));
    }
    return s;
}

void MakeProvinceWindows()
{
    const std::vector<uint32_t> cube = TintedCube(0, 0);
    WritePalette("piw.bmp", cube);
    WritePalette("piwbg_palette.bmp", cube);
    WritePalette("anim_puls_palette.bmp", cube);
    const struct {
        const char* folder;
        const char* palette;
        uint32_t tint;
        int percent;
    } styles[] = {
        {"Latin", "piw.bmp", 0, 0},
        {"Muslim", "piw.bmp", 0, 0},
        {"Orthodox", "piw.bmp", 0, 0},
        {"Aztec", "PIW_aztekpalette.bmp", 0xC08040, 35},
        {"China", "piw_china_palette.bmp", 0xC02020, 30},
        {"Hindu", "hindu_palette.bmp", 0xE0A060, 30},
        {"Africa", "african_palette.bmp", 0x905030, 40},
        {"Indian", "piw_indianpalette.bmp", 0x608040, 35},
    };
    for (const auto& st : styles)
        if (std::string(st.palette) != "piw.bmp")
            WritePalette(st.palette, TintedCube(st.tint, st.percent));

    // The window pictures: wood round a dark inside on which the town and
    // the foreign province's lines stand.
    const uint32_t wood = 0x5A3A1E, rim = 0xC8A050;
    {
        Picture p(224, 336, wood);
        p.Rect(3, 0, 221, 316, rim);
        p.Rect(4, 0, 220, 315, 0x2A3A2A);
        Write("GFX/Interface/iw_province.bmp", Bmp24(p));
    }
    {
        Picture p(224, 336, wood);
        p.Rect(6, 6, 218, 330, rim);
        p.Rect(8, 8, 216, 328, 0x3A2A1A);
        for (int y : {44, 140, 200, 262, 310})
            p.Rect(14, y, 210, y + 1, Shade(rim, 70));
        Write("GFX/Interface/iw_hprovince.bmp", Bmp24(p));
    }
    {
        Picture p(224, 14, rim);
        p.Rect(0, 3, 224, 11, 0x3A2410);
        for (int x = 8; x < 224; x += 24)
            p.Rect(x, 5, x + 8, 9, rim);
        Write("GFX/Interface/sidebar_banner2.bmp", Bmp24(p));
    }
    {
        Picture p = Plate(200, 96, 0x3A2A1A, rim);
        Write("GFX/Interface/msgbox_empty_province.bmp", Bmp24(p));
    }
    {
        Picture p = Plate(150, 236, 0x2A1C10, rim);
        for (int y : {56, 92, 129, 169})
            p.Rect(8, y + 1, 142, y + 2, Shade(rim, 60));
        Write("GFX/Interface/bg_buildmanufact.bmp", Bmp24(p));
    }
    // The five manufactory kinds: a face with the kind's mark.
    const struct {
        const char* file;
        uint32_t mark;
    } facilities[] = {{"btn_arts", 0xE060C0}, {"btn_weapons", 0xA0A0A8}, {"btn_naval", 0x4080E0},
                      {"btn_refinery", 0xE0A020}, {"btn_manufgoods", 0x60C060}};
    for (const auto& fc : facilities) {
        Picture p = Face(32, 32, false);
        for (int k = 0; k < 4; ++k)
            p.Rect(k * 32 + 10, 10, k * 32 + 22, 22, k == 3 ? 0x8A8A8A : fc.mark);
        Write(std::string("GFX/Interface/") + fc.file + ".bmp", Bmp24(p));
    }
    // The burn-trading-post button of the side bar: a flame on the face.
    {
        Picture p = Face(32, 32, false);
        for (int k = 0; k < 4; ++k)
            for (int y = 8; y < 26; ++y) {
                const int half = (y - 8) / 3;
                p.Rect(k * 32 + 16 - half, y, k * 32 + 16 + half + 1, y + 1, k == 3 ? 0x9A9A9A : (y < 16 ? 0xF0D040 : 0xE04010));
            }
        Write("GFX/Interface/button area/burn_tp.bmp", Bmp24(p));
    }
    {
        Picture p = Plate(24, 24, 0x6A4A10, rim);
        p.Rect(7, 7, 17, 17, 0xF0D040);
        p.Rect(11, 4, 13, 20, 0x6A4A10);
        Write("GFX/Interface/cot.bmp", Bmp24(p));
    }
    {
        // The rating: none to five bars.
        const int fw = 32, fh = 32;
        Picture p(6 * fw, fh, kGreen);
        for (int f = 0; f < 6; ++f) {
            p.Rect(f * fw + 1, 1, f * fw + fw - 1, fh - 1, Shade(rim, 60));
            for (int b = 0; b < f; ++b)
                p.Rect(f * fw + 4 + 5 * b, 24 - 4 * b, f * fw + 8 + 5 * b, 28, 0xF0D040);
        }
        Write("GFX/Interface/anim_value.bmp", Bmp24(p));
    }
    {
        // The crest: a thin gilded bar along the top, over the figures.
        Strip s(110, 6, 1);
        s.Rect(0, 0, 0, 110, 6, Cube(5, 4, 1));
        s.Rect(0, 0, 2, 110, 4, Cube(4, 3, 0));
        Write("GFX/Interface/crest.bmp", s.Bmp(cube));
    }
    {
        // The pulse behind a controller's shield: a ring that swells and fades.
        Strip s(20, 20, 16);
        for (int f = 0; f < 16; ++f) {
            const int r = 5 + (f < 8 ? f : 15 - f) / 2;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
                    if (d2 <= r * r && d2 >= (r - 2) * (r - 2))
                        s.Set(f, x, y, Cube(5, 1 + f / 6, 0));
                }
        }
        Write("GFX/Interface/anim_puls.bmp", s.Bmp(cube));
    }
    for (int side = 0; side < 2; ++side) {
        Strip s(16, 20, 1);
        s.Rect(0, 2, 8, 14, 20, Cube(3, 3, 3));
        s.Rect(0, 4, 2, 6, 8, Cube(2, 2, 2));
        s.Rect(0, 10, 2, 12, 8, Cube(2, 2, 2));
        s.Rect(0, 4, 2, 12, 4, Cube(2, 2, 2));
        s.Rect(0, 7, 12, 9, 17, Cube(0, 0, 0));
        Write(side ? "GFX/Interface/piw_lock_left.bmp" : "GFX/Interface/piw_lock_right.bmp", s.Bmp(cube));
    }

    // The landscapes, 216 x 314, a sky band over the land; the coast strip
    // lies over the lower part of a province with a port.
    const std::string bg = "GFX/Interface/PIW/backgrounds/";
    const struct {
        const char* name;
        int sky, land, speck;
    } lands[] = {
        {"piwbg_plains", Cube(2, 3, 5), Cube(2, 4, 1), Cube(3, 4, 1)},
        {"piwbg_forest1", Cube(2, 3, 5), Cube(0, 2, 0), Cube(0, 3, 0)},
        {"piwbg_mountain", Cube(2, 3, 4), Cube(2, 2, 2), Cube(3, 3, 3)},
        {"piwbg_desert", Cube(3, 4, 5), Cube(5, 4, 2), Cube(4, 3, 1)},
        {"piwbg_marsh", Cube(2, 3, 3), Cube(1, 2, 1), Cube(1, 2, 3)},
        {"piwbg_winter", Cube(3, 3, 4), Cube(5, 5, 5), Cube(4, 4, 5)},
        {"piwbg_loot", Cube(2, 1, 1), Cube(2, 1, 0), Cube(0, 0, 0)},
    };
    for (const auto& l : lands) {
        Strip s(216, 314, 1);
        s.Rect(0, 0, 0, 216, 44, l.sky);
        s.Rect(0, 0, 44, 216, 314, l.land);
        for (int y = 46; y < 314; y += 7)
            for (int x = (y * 13) % 11; x < 216; x += 17)
                s.Rect(0, x, y, x + 3, y + 2, l.speck);
        if (std::string(l.name) == "piwbg_mountain")
            for (int m = 0; m < 4; ++m)
                for (int r = 0; r < 30; ++r)
                    s.Rect(0, 10 + 52 * m + r, 44 - r / 2, 60 + 52 * m - r, 45 - r / 2, Cube(3, 3, 3));
        Write(bg + l.name + ".bmp", s.Bmp(cube));
    }
    {
        Strip s(216, 90, 1);
        s.Rect(0, 0, 6, 216, 90, Cube(0, 2, 4));
        for (int x = 0; x < 216; ++x)
            s.Rect(0, x, 3 + (x / 9) % 3, x + 1, 7, Cube(4, 4, 3));
        for (int y = 14; y < 90; y += 9)
            for (int x = (y * 7) % 13; x < 216; x += 23)
                s.Rect(0, x, y, x + 7, y + 1, Cube(2, 3, 5));
        Write(bg + "coast.bmp", s.Bmp(cube));
    }

    // The buildings.
    const std::string b = "GFX/Interface/PIW/buildings/";
    for (const auto& st : styles) {
        const std::string dir = b + st.folder + "/";
        const std::vector<uint32_t> table = std::string(st.palette) == "piw.bmp" ? cube : TintedCube(st.tint, st.percent);
        const int wall = std::string(st.folder) == "Muslim" ? Cube(5, 5, 4) : Cube(4, 3, 2);
        const int roof = std::string(st.folder) == "Orthodox" ? Cube(1, 3, 1) : Cube(4, 1, 0);
        const int sizes[4][2] = {{16, 16}, {20, 20}, {24, 24}, {28, 28}};
        for (int h = 0; h < 4; ++h)
            Write(dir + "house" + std::to_string(h + 1) + ".bmp", House(sizes[h][0], sizes[h][1], 3, wall, roof).Bmp(table));
        Write(dir + "bailiff.bmp", Building(28, 26, 2, wall, roof, Cube(5, 5, 0)).Bmp(table));
        Write(dir + "mayor.bmp", Building(28, 26, 2, wall, roof, Cube(0, 2, 5)).Bmp(table));
        Write(dir + "sheriff.bmp", Building(28, 26, 2, wall, roof, Cube(5, 0, 0)).Bmp(table));
        // The church: a nave and a tower that rises with the frame.
        Strip church(40, 56, 11);
        for (int f = 0; f < 11; ++f) {
            church.Rect(f, 2, 53, 38, 56, 1);
            church.Rect(f, 4, 34, 36, 54, wall);
            church.Roof(f, 2, 38, 34, 10, roof);
            const int tower = 8 + 3 * f;
            church.Rect(f, 14, 54 - tower - 14, 26, 54, wall);
            church.Roof(f, 13, 27, 54 - tower - 14, 8, roof);
            church.Rect(f, 18, 44, 22, 54, Cube(1, 0, 0));
        }
        Write(dir + "church.bmp", church.Bmp(table));
    }
    {
        // The fortress: walls and towers that grow over its seven levels.
        Strip s(48, 40, 7);
        for (int f = 0; f < 7; ++f) {
            s.Rect(f, 0, 36, 48, 40, Cube(2, 2, 1));
            if (f == 0) {
                for (int x = 2; x < 48; x += 6)
                    s.Rect(f, x, 30, x + 2, 36, Cube(3, 2, 1));
                continue;
            }
            const int wallTop = 30 - 3 * f;
            s.Rect(f, 4, wallTop, 44, 37, Cube(3, 3, 3));
            for (int x = 4; x < 44; x += 6)
                s.Rect(f, x, wallTop - 3, x + 3, wallTop, Cube(3, 3, 3));
            for (int t = 0; t < (f + 1) / 2 + 1; ++t)
                s.Rect(f, 2 + 40 * t / std::max(1, (f + 1) / 2), wallTop - 6, 8 + 40 * t / std::max(1, (f + 1) / 2), 37, Cube(2, 2, 2));
        }
        Write(b + "fort.bmp", s.Bmp(cube));
        // The built fortress: the outer wall that stands once it is raised.
        Strip wall(56, 14, 7);
        for (int f = 1; f < 7; ++f) {
            wall.Rect(f, 0, 14 - 2 * f, 56, 14, Cube(3, 3, 2));
            for (int x = 0; x < 56; x += 7)
                wall.Rect(f, x, 12 - 2 * f, x + 3, 14 - 2 * f, Cube(3, 3, 2));
        }
        Write(b + "Fortutbyggd.bmp", wall.Bmp(cube));
    }
    // The manufactory: the plot and the five kinds, in the button's frame
    // order (none, naval equipment, goods, luxury, refinery, weapons).
    {
        const int marks[6] = {0, Cube(0, 2, 5), Cube(1, 4, 1), Cube(5, 2, 4), Cube(5, 3, 0), Cube(3, 3, 4)};
        Strip s(36, 30, 6);
        for (int f = 0; f < 6; ++f) {
            s.Rect(f, 0, 27, 36, 30, Cube(2, 2, 1));
            if (f == 0) {
                for (int x = 0; x < 36; x += 4)
                    s.Rect(f, x, 24, x + 1, 27, Cube(3, 2, 1));
                continue;
            }
            s.Rect(f, 2, 12, 34, 28, Cube(3, 2, 2));
            s.Roof(f, 1, 35, 12, 6, Cube(2, 1, 1));
            s.Rect(f, 26, 0, 31, 12, Cube(2, 1, 1));
            s.Rect(f, 8, 16, 20, 24, marks[f]);
        }
        Write(b + "manufactory.bmp", s.Bmp(cube));
    }
    Write(b + "barracks.bmp", Building(36, 26, 2, Cube(3, 3, 2), Cube(2, 1, 1), Cube(5, 0, 0)).Bmp(cube));
    {
        // The port: a pier; with ships; with a shipyard's slip.
        Strip s(48, 32, 3);
        for (int f = 0; f < 3; ++f) {
            s.Rect(f, 0, 22, 48, 26, Cube(3, 2, 1));
            for (int x = 2; x < 48; x += 8)
                s.Rect(f, x, 26, x + 2, 32, Cube(2, 1, 0));
            if (f >= 1) {
                s.Rect(f, 10, 14, 30, 20, Cube(3, 1, 0));
                s.Rect(f, 19, 2, 21, 14, Cube(2, 1, 0));
                s.Rect(f, 13, 4, 27, 11, Cube(5, 5, 5));
            }
            if (f == 2)
                s.Rect(f, 34, 8, 46, 22, Cube(4, 3, 2));
        }
        Write(b + "port.bmp", s.Bmp(cube));
    }
    {
        // The trading post: a hut and fence that grow over its six levels.
        Strip s(32, 28, 6);
        for (int f = 0; f < 6; ++f) {
            s.Rect(f, 0, 25, 32, 28, Cube(2, 2, 1));
            const int w = 12 + 3 * f;
            s.Rect(f, 2, 25 - 6 - f, 2 + w, 25, Cube(3, 2, 1));
            s.Roof(f, 1, 3 + w, 25 - 6 - f, 5, Cube(2, 1, 0));
            for (int x = 0; x < 32; x += 3)
                s.Rect(f, x, 21, x + 1, 25, Cube(2, 1, 0));
        }
        Write(b + "trading.bmp", s.Bmp(cube));
    }
    for (int t = 1; t <= 15; ++t) {
        // A tree in summer and in winter; sizes and shapes vary by number.
        const int w = 10 + (t % 4) * 3, h = 16 + (t % 5) * 3;
        Strip s(w, h, 2);
        for (int f = 0; f < 2; ++f) {
            s.Rect(f, w / 2 - 1, h - 6, w / 2 + 1, h, Cube(2, 1, 0));
            const int leaf = f == 0 ? (t % 2 ? Cube(0, 3, 0) : Cube(1, 3, 1)) : Cube(5, 5, 5);
            if (t % 3 == 0)
                s.Roof(f, 0, w, h - 5, h - 5, leaf);
            else
                s.Disc(f, w / 2, (h - 5) / 2, w / 2 - 1, (h - 5) / 2, leaf);
        }
        Write(b + "tree" + std::to_string(t) + ".bmp", s.Bmp(cube));
    }
    {
        // The natives: six kinds of tents and huts.
        const int colours[6] = {Cube(4, 3, 1), Cube(3, 2, 1), Cube(5, 4, 2), Cube(2, 3, 1), Cube(4, 1, 1), Cube(3, 3, 3)};
        Strip s(24, 20, 6);
        for (int f = 0; f < 6; ++f) {
            s.Roof(f, 2, 22, 19, 15, colours[f]);
            s.Rect(f, 11, 12, 13, 19, Cube(0, 0, 0));
            s.Rect(f, 11, 2, 12, 6, Cube(2, 1, 0));
        }
        Write(b + "native.bmp", s.Bmp(cube));
    }
    {
        // Blockade: ships in a line; siege: tents and a gun.
        Picture p(44, 20, kGreen);
        for (int k = 0; k < 3; ++k) {
            p.Rect(2 + 14 * k, 12, 12 + 14 * k, 16, 0x5A3A1E);
            p.Rect(6 + 14 * k, 2, 7 + 14 * k, 12, 0x3A2A1A);
            p.Rect(3 + 14 * k, 4, 11 + 14 * k, 10, 0xE8E8E0);
        }
        Write(b + "blockade.bmp", Bmp24(p));
        Picture q(40, 24, kGreen);
        for (int k = 0; k < 2; ++k)
            for (int r = 0; r < 10; ++r)
                q.Rect(2 + 18 * k + r / 2, 12 - r, 16 + 18 * k - r / 2, 13 - r, 0xE0D8C0);
        q.Rect(8, 18, 30, 22, 0x303030);
        q.Rect(28, 16, 36, 19, 0x303030);
        Write(b + "siege.bmp", Bmp24(q));
    }
}
}  // namespace

// ---- In-game menu ---------------------------------------------------------------
// The in-game menu's panel (its six buttons are the front end's big ones)
// and the two buttons of its save and load dialog. The panel is as large as
// the dialog and the settings window that lie over it need: the dialog's
// buttons end 408 pixels down, the settings' OK and CANCEL 427.

void MakeGameMenu()
{
    Picture panel = Plate(352, 448, 0x2E2418);
    // A darker well under the header.
    panel.Rect(24, 14, 328, 54, 0x241C12);
    Write("GFX/settings/setupscreen_bg.bmp", Bmp24(panel));
    // Four frames: up, over, down, disabled.
    Write("GFX/Interface/btn_saveload.bmp", Bmp24(FrontEndButton(110, 28)));
}

// ---- Diplomacy and loans windows ------------------------------------------------

void MakeDiplomacyWindows()
{
    const uint32_t wood = 0x5A3A1E, rim = 0xC8A050, ink = 0x2A1E12;
    // The diplomacy window: the view selector's band, the header, the
    // standing line, the information list's well and the button row.
    {
        Picture p(224, 336, wood);
        p.Rect(6, 6, 218, 330, rim);
        p.Rect(8, 8, 216, 328, ink);
        p.Rect(14, 56, 210, 57, Shade(rim, 70));
        p.Rect(14, 110, 210, 111, Shade(rim, 70));
        p.Rect(22, 133, 202, 276, 0x1A120A);
        p.Rect(14, 312, 210, 313, Shade(rim, 70));
        Write("GFX/Interface/iw_drlw.bmp", Bmp24(p));
    }
    // The extra panel of the action list, beside the window.
    {
        Picture p(224, 336, wood);
        p.Rect(6, 6, 218, 330, rim);
        p.Rect(8, 8, 216, 328, 0x30241A);
        p.Rect(14, 64, 210, 65, Shade(rim, 70));
        p.Rect(28, 70, 196, 326, 0x1E160E);
        Write("GFX/Interface/iw_draw.bmp", Bmp24(p));
    }
    // The confirmation pop-up: a sealed letter with room for the text and
    // CANCEL (left) and OK (right) at y 211.
    {
        Picture p = Plate(320, 250, 0x3A2A1A, rim);
        p.Rect(40, 76, 280, 166, 0x2A1E12);
        p.Rect(150, 18, 170, 38, 0xA02020);
        Write("GFX/Interface/dip_confirmpopup.bmp", Bmp24(p));
    }
    // The alliance menu's twelve icons of 16 x 16: a blank for continuation
    // lines, then one mark per kind of tie.
    {
        const uint32_t colours[12] = {kGreen,   0xE060A0, 0x4080E0, 0xC0A040, 0xE0A040, 0xC04040,
                                      0xD02020, 0x808080, 0x40C040, 0xE0E040, 0x40C0C0, 0xA060E0};
        Picture p(12 * 16, 16, kGreen);
        for (int f = 1; f < 12; ++f) {
            p.Rect(f * 16 + 2, 2, f * 16 + 14, 14, Shade(colours[f], 60));
            p.Rect(f * 16 + 4, 4, f * 16 + 12, 12, colours[f]);
        }
        Write("GFX/Interface/alliance_strip.bmp", Bmp24(p));
    }
    // The loans window and its pieces.
    {
        Picture p(224, 336, wood);
        p.Rect(6, 6, 218, 330, rim);
        p.Rect(8, 8, 216, 328, ink);
        for (int y : {52, 118, 184})
            p.Rect(14, y, 210, y + 1, Shade(rim, 70));
        p.Rect(14, 264, 210, 265, Shade(rim, 70));
        Write("GFX/Interface/iw_loans.bmp", Bmp24(p));
    }
    Write("GFX/Interface/reorganisation/btn_pil_upp.bmp", Bmp24(Arrow(20, 18, -1, 0x8A6A3A)));
    Write("GFX/Interface/reorganisation/btn_pil_ner.bmp", Bmp24(Arrow(20, 18, 1, 0x8A6A3A)));
    // The hourglass: twelve frames of sand running from the top to the foot.
    {
        Picture p(12 * 24, 32, kGreen);
        for (int f = 0; f < 12; ++f) {
            const int ox = f * 24;
            p.Rect(ox + 3, 0, ox + 21, 3, rim);
            p.Rect(ox + 3, 29, ox + 21, 32, rim);
            for (int y = 3; y < 29; ++y) {
                const int half = y < 16 ? 16 - y : y - 15;
                const int w = 1 + half * 8 / 13;
                p.Rect(ox + 12 - w, y, ox + 12 + w, y + 1, 0xA0C0D0);
                const bool top = y < 16 && y - 3 >= f;
                const bool foot = y >= 16 && 28 - y < f;
                if (top || foot)
                    p.Rect(ox + 12 - w + 1, y, ox + 12 + w - 1, y + 1, 0xD0A040);
            }
        }
        Write("GFX/Interface/timglas.bmp", Bmp24(p));
    }
    // The answer pop-ups' icon: a plate, and the strip of thirteen kinds of
    // offer (military, marriage, join, call, peace, maps, loans due and
    // offered, vassal, annexation, trade, access), 12 x 18 each.
    {
        Picture p = Plate(36, 24, 0x3A2A1A, rim);
        Write("GFX/Interface/diplopup.bmp", Bmp24(p));
        const uint32_t kinds[13] = {0x4080E0, 0xD02020, 0xE060A0, 0x40A0E0, 0xF0F0F0, 0x40C0C0, 0xD0A040,
                                    0xE0C060, 0xC0A040, 0xC040C0, 0x804020, 0x40C040, 0xA060E0};
        Picture strip(13 * 12, 18, kGreen);
        for (int f = 0; f < 13; ++f) {
            strip.Rect(f * 12 + 1, 1, f * 12 + 11, 17, Shade(kinds[f], 55));
            strip.Rect(f * 12 + 3, 3, f * 12 + 9, 15, kinds[f]);
        }
        Write("GFX/Interface/dipstrip.bmp", Bmp24(strip));
        WritePalette("dipstrip.bmp", TintedCube(0xFFFFFF, 0));
    }
    // The peace offer window: the choice and annexation page, the terms
    // page, the war-score meter (a sky from red to green) and its marker,
    // and the three choice buttons (four frames each).
    {
        Picture p(224, 336, wood);
        p.Rect(6, 6, 218, 330, rim);
        p.Rect(8, 8, 216, 328, ink);
        p.Rect(14, 74, 210, 75, Shade(rim, 70));
        p.Rect(14, 180, 210, 181, Shade(rim, 70));
        Write("GFX/Interface/iw_peace.bmp", Bmp24(p));
        Picture q(224, 336, wood);
        q.Rect(6, 6, 218, 330, rim);
        q.Rect(8, 8, 216, 328, ink);
        q.Rect(18, 146, 206, 232, 0x1A120A);
        q.Rect(18, 238, 124, 316, 0x1A120A);
        Write("GFX/Interface/iw_peace2.bmp", Bmp24(q));
        Picture sky(202, 28, kGreen);
        for (int x = 0; x < 202; ++x) {
            const int g = x * 200 / 201, r = 200 - g;
            sky.Rect(x, 0, x + 1, 28, static_cast<uint32_t>((r << 16) | (g << 8) | 0x30));
        }
        Write("GFX/Interface/peace resolution/heavens.bmp", Bmp24(sky));
        Picture marker(20, 28, kGreen);
        marker.Rect(8, 0, 12, 28, 0xF0F0F0);
        marker.Rect(6, 0, 14, 4, 0xF0F0F0);
        Write("GFX/Interface/peace resolution/peace_meter.bmp", Bmp24(marker));
        auto face = [&](const char* file, uint32_t mark) {
            Write(file, Bmp24(FourFrames(52, 34, [&](Picture& b, int ox, uint32_t c, int) {
                      b.Rect(ox, 0, ox + 52, 34, Shade(c, 60));
                      b.Rect(ox + 2, 2, ox + 50, 32, c);
                      b.Rect(ox + 18, 9, ox + 34, 25, mark);
                  })));
        };
        face("GFX/Interface/peace resolution/btn_offer.bmp", 0x40A040);
        face("GFX/Interface/peace resolution/btn_notribute.bmp", 0xF0F0F0);
        face("GFX/Interface/peace resolution/btn_demand.bmp", 0xC03030);
    }
}

// ---- Online lobby page ----------------------------------------------------------
// The lobby page's background: the front end's sea and coast with dark panels
// behind the chat, the user list, the games list and the game details, and a
// strip under the chat line.
void MakeLobbyPage()
{
    Picture p = Background(0x20384A, 0x0C141C, 585);
    struct Panel {
        int left, top, right, bottom;
    };
    const Panel panels[] = {
        {50, 90, 380, 520},   // chat
        {416, 132, 576, 520}, // users
        {600, 90, 760, 230},  // games
        {600, 248, 760, 450}, // game details
        {48, 520, 380, 548},  // chat line
    };
    for (const Panel& panel : panels) {
        for (int y = panel.top; y < panel.bottom; ++y)
            for (int x = panel.left; x < panel.right; ++x)
                p.at(x, y) = Shade(p.at(x, y), 45);
        p.Rect(panel.left, panel.top, panel.right, panel.top + 1, 0xC8A050);
        p.Rect(panel.left, panel.bottom - 1, panel.right, panel.bottom, 0x4A3414);
    }
    Write("GFX/Interface/frontend/bg_harrownet.bmp", Bmp24(p));
}

// ---- Multiplayer set-up pages --------------------------------------------------
// The prompt boxes of the connection-type, TCP/IP and local-network pages
// (a prompt on top, an entry field or the game list below it) and the
// panel behind the chat on the host and join pages.
void MakeMultiplayerPages()
{
    const std::string dir = "GFX/Interface/frontend/";
    Write(dir + "box_doublesize.bmp", Bmp24(Plate(200, 64, 0x2A2012)));
    Write(dir + "box_triplesize.bmp", Bmp24(Plate(300, 56, 0x2A2012)));
    Write(dir + "bg_multiplayer.bmp", Bmp24(Plate(380, 226, 0x1E1810)));
}

// ---- The report's tables and graphs -----------------------------------------------
// The symbol strip (46 frames of 20 x 20: none, the twenty goods, success,
// failure, progress, seven ranks, six unit kinds, four skills, five leader
// kinds and the fortress) with its palette, the eleven tablet pieces that
// frame a table, the two axes of a graph, the legends' check box (an empty
// box up, a cross when down) and the line colours of the incomes and
// expenses graphs.

void MakeReportPages()
{
    const std::string dir = "GFX/Interface/Eyr/";
    {
        constexpr int kFrames = 46, kSide = 20;
        Picture strip(kFrames * kSide, kSide, kGreen);
        for (int f = 1; f < kFrames; ++f) {
            const int ox = f * kSide;
            // A hue of its own for each symbol, a group's shape for the group.
            const uint32_t hue = static_cast<uint32_t>(((f * 97) % 200 + 40) << 16 | ((f * 53) % 200 + 40) << 8 |
                                                       ((f * 29) % 200 + 40));
            if (f <= 20) {  // goods: a sack
                strip.Rect(ox + 4, 6, ox + 16, 18, Shade(hue, 60));
                strip.Rect(ox + 5, 7, ox + 15, 17, hue);
                strip.Rect(ox + 8, 3, ox + 12, 6, Shade(hue, 60));
            } else if (f <= 23) {  // success, failure, progress
                const uint32_t c = f == 21 ? 0x30C030 : f == 22 ? 0xC03030 : 0xD0B030;
                for (int i = 0; i < 14; ++i)
                    strip.Rect(ox + 3 + i, 3 + (f == 23 ? 7 : i), ox + 5 + i, 5 + (f == 23 ? 7 : i), c);
            } else if (f <= 30) {  // ranks: as many bars as the rank
                for (int b = 0; b <= f - 24; ++b)
                    strip.Rect(ox + 2, 16 - 2 * b, ox + 18, 17 - 2 * b, 0xE0C040);
            } else if (f <= 36) {  // unit kinds
                strip.Rect(ox + 2, 4, ox + 18, 16, Shade(hue, 50));
                strip.Rect(ox + 4, 6, ox + 16, 14, hue);
                strip.Rect(ox + 9, 2, ox + 11, 18, 0x202020);
            } else if (f <= 40) {  // skills: a diamond
                for (int i = 0; i < 8; ++i)
                    strip.Rect(ox + 10 - i, 2 + i, ox + 10 + i, 3 + i, hue), strip.Rect(ox + 10 - i, 17 - i, ox + 10 + i, 18 - i, hue);
            } else {  // leaders and the fortress: a shield
                strip.Rect(ox + 3, 2, ox + 17, 12, hue);
                for (int i = 0; i < 6; ++i)
                    strip.Rect(ox + 3 + i, 12 + i, ox + 17 - i, 13 + i, hue);
            }
        }
        Write(dir + "eyr_symbols_strip.bmp", Bmp24(strip));
        WritePalette("eyr_symbols_palette.bmp", TintedCube(0, 0));
    }
    {
        const uint32_t ink = 0xC8A050, dark = 0x6A4A1A;
        auto piece = [&](int w, int h, bool horizontal, bool vertical) {
            Picture p(w, h, kGreen);
            if (horizontal)
                p.Rect(0, h / 2 - 1, w, h / 2 + 1, ink);
            if (vertical)
                p.Rect(w / 2 - 1, 0, w / 2 + 1, h, ink);
            if (horizontal && vertical)
                p.Rect(w / 2 - 1, h / 2 - 1, w / 2 + 1, h / 2 + 1, dark);
            return p;
        };
        const char* const corners[] = {"uleft", "ucent", "uright", "lleft", "lcenter", "lright", "mleft", "mright",
                                       "center"};
        for (const char* c : corners)
            Write(dir + "eyr_tablet_" + c + ".bmp", Bmp24(piece(4, 4, true, true)));
        // Five pieces high reach the line under the header.
        Write(dir + "eyr_tablet_linev.bmp", Bmp24(piece(4, 5, false, true)));
        Write(dir + "eyr_tablet_lineh.bmp", Bmp24(piece(10, 4, true, false)));
    }
    {
        Picture v(3, 270, kGreen);
        v.Rect(1, 0, 3, 270, 0xE8D8B0);
        for (int y = 35; y < 270; y += 47)
            v.Rect(0, y, 3, y + 1, 0xE8D8B0);
        Write(dir + "eyr_graph_vline.bmp", Bmp24(v));
        Picture h(530, 3, kGreen);
        h.Rect(0, 0, 530, 2, 0xE8D8B0);
        Write(dir + "eyr_graph_hline.bmp", Bmp24(h));
    }
    Write(dir + "eyr_btn_check_false.bmp", Bmp24(FourFrames(14, 14, [&](Picture& p, int ox, uint32_t c, int k) {
              p.Rect(ox, 0, ox + 14, 14, Shade(c, 60));
              p.Rect(ox + 2, 2, ox + 12, 12, 0xE8D8B0);
              if (k == 2)
                  for (int i = 3; i < 11; ++i) {
                      p.Rect(ox + i, i, ox + i + 1, i + 1, 0x202020);
                      p.Rect(ox + 13 - i, i, ox + 14 - i, i + 1, 0x202020);
                  }
          })));
    // Sixteen plainly different line colours; the incomes take the first
    // twelve.
    const uint32_t lines[16] = {0xE04040, 0x40B040, 0x4070E0, 0xE0C030, 0xC040C0, 0x40C0C0, 0xE08030, 0x8080FF,
                                0xA0E040, 0xFF80A0, 0x806040, 0xF0F0F0, 0x60A080, 0xB0B0B0, 0x4040A0, 0xC0A080};
    std::vector<uint32_t> table(256, 0);
    for (int i = 0; i < 16; ++i)
        table[static_cast<size_t>(i)] = lines[i];
    WritePalette("income.bmp", table);
    WritePalette("expense.bmp", table);
}

// military.cpp
void MakeMilitaryWindows(const std::string& folder);
namespace {
#include "RealmWindows.inc"
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vt2_interfacegfx <data folder>\n");
        return 2;
    }
    gOut = argv[1];
    if (gOut.back() != '/')
        gOut += '/';
    MakePalettes();
    MakeSideBar();
    MakeWindowTiles(16, "win");
    MakeWindowTiles(8, "win8");
    MakeButtonTiles("tb", 8, 16, 24);
    MakeButtonTiles("tbsmall", 6, 12, 18);
    MakeFaces();
    MakeWidgets();
    MakeFrontEnd();
    MakeFrontEndSetupAndResults();
    MakeCredits();
    MakeReportBook();
    MakePlayerScreen();
    MakeMoveOrderMarks();
    MakeHintAndEventWindows();
    MakeGameMenu();
    MakeProvinceWindows();
    MakeDiplomacyWindows();
    MakeLobbyPage();
    MakeMultiplayerPages();
    MakeReportPages();
    MakeMilitaryWindows(gOut);
    MakeRealmWindows();
    return 0;
}
