/*
 * Lists the countries the player can release as vassals and turns the chosen row into a release
 * request. InitState builds a fresh list, and each row wraps its text to pixel width as it is
 * constructed, then appends itself to that list. Update copies the selected row's country into
 * chosen, which decides both whether the grant button is enabled and which caption Draw prints.
 * The list exists only once InitState has run, so Update and Draw test for it.
 */
#include "windows/VassalWindow.h"

#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "nations/CountryCreationInfo.h"
#include "nations/CountryList.h"
#include "windows/Player.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kEscape = 14;

// Adds text behind what the line holds, cut to the room left; a full line stays unchanged.
void Append(char* line, size_t size, const char* text)
{
    const size_t used = std::strlen(line);
    if (used + 1 < size)
        std::snprintf(line + used, size - used, "%s", text);
}

}  // namespace

// ---------------------------------------------------------------- the rows

std::string CPossibleVassal::Text(CGXCountryID country)
{
    // Of the country's minimum provinces only those the player owns are named. The range test
    // comes first because the id indexes m_CreationInfo; an id outside it yields the title alone.
    std::vector<const char*> names;
    if (country > 0 && country < CGXCountry::kSlots && gpPlayer)
        for (int id : gGlobal.m_CreationInfo[country].minimum)
            if (CProvince* p = CGXPlayer::ProvinceAt(id); p && p->owner == gpPlayer)
                names.push_back(p->GetName());
    char text[1024];
    FormatLocalised(text, sizeof text, "LIBVAS_TITLE", {CCountryDB::IDToName(country)});
    std::string out = text;
    for (size_t i = 0; i < names.size(); ++i) {
        out += names[i];
        // Counts the names still to come, which picks the separator: with three names the first is
        // followed by a comma (2 left), the second by the INVAND text (1 left) and the last by
        // nothing.
        const size_t following = names.size() - 1 - i;
        if (following > 1)
            out += ", ";
        else if (following == 1)
            out += TextStrings.GetString("INVAND");
    }
    return out;
}

CPossibleVassal::CPossibleVassal(CGXCountryID id, CNewListBox* list) : listBox(list), country(id)
{
    font = InterfaceFont(kPlain);
    shield = new CSprite(CGXCountry::GetSmallShieldName(id));
    shield->SetTotalFrames(4);
    shield->SetFrame(0);
    shield->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    const std::string text = Text(id);
    char word[kBufferSize] = {};
    char line[kBufferSize] = {};
    size_t w = 0;
    bool justClosed = false;
    for (char c : text) {
        if (c == ' ') {
            if (w + 1 < sizeof word)
                word[w++] = ' ';
            // The space stays at the end of its word, so AddWord can join words without adding
            // separators and the space counts towards the width.
            word[w] = 0;
            justClosed = AddWord(word, line) != 0;
            w = 0;
            word[0] = 0;
        } else if (c == '\n' || c == '\r') {
            word[w] = 0;
            justClosed = AddWord(word, line) != 0;
            w = 0;
            word[0] = 0;
            if (!justClosed && line[0])
                InsertLine(line);
        } else {
            // A run of 255 characters without a break fills the buffer; it is passed on as a word
            // of its own and the run continues in an empty buffer.
            if (w + 1 >= sizeof word) {
                word[w] = 0;
                AddWord(word, line);
                w = 0;
            }
            word[w++] = c;
            word[w] = 0;
        }
    }
    // The text need not end in a space or line break, so the last word and the line still open are
    // flushed here.
    word[w] = 0;
    AddWord(word, line);
    if (line[0])
        InsertLine(line);
    if (listBox) {
        destination = listBox->GetDestinationImage();
        listBox->Append(this);
    }
}

CPossibleVassal::~CPossibleVassal() { delete shield; }

// Without a font every width is 0, so lines are then closed only by the buffer length, not by
// kLineWidth.
int CPossibleVassal::Measure(const char* text) const { return font ? font->Length(text) : 0; }

// Stores a copy and empties the caller's buffer; AddWord relies on the emptied line when it goes
// on to test the word alone.
void CPossibleVassal::InsertLine(char* line)
{
    lines.emplace_back(line);
    line[0] = 0;
}

// Answers 1 when at least one line was closed. Both buffers must hold kBufferSize characters, and
// a word that has to be broken is shortened in place.
int CPossibleVassal::AddWord(char* word, char* line)
{
    if (!word[0])
        return 0;
    char both[2 * kBufferSize];
    std::snprintf(both, sizeof both, "%s%s", line, word);
    int closed = 0;
    // Line and word are measured together: a joint width of 150 exceeds 141, so the line is closed
    // and the word starts the next one. An empty line is not closed, which avoids blank rows.
    if (line[0] && (Measure(both) > kLineWidth || std::strlen(both) >= static_cast<size_t>(kBufferSize))) {
        InsertLine(line);
        closed = 1;
    }
    // A word that does not fit a line of its own is broken where the line
    // is full, so that no row runs out of its box.
    while (!line[0] && Measure(word) > kLineWidth && std::strlen(word) > 1) {
        // Starting at one character makes each pass shorten the word, so the loop ends even if a
        // single character is wider than the line.
        size_t fit = 1;
        char part[kBufferSize];
        for (size_t n = 1; n < std::strlen(word); ++n) {
            std::snprintf(part, sizeof part, "%.*s", static_cast<int>(n), word);
            if (Measure(part) > kLineWidth)
                break;
            fit = n;
        }
        std::snprintf(part, sizeof part, "%.*s", static_cast<int>(fit), word);
        lines.emplace_back(part);
        // Source and target overlap, hence memmove; the extra byte carries the terminator along.
        std::memmove(word, word + fit, std::strlen(word + fit) + 1);
        closed = 1;
    }
    Append(line, kBufferSize, word);
    return closed;
}

int CPossibleVassal::Draw(CGXDrawType type)
{
    // A row built without a list has no destination of its own and draws to the back buffer.
    CImage* into = destination ? destination : CVideo::pBackBuffer;
    if (!into)
        return 0;
    shield->SetDestinationImage(into);
    shield->MoveTo(x, y);
    shield->Draw(type);
    if (!font)
        return 0;
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    int n = 0;
    for (const std::string& l : lines)
        font->PrintDrop(l.c_str(), x + shield->GetWidth(), y + n++ * font->GetCellHeight(), into, white);
    return 0;
}

// ---------------------------------------------------------------- the window

CVassalWindow::CVassalWindow(CGXPlayer* owner) : CInformationWindow(owner, "GFX/Interface/iw_Vassal.bmp")
{
    grantButton = CaptionButton(TextStrings.GetString("VASSAL_GRANT"), kBold, 0).release();
    backButton = new CGXBackButton(TextStrings.GetString("BACK"), InterfaceFont(kBold), 0);
    backButton->shortcut = kEscape;
}

CVassalWindow::~CVassalWindow()
{
    delete list;
    delete grantButton;
    delete backButton;
}

void CVassalWindow::InitState()
{
    delete list;
    list = new CNewListBox(GetWidth() - 64, 179, LISTBOX_MENU, 0);
    // Must precede the rows, since each copies the list's destination image in its constructor.
    list->SetDestinationImage(CVideo::pBackBuffer);
    // Zero means no choice, so a country picked during an earlier visit cannot be granted by
    // accident.
    chosen = 0;
    if (!player)
        return;
    CGXCountryList possible;
    player->BuildPossibleVassalList(possible);
    for (CGXCountryID id : possible)
        new CPossibleVassal(id, list);
    const CPoint at = GetPosition();
    list->MoveTo(at.x + 20, at.y + 82);
    grantButton->MoveTo(at.x + 168 - grantButton->GetWidth() / 2, at.y + 319);
    backButton->MoveTo(at.x + 60 - backButton->GetWidth() / 2, at.y + 319);
    player->SetHeader(player->GetName(), TextStrings.GetString("HEAD_VASSAL"));
}

// Offers the event to the back button, the list and the grant button in that order; the first to
// take it ends the call, and the base window gets what is left.
int CVassalWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    const int back = backButton->Update(event);
    if (back && backButton->fired) {
        player->SwitchState(STATE_COUNTRY);
        return back;
    }
    if (back)
        return back;
    if (list) {
        const int taken = list->Update(event);
        // With nothing selected the cast gives null and chosen keeps its last value.
        if (auto* row = dynamic_cast<CPossibleVassal*>(list->selected))
            chosen = row->country;
        if (taken)
            return taken;
    }
    // Decided anew on each event that gets this far, because the country may have come into
    // existence since the list was built. The range tests guard the table lookup after them.
    grantButton->Enable();
    if (chosen <= 0 || chosen >= CGXCountry::kSlots || CGXCountry::_pCountry[chosen])
        grantButton->Disable();
    const int taken = grantButton->Update(event);
    if (taken && grantButton->fired && !grantButton->disabled) {
        player->LiberateVassal(chosen);
        player->SwitchState(STATE_NONE);
        return taken;
    }
    return taken ? taken : CInformationWindow::Update(event);
}

int CVassalWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    // The background goes first, so that the list, buttons and texts lie on top of it.
    CInformationWindow::Draw(type);
    if (list) {
        list->SetDestinationImage(back);
        list->Draw(type);
    }
    grantButton->SetDestinationImage(back);
    grantButton->Draw(type);
    const CPoint at = GetPosition();
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    if (back) {
        char text[256];
        if (chosen <= 0)
            std::snprintf(text, sizeof text, "%s", TextStrings.GetString("VASSAL_NONE"));
        else
            FormatLocalised(text, sizeof text, "VASSAL_CURRENT", {CCountryDB::IDToName(chosen)});
        if (CFont* bold = InterfaceFont(kBold))
            bold->PrintDropCenter(text, at.x + 112, at.y + 296, back, white);
        if (CFont* large = InterfaceFont(kLarge)) {
            large->PrintDropCenter(TextStrings.GetString("VASSAL_TIT1"), at.x + 112, at.y + 18, back, white);
            large->PrintDropCenter(TextStrings.GetString("VASSAL_TIT2"), at.x + 112, at.y + 36, back, white);
        }
    }
    backButton->SetDestinationImage(back);
    backButton->Draw(type);
    return 0;
}
