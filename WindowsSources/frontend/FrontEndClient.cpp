#include "frontend/FrontEndClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Elements/Logging.h"
#include "foundation/Text.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndConnection.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndLobbyLink.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "frontend/PlayerEntry.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/ListBox.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

namespace {

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

}  // namespace

CFrontEndClient::CFrontEndClient(const char* background, CFrontEndOrbinet* lobby)
    : CFrontEndNetPage(background, lobby, true)
{
    PostPointerPosition();
    m_nPlayersSeen = 0;
}

CFrontEndClient::~CFrontEndClient() { RemoveFromOrbinet(); }

void CFrontEndClient::RemoveFromOrbinet()
{
    CFrontEndOrbinet* lobby = m_pOrbinet;
    m_pOrbinet = nullptr;
    FrontEndLobbyLink::TellGameStarted(lobby);
}

void CFrontEndClient::IsThisTheRightGuy(const char* playerText)
{
    if (ChooseRecordedNation(playerText) && m_nChosenNation >= 0)
        SetLocalCountry(m_pScenario->GetHeader()->m_OrderList[m_nChosenNation]);
}

void CFrontEndClient::RebuildPlayerList() { NetPages::RebuildPlayerList(m_pPlayers); }

int CFrontEndClient::Update(CGXEvent* event)
{
    const int players = CNetwork::pDP ? CNetwork::pDP->m_nPlayers : 0;
    if (players != m_nPlayersSeen || m_pPlayers->GetSize() != NetPages::PlayerCount()) {
        m_nPlayersSeen = players;
        RebuildPlayerList();
    }
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    if (const int r = m_Transfer.Update(event))
        return r;

    if (!m_bOptionsOpen) {
        if (!m_bVictoryOpen) {
            Enable(kOptions);
            Enable(kInfo);
            if (m_pScenario)
                Enable(kVictory);
        } else {
            for (int button : {kOptions, kInfo})
                Disable(button);
        }
    }
    if (!m_bVictoryOpen && m_bOptionsOpen)
        for (int button : {kVictory, kInfo})
            Disable(button);

    if (const int r = HandleNetEvents(event))
        return r;
    if (!event)
        return 0;
    if (const int r = m_pChat->Update(event))
        return r;

    if (m_bOptionsOpen) {
        const int r = m_pOptions->Update(event);
        if (r == 1) {
            m_bVictoryOpen = m_bOptionsOpen = 0;
            m_pButtons[kOptions]->Up();
            return 3;
        }
        if (r)
            return r;
    }

    if (m_pScenario) {
        if (const int r = m_pScenario->Update(event)) {
            const int shield = m_pScenario->GetSelected();
            if (shield >= 0 && shield != m_nChosenNation && m_pScenario->GetHeader()) {
                ShowInfoFor(shield);
                SetLocalCountry(m_pScenario->GetHeader()->m_OrderList[shield]);
            } else if (shield < 0) {
                m_pButtons[kInfo]->Up();
                Disable(kVictory);
                ShowInfoFor(-1);
                SetLocalCountry(-1);
            }
            return r;
        }
        if (!m_bVictoryOpen && !m_bOptionsOpen && m_pInfo)
            if (const int r = m_pInfo->Update(event))
                return r;
        if (m_bVictoryOpen) {
            const int r = m_pVictory->Update(event);
            if (r == 1) {
                m_bVictoryOpen = 0;
                m_pButtons[kVictory]->Up();
                return 3;
            }
            if (r)
                return r;
        }
    }

    if (const int r = UpdateButtons(event))
        return r;

    if (UpdateChatField(event))
        return 3;
    return m_pPlayers->Update(event);
}

int CFrontEndClient::UpdateButtons(CGXEvent* event)
{
    if (m_bVictoryOpen || m_bOptionsOpen)
        return 0;
    for (int index : {kVictory, kOptions, kBack}) {
        CGXBtn* button = m_pButtons[index];
        const int r = button->Update(event);
        if (!button->fired) {
            if (r)
                return 3;
            continue;
        }
        if (button->isDown()) {
            ButtonUp();
            button->Down();
        }
        switch (index) {
        case kVictory: {
            if (!m_pScenario)
                return 3;
            ToggleVictoryPanel(button);
            return 3;
        }
        case kOptions:
            if (!m_bOptionsOpen && button->isDown()) {
                m_bOptionsOpen = 1;
                m_pOptions->Init();
            }
            m_bVictoryOpen = 0;
            return 3;
        default:
            RemoveFromOrbinet();
            m_bForward = 0;
            if (CNetwork::pDP)
                CNetwork::pDP->ShutdownConnection();
            return kFinished;
        }
    }
    if (!m_bVictoryOpen && !m_bOptionsOpen && m_nChosenNation != -1)
        m_pButtons[kInfo]->Down();
    return 0;
}

int CFrontEndClient::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    DrawTitles(NetPages::PlayerCount());
    if (m_bOptionsOpen)
        m_pOptions->Draw(type);
    // The joining machine draws the scenario under its chat; the host over.
    DrawScenarioPanels(type, "FESTR_WAITSCENARIO");
    m_pChatField->SetDestinationImage(CVideo::pBackBuffer);
    m_pChatField->Draw(type);
    m_pChat->Draw(type);
    for (int index : {kInfo, kVictory, kOptions, kStart, kBack})
        m_pButtons[index]->Draw(type);
    m_pPlayers->Draw(type);
    const int slot = NetPages::LocalSlot();
    if (m_Transfer.m_nTotal != m_Transfer.m_nDone && NetPages::LocalCountry() == -1 && slot >= 0 &&
        m_Transfer.m_nTotal > 0)
        if (CFont* font = Font("GFX/fonts/garamond14.bmp"); font && CVideo::pBackBuffer) {
            char percent[16];
            std::snprintf(percent, sizeof percent, "%d",
                          static_cast<int>(int64_t{m_Transfer.m_nDone} * 100 / m_Transfer.m_nTotal));
            font->PrintRight(percent, 170, 410, CVideo::pBackBuffer, 0xFFFF, nullptr);
        }
    return 0;
}
