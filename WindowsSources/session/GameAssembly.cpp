/*
 * Defines both hook tables and asks for the player's country only once a player is known to exist.
 */
#include "session/GameAssembly.h"

CGXGameAssembly gGameAssembly;
CGXLocalPlayerHooks gLocalPlayer;

bool LocalPlayerExists() { return gLocalPlayer.Exists && gLocalPlayer.Exists(); }

int32_t LocalPlayerCountry()
{
    if (!LocalPlayerExists())
        return 0;
    return gLocalPlayer.Country ? gLocalPlayer.Country() : 0;
}
