// The pictures of the countries offered for play, one for each culture
// group the game tells apart: a landscape under a sky in the group's
// colours, with a banner, 240 x 140, 24-bit BMP.
#include <cmath>
#include <cstdint>

#include "foundation/Random.h"
#include "scenariogen/Campaign.h"

namespace scenariogen {

namespace {

// Bmp and Landscape share this size and the layout y * kWidth + x, with row 0 at the top.
constexpr int kWidth = 240, kHeight = 140;

struct Rgb {
    int r, g, b;
};

// Writes the lowest byte first, as BMP wants it: 54 in four bytes becomes 36 00 00 00 in hex.
void Word(std::string& s, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

std::string Bmp(const std::vector<Rgb>& pixels)
{
    // BMP rows fill up to a multiple of 4 bytes. 240 pixels take 720 bytes and need no filling;
    // 241 would take 723 and get one more byte.
    const int stride = (kWidth * 3 + 3) / 4 * 4;
    std::string s = "BM";
    Word(s, static_cast<uint32_t>(54 + stride * kHeight), 4);
    Word(s, 0, 4);
    Word(s, 54, 4);
    Word(s, 40, 4);
    Word(s, kWidth, 4);
    // A positive height means that the rows are stored from the bottom up, which is why the loop
    // below starts at the last row.
    Word(s, kHeight, 4);
    Word(s, 1, 2);
    Word(s, 24, 2);
    Word(s, 0, 4);
    Word(s, static_cast<uint32_t>(stride * kHeight), 4);
    Word(s, 2835, 4);
    Word(s, 2835, 4);
    Word(s, 0, 4);
    Word(s, 0, 4);
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& p = pixels[static_cast<size_t>(y * kWidth + x)];
            // The file keeps blue before green before red.
            s.push_back(static_cast<char>(p.b));
            s.push_back(static_cast<char>(p.g));
            s.push_back(static_cast<char>(p.r));
        }
        for (int k = kWidth * 3; k < stride; ++k)
            s.push_back(0);
    }
    return s;
}

// Gives a at t = 0 and b at t = 1; the 0.5 rounds values that are not negative. Mix(110, 235, 0.6)
// is 185.5 cut to 185.
int Mix(int a, int b, double t) { return static_cast<int>(a + (b - a) * t + 0.5); }

// The parts are painted in order, later ones over earlier: sky or hills, pole, banner, frame. The
// same seed gives the same picture.
std::vector<Rgb> Landscape(Rgb sky, Rgb land, Rgb banner, uint32_t seed)
{
    CRandomGenerator rng(seed);
    double phase[3];
    for (double& p : phase)
        p = (rng.Next() % 628) / 100.0;
    std::vector<Rgb> px(static_cast<size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The three waves add up to at most 19, so the ridge stays between rows 61 and 99 and
            // neither division below meets a zero.
            const double ridge = 80 + 10 * std::sin(x / 23.0 + phase[0]) + 6 * std::sin(x / 9.0 + phase[1]) +
                                 3 * std::sin(x / 4.0 + phase[2]);
            Rgb c;
            if (y < ridge) {
                const double t = y / ridge;
                c = {Mix(sky.r, 235, t * 0.6), Mix(sky.g, 225, t * 0.6), Mix(sky.b, 200, t * 0.6)};
            } else {
                const double t = (y - ridge) / (kHeight - ridge + 1);
                c = {Mix(land.r, land.r / 3, t), Mix(land.g, land.g / 3, t), Mix(land.b, land.b / 3, t)};
            }
            // The banner on its pole over the hills.
            if (x >= 170 && x < 173 && y >= 30 && y < 110)
                c = {60, 45, 30};
            // The box cuts the wave off: at a wave of 2 the cloth covers rows 34 to 57, at -2 rows
            // 32 to 55.
            if (x >= 173 && x < 213 && y >= 32 && y < 58) {
                const double wave = 2 * std::sin((x - 173) / 6.0);
                if (y - 32 >= wave && y - 58 < wave)
                    c = banner;
            }
            // A dark frame.
            if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2)
                c = {40, 30, 20};
            px[static_cast<size_t>(y * kWidth + x)] = c;
        }
    return px;
}

}  // namespace

std::map<std::string, std::string> MakeNationPictures()
{
    struct Look {
        const char* group;
        Rgb sky, land, banner;
    };
    static const Look kLooks[] = {
        {"latin", {110, 150, 210}, {70, 120, 50}, {180, 30, 30}},
        {"orthodox", {150, 170, 210}, {90, 110, 70}, {220, 190, 40}},
        {"muslim", {210, 170, 100}, {190, 160, 100}, {30, 120, 60}},
        {"china", {170, 190, 170}, {80, 130, 80}, {200, 40, 30}},
        {"hindu", {230, 160, 80}, {120, 120, 50}, {230, 120, 20}},
        {"afrika", {230, 190, 120}, {150, 120, 60}, {30, 90, 40}},
        {"northamerica", {120, 160, 200}, {50, 100, 50}, {160, 90, 40}},
        {"southamerica", {140, 190, 200}, {40, 110, 40}, {220, 180, 30}},
    };
    std::map<std::string, std::string> files;
    // The seed rises by one with each look, so a row put in the middle of the table changes the
    // hills of those after it.
    uint32_t seed = 1419;
    for (const Look& l : kLooks)
        files[std::string("Scenarios/data/") + l.group + "_data.bmp"] = Bmp(Landscape(l.sky, l.land, l.banner, seed++));
    return files;
}

}  // namespace scenariogen
