/*
 * Provides byte streams over regular files and converters that wrap another stream behind a
 * four-byte header. Opening for reading with detection peeks at the first bytes, rewinds, and
 * either returns the file stream itself or hands it to a converter, which then owns it. Errors are
 * mostly reported by exceptions, and operations that a stream class does not override throw
 * notSupported.
 */
#include "Elements/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>

namespace Hollin {

int SStream::read(void*, int, int*) { throw notSupported(); }
int SStream::write(const void*, int, int*) { throw notSupported(); }
int SStream::size() { throw notSupported(); }
int SStream::tell() { throw notSupported(); }
void SStream::seek(int, bool) { throw notSupported(); }

// Works through the virtual size() and read(), so the stream should stand at its start. The extra
// bytes are left uninitialised; a caller wanting a terminator must write it.
void SStream::readToMemory(void** memory, int* length, int extra) {
  const int n = size();
  if (n < 0 || extra < 0) throw outOfMemory();
  // Both terms are widened before adding, so a large size plus extra cannot overflow int.
  unsigned char* block = new (std::nothrow) unsigned char[static_cast<size_t>(n) + static_cast<size_t>(extra)];
  if (block == nullptr) throw outOfMemory();
  int done = 0;
  try {
    read(block, n, &done);
  } catch (...) {
    delete[] block;
    throw;
  }
  if (memory) *memory = block; else delete[] block;
  if (length) *length = n;
}

SFile::~SFile() {
  if (file) std::fclose(file);
}

bool SFile::open_posix(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return false;
  // Regular files only: a pipe or device must not block or stream forever.
  struct stat st;
  if (::stat(path, &st) == 0) {
    // Checked before fopen because opening a pipe can itself block. A missing path is refused only
    // for reading, as the other modes may create it.
    if (!S_ISREG(st.st_mode)) return false;
  } else if (mode[0] == 'r') {
    return false;
  }
  file = std::fopen(path, mode);
  if (file == nullptr) return false;
  // Checks the opened file itself, since the path may have changed after the first test.
  if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file);
    file = nullptr;
    return false;
  }
  return true;
}

int SFile::read(void* buffer, int count, int* done) {
  if (file == nullptr) throw noStream();
  // A zero or negative count reads nothing; cast to size_t, a negative one would become huge.
  const int n = count > 0 ? static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), file)) : 0;
  if (done) *done = n;
  return n;
}

int SFile::write(const void* buffer, int count, int* done) {
  if (file == nullptr) throw noStream();
  const int n = count > 0 ? static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), file)) : 0;
  if (done) *done = n;
  return n;
}

int SFile::size() {
  if (file == nullptr) throw noStream();
  const long here = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  const long end = std::ftell(file);
  // Puts the position back, so asking for the size does not disturb reading or writing.
  std::fseek(file, here, SEEK_SET);
  return static_cast<int>(end);
}

int SFile::tell() {
  if (file == nullptr) throw noStream();
  return static_cast<int>(std::ftell(file));
}

void SFile::seek(int offset, bool fromStart) {
  if (file == nullptr) throw noStream();
  std::fseek(file, offset, fromStart ? SEEK_SET : SEEK_CUR);
}

SStreamConverter::~SStreamConverter() {
  delete inner;
  delete[] buffer;
}

int SStreamConverter::size() {
  if (inner == nullptr) throw noStream();
  return inner->size() - 4;
}

// Takes ownership of the stream, which the destructor deletes. Its writeMode must already be set,
// because it decides here whether the header is written or read.
void SStreamConverter::init(SStream* stream) {
  inner = stream;
  if (inner == nullptr) return;
  writeMode = inner->writeMode;
  if (writeMode) writeHeader(); else readHeader();
}

void SStreamConverter::readHeader() {
  if (inner == nullptr) throw noStream();
  unsigned char header[4];
  inner->read(header, 4, nullptr);
}

SStream* SStreamConverter::createDecompressor(SStream* stream) {
  char head[4] = {0, 0, 0, 0};
  int done = 0;
  stream->read(head, 4, &done);
  // The rewind serves both outcomes: a plain stream is returned at its start, and a converter's
  // init() reads the header again.
  stream->seek(0, true);
  if (done == 4 && std::memcmp(head, "scry", 4) == 0) {
    auto* crypt = new SimpleStreamCrypt;
    crypt->init(stream);
    return crypt;
  }
  return stream;
}

SStream* SOpen(const char* path, long mode, bool detect) {
  auto file = std::make_unique<SFile>();
  const char* how = nullptr;
  switch (mode) {
    case 'r': how = "r"; break;
    case 'w': how = "w"; file->writeMode = 1; break;
    case 'a': how = "a"; file->writeMode = 1; break;
    default: break;
  }
  // An unlisted mode skips opening, so the stream's file operations throw noStream. On openFailure
  // the unique_ptr still frees the object.
  if (how != nullptr && !file->open_posix(path, how)) throw openFailure();
  if (mode == 'r' && detect) return SStreamConverter::createDecompressor(file.release());
  return file.release();
}

}  // namespace Hollin
