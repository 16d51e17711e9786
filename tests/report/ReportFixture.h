// The report book on the interface's headless fixture (back buffer, fonts,
// texts, clock), with its own helpers to click and press keys on it.
#pragma once

#include <memory>

#include "../interface/InterfaceFixture.h"
#include "interface/Button.h"
#include "interface/Slider.h"
#include "report/EndOfYearReport.h"
#include "session/EventTypes.h"

namespace reporttest {

class ReportTest : public uitest::InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        report = std::make_unique<CGXEndOfYearReport>();
    }
    void TearDown() override
    {
        report.reset();
        InterfaceTest::TearDown();
    }
    // The book with its pages, open on page n (its chapter made current
    // through the chapter group, as the player turns to it).
    // (The pages are made first when there are none.)
    void OpenOn(EYRPage n)
    {
        if (!report->IsInitialised())
            report->InitEYR();
        report->Show();
        Move(0, 0);  // the book's controls exist from its first event
        report->GetChapterGroup()->SetSelected(CGXEndOfYearReport::ChapterOfPage(n));
        report->SetPage(n);
        Move(0, 0);  // the buttons follow the page at the next event
    }
    using InterfaceTest::Send;
    int Send(int type, int key, int x, int y)
    {
        return InterfaceTest::Send(type, key, x, y, [this](CGXInputEvent* e) { return report->Update(e); });
    }
    int Move(int x, int y) { return Send(_CGXEVT_MOUSEMOVE_, 0, x, y); }
    int Key(int key) { return Send(_CGXEVT_KEYUP_, key, 0, 0); }
    // A left press and release in the middle of a control.
    int Click(CSprite* control)
    {
        const CPoint at = Centre(control);
        const int down = Send(_CGXEVT_MOUSELBDOWN_, 0, at.x, at.y);
        Send(_CGXEVT_MOUSELBUP_, 0, at.x, at.y);
        return down;
    }
    static CPoint Centre(CSprite* control)
    {
        const CPoint p = control->GetPosition();
        return CPoint(p.x + control->GetWidth() / 2, p.y + control->GetHeight() / 2);
    }
    CGXMenuBtn* ChapterButton(int chapter)
    {
        for (CDrawable* d : *report->GetChapterGroup()->buttons)
            if (static_cast<CGXMenuBtn*>(d)->id == chapter)
                return static_cast<CGXMenuBtn*>(d);
        return nullptr;
    }
    int ShownPage() { return report->GetChapter(report->GetCurrentChapter()).CurrentPage()->GetPageNumber(); }

    std::unique_ptr<CGXEndOfYearReport> report;
};

}  // namespace reporttest
