// CFEFire: a flame for the front end. A field of heat values, as wide as
// the back buffer and 101 rows high, rises and cools each step, is fed at
// its bottom by random sparks and by the stripe picture, and is drawn as a
// ramp from black through red to yellow over the top of the screen, two
// screen rows for each heat row. No page makes one yet. Its sparks draw
// from the interface generator.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Sprite.h"

class CImage;

class CFEFire : public CDrawable {
public:
    static constexpr int kRows = 101;
    static constexpr int kDrawnRows = 99;

    CFEFire();
    ~CFEFire() override;
    CFEFire(const CFEFire&) = delete;
    CFEFire& operator=(const CFEFire&) = delete;

    // One step of the flame, whatever the event.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    int Width() const { return m_nWidth; }
    uint16_t Heat(int row, int x) const { return m_heat[static_cast<size_t>(row) * m_nWidth + x]; }
    uint16_t Colour(int heat) const { return m_colours[heat > 255 ? 255 : heat]; }

private:
    void Draw565();
    void Draw555();
    void DrawRows();

    int m_nWidth = 0;
    std::vector<uint16_t> m_heat;
    uint16_t m_colours[256] = {};
    CImage* m_pStripe = nullptr;
};
