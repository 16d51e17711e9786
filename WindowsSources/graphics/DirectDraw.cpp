/*
 * Wraps DirectDraw for the game: it creates the device objects, sets the display mode, locks
 * surfaces, manages palettes and shows finished frames with a software cursor on top. CreateObject
 * has to run first, since most other calls give up without the objects it makes. Changing the mode
 * releases the primary surface and creates a new one, whose description supplies the screen size.
 * The cursor is drawn at most once per frame: drawing it sets a flag that Flip and
 * PresentBackBuffer clear. Many calls are repeated a bounded number of times before a failure is
 * reported.
 */
#include "graphics/DirectDraw.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "RenderStuff/NativeBitmapRender.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/History.h"
#include "graphics/ImageBase.h"

using namespace Windows;

HX_FILE_LOGGER(ddLog);

HWND MainWindowsHwnd = nullptr;

namespace {

// The published codes the wrapper tells apart.
constexpr HRESULT kSurfaceLost = static_cast<HRESULT>(0x88760000u | 450);
constexpr HRESULT kInvalidObject = static_cast<HRESULT>(0x88760000u | 130);
constexpr HRESULT kInvalidParams = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);

// Shared by the two callbacks that fill lists, so it must be set to 0 before each enumeration, and
// two enumerations can't overlap. It counts modes beyond the list's capacity too.
int gModeCounter = 0;

HRESULT CountMode(DDSURFACEDESC2*, void* context)
{
    ++*static_cast<int*>(context);
    // A result of 1 tells DirectDraw to go on to the next mode; 0 would end the enumeration.
    return 1;
}

// The capacity comes from an earlier counting pass. If more modes turn up in the second pass, the
// extra ones are counted but not stored.
struct CopyContext {
    DDSURFACEDESC2* list;
    int capacity;
};

HRESULT CopyMode(DDSURFACEDESC2* d, void* context)
{
    auto* c = static_cast<CopyContext*>(context);
    if (gModeCounter < c->capacity)
        c->list[gModeCounter] = *d;
    ++gModeCounter;
    return 1;
}

struct ModeContext {
    ModeStruct* list;
    int capacity;
};

HRESULT StoreMode(DDSURFACEDESC2* d, void* context)
{
    auto* c = static_cast<ModeContext*>(context);
    if (gModeCounter < c->capacity)
        c->list[gModeCounter] = ModeStruct{static_cast<int32_t>(d->dwWidth), static_cast<int32_t>(d->dwHeight),
                                           static_cast<int32_t>(d->ddpfPixelFormat.dwRGBBitCount)};
    ++gModeCounter;
    return 1;
}

// Failures that trying again can't cure. The lock loops stop at these, restore a lost surface, and
// simply repeat on any other code.
bool Fatal3(HRESULT r) { return r == kInvalidObject || r == kInvalidParams || r == kOutOfMemory; }

}  // namespace

CDirectDraw::~CDirectDraw() { ShutDown(); }

int CDirectDraw::CreateObject()
{
    // Set as if a cursor were already on screen, which holds back cursor drawing until the first
    // Flip or PresentBackBuffer.
    cursorDrawn = 1;
    primary = nullptr;
    // MainWindowsHwnd must already hold the main window, because the cooperative level is tied to
    // it.
    window = MainWindowsHwnd;
    HRESULT r = -1;
    void* out = nullptr;
    for (int i = 0; i < 20; ++i) {
        r = DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr);
        if (r == DD_OK)
            break;
    }
    if (r != DD_OK) {
        mydebug("Failed to create DirectDraw object! ");
        ReportError("DirectDraw", 472, r);
        return 0;
    }
    dd7 = static_cast<IDirectDraw7*>(out);
    r = dd7->SetCooperativeLevel(window, DDSCL_NORMAL);
    if (r != DD_OK) {
        mydebug("Failed to set cooperative level! ");
        ReportError("DirectDraw", 501, r);
        return 0;
    }
    void* two = nullptr;
    // This is a second reference of its own beside dd7, which is why ShutDown releases both. After
    // a failure here dd7 stays set and is released there.
    r = dd7->QueryInterface(IID_IDirectDraw2, &two);
    if (r != DD_OK) {
        mydebug("Failed to create DirectDraw2 object! ");
        ReportError("DirectDraw", 509, r);
        return 0;
    }
    dd2 = static_cast<IDirectDraw7*>(two);
    // The result isn't checked: without a primary surface the object still counts as created, and
    // the calls that need the surface return early.
    CreatePrimarySurface();
    modeCount = 0;
    // The first pass only counts, so that the array can be sized before the second pass copies the
    // descriptions. With no modes at all one zeroed entry is still allocated.
    dd2->EnumDisplayModes(0, nullptr, &modeCount, CountMode);
    delete[] modes;
    modes = new DDSURFACEDESC2[modeCount > 0 ? modeCount : 1]();
    CopyContext ctx{modes, modeCount};
    gModeCounter = 0;
    dd2->EnumDisplayModes(0, nullptr, &ctx, CopyMode);
    mydebug(" DirectDraw object created ");
    return 1;
}

int CDirectDraw::SetLevel(bool fullScreen)
{
    if (!dd2)
        return 0;
    // Exclusive full screen needs both the request and gWindowedMode off; otherwise the window
    // keeps the normal level.
    DWORD level = fullScreen && !gWindowedMode ? (DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE)
                                               : (DDSCL_NORMAL | 0x4 /* no window changes */);
    HRESULT r = -1;
    for (int i = 0; i < 20; ++i) {
        r = dd2->SetCooperativeLevel(window, level);
        if (r == DD_OK)
            return 1;
    }
    mydebug("Failed to SetCooperativeLevel! ");
    // 0x13 is the sum of the three full-screen flags, 1 + 2 + 16, so the number reported tells
    // which level failed.
    ReportError("DirectDraw", level == 0x13 ? 572 : 585, r);
    return 0;
}

// The level comes before the mode, and the old primary surface goes before the display changes. If
// the mode can't be set, no primary surface is left. In windowed use the display keeps its own
// mode and bpp is only noted.
int CDirectDraw::SetMode(int w, int h, int bpp, bool fullScreen)
{
    if (!SetLevel(fullScreen))
        return 0;
    DeletePrimarySurface();
    if (fullScreen) {
        HRESULT r = -1;
        for (int i = 0; i < 20; ++i) {
            r = dd2->SetDisplayMode(static_cast<DWORD>(w), static_cast<DWORD>(h), static_cast<DWORD>(bpp), 0, 0);
            if (r == DD_OK)
                break;
        }
        if (r != DD_OK) {
            mydebug("Failed to set video mode! ");
            ReportError("DirectDraw", 627, r);
            return 0;
        }
    }
    CreatePrimarySurface();
    // primaryDesc was filled by the lock inside CreatePrimarySurface. The size is therefore that
    // of the surface obtained, which needn't be the w and h asked for.
    height = static_cast<int>(primaryDesc.dwHeight);
    width = static_cast<int>(primaryDesc.dwWidth);
    bitDepth = bpp;
    return 1;
}

int CDirectDraw::CreatePrimarySurface()
{
    if (!dd2)
        return 0;
    // Only the capability is given: a primary surface takes its size and format from the current
    // display mode.
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    HRESULT r = dd2->CreateSurface(&d, &primary, nullptr);
    if (r != DD_OK || !primary) {
        primary = nullptr;
        mydebug("Failed to create primary surface! ");
        ReportError("DirectDraw", 657, r);
        return 0;
    }
    pixelFormat = DDPIXELFORMAT{};
    // DirectDraw rejects a structure whose dwSize isn't set, so it has to be filled in before the
    // call.
    pixelFormat.dwSize = sizeof pixelFormat;
    for (int i = 0; i < 10; ++i) {
        r = primary->GetPixelFormat(&pixelFormat);
        if (r == DD_OK)
            break;
    }
    // The surface itself is kept on this path, although the function returns 0.
    if (r != DD_OK) {
        mydebug("Failed to create get pixel format! ");
        ReportError("DirectDraw", 717, r);
        return 0;
    }
    mydebug(" Primary surface created ");
    // Locked only for the description that the lock writes into primaryDesc; SetMode reads the
    // screen size from it.
    if (LockPrimarySurface())
        UnlockPrimarySurface();
    return 1;
}

void CDirectDraw::DeletePrimarySurface()
{
    if (!primary)
        return;
    // Release returns the references still held elsewhere, which should be 0 here; the log shows
    // that count.
    unsigned long left = primary->Release();
    mydebug(" FrontSurface released( ERROR: %d) \n", static_cast<int>(left));
    primary = nullptr;
}

int CDirectDraw::LockPrimarySurface()
{
    if (!primary)
        return 0;
    for (int i = 0; i < kLockAttempts; ++i) {
        // Built afresh for each attempt, so nothing a failed lock wrote into it is passed on to
        // the next.
        primaryDesc = DDSURFACEDESC2{};
        primaryDesc.dwSize = sizeof primaryDesc;
        HRESULT r = primary->Lock(nullptr, &primaryDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
        if (r == DD_OK)
            return 1;
        if (r == kSurfaceLost) {
            // Restoring gives back the surface's memory but not its picture, so the caller has to
            // draw the contents again.
            primary->Restore();
            continue;
        }
        if (Fatal3(r)) {
            ReportError("DirectDraw", 347, r);
            return 0;
        }
    }
    return 0;
}

int CDirectDraw::UnlockPrimarySurface()
{
    if (!primary)
        return 0;
    HRESULT r = primary->Unlock(nullptr);
    if (r != DD_OK) {
        ReportError("DirectDraw", 362, r);
        return 0;
    }
    return 1;
}

// The description is changed in place: afterwards its capability flags show where the surface was
// placed, or last tried. The caller owns the surface returned.
IDirectDrawSurface7* CDirectDraw::CreateSurface1(DDSURFACEDESC2* desc)
{
    if (!dd2 || !desc)
        return nullptr;
    IDirectDrawSurface7* s = nullptr;
    const int area = static_cast<int>(desc->dwWidth * desc->dwHeight);
    // Plain offscreen surfaces go to video memory if possible and to system memory otherwise. One
    // that asks for system memory outright skips this and is created as described, without being
    // counted.
    if ((desc->ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN) && !(desc->ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY)) {
        desc->ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
        if (dd2->CreateSurface(desc, &s, nullptr) == DD_OK && s) {
            // The total grows by width times height, 307200 for 640 x 480, whatever the colour
            // depth.
            videoMemoryBytes += area;
            return s;
        }
        // The two memory flags exclude each other, so the first has to be removed before the
        // second try.
        desc->ddsCaps.dwCaps = (desc->ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
        HRESULT r = dd2->CreateSurface(desc, &s, nullptr);
        if (r == DD_OK && s) {
            systemMemoryBytes += area;
            return s;
        }
        ReportError("DirectDraw", 284, r);
        return nullptr;
    }
    HRESULT r = dd2->CreateSurface(desc, &s, nullptr);
    if (r != DD_OK || !s) {
        ReportError("DirectDraw", 295, r);
        return nullptr;
    }
    return s;
}

// The platform answers a second lock of a locked surface with a failure code
// that none of the three final ones is: the retries are bounded, so such a
// lock gives up instead of holding the program.
unsigned char* CDirectDraw::LockSurface(IDirectDrawSurface7* surface, long* pitchOut)
{
    if (!surface)
        return nullptr;
    for (int i = 0; i < kLockAttempts; ++i) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        surface->GetSurfaceDesc(&d);
        // Set again because the query above fills the whole structure, and the lock needs a valid
        // size in it.
        d.dwSize = sizeof d;
        HRESULT r = surface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
        if (r == DD_OK) {
            // Written only after a successful lock. Rows must be stepped by this value, since it
            // can be larger than width times bytes per pixel. Each successful lock needs an
            // UnlockSurface.
            if (pitchOut)
                *pitchOut = d.lPitch;
            return static_cast<unsigned char*>(d.lpSurface);
        }
        if (r == kSurfaceLost) {
            surface->Restore();
            continue;
        }
        if (Fatal3(r)) {
            mydebug(" Surface lock failed! ");
            return nullptr;
        }
    }
    ddLog.error("a surface lock failed %d times; given up", kLockAttempts);
    return nullptr;
}

int CDirectDraw::UnlockSurface(IDirectDrawSurface7* surface)
{
    if (!surface || surface->Unlock(nullptr) != DD_OK) {
        mydebug(" Surface unlock failed! ");
        return 0;
    }
    return 1;
}

int CDirectDraw::SetColorKey(IDirectDrawSurface7* surface)
{
    DWORD key;
    if (CVideo::_RGBFormat == RGB_565)
        key = 0x7E0;
    else if (CVideo::_RGBFormat == RGB_555)
        key = 0x3E0;
    else
        _AssertRelease("Grafix mode is NOT supported");
    if (!surface)
        return 0;
    // Low and high end of the range are equal, so exactly one colour is left out.
    DDCOLORKEY ck{key, key};
    if (surface->SetColorKey(DDCKEY_SRCBLT, &ck) != DD_OK) {
        mydebug(" \nColor key failure!\n ");
        return 0;
    }
    return 1;
}

namespace {

// Where a cursor picture goes with its top-left corner at the mouse, cut at
// the screen's right and bottom edges (at least one pixel stays).
RECT CursorPlace(CImage* cursor, POINT p, int screenW, int screenH)
{
    // A position left of or above the screen is moved to 0, so the picture shifts there instead of
    // being cut.
    int x = p.x < 0 ? 0 : p.x, y = p.y < 0 ? 0 : p.y;
    int w = cursor->width, h = cursor->height;
    if (x + w > screenW) {
        // On a screen 800 wide, a 32-pixel cursor at 790 is cut to 10. At 810 the width becomes
        // -10, so x moves to 810 - 10 - 1 = 799 and one pixel column stays. The bottom edge works
        // the same way.
        w -= x + w - screenW;
        if (w < 1) {
            x = x + w - 1;
            w = 1;
        }
    }
    if (y + h > screenH) {
        h -= y + h - screenH;
        if (h < 1) {
            y = y + h - 1;
            h = 1;
        }
    }
    return RECT{x, y, x + w, y + h};
}

}  // namespace

bool CDirectDraw::CanDrawCursor(CImage* cursor, CImage* save) const
{
    // The flag prevents a second drawing in the same frame, which would save the cursor's own
    // pixels as if they were background. Both pictures need a surface, since they are copied by
    // blits.
    return !cursorDrawn && cursor && save && primary && cursor->surface && save->surface;
}

RECT CDirectDraw::CursorPlaceNow(CImage* cursor) const
{
    POINT p{0, 0};
    // A position source, when one is set, replaces the system's mouse position.
    if (CursorPosSource)
        CursorPosSource(&p);
    else
        GetCursorPos(&p);
    // The front buffer's size is preferred; the size noted by SetMode serves until there is one.
    const int screenW = CVideo::pFrontBuffer ? CVideo::pFrontBuffer->width : width;
    const int screenH = CVideo::pFrontBuffer ? CVideo::pFrontBuffer->height : height;
    return CursorPlace(cursor, p, screenW, screenH);
}

void CDirectDraw::DrawCursorAt(CImage* cursor, CImage* save, RECT under)
{
    cursorDrawn = 1;
    // The background has to be saved before the cursor covers it. It goes to the corner of the
    // save picture, whatever the place on screen.
    save->surface->BltFast(0, 0, primary, &under, DDBLTFAST_WAIT);
    // The part of the cursor that is drawn starts at its own top-left corner: a place from 790,
    // 590 to 800, 600 gives 0, 0 to 10, 10.
    RECT part{0, 0, under.right - under.left, under.bottom - under.top};
    primary->BltFast(static_cast<DWORD>(under.left), static_cast<DWORD>(under.top), cursor->surface, &part,
                     DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    lastCursorX = under.left;
    lastCursorY = under.top;
    // Holds only the size, starting at 0, 0; the position is kept in lastCursorX and lastCursorY.
    // BlitCursorAtLastPlace puts the two together again.
    lastCursorRect = CRect(0, 0, part.right, part.bottom);
}

void CDirectDraw::BlitCursor(CImage* cursor, CImage* save, bool)
{
    if (!CanDrawCursor(cursor, save))
        return;
    DrawCursorAt(cursor, save, CursorPlaceNow(cursor));
}

// Ignores where the mouse is now and uses the place of the last drawing. If that place is empty,
// nothing is drawn.
void CDirectDraw::BlitCursorAtLastPlace(CImage* cursor, CImage* save)
{
    if (!CanDrawCursor(cursor, save) || lastCursorRect.Width() <= 0 || lastCursorRect.Height() <= 0)
        return;
    DrawCursorAt(cursor, save,
                 RECT{lastCursorX, lastCursorY, lastCursorX + lastCursorRect.Width(),
                      lastCursorY + lastCursorRect.Height()});
}

int CDirectDraw::Flip()
{
    if (primary)
        primary->Flip(nullptr, DDFLIP_WAIT);
    // Cleared even without a primary surface, so the next frame can draw its cursor.
    cursorDrawn = 0;
    return 1;
}

// Returns 0 if the frame wasn't shown, 1 if it was shown without a cursor and 2 with one. The
// cursor's place is remembered even if showing the frame then fails.
int CDirectDraw::PresentBackBuffer(CImage* back, CImage* cursor, CImage* save)
{
    auto* front = dynamic_cast<Hollin::IDirectDrawFrontSurfaceImp7*>(primary);
    CImage* screen = CVideo::pFrontBuffer;
    // The sizes and pixel depths must match, because the copy below uses the same coordinates and
    // byte count for both pictures.
    if (!front || !back || !screen || back->width != screen->width || back->height != screen->height ||
        back->bytesPerPixel != screen->bytesPerPixel)
        return 0;
    // Stays empty unless a cursor is drawn, and is handed on in that form.
    RECT own{0, 0, 0, 0};
    const bool withCursor = CanDrawCursor(cursor, save);
    if (withCursor) {
        // The primary surface gets the frame's pixels under the cursor, so
        // that the cursor and what it saves are those of this frame.
        // Copied row by row at the cursor's own columns: a picture's draw
        // would start them at an even column and leave the last one out.
        own = CursorPlaceNow(cursor);
        const unsigned char* from = back->LockToRead();
        unsigned char* to = screen->Lock();
        if (from && to) {
            const int bpp = back->bytesPerPixel;
            for (int y = own.top; y < own.bottom; ++y)
                std::memcpy(to + static_cast<ptrdiff_t>(y) * screen->pitch + static_cast<ptrdiff_t>(own.left) * bpp,
                            from + static_cast<ptrdiff_t>(y) * back->pitch + static_cast<ptrdiff_t>(own.left) * bpp,
                            static_cast<size_t>(own.right - own.left) * bpp);
        }
        // Both pictures are unlocked before the cursor is drawn, because DirectDraw refuses to
        // blit a surface that is locked.
        screen->Unlock();
        back->Unlock();
        DrawCursorAt(cursor, save, own);
    }
    unsigned char* pixels = back->LockToRead();
    const bool shown = pixels && front->PresentPixels(pixels, back->width, back->height, back->pitch, &own) == DD_OK;
    back->Unlock();
    cursorDrawn = 0;
    return !shown ? 0 : withCursor ? 2 : 1;
}

int CDirectDraw::WaitForRetrace()
{
    if (dd2) {
        HRESULT r = dd2->WaitForVerticalBlank(4, nullptr);
        if (r != DD_OK)
            ReportError("DirectDraw", 932, r);
    }
    return 1;
}

// Flips the given surface to the screen as a whole, so position and rectangle have no effect.
// Unlike Flip, this leaves the cursor flag as it was.
int CDirectDraw::Blit(int, int, IDirectDrawSurface7* surface, CRect*)
{
    if (primary)
        primary->Flip(surface, 0);
    return 1;
}

int CDirectDraw::GetNumOfVideoModes()
{
    // Counts afresh with a local counter, leaving both modeCount and the shared counter untouched.
    int n = 0;
    if (dd2)
        dd2->EnumDisplayModes(0, nullptr, &n, CountMode);
    return n;
}

int CDirectDraw::GetVideoModes(ModeStruct* list)
{
    if (!dd2 || !list)
        return 0;
    gModeCounter = 0;
    // The caller's list must have room for modeCount entries, the number found when the object was
    // created.
    ModeContext ctx{list, modeCount};
    dd2->EnumDisplayModes(0, nullptr, &ctx, StoreMode);
    // The counter can run past the capacity, so the result is limited to the entries really
    // stored.
    return gModeCounter < modeCount ? gModeCounter : modeCount;
}

int CDirectDraw::GetVideoModes(ModeStruct* list, int depth)
{
    if (!list)
        return 0;
    GetVideoModes(list);
    int n = 0;
    // Matching entries move to the front of the same list. The write position can't overtake the
    // read position, so no unread entry is lost: depths 16, 8, 16 filtered for 16 keep the first
    // and third, and n is 2.
    for (int i = 0; i < modeCount; ++i)
        if (list[i].bpp == depth)
            list[n++] = list[i];
    return n;
}

int CDirectDraw::CreatePalette()
{
    if (!dd2)
        return 0;
    HRESULT r = -1;
    for (int i = 0; i < 10; ++i) {
        // The palette takes its first colours from paletteEntries. ALLOW256 leaves all 256 entries
        // free to be set, with none reserved for the system.
        r = dd2->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, paletteEntries, &palette, nullptr);
        if (r == DD_OK)
            return 1;
    }
    mydebug("Failed to create palette! ");
    ReportError("DirectDraw", 785, r);
    return 0;
}

// Needs the palette from CreatePalette and reads a full 256 entries from the caller.
int CDirectDraw::ChangePalette(PALETTEENTRY* entries)
{
    if (!palette)
        return 0;
    HRESULT r = -1;
    for (int i = 0; i < 20; ++i) {
        r = palette->SetEntries(0, 0, 256, entries);
        if (r == DD_OK)
            return 1;
    }
    mydebug("Failed to change palette! ");
    ReportError("DirectDraw", 803, r);
    return 0;
}

// The palette belongs to the surface it is set on, so a primary surface newly made by SetMode
// needs this call again.
int CDirectDraw::SetPalette()
{
    if (!primary)
        return 0;
    HRESULT r = -1;
    for (int i = 0; i < 20; ++i) {
        r = primary->SetPalette(palette);
        if (r == DD_OK)
            return 1;
    }
    mydebug("Failed to set primary surface palette! ");
    ReportError("DirectDraw", 824, r);
    return 0;
}

int CDirectDraw::LoadPalette(PALETTEENTRY* entries, const char* file)
{
    CFile f;
    unsigned char raw[1024];
    if (!file || f.Open(file) != 0) {
        mydebug("%s palette not found!\n", file ? file : "");
        return 0;
    }
    // The file is a bare table without a header: 256 entries of 4 bytes from its first byte on. A
    // failed read leaves the caller's entries untouched.
    if (!f.Read(raw, 1024))
        return 0;
    for (int i = 0; i < 256; ++i) {
        // Red comes first here, unlike the blue-first table of a BMP file. Entry 2 uses bytes 8, 9
        // and 10; byte 11 is skipped, and peFlags keeps what the caller had in it.
        entries[i].peRed = raw[4 * i];
        entries[i].peGreen = raw[4 * i + 1];
        entries[i].peBlue = raw[4 * i + 2];
    }
    return 1;
}

void CDirectDraw::ReleasePalette()
{
    if (palette)
        palette->Release();
    palette = nullptr;
}

// Surface and palette go before the objects that created them. Each pointer is cleared as it is
// released, so the destructor can run this again after an explicit call.
void CDirectDraw::ShutDown()
{
    delete[] modes;
    modes = nullptr;
    modeCount = 0;
    DeletePrimarySurface();
    ReleasePalette();
    if (dd2) {
        dd2->Release();
        mydebug(" Directdraw2 released\n ");
        dd2 = nullptr;
    }
    if (dd7) {
        dd7->Release();
        mydebug(" Directdraw released\n ");
        dd7 = nullptr;
    }
}

// The window's drawing port and device, taken once after the window is shown
// and kept for code that draws through the desktop's port (none yet).
const Hollin::OffscreenWorld* gWindowPort = nullptr;
void* gWindowDevice = nullptr;

void GetWindowGraphicEnvironment()
{
    Hollin::GetGWorld(&gWindowPort, &gWindowDevice);
    // The clip covers the whole screen, so gScreenWidth and gScreenHeight must be set before this
    // runs.
    const Hollin::DRect screen{0, 0, gScreenWidth, gScreenHeight};
    Hollin::ClipRect(&screen);
}
