/*
 * Runs two menu pages of the same shape: the constructor makes a column of captioned buttons,
 * Update looks for the one that fired, and Draw paints them with shadows. Most choices store the
 * next page's number for GetNext and return kFinished. Exit instead posts a message to the main
 * window, and a tutorial chapter first sets the country, end year and scenario path that the game
 * will start with. Building either page resets the game type to 0 and calls for the network
 * players to be cleared.
 */
#include "frontend/FrontEndMain.h"

#include <cstdio>

#include "WindowsCompat/WinUser.h"
#include "frontend/FrontEndNetwork.h"
#include "graphics/DirectDraw.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/Input.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"

namespace {

constexpr const char* kBigButton = "GFX/Interface/frontend/btn_frontend_big.bmp";

// A big button centred on x = 400 with its caption written on.
CGXBtn* MakeBigButton(int y, const char* captionKey, int shortcut)
{
    // The caller owns the button. A picture 200 pixels wide is placed at x 300.
    auto* button = new CGXBtn(kBigButton, 0, 0);
    button->Individualize();
    button->MoveTo(400 - button->GetWidth() / 2, y);
    CFrontEndPageBase::DrawTextOnButton(captionKey, button, CFrontEndPageBase::kDefaultFont);
    button->shortcut = shortcut;
    return button;
}

// The single-player and multiplayer set-ups start with the base victory
// points counted, whatever an earlier game chose.
void CountBaseVictoryPoints()
{
    if (gpSettings)
        gpSettings->SetWord(CSettings::kWordBaseVp, 1);
}

}  // namespace

// ------------------------------------------------------------ main menu

CFrontEndMain::CFrontEndMain(const char* background) : CFrontEndPageBase(background)
{
    // The rows must stay in the order of the Button enum, because Update switches on the same
    // index. They are placed from y 320 to 480 in steps of 40.
    static const struct {
        const char* key;
        int shortcut;
    } kMenu[kButtons] = {
        {"FEMAINBTN_TUTORIAL", 't'}, {"FEMAINBTN_SINGLE", 's'},  {"FEMAINBTN_MULTIPLAYER", 'm'},
        {"FEMAINBTN_CREDITS", 'c'},  {"FEMAINBTN_EXIT", GXKEY_ESCAPE},
    };
    CGXGame::_nGameType = 0;
    for (int i = 0; i < kButtons; ++i)
        m_pButtons[i] = MakeBigButton(320 + 40 * i, kMenu[i].key, kMenu[i].shortcut);
    gFrontEndNetwork.ClearAllPlayers();
}

CFrontEndMain::~CFrontEndMain()
{
    for (CGXBtn* button : m_pButtons)
        delete button;
}

int CFrontEndMain::Update(CGXEvent* event)
{
    // The base page sees the event first, and a nonzero answer from it keeps the event from the
    // buttons.
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    for (int i = 0; i < kButtons; ++i) {
        const int r = m_pButtons[i]->Update(event);
        // The fired flag decides, not the answer; the answer is used only by the exit case.
        if (!m_pButtons[i]->fired)
            continue;
        switch (i) {
        case kTutorial:
            m_nNextPage = 1;
            return kFinished;
        case kSingle:
            CountBaseVictoryPoints();
            m_nNextPage = 2;
            return kFinished;
        case kMultiplayer:
            CountBaseVictoryPoints();
            m_nNextPage = 3;
            return kFinished;
        case kCredits:
            m_nNextPage = 12;
            return kFinished;
        default:
            // The window's destroy message shuts the program down.
            Windows::PostMessageA(MainWindowsHwnd, Windows::WM_DESTROY, 0, 0);
            // Posting does not wait for the message to be handled, so the page returns the
            // button's own answer and names no next page.
            return r;
        }
    }
    return 0;
}

int CFrontEndMain::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    for (CGXBtn* button : m_pButtons)
        DrawWithShadow(button, _pLargeShadow);
    if (gpFontDB && CVideo::pBackBuffer)
        if (CFont* font = gpFontDB->GetFont("GFX/fonts/arial10.bmp"))
            font->PrintDrop(CGXGame::_Version.text, 1, 1, CVideo::pBackBuffer, 0xFFFF, nullptr);
    return 0;
}

// ------------------------------------------------------------ tutorial

CFrontEndTutorial::CFrontEndTutorial(const char* background) : CFrontEndPageBase(background)
{
    CGXGame::_nGameType = 0;
    for (int k = 0; k < kButtons; ++k) {
        char key[32];
        // The keys run from FETUTORIAL_1 to FETUTORIAL_10; the tenth, at y 460, is the caption of
        // the button that goes back.
        std::snprintf(key, sizeof key, "FETUTORIAL_%d", k + 1);
        m_pButtons[k] = MakeBigButton(100 + 40 * k, key, 0);
    }
    gFrontEndNetwork.ClearAllPlayers();
}

CFrontEndTutorial::~CFrontEndTutorial()
{
    for (CGXBtn* button : m_pButtons)
        delete button;
}

int CFrontEndTutorial::Update(CGXEvent* event)
{
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    int chosen = -1;
    // The search ends at the first fired button, and the buttons after it do not see the event.
    for (int k = 0; k < kButtons && chosen < 0; ++k) {
        m_pButtons[k]->Update(event);
        if (m_pButtons[k]->fired)
            chosen = k;
    }
    if (chosen < 0)
        return 0;
    // Indexes 0 to 8 are chapters, so index 9, equal to kChapters, is the back button.
    if (chosen == kChapters) {
        // Forward to the main menu, which empties the stack again.
        m_nNextPage = 0;
        return kFinished;
    }
    m_nNextPage = kStartGame;
    // The clearing comes before the mark on the tutorial country, so that it cannot undo it.
    ClearCountryControl();
    gCountryControl[kTutorialCountry] = 1;
    // The country is announced only when it changes.
    if (gFrontEndNetwork.LocalCountry() != kTutorialCountry) {
        gFrontEndNetwork.SetLocalCountry(kTutorialCountry);
        gFrontEndNetwork.AnnounceCountry();
    }
    CGXGame::_nEndYear = kTutorialEndYear;
    CGXGame::_nGameType = 0;
    // Index 0 gives "Tutorial/Chapter1" and index 8 "Tutorial/Chapter9". GetScenario hands out
    // this buffer, so it is filled before the page reports that it is finished.
    std::snprintf(m_szChapterScenario, sizeof m_szChapterScenario, "Tutorial/Chapter%d", chosen + 1);
    return kFinished;
}

int CFrontEndTutorial::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    for (CGXBtn* button : m_pButtons)
        DrawWithShadow(button, _pLargeShadow);
    return 0;
}
