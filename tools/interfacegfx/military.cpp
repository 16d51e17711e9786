// The pictures of the army and navy windows (and the purchase windows):
//   GFX/Interface/iw_army.bmp, iw_navy.bmp, iw_purchasearmy.bmp,
//     iw_purchasenavy.bmp (224 x 336), rank.bmp (7 frames), profbig.bmp (2),
//     crb/unitweight.bmp
//   GFX/Interface/reorganisation/: btn_pil_left, btn_pil_right and
//     btn_navyleader (four button frames), attrition (4), siege, maneuver,
//     fire, shock, rankframe, numberframe, emptyframe, nameframe, morale_bar,
//     niw_shipload, infantry1-3, cavalry1-3, artillery1-3, warships,
//     galleys, transports
//   GFX/Interface/CRB/: aiw_bgstripp (13 terrains), aiw_bg_select,
//     T-Navystripp (3 levels), "t-armystripp l-1" to "l-3" (19 frames)
//   the land battle window: iw_battle.bmp, CRB/winner_gauge (9 frames),
//     CRB/advantage_cavalry and the battlefields CRB/combatbg_* (plains1,
//     forest1, forestwinter1, mountain1, mountainwinter1, desert1, marsh1,
//     sea1, assault; 184 x 80)
//   the siege window: CRB/siege_levels (12 frames), CRB/breach,
//     CRB/siege_ratings, siege_lock.bmp
//   the naval battle window: CRB/advantage_wind, "T-NAVY A-SMOKE D-SE"
//     (45 frames) and "T-NAVY A-SMOKE D-NW" (51 frames)
//   the military technology windows: iw_tech.bmp
//   the sea window: iw_sea.bmp, good.bmp, bad.bmp, seaice.bmp
// Every picture is a 24-bit BMP; pure green is transparent. Drawn from
// fixed shapes only, so every build writes the same bytes.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWood = 0x5A3A1E, kRim = 0xC8A050, kInk = 0x2A1E12, kWhite = 0xF0F0F0;

struct Pic {
    int w, h;
    std::vector<uint32_t> px;
    Pic(int width, int height, uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void Rect(int x0, int y0, int x1, int y1, uint32_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h)
                    px[static_cast<size_t>(y) * w + x] = c;
    }
    void Frame(int x0, int y0, int x1, int y1, uint32_t c)
    {
        Rect(x0, y0, x1, y0 + 1, c);
        Rect(x0, y1 - 1, x1, y1, c);
        Rect(x0, y0, x0 + 1, y1, c);
        Rect(x1 - 1, y0, x1, y1, c);
    }
};

std::string gFolder;

void Write(const std::string& rel, const Pic& p)
{
    const std::string path = gFolder + rel;
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
    const size_t row = (static_cast<size_t>(p.w) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> b(54 + row * p.h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = (v >> (8 * i)) & 255;
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(p.w));
    put32(22, static_cast<uint32_t>(p.h));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<uint32_t>(row * p.h));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint32_t c = p.px[static_cast<size_t>(y) * p.w + x];
            const size_t at = 54 + static_cast<size_t>(p.h - 1 - y) * row + 3 * static_cast<size_t>(x);
            b[at] = c & 255;
            b[at + 1] = (c >> 8) & 255;
            b[at + 2] = (c >> 16) & 255;
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size()) {
        std::fprintf(stderr, "vt2_interfacegfx: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

uint32_t Shade(uint32_t c, int percent)
{
    auto ch = [&](int s) {
        const int v = static_cast<int>((c >> s) & 255) * percent / 100;
        return static_cast<uint32_t>(v > 255 ? 255 : v) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// Four button frames side by side: up, over, down, disabled.
template <class Mark>
Pic Button(int fw, int fh, Mark mark)
{
    Pic p(4 * fw, fh, kGreen);
    const uint32_t base[] = {0x8A6A3A, 0xB08A50, 0x5A4426, 0x6A6A6A};
    for (int k = 0; k < 4; ++k) {
        p.Rect(k * fw, 0, k * fw + fw, fh, Shade(base[k], 60));
        p.Rect(k * fw + 1, 1, k * fw + fw - 1, fh - 1, base[k]);
        mark(p, k * fw);
    }
    return p;
}

// A small icon on a dark plate with a coloured mark.
Pic Icon(int w, int h, uint32_t mark)
{
    Pic p(w, h, kInk);
    p.Frame(0, 0, w, h, kRim);
    p.Rect(3, 3, w - 3, h - 3, mark);
    return p;
}

Pic Window(bool purchase)
{
    Pic p(224, 336, kWood);
    p.Rect(6, 6, 218, 330, kRim);
    p.Rect(8, 8, 216, 328, kInk);
    if (purchase) {
        for (int y : {80, 118, 206, 250})
            p.Rect(14, y, 210, y + 1, Shade(kRim, 70));
    } else {
        p.Rect(14, 134, 210, 135, Shade(kRim, 70));
        p.Rect(14, 196, 210, 197, Shade(kRim, 70));
        p.Rect(14, 312, 210, 313, Shade(kRim, 70));
    }
    return p;
}

// The troops of a picture: a file of figures, or ships, by kind and level.
Pic Troops(int kind, int level)
{
    Pic p(48, 28, kGreen);
    const uint32_t coat[3] = {0xC03030, 0x3060C0, 0x606060};
    for (int i = 0; i < 3; ++i) {
        const int x = 4 + i * 15;
        if (kind == 2) {
            p.Rect(x, 16, x + 12, 22, 0x3A2A1A);
            p.Rect(x + 4, 12 - level, x + 14, 16, coat[2]);
        } else {
            p.Rect(x + 3, 4, x + 9, 10, 0xE0C0A0);
            p.Rect(x + 1, 10, x + 11, 22 - (kind == 1 ? 4 : 0), coat[kind]);
            if (kind == 1)
                p.Rect(x - 1, 18, x + 13, 26, 0x6A4A2A);
            p.Rect(x + 5, 2 - level / 2, x + 7, 10, Shade(kWhite, 40 + 20 * level));
        }
    }
    return p;
}

Pic Ship(int sails)
{
    Pic p(48, 28, kGreen);
    p.Rect(4, 20, 44, 26, 0x6A4A2A);
    for (int m = 0; m < sails; ++m) {
        const int x = 12 + m * 12;
        p.Rect(x, 4, x + 2, 20, 0x3A2A1A);
        p.Rect(x - 5, 6, x + 7, 16, kWhite);
    }
    return p;
}

// The unit strip: 19 frames of a body on green, the size by the level.
Pic ArmyStrip(int level)
{
    const int fw = 56, fh = 68;
    Pic p(19 * fw, fh, kGreen);
    for (int f = 0; f < 19; ++f) {
        const int ox = f * fw;
        p.Rect(ox + 20, 24, ox + 36, 60, Shade(0xC03030, 60 + 10 * level));
        p.Rect(ox + 23, 12, ox + 33, 24, 0xE0C0A0);
        p.Rect(ox + 18, 8 - level, ox + 38, 12, 0x202020);
        p.Rect(ox + 38, 4, ox + 40, 56, 0x8A8A8A);
    }
    return p;
}

// A strip of puffs growing and fading over the frames.
Pic Smoke(int frames)
{
    constexpr int kW = 20, kH = 16;
    Pic p(frames * kW, kH, kGreen);
    for (int f = 0; f < frames; ++f) {
        const int phase = f % 15;
        const int r = 2 + phase / 3;
        const int grey = 0xE0 - phase * 6;
        const uint32_t c = static_cast<uint32_t>((grey << 16) | (grey << 8) | grey);
        p.Rect(f * kW + kW / 2 - r, kH / 2 - r, f * kW + kW / 2 + r, kH / 2 + r, c);
    }
    return p;
}

// The window of 224 x 336 with its rim, with bands at the given rows.
Pic Panel(std::initializer_list<int> bands)
{
    Pic p(224, 336, kWood);
    p.Rect(6, 6, 218, 330, kRim);
    p.Rect(8, 8, 216, 328, kInk);
    for (int y : bands)
        p.Rect(14, y, 210, y + 1, Shade(kRim, 70));
    return p;
}

void MakeSiegeNavalAndSeaPictures(const std::string& ui)
{
    // Siege levels: a wall whose breach grows with the frame (0 strongest
    // defence to 11 about to fall), 184 x 48 each.
    {
        Pic p(12 * 184, 48, kGreen);
        for (int f = 0; f < 12; ++f) {
            const int ox = f * 184;
            p.Rect(ox, 0, ox + 184, 48, 0x90B8E0);
            p.Rect(ox + 20, 12, ox + 164, 48, 0x8A8070);
            for (int t = 0; t < 8; ++t)
                p.Rect(ox + 20 + t * 18, 6, ox + 30 + t * 18, 12, 0x8A8070);
            p.Rect(ox + 92 - f * 5, 48 - f * 3, ox + 92 + f * 5, 48, 0x90B8E0);
            const int gr = 40 + f * 18;
            p.Rect(ox + 4, 40, ox + 4 + (f + 1) * 14, 46, static_cast<uint32_t>(((230 - f * 15) << 16) | (gr << 8)));
        }
        Write(ui + "CRB/siege_levels.bmp", p);
    }
    Write(ui + "CRB/breach.bmp", Icon(40, 20, 0x403020));
    {
        Pic p(196, 20, kGreen);
        p.Rect(0, 0, 40, 20, Shade(kRim, 50));
        p.Rect(156, 0, 196, 20, Shade(kRim, 50));
        p.Frame(0, 0, 40, 20, kRim);
        p.Frame(156, 0, 196, 20, kRim);
        Write(ui + "CRB/siege_ratings.bmp", p);
    }
    {
        Pic p(16, 18, kGreen);
        p.Rect(2, 8, 14, 18, 0xC0A040);
        p.Frame(4, 0, 12, 10, 0xC0A040);
        p.Rect(7, 11, 9, 15, kInk);
        Write(ui + "siege_lock.bmp", p);
    }
    Write(ui + "CRB/advantage_wind.bmp", Icon(24, 16, 0xC0E0F0));
    Write(ui + "T-NAVY A-SMOKE D-SE.bmp", Smoke(45));
    Write(ui + "T-NAVY A-SMOKE D-NW.bmp", Smoke(51));
    // The military technology window: the title, the three ratings, the
    // research row, the totals and the slider, the description.
    Write(ui + "iw_tech.bmp", Panel({62, 120, 196, 220}));
    // The sea window: the name, the weather picture, the coast and pirates.
    Write(ui + "iw_sea.bmp", Panel({48, 160, 216, 264, 310}));
    {
        Pic good(184, 100, 0x90C8F0);
        good.Rect(0, 60, 184, 100, 0x3070B0);
        good.Rect(130, 12, 150, 32, 0xF0D040);
        Write(ui + "good.bmp", good);
        Pic bad(184, 100, 0x506070);
        bad.Rect(0, 56, 184, 100, 0x203850);
        for (int i = 0; i < 8; ++i)
            bad.Rect(10 + i * 22, 60 + (i % 2) * 6, 24 + i * 22, 64 + (i % 2) * 6, kWhite);
        Write(ui + "bad.bmp", bad);
        Pic ice(184, 100, 0xC0D8E8);
        ice.Rect(0, 60, 184, 100, 0xE8F0F8);
        for (int i = 0; i < 6; ++i)
            ice.Rect(8 + i * 30, 70 + (i % 3) * 6, 30 + i * 30, 74 + (i % 3) * 6, 0x90B0C8);
        Write(ui + "seaice.bmp", ice);
    }
}

}  // namespace

void MakeMilitaryWindows(const std::string& folder)
{
    gFolder = folder;
    const std::string ui = "GFX/Interface/";
    const std::string re = ui + "reorganisation/";
    Write(ui + "iw_army.bmp", Window(false));
    Write(ui + "iw_navy.bmp", Window(false));
    Write(ui + "iw_purchasearmy.bmp", Window(true));
    Write(ui + "iw_purchasenavy.bmp", Window(true));
    MakeSiegeNavalAndSeaPictures(ui);

    // Rank: seven insignia of 24 x 24, more stars for the higher ranks.
    {
        Pic p(7 * 24, 24, kGreen);
        for (int f = 0; f < 7; ++f) {
            p.Rect(f * 24 + 2, 2, f * 24 + 22, 22, Shade(kRim, 80));
            for (int s = 0; s < 7 - f; ++s)
                p.Rect(f * 24 + 4 + (s % 4) * 4, 5 + (s / 4) * 8, f * 24 + 7 + (s % 4) * 4, 8 + (s / 4) * 8,
                       f == 0 ? 0xE0C040 : kWhite);
        }
        Write(ui + "rank.bmp", p);
    }
    // Profession: explorer (a compass) and conquistador (a helmet).
    {
        Pic p(2 * 24, 14, kInk);
        p.Rect(6, 3, 18, 11, 0x40A0E0);
        p.Rect(30, 3, 42, 9, 0xA0A0A0);
        p.Rect(27, 9, 45, 11, 0xA0A0A0);
        Write(ui + "profbig.bmp", p);
    }
    Write(ui + "crb/unitweight.bmp", Icon(20, 14, 0x8A6A3A));
    Write(re + "niw_shipload.bmp", Icon(20, 14, 0x4070A0));

    Write(re + "btn_pil_left.bmp", Button(18, 16, [](Pic& p, int ox) {
              for (int r = 0; r < 6; ++r)
                  p.Rect(ox + 5 + r, 8 - r, ox + 6 + r, 8 + r, 0x201808);
          }));
    Write(re + "btn_pil_right.bmp", Button(18, 16, [](Pic& p, int ox) {
              for (int r = 0; r < 6; ++r)
                  p.Rect(ox + 12 - r, 8 - r, ox + 13 - r, 8 + r, 0x201808);
          }));
    Write(re + "btn_navyleader.bmp", Button(24, 14, [](Pic& p, int ox) {
              p.Rect(ox + 7, 4, ox + 17, 10, 0xE0C040);
          }));
    // Attrition: none, some, winter, unsupplied.
    {
        const uint32_t marks[4] = {0x40A040, 0xE0C040, 0xA0C0E0, 0xC03030};
        Pic p(4 * 16, 14, kInk);
        for (int f = 0; f < 4; ++f)
            p.Rect(f * 16 + 3, 3, f * 16 + 13, 11, marks[f]);
        Write(re + "attrition.bmp", p);
    }
    Write(re + "siege.bmp", Icon(16, 14, 0x808080));
    Write(re + "maneuver.bmp", Icon(16, 14, 0x40A040));
    Write(re + "fire.bmp", Icon(16, 14, 0xE06020));
    Write(re + "shock.bmp", Icon(16, 14, 0x4060E0));
    Write(re + "rankframe.bmp", Icon(24, 14, Shade(kRim, 50)));
    {
        Pic frame(48, 16, kInk);
        frame.Frame(0, 0, 48, 16, kRim);
        Write(re + "numberframe.bmp", frame);
        Pic empty(24, 14, kInk);
        empty.Frame(0, 0, 24, 14, Shade(kRim, 60));
        Write(re + "emptyframe.bmp", empty);
        Pic name(96, 14, kInk);
        name.Frame(0, 0, 96, 14, kRim);
        Write(re + "nameframe.bmp", name);
        Pic bar(80, 10, 0x101010);
        bar.Frame(0, 0, 80, 10, kRim);
        Write(re + "morale_bar.bmp", bar);
    }
    for (int level = 1; level <= 3; ++level) {
        Write(re + "infantry" + std::to_string(level) + ".bmp", Troops(0, level));
        Write(re + "cavalry" + std::to_string(level) + ".bmp", Troops(1, level));
        Write(re + "artillery" + std::to_string(level) + ".bmp", Troops(2, level));
    }
    Write(re + "warships.bmp", Ship(3));
    Write(re + "galleys.bmp", Ship(1));
    Write(re + "transports.bmp", Ship(2));

    // The terrain behind a unit: 13 frames of 56 x 44 (plains, forest,
    // snow, hills, mountains, desert, marsh, sea, port).
    {
        const uint32_t ground[13] = {0x80A040, 0x306020, 0xE0E8F0, 0x0, 0x0, 0xA08040, 0x607030,
                                     0xD8E0E8, 0x90B050, 0x0, 0x0, 0x305080, 0x6080A0};
        Pic p(13 * 56, 44, kGreen);
        for (int f = 0; f < 13; ++f) {
            p.Rect(f * 56, 0, f * 56 + 56, 24, 0x90B8E0);
            p.Rect(f * 56, 24, f * 56 + 56, 44, ground[f]);
            p.Frame(f * 56, 0, f * 56 + 56, 44, kRim);
        }
        Write(ui + "CRB/aiw_bgstripp.bmp", p);
        Pic select(56, 44, kGreen);
        select.Frame(0, 0, 56, 44, 0xF0E040);
        select.Frame(1, 1, 55, 43, 0xF0E040);
        Write(ui + "CRB/aiw_bg_select.bmp", select);
    }
    {
        Pic p(3 * 60, 42, kGreen);
        for (int f = 0; f < 3; ++f) {
            p.Rect(f * 60 + 8, 30, f * 60 + 52, 38, 0x6A4A2A);
            for (int m = 0; m <= f; ++m) {
                const int x = f * 60 + 20 + m * 10;
                p.Rect(x, 6, x + 2, 30, 0x3A2A1A);
                p.Rect(x - 4, 8, x + 6, 24, kWhite);
            }
        }
        Write(ui + "CRB/T-Navystripp.bmp", p);
    }
    for (int level = 1; level <= 3; ++level)
        Write(ui + "CRB/t-armystripp l-" + std::to_string(level) + ".bmp", ArmyStrip(level));

    // The land battle window.
    {
        Pic p(224, 336, kWood);
        p.Rect(6, 6, 218, 330, kRim);
        p.Rect(8, 8, 216, 328, kInk);
        p.Rect(14, 200, 210, 201, Shade(kRim, 70));
        Write(ui + "iw_battle.bmp", p);
        // The gauge: a needle from the attacker's side (frame 0) to the
        // defender's (frame 8) over a red to green scale.
        Pic g(9 * 80, 40, kGreen);
        for (int f = 0; f < 9; ++f) {
            const int ox = f * 80;
            for (int x = 0; x < 72; ++x) {
                const int r = 40 + x * 200 / 71, gr = 240 - x * 200 / 71;
                g.Rect(ox + 4 + x, 26, ox + 5 + x, 34, static_cast<uint32_t>((r << 16) | (gr << 8) | 0x20));
            }
            g.Rect(ox + 6 + f * 8, 6, ox + 10 + f * 8, 36, kWhite);
        }
        Write(ui + "CRB/winner_gauge.bmp", g);
        Write(ui + "CRB/advantage_cavalry.bmp", Icon(24, 16, 0x3060C0));
        const struct {
            const char* name;
            uint32_t sky, ground;
        } fields[] = {
            {"plains1", 0x90B8E0, 0x80A040},        {"forest1", 0x90B8E0, 0x306020},
            {"forestwinter1", 0xC0D0E0, 0xD8E0E8},  {"mountain1", 0x90B8E0, 0x807060},
            {"mountainwinter1", 0xC0D0E0, 0xE0E8F0}, {"desert1", 0xE0D0A0, 0xD0B070},
            {"marsh1", 0x90A8B0, 0x607030},         {"sea1", 0x90B8E0, 0x305080},
            {"assault", 0x806050, 0x706050},
        };
        for (const auto& f : fields) {
            Pic b(184, 80, f.sky);
            b.Rect(0, 36, 184, 80, f.ground);
            for (int i = 0; i < 6; ++i)
                b.Rect(10 + i * 30, 30 - (i % 3) * 4, 24 + i * 30, 36, Shade(f.ground, 70));
            Write(ui + "CRB/combatbg_" + f.name + ".bmp", b);
        }
    }
}
