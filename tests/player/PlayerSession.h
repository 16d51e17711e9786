// The game as a player meets it: the built program in a real X window on a
// private Xvfb display, driven by real key presses and mouse moves and
// clicks (xdotool, through the XTEST extension, as a person's devices
// arrive), watched through screenshots of the whole display.
//
// Each session has its own display (Xvfb picks a free number with
// -displayfd), its own user and configuration folders and its own
// "settings.cfg" (800 x 600 unless the test chooses another of the game's
// screen sizes, windowed, music off, no settings dialog), so sessions run
// side by side without sharing a screen, a pointer or a file.
// The program opens on the front end's main menu; EnterTheSampleWorldChapter
// takes it, as a player does, to the game of tutorial chapter 4 (the data
// build makes the chapter from the sample scenario; seed 4711): a plain game
// of the sample world played by England. Chapter 1 is a tutorial game.
//
// Waits are conditions with time limits, never fixed sleeps: a screenshot
// that matches a golden, a picture that changed or stopped changing, a line
// of the program's log.
//
// A front-end page just opened lets the player's first events pass unseen;
// the program logs when a page opens and when it takes input. Every click,
// press and key of a session first waits until the page last opened has
// said it takes input, so that a page shown is never clicked too early;
// before the first page (the intro and the loading, while the window is
// already shown) they wait for that page.
//
// Goldens live in tests/player/goldens/<name>.png. With VT2_REMAKE_GOLDEN
// set, a golden check writes the screenshot as the new golden once the
// display has stopped changing, instead of comparing; look at every remade
// picture before committing it. A failed check writes the last screenshot
// and the differences as <name>.actual.png and <name>.diff.png into the
// session's output folder and names both.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"

namespace player {

using Seconds = std::chrono::duration<double>;

// How long a wait may take before it fails. Generous: the program runs
// under AddressSanitizer, and CI runs many tests beside it.
inline constexpr Seconds kStartLimit{180};
inline constexpr Seconds kStepLimit{30};

// A long run's wait (a network game played for weeks of game time): until
// the output holds `line`, for as long as the run shows progress. It fails
// when no new `progress` line came for `stall`, when `total` has passed, or
// when the program ended (`running`), and says which. The time and the
// pause between two looks are the caller's (`now`, `pause`), so that the
// rule itself can be tried without waiting.
struct ProgressLimits {
    Seconds stall;
    Seconds total;
};
::testing::AssertionResult WaitWhileProgressing(const std::function<std::string()>& output,
                                                const std::function<bool()>& running, const std::string& line,
                                                const std::string& progress, ProgressLimits limits,
                                                const std::function<Seconds()>& now,
                                                const std::function<void()>& pause);

// The status bar's date on the 800-wide screen, which changes once a game
// day (how many days pass before a pause depends on how busy the machine
// is): anywhere between the missionaries' count and the flags, in the large
// letters or the small ones.
inline constexpr Rect kStatusBarDate{439, 4, 600, 26};

// On the single-player page, the flare behind the chosen shield moves by
// itself (92 x 96 from 34 pixels above and left of the first shield).
inline constexpr Rect kChosenShieldFlare{246 - 34, 0, 246 - 34 + 92, 27 - 34 + 96};

class PlayerSession {
public:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    // The box around the drawn pointer whose hot spot is at (x, y).
    static Rect PointerBox(int x, int y) { return {x - 8, y - 8, x + 40, y + 40}; }

    // `instance` names one of several programs a test runs side by side:
    // each has a folder of its own below the test's.
    explicit PlayerSession(const std::string& instance = "");
    // Before Start: the screen size the player chose in the game's settings
    // (800 x 600, 1024 x 768 or 1280 x 1024); the display is made as large.
    void UseScreen(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    // Starts the display and the program and waits until the program's
    // window is shown; the pointer is then moved to (x, y) and the window
    // has the keyboard.
    ::testing::AssertionResult Start(int pointerX, int pointerY);
    // Asks the program to quit as the desktop does (SIGTERM becomes the
    // window's close request) and checks that it ended with status 0 and
    // without a sanitizer's report.
    ::testing::AssertionResult Quit();
    // Waits until the program ends by itself (`after` names what should end
    // it, for the message) and checks its end as Quit does.
    ::testing::AssertionResult WaitForEnd(const std::string& after);
    // Ends the program at once, as a crash or a pulled plug would (SIGKILL);
    // its display stays.
    void Kill();
    // Holds the program where it is (SIGSTOP), as a machine that stalls
    // would, and lets it go on (SIGCONT).
    void Pause();
    void Resume();

    // From the start to the first game frame of the sample world played by
    // England through the tutorial page's chapter 4, whose slot holds the
    // plain sample world (a copy in the user's folder, read before the data
    // folder's chapter with its lessons): the main menu (golden
    // "main_menu"), 't', the tutorial page (golden "tutorial"), a click on
    // chapter 4, the pointer back at (restX, restY), and the game's first
    // frame (golden "start").
    ::testing::AssertionResult EnterTheSampleWorldChapter(int restX, int restY);
    // From the start to the single-player page with the sample scenario
    // chosen and Spain's shield clicked: the main menu (golden "main_menu"),
    // 's', the page with nothing chosen (golden "single_player"), a click on
    // the sample scenario's row and on Spain's shield, the pointer back at
    // (restX, restY), and the shields with Spain's information (golden
    // "single_player_spain", the shield's flare left out).
    ::testing::AssertionResult ChooseSpainInTheSampleScenario(int restX, int restY);
    // On that page, a click on its start button and the pointer back at
    // (restX, restY); the caller checks the game's first frame.
    ::testing::AssertionResult StartTheChosenGame(int restX, int restY);
    // The sample scenario with each `from` text (found exactly once) replaced
    // by its `to`, written into the session's user folder, where the program
    // looks before the data folder. Call before Start.
    ::testing::AssertionResult UseChangedSampleScenario(
        const std::vector<std::pair<std::string, std::string>>& replacements);
    // Spain's game of the sample started from the front end as above, time
    // stopped by the status bar's pause button under the start box, the
    // start box closed with Return and the first game's hint box closed by
    // its Close button; the
    // pointer rests at (512, 300) on the front end (as its goldens have it)
    // and at (restX, restY) in the game, and the display has settled.
    // Start the session with the pointer at (512, 300).
    ::testing::AssertionResult EnterSpainsGamePaused(int restX, int restY);
    // The same from the click on the start button on, for whatever game
    // the page started.
    ::testing::AssertionResult PauseTheStartedGame(int restX, int restY);
    // In a paused game: the status bar's pause button starts the clock, the
    // date changes `days` times (at least as many game days), and the
    // button stops the clock again ("The game is paused" shown).
    ::testing::AssertionResult PlayDaysAndPause(int days);
    // Once the start box stands over a game's first frames: the status bar's
    // pause button, and "The game is paused" shown.
    ::testing::AssertionResult PauseUnderTheStartBox();
    // The start box of a game's first frames, and the status bar's line
    // of a paused game, as the 800 x 600 screen shows them.
    static bool StartBoxShown(const Picture& p);
    static bool PausedShown(const Picture& p);

    // Input, as a person gives it. Keys are X key names ("Down", "Return").
    ::testing::AssertionResult Key(const std::string& key);
    ::testing::AssertionResult MoveMouse(int x, int y);
    ::testing::AssertionResult Click(int x, int y);
    ::testing::AssertionResult RightClick(int x, int y);
    ::testing::AssertionResult DoubleClick(int x, int y);
    // The left button pressed at (x, y) and held, and released where the
    // pointer then is: a drag, with the caller's waits between.
    ::testing::AssertionResult Press(int x, int y);
    ::testing::AssertionResult Release();

    // The program's window moved to (x, y) of the display, as a desktop
    // moves it, so that the pointer can be put beside it.
    ::testing::AssertionResult MoveWindow(int x, int y);

    // The whole display as it is now; an empty picture when the display is
    // gone.
    Picture Screenshot();
    // Polls the display until `done` holds for a screenshot; `last` gets the
    // last one taken. False when the limit passed or the program ended.
    bool WaitUntil(const std::function<bool(const Picture&)>& done, Seconds limit, Picture* last = nullptr);
    // Until the display differs from `before` and then stays the same for
    // `calm`; `after` gets the settled picture.
    ::testing::AssertionResult WaitForChange(const Picture& before, Picture* after, Seconds limit = kStepLimit);
    // Until the display has not changed for `calm` (outside the rectangles
    // of `moving`).
    ::testing::AssertionResult WaitUntilStill(Picture* still, Seconds calm, Seconds limit = kStepLimit,
                                              const std::vector<Rect>& moving = {});
    // Until the display matches goldens/<name>.png within the tolerance
    // (see the file comment for remaking and for what a failure leaves).
    ::testing::AssertionResult ExpectGolden(const std::string& name, Seconds limit = kStepLimit);
    // The same where the rectangles of `moving` hold an animation (a flare,
    // a blinking cursor): they are left out of the stillness, of the
    // comparison and of a remade golden (painted black there).
    ::testing::AssertionResult ExpectGolden(const std::string& name, const std::vector<Rect>& moving,
                                            Seconds limit = kStepLimit);
    // Whether the display matches a golden now, without waiting or writing.
    bool MatchesGolden(const std::string& name, const Picture& shot);

    // An environment entry ("NAME=value") for the program; before Start.
    void AddEnvironment(const std::string& entry) { extraEnvironment_.push_back(entry); }
    // A string entry of the program's preferences (a section of
    // "preferences.plist", which Start writes); before Start. The session
    // itself sets the "logging" level of the front end's page manager.
    void SetPreference(const std::string& section, const std::string& key, const std::string& value);
    // The program's folder of preferences (XDG_CONFIG_HOME's game folder).
    std::filesystem::path PreferencesFolder() const { return root_ / "config" / "vastmark-tolvane-2"; }
    // The program's user folder (received scenarios, saved games).
    std::filesystem::path UserFolder() const { return root_ / "data" / "vastmark-tolvane-2"; }

    // The program's output so far (its log goes to the standard error).
    std::string ProgramOutput() const;
    // How often `line` (a part of a line) appears in the output so far.
    int Count(const std::string& line) const;
    // Until the output holds `line` `times` times or more.
    ::testing::AssertionResult WaitForLine(const std::string& line, Seconds limit = kStepLimit, int times = 1);
    // Until the output holds `line`, while `progress` lines keep coming
    // (WaitWhileProgressing).
    ::testing::AssertionResult WaitForLineWhileProgressing(const std::string& line, const std::string& progress,
                                                           ProgressLimits limits);
    // Until front-end page `page` (the manager's page ids: 0 main menu, 2
    // single player, 6 join, 7 host, ...) is the page shown and has said it
    // takes the player's input.
    ::testing::AssertionResult WaitForPageInput(int page, Seconds limit = kStepLimit);
    const std::filesystem::path& OutputFolder() const { return root_; }
    const std::string& DisplayName() const { return display_; }

private:
    ::testing::AssertionResult StartDisplay();
    ::testing::AssertionResult StartProgram();
    ::testing::AssertionResult WaitForWindow();
    // The display into `p`, whose buffer is kept; an empty picture when the
    // display is gone.
    void TakeScreenshot(Picture* p);
    ::testing::AssertionResult Xdotool(const std::vector<std::string>& arguments);
    // Before a click or key: until the page last opened, if it has not
    // closed, takes input.
    ::testing::AssertionResult WaitForFrontEndInput();
    bool ProgramRunning();
    void Stop(pid_t* pid, int signal);

    std::filesystem::path root_;
    std::vector<std::string> extraEnvironment_;
    // Section, key and value of each preference set.
    std::vector<std::vector<std::string>> preferences_;
    std::string display_;
    pid_t xvfb_ = -1;
    pid_t program_ = -1;
    int programStatus_ = -1;
    void* x_ = nullptr;  // the Xlib connection (Display*)
    void* image_ = nullptr;  // the screenshots' XImage, made at the first shot
    void* shm_ = nullptr;  // its shared memory (XShmSegmentInfo*), or nullptr
    // The last shot's pixels as the server gave them, and as the shot.
    std::vector<char> lastRaw_;
    Picture lastShot_;
    unsigned long window_ = 0;
    int width_ = kScreenWidth;
    int height_ = kScreenHeight;
};

}  // namespace player
