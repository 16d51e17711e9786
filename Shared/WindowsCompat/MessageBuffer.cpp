/*
 * Builds and reads messages through one cursor that both directions share. The typed writes end in
 * WriteBytes, which asks reserve() for room; the typed reads end in ReadBytes, which asks take()
 * for valid bytes, while ReadString checks for itself. A message is built first, then
 * StartReading() must set the cursor back before it is read.
 */
#include "WindowsCompat/MessageBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"

MessageBuffer::MessageBuffer() : MessageBuffer(BIG_ENOUGH) {}

// A capacity of 0 still allocates one byte, so mData is never null, but mCapacity stays 0 and
// refuses every byte.
MessageBuffer::MessageBuffer(size_t capacity)
    : mData(new uint8_t[capacity ? capacity : 1]()), mCursor(mData), mSize(0), mOwnsData(true),
      mCapacity(capacity) {}

MessageBuffer::MessageBuffer(uint8_t* data, size_t size, bool owns)
    : mData(data), mCursor(data), mSize(size), mOwnsData(owns), mCapacity(data ? size : 0) {}

MessageBuffer::~MessageBuffer() {
  if (mOwnsData) delete[] mData;
}

bool MessageBuffer::reserve(size_t count) {
  // Compared by subtraction, so that a huge count cannot wrap the sum. At position 8190 of 8192 a
  // WriteShort fits and a WriteLong is refused whole.
  if (count > mCapacity - GetPosition()) {
    if (!mOverrun)
      fprintf(stderr,
              "Message bigger than BIG_ENOUGH!!! Size = %d. You're probably writing over some memory right now.\n",
              static_cast<int>(GetPosition() + count));
    mOverrun = true;
    return false;
  }
  return true;
}

void MessageBuffer::WriteBytes(const void* bytes, size_t count) {
  if (!reserve(count)) return;
  if (count) memcpy(mCursor, bytes, count);
  mCursor += count;
  // The size follows the cursor, so a write after StartReading() cuts the message off at that
  // point.
  mSize = GetPosition();
}

void MessageBuffer::WriteByte(uint8_t value) { WriteBytes(&value, 1); }

void MessageBuffer::WriteShort(uint16_t value) {
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  WriteBytes(b, 2);
}

void MessageBuffer::WriteLong(uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24)};
  WriteBytes(b, 4);
}

void MessageBuffer::WriteFloat(float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  WriteLong(bits);
}

void MessageBuffer::WriteString(const char* text) {
  if (text == nullptr) text = "";
  WriteBytes(text, strlen(text) + 1);
}

void MessageBuffer::WriteToken(uint8_t token) {
  WriteByte(token);
  // The token is already stored here; passing 1300 is only reported.
  if (GetPosition() > 1300) fprintf(stderr, "Write attempt after end of message!! Token: %d\n", token);
}

void MessageBuffer::StartReading() {
  mCursor = mData;
  mReadPastEnd = false;
}

bool MessageBuffer::take(size_t count) {
  // The min keeps the unsigned difference from wrapping when the cursor stands beyond mSize.
  if (count > mSize - std::min(mSize, GetPosition())) {
    mReadPastEnd = true;
    return false;
  }
  return true;
}

void MessageBuffer::ReadBytes(void* bytes, size_t count) {
  // A failed read leaves the cursor in place: with 2 bytes left, ReadLong gives 0 and both bytes
  // can still be read.
  if (!take(count)) {
    memset(bytes, 0, count);
    return;
  }
  memcpy(bytes, mCursor, count);
  mCursor += count;
}

uint8_t MessageBuffer::ReadByte() {
  uint8_t b = 0;
  ReadBytes(&b, 1);
  return b;
}

uint16_t MessageBuffer::ReadShort() {
  uint8_t b[2];
  ReadBytes(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t MessageBuffer::ReadLong() {
  uint8_t b[4];
  ReadBytes(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

float MessageBuffer::ReadFloat() {
  uint32_t bits = ReadLong();
  float value;
  memcpy(&value, &bits, 4);
  return value;
}

void MessageBuffer::ReadString(char* text, size_t capacity) {
  size_t written = 0;
  for (;;) {
    if (GetPosition() >= mSize) {
      mReadPastEnd = true;
      break;
    }
    char c = static_cast<char>(*mCursor++);
    if (c == '\0') break;
    // One place is kept for the terminator: "hello" read into 4 bytes gives "hel", while the
    // cursor still passes all 6 stored bytes.
    if (text && written + 1 < capacity) text[written++] = c;
  }
  if (text && capacity) text[written] = '\0';
}

bool MessageBuffer::ReadCheckToken(uint8_t token) {
  // Judge this byte alone: an earlier failed read must not make a matching
  // token fail, but a read past the end never matches.
  const bool pastEndBefore = mReadPastEnd;
  mReadPastEnd = false;
  uint8_t read = ReadByte();
  const bool pastEndNow = mReadPastEnd;
  mReadPastEnd = pastEndBefore || pastEndNow;
  if (read == token && !pastEndNow) return true;
  fprintf(stderr, "Token test failed!!! Expected %d, read %d\n", token, read);
  if (pastEndNow) fprintf(stderr, "Read attempt after end of message!!\n");
  return false;
}

bool MessageBuffer::CheckSize() const {
  // Refused writes never enter mSize, so the overrun flag is needed to tell that a message is
  // incomplete.
  if (mSize <= BIG_ENOUGH && !mOverrun) return true;
  HX_assert_failed("mSize <= BIG_ENOUGH", __FILE__, __LINE__);
  return false;
}
