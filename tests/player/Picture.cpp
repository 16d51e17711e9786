/*
 * Moves RGB pictures between memory and PNG files through libpng's simplified interface, and
 * judges how far two pictures differ. DiffersOutside is exact and forgives only the given
 * rectangles, while Compare and WithinTolerance forgive small differences. Those two write out the
 * same limits separately, 1 pixel in 200 and 16 per channel, so a change to one must be made in
 * the other or a wait and its report will disagree. The functions share no state, and the pixel
 * loops rely on rows packed without padding, three bytes a pixel.
 */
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

// Checked before the pixels are allocated, so the largest buffer is 4096 * 4096 * 3 = 50,331,648
// bytes.
constexpr int kMaxSide = 4096;

// Closes the file on each early return; unique_ptr does not call it for a null pointer, so a
// failed open never reaches fclose.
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
        // The begin call left libpng holding read state that the finish call would release; this
        // path never gets there, so it is released here. The width and height stay readable for
        // the message.
        png_image_free(&image);
        *why = file.string() + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels, outside 1 .. " + std::to_string(kMaxSide);
        return false;
    }
    // Must be set before the size is taken, because PNG_IMAGE_SIZE depends on the format: 640 x
    // 480 in RGB needs 921,600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *why = file.string() + " could not be read: " + image.message;
        png_image_free(&image);
        return false;
    }
    // The caller's picture is touched only from here on, so a failed read leaves it as it was.
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb = std::move(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string* why)
{
    // A folder that cannot be created is not reported here; the write below then fails and gives
    // the reason.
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
            // Equal pixels are passed over first, so the rectangles are searched only for pixels
            // that differ.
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
    const uint8_t* g = got.rgb.data();
    const uint8_t* w = want.rgb.data();
    for (size_t i = 0; i < got.rgb.size(); i += 3) {
        const int d0 = std::abs(g[i] - w[i]), d1 = std::abs(g[i + 1] - w[i + 1]), d2 = std::abs(g[i + 2] - w[i + 2]);
        c.worst = std::max(c.worst, std::max(d0, std::max(d1, d2)));
        c.differing += (d0 | d1 | d2) != 0;
    }
    // For 800 x 600 = 480,000 pixels, 2400 differing ones still pass (2400 * 200 = 480,000) and
    // 2401 fail. Whole numbers keep the limit free of rounding.
    std::ostringstream why;
    // 0.5 %: differing / pixels > 1 / 200.
    if (c.differing * 200 > c.pixels)
        why << c.differing << " of " << c.pixels << " pixels differ (more than 0.5 %)";
    if (c.worst > 16)
        why << (why.tellp() > 0 ? "; " : "") << "a channel differs by " << c.worst << " (more than 16)";
    c.failure = why.str();
    // The picture of the differences only for a failure, which shows it:
    // waits compare at every poll.
    if (!c.failure.empty()) {
        c.diff.width = got.width;
        c.diff.height = got.height;
        // A difference of 5 is drawn as 40; from 32 upwards the value is held at 255, since 32 * 8
        // would no longer fit a byte.
        c.diff.rgb.resize(got.rgb.size());
        for (size_t i = 0; i < got.rgb.size(); ++i)
            c.diff.rgb[i] = static_cast<uint8_t>(std::min(255, std::abs(g[i] - w[i]) * 8));
    }
    return c;
}

bool WithinTolerance(const Picture& got, const Picture& want)
{
    // Equal buffer sizes matter too, because the row pointers below step through both buffers with
    // one row length.
    if (got.width != want.width || got.height != want.height || got.rgb.size() != want.rgb.size())
        return false;
    const size_t pixels = static_cast<size_t>(got.width) * got.height;
    const size_t rowBytes = static_cast<size_t>(got.width) * 3;
    size_t differing = 0;
    for (int y = 0; y < got.height; ++y) {
        const uint8_t* g = got.rgb.data() + y * rowBytes;
        const uint8_t* w = want.rgb.data() + y * rowBytes;
        // Most rows of a display that is still on its way to the golden
        // are already the same.
        if (std::memcmp(g, w, rowBytes) == 0)
            continue;
        for (size_t i = 0; i < rowBytes; i += 3) {
            const int d0 = std::abs(g[i] - w[i]), d1 = std::abs(g[i + 1] - w[i + 1]), d2 = std::abs(g[i + 2] - w[i + 2]);
            if (d0 > 16 || d1 > 16 || d2 > 16)
                return false;
            // The count rises only when the pixel differs, as && skips the increment otherwise. It
            // never falls, so passing the limit settles the answer.
            if ((d0 | d1 | d2) != 0 && ++differing * 200 > pixels)
                return false;
        }
    }
    return true;
}

}  // namespace player
