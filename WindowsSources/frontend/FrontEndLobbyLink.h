// How a host or join page that the online lobby handed over to reaches the
// lobby page it came from. The host and join pages hold the lobby page only
// as an incomplete type; the lobby page's own file installs the one entry
// that gives it an event through its Update. The pages use it once, when
// they close, with the generic event of type 80 ("_CGXEVT_GAME_STARTED_"),
// on which the lobby page reports the launch and drops its lobby client.
#pragma once

class CFrontEndOrbinet;
class CGXEvent;

struct FrontEndLobbyLink {
    // Installed by the lobby page as it is built; unset, a page handed over
    // by a lobby tells it nothing.
    static inline int (*UpdateLobby)(CFrontEndOrbinet* lobby, CGXEvent* event) = nullptr;

    // Gives the lobby page a new event of type 80 and answers its answer;
    // 0 when there is no lobby page or no entry.
    static int TellGameStarted(CFrontEndOrbinet* lobby);
};
