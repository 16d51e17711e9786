// The pictures whose pixels live in DirectDraw surfaces: video pictures (the
// cursors) and the screen picture.
#include "graphics/ImageBase.h"

#include <cstring>

#include "foundation/History.h"

int CImageBase::CreateVideoType(const char*) { return 0; }

bool CImageBase::CreateVideoSurface(int, int) { return false; }

void CImageBase::SetScreenSurface(DDSurface* s, const DDSurfaceDesc*)
{
    surface = s;
    isScreen = true;
}

unsigned char* CImageBase::LockSurfacePixels() { return nullptr; }

void CImageBase::UnlockSurfacePixels() {}

unsigned char* CImageBase::LockImageSurface() { return LockSurfacePixels(); }

int CImageBase::UnlockImageSurface()
{
    UnlockSurfacePixels();
    return 1;
}

void CImageBase::Restore() { mydebug(" Image Restored\n"); }

void CImageBase::ReleaseSurface() { surface = nullptr; }

void CImageBase::BlitVideo(int, int, CRect, CImage*) {}
