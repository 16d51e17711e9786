/*
 * Forwards events, drawing and rollover queries through CurrentPage, whose null result makes each
 * a no-op, while yearly values and country changes loop over the whole list. The turning methods
 * share one index and change it only between Hide and Show, so Hide still reaches the old page.
 * Adding a page neither shows it nor moves the index.
 */
#include "report/Chapter.h"

#include "report/Page.h"

CGXChapter::~CGXChapter()
{
    for (int i = 0; i < pages.GetCount(); ++i)
        delete pages[i];
    pages.RemoveAll();
}

int CGXChapter::Update(CGXEvent* event)
{
    CGXPage* page = CurrentPage();
    return page ? page->Update(event) : 0;
}

int CGXChapter::Draw(CGXDrawType type)
{
    if (CGXPage* page = CurrentPage())
        page->Draw(type);
    return 0;
}

void CGXChapter::AddAnotherYear()
{
    for (int i = 0; i < pages.GetCount(); ++i)
        pages[i]->AddAnotherYear();
}

void CGXChapter::Show()
{
    if (CGXPage* page = CurrentPage())
        page->Show();
}

void CGXChapter::Hide()
{
    if (CGXPage* page = CurrentPage())
        page->Hide();
}

bool CGXChapter::AddPage(CGXPage* page)
{
    if (!page)
        return false;
    if (!pages.AddTail(page)) {
        // After this the caller's pointer is dangling, so a false result for a non-null page means
        // it must not be used or deleted again.
        delete page;
        return false;
    }
    return true;
}

void CGXChapter::ChangeGraphs(CGXCountryID newId, CGXCountryID oldId)
{
    for (int i = 0; i < pages.GetCount(); ++i)
        pages[i]->ChangeGraphs(newId, oldId);
}

void CGXChapter::SetPage(int index)
{
    Hide();
    if (index >= 0 && index < pages.GetCount())
        current = index;
    Show();
}

void CGXChapter::PrevPage()
{
    Hide();
    if (current > 0)
        --current;
    Show();
}

void CGXChapter::NextPage()
{
    Hide();
    // With three pages the index stops at 2.
    if (current < pages.GetCount() - 1)
        ++current;
    Show();
}

const char* CGXChapter::GetInstantRollover(int x, int y)
{
    CGXPage* page = CurrentPage();
    return page ? page->GetInstantRollover(x, y) : nullptr;
}

const char* CGXChapter::GetDelayedRollover(int x, int y)
{
    CGXPage* page = CurrentPage();
    return page ? page->GetDelayedRollover(x, y) : nullptr;
}
