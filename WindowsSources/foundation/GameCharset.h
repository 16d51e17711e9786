// The game's 8-bit text is Windows-1252 (what the fonts draw and the edit
// boxes hold); the file system's names are UTF-8. Names that cross between
// the two (saved games typed in a dialog, files listed from a folder) pass
// through these two conversions, which refuse what they cannot carry over
// rather than store or show a mangled name.
#pragma once

#include <string>

// The game text as UTF-8. False (out left empty) for a byte that Windows-1252
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool GameTextToUtf8(const char* text, std::string& out);

// UTF-8 as game text. False (out left empty) for a malformed sequence, an
// overlong form, a surrogate, or a character that Windows-1252 has no byte
// for.
bool Utf8ToGameText(const char* text, std::string& out);
