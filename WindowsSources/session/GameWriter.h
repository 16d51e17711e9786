// Writing a running game as one saved-game file, and the interface and
// end-of-year-report sections of saved games.
#pragma once

class CGXParser;
class CLSList;

// Writes the whole game through a parser opened for writing, one top-level
// object after the other in the saved game's fixed order. 0 on success, -2
// at the first failed object (the file then ends inside that object).
int WriteGame(CGXParser& writer);

// Writes the game to a game path (in the user's folder) through a temporary
// file in the same folder that replaces the target only when everything was
// written: a failed save leaves the previous file as it was. True on success.
bool SaveGameFile(const char* fileName);

// The keyword numbers under which the ten unit groups of the interface
// section are written (group k under entry k); a key 491 to 500 is read back
// into group key - 491.
extern const int _GroupIndex[10];

// The sections' statement lists, owned by the caller.
CLSList* GetInterface();
CLSList* GetEYR();

// The readers of the sections' blocks (after their opening brace).
int ReadInterfaceSection(CGXParser& parser);
int ReadEYRSection(CGXParser& parser);

// Installs the two readers into the parser's top level.
void InstallGameSections();
