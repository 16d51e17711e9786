// Makes the intro movies of the data folder from frames it draws: a title
// card and a turning emblem, 640 x 480 at 15 frames a second, MPEG-4; the
// MOV carries a short generated sound.
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "moviegen/MovieWriter.h"

namespace {

// Pixels are computed from the frame number alone, so frames need no state between them. The
// divisor 45 matches the frame count set in main, so t runs from 0 to just under 1.
void paintCard(int frame, std::vector<std::uint8_t>& rgb, int w, int h, int hue) {
  const double t = frame / 45.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const double dx = x - w / 2.0, dy = y - h / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double angle = std::atan2(dy, dx) + t * 3.0;
      // A band (the title) and a turning emblem of eight points.
      const bool band = y > h * 0.72 && y < h * 0.80 && x > w * 0.2 && x < w * 0.8;
      // The cosine repeats eight times around the circle, moving the edge between 65 and 115
      // pixels from the centre.
      const double edge = 90 + 25 * std::cos(angle * 8);
      // The emblem grows from a fifth of its size to full size at t = 0.4, which is frame 18.
      const bool emblem = r < edge * std::min(1.0, t * 2 + 0.2);
      // Frame 0 is black, full brightness lasts from frame 15 to about frame 33, and the last
      // frame keeps roughly a quarter of it.
      const int fade = static_cast<int>(255 * std::min(1.0, std::min(t * 3, (1.0 - t) * 3 + 0.2)));
      int red = 10, green = 12, blue = 30;
      if (emblem) {
        red = (hue * 60 + 120) % 256;
        green = 150;
        blue = 60 + hue * 40;
      }
      if (band) red = green = blue = 220;
      p[0] = static_cast<std::uint8_t>(red * fade / 255);
      p[1] = static_cast<std::uint8_t>(green * fade / 255);
      p[2] = static_cast<std::uint8_t>(blue * fade / 255);
    }
  }
}

// An empty file counts as missing, so it is made again.
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vt2_moviegen <data folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/avi";
  ::mkdir(folder.c_str(), 0755);
  const char* names[3] = {"logo1.avi", "logo2.avi", "gx2intro.mov"};
  for (int i = 0; i < 3; ++i) {
    const std::string path = folder + "/" + names[i];
    if (exists(path)) continue;  // made once per build folder
    vt2tools::MovieShape shape;
    shape.width = 640;
    shape.height = 480;
    shape.fps = 15;
    shape.frames = 45;
    shape.audioRate = i == 2 ? 22050 : 0;
    std::string error;
    const bool ok = vt2tools::writeMovie(
        path, shape, [&](int f, std::vector<std::uint8_t>& rgb) { paintCard(f, rgb, 640, 480, i); },
        [](long first, int count, std::int16_t* s) {
          for (int k = 0; k < count; ++k) {
            // Time comes from the absolute sample number, so the fading 220 Hz tone runs on
            // unbroken from one block to the next.
            const double t = (first + k) / 22050.0;
            s[k] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 220 * t) * std::exp(-t));
          }
        },
        &error);
    if (!ok) {
      std::fprintf(stderr, "vt2_moviegen: %s: %s\n", path.c_str(), error.c_str());
      // A partly written file would pass exists() on the next run and be kept as finished.
      std::remove(path.c_str());
      return 1;
    }
  }
  return 0;
}
