/*
 * Turns hand-drawn BMP files into the pictures the map tools take. One reader handles every file:
 * it checks header, size and length before it copies the rows, top row first, into a packed
 * buffer. The border bits are handed over as plain bytes, while relief and marks become lookup
 * functions over sample buffers they keep alive. Pixel values are palette indices; the palette
 * itself is not read.
 */
#include "mapbuild/MasterBmp.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace mapbuild {

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened first, since shifting a byte of 128 or more by 24 as an int would
    // reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// One uncompressed picture of `bits` per pixel, rows top row first without padding.
bool ReadBmp(const std::string& path, int bits, int width, int height, std::vector<uint8_t>& rows,
             std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes are the 14-byte file header plus a 40-byte info header, so the fields read below
    // lie inside the buffer.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
        error = path + ": not a BMP picture";
        return false;
    }
    const uint32_t dataAt = Le32(file, 10);
    const uint32_t headerSize = Le32(file, 14);
    const int32_t w = static_cast<int32_t>(Le32(file, 18));
    const int32_t h = static_cast<int32_t>(Le32(file, 22));
    const int depth = Le16(file, 28);
    const uint32_t compression = Le32(file, 30);
    if (headerSize < 40 || depth != bits || compression != 0) {
        error = path + ": must be an uncompressed " + std::to_string(bits) + "-bit BMP picture";
        return false;
    }
    if (w != width || (h != height && h != -height)) {
        error = path + ": is " + std::to_string(w) + " x " + std::to_string(h < 0 ? -h : h) + ", not " +
                std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    // BMP rows are padded to whole 4-byte units, so the step between stored rows can exceed the
    // bytes kept. A 1-bit row of 18944 pixels gives 2368 for both.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t used = (static_cast<size_t>(width) * bits + 7) / 8;
    // The offset is tested first because the sizes are unsigned: an offset past the end would wrap
    // the subtraction to a huge number.
    if (dataAt > file.size() || file.size() - dataAt < stride * static_cast<size_t>(height)) {
        error = path + ": is short";
        return false;
    }
    rows.resize(used * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int source = h > 0 ? height - 1 - y : y;  // positive heights are stored bottom-up
        std::memcpy(&rows[used * static_cast<size_t>(y)], &file[dataAt + stride * static_cast<size_t>(source)], used);
    }
    return true;
}

}  // namespace

bool LoadBorderBmp(const std::string& path, std::vector<uint8_t>& border, std::string& error)
{
    // A 1-bit row is already the border picture's layout: most significant bit first, no padding.
    return ReadBmp(path, 1, kWorldWidth, kWorldHeight, border, error);
}

bool LoadSampleBmp(const std::string& path, int scale, std::vector<uint8_t>& samples, std::string& error)
{
    return ReadBmp(path, 8, kWorldWidth / scale, kWorldHeight / scale, samples, error);
}

bool LoadMasterPictures(const MasterFiles& files, MasterPictures& out, std::string& error)
{
    std::vector<uint8_t> border;
    if (!LoadBorderBmp(files.border, border, error))
        return false;
    // Shared ownership lets copies of the MasterPictures use the same samples; the full-size
    // relief alone is about 138 MB.
    auto relief = std::make_shared<std::vector<uint8_t>[]>(3);
    for (int k = 0; k < 3; ++k) {
        if (!LoadSampleBmp(files.relief[k], 1 << k, relief[k], error))
            return false;
    }
    auto marks = std::make_shared<std::vector<uint8_t>>();
    if (!LoadSampleBmp(files.marks, 1, *marks, error))
        return false;
    out.border = std::move(border);
    // At scale 2 a row has 9472 samples, so (10, 3) reads index 3 * 9472 + 10 = 28426 of picture
    // 1.
    out.relief = [relief](int scale, int x, int y) {
        const int k = scale == 4 ? 2 : scale == 2 ? 1 : 0;
        return static_cast<int>(relief[k][static_cast<size_t>(y) * static_cast<size_t>(kWorldWidth / scale) +
                                          static_cast<size_t>(x)]);
    };
    out.marks = [marks](int x, int y) {
        return static_cast<int>((*marks)[static_cast<size_t>(y) * kWorldWidth + static_cast<size_t>(x)]);
    };
    return true;
}

}  // namespace mapbuild
