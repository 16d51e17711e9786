// Status bars: tiny 44 x 7 bars drawn under map objects that show a value
// from 0 to 100 in a standard colour or in a country's colour. The unit
// status bar adds the explorer or conquistador icon and, for a fleet with
// armies on board, the unload marker.
#pragma once

#include <cstdint>

#include "sprites/UnitSprite.h"

class CUnitPictureFacts;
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
    // The colour (0xRRGGBBxx) of a country slot for InitColors: the country
    // table's colour, installed by the program's assembly. Unset, or
    // answering 0, every country bar takes the palette's black.
    static inline uint32_t (*CountryColor)(int id) = nullptr;

    CGXStatusBar();
    virtual bool IsUnitStatusBar() const { return false; }

    void ReDraw(int value, StatusBarColor colour);
    void ReDraw(int value, CGXCountryID country);
    void DrawBar(int value, unsigned char index);

private:
    // What the picture shows since the last drawing (length, colour, and the
    // picture drawn on): a unit's bar is redrawn at every change of morale
    // or strength, and most changes leave the same pixels.
    const void* drawnOn = nullptr;
    int drawnLength = -1;
    int drawnIndex = -1;
};

class CGXUnitStatusBar : public CGXStatusBar {
public:
    explicit CGXUnitStatusBar(CUnitPictureFacts* unit);
    ~CGXUnitStatusBar() override;
    bool IsUnitStatusBar() const override { return true; }
    int Draw(CGXDrawType pass) override;
    // Over the unload marker as last drawn (a fleet with armies on board).
    bool IsOverUnloadBlubb(CPoint p);

    CUnitPictureFacts* unit;
    CSpriteWorld* icon;
};
