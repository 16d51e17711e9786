// CBitmap: a picture read from a Windows BMP file, with its size, depth and a
// pixel buffer of its own. Every picture of the game comes through it: 8-bit
// files keep their palette indices, 16-bit files their words, 24-bit files
// become 16-bit pixels of the display's format, 1-bit files keep their bits.
//
// Pictures come from the data folder or from a mod, so a file is outside
// input. Its headers are checked before anything is allocated:
//   - signature "BM", an info header of at least 40 bytes;
//   - width and height 1 to 32768 (rows stored bottom-up: a negative height
//     is refused);
//   - 1, 8, 16 or 24 bits per pixel;
//   - compression 0, or 1 (run-length coded) for 8-bit files only;
//   - the pixel data offset inside the file;
//   - at most 256 MB of pixels in memory.
// A file that fails a check is refused and logged with its name. Pixels
// always start at the file header's pixel offset; buffers start zeroed, and
// nothing is ever written outside the picture.
#pragma once

#include <cstddef>
#include <cstdint>

class CFile;

#pragma pack(push, 1)
struct BitmapFileHeader {
    uint16_t type;
    uint32_t size;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t offBits;
};
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(sizeof(BitmapInfoHeader) == 40);

class CBitmap {
public:
    static constexpr int32_t kMaxSide = 32768;
    static constexpr int64_t kMaxBytes = 256LL * 1024 * 1024;

    CBitmap() = default;
    explicit CBitmap(const char* file);
    CBitmap(int width, int height, int depth);
    virtual ~CBitmap();

    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    virtual unsigned char* Lock() { return pixels; }
    virtual unsigned char* Lock(int x, int y);
    virtual void Unlock() {}

    int CreateBitmap(const char* file);
    int Reload(const char* file);

    // Reads and checks the headers of an open file, fills `info` and seeks
    // the file back to its start. 1 or 0 (a refused file is logged).
    static int GetBitmapInfo(CFile* file, BitmapInfoHeader* info);

    // Reads the pixels of an open file into `out`, `pitch` bytes per row; -1
    // means the picture's own pitch (or the file's row length when it has
    // none). The buffer must hold pitch x height bytes. 1 or 0.
    int Load(CFile* file, unsigned char* out, int pitch);
    int Load(const char* file, unsigned char* out, int pitch);

    // The 256-entry colour table (blue, green, red, 0) of a BMP file into
    // `table` (1024 bytes). 256, or 0 for a missing, refused or short file.
    static int LoadPalette(const char* file, unsigned char* table);

    void RemoveBuffer();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetPitch() const { return pitch; }
    int GetBitsPerPixel() const { return bitsPerPixel; }
    int GetBytesPerPixel() const { return bytesPerPixel; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t bitsPerPixel = 0;
    int32_t colors = 0;
    int32_t pitch = 0;
    unsigned char* buffer = nullptr;
    unsigned char* pixels = nullptr;
    int32_t fileRowLength = 0;

protected:
    // Allocates a zeroed buffer of pitch x height bytes, the pixel pointer
    // aligned to 8; false (and nothing allocated) above the size limit.
    bool AllocateBuffer();
    // How many bytes the pixel pointer may address.
    int64_t bufferBytes = 0;

private:
    int LoadChecked(CFile* file, unsigned char* out, int pitch, int64_t outBytes);
};

// Why the last header check refused a file (empty when it passed).
const char* LastBitmapError();
