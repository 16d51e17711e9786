/*
 * Converts event records to network frames and back, both ways driven by the field table that
 * NetLayout::Of gives for the event type. PackNetEvent checks the record's size against the
 * layout, measures the whole frame, then writes header, payload and end marker into the message
 * buffer. Decode walks a received frame twice with the same Walker code: the first pass stores
 * nothing and settles whether the frame is accepted, the second fills a zeroed block of a length
 * the first has established. A change to how one kind travels has to be made on both sides.
 */
#include "session/NetFrame.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "Elements/LogLimiter.h"
#include "Elements/Logging.h"
#include "WindowsCompat/MessageBuffer.h"
#include "session/NetLayouts.h"

HX_FILE_LOGGER(log);

using NetLayout::Field;
using NetLayout::Kind;
using NetLayout::Layout;

namespace {

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would land in the sign bit.
uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The record's fields are stored in this machine's own order (the records
// are plain structs); the wire is little-endian. Load/Store convert.
uint16_t Load16(const uint8_t* p)
{
    // memcpy rather than a pointer cast: p may not be aligned for a uint16_t, and a cast would
    // also break the aliasing rules.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Null for a type without a list. The first match suffices: a row of the wire table has at most
// one list, as its last field.
const Field* ListField(const Layout& l)
{
    for (int i = 0; i < l.fieldCount; ++i)
        if (l.fields[i].kind == Kind::List)
            return &l.fields[i];
    return nullptr;
}

// ---------------------------------------------------------------- writing

// Reads a sender's record; fields beyond the record's length read as zero.
struct RecordReader {
    // Points into the sender's block, 4 bytes in. Not const, because PackNetEvent writes a NUL
    // into the record's text fields through it.
    uint8_t* rec;
    // The size field less 2: a size field of 28 gives 26 record bytes.
    size_t length;
    // Type 56 depends on this: its id sits at offset 16, but a size field of 18 leaves a record of
    // 16 bytes, so both parts of the id read as 0.
    bool Has(size_t off, size_t width) const { return off + width <= length; }
    uint8_t U8(size_t off) const { return Has(off, 1) ? rec[off] : 0; }
    uint16_t U16(size_t off) const { return Has(off, 2) ? Load16(rec + off) : 0; }
    uint32_t U32(size_t off) const { return Has(off, 4) ? Load32(rec + off) : 0; }
};

// Bytes the text takes on the wire, its NUL included. The last byte of the field is never looked
// at: a text32 without a NUL counts 31 characters plus 1. So the length is the same before and
// after PackNetEvent puts a NUL there, and the measured frame matches the written one.
size_t TextWireLength(const RecordReader& r, const Field& f)
{
    if (!r.Has(f.offset, f.length))
        return 1;
    return strnlen(reinterpret_cast<const char*>(r.rec + f.offset), f.length - 1u) + 1;
}

// Writes one value read at record offset off. A Bool shrinks from 4 record bytes to 1, and any
// nonzero value becomes 1. F32 takes the default: its 32 bits travel unchanged, with no numeric
// conversion. Id and Date need their own cases in PackNetEvent, since the default would send just
// their first 4 bytes as one number.
void WriteElement(MessageBuffer& out, const RecordReader& r, Kind kind, size_t off)
{
    switch (kind) {
    case Kind::U8: out.WriteByte(r.U8(off)); break;
    case Kind::U16: out.WriteShort(r.U16(off)); break;
    case Kind::Bool: out.WriteByte(r.U32(off) != 0 ? 1 : 0); break;
    case Kind::Pair:
        out.WriteLong(r.U32(off));
        out.WriteLong(r.U32(off + 4));
        break;
    default: out.WriteLong(r.U32(off)); break;
    }
}

}  // namespace

bool PackNetEvent(MessageBuffer& buffer, CGXNetEventData* blockData)
{
    uint8_t* block = reinterpret_cast<uint8_t*>(blockData);
    if (!block)
        return false;
    uint16_t sizeField = Load16(block);
    // The test for 2 keeps a size field of 0 or 1 from wrapping to a huge length; with length 0
    // every read answers 0.
    RecordReader r{block + 4, sizeField >= 2 ? sizeField - 2u : 0u};
    unsigned type = r.U16(0);
    const Layout& l = NetLayout::Of(type);

    // A record in another layout than its type's would be dropped by every
    // receiver: it is refused here, where the sender can be named.
    const bool fits = l.form == NetLayout::Form::None ||
                      (l.form == NetLayout::Form::Variable ? sizeField >= l.size && (sizeField - l.size) % l.perItem == 0
                                                           : sizeField == l.size);
    // For type 51 (28 plus 2 per element) a size field of 34 passes and 33 does not. A type
    // without a network form has no size to compare, so it passes here and is reported after the
    // header is written.
    if (!fits) {
        log.error("Event %u not sent: its record has the size field %u, its receivers read %u", type, sizeField,
                  l.size);
        return false;
    }

    // The list's count, after the writer's test that its elements end
    // inside the block.
    const Field* list = ListField(l);
    uint32_t count = 0;
    if (list) {
        count = r.U16(list->offset);
        // Type 51 has its elements at record offset 20: with 3 of them and a size field of 34, 4 +
        // 20 + 6 = 30 fits. The raw copy of a u8 list below does not go through Has, so this test
        // is what keeps it inside the record.
        if (4u + list->elementOffset + count * NetLayout::RecordWidth(list->element) > sizeField)
            count = 0;
    }

    // Measure the frame before anything is written.
    size_t fixed = 0;
    // Has to add up exactly what the writing loop below emits for each kind. Type 59 (id, u16)
    // gives 6 + 2, which with the 16 bytes of an empty frame makes 24.
    for (int i = 0; i < l.fieldCount; ++i) {
        const Field& f = l.fields[i];
        if (f.kind == Kind::List)
            fixed += 2;
        else if (f.kind == Kind::Text)
            fixed += TextWireLength(r, f);
        else if (f.kind == Kind::Raw)
            fixed += f.length;
        else
            fixed += NetLayout::WireWidth(f.kind);
    }
    size_t elementWire = list ? NetLayout::WireWidth(list->element) : 0;
    size_t total = NetFrame::kEmptyFrameLength + fixed + count * elementWire;
    size_t room = buffer.GetCapacity() - buffer.GetPosition();
    if (total > room) {
        size_t excess = total - room;
        // Only a u8 list may shrink, and excess < count leaves at least 1 byte for the NUL. With
        // 8192 bytes of room, a type 0 text of 8180 needs 16 + 4 + 2 + 8180 = 8202, 10 too many,
        // and is cut to 8170.
        if (list && list->element == Kind::U8 && excess < count) {
            // A text too long for one frame is cut; it keeps its NUL.
            count -= static_cast<uint32_t>(excess);
            // Receivers compare the size field with the list's count, so it has to follow the cut:
            // 28 + 8170 = 8198 in the example above. The caller's block keeps its old value.
            sizeField = static_cast<uint16_t>(l.perItem * count + l.size);
            log.warn("Text of event %u cut to %u bytes to fit one network frame", type, count);
        } else {
            log.error("Event %u needs a frame of %zu bytes; not sent", type, total);
            return false;
        }
    }

    buffer.WriteToken(NetFrame::kStartToken);
    buffer.WriteShort(sizeField);
    buffer.WriteShort(static_cast<uint16_t>(type));
    buffer.WriteByte(r.U8(2));
    buffer.WriteByte(r.U8(3));
    buffer.WriteShort(r.U16(4));
    // Record bytes 6, 7, 10 and 11 belong to no header field and do not travel; Decode leaves them
    // zero.
    buffer.WriteShort(r.U16(8));
    buffer.WriteLong(r.U32(12));

    if (l.form == NetLayout::Form::None) {
        fprintf(stderr, "Can't send unsupported event %d in PackNetEvent()\n", static_cast<int>(type));
        HX_assert_failed("false", __FILE__, __LINE__);
    }

    for (int i = 0; i < l.fieldCount; ++i) {
        const Field& f = l.fields[i];
        switch (f.kind) {
        case Kind::Id:
            // An id takes 8 bytes in the record, a u16 and a u32 with 2 bytes of padding between
            // them, and 6 on the wire.
            buffer.WriteShort(r.U16(f.offset));
            buffer.WriteLong(r.U32(f.offset + 4));
            break;
        case Kind::Date:
            buffer.WriteByte(r.U8(f.offset));
            buffer.WriteByte(r.U8(f.offset + 1));
            buffer.WriteShort(r.U16(f.offset + 2));
            break;
        case Kind::Text:
            if (r.Has(f.offset, f.length)) {
                // Changes the caller's own block: a field filled to its last byte loses that
                // character, and the bytes written next are sure to end with a NUL.
                r.rec[f.offset + f.length - 1] = 0;
                buffer.WriteBytes(r.rec + f.offset, TextWireLength(r, f));
            } else {
                buffer.WriteByte(0);
            }
            break;
        case Kind::Raw:
            // Raw bytes travel without a length, and the receiver takes exactly f.length of them,
            // so whatever the record lacks has to go out as zeros.
            if (r.Has(f.offset, f.length))
                buffer.WriteBytes(r.rec + f.offset, f.length);
            else
                for (size_t k = 0; k < f.length; ++k)
                    buffer.WriteByte(r.U8(f.offset + k));
            break;
        case Kind::List: {
            buffer.WriteShort(static_cast<uint16_t>(count));
            if (f.element == Kind::U8) {
                // A text: its characters as they are, and always its NUL.
                if (count > 0) {
                    // The last counted byte is replaced, not copied: after a cut it is an ordinary
                    // character of the text, and receivers drop a text whose last byte is not 0.
                    buffer.WriteBytes(r.rec + f.elementOffset, count - 1);
                    buffer.WriteByte(0);
                }
                break;
            }
            size_t width = NetLayout::RecordWidth(f.element);
            for (uint32_t k = 0; k < count; ++k)
                WriteElement(buffer, r, f.element, f.elementOffset + k * width);
            break;
        }
        default:
            WriteElement(buffer, r, f.kind, f.offset);
            break;
        }
    }
    buffer.WriteToken(NetFrame::kEndToken);
    return !buffer.Overrun();
}

// ---------------------------------------------------------------- reading

namespace NetFrame {
namespace {

// One pass over a received frame. With block null it only validates; with a
// block (size + 100 bytes, zeroed) it also stores every field.
struct Walker {
    const uint8_t* msg;
    size_t length;
    // Index of the next unread byte, never above length once Run has passed its length test: it
    // moves on only when Take, or a NUL found inside the message, has shown that the bytes are
    // there.
    size_t pos = 0;
    // Type and size stay 0 when a frame is dropped before its header is read; Decode logs them
    // either way.
    unsigned type = 0;
    unsigned size = 0;

    // Compares with what is left instead of adding n to pos, a sum that could wrap for a large n.
    // Relies on pos <= length.
    bool Take(size_t n) const { return n <= length - pos; }

    // Answers the first reason to drop, or None with pos just past the end marker. The order
    // matters: the minimum length covers the header reads up to msg[14], and the type is looked up
    // before the size is judged, because the size rule depends on the type.
    Drop Run(uint8_t* block)
    {
        if (length < kEmptyFrameLength)
            return Drop::Short;
        if (msg[0] != kStartToken)
            return Drop::StartMarker;
        size = Get16(msg + 1);
        type = Get16(msg + 3);
        const Layout& l = NetLayout::Of(type);
        switch (l.form) {
        case NetLayout::Form::None:
            return Drop::Unsupported;
        case NetLayout::Form::NoPayload:
        case NetLayout::Form::Fixed:
            if (size != l.size)
                return Drop::Size;
            break;
        case NetLayout::Form::Variable:
            if (size < l.size || (size - l.size) % l.perItem != 0)
                return Drop::Size;
            break;
        }
        uint8_t* rec = block ? block + 4 : nullptr;
        if (rec) {
            Store16(block, static_cast<uint16_t>(size));
            Store16(rec + 0, static_cast<uint16_t>(type));
            rec[2] = msg[5];
            rec[3] = msg[6];
            Store16(rec + 4, Get16(msg + 7));
            Store16(rec + 8, Get16(msg + 9));
            Store32(rec + 12, Get32(msg + 11));
        }
        pos = kHeaderLength;
        // Fields beyond the record (type 56's id after the bare header) land
        // in the block's 100 bytes of slack.
        for (int i = 0; i < l.fieldCount; ++i) {
            // For type 56 the block has 18 + 100 = 118 bytes; the record ends at block byte 19 and
            // the id lands in bytes 20 to 27.
            Drop d = ReadField(l, l.fields[i], rec);
            if (d != Drop::None)
                return d;
        }
        if (!Take(1))
            return Drop::Truncated;
        if (msg[pos] != kEndToken)
            return Drop::EndMarker;
        ++pos;
        return Drop::None;
    }

    // Reads one value. pos advances by the wire width whether or not anything is stored (at is
    // null on the validating pass), so both passes stay in step.
    Drop Element(Kind kind, uint8_t* at)
    {
        size_t w = NetLayout::WireWidth(kind);
        if (!Take(w))
            return Drop::Truncated;
        const uint8_t* p = msg + pos;
        if (at) {
            switch (kind) {
            case Kind::U8: at[0] = p[0]; break;
            case Kind::U16: Store16(at, Get16(p)); break;
            case Kind::Bool: Store32(at, p[0] != 0 ? 1u : 0u); break;
            case Kind::Id:
                Store16(at, Get16(p));
                Store32(at + 4, Get32(p + 2));
                break;
            case Kind::Date:
                at[0] = p[0];
                at[1] = p[1];
                Store16(at + 2, Get16(p + 2));
                break;
            case Kind::Pair:
                Store32(at, Get32(p));
                Store32(at + 4, Get32(p + 4));
                break;
            default: Store32(at, Get32(p)); break;  // U32, F32
            }
        }
        pos += w;
        return Drop::None;
    }

    Drop ReadField(const Layout& l, const Field& f, uint8_t* rec)
    {
        uint8_t* at = rec ? rec + f.offset : nullptr;
        switch (f.kind) {
        case Kind::Text: {
            size_t avail = length - pos;
            size_t scan = avail < f.length ? avail : f.length;
            const void* nul = std::memchr(msg + pos, 0, scan);
            // The reason depends on what ran out: a text64 with 10 bytes of message left is
            // Truncated, one with 64 or more left is Text.
            if (!nul)
                return avail < f.length ? Drop::Truncated : Drop::Text;
            size_t n = static_cast<const uint8_t*>(nul) - (msg + pos) + 1;
            if (at)
                std::memcpy(at, msg + pos, n);
            pos += n;
            return Drop::None;
        }
        case Kind::Raw:
            if (!Take(f.length))
                return Drop::Truncated;
            if (at)
                std::memcpy(at, msg + pos, f.length);
            pos += f.length;
            return Drop::None;
        case Kind::List: {
            if (!Take(2))
                return Drop::Truncated;
            uint32_t count = Get16(msg + pos);
            pos += 2;
            // Type 51 with 3 elements needs 2 * 3 + 28 = 34. The block is allocated from size, so
            // a count that disagrees with it must not get any further.
            if (size != l.perItem * count + l.size)
                return Drop::Size;
            size_t width = NetLayout::RecordWidth(f.element);
            if (4u + f.elementOffset + count * width > size)
                return Drop::ListPastBlock;
            // Tests all elements at once, because the NUL check and the raw copy of a u8 list
            // below do no length test of their own.
            if (!Take(count * NetLayout::WireWidth(f.element)))
                return Drop::Truncated;
            // An empty text still counts its NUL, so a count of 0 is refused; testing that first
            // also keeps the index from reaching back before pos.
            if (f.element == Kind::U8 && (count == 0 || msg[pos + count - 1] != 0))
                return Drop::Text;
            if (at)
                Store16(at, static_cast<uint16_t>(count));
            if (f.element == Kind::U8) {
                if (rec)
                    std::memcpy(rec + f.elementOffset, msg + pos, count);
                pos += count;
                return Drop::None;
            }
            // One by one, since the steps differ: a list(bool) moves 1 byte in the message and 4
            // in the record per element.
            for (uint32_t k = 0; k < count; ++k) {
                Drop d = Element(f.element, rec ? rec + f.elementOffset + k * width : nullptr);
                if (d != Drop::None)
                    return d;
            }
            return Drop::None;
        }
        default:
            return Element(f.kind, at);
        }
    }
};

}  // namespace

const char* DropName(Drop why)
{
    switch (why) {
    case Drop::None: return "ok";
    case Drop::Short: return "shorter than a frame";
    case Drop::StartMarker: return "bad start marker";
    case Drop::Unsupported: return "type without network form";
    case Drop::Size: return "size field does not fit the type";
    case Drop::ListPastBlock: return "list ends beyond the block";
    case Drop::Text: return "text without terminator";
    case Drop::Truncated: return "message ends inside the frame";
    case Drop::EndMarker: return "bad end marker";
    }
    return "?";
}

uint8_t* Decode(const void* message, size_t length, Drop* why, size_t* frameLength, const char* peer)
{
    // A null message counts as length 0, which Run drops as Short before it reads a byte.
    Walker check{static_cast<const uint8_t*>(message), message ? length : 0};
    Drop d = check.Run(nullptr);
    // Set for an accepted frame too, and before the log limiter can return early.
    if (why)
        *why = d;
    if (d != Drop::None) {
        // A peer repeating one bad frame gets a few reports a second.
        static Hollin::LogLimiter drops;
        uint32_t leftOut = 0;
        // Peer and reason together make the key, so reports are limited for each pair separately.
        // The shift frees the low 8 bits for the reason.
        const uint64_t key =
            (static_cast<uint64_t>(std::hash<std::string_view>{}(peer ? peer : "")) << 8) ^ static_cast<uint64_t>(d);
        if (!drops.Allow(key, &leftOut))
            return nullptr;
        if (leftOut)
            log.error("%u more network frames from %s dropped (%s) and not told", leftOut,
                      peer ? peer : "unknown peer", DropName(d));
        // The reader's own reports first, then what became of the frame.
        switch (d) {
        case Drop::StartMarker:
            log.error("Token test failed!!! Expected %d, read %d", kStartToken, check.msg[0]);
            HX_assert_failed("buf.ReadCheckToken( 0x3f )", __FILE__, __LINE__);
            break;
        case Drop::EndMarker:
            // pos still stands on the wrong byte, because Run steps over the end marker only once
            // it matches.
            log.error("Token test failed!!! Expected %d, read %d", kEndToken, check.msg[check.pos]);
            HX_assert_failed("buf.ReadCheckToken( 0x4f )", __FILE__, __LINE__);
            break;
        case Drop::Short:
        case Drop::Truncated:
            log.error("Read attempt after end of message!!");
            break;
        case Drop::Unsupported:
            log.error("Received unsupported event %u in UnpackNetEvent()", check.type);
            HX_assert_failed("false", __FILE__, __LINE__);
            break;
        default:
            break;
        }
        log.error("Network frame from %s dropped (%s): type %u, size %u, %zu bytes", peer ? peer : "unknown peer",
                  DropName(d), check.type, check.size, length);
        return nullptr;
    }
    // The size field has 16 bits, so a block is at most 65535 + 100 bytes. The empty parentheses
    // below zero it, which fills the padding and the rest of each text field after its NUL.
    size_t blockLength = check.size + kBlockSlack;
    uint8_t* block = new uint8_t[blockLength]();
    Walker fill{check.msg, check.length};
    // The result needs no test: the same bytes pass the same checks as in the first walk. That
    // holds only while nobody changes the message between the two.
    fill.Run(block);
    if (frameLength)
        *frameLength = fill.pos;
    return block;
}

// Matches the new uint8_t[] in Decode; null is allowed and does nothing.
void FreeBlock(const void* block) { delete[] static_cast<const uint8_t*>(block); }

}  // namespace NetFrame

namespace Windows {

// Passes on neither the drop reason nor the frame's length; a caller that needs them has to use
// NetFrame::Decode.
CGXNetEventData* UnpackNetEvent(const void* message, unsigned long length, const char* peer)
{
    return reinterpret_cast<CGXNetEventData*>(NetFrame::Decode(message, length, nullptr, nullptr, peer));
}

}  // namespace Windows
