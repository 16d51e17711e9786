// The goldens' one picture comparison: 24-bit BMP pictures read and written,
// and the project's screenshot tolerance (at most 0.5 % of the pixels
// differ, none by more than 16 in any channel). Header only, for every test
// program that compares a drawing with a committed golden.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

// A picture's pixels, top row first (red, green, blue).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// False for anything but an uncompressed 24-bit BMP of at most 4096 pixels a
// side whose pixels the bytes hold.
inline bool ReadBmp24(const std::string& bytes, Picture* out)
{
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
    };
    const uint32_t offset = u32(10);
    const int32_t w = static_cast<int32_t>(u32(18));
    const int32_t h = static_cast<int32_t>(u32(22));
    const int bits = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
    if (bits != 24 || w <= 0 || w > 4096 || h == 0 || h > 4096 || h < -4096)
        return false;
    const int rows = h < 0 ? -h : h;
    const size_t pitch = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    if (offset + pitch * rows > bytes.size())
        return false;
    out->width = w;
    out->height = rows;
    out->rgb.resize(static_cast<size_t>(w) * rows * 3);
    for (int y = 0; y < rows; ++y) {
        const int source = h > 0 ? rows - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const size_t at = offset + pitch * source + static_cast<size_t>(x) * 3;
            uint8_t* px = &out->rgb[(static_cast<size_t>(y) * w + x) * 3];
            px[0] = static_cast<uint8_t>(bytes[at + 2]);
            px[1] = static_cast<uint8_t>(bytes[at + 1]);
            px[2] = static_cast<uint8_t>(bytes[at]);
        }
    }
    return true;
}

inline void WriteBmp24(const std::filesystem::path& path, const Picture& p)
{
    const size_t pitch = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    std::string bytes(54 + pitch * p.height, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()));
    put(10, 54);
    put(14, 40);
    put(18, static_cast<uint32_t>(p.width));
    put(22, static_cast<uint32_t>(p.height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            const size_t at = 54 + pitch * (p.height - 1 - y) + static_cast<size_t>(x) * 3;
            bytes[at] = static_cast<char>(px[2]);
            bytes[at + 1] = static_cast<char>(px[1]);
            bytes[at + 2] = static_cast<char>(px[0]);
        }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Empty when the pictures agree within the tolerance; else why not. Fills
// `diff` with the differences, eight times brighter.
inline std::string CompareWithTolerance(const Picture& got, const Picture& want, Picture* diff)
{
    if (got.width != want.width || got.height != want.height)
        return "the sizes differ";
    diff->width = got.width;
    diff->height = got.height;
    diff->rgb.assign(got.rgb.size(), 0);
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < got.rgb.size(); i += 3) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(got.rgb[i + c]) - static_cast<int>(want.rgb[i + c]));
            worst = std::max(worst, d);
            differs = differs || d != 0;
            diff->rgb[i + c] = static_cast<uint8_t>(std::min(255, d * 8));
        }
        differing += differs ? 1 : 0;
    }
    const size_t pixels = got.rgb.size() / 3;
    std::ostringstream why;
    if (differing * 200 > pixels)
        why << differing << " of " << pixels << " pixels differ (more than 0.5 %); ";
    if (worst > 16)
        why << "a channel differs by " << worst << " (more than 16)";
    return why.str();
}

}  // namespace golden
