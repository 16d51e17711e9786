// ======================================================================
// STAND-INS: headless map sprites.
//
// The world model places and configures map pictures; nothing is drawn or
// loaded here. Each object only records what it was told so tests can see
// it. The map sprites replace this file class by class under the same
// names.
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/DisplayList.h"
#include "world/ObjectList.h"

class CGXEvent;

// The pictures, the back buffer, fonts, palettes and the drawable base are
// the 2D graphics' own, the display list the interface's; the sprites of
// the map below stay headless until their issue.
// A map picture: the bitmap's name and the settings it was given.
class CSpriteWorld : public CDrawable {
public:
    CSpriteWorld() = default;
    explicit CSpriteWorld(const char* bitmap);
    void SetBitmap(const char* bitmap);
    int Draw(CGXDrawType) override
    {
        ++nDraws;
        return 0;
    }
    virtual void MoveTo(int x, int y)
    {
        posX = x;
        posY = y;
    }
    void SetTotalFrames(int n) { totalFrames = n; }
    void SetFrame(int f) { frame = f; }
    void MakeStatic() { isStatic = 1; }
    void SetLocalPalette(CPalette* p) { palette = p; }
    void SetDestinationImage(CImage* image) { destination = image; }
    void SetClippingArea(int left, int top, int right, int bottom)
    {
        clip[0] = left;
        clip[1] = top;
        clip[2] = right;
        clip[3] = bottom;
    }
    const char* GetBitmap() const { return bitmap; }
    int32_t nDraws = 0;
    // Headless hit test: a 16-pixel square around the position.
    bool Within(int x, int y) const { return x >= posX - 8 && x < posX + 8 && y >= posY - 8 && y < posY + 8; }

    char bitmap[128] = {};
    int32_t posX = 0, posY = 0;
    int32_t totalFrames = 1;
    int32_t frame = 0;
    int32_t isStatic = 0;
    int32_t hidden = 0;
    int32_t light = 15;
    int32_t frameCounter = 0;
    int32_t frameDelay = 0;
    int32_t animationFinished = 0;
    int32_t drawMode = 0;
    int32_t wholeRectHit = 0;  // hit tests by the whole rectangle
    CPalette* palette = nullptr;
    CImage* destination = nullptr;
    int32_t clip[4] = {};
};

// A picture chosen by nationality, sprite type, action, direction and level.
class CUnitSprite : public CSpriteWorld {
public:
    CUnitSprite() = default;
    void SetAll(int nationality, int type, int action, int direction, int level)
    {
        this->nationality = nationality;
        this->type = type;
        this->action = action;
        this->direction = direction;
        this->level = level;
    }
    void SetNationality(int n) { nationality = n; }
    void SetType(int t) { type = t; }
    void SetAction(int a) { action = a; }
    void SetLevel(int l) { level = l; }
    void SetDirection(int d) { direction = d; }
    // Places the picture at the province's centre point.
    void SetPosition(int province);
    // The direction (0 to 7, clockwise from north) from one point to another.
    static int GetDirection(int ax, int ay, int bx, int by);
    virtual int Update(CGXEvent*) override { return 0; }

    // Frees the loaded sprite prototypes (none are loaded headless).
    static void ShutDown() { ++s_nShutDown; }
    static inline int s_nShutDown = 0;

    int32_t nationality = 0;
    int32_t type = 0;
    int32_t action = 28;
    int32_t direction = 10;
    int32_t level = 0;
};

// A unit sprite bound to a province.
class CProvinceSprite : public CUnitSprite {
public:
    CProvinceSprite() = default;
    virtual bool IsStraits() const { return false; }
    int32_t province = 0;
};

// The bar of a siege's progress: the last percentage and colour (0 green,
// 1 yellow-green, 2 yellow, 3 orange, 4 red) it was redrawn with.
class CGXStatusBar : public CSpriteWorld {
public:
    void ReDraw(int percent, int colour)
    {
        this->percent = percent;
        this->colour = colour;
        ++nReDraws;
    }
    int32_t percent = 0;
    int32_t colour = 0;
    int32_t nReDraws = 0;
};

// A landscape picture: "GFX/Map/Landscape/<Kind><variant>.bmp".
class CTerrainSprite : public CSpriteWorld {
public:
    // Terrains 0 to 5 pick a picture; other terrains none.
    void SetType(int terrain, int variant);
    using CSpriteWorld::Draw;
    void Draw(bool winter) { ++nDraws; }
    int32_t terrain = -1;
    int32_t variant = 0;
};

