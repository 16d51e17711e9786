/*
 * Passes a game-started event to the lobby page through its installed function; the event lives
 * only during the call.
 */
#include "frontend/FrontEndLobbyLink.h"

#include "session/EventClasses.h"
#include "session/EventTypes.h"

int FrontEndLobbyLink::TellGameStarted(CFrontEndOrbinet* lobby)
{
    if (!lobby || !UpdateLobby)
        return 0;
    CGXGenericEvent started(_CGXEVT_GAME_STARTED_, ALLID);
    return UpdateLobby(lobby, &started);
}
