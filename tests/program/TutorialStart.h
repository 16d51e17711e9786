// The way into a game for the tests that run the real start-up in their own
// process: the program opens on the front end's main menu, and a player
// reaches the map through it. 't' opens the tutorial page and a click on
// chapter 1 starts its game (the data build makes the chapter from the
// sample scenario, "Tutorial/Chapter1", with the seed 4711); the frame after
// that click builds it, as the next gameMainTick of the caller does.
#pragma once

#include <gtest/gtest.h>

#include "WindowsCompat/WinUser.h"
#include "frontend/FrontEnd.h"
#include "graphics/DirectDraw.h"
#include "program/WinMain.h"

namespace frontendpath {

// The middle of the tutorial page's first button.
inline constexpr int kChapter1X = 400;
inline constexpr int kChapter1Y = 116;

inline ::testing::AssertionResult Frames(int n)
{
    for (int i = 0; i < n; ++i)
        if (gameMainTick() != 1)
            return ::testing::AssertionFailure() << "the program ended in the front end";
    return ::testing::AssertionSuccess();
}

inline int ShownPage() { return gFrontEnd.m_pCurrentPage ? gFrontEnd.m_pCurrentPage->GetThis() : -1; }

// From the main menu as start-up leaves it to the front end's hand-over of
// tutorial chapter 1: the front end is left, the game not built yet.
inline ::testing::AssertionResult ChooseTutorialChapter1()
{
    using namespace Windows;
    if (ShownPage() != 0)
        return ::testing::AssertionFailure() << "not on the main menu but on page " << ShownPage();
    // A new page swallows its first five events; each frame brings one.
    if (auto r = Frames(CFrontEndPageBase::kInputDelay); !r)
        return r;
    PostMessageA(MainWindowsHwnd, WM_CHAR, 't', 0);
    if (auto r = Frames(1); !r)
        return r;
    if (ShownPage() != 1)
        return ::testing::AssertionFailure() << "'t' did not open the tutorial page (page " << ShownPage() << ")";
    if (auto r = Frames(CFrontEndPageBase::kInputDelay); !r)
        return r;
    const LPARAM at = static_cast<LPARAM>(kChapter1X | (kChapter1Y << 16));
    PostMessageA(MainWindowsHwnd, WM_LBUTTONDOWN, 0, at);
    PostMessageA(MainWindowsHwnd, WM_LBUTTONUP, 0, at);
    if (auto r = Frames(1); !r)
        return r;
    if (gFrontEnd.m_bActive)
        return ::testing::AssertionFailure() << "the click on chapter 1 did not leave the front end";
    return ::testing::AssertionSuccess();
}

}  // namespace frontendpath
