// Shared set-up of the graphics tests: a private data and user folder per
// test case, BMP files written into them, and a known display state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"

namespace gfxtest {

using Bytes = std::vector<unsigned char>;

// A BMP file: headers, optional colour table, then the pixel bytes as given
// (rows bottom-up, already padded). headerSize > 40 pads the info header.
Bytes MakeBmp(int width, int height, int bits, int compression, const Bytes& pixelBytes,
              const Bytes& colourTable = {}, int headerSize = 40);
// An uncompressed 8-bit BMP from top-down rows of indices, with a colour
// table of 256 entries (blue, green, red, 0) from rgb triples.
Bytes MakeBmp8(int width, int height, const std::vector<uint8_t>& topDown,
               const std::vector<uint32_t>& rgb = {});
// An uncompressed 24-bit BMP from top-down 0xRRGGBB pixels.
Bytes MakeBmp24(int width, int height, const std::vector<uint32_t>& topDown);

void SetFormat(int format);  // RGB_565 or RGB_555

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file under the private data folder (game path).
 public:
  void WriteData(const std::string& gamePath, const Bytes& bytes);

 protected:
  void WriteUser(const std::string& relPath, const Bytes& bytes);
  std::string ReadUser(const std::string& relPath);
  bool UserFileExists(const std::string& relPath);

  // A 16-bit system picture filled with one colour.
  CImage* MakeCanvas(int w, int h, uint16_t fill = 0);
  static uint16_t Pixel(CImage* img, int x, int y);
  static uint8_t Pixel8(CImage* img, int x, int y);
  static void SetPixel(CImage* img, int x, int y, uint16_t v);

  std::string root_, data_, user_;
  std::vector<CImage*> owned_;
};

}  // namespace gfxtest
