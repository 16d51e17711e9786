// What the session asks about the local player (session/GameAssembly.h),
// answered by the player object (gpPlayer).
#pragma once

void InstallLocalPlayerHooks();
