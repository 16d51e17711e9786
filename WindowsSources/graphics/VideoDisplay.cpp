// The display's side over DirectDraw: display modes, presentation with the
// cursor, the cursor table and the mode list.
#include <algorithm>
#include <cstdlib>

#include "Elements/Logging.h"
#include "foundation/History.h"
#include "graphics/DirectDraw.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"

using namespace Windows;

HX_FILE_LOGGER(displayLog);

CVideo::CVideo(VideoMethod method) { CreateVideo(method); }

// Initialized takes the answer of CreateObject, and SetMode and SetModeFront refuse to work while
// it is 0, so this has to succeed before any mode is set.
int CVideo::CreateVideo(VideoMethod method)
{
    for (auto& c : Cursor)
        c = nullptr;
    Cursors = 0;
    if (method == VIDEO_DIRECTDRAW) {
        delete pDD;
        pDD = new CDirectDraw;
        Initialized = pDD->CreateObject();
    }
    pPalette = CPalette::FindPalette("palette.act");
    return Initialized;
}

// Replaces only the DirectDraw object. Unlike CreateVideo it leaves Initialized, the cursor table
// and the palette alone and hands the result to the caller.
int CVideo::CreateDirectDraw()
{
    delete pDD;
    pDD = new CDirectDraw;
    return pDD->CreateObject();
}

namespace {

// Steps 4 to 7 of setting a mode: the front buffer shows the primary
// surface, and the primary surface's green mask decides the pixel format.
int AttachFrontAndReadFormat(bool front)
{
    CDirectDraw* dd = CVideo::pDD;
    CVideo::pFrontBuffer->SetScreenSurface(dd->primary, &dd->primaryDesc);
    CVideo::FrontClipper = CRect(0, 0, static_cast<int>(dd->primaryDesc.dwWidth),
                                 static_cast<int>(dd->primaryDesc.dwHeight));
    const DDPIXELFORMAT& pf = dd->pixelFormat;
    mydebug("\nRGBFormat = %d ,r=%d g=%d b=%d \n", static_cast<int>(pf.dwRGBBitCount), static_cast<int>(pf.dwRBitMask),
            static_cast<int>(pf.dwGBitMask), static_cast<int>(pf.dwBBitMask));
    // Green alone tells the layouts apart: six bits (0x7E0) in 565, five (0x3E0) in 555. The same
    // mask, which is pure full green, becomes the transparent colour, so the two settings must
    // change together.
    if (pf.dwGBitMask == 0x7E0) {
        CVideo::_RGBFormat = RGB_565;
        // With `front` false every other mask counts as 555 and the function cannot fail; with it
        // true an unknown mask is reported as unsupported.
        CImageBase::Transparent16Bit = 0x7E0;
    } else if (pf.dwGBitMask == 0x3E0 || !front) {
        CVideo::_RGBFormat = RGB_555;
        CImageBase::Transparent16Bit = 0x3E0;
    } else {
        CVideo::_RGBFormat = RGB_UNSUPPORTED;
        return 0;
    }
    return 1;
}

}  // namespace

// Rebuilds both buffers for a new mode; the old back buffer and its picture are lost. The mode is
// set before the new buffers are made, because the windowed front buffer takes its size from
// primaryDesc and the format is read from the new primary surface.
int CVideo::SetMode(int w, int h, int bpp, VideoType type)
{
    if (!Initialized || !pDD)
        return 0;
    delete pBackBuffer;
    pBackBuffer = nullptr;
    delete pFrontBuffer;
    pFrontBuffer = nullptr;
    const bool full = type == VIDEO_FULLSCREEN;
    pDD->SetMode(w, h, bpp, full);
    // The new front buffer owes nothing to a frame shown before the change.
    s_frontBehind = false;
    pBackBuffer = new CImage(w, h, bpp, IMAGE_SYSTEM);
    if (full)
        pFrontBuffer = new CImage(w, h, bpp, IMAGE_SCREEN);
    else
        pFrontBuffer = new CImage(static_cast<int>(pDD->primaryDesc.dwWidth),
                                  static_cast<int>(pDD->primaryDesc.dwHeight), bpp, IMAGE_SCREEN);
    AttachFrontAndReadFormat(false);
    // Follows the format detection, so palettes are recalculated with the new _RGBFormat in place.
    CPalette::RecalcPalettes();
    return 1;
}

// Like SetMode, but the back buffer and its picture survive, and an unsupported pixel format makes
// the answer 0.
int CVideo::SetModeFront(int w, int h, int bpp, VideoType type)
{
    if (!Initialized || !pDD)
        return 0;
    delete pFrontBuffer;
    pFrontBuffer = nullptr;
    const bool full = type == VIDEO_FULLSCREEN;
    pDD->SetMode(w, h, bpp, full);
    s_frontBehind = false;
    if (full)
        pFrontBuffer = new CImage(w, h, bpp, IMAGE_SCREEN);
    else
        pFrontBuffer = new CImage(static_cast<int>(pDD->primaryDesc.dwWidth),
                                  static_cast<int>(pDD->primaryDesc.dwHeight), bpp, IMAGE_SCREEN);
    return AttachFrontAndReadFormat(true);
}

namespace {
// Only the count is reset here; RegisterCursor deletes the old image of each slot as it fills it
// again. Without a hook the count stays 0, and then no cursor passes the range checks before
// drawing.
void RegisterCursorsAgain()
{
    CVideo::Cursors = 0;
    if (gInitCursorsHook) {
        int select = gInitCursorsHook();
        CVideo::CurrentCursor = select;
        gSelectCursor = select;
    }
}
}  // namespace

void CVideo::RestoreFront()
{
    SetModeFront(GetBackBufferWidth(), GetBackBufferHeight(), 16, VIDEO_FULLSCREEN);
    RegisterCursorsAgain();
}

void CVideo::RestoreAll()
{
    if (gCloseFrontEndPageHook)
        gCloseFrontEndPageHook();
    // The sizes are read as arguments, before SetMode deletes the back buffer they come from.
    SetMode(GetBackBufferWidth(), GetBackBufferHeight(), 16, VIDEO_FULLSCREEN);
    RegisterCursorsAgain();
}

void CVideo::Update()
{
    if (!isActive || !pBackBuffer || !pFrontBuffer || !pDD)
        return;
    // The frame is finished: copies still deferred into it are made.
    pBackBuffer->Settle();
    // Reports the end of the present from its destructor, so both ways out of this function are
    // covered. It is created after Settle to keep the deferred copies out of the measured time.
    struct Watched {
        Watched()
        {
            if (PresentWatcher)
                PresentWatcher(true);
        }
        ~Watched()
        {
            if (PresentWatcher)
                PresentWatcher(false);
        }
    } watched;
    FrontClipper = CRect(0, 0, pBackBuffer->width, pBackBuffer->height);
    // Slot 0 is never a selectable cursor; it is handed to the drawing calls beside the chosen
    // one. An index outside 1..Cursors-1 means no cursor.
    CImage* cursor = CurrentCursor >= 1 && CurrentCursor < Cursors ? Cursor[CurrentCursor] : nullptr;
    // A whole frame goes to the screen from the back buffer itself; the
    // front surface is brought level only when a part of the screen is
    // updated on its own (below).
    if (const int shown = pDD->PresentBackBuffer(pBackBuffer, cursor, Cursor[0])) {
        // An answer of 2 means the cursor was drawn with the frame; its index is kept so that a
        // later partial update can put it into the front surface.
        s_frontBehind = true;
        s_frontBehindCursor = shown == 2 ? CurrentCursor : 0;
        return;
    }
    // PresentBackBuffer answered 0, so the frame goes through the front surface, which is then
    // level with the screen.
    s_frontBehind = false;
    pBackBuffer->Draw(0, 0, &FrontClipper, pFrontBuffer, nullptr);
    if (cursor)
        pDD->BlitCursor(cursor, Cursor[0], true);
    pDD->Flip();
}

// Copies one part of the back buffer to the same place in the front buffer and flips. The first
// partial update after a directly presented frame also pays for a full copy, since the rest of the
// front surface would otherwise show an older frame.
void CVideo::Update(CRect* rect)
{
    if (!isActive || !rect || !pBackBuffer || !pFrontBuffer || !pDD)
        return;
    FrontClipper = CRect(0, 0, pBackBuffer->width, pBackBuffer->height);
    if (s_frontBehind) {
        // The front surface as the last whole frame left it: the back buffer
        // with the cursor where that frame drew it.
        s_frontBehind = false;
        pBackBuffer->Draw(0, 0, &FrontClipper, pFrontBuffer, nullptr);
        // Checked against the table again, as cursors may have been removed or registered anew
        // since that frame.
        const int cursor = s_frontBehindCursor;
        if (cursor >= 1 && cursor < Cursors && Cursor[cursor])
            pDD->BlitCursorAtLastPlace(Cursor[cursor], Cursor[0]);
    }
    CRect r = *rect;
    pBackBuffer->Draw(r.left, r.top, r, &r, pFrontBuffer, nullptr);
    pDD->Flip();
}

// With all 16 cursor slots in use the assertion is reported and the cursor
// refused (answer 0): the table never grows past its 17 slots.
int CVideo::RegisterCursor(const char* file)
{
    // At a count of 16 the last slot is still free: it is filled and the count becomes 17. The
    // next call is refused.
    if (Cursors > 16) {
        HX_assert_failed("Cursors < MAX_CURSORS", __FILE__, __LINE__);
        return 0;
    }
    delete Cursor[Cursors];
    Cursor[Cursors] = nullptr;
    // The first file is loaded twice, into slots 0 and 1, and gets index 1; the second file gets
    // 2. Index 0 is therefore never given to a cursor and can stand for refusal.
    if (Cursors == 0) {
        delete Cursor[0];
        Cursor[0] = new CImage(file, IMAGE_VIDEO, false);
        Cursors = 1;
        delete Cursor[1];
        Cursor[1] = nullptr;
    }
    Cursor[Cursors] = new CImage(file, IMAGE_VIDEO, false);
    if (pDD && Cursor[Cursors]->surface)
        pDD->SetColorKey(Cursor[Cursors]->surface);
    return Cursors++;
}

// CurrentCursor keeps its value, but with the count at 0 it fails the range checks until cursors
// are registered again.
void CVideo::RemoveCursors()
{
    if (Cursors > 16)
        HX_assert_failed("Cursors < MAX_CURSORS", __FILE__, __LINE__);
    for (auto& c : Cursor) {
        delete c;
        c = nullptr;
    }
    Cursors = 0;
}

// The arguments are ignored: the current cursor is drawn without a position being passed on.
void CVideo::DrawCursor(int, int, bool)
{
    if (pDD && CurrentCursor >= 1 && CurrentCursor < Cursors)
        pDD->BlitCursor(Cursor[CurrentCursor], Cursor[0], true);
}

namespace {
// Orders by depth, then by area, so at equal depth 640x480 (307200) comes before 800x600 (480000).
// The products are 64-bit to rule out overflow.
bool ModeLess(const ModeStruct& a, const ModeStruct& b)
{
    if (a.bpp != b.bpp)
        return a.bpp < b.bpp;
    return static_cast<int64_t>(a.width) * a.height < static_cast<int64_t>(b.width) * b.height;
}
}  // namespace

void CVideo::QueryVideoModes(int depth)
{
    if (!pDD)
        return;
    // At least one record is allocated, so VideoModes is not null after a query even when no mode
    // is reported.
    const int capacity = pDD->GetModeCount() > 0 ? pDD->GetModeCount() : 1;
    delete[] VideoModes;
    VideoModes = new ModeStruct[capacity]();
    if (depth == 0) {
        int n = pDD->GetVideoModes(VideoModes);
        if (NumOfModes > n)
            NumOfModes = n;  // never sort records that were not filled
    } else {
        NumOfModes = pDD->GetVideoModes(VideoModes, depth);
    }
    if (NumOfModes > capacity)
        NumOfModes = capacity;
    // Stable, so modes of equal depth and area keep the order in which they were listed.
    std::stable_sort(VideoModes, VideoModes + (NumOfModes > 0 ? NumOfModes : 0), ModeLess);
}

// Queries again only when the depth changes or no list exists. The caller's index is pulled into
// range in place: with 5 modes, 9 becomes 4. The record belongs to the list and is gone after the
// next query or ShutDown.
ModeStruct* CVideo::VideoModeList(int* index, int depth)
{
    if (depth != s_lastModeDepth || !VideoModes) {
        QueryVideoModes(depth);
        s_lastModeDepth = depth;
    }
    if (!VideoModes || NumOfModes <= 0 || !index)
        return nullptr;
    if (*index < 0)
        *index = 0;
    if (*index > NumOfModes - 1)
        *index = NumOfModes - 1;
    return &VideoModes[*index];
}

void CVideo::WaitForVerticalBlank()
{
    if (pDD)
        pDD->WaitForRetrace();
}

// Images are deleted while the DirectDraw object still exists, and that object goes last. Pointers
// and counts are reset, so a second call finds nothing to do, and s_lastModeDepth of -1 forces a
// fresh mode query.
void CVideo::ShutDown()
{
    delete[] VideoModes;
    VideoModes = nullptr;
    NumOfModes = 0;
    s_lastModeDepth = -1;
    s_frontBehind = false;
    s_frontBehindCursor = 0;
    delete pBackBuffer;
    pBackBuffer = nullptr;
    delete pFrontBuffer;
    pFrontBuffer = nullptr;
    for (auto& c : Cursor) {
        delete c;
        c = nullptr;
    }
    Cursors = 0;
    if (pDD) {
        pDD->ShutDown();
        delete pDD;
        pDD = nullptr;
    }
    Initialized = 0;
}
