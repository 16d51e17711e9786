// The lobby page's games: the games list and its rows, the chosen game's
// details, the version check, and hosting and joining a lobby game.
#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "WindowsCompat/Time.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndOrbinet.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Settings.h"

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// Font file for the rows of the games list; the same font measures a row and draws it.
constexpr const char* kListFont = "GFX/fonts/garamond14.bmp";
// Rounds of looking for the host's session, 100 ms apart (about 10 s).
constexpr int kSessionRounds = 101;

// Falls back to the interface font loader as long as no font database exists.
CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : InterfaceFont(file); }

// Games are looked up by name after this cut, so the row's name and the lobby's name must both go
// through it with the same limit. With 127, a name of 130 characters becomes its first 127; left
// uncut on one side it would never match.
std::string Bounded(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

}  // namespace

// ------------------------------------------------------------ rows

CCurrentGamesListEntry::CCurrentGamesListEntry(const char* text, uint32_t id, CFont* rowFont)
    : gameId(id), font(rowFont), name(text ? text : ""), fullName(text ? text : "")
{
    selectable = 1;
    // Needs `font` and `name`, which the initialiser list has already set; a null text has become
    // an empty name by now.
    ScaleString(name.c_str());
}

// Adds up character widths and stops at the first one that passes 149. With characters 10 pixels
// wide, 14 make 140 and the 15th makes 150, so 14 characters and the dots come back. A text of
// exactly 149 stays whole. The dots are not counted, so a cut text can be wider than 149. Without
// a font each width is 0 and nothing is cut.
std::string CCurrentGamesListEntry::Cut(CFont* font, const char* text)
{
    std::string out;
    int sum = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        sum += font ? font->GetCharacterWidth(*p) : 0;
        if (sum > kFitWidth)
            return out + "...";
        out += *p;
    }
    return out;
}

void CCurrentGamesListEntry::ScaleString(const char* text) { displayText = Cut(font, text); }

int CCurrentGamesListEntry::GetHeight() { return font ? font->GetCellHeight() : 0; }

int CCurrentGamesListEntry::GetWidth() { return font ? font->Length(displayText.c_str()) : 0; }

// The clickable area follows the width of the shown text plus 20 pixels to its right, so it
// differs from row to row; all edges count as inside.
bool CCurrentGamesListEntry::Within(int px, int py)
{
    return py >= y && py <= y + GetHeight() && px >= x && px <= x + GetWidth() + 20;
}

// Only raises the mark on a left release inside the row and answers 0 in every case. Clearing the
// marks of the other rows is left to SelectGame.
int CCurrentGamesListEntry::Update(CGXEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_MOUSELBUP_)
        return 0;
    auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
    if (d && Within(d->x, d->y))
        selected = 1;
    return 0;
}

int CCurrentGamesListEntry::Draw(CGXDrawType)
{
    CImage* target = CVideo::pBackBuffer;
    if (!font || !target)
        return 0;
    // The bar has a fixed width of 130 pixels, whatever the length of the text.
    if (selected == 1) {
        CRect rect(x, y, x + kHighlightWidth, y + font->GetCellHeight());
        target->GammaRect(&rect, 20);
    }
    // Escaping is done here and not in `displayText`, because Cut and GetWidth have to measure the
    // characters as they appear on screen.
    font->Print(CFrontEndOrbinet::Literal(displayText).c_str(), x, y, target, 0xFFFF);
    return 0;
}

// ------------------------------------------------------------ the games list

std::string CFrontEndOrbinet::VersionText()
{
    // snprintf cuts at 511 characters and always ends the text. A version text "1.0" with checksum
    // 1234 gives "1.0 (1234)", and both host and joiner must produce the identical string.
    char text[512];
    std::snprintf(text, sizeof text, "%s (%d)", CGXGame::_Version.text, int(CGXGame::_Version.checksum));
    return text;
}

// Rebuilds the list from the lobby's mirror and then finds the earlier choice again by its id,
// since the old rows are gone. Without a client the old lists stay as they are.
void CFrontEndOrbinet::ListGamesOrbinet()
{
    Guard client(clientLock);
    if (!lobbyClient)
        return;
    {
        Guard games(gamesLock);
        delete gamesList;
        CreateCurrentGamesList();
    }
    {
        Guard info(gameInfoLock);
        delete gameInfoList;
        // Only a request, because this may run on a worker; the main thread applies it at its next
        // Update.
        RequestJoin(false);
        CreateGameInfo();
    }
    CFont* font = Font(kListFont);
    // The blocks above have already released gamesLock and gameInfoLock. The mirror mutex ranks
    // before both, so taking it while holding either would break the lock order.
    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
    Guard games(gamesLock);
    for (const auto& [id, game] : lobbyClient->gameProvider.games()) {
        auto* row = new CCurrentGamesListEntry(Bounded(game.getName(), kNameLimit).c_str(), id, font);
        row->destination = gamesList->GetDestinationImage();
        gamesList->Append(row);
    }
    gamesList->ResetPos();
    // `selectedEntry` still points to a row of the deleted list, so it may only be tested for null
    // here, not followed.
    const bool hadSelection = selectedEntry != nullptr;
    selectedEntry = nullptr;
    const int32_t wanted = selectedGameId.load();
    if (hadSelection && wanted != -1) {
        for (CNewListBoxEntry* row : *gamesList) {
            auto* entry = static_cast<CCurrentGamesListEntry*>(row);
            // -1, the value for no choice, was ruled out above, so the cast cannot turn it into a
            // real id. If the game has left the lobby no row matches and `selectedEntry` stays
            // null.
            if (entry->gameId == uint32_t(wanted)) {
                entry->selected = 1;
                gamesList->selected = entry;
                selectedEntry = entry;
                break;
            }
            entry->selected = 0;
        }
    }
    if (Traced)
        Traced("games");
}

// Turns the list's own selection into the page's choice: clears the marks, then sets
// `selectedEntry`, the id and the one new mark together under gamesLock. Answers 3 when no row is
// selected, else passes `listAnswer` on.
int CFrontEndOrbinet::SelectGame(int listAnswer)
{
    CCurrentGamesListEntry* chosen = nullptr;
    {
        Guard games(gamesLock);
        for (CNewListBoxEntry* row : *gamesList)
            static_cast<CCurrentGamesListEntry*>(row)->selected = 0;
        selectedEntry = static_cast<CCurrentGamesListEntry*>(gamesList->selected);
        chosen = selectedEntry;
        if (chosen) {
            selectedGameId.store(int32_t(chosen->gameId));
            chosen->selected = 1;
        }
    }
    if (!chosen)
        return 3;
    // Called after gamesLock is released, as it takes clientLock and the mirror mutex, which come
    // earlier in the lock order.
    UpdateGameInfo();
    SetJoin(true);
    return listAnswer;
}

// Empties the details first, so they stay blank when there is no client, no chosen row or no game
// of that name.
void CFrontEndOrbinet::UpdateGameInfo()
{
    {
        Guard info(gameInfoLock);
        delete gameInfoList;
        CreateGameInfo();
    }
    Guard client(clientLock);
    if (!lobbyClient)
        return;
    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
    Guard games(gamesLock);
    Guard info(gameInfoLock);
    if (!selectedEntry)
        return;
    for (const auto& [id, game] : lobbyClient->gameProvider.games()) {
        if (Bounded(game.getName(), kNameLimit) != selectedEntry->fullName)
            continue;
        // A copy, so that JoinSequence can still read the host's address once the locks are
        // released.
        selectedGame = game;
        auto row = [&](const std::string& text) { gameInfoList->AddString(text.c_str(), 0, true, NOID); };
        row(std::string(LocalText("QN_GAME_INFO_IP_ADDRESS")) + Literal(game.getHost().getAddress()));
        row(std::string(LocalText("QN_VERSION")) + Literal(game.getVersionText()));
        row(std::string(LocalText("QN_GAME_INFO_HOSTED_BY")) + Literal(Bounded(game.getHost().getName(), kNameLimit)));
        row(LocalText("QN_GAME_INFO_PLAYERS"));
        for (const auto& [userId, user] : game.getJoinedUsers().table())
            row(Literal(Bounded(user->getName(), kNameLimit)));
    }
}

// Answers 1 only when the chosen game is still listed and its version text equals ours exactly. No
// client, no choice and a vanished game all give 0, so JoinSequence shows the wrong-version box
// for them too.
int CFrontEndOrbinet::CheckVersions()
{
    Guard client(clientLock);
    if (!lobbyClient)
        return 0;
    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
    Guard games(gamesLock);
    if (!selectedEntry)
        return 0;
    for (const auto& [id, game] : lobbyClient->gameProvider.games())
        if (Bounded(game.getName(), kNameLimit) == selectedEntry->fullName)
            return game.getVersionText() == VersionText() ? 1 : 0;
    return 0;
}

// ------------------------------------------------------------ hosting and joining

int CFrontEndOrbinet::ReplaceSession(const char* address, bool shutDown)
{
    // The session lives in the static `pDP`, not in the CNetwork objects, which is why short-lived
    // local ones are enough throughout these methods.
    if (CNetwork::pDP) {
        if (shutDown)
            CNetwork::pDP->ShutdownConnection();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
    }
    CNetwork network;
    network.CreateDirectPlay();
    network.GetServiceProviders();
    return network.ConnectSP(1, 0x10001, address);
}

// Opens the session first and tells the lobby last, so a game that could not be hosted is never
// announced. Host answers 0 on failure, and the session is then replaced by a fresh one.
int CFrontEndOrbinet::HostSequence()
{
    CNetwork network;
    std::unique_lock<std::recursive_mutex> client(clientLock);
    std::string name;
    if (lobbyClient) {
        Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
        name = lobbyClient->playerName;
    }
    if (network.Host(name.c_str(), nullptr) == 0) {
        ReplaceSession(nullptr, true);
        return 3;
    }
    network.ClearPlayers();
    if (gpSettings) {
        gpSettings->SetLastIp("localhost");
        gpSettings->SetPlayerName(name.c_str());
    }
    nextPage = 7;
    gFrontEnd.ActivateFromOrbinet(7, this);
    // HostOrbinetGame takes clientLock for itself.
    client.unlock();
    HostOrbinetGame();
    return 3;
}

void CFrontEndOrbinet::HostOrbinetGame()
{
    Guard client(clientLock);
    if (!lobbyClient)
        return;
    std::string gameTitle;
    {
        Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
        // The mirror mutex is held just for reading the name and is released at the end of this
        // block, before the client sends.
        gameTitle = Bounded(lobbyClient->playerName + LocalText("QN_HOST_GAME_NAME"), kNameLimit);
    }
    // The client takes the mirror mutex itself when it sends; the version
    // text goes as the extra text as well.
    const std::string version = VersionText();
    lobbyClient->host(gameTitle.c_str(), version.c_str(), kMaximumPlayers, version.c_str());
    SendLine(std::string(LocalText("QN_GAME_STARTED_WITH_NAME")) + gameTitle);
}

// Checks the version, connects to the host's address, searches for its session and joins. Each
// failure answers 3 and leaves `nextPage` unchanged.
int CFrontEndOrbinet::JoinSequence()
{
    if (CheckVersions() == 0) {
        Box("QN_WRONG_VERSION");
        return 3;
    }
    const std::string address = selectedGame.getHost().getAddress();
    if (gpSettings) {
        gpSettings->SetLastIp(address.c_str());
        gpSettings->SaveSettings();
    }
    if (ReplaceSession(address.c_str(), false) == 0)
        return 3;
    CNetwork network;
    sessionSearchRounds = 0;
    // Blocks the calling thread for up to 101 rounds of 100 ms, 10.1 seconds. The pause precedes
    // the test, so even an immediate answer costs one round.
    for (int round = 1; round <= kSessionRounds; ++round) {
        sessionSearchRounds = round;
        // Reset each round so that the count tested below comes from this round's search.
        network.SetNumOfSessions(0);
        network.GetSessions();
        Windows::Sleep(sessionRoundMilliseconds);
        // The last round ends through the loop condition; whether it found a session is decided by
        // the test below.
        if (round < kSessionRounds && network.GetNumOfSessions() != 0)
            break;
    }
    if (network.GetNumOfSessions() == 0) {
        if (CNetwork::pDP)
            CNetwork::pDP->ShutdownConnection();
        char text[kFailTextSize];
        FormatLocalised(text, sizeof text, "FETCP_FAILTEXT", {gpSettings ? gpSettings->GetLastIp() : address.c_str()});
        ShowBox(LocalText("FETCP_FAIL"), text, 4);
        return 3;
    }
    const char* player = gpSettings ? gpSettings->GetPlayerName() : "";
    // Here 0 means success, the reverse of Host and ConnectSP.
    if (network.Join(player, 0) == 0) {
        nextPage = 6;
        JoinOrbinetGame();
        gFrontEnd.ActivateFromOrbinet(6, this);
        return 3;
    }
    if (CNetwork::pDP)
        CNetwork::pDP->ShutdownConnection();
    return 3;
}

void CFrontEndOrbinet::JoinOrbinetGame()
{
    Guard client(clientLock);
    if (!lobbyClient)
        return;
    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
    Guard games(gamesLock);
    if (!selectedEntry)
        return;
    for (const auto& [id, game] : lobbyClient->gameProvider.games()) {
        if (Bounded(game.getName(), kNameLimit) != selectedEntry->fullName)
            continue;
        // Compared again because the lobby's list may have changed during the session search, when
        // no lock was held by this method.
        if (game.getVersionText() == VersionText())
            lobbyClient->join(id);
        else
            Box("QN_WRONG_VERSION");
        return;
    }
}
