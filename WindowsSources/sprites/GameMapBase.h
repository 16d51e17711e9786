// CGameMapBase: the world map's view, shared class-wide by the map and by
// everything positioned on it. The world is 18944 x 7296 pixels and wraps
// east-west; at zoom level z one screen pixel shows 2^z world pixels and a
// screen block of 32 x 32 pixels shows 32 << z world pixels.
#pragma once

#include <cstdint>

#include "graphics/Rect.h"
#include "foundation/Point.h"

class CImage;

// The colour mode, its flag word and the country it is coloured for.
struct MapModeWords {
    int32_t mode = 0;
    int32_t flags = 0;
    int32_t country = 0;
};

class CGameMapBase {
public:
    static constexpr int kWorldWidth = 18944;
    static constexpr int kWorldHeight = 7296;
    static constexpr int kHalfWorld = 9472;

    virtual ~CGameMapBase() = default;

    static inline int32_t nWorldX = 8816;
    static inline int32_t nWorldY = 2600;
    static inline int32_t nFocusX = 0;
    static inline int32_t nFocusY = 0;
    static inline int32_t nZoomLevel = 0;
    static inline int32_t RotationEnabled = 1;
    static inline CRect ScrollRect{0, 0, 18943, 7295};
    static inline CRect MapWindow{0, 0, 800, 600};
    static inline CRect BoolWindow{0, 0, 800, 600};
    static inline CImage* MapSurface = nullptr;
    static inline MapModeWords MapMode;
    // 1: repaint the whole window at the next frame.
    static inline int32_t InvalidMap = 1;

    // Centres the view (wrapping x or confining to the scroll rectangle) and
    // aligns the window's world position to a block. Answers 1.
    static int SetFocus(int x, int y);
    static int SetFocusRelative(int dx, int dy) { return SetFocus(nFocusX + dx, nFocusY + dy); }
    static void SetZoomLevel(int z) { nZoomLevel = z; }
    static CPoint GetTopLeft() { return CPoint(nWorldX, nWorldY); }
    // Every coordinate rounded down to a multiple of 16.
    static void SetMapWindow(CRect r);
    static void SetScrollWindow(int left, int top, int right, int bottom);
    static void InvalidateMap() { InvalidMap = 1; }
    static int ZoomIn();
    static int ZoomOut();

    static CPoint ScreenToWorld(CPoint s);
    static bool ScreenToWorld(CPoint s, CPoint& w);
    static bool WorldToScreen(CPoint w, CPoint& s);
    static CPoint WorldToScreen(CPoint w);
    // WorldToScreen without applying the focus first, for loops over many
    // points once the focus is applied (applying it again changes nothing).
    static bool WorldToScreenAtFocus(CPoint w, CPoint& s);
    static CPoint WorldToScreenAtFocus(CPoint w);
    static bool WorldToMapSurface(CPoint w, CPoint& m);

    // x wrapped once into 0..18943.
    static int WrapX(int x)
    {
        if (x < 0)
            x += kWorldWidth;
        else if (x >= kWorldWidth)
            x -= kWorldWidth;
        return x;
    }

private:
    // The east-west distance of x from the window's left edge, wrapped once.
    static int DistanceFromLeft(int x);
};
