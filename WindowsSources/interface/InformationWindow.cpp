/*
 * Prepares the pictures an information window needs and turns a rating into a row of marks. The
 * constructor draws each placement text once into its box, so that the boxes can be shown as plain
 * sprites; the destructor deletes the four sprites but not the player. Button presses are filtered
 * by number before they reach the player.
 */
#include "interface/InformationWindow.h"

#include <algorithm>

#include "foundation/NewText.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "windows/Player.h"

namespace {

// The editor's buttons (city to delete) are not the player's.
constexpr int kFirstEditorButton = 96;
constexpr int kLastEditorButton = 101;

CSprite* PlacementBox(const char* key)
{
    auto* box = new CSprite("GFX/Interface/iw_mecenatplacement.bmp");
    box->Individualize();
    CImage* picture = box->GetImage();
    auto* list = new CNewListBox(146, 230, LISTBOX_MENU, 0);
    list->font = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    list->SetDestinationImage(picture);
    list->AddText(TextStrings.GetString(key), CVideo::TrueToHigh(255, 189, 0));
    // Centred on row 150, so the text must be added first: a total height of 60 gives y = 120.
    list->MoveTo(34, 150 - list->GetTotalHeight() / 2);
    list->Draw(0);
    delete list;
    return box;
}

}  // namespace

CInformationWindow::CInformationWindow(CGXPlayer* owner, const char* background)
    : CSprite(background), player(owner)
{
    backgroundCopy = new CSprite(background);
    placementBox1 = PlacementBox("MECENATPLACE");
    placementBox2 = PlacementBox("MECENATPLACE2");
    marks = new CSprite("GFX/Interface/prickar.bmp");
    marks->SetTotalFrames(5);
}

CInformationWindow::~CInformationWindow()
{
    delete backgroundCopy;
    delete placementBox1;
    delete placementBox2;
    delete marks;
}

void CInformationWindow::HandleButtonPressed(int id)
{
    if (id >= kFirstEditorButton && id <= kLastEditorButton)
        return;
    if (player)
        player->HandleButtonPressed(id);
}

void CInformationWindow::ShowPlupps(CPoint at, float value, float maximum, int slot, bool centred)
{
    // A maximum below 1 counts as 1, which rules out division by zero. 50 of 100 gives level
    // 2.4995 and three marks; a full value gives 4.999 and five, zero gives one.
    const float m = std::max(maximum, 1.0f);
    const int w = marks->GetWidth() + 2;
    const float level = value * 4.999f / m;
    // Truncated toward zero plus one, within 1..5 (a huge or undefined level
    // never reaches the conversion).
    const int n = level >= 4.0f ? 5 : (level > 0.0f ? static_cast<int>(level) + 1 : 1);
    marks->SetFrame(n - 1);
    int x = centred ? at.x - (n * w) / 2 + 2 : at.x;
    for (int i = 0; i < n; ++i) {
        marks->MoveTo(x, at.y);
        marks->Draw(0);
        x += w;
    }
    // A slot outside the array, such as -1, draws without recording.
    if (slot >= 0 && slot <= 5)
        shownMarks[slot] = n;
}
