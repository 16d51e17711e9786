// The alert panel behind MessageBoxA, replaceable for tests.
#pragma once

namespace Hollin {
// Shows an alert with up to three buttons (titles[0] default, [1] alternate,
// [2] other) and answers the index of the pressed button, -1 for none.
using AlertRunner = int (*)(const char* caption, const char* text, const char* const* titles, int count);
void setAlertRunner(AlertRunner runner);
}  // namespace Hollin
