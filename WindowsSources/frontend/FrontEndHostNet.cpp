// The host page's answers to the events of the network game while it is
// prepared. Everything a client sends has passed the sender gate (its own
// slot or id); the values in it are checked here before they are used.
#include <cstring>
#include <string>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/Text.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "frontend/FrontFile.h"
#include "interface/Button.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(hostNetLog);

namespace {

constexpr int kPlayerCreated = 7;
constexpr int kFileRequest = 375;

// A chat line's text, never read past its own count.
std::string ChatText(CGXEvent* event)
{
    const CGXChatEventData* d = static_cast<CGXChatEvent*>(event)->GetData();
    // The shorter of the two limits wins: "hi" and its zero with a count of 10 gives two
    // characters, with a count of 1 only "h".
    const size_t n = strnlen(d->text, d->count);
    return std::string(d->text, n);
}

}  // namespace

// Settles one player's wish for a country. The table in CDirectPlay is the record, and it changes
// only if the scenario offers the country and nobody holds it. Once the requester is found, the
// confirmation goes out whatever the outcome, so a refused player is told which country it still
// has.
int CFrontEndHost::RequestCountry(CGXEvent* event)
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!dp)
        return 3;
    const CGXSetCountryEventData* request = static_cast<CGXSetCountryEvent*>(event)->GetData();
    // Passing through uint32_t keeps an id with its top bit set from being sign-extended where
    // unsigned long has 64 bits, which would make it match no player.
    const auto requester = static_cast<unsigned long>(static_cast<uint32_t>(request->player));
    const int slot = dp->GetPlayerNum(requester);
    if (slot < 0)
        return 3;
    const int32_t wanted = request->country;
    if (!NetPages::SelectableCountry(m_pScenario, wanted)) {
        hostNetLog.error("player slot %d asks for country %d, which the scenario does not offer; refused", slot,
                         wanted);
    } else {
        bool taken = false;
        // -1 stands for no country and is never taken, so several players may have it at once. The
        // requester's own slot is searched too: asking for the country it already holds counts as
        // taken and leaves it in place.
        for (int i = 0; i < dp->m_nPlayers && i < kSessionSlots; ++i)
            if (wanted != -1 && dp->m_Players[i].inUse && dp->m_Players[i].country == wanted)
                taken = true;
        if (!taken)
            dp->m_Players[slot].country = wanted;
        hostNetLog.info("player slot %d asks for country %d: %s", slot, wanted, taken ? "taken" : "given");
    }
    if (gpNetwork)
        gpNetwork->SendConfirmedCountry(requester);
    return 3;
}

// The receiving counterpart of ChooseScenario: it loads and resets in the same way but announces
// nothing, as the name came in by an event. The caller has already checked that the name lies in
// the scenario folders.
void CFrontEndHost::TakeAnnouncedScenario(const char* name)
{
    delete m_pScenario;
    m_pScenario = new CFrontendScenario(name);
    if (m_pScenario->Failed()) {
        new CMessageBox(m_pScenario->ErrorText(), 666);
        DropScenario();
        return;
    }
    CopyText(m_szScenario, sizeof m_szScenario, name);
    ButtonUp();
    ShowInfoFor(-1);
    // Update enables these again in a later pass, each under its own conditions.
    for (int button : {kInfo, kVictory, kStart})
        Disable(button);
    const CGXScenarioInformation* header = m_pScenario->GetHeader();
    const int start = header ? header->m_nStartYear : 0;
    const int end = header ? header->m_nEndYear : 0;
    m_Values[kEndYear] = end;
    m_Values[kVictoryPoints] = 500;
    m_pVictory->Init(start, end, end, 500, 50, m_Values[kGameType]);
    CFEVictory::TakeScenarioValues(end, 500, 50);
    SetLocalCountry(-1);
}

int CFrontEndHost::HandleNetEvents(CGXEvent* event)
{
    if (gpNetwork)
        gpNetwork->EnumPlayer(nullptr);
    if (!event)
        return 0;
    switch (event->GetType()) {
    case APPMSG_CHATSTRING: {
        const std::string text = ChatText(event);
        NetPages::AddChatFrom(m_pChat, text.c_str(), static_cast<CGXChatEvent*>(event)->GetData()->sender);
        return 3;
    }
    case APPMSG_LOADGAME:
        if (gpNetwork)
            gpNetwork->CountryControl();
        return kFinished;
    case APPMSG_SCENARIO: {
        const CGXSetScenarioEventData* d = static_cast<CGXSetScenarioEvent*>(event)->GetData();
        // Stored before the name is examined, so a repeated announcement of the current scenario
        // still brings its seed up to date.
        gFrontEnd.m_nSeed = static_cast<uint32_t>(d->seed);
        // One byte longer than the field and filled with zeros, so a name that uses the whole
        // field still ends in a zero.
        char name[sizeof d->name + 1] = {};
        std::memcpy(name, d->name, sizeof d->name);
        if (strcasecmp(name, m_szScenario) == 0)
            return 3;
        if (!IsAnnouncedScenarioName(name)) {
            hostNetLog.error("an announced scenario \"%s\" is not in the scenario folders; ignored", name);
            return 3;
        }
        TakeAnnouncedScenario(name);
        return 3;
    }
    case APPMSG_COUNTRY:
        return RequestCountry(event);
    case APPSET_VICTORY: {
        const CGXSetVictoryEventData* d = static_cast<CGXSetVictoryEvent*>(event)->GetData();
        // Conditions already in force are dropped here, which keeps repeated announcements from
        // adding chat lines. AcceptVictory relies on this test and puts the old values back so
        // that its own event passes it.
        if (d->gameType == m_Values[kGameType] && d->standardValue == m_Values[kEndYear] &&
            d->supremacyValue == m_Values[kVictoryPoints] && d->deathmatchValue == m_Values[kProvinces])
            return 3;
        m_Values[kGameType] = CGXGame::_nGameType = d->gameType;
        m_Values[kEndYear] = CGXGame::_nEndYear = d->standardValue;
        m_Values[kVictoryPoints] = CGXGame::_nVictoryPoints = d->supremacyValue;
        m_Values[kProvinces] = CGXGame::_nDMProvinces = d->deathmatchValue;
        const CGXScenarioInformation* header = m_pScenario ? m_pScenario->GetHeader() : nullptr;
        // The scenario's end year and the announced one are passed separately, so the panel gets
        // both the original and the value in force.
        m_pVictory->Init(header ? header->m_nStartYear : 0, header ? header->m_nEndYear : 0, m_Values[kEndYear],
                         m_Values[kVictoryPoints], m_Values[kProvinces], m_Values[kGameType]);
        NetPages::AddVictoryLine(m_pChat, m_Values[kGameType], m_Values[kEndYear], m_Values[kVictoryPoints],
                                 m_Values[kProvinces]);
        return 3;
    }
    case kPlayerCreated:
        if (m_pScenario)
            AnnounceScenario();
        // Options do not depend on a scenario, so a new player gets them even if none has been
        // chosen yet.
        SendOptions();
        return 3;
    case _CGXEVT_PLAYER_DATA_:
        // The player's data is stored first, and only then is the chosen scenario sent out again
        // with its moved nations and conditions.
        if (CNetwork::pDP)
            CNetwork::pDP->StorePlayerData(static_cast<CGXSendPlayerEvent*>(event)->GetData());
        if (m_pScenario) {
            if (gpNetwork)
                gpNetwork->SendScenarioFile(m_szScenario, static_cast<int>(gFrontEnd.m_nSeed));
            SendCountryChanges();
            SendVictory();
        }
        return 3;
    case _CGXEVT_PLAYER_REMOVE_: {
        const int slot = static_cast<CGXRemovePlayerEvent*>(event)->GetData()->player;
        CDirectPlay* dp = CNetwork::pDP;
        if (dp && dp->IsSlotInUse(slot)) {
            // The dpid is read from the slot here, so this must come before RemovePlayerData drops
            // what the slot holds.
            if (gpNetwork)
                gpNetwork->RemovePlayer(dp->m_Players[slot].dpid);
            dp->RemovePlayerData(slot, true);
        }
        return 3;
    }
    case _CGXEVT_SESSION_REMOVED_:
        m_bForward = 0;
        return kFinished;
    case kFileRequest: {
        const int slot = static_cast<CGXIntEvent*>(event)->GetData()->value;
        CDirectPlay* dp = CNetwork::pDP;
        // A request needs a slot in use, a player other than the host, and a chosen scenario,
        // since m_szScenario is the file that will be sent.
        if (!dp || !dp->IsSlotInUse(slot) || slot == dp->m_nLocalSlot || !m_szScenario[0]) {
            hostNetLog.error("a file request names slot %d, no other player's; ignored", slot);
            return 3;
        }
        // A second request while a transfer is under way changes nothing. Update sets the entry
        // back to null when the transfer finishes, and from then on the player may ask again.
        if (!m_pTransfers[slot])
            m_pTransfers[slot] = new CFrontFileHost(m_szScenario, slot, true);
        return 3;
    }
    default:
        return 0;
    }
}
