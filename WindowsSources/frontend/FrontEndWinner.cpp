/*
 * Shows the end of a game: the result text at the top, the ranking and an OK button. An event goes
 * to the base page first, then to the button, and reaches the ranking only when both return 0.
 * Once OK has fired, the network connection is shut down if there is one, and the page reports
 * that it is finished. Text and ranking are optional and are left out of the drawing while unset.
 */
#include "frontend/FrontEndWinner.h"

#include "foundation/Text.h"
#include "frontend/FEEndGame.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "multiplayer/session/Network.h"

namespace {

constexpr const char* kOkBitmap = "GFX/Interface/frontend/btn_frontend_big.bmp";
constexpr const char* kTextFont = "GFX/fonts/garamond14bold.bmp";
constexpr int kReturn = 13;
// The result text stands centred in the band above the ranking's buttons.
constexpr int kTextCentreX = 400;
constexpr int kTextY = 12;

}  // namespace

CFrontEndEndOfGame::CFrontEndEndOfGame(const char* background) : CFrontEndPageBase(background)
{
    m_pOkButton = new CGXBtn(kOkBitmap, 0, 0);
    m_pOkButton->Individualize();
    DrawTextOnButton("FEOPT_OK", m_pOkButton, kDefaultFont);
    m_pOkButton->shortcut = kReturn;
    // Off screen until the page's first event.
    m_pOkButton->MoveTo(-100, -100);
}

CFrontEndEndOfGame::~CFrontEndEndOfGame()
{
    delete m_pEndGame;
    delete m_pOkButton;
}

void CFrontEndEndOfGame::SetText(const char* text) { CopyText(m_szText, sizeof m_szText, text ? text : ""); }

void CFrontEndEndOfGame::Init(CGXCountryID country)
{
    // Dropping the old ranking first lets a second call replace it without a leak; on the first
    // call the pointer is null and delete does nothing.
    delete m_pEndGame;
    m_pEndGame = new CFEEndGame(country);
}

int CFrontEndEndOfGame::Update(CGXEvent* event)
{
    // This must come before the button's Update, or the button would still stand at -100, -100
    // while it handles the first event.
    m_pOkButton->MoveTo(kOkX, kOkY);
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    const int r = m_pOkButton->Update(event);
    if (!r) {
        if (m_pEndGame)
            m_pEndGame->Update(event);
        return r;
    }
    if (m_pOkButton->fired) {
        if (CNetwork::pDP)
            CNetwork::pDP->ShutdownConnection();
        return kFinished;
    }
    return r;
}

int CFrontEndEndOfGame::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    if (m_szText[0] && gpFontDB && CVideo::pBackBuffer)
        if (CFont* font = gpFontDB->GetFont(kTextFont))
            font->PrintDropCenter(m_szText, kTextCentreX, kTextY, CVideo::pBackBuffer, CVideo::TrueToHigh(255, 255, 255));
    if (m_pEndGame)
        m_pEndGame->Draw(type);
    m_pOkButton->Draw(type);
    return 0;
}

CFrontEndPageBase* MakeWinnerPage(const char* background) { return new CFrontEndWinner(background); }
CFrontEndPageBase* MakeLoserPage(const char* background) { return new CFrontEndLoser(background); }
