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
}  // namespace

void CGXCountry::DecreaseStability(int n)
{
    const int before = GetStability();
    m_pTechnology->stability.Decrease(n);
    if (CGXGame::IsHost() && before - n < -3)
        DoRevoltCheck(0);
    // One message per point lost, also when the level could fall no more.
    if (IsLocal())
        for (int i = 0; i < n; ++i)
            gMessageHandler.ShowMessage(kMsgStabilityDrop, GetCountryID(), static_cast<CGXPlayerState>(kTreasuryWindow));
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
