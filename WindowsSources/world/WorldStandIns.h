// The readers of the saved game's top-level records ("country", "province",
// "history", "sleepevent", centres of trade, envoys, missions, combats) and
// the identity lookups of provinces and countries.
#pragma once

// Installs them. Called by the session when it is set up.
void InstallWorldStandIns();
