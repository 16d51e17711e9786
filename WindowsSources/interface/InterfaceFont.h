#pragma once

class CFont;

// A loaded font by file name; a font that was not loaded is fatal
// ("didnt find FONT : %s\n"), as for every font the game names.
CFont* InterfaceFont(const char* file);
