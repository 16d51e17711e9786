#include "Picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace player {

namespace {

constexpr int kMaxSide = 4096;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool ReadPng(const std::filesystem::path& file, Picture* out, std::string* why)
{
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        *why = "cannot open " + file.string();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, f.get())) {
        *why = file.string() + " is not a PNG: " + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        *why = file.string() + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels, outside 1 .. " + std::to_string(kMaxSide);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *why = file.string() + " could not be read: " + image.message;
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb = std::move(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string* why)
{
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
        *why = "cannot write " + file.string() + ": " + image.message;
        return false;
    }
    return true;
}

bool DiffersOutside(const Picture& a, const Picture& b, std::initializer_list<Rect> ignored)
{
    if (a.width != b.width || a.height != b.height)
        return true;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (std::memcmp(a.At(x, y), b.At(x, y), 3) == 0)
                continue;
            bool skip = false;
            for (const Rect& r : ignored)
                skip = skip || r.Contains(x, y);
            if (!skip)
                return true;
        }
    return false;
}

Comparison Compare(const Picture& got, const Picture& want)
{
    Comparison c;
    if (got.width != want.width || got.height != want.height) {
        std::ostringstream why;
        why << "the picture is " << got.width << " x " << got.height << " pixels, the golden " << want.width << " x "
            << want.height;
        c.failure = why.str();
        return c;
    }
    c.pixels = static_cast<size_t>(got.width) * got.height;
    c.diff.width = got.width;
    c.diff.height = got.height;
    c.diff.rgb.assign(got.rgb.size(), 0);
    for (size_t i = 0; i < got.rgb.size(); i += 3) {
        bool differs = false;
        for (size_t k = 0; k < 3; ++k) {
            const int d = std::abs(static_cast<int>(got.rgb[i + k]) - static_cast<int>(want.rgb[i + k]));
            c.worst = std::max(c.worst, d);
            differs = differs || d != 0;
            c.diff.rgb[i + k] = static_cast<uint8_t>(std::min(255, d * 8));
        }
        c.differing += differs ? 1 : 0;
    }
    std::ostringstream why;
    // 0.5 %: differing / pixels > 1 / 200.
    if (c.differing * 200 > c.pixels)
        why << c.differing << " of " << c.pixels << " pixels differ (more than 0.5 %)";
    if (c.worst > 16)
        why << (why.tellp() > 0 ? "; " : "") << "a channel differs by " << c.worst << " (more than 16)";
    c.failure = why.str();
    return c;
}

}  // namespace player
