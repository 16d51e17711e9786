/*
 * Lists the player's active and available missions, shows the selected one in a detail panel
 * beside the window and lets the player accept it. InitState rebuilds both lists, a selection in
 * Update calls RefreshInfo to fill the panel, and accepting activates the mission and enters the
 * same state again so that the lists are rebuilt. List entries carry mission IDs, which are
 * resolved at each use. Leaving runs EndState, which may ask for replacements unless the accept
 * button is still down, so the moment that button is raised matters.
 */
#include "windows/MissionWindow.h"

#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/MessageHandler.h"
#include "windows/Player.h"
#include "world/Mission.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kExtra = "GFX/Interface/iw_draw.bmp";
constexpr int kEscape = 14;
constexpr int kEnter = 13;
constexpr int kMostCurrent = 3;

int LineHeight()
{
    CFont* f = InterfaceFont(kPlain);
    // The fallback of 14 keeps the layout usable when the font is not available; the current list
    // is then 4 * 14 = 56 high.
    return f ? f->GetCellHeight() : 14;
}

CNewListBox* MakeList(int width, int height)
{
    auto* list = new CNewListBox(width, height, LISTBOX_MENU, 0);
    list->font = InterfaceFont(kPlain);
    list->SetDestinationImage(CVideo::pBackBuffer);
    return list;
}

}  // namespace

CMissionWindow::CMissionWindow(CGXPlayer* owner) : CInformationWindow(owner, "GFX/Interface/iw_missionlist.bmp")
{
    // release passes ownership to the raw pointers, which the destructor deletes along with the
    // lists and text boxes.
    closeButton = CaptionButton(TextStrings.GetString("MWCLOSE"), kPlain, kEscape).release();
    acceptButton = CaptionButton(TextStrings.GetString("MWACCEPT"), kPlain, kEnter).release();
    backButton = new CGXBackButton(TextStrings.GetString("BACK"), InterfaceFont(kBold), 0);
    backButton->shortcut = kEscape;
}

CMissionWindow::~CMissionWindow()
{
    delete currentList;
    delete availableList;
    delete descriptionBox;
    delete titleBox;
    delete closeButton;
    delete acceptButton;
    delete backButton;
}

void CMissionWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

CGXMission* CMissionWindow::MissionOf(const CGXID& id)
{
    // Gives null for NOID and for an object that is not a mission, so callers have to test the
    // result.
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

CGXMission* CMissionWindow::SelectedOf(CNewListBox* list) const
{
    // Looks the mission up by the ID in the selected entry instead of keeping a pointer from when
    // the list was filled.
    return list && list->selected ? MissionOf(list->selected->GetID()) : nullptr;
}

CDate CMissionWindow::DeadlineDate(const CDate& d, const CDate& today)
{
    // A year above 999 marks a calendar date, which is returned as it is. Anything smaller is a
    // span counted from today: 2 years and 3 months on 1 March 1500 give 1 June 1502.
    if (d.year > 999)
        return d;
    CDate date = today;
    date.AddYears(d.year);
    date.AddMonths(d.month);
    date.AddDays(d.day);
    return date;
}

void CMissionWindow::InitState()
{
    if (!player)
        return;
    player->SetHeader(TextStrings.GetString("HEAD_MIS"), "");
    // Closes a detail panel left from the previous visit before the lists are built again.
    RefreshInfo(nullptr);
    // The state can be entered again from itself, after accepting or closing the details, so the
    // old lists may still exist and are freed here.
    delete currentList;
    delete availableList;
    // Raised only now, after EndState has had its chance to see the button down.
    acceptButton->Up();
    const CPoint at = GetPosition();
    backButton->MoveTo(at.x + 112 - backButton->GetWidth() / 2, at.y + 319);
    currentList = MakeList(128, 4 * LineHeight());
    currentList->MoveTo(at.x + 32, at.y + 42);
    availableList = MakeList(128, 157);
    availableList->MoveTo(at.x + 32, at.y + 136);
    // Missions that already count as completed are left out. EndState applies the same test when
    // it asks for replacements.
    for (auto it = player->m_pMissions->Begin(); !it.IsEnd(); it = it.Next())
        if (CGXMission* m = MissionOf(*it); m && !m->CheckCompletion())
            availableList->AddString(m->title, 0, true, m->GetID());
    for (const CGXID& id : player->m_aActiveMissions)
        if (CGXMission* m = MissionOf(id))
            currentList->AddString(m->title, 0, true, m->GetID());
}

// Puts close and accept in the lower corners of the extra picture. Draw calls this too, so the
// buttons follow the picture if it moves.
void CMissionWindow::PlaceDetailButtons()
{
    if (!player || !player->extraPicture)
        return;
    const CPoint e = player->extraPicture->GetPosition();
    const int w = player->extraPicture->GetWidth(), h = player->extraPicture->GetHeight();
    closeButton->MoveTo(e.x, e.y + h - closeButton->GetHeight());
    acceptButton->MoveTo(e.x + w - acceptButton->GetWidth(), e.y + h - acceptButton->GetHeight());
}

void CMissionWindow::RefreshInfo(CGXMission* mission)
{
    if (!player)
        return;
    if (player->extraPicture)
        player->extraPicture->SetBitmap(kExtra);
    delete descriptionBox;
    delete titleBox;
    // Cleared at once because the path without a mission returns before new boxes are made, and
    // the next call or the destructor would otherwise delete them twice.
    descriptionBox = titleBox = nullptr;
    if (!mission) {
        player->HideExtra();
        return;
    }
    // Points and deadline are copied so that Draw can print them without looking the mission up
    // again.
    successPoints = mission->pointsWon;
    failurePoints = mission->pointsLost;
    deadline = mission->date;
    const CPoint at = GetPosition();
    if (player->extraPicture)
        player->extraPicture->MoveTo(at.x + GetWidth(), at.y);
    const CPoint e = player->extraPicture ? player->extraPicture->GetPosition() : CPoint(at.x + GetWidth(), at.y);
    // Without an extra picture the layout assumes a width of 224, which leaves 224 - 48 = 176 for
    // the texts, with a margin of 24 on both sides.
    const int ew = player->extraPicture ? player->extraPicture->GetWidth() : 224;
    descriptionBox = MakeList(ew - 48, 192);
    descriptionBox->MoveTo(e.x + 24, e.y + 110);
    descriptionBox->AddText(mission->description, CVideo::TrueToHigh(255, 192, 0));
    titleBox = MakeList(ew - 48, 60);
    titleBox->font = InterfaceFont(kLarge);
    titleBox->MoveTo(e.x + 24, e.y + 22);
    titleBox->AddText(mission->title, CVideo::TrueToHigh(255, 255, 255));
    PlaceDetailButtons();
}

int CMissionWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    int taken = backButton->Update(event);
    if (taken && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return taken;
    }
    if (taken)
        return taken;
    if (DetailsShown()) {
        taken = descriptionBox->Update(event);
        if (!taken)
            taken = titleBox->Update(event);
        if (!taken) {
            taken = closeButton->Update(event);
            if (taken && closeButton->fired) {
                // Entering the state anew makes InitState free the text boxes and replace the
                // lists, so the function returns without touching them again.
                player->SwitchState(STATE_MISSION);
                return taken;
            }
        }
        if (taken)
            return taken;
        acceptButton->Enable();
        int current = 0;
        // The array may hold empty slots, so entries other than NOID are counted instead of taking
        // its size.
        for (const CGXID& id : player->m_aActiveMissions)
            current += id != NOID ? 1 : 0;
        // Accepting needs fewer than three current missions and a selection in the available list
        // alone. This is decided afresh before the button sees the event, so a press on a full
        // list has no effect.
        if (current >= kMostCurrent || !availableList || !availableList->selected ||
            (currentList && currentList->selected))
            acceptButton->Disable();
        taken = acceptButton->Update(event);
        if (taken) {
            if (acceptButton->fired && !acceptButton->disabled) {
                // The mission may no longer resolve; then nothing is activated, but the state is
                // still entered anew and the lists are refreshed.
                if (CGXMission* m = SelectedOf(availableList)) {
                    player->ActivateMission(m->GetID());
                    availableList->selected = nullptr;
                }
                // The button is still down while the state is entered anew,
                // so that an acceptance draws no replacements.
                player->SwitchState(STATE_MISSION);
                acceptButton->Up();
            }
            return taken;
        }
    }
    // Only an answer of 3 is handled as a selection. The other list's selection is then cleared,
    // so that the two lists do not both claim the detail panel and the accept test stays clear.
    if (currentList && currentList->Update(event) == 3) {
        if (CGXMission* m = SelectedOf(currentList))
            RefreshInfo(m);
        if (availableList)
            availableList->selected = nullptr;
        return 3;
    }
    if (availableList && availableList->Update(event) == 3) {
        if (CGXMission* m = SelectedOf(availableList))
            RefreshInfo(m);
        if (currentList)
            currentList->selected = nullptr;
        return 3;
    }
    return CInformationWindow::Update(event);
}

void CMissionWindow::EndState()
{
    // An accept button that is not up means the state is ending because of an acceptance, and no
    // replacements are requested then.
    if (!player || !acceptButton->isUp())
        return;
    for (auto it = player->m_pMissions->Begin(); !it.IsEnd(); it = it.Next()) {
        CGXMission* m = MissionOf(*it);
        if (!m || m->CheckCompletion())
            continue;
        // The sender's own generator: the host decides the replacement.
        if (GameRand() % 100 < kReplaceChance)
            player->RequestNewMission(m->type);
    }
}

int CMissionWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    backButton->SetDestinationImage(back);
    backButton->Draw(type);
    if (!player)
        return 0;
    CFont* plain = InterfaceFont(kPlain);
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    // The detail texts need the boxes made by RefreshInfo, so they are drawn only while details
    // are shown; the two lists below are drawn either way.
    if (DetailsShown()) {
        titleBox->SetDestinationImage(back);
        titleBox->Draw(type);
        descriptionBox->SetDestinationImage(back);
        descriptionBox->Draw(type);
        PlaceDetailButtons();
        for (CGXGenericButton* b : {closeButton, acceptButton}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
        if (back && plain && player->extraPicture) {
            const CPoint e = player->extraPicture->GetPosition();
            const int w = GetWidth(), h = player->extraPicture->GetHeight(), lh = LineHeight();
            char date[128], text[256];
            // Converted on each Draw with the current date, so a deadline given as a span moves
            // forward with the calendar while the mission is on view.
            ConvertToLocaleTime(date, sizeof date, DeadlineDate(deadline, CGXGame::GetCurrentDate()));
            std::snprintf(text, sizeof text, "%s : %s", TextStrings.GetString("MWFINISHED"), date);
            // The three lines stand five, four and three line heights above the lower edge of the
            // picture, which keeps them clear of its very bottom, where the buttons sit.
            plain->PrintDropCenter(text, e.x + w / 2, e.y + h - 5 * lh, back, white);
            std::snprintf(text, sizeof text, "%s%d", TextStrings.GetString("MWVPSUCCESS"), successPoints);
            plain->PrintDropCenter(text, e.x + w / 2, e.y + h - 4 * lh, back, white);
            std::snprintf(text, sizeof text, "%s%d", TextStrings.GetString("MWVPFAILURE"), failurePoints);
            plain->PrintDropCenter(text, e.x + w / 2, e.y + h - 3 * lh, back, white);
        }
    }
    for (CNewListBox* list : {currentList, availableList})
        if (list) {
            list->SetDestinationImage(back);
            list->Draw(type);
        }
    if (back && plain) {
        const CPoint at = GetPosition();
        plain->PrintDropCenter(TextStrings.GetString("MWCURRENT"), at.x + 96, at.y + 15, back, white);
        plain->PrintDropCenter(TextStrings.GetString("MWAVAILABLE"), at.x + 96, at.y + 106, back, white);
    }
    return 0;
}
