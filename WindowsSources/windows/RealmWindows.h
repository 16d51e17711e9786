// The windows of the player's own realm (treasury, country, policy,
// finances, trade, colonists, religion, missions, resources, seas and
// vassals), built once with the player's interface.
#pragma once

#include "session/MessageHandler.h"

class CGXPlayer;
class CInformationWindow;

// The realm window of a state, or null for a state that is none of them.
CInformationWindow* MakeRealmWindow(CGXPlayer* player, CGXPlayerState state);
