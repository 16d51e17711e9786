// CWindow: the floating window. It owns a 16-bit picture of its size whose
// frame is tiled from a shared set of nine pieces; subclasses draw their
// contents into the same picture and keep child drawables in a list. Each
// frame the interface root clears the span buffer and draws the windows
// front to back: a window copies its picture only where no window in front
// of it has drawn, and claims those spans, so every back-buffer pixel is
// written at most once and the spans left show where no window lies.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "foundation/Point.h"

class CImage;

// The nine frame pieces of one tile size.
class CWindowsTiles {
public:
    enum Piece { Bottom, BottomLeft, BottomRight, Centre, Left, Right, Top, TopLeft, TopRight, Count };
    explicit CWindowsTiles(int size);
    ~CWindowsTiles();
    CWindowsTiles(const CWindowsTiles&) = delete;
    CWindowsTiles& operator=(const CWindowsTiles&) = delete;

    CSprite* pieces[Count] = {};
    int size;
};

extern CWindowsTiles* gpWindowsTiles16;
extern CWindowsTiles* gpWindowsTiles8;

// The free spans of one back-buffer row, in bytes (2 per pixel): start
// inclusive, end exclusive, sorted and disjoint.
struct CSpan {
    int32_t start;
    int32_t end;
};

class CSBuffer {
public:
    // One free span over pixels 0 to W - 2 of a row W pixels wide.
    void Clear();
    // The same, the row's free span ending at byte `end`.
    void Clear(int end);
    std::vector<CSpan> spans;
};

class CWindow : public CDrawable {
public:
    CWindow();
    CWindow(CPoint* pos, CPoint size, int tileSize);
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    virtual void Redraw();
    virtual char* GetWindowInstantRollover(CPoint& point) { return nullptr; }
    virtual char* GetWindowDelayedRollover(CPoint& point) { return nullptr; }

    void Init(CPoint* pos, CPoint size, int tileSize);
    void SetWithinScreen();
    bool isWithin(int px, int py) const;

    CSpriteList* children = nullptr;
    CImage* picture = nullptr;
    CWindowsTiles* tiles = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dragging = 0;
    int32_t tileSize = 16;
    int32_t grabX = 0;
    int32_t grabY = 0;
    // Another object keeps a pointer to this window and closes it itself:
    // close-all leaves it alone.
    int32_t held = 0;

    // Class-wide state.
    static inline CPoint _CenterPos{200, 100};
    static inline CWindow* _pLastWindow = nullptr;
    static std::vector<CSBuffer> _SBuffer;

    static void InitClass();
    static void ShutdownClass();
    // Every row of the back buffer back to one free span; the buffer has one
    // row per back-buffer row.
    static void ClearSBuffer();
    // True when the pixel lies in no free span of its row (the hit test of
    // the interface root); false off the back buffer.
    static bool IsCovered(int px, int py);
};
