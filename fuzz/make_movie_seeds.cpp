// Writes the movie fuzzer's seeds with the project's movie tool: small
// lossless and MPEG-4 movies in both containers, one with sound.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "moviegen/MovieWriter.h"

// Each seed in the table becomes a three-frame movie whose pixels and samples are computed from
// their indices, with no input read. A wrong argument count exits with 2, and the first movie that
// fails exits with 1, leaving the later ones unwritten.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  ::mkdir(folder.c_str(), 0755);
  struct Seed {
    const char* name;
    bool lossless;
    int audio;
  } seeds[] = {{"png.avi", true, 0}, {"png.mov", true, 0}, {"mpeg4.avi", false, 0}, {"sound.mov", false, 8000}};
  for (const Seed& s : seeds) {
    vt2tools::MovieShape shape;
    shape.width = 32;
    shape.height = 24;
    shape.fps = 12;
    shape.frames = 3;
    shape.lossless = s.lossless;
    shape.audioRate = s.audio;
    std::string error;
    const bool ok = vt2tools::writeMovie(
        folder + "/" + s.name, shape,
        [](int k, std::vector<std::uint8_t>& rgb) {
          for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + k * 31);
        },
        [](long first, int count, std::int16_t* out) {
          // Indexing by first + i keeps the sawtooth continuous across calls; its peak, 39 * 400 =
          // 15600, fits 16 bits.
          for (int i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(((first + i) % 40) * 400);
        },
        &error);
    if (!ok) {
      std::fprintf(stderr, "make_movie_seeds: %s: %s\n", s.name, error.c_str());
      return 1;
    }
  }
  return 0;
}
