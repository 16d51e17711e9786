// Stability, war exhaustion and reputation: the handlers that move them and
// the reputation limit. Everything runs on every machine; only the revolt
// check after a fall below the lowest level is the host's.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"

namespace {
constexpr int kMsgStabilityDrop = 15;
constexpr int kTreasuryWindow = 13;

// The open holds, and the country whose fall waits to be told under them
// (only the local country's falls are told, so there is at most one).
int gHolds = 0;
CGXCountryID gHeldFall = -1;

void TellFall(CGXCountryID country)
{
    gMessageHandler.ShowMessage(kMsgStabilityDrop, country, static_cast<CGXPlayerState>(kTreasuryWindow));
}
}  // namespace

CGXCountry::StabilityNewsHold::StabilityNewsHold() { ++gHolds; }

CGXCountry::StabilityNewsHold::~StabilityNewsHold()
{
    if (--gHolds == 0 && gHeldFall >= 0) {
        const CGXCountryID country = gHeldFall;
        gHeldFall = -1;
        TellFall(country);
    }
}

void CGXCountry::DecreaseStability(int n)
{
    const int before = GetStability();
    m_pTechnology->stability.Decrease(n);
    if (CGXGame::IsHost() && before - n < -3)
        DoRevoltCheck(0);
    // Told also when the level could fall no more: the cause still cost.
    if (!IsLocal() || n < 1)
        return;
    if (gHolds > 0)
        gHeldFall = GetCountryID();
    else
        TellFall(GetCountryID());
}

int CGXCountry::GetBadBoyLimit() const
{
    const int year = gpTimer ? gpTimer->GetDate().year : 1419;
    int limit = GetDIP() + 30 + (year - 1419) / 20;
    if (year >= 1791)
        limit += year - 1790;
    return limit;
}

bool CGXCountry::CanWeBoostStability() const
{
    return m_pTechnology->stability.CanBoost() && m_fTreasury >= 200.0f;
}

int CGXCountry::handleIncreaseStability(CGXGenericEvent*)
{
    IncreaseStability(1);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleDecreaseStability(CGXGenericEvent*)
{
    DecreaseStability(1);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleModifyBadBoy(CGXIntEvent* e)
{
    m_fBadBoy += static_cast<float>(e->GetData()->value);
    if (m_fBadBoy < 0.0f)
        m_fBadBoy = 0.0f;
    return 3;
}
