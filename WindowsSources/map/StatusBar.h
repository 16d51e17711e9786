// Status bars: tiny 44 x 7 bars drawn under map objects that show a value
// from 0 to 100 in a standard colour or in a country's colour. The unit
// status bar adds the explorer or conquistador icon and, for a fleet with
// armies on board, the unload marker.
//
// Province sprites: unit sprites bound to a province, drawn only where the
// local player knows it and darkened where the player cannot see it now; a
// fading one disappears gradually and then asks its holder to delete it.
#pragma once

#include <cstdint>

#include "map/UnitSprite.h"

class CGXUnit;
class CPalette;

enum StatusBarColor : int32_t { kBarGreen = 0, kBarYellowGreen, kBarYellow, kBarOrange, kBarRed, kBarColors };

class CGXStatusBar : public CSpriteWorld {
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 7;
    static constexpr int kCountries = 340;

    static inline CPalette* _pPalette = nullptr;
    static inline uint8_t DefaultColorIndex[kBarColors] = {};
    static inline uint8_t CountryColorIndex[kCountries] = {};
    // Looks up "statusbar.act" and the nearest indices of the standard and
    // the country colours (after the palettes and countries exist).
    static void InitColors();

    CGXStatusBar();
    virtual bool IsUnitStatusBar() const { return false; }

    void ReDraw(int value, StatusBarColor colour);
    void ReDraw(int value, CGXCountryID country);
    void DrawBar(int value, unsigned char index);
};

class CGXUnitStatusBar : public CGXStatusBar {
public:
    explicit CGXUnitStatusBar(CGXUnit* unit);
    ~CGXUnitStatusBar() override;
    bool IsUnitStatusBar() const override { return true; }
    int Draw(CGXDrawType pass) override;
    // Over the unload marker as last drawn (a fleet with armies on board).
    bool IsOverUnloadBlubb(CPoint p);

    CGXUnit* unit;
    CSpriteWorld* icon;
};

class CProvinceSprite : public CUnitSprite {
public:
    CProvinceSprite() = default;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;
    virtual bool IsStraits() const { return false; }

    int32_t province = 0;
};

class CFadingProvinceSprite : public CProvinceSprite {
public:
    CFadingProvinceSprite(int province, int duration);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;

    int32_t duration;
    int32_t elapsed = 0;
};
