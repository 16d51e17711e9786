// The pictures whose pixels live in DirectDraw surfaces: video pictures (the
// cursors) and the screen picture, which shows the front surface.
#include <cstring>

#include "DirectXCompat/core/ddraw.h"
#include "foundation/File.h"
#include "foundation/History.h"
#include "graphics/DirectDraw.h"
#include "graphics/ImageBase.h"

using namespace Windows;

namespace {
// Creates, fills, locks and releases the DirectDraw surfaces behind pictures, and draws video
// pictures with a colour key. Surface creation and locking go through the wrapper found here,
// which counts as present only once its dd2 is set; otherwise those calls fail or do nothing. A
// picture's pixels are either in its own memory or in a surface, and inMemory tells the lock and
// unlock pair which. The pitch comes from the surface, so it is known only after a lock or from a
// descriptor.
CDirectDraw* Wrapper() { return CVideo::pDD && CVideo::pDD->dd2 ? CVideo::pDD : nullptr; }
}  // namespace

int CImageBase::CreateVideoType(const char* file)
{
    CDirectDraw* dd = Wrapper();
    if (!dd || !file)
        return 0;
    CFile f;
    if (f.Open(file) != 0)
        return 0;
    BitmapInfoHeader info;
    if (!GetBitmapInfo(&f, &info))
        return 0;
    // Video pictures are 16-bit surfaces: only 16- and 24-bit files fit.
    if (info.bitCount != 24 && info.bitCount != 16)
        return 0;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.dwWidth = static_cast<DWORD>(info.width);
    d.dwHeight = static_cast<DWORD>(info.height);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* s = dd->CreateSurface1(&d);
    if (!s)
        return 0;
    long lockedPitch = 0;
    unsigned char* p = dd->LockSurface(s, &lockedPitch);
    // A row needs two bytes per pixel, so a picture 100 pixels wide needs a pitch of at least 200.
    if (!p || lockedPitch < info.width * 2) {
        if (p)
            dd->UnlockSurface(s);
        s->Release();
        return 0;
    }
    // Up to here a failure leaves the picture as it was; from here on the old buffer is gone, so a
    // failed load below zeroes the size.
    RemoveBuffer();
    width = info.width;
    height = info.height;
    bitsPerPixel = 16;
    bytesPerPixel = 2;
    pitch = static_cast<int32_t>(lockedPitch);
    int ok = CBitmap::Load(&f, p, pitch);
    dd->UnlockSurface(s);
    if (!ok) {
        s->Release();
        width = height = pitch = 0;
        return 0;
    }
    surface = s;
    inMemory = false;
    type = IMAGE_VIDEO;
    return 1;
}

// Sets the surface, pitch and inMemory only on success; width, height, depth and type are left to
// the caller.
bool CImageBase::CreateVideoSurface(int w, int h)
{
    CDirectDraw* dd = Wrapper();
    if (!dd || w <= 0 || h <= 0)
        return false;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* s = dd->CreateSurface1(&d);
    if (!s)
        return false;
    long lockedPitch = 0;
    unsigned char* p = dd->LockSurface(s, &lockedPitch);
    if (!p) {
        s->Release();
        return false;
    }
    // Clears the full pitch of each row, padding included.
    for (int y = 0; y < h; ++y)
        std::memset(p + static_cast<ptrdiff_t>(y) * lockedPitch, 0, static_cast<size_t>(lockedPitch));
    dd->UnlockSurface(s);
    surface = s;
    pitch = static_cast<int32_t>(lockedPitch);
    inMemory = false;
    return true;
}

// The surface is borrowed: isScreen keeps ReleaseSurface from releasing it. Without a descriptor
// the old pitch stays until a lock reports one.
void CImageBase::SetScreenSurface(DDSurface* s, const DDSurfaceDesc* desc)
{
    surface = s;
    isScreen = true;
    inMemory = false;
    if (desc)
        pitch = static_cast<int32_t>(desc->lPitch);
}

unsigned char* CImageBase::LockSurfacePixels()
{
    CDirectDraw* dd = Wrapper();
    if (!dd || !surface)
        return nullptr;
    long lockedPitch = 0;
    unsigned char* p = dd->LockSurface(surface, &lockedPitch);
    if (!p) {
        // The lock failed as the picture code reports it.
        mydebug("\nError Reported in %s (%d) ", "imagebase", 2624);
        return nullptr;
    }
    // A lock may report a different pitch, so row offsets must be worked out after locking, not
    // before.
    if (lockedPitch > 0)
        pitch = static_cast<int32_t>(lockedPitch);
    return p;
}

void CImageBase::UnlockSurfacePixels()
{
    if (CDirectDraw* dd = Wrapper())
        if (surface)
            dd->UnlockSurface(surface);
}

// A system picture keeps its pixels in memory of its own instead of a
// system-memory surface: that memory is what its surface lock gives.
unsigned char* CImageBase::LockImageSurface() { return inMemory ? pixels : LockSurfacePixels(); }

// Returns 0 both for a picture in memory, which has nothing to unlock, and when there is no
// wrapper or surface.
int CImageBase::UnlockImageSurface()
{
    if (inMemory)
        return 0;
    CDirectDraw* dd = Wrapper();
    return dd && surface ? dd->UnlockSurface(surface) : 0;
}

void CImageBase::Restore()
{
    if (!surface)
        return;
    // Tries at most 64 times and stops at the first success.
    for (int i = 0; i < 64; ++i)
        if (surface->Restore() == DD_OK)
            break;
    mydebug(" Image Restored\n");
}

void CImageBase::ReleaseSurface()
{
    // The front surface belongs to the DirectDraw wrapper.
    if (surface && !isScreen && !(CVideo::pDD && CVideo::pDD->primary == surface))
        surface->Release();
    // Cleared even when the surface was not released, so a second call does nothing.
    surface = nullptr;
}

// A video picture drawn with its colour key: onto a surface through the
// surface's own fast blit, onto a picture in memory by a keyed copy.
void CImageBase::BlitVideo(int x, int y, CRect src, CImage* dest)
{
    if (!surface || !dest)
        return;
    if (dest->surface) {
        RECT r{src.left, src.top, src.right, src.bottom};
        // The key used here is the one set on the source surface, not Transparent16Bit as in the
        // copy below.
        dest->surface->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), surface, &r,
                               DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        return;
    }
    if (dest->bytesPerPixel != 2 || bytesPerPixel != 2)
        return;
    int w = src.right - src.left, h = src.bottom - src.top;
    // A start left of or above the destination draws nothing; only the right and bottom edges are
    // clipped. With a destination 640 wide, x = 630 and w = 32, w becomes 10.
    if (x < 0 || y < 0)
        return;
    if (x + w > dest->width)
        w = dest->width - x;
    if (y + h > dest->height)
        h = dest->height - y;
    if (w <= 0 || h <= 0)
        return;
    unsigned char* sp = Lock();
    unsigned char* dp = dest->Lock(CRect(x, y, x + w, y + h));
    if (sp && dp) {
        const uint16_t key = static_cast<uint16_t>(Transparent16Bit);
        for (int r = 0; r < h; ++r) {
            // The pitch counts bytes, so rows are stepped before the cast and columns after it.
            // Both pointers are taken as the picture's top left corner, even though the
            // destination lock names a rectangle.
            const auto* s = reinterpret_cast<const uint16_t*>(sp + static_cast<ptrdiff_t>(src.top + r) * pitch) + src.left;
            auto* d = reinterpret_cast<uint16_t*>(dp + static_cast<ptrdiff_t>(y + r) * dest->pitch) + x;
            for (int i = 0; i < w; ++i)
                if (s[i] != key)
                    d[i] = s[i];
        }
    }
    dest->Unlock();
    Unlock();
}
