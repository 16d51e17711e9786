// CGXChapter: one chapter of the end-of-year report, an ordered set of pages
// of which one, the current page, is the chapter's face. The report shows,
// hides, draws and feeds events to its current chapter only, and the chapter
// passes them on to its current page; turning pages inside a chapter is the
// chapter's work. Yearly values and country changes reach every page.
//
// Turning always hides the old page before the new one is shown, even when
// the index stays, so a page that fills itself on showing is filled anew.
// A chapter without pages shows, draws and takes nothing.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"
#include "report/LBMObjectList.h"

class CGXPage;
using CGXCountryID = int32_t;

class CGXChapter : public CDrawable {
public:
    static constexpr int kCapacity = 256;

    CGXChapter() = default;
    ~CGXChapter() override;
    CGXChapter(const CGXChapter&) = delete;
    CGXChapter& operator=(const CGXChapter&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    virtual void AddAnotherYear();
    virtual void Show();
    virtual void Hide();
    // The chapter owns the page from here; a page beyond the capacity is
    // dropped (and deleted). False then.
    virtual bool AddPage(CGXPage* page);
    virtual void ChangeGraphs(CGXCountryID newId, CGXCountryID oldId);

    bool CanPrevPage() const { return current > 0; }
    bool CanNextPage() const { return current < pages.GetCount() - 1; }
    // An index past the last page keeps the current one (hidden and shown
    // again).
    void SetPage(int index);
    void PrevPage();
    void NextPage();
    const char* GetInstantRollover(int x, int y);
    const char* GetDelayedRollover(int x, int y);

    // The current page; null while the chapter has none.
    CGXPage* CurrentPage() const { return pages[current]; }
    int GetCurrentIndex() const { return current; }
    int GetPageCount() const { return pages.GetCount(); }
    // The page at index i of the chapter; the first for an index outside,
    // null while there is none.
    CGXPage* GetPage(int index) const { return pages[index]; }

private:
    CLBMObjectList<CGXPage*> pages{kCapacity};
    int32_t current = 0;
};
