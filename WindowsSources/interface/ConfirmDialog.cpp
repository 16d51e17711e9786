/*
 * Paints the message once, in the constructor, into the picture of a window frame, so that Draw
 * only copies that picture and puts the two live buttons over it. The laid-out text decides the
 * frame's height, and with it the place of everything below the text. Update asks OK before Cancel
 * and answers 1 for either, so the result alone doesn't tell the caller which was pressed.
 */
#include "interface/ConfirmDialog.h"

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/Window.h"
#include "windows/Player.h"

CConfirmDialog::CConfirmDialog(const char* text, int act, CGXPlayer* owner) : action(act), player(owner)
{
    const int W = CVideo::GetBackBufferWidth(), H = CVideo::GetBackBufferHeight();
    // A temporary list box wraps and measures the text; 288 is the frame's 320 less a margin of 16
    // on both sides. It can go once its rows are drawn into the picture.
    auto* list = new CNewListBox(288, H, LISTBOX_MENU, 0);
    list->AddText(text ? text : "", CVideo::TrueToHigh(255, 255, 255));
    textHeight = list->GetTotalHeight();
    const int t = textHeight;
    frame = new CWindow();
    frame->Init(nullptr, CPoint(320, t + 120), 16);
    list->SetDestinationImage(frame->picture);
    list->MoveTo(16, 50);
    list->Draw(0);
    delete list;
    // Centred on the screen: with a 1024 by 768 back buffer and t = 60 the frame is 180 high and
    // starts at (352, 294).
    x = W / 2 - 160;
    y = H / 2 - (t + 120) / 2;

    CFont* title = InterfaceFont("GFX/fonts/garamond24bold.bmp");
    CFont* bold = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    title->PrintDropCenter(TextStrings.GetString("DWMLORD"), 160, 18, frame->picture, 0xFFFF);
    bold->PrintDropCenter(TextStrings.GetString("DWAREYOUSURE1"), 160, t + 70, frame->picture, 0xFFFF);
    bold->PrintDropCenter(TextStrings.GetString("DWAREYOUSURE2"), 160, t + 84, frame->picture, 0xFFFF);

    okButton = new CGXOKButton(TextStrings.GetString("OK"), bold, 0);
    okButton->shortcut = 13;
    cancelButton = new CGXCancelButton(TextStrings.GetString("CANCEL"), bold, 0);
    cancelButton->shortcut = 14;
    // Buttons are placed in screen coordinates, unlike the text above, which is relative to the
    // frame.
    okButton->MoveTo(x + 240 - okButton->GetWidth() / 2, y + t + 90);
    cancelButton->MoveTo(x + 80 - cancelButton->GetWidth() / 2, y + t + 90);
}

CConfirmDialog::~CConfirmDialog()
{
    delete frame;
    delete okButton;
    delete cancelButton;
}

int CConfirmDialog::Update(CGXEvent* event)
{
    int r = okButton->Update(event);
    if (okButton->fired) {
        if (player)
            player->PerformConfirmedAction(action);
        return 1;
    }
    if (r != 0)
        return r;
    r = cancelButton->Update(event);
    return cancelButton->fired ? 1 : r;
}

int CConfirmDialog::Draw(CGXDrawType)
{
    if (frame && frame->picture && CVideo::pBackBuffer)
        frame->picture->Draw(x, y, CVideo::pBackBuffer);
    okButton->Draw(0);
    cancelButton->Draw(0);
    return 0;
}

int GetColor(ColorType type)
{
    // The bound is taken from the table itself, so it follows when entries are added.
    if (type < 0 || type >= static_cast<int>(sizeof gColorTableRGB / sizeof gColorTableRGB[0]))
        return 0;
    return gColorTableRGB[type].index & 0xFF;
}

void FindColors() {}
