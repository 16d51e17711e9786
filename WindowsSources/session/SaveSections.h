// The sections of a saved game. The session writes a game as a list of
// sections that the parts of the game owning them register: each has a name,
// a writer and, optionally, the installer of its reader (readers are reached
// through the parser's top level, foundation/ParserHooks.h). Sections are
// written in the order they were registered, so a game is always written the
// same way; registering a name again replaces its entry in place.
#pragma once

class CGXParser;
class CLScript;

// Writes a section (any number of top-level objects): 0, or the first
// failure of a top-level object (the file then ends inside it).
using SaveSectionWriter = int (*)(CGXParser& writer);

void RegisterSaveSection(const char* name, SaveSectionWriter write, void (*installReader)() = nullptr);
// Forgets every section (a game written then has none).
void ClearSaveSections();
// The registered names, in writing order.
int SaveSectionCount();
const char* SaveSectionName(int index);

// Writes every registered section in order; stops at the first failure.
int WriteSaveSections(CGXParser& writer);
// Installs every registered reader.
void InstallSaveSectionReaders();

// Writes one top-level object: `lineEnds` line feeds, then key = tree (the
// tree is released). 0 on success.
int WriteTopLevel(CGXParser& writer, int key, CLScript* tree, int lineEnds);
// Writes line feeds alone.
void WriteLineEnds(CGXParser& writer, int lineEnds);
