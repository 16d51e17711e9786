/*
 * Runs two pages that take over the display at a lower resolution and put the front end's own mode
 * back when they end. The credits constructor reads the text into a list box that serves only as a
 * store of rows, and fills a fixed window of row pointers with one blank row. After that each
 * timer tick reaches Scroll through Update and moves the state by one pixel, while Draw works out
 * every position from that state and changes none of it. The movie page does its work in its
 * constructor and undoes it in its first Update.
 */
#include "frontend/FrontEndCredits.h"

#include <cstring>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Interface.h"
#include "interface/ListBox.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "sound/Sound.h"

HX_FILE_LOGGER(s_log);

namespace {

// FontForDigit indexes this table with the digit itself, so its upper limit of '8' and the nine
// entries must change together. Digits 2 and 4 give the same file, as do 3 and 5.
const char* const kFonts[9] = {
    "GFX/fonts/arial8.bmp",          "GFX/fonts/arial10.bmp",         "GFX/fonts/garamond14.bmp",
    "GFX/fonts/garamond14bold.bmp",  "GFX/fonts/garamond14.bmp",      "GFX/fonts/garamond14bold.bmp",
    "GFX/fonts/garamond18bold.bmp",  "GFX/fonts/garamond20bold.bmp",  "GFX/fonts/garamond24bold.bmp",
};

VideoType WindowMode() { return gWindowedMode ? VIDEO_WINDOWED : VIDEO_FULLSCREEN; }

CFont* Font(const char* file) { return gpFontDB && file ? gpFontDB->GetFont(file) : nullptr; }

// The display as the front end's other pages have it.
void Restore800()
{
    if (!gpVideo)
        return;
    gpVideo->SetMode(800, 600, 16, WindowMode());
    gpVideo->RestoreAll();
    if (gpInterface)
        gpInterface->RefreshSide();
}

}  // namespace

// ------------------------------------------------------------ credits

const char* CFrontCredits::FontForDigit(char digit) { return digit >= '0' && digit <= '8' ? kFonts[digit - '0'] : nullptr; }

CFrontCredits::CFrontCredits(const char* background) : CFrontEndPageBase(background)
{
    if (gpVideo)
        gpVideo->SetMode(640, 480, 16, WindowMode());
    m_pDefaultFont = Font(kDefaultFont);
    m_pTextStore = new CNewListBox(kRowWidth, 460, LISTBOX_MENU, 0);
    m_pTextStore->textColour = CVideo::TrueToHigh(255, 189, 0);
    m_pTextStore->centred = 1;
    m_pTextStore->font = m_pDefaultFont;
    m_pBackdrop = new CSprite("GFX/Interface/frontend/credits/back.bmp");
    m_pTopBar = new CSprite("GFX/Interface/frontend/credits/bar.bmp");
    m_pBottomBar = new CSprite("GFX/Interface/frontend/credits/bar.bmp");
    ReadCredits();
    m_nCountdown = 0;
    m_nNextLine = 0;
    // The blank row is not in the list box, so the destructor deletes it separately. m_pVisible
    // only borrows pointers, to this row and to rows of the list, and the same row may stand in it
    // many times.
    m_pBlankRow = new CNewListBoxString(m_pDefaultFont, " ", kRowWidth, m_pTextStore->textColour, true);
    for (CNewListBoxEntry*& row : m_pVisible)
        row = m_pBlankRow;
}

CFrontCredits::~CFrontCredits()
{
    delete m_pTextStore;
    delete m_pBlankRow;
    delete m_pBackdrop;
    delete m_pTopBar;
    delete m_pBottomBar;
    Restore800();
    CFrontEndPageBase::Init();
}

void CFrontCredits::ReadCredits()
{
    CFile file;
    // Without the file the list stays empty, and Scroll then brings in one blank row after
    // another.
    if (file.Open(kCreditsFile) != 0)
        return;
    // A few pages of names; a file far larger (another file in its place)
    // would take many times its size as rows: the rest is not shown.
    if (file.GetSize() > kMostBytes)
        s_log.error("%s holds %d bytes, more than the %d of credits that are shown", kCreditsFile, file.GetSize(),
                    kMostBytes);
    char line[kLineSize];
    for (int32_t read = 0; read < kMostBytes;) {
        line[0] = '\0';
        read += file.ReadLine(line);
        // Read before the line is used, so that a last line without a line end still gets its row
        // before the loop stops.
        const bool end = file.ErrorFlag() != 0;
        // Has to come before the test for '-', which would otherwise pass it over as a comment.
        if (std::strncmp(line, "-END", 4) == 0)
            break;
        if (line[0] == '-') {
            // A comment.
        } else if (line[0] == '#' && FontForDigit(line[1])) {
            // The font is set on the list before the text is added. "#3Name" adds "Name" with
            // kFonts[3] and goes back to the default at once; "#3-" adds nothing and leaves
            // kFonts[3] in place until the next added line resets it.
            m_pTextStore->font = Font(FontForDigit(line[1]));
            if (!m_pTextStore->font)
                m_pTextStore->font = m_pDefaultFont;
            if (line[2] != '-') {
                m_pTextStore->AddText(line + 2);
                m_pTextStore->font = m_pDefaultFont;
            }
        } else if (line[0] != '\0') {
            // (An empty line, such as the one between a CR and its LF, makes
            // no row and leaves the font as it is.)
            m_pTextStore->AddText(line);
            m_pTextStore->font = m_pDefaultFont;
        }
        if (end)
            break;
    }
}

CNewListBoxEntry* CFrontCredits::RowAt(int index) const
{
    if (index < 0)
        return nullptr;
    int i = 0;
    for (CNewListBoxEntry* row : *m_pTextStore)
        if (i++ == index)
            return row;
    return nullptr;
}

void CFrontCredits::Scroll()
{
    // At 0 the newest row has risen by its whole height, so the window moves up one place and the
    // next row enters at the bottom. With three rows in the list, m_nNextLine 3 finds nothing: the
    // blank row enters, and -1 plus the increment below gives 0, the first line again.
    if (m_nCountdown == 0) {
        for (int i = 0; i + 1 < kVisibleRows; ++i)
            m_pVisible[i] = m_pVisible[i + 1];
        CNewListBoxEntry* next = RowAt(m_nNextLine);
        if (!next) {
            next = m_pBlankRow;
            m_nNextLine = -1;
        }
        m_pVisible[kVisibleRows - 1] = next;
        m_nCountdown = next->GetHeight();
        ++m_nNextLine;
    }
    --m_nCountdown;
}

int CFrontCredits::Update(CGXEvent* event)
{
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_KEYUP_:
    case _CGXEVT_MOUSELBUP_:
        m_bForward = 0;
        return kFinished;
    case _CGXEVT_TIMER_TICK_LOOP_:
        Scroll();
        return 0;
    default:
        return 0;
    }
}

int CFrontCredits::Draw(CGXDrawType)
{
    CImage* back = CVideo::pBackBuffer;
    if (!back)
        return 0;
    back->Fill16Bit(0);
    if (m_pBackdrop) {
        m_pBackdrop->SetDestinationImage(back);
        m_pBackdrop->MoveTo(0, 20);
        m_pBackdrop->Draw(0);
    }
    // The newest row starts below the screen and rises to 480 as the countdown runs out. For rows
    // 16 high it stands at 480 with a countdown of 0; the next tick leaves 15, so the new row
    // stands at 495 and the old one at 495 - 16 = 479, one pixel higher without a jump.
    int y = m_nCountdown + 480;
    for (int i = kVisibleRows - 1; i >= 1; --i) {
        CNewListBoxEntry* row = m_pVisible[i];
        if (!row)
            continue;
        if (row->GetString()[0] != '!') {
            row->destination = back;
            row->MoveTo(0, y);
            row->Draw(0);
        }
        // Done for undrawn '!' rows too, which is how they keep their gap.
        y -= row->GetHeight();
    }
    // Drawn last, so that the bars lie over the rows entering and leaving.
    for (auto [bar, at] : {std::pair{m_pTopBar, 0}, std::pair{m_pBottomBar, 460}}) {
        if (!bar)
            continue;
        bar->SetDestinationImage(back);
        bar->MoveTo(0, at);
        bar->Draw(0);
    }
    return 0;
}

// ------------------------------------------------------------ movie

CFrontEndMovie::CFrontEndMovie(const char* background) : CFrontEndPageBase(background)
{
    if (gpVideo)
        gpVideo->SetMode(640, 480, 16, WindowMode());
    KillTimer();
    // The sound object stays: its channels and the music halt while the
    // page holds the screen and go on when it ends.
    if (gpSound)
        gpSound->PauseAll();
    if (CVideo::pBackBuffer)
        CVideo::pBackBuffer->Fill16Bit(0);
    if (gpVideo) {
        gpVideo->Update();
        gpVideo->Update();
    }
}

// The argument is not looked at, so the first call ends the page whatever it brings. The clock
// stopped in the constructor, the display mode and the sound are restored here and not in the
// destructor.
int CFrontEndMovie::Update(CGXEvent*)
{
    if (!InitTimer(15))
        _AssertRelease("Fatal error: Could not initialize timer! ");
    Restore800();
    if (gpSound)
        gpSound->ResumeAll();
    m_bForward = 0;
    CFrontEndPageBase::Init();
    return kFinished;
}
