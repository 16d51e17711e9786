// The settings dialog's reading and writing of "settings.cfg".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "Elements/GX2Settings.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/SettingsDialogUI.h"
#include "GameWrapper/mainWrapper.h"
#include "Elements/GamePaths.h"
#include "WindowsCompat/EventLoop.h"

#include <SDL.h>
#include <unistd.h>
#include "ShellTestSupport.h"

using Hollin::GX2SettingsControls;
using Hollin::GX2SettingsDialog;

namespace {

std::string cfg(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

const std::vector<std::string> k1024 = {"0", "0", "0", "\"SCREEN_SIZE_X 1024\"", "\"SCREEN_SIZE_Y 768\"",
                                        "\"MUSIC_ON\"", "\"lobby.example\"", "NO_SETTINGS_DIALOG",
                                        "config\\text.csv", "\"\"", "NO_STRETCHED_VIDEO", "FULLSCREEN_MODE"};

struct DialogTest : ::testing::Test {
  std::string path = shelltest::uniqueTempPath("dialog_settings.cfg");
  void SetUp() override { std::remove(path.c_str()); }
};

TEST_F(DialogTest, MissingFileShowsTheDefaultsAndConfirmingCreatesIt) {
  GX2SettingsDialog dialog(path.c_str());
  dialog.load();
  EXPECT_EQ(dialog.controls.resolution, GX2SettingsControls::k800x600);
  EXPECT_TRUE(dialog.controls.playMusic);
  EXPECT_FALSE(dialog.controls.dontShowDialog);
  EXPECT_EQ(dialog.controls.host, Hollin::kDefaultLobbyHost);
  EXPECT_FALSE(dialog.controls.windowed);
  EXPECT_EQ(dialog.confirm(), 1);
  EXPECT_EQ(shelltest::readFile(path),
            cfg({"0", "0", "0", "\"SCREEN_SIZE_X 800\"", "\"SCREEN_SIZE_Y 600\"", "\"MUSIC_ON\"",
                 std::string("\"") + Hollin::kDefaultLobbyHost + "\"", "SHOW_SETTINGS_DIALOG", "config\\text.csv",
                 "\"\"", "NO_STRETCHED_VIDEO", "FULLSCREEN_MODE"}));
}

TEST_F(DialogTest, ReadsTheControlsAndWritesTheChoicesAndGlobals) {
  std::vector<std::string> lines = k1024;
  lines[0] = "7";  // kept as read
  lines[9] = "\"mymod\"";
  lines[10] = "STRETCHED_VIDEO";
  lines[11] = "WINDOWED_MODE";
  shelltest::writeFile(path, cfg(lines));
  GX2SettingsDialog dialog(path.c_str());
  dialog.load();
  EXPECT_EQ(dialog.controls.resolution, GX2SettingsControls::k1024x768);
  EXPECT_TRUE(dialog.controls.dontShowDialog);
  EXPECT_EQ(dialog.controls.host, "lobby.example");
  EXPECT_EQ(dialog.controls.modFolder, "mymod");
  EXPECT_TRUE(dialog.controls.stretched);
  EXPECT_TRUE(dialog.controls.windowed);

  dialog.controls.resolution = GX2SettingsControls::k1280x1024;
  dialog.controls.playMusic = false;
  dialog.controls.host = "  spaced host ";
  dialog.controls.modFolder = "";
  dialog.controls.dontShowDialog = false;
  dialog.controls.stretched = false;
  dialog.controls.windowed = false;
  EXPECT_EQ(dialog.confirm(), 1);
  EXPECT_EQ(shelltest::readFile(path),
            cfg({"7", "0", "0", "\"SCREEN_SIZE_X 1280\"", "\"SCREEN_SIZE_Y 1024\"", "\"MUSIC_OFF\"",
                 "\"  spaced host \"", "SHOW_SETTINGS_DIALOG", "config\\text.csv", "\"\"", "NO_STRETCHED_VIDEO",
                 "FULLSCREEN_MODE"}));
  EXPECT_EQ(gScreenWidth, 1280);
  EXPECT_EQ(gScreenHeight, 1024);
  EXPECT_EQ(nomusic, 1);
  EXPECT_STREQ(HarrowName, "  spaced host ");
  EXPECT_STREQ(szModDir, "");
  EXPECT_EQ(gShowSettingsDialog, 1);
  EXPECT_EQ(gUseStretchedVideoModes, 0);
  EXPECT_EQ(gWindowedMode, 0);
}

TEST_F(DialogTest, ElevenLineFileIsShownFullScreenAndWrittenWithTwelve) {
  std::vector<std::string> old(k1024.begin(), k1024.begin() + 11);
  shelltest::writeFile(path, cfg(old));
  GX2SettingsDialog dialog(path.c_str());
  dialog.load();
  EXPECT_FALSE(dialog.controls.windowed);
  dialog.confirm();
  EXPECT_EQ(shelltest::readFile(path), cfg(k1024));
}

TEST_F(DialogTest, OddWidthsShowAs800AndShortFilesAreCompleted) {
  std::vector<std::string> lines = k1024;
  lines[3] = "\"SCREEN_SIZE_X 1152\"";
  shelltest::writeFile(path, cfg(std::vector<std::string>(lines.begin(), lines.begin() + 5)));
  GX2SettingsDialog dialog(path.c_str());
  dialog.load();
  EXPECT_EQ(dialog.controls.resolution, GX2SettingsControls::k800x600);
  dialog.confirm();
  std::string written = shelltest::readFile(path);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 12);
}

TEST_F(DialogTest, LongFieldsAreCutIntoTheGlobals) {
  GX2SettingsDialog dialog(path.c_str());
  dialog.load();
  dialog.controls.modFolder.assign(400, 'm');
  dialog.controls.host.assign(2000, 'h');
  dialog.confirm();
  EXPECT_EQ(strlen(szModDir), sizeof(szModDir) - 1);
  EXPECT_EQ(strlen(HarrowName), sizeof(HarrowName) - 1);
}

// A file that cannot be written is an error the player sees, with the
// system's reason, and the settings are not taken over.
TEST_F(DialogTest, UnwritableFileIsAClearErrorAndNothingIsAccepted) {
  shelltest::LogCapture capture;
  std::string folder = shelltest::uniqueTempPath("dialog_folder");
  mkdir(folder.c_str(), 0755);
  gWindowedMode = 0;
  GX2SettingsDialog dialog(folder.c_str());  // a folder cannot be written as a file
  dialog.load();
  dialog.controls.windowed = true;
  EXPECT_EQ(dialog.confirm(), 0);
  EXPECT_FALSE(dialog.confirmed());
  EXPECT_EQ(gWindowedMode, 0);
  EXPECT_NE(dialog.error().find("Could not save the settings to \"" + folder + "\": "), std::string::npos)
      << dialog.error();
  EXPECT_TRUE(capture.contains(dialog.error()));
  EXPECT_FALSE(capture.contains("GameAppDelegate:871"));

  // Through the delegate, as the start-up asks: not accepted.
  Hollin::GameAppDelegate app;
  Hollin::GameAppDelegate::setSettingsDialogRunner([](GX2SettingsDialog&) { return true; });
  EXPECT_EQ(Hollin::showGX2SettingsDialog(folder.c_str()), 0);
  Hollin::GameAppDelegate::setSettingsDialogRunner(nullptr);
  EXPECT_EQ(gWindowedMode, 0);
}

bool gConfirm = false;
std::string gSeenHost;
bool scriptedRunner(GX2SettingsDialog& dialog) {
  gSeenHost = dialog.controls.host;
  dialog.controls.windowed = true;
  dialog.controls.resolution = GX2SettingsControls::k1024x768;
  return gConfirm;
}

TEST_F(DialogTest, TheDelegateRunsTheDialogAndCancelChangesNothing) {
  Hollin::GameAppDelegate app;
  Hollin::GameAppDelegate::setSettingsDialogRunner(&scriptedRunner);
  shelltest::writeFile(path, cfg(k1024));
  gWindowedMode = 0;
  gConfirm = false;
  EXPECT_EQ(Hollin::showGX2SettingsDialog(path.c_str()), 0);
  EXPECT_TRUE(app.mPressedCancel);
  EXPECT_EQ(gWindowedMode, 0);
  EXPECT_EQ(shelltest::readFile(path), cfg(k1024));
  gConfirm = true;
  EXPECT_EQ(Hollin::showGX2SettingsDialog(path.c_str()), 1);
  EXPECT_FALSE(app.mPressedCancel);
  EXPECT_EQ(gWindowedMode, 1);
  EXPECT_NE(shelltest::readFile(path).find("WINDOWED_MODE\r\n"), std::string::npos);
  Hollin::GameAppDelegate::setSettingsDialogRunner(nullptr);
}

// The game asks for "settings.cfg" by its game name: the dialog shows the
// copy the start-up would read (user folder before the data folder) and
// writes only into the user folder, never beside the program.
TEST_F(DialogTest, AGameNameIsReadLikeTheStartUpAndWrittenToTheUserFolder) {
  std::string base = shelltest::uniqueTempPath("folders");
  std::string data = base + "/data", user = base + "/user";
  mkdir(base.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  mkdir(user.c_str(), 0755);
  std::remove((user + "/settings.cfg").c_str());
  SetGameFoldersForTest(data.c_str(), user.c_str());
  std::vector<std::string> shipped = k1024;
  shipped[6] = "\"shipped.example\"";
  shelltest::writeFile(data + "/settings.cfg", cfg(shipped));

  Hollin::GameAppDelegate app;
  Hollin::GameAppDelegate::setSettingsDialogRunner(&scriptedRunner);
  gConfirm = true;
  gSeenHost.clear();
  EXPECT_EQ(Hollin::showGX2SettingsDialog("settings.cfg"), 1);
  EXPECT_EQ(gSeenHost, "shipped.example");
  EXPECT_EQ(shelltest::readFile(data + "/settings.cfg"), cfg(shipped));
  std::string written = shelltest::readFile(user + "/settings.cfg");
  EXPECT_NE(written.find("\"shipped.example\"\r\n"), std::string::npos);
  EXPECT_NE(written.find("WINDOWED_MODE\r\n"), std::string::npos);

  // The user's own copy now comes first.
  std::vector<std::string> own = k1024;
  own[6] = "\"own.example\"";
  shelltest::writeFile(user + "/settings.cfg", cfg(own));
  gConfirm = false;
  EXPECT_EQ(Hollin::showGX2SettingsDialog("settings.cfg"), 0);
  EXPECT_EQ(gSeenHost, "own.example");
  EXPECT_EQ(shelltest::readFile(user + "/settings.cfg"), cfg(own));

  Hollin::GameAppDelegate::setSettingsDialogRunner(nullptr);
  SetGameFoldersForTest(nullptr, nullptr);
}

}  // namespace

namespace {

// The drawn dialog on the offscreen video driver: closing its window
// cancels. Runs in a child process that ends with _exit (the graphics
// driver's allocations at exit are not this program's leaks).
TEST(SettingsDialogWindow, ClosingTheWindowCancels) {
  EXPECT_EXIT(
      {
        int code = 0;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) code = 20;
        GX2SettingsDialog dialog(shelltest::uniqueTempPath("drawn.cfg").c_str());
        dialog.load();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        if (code == 0 && Hollin::runSettingsDialogModal(dialog)) code = 21;
        if (code == 0 && dialog.controls.host != Hollin::kDefaultLobbyHost) code = 22;
        SDL_Quit();
        fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// The drawn dialog on a display without vertical sync (the offscreen
// driver): its loop waits for each frame's turn on the event loop's clock.
// Only sleeping advances that clock, so the frames themselves take no time.
std::uint32_t gDialogMs = 0;
int gDialogFrames = 0;
constexpr int kDialogFrames = 30;
std::uint32_t dialogNow() { return gDialogMs; }
void dialogSleep(std::uint32_t ms) {
  gDialogMs += ms;
  if (++gDialogFrames == kDialogFrames) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

TEST(SettingsDialogWindow, WithoutVerticalSyncTheLoopIsPaced) {
  EXPECT_EXIT(
      {
        int code = 0;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) code = 20;
        GX2SettingsDialog dialog(shelltest::uniqueTempPath("paced.cfg").c_str());
        dialog.load();
        Hollin::setEventLoopClock(&dialogNow, &dialogSleep);
        if (code == 0 && Hollin::runSettingsDialogModal(dialog)) code = 21;
        Hollin::setEventLoopClock(nullptr, nullptr);
        // The quit arrives in the frame after the 30th and ends the loop
        // with that frame: 31 frames of 1/60 s each.
        if (code == 0 && gDialogFrames != kDialogFrames + 1) code = 22;
        if (code == 0 && gDialogMs != static_cast<std::uint32_t>((kDialogFrames + 1) * 1000 / 60)) code = 23;
        SDL_Quit();
        fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// "settings.cfg" replaced by a named pipe, a link to an endless device or a
// huge file: refused at once with the reason, and the defaults are shown.
// An alarm turns a regression (a read that waits for ever) into a failure.
TEST_F(DialogTest, APipeADeviceOrAHugeFileInPlaceOfTheFileIsRefused) {
  alarm(20);
  std::string pipe = shelltest::uniqueTempPath("pipe_settings.cfg");
  std::string device = shelltest::uniqueTempPath("zero_settings.cfg");
  std::string huge = shelltest::uniqueTempPath("huge_settings.cfg");
  std::remove(pipe.c_str());
  std::remove(device.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
  shelltest::writeFile(huge, std::string(Hollin::kSettingsCfgMaxBytes + 1, '0'));
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {pipe, "not a regular file"},
      {device, "not a regular file"},
      {huge, "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text, why;
    EXPECT_FALSE(Hollin::ReadSettingsCfgFile(c.path.c_str(), text, &why));
    EXPECT_EQ(why, c.reason);
    EXPECT_TRUE(text.empty());
    shelltest::LogCapture capture;
    GX2SettingsDialog dialog(c.path.c_str());
    dialog.load();
    EXPECT_EQ(dialog.controls.host, Hollin::kDefaultLobbyHost);
    EXPECT_TRUE(capture.contains("Cannot read \"" + c.path + "\": " + c.reason));
  }
  alarm(0);
  std::remove(pipe.c_str());
  std::remove(device.c_str());
  std::remove(huge.c_str());
}

}  // namespace
