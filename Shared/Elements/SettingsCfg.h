// "settings.cfg": the twelve start-up lines shared by the settings dialog and
// the game's start-up.
//
// The file is 8-bit text of twelve lines, each ended by CR LF. Lines 1 to 3
// hold "0"; line 4 the quoted "SCREEN_SIZE_X <w>", line 5 the quoted
// "SCREEN_SIZE_Y <h>", line 6 the quoted MUSIC_ON / MUSIC_OFF, line 7 the
// quoted lobby host, line 8 SHOW_SETTINGS_DIALOG / NO_SETTINGS_DIALOG, line 9
// "config\text.csv", line 10 the quoted mod folder, line 11
// STRETCHED_VIDEO / NO_STRETCHED_VIDEO, line 12 FULLSCREEN_MODE /
// WINDOWED_MODE.
//
// Both sides use this one module, so what one writes the other reads with
// the same character positions:
// - the dialog keeps the file as lines (SettingsCfgLines): CR bytes are
//   dropped, LF ends a line, an eleven-line file gains "FULLSCREEN_MODE";
// - the start-up reads it the way the game's line reader does (a line ends at
//   CR and again at LF, so a CR LF file yields each line followed by an empty
//   piece) and takes fixed character positions (ReadSettingsCfgStartup).
#pragma once

#include <string>
#include <vector>

namespace Hollin {

constexpr int kSettingsCfgLineCount = 12;

// The lines of the file without their line ends (index 0 is line 1).
struct SettingsCfgLines {
    std::vector<std::string> line;
};

// The twelve lines a missing file starts from; `lobbyHost` is the built-in
// lobby directory host (written between quotes).
SettingsCfgLines DefaultSettingsCfgLines(const char* lobbyHost);

// Splits file text the dialog's way. Text after the last LF is a last line
// of its own (as the start-up reads it); a text of exactly eleven lines gets
// the twelfth line "FULLSCREEN_MODE".
SettingsCfgLines ParseSettingsCfgLines(const std::string& text);

// The file text: every line followed by CR LF, in order.
std::string FormatSettingsCfg(const SettingsCfgLines& lines);

// The largest "settings.cfg" read: twelve lines, the longest holding a
// 1023-character host, fit many times over.
constexpr size_t kSettingsCfgMaxBytes = 64 * 1024;

// Reads a whole file as bytes; false when it cannot be opened, is not a
// regular file or is larger than kSettingsCfgMaxBytes (the reason then goes
// to `error` when given).
bool ReadSettingsCfgFile(const char* path, std::string& text, std::string* error = nullptr);
// Writes the lines to `path` through a temporary file in the same folder that
// is renamed over the target, so a failed write leaves the old file intact.
// False when the file could not be written (the reason then goes to `error`
// when given).
bool WriteSettingsCfgFile(const char* path, const SettingsCfgLines& lines, std::string* error = nullptr);

// What the start-up takes from the file. Fields that the file does not
// decide keep the values the caller put in before the call.
struct SettingsCfgStartup {
    int screenWidth = 1024;
    int screenHeight = 768;
    int noMusic = 0;
    std::string lobbyHost;   // at most 1023 characters
    int showSettingsDialog = 1;
    std::string modDir;      // at most 255 characters
    int useStretchedVideoModes = 0;
    int windowedMode = 0;
};

// Applies the start-up rules to file text:
//  line 4: the number at position 15 gives 1280x1024, 1024x768, 1152x870,
//          anything else 800x600 (line 5 is not used);
//  line 6: 'F' at position 9 switches music off (otherwise unchanged);
//  line 7: longer than 2 characters -> lobby host without first/last char;
//  line 8: settings dialog unless the line begins with 'N';
//  line 10: not empty -> mod folder without first/last character;
//  line 11: stretched video unless the line begins with 'N';
//  line 12: windowed when the line begins with 'W'.
// A line beyond the end of the text reads as empty.
void ApplySettingsCfgStartup(const std::string& text, SettingsCfgStartup& out);

// Splits text into pieces the way the game's line reader does: a piece ends
// at CR, at LF and at a zero byte. Exposed for tests.
std::vector<std::string> SplitSettingsCfgPieces(const std::string& text);

}  // namespace Hollin
