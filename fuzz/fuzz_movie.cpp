// Opens a movie made of the fuzzer's bytes and decodes every frame (and its
// sound) without a window.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GameWrapper/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const int fd = memfd_create("movie", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Hollin::MovieDecoder::Failure failure;
  std::string reason;
  auto movie = Hollin::MovieDecoder::open(path, &failure, &reason);
  if (movie) {
    movie->setSoundRate(22050);
    std::vector<std::uint8_t> rgba;
    std::vector<std::int16_t> sound;
    double t = 0;
    for (int i = 0; i < 300 && movie->nextFrame(rgba, &t); ++i) movie->takeSound(sound);
  }
  close(fd);
  return 0;
}
