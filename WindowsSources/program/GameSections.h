// The sections of the saved game, in their fixed order, and the local
// player's own two of them (the interface and the end-of-year report).
#pragma once

class CGXParser;
class CLSList;

// Registers every section with the session's save framework, in the saved
// game's order.
void RegisterGameSections();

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
