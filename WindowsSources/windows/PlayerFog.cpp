// The local player's fog of war: which provinces it sees now.
#include "windows/Player.h"

void CGXPlayer::GenerateFogOfWar() {}

void CGXPlayer::RefreshFogOfWar() { fogRequest = 1; }
