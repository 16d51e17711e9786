// The settings dialog drawn as a small window of its own.
#pragma once

#include "Elements/GX2Settings.h"

namespace Hollin {
// Runs the dialog modally on its own window; true when OK was pressed,
// false for Cancel or closing the window (or when no window can be opened).
bool runSettingsDialogModal(GX2SettingsDialog& dialog);
}
