/*
 * Steps through numbered hint texts and paints them, with the four buttons, into the window's own
 * picture. The constructor builds the buttons and calls InitHintBox for the first hint; later
 * Update calls InitHintBox or PreviousHintBox when a button fires. Both replace the text list and
 * share the stored next-hint word and the forward flag, which together tell how far to step when
 * the direction turns.
 */
#include "windows/Hints.h"

#include <cstdio>
#include <strings.h>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "session/Settings.h"

namespace {

constexpr int kWordShow = CSettings::kWordHintsShown;
constexpr int kWordNext = CSettings::kWordNextHint;
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";

int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }
void SetWord(int index, int32_t value)
{
    if (gpSettings)
        gpSettings->SetWord(index, value);
}

// The record is outside input: a number far out of range would overflow
// the steps below, so it is read as the first hint.
int32_t NextHintWord()
{
    const int32_t n = Word(kWordNext);
    return n < -CHints::kHighestHint || n > 1000000 ? 1 : n;
}

void Centre(CGXBtn* button, int cx, int top) { button->MoveTo(cx - button->GetWidth() / 2, top); }

}  // namespace

const char* CHints::HintText(int n)
{
    char key[32];
    std::snprintf(key, sizeof key, "HINT_%d", n);
    return TextStrings.GetString(key);
}

bool CHints::IsMissing(int n)
{
    const char* t = HintText(n);
    return !t || !*t || strcasecmp(t, kUnknownString) == 0;
}

CHints::CHints()
{
    Init(nullptr, CPoint(300, 200), 16);
    checkBox = new CGXBtn("GFX/Interface/btn_kryssruta_small.bmp", 0, 0);
    // A toggle: each click flips it, it does not spring back on release.
    checkBox->popsUp = 0;
    close = new CGXGenericButton(TextStrings.GetString("HINT_BTN_CLOSE"), InterfaceFont(kBold), 0);
    next = new CGXGenericButton(TextStrings.GetString("HINT_BTN_NEXT"), InterfaceFont(kPlain), 0);
    previous = new CGXGenericButton(TextStrings.GetString("HINT_BTN_PREVIOUS"), InterfaceFont(kPlain), 0);
    for (CGXBtn* b : {checkBox, static_cast<CGXBtn*>(close), static_cast<CGXBtn*>(next),
                      static_cast<CGXBtn*>(previous)})
        b->SetDestinationImage(picture);
    if (Word(kWordShow) != 0)
        checkBox->Down();
    // InitHintBox reads this flag, so it is set first: with 1 the stored number is shown as it
    // stands.
    forward = 1;
    InitHintBox();
    if (gpInterface)
        gpInterface->AddWindow(this);
}

// The check box is read before it is deleted, and its word is set before SaveSettings so that the
// saved record holds it.
CHints::~CHints()
{
    SetWord(kWordShow, checkBox && checkBox->isDown() ? 1 : 0);
    if (gpSettings)
        gpSettings->SaveSettings();
    if (gpInterface)
        gpInterface->RemoveWindow(this);
    delete checkBox;
    delete close;
    delete next;
    delete previous;
    delete text;
}

void CHints::NewTextList()
{
    delete text;
    text = new CNewListBox(264, 94, LISTBOX_MENU, 0);
    text->font = InterfaceFont(kPlain);
    text->SetDestinationImage(picture);
    text->MoveTo(18, 36);
}

// After a step back the stored word lies one below the hint shown, so going forward adds 2: back
// at hint 5 stores 4, and 4 + 2 gives 6.
void CHints::InitHintBox()
{
    NewTextList();
    number = NextHintWord();
    if (forward == 0)
        number += 2;
    if (IsMissing(number))
        number = 1;
    SetWord(kWordNext, number + 1);
    // The text goes in before its height is measured. The area starts at 36 and is 94 high, so its
    // middle is 83; a text 40 high starts at 63.
    text->AddText(HintText(number), 0xFFFF);
    // A short hint stands in the middle of the text area.
    text->MoveTo(18, 83 - text->GetTotalHeight() / 2);
    forward = 1;
}

// Mirrors InitHintBox: after a forward step to hint 5 the word is 6, and 6 - 2 gives 4. From hint
// 1 the result is 0, so the search starts at kHighestHint and falls to the highest number that has
// a text.
void CHints::PreviousHintBox()
{
    NewTextList();
    number = NextHintWord();
    if (forward == 1)
        number -= 2;
    if (number < 1)
        number = kHighestHint;
    // With no hint text at all the search stops at 1 and shows the table's
    // answer for it.
    while (number > 1 && IsMissing(number))
        --number;
    SetWord(kWordNext, number - 1);
    text->AddText(HintText(number), 0xFFFF);
    forward = 0;
}

void CHints::PlaceButtons(int ox, int oy)
{
    Centre(next, ox + 246, oy + 136);
    Centre(previous, ox + 54, oy + 136);
    Centre(close, ox + 150, oy + 136);
    Centre(checkBox, ox + 18, oy + 162);
}

int CHints::Update(CGXEvent* event)
{
    // Draw leaves the buttons at places inside the picture, so they go back to screen coordinates
    // before they see the event.
    PlaceButtons(x, y);
    int r = next->Update(event);
    if (r != 0 && next->fired) {
        InitHintBox();
        return r;
    }
    r = previous->Update(event);
    if (r != 0 && previous->fired) {
        PreviousHintBox();
        return r;
    }
    r = close->Update(event);
    if (r != 0 && close->fired)
        return 1;
    r = checkBox->Update(event);
    if (r != 0 && checkBox->fired)
        return r;
    return CWindow::Update(event);
}

int CHints::Draw(CGXDrawType type)
{
    CWindow::Redraw();
    // Places are relative to the picture here, since the buttons paint into it; the label below
    // also takes its x from the check box.
    PlaceButtons(0, 0);
    next->Draw(type);
    previous->Draw(type);
    close->Draw(type);
    checkBox->Draw(type);
    if (text)
        text->Draw(type);
    const unsigned short gold = TrueToHigh(255, 189, 0);
    char header[256];
    FormatWith(header, sizeof header, "HINT_HEADER", TextStrings.GetString("HINT_HEADER"), {number});
    InterfaceFont(kBold)->PrintDropCenter(header, 150, 12, picture, gold);
    InterfaceFont(kPlain)->PrintDrop(TextStrings.GetString("HINT_SHOWHINTS"), checkBox->GetPosition().x + 24, 164,
                                     picture, gold);
    return CWindow::Draw(type);
}
