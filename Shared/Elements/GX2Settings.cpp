#include "Elements/GX2Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Elements/Logging.h"

namespace Hollin {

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
  if (!text.empty() && text.back() == '"') text.pop_back();
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  return text;
}

}  // namespace

void copyBounded(char* dst, size_t size, const char* src) {
  if (dst == nullptr || size == 0) return;
  if (src == nullptr) src = "";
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
  if (!mReadPath.empty() && ReadSettingsCfgFile(mReadPath.c_str(), text)) {
    mLines = ParseSettingsCfgLines(text);
    // Lines a short file lacks come from the defaults.
    size_t present = std::min<size_t>(mLines.line.size(), kSettingsCfgLineCount);
    mLines.line.resize(kSettingsCfgLineCount);
    for (size_t i = present; i < kSettingsCfgLineCount; ++i) mLines.line[i] = defaults.line[i];
  } else {
    mLines = defaults;
  }
  controls = GX2SettingsControls();
  controls.dontShowDialog = mLines.line[kLineShowDialog] != "SHOW_SETTINGS_DIALOG";
  controls.playMusic = mLines.line[kLineMusic] == "\"MUSIC_ON\"";
  int width = mLines.line[kLineScreenX].size() > 15 ? atoi(mLines.line[kLineScreenX].c_str() + 15) : 0;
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
  copyBounded(HarrowName, sizeof(HarrowName), controls.host.c_str());
  mLines.line[kLineHost] = quoted(controls.host);

  int width = 800, height = 600;
  if (controls.resolution == GX2SettingsControls::k1280x1024) {
    width = 1280;
    height = 1024;
  } else if (controls.resolution == GX2SettingsControls::k1024x768) {
    width = 1024;
    height = 768;
  }
  mLines.line[kLineScreenX] = quoted("SCREEN_SIZE_X " + std::to_string(width));
  mLines.line[kLineScreenY] = quoted("SCREEN_SIZE_Y " + std::to_string(height));
  gScreenWidth = width;
  gScreenHeight = height;

  copyBounded(szModDir, sizeof(szModDir), controls.modFolder.c_str());
  mLines.line[kLineModFolder] = quoted(controls.modFolder);

  mLines.line[kLineShowDialog] = controls.dontShowDialog ? "NO_SETTINGS_DIALOG" : "SHOW_SETTINGS_DIALOG";
  gShowSettingsDialog = controls.dontShowDialog ? 0 : 1;

  mLines.line[kLineMusic] = controls.playMusic ? "\"MUSIC_ON\"" : "\"MUSIC_OFF\"";
  nomusic = controls.playMusic ? 0 : 1;

  mLines.line[kLineStretched] = controls.stretched ? "STRETCHED_VIDEO" : "NO_STRETCHED_VIDEO";
  gUseStretchedVideoModes = controls.stretched ? 1 : 0;

  mLines.line[kLineWindowed] = controls.windowed ? "WINDOWED_MODE" : "FULLSCREEN_MODE";
  gWindowedMode = controls.windowed ? 1 : 0;

  if (mPath.empty() || !WriteSettingsCfgFile(mPath.c_str(), mLines)) HX_assert_failed("file", "Shared/GameWrapper/GameAppDelegate", 871);
  return 1;
}

int GX2SettingsDialog::cancel() { return 0; }

}  // namespace Hollin
