// Writing a running game as one saved-game file.
#pragma once

class CGXParser;

// Writes the whole game through a parser opened for writing: every section
// registered with the session (session/SaveSections.h), in registration
// order. 0 on success, the first failure otherwise (the file then ends inside
// the failed object).
int WriteGame(CGXParser& writer);

// Writes the game to a game path (in the user's folder) through a temporary
// file in the same folder that replaces the target only when everything was
// written: a failed save leaves the previous file as it was. True on success.
bool SaveGameFile(const char* fileName);
