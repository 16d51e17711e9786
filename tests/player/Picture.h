// Screenshots as the player tests keep them: 24-bit RGB pictures, read from
// and written to PNG, and the project's tolerance for comparing one with its
// golden (at most 0.5 % of the pixels differ, none by more than 16 in any
// channel), which absorbs the small colour differences between X servers
// and drivers but not a moved or missing picture element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace player {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first, red, green, blue

    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    bool operator==(const Picture& other) const = default;
};

// Reads an 8-bit RGB or RGBA PNG (alpha is dropped); a missing file, another
// format or a picture larger than 4096 x 4096 is refused with the reason.
bool ReadPng(const std::filesystem::path& file, Picture* out, std::string* why);
// Writes an 8-bit RGB PNG, creating the folder; false with the reason when
// the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string* why);

// A rectangle of the display, right and bottom excluded.
struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Whether two pictures differ at a pixel outside every rectangle of
// `ignored` (where the pointer was drawn, say); pictures of different
// sizes differ.
bool DiffersOutside(const Picture& a, const Picture& b, std::initializer_list<Rect> ignored);

struct Comparison {
    size_t differing = 0;  // pixels with any channel differing
    size_t pixels = 0;
    int worst = 0;         // the largest difference of one channel
    // Empty when the pictures match within the tolerance; otherwise why not.
    std::string failure;
    // The differences, eight times brighter, for a person to look at; made
    // only when the pictures do not match.
    Picture diff;
};

Comparison Compare(const Picture& got, const Picture& want);
// Whether Compare would find no failure; it stops at the first pixel that
// decides, and so is what a wait asks at each poll.
bool WithinTolerance(const Picture& got, const Picture& want);

}  // namespace player
