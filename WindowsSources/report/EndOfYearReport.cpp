/*
 * Runs the yearly report as a book of pages grouped in chapters. InitEYR fills the chapters, and
 * until then showing, drawing and input do nothing. Events go first to the book's own buttons and
 * then to the current chapter; drawing puts the frame down first, then the page, then the buttons.
 * The current chapter and the shown flag are the state these steps share, so a chapter is hidden
 * before another becomes current. The buttons and frame are made on first use by an event or a
 * drawing, and the saved game holds the pages that have a key.
 */
#include "report/EndOfYearReport.h"

#include "report/ReportPages.h"

#include <cstdio>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/GameAssembly.h"

// The index is the page number, so the order here must match the numbers the page classes set for
// themselves. A last value of 0 means that the page is not written to the saved game.
const EYRPageDescription CGXEndOfYearReport::kPageTable[kPages] = {
    {"EYRVP", false, TOK_VP},                 // 0
    {"EYRHISTVP", false, 0},                  // 1
    {"EYRBASEVP", false, 0},                  // 2
    {"EYRPREVMON", false, TOK_MONARCH},       // 3
    {"EYRWEALTH", false, TOK_WEALTH},         // 4
    {"EYRPE", false, TOK_PE},                 // 5
    {"EYRTE", false, TOK_TE},                 // 6
    {"EYRINFLATION", false, TOK_INFLATION},   // 7
    {"EYRINCOME", false, 0},                  // 8
    {"EYREXPENSE", false, 0},                 // 9
    {"EYRINCOMES", false, TOK_INCOME},        // 10
    {"EYREXPENSES", false, TOK_EXPENSE},      // 11
    {"EYRPROVINCEVALUE", false, 0},           // 12
    {"EYRTRADE", false, 0},                   // 13
    {"EYRLOANS", false, 0},                   // 14
    {"EYRMAINTENANCE", false, 0},             // 15
    {"EYRFRIEND", true, 0},                   // 16
    {"EYRNMY", true, 0},                      // 17
    {"EYRALLIANCES", false, 0},               // 18
    {"EYRWARS", false, 0},                    // 19
    {"EYRLANDTECH", false, TOK_LANDTECH},     // 20
    {"EYRNAVALTECH", false, TOK_NAVALTECH},   // 21
    {"EYRLEADERS", false, 0},                 // 22
    {"EYRARMYSIZE", false, TOK_ARMY},         // 23
    {"NAVYSIZE", false, TOK_NAVY},            // 24
    {"EYRARMIES", false, 0},                  // 25
    {"EYRFLEETS", false, 0},                  // 26
    {"EYRRECRUITS", false, 0},                // 27
    {"EYRLOSSES", false, 0},                  // 28
    {"EYRTSIZE", false, TOK_SIZE},            // 29
    {"EYRTSPROVINCES", false, 0},             // 30
    {"EYRCOLONIES", false, 0},                // 31
    {"EYRSTRUCTURES", false, 0},              // 32
    {"EYRCOMPARISON", false, 0},              // 33
    {"EYRHISTORY", false, TOK_HISTORY},       // 34
};

// Each entry ends with the number of the chapter's first page. These must rise from entry to
// entry, as ChapterOfPage searches them from the end.
const EYRChapterDescription CGXEndOfYearReport::kChapterTable[kChapters] = {
    {"GFX/Interface/Eyr/eyr_btn_monarchy.bmp", "CHAPTER_MONARCH", 50, 522, 0},
    {"GFX/Interface/Eyr/eyr_btn_economy.bmp", "CHAPTER_ECONOMY", 146, 522, 4},
    {"GFX/Interface/Eyr/eyr_btn_diplomacy.bmp", "CHAPTER_DIPLOMACY", 230, 522, 16},
    {"GFX/Interface/Eyr/eyr_btn_technology.bmp", "CHAPTER_TECHNOLOGY", 314, 522, 20},
    {"GFX/Interface/Eyr/eyr_btn_military.bmp", "CHAPTER_MILITARY", 398, 522, 22},
    {"GFX/Interface/Eyr/eyr_btn_establishments.bmp", "CHAPTER_ESTABLISHMENTS", 482, 522, 29},
    {"GFX/Interface/Eyr/eyr_btn_history.bmp", "CHAPTER_HISTORY", 562, 522, 34},
};

namespace {

// The input events the open book keeps from everything below it.
bool BookConsumes(uint32_t type)
{
    switch (type) {
    case _CGXEVT_MOUSEMOVE_:
    case _CGXEVT_MOUSELBUP_:
    case _CGXEVT_MOUSELBDOWN_:
    case _CGXEVT_MOUSELBHELD_:
    case _CGXEVT_MOUSELBDOUBLECLICK_:
    case _CGXEVT_KEYUP_:
        return true;
    default:
        return false;
    }
}

// A control that cannot act now: raised, on its disabled frame.
void Disable(CGXBtn& button)
{
    // The button is raised before the disabled frame is chosen, so that frame is the last one set.
    if (!button.isUp())
        button.Up();
    button.SetDisableFrame();
    button.disabled = 1;
}


}  // namespace

// Finds the last chapter that starts at or before the page. Page 17 lies below 20, where
// technology starts, but not below 16, so it belongs to diplomacy. Anything before page 4 falls to
// the first chapter.
EYRChapter CGXEndOfYearReport::ChapterOfPage(EYRPage n)
{
    for (int c = kChapters - 1; c > 0; --c)
        if (n >= kChapterTable[c].firstPage)
            return static_cast<EYRChapter>(c);
    return EYRCHAPTER_MONARCH;
}

CGXEndOfYearReport::CGXEndOfYearReport() { MakeChapters(); }

// The one report goes with its game: the next game's map must draw.
CGXEndOfYearReport::~CGXEndOfYearReport() { _isShown = 0; }

// Replacing the array drops the former chapters. The history pointer is cleared with them, since
// it points to a page that was handed to one of them.
void CGXEndOfYearReport::MakeChapters()
{
    chapters = std::make_unique<CGXChapter[]>(kChapters);
    currentChapter = EYRCHAPTER_MONARCH;
    history = nullptr;
}

// Called at the start of both Update and Draw, as either may come first. It returns at once while
// the screen width is unchanged; a new width rebuilds the pictures but keeps the buttons, and so
// the chosen chapter.
void CGXEndOfYearReport::MakeBook()
{
    const int width = CVideo::GetBackBufferWidth();
    if (top && bookWidth == width)
        return;
    bookWidth = width;
    auto sprite = [](const char* file, int x, int y) {
        auto s = std::make_unique<CSprite>(file);
        s->MoveTo(x, y);
        return s;
    };
    top = sprite("GFX/Interface/Eyr/eyr_top.bmp", 0, 0);
    bottom = sprite("GFX/Interface/Eyr/eyr_bottom.bmp", 0, 522);
    right = sprite("GFX/Interface/Eyr/eyr_right.bmp", 696, 33);
    // The book is 800 x 600 at the top left; on a larger screen two
    // backgrounds fill the rest.
    backgroundTop.reset();
    backgroundBottom.reset();
    // Backgrounds exist for these two widths only. At others both pointers stay null, and Draw
    // skips them.
    if (width == 1280 || width == 1024) {
        char name[64];
        std::snprintf(name, sizeof name, "GFX/Interface/Eyr/eyr_bg_top_%d.bmp", width);
        backgroundTop = sprite(name, 800, 0);
        std::snprintf(name, sizeof name, "GFX/Interface/Eyr/eyr_bg_bottom_%d.bmp", width);
        backgroundBottom = sprite(name, 0, 600);
    }
    if (!back) {
        back = std::make_unique<CGXBtn>("GFX/Interface/Eyr/eyr_btn_back.bmp", 0, GXKEY_LEFT);
        back->MoveTo(272, 481);
        forward = std::make_unique<CGXBtn>("GFX/Interface/Eyr/eyr_btn_forward.bmp", 0, GXKEY_RIGHT);
        forward->MoveTo(388, 481);
        exitButton = std::make_unique<CGXBtn>("GFX/Interface/Eyr/eyr_btn_exit.bmp", 0, GXKEY_ESCAPE);
        exitButton->MoveTo(720, 196);
    }
    if (!chapterGroup) {
        chapterGroup = std::make_unique<CNewRadioButton>();
        for (int c = 0; c < kChapters; ++c) {
            const EYRChapterDescription& d = kChapterTable[c];
            CGXMenuBtn* b = chapterGroup->AddEntry(d.bitmap, c);
            // The place within the group is stored beside the actual position, which adds the
            // group's own offset.
            b->groupX = d.x;
            b->groupY = d.y;
            b->MoveTo(chapterGroup->offsetX + d.x, chapterGroup->offsetY + d.y);
            // The entries are kept in the order of the buttons, which GetInstantRollover relies on
            // when it counts through them.
            chapterRollover[c] = TextStrings.GetString(d.rolloverKey);
        }
        chapterGroup->SetSelected(currentChapter);
    }
}

// Starts from empty chapters, so it can be called again when a saved game is read. Pages must be
// added in rising order: both SetPage and GetPage work out a page's place in its chapter from its
// number.
void CGXEndOfYearReport::InitEYR()
{
    MakeChapters();
    for (EYRPage n = 0; n < kPages; ++n) {
        CGXPage* page;
        if (n == kHistoryPage) {
            // The history page is made here and not by MakeReportPage, because AddHistory needs to
            // reach it directly.
            history = new CGXEYRHistoryPage;
            page = history;
        } else {
            page = MakeReportPage(n);
        }
        chapters[ChapterOfPage(n)].AddPage(page);
    }
    // The button group does not exist until MakeBook has run; MakeBook then selects the current
    // chapter itself.
    if (chapterGroup)
        chapterGroup->SetSelected(currentChapter);
    initialised = 1;
}

void CGXEndOfYearReport::Show()
{
    if (!initialised)
        return;
    Current().Show();
    _isShown = 1;
}

void CGXEndOfYearReport::Hide()
{
    Current().Hide();
    _isShown = 0;
}

void CGXEndOfYearReport::SetChapter(EYRChapter chapter)
{
    if (!initialised)
        return;
    // The old chapter is hidden first, because Current() follows currentChapter and would name the
    // new one after the next line.
    Current().Hide();
    currentChapter = static_cast<EYRChapter>(ChapterIndex(chapter));
    Current().SetPage(0);
    _isShown = 1;
}

void CGXEndOfYearReport::SetPage(EYRPage n)
{
    if (!initialised || n < 0 || n >= kPages)
        return;
    currentChapter = ChapterOfPage(n);
    // The page's place is counted from the chapter's first page: page 17 is place 1 in diplomacy,
    // which starts at 16.
    Current().SetPage(n - kChapterTable[currentChapter].firstPage);
}

// Walks the chapters and takes off each one's page count until the number fits. For page 17, the 4
// pages of the first chapter leave 13 and the 12 of the second leave 1, so it is page 1 of the
// third. Null comes back for a number out of range or when the chapters hold too few pages.
CGXPage* CGXEndOfYearReport::GetPage(EYRPage n)
{
    if (n < 0 || n >= kPages)
        return nullptr;
    for (int c = 0; c < kChapters; ++c) {
        const int count = chapters[c].GetPageCount();
        if (n < count)
            return chapters[c].GetPage(n);
        n -= count;
    }
    return nullptr;
}

void CGXEndOfYearReport::AddAnotherYear()
{
    for (int c = 0; c < kChapters; ++c)
        chapters[c].AddAnotherYear();
}

void CGXEndOfYearReport::ChangeGraphs(CGXCountryID newId, CGXCountryID oldId)
{
    for (int c = 0; c < kChapters; ++c)
        chapters[c].ChangeGraphs(newId, oldId);
}

// Text is silently dropped outside a running game, without a local player or before the pages are
// made.
void CGXEndOfYearReport::AddHistory(const char* text)
{
    if (!initialised || !history || !CGXGame::InGame() || !LocalPlayerExists())
        return;
    history->AddString(text);
}

// ---- Input ------------------------------------------------------------------

void CGXEndOfYearReport::UpdateButtonStates()
{
    // A turn button is disabled only at the two ends of the whole book, since at the edge of a
    // chapter it leads into the next one.
    CGXChapter& chapter = Current();
    if (!chapter.CanNextPage() && currentChapter == EYRCHAPTER_HISTORY)
        Disable(*forward);
    else
        forward->Enable();
    if (!chapter.CanPrevPage() && currentChapter == EYRCHAPTER_MONARCH)
        Disable(*back);
    else
        back->Enable();
}

void CGXEndOfYearReport::TurnBack()
{
    if (Current().CanPrevPage()) {
        Current().PrevPage();
        return;
    }
    if (currentChapter == EYRCHAPTER_MONARCH)
        return;
    // The book opens on the last page of the chapter before.
    Current().Hide();
    currentChapter = static_cast<EYRChapter>(currentChapter - 1);
    Current().SetPage(0);
    chapterGroup->SetSelected(currentChapter);
    // SetPage opens the first page, so the chapter is leafed through until no page follows.
    while (Current().CanNextPage())
        Current().NextPage();
}

void CGXEndOfYearReport::TurnForward()
{
    // Within a chapter one step is enough. At its end the next chapter opens on its first page,
    // and the last chapter has nothing after it.
    if (Current().CanNextPage()) {
        Current().NextPage();
        back->Enable();
        return;
    }
    if (currentChapter >= EYRCHAPTER_HISTORY)
        return;
    Current().Hide();
    currentChapter = static_cast<EYRChapter>(currentChapter + 1);
    Current().SetPage(0);
    chapterGroup->SetSelected(currentChapter);
}

// Returns 3 for an event the book has used, 0 for one it leaves to others, or the page's own
// answer. The first control to act ends the handling, so one event cannot both turn a page and
// reach the page below.
int CGXEndOfYearReport::Update(CGXEvent* event)
{
    if (!event || !_isShown || !initialised)
        return 0;
    MakeBook();
    UpdateButtonStates();

    exitButton->Update(event);
    if (exitButton->fired) {
        Current().Hide();
        _isShown = 0;
        // Raising the button clears its pressed state, so the book does not close at once when it
        // is next opened.
        exitButton->Up();
        return 3;
    }
    // A click on the group opens the chosen chapter at its first page, even if that chapter was
    // already open.
    if (chapterGroup->Update(event) != 0) {
        Current().Hide();
        currentChapter = static_cast<EYRChapter>(ChapterIndex(chapterGroup->selected));
        Current().SetPage(0);
        _isShown = 1;
        return 3;
    }
    back->Update(event);
    if (back->isDown()) {
        TurnBack();
        // Without this the button would still be down at the next event and turn another page.
        back->Up();
        return 3;
    }
    forward->Update(event);
    if (forward->isDown()) {
        TurnForward();
        forward->Up();
        return 3;
    }
    if (const int answer = Current().Update(event))
        return answer;
    return BookConsumes(event->GetType()) ? 3 : 0;
}

// ---- Drawing ----------------------------------------------------------------

int CGXEndOfYearReport::Draw(CGXDrawType type)
{
    if (!_isShown || !initialised || !CVideo::pBackBuffer)
        return 0;
    MakeBook();
    CImage* screen = CVideo::pBackBuffer;
    // The backgrounds and the frame come first, so the page and the buttons are drawn over them.
    for (CSprite* s : {backgroundTop.get(), backgroundBottom.get(), top.get(), bottom.get(), right.get()}) {
        if (!s)
            continue;
        s->SetDestinationImage(screen);
        s->Draw(type);
    }
    Current().Draw(type);
    back->SetDestinationImage(screen);
    back->Draw(type);
    forward->SetDestinationImage(screen);
    forward->Draw(type);
    chapterGroup->SetDestinationImage(screen);
    chapterGroup->Draw(type);
    exitButton->SetDestinationImage(screen);
    exitButton->Draw(type);
    return 0;
}

// ---- Rollovers ----------------------------------------------------------------

const char* CGXEndOfYearReport::BackTarget()
{
    CGXChapter& chapter = Current();
    if (chapter.CanPrevPage())
        return chapter.GetPage(chapter.GetCurrentIndex() - 1)->GetTitle();
    if (currentChapter == EYRCHAPTER_MONARCH)
        return nullptr;
    CGXChapter& before = chapters[currentChapter - 1];
    return before.GetPageCount() > 0 ? before.GetPage(before.GetPageCount() - 1)->GetTitle() : nullptr;
}

// The counterpart for TurnForward: the next page here, or else the first of the next chapter.
const char* CGXEndOfYearReport::ForwardTarget()
{
    if (currentChapter >= EYRCHAPTER_HISTORY)
        return nullptr;
    CGXChapter& chapter = Current();
    if (chapter.CanNextPage())
        return chapter.GetPage(chapter.GetCurrentIndex() + 1)->GetTitle();
    CGXChapter& after = chapters[currentChapter + 1];
    return after.GetPageCount() > 0 ? after.GetPage(0)->GetTitle() : nullptr;
}

const char* CGXEndOfYearReport::GetInstantRollover(int x, int y)
{
    if (!initialised)
        return nullptr;
    // The page is asked first, so its own text wins over that of a button.
    if (const char* text = Current().GetInstantRollover(x, y))
        return text;
    // While the frame is missing the buttons have not been made either, so they must not be
    // touched.
    if (!top)
        return nullptr;
    if (exitButton->Within(x, y))
        return TextStrings.GetString("EYR_EXIT_ROLLOVER");
    if (back->Within(x, y))
        return BackTarget();
    if (forward->Within(x, y))
        return ForwardTarget();
    int c = 0;
    for (CDrawable* d : *chapterGroup->buttons) {
        // The cast is unchecked and holds because the group's entries are made by AddEntry, which
        // gives this type of button.
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (b->Within(x, y) && !chapterRollover[c].empty())
            return chapterRollover[c].c_str();
        ++c;
    }
    return nullptr;
}

const char* CGXEndOfYearReport::GetDelayedRollover(int x, int y)
{
    return initialised ? Current().GetDelayedRollover(x, y) : nullptr;
}

// ---- The saved game -------------------------------------------------------------

CLSList* CGXEndOfYearReport::GetEYRScript()
{
    auto* list = new CLSList;
    for (EYRPage n = 0; n < kPages; ++n) {
        const int key = kPageTable[n].eyrKey;
        if (key == 0)
            continue;
        CGXPage* page = GetPage(n);
        CLScript* block = page ? page->GetScript() : nullptr;
        list->Append(new CLSymbol(static_cast<CGXTokenType>(key), block ? block : new CLSList));
    }
    return list;
}

int CGXEndOfYearReport::ParseEYR(CGXParser& parser)
{
    // The pages must exist before their blocks are read, as each block is handed to its page.
    InitEYR();
    for (;;) {
        const int r = parser.NextBlockStatement();
        // A result of 1 means that a statement was read; any other ends the reading and is
        // returned as it is.
        if (r != 1)
            return r;
        CGXPage* page = nullptr;
        for (EYRPage n = 0; n < kPages; ++n)
            if (kPageTable[n].eyrKey != 0 && kPageTable[n].eyrKey == static_cast<int>(parser.GetLhs().type))
                page = GetPage(n);
        if (!page || parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("unknown EYR page");
        if (page->ParseFields(parser) == -1)
            return -1;
    }
}
