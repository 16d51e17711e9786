// The game's assembly: what a session builds and tears down around itself
// (the world, its servers, the countries and provinces), how a game is
// saved (its sections), and every hook through which the lower parts of the
// game reach the higher ones. Start-up installs it once; the test fixtures
// that stand up a game call the same function.
#pragma once

// Installs the game assembly's hooks, the saved game's sections, the local
// player's hooks, the message boxes' opener, the sound's hook and the
// graphics layer's hooks (its screenshot writer). Calling it again installs
// the same again.
void InstallGameAssembly();
