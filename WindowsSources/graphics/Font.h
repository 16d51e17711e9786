// Bitmap fonts: glyphs cut from glyph sheets (8-bit BMP pictures one cell
// wide, cells of codes 33 to 255 stacked from the top), stored run-length
// coded and drawn in one 16-bit colour that colour codes in the text change:
//   "%bgr"      three digits 0 to 7: blue, green, red, each d x 32;
//   0xA7 'Y'    (255, 189, 0);  0xA7 'W'  white;
//   "\n"        (backslash, n) a new line; backslash + c: c as it is.
// Text never reads past its terminator: a '%' or 0xA7 without a complete
// code, or a trailing backslash, is an ordinary character (chat text from
// other players is drawn here).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Ternary.h"
#include "graphics/Rect.h"
#include "graphics/Video.h"

class CImage;
class CSprite;

class CCharRLE {
public:
    CCharRLE() = default;
    ~CCharRLE() { delete[] bytes; }
    CCharRLE(const CCharRLE&) = delete;
    CCharRLE& operator=(const CCharRLE&) = delete;

    // Cuts the glyph of one cell: pitch of the sheet, cell size, the cell's
    // top-left pixel.
    void Init(int sheetPitch, int cellWidth, int cellHeight, const unsigned char* cell);

    // One row's stretch of ink pixels, in the glyph's raster order.
    struct InkSpan {
        int16_t row;
        int16_t column;
        int16_t length;
    };
    // The ink of the runs as drawn in a cell `cellHeight` rows high, worked
    // out again whenever the runs, the width or the height differ from those
    // it was worked out for.
    const std::vector<InkSpan>& InkSpans(int cellHeight);

    unsigned char* bytes = nullptr;
    uint16_t count = 0;
    int16_t width = 0;

private:
    std::vector<InkSpan> spans;
    const unsigned char* spansBytes = nullptr;
    int spansCount = -1, spansWidth = -1, spansHeight = -1;
};

class CFont : public CVideo {
public:
    CFont() = default;
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    int Init(const char* file, int cellHeight, const char* characters = nullptr);
    int AddSprite(const char* file, int code);
    void KillSprites();

    int Length(const char* text) const;
    int GetLineBreaks(const char* text, int width) const;

    int Print(const char* text, int x, int y, CRect* clip, CImage* image, unsigned short colour);
    int Print(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip = nullptr);
    int PrintDrop(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip = nullptr);
    int PrintCenter(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip = nullptr);
    int PrintRight(const char* text, int x, int y, CImage* image, unsigned short colour, CRect* clip = nullptr);
    int PrintDropCenter(const char* text, int x, int y, CImage* image, unsigned short colour,
                        CRect* clip = nullptr);
    int PrintDropRight(const char* text, int x, int y, CImage* image, unsigned short colour,
                       CRect* clip = nullptr);
    // The advance of one character: its glyph's width, the space's own
    // width, or the cell width for a character without a glyph.
    int GetCharacterWidth(char c);

    int GetCellHeight() const { return cellHeight; }
    int GetCellWidth() const { return cellWidth; }
    const CCharRLE* GetGlyph(unsigned char code) const { return glyphs[code]; }
    const char* GetFileName() const { return fileName; }

    int cellWidth = 0;
    CCharRLE* glyphs[256] = {};
    char* fileName = nullptr;
    int cellHeight = 0;
    CSprite* sprites[256] = {};
    int shadow = 0;

private:
    int SpaceWidth() const;
    int CharWidth(unsigned char code) const;
    void Free();
};

// The fonts by file name. The interface asks for its fonts by name many
// times a frame, from a handful of names, and a walk of the tree is a chain
// of dependent reads a character long: the answers to the last few names
// asked are kept, and dropped whenever the tree changes.
class CFontDB : public CTernary<CFont*> {
public:
    CFont* GetFont(const char* file) { return Get(file); }

    CFont* Get(const char* key) override;
    void Add(const char* key, CFont* value) override;
    void Unlock() override;
    void Erase() override;
    void DeleteAll() override;

private:
    static constexpr int kRecent = 8;
    struct Recent {
        std::string name;
        CFont* font = nullptr;
    };
    void Forget() { recentCount = 0; }

    Recent recent[kRecent];
    int recentCount = 0;  // the first entries in use
    int recentNext = 0;   // the entry the next new name replaces, once all are used
};

extern CFontDB* gpFontDB;
extern int fontsize;

extern CFont SmallFont;
extern CFont BoldFont;
extern CFont LargeFont;
extern CFont TinyFont;
extern CFont Font20;
extern CFont Font18;
extern CFont ExtraTinyFont;

// Start-up: loads the seven fonts in their order into gpFontDB (created when
// missing) and puts the coin on the dollar sign of three of them.
void LoadGameFonts();
// Adds the coin again (after a screen-size change).
void AddFontCoins();
// Shutdown: deletes the coins.
void KillFontSprites();
