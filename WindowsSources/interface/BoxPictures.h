// What the message boxes and the game's boxes (start, end, information)
// draw with: their fonts and pictures, each absent in a run without the
// interface's pictures (headless), where the boxes paint nothing.
#pragma once

#include <memory>
#include <string>

class CFont;
class CImage;
class CSprite;

// A loaded font, or none in a run without the interface's fonts.
CFont* LoadedFont(const char* file);

// A picture of a box on its first frame with its palette, or none without
// the interface's pictures or when the bitmap is missing (the sprite
// classes report it).
std::unique_ptr<CSprite> BoxSprite(const std::string& file, const char* palette, int frames);

// Draws the sprite into the picture at (x, y); nothing without either.
void DrawSpriteAt(CSprite* sprite, int x, int y, CImage* into);
