// A whole game in the test's own process, headless: the program's real
// start-up (WinMain) on SDL's offscreen video and dummy audio drivers, with
// the build's data folder and a private user folder; then a single-player
// game of a chosen scenario and country with a fixed seed, handed over the
// way the single-player page's start button hands it over, and built by the
// program's first game frame. Every frame after that is the program's own
// tick (gameMainTick), with a clock that advances 15 ms a frame, so that
// animations, game days and the picture depend only on the frames run.
// Mouse and keys reach the game as the shell delivers them: as window
// messages through the program's window procedure; the pointer is where the
// interface's cursor query (CInput::SetCursorSource) finds it.
//
// Use (link the test program with `vt2_game_harness`):
//
//   harness::GameHarness game;                  // Spain in the sample scenario
//   ASSERT_TRUE(game.Start());
//   game.Click(400, 300);                       // down, a frame, up, a frame
//   game.Frames(10);
//   EXPECT_TRUE(game.MatchesGolden(VT2_TEST_SOURCE_DIR "/golden", "after_click"));
//
// Options choose another country (`tag`), scenario, seed or screen size.
// Goldens are 24-bit BMP files; VT2_REMAKE_GOLDEN=1 writes the shot as the
// new golden (look at it before committing it). Only one harness may live at
// a time in a process; its destructor shuts the program down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../golden/GoldenPicture.h"

class CGXPlayer;

namespace harness {

class GameHarness;

struct GameOptions {
    // The scenario as the front end names it: without ".gxg", below the
    // data folder.
    std::string scenario = "Scenarios/discovery";
    // The country the local player plays (a tag of the country table).
    std::string tag = "SPA";
    uint32_t seed = 4711;
    int width = 800;
    int height = 600;
    // Where the pointer rests when the game starts.
    int pointerX = 512;
    int pointerY = 300;
    // Return closes the start box after the first frame, as a player
    // starts the game; false leaves the box on the screen.
    bool closeStartBox = true;
    // The hint boxes a first game opens over the map when the start box
    // closes; off, so that clicks reach the map.
    bool hints = false;
    // How far the program's millisecond clock moves at each reading besides
    // the 15 ms of each frame (0: it stands still within a frame): a machine
    // so busy that every handler seems to take that long.
    uint32_t millisecondsPerReading = 0;
    // When not empty, the bytes of the scenario file: written as
    // `<scenario>.gxg` into the harness's own copy of the data folder.
    std::string scenarioText;
    // When set, run after start-up with the front end's main menu up and
    // before the hand-over: what a player does on the set-up pages (choose
    // the scenario on the single-player page, which reads its game type
    // from the header, say). The hand-over that follows is the one the
    // single-player page's start button makes, so a function that presses
    // that button leaves the same game.
    std::function<::testing::AssertionResult(GameHarness&)> onFrontEnd;
};

// A rectangle of the screen, both ends included.
struct Area {
    int left, top, right, bottom;
};

// Virtual keys the window procedure understands.
enum Key : int {
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyEscape = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

class GameHarness {
public:
    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Start-up, the hand-over of the chosen game and its first frame: the
    // game is built and started, the local player plays the chosen country.
    ::testing::AssertionResult Start();

    // Runs n frames of the program.
    ::testing::AssertionResult Frames(int n);

    // --- input, each delivered by the frame that follows it -------------
    // Moves the pointer and runs one frame.
    void MoveMouse(int x, int y);
    // Pointer to (x, y), left button down, a frame, up, a frame. With
    // `shift` Shift is held around the click.
    void Click(int x, int y, bool shift = false);
    void RightClick(int x, int y, bool shift = false);
    // A quick click as a slow program meets it: the move to (x, y), the
    // press and the release all arrive before the next frame, which runs.
    void QuickClick(int x, int y);
    // A press and release at (x, y) that wait for the next frame with
    // whatever comes after them; the pointer stays where it is.
    void QueueClick(int x, int y);
    // Left button down at the first point, the pointer moved to the second
    // over `steps` frames with the button held, released there.
    void Drag(int x0, int y0, int x1, int y1, bool shift = false, int steps = 4);
    // A typed character (WM_CHAR) and a frame.
    void Type(char c);
    // A key pressed and released (WM_KEYDOWN, WM_KEYUP), a frame after each.
    void PressKey(int virtualKey);
    void HoldKey(int virtualKey, bool down);

    // --- what the player sees --------------------------------------------
    // The back buffer as the last frame drew it.
    golden::Picture Screenshot() const;
    // The shot against `<folder>/<name>.bmp` within the goldens' tolerance,
    // the areas left out of the comparison (painted black in both). A
    // failing comparison leaves the shot and the differences in the scratch
    // folder and names them.
    ::testing::AssertionResult MatchesGolden(const std::filesystem::path& folder, const std::string& name,
                                             const std::vector<Area>& leftOut = {}) const;

    CGXPlayer* Player() const;
    int CountryId() const { return countryId_; }
    const GameOptions& Options() const { return options_; }
    // The private user folder (saved games, logs, screenshots).
    const std::filesystem::path& UserFolder() const { return user_; }
    // Frames run since the game was built.
    int FramesRun() const { return frames_; }

private:
    void Post(unsigned message, uintptr_t wParam, intptr_t lParam);
    // A button pressed and released at (x, y), a frame after each.
    void Press(unsigned down, unsigned up, uintptr_t button, int x, int y, bool shift);
    bool Tick();

    GameOptions options_;
    std::filesystem::path root_;
    std::filesystem::path user_;
    int countryId_ = 0;
    int frames_ = 0;
    bool started_ = false;
};

// Paints the areas black (both ends included), to leave them out of a
// comparison.
void Blank(golden::Picture* picture, const std::vector<Area>& areas);

}  // namespace harness
