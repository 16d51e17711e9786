// The network's hooks in the game's assembly (program/NetworkAssembly.cpp).
#pragma once

// Installs the session's hooks (the game's network questions, the send of
// network copies, the session object's events, the loading steps' receive),
// the sender gate's player lookups, the countries' change of id, the
// waiting screen's question and the session's front-end questions. The
// sender gate itself is installed by start-up (a host judges its clients
// from the front end on) and by the world's servers.
void InstallNetworkHooks();
