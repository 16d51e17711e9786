// The credits page (page 12, from the main menu's credits button) and the
// movie page (page 11, which no page leads to). Both hold the display at
// 640 x 480 while they are shown and give 800 x 600 back.
//
// The credits scroll the lines of "DB/credits.txt" upwards, one pixel a
// frame, between two bars, without end (one blank row between the last
// line and the first), until a key or the left button is released.
//
// "DB/credits.txt", read line by line (at most 254 characters a line):
//   "-END"          ends the credits
//   '-' ...         a comment
//   '#' d ...       the rest is a line in font d (0 to 8); a rest beginning
//                   with '-' adds nothing and keeps font d for the next line
//   anything else   a line in the default font ('#' followed by anything
//                   but 0 to 8 included)
// A line beginning with '!' takes its place in the scroll but is not drawn.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CFont;
class CNewListBox;
class CNewListBoxEntry;
class CNewListBoxString;
class CSprite;

class CFrontCredits : public CFrontEndPageBase {
public:
    static constexpr int kVisibleRows = 40;
    static constexpr int kLineSize = 255;  // 254 characters and the end
    static constexpr int32_t kMostBytes = 1 << 20;  // what is read of the file
    static constexpr int kRowWidth = 620;
    static constexpr const char* kCreditsFile = "DB/credits.txt";
    static constexpr const char* kDefaultFont = "GFX/fonts/garamond14.bmp";

    static CFrontEndPageBase* Make(const char* background) { return new CFrontCredits(background); }

    explicit CFrontCredits(const char* background);
    ~CFrontCredits() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 12; }
    int GetNext() const override { return 0; }

    // One frame of the scroll.
    void Scroll();
    // The font file of a digit after '#'; null for anything but 0 to 8.
    static const char* FontForDigit(char digit);

    CNewListBox* m_pTextStore = nullptr;
    CFont* m_pDefaultFont = nullptr;
    CNewListBoxEntry* m_pVisible[kVisibleRows] = {};
    CNewListBoxString* m_pBlankRow = nullptr;
    int32_t m_nCountdown = 0;
    int32_t m_nNextLine = 0;
    CSprite* m_pTopBar = nullptr;
    CSprite* m_pBottomBar = nullptr;
    CSprite* m_pBackdrop = nullptr;

private:
    void ReadCredits();
    CNewListBoxEntry* RowAt(int index) const;
};

class CFrontEndMovie : public CFrontEndPageBase {
public:
    static CFrontEndPageBase* Make(const char* background) { return new CFrontEndMovie(background); }

    explicit CFrontEndMovie(const char* background);
    ~CFrontEndMovie() override = default;

    // The first event gives the display, the clock and the sound back and
    // finishes the page (back); no input delay.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType) override { return 0; }
    int GetThis() const override { return 11; }
    int GetNext() const override { return 0; }
};
