/*
 * Serves the class-wide display state of CVideo without touching DirectDraw: it packs colours into
 * the screen's 16-bit format, answers the back buffer's measures and writes screenshots. The size
 * getters read pBackBuffer at the moment of the call and answer 0 while there is none, so their
 * results must be fetched again after a mode change. SaveScreen goes the opposite way from
 * TrueToHigh, unpacking pixels according to the same _RGBFormat into a 24-bit BMP built in memory.
 * The finished bytes leave through the WriteFile hook, which has to be installed first.
 */
#include "graphics/Video.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "graphics/GraphicsHooks.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"

HX_FILE_LOGGER(videoLog);

CGraphicsHooks gGraphicsHooks;
CVideo* gpVideo = nullptr;
int gSelectCursor = 0;
int (*gInitCursorsHook)() = nullptr;
void (*gCloseFrontEndPageHook)() = nullptr;

// Components are clamped before packing, because a value outside 0..255 would spill into its
// neighbour's bits. In RGB_565, (172, 132, 69) becomes 21, 33 and 8, packed as 0xAC28.
unsigned short CVideo::TrueToHigh(int r, int g, int b)
{
    r = r > 255 ? 255 : (r < 0 ? 0 : r);
    g = g > 255 ? 255 : (g < 0 ? 0 : g);
    b = b > 255 ? 255 : (b < 0 ? 0 : b);
    if (_RGBFormat == RGB_565)
        return static_cast<unsigned short>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    if (_RGBFormat == RGB_555)
        return static_cast<unsigned short>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return 0;
}

int CVideo::GetBackBufferWidth() { return pBackBuffer ? pBackBuffer->width : 0; }
int CVideo::GetBackBufferHeight() { return pBackBuffer ? pBackBuffer->height : 0; }
int CVideo::GetBackBufferPitch() { return pBackBuffer ? pBackBuffer->pitch : 0; }
int CVideo::GetBackBufferBitDepth() { return pBackBuffer ? pBackBuffer->bitsPerPixel : 0; }
int CVideo::GetBackBufferByteDepth() { return pBackBuffer ? pBackBuffer->bytesPerPixel : 0; }
int CVideo::GetBackBufferMemSize() { return GetBackBufferPitch() * GetBackBufferHeight(); }

void CVideo::SetPalette(const char* name) { pPalette = CPalette::FindPalette(name); }

// Keeps only the size of the rectangle, moved to the origin: (100, 50, 740, 530) gives a clipper
// of (0, 0, 640, 480). Null leaves the clipper as it was.
void CVideo::SetWindowRect(CRect* rect)
{
    if (rect)
        FrontClipper = CRect(0, 0, rect->right - rect->left, rect->bottom - rect->top);
}

namespace {

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Stored byte by byte, low byte first as BMP requires, whatever the byte order of the machine.
void PutLE16(std::vector<unsigned char>& v, size_t at, uint16_t x)
{
    v[at] = static_cast<unsigned char>(x);
    v[at + 1] = static_cast<unsigned char>(x >> 8);
}

void PutLE32(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

}  // namespace

// Screenshots go to the user folder (the data folder may be read-only and
// belongs to the game), numbered from 0 with the first number free there; with
// a mod set, inside the user folder's folder of that mod's name.
int CVideo::SaveScreen(const char*)
{
    CImage* bb = pBackBuffer;
    if (!bb || bb->bytesPerPixel != 2)
        return 0;
    std::string folder = GetUserFolder();
    const char* mod = GetModFolderName();
    std::string prefix = *mod ? std::string(mod) + "/" : std::string();
    std::string relative, full;
    // A taken name is cleared again, so `relative` is empty after the loop only when all 100000
    // numbers are in use.
    for (int n = 0; n < 100000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "ScreenSave%d.bmp", n);
        relative = prefix + name;
        if (!FileExists(folder + relative))
            break;
        relative.clear();
    }
    if (relative.empty() || !GameFileWritePath(relative.c_str(), full)) {
        videoLog.error("no screenshot file could be named in %s", folder.c_str());
        return 0;
    }

    const int w = bb->width, h = bb->height;
    // BMP rows are padded to a multiple of four bytes: 1022 pixels take 3066 bytes and are stored
    // as 3068.
    const int rowLen = (w * 3 + 3) / 4 * 4;
    // 14 bytes of file header and 40 of info header. Fields not set below stay 0, which for the
    // compression field means plain pixels.
    std::vector<unsigned char> head(54, 0);
    head[0] = 'B';
    head[1] = 'M';
    PutLE32(head, 2, static_cast<uint32_t>(54 + rowLen * h));
    PutLE32(head, 10, 54);
    PutLE32(head, 14, 40);
    PutLE32(head, 18, static_cast<uint32_t>(w));
    PutLE32(head, 22, static_cast<uint32_t>(h));
    PutLE16(head, 26, 1);
    PutLE16(head, 28, 24);
    PutLE32(head, 38, 2834);
    PutLE32(head, 42, 2834);

    // Tested before the lock, so this return has nothing to unlock.
    if (_RGBFormat != RGB_565 && _RGBFormat != RGB_555)
        return 0;
    unsigned char* p = bb->LockToRead();
    if (!p)
        return 0;
    std::vector<unsigned char> file = head;
    file.resize(54 + static_cast<size_t>(rowLen) * h, 0);
    // A positive height in the header means bottom row first, so the last screen row lands at
    // offset 54.
    for (int y = h - 1; y >= 0; --y) {
        const auto* src = reinterpret_cast<const uint16_t*>(p + static_cast<ptrdiff_t>(y) * bb->pitch);
        unsigned char* row = file.data() + 54 + static_cast<size_t>(h - 1 - y) * rowLen;
        for (int x = 0; x < w; ++x) {
            uint16_t px = src[x];
            // BMP wants blue, green, red. Each component moves to the top of its byte with the low
            // bits left 0, so a white RGB_565 pixel becomes 248, 252, 248.
            row[3 * x] = static_cast<unsigned char>((px << 3) & 0xF8);
            if (_RGBFormat == RGB_565) {
                row[3 * x + 1] = static_cast<unsigned char>((px >> 3) & 0xFC);
                row[3 * x + 2] = static_cast<unsigned char>((px >> 8) & 0xF8);
            } else {
                row[3 * x + 1] = static_cast<unsigned char>((px >> 2) & 0xF8);
                row[3 * x + 2] = static_cast<unsigned char>((px >> 7) & 0xF8);
            }
        }
    }
    bb->Unlock();
    // Through a temporary file renamed over the target (the safe file
    // writer start-up installs).
    if (!gGraphicsHooks.WriteFile) {
        videoLog.error("screenshot %s could not be written: no file writer installed", full.c_str());
        return 0;
    }
    if (!gGraphicsHooks.WriteFile(full, file.data(), file.size(), nullptr)) {
        videoLog.error("screenshot %s could not be written", full.c_str());
        return 0;
    }
    return 1;
}
