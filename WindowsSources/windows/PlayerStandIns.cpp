#include "windows/PlayerStandIns.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"
#include "nations/LocalPlayer.h"
#include "nations/Country.h"

CGXPlayer* gpPlayer = nullptr;

int CGXPage::ParseFields(CGXParser& parser)
{
    int r = parser.NextBlockStatement();
    if (r == 1)
        parser.ParseError("EYR page : Unexpected field");
    if (r == 0)
        filled = 1;
    return r;
}

CLScript* CGXPage::GetScript() const { return new CLSList; }

CGXEndOfYearReport::~CGXEndOfYearReport()
{
    for (CGXPage*& p : pages) {
        delete p;
        p = nullptr;
    }
}

void CGXEndOfYearReport::InitEYR()
{
    for (CGXPage*& p : pages) {
        delete p;
        p = new CGXPage;
    }
    built = 1;
}

CGXPage* CGXEndOfYearReport::GetPage(int page)
{
    if (page < 0 || page >= kPages)
        return nullptr;  // "Array bounds violation."
    return pages[page];
}

CGXPlayer::~CGXPlayer()
{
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
    if (event && event->GetType() == CShowDots::kEventShowNothing) {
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
    h.setShield = &PlayerSetShield;
    h.initSmallFlag = &PlayerInitSmallFlag;
    h.refreshInformationWindow = &PlayerRefreshIW;
    h.stabilityShareToTreasury = &PlayerStabilityShareToTreasury;
    h.labelLength = &PlayerLabelLength;
    h.labelCellHeight = &PlayerLabelCellHeight;
    h.printLabel = &PlayerPrintLabel;
    h.drawSelectionMarker = &PlayerDrawSelectionMarker;
}
