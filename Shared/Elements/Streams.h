// A small byte-stream family: an abstract stream, a stream over a standard
// file, and a converter stream that wraps another stream behind a 4-byte
// header. SOpen looks at a file's first four bytes to decide whether a
// converter goes in between.
#pragma once

#include <cstdio>
#include <exception>

namespace Hollin {

struct noStream : std::exception {};
struct notSupported : std::exception {};
struct openFailure : std::exception {};
struct outOfMemory : std::exception {};

class SStream {
 public:
  virtual ~SStream() = default;
  virtual int read(void* buffer, int count, int* done);
  virtual int write(const void* buffer, int count, int* done);
  virtual int size();
  virtual int tell();
  virtual void seek(int offset, bool fromStart);

  // size() bytes into a new block of size() + extra bytes, owned by the
  // caller (free with delete[]).
  void readToMemory(void** memory, int* length, int extra);

  int writeMode = 0;
};

class SFile : public SStream {
 public:
  ~SFile() override;
  // Opens with the standard mode; only regular files are opened. False on
  // failure.
  bool open_posix(const char* path, const char* mode);

  int read(void* buffer, int count, int* done) override;
  int write(const void* buffer, int count, int* done) override;
  int size() override;
  int tell() override;
  void seek(int offset, bool fromStart) override;

  FILE* file = nullptr;
};

class SStreamConverter : public SStream {
 public:
  SStreamConverter() = default;
  ~SStreamConverter() override;
  SStreamConverter(const SStreamConverter&) = delete;
  SStreamConverter& operator=(const SStreamConverter&) = delete;

  int size() override;
  virtual void init(SStream* inner);
  virtual void readHeader();
  virtual void writeHeader() {}

  // The stream itself, or a decoding converter over it when it starts with
  // "scry".
  static SStream* createDecompressor(SStream* stream);

  SStream* inner = nullptr;
  unsigned char* buffer = nullptr;
  int state = -2;
};

// The scrambled form behind a "scry" header. Its format is not known to this
// layer: the header is recognised and skipped, and reading or writing
// throws notSupported.
class SimpleStreamCrypt : public SStreamConverter {};

// Mode 'r', 'w' or 'a'; any other mode gives a stream without a file.
// Throws openFailure when the file cannot be opened.
SStream* SOpen(const char* path, long mode, bool detect);

}  // namespace Hollin
