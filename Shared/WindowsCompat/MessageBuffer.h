// The byte buffer in which network packets and game events are built and
// read: integers little-endian whatever the host's byte order. Writes and
// reads never pass the buffer's end: a write that does not fit is refused
// (and reported), a read past the valid bytes yields zeros.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t BIG_ENOUGH = 8192;

class MessageBuffer {
 public:
  // An owned block of BIG_ENOUGH bytes for a packet being built.
  MessageBuffer();
  // An owned block of exactly `capacity` bytes (a queued copy).
  explicit MessageBuffer(size_t capacity);
  // Reads (or writes) `size` bytes at `data`; frees them only when `owns`.
  MessageBuffer(uint8_t* data, size_t size, bool owns);
  virtual ~MessageBuffer();
  MessageBuffer(const MessageBuffer&) = delete;
  MessageBuffer& operator=(const MessageBuffer&) = delete;

  void WriteByte(uint8_t value);
  void WriteShort(uint16_t value);
  void WriteLong(uint32_t value);
  void WriteFloat(float value);
  void WriteBytes(const void* bytes, size_t count);
  // The text's bytes followed by a zero.
  void WriteString(const char* text);
  // One marker byte; reports a write more than 1300 bytes into the message.
  void WriteToken(uint8_t token);

  // Sets the cursor back to the start for reading.
  void StartReading();
  uint8_t ReadByte();
  uint16_t ReadShort();
  uint32_t ReadLong();
  float ReadFloat();
  // Copies `count` bytes (zeros for bytes past the end).
  void ReadBytes(void* bytes, size_t count);
  // Reads a zero-terminated text into text[capacity], cut and always
  // terminated; the cursor passes the whole stored text.
  void ReadString(char* text, size_t capacity);
  // Reads one byte; false (and a report) when it is not `token`.
  bool ReadCheckToken(uint8_t token);

  // Reports a built size above BIG_ENOUGH; true when the size is fine.
  bool CheckSize() const;

  uint8_t* GetData() const { return mData; }
  size_t GetSize() const { return mSize; }
  size_t GetCapacity() const { return mCapacity; }
  size_t GetPosition() const { return static_cast<size_t>(mCursor - mData); }
  // Set once a write was refused, respectively a read passed the valid bytes.
  bool Overrun() const { return mOverrun; }
  bool ReadPastEnd() const { return mReadPastEnd; }

 protected:
  uint8_t* mData;
  uint8_t* mCursor;
  size_t mSize;
  bool mOwnsData;
  uint8_t mState = 0;
  size_t mCapacity;
  bool mOverrun = false;
  bool mReadPastEnd = false;

 private:
  bool reserve(size_t count);
  bool take(size_t count);
};
