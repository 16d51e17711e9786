/*
 * Shows a column of rows through a fixed view that starts at firstVisible and scrolls by whole
 * rows. Draw and Update both walk down from firstVisible and place the rows as they go, so a row's
 * position is that of the last walk over it. One-row scroll steps move firstVisible and mark the
 * knob stale; it is placed anew before it is drawn or tested against the mouse. An event goes to
 * the scroll bar first and then to the rows in view, and the first nonzero answer ends the pass.
 */
#include "interface/ListBox.h"

#include <algorithm>
#include <strings.h>
#include <vector>

#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/InterfaceFont.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

// The pictures of one list type and the red, green and blue of its track's columns, left to right.
// A fifth colour of 0, 255, 0 is a mark, not a colour: the constructor takes it to mean a track
// four pixels wide.
struct TypeLook {
    const char* up;
    const char* down;
    const char* knob;
    int colours[5][3];
};

// Indexed by ListBoxType, so the entries must stay in the order of that enum.
const TypeLook kLooks[4] = {
    {"GFX/Interface/Menu/scrollbar_top.bmp",
     "GFX/Interface/Menu/scrollbar_bottom.bmp",
     "GFX/Interface/Menu/scrollbar_bar.bmp",
     {{64, 52, 14}, {219, 193, 45}, {207, 176, 34}, {178, 141, 12}, {77, 64, 27}}},
    {"GFX/Interface/Menu/scrollbar_small_upp.bmp",
     "GFX/Interface/Menu/scrollbar_small_ner.bmp",
     "GFX/Interface/Menu/scrollbar_small_bar.bmp",
     {{77, 65, 22}, {222, 196, 44}, {175, 137, 10}, {77, 65, 22}, {0, 255, 0}}},
    {"GFX/Interface/frontend/scrollbar_top.bmp",
     "GFX/Interface/frontend/scrollbar_bottom.bmp",
     "GFX/Interface/frontend/scrollbar_bar.bmp",
     {{106, 92, 51}, {200, 179, 102}, {169, 150, 85}, {146, 130, 73}, {0, 255, 0}}},
    {"GFX/Interface/Eyr/scrollbar_dark_pilupp.bmp",
     "GFX/Interface/Eyr/scrollbar_dark_pilner.bmp",
     "GFX/Interface/Eyr/scrollbar_dark_knapp.bmp",
     {{85, 76, 73}, {102, 93, 78}, {91, 83, 69}, {78, 72, 60}, {143, 129, 105}}},
};

// Takes the mouse position from the event when its type lies between the wheel and the double
// click, and from the current mouse state otherwise; the answer tells which. The range test needs
// those event types to stay contiguous, each with CGXInputEventData as its data.
bool MouseOf(CGXEvent* event, int& mx, int& my)
{
    const int type = static_cast<int>(event->GetType());
    if (type >= kInputWheel && type <= _CGXEVT_MOUSELBDOUBLECLICK_) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        mx = d->x;
        my = d->y;
        return true;
    }
    const CPoint p = CInput::MousePosition();
    mx = p.x;
    my = p.y;
    return false;
}

// The advance of one character (the font's default for one without a glyph).
int Advance(CFont* font, char c)
{
    const char one[2] = {c, 0};
    return font->Length(one);
}

}  // namespace

// ---- Rows ------------------------------------------------------------------

CNewListBoxEntry::CNewListBoxEntry() : destination(CVideo::pBackBuffer) {}

// The edges belong to no row: at x 10 and width 100 only 11 to 109 hit. A row whose width or
// height is 0, such as the adaptable divider with its inherited GetWidth, is never hit and so
// neither selected nor highlighted by the list.
bool CNewListBoxEntry::Within(int px, int py)
{
    return x < px && px < x + GetWidth() && y < py && py < y + GetHeight();
}

// Room for three dots is set aside first, then characters are taken while any budget is left. With
// width 100 and dots 4 wide the budget is 88; characters 10 wide leave 8 after the eighth, so a
// ninth is still taken. When the dots alone use up the width, only they are shown.
std::string CNewListBoxString::Cut(CFont* font, const std::string& text, int width)
{
    if (!font || font->Length(text.c_str()) <= width)
        return text;
    int budget = width - 3 * Advance(font, '.');
    std::string out;
    if (budget > 0) {
        for (char c : text) {
            if (budget <= 0)
                break;
            out += c;
            budget -= Advance(font, c);
        }
    }
    return out + "...";
}

CNewListBoxString::CNewListBoxString(CFont* f, const char* text, int w, unsigned short c, bool centre)
    : font(f), full(text ? text : ""), width(w), centred(centre ? 1 : 0)
{
    colour = c;
    shown = Cut(font, full, width);
}

int CNewListBoxString::GetHeight()
{
    return font ? font->GetCellHeight() : 0;
}

int CNewListBoxString::Draw(CGXDrawType)
{
    if (!font || !destination)
        return 0;
    if (centred)
        font->PrintDropCenter(shown.c_str(), x + width / 2, y, destination, colour);
    else
        font->PrintDrop(shown.c_str(), x, y, destination, colour);
    return 0;
}

// The base gets colour 0 because Draw chooses the colour from the row's state each time. The id is
// stored as type and number, which GetID joins again.
CSelectableListBoxString::CSelectableListBoxString(CFont* f, const char* text, int w, int v, bool on,
                                                   const CGXID& id)
    : CNewListBoxString(f, text, w, 0, false), value(v), idType(id.type), idNumber(id.number), enabled(on ? 1 : 0)
{
}

int CSelectableListBoxString::Draw(CGXDrawType)
{
    if (!font || !destination)
        return 0;
    unsigned short c = TrueToHigh(255, 198, 0);
    // Disabled wins over highlighted, so a grey row stays grey under the mouse.
    if (!enabled)
        c = TrueToHigh(127, 127, 127);
    else if (highlighted)
        c = TrueToHigh(255, 255, 255);
    font->PrintDrop(shown.c_str(), x, y, destination, c);
    return 0;
}

int CNewListBoxDivider::Draw(CGXDrawType)
{
    if (!destination)
        return 0;
    destination->lineColor = colour;
    destination->DrawLine16(CPoint(x, y + height / 2), CPoint(x + width, y + height / 2));
    return 0;
}

int CNewListBoxAdaptableDivider::Draw(CGXDrawType)
{
    if (!destination || !listBox)
        return 0;
    // The list's width is read at each draw, so the line follows a list that is resized later.
    destination->lineColor = colour;
    destination->DrawLine16(CPoint(x, y + height / 2), CPoint(x + listBox->width, y + height / 2));
    return 0;
}

// ---- The list ----------------------------------------------------------------

CNewListBox::CNewListBox(int w, int h, ListBoxType type, int shortList)
    : height(h), width(w), destination(CVideo::pBackBuffer), shortListCount(shortList)
{
    // A type outside the table falls back to the menu look.
    const TypeLook& look = kLooks[type >= 0 && type < 4 ? type : 0];
    track = new CNewListBoxBar;
    for (int i = 0; i < 5; ++i)
        track->colours[i] = TrueToHigh(look.colours[i][0], look.colours[i][1], look.colours[i][2]);
    track->fourWide = look.colours[4][0] == 0 && look.colours[4][1] == 255 && look.colours[4][2] == 0;
    upButton = new CGXBtn(look.up, 0, 0);
    downButton = new CGXBtn(look.down, 0, 0);
    knob = new CGXBtn(look.knob, 0, 0);
    font = InterfaceFont("GFX/fonts/garamond14.bmp");
    // The buttons, the knob and the track must exist by now: this call and MoveTo use them without
    // a test.
    SetDestinationImage(destination);
    MoveTo(0, 0);
}

CNewListBox::~CNewListBox()
{
    // The list owns the rows it still holds; one taken out with RemoveEntry is no longer reached
    // here and belongs to the caller.
    for (CNewListBoxEntry* row : *this)
        delete row;
    RemoveAll();
    delete upButton;
    delete downButton;
    delete knob;
    delete track;
}

void CNewListBox::MoveTo(int nx, int ny)
{
    x = nx;
    y = ny;
    // scrollBarX is the bar's right edge, from which buttons and knob are set back by their own
    // widths. With x 10, width 200 and a button 16 wide it is 226, and the button starts at 210,
    // right beside the rows. A place set earlier by SetScrollBarPos is lost here.
    scrollBarX = x + width + upButton->GetWidth();
    LayoutBar();
}

void CNewListBox::SetScrollBarPos(int barX)
{
    scrollBarX = barX;
    LayoutBar();
}

void CNewListBox::SetScrollBarPosRelative(int dx)
{
    scrollBarX += dx;
    LayoutBar();
}

void CNewListBox::FreshenKnob()
{
    if (knobStale)
        PlaceKnob();
}

void CNewListBox::PlaceKnob()
{
    knobStale = 0;
    // The scrolled fraction is applied to the knob's free travel: height 200, knob 20 and position
    // 0.5 put it 90 below y.
    knob->MoveTo(scrollBarX - knob->GetWidth(),
                 y + static_cast<int>(static_cast<float>(height - knob->GetHeight()) * GetCurrentPos()));
}

// Both buttons are moved before the track is measured, because the track takes its top and height
// from their positions. The buttons sit outside the view, one above y and one from y + height. The
// 2 taken off centres five columns on the button.
void CNewListBox::LayoutBar()
{
    upButton->MoveTo(scrollBarX - upButton->GetWidth(), y - upButton->GetHeight());
    PlaceKnob();
    downButton->MoveTo(scrollBarX - downButton->GetWidth(), y + height);
    const CPoint up = upButton->GetPosition();
    track->x = up.x + upButton->GetWidth() / 2 - 2;
    track->y = up.y + upButton->GetHeight();
    track->height = downButton->GetPosition().y - track->y;
}

void CNewListBox::SetDestinationImage(CImage* image)
{
    destination = image;
    upButton->SetDestinationImage(image);
    downButton->SetDestinationImage(image);
    knob->SetDestinationImage(image);
    for (CNewListBoxEntry* row : *this)
        row->destination = image;
}

int CNewListBox::HandleInput(CGXInputEvent* event)
{
    return Update(event);
}

int CNewListBox::GetTotalHeight() const
{
    int total = 0;
    for (CNewListBoxEntry* row : *this)
        total += row->GetHeight();
    return total;
}

// Looks for a row that starts at or below the bottom of the view; one that starts inside and is
// cut by the edge does not count. With height 100 and rows of 30, four rows answer 0 and a fifth,
// starting at 120, answers 1.
int CNewListBox::CanScrollDown() const
{
    int offset = 0;
    for (Position p = firstVisible; !p.IsEnd(); p = p.Next()) {
        if (offset >= height)
            return 1;
        offset += (*p)->GetHeight();
    }
    return 0;
}

// The height of the rows above the view as a share of what does not fit: 500 in all, a view of 200
// and 60 above give 60 / 300 = 0.2. A list that fits answers 0, which also keeps the division from
// a zero range.
float CNewListBox::GetCurrentPos() const
{
    const int range = GetTotalHeight() - height;
    if (range < 1)
        return 0.0f;
    int before = 0;
    for (Position p = Begin(); !p.IsEnd() && p != firstVisible; p = p.Next())
        before += (*p)->GetHeight();
    return static_cast<float>(before) / static_cast<float>(range);
}

void CNewListBox::SetCurrentPos(float pos)
{
    int rest = static_cast<int>(static_cast<float>(GetTotalHeight() - height) * pos);
    if (rest <= 0)
        return;
    // Finds the row that holds pixel `rest`: with rows of 20 and rest 60 the remainder runs 40,
    // 20, 0, -20, so the fourth row becomes the first visible. The knob is left alone; the callers
    // here place it themselves.
    for (Position p = Begin(); !p.IsEnd(); p = p.Next()) {
        rest -= (*p)->GetHeight();
        if (rest < 0) {
            firstVisible = p;
            return;
        }
    }
}

void CNewListBox::ScrollDown()
{
    if (CanScrollDown()) {
        firstVisible = firstVisible.Next();
        knobStale = 1;
    } else {
        // Whole rows often stop short of fraction 1: five rows of 30 in a view of 100 end at 30 /
        // 50 = 0.6. The knob is therefore put at the track's end by hand, and the stale mark
        // cleared so that FreshenKnob does not pull it back.
        knob->MoveTo(scrollBarX - knob->GetWidth(), track->y + track->height - knob->GetHeight());
        knobStale = 0;
        SetCurrentPos(1.0f);
    }
}

void CNewListBox::ScrollUp()
{
    if (CanScrollUp()) {
        firstVisible = firstVisible.Prev();
        knobStale = 1;
    } else {
        knob->MoveTo(scrollBarX - knob->GetWidth(), track->y);
        knobStale = 0;
    }
}

// Writes 16-bit pixels directly, so other depths are skipped and each row and column is checked
// against the picture's bounds.
void CNewListBox::DrawTrack()
{
    CImage* image = destination;
    if (!image || image->bytesPerPixel != 2)
        return;
    unsigned char* base = image->Lock();
    if (!base)
        return;
    const int columns = track->fourWide ? 4 : 5;
    for (int row = track->y; row < track->y + track->height; ++row) {
        if (row < 0 || row >= image->height)
            continue;
        // The pitch counts bytes, so the row's address is worked out on the byte pointer before
        // the cast.
        auto* line = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * image->pitch);
        for (int i = 0; i < columns; ++i) {
            const int col = track->x + i;
            if (col >= 0 && col < image->width)
                line[col] = track->colours[i];
        }
    }
    image->Unlock();
}

int CNewListBox::Draw(CGXDrawType type)
{
    // firstVisible is at the end while the list is empty, so rows added since then are picked up
    // here.
    if (firstVisible.IsEnd())
        firstVisible = Begin();
    FreshenKnob();
    if (IsScrollable()) {
        upButton->Draw(type);
        downButton->Draw(type);
        DrawTrack();
        knob->Draw(type);
    }
    int yy = y;
    // The walk goes on below the view so that those rows get their place and clip rectangle too,
    // but only rows starting above the bottom edge are drawn. rowOffset shifts where a row stands,
    // not which rows count as in view.
    for (Position p = firstVisible; !p.IsEnd(); p = p.Next()) {
        CNewListBoxEntry* row = *p;
        row->MoveTo(x, yy + rowOffset);
        row->clipLeft = x;
        row->clipTop = y;
        row->clipRight = x + width;
        row->clipBottom = y + height;
        if (yy < y + height)
            row->Draw(type);
        yy += row->GetHeight();
    }
    if (destination)
        destination->Unlock();
    return 0;
}

int CNewListBox::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (firstVisible.IsEnd())
        firstVisible = Begin();
    // Freshened before, because the knob is hit-tested and grabbed at its position, and again
    // after, because the event may have scrolled the list.
    FreshenKnob();
    const int answer = UpdateRows(event);
    FreshenKnob();
    return answer;
}

int CNewListBox::UpdateRows(CGXEvent* event)
{
    const int type = static_cast<int>(event->GetType());
    int mx = 0, my = 0;
    MouseOf(event, mx, my);
    // The selection is dropped before any row is tested, so a release on no row leaves nothing
    // selected, while one on a row sets it again through OnSelected.
    if (type == _CGXEVT_MOUSELBUP_) {
        if (clearSelectionOnRelease)
            selected = nullptr;
        knob->Up();
    }
    if (IsScrollable()) {
        int answer = knob->Update(event);
        if (knob->isDown() && type == _CGXEVT_MOUSELBDOWN_) {
            // Remembers where the knob was grabbed: knob top 100 and mouse 108 give -8, so a drag
            // to 150 puts the top at 142 and the knob does not jump to the pointer.
            grabOffset = knob->GetPosition().y - my;
            answer = 3;
        }
        if (knob->isDown() && type == _CGXEVT_MOUSELBHELD_) {
            const int range = track->height - knob->GetHeight();
            // The upper bound is held at 0 or more because std::clamp needs ordered bounds, also
            // when the knob is taller than the track.
            int t = std::clamp(my + grabOffset - track->y, 0, std::max(range, 0));
            const float p = range > 0 ? static_cast<float>(t) / static_cast<float>(range) : 0.0f;
            SetCurrentPos(p);
            // The knob follows the mouse, not the row just chosen, so it glides while the rows
            // move in whole steps.
            knob->MoveTo(knob->GetPosition().x, track->y + static_cast<int>(p * static_cast<float>(range)));
            dragging = 1;
            answer = 3;
        }
        // The release that ends a drag is used up here, so it neither pages the track nor selects
        // a row under the mouse.
        if (dragging && type == _CGXEVT_MOUSELBUP_) {
            dragging = 0;
            answer = 3;
        }
        if (answer)
            return answer;
        answer = upButton->Update(event);
        // repeatDue is read after the button's own Update and before its answer can end the pass,
        // so a due step is not lost.
        if (upButton->repeatDue)
            ScrollUp();
        if (answer)
            return answer;
        answer = downButton->Update(event);
        if (downButton->repeatDue)
            ScrollDown();
        if (answer)
            return answer;
        if (type == kInputWheel && Within(mx, my)) {
            auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
            if (d->modifier > 0)
                ScrollUp();
            else
                ScrollDown();
            return 3;
        }
        // A release above or below the knob moves about one view: with height 100 and rows of 30,
        // `rest` runs 70, 40, 10, -20, so four rows pass. Testing CanScrollUp or CanScrollDown
        // before each step stops it at the list's ends.
        if (type == _CGXEVT_MOUSELBUP_ && track->Within(mx, my)) {
            const int knobTop = knob->GetPosition().y;
            int rest = height;
            if (my < knobTop) {
                while (rest > 0 && CanScrollUp()) {
                    ScrollUp();
                    rest -= (*firstVisible)->GetHeight();
                }
            } else if (my >= knobTop + knob->GetHeight()) {
                while (rest > 0 && CanScrollDown()) {
                    ScrollDown();
                    rest -= (*firstVisible)->GetHeight();
                }
            }
        }
    }
    int yy = y;
    for (Position p = firstVisible; !p.IsEnd() && yy < y + height; p = p.Next()) {
        CNewListBoxEntry* row = *p;
        // Placed before the tests below, since Within works on the row's position and scrolling
        // above may have changed it.
        row->MoveTo(x, yy + rowOffset);
        if (int answer = row->Update(event))
            return answer;
        if (type == _CGXEVT_MOUSELBUP_ && row->Within(mx, my)) {
            // Returns at once, so the walk does not touch the list again after an override of
            // OnSelected has run.
            OnSelected(row);
            return 3;
        }
        if (type == _CGXEVT_TIMER_TICK_LOOP_) {
            // Switched off first, so the highlight leaves a visible row once the mouse has.
            row->HighlightOff();
            const CPoint m = CInput::MousePosition();
            if (row->Within(m.x, m.y))
                row->HighlightOn(width);
        }
        yy += row->GetHeight();
    }
    return 0;
}

// ---- Rows from text ----------------------------------------------------------

void CNewListBox::StoreLine(const std::string& line, bool append)
{
    auto* row = new CNewListBoxString(font, line.c_str(), width, textColour, centred != 0);
    row->destination = destination;
    Append(row);
    if (append) {
        if (!firstVisible.IsEnd() && !firstVisible.Next().IsEnd())
            firstVisible = firstVisible.Next();
        ScrollDown();
    }
}

std::vector<std::string> CNewListBox::WrapLines(const char* text, int width,
                                                const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    std::string word, line;
    auto store = [&] {
        if (!line.empty())
            lines.push_back(line);
        line.clear();
    };
    auto addWord = [&] {
        // The fit is strict and counts the word's trailing blank: at width 100 a line of 60 takes
        // a word of 39 but not one of 40. A word too wide for any line gets one of its own, which
        // the text row later cuts.
        if (measure(word) + measure(line) < width) {
            line += word;
            return;
        }
        store();
        line = word;
    };
    for (const char* p = text ? text : "";; ++p) {
        const char c = *p;
        if (c == 0) {
            // The last word has no blank after it, so it is still pending when the text ends.
            addWord();
            store();
            break;
        }
        if (c == ' ') {
            word += c;
            addWord();
            word.clear();
        } else if (c == '\n' || c == '\r') {
            // A line break always ends the line, also one whose last word
            // wrapped: else the text after it ran into that word
            // ("budgetMonarch").
            addWord();
            word.clear();
            store();
        } else {
            word += c;
        }
    }
    return lines;
}

void CNewListBox::Wrap(const char* text, bool append)
{
    CFont* f = font;
    for (const std::string& line : WrapLines(text, width, [f](const std::string& s) { return f->Length(s.c_str()); }))
        StoreLine(line, append);
}

void CNewListBox::AddText(const char* text, unsigned short colour)
{
    // The colour stays set for later texts given without one.
    textColour = colour;
    AddText(text);
}

void CNewListBox::AddText(const char* text)
{
    Wrap(text, false);
    firstVisible = Begin();
}

void CNewListBox::AppendText(const char* text, unsigned short colour)
{
    textColour = colour;
    AppendText(text);
}

void CNewListBox::AppendText(const char* text)
{
    Wrap(text, true);
    // Up to shortListCount rows the view stays at the top; with 5, it is the sixth row that lets
    // it follow the new text.
    if (GetSize() <= shortListCount)
        firstVisible = Begin();
}

CNewListBox::Position CNewListBox::AddString(const char* text, int value, bool enabled, const CGXID& id)
{
    // Unlike the text rows, it keeps drawing into the back buffer until the
    // list's picture is set again.
    return Append(new CSelectableListBoxString(font, text, width, value, enabled, id));
}

void CNewListBox::RemoveEntry(Position at)
{
    if (at.IsEnd())
        return;
    // Moved off the row before it is removed, so firstVisible does not stay on an entry that is
    // gone. The row above takes over, or the new first row when there is none.
    if (at == firstVisible)
        firstVisible = at.Prev().IsEnd() ? Position() : at.Prev();
    Remove(at);
    if (firstVisible.IsEnd())
        firstVisible = Begin();
}

void CNewListBox::Sort(SortMethod method)
{
    // Remembered as a row, not a position, because the list is emptied and refilled below; Find
    // then gives the row's new position and the same row stays at the top of the view.
    CNewListBoxEntry* first = GetFirstVisible();
    std::vector<CNewListBoxEntry*> rows;
    for (CNewListBoxEntry* row : *this)
        rows.push_back(row);
    // Text is compared without regard to case, as GetString gives it, which for text rows is the
    // cut form. The other order uses the id's number and ignores its type. Both sorts are stable,
    // so equal rows keep their order.
    if (method == SORT_BY_TEXT)
        std::stable_sort(rows.begin(), rows.end(), [](CNewListBoxEntry* a, CNewListBoxEntry* b) {
            return strcasecmp(a->GetString(), b->GetString()) < 0;
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](CNewListBoxEntry* a, CNewListBoxEntry* b) { return a->GetID().number < b->GetID().number; });
    RemoveAll();
    for (CNewListBoxEntry* row : rows)
        Append(row);
    firstVisible = Find(first);
    if (firstVisible.IsEnd())
        firstVisible = Begin();
}
