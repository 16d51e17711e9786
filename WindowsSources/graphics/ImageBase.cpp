#include "graphics/ImageBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Elements/Logging.h"
#include "WindowsCompat/RowBands.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/File.h"
#include "foundation/GamePaths.h"
#include "foundation/History.h"
#include "graphics/DrawnArea.h"
#include "graphics/Palette.h"
#include "graphics/PixelRows.h"

HX_FILE_LOGGER(imageLog);

namespace {

CRect Intersect(const CRect& a, const CRect& b)
{
    CRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    return r;
}

inline int Even(int v) { return v & ~1; }

// The least bytes of a wrapping copy (BlitScroll) worth another thread:
// waking a worker costs about as much as copying this much.
constexpr int64_t kMinBandBytes = 256 * 1024;
// The same for the parts of a copy that wait for a writer beside it
// (CCopyBeside): the workers are at work by then, none to wake.
constexpr int64_t kMinBandBytesAtWork = 32 * 1024;

// The 16-bit copy of a rectangle of an 8-bit picture drawn through a light
// table at full size: for each pixel its colour (zero where it has none), the
// bits of the destination it keeps (all for a transparent pixel, none
// otherwise), and a mask that lets a shadow pixel take the halved
// destination. It is made from the source's bytes and the table's colours,
// and kept with copies of both: it serves a later draw only while both are
// what they were, compared in full, so no writer of pictures or palettes
// needs to tell it anything.
struct KeptPaletted {
    std::vector<unsigned char> source;  // the rectangle's bytes, row after row
    uint32_t table[256] = {};
    std::vector<uint16_t> values, keeps, shadows;
    // Each row's first pixel and the one after its last that is not
    // transparent: the rows are drawn between them.
    std::vector<int> firsts, ends;
    uint64_t used = 0;
};

struct PalettedKey {
    const void* image;
    int left, top, width, height;
    bool operator==(const PalettedKey&) const = default;
};

struct PalettedKeyHash {
    size_t operator()(const PalettedKey& k) const
    {
        uint64_t h = reinterpret_cast<uintptr_t>(k.image);
        for (int v : {k.left, k.top, k.width, k.height})
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Bounded in copies and in pixels (about seven bytes each): the pictures of
// a frame fit many times over; past either bound the copies used longest ago
// go. Large rectangles are drawn straight.
constexpr size_t kKeptPalettedMost = 256;
constexpr int64_t kKeptPalettedPixels = 1 << 20;
constexpr int kKeptPalettedLargest = 256 * 256;
std::unordered_map<PalettedKey, KeptPaletted, PalettedKeyHash> gKeptPaletted;
int64_t gKeptPalettedHeld = 0;  // the pixels of every kept copy
uint64_t gKeptPalettedClock = 0;

// The kept copy of the w x h pixels at (left, top) of the picture whose rows
// start at `source`, made again where the bytes or the table differ; null
// for a rectangle too large to keep.
const KeptPaletted* KeptPalettedCopy(const void* image, const unsigned char* source, int pitch, int left, int top,
                                     int w, int h, const uint32_t* table)
{
    const int64_t pixels = static_cast<int64_t>(w) * h;
    if (pixels > kKeptPalettedLargest)
        return nullptr;
    const PalettedKey key{image, left, top, w, h};
    auto it = gKeptPaletted.find(key);
    if (it == gKeptPaletted.end()) {
        while (!gKeptPaletted.empty() &&
               (gKeptPaletted.size() >= kKeptPalettedMost || gKeptPalettedHeld + pixels > kKeptPalettedPixels)) {
            auto oldest = gKeptPaletted.begin();
            for (auto i = gKeptPaletted.begin(); i != gKeptPaletted.end(); ++i)
                if (i->second.used < oldest->second.used)
                    oldest = i;
            gKeptPalettedHeld -= static_cast<int64_t>(oldest->first.width) * oldest->first.height;
            gKeptPaletted.erase(oldest);
        }
        gKeptPalettedHeld += pixels;
        it = gKeptPaletted.emplace(key, KeptPaletted()).first;
    }
    KeptPaletted& kept = it->second;
    kept.used = ++gKeptPalettedClock;
    const size_t n = static_cast<size_t>(w) * h;
    bool same = kept.source.size() == n && std::memcmp(kept.table, table, sizeof kept.table) == 0;
    for (int r = 0; same && r < h; ++r)
        same = std::memcmp(&kept.source[static_cast<size_t>(r) * w],
                           source + static_cast<ptrdiff_t>(top + r) * pitch + left, static_cast<size_t>(w)) == 0;
    if (same)
        return &kept;
    std::memcpy(kept.table, table, sizeof kept.table);
    kept.source.resize(n);
    kept.values.assign(n, 0);
    kept.keeps.assign(n, 0);
    kept.shadows.assign(n, 0);
    kept.firsts.assign(static_cast<size_t>(h), 0);
    kept.ends.assign(static_cast<size_t>(h), 0);
    for (int r = 0; r < h; ++r) {
        const unsigned char* from = source + static_cast<ptrdiff_t>(top + r) * pitch + left;
        std::memcpy(&kept.source[static_cast<size_t>(r) * w], from, static_cast<size_t>(w));
        int first = w, end = 0;
        for (int c = 0; c < w; ++c)
            if (from[c] != 0) {
                first = std::min(first, c);
                end = c + 1;
            }
        kept.firsts[static_cast<size_t>(r)] = first < end ? first : 0;
        kept.ends[static_cast<size_t>(r)] = first < end ? end : 0;
        for (int c = 0; c < w; ++c) {
            const size_t at = static_cast<size_t>(r) * w + c;
            const int v = from[c];
            if (v == 0)
                kept.keeps[at] = 0xFFFF;
            else if (v == 1)
                kept.shadows[at] = 0xFFFF;
            else
                kept.values[at] = static_cast<uint16_t>(table[v]);
        }
    }
    return &kept;
}

}  // namespace

// ---- Cache key -------------------------------------------------------------

CImageDescriptor::CImageDescriptor(const char* file)
{
    // Cut to the buffer as snprintf would, without its format parsing: a
    // unit's sprite looks its picture up at every turn and step.
    const char* from = file ? file : "";
    const size_t n = strnlen(from, sizeof name - 1);
    std::memcpy(name, from, n);
    name[n] = '\0';
}

unsigned long CImageDescriptor::GetHashValue(unsigned long size) const
{
    int32_t sum = 0;
    for (const char* p = name; *p; ++p)
        sum += static_cast<signed char>(*p);
    return size ? static_cast<uint32_t>(sum) % size : 0;
}

bool CImageDescriptor::operator==(const CImageDescriptor& o) const { return Windows::stricmp(name, o.name) == 0; }

// ---- Creation --------------------------------------------------------------

CImage::CImage(const char* file, ImageType t, bool enc)
{
    opacity = 31;
    encoded = enc ? 1 : 0;
    Init(file, t);
}

CImage::CImage(int w, int h, int bits, ImageType t) { MakeEmpty(w, h, bits, t); }

void CImageBase::MakeEmpty(int w, int h, int bits, ImageType t)
{
    light = 0;
    opacity = 31;
    palette = CVideo::pPalette;
    scrollX = scrollY = 0;
    lockCount = 0;
    bitsPerPixel = bits == 8 ? 8 : 16;
    bytesPerPixel = bitsPerPixel / 8;
    colors = bitsPerPixel == 8 ? 256 : 65536;
    std::snprintf(name, sizeof name, "sized image");
    width = w > 0 && w <= kMaxSide ? w : 0;
    height = h > 0 && h <= kMaxSide ? h : 0;
    type = t;
    if (t == IMAGE_SCREEN) {
        isScreen = true;
        pitch = width * bytesPerPixel;
        return;
    }
    if (t == IMAGE_VIDEO && CreateVideoSurface(width, height))
        return;
    // System pictures keep their pixels in memory of their own.
    pitch = (width * bytesPerPixel + 7) / 8 * 8;
    if (!AllocateBuffer()) {
        imageLog.error("picture of %d x %d x %d refused: larger than 256 MB", w, h, bits);
        width = height = pitch = 0;
    }
    inMemory = true;
    type = t == IMAGE_VIDEO ? IMAGE_SYSTEM : t;
}

int CImageBase::Init(const char* file, ImageType t)
{
    std::snprintf(name, sizeof name, "%s", file ? file : "");
    scrollX = scrollY = 0;
    light = 0;
    palette = CVideo::pPalette;
    if (Create(file, t))
        return 1;
    mydebug(" \nCImageBase FAILED to created surface %s \n", file ? file : "");
    imageLog.error("picture \"%s\" could not be loaded; \"no image.bmp\" drawn instead", file ? file : "");
    int ok = Create("no image.bmp", t);
    std::snprintf(name, sizeof name, "no image.bmp");
    return ok;
}

int CImageBase::Create(const char* file, ImageType t)
{
    std::snprintf(name, sizeof name, "%s", file ? file : "");
    ConvertBackslashToSlash(name);
    switch (t) {
    case IMAGE_SYSTEM:
        if (CreateSystemType(name))
            return 1;
        mydebug("\nSystemImage could not be allocated!!! \n");
        return 0;
    case IMAGE_SCREEN:
        type = IMAGE_SCREEN;
        isScreen = true;
        return 1;
    case IMAGE_VIDEO:
        if (CreateVideoType(name) || CreateSystemType(name))
            return 1;
        mydebug("\nVideoImage could not be allocated!!! \n");
        return 0;
    default:
        return 0;
    }
}

int CImageBase::CreateSystemType(const char* file)
{
    width = height = pitch = 0;
    CFile f;
    if (!file || f.Open(file) != 0) {
        // The picture's name, so that the missing file can be found.
        std::fprintf(stderr, "bogus name in CImageBase::CreateSystemType()? (%s cannot be opened)\n",
                     file ? file : "no name");
        return 0;
    }
    BitmapInfoHeader info;
    if (!GetBitmapInfo(&f, &info))
        return 0;
    RemoveBuffer();
    if (info.bitCount == 24) {
        bitsPerPixel = 16;
        bytesPerPixel = 2;
    } else {
        bitsPerPixel = info.bitCount;
        bytesPerPixel = info.bitCount < 8 ? 1 : info.bitCount / 8;
    }
    width = info.width;
    height = info.height;
    pitch = (width * bytesPerPixel + 7) / 8 * 8;
    if (bitsPerPixel == 1)
        pitch /= 8;
    if (!AllocateBuffer()) {
        width = height = pitch = 0;
        return 0;
    }
    inMemory = true;
    lockCount = 0;
    if (!Load(&f, pixels, pitch)) {
        RemoveBuffer();
        inMemory = false;
        width = height = pitch = 0;
        return 0;
    }
    type = IMAGE_SYSTEM;
    hasTransparency = ScanTransparency() ? 1 : 0;
    return 1;
}

// ---- Pixel access ----------------------------------------------------------

unsigned char* CImageBase::Lock()
{
    if (drawnArea)
        drawnArea->AddWhole();
    if (watchArea)
        watchArea->AddWhole();
    if (deferredInto)
        deferredInto->Settle();
    if (deferredFrom)
        deferredFrom->Settle();
    return LockPixels();
}

unsigned char* CImageBase::Lock(const CRect& written)
{
    if (drawnArea)
        drawnArea->Add(written);
    if (watchArea && watchArea->Meets(written))
        watchArea->Add(written);
    if (deferredInto)
        deferredInto->Settle(written);
    if (deferredFrom)
        deferredFrom->Settle();
    return LockPixels();
}

unsigned char* CImageBase::LockToOverwrite(const CRect& written)
{
    if (drawnArea)
        drawnArea->Add(written);
    if (watchArea && watchArea->Meets(written))
        watchArea->Add(written);
    if (deferredInto)
        deferredInto->Overwrite(written);
    if (deferredFrom)
        deferredFrom->Settle();
    return LockPixels();
}

void CImageBase::Settle()
{
    if (deferredInto)
        deferredInto->Settle();
}

void CImageBase::Settle(const CRect& r)
{
    if (deferredInto)
        deferredInto->Settle(r);
}

unsigned char* CImageBase::LockToRead(const CRect& reads)
{
    if (deferredInto)
        deferredInto->Settle(reads);
    // Such a reader may write what it tells afterwards.
    if (deferredFrom)
        deferredFrom->Settle();
    return LockPixels();
}

unsigned char* CImageBase::LockToRead()
{
    if (deferredInto)
        deferredInto->Settle();
    return LockPixels();
}

void CImageBase::ReportWritten(const CRect& written)
{
    if (drawnArea)
        drawnArea->Add(written);
    if (watchArea && watchArea->Meets(written))
        watchArea->Add(written);
}

void CImageBase::AttachArea(CDrawnArea*& slot, CDrawnArea* area, bool watching)
{
    if (slot == area)
        return;
    if (slot)
        slot->picture_ = nullptr;
    if (area)
        area->Release();
    slot = area;
    if (area) {
        area->picture_ = this;
        area->watching_ = watching;
    }
}

void CImageBase::AttachDrawnArea(CDrawnArea* area) { AttachArea(drawnArea, area, false); }

void CImageBase::AttachWatchArea(CDrawnArea* area) { AttachArea(watchArea, area, true); }

void CImageBase::Keep(const CRect& r)
{
    if (deferredInto)
        deferredInto->Overwrite(r);
}

unsigned char* CImageBase::LockPixels()
{
    if (lockCount != 0)
        return pixels;
    if (inMemory) {
        if (!pixels)
            return nullptr;
        lockCount = 1;
        return pixels;
    }
    unsigned char* p = LockSurfacePixels();
    if (p) {
        pixels = p;
        lockCount = 1;
    }
    return p;
}

unsigned char* CImageBase::Lock(int x, int y)
{
    unsigned char* p = Lock();
    return p ? p + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytesPerPixel : nullptr;
}

void CImageBase::Unlock()
{
    if (lockCount == 0)
        return;
    if (!inMemory) {
        UnlockSurfacePixels();
        pixels = nullptr;
    }
    lockCount = 0;
}

const uint32_t* CImageBase::LightTable() const
{
    if (!palette)
        return nullptr;
    return light == 1 ? palette->half : light == 2 ? palette->bright : palette->normal;
}

CImageBase::~CImageBase()
{
    AttachDrawnArea(nullptr);
    AttachWatchArea(nullptr);
    if (deferredFrom) {
        deferredFrom->Settle();
        deferredFrom->Detach();
    }
    if (deferredInto)
        deferredInto->Detach();
    FreeRLE();
    ReleaseSurface();
}

// ---- Fills and tests -------------------------------------------------------

void CImageBase::Clear()
{
    if (bytesPerPixel == 2)
        Fill16Bit(static_cast<unsigned short>(Transparent16Bit));
    else
        Fill8Bit(0);
}

void CImageBase::Fill8Bit(unsigned char index)
{
    unsigned char* p = Lock();
    if (!p)
        return;
    int n = width * bytesPerPixel < pitch ? width * bytesPerPixel : pitch;
    for (int y = 0; y < height; ++y)
        std::memset(p + static_cast<ptrdiff_t>(y) * pitch, index, static_cast<size_t>(n));
    Unlock();
}

void CImageBase::Fill16Bit(unsigned short colour)
{
    unsigned char* p = Lock();
    if (!p || bytesPerPixel != 2)
        return Unlock();
    int n = width < pitch / 2 ? width : pitch / 2;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < n; ++x)
            row[x] = colour;
    }
    Unlock();
}

void CImageBase::Clear(CPoint from, CPoint to)
{
    unsigned char* p = Lock();
    if (!p)
        return;
    int x0 = from.x < 0 ? 0 : from.x, y0 = from.y < 0 ? 0 : from.y;
    int x1 = to.x >= width ? width - 1 : to.x, y1 = to.y >= height ? height - 1 : to.y;
    for (int y = y0; y <= y1; ++y)
        if (x1 >= x0)
            std::memset(p + static_cast<ptrdiff_t>(y) * pitch + x0 * bytesPerPixel, 0,
                        static_cast<size_t>((x1 - x0 + 1) * bytesPerPixel));
    Unlock();
}

bool CImageBase::IsPixelTransparent(int x, int y)
{
    if (rle)
        return false;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return true;
    unsigned char* p = Lock(x, y);
    if (!p)
        return true;
    bool t = bytesPerPixel == 1 ? (*p == 0 || *p == 1)
                                : *reinterpret_cast<uint16_t*>(p) == static_cast<uint16_t>(Transparent16Bit);
    Unlock();
    return t;
}

bool CImageBase::ScanTransparency()
{
    if (bytesPerPixel != 2)
        return false;
    unsigned char* p = Lock();
    if (!p)
        return false;
    uint16_t green = CVideo::_RGBFormat == RGB_555 ? 0x03E0 : 0x07E0;
    bool found = false;
    for (int y = 0; y < height && !found; ++y) {
        auto* row = reinterpret_cast<const uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x)
            if (row[x] == green) {
                found = true;
                break;
            }
    }
    Unlock();
    return found;
}

void CImageBase::SetScrollOffset(int x, int y)
{
    scrollX = x;
    scrollY = y;
    if (scrollX < 0)
        scrollX += width;
    else if (scrollX >= width)
        scrollX -= width;
    if (scrollY < 0)
        scrollY += height;
    else if (scrollY >= height)
        scrollY -= height;
}

void CImageBase::SetScrollOffsetRelative(int dx, int dy) { SetScrollOffset(scrollX + dx, scrollY + dy); }

// ---- Drawing ---------------------------------------------------------------

bool CImageBase::ClipImage(int* x, int* y, CRect* src, CRect* clip)
{
    int s = scale;
    int w = (src->right - src->left) >> s;
    int h = (src->bottom - src->top) >> s;
    int x0 = *x, y0 = *y;
    if (*x < clip->left) {
        src->left += (clip->left - *x) << s;
        *x = clip->left;
    }
    if (*y < clip->top) {
        src->top += (clip->top - *y) << s;
        *y = clip->top;
    }
    if (x0 + w > clip->right)
        src->right -= (x0 + w - clip->right) << s;
    if (y0 + h > clip->bottom)
        src->bottom -= (y0 + h - clip->bottom) << s;
    return src->left < src->right && src->top < src->bottom;
}

int CImageBase::Draw(int x, int y, CRect src, CRect* clip, CImage* dest, CRect* covered)
{
    if (!dest || scale < 0 || scale > 4)
        return 0;
    x = Even(x);
    src.left = Even(src.left);
    src.right = Even(src.right);
    CRect c;
    if (clip) {
        clip->left = Even(clip->left);
        clip->right = Even(clip->right);
        c = *clip;
    } else {
        c = CRect(0, 0, dest->width, dest->height);
    }
    // Never outside the destination, never outside the source.
    c = Intersect(c, CRect(0, 0, dest->width, dest->height));
    src = Intersect(src, CRect(0, 0, width, height));
    if (c.IsEmpty() || src.IsEmpty())
        return 0;

    if (rle) {
        int cx = x, cy = y;
        if (!ClipImage(&cx, &cy, &src, &c))
            return 0;
        if (covered) {
            int fw0 = (src.right - src.left) >> scale;
            int fh0 = (src.bottom - src.top) >> scale;
            if (x >= covered->left && y >= covered->top && x + fw0 <= covered->right &&
                y + fh0 <= covered->bottom)
                return 0;
        }
        int fw = rle->frameWidth;
        if (fw <= 0)
            return 0;
        int frame = src.left / fw;
        if (frame >= rle->frameCount)
            return 0;
        rle->currentFrame = static_cast<int16_t>(frame);
        src.left -= frame * fw;
        src.right -= frame * fw;
        if (src.right > fw)
            src.right = fw;
        DrawRLE(dest, x, y, src);
        return 1;
    }

    if (!ClipImage(&x, &y, &src, &c))
        return 0;
    if (covered) {
        int w = (src.right - src.left) >> scale, h = (src.bottom - src.top) >> scale;
        if (x >= covered->left && y >= covered->top && x + w <= covered->right && y + h <= covered->bottom)
            return 0;
    }
    x += dest->scrollX;
    y += dest->scrollY;
    if (x >= dest->width)
        x -= dest->width;
    else if (x < 0)
        x += dest->width;
    if (y >= dest->height)
        y -= dest->height;
    else if (y < 0)
        y += dest->height;

    switch (type) {
    case IMAGE_VIDEO:
        BlitVideo(x, y, src, dest);
        break;
    case IMAGE_SYSTEM:
        if (dest->type == IMAGE_SCREEN) {
            BlitToScreen(dest, &src, &c);
        } else if (dest->type == IMAGE_SYSTEM) {
            if (bytesPerPixel == 1 && dest->bytesPerPixel == 1)
                FastBltAsm8to8(x, y, src, dest);
            else if (bytesPerPixel == 2 && dest->bytesPerPixel == 2)
                FastBltAsm16to16(x, y, src, dest);
            else if (bytesPerPixel == 1 && dest->bytesPerPixel == 2 && bitsPerPixel == 8)
                proc_SpriteMacro(x, y, src, dest, scale);
        }
        break;
    default:
        break;
    }
    return 1;
}

int CImageBase::Draw(int x, int y, CRect* clip, CImage* dest, CRect* covered)
{
    return Draw(x, y, CRect(0, 0, width, height), clip, dest, covered);
}

int CImageBase::Draw(int x, int y, CImage* dest) { return Draw(x, y, CRect(0, 0, width, height), nullptr, dest, nullptr); }

void CImageBase::FastBltAsm16to16(int x, int y, CRect src, CImage* dest)
{
    int s = scale;
    int sl = Even(src.left), sr = Even(src.right);
    int w = (sr - sl) >> s;
    int h = (src.bottom - src.top) >> s;
    int dx = Even(x);
    if (w <= 0 || h <= 0 || dx < 0 || y < 0 || sl < 0 || src.top < 0)
        return;
    if (dx + w > dest->width)
        w = dest->width - dx;
    if (y + h > dest->height)
        h = dest->height - y;
    if (w <= 0 || h <= 0)
        return;
    unsigned char* sp = LockToRead();
    // An opaque picture at its own size writes every pixel of its rectangle.
    const CRect written(dx, y, dx + w, y + h);
    unsigned char* dp = sp && !hasTransparency && s == 0 ? dest->LockToOverwrite(written) : dest->Lock(written);
    if (sp && dp && hasTransparency && s == 0) {
        unsigned char* to = dp + static_cast<ptrdiff_t>(y) * dest->pitch + static_cast<ptrdiff_t>(dx) * 2;
        const unsigned char* from = sp + static_cast<ptrdiff_t>(src.top) * pitch + static_cast<ptrdiff_t>(sl) * 2;
        pixelrows::CopyKeyedRows(to, dest->pitch, from, pitch, w, h, static_cast<uint16_t>(Transparent16Bit));
    } else if (sp && dp && !hasTransparency && s == 0) {
        // The pitches held in locals: the copies may write anywhere, so the
        // fields would be read again after each row.
        const ptrdiff_t sPitch = pitch, dPitch = dest->pitch;
        const size_t bytes = static_cast<size_t>(w) * 2;
        const unsigned char* from = sp + static_cast<ptrdiff_t>(src.top) * sPitch + static_cast<ptrdiff_t>(sl) * 2;
        unsigned char* to = dp + static_cast<ptrdiff_t>(y) * dPitch + static_cast<ptrdiff_t>(dx) * 2;
        if (sPitch == dPitch && static_cast<size_t>(sPitch) == bytes)
            std::memcpy(to, from, bytes * static_cast<size_t>(h));  // rows without gaps: one run
        else
            for (int r = 0; r < h; ++r, from += sPitch, to += dPitch)
                std::memcpy(to, from, bytes);
    } else if (sp && dp) {
        const uint16_t key = static_cast<uint16_t>(Transparent16Bit);
        for (int r = 0; r < h; ++r) {
            const auto* srow = reinterpret_cast<const uint16_t*>(sp + static_cast<ptrdiff_t>(src.top + (r << s)) * pitch) + sl;
            auto* drow = reinterpret_cast<uint16_t*>(dp + static_cast<ptrdiff_t>(y + r) * dest->pitch) + dx;
            for (int i = 0; i < w; ++i) {
                uint16_t v = srow[i << s];
                if (v != key)
                    drow[i] = v;
            }
        }
    }
    dest->Unlock();
    Unlock();
}

void CImageBase::FastBltAsm8to8(int, int, CRect src, CImage*)
{
    if (Even(src.right) > Even(src.left) && src.bottom > src.top)
        std::fputs("CImageBase::FastBltAsm8to8 needs implementing\n", stderr);
}

void CImageBase::proc_SpriteMacro(int x, int y, CRect src, CImage* dest, int s)
{
    const uint32_t* table = LightTable();
    if (!table || s < 0 || s > 4 || dest->bytesPerPixel != 2 || dest->width <= 0 || dest->height <= 0)
        return;
    int step = 2 << s;
    int sl = Even(src.left), sr = Even(src.right);
    int w = (sr - sl) / step * step;
    int hs = src.bottom - src.top;
    if (step > w || step > hs || sl < 0 || src.top < 0)
        return;
    int dw = w >> s, dh = hs >> s;
    int dx = Even(x);
    unsigned char* sp = LockToRead();
    // Columns and rows wrap around the destination: a span past its edges
    // counts as the whole destination written.
    unsigned char* dp = dest->Lock(CRect(dx, y, dx + 2 * (dw / 2), y + dh));
    if (sp && dp) {
        const uint16_t mask = CVideo::_RGBFormat == RGB_565 ? 0x7BEF : 0x3DEF;
        const int W = dest->width, H = dest->height;
        int pairs = dw / 2;
        // Columns wrap around the destination; a span that does not reach
        // its right edge is written without a division per pixel.
        int first = dx % W;
        if (first < 0)
            first += W;
        const bool straight = first + 2 * pairs <= W;
        // At full size inside the destination's width, from the kept copy:
        // each pixel's new value as a select of whole vectors.
        const KeptPaletted* kept =
            s == 0 && straight ? KeptPalettedCopy(this, sp, pitch, sl, src.top, 2 * pairs, dh, table) : nullptr;
        for (int r = 0; kept && r < dh; ++r) {
            int row = (y + r) % H;
            if (row < 0)
                row += H;
            const int from = kept->firsts[static_cast<size_t>(r)], to = kept->ends[static_cast<size_t>(r)];
            uint16_t* d = reinterpret_cast<uint16_t*>(dp + static_cast<ptrdiff_t>(row) * dest->pitch) + first + from;
            const size_t at = static_cast<size_t>(r) * (2 * pairs) + from;
            pixelrows::CopyKept(d, &kept->values[at], &kept->keeps[at], &kept->shadows[at], to - from, mask);
        }
        for (int r = 0; !kept && r < dh; ++r) {
            int row = (y + r) % H;
            if (row < 0)
                row += H;
            const unsigned char* srow = sp + static_cast<ptrdiff_t>(src.top + (r << s)) * pitch + sl;
            auto* drow = reinterpret_cast<uint16_t*>(dp + static_cast<ptrdiff_t>(row) * dest->pitch);
            if (straight) {
                uint16_t* d = drow + first;
                const int half = 1 << s;
                for (int j = 0; j < pairs; ++j, d += 2) {
                    const int a = srow[j * step];
                    const int b = srow[j * step + half];
                    if (a)
                        d[0] = a == 1 ? static_cast<uint16_t>((d[0] >> 1) & mask) : static_cast<uint16_t>(table[a]);
                    if (b)
                        d[1] = b == 1 ? static_cast<uint16_t>((d[1] >> 1) & mask) : static_cast<uint16_t>(table[b]);
                }
                continue;
            }
            for (int j = 0; j < pairs; ++j) {
                int a = srow[j * step];
                int b = srow[j * step + (1 << s)];
                for (int k = 0; k < 2; ++k) {
                    int v = k == 0 ? a : b;
                    int col = (dx + 2 * j + k) % W;
                    if (col < 0)
                        col += W;
                    uint16_t& d = drow[col];
                    if (v == 0)
                        continue;
                    d = v == 1 ? static_cast<uint16_t>((d >> 1) & mask) : static_cast<uint16_t>(table[v]);
                }
            }
        }
    }
    dest->Unlock();
    Unlock();
}

void CImageBase::FastBltC(int x, int y, CRect src, CImage* dest)
{
    int bpp = bytesPerPixel;
    int wb = (Even(src.right) - Even(src.left)) * bpp;
    int h = Even(src.bottom) - Even(src.top);
    int dx = Even(x), dy = Even(y);
    bool whole = src.left == 0 && src.top == 0 && src.right == width && src.bottom == height;
    unsigned char* sp = Lock();
    unsigned char* dp = dest->Lock();
    if (sp && dp && wb > 0 && h > 0) {
        int64_t sBytes = static_cast<int64_t>(pitch) * height;
        int64_t dBytes = static_cast<int64_t>(dest->pitch) * dest->height;
        for (int r = 0; r < h; ++r) {
            for (int i = 0; i < wb; ++i) {
                int64_t so = static_cast<int64_t>(Even(src.top) + r) * pitch + Even(src.left) * bpp + i;
                int64_t doff = static_cast<int64_t>(dy + r) * dest->pitch + dx * dest->bytesPerPixel + i;
                if (so < 0 || so >= sBytes || doff < 0 || doff >= dBytes)
                    continue;
                unsigned char v = sp[so];
                if (whole || v != 0)
                    dp[doff] = v;
            }
        }
    }
    dest->Unlock();
    Unlock();
}

void CImageBase::BlitToScreen(CImage* dest, CRect* src, CRect* clip)
{
    if (!dest || dest->type != IMAGE_SCREEN || !clip)
        return;
    int bpp = dest->bytesPerPixel;
    int left = clip->left < 0 ? 0 : clip->left, top = clip->top < 0 ? 0 : clip->top;
    int rows = src->bottom - src->top;
    int cols = src->right - src->left;
    if (top + rows > dest->height)
        rows = dest->height - top;
    if (left + cols > dest->width)
        cols = dest->width - left;
    if (rows <= 0 || cols <= 0 || bpp != bytesPerPixel)
        return;
    unsigned char* dp = dest->Lock();
    unsigned char* sp = Lock();
    if (dp && sp) {
        for (int r = 0; r < rows; ++r)
            std::memcpy(dp + static_cast<ptrdiff_t>(top + r) * dest->pitch + left * bpp,
                        sp + static_cast<ptrdiff_t>(src->top + r) * pitch + src->left * bpp,
                        static_cast<size_t>(cols) * bpp);
    }
    Unlock();
    dest->Unlock();
}

void CImageBase::BlitScroll(int x, int y, int sx, int sy, CImage* dest)
{
    if (!dest)
        return;
    const CRect whole(x, y, x + width, y + height);
    if (dest->drawnArea)
        dest->drawnArea->Add(Intersect(whole, CRect(0, 0, dest->width, dest->height)));
    BlitScroll(x, y, sx, sy, dest, whole);
}

void CImageBase::BlitScroll(int x, int y, int sx, int sy, CImage* dest, const CRect& part)
{
    BlitScroll(x, y, sx, sy, dest, &part, 1);
}

void CImageBase::BlitScroll(int x, int y, int sx, int sy, CImage* dest, const CRect* parts, int count)
{
    CopyScrolled(x, y, sx, sy, dest, parts, count, nullptr, count);
}

void CImageBase::BlitScroll(int x, int y, int sx, int sy, CImage* dest, const CRect* parts, int count,
                            const CCopyBeside& beside, int firstAfter)
{
    CopyScrolled(x, y, sx, sy, dest, parts, count, &beside, firstAfter);
}

void CImageBase::CopyScrolled(int x, int y, int sx, int sy, CImage* dest, const CRect* parts, int count,
                              const CCopyBeside* beside, int firstAfter)
{
    // The writer beside the copy runs even when nothing is copied.
    auto writerAlone = [beside] {
        if (beside)
            Hollin::RunRowBands(beside->writer.rows, beside->writer.minRows, beside->writer.work);
    };
    if (!dest || !parts || width <= 0 || height <= 0 || dest->bytesPerPixel != bytesPerPixel || x < 0 || y < 0 ||
        x >= dest->width || y >= dest->height) {
        writerAlone();
        return;
    }
    sx %= width;
    if (sx < 0)
        sx += width;
    sy %= height;
    if (sy < 0)
        sy += height;
    const CRect picture = Intersect(CRect(x, y, x + width, y + height), CRect(0, 0, dest->width, dest->height));
    const int bpp = bytesPerPixel;
    if (dest->watchArea)
        for (int i = 0; i < count; ++i)
            if (const CRect part = Intersect(parts[i], picture); dest->watchArea->Meets(part))
                dest->watchArea->Add(part);
    unsigned char* sp = LockToRead();
    unsigned char* dp = dest->LockToRead();
    if (sp && dp) {
        // Parts side by side on the same rows go row by row across, so that
        // both pictures are read and written in the order of their memory.
        // A part's row starts at the picture's column at its left edge and
        // goes on from the picture's column 0 past its right edge; what a
        // row copies is the same for every row of a band, worked out once.
        struct Across {
            int into;   // destination byte offset in the row
            int from;   // source byte offset of the first piece
            int first;  // bytes of the first piece
            int rest;   // bytes of the second piece, from column 0
        };
        // Rows top to bottom - 1 of the destination, each copying
        // across[begin] to across[end - 1]; `rows` counts the rows of the
        // bands before this one.
        struct Band {
            int top, bottom, begin, end, rows;
        };
        // Kept from call to call (the map's copies come many a frame), and
        // named by references, which the copy's threads share.
        thread_local std::vector<Across> keptAcross;
        thread_local std::vector<Band> keptBands;
        std::vector<Across>& across = keptAcross;
        std::vector<Band>& bands = keptBands;
        across.clear();
        bands.clear();
        int64_t bytes = 0;
        // The rows and bytes of the parts copied beside a writer.
        int besideRows = -1;
        int64_t besideBytes = 0;
        for (int i = 0; i < count;) {
            if (i >= firstAfter && besideRows < 0) {
                besideRows = bands.empty() ? 0 : bands.back().rows + bands.back().bottom - bands.back().top;
                besideBytes = bytes;
            }
            int end = i + 1;
            while (end < count && end != firstAfter && parts[end].top == parts[i].top &&
                   parts[end].bottom == parts[i].bottom)
                ++end;
            const CRect band = Intersect(CRect(0, parts[i].top, dest->width, parts[i].bottom), picture);
            const int begin = static_cast<int>(across.size());
            int rowBytes = 0;
            for (int k = i; k < end && !band.IsEmpty(); ++k) {
                const CRect into = Intersect(parts[k], picture);
                if (into.IsEmpty())
                    continue;
                const int column = (sx + into.left - x) % width;
                const int partBytes = into.Width() * bpp;
                const int first = std::min((width - column) * bpp, partBytes);
                across.push_back(Across{into.left * bpp, column * bpp, first, partBytes - first});
                rowBytes += partBytes;
            }
            if (static_cast<int>(across.size()) > begin) {
                const int rowsBefore = bands.empty() ? 0 : bands.back().rows + bands.back().bottom - bands.back().top;
                bands.push_back(Band{band.top, band.bottom, begin, static_cast<int>(across.size()), rowsBefore});
                bytes += static_cast<int64_t>(rowBytes) * band.Height();
            }
            i = end;
        }
        // Rows `first` to `last` - 1 counted over all bands.
        auto copyRows = [&](int first, int last) {
            // Locals of what the closure refers to: the copies' stores could
            // otherwise alias them, and each would be read again per piece.
            const Across* const pieces = across.data();
            const unsigned char* const sourceTop = sp;
            unsigned char* const destTop = dp;
            const int sourcePitch = pitch, destPitch = dest->pitch, sourceHeight = height, firstRow = sy - y;
            auto b = std::upper_bound(bands.begin(), bands.end(), first,
                                      [](int row, const Band& band) { return row < band.rows; }) -
                     1;
            for (; first < last; ++b) {
                const int from = b->top + first - b->rows;
                const int to = std::min(b->bottom, b->top + last - b->rows);
                const Across* const piecesBegin = pieces + b->begin;
                const Across* const piecesEnd = pieces + b->end;
                int sourceRow = (firstRow + from) % sourceHeight;
                const unsigned char* s = sourceTop + static_cast<ptrdiff_t>(sourceRow) * sourcePitch;
                unsigned char* d = destTop + static_cast<ptrdiff_t>(from) * destPitch;
                for (int r = from; r < to; ++r) {
                    for (const Across* a = piecesBegin; a != piecesEnd; ++a)
                        pixelrows::CopyJoined(d + a->into, s + a->from, a->first, s, a->rest, bytes);
                    d += destPitch;
                    if (++sourceRow == sourceHeight) {
                        sourceRow = 0;
                        s = sourceTop;
                    } else {
                        s += sourcePitch;
                    }
                }
                first += to - from;
            }
            pixelrows::EndStreamedRows();
        };
        const int rows = bands.empty() ? 0 : bands.back().rows + bands.back().bottom - bands.back().top;
        if (besideRows < 0) {
            besideRows = rows;
            besideBytes = bytes;
        }
        // The least rows of `n` rows of `b` bytes worth another thread.
        auto leastRows = [](int64_t b, int n, int64_t bytesAThread) {
            const int64_t rowBytes = std::max<int64_t>(b / std::max(n, 1), 1);
            return static_cast<int>(std::clamp<int64_t>(bytesAThread / rowBytes, 1, std::max(n, 1)));
        };
        if (beside) {
            // The threads are at work on the writer and the first parts by
            // the time the last ones come: a smaller share of them is worth
            // a thread.
            auto copyAfter = [&copyRows, besideRows](int first, int last) {
                copyRows(besideRows + first, besideRows + last);
            };
            const int afterRows = rows - besideRows;
            Hollin::RunRowBandsBeside(beside->writer,
                                      {besideRows, leastRows(besideBytes, besideRows, kMinBandBytes), copyRows},
                                      {afterRows, leastRows(bytes - besideBytes, afterRows, kMinBandBytesAtWork),
                                       copyAfter});
        } else if (rows > 0) {
            // A copy this large is bound by one core's memory bandwidth:
            // bands of it go to the worker threads. Below kMinBandBytes a
            // for each thread a worker's start costs more than it saves.
            Hollin::RunRowBands(rows, leastRows(bytes, rows, kMinBandBytes), copyRows);
        }
    } else {
        writerAlone();
    }
    dest->Unlock();
    Unlock();
}
