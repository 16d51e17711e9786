/*
 * Drives the host's side of preparing a network game, from picking a scenario to starting or
 * leaving. Update hands each event to the page's parts in a fixed order, and the first part that
 * returns something other than 0 ends the pass; 3 means handled and kFinished closes the page. A
 * picked scenario goes through ChooseScenario, which loads it, resets the victory values and sends
 * the result to all machines as events. The flags m_bVictoryOpen and m_bOptionsOpen decide which
 * buttons and panels take input. m_Values holds the conditions in force, and m_SavedValues keeps
 * them while the victory panel is being edited.
 */
#include "frontend/FrontEndHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/Text.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndConnection.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndLobbyLink.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "frontend/FrontFile.h"
#include "frontend/PlayerEntry.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Bars.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(hostPageLog);

namespace {

constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr const char* kScenarioFolder = "scenarios";
constexpr const char* kSavedGameFolder = "Scenarios/save games";
// These two replace whatever was set before each time a scenario is chosen, so conditions changed
// for one scenario do not carry over to the next.
constexpr int kStandardVictoryPoints = 500;
constexpr int kStandardProvinces = 50;

// Missing settings read as 0, the same as an option that is off. A caller that goes on to write
// must test gpSettings itself.
int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }

}  // namespace

CFrontEndHost::CFrontEndHost(const char* background, CFrontEndOrbinet* lobby)
    : CFrontEndNetPage(background, lobby, false)
{
    // Only the first of the four list pointers is filled. The others stay null, which the delete
    // in the destructor accepts and Draw skips.
    m_pLists[0] = new CFEListBox(134, 220, LISTBOX_SMALL, 0);
    m_pLists[0]->MoveTo(36, 110);
    m_pLists[0]->GetDir(kScenarioFolder, "gxg");
    m_pLists[0]->GetDir(kSavedGameFolder, "gxg");
    m_pLists[0]->clearSelectionOnRelease = 0;

    // The empty parentheses set all the words to 0, so the copy has defined contents even before
    // the options panel is first opened.
    m_pOptionCopy = new int32_t[kOptionWords]();
    PostPointerPosition();

    m_pBanButton = new CGXBtn(kButtonPicture, 0, 0);
    m_pBanButton->Individualize();
    DrawTextOnButton("FEBTN_BAN", m_pBanButton, kDefaultFont);
    m_pBanButton->MoveTo(42, 544);
    ShowButtonDisabled(m_pBanButton);
    m_pProgress = new CScoreBar(1000, 150, 26, 101, 0);
    // The same 12 pixels are the step from one slot's bar to the next in Draw.
    m_pProgress->height = 12;
    m_pProgress->border = 0;
    m_pProgress->printValue = 0;
    // Makes the first Update build the player list, although nobody has joined or left since the
    // page opened.
    if (CNetwork::pDP)
        CNetwork::pDP->m_bPlayerListChanged = 1;
}

CFrontEndHost::~CFrontEndHost()
{
    removeFromOrbinet();
    for (CFEListBox* list : m_pLists)
        delete list;
    delete m_pBanButton;
    delete[] m_pOptionCopy;
    for (CFrontFileHost*& transfer : m_pTransfers) {
        delete transfer;
        transfer = nullptr;
    }
    delete m_pProgress;
}

// The member is cleared before the call, so the lobby page is passed on at most once. The
// destructor calls this again without harm to that rule: by then the pointer may already be null.
void CFrontEndHost::removeFromOrbinet()
{
    CFrontEndOrbinet* lobby = m_pOrbinet;
    m_pOrbinet = nullptr;
    FrontEndLobbyLink::TellGameStarted(lobby);
}

int CFrontEndHost::PlayerCount() const { return NetPages::PlayerCount(); }

bool CFrontEndHost::AnyPlayerWithoutCountry() const { return NetPages::AnyPlayerWithoutCountry(); }

void CFrontEndHost::RebuildPlayerList()
{
    // The chosen player is a pointer to a row of the list about to be rebuilt, so it is forgotten
    // first. The ban button stays disabled until the host chooses a row again.
    m_pChosenPlayer = nullptr;
    NetPages::RebuildPlayerList(m_pPlayers);
}

// Brings the page back to having no scenario, after a failed load or a name too long to open. The
// pointers are set to null because Update and the senders test them, and the emptied name makes
// HandleNetEvents refuse file requests.
void CFrontEndHost::DropScenario()
{
    delete m_pScenario;
    m_pScenario = nullptr;
    delete m_pInfo;
    m_pInfo = nullptr;
    m_szScenario[0] = '\0';
    m_nChosenNation = -1;
    m_pLists[0]->selected = nullptr;
    Disable(kVictory);
    Disable(kStart);
    ButtonUp();
}

void CFrontEndHost::ChooseScenario(const char* path)
{
    delete m_pScenario;
    // Null before the next two calls, so that neither can meet the scenario just deleted.
    m_pScenario = nullptr;
    ButtonUp();
    ShowInfoFor(-1);
    m_pScenario = new CFrontendScenario(path);
    if (m_pScenario->Failed()) {
        // One broken file must not end the program: the host is told which
        // file and line, and may choose another.
        new CMessageBox(m_pScenario->ErrorText(), 666);
        DropScenario();
        return;
    }
    // The name is kept only once the file has loaded. It is what later announcements and file
    // transfers use, so it must match m_pScenario.
    CopyText(m_szScenario, sizeof m_szScenario, path);
    hostPageLog.info("the host page chose the scenario %s", m_szScenario);
    TakeScenarioHeader(path, hostPageLog);
    CGXScenarioInformation* header = m_pScenario->GetHeader();
    const int start = header ? header->m_nStartYear : 0;
    const int end = header ? header->m_nEndYear : 0;
    m_Values[kEndYear] = end;
    m_Values[kVictoryPoints] = kStandardVictoryPoints;
    m_Values[kProvinces] = kStandardProvinces;
    // The end year goes in twice: first as the scenario's own end, then as the value in force,
    // which are equal for a fresh scenario. HandleNetEvents passes two different years here once
    // the host has changed it.
    m_pVictory->Init(start, end, end, kStandardVictoryPoints, kStandardProvinces, m_Values[kGameType]);
    CFEVictory::TakeScenarioValues(end, kStandardVictoryPoints, kStandardProvinces);
    Enable(kVictory);

    if (gpNetwork)
        gpNetwork->SendScenarioFile(m_szScenario, static_cast<int>(gFrontEnd.m_nSeed));
    SendVictory();
    if (gpNetwork)
        gpNetwork->ClearPlayers();
    // Comes after the scenario has been sent, because the changes are to nations of that scenario.
    SendCountryChanges();
    SendOptions();
    // A saved game's recorded country stays chosen; otherwise none.
    if (m_nChosenNation < 0)
        SetLocalCountry(-1);
    else if (header)
        SetLocalCountry(header->m_OrderList[m_nChosenNation]);
}

// ------------------------------------------------------------ announcing

void CFrontEndHost::AnnounceScenario()
{
    if (gpNetwork)
        gpNetwork->SendScenarioFile(m_szScenario, static_cast<int>(gFrontEnd.m_nSeed));
    SendVictory();
    SendCountryChanges();
}

void CFrontEndHost::SendVictory()
{
    auto* victory = new CGXSetVictoryEvent(APPSET_VICTORY, ALLID);
    victory->GetData()->gameType = m_Values[kGameType];
    victory->GetData()->standardValue = m_Values[kEndYear];
    victory->GetData()->supremacyValue = m_Values[kVictoryPoints];
    victory->GetData()->deathmatchValue = m_Values[kProvinces];
    PostExternalEvent(victory);
}

void CFrontEndHost::SendCountryChanges()
{
    const CGXScenarioInformation* header = m_pScenario ? m_pScenario->GetHeader() : nullptr;
    // Reports only nations whose id differs from the one read from the file. With id 12 in the
    // order list and 30 as read, the event carries country1 12 and country2 30; equal ids, and
    // read ids of 0 or less, send nothing. Without a header the loop does not run, so m_pScenario
    // is not touched when it is null.
    for (int i = 0; header && i < m_pScenario->GetCount(); ++i) {
        const int32_t id = header->m_OrderList[i];
        const CGXSelectableNation* nation = header->GetNation(id);
        if (!nation || nation->m_nIdAsRead == id || nation->m_nIdAsRead <= 0)
            continue;
        auto* change = new CGXTwoCountryEvent(_CGXEVT_FRONTEND_COUNTRY_CHANGE_, ALLID);
        change->GetData()->country1 = id;
        change->GetData()->country2 = nation->m_nIdAsRead;
        PostExternalEvent(change);
    }
}

void CFrontEndHost::SendOptions()
{
    auto* words = new CGXSetOptionsEvent(APPSET_OPTIONS, ALLID);
    // Takes the kOptionWords words in a row from kWordAiAggressive on, the same range and order
    // that UpdateButtons copies into m_pOptionCopy. Without settings the words go out as 0 and the
    // second event is left out.
    for (int i = 0; i < kOptionWords; ++i)
        words->GetData()->options[i] = Word(CSettings::kWordAiAggressive + i);
    PostExternalEvent(words);
    if (gpSettings)
        PostExternalEvent(new CGXOptionsEvent(ALLID, gpSettings->Options()));
}

// ------------------------------------------------------------ input

int CFrontEndHost::Update(CGXEvent* event)
{
    // Transfers see the event before anything else on the page. A finished one is deleted and its
    // slot set to null, which lets HandleNetEvents start a new one for that player; the transfers
    // after it get their turn in the next pass.
    for (CFrontFileHost*& transfer : m_pTransfers) {
        if (!transfer)
            continue;
        const int r = transfer->Update(event);
        if (r == kFinished) {
            delete transfer;
            transfer = nullptr;
            return 3;
        }
        if (r)
            return r;
    }

    // The two blocks work out the buttons afresh in each pass. With the victory panel open the
    // first one disables start, options and info; with the options panel open the second disables
    // start, victory and info. With both closed, victory is enabled only if there is a scenario,
    // and start is left to the end of this method.
    if (!m_bOptionsOpen) {
        if (!m_bVictoryOpen) {
            Enable(kOptions);
            Enable(kInfo);
        } else {
            for (int button : {kStart, kOptions, kInfo})
                Disable(button);
        }
    }
    if (!m_bVictoryOpen) {
        if (!m_bOptionsOpen) {
            if (m_pScenario)
                Enable(kVictory);
            Enable(kInfo);
        } else {
            for (int button : {kStart, kVictory, kInfo})
                Disable(button);
        }
    }

    if (CNetwork::pDP && CNetwork::pDP->m_bPlayerListChanged) {
        // Cleared before the rebuild, so that a change flagged during it leads to another rebuild
        // instead of being lost.
        CNetwork::pDP->m_bPlayerListChanged = 0;
        RebuildPlayerList();
    }

    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    // Called ahead of the null test below, because it also looks for players in passes that bring
    // no event.
    if (const int r = HandleNetEvents(event))
        return r;
    if (!event)
        return 0;

    if (const int r = m_pPlayers->Update(event)) {
        // Every mark is removed before the selected row gets its own, so at most one player is
        // marked. The casts hold only while the list contains nothing but CPlayerEntry rows.
        for (CNewListBoxEntry* row : *m_pPlayers)
            static_cast<CPlayerEntry*>(row)->m_bMarked = 0;
        m_pChosenPlayer = static_cast<CPlayerEntry*>(m_pPlayers->selected);
        if (m_pChosenPlayer)
            m_pChosenPlayer->m_bMarked = 1;
        return r;
    }

    // The host cannot ban itself: its own slot keeps the button disabled, as does having no player
    // chosen.
    if (m_pChosenPlayer && m_pChosenPlayer->m_nSlot != NetPages::LocalSlot())
        m_pBanButton->Enable();
    else
        ShowButtonDisabled(m_pBanButton);
    if (const int r = m_pBanButton->Update(event)) {
        if (m_pBanButton->fired && m_pChosenPlayer) {
            auto* ban = new CGXIntEvent(372, ALLID);
            // The slot number is sent here, not the dpid that the network calls take.
            ban->GetData()->value = m_pChosenPlayer->m_nSlot;
            PostExternalEvent(ban);
        }
        return r;
    }

    if (const int r = m_pChat->Update(event))
        return r;

    if (!m_bVictoryOpen && !m_bOptionsOpen)
        if (const int r = UpdateButtons(event))
            return r;

    if (m_pLists[0]->Update(event)) {
        for (CNewListBoxEntry* row : *m_pLists[0])
            static_cast<CFrontEndEntry*>(row)->SetChosen(false);
        auto* chosen = static_cast<CFrontEndEntry*>(m_pLists[0]->selected);
        // Only the release of the left button over a selected row opens a scenario; other input
        // the list handles just clears the marks. The event cannot be null here, as the test
        // further up has returned for that.
        if (!chosen || event->GetType() != _CGXEVT_MOUSELBUP_)
            return 3;
        chosen->SetChosen(true);
        char path[kScenarioPathSize];
        const int n = std::snprintf(path, sizeof path, "%s/%s", chosen->GetSecondText(), chosen->GetString());
        // snprintf returns the length the whole path needs, so a result equal to the buffer size
        // already means a lost character. Such a path is refused, since a cut one could name
        // another file.
        if (n < 0 || n >= static_cast<int>(sizeof path)) {
            hostPageLog.error("the scenario name %s is too long to be opened", chosen->GetString());
            DropScenario();
            return 3;
        }
        ChooseScenario(path);
        return 3;
    }

    if (m_bOptionsOpen) {
        const int r = m_pOptions->Update(event);
        if (r == 1) {
            m_bVictoryOpen = m_bOptionsOpen = 0;
            m_pButtons[kOptions]->Up();
            // The copy still holds the words from the moment the panel opened, which gives the
            // chat lines something to compare the present settings with.
            NetPages::AnnounceOptionChanges(m_pChat, m_pOptionCopy);
            return 3;
        }
        if (r)
            return r;
    }

    if (m_pScenario) {
        if (const int r = m_pScenario->Update(event)) {
            const int shield = m_pScenario->GetSelected();
            const CGXScenarioInformation* header = m_pScenario->GetHeader();
            // A shield is a position in the scenario's order list, and m_OrderList turns it into
            // the country id that the network uses. Picking the shield already chosen takes
            // neither branch, so the country is not asked for again.
            if (shield >= 0 && shield != m_nChosenNation && header) {
                ShowInfoFor(shield);
                if (PlayerCount() > 1) {
                    Enable(kStart);
                    m_pButtons[kStart]->Up();
                }
                SetLocalCountry(header->m_OrderList[shield]);
            } else if (shield < 0) {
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
                AcceptVictory();
                return 3;
            }
            if (r)
                return r;
        }
    }

    if (UpdateChatField(event))
        return 3;

    // Has the last word on the start button: every player needs a country, and there must be at
    // least two players. UpdateButtons tests the same again on the click, since the state may have
    // changed in between.
    if (AnyPlayerWithoutCountry()) {
        Disable(kStart);
        return 0;
    }
    if (!m_bVictoryOpen && PlayerCount() > 1)
        Enable(kStart);
    return 0;
}

void CFrontEndHost::AcceptVictory()
{
    if (m_pVictory->m_nResult == 0) {
        for (int i = 0; i < kValues; ++i)
            m_Values[i] = m_SavedValues[i];
    } else {
        const int gameType = m_pVictory->GetGameType();
        auto* victory = new CGXSetVictoryEvent(APPSET_VICTORY, ALLID);
        victory->GetData()->gameType = gameType;
        victory->GetData()->standardValue = m_Values[kEndYear];
        victory->GetData()->supremacyValue = m_Values[kVictoryPoints];
        victory->GetData()->deathmatchValue = m_Values[kProvinces];
        // Suppose the points were 500 and the panel made them 800. The event carries 800 while
        // m_Values goes back to 500 below, so HandleNetEvents sees a difference, takes 800 into
        // the game's values and adds the chat line. Left at 800, the values would match and the
        // event would be dropped.
        PostGlobalEvent(victory);
        // A game won on points needs points counted.
        if (gameType == CFEVictory::kSupremacy && Word(CSettings::kWordBaseVp) == 0 &&
            Word(CSettings::kWordMissions) == 0 && gpSettings) {
            // Word also gives 0 when there are no settings, so the gpSettings test in the
            // condition is what keeps this call off a null pointer.
            gpSettings->SetWord(CSettings::kWordBaseVp, 1);
            UpdateSettings(1, 0, _OnOffText, kOnOffChoices, "FEOPT_BASEVP");
            SendOptions();
        }
        // The event, processed here later, must find values that differ.
        for (int i = 0; i < kValues; ++i)
            m_Values[i] = m_SavedValues[i];
    }
    m_bVictoryOpen = m_bOptionsOpen = 0;
    m_pButtons[kVictory]->Up();
}

int CFrontEndHost::UpdateButtons(CGXEvent* event)
{
    if (m_bVictoryOpen || m_bOptionsOpen)
        return 0;
    for (int index : {kVictory, kOptions, kStart, kBack}) {
        CGXBtn* button = m_pButtons[index];
        const int r = button->Update(event);
        if (!button->fired) {
            if (r)
                return 3;
            continue;
        }
        // Releases the other buttons and presses this one again, so that one at most stays down.
        if (button->isDown()) {
            ButtonUp();
            button->Down();
        }
        switch (index) {
        case kVictory: {
            if (!m_pScenario)
                return 3;
            // A cancelled panel gives the values back.
            for (int i = 0; i < kValues; ++i)
                m_SavedValues[i] = m_Values[i];
            ToggleVictoryPanel(button);
            return 3;
        }
        case kOptions:
            if (!m_bOptionsOpen && button->isDown()) {
                m_bOptionsOpen = 1;
                // Copied before the panel is set up, so these are the words as they were before
                // any change made in it.
                for (int i = 0; i < kOptionWords; ++i)
                    m_pOptionCopy[i] = Word(CSettings::kWordAiAggressive + i);
                m_pOptions->Init();
            }
            m_bVictoryOpen = 0;
            return 3;
        case kStart: {
            if (!m_pScenario || AnyPlayerWithoutCountry() || PlayerCount() < 2)
                return 3;
            CDirectPlay* dp = CNetwork::pDP;
            // Each player in use is sent its final country before the start message. The loop is
            // held to both the player count and the size of the slot table.
            for (int slot = 0; dp && gpNetwork && slot < dp->m_nPlayers && slot < kSessionSlots; ++slot)
                if (dp->m_Players[slot].inUse)
                    gpNetwork->SendConfirmedCountry(dp->m_Players[slot].dpid);
            if (gpNetwork) {
                gpNetwork->CountryControl();
                gpNetwork->SendStartGame();
            }
            m_bForward = 1;
            return kFinished;
        }
        default:
            PostExternalEvent(new CGXGenericEvent(_CGXEVT_SESSION_REMOVED_, ALLID));
            // The queue is emptied while the connection still stands; after ShutdownConnection
            // there would be nothing to carry the notice to the other players.
            gEventScheduler.EmptyExternalList();
            m_bForward = 0;
            if (CNetwork::pDP)
                CNetwork::pDP->ShutdownConnection();
            return kFinished;
        }
    }
    if (!m_bVictoryOpen && !m_bOptionsOpen && m_nChosenNation != -1)
        m_pButtons[kInfo]->Down();
    else if (m_bOptionsOpen)
        m_pButtons[kOptions]->Down();
    else if (m_bVictoryOpen)
        m_pButtons[kVictory]->Down();
    return 0;
}

// ------------------------------------------------------------ drawing

int CFrontEndHost::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    DrawTitles(PlayerCount());
    if (m_bOptionsOpen)
        m_pOptions->Draw(type);
    m_pChatField->SetDestinationImage(CVideo::pBackBuffer);
    m_pChatField->Draw(type);
    m_pChat->Draw(type);
    for (CFEListBox* list : m_pLists)
        if (list)
            list->Draw(type);
    for (int index : {kInfo, kVictory, kOptions, kStart, kBack})
        m_pButtons[index]->Draw(type);
    DrawScenarioPanels(type, "FESTR_NOSCENARIO");
    for (int slot = 0; slot < kTransfers; ++slot) {
        const CFrontFileHost* transfer = m_pTransfers[slot];
        if (!transfer || !transfer->IsOpen())
            continue;
        m_pProgress->destination = CVideo::pBackBuffer;
        m_pProgress->x = 36;
        // Slot 0 has its bar at 420 and slot 12 at 564. Slot 13 would come to 576 and is held at
        // 570, where all higher slots share one place. A single bar object is moved and refilled
        // for each transfer.
        m_pProgress->y = std::min(420 + 12 * slot, 570);
        m_pProgress->value = transfer->m_nDone;
        // Worked out in 64 bits, because 100 times a count above about 21 million no longer fits
        // in 32. 3,000,000 of 4,000,000 bytes gives 75, and a total of 0 counts as complete
        // instead of dividing by it.
        const int64_t percent = transfer->m_nTotal > 0 ? int64_t{transfer->m_nDone} * 100 / transfer->m_nTotal : 100;
        m_pProgress->percent = static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
        m_pProgress->Draw(type);
    }
    m_pPlayers->Draw(type);
    m_pBanButton->Draw(type);
    return 0;
}
