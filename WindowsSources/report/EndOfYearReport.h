// CGXEndOfYearReport: the yearly report on the local player's country, a
// book of 35 pages in seven chapters that opens over the whole screen. The
// player leafs through it with the back and forward buttons (left and right
// arrow) or the chapter buttons and closes it with the exit button (Escape).
// Its graph pages gain one value per line at every year end; its history page
// collects every message logged to the player; both travel with saved games
// in the "eyr" section, whose body this class reads and writes.
//
// The local player is derived from it: exactly one report exists while a
// game runs. It is not a window of the interface: it keeps its own art and
// buttons, takes events from the player before the player's own handling
// and draws when the player draws. Other parts read `_isShown`: while it is
// set the map neither draws nor scrolls.
//
// Until InitEYR the chapters are empty and the report shows, draws and takes
// nothing. The frame art is loaded the first time the book is on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Sprite.h"
#include "report/Chapter.h"
#include "report/Page.h"

class CGXBtn;
class CGXCountry;
class CGXEvent;
class CGXParser;
class CLSList;
class CNewRadioButton;

enum EYRChapter : int32_t {
    EYRCHAPTER_MONARCH = 0,
    EYRCHAPTER_ECONOMY = 1,
    EYRCHAPTER_DIPLOMACY = 2,
    EYRCHAPTER_TECHNOLOGY = 3,
    EYRCHAPTER_MILITARY = 4,
    EYRCHAPTER_ESTABLISHMENTS = 5,
    EYRCHAPTER_HISTORY = 6,
};
// A page's number in the whole book, 0 to 34.
using EYRPage = int32_t;

// One row of the book's page table: the title's text key (a format taking
// the country's name where `namesCountry`), and the key of the page's block
// in the saved game's "eyr" section (0: the page is not saved).
struct EYRPageDescription {
    const char* titleKey;
    bool namesCountry;
    int eyrKey;
};

// One chapter: its button in the chapter group and the first page it holds.
struct EYRChapterDescription {
    const char* bitmap;
    const char* rolloverKey;
    int x, y;
    EYRPage firstPage;
};

class CGXEndOfYearReport {
public:
    static constexpr int kPages = 35;
    static constexpr int kChapters = 7;
    static constexpr EYRPage kHistoryPage = 34;

    static const EYRPageDescription kPageTable[kPages];
    static const EYRChapterDescription kChapterTable[kChapters];
    // The chapter that holds page n (n below 0 counts as 0, above 34 as 34).
    static EYRChapter ChapterOfPage(EYRPage n);

    CGXEndOfYearReport();
    virtual ~CGXEndOfYearReport();
    CGXEndOfYearReport(const CGXEndOfYearReport&) = delete;
    CGXEndOfYearReport& operator=(const CGXEndOfYearReport&) = delete;

    // The book's input while it is shown: 3 when taken, else 0 or the
    // page's answer. Right-button events pass, so the player can open the
    // page menu. The year end does not come through here: the game closes
    // the year (nations/YearEnd.h) and calls AddAnotherYear.
    virtual int Update(CGXEvent* event);
    // Draws the book while it is shown; 0.
    virtual int Draw(CGXDrawType type);

    // Creates the 35 pages, each in its chapter in number order (the pages
    // of an earlier call go). Once per game: by the loader at the "eyr"
    // section, otherwise by the player when the game starts.
    void InitEYR();
    bool IsInitialised() const { return initialised != 0; }

    void Show();
    void Hide();
    void SetChapter(EYRChapter chapter);
    // Opens page n in its chapter without hiding the previous chapter, or
    // touching `_isShown` and the chapter group's selection. Numbers outside
    // 0 to 34 do nothing.
    void SetPage(EYRPage n);
    // Null outside 0 to 34 and before InitEYR.
    CGXPage* GetPage(EYRPage n);

    // Every page records the closing year, chapter by chapter.
    void AddAnotherYear();
    // A country changed its slot: the graphs follow it.
    void ChangeGraphs(CGXCountryID newId, CGXCountryID oldId);
    // A logged message joins the history page while a game runs, a local
    // player exists and the pages exist; otherwise it is dropped here.
    void AddHistory(const char* text);

    const char* GetInstantRollover(int x, int y);
    const char* GetDelayedRollover(int x, int y);

    // The "eyr" section's body: one block per saved page, in table order.
    CLSList* GetEYRScript();
    // The section after its opening brace: InitEYR, then the pages' blocks
    // in any order to the closing brace (0, consumed); -1 at the end of the
    // file. A key of no saved page is a parse error.
    int ParseEYR(CGXParser& parser);

    EYRChapter GetCurrentChapter() const { return currentChapter; }
    CGXChapter& GetChapter(EYRChapter chapter) { return chapters[ChapterIndex(chapter)]; }
    CGXEYRHistoryPage* GetHistoryPage() const { return history; }
    // The book's controls (made when it is first on screen; null before).
    CGXBtn* GetBackButton() const { return back.get(); }
    CGXBtn* GetForwardButton() const { return forward.get(); }
    CGXBtn* GetExitButton() const { return exitButton.get(); }
    CNewRadioButton* GetChapterGroup() const { return chapterGroup.get(); }

    // The report is on screen. One report exists at a time, so the flag is
    // the report's state.
    static inline int32_t _isShown = 0;
    // The country the report describes (the player's).
    static inline CGXCountry* _pCountry = nullptr;

private:
    static int ChapterIndex(int chapter) { return chapter >= 0 && chapter < kChapters ? chapter : 0; }
    CGXChapter& Current() { return chapters[ChapterIndex(currentChapter)]; }
    void MakeChapters();
    void MakeBook();
    void UpdateButtonStates();
    void TurnBack();
    void TurnForward();
    // The title of the page the back or forward button leads to, or null.
    const char* BackTarget();
    const char* ForwardTarget();

    std::unique_ptr<CGXChapter[]> chapters;
    EYRChapter currentChapter = EYRCHAPTER_MONARCH;
    std::unique_ptr<CNewRadioButton> chapterGroup;
    std::unique_ptr<CSprite> top, bottom, backgroundTop, backgroundBottom, right;
    std::unique_ptr<CGXBtn> back, forward, exitButton;
    std::string chapterRollover[kChapters];
    int32_t bookWidth = 0;  // the back-buffer width the backgrounds were chosen for
    int32_t initialised = 0;
    CGXEYRHistoryPage* history = nullptr;  // owned by its chapter
};
