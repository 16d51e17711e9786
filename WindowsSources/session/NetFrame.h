#pragma once
// The network frame of one event.
//
//   0x3F | size u16 | type u16 | day u8 | month u8 | year u16 |
//   receiver type u16 | receiver number u32 | payload ... | 0x4F
//
// Every integer and float travels little-endian, field by field, in the
// order of the type's wire layout (session/NetLayouts.h); nothing depends on
// the in-memory layout of a record or on this machine's byte order.
//
// The block that both directions work on is the network copy of an event
// record (CGXNetEventData): u16 size field (record size + 2), 2 bytes of
// padding, then the record.
//
// Received frames are outside input. The decoder validates the whole frame
// (markers, the size field against the type, list counts against the block,
// text terminators, the message length) before it allocates anything; a
// frame that fails is dropped and logged with its type and size. A type
// without a network form is dropped the same way: a peer must not be able to
// stop another machine.

#include <cstddef>
#include <cstdint>

struct CGXNetEventData;
class MessageBuffer;

namespace NetFrame {

constexpr uint8_t kStartToken = 0x3F;
constexpr uint8_t kEndToken = 0x4F;
constexpr size_t kHeaderLength = 15;  // start marker and header
constexpr size_t kEmptyFrameLength = 16;
constexpr size_t kBlockSlack = 100;   // a decoded block holds size + 100 bytes
// Largest frame: the message buffer.
constexpr size_t kMaxFrameLength = 8192;
// A chat line's text list (characters and NUL) that still fits one frame:
// 16 bytes of frame, the sender's slot (4) and the count (2).
constexpr size_t kMaxChatCount = kMaxFrameLength - kEmptyFrameLength - 6;
constexpr size_t kMaxChatTextLength = kMaxChatCount - 1;

enum class Drop {
    None,
    Short,          // fewer bytes than an empty frame
    StartMarker,    // first byte is not 0x3F
    Unsupported,    // unknown type or a type without a network form
    Size,           // size field does not fit the type (or its list count)
    ListPastBlock,  // the list would end beyond the block
    Text,           // a text without its NUL inside its field
    Truncated,      // the message ends inside the frame
    EndMarker,      // the byte after the payload is not 0x4F
};

const char* DropName(Drop why);

// Validates and decodes the frame at the start of message. Answers a new
// block of size + 100 bytes (release with FreeBlock), or null when the frame
// was dropped; `why` (optional) receives the reason, `frameLength` (optional)
// the number of bytes the frame took. Bytes after the frame are ignored.
// `peer` names the sender in the log line of a dropped frame (may be null).
uint8_t* Decode(const void* message, size_t length, Drop* why = nullptr,
                size_t* frameLength = nullptr, const char* peer = nullptr);

void FreeBlock(const void* block);

}  // namespace NetFrame

// Appends the frame of block at the buffer's write position. Text fields of
// the block get a NUL in their last byte. A chat text that would not fit the
// buffer is cut (and still ends with a NUL); any other frame that would not
// fit is not written at all. Answers whether a complete frame was written.
// A type without a network form is reported and travels as an empty frame,
// which every receiver drops.
bool PackNetEvent(MessageBuffer& buffer, CGXNetEventData* block);

namespace Windows {
// The received frame at the start of message as a new block (size + 100
// bytes, freed as an array: NetFrame::FreeBlock), or null when the frame was
// dropped (logged with its type and size).
CGXNetEventData* UnpackNetEvent(const void* message, unsigned long length, const char* peer = nullptr);
}  // namespace Windows
