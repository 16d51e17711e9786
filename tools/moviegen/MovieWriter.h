// Writes small movies with the project's own frames: MPEG-4 or lossless PNG
// video in an AVI or MOV container, optionally with 16-bit PCM sound. Used
// by the data tool (the intro movies) and by the tests (fixtures).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt2tools {

struct MovieShape {
  int width = 0;
  int height = 0;
  int fps = 15;
  int frames = 0;
  bool lossless = false;   // PNG frames (RGB) instead of MPEG-4
  int audioRate = 0;       // 0: no sound; else mono 16-bit PCM at this rate
};

// Fills an RGB24 frame (width * height * 3 bytes, rows top-down).
using FramePainter = std::function<void(int frame, std::vector<std::uint8_t>& rgb)>;
// Fills `count` mono samples starting at sample `first`.
using SoundPainter = std::function<void(long first, int count, std::int16_t* samples)>;

// The container follows the extension (".avi" or ".mov"). False with a
// message on failure.
bool writeMovie(const std::string& path, const MovieShape& shape, const FramePainter& paint,
                const SoundPainter& sound, std::string* error);

}  // namespace vt2tools
