/*
 * Builds and owns the buttons, chat, player list and panels of a network set-up page, with a flag
 * that tells a joining page apart. TakeScenarioHeader reads the held scenario: it selects a nation
 * recorded for a player, loads the option file and sets the game type. ShowInfoFor then ties an
 * info panel to that scenario's header, so the panel has to go before the scenario does. The
 * victory and options flags decide what DrawScenarioPanels shows, and ButtonUp clears them
 * together with their buttons.
 */
#include "frontend/FrontEndNetPage.h"

#include <cstdio>

#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndNetPages.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/ListBox.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

namespace {

constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr const char* kTitleFont = "GFX/fonts/garamond20bold.bmp";

// Indexed by button number like m_pButtons, so the order must follow the page's button enum.
const char* const kCaptions[CFrontEndNetPage::kButtons] = {
    "FEBTN_INFO",     "FEBTN_VICTORY", "FEBTN_OPTIONS", "FEBTN_START", "FEBTN_ACCEPT",
    "FEBTN_STRATEGY", "FEBTN_BACK",    "FEBTN_BACK",    "FEBTN_BACK",  "FEBTN_CANCEL",
};

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

}  // namespace

CFrontEndNetPage::CFrontEndNetPage(const char* background, CFrontEndOrbinet* lobby, bool joining)
    : CFrontEndPageBase(background), m_pOrbinet(lobby)
{
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i] = new CGXBtn(kButtonPicture, 0, 0);
        // Every button starts off screen, and those not moved below stay there until something
        // places them. The info panel, for instance, moves its own back and strategy buttons; on a
        // joining page Start remains parked.
        m_pButtons[i]->MoveTo(-100, -100);
        m_pButtons[i]->Individualize();
        DrawTextOnButton(kCaptions[i], m_pButtons[i], kDefaultFont);
    }
    m_pButtons[kInfo]->MoveTo(642, 367);
    m_pButtons[kVictory]->MoveTo(642, 412);
    m_pButtons[kOptions]->MoveTo(642, 458);
    m_pButtons[kBack]->MoveTo(642, 504);
    if (!joining)
        m_pButtons[kStart]->MoveTo(642, 552);
    // These three stay down after a click. ToggleVictoryPanel relies on that when it reads isDown,
    // and ButtonUp releases them.
    for (int latching : {kInfo, kVictory, kOptions})
        m_pButtons[latching]->popsUp = 0;
    Disable(kVictory);
    Disable(kStart);

    m_pChat = new CNewListBox(354, 161, LISTBOX_SMALL, 0);
    m_pChat->MoveTo(246, 390);
    m_pChatField = new CEditBox(254, 565, 354, 256, Font(NetPages::kRowFont), CVideo::pBackBuffer, "", false);
    m_pChatField->colour = 0xFFFF;
    m_nChosenNation = -1;
    // The victory panel is given the page's own edit boxes, values and buttons. The page still
    // deletes the edit boxes and buttons itself.
    m_pVictory = new CFEVictory(m_pEdits, m_Values, m_pButtons, joining);
    m_pPicture = new CSprite("GFX/Interface/frontend/bg_multiplayer.bmp");
    m_pPicture->MoveTo(230, 366);
    m_pOptions = new CFrontendOptions(m_pButtons[kOptionsBack], m_pButtons[kAccept]);
    CFont* rows = Font(NetPages::kRowFont);
    // Room for eight rows and one pixel more: with the fallback cell height of 14 that is 113
    // pixels.
    m_pPlayers = new CNewListBox(146, 8 * (rows ? rows->GetCellHeight() : 14) + 1, LISTBOX_MENU, 0);
    m_pPlayers->MoveTo(36, 420);
}

CFrontEndNetPage::~CFrontEndNetPage()
{
    // The panels go before the things they point to: the victory panel before the edit boxes, the
    // info panel before the buttons and before the scenario whose header it holds.
    delete m_pVictory;
    for (CEditBox* box : m_pEdits)
        delete box;
    delete m_pChatField;
    delete m_pInfo;
    delete m_pOptions;
    for (CGXBtn* button : m_pButtons)
        delete button;
    delete m_pChat;
    delete m_pPlayers;
    delete m_pScenario;
    delete m_pPicture;
}

void CFrontEndNetPage::PrintTitle(const char* text, int x, int y)
{
    if (CFont* font = Font(kTitleFont); font && CVideo::pBackBuffer)
        font->PrintDropCenter(text, x, y, CVideo::pBackBuffer, CVideo::TrueToHigh(255, 255, 255));
}

void CFrontEndNetPage::DrawTitles(int players)
{
    DrawSprite(m_pPicture, 230, 366);
    // The shadows follow the buttons' present positions, 8 pixels to the left. A Start button
    // parked at -100, -100 takes its shadow off screen with it.
    if (_pSmallShadow)
        for (int index : {kInfo, kVictory, kOptions, kStart, kBack}) {
            const CPoint at = m_pButtons[index]->GetPosition();
            DrawSprite(_pSmallShadow, at.x - 8, at.y);
        }
    PrintTitle(LocalText("FESTR_SCENARIOS"), 112, 66);
    char text[64];
    std::snprintf(text, sizeof text, "%d %s", players, LocalText("FESTR_PLAYERS"));
    PrintTitle(text, 112, 390);
}

void CFrontEndNetPage::DrawScenarioPanels(CGXDrawType type, const char* noScenarioKey)
{
    const bool panelOpen = m_bVictoryOpen || m_bOptionsOpen;
    // With no scenario held, each draw releases Info and disables Victory and Start again, so they
    // cannot stay usable after a scenario is dropped. The message gives way to an open options
    // panel.
    if (!m_pScenario) {
        m_pButtons[kInfo]->Up();
        Disable(kVictory);
        Disable(kStart);
        if (!m_bOptionsOpen)
            PrintTitle(LocalText(noScenarioKey), 494, 226);
        return;
    }
    if (m_pInfo && !panelOpen)
        m_pInfo->Draw(type);
    if (m_bVictoryOpen)
        m_pVictory->Draw(type);
    // With a scenario but no info panel, the middle shows the no-country text, unless victory or
    // options covers that place.
    if (!m_pInfo && !panelOpen)
        PrintTitle(LocalText("FESTR_NOCOUNTRY"), 494, 226);
    m_pScenario->Draw(type);
}

// A scenario must be held here; the victory button is disabled while there is none. The panel is
// initialised on closing as well as on opening, and a missing header gives it 0 for both years.
void CFrontEndNetPage::ToggleVictoryPanel(CGXBtn* button)
{
    m_bVictoryOpen = button->isDown() ? 1 : 0;
    m_bOptionsOpen = 0;
    m_pButtons[kInfo]->Up();
    const CGXScenarioInformation* header = m_pScenario->GetHeader();
    m_pVictory->Init(header ? header->m_nStartYear : 0, header ? header->m_nEndYear : 0, m_Values[kEndYear],
                     m_Values[kVictoryPoints], m_Values[kProvinces], m_Values[kGameType]);
}

// Answers true whenever the field took the event, not only when a line was sent.
bool CFrontEndNetPage::UpdateChatField(CGXEvent* event)
{
    if (!m_pChatField->Update(event))
        return false;
    // A finished line goes out as "<name> : text" to all players and is not added to the chat box
    // here. The flag is reset by hand, or the next event the field takes would post again.
    if (m_pChatField->entered) {
        char line[600];
        std::snprintf(line, sizeof line, "<%s> : %s", gpSettings ? gpSettings->GetPlayerName() : "",
                      m_pChatField->GetString());
        PostGlobalEvent(new CGXChatEvent(line, NetPages::LocalSlot(), ALLID));
        m_pChatField->ClearString();
        m_pChatField->entered = 0;
    }
    return true;
}

void CFrontEndNetPage::Enable(int button) { m_pButtons[button]->Enable(); }
void CFrontEndNetPage::Disable(int button) { ShowButtonDisabled(m_pButtons[button]); }

void CFrontEndNetPage::ButtonUp()
{
    for (int button : {kInfo, kVictory, kOptions})
        m_pButtons[button]->Up();
    // The flags are cleared with the buttons so that no panel stays open behind a raised button.
    m_bVictoryOpen = m_bOptionsOpen = 0;
}

void CFrontEndNetPage::AddChatLine(const char* text, uint8_t r, uint8_t g, uint8_t b)
{
    NetPages::AddChatLine(m_pChat, text, r, g, b);
}

void CFrontEndNetPage::UpdateSettings(int newValue, int oldValue, const char* const* choices, int count,
                                      const char* optionKey)
{
    NetPages::AnnounceOption(m_pChat, newValue, oldValue, choices, count, optionKey);
}

void CFrontEndNetPage::SetLocalCountry(int32_t country) { NetPages::SetLocalCountry(country); }

// The number is a position in the header's order list. A negative one just removes the panel;
// otherwise the new panel opens in the information view, whichever view the old one showed.
void CFrontEndNetPage::ShowInfoFor(int nation)
{
    delete m_pInfo;
    m_pInfo = nullptr;
    m_nChosenNation = nation;
    if (nation >= 0 && m_pScenario && m_pScenario->GetHeader())
        m_pInfo = new CFrontendInfo(m_pScenario->GetHeader(), nation, m_pButtons[kInfoBack], m_pButtons[kStrategy]);
}

void CFrontEndNetPage::IsThisTheRightGuy(const char* playerText) { ChooseRecordedNation(playerText); }

bool CFrontEndNetPage::ChooseRecordedNation(const char* playerText)
{
    const int nation = NetPages::RecordedNation(m_pScenario, playerText);
    // Without a match the present selection and info panel stay as they are.
    if (nation < 0)
        return false;
    NetPages::SelectOnly(m_pScenario, nation);
    // The panel is built from the selection the scenario reports back, not directly from the
    // number found.
    ShowInfoFor(m_pScenario->GetSelected());
    return true;
}

void CFrontEndNetPage::TakeScenarioHeader(const char* name, Hollin::Logging& log)
{
    CGXScenarioInformation* header = m_pScenario->GetHeader();
    // The loop does not stop at a match, so if several recorded names match, the last one handled
    // decides the info panel. Each name that is not empty is also listed in the chat in green.
    for (int i = 0; header && i < m_pScenario->GetCount(); ++i) {
        const CGXSelectableNation* nation = header->GetNation(header->m_OrderList[i]);
        if (!nation)
            continue;
        IsThisTheRightGuy(nation->m_szPlayerName);
        if (nation->m_szPlayerName[0])
            AddChatLine(nation->m_szPlayerName, 0, 255, 0);
    }
    if (header && header->m_szOptionFile[0] && gpSettings) {
        // The option file is named by the scenario, so its path is checked before it is read. A
        // refused path is logged and the settings keep their values.
        if (IsSafeGamePath(header->m_szOptionFile))
            gpSettings->GetOptions(header->m_szOptionFile);
        else
            log.error("%s: the option file \"%s\" is refused (not a path inside the game's folders)", name,
                      header->m_szOptionFile);
    }
    // A missing header or a type of -1 gives 0; another value, such as 3, is taken over as it is.
    m_Values[kGameType] = header && header->m_nGameType != -1 ? header->m_nGameType : 0;
}
