/*
 * Shows a scrollable list of text rows with an optional title, and doubles as a word-wrapped text
 * box. Entries are stored in a vector, and firstVisible picks the slice that Draw paints and
 * Update tests against the mouse. Layout derives the edges from position, size and row height, and
 * the geometry helpers work from those in picture coordinates. Update adds the offset to reach the
 * screen, so the scroll buttons are placed anew by both Draw and Update. Update answers 3 when it
 * has used an event and 0 otherwise.
 */
#include "interface/TextListBox.h"

#include <algorithm>
#include <cstdio>

#include "graphics/Font.h"
#include "interface/Button.h"
#include "sprites/DisplayList.h"
#include "interface/Input.h"
#include "interface/InterfaceHooks.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

// A colour code takes four bytes, this start byte and three more, so a plain percent sign in a
// text is taken for a code as well.
bool IsCodeStart(unsigned char c) { return c == '%' || c == 0xA7; }

bool StartsWithCode(const std::string& s) { return s.size() >= 4 && IsCodeStart(static_cast<unsigned char>(s[0])); }

}  // namespace

CListBox::CListBox(int x, int y, int w, int r, const char* t, CFont* first, CFont* second, const char* down,
                   const char* up, bool addToDisplayList)
{
    // The style picks the track's colours in DrawTrack: 0 is five columns wide, 1 is four. This
    // form uses the default thumb picture, the other takes the caller's.
    trackStyle = 0;
    Init(x, y, w, r, t, first, second, down, up, nullptr, addToDisplayList);
}

CListBox::CListBox(int x, int y, int w, int r, const char* t, CFont* first, CFont* second, const char* down,
                   const char* up, const char* thumbPicture)
{
    trackStyle = 1;
    Init(x, y, w, r, t, first, second, down, up, thumbPicture, true);
}

void CListBox::Init(int x, int y, int w, int r, const char* t, CFont* first, CFont* second, const char* down,
                    const char* up, const char* thumbPicture, bool addToDisplayList)
{
    selectableCode = "%057";
    selectedCode = "%777";
    greyCode = "%333";
    underCode = "%000";
    visible = 1;
    drawing = 1;
    centredEntries = 1;
    highlighting = 1;
    destination = CVideo::pBackBuffer;
    firstFont = first;
    secondFont = second;
    hasTitle = t && *t;
    title = std::string("%777") + (t ? t : "");
    // The vector starts with one blank entry while count is 0, so its size alone does not tell
    // whether the list is empty; hasText or count does. The first AddString fills the blank.
    entries.assign(1, Entry{});
    left = x;
    top = y;
    width = w;
    rows = std::max(r, 0);
    rowHeight = secondFont ? secondFont->GetCellHeight() : 0;
    Layout();
    // The three buttons must exist before SetDestinationImage, which passes the image on to them
    // unchecked.
    upButton = up ? new CGXBtn(up, 0, 0) : new CGXBtn();
    downButton = down ? new CGXBtn(down, 0, 0) : new CGXBtn();
    thumb = new CGXBtn(thumbPicture ? thumbPicture : kDefaultThumb, 0, 0);
    SetDestinationImage(destination);
    if (addToDisplayList && gpDisplayList) {
        gpDisplayList->Add(this, 8999, 0);
        inDisplayList = true;
    }
}

CListBox::~CListBox()
{
    // Leaves the display list before the buttons that Draw uses are deleted.
    if (gpDisplayList)
        gpDisplayList->RemoveThis(this);
    delete upButton;
    delete downButton;
    delete thumb;
}

void CListBox::Layout()
{
    // These edges must be derived again whenever position, width, rows or row height change. With
    // top 100, five rows and a row height of 12, boxTop is 112 and bottom is 170.
    boxTop = top + rowHeight;
    right = left + width;
    bottom = top + rows * rowHeight + 10;
}

void CListBox::SetHeight(int r)
{
    rows = std::max(r, 0);
    Layout();
    // The height is a number of rows, not pixels. Growing the box lowers the last scroll position:
    // 12 entries in 5 rows allow 7, in 10 rows only 2.
    firstVisible = std::clamp(firstVisible, 0, LastFirstVisible());
}

void CListBox::Reposition(int x, int y)
{
    left = x;
    top = y;
    Layout();
}

void CListBox::MoveTo(int x, int y)
{
    // Moves nothing within the picture; it records where the picture lies on the screen, which
    // Update adds to every position. Reposition is the one that moves the box inside its picture.
    offsetX = x;
    offsetY = y;
}

void CListBox::SetDestinationImage(CImage* image)
{
    destination = image;
    upButton->SetDestinationImage(image);
    downButton->SetDestinationImage(image);
    thumb->SetDestinationImage(image);
}

int CListBox::GetDir(char*, char*)
{
    std::fputs("CListBox::GetDir needs implementing\n", stderr);
    return 0;
}

int CListBox::CharWidth(char c) const
{
    if (!secondFont)
        return 0;
    const char one[2] = {c, 0};
    return secondFont->Length(one);
}

// ---- Geometry -----------------------------------------------------------------

CPoint CListBox::UpButtonAt() const
{
    return CPoint(right + barOffset, boxTop + (firstFont ? firstFont->GetCellHeight() : 0));
}

CPoint CListBox::DownButtonAt() const { return CPoint(right + barOffset, bottom + 8); }

// The largest value firstVisible may take: 7 for 12 entries in 5 rows, and 0 when everything fits.
int CListBox::LastFirstVisible() const { return std::max(count - rows, 0); }

int CListBox::ThumbYFor(int index) const
{
    const int upY = UpButtonAt().y;
    const int length = DownButtonAt().y - upY - upButton->GetHeight();
    const int span = count - rows;
    int64_t along = 0;
    // Works in 16.16 fixed point, with 64 bits because the shifted length times the index can
    // exceed 32. With length 100 and span 7, index 3 gives 42 and index 7 gives 100. Without a
    // span the thumb stays at the top.
    if (span > 0)
        along = ((static_cast<int64_t>(length) << 16) * index / span) >> 16;
    return upY + upButton->GetHeight() / 2 + static_cast<int>(along);
}

int CListBox::RowY(int visibleRow) const
{
    // Draw and VisibleRowAt both take the row position from here, so a row is hit where it is
    // painted.
    return boxTop + (firstFont ? firstFont->GetCellHeight() : 0) + visibleRow * rowHeight + 10;
}

// The visible row (counted from the first visible one) whose band and the
// box's x range hold the picture point, or -1.
int CListBox::VisibleRowAt(int px, int py) const
{
    if (px < left || px >= right || rowHeight <= 0)
        return -1;
    for (int i = 0; i < rows; ++i) {
        const int index = firstVisible + i;
        // Both limits matter, since an empty list still has one blank entry. Callers rely on this
        // to index entries with firstVisible plus the result without checking again.
        if (index >= count || index >= static_cast<int>(entries.size()))
            break;
        const int ry = RowY(i);
        if (py >= ry && py < ry + rowHeight)
            return i;
    }
    return -1;
}

// ---- Entries --------------------------------------------------------------------

void CListBox::AddString(const char* text, int id, bool selectable, const CGXID& gid, const char* fullText)
{
    Entry filled;
    filled.id = id;
    filled.gid = gid;
    filled.selectable = selectable ? 1 : 0;
    filled.hasText = true;
    filled.text = text ? text : "";
    filled.fullText = fullText ? fullText : filled.text;
    // Reuses a blank entry if there is one, which is how the first string gets in; only further
    // strings reach the scroll handling below.
    for (Entry& e : entries) {
        if (!e.hasText) {
            e = filled;
            ++count;
            return;
        }
    }
    entries.push_back(filled);
    ++count;
    if (count >= rows + 1)
        scrollBarNeeded = 1;
    // Scrolls to the end so that the new entry shows. Any drag is dropped too, because the next
    // Update would otherwise set firstVisible from the old drag position.
    if (count > rows)
        firstVisible = count - rows;
    dragging = 0;
    thumbDragging = 0;
}

void CListBox::AddStringAndScale(const char* text, int id, const CGXID& gid)
{
    const std::string whole = text ? text : "";
    std::string cut;
    int w = 0;
    bool shortened = false;
    for (size_t i = 0; i < whole.size(); ++i) {
        cut += whole[i];
        w += CharWidth(whole[i]);
        // The character that reaches the limit is kept, and dots are added only if more text
        // follows. At width 130 and 10 pixels a character the limit is 100: twelve characters
        // become ten and the dots, while ten stay as they are. The whole text travels along as
        // fullText, which the getters return.
        if (w >= width - 30) {
            shortened = i + 1 < whole.size();
            break;
        }
    }
    if (shortened)
        cut += "...";
    AddString(cut.c_str(), id, true, gid, whole.c_str());
}

void CListBox::AddText(const char* text, const char* colourCode, bool keepScroll)
{
    // Turns the box into plain text: rows are left-aligned and, with highlighting off, Update no
    // longer selects any.
    centredEntries = 0;
    highlighting = 0;
    const std::string code = colourCode ? colourCode : "";
    const std::string all = text ? text : "";
    std::string line = code;
    std::string word;
    int w = 0;
    auto emit = [&](const std::string& row) { AddString(row.c_str(), 0, true, NOID, nullptr); };
    auto wordWidth = [&](const std::string& s) {
        int n = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (IsCodeStart(static_cast<unsigned char>(s[i]))) {
                // Together with the loop's own step this passes over all four bytes of a code,
                // which take no width.
                i += 3;
                continue;
            }
            n += CharWidth(s[i]);
        }
        return n;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(all[i]);
        // A backslash followed by the letter n, written out in the text, breaks the row just like
        // a real line break.
        const bool escape = c == '\\' && i + 1 < all.size() && all[i + 1] == 'n';
        if (c == '\r' || c == '\n' || escape) {
            if (escape)
                ++i;
            line += word;
            emit(line);
            line = code;
            word.clear();
            w = 0;
            continue;
        }
        if (IsCodeStart(c)) {
            // The code joins the word without adding to w, so wrapping counts printed characters
            // only. The minimum covers a code cut short by the end of the text.
            const size_t n = std::min<size_t>(4, all.size() - i);
            word.append(all, i, n);
            i += n - 1;
            continue;
        }
        if (c == ' ') {
            // A space makes the word final for this row; until then it can still move to the next
            // one.
            line += word;
            line += ' ';
            w += CharWidth(' ');
            word.clear();
            continue;
        }
        word += static_cast<char>(c);
        w += CharWidth(static_cast<char>(c));
        if (w > width) {
            // No space after the colour prefix means that a single word fills the row, so it is
            // split before the current character, which opens the next row. Otherwise the row goes
            // out without the word, which moves down whole. At width 100 and 10 pixels a
            // character, "aaaa bbbbbbb" overflows on the sixth b and gives "aaaa " and "bbbbbbb".
            if (line.find(' ', code.size()) == std::string::npos) {
                word.pop_back();
                line += word;
                emit(line);
                line = code;
                word.assign(1, static_cast<char>(c));
            } else {
                emit(line);
                line = code;
            }
            w = wordWidth(word);
        }
    }
    // The remainder is emitted unconditionally, so even an empty or null text adds one row.
    line += word;
    line += ' ';
    emit(line);
    // AddString has scrolled to the end by now; a text is normally read from its top.
    if (!keepScroll)
        firstVisible = 0;
}

// Keeps the view, the selection and the scroll bar consistent with the
// shorter list.
void CListBox::AfterRemoval(size_t at)
{
    const int index = static_cast<int>(at);
    // Keeps the stored indices on the same entries: after entry 2 is removed, a selection of 4
    // becomes 3, and a selection of 2 becomes -1. An index of -1 stays as it is. RemoveFirst must
    // lower count before calling this, as the scroll limits depend on it.
    for (int* i : {&selected, &previousSelected, &under}) {
        if (*i == index)
            *i = -1;
        else if (*i > index)
            --*i;
    }
    if (count <= rows)
        scrollBarNeeded = 0;
    firstVisible = std::clamp(firstVisible, 0, LastFirstVisible());
}

void CListBox::RemoveFirst(const std::function<bool(const Entry&)>& matches)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        // The hasText test keeps the blank entry from matching through its default id. Only the
        // first match goes, and without one nothing changes.
        if (entries[i].hasText && matches(entries[i])) {
            // The only entry leaves an empty first entry behind.
            if (entries.size() == 1)
                entries[0] = Entry{};
            else
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            AfterRemoval(i);
            return;
        }
    }
}

void CListBox::RemoveString(int id)
{
    RemoveFirst([id](const Entry& e) { return e.id == id; });
}

void CListBox::RemoveString(const CGXID& gid)
{
    RemoveFirst([&gid](const Entry& e) { return e.gid == gid; });
}

int CListBox::GetSelected() const
{
    return selected >= 0 && selected < static_cast<int>(entries.size()) ? entries[selected].id : -1;
}

const char* CListBox::GetSelectedString() const
{
    // Gives the full text, not the shortened one on show. The pointer leads into the entry, so it
    // holds only until the list changes.
    return selected >= 0 && selected < static_cast<int>(entries.size()) ? entries[selected].fullText.c_str()
                                                                         : nullptr;
}

CGXID CListBox::GetSelectedCGXID() const
{
    return selected >= 0 && selected < static_cast<int>(entries.size()) ? entries[selected].gid : NOID;
}

const char* CListBox::GetOverOriginalString() const
{
    return under >= 0 && under < static_cast<int>(entries.size()) ? entries[under].fullText.c_str() : nullptr;
}

const char* CListBox::GetString(int n) const
{
    if (count <= 0)
        return nullptr;
    // Numbers count from 1, and 0 or less also means the first entry; past the end the answer is
    // null. SetId counts the same way.
    const int i = std::max(n, 1) - 1;
    return i < static_cast<int>(entries.size()) ? entries[i].fullText.c_str() : nullptr;
}

void CListBox::SetId(int n, int id)
{
    if (count <= 0)
        return;
    const int i = std::max(n, 1) - 1;
    if (i < static_cast<int>(entries.size()))
        entries[i].id = id;
}

// ---- Drawing ------------------------------------------------------------------------

void CListBox::DrawTrack(int column, int from, int to)
{
    CImage* image = destination;
    // The pixels are written as 16-bit values, so a picture of another depth gets no track.
    if (!image || image->bytesPerPixel != 2)
        return;
    static const int kStyle0[5][3] = {{64, 52, 14}, {219, 193, 45}, {207, 176, 34}, {178, 141, 12}, {77, 64, 27}};
    static const int kStyle1[4][3] = {{77, 65, 22}, {222, 196, 44}, {175, 137, 10}, {77, 65, 22}};
    const int columns = trackStyle == 0 ? 5 : 4;
    uint16_t colours[5];
    for (int i = 0; i < columns; ++i) {
        const int* rgb = trackStyle == 0 ? kStyle0[i] : kStyle1[i];
        colours[i] = TrueToHigh(rgb[0], rgb[1], rgb[2]);
    }
    unsigned char* base = image->Lock();
    if (!base)
        return;
    to = std::min(to, image->height);
    for (int row = std::max(from, 0); row < to; ++row) {
        // The pitch is in bytes, so the row offset is added before the cast to 16-bit pixels.
        auto* line = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * image->pitch);
        for (int i = 0; i < columns; ++i) {
            // The strip starts two pixels left of the given column: -2 to +2 in style 0, -2 to +1
            // in style 1. Columns outside the picture are skipped one by one.
            const int col = column - 2 + i;
            if (col >= 0 && col < image->width)
                line[col] = colours[i];
        }
    }
    image->Unlock();
}

int CListBox::Draw(CGXDrawType type)
{
    if (!visible || !drawing)
        return 0;
    lastDrawTicks = drawTicks;
    drawTicks = InterfaceClockTicks();
    if (scrollBarNeeded && count > rows) {
        // Puts the buttons at picture coordinates for painting; Update moves them to the screen
        // again before it tests them.
        const CPoint up = UpButtonAt();
        const CPoint down = DownButtonAt();
        upButton->MoveTo(up.x, up.y);
        downButton->MoveTo(down.x, down.y);
        const int column = up.x + upButton->GetWidth() / 2;
        DrawTrack(column, up.y + upButton->GetHeight(), down.y);
        thumb->MoveTo(up.x + (upButton->GetWidth() - thumb->GetWidth()) / 2, ThumbYFor(firstVisible));
        upButton->Draw(type);
        downButton->Draw(type);
        thumb->Draw(type);
    }
    const int pictureCentre = destination ? destination->width / 2 : left + width / 2;
    const int centre = centreOnPicture ? pictureCentre : left + width / 2;
    if (hasTitle && firstFont && destination) {
        const std::string shown = "%000" + title;
        if (centreTitle)
            firstFont->PrintCenter(shown.c_str(), centre, boxTop, destination, 0xFFFF);
        else
            firstFont->Print(shown.c_str(), left, boxTop, destination, 0xFFFF);
    }
    if (!destination)
        return 0;
    for (int i = 0; i < rows; ++i) {
        const int index = firstVisible + i;
        if (index >= static_cast<int>(entries.size()))
            break;
        const Entry& e = entries[index];
        if (!e.hasText)
            continue;
        // Grey is the fallback for rows that cannot be chosen, and for every row while
        // highlighting is off. The selected row and the one under the mouse share one colour.
        std::string code = greyCode;
        if (highlighting) {
            if (index == selected || index == under)
                code = selectedCode;
            else if (e.selectable)
                code = selectableCode;
        }
        // The row colour replaces a code at the start of the text instead of preceding it, as that
        // code would otherwise win: "%777Iron" in grey becomes "%333Iron". Codes further on stay.
        const std::string shown = StartsWithCode(e.text) ? code + e.text.substr(4) : code + e.text;
        const int y = RowY(i);
        if (centredEntries) {
            if (firstFont)
                firstFont->PrintCenter(shown.c_str(), centre, y, destination, 0xFFFF);
        } else if (secondFont) {
            secondFont->Print(shown.c_str(), left, y, destination, 0xFFFF);
        }
    }
    return 0;
}

// ---- Input ------------------------------------------------------------------------

int CListBox::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    // The cast below depends on the numeric order of the event types: those from kInputWheel to
    // the double click are read as carrying input data. For the others the current mouse position
    // stands in.
    const bool pointed = type >= kInputWheel && type <= _CGXEVT_MOUSELBDOUBLECLICK_;
    auto* data = pointed ? static_cast<CGXInputEventData*>(event->GetEventData()) : nullptr;
    const int mx = data ? data->x : CInput::MousePosition().x;
    const int my = data ? data->y : CInput::MousePosition().y;

    if (scrollBarNeeded && count > rows) {
        // Everything here is in screen coordinates: the picture positions
        // plus the offset, added once.
        const CPoint up = UpButtonAt();
        const CPoint down = DownButtonAt();
        const int upX = up.x + offsetX, upY = up.y + offsetY;
        const int downY = down.y + offsetY;
        const int upW = upButton->GetWidth(), upH = upButton->GetHeight();
        trackLength = downY - upY - upH;
        const int trackTop = upY + upH / 2;
        const int span = count - rows;
        upButton->MoveTo(upX, upY);
        downButton->MoveTo(down.x + offsetX, downY);
        const int thumbX = upX + (upW - thumb->GetWidth()) / 2;
        if (thumbDragging || dragging) {
            thumb->MoveTo(thumbX, draggedY);
            int k = 0;
            // Finds the last scroll position whose stop lies at or above the dragged point. With
            // trackTop 100, length 70 and span 7 the stops are 10 apart, so 125 gives 2. The thumb
            // itself follows the mouse without snapping. The span is above 0 here because count
            // exceeds rows.
            for (int i = 0; i <= span; ++i) {
                const int at = trackTop + static_cast<int>(static_cast<int64_t>(i) * trackLength / span);
                if (at <= draggedY)
                    k = i;
            }
            firstVisible = k;
        } else {
            thumb->MoveTo(thumbX, ThumbYFor(firstVisible) + offsetY);
        }

        upButton->Update(event);
        downButton->Update(event);
        thumb->Update(event);

        if (type == _CGXEVT_MOUSELBDOWN_) {
            if (thumb->Within(mx, my)) {
                // Remembers where on the thumb the press fell, so that it does not jump when the
                // drag starts with the first held event.
                grabOffset = my - thumb->GetPosition().y;
                return 3;
            }
            // Only the middle half of the button's width counts as track: 4 to 11 pixels in for a
            // button 16 wide. The list itself jumps on the next Update, when draggedY is turned
            // into a row.
            if (mx >= upX + upW / 4 && mx < upX + upW * 3 / 4 && my >= upY + upH && my < downY) {
                dragging = 1;
                draggedY = std::clamp(my, trackTop, trackTop + std::max(trackLength, 0));
                return 3;
            }
        }
        if (type == kInputWheel && mx > left + offsetX && mx < right + offsetX && my > boxTop + offsetY &&
            my < bottom + offsetY) {
            // A positive modifier scrolls towards the start of the list.
            firstVisible = std::clamp(firstVisible - data->modifier, 0, span);
            return 3;
        }
        if (type == _CGXEVT_MOUSELBHELD_ && thumb->isDown()) {
            // Raises the arrows so that they do not scroll as well while the thumb is dragged.
            upButton->Up();
            downButton->Up();
            thumbDragging = 1;
            draggedY = std::clamp(my - grabOffset, trackTop, trackTop + std::max(trackLength, 0));
            thumb->MoveTo(thumbX, draggedY);
            return 3;
        }
    }

    doubleClicked = 0;
    // Saved before a click can change the selection, so the two can be compared afterwards.
    previousSelected = selected;

    if (type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_KEYUP_) {
        dragging = 0;
        thumbDragging = 0;
        thumb->Up();
    }
    if (scrollBarNeeded && count > rows) {
        // Scrolls one row per Update for as long as the arrow is down. The drag flags must go, or
        // the next Update would set firstVisible back from draggedY.
        if (upButton->isDown()) {
            firstVisible = std::max(firstVisible - 1, 0);
            dragging = thumbDragging = 0;
        }
        if (downButton->isDown()) {
            firstVisible = std::min(firstVisible + 1, LastFirstVisible());
            dragging = thumbDragging = 0;
        }
    }

    int answer = 0;
    if (highlighting && count > 0 && (type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSELBDOUBLECLICK_)) {
        // The offset is taken off again because rows are tested in picture coordinates. A click on
        // an entry that is not selectable leaves the selection alone.
        const int row = VisibleRowAt(mx - offsetX, my - offsetY);
        if (row >= 0 && entries[firstVisible + row].selectable) {
            selected = firstVisible + row;
            if (type == _CGXEVT_MOUSELBDOUBLECLICK_)
                doubleClicked = 1;
            InterfaceHooks::PlaySound(0);
            answer = 3;
        }
    }

    // Worked out afresh from the current mouse position, whatever the event was, but only when no
    // scroll action returned earlier.
    under = -1;
    const CPoint m = CInput::MousePosition();
    const int row = VisibleRowAt(m.x - offsetX, m.y - offsetY);
    if (row >= 0 && entries[firstVisible + row].hasText)
        under = firstVisible + row;
    return answer;
}
