// Movement arrows: a moving army or fleet shows its path as a shaded band
// through the stops it will pass, red ahead and green over the part of the
// current leg already travelled, ending in a point, with direction pointers
// at the intermediate stops. Shown, the band grows one sample per animation
// tick; each arrival drops the first stop and rebuilds the curve. Legs
// between two provinces the owner does not know are left out.
#pragma once

#include <cstdint>

#include <vector>
#include "sprites/SpriteWorld.h"

class CUnitPictureFacts;
class CPalette;

struct CGXArrowPoint {
    int x = 0, y = 0;
    int pointerFrame = 0;
    int known = 0;
    float tangentX = 0.0f, tangentY = 0.0f;

    // The pointer frame of a leg leaving in direction (dx, dy): eight
    // sectors, 0 north clockwise to 7 north-west.
    void CalcPointerFrame(float dx, float dy);
};

// The holder of the hint arrows' palette "arrows.act".
class CGXArrow {
public:
    static inline CPalette* _pPalette = nullptr;
};

class CGXArrow2 : public CDrawable {
public:
    static constexpr int kSamplesPerLeg = 16;
    static constexpr int kPriority = 350;

    struct Sample {
        int ax, ay, bx, by, mx, my;  // edge A, edge B and centre M, world pixels
    };

    static inline CSprite* _pPointer = nullptr;
    static inline unsigned short _ColorTable[256] = {};   // red ramp
    static inline unsigned short _ColorTable2[256] = {};  // green ramp
    // Creates the pointer sprite and the colour ramps in the display's
    // format; Shutdown deletes the pointer.
    static void Startup();
    static void Shutdown();

    explicit CGXArrow2(CUnitPictureFacts* unit);
    ~CGXArrow2() override;
    CGXArrow2(const CGXArrow2&) = delete;
    CGXArrow2& operator=(const CGXArrow2&) = delete;

    void AddPoint(const CPoint& p, bool known);
    void Calc();
    void Show(bool restart);
    void Hide();
    void Clear();
    void RemoveFirstPoint();
    bool IsEmpty() const { return points.empty(); }
    int GetNumPoints() const { return static_cast<int>(points.size()); }

    int Update(CGXEvent* event) override;
    void FastForward(int ticks);
    int Draw(CGXDrawType pass) override;
    void DrawArrow(const CPoint& offset);
    void DrawPointers(CGXDrawType pass);

    std::vector<CGXArrowPoint> points;
    Sample* samples = nullptr;
    int sampleCount = 0;
    int drawn = 0;
    int progress = 0;
    int legs = 0;
    int shown = 0;
    CUnitPictureFacts* unit;
};

// Points the game's arrow start-up and clean-up hooks at CGXArrow2 (for the
// program life cycle to call with the other hook installers).
void InstallArrowGameHooks();
