/*
 * Draws the leaves of the end-of-year book and keeps the lines of its text pages. A page loads its
 * art on the first Draw that has a back buffer, then paints paper, banner, title and page number
 * in that order. A text page holds its lines as the content and builds a list box from them once
 * it can be drawn; lines added later go to both. Show drops lines and box together, so a page must
 * be filled after Show, not before. Saved lines return through AddString and are cleaned again on
 * the way in.
 */
#include "report/Page.h"

#include <cstdio>
#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "interface/ListBox.h"
#include "session/Event.h"

namespace {

constexpr const char* kTitleFont = "GFX/fonts/garamond18bold.bmp";
constexpr const char* kSmallBanner = "GFX/Interface/Eyr/eyr_banner_small.bmp";
constexpr const char* kLargeBanner = "GFX/Interface/Eyr/eyr_banner_large.bmp";
constexpr const char* kNumberFrame = "GFX/Interface/Eyr/eyr_sidenumber_frame.bmp";
constexpr int kTitleCentre = 348;

CFont* FontIfLoaded(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

}  // namespace

// ---- CGXPage ----------------------------------------------------------------

CGXPage::CGXPage(const char* text)
{
    // A null text gives an empty title, and a longer one is cut to 255 characters plus the
    // terminator.
    std::snprintf(title, sizeof title, "%s", text ? text : "");
}

CGXPage::~CGXPage() = default;

void CGXPage::LoadArt()
{
    for (int i = 0; i < 4; ++i) {
        char name[64];
        // The files are numbered from 1, the array from 0.
        std::snprintf(name, sizeof name, "GFX/Interface/Eyr/eyr_page%d.bmp", i + 1);
        backgrounds[i] = std::make_unique<CSprite>(name);
        backgrounds[i]->MoveTo(0, 33);
    }
    smallBanner = std::make_unique<CSprite>(kSmallBanner);
    smallBanner->MoveTo(180, 46);
    largeBanner = std::make_unique<CSprite>(kLargeBanner);
    largeBanner->MoveTo(178, 46);
    // Made last because Draw takes a non-null numberFrame as the sign that all the art is there.
    numberFrame = std::make_unique<CSprite>(kNumberFrame);
    numberFrame->MoveTo(308, 472);
}

int CGXPage::Draw(CGXDrawType type)
{
    if (!CVideo::pBackBuffer)
        return 0;
    if (!numberFrame)
        LoadArt();
    // The paper repeats every four pages: page 34 takes index 2, which is eyr_page3.bmp.
    CSprite& paper = *backgrounds[BackgroundIndex(pageNumber)];
    paper.SetDestinationImage(CVideo::pBackBuffer);
    paper.Draw(type);

    CFont* font = FontIfLoaded(kTitleFont);
    // Without the title font the width counts as 0, so the small banner is chosen, and the page is
    // still drawn but without title and number.
    const int width = font ? font->Length(title) : 0;
    const bool large = TakesLargeBanner(width);
    CSprite& banner = large ? *largeBanner : *smallBanner;
    banner.SetDestinationImage(CVideo::pBackBuffer);
    banner.Draw(type);
    const unsigned short black = CVideo::TrueToHigh(0, 0, 0);
    // The title sits three pixels higher on the large banner. A width of 131 still takes the small
    // one, 132 the large.
    if (font)
        font->PrintCenter(title, kTitleCentre, large ? 55 : 58, CVideo::pBackBuffer, black);

    numberFrame->SetDestinationImage(CVideo::pBackBuffer);
    numberFrame->Draw(type);
    char number[16];
    // Page numbers count from 0 inside the program and from 1 on paper, so page 34 passes 35 to
    // the format.
    FormatWith(number, sizeof number, "EYR page number", "%%000%d", {pageNumber + 1});
    if (font)
        font->PrintCenter(number, kTitleCentre, 480, CVideo::pBackBuffer, black);
    return 0;
}

// ---- CGXTextPage ---------------------------------------------------------------

CGXTextPage::CGXTextPage(const char* text) : CGXPage(text) {}

CGXTextPage::~CGXTextPage() { delete listBox; }

std::string CGXTextPage::Clean(const char* text)
{
    std::string out = text ? text : "";
    if (out.size() > kMaxLine)
        out.resize(kMaxLine);
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters; the cast keeps accented letters from turning into blanks.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            c = '\'';
        else if (u < 0x20 || u == 0x7F)
            c = ' ';
    }
    return out;
}

CNewListBox* CGXTextPage::ListBox()
{
    if (listBox)
        return listBox;
    // The list lays its lines out in its font: without the fonts (no
    // display) the page keeps its lines and has no view yet.
    if (!CVideo::pBackBuffer || !FontIfLoaded("GFX/fonts/garamond14.bmp"))
        return nullptr;
    listBox = new CNewListBox(kListWidth, kListHeight, LISTBOX_DARK, 0);
    if (whiteText)
        listBox->textColour = CVideo::TrueToHigh(255, 255, 255);
    // Lines added before the box existed are fed in here. From then on AddString and AddLine feed
    // it themselves, so each line enters a box once.
    for (const Line& line : lines)
        Feed(line);
    listBox->ResetPos();
    return listBox;
}

// Needs an existing list box; the callers make sure of it.
void CGXTextPage::Feed(const Line& line)
{
    if (line.wrapped)
        listBox->AddText(line.text.c_str());
    else
        listBox->AddString(line.text.c_str(), 0, false, NOID);
}

void CGXTextPage::AddString(const char* text)
{
    // The cleaned text is stored first and the stored copy is fed, so the view shows what will be
    // saved.
    lines.push_back({Clean(text), true});
    if (listBox)
        Feed(lines.back());
}

void CGXTextPage::AddLine(const char* text)
{
    lines.push_back({Clean(text), false});
    if (listBox)
        Feed(lines.back());
}

void CGXTextPage::Show()
{
    lines.clear();
    delete listBox;
    // The null tells the adders and Update that there is no view, and makes the next Draw build a
    // new one.
    listBox = nullptr;
}

int CGXTextPage::Update(CGXEvent* event)
{
    // Before the first drawing there is no box to scroll, so events are left alone.
    if (!listBox || !event)
        return 0;
    if (event->GetType() == _CGXEVT_KEYUP_) {
        const int key = static_cast<CGXInputEventData*>(event->GetEventData())->key;
        if (key == GXKEY_PAGEUP || key == GXKEY_PAGEDOWN) {
            // A page key moves the list by thirty single steps when it is released, and the event
            // does not go on to the list box.
            for (int i = 0; i < kPageScroll; ++i) {
                if (key == GXKEY_PAGEUP)
                    listBox->ScrollUp();
                else
                    listBox->ScrollDown();
            }
            return 3;
        }
    }
    return listBox->Update(event);
}

int CGXTextPage::Draw(CGXDrawType type)
{
    CGXPage::Draw(type);
    if (CNewListBox* list = ListBox()) {
        list->SetDestinationImage(CVideo::pBackBuffer);
        // Placed anew at each drawing, so the list follows MoveTo. The standard reference point
        // puts it at 86, 110.
        list->MoveTo(GetStartX(), GetStartY());
        list->Draw(type);
    }
    return 0;
}

CLScript* CGXTextPage::GetScript()
{
    auto* list = new CLSList;
    // The text alone is saved, not whether it wraps; ParseFields brings each line back as wrapped
    // text.
    for (const Line& line : lines)
        list->Append(new CLSymbol(TOK_NAME, new CLString(line.text.c_str())));
    return list;
}

int CGXTextPage::ParseFields(CGXParser& parser)
{
    for (;;) {
        // Both the closing brace and the end of the file end the loop, and the result tells the
        // caller which one it was.
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        if (parser.GetLhs().type != TOK_NAME)
            parser.ParseError("unknown lhs in eyr history");
        if (parser.GetRhs().type == TOK_LBRACE)
            parser.ParseError("eyr history: a line must be a text");
        AddString(parser.GetRhs().text);
    }
}

// ---- CGXEYRHistoryPage -----------------------------------------------------------

CGXEYRHistoryPage::CGXEYRHistoryPage() : CGXTextPage("")
{
    std::snprintf(title, sizeof title, "%s", TextStrings.GetString("EYRHISTORY"));
    // Read when the list box is built, so it has to be set before the first drawing.
    whiteText = true;
    pageNumber = 34;
}
