// The start-up settings file "settings.cfg" and the logic of the settings
// dialog that edits it. The file is read again by the game's start-up code,
// which takes some fields by character position, so the writer must keep the
// exact twelve-line layout with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>

#include "Elements/SettingsCfg.h"

// Game globals set by the dialog on confirmation. The game's start-up owns
// their meaning; they are defined in GX2SettingsGlobals.cpp until the start-up
// code takes them over.
extern int gScreenWidth;
extern int gScreenHeight;
extern int nomusic;
extern char HarrowName[1024];
// The lobby directory's port (start-up sets 33943).
extern int32_t HarrowPort;
extern char szModDir[256];
extern int gShowSettingsDialog;
extern int gUseStretchedVideoModes;
extern int gWindowedMode;

namespace Hollin {

// Takes the start-up choices of a "settings.cfg" text into the globals above
// (fields the text does not set keep their values).
void ApplySettingsCfgToGlobals(const std::string& text);

// The lobby host offered when no settings file exists yet.
extern const char* const kDefaultLobbyHost;

// The dialog's controls, independent of how they are drawn.
struct GX2SettingsControls {
  enum Resolution { k800x600 = 0, k1024x768 = 1, k1280x1024 = 2 };
  int resolution = k800x600;
  bool playMusic = false;
  std::string host;
  bool dontShowDialog = false;
  std::string modFolder;
  bool stretched = false;
  bool windowed = false;
};

// One run of the settings dialog on one file: load, let the front end edit
// `controls`, then confirm() or cancel(). A file of fewer than eleven lines
// is completed with the default lines, lines past the twelfth are dropped,
// so what is written back always has the twelve-line layout.
class GX2SettingsDialog {
 public:
  // `path` is the file written on confirmation; `readPath`, when given, is
  // the file the current values are read from (an earlier copy found in
  // another folder), otherwise `path` itself.
  explicit GX2SettingsDialog(const char* path, const char* readPath = nullptr);

  // Reads the file (or the defaults) and sets the controls from it.
  void load();
  // Writes the controls into the file, then takes them into the lines and
  // the game globals; answers 1. When the file cannot be written nothing is
  // taken over, error() tells why (also logged) and the answer is 0.
  int confirm();
  // Whether confirm() has succeeded on this dialog.
  bool confirmed() const { return mConfirmed; }
  // Why the last confirm() failed; empty after a success.
  const std::string& error() const { return mError; }
  // Changes nothing; answers 0.
  int cancel();

  GX2SettingsControls controls;
  const SettingsCfgLines& lines() const { return mLines; }
  const std::string& path() const { return mPath; }
  const std::string& readPath() const { return mReadPath; }

 private:
  std::string mPath;
  std::string mReadPath;
  SettingsCfgLines mLines;
  std::string mError;
  bool mConfirmed = false;
};

// Copies src into dst[size] (at most size - 1 characters plus the terminator).
void copyBounded(char* dst, size_t size, const char* src);

}  // namespace Hollin
