// The pages of the end-of-year report. CGXPage is one leaf of the book: a
// title, its number in the book, a reference point for its content and the
// page art (paper, title banner, number frame). Tables and graphs derive
// from it, and so does CGXTextPage, a page of text lines in a scrolling
// list; CGXEYRHistoryPage is the text page that collects the player's logged
// messages for the whole game and travels with saved games.
//
// Pictures, fonts and list boxes are made when the page is first drawn or
// shown on screen, so a game without a display (a test, a machine that
// never opens the book) builds its pages without loading any art.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Token.h"
#include "graphics/Sprite.h"

class CGXEvent;
class CGXParser;
class CLScript;
class CNewListBox;

using CGXCountryID = int32_t;

class CGXPage : public CDrawable {
public:
    static constexpr int kTitleSize = 256;
    // The standard reference point of a page's content.
    static constexpr int kStartX = 346;
    static constexpr int kStartY = 110;

    explicit CGXPage(const char* title);
    ~CGXPage() override;
    CGXPage(const CGXPage&) = delete;
    CGXPage& operator=(const CGXPage&) = delete;

    int Update(CGXEvent*) override { return 0; }
    int ParseFields(CGXParser&) override { return 0; }
    int Draw(CGXDrawType type) override;
    virtual void Show() {}
    virtual void Hide() {}
    // A graph records its yearly values here.
    virtual void AddAnotherYear() {}
    virtual int GetStartX() { return x - 260; }
    virtual int GetStartY() { return y; }
    virtual const char* GetInstantRollover(int, int) { return nullptr; }
    virtual const char* GetDelayedRollover(int, int) { return nullptr; }
    // The page's block of the saved game; null: the page is not saved.
    virtual CLScript* GetScript() { return nullptr; }
    virtual void SetScript(CLScript*) {}
    virtual void ChangeGraphs(CGXCountryID, CGXCountryID) {}
    virtual void MoveTo(int nx, int ny)
    {
        x = nx;
        y = ny;
    }

    const char* GetTitle() const { return title; }
    int GetPageNumber() const { return pageNumber; }
    void SetPageNumber(int n) { pageNumber = n; }

    // Where the title stands and which banner it gets, by its width in the
    // title font: the small banner below 132 pixels, else the large one.
    static constexpr int kLargeBannerWidth = 132;
    static bool TakesLargeBanner(int titleWidth) { return titleWidth >= kLargeBannerWidth; }
    // The background of a page number: 0 to 3.
    static int BackgroundIndex(int page) { return ((page % 4) + 4) % 4; }

    int32_t x = kStartX;
    int32_t y = kStartY;

protected:
    char title[kTitleSize] = {};
    int32_t pageNumber = 0;

private:
    void LoadArt();
    std::unique_ptr<CSprite> backgrounds[4];
    std::unique_ptr<CSprite> smallBanner;
    std::unique_ptr<CSprite> largeBanner;
    std::unique_ptr<CSprite> numberFrame;
};

// A page of text lines in a dark list box of 520 x 300 at the page's start
// point. The lines are the page's content; the list box is their view, made
// when the page is first drawn. Showing a plain text page empties it (its
// owner then fills it anew).
class CGXTextPage : public CGXPage {
public:
    static constexpr int kListWidth = 520;
    static constexpr int kListHeight = 300;
    static constexpr int kPageScroll = 30;
    // A line longer than the script format's quoted text is cut: every line
    // must read back from a saved game as it was written.
    static constexpr size_t kMaxLine = CToken::kTextSize - 1;

    explicit CGXTextPage(const char* title);
    ~CGXTextPage() override;

    int Update(CGXEvent* event) override;
    // The history block after its opening brace: `name = "text"` statements
    // to the closing brace (0, consumed); -1 at the end of the file.
    int ParseFields(CGXParser& parser) override;
    int Draw(CGXDrawType type) override;
    void Show() override;
    void Hide() override {}
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}

    // A text laid out over as many list lines as the width needs.
    void AddString(const char* text);
    // A text as one list line, never wrapped.
    void AddLine(const char* text);

    struct Line {
        std::string text;
        bool wrapped;
    };
    const std::vector<Line>& GetLines() const { return lines; }
    CNewListBox* GetListBox() const { return listBox; }
    // The text as the page keeps it: a double quote becomes an apostrophe
    // (the script format has no escape for it) and every control character
    // a blank (a line break would split the line when it is read back), cut
    // to kMaxLine.
    static std::string Clean(const char* text);

protected:
    // The list box, made (and filled with the lines) when there is a font to
    // lay them out in.
    CNewListBox* ListBox();
    // The history page writes white; other text pages keep the list's own.
    bool whiteText = false;

private:
    void Feed(const Line& line);
    std::vector<Line> lines;
    CNewListBox* listBox = nullptr;  // owned
};

// Page 34: every message logged to the player, for the whole game, in white;
// showing it keeps its lines.
class CGXEYRHistoryPage : public CGXTextPage {
public:
    CGXEYRHistoryPage();
    void Show() override {}
};
