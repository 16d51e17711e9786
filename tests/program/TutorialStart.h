// The way into a game for the tests that run the real start-up in their own
// process: the program opens on the front end's main menu, and a player
// reaches the map through it. 't' opens the tutorial page and a click on a
// chapter starts its game; the frame after that click builds it, as the next
// gameMainTick of the caller does. Every chapter is a tutorial game (its
// script runs); the plain game of the sample world (seed 4711) is reached
// through chapter 4's button with a copy of the sample scenario in the
// user's folder, which the game reads before the data folder's chapter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "Elements/GamePaths.h"
#include "WindowsCompat/WinUser.h"
#include "frontend/FrontEnd.h"
#include "graphics/DirectDraw.h"
#include "program/WinMain.h"

namespace frontendpath {

// The middle of the tutorial page's first button; the others follow 40
// pixels apart.
inline constexpr int kChapter1X = 400;
inline constexpr int kChapter1Y = 116;
inline constexpr int kChapterStep = 40;
inline constexpr int kSampleWorldChapter = 4;

inline ::testing::AssertionResult Frames(int n)
{
    for (int i = 0; i < n; ++i)
        if (gameMainTick() != 1)
            return ::testing::AssertionFailure() << "the program ended in the front end";
    return ::testing::AssertionSuccess();
}

inline int ShownPage() { return gFrontEnd.m_pCurrentPage ? gFrontEnd.m_pCurrentPage->GetThis() : -1; }

// From the main menu as start-up leaves it to the front end's hand-over of
// a tutorial chapter: the front end is left, the game not built yet.
inline ::testing::AssertionResult ChooseTutorialChapter(int chapter)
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
    const int y = kChapter1Y + (chapter - 1) * kChapterStep;
    const LPARAM at = static_cast<LPARAM>(kChapter1X | (y << 16));
    PostMessageA(MainWindowsHwnd, WM_LBUTTONDOWN, 0, at);
    PostMessageA(MainWindowsHwnd, WM_LBUTTONUP, 0, at);
    if (auto r = Frames(1); !r)
        return r;
    if (gFrontEnd.m_bActive)
        return ::testing::AssertionFailure() << "the click on chapter " << chapter << " did not leave the front end";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult ChooseTutorialChapter1() { return ChooseTutorialChapter(1); }

// A plain game of the sample world played by the tutorial's country.
inline ::testing::AssertionResult ChooseTheSampleWorldChapter()
{
    namespace fs = std::filesystem;
    const fs::path tutorial = fs::path(GetUserFolder()) / "Tutorial";
    std::error_code failed;
    fs::create_directories(tutorial, failed);
    fs::copy_file(fs::path(GetDataFolder()) / "Scenarios" / "discovery.gxg", tutorial / "Chapter4.gxg",
                  fs::copy_options::overwrite_existing, failed);
    if (failed)
        return ::testing::AssertionFailure() << "cannot copy the sample scenario: " << failed.message();
    return ChooseTutorialChapter(kSampleWorldChapter);
}

}  // namespace frontendpath
