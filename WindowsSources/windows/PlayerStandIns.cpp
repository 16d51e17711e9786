#include "windows/PlayerStandIns.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"
#include "nations/LocalPlayer.h"
#include "nations/Country.h"

CGXPlayer* gpPlayer = nullptr;

CGXPlayer::CGXPlayer(CGXCountryID id) : CGXCountry(id) { CGXEndOfYearReport::_pCountry = this; }

CGXPlayer::~CGXPlayer()
{
    if (CGXEndOfYearReport::_pCountry == this)
        CGXEndOfYearReport::_pCountry = nullptr;
    delete chatLine;
    chatLine = nullptr;
    delete chatShow;
    chatShow = nullptr;
    if (gpPlayer == this)
        gpPlayer = nullptr;
}

CShowDots* CGXPlayer::GetShowDots() const { return gpInterface ? gpInterface->showDots : nullptr; }

int CGXPlayer::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    // The open report takes the player's events first.
    if (const int taken = report.Update(event))
        return taken;
    // A new game's report gets its pages, and its graphs their first value,
    // when the game starts; a loaded game's pages came with the saved game.
    if (event->GetType() == _CGXEVT_GAME_STARTED_ && !report.IsInitialised()) {
        report.InitEYR();
        report.AddAnotherYear();
    }
    if (event->GetType() == CShowDots::kEventShowNothing) {
        if (CShowDots* dots = GetShowDots())
            dots->SetMode(CShowDots::kModeWar);
        return 0;
    }
    return CGXCountry::Update(event);
}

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
        gpPlayer->report.ChangeGraphs(newSlot, oldSlot);
}

void PlayerRecordYear()
{
    if (gpPlayer)
        gpPlayer->report.AddAnotherYear();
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

int PlayerLabelLength(const char* text) { return gpPlayer ? gpPlayer->labelFont.Length(text) : 0; }

int PlayerLabelCellHeight() { return gpPlayer ? gpPlayer->labelFont.GetCellHeight() : 0; }

void PlayerPrintLabel(const char* text, int x, int y, unsigned short colour)
{
    if (gpPlayer)
        gpPlayer->labelFont.Print(text, x, y, colour);
}

void PlayerDrawSelectionMarker(int x, int y)
{
    if (gpPlayer)
        gpPlayer->DrawSelectionMarker(CPoint(x, y));
}

}  // namespace

void InstallPlayerHooks()
{
    PlayerHooks& h = LocalPlayer::hooks;
    h.country = &PlayerCountry;
    h.makeCountry = &MakePlayer;
    h.travellingEnvoys = &PlayerEnvoys;
    h.changeGraphs = &PlayerChangeGraphs;
    h.recordYear = &PlayerRecordYear;
    h.setShield = &PlayerSetShield;
    h.initSmallFlag = &PlayerInitSmallFlag;
    h.refreshInformationWindow = &PlayerRefreshIW;
    h.stabilityShareToTreasury = &PlayerStabilityShareToTreasury;
    h.labelLength = &PlayerLabelLength;
    h.labelCellHeight = &PlayerLabelCellHeight;
    h.printLabel = &PlayerPrintLabel;
    h.drawSelectionMarker = &PlayerDrawSelectionMarker;
}
