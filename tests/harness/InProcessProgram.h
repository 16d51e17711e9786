// The program run in a test's own process, between two runs of its
// start-up (WinMain): the window messages left over emptied, and the end of
// a run, which shuts down what start-up built (as closing the window does)
// and lets the window and the icons go, so that the next start-up begins
// from nothing. Header only: the start-up, life-cycle and harness tests
// share it.
#pragma once

#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/WinUser.h"
#include "graphics/DirectDraw.h"
#include "graphics/Video.h"
#include "program/WinMain.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace inprocess {

// Empties the window-message queue and a pending quit.
inline void DrainMessages()
{
    Windows::MSG m;
    while (Windows::queuedWindowMessageCount() > 0)
        Windows::GetMessageA(&m, nullptr, 0, 0);
    Windows::GetMessageA(&m, nullptr, 0, 0);
}

inline void EndProgram()
{
    if (gpVideo || gpTimer || gpSettings)
        ShutDown();
    Hollin::keepGraphicsDriverLoaded();
    if (Windows::HWND window = Hollin::getGameWindowWrapper())
        Windows::DestroyWindow(window);
    MainWindowsHwnd = nullptr;
    DrainMessages();
    Hollin::releaseIcons();
}

}  // namespace inprocess
