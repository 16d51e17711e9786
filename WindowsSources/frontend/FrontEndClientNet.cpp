// The join page's answers to the host's events. What the host sends is
// outside input: every value is checked before it is stored, and the
// announced scenario name must name a file in the scenario folders before
// it becomes a local path.
#include <cstring>
#include <string>
#include <strings.h>

#include "Elements/LogLimiter.h"
#include "Elements/Logging.h"
#include "foundation/List.h"
#include "foundation/Text.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndClient.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "frontend/FrontFile.h"
#include "interface/Button.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Bzip.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(joinNetLog);

namespace {

constexpr int kBan = 372;
constexpr int kFileRequest = 375;
constexpr int kParseOptions = 381;
constexpr int kStandardVictoryPoints = 500;
constexpr int kStandardProvinces = 50;

// A host repeating one refused message gets a few lines a second for it;
// the rest are counted.
bool Tell(uint32_t kind)
{
    static Hollin::LogLimiter lines;
    uint32_t leftOut = 0;
    if (!lines.Allow(kind, &leftOut))
        return false;
    if (leftOut)
        joinNetLog.error("%u more refusals like the next were not told", leftOut);
    return true;
}

std::string ChatText(CGXEvent* event)
{
    const CGXChatEventData* d = static_cast<CGXChatEvent*>(event)->GetData();
    return std::string(d->text, strnlen(d->text, d->count));
}

}  // namespace

void CFrontEndClient::RequestFile()
{
    if (m_nRequests >= kMaxRequests) {
        // The same file failed three times: stop asking, say so once.
        if (m_nRequests == kMaxRequests) {
            ++m_nRequests;
            joinNetLog.error("the scenario %s could not be received in %d attempts; no more requests",
                             m_szRequested, kMaxRequests);
            new CMessageBox(LocalText("BZIP_DECOMPRESSION_FAILED"), 666);
        }
        return;
    }
    ++m_nRequests;
    m_Transfer.ExpectFile();
    auto* request = new CGXIntEvent(kFileRequest, ALLID);
    request->GetData()->value = NetPages::LocalSlot();
    PostExternalEvent(request);
}

void CFrontEndClient::AcceptScenario(const char* name)
{
    delete m_pScenario;
    m_pScenario = new CFrontendScenario(name);
    if (m_pScenario->Failed()) {
        // A received file that cannot be read is reported, never fatal.
        new CMessageBox(m_pScenario->ErrorText(), 666);
        delete m_pScenario;
        m_pScenario = nullptr;
        m_szScenario[0] = '\0';
        return;
    }
    ShowInfoFor(-1);
    CopyText(m_szScenario, sizeof m_szScenario, name);
    TakeScenarioHeader(name, joinNetLog);
    CGXScenarioInformation* header = m_pScenario->GetHeader();
    m_bVictoryOpen = m_bOptionsOpen = 0;
    for (int button : {kInfo, kVictory, kStart})
        Disable(button);
    const int start = header ? header->m_nStartYear : 0;
    const int end = header ? header->m_nEndYear : 0;
    m_Values[kEndYear] = end;
    m_Values[kVictoryPoints] = kStandardVictoryPoints;
    m_Values[kProvinces] = kStandardProvinces;
    m_pVictory->Init(start, end, end, kStandardVictoryPoints, kStandardProvinces, m_Values[kGameType]);
    CFEVictory::TakeScenarioValues(end, kStandardVictoryPoints, kStandardProvinces);
    if (m_nChosenNation < 0 && NetPages::LocalCountry() != -1)
        SetLocalCountry(-1);
    if (m_nChosenNation < 0) {
        delete m_pInfo;
        m_pInfo = nullptr;
    }
}

int CFrontEndClient::TakeAnnouncement(CGXEvent* event)
{
    const CGXSetScenarioEventData* d = static_cast<CGXSetScenarioEvent*>(event)->GetData();
    gFrontEnd.m_nSeed = static_cast<uint32_t>(d->seed);
    char name[sizeof d->name + 1] = {};
    std::memcpy(name, d->name, sizeof d->name);
    if (m_szScenario[0] && strcasecmp(name, m_szScenario) == 0)
        return 3;
    if (!IsAnnouncedScenarioName(name)) {
        if (Tell(1))
            joinNetLog.error("the host announces the scenario \"%s\", which is not a file in the scenario folders; "
                             "ignored",
                             name);
        return 3;
    }
    if (d->size < 0 || d->size > CBzip::MaxBytes()) {
        if (Tell(2))
            joinNetLog.error("the host announces %s with %d bytes, outside 0 to %lld; ignored", name, d->size,
                             static_cast<long long>(CBzip::MaxBytes()));
        return 3;
    }
    // A new announcement starts a new count of requests.
    if (strcasecmp(name, m_szRequested) != 0 || d->size != m_nRequestedSize || d->checksum != m_nRequestedChecksum) {
        CopyText(m_szRequested, sizeof m_szRequested, name);
        m_nRequestedSize = d->size;
        m_nRequestedChecksum = d->checksum;
        m_nRequests = 0;
    }
    char file[kScenarioPathSize + 8];
    std::snprintf(file, sizeof file, "%s.gxg", name);
    CopyText(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, file);

    int32_t size = -1;
    int32_t checksum = 0;
    const bool present = ScenarioFileChecksum(file, d->seed, &size, &checksum);
    if (present && size == d->size && checksum == d->checksum) {
        joinNetLog.info("the scenario %s is here (%d bytes, seed %d)", file, size, d->seed);
        AcceptScenario(name);
        return 3;
    }
    joinNetLog.info("the scenario %s is %s; asking the host for it", file, present ? "another copy" : "missing");
    delete m_pScenario;
    m_pScenario = nullptr;
    m_szScenario[0] = '\0';
    RequestFile();
    return 3;
}

int CFrontEndClient::HandleNetEvents(CGXEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case APPMSG_CHATSTRING: {
        const std::string text = ChatText(event);
        NetPages::AddChatFrom(m_pChat, text.c_str(), static_cast<CGXChatEvent*>(event)->GetData()->sender);
        return 3;
    }
    case APPMSG_LOADGAME:
        RemoveFromOrbinet();
        if (!m_pScenario) {
            // Started without a scenario this machine holds: it cannot follow.
            joinNetLog.error("the host started the game before this machine had its scenario; leaving");
            m_bForward = 0;
            if (CNetwork::pDP)
                CNetwork::pDP->ShutdownConnection();
            return kFinished;
        }
        if (gpNetwork)
            gpNetwork->CountryControl();
        return kFinished;
    case APPMSG_SCENARIO:
        return TakeAnnouncement(event);
    case APPMSG_COUNTRY: {
        m_nPlayersSeen = -1;
        const CGXSetCountryEventData* d = static_cast<CGXSetCountryEvent*>(event)->GetData();
        if (!m_pScenario || !d->isHost)
            return 3;
        if (!NetPages::SelectableCountry(m_pScenario, d->country)) {
            if (Tell(3))
                joinNetLog.error("the host confirms country %d, which the scenario does not offer; ignored",
                                 d->country);
            return 3;
        }
        CDirectPlay* dp = CNetwork::pDP;
        const int slot = dp ? dp->GetPlayerNum(static_cast<uint32_t>(d->player)) : -1;
        if (slot < 0)
            return 3;
        dp->m_Players[slot].country = d->country;
        joinNetLog.info("the host confirms country %d for slot %d", d->country, slot);
        if (slot == dp->m_nLocalSlot) {
            m_pScenario->SetSelected(d->country);
            ShowInfoFor(d->country == -1 ? -1 : m_pScenario->GetSelected());
        }
        return 3;
    }
    case APPSET_VICTORY: {
        if (!m_pScenario)
            return 3;
        const CGXSetVictoryEventData* d = static_cast<CGXSetVictoryEvent*>(event)->GetData();
        if (d->gameType == m_Values[kGameType] && d->standardValue == m_Values[kEndYear] &&
            d->supremacyValue == m_Values[kVictoryPoints] && d->deathmatchValue == m_Values[kProvinces])
            return 3;
        const CGXScenarioInformation* header = m_pScenario->GetHeader();
        const int start = header ? header->m_nStartYear : 0;
        const int end = header ? header->m_nEndYear : 0;
        if (!NetPages::VictoryValuesAllowed(*d, start, end)) {
            if (Tell(4))
                joinNetLog.error("the host's victory conditions (type %d, year %d, provinces %d) are out of range; "
                                 "ignored",
                                 d->gameType, d->standardValue, d->deathmatchValue);
            return 3;
        }
        m_Values[kGameType] = CGXGame::_nGameType = d->gameType;
        m_Values[kEndYear] = CGXGame::_nEndYear = d->standardValue;
        m_Values[kVictoryPoints] = CGXGame::_nVictoryPoints = d->supremacyValue;
        m_Values[kProvinces] = CGXGame::_nDMProvinces = d->deathmatchValue;
        m_pVictory->Init(start, end, m_Values[kEndYear], m_Values[kVictoryPoints], m_Values[kProvinces],
                         m_Values[kGameType]);
        NetPages::AddVictoryLine(m_pChat, m_Values[kGameType], m_Values[kEndYear], m_Values[kVictoryPoints],
                                 m_Values[kProvinces]);
        return 3;
    }
    case APPSET_OPTIONS: {
        const int32_t* words = static_cast<CGXSetOptionsEvent*>(event)->GetData()->options;
        if (!NetPages::OptionWordsAllowed(words)) {
            if (Tell(5))
                joinNetLog.error("the host's option words are out of range; ignored");
            return 3;
        }
        for (const NetPages::OptionRow& row : NetPages::kOptionRows) {
            const int index = row.word - CSettings::kWordAiAggressive;
            const int32_t now = gpSettings ? gpSettings->GetWord(row.word) : 0;
            if (row.word == CSettings::kWordGameSpeed)
                UpdateSettings(words[index] - kSpeedRowOffset, now - kSpeedRowOffset, row.choices, row.count,
                               row.key);
            else
                UpdateSettings(words[index], now, row.choices, row.count, row.key);
            if (gpSettings)
                gpSettings->SetWord(row.word, words[index]);
        }
        m_pOptions->Init();
        return 0;
    }
    case _CGXEVT_PLAYER_DATA_:
        if (CNetwork::pDP)
            CNetwork::pDP->StorePlayerData(static_cast<CGXSendPlayerEvent*>(event)->GetData());
        return 3;
    case _CGXEVT_PLAYER_REMOVE_: {
        const int slot = static_cast<CGXRemovePlayerEvent*>(event)->GetData()->player;
        CDirectPlay* dp = CNetwork::pDP;
        if (dp && dp->IsSlotInUse(slot)) {
            if (gpNetwork)
                gpNetwork->RemovePlayer(dp->m_Players[slot].dpid);
            dp->RemovePlayerData(slot, false);
        }
        return 3;
    }
    case _CGXEVT_SESSION_REMOVED_:
        joinNetLog.info("the host ended the session");
        RemoveFromOrbinet();
        m_bForward = 0;
        return kFinished;
    case kBan:
        if (static_cast<CGXIntEvent*>(event)->GetData()->value != NetPages::LocalSlot())
            return 0;
        joinNetLog.info("the host banned this machine");
        RemoveFromOrbinet();
        if (CNetwork::pDP)
            CNetwork::pDP->ShutdownConnection();
        ShowBanNotice();
        m_bForward = 0;
        return kFinished;
    case kParseOptions: {
        if (!gpSettings)
            return 3;
        const CGXOptionsEventData* d = static_cast<CGXOptionsEvent*>(event)->GetData();
        int i = 0;
        for (CParseOption* option : gpSettings->Options()) {
            if (i >= d->count)
                break;
            if (option)
                option->status = d->options[i] ? 1 : 0;
            ++i;
        }
        return 3;
    }
    default:
        return 0;
    }
}
