// CScoreBar: a bar filled from the left to a percentage as a ramp from black
// to its colour, in a sunken two-tone border, with a number on it.
// CLoadingBar: the progress bar and text over the bottom 250 rows of the
// screen during start-up and loading, presented at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Rect.h"
#include "graphics/Sprite.h"

class CImage;

class CScoreBar : public CDrawable {
public:
    CScoreBar(unsigned int enable, unsigned int width, int red, int green, int blue);

    int Update(CGXEvent*) override { return 0; }
    int Draw(CGXDrawType type) override;
    void DrawBorder();

    CImage* destination = nullptr;
    uint32_t enable = 0;
    uint32_t width = 0;
    int32_t percent = 0;
    int32_t value = 0;
    int32_t red = 0, green = 0, blue = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 15;
    int32_t border = 1;
    int32_t printValue = 1;
    uint16_t dark = 0;
    uint16_t light = 0;
};

class CLoadingBar : public CDrawable {
public:
    static constexpr int kArea = 250;

    explicit CLoadingBar(int steps);
    ~CLoadingBar() override;
    CLoadingBar(const CLoadingBar&) = delete;
    CLoadingBar& operator=(const CLoadingBar&) = delete;

    void InitUndo();
    void SetText(const char* text);
    int Draw(CGXDrawType type) override;
    void DrawUndo();

    std::vector<uint16_t> background;
    bool hasText = false;
    std::string text;
    int32_t steps = 0;
    int32_t percent = 0;
    int32_t top = 0;
    int32_t areaHeight = kArea;
    int32_t showText = 1;
    CScoreBar* bar = nullptr;
    // The rectangle last presented.
    CRect presented;
};

// Fills the game's loading-bar hooks with a CLoadingBar that lives from
// create to destroy; each step sets the percentage and the localised text
// of its key and draws.
void InstallLoadingBarHooks();
// The bar the hooks made (none outside a load).
CLoadingBar* CurrentLoadingBar();
