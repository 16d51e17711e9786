/*
 * Turns a BMP file into pixels in memory, or hands out its colour table. The headers are read byte
 * by byte and checked before a buffer is sized from them; the pixel loader then reads and checks
 * them again, so it also stands on its own for callers who bring their own buffer. Rows are stored
 * bottom-up in the file and written top-down, either plain, packed from 24 to 16 bits, or decoded
 * from run-length codes. Refusals go to the log and to one shared error text. Damage found later,
 * in the pixel rows, is only logged, and the picture still counts as loaded.
 */
#include "graphics/Bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "graphics/Video.h"

HX_FILE_LOGGER(bmpLog);

namespace {

// One text shared by all pictures: the next refusal overwrites it, and callers of LastBitmapError
// hold a pointer to this same buffer, not a copy.
char gLastError[160] = "";

void SetError(const char* text) { std::snprintf(gLastError, sizeof gLastError, "%s", text); }

// The result is false in every case, so a check can log and leave in one return statement; in
// functions that return int it becomes 0.
bool Refuse(const CFile* file, const char* why)
{
    SetError(why);
    bmpLog.error("picture \"%s\" refused: %s", file ? file->GetName() : "?", why);
    return false;
}

struct Headers {
    BitmapFileHeader file;
    BitmapInfoHeader info;
};

// Reads both headers from the start of the file, in host order.
bool ReadHeaders(CFile* file, Headers& h)
{
    // 14 bytes of file header and the first 40 of the info header. The fields are picked out one
    // by one, so neither host byte order nor struct padding matters.
    unsigned char raw[54];
    if (!file->SeekStart(0) || !file->Read(raw, 54))
        return Refuse(file, "file shorter than the BMP headers");
    h.file.type = ReadLE16(raw + 0);
    h.file.size = ReadLE32(raw + 2);
    h.file.reserved1 = ReadLE16(raw + 6);
    h.file.reserved2 = ReadLE16(raw + 8);
    h.file.offBits = ReadLE32(raw + 10);
    const unsigned char* i = raw + 14;
    h.info.size = ReadLE32(i + 0);
    h.info.width = static_cast<int32_t>(ReadLE32(i + 4));
    h.info.height = static_cast<int32_t>(ReadLE32(i + 8));
    h.info.planes = ReadLE16(i + 12);
    h.info.bitCount = ReadLE16(i + 14);
    h.info.compression = ReadLE32(i + 16);
    h.info.sizeImage = ReadLE32(i + 20);
    h.info.xPelsPerMeter = static_cast<int32_t>(ReadLE32(i + 24));
    h.info.yPelsPerMeter = static_cast<int32_t>(ReadLE32(i + 28));
    h.info.clrUsed = ReadLE32(i + 32);
    h.info.clrImportant = ReadLE32(i + 36);
    // The letters "BM" are the bytes 42 4D, which read as a little-endian word give 0x4D42.
    if (h.file.type != 0x4D42)
        return Refuse(file, "not a BMP file (signature)");
    return true;
}

// Bytes per pixel in memory, not in the file: 24-bit pixels are packed into 2 bytes, and 1-bit
// pictures answer 1, which PitchOf corrects for.
int BytesPerPixelOf(int bits) { return bits == 24 ? 2 : (bits < 8 ? 1 : bits / 8); }

// The picture's pitch: width x bytes per pixel rounded up to 8 (1-bit rows:
// the bytes that the width's bits take, rounded up).
int64_t PitchOf(int64_t width, int bits)
{
    // A width of 10 gives 16 bytes at 8 bits and 24 at 16 or 24 bits. At 1 bit the same 16 is
    // divided by 8, which leaves 2 bytes for 10 pixels.
    int64_t p = (width * BytesPerPixelOf(bits) + 7) / 8 * 8;
    return bits == 1 ? p / 8 : p;
}

// The whole set of checks, before anything is allocated.
bool CheckHeaders(CFile* file, const Headers& h)
{
    const BitmapInfoHeader& in = h.info;
    if (in.size < 40)
        return Refuse(file, "info header shorter than 40 bytes");
    if (in.width < 1 || in.width > CBitmap::kMaxSide)
        return Refuse(file, "width outside 1 to 32768");
    if (in.height < 1 || in.height > CBitmap::kMaxSide)
        return Refuse(file, "height outside 1 to 32768 (top-down pictures are not read)");
    if (in.bitCount != 1 && in.bitCount != 8 && in.bitCount != 16 && in.bitCount != 24)
        return Refuse(file, "bits per pixel other than 1, 8, 16 or 24");
    if (in.compression > 1)
        return Refuse(file, "compression other than 0 or 1");
    if (in.compression == 1 && in.bitCount != 8)
        return Refuse(file, "run-length coding of a picture that is not 8-bit");
    int64_t size = file->GetSize();
    if (h.file.offBits < 54 || static_cast<int64_t>(h.file.offBits) >= size)
        return Refuse(file, "pixel data offset outside the file");
    // The 7 is the alignment slack AllocateBuffer adds, so both apply the same limit. The 64-bit
    // product can't overflow, since both sides are already known to be at most 32768.
    if (PitchOf(in.width, in.bitCount) * in.height + 7 > CBitmap::kMaxBytes)
        return Refuse(file, "picture larger than 256 MB");
    return true;
}

// Bytes of an open file from its current position, read in blocks; past the
// end it answers -1.
class ByteSource {
public:
    // The file is borrowed and must already stand at the first byte to deliver; `remaining` counts
    // from there to the end of the file.
    explicit ByteSource(CFile* file, int64_t remaining) : m_file(file), m_remaining(remaining) {}
    int Next()
    {
        if (m_pos == m_len && !Fill())
            return -1;
        return m_buf[m_pos++];
    }

private:
    bool Fill()
    {
        if (m_remaining <= 0)
            return false;
        // The last block is shortened to what is left, because a read is taken as failed unless it
        // succeeds for the whole block.
        int n = static_cast<int>(m_remaining < static_cast<int64_t>(sizeof m_buf) ? m_remaining : sizeof m_buf);
        if (!m_file->Read(m_buf, n))
            return false;
        m_remaining -= n;
        m_len = n;
        m_pos = 0;
        return true;
    }
    CFile* m_file;
    int64_t m_remaining;
    unsigned char m_buf[65536];
    int m_len = 0;
    int m_pos = 0;
};

}  // namespace

const char* LastBitmapError() { return gLastError; }

// The result of the load is dropped here; a file that is missing or refused shows as a width and
// height of 0.
CBitmap::CBitmap(const char* file) { CreateBitmap(file); }

CBitmap::CBitmap(int w, int h, int depth)
{
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // Any depth other than 8 gives a 16-bit picture. At 16 bits a width of 10 takes 20 bytes and
    // gets a pitch of 24.
    if (depth == 8) {
        bitsPerPixel = 8;
        bytesPerPixel = 1;
        colors = 256;
    } else {
        bitsPerPixel = 16;
        bytesPerPixel = 2;
        colors = 65536;
    }
    pitch = (width * bytesPerPixel + 7) / 8 * 8;
    if (width > kMaxSide || height > kMaxSide || !AllocateBuffer()) {
        width = height = pitch = 0;
    }
}

CBitmap::~CBitmap() { RemoveBuffer(); }

// Goes through the virtual Lock(), so a derived class that locks in its own way is served too. The
// caller keeps x and y inside the picture.
unsigned char* CBitmap::Lock(int x, int y)
{
    unsigned char* p = Lock();
    return p ? p + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytesPerPixel : nullptr;
}

// Doesn't free an earlier buffer, so RemoveBuffer has to come first, as in CreateBitmap. Sizes of
// 0 still succeed, with only the slack allocated.
bool CBitmap::AllocateBuffer()
{
    int64_t bytes = static_cast<int64_t>(pitch) * height + 7;
    if (pitch < 0 || height < 0 || bytes > kMaxBytes)
        return false;
    buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (!buffer)
        return false;
    // Rounds up to a multiple of 8: an address ending in 12 becomes 16. The shift is at most 7
    // bytes, which the extra 7 cover. Only `buffer` may be passed to free.
    pixels = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(buffer) + 7) & ~uintptr_t(7));
    bufferBytes = static_cast<int64_t>(pitch) * height;
    return true;
}

void CBitmap::RemoveBuffer()
{
    std::free(buffer);
    buffer = nullptr;
    pixels = nullptr;
    bufferBytes = 0;
}

int CBitmap::CreateBitmap(const char* name)
{
    // Cleared first, so that each early return below leaves a picture of size 0.
    width = height = pitch = 0;
    CFile file;
    if (!name || file.Open(name) != 0) {
        bmpLog.error("picture \"%s\" not found", name ? name : "(null)");
        return 0;
    }
    BitmapInfoHeader info;
    if (!GetBitmapInfo(&file, &info))
        return 0;
    RemoveBuffer();
    // The members describe the pixels in memory, so a 24-bit file is recorded as 16 bits with 2
    // bytes per pixel.
    int bits = info.bitCount == 24 ? 16 : info.bitCount;
    bitsPerPixel = bits;
    bytesPerPixel = BytesPerPixelOf(info.bitCount);
    width = info.width;
    height = info.height;
    pitch = static_cast<int32_t>(PitchOf(width, info.bitCount));
    if (!AllocateBuffer()) {
        width = height = pitch = 0;
        return 0;
    }
    // The pitch of -1 picks the one just computed. bufferBytes lets the loader compare the headers
    // it reads again with the buffer that was really allocated.
    return LoadChecked(&file, pixels, -1, bufferBytes);
}

int CBitmap::Reload(const char* file)
{
    RemoveBuffer();
    return CreateBitmap(file);
}

int CBitmap::GetBitmapInfo(CFile* file, BitmapInfoHeader* info)
{
    // Cleared here and not in ReadHeaders, so LastBitmapError is empty after a file passes this
    // call.
    SetError("");
    Headers h;
    bool ok = ReadHeaders(file, h) && CheckHeaders(file, h);
    // Done for refused files as well, so the caller finds the file at its start either way; `info`
    // is written only on success.
    file->SeekStart(0);
    if (!ok)
        return 0;
    if (info)
        *info = h.info;
    return 1;
}

int CBitmap::Load(const char* name, unsigned char* out, int outPitch)
{
    CFile file;
    if (!name || file.Open(name) != 0)
        return 0;
    return Load(&file, out, outPitch);
}

int CBitmap::Load(CFile* file, unsigned char* out, int outPitch)
{
    // A caller-given buffer holds pitch x height bytes by contract; the
    // picture's own buffer is known exactly.
    int64_t bytes = out == pixels && out ? bufferBytes : -1;
    return LoadChecked(file, out, outPitch, bytes);
}

int CBitmap::LoadChecked(CFile* file, unsigned char* out, int outPitch, int64_t outBytes)
{
    if (!file || !file->IsOpen() || !out)
        return 0;
    Headers h;
    if (!ReadHeaders(file, h) || !CheckHeaders(file, h))
        return 0;
    const BitmapInfoHeader& in = h.info;
    int fileBits = in.bitCount;
    int bpp = fileBits < 8 ? 1 : (fileBits == 24 ? 2 : fileBits / 8);
    int w = in.width;
    int hgt = in.height;
    // BMP rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which makes 15 bytes and a
    // row of 16.
    int rowLen = (w * fileBits + 31) / 32 * 4;
    fileRowLength = rowLen;
    if (outPitch == -1)
        outPitch = pitch > 0 ? pitch : rowLen;
    pitch = outPitch;
    if (outPitch <= 0)
        return 0;
    if (outBytes < 0)
        outBytes = static_cast<int64_t>(outPitch) * hgt;
    if (static_cast<int64_t>(outPitch) * hgt > outBytes)
        return Refuse(file, "buffer too small for the picture");
    // Taken as the file stores it, so it may be 0, which in a BMP stands for the full number of
    // colours.
    colors = static_cast<int32_t>(in.clrUsed);
    if (!file->SeekStart(static_cast<int>(h.file.offBits)))
        return 0;
    int64_t available = static_cast<int64_t>(file->GetSize()) - h.file.offBits;

    // Bytes of one picture row that may be written.
    int rowBytes = fileBits == 1 ? (w + 7) / 8 : w * bpp;
    // With a pitch narrower than the picture, each row is cut at the right instead of running into
    // the next one.
    if (rowBytes > outPitch)
        rowBytes = outPitch;

    if (in.compression == 0) {
        std::vector<unsigned char> row(static_cast<size_t>(rowLen));
        for (int r = 0; r < hgt; ++r) {
            if (available < rowLen || !file->Read(row.data(), rowLen)) {
                // A short file leaves the remaining rows as they were; the
                // picture is drawn, and the damage told.
                bmpLog.error("picture \"%s\" is cut short: %d of its %d rows are in the file",
                             file->GetName(), r, hgt);
                break;
            }
            available -= rowLen;
            unsigned char* dst = out + static_cast<int64_t>(hgt - 1 - r) * outPitch;
            if (fileBits == 24) {
                // CVideo::TrueToHigh's packing, without a call per pixel: a
                // game start converts a few million of them.
                int n = w < outPitch / 2 ? w : outPitch / 2;
                const unsigned char* bgr = row.data();
                if (CVideo::_RGBFormat == RGB_565) {
                    for (int x = 0; x < n; ++x, bgr += 3) {
                        // Blue, green, red of 16, 128, 255 become 2, 32 and 31, packed as 0xFC02.
                        // In the 555 branch green keeps 5 bits as well, and the same pixel gives
                        // 0x7E02.
                        const auto px =
                            static_cast<unsigned short>(((bgr[2] >> 3) << 11) | ((bgr[1] >> 2) << 5) | (bgr[0] >> 3));
                        // Copied as bytes, since a caller's buffer needn't be aligned for 16-bit
                        // writes.
                        std::memcpy(dst + 2 * x, &px, 2);
                    }
                } else if (CVideo::_RGBFormat == RGB_555) {
                    for (int x = 0; x < n; ++x, bgr += 3) {
                        const auto px =
                            static_cast<unsigned short>(((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3));
                        std::memcpy(dst + 2 * x, &px, 2);
                    }
                } else {
                    std::memset(dst, 0, static_cast<size_t>(n) * 2);
                }
            } else {
                // Leaves out the file's padding: an 8-bit row of 5 pixels takes 8 bytes in the
                // file, and 5 are copied.
                int n = rowBytes < rowLen ? rowBytes : rowLen;
                std::memcpy(dst, row.data(), static_cast<size_t>(n));
            }
        }
        return 1;
    }

    // Run-length coded 8-bit rows (RLE8). Every write is cut at the picture's
    // edges; the picture ends when its top row has been passed.
    ByteSource src(file, available);
    int x = 0;
    int y = 0;  // rows from the bottom
    // The column advances even when the pixel is dropped, so an overlong run stays cut until a
    // code moves the position back.
    auto put = [&](int value) {
        if (x >= 0 && x < rowBytes && y < hgt)
            out[static_cast<int64_t>(hgt - 1 - y) * outPitch + x] = static_cast<unsigned char>(value);
        ++x;
    };
    // The coded rows end inside the file: at an end-of-picture code or once
    // every row is done; bytes running out first mean a cut file.
    auto cut = [&] {
        bmpLog.error("picture \"%s\" is cut short: its coded rows end after %d of %d rows", file->GetName(), y, hgt);
        return 1;
    };
    while (y < hgt) {
        int count = src.Next();
        if (count < 0)
            return cut();
        int value = src.Next();
        if (value < 0)
            return cut();
        // A count above 0 repeats one value: 03 07 writes three pixels of 7. A count of 0 makes
        // the second byte a code: end of row, end of picture, a move, or a number of literal
        // pixels.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            int dx = src.Next();
            int dy = src.Next();
            if (dx < 0 || dy < 0)
                return cut();
            x += dx;
            y += dy;
        } else {
            for (int i = 0; i < value; ++i) {
                int v = src.Next();
                if (v < 0)
                    return cut();
                put(v);
            }
            // Literal pixels are padded to an even number of bytes: 00 03 05 06 07 is followed by
            // one filler byte. If that is missing, the next read of a count notices the end.
            if (value & 1)
                src.Next();
        }
        if (x > kMaxSide * 2)
            x = kMaxSide * 2;  // keeps the column from overflowing on endless deltas
    }
    return 1;
}

// Only the signature is checked here, not size or depth, so a picture the loader would refuse can
// still give its table. A full 1024 bytes must be present, even if the file declares fewer
// colours.
int CBitmap::LoadPalette(const char* name, unsigned char* table)
{
    CFile file;
    if (!name || file.Open(name) != 0)
        return 0;
    Headers h;
    if (!ReadHeaders(&file, h))
        return 0;
    // The colour table follows the info header, however long that is.
    int64_t at = 14 + static_cast<int64_t>(h.info.size < 40 ? 40 : h.info.size);
    if (at + 1024 > file.GetSize()) {
        Refuse(&file, "colour table past the end of the file");
        return 0;
    }
    if (!file.SeekStart(static_cast<int>(at)) || !file.Read(table, 1024))
        return 0;
    return 256;
}
