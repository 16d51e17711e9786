// The start-up choices of "settings.cfg", with the values the game starts
// from when the file is missing. The settings dialog sets them; the game's
// start-up reads the file into them.
#include "Elements/GX2Settings.h"

#include <algorithm>
#include <cstring>

int gScreenWidth = 800;
int gScreenHeight = 600;
int nomusic = 0;
char HarrowName[1024] = "localhost";
int32_t HarrowPort = 33943;
char szModDir[256] = "";
int gShowSettingsDialog = 1;
int gUseStretchedVideoModes = 0;
int gWindowedMode = 0;

namespace {

void copyCut(char* dest, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(dest, text.data(), n);
  dest[n] = 0;
}

}  // namespace

namespace Hollin {

void ApplySettingsCfgToGlobals(const std::string& text) {
  SettingsCfgStartup s;
  s.screenWidth = gScreenWidth;
  s.screenHeight = gScreenHeight;
  s.noMusic = nomusic;
  s.lobbyHost = HarrowName;
  s.showSettingsDialog = gShowSettingsDialog;
  s.modDir = szModDir;
  s.useStretchedVideoModes = gUseStretchedVideoModes;
  s.windowedMode = gWindowedMode;
  ApplySettingsCfgStartup(text, s);
  gScreenWidth = s.screenWidth;
  gScreenHeight = s.screenHeight;
  nomusic = s.noMusic;
  copyCut(HarrowName, sizeof HarrowName, s.lobbyHost);
  gShowSettingsDialog = s.showSettingsDialog;
  copyCut(szModDir, sizeof szModDir, s.modDir);
  gUseStretchedVideoModes = s.useStretchedVideoModes;
  gWindowedMode = s.windowedMode;
}

}  // namespace Hollin
