#include "frontend/FrontEnd.h"

#include <utility>

#include "Elements/Logging.h"
#include "WindowsCompat/Time.h"
#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "frontend/FrontEndClient.h"
#include "frontend/FrontEndConnection.h"
#include "frontend/FrontEndCredits.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndMain.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndOrbinet.h"
#include "frontend/FrontEndSession.h"
#include "frontend/FrontEndSinglePlayer.h"
#include "frontend/FrontEndWinner.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Settings.h"

HX_FILE_LOGGER(frontEndLog);

CNewFrontEnd gFrontEnd;
FrontEndNetwork gFrontEndNetwork;

namespace {

CFrontEndPageBase* MakeMain(const char* background) { return new CFrontEndMain(background); }
CFrontEndPageBase* MakeTutorial(const char* background) { return new CFrontEndTutorial(background); }
CFrontEndPageBase* MakeSinglePlayer(const char* background) { return new CFrontEndSinglePlayer(background); }
CFrontEndPageBase* MakeConnection(const char* background) { return new CFrontEndConnection(background); }
CFrontEndPageBase* MakeIpx(const char* background) { return new CFrontEndIpx(background); }
CFrontEndPageBase* MakeTcpIp(const char* background) { return new CFrontEndTcpIp(background); }
CFrontEndPageBase* MakeClient(const char* background) { return new CFrontEndClient(background, nullptr); }
CFrontEndPageBase* MakeHost(const char* background) { return new CFrontEndHost(background, nullptr); }
CFrontEndPageBase* MakeLobbyClient(const char* background, CFrontEndOrbinet* lobby)
{
    return new CFrontEndClient(background, lobby);
}
CFrontEndPageBase* MakeLobbyHost(const char* background, CFrontEndOrbinet* lobby)
{
    return new CFrontEndHost(background, lobby);
}

struct PageRow {
    const char* background;
    CNewFrontEnd::PageMaker maker;
};

// The pages by id. A row without a maker is a page not built yet.
PageRow gPages[CNewFrontEnd::kPageCount] = {
    {"GFX/Interface/frontend/bg_start.bmp", MakeMain},         // 0 main menu
    {"GFX/Interface/frontend/bg_tutorial.bmp", MakeTutorial},  // 1 tutorial
    {"GFX/Interface/frontend/bg_frontend.bmp", MakeSinglePlayer},  // 2 single player
    {"GFX/Interface/frontend/bg_start.bmp", MakeConnection},   // 3 connection type
    {"GFX/Interface/frontend/bg_start.bmp", MakeIpx},          // 4 local network
    {"GFX/Interface/frontend/bg_start.bmp", MakeTcpIp},        // 5 TCP/IP
    {"GFX/Interface/frontend/bg_frontend.bmp", MakeClient},    // 6 join
    {"GFX/Interface/frontend/bg_frontend.bmp", MakeHost},      // 7 host
    {"GFX/Interface/frontend/bg_winner.bmp", MakeWinnerPage},  // 8 winner
    {"GFX/Interface/frontend/bg_loser.bmp", MakeLoserPage},    // 9 loser
    {nullptr, nullptr},                                        // 10 none
    {nullptr, CFrontEndMovie::Make},                           // 11 movie
    {"GFX/Interface/frontend/bg_start.bmp", CFrontCredits::Make},  // 12 credits
    {"GFX/Interface/frontend/bg_harrownet.bmp", MakeOrbinetPage},  // 13 online lobby
};

constexpr const char* kLobbyHandOverBackground = "GFX/Interface/frontend/bg_frontend.bmp";
// The join (6) and host (7) pages of a lobby game.
CNewFrontEnd::LobbyPageMaker gLobbyPages[2] = {MakeLobbyClient, MakeLobbyHost};

CNewFrontEnd::SystemTimeSource gTimeSource = nullptr;

constexpr int kLobbyPage = 13;
constexpr int kConnectionPage = 3;

void SaveSettings()
{
    if (gpSettings)
        gpSettings->SaveSettings();
}

}  // namespace

CNewFrontEnd::~CNewFrontEnd()
{
    delete m_pCurrentPage;
    delete m_pLobbyBehind;
}

CNewFrontEnd& CNewFrontEnd::operator=(CNewFrontEnd&& other) noexcept
{
    if (this == &other)
        return *this;
    delete m_pCurrentPage;
    delete m_pLobbyBehind;
    m_pCurrentPage = std::exchange(other.m_pCurrentPage, nullptr);
    m_pLobbyBehind = std::exchange(other.m_pLobbyBehind, nullptr);
    m_bActive = other.m_bActive;
    for (int i = 0; i < kStackSize; ++i)
        m_nStack[i] = other.m_nStack[i];
    m_nStackDepth = other.m_nStackDepth;
    CopyText(m_szScenarioName, sizeof m_szScenarioName, other.m_szScenarioName);
    m_nSeed = other.m_nSeed;
    m_nShownId = other.m_nShownId;
    m_bToldInput = other.m_bToldInput;
    return *this;
}

uint32_t CNewFrontEnd::SeedFromTime(const Windows::SYSTEMTIME& t)
{
    const uint32_t fields[] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
    uint32_t seed = 1;
    for (uint32_t f : fields)
        seed *= f;
    return seed;
}

CNewFrontEnd::PageMaker CNewFrontEnd::SetPageMaker(int id, PageMaker maker)
{
    if (id < 0 || id >= kPageCount)
        return nullptr;
    return std::exchange(gPages[id].maker, maker);
}

CNewFrontEnd::LobbyPageMaker CNewFrontEnd::SetLobbyPageMaker(int id, LobbyPageMaker maker)
{
    if (id != 6 && id != 7)
        return nullptr;
    return std::exchange(gLobbyPages[id - 6], maker);
}

void CNewFrontEnd::SetSystemTimeSource(SystemTimeSource source) { gTimeSource = source; }

void CNewFrontEnd::TakeNewSeed()
{
    Windows::SYSTEMTIME now{};
    if (gTimeSource)
        gTimeSource(&now);
    else
        Windows::GetSystemTime(&now);
    m_nSeed = SeedFromTime(now);
}

void CNewFrontEnd::Push(int id)
{
    // The page graph never stacks more than three ids; a deeper one would
    // be a fault of a page, and the oldest id is kept rather than memory
    // overwritten.
    if (m_nStackDepth >= kStackSize) {
        frontEndLog.error("the front end's page stack is full; page %d is not kept", id);
        return;
    }
    m_nStack[m_nStackDepth++] = id;
}

int CNewFrontEnd::Pop() { return m_nStackDepth > 0 ? m_nStack[--m_nStackDepth] : 0; }

void CNewFrontEnd::ShowPage(CFrontEndPageBase* page, int id)
{
    m_pCurrentPage = page;
    m_bActive = 1;
    m_nShownId = id;
    m_bToldInput = false;
    frontEndLog.info("front-end page %d opens", id);
}

void CNewFrontEnd::ShowMainPage()
{
    m_nStackDepth = 0;
    ShowPage(gPages[0].maker(gPages[0].background), 0);
}

void CNewFrontEnd::Activate(int id)
{
    if (id < 0 || id >= kPageCount || id == 10)
        return;
    if (id == 0) {
        ShowMainPage();
        return;
    }
    if (id == 2 || id == 7)
        TakeNewSeed();
    const PageRow& row = gPages[id];
    if (!row.maker) {
        frontEndLog.info("front-end page %d is not built yet; the main page is shown", id);
        ShowMainPage();
        return;
    }
    if (id != kLobbyPage) {
        ShowPage(row.maker(row.background), id);
        return;
    }
    // The lobby page connects to the lobby's name server as it is built;
    // when that fails the player is told and sees the main page.
    CFrontEndPageBase* lobby = nullptr;
    try {
        lobby = row.maker(row.background);
    } catch (const std::exception& failure) {
        frontEndLog.error("the online lobby page could not be opened: %s", failure.what());
    }
    if (lobby) {
        ShowPage(lobby, id);
        return;
    }
    new CMessageBox(TextStrings.GetString("QN_NAME"), TextStrings.GetString("QN_NO_NAME_SERVER"), 666);
    ShowMainPage();
}

void CNewFrontEnd::ActivateFromOrbinet(int id, CFrontEndOrbinet* lobby)
{
    if (id != 6 && id != 7)
        return;
    if (id == 7)
        TakeNewSeed();
    LobbyPageMaker maker = gLobbyPages[id - 6];
    if (!maker) {
        // The lobby page stays the current page.
        frontEndLog.info("front-end page %d is not built yet; the lobby page stays", id);
        return;
    }
    CFrontEndPageBase* behind = m_pCurrentPage;
    ShowPage(maker(kLobbyHandOverBackground, lobby), id);
    if (behind && behind != m_pLobbyBehind) {
        delete m_pLobbyBehind;
        m_pLobbyBehind = behind;
    }
}

void CNewFrontEnd::Deactivate()
{
    if (m_pCurrentPage)
        frontEndLog.info("front-end page %d closes", m_nShownId);
    m_bActive = 0;
    delete m_pCurrentPage;
    m_pCurrentPage = nullptr;
    // The page just deleted has told the lobby page behind it that it closed.
    delete m_pLobbyBehind;
    m_pLobbyBehind = nullptr;
}

int CNewFrontEnd::Update(CGXEvent* event)
{
    if (!m_pCurrentPage)
        return 0;
    const int r = m_pCurrentPage->Update(event);
    if (r != CFrontEndPageBase::kFinished) {
        // The page stays; from its next event on it reads the player's.
        if (!m_bToldInput && m_pCurrentPage && m_pCurrentPage->m_nInputDelay == 0) {
            m_bToldInput = true;
            frontEndLog.info("front-end page %d takes the player's input", m_nShownId);
        }
        return r;
    }
    CFrontEndPageBase* page = m_pCurrentPage;
    if (page->GetThis() == kConnectionPage && gpSettings) {
        if (const char* name = page->GetPlayerName())
            gpSettings->SetPlayerName(name);
        gpSettings->SaveSettings();
    }
    if (page->m_bForward == 0) {
        Deactivate();
        Activate(Pop());
        SaveSettings();
        return 3;
    }
    const int next = page->GetNext();
    if (next == CFrontEndPageBase::kStartGame) {
        // The text belongs to the page: copied before the page goes.
        CopyText(m_szScenarioName, sizeof m_szScenarioName, page->GetScenario());
        m_nStackDepth = 0;
        Deactivate();
        SaveSettings();
        return 3;
    }
    Push(page->GetThis());
    Deactivate();
    Activate(next);
    return 3;
}

int CNewFrontEnd::Draw(CGXDrawType type)
{
    if (m_pCurrentPage)
        m_pCurrentPage->Draw(type);
    return 0;
}

namespace {
bool Shown() { return gFrontEnd.m_bActive != 0; }
int Receive(CGXEvent* event) { return gFrontEnd.Update(event); }
}  // namespace

void InstallFrontEnd()
{
    gGameHooks.FrontEndShown = Shown;
    RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, Receive);
}
