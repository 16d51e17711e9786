// The scene of the golden frame: every kind of drawing into an 800 x 600
// back buffer, from committed fixtures only (tests/graphics/fixtures), so a
// change of the shipped data cannot change it.
#pragma once

#include <string>

class CImage;

namespace gfxtest {

class GraphicsTest;

// Copies the fixtures into the test's data folder (under the game paths the
// scene loads) through `write(gamePath, bytes)`.
void InstallGoldenFixtures(void (*write)(void* ctx, const std::string& gamePath, const std::string& bytes),
                           void* ctx);

// Draws the scene into the back buffer (which must be 800 x 600 x 16) in the
// current pixel format.
void DrawGoldenScene(CImage* backBuffer);

// The committed golden of a format: tests/graphics/golden/frame555.bmp or
// frame565.bmp.
std::string GoldenPath(int format);

}  // namespace gfxtest
