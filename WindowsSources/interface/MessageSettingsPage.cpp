/*
 * Builds the widgets of the message-settings page around gMessageHandler, which keeps the selected
 * type and its choice. Player input goes from a widget into a handler call, and ShowChoice then
 * copies the handler's state back to the radio group, so the widgets hold no settings of their
 * own. List rows are tied to the handler's rows by index and look up their colour and icon at each
 * draw. The constructor opens the handler's setup and the destructor closes it; Update and Draw do
 * nothing while the handler is inactive.
 */
#include "interface/MessageSettingsPage.h"

#include <memory>
#include <string>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/Slider.h"
#include "session/Event.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"

namespace {

constexpr const char* kRadio = "GFX/settings/btn_radio.bmp";
// Offsets from the page's top edge, used for both the radio buttons and their labels so the two
// stay level. With the page at y = 100 the first pair stands at 437.
constexpr int kChoiceRows[4] = {337, 354, 371, 388};

// A message row of the list: the type's description wrapped beside its
// choice's icon; white once clicked, yellow under the mouse, else orange.
class CSettingsRow : public CNewListBoxEntry {
public:
    CSettingsRow(int pageRow, const char* text)
        : index(pageRow), wrapped(kFont14, text, nullptr, 242, pageRow)
    {
        selectable = 1;
    }
    int GetHeight() override { return wrapped.GetHeight(); }
    int GetWidth() override { return wrapped.GetWidth() + 20; }
    int IsSelectable() override { return 1; }
    const char* GetString() override
    {
        return wrapped.Lines().empty() ? "" : wrapped.Lines().front().c_str();
    }

    int Draw(CGXDrawType type) override
    {
        if (!destination)
            return 0;
        // The row's state is read afresh at each draw, so a changed choice shows without
        // rebuilding the list. The range check covers a handler whose rows no longer reach this
        // index.
        const auto& page = gMessageHandler.Rows();
        if (index < 0 || index >= static_cast<int>(page.size()))
            return 0;
        const CMessageHandler::PageRow& row = page[static_cast<size_t>(index)];
        unsigned short colour = TrueToHigh(255, 189, 0);
        if (row.clicked)
            colour = TrueToHigh(255, 255, 255);
        else if (highlighted)
            colour = TrueToHigh(255, 255, 0);
        CFont* font = InterfaceFont(kFont14);
        CRect clip(clipLeft, clipTop, clipRight, clipBottom);
        const int lh = MessageDisplay::LineHeight(kFont14) + 1;
        int ly = y;
        for (const std::string& l : wrapped.Lines()) {
            font->Print(l.c_str(), x + 20, ly, destination, colour, &clip);
            ly += lh;
        }
        if (!row.icon.empty()) {
            // The sprite is kept between draws and made anew when the handler names another
            // picture, as after a new choice for this type.
            if (!icon || iconFile != row.icon) {
                icon = std::make_unique<CSprite>(row.icon.c_str());
                iconFile = row.icon;
            }
            // The text is clipped line by line, but the icon is drawn whole or not at all at the
            // bottom edge: with clipBottom 300 and a height of 16 it shows at y = 284 and not at
            // 285.
            if (icon->GetImage() && y + icon->GetHeight() <= clipBottom) {
                icon->SetDestinationImage(destination);
                icon->MoveTo(x, y);
                icon->Draw(type);
            }
        }
        return 0;
    }

    int index;
    CMessageHandEntry wrapped;
    std::unique_ptr<CSprite> icon;
    std::string iconFile;
};

}  // namespace

CMessageSettingsPage::CMessageSettingsPage(int px, int py, int pw, int ph) : x(px), y(py), width(pw), height(ph)
{
    // Must come first: the button positions and the rows read below are the handler's, and it gets
    // the page's rectangle here.
    gMessageHandler.InitSetup(px, py, pw, ph);
    CFont* bold = InterfaceFont(kFont14Bold);
    cancel = new CGXGenericButton(TextStrings.GetString("CANCEL"), bold, 0);
    ok = new CGXGenericButton(TextStrings.GetString("OK"), bold, 0);
    def = new CGXGenericButton(TextStrings.GetString("DEFAULT"), bold, 0);
    ok->shortcut = 13;
    cancel->shortcut = 14;
    def->shortcut = 'd';
    const int top = gMessageHandler.ButtonTop();
    cancel->MoveTo(gMessageHandler.ButtonCentre(0) - cancel->GetWidth() / 2, top);
    def->MoveTo(gMessageHandler.ButtonCentre(1) - def->GetWidth() / 2, top);
    ok->MoveTo(gMessageHandler.ButtonCentre(2) - ok->GetWidth() / 2, top);

    radio = new CNewRadioButton;
    for (int i = 0; i < 4; ++i) {
        // The values run from 1 to 4, the numbers ChooseRadio and ChoiceLabel take.
        CGXMenuBtn* b = radio->AddEntry(kRadio, i + 1);
        b->groupX = px + 30;
        b->groupY = py + kChoiceRows[i];
        b->rectangleHit = 1;
        b->MoveTo(b->groupX, b->groupY);
    }

    list = new CNewListBox(254, 254, LISTBOX_SMALL, 0);
    list->MoveTo(px + 48, py + 60);
    list->SetScrollBarPosRelative(8);
    background = new CSprite("GFX/settings/bg_settings_listbox.bmp");
    background->MoveTo(px + 30, py + 50);

    const auto& page = gMessageHandler.Rows();
    for (size_t i = 0; i < page.size(); ++i) {
        CNewListBoxEntry* row = nullptr;
        // A negative type marks a heading, which gets a plain white string. It still goes into
        // rows, so that rows[n] stays the widget of the handler's row n.
        if (page[i].type < 0)
            row = new CNewListBoxString(bold, page[i].text.c_str(), 250, TrueToHigh(255, 255, 255), false);
        else
            row = new CSettingsRow(static_cast<int>(i), page[i].text.c_str());
        row->destination = list->GetDestinationImage();
        list->Append(row);
        rows.push_back(row);
    }
    list->ResetPos();
    ShowChoice();
}

CMessageSettingsPage::~CMessageSettingsPage()
{
    delete list;
    delete radio;
    delete ok;
    delete cancel;
    delete def;
    delete background;
    gMessageHandler.RemoveSetup();
}

// Sets the radio group from the handler, never the other way. The first button, value 1, is
// disabled when the handler rules that choice out, and enabled again once a type that allows it is
// selected.
void CMessageSettingsPage::ShowChoice()
{
    radio->SetSelected(gMessageHandler.GetRadioChoice());
    auto* first = static_cast<CGXMenuBtn*>(*radio->buttons->Begin());
    if (gMessageHandler.IsChoiceOneDisabled()) {
        first->Up();
        first->disabled = 1;
        first->SetDisableFrame();
    } else if (first->disabled) {
        first->Enable();
    }
}

void CMessageSettingsPage::FollowSelection()
{
    // Acts on a change of selection alone; otherwise each event would repeat the click on the row
    // already selected.
    if (list->selected == lastSelected)
        return;
    lastSelected = list->selected;
    if (!lastSelected) {
        gMessageHandler.DropSelection();
        return;
    }
    // The list knows its entry by pointer, the handler by index; the position in rows turns one
    // into the other.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == lastSelected) {
            gMessageHandler.ClickRow(static_cast<int>(i));
            break;
        }
}

int CMessageSettingsPage::Update(CGXEvent* event)
{
    if (!event || !gMessageHandler.IsActive())
        return 0;
    // Each widget that takes the event ends the pass, so later ones don't see it. DEFAULT may take
    // an event without having fired, and then changes nothing.
    int r = def->Update(event);
    if (r != 0) {
        if (def->fired)
            gMessageHandler.PressDefault();
        ShowChoice();
        return r;
    }
    r = radio->Update(event);
    if (r != 0) {
        if (radio->selected >= 1 && radio->selected <= 4)
            gMessageHandler.ChooseRadio(radio->selected);
        // Shows what the handler now holds, which replaces the group's own selection if the two
        // differ.
        ShowChoice();
        return 3;
    }
    r = list->Update(event);
    // Runs whatever the list answered, and before ShowChoice, so that the radio group shows the
    // choice of the newly selected row.
    FollowSelection();
    ShowChoice();
    if (r != 0)
        return r;
    r = ok->Update(event);
    if (ok->fired)
        return gMessageHandler.PressOk();
    r = cancel->Update(event);
    if (cancel->fired)
        return gMessageHandler.PressCancel();
    return r;
}

int CMessageSettingsPage::Draw(CGXDrawType type)
{
    if (!gMessageHandler.IsActive())
        return 0;
    // The other widgets follow the list's destination image, so the whole page is painted into one
    // picture.
    CImage* into = list->GetDestinationImage();
    background->SetDestinationImage(into);
    background->Draw(type);
    list->Draw(type);
    // Title, radio buttons and labels appear only while a type is selected, since the labels
    // depend on it.
    const int selected = gMessageHandler.GetSelectedType();
    if (selected >= 0 && into) {
        InterfaceFont("GFX/fonts/garamond24bold.bmp")
            ->PrintDropCenter(TextStrings.GetString("MESSAGE_HEADER"), x + width / 2, y + 24, into, 0xFFFF);
        radio->SetDestinationImage(into);
        radio->Draw(type);
        CFont* font = InterfaceFont(kFont14);
        for (int i = 0; i < 4; ++i)
            font->PrintDrop(TextStrings.GetString(CMessageHandler::ChoiceLabel(selected, i + 1)), x + 48,
                            y + kChoiceRows[i], into, 0xFFFF);
    }
    for (CGXGenericButton* b : {ok, cancel, def}) {
        b->SetDestinationImage(into);
        b->Draw(type);
    }
    return 0;
}
