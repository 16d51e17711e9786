/*
 * Turns the lines of the settings file into dialog controls and back. load() fills mLines from the
 * file or the defaults and derives the controls; confirm() edits a copy of the lines, writes it,
 * and only then replaces mLines and sets the game globals. Without load() the controls hold their
 * blank initial values, and confirm() would store those.
 */
#include "Elements/GX2Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "Elements/Logging.h"

namespace Hollin {

HX_FILE_LOGGER(ourlog);

const char* const kDefaultLobbyHost = "localhost";

namespace {

// Positions and words of the lines, as the start-up reader takes them.
enum Line {
  kLineScreenX = 3,
  kLineScreenY = 4,
  kLineMusic = 5,
  kLineHost = 6,
  kLineShowDialog = 7,
  kLineModFolder = 9,
  kLineStretched = 10,
  kLineWindowed = 11,
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The text of a field: one leading and one trailing quote removed when present.
std::string unquoted(std::string text) {
  // A text that is a single quote becomes empty here, which is why the next test checks for empty
  // again before front().
  if (!text.empty() && text.back() == '"') text.pop_back();
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  return text;
}

}  // namespace

void copyBounded(char* dst, size_t size, const char* src) {
  if (dst == nullptr || size == 0) return;
  if (src == nullptr) src = "";
  // One byte is kept for the terminator: with size 4, "abcdef" gives n = 3 and "abc".
  size_t n = strnlen(src, size - 1);
  memcpy(dst, src, n);
  dst[n] = '\0';
}

GX2SettingsDialog::GX2SettingsDialog(const char* path, const char* readPath)
    : mPath(path ? path : ""),
      mReadPath(readPath ? readPath : mPath),
      mLines(DefaultSettingsCfgLines(kDefaultLobbyHost)) {}

void GX2SettingsDialog::load() {
  std::string text;
  SettingsCfgLines defaults = DefaultSettingsCfgLines(kDefaultLobbyHost);
  std::string why;
  struct stat st;
  // A missing file quietly gives the defaults; one that exists but cannot be read is also logged.
  const bool exists = !mReadPath.empty() && stat(mReadPath.c_str(), &st) == 0;
  if (exists && !ReadSettingsCfgFile(mReadPath.c_str(), text, &why))
    ourlog.error("Cannot read \"%s\": %s; the dialog shows the defaults", mReadPath.c_str(), why.c_str());
  if (exists && why.empty()) {
    mLines = ParseSettingsCfgLines(text);
    // Lines a short file lacks come from the defaults.
    size_t present = std::min<size_t>(mLines.line.size(), kSettingsCfgLineCount);
    // The count was taken before this resize: with 9 parsed lines, indices 0 to 8 stay and the
    // loop fills the rest.
    mLines.line.resize(kSettingsCfgLineCount);
    for (size_t i = present; i < kSettingsCfgLineCount; ++i) mLines.line[i] = defaults.line[i];
  } else {
    mLines = defaults;
  }
  controls = GX2SettingsControls();
  controls.dontShowDialog = mLines.line[kLineShowDialog] != "SHOW_SETTINGS_DIALOG";
  controls.playMusic = mLines.line[kLineMusic] == "\"MUSIC_ON\"";
  // The digits start at index 15, after the opening quote and the 14 characters of "SCREEN_SIZE_X
  // "; atoi stops at the closing quote.
  int width = mLines.line[kLineScreenX].size() > 15 ? atoi(mLines.line[kLineScreenX].c_str() + 15) : 0;
  // Any other width, such as 640 or the 0 of a short line, selects 800x600, which confirm() then
  // stores.
  if (width == 1280)
    controls.resolution = GX2SettingsControls::k1280x1024;
  else if (width == 1024)
    controls.resolution = GX2SettingsControls::k1024x768;
  else
    controls.resolution = GX2SettingsControls::k800x600;
  controls.host = unquoted(mLines.line[kLineHost]);
  controls.modFolder = unquoted(mLines.line[kLineModFolder]);
  controls.stretched = mLines.line[kLineStretched] == "STRETCHED_VIDEO";
  controls.windowed = mLines.line[kLineWindowed] == "WINDOWED_MODE";
}

int GX2SettingsDialog::confirm() {
  mError.clear();
  SettingsCfgLines lines = mLines;
  lines.line[kLineHost] = quoted(controls.host);

  int width = 800, height = 600;
  if (controls.resolution == GX2SettingsControls::k1280x1024) {
    width = 1280;
    height = 1024;
  } else if (controls.resolution == GX2SettingsControls::k1024x768) {
    width = 1024;
    height = 768;
  }
  lines.line[kLineScreenX] = quoted("SCREEN_SIZE_X " + std::to_string(width));
  lines.line[kLineScreenY] = quoted("SCREEN_SIZE_Y " + std::to_string(height));
  lines.line[kLineModFolder] = quoted(controls.modFolder);
  lines.line[kLineShowDialog] = controls.dontShowDialog ? "NO_SETTINGS_DIALOG" : "SHOW_SETTINGS_DIALOG";
  lines.line[kLineMusic] = controls.playMusic ? "\"MUSIC_ON\"" : "\"MUSIC_OFF\"";
  lines.line[kLineStretched] = controls.stretched ? "STRETCHED_VIDEO" : "NO_STRETCHED_VIDEO";
  lines.line[kLineWindowed] = controls.windowed ? "WINDOWED_MODE" : "FULLSCREEN_MODE";

  // The choices count only once they are stored: a file that cannot be
  // written is an error the player sees, and nothing is taken over.
  std::string why;
  if (mPath.empty()) why = "no settings file is named";
  else WriteSettingsCfgFile(mPath.c_str(), lines, &why);
  if (!why.empty()) {
    mError = "Could not save the settings to \"" + mPath + "\": " + why;
    ourlog.error("%s", mError.c_str());
    return 0;
  }
  mLines = lines;

  // The globals take at most 1023 characters of the host and 255 of the mod folder; the file
  // receives the whole text.
  copyBounded(HarrowName, sizeof(HarrowName), controls.host.c_str());
  gScreenWidth = width;
  gScreenHeight = height;
  copyBounded(szModDir, sizeof(szModDir), controls.modFolder.c_str());
  gShowSettingsDialog = controls.dontShowDialog ? 0 : 1;
  nomusic = controls.playMusic ? 0 : 1;
  gUseStretchedVideoModes = controls.stretched ? 1 : 0;
  gWindowedMode = controls.windowed ? 1 : 0;
  mConfirmed = true;
  return 1;
}

int GX2SettingsDialog::cancel() { return 0; }

}  // namespace Hollin
