/*
 * Keeps the map view's position and converts points between screen, map surface and world.
 * SetFocus is the hub: it stores the confined focus and derives the aligned nWorldX and nWorldY
 * that the conversions read. Some conversions apply it again first; WorldToScreenAtFocus and the
 * two-argument ScreenToWorld take the position as it stands, so the focus must be current before
 * they run.
 */
#include "sprites/GameMapBase.h"

#include <algorithm>

#include "graphics/Video.h"

int CGameMapBase::SetFocus(int fx, int fy)
{
    const int z = nZoomLevel;
    const int hw = ((MapWindow.right - MapWindow.left) >> 1) << z;
    const int hh = ((MapWindow.bottom - MapWindow.top) >> 1) << z;
    if (RotationEnabled) {
        fx = WrapX(fx);
        fy = std::min(std::max(fy, ScrollRect.top), ScrollRect.bottom);
    } else {
        // The half window keeps the view inside the scroll rectangle. If the rectangle is smaller
        // than the window, the right or bottom limit wins, because it is applied last.
        fx = std::min(std::max(fx, ScrollRect.left + hw), ScrollRect.right - hw);
        fy = std::min(std::max(fy, ScrollRect.top + hh), ScrollRect.bottom - hh);
    }
    nFocusX = fx;
    nFocusY = fy;
    // The negative mask rounds down to a whole block, below zero too: at zoom 0 a top of -300
    // becomes -320. The focus itself stays unrounded, so applying it again gives the same
    // position.
    const int mask = -32 * (1 << z);
    nWorldX = WrapX(fx - hw) & mask;
    nWorldY = (fy - hh) & mask;
    return 1;
}

void CGameMapBase::SetMapWindow(CRect r)
{
    r.left &= ~15;
    r.top &= ~15;
    r.right &= ~15;
    r.bottom &= ~15;
    MapWindow = r;
    BoolWindow = r;
}

void CGameMapBase::SetScrollWindow(int left, int top, int right, int bottom)
{
    if (left == -1 || top == -1 || right == -1 || bottom == -1) {
        ScrollRect = CRect(0, 0, 18943, 7295);
        RotationEnabled = 1;
    } else {
        ScrollRect = CRect(std::max(left, 0), std::max(top, 0), std::min(right, 18943), std::min(bottom, 7295));
        RotationEnabled = 0;
        // The centre below must come from the clipped limits: a right of 20000 counts as 18943.
        left = ScrollRect.left;
        top = ScrollRect.top;
        right = ScrollRect.right;
        bottom = ScrollRect.bottom;
    }
    SetFocus((left + right) / 2, (top + bottom) / 2);
}

int CGameMapBase::ZoomIn()
{
    if (nZoomLevel <= 0)
        return 0;
    --nZoomLevel;
    InvalidMap = 1;
    SetFocusRelative(0, 0);
    return 1;
}

int CGameMapBase::ZoomOut()
{
    // Level 2 is the furthest out. A scroll rectangle that would shrink to the window's width or
    // less also refuses: 1600 wide against a window of 800 stays at level 0.
    if (nZoomLevel > 1 || ((ScrollRect.right - ScrollRect.left) >> (nZoomLevel + 1)) <= MapWindow.Width())
        return 0;
    ++nZoomLevel;
    InvalidMap = 1;
    SetFocusRelative(0, 0);
    return 1;
}

CPoint CGameMapBase::ScreenToWorld(CPoint s)
{
    SetFocus(nFocusX, nFocusY);
    int x = WrapX(((s.x - MapWindow.left) << nZoomLevel) + nWorldX);
    int y = ((s.y - MapWindow.top) << nZoomLevel) + nWorldY;
    return CPoint(std::min(std::max(x, 0), kWorldWidth), std::min(std::max(y, 0), kWorldHeight));
}

bool CGameMapBase::ScreenToWorld(CPoint s, CPoint& w)
{
    w.x = WrapX(((s.x - MapWindow.left) << nZoomLevel) + nWorldX);
    w.y = ((s.y - MapWindow.top) << nZoomLevel) + nWorldY;
    return w.x >= 0 && w.x < kWorldWidth && w.y >= 0 && w.y < kWorldHeight;
}

int CGameMapBase::DistanceFromLeft(int x)
{
    if (x < 0)
        x += kWorldWidth;
    int d = x - nWorldX;
    // With the window's left edge at 18816, x = 100 gives -18716, which becomes 228, just past the
    // seam.
    if (d < -kHalfWorld)
        d += kWorldWidth;
    return d;
}

bool CGameMapBase::WorldToScreen(CPoint w, CPoint& s)
{
    SetFocus(nFocusX, nFocusY);
    return WorldToScreenAtFocus(w, s);
}

CPoint CGameMapBase::WorldToScreen(CPoint w)
{
    SetFocus(nFocusX, nFocusY);
    return WorldToScreenAtFocus(w);
}

bool CGameMapBase::WorldToScreenAtFocus(CPoint w, CPoint& s)
{
    s.x = (DistanceFromLeft(w.x) >> nZoomLevel) + MapWindow.left;
    s.y = ((w.y - nWorldY) >> nZoomLevel) + MapWindow.top;
    // The point is filled in even when the answer is false, and the test is against the whole back
    // buffer, not the map window.
    return s.x >= 0 && s.x < CVideo::GetBackBufferWidth() && s.y >= 0 && s.y < CVideo::GetBackBufferHeight();
}

CPoint CGameMapBase::WorldToScreenAtFocus(CPoint w)
{
    CPoint s;
    WorldToScreenAtFocus(w, s);
    return CPoint(std::min(std::max(s.x, 0), kWorldWidth), std::min(std::max(s.y, 0), kWorldHeight));
}

bool CGameMapBase::WorldToMapSurface(CPoint w, CPoint& m)
{
    SetFocus(nFocusX, nFocusY);
    m.x = DistanceFromLeft(w.x) >> nZoomLevel;
    m.y = (w.y - nWorldY) >> nZoomLevel;
    return m.x >= 0 && m.x < MapWindow.Width() && m.y >= 0 && m.y < MapWindow.Height();
}
