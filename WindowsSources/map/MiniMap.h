// CMiniMap: the small picture of the whole world in the lower left of the
// screen. Block by block it shows the explored picture where the local
// player knows the land and the unexplored picture elsewhere (from the
// unexplored-area grid), carries a white locator box around the part of the
// world the map window shows, and moves the view to a clicked point.
//
// The locator is drawn straight into the 16-bit back buffer after the
// minimap; the pixels under it are kept so that it can be taken away
// without drawing the minimap again.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Rect.h"
#include "graphics/Sprite.h"
#include "foundation/Point.h"

class CBitmap;
class CImage;

class CMiniMap : public CDrawable {
public:
    // Fixed screen position of the top-left corner.
    static constexpr int kLeft = 32;
    static constexpr int kTop = 504;
    // The unexplored-area grid: one value per 32 x 32 block of the world.
    static constexpr int kGridColumns = 592;
    static constexpr int kGridRows = 228;

    // Grid value -> 1 for the explored picture (values 0 to 4), 0 for the
    // unexplored one.
    static unsigned char TerraBool[256];

    // Loads both pictures; the grid is the map's and must outlive the
    // minimap. Pictures that are missing or differ in size leave a minimap
    // of size 0, which draws nothing and takes no click (logged).
    explicit CMiniMap(const unsigned char* grid);
    ~CMiniMap() override;
    CMiniMap(const CMiniMap&) = delete;
    CMiniMap& operator=(const CMiniMap&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;

    void InvalidateMiniMap() { invalid = 1; }
    static CPoint GetPosition() { return CPoint(kLeft, kTop); }
    CPoint WorldToMinimap(int x, int y) const;
    CPoint MinimapToWorld(int x, int y) const;
    // Both ends included.
    bool Within(int x, int y) const;
    // Centres the map view on the world point under a minimap point.
    bool Locate(CPoint* p);

    // Composes the picture from the grid.
    void BltMiniMap();
    // The locator around the view centred on world (x, y) at a zoom level
    // for a map window of the given size.
    void DrawLocator(int x, int y, int zoom, CRect* window);
    void Box(int left, int top, int right, int bottom);
    void EraseBox();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    CImage* GetPicture() const { return picture; }
    bool IsInvalid() const { return invalid != 0; }
    bool HasSavedBox() const { return savedLeft >= 0; }

    int visible = 1;

private:
    float xScale = 0.0f;
    float yScale = 0.0f;
    CImage* picture = nullptr;
    CBitmap* unexplored = nullptr;
    CBitmap* explored = nullptr;
    const unsigned char* grid = nullptr;
    int invalid = 1;
    std::vector<unsigned char> saved;
    // Byte offsets in the back buffer: left and right in a row, top and
    // bottom of rows; savedLeft -1 while nothing is saved.
    int savedLeft = -1;
    int savedRight = 0;
    int savedTop = 0;
    int savedBottom = 0;
    // The back buffer the box was saved from: a new display mode between
    // Box and EraseBox must not send the saved bytes to the wrong place.
    const CImage* savedFrom = nullptr;
    int savedPitch = 0;
    int savedBufferHeight = 0;

    int width = 0;
    int height = 0;
};
