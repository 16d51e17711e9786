// CDirectDraw: the thin layer between the display and the pictures on one
// side and the platform's DirectDraw 7 objects on the other. It creates the
// DirectDraw object, sets the cooperative level and the display mode, makes
// the primary surface and reads its pixel format, makes off-screen surfaces,
// locks them, sets colour keys, draws the mouse cursor onto the primary
// surface and presents the frame. Every failing call is reported through
// CDirectX::ReportError.
#pragma once

#include <cstdint>

#include "DirectXCompat/core/ddraw.h"
#include "graphics/Rect.h"
#include "graphics/Video.h"

class CImage;

class CDirectX {
public:
    virtual ~CDirectX() = default;
    // Writes "\nError Reported in %s (%d) " and the text of the result code
    // ("DirectX: Unknown Error (%d) " for one the table does not hold) to the
    // debug trace.
    static void ReportError(const char* file, int line, long result);
};

// The text of a result code, or null when the table does not hold it.
const char* DirectXErrorText(long result);

// The game's main window, given to the cooperative level.
extern Windows::HWND MainWindowsHwnd;

class CDirectDraw : public CDirectX {
public:
    // A lock that keeps failing is given up after this many attempts.
    static constexpr int kLockAttempts = 26;

    CDirectDraw() = default;
    ~CDirectDraw() override;

    int CreateObject();
    int SetLevel(bool fullScreen);
    int SetMode(int width, int height, int bpp, bool fullScreen);
    int CreatePrimarySurface();
    void DeletePrimarySurface();
    int LockPrimarySurface();
    int UnlockPrimarySurface();
    Windows::IDirectDrawSurface7* CreateSurface1(Windows::DDSURFACEDESC2* desc);
    unsigned char* LockSurface(Windows::IDirectDrawSurface7* surface, long* pitch = nullptr);
    int UnlockSurface(Windows::IDirectDrawSurface7* surface);
    int SetColorKey(Windows::IDirectDrawSurface7* surface);
    void BlitCursor(CImage* cursor, CImage* save, bool toPrimary);
    int Flip();
    // Presents the back buffer straight from its memory, with the cursor
    // drawn over the primary surface's copy of the pixels under it (when a
    // cursor is given): the primary surface holds the frame only there.
    // 2 when it drew the cursor, 1 when not (none given, or the first frame
    // of a primary surface); 0, with nothing presented, where the display
    // cannot take the back buffer so (it differs from the primary surface in
    // size or format).
    int PresentBackBuffer(CImage* back, CImage* cursor, CImage* save);
    // Draws the cursor again where the last frame had it (the pixels under
    // it as the primary surface holds them now).
    void BlitCursorAtLastPlace(CImage* cursor, CImage* save);
    int WaitForRetrace();
    int Blit(int x, int y, Windows::IDirectDrawSurface7* surface, CRect* rect);
    int GetNumOfVideoModes();
    int GetVideoModes(ModeStruct* list);
    int GetVideoModes(ModeStruct* list, int depth);
    int CreatePalette();
    int ChangePalette(Windows::PALETTEENTRY* entries);
    int SetPalette();
    int LoadPalette(Windows::PALETTEENTRY* entries, const char* file);
    void ReleasePalette();
    void ShutDown();

    int GetModeCount() const { return modeCount; }

private:
    bool CanDrawCursor(CImage* cursor, CImage* save) const;
    Windows::RECT CursorPlaceNow(CImage* cursor) const;
    // Saves the primary surface's pixels under `under` into `save` and draws
    // the cursor there, keyed.
    void DrawCursorAt(CImage* cursor, CImage* save, Windows::RECT under);

public:

    int height = 0;
    int width = 0;
    int bitDepth = 0;
    Windows::IDirectDrawSurface7* primary = nullptr;
    Windows::IDirectDraw7* dd7 = nullptr;
    Windows::HWND window = nullptr;
    Windows::IDirectDraw7* dd2 = nullptr;
    Windows::DDSURFACEDESC2 primaryDesc{};
    Windows::DDSURFACEDESC2 backDesc{};
    Windows::IDirectDrawPalette* palette = nullptr;
    Windows::PALETTEENTRY paletteEntries[256]{};
    Windows::DDPIXELFORMAT pixelFormat{};
    int systemMemoryBytes = 0;
    int videoMemoryBytes = 0;
    int modeCount = 0;
    Windows::DDSURFACEDESC2* modes = nullptr;
    int cursorDrawn = 1;

    // Where BlitCursor takes the mouse position from (GetCursorPos unless a
    // test sets its own).
    static inline Windows::BOOL (*CursorPosSource)(Windows::POINT*) = nullptr;

    // Where the last cursor went (x, y and the rectangle of the cursor
    // picture that was drawn).
    static inline int lastCursorX = 0;
    static inline int lastCursorY = 0;
    static inline CRect lastCursorRect;
};

// Takes the window's drawing port and device and clips drawing through the
// port to the screen size of the settings.
void GetWindowGraphicEnvironment();
