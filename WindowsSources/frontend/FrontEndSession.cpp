/*
 * Runs the two pages on which a player hosts or joins a network game: one lists the games found on
 * the local network, the other takes a typed address. Both rebuild the shared session object when
 * they are constructed and leave their pages through kFinished, with next page 7 after hosting, 6
 * after joining, or m_bForward cleared for going back. The list page is filled by callbacks set on
 * CDirectPlay. The address page starts a search and then polls for its result on later updates, so
 * drawing goes on while it waits.
 */
#include "frontend/FrontEndSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Elements/Logging.h"
#include "WindowsCompat/Time.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndConnection.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/DropDown.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "session/Timer.h"

HX_FILE_LOGGER(sessionPagesLog);

namespace {

constexpr const char* kBigButton = "GFX/Interface/frontend/btn_frontend_big.bmp";
constexpr const char* kButton = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr short kTcpIp = 1;
constexpr unsigned long kInitialise = 0x10001;
constexpr int kBoxSeconds = 4;

CFont* FontOf(const char* name) { return gpFontDB ? gpFontDB->GetFont(name) : nullptr; }

const char* PlayerName() { return gpSettings ? gpSettings->GetPlayerName() : ""; }

// The last failure text; the box copies it, the buffer outlives it anyway.
char gFailText[200];

// The callbacks below are plain functions with no page pointer, so the page is looked up at each
// call. A game reported while some other page is current gives null here and is dropped.
CFrontEndIpx* ShownLanPage()
{
    return gFrontEnd.m_pCurrentPage ? dynamic_cast<CFrontEndIpx*>(gFrontEnd.m_pCurrentPage) : nullptr;
}

void AddLanGame(const char* name, int index)
{
    if (CFrontEndIpx* page = ShownLanPage())
        page->AddGame(name, index);
}

void AddDisabledLanGame(const char* name)
{
    if (CFrontEndIpx* page = ShownLanPage())
        page->AddDisabledGame(name);
}

void EnableButton(CGXBtn* button, bool on)
{
    if (on)
        button->Enable();
    else
        ShowButtonDisabled(button);
}

}  // namespace

// A host that took the connection but not the player: the joiner reads why.
static void ShowRefusedPlayer()
{
    // The flag lives in the session object, so this must run before that object is shut down or
    // replaced. Without a refusal nothing is shown.
    if (CNetwork::pDP && CNetwork::pDP->m_bPlayerRefused)
        new CMessageBox(LocalText("FEJOIN_REFUSED"), LocalText("FEJOIN_REFUSEDTEXT"), kBoxSeconds);
}

void RecreateSessionObject(bool connect)
{
    // The old object is shut down, deleted and nulled before gpNetwork is tested, so no stale
    // pointer remains even when no new object can be made.
    if (CNetwork::pDP) {
        CNetwork::pDP->ShutdownConnection();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
    }
    if (!gpNetwork)
        return;
    gpNetwork->CreateDirectPlay();
    gpNetwork->GetServiceProviders();
    // Connects without an address, unlike CFrontEndTcpIp::Join, which passes the one the player
    // typed.
    if (connect)
        gpNetwork->ConnectSP(kTcpIp, kInitialise, nullptr);
}

// ------------------------------------------------------------ local network

CFrontEndIpx::CFrontEndIpx(const char* background) : CFrontEndPageBase(background)
{
    m_pHost = MakeCentredButton(kBigButton, 340, "FETCPIPXBTN_HOST", 'h');
    m_pGameBox = MakePromptBox("GFX/Interface/frontend/box_triplesize.bmp", 380, "FETCPIPX_CHOOSEGAME",
                               "GFX/fonts/garamond14bold.bmp", 10);
    m_pJoin = MakeCentredButton(kButton, 444, "FETCPIPXBTN_JOIN", 'j');
    m_pBack = MakeCentredButton(kBigButton, 500, "FEBTN_BACK", GXKEY_ESCAPE);
    m_pGames = new CDropDown();
    const CPoint box = m_pGameBox->GetPosition();
    m_pGames->MoveTo(box.x + 14, box.y + 26);
    // Nothing is chosen in the list yet; Update enables the button once an entry is.
    ShowButtonDisabled(m_pJoin);
    if (gpTimer)
        gpTimer->SetRunning(0);
    // The callbacks are set before the session object connects, so they are in place for its first
    // report.
    CDirectPlay::hooks.AddLanGame = AddLanGame;
    CDirectPlay::hooks.AddDisabledLanGame = AddDisabledLanGame;
    RecreateSessionObject(true);
}

CFrontEndIpx::~CFrontEndIpx()
{
    // The session object is left alone, because a game just hosted or joined has to outlast this
    // page.
    delete m_pHost;
    delete m_pJoin;
    delete m_pBack;
    delete m_pGameBox;
    delete m_pGames;
}

void CFrontEndIpx::AddGame(const char* name, int index)
{
    // The list refuses a name it holds already (any case).
    if (!name)
        return;
    sessionPagesLog.info("found the game %s", name);
    // The index stored with the name comes back from GetInt and is what Update passes to Join as
    // the session number.
    m_pGames->AddEntry(name, index, true);
}

void CFrontEndIpx::AddDisabledGame(const char* name)
{
    if (name)
        m_pGames->AddDisabledEntry(name);
}

void CFrontEndIpx::RemoveGame(int index) { m_pGames->RemoveEntry(index); }

int CFrontEndIpx::Update(CGXEvent* event)
{
    if (const int r = CFrontEndPageBase::Update(event)) {
        m_pHost->Up();
        return r;
    }
    // Asks again on each update that gets this far, so games that open later can still appear in
    // the list.
    if (gpNetwork)
        gpNetwork->GetSessions();
    if (const int r = m_pGames->Update(event))
        return r;
    // GetInt gives -1 while no entry is chosen, and Join stays disabled until that changes.
    EnableButton(m_pJoin, m_pGames->GetInt() != -1);
    // While the list is open the buttons get no input, so a click on an entry cannot also press a
    // button.
    if (!m_pGames->closed)
        return 0;
    m_pHost->Update(event);
    if (m_pHost->fired) {
        // Host reports success with a nonzero result, while Join further down reports it with 0.
        // After a failure the session object is rebuilt and the page stays.
        if (gpNetwork && gpNetwork->Host(PlayerName(), nullptr)) {
            gpNetwork->ClearPlayers();
            m_nNextPage = 7;
            return kFinished;
        }
        RecreateSessionObject(false);
        return 3;
    }
    m_pJoin->Update(event);
    if (m_pJoin->fired) {
        const int index = m_pGames->GetInt();
        // The index is tested again before the cast, since -1 would turn into a huge unsigned
        // session number.
        if (gpNetwork && index >= 0 && gpNetwork->Join(PlayerName(), static_cast<unsigned long>(index)) == 0) {
            m_nNextPage = 6;
            return kFinished;
        }
        // The reason has to be read first, because the next call deletes the object that holds it.
        ShowRefusedPlayer();
        RecreateSessionObject(false);
        return 3;
    }
    m_pBack->Update(event);
    if (m_pBack->fired) {
        m_bForward = 0;
        return kFinished;
    }
    return 0;
}

int CFrontEndIpx::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    const CPoint box = m_pGameBox->GetPosition();
    DrawSprite(_pLargeBoxShadow, box.x - 8, box.y);
    DrawSprite(m_pGameBox, box.x, box.y);
    DrawWithShadow(m_pHost, _pLargeShadow);
    DrawWithShadow(m_pJoin, nullptr);
    DrawWithShadow(m_pBack, _pLargeShadow);
    // Drawn last so that the opened list covers the buttons.
    m_pGames->Draw(type);
    return 0;
}

// ------------------------------------------------------------ TCP/IP

CFrontEndTcpIp::CFrontEndTcpIp(const char* background) : CFrontEndPageBase(background)
{
    // The position in this table is the button index that Update switches on, so the rows must
    // follow kHost and kJoin, with the way back last. The buttons land at y 340, 380 and 420.
    static const struct {
        const char* key;
        int shortcut;
    } kRows[kButtons] = {{"FETCPIPXBTN_HOST", 'h'}, {"FETCPIPXBTN_JOIN", 'j'}, {"FEBTN_BACK", GXKEY_ESCAPE}};
    for (int i = 0; i < kButtons; ++i)
        m_pButtons[i] = MakeCentredButton(kBigButton, 340 + 40 * i, kRows[i].key, kRows[i].shortcut);
    m_pAddressBox = MakePromptBox("GFX/Interface/frontend/box_doublesize.bmp", 460, "FETCPIPX_IPADDRESS",
                                  "GFX/fonts/garamond20bold.bmp", 11);
    const CPoint box = m_pAddressBox->GetPosition();
    m_pAddress = new CEditBox(box.x + 30, box.y + 38, 115, kAddressLength, FontOf("GFX/fonts/garamond18bold.bmp"),
                              CVideo::pBackBuffer, gpSettings ? gpSettings->GetLastIp() : "", false);
    m_pAddress->SetColor("%777");
    RecreateSessionObject(true);
}

CFrontEndTcpIp::~CFrontEndTcpIp()
{
    for (CGXBtn* button : m_pButtons)
        delete button;
    delete m_pAddressBox;
    delete m_pAddress;
}

// Reads four decimal parts from 0 to 255 with a dot between them. Blanks and tabs may stand before
// a part, and so may a plus sign.
bool CFrontEndTcpIp::IsDottedAddress(const char* text)
{
    if (!text)
        return false;
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            // The dot must follow the previous digits directly; blanks are skipped only after it.
            if (*p != '.')
                return false;
            ++p;
        }
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '-' || *p == '+') {
            if (*p == '-')
                return false;  // a negative number is above 255 taken as unsigned
            ++p;
        }
        // Each part needs at least one digit, so an empty text or two dots in a row fail here.
        if (*p < '0' || *p > '9')
            return false;
        long value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            // Tested after each digit, so value is at most 255 before the next step and at most
            // 2559 after it. A long run of digits therefore cannot overflow: 25 followed by 6
            // gives 256 and stops. Leading zeros are accepted.
            if (value > 255)
                return false;
            ++p;
        }
    }
    return true;
}

void CFrontEndTcpIp::StoreAddress()
{
    // Changes the settings in memory only; Join is the caller that also saves them.
    if (gpSettings)
        gpSettings->SetLastIp(m_pAddress->GetString());
}

// Shows one of three messages: the game has started, which needs the address; the text of a given
// key; or, for null, the general failure text. The last one takes the address from the settings,
// so StoreAddress has to have run before.
void CFrontEndTcpIp::ShowFailure(const char* textKeyOrNull, const char* address)
{
    const char* text = nullptr;
    if (textKeyOrNull && std::strcmp(textKeyOrNull, "FETCP_STARTED") == 0) {
        FormatLocalised(gFailText, sizeof gFailText, "FETCP_STARTEDTEXT", {TextArg(address ? address : "")});
        new CMessageBox(LocalText("FETCP_STARTED"), gFailText, kBoxSeconds);
        return;
    }
    if (textKeyOrNull) {
        text = LocalText(textKeyOrNull);
    } else {
        FormatLocalised(gFailText, sizeof gFailText, "FETCP_FAILTEXT",
                        {TextArg(gpSettings ? gpSettings->GetLastIp() : "")});
        text = gFailText;
    }
    new CMessageBox(LocalText("FETCP_FAIL"), text, kBoxSeconds);
}

// Only starts the search. It returns 3 in every case, and the outcome comes from PollSearch on
// later updates.
int CFrontEndTcpIp::Join()
{
    // Must come first, because the address is read back from the settings further down.
    StoreAddress();
    if (gpSettings)
        gpSettings->SaveSettings();
    delete CNetwork::pDP;
    CNetwork::pDP = nullptr;
    if (!gpNetwork)
        return 3;
    gpNetwork->CreateDirectPlay();
    gpNetwork->GetServiceProviders();
    char address[kAddressLength + 1];
    ConvertFromUnicode(gpSettings ? gpSettings->GetLastIp() : m_pAddress->GetString(), address);
    // Checked before connecting, so text that is not an address does not reach ConnectSP.
    if (!IsDottedAddress(address)) {
        ShowFailure(nullptr);
        return 3;
    }
    if (!gpNetwork->ConnectSP(kTcpIp, kInitialise, address))
        return 3;
    // A copy for the messages and the log, so they name the address that was asked.
    std::snprintf(m_szSearchAddress, sizeof m_szSearchAddress, "%s", address);
    // Both counts are cleared before asking, because PollSearch would take leftovers of an earlier
    // search for an answer.
    gpNetwork->SetNumOfSessions(0);
    if (CNetwork::pDP)
        CNetwork::pDP->m_nClosedSessions = 0;
    gpNetwork->GetSessions();
    m_bSearching = true;
    // Both times start equal, so the first repeat comes one full pause after the request just
    // made.
    m_nSearchStart = m_nLastAsk = Windows::GetTickCount();
    sessionPagesLog.info("looking for a game at %s", address);
    return 3;
}

// Called once per update while a search runs, and returns 0 for as long as it should go on. If the
// pause were 500 ms and there were 4 rounds, it would ask again at about 500, 1000 and 1500 ms and
// give up at 2000.
int CFrontEndTcpIp::PollSearch()
{
    CDirectPlay* dp = CNetwork::pDP;
    const uint32_t now = Windows::GetTickCount();
    const uint32_t round = static_cast<uint32_t>(s_nSearchPauseMs);
    const bool found = gpNetwork && gpNetwork->GetNumOfSessions() != 0;
    const bool closed = dp && dp->m_nClosedSessions > 0;
    if (!found && !closed && gpNetwork && dp) {
        // The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFF00
        // and a present time of 0x100 give 0x200, which is 512 ms.
        if (now - m_nSearchStart < round * kSearchRounds) {
            if (now - m_nLastAsk >= round) {
                m_nLastAsk = now;
                gpNetwork->GetSessions();
            }
            return 0;
        }
    }
    // Cleared before any outcome is handled, so the page takes input again whichever way the
    // search ended.
    m_bSearching = false;
    const char* address = m_szSearchAddress;
    if (!found) {
        if (dp)
            dp->ShutdownConnection();
        // Reached only when no open session was found, so an open game takes precedence over one
        // that has already started.
        if (closed) {
            // The host answered, but its game runs already.
            sessionPagesLog.warn("the game at %s has started: it takes no more players", address);
            ShowFailure("FETCP_STARTED", address);
        } else {
            sessionPagesLog.warn("no game answered at %s", address);
            ShowFailure(nullptr);
        }
        return 3;
    }
    const Windows::DPSESSIONDESC2& session = dp->m_Sessions[0];
    // Both values must match this build's own. If either differs, the player is told and no join
    // is attempted.
    if (session.dwUser1 != CGXGame::_Version.checksum || session.dwUser2 != CGXGame::_Version.magic) {
        sessionPagesLog.info("the session at %s is of another version", address);
        ShowFailure("QN_WRONG_VERSION");
        return 3;
    }
    if (gpNetwork->Join(PlayerName(), 0) == 0) {
        m_nNextPage = 6;
        return kFinished;
    }
    // Shown before the shutdown, while the session object still holds the refusal.
    ShowRefusedPlayer();
    dp->ShutdownConnection();
    return 3;
}

int CFrontEndTcpIp::Update(CGXEvent* event)
{
    // While a join waits for its host the page draws on and takes no input
    // but its end.
    if (m_bSearching)
        return PollSearch();
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i]->Update(event);
        if (!m_pButtons[i]->fired)
            continue;
        switch (i) {
        case kHost:
            if (gpNetwork && gpNetwork->Host(PlayerName(), nullptr)) {
                gpNetwork->ClearPlayers();
                StoreAddress();
                m_nNextPage = 7;
                return kFinished;
            }
            RecreateSessionObject(false);
            return 3;
        case kJoin:
            return Join();
        default:
            StoreAddress();
            m_bForward = 0;
            return kFinished;
        }
    }
    const int r = m_pAddress->Update(event);
    if (!r) {
        // Any text enables Join; whether it is a valid address is decided only when the button is
        // pressed.
        EnableButton(m_pButtons[kJoin], m_pAddress->GetString()[0] != 0);
        return 0;
    }
    if (m_pAddress->entered) {
        // Reset by hand so that one confirmed entry is stored once and not again on later updates.
        m_pAddress->entered = 0;
        StoreAddress();
    }
    return r;
}

int CFrontEndTcpIp::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    const CPoint box = m_pAddressBox->GetPosition();
    DrawSprite(_pBoxShadow, box.x - 8, box.y);
    DrawSprite(m_pAddressBox, box.x, box.y);
    // Set on each draw because the constructor was given the back buffer pointer of that moment.
    m_pAddress->SetDestinationImage(CVideo::pBackBuffer);
    m_pAddress->Draw(type);
    for (CGXBtn* button : m_pButtons)
        DrawWithShadow(button, _pLargeShadow);
    return 0;
}
