// The game reaches its files through the platform's file service: the user
// folder, the mod folder and the data folder, loose letter case and the
// confinement of game paths to those folders. The platform owns it because
// the shell needs the same lookup (the settings dialog, "settings.cfg")
// before any game code runs.
#pragma once

#include "Elements/GamePaths.h"
