#include "windows/Player.h"

#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"
#include "military/UnitList.h"
#include "nations/LocalPlayer.h"
#include "graphics/Font.h"
#include "sprites/SpriteWorld.h"

CGXPlayer* gpPlayer = nullptr;

CGXPlayer::CGXPlayer(CGXCountryID id) : CGXCountry(id)
{
    gpPlayer = this;
    targetCountry = this;
    selection = new CGXSelectedUnitList;
    rightClickUnits = new CGXSelectedUnitList;
}

CGXPlayer::~CGXPlayer()
{
    delete chatLine;
    chatLine = nullptr;
    delete chatShow;
    chatShow = nullptr;
    delete selection;
    delete rightClickUnits;
    if (gpPlayer == this)
        gpPlayer = nullptr;
}

void CGXPlayer::BuildInterface() {}

CShowDots* CGXPlayer::GetShowDots() const { return gpInterface ? gpInterface->showDots : nullptr; }

int CGXPlayer::Update(CGXEvent* event)
{
    if (event && event->GetType() == CShowDots::kEventShowNothing) {
        if (CShowDots* dots = GetShowDots())
            dots->SetMode(CShowDots::kModeWar);
        return 0;
    }
    return CGXCountry::Update(event);
}

int CGXPlayer::Draw(CGXDrawType) { return 0; }

int CGXPlayer::HandleInput(CGXInputEvent* event) { return Update(reinterpret_cast<CGXEvent*>(event)); }

void CGXPlayer::HandleButtonPressed(int) {}

void CGXPlayer::RemoveAllButtons() {}
void CGXPlayer::AddButtons() {}
void CGXPlayer::RefreshButtons() {}
int CGXPlayer::AutosaveCountdownFor(int) { return 0; }
int CGXPlayer::AutosaveReloadFor(int) { return 0; }
void CGXPlayer::AutoSave() {}
void CGXPlayer::CheckAutosaveOption() {}
void CGXPlayer::AutomaticMerchants() {}
void CGXPlayer::UpdateCotCaptions() {}
void CGXPlayer::GameStarted() {}
int CGXPlayer::MapInput(CGXEvent*) { return 0; }
int CGXPlayer::LeftClick(CGXEvent*) { return 0; }
int CGXPlayer::DoubleClick(CGXEvent*) { return 0; }
int CGXPlayer::DragBox() { return 0; }
void CGXPlayer::AnimationTick(CGXEvent*) {}
int CGXPlayer::DrawSelectionMarks(CGXDrawType) { return 0; }
int CGXPlayer::DrawMapObjects(CGXDrawType) { return 0; }
int CGXPlayer::DrawSideBar(CGXDrawType) { return 0; }
int CGXPlayer::DrawReport(CGXDrawType) { return 0; }
int CGXPlayer::DrawTopLayer(CGXDrawType) { return 0; }
void CGXPlayer::DrawStatusBar() {}
void CGXPlayer::DrawHelpBox() {}
std::string CGXPlayer::StabilityText(float) { return {}; }
void CGXPlayer::SetHeader(const char*, const char*) {}
void CGXPlayer::SetHelpWindow(int, int) {}

namespace {

CGXCountry* PlayerCountry() { return gpPlayer; }

CGXCountry* MakePlayer(CGXCountryID id, bool tutorial)
{
    CGXPlayer* p;
    if (tutorial) {
        auto* t = new CGXTutorial(id);
        t->ParseTutorial();
        p = t;
    } else {
        p = new CGXPlayer(id);
    }
    gpPlayer = p;
    return p;
}

CGXMovingMecenatList* PlayerEnvoys() { return gpPlayer ? &gpPlayer->mecenats : nullptr; }

void PlayerChangeGraphs(int32_t newSlot, int32_t oldSlot)
{
    if (gpPlayer)
        gpPlayer->ChangeGraphs(newSlot, oldSlot);
}

void PlayerSetShield()
{
    if (gpPlayer)
        gpPlayer->SetShield();
}

void PlayerInitSmallFlag()
{
    if (gpPlayer)
        gpPlayer->InitSmallFlag();
}

void PlayerRefreshIW()
{
    if (gpPlayer)
        gpPlayer->RefreshIW();
}

void PlayerStabilityShareToTreasury()
{
    if (!gpPlayer)
        return;
    CSlider& stability = gpPlayer->treasurySliders[CGXCountry::kShareStability];
    CSlider& treasury = gpPlayer->treasurySliders[CGXCountry::kShareTreasury];
    const float moved = stability.value;
    stability.value = 0.0f;
    stability.Limit();
    treasury.value += moved;
    treasury.Limit();
}

// The unit stacks print their sizes in the player's status font and mark
// the selected units' status bars with the stack highlight.
int PlayerLabelLength(const char* text)
{
    return gpPlayer && gpPlayer->statusFont && text ? gpPlayer->statusFont->Length(text) : 0;
}

int PlayerLabelCellHeight() { return gpPlayer && gpPlayer->statusFont ? gpPlayer->statusFont->GetCellHeight() : 0; }

void PlayerPrintLabel(const char* text, int x, int y, unsigned short colour)
{
    if (gpPlayer && gpPlayer->statusFont && text && CVideo::pBackBuffer)
        gpPlayer->statusFont->Print(text, x, y, CVideo::pBackBuffer, colour);
}

void PlayerDrawSelectionMarker(int x, int y)
{
    if (!gpPlayer || !gpPlayer->stackHighlight)
        return;
    gpPlayer->stackHighlight->MoveTo(x, y);
    gpPlayer->stackHighlight->Draw(kDrawPassMap);
}

}  // namespace

void InstallPlayerHooks()
{
    PlayerHooks& h = LocalPlayer::hooks;
    h.country = &PlayerCountry;
    h.makeCountry = &MakePlayer;
    h.travellingEnvoys = &PlayerEnvoys;
    h.changeGraphs = &PlayerChangeGraphs;
    h.setShield = &PlayerSetShield;
    h.initSmallFlag = &PlayerInitSmallFlag;
    h.refreshInformationWindow = &PlayerRefreshIW;
    h.stabilityShareToTreasury = &PlayerStabilityShareToTreasury;
    h.labelLength = &PlayerLabelLength;
    h.labelCellHeight = &PlayerLabelCellHeight;
    h.printLabel = &PlayerPrintLabel;
    h.drawSelectionMarker = &PlayerDrawSelectionMarker;
}
