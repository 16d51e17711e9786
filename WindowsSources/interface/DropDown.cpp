/*
 * Switches between two sets of controls, closed and open, by parking the unused set far off the
 * screen. The flag closed decides which set is in place, and MoveTo must run after it changes. The
 * list holds the rows, while chosen points at the one the field shows; it is separate from the
 * list's own selected row, which also moves when entries are added. Update turns a release on a
 * row into a new chosen entry.
 */
#include "interface/DropDown.h"

#include <cctype>
#include <strings.h>
#include <vector>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/InterfaceFont.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

constexpr int kHidden = -1000;

std::string Capitals(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The base class gets the whole text first, then shown is replaced by the shortened form; at a
// width of 110 the text is cut to 94 pixels.
CDropDownEntry::CDropDownEntry(CFont* f, const char* text, int w, int v, bool on, const CGXID& id)
    : CSelectableListBoxString(f, text, w, v, on, id), fullText(text ? text : "")
{
    shown = Cut(font, fullText, w - 16);
}

CDropDown::CDropDown()
{
    list = new CNewListBox(110, 85, LISTBOX_FRONTEND, 0);
    list->rowOffset = -6;
    list->textColour = TrueToHigh(171, 155, 98);
    font = InterfaceFont("GFX/fonts/garamond14.bmp");
    closedField = new CSprite("GFX/Interface/frontend/bg_dropdown_1.bmp");
    openField = new CSprite("GFX/Interface/frontend/bg_dropdown_2.bmp");
    closedButton = new CGXBtn("GFX/Interface/frontend/btn_dropdown_1.bmp", 0, 0);
    openButton = new CGXBtn("GFX/Interface/frontend/btn_dropdown_2.bmp", 0, 0);
    // Comes last because MoveTo touches the list, both fields and both buttons.
    MoveTo(0, 0);
}

CDropDown::~CDropDown()
{
    delete closedButton;
    delete openButton;
    delete closedField;
    delete openField;
    delete list;
}

// Ignores case, which matters because rows are stored in capitals: "Rome" finds "ROME". Null
// counts as the empty text.
bool CDropDown::HasText(const char* text)
{
    for (CNewListBoxEntry* row : *list)
        if (strcasecmp(row->GetString(), text ? text : "") == 0)
            return true;
    return false;
}

// A text already in the list is ignored even if its value differs, so the first value stays. Only
// an entry added to an empty list becomes chosen, whether selectable or not; after a disabled row
// has gone in first, nothing is chosen until the player picks.
void CDropDown::AddEntry(const char* text, int value, bool selectable)
{
    if (HasText(text))
        return;
    const std::string caps = Capitals(text);
    auto* entry = new CSelectableListBoxString(font, caps.c_str(), 110, value, true,
                                               CGXID(NOID.type, static_cast<uint32_t>(value)));
    entry->idType = NOID.type;
    entry->idNumber = static_cast<uint32_t>(value);
    entry->colour = TrueToHigh(171, 155, 98);
    entry->SetSelectable(selectable);
    entry->destination = list->GetDestinationImage();
    // Must be read before Append, after which the list is no longer empty.
    const bool wasEmpty = list->IsEmpty();
    list->Append(entry);
    if (wasEmpty) {
        chosen = entry;
        list->ResetPos();
    }
    // Adding 5 and then 7 leaves chosen on 5 but the list's selected row on 7.
    list->selected = entry;
}

void CDropDown::AddDisabledEntry(const char* text)
{
    if (HasText(text))
        return;
    // A plain string row carries no value, so RemoveEntry passes it by and it can't be picked.
    auto* entry = new CNewListBoxString(font, Capitals(text).c_str(), 110, TrueToHigh(128, 128, 128), false);
    entry->destination = list->GetDestinationImage();
    list->Append(entry);
    if (list->GetSize() == 1)
        list->ResetPos();
}

void CDropDown::RemoveEntry(int value)
{
    // Matches are gathered first, so the list isn't changed while it is being walked.
    std::vector<CNewListBoxEntry*> gone;
    for (CNewListBoxEntry* row : *list) {
        auto* s = dynamic_cast<CSelectableListBoxString*>(row);
        if (s && s->IsSelectable() && s->value == value)
            gone.push_back(row);
    }
    for (CNewListBoxEntry* row : gone) {
        list->RemoveEntry(list->Find(row));
        // Both pointers are cleared before the row is deleted; a stale chosen would be read by the
        // next Draw. Afterwards GetInt answers -1 until a new choice.
        if (row == chosen)
            chosen = nullptr;
        if (row == list->selected)
            list->selected = nullptr;
        delete row;
    }
}

void CDropDown::RemoveAndDeleteAll()
{
    for (CNewListBoxEntry* row : *list)
        delete row;
    list->RemoveAll();
    list->ResetPos();
    list->selected = nullptr;
    chosen = nullptr;
}

// Answers -1 when nothing is chosen, which looks the same as an entry whose value is -1.
int CDropDown::GetInt()
{
    auto* s = dynamic_cast<CSelectableListBoxString*>(chosen);
    return s ? s->value : -1;
}

// The pointer belongs to the row and ends with it; null means no choice.
const char* CDropDown::GetSelectedString()
{
    return chosen ? chosen->GetString() : nullptr;
}

void CDropDown::MoveTo(int nx, int ny)
{
    x = nx;
    y = ny;
    if (closed) {
        closedButton->MoveTo(x + 132, y + 4);
        closedField->MoveTo(x, y);
        openButton->MoveTo(kHidden, kHidden);
        openField->MoveTo(kHidden, kHidden);
        list->MoveTo(kHidden, kHidden);
    } else {
        openButton->MoveTo(x + 132, y + 4);
        openField->MoveTo(x, y);
        list->MoveTo(x + 10, y + 33);
        list->SetScrollBarPosRelative(12);
        closedButton->MoveTo(kHidden, kHidden);
        closedField->MoveTo(kHidden, kHidden);
    }
}

int CDropDown::Draw(CGXDrawType type)
{
    // Placing the parts again on each draw lets direct changes to x, y or closed take effect.
    MoveTo(x, y);
    if (closed) {
        closedField->Draw(type);
        closedButton->Draw(type);
    } else {
        openField->Draw(type);
        openButton->Draw(type);
        list->Draw(type);
    }
    if (chosen)
        font->Print(chosen->GetString(), x + 10, y + 7, pBackBuffer, 0xFFFF);
    else
        font->Print(TextStrings.GetString("DROPDOWN_NO_SELECTION"), x + 10, y + 6, pBackBuffer,
                    TrueToHigh(255, 0, 0));
    return 0;
}

int CDropDown::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    if (const int r = list->Update(event)) {
        // Only a release on a row is a choice: the list also takes presses
        // on its scroll bar and the wheel, while its selected row may still
        // be the last entry added.
        CNewListBoxEntry* row = list->selected;
        // Releasing on the row that is already chosen changes nothing and leaves the list open.
        if (type == _CGXEVT_MOUSELBUP_ && row && row != chosen && row->IsSelectable()) {
            chosen = row;
            closed = 1;
            MoveTo(x, y);
        }
        return r;
    }
    if (const int r = closedButton->Update(event)) {
        // The button is popped up again at once, ready for its next use, and the early return
        // keeps the opening click from reaching the outside test below.
        if (closedButton->isDown()) {
            closedButton->Up();
            closed = 0;
            MoveTo(x, y);
        }
        return r;
    }
    if (const int r = openButton->Update(event)) {
        if (openButton->isDown()) {
            openButton->Up();
            closed = 1;
            MoveTo(x, y);
        }
        return r;
    }
    if (closed)
        return 0;
    // Reached only if the list and both buttons answered 0. A mere mouse move outside the field is
    // enough to close the box, and mouse events in this range count as taken while it is open.
    if (type >= _CGXEVT_MOUSEMOVE_ && type <= _CGXEVT_MOUSELBDOUBLECLICK_) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        if (!openField->Within(d->x, d->y)) {
            closed = 1;
            MoveTo(x, y);
        }
        return 3;
    }
    return 0;
}
