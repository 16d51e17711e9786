// The loading display's DrawLoading, reached through the hook that the
// loading display (or a test) installs; does nothing without one.
#include "foundation/File.h"

namespace {
void (*g_drawLoadingHook)(int) = nullptr;
}

void SetDrawLoadingHook(void (*hook)(int count))
{
    g_drawLoadingHook = hook;
}

void DrawLoading(int count)
{
    if (g_drawLoadingHook)
        g_drawLoadingHook(count);
}
