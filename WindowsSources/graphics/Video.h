// CVideo: the display. It owns the back buffer every part of the game draws
// into, the front buffer that stands for the screen, the screen's 16-bit pixel
// format, the display palette and the mouse cursors, and presents each
// finished frame with the cursor on top.
//
// All of its state is class-wide, so every drawing class derives from CVideo
// only to reach it (CImageBase, CFont, CDrawable). The one display object is
// gpVideo.
#pragma once

#include <cstdint>

#include "graphics/Rect.h"

class CImage;
class CPalette;
class CDirectDraw;

enum VideoMethod { VIDEO_DIRECTDRAW = 0 };
// 0: full screen (the display mode is switched); anything else: windowed.
enum VideoType { VIDEO_FULLSCREEN = 0, VIDEO_WINDOWED = 1 };

// The screen's pixel layouts (CVideo::_RGBFormat).
enum { RGB_565 = 0, RGB_555 = 1, RGB_UNSUPPORTED = 2 };

struct ModeStruct {
    int32_t width;
    int32_t height;
    int32_t bpp;
};

class CVideo {
public:
    static constexpr int MAX_CURSORS = 17;

    CVideo() = default;
    explicit CVideo(VideoMethod method);
    virtual ~CVideo() = default;

    int CreateVideo(VideoMethod method);
    int CreateDirectDraw();

    int SetMode(int width, int height, int bpp, VideoType type);
    int SetMode(ModeStruct* mode, VideoType type) { return SetMode(mode->width, mode->height, mode->bpp, type); }
    int SetModeFront(int width, int height, int bpp, VideoType type);
    void RestoreFront();
    void RestoreAll();

    void Update();
    void Update(CRect* rect);

    static int GetBackBufferWidth();
    static int GetBackBufferHeight();
    static int GetBackBufferPitch();
    static int GetBackBufferBitDepth();
    static int GetBackBufferByteDepth();
    static int GetBackBufferMemSize();

    // A 16-bit pixel of the screen's format; components above 255 count as
    // 255. 0 while the format is unsupported.
    static unsigned short TrueToHigh(int r, int g, int b);

    static void SetPalette(const char* name);
    static void SetWindowRect(CRect* rect);

    int RegisterCursor(const char* file);
    void SetCursor(int index) { CurrentCursor = index; }
    void RemoveCursors();
    void DrawCursor(int x, int y, bool toScreen);

    // Writes the back buffer as a new "ScreenSave%d.bmp" in the user folder
    // (inside the mod's folder there when a mod is set), through the file
    // writer of the graphics hooks. 1 on success; 0 for an unsupported pixel
    // format or when the file could not be written (no writer installed).
    int SaveScreen(const char* unused = nullptr);

    void QueryVideoModes(int depth);
    ModeStruct* VideoModeList(int* index, int depth);
    void WaitForVerticalBlank();
    void ShutDown();
    void TickleQuickTime() {}

    // Class-wide state.
    static inline CDirectDraw* pDD = nullptr;
    static inline int Initialized = 0;
    static inline CImage* pBackBuffer = nullptr;
    static inline CImage* pFrontBuffer = nullptr;
    static inline int _RGBFormat = RGB_565;
    static inline CRect FrontClipper;
    static inline CPalette* pPalette = nullptr;
    static inline CImage* Cursor[MAX_CURSORS] = {};
    static inline int Cursors = 0;
    static inline int CurrentCursor = 0;
    static inline ModeStruct* VideoModes = nullptr;
    static inline int NumOfModes = 0;
    static inline int vtType = 0;

    // The application is in front: frames are presented only then (kept by
    // the window procedure from the activation message).
    static inline bool isActive = true;

    // Told, when set, as a whole frame's present begins (true) and ends
    // (false), after the frame's deferred copies are made: the frame
    // benchmarks take the frame's own time less its present from it, in the
    // same frames.
    static inline void (*PresentWatcher)(bool begins) = nullptr;

private:
    static inline int s_lastModeDepth = -1;
    // The last whole frame went to the screen from the back buffer, so the
    // front surface does not hold it; the cursor that frame drew (0: none).
    static inline bool s_frontBehind = false;
    static inline int s_frontBehindCursor = 0;
};

extern CVideo* gpVideo;

// Which cursor is the "select" one after the interface registered its
// cursors again.
extern int gSelectCursor;

// The interface root's cursor registration (CInterface::InitCursors); the
// interface fills it in. RestoreFront and RestoreAll call it after emptying
// the cursor table; it answers the index of the "select" cursor.
extern int (*gInitCursorsHook)();
// Closes the current front-end page before a screen-size change (RestoreAll).
extern void (*gCloseFrontEndPageHook)();
