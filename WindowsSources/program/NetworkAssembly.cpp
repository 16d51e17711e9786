// The network's part of the game's assembly: the session's hooks, what the
// sender gate asks of the session (the country and the id of a sender's
// slot), the countries' changes of id, the interface's waiting screen, and
// what the session asks of the front end and the interface.
#include "program/NetworkAssembly.h"

#include "frontend/FrontEnd.h"
#include "frontend/FrontEndNetwork.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"

namespace {

int32_t PlayerCountry(int senderSlot)
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp || !dp->IsSlotInUse(senderSlot))
        return 0;
    const int32_t country = dp->m_Players[senderSlot].country;
    return country > 0 && country < kCountrySlots ? country : 0;
}

uint32_t PlayerId(int senderSlot)
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp || !dp->IsSlotInUse(senderSlot) || !dp->m_Players[senderSlot].inUse)
        return 0;
    return dp->m_Players[senderSlot].dpid;
}

void PlayerCountryChanged(CGXCountryID from, CGXCountryID to)
{
    if (CNetwork::pDP)
        CNetwork::pDP->ChangePlayerCountry(from, to);
}

int FrontEndPage() { return gFrontEnd.m_pCurrentPage ? gFrontEnd.m_pCurrentPage->GetThis() : -1; }

void OpenQuestionBox(const char* prefix, int answerId)
{
    // The box adds itself to the interface's windows.
    new CQuestionBox(prefix, answerId);
}

bool WaitingForPlayers() { return gpGame && gpGame->m_bWaitingForTimer; }

// What the front end's pages do to the session's slots.
void ClearSessionPlayers()
{
    if (gpNetwork)
        gpNetwork->ClearPlayers();
}

int32_t LocalSlotCountry()
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp || !dp->IsSlotInUse(dp->m_nLocalSlot))
        return -1;
    return dp->m_Players[dp->m_nLocalSlot].country;
}

void SetLocalSlotCountry(int32_t country)
{
    CDirectPlay* dp = CNetwork::pDP;
    if (dp && dp->IsSlotInUse(dp->m_nLocalSlot))
        dp->m_Players[dp->m_nLocalSlot].country = country;
}

void AnnounceLocalCountry()
{
    if (gpNetwork)
        gpNetwork->SendCountry();
}

}  // namespace

void InstallNetworkHooks()
{
    InstallNetworkSessionHooks();
    CGXSenderGate::SetPlayerCountry(PlayerCountry);
    CGXSenderGate::SetPlayerId(PlayerId);
    CGXCountry::SessionPlayerCountryChanged = PlayerCountryChanged;
    InterfaceHooks::SetWaitingForPlayers(WaitingForPlayers);
    CDirectPlay::hooks.FrontEndPage = FrontEndPage;
    CDirectPlay::hooks.OpenQuestionBox = OpenQuestionBox;
    gFrontEndNetwork.ClearPlayers = ClearSessionPlayers;
    gFrontEndNetwork.LocalPlayerCountry = LocalSlotCountry;
    gFrontEndNetwork.SetLocalPlayerCountry = SetLocalSlotCountry;
    gFrontEndNetwork.SendCountry = AnnounceLocalCountry;
}
