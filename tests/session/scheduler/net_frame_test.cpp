// Network frames: golden bytes, a round trip for every wire layout, the
// writer's limits and the decoder's refusal of malformed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "WindowsCompat/MessageBuffer.h"
#include "session/Event.h"
#include "session/EventCatalogue.h"
#include "session/NetFrame.h"
#include "session/NetLayouts.h"

using NetLayout::Form;
using NetLayout::Kind;
using NetLayout::Layout;
using NetFrame::Drop;

namespace {

using Bytes = std::vector<uint8_t>;

// A network block: size field, padding, record (host order, zero padding).
struct Block {
    // Holds the two size bytes, two padding bytes and then the record, so the vector is four bytes
    // longer than the record.
    Bytes bytes;
    // The size field counts itself and the record but not the two padding bytes between them: a
    // 20-byte record gives a 24-byte block whose size field reads 22. Everything starts as zero,
    // so padding inside the record compares equal to that of a decoded block.
    explicit Block(size_t recordSize) : bytes(recordSize + 4, 0)
    {
        uint16_t size = static_cast<uint16_t>(recordSize + 2);
        std::memcpy(bytes.data(), &size, 2);
    }
    uint8_t* rec() { return bytes.data() + 4; }
    // Copies the value byte by byte, since offsets need not suit the type's alignment. Nothing
    // checks the range: off plus the width of T must stay inside the record size given to the
    // constructor.
    template <class T>
    void Set(size_t off, T v) { std::memcpy(rec() + off, &v, sizeof v); }
    // Fills the 16-byte header that all records begin with: type at 0, day at 2, month at 3, year
    // at 4, and the receiver's two numbers at 8 and 12. Bytes 6, 7, 10 and 11 are padding that
    // stays zero, because later comparisons cover them too.
    void Header(uint16_t type, int day, int month, int year, uint16_t rtype, uint32_t rnum)
    {
        Set<uint16_t>(0, type);
        rec()[2] = static_cast<uint8_t>(day);
        rec()[3] = static_cast<uint8_t>(month);
        Set<int16_t>(4, static_cast<int16_t>(year));
        Set<uint16_t>(8, rtype);
        Set<uint32_t>(12, rnum);
    }
    CGXNetEventData* data() { return reinterpret_cast<CGXNetEventData*>(bytes.data()); }
};

// Returns the bytes written for a block, or an empty vector when nothing was written; ok tells
// whether PackNetEvent agreed to write. The block is not const because packing can change it, as
// the 64-byte text in FieldEncodings shows.
Bytes Pack(Block& b, bool* ok = nullptr)
{
    MessageBuffer buf;
    bool written = PackNetEvent(buf, b.data());
    if (ok)
        *ok = written;
    return Bytes(buf.GetData(), buf.GetData() + buf.GetSize());
}

// Decodes a frame and keeps the resulting block for the length of the scope; the destructor hands
// it to FreeBlock, also when the frame was refused and block is null. size() reads through block,
// so a test must first assert that it is not null.
struct Decoded {
    uint8_t* block = nullptr;
    Drop why = Drop::None;
    explicit Decoded(const Bytes& frame) { block = NetFrame::Decode(frame.data(), frame.size(), &why); }
    ~Decoded() { NetFrame::FreeBlock(block); }
    uint16_t size() const
    {
        uint16_t s;
        std::memcpy(&s, block, 2);
        return s;
    }
};

// Sorts the 383 types from 0 to 382 by form. The two lists name 22 types without a network form
// and 39 that travel as the header alone, which leaves 322 with a payload. A type added or changed
// in the tables has to be moved here as well.
TEST(NetLayouts, EveryTypeHasExactlyOneForm)
{
    std::vector<unsigned> none, bare;
    int rows = 0;
    for (unsigned t = 0; t <= 382; ++t) {
        const Layout& l = NetLayout::Of(t);
        if (l.form == Form::None)
            none.push_back(t);
        if (l.form == Form::NoPayload)
            bare.push_back(t);
        if (l.form == Form::Fixed || l.form == Form::Variable)
            ++rows;
    }
    EXPECT_EQ(none, (std::vector<unsigned>{4, 7, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 45, 83, 195, 196,
                                           216, 254, 274, 350, 370, 371}));
    EXPECT_EQ(bare, (std::vector<unsigned>{1,   10,  24,  77,  78,  79,  80,  81,  84,  85,  86,  87,  88,
                                           89,  90,  91,  92,  93,  94,  129, 130, 152, 153, 192, 193, 194,
                                           199, 214, 215, 296, 334, 336, 353, 358, 359, 360, 361, 365, 366}));
    EXPECT_EQ(rows, 383 - 22 - 39);
    // Types above 382 answer with the form None instead of being looked up past the last row; the
    // decoder meets such numbers in frames from other machines.
    EXPECT_EQ(NetLayout::Of(383).form, Form::None);
    EXPECT_EQ(NetLayout::Of(65535).form, Form::None);
}

TEST(NetLayouts, FixedRecordsEndWhereTheirSizeFieldSays)
{
    for (unsigned t = 0; t <= 382; ++t) {
        const Layout& l = NetLayout::Of(t);
        if (l.form != Form::Fixed || t == 56)  // 56: its id lies beyond the bare header
            continue;
        // A fixed record is padded to a multiple of four, and its size field adds two for itself.
        // A record whose last field ends at 31 is rounded up to 32, so its size must be 34.
        EXPECT_EQ((l.recordEnd + 3u) / 4 * 4, l.size - 2u) << "type " << t;
    }
    // Record offsets that the event records share.
    EXPECT_EQ(NetLayout::Of(143).fields[2].offset, 24);       // battle won: count
    EXPECT_EQ(NetLayout::Of(143).fields[2].elementOffset, 28);
    EXPECT_EQ(NetLayout::Of(250).fields[16].offset, 88);  // peace offer: count
    EXPECT_EQ(NetLayout::Of(0).fields[1].elementOffset, 22);  // chat text
    EXPECT_EQ(NetLayout::Of(51).fields[1].offset, 18);        // path count
    EXPECT_EQ(NetLayout::Of(381).fields[0].elementOffset, 20);
    EXPECT_EQ(NetLayout::Of(183).fields[7].offset, 24);       // monarch: category
    EXPECT_EQ(NetLayout::Of(364).fields[2].offset, 28);       // minister: name
}

// The wire tables place each field by alignment; the event classes declare
// the records. Both must agree, or a received block is read at the wrong
// offsets by its event class.
TEST(NetLayouts, AgreeWithTheRecordsOfTheEventClasses)
{
    for (unsigned t = 0; t <= 382; ++t) {
        const Layout& l = NetLayout::Of(t);
        const CGXEventClassInfo* info = FindNetEventClass(static_cast<int>(t));
        if (l.form == Form::None) {
            EXPECT_EQ(info, nullptr) << "type " << t;
            continue;
        }
        ASSERT_NE(info, nullptr) << "type " << t;
        if (t == 56)  // carried by the bare header; its id lies beyond it
            continue;
        EXPECT_EQ(info->variableSize, l.form == Form::Variable) << "type " << t;
        if (l.form != Form::Variable) {
            EXPECT_EQ((l.recordEnd + 3u) / 4 * 4, info->recordSize) << "type " << t;
            continue;
        }
        // A variable record has its list as the last field, since the items run on to the end of
        // the record and no field could have a fixed offset behind them.
        const NetLayout::Field& list = l.fields[l.fieldCount - 1];
        ASSERT_EQ(list.kind, Kind::List) << "type " << t;
        EXPECT_EQ(list.offset, info->variable.countOffset) << "type " << t;
        EXPECT_EQ(list.elementOffset, info->variable.itemsOffset) << "type " << t;
        EXPECT_EQ(NetLayout::RecordWidth(list.element), static_cast<size_t>(info->variable.itemSize)) << "type " << t;
        // The size with no items plus the growth per item must equal the event class's record
        // length plus the two bytes of the size field. Chat starts at 28 and grows by one per
        // character, so a count of 4 gives 32.
        for (uint32_t n : {0u, 1u, 3u, 100u})
            EXPECT_EQ(l.perItem * n + l.size, info->variable.DataSize(n) + 2) << "type " << t << ", count " << n;
    }
}

TEST(NetFrame, MonthEventGoldenBytes)
{
    Block b(20);
    b.Header(22, 0, 4, 1500, 0xFFFF, 0xFFFFFFFF);
    b.rec()[16] = 0;
    b.rec()[17] = 4;
    b.Set<int16_t>(18, 1500);
    Bytes frame = Pack(b);
    // Fifteen bytes come before the payload: the start marker 3F, size 22 as 16 00, type 22 as 16
    // 00, day, month, year 1500 as DC 05, and six bytes of receiver. Numbers travel low byte first
    // and the header's four padding bytes are left out. Four payload bytes and the end marker 4F
    // bring the frame to 20.
    EXPECT_EQ(frame, (Bytes{0x3F, 0x16, 0x00, 0x16, 0x00, 0x00, 0x04, 0xDC, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x00, 0x04, 0xDC, 0x05, 0x4F}));
    Decoded d(frame);
    ASSERT_NE(d.block, nullptr);
    EXPECT_EQ(d.size(), 22);
    // Compares the whole record, padding included, so the decoder has to put zeros where the wire
    // carried nothing.
    EXPECT_EQ(0, std::memcmp(d.block + 4, b.rec(), 20));
}

TEST(NetFrame, ChatGoldenBytes)
{
    // "abc": length 4 with its NUL, record size 30, size field 32.
    Block b(30);
    b.Header(0, 0, 0, 0, 0xFFFF, 0xFFFFFFFF);
    b.Set<int32_t>(16, 2);
    b.Set<uint16_t>(20, 4);
    // The count includes the NUL. The text ends at offset 26, yet the record is 26 bytes plus the
    // count, 30 in all; the last four bytes stay zero and are not sent.
    std::memcpy(b.rec() + 22, "abc", 4);
    Bytes frame = Pack(b);
    EXPECT_EQ(frame, (Bytes{0x3F, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x04, 0x00, 0x61, 0x62, 0x63, 0x00, 0x4F}));
    Decoded d(frame);
    ASSERT_NE(d.block, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(d.block + 4 + 22), "abc");
}

TEST(NetFrame, EventWithoutPayloadIsSixteenBytes)
{
    Block b(16);
    b.Header(1, 3, 2, 1444, 8, 1);
    Bytes frame = Pack(b);
    // Fifteen header bytes and the end marker make the shortest frame. The size field reads 18 for
    // the 16-byte record, so it gives the size of the block in memory and not the length of the
    // frame, although the two are close here.
    EXPECT_EQ(frame, (Bytes{0x3F, 0x12, 0x00, 0x01, 0x00, 0x03, 0x02, 0xA4, 0x05, 0x08, 0x00, 0x01, 0x00,
                            0x00, 0x00, 0x4F}));
    Decoded d(frame);
    ASSERT_NE(d.block, nullptr);
    EXPECT_EQ(0, std::memcmp(d.block + 4, b.rec(), 16));
}

// Fills every field of a type's record with distinct values in their
// canonical form (booleans 0 or 1, texts terminated inside their field).
size_t FillRecord(Block& b, const Layout& l, unsigned type)
{
    // Adds up the payload bytes the frame should hold, which differ from the bytes filled in the
    // record: a Bool takes four bytes there and one on the wire, an Id eight and six. The caller
    // checks the frame length against this sum.
    size_t wire = 0;
    for (int i = 0; i < l.fieldCount; ++i) {
        const NetLayout::Field& f = l.fields[i];
        // The multiplier is odd and the product wraps at 32 bits, so different fields of one type
        // get different values before they are cut to their width. A field written to the wrong
        // place then shows up in the comparison.
        uint32_t v = 0x9E3779B9u * (type * 31 + i + 1);
        switch (f.kind) {
        case Kind::U8: b.Set<uint8_t>(f.offset, static_cast<uint8_t>(v >> 8)); break;
        case Kind::U16: b.Set<uint16_t>(f.offset, static_cast<uint16_t>(v >> 4)); break;
        case Kind::U32: b.Set<uint32_t>(f.offset, v); break;
        case Kind::F32: b.Set<float>(f.offset, static_cast<float>(i) + 0.25f); break;
        case Kind::Bool: b.Set<int32_t>(f.offset, i % 2); break;
        case Kind::Id:
            b.Set<uint16_t>(f.offset, static_cast<uint16_t>(4712 + i));
            b.Set<uint32_t>(f.offset + 4, v);
            break;
        case Kind::Date:
            b.rec()[f.offset] = static_cast<uint8_t>(i % 30);
            b.rec()[f.offset + 1] = static_cast<uint8_t>(i % 12);
            b.Set<int16_t>(f.offset + 2, static_cast<int16_t>(1419 + i));
            break;
        // Stops one short of the field's length, so the zero already in the block ends the text.
        // Text and Raw add their own length and continue, since their width comes from the field
        // and must not be added again below the switch.
        case Kind::Text:
            for (int k = 0; k + 1 < f.length; ++k)
                b.rec()[f.offset + k] = static_cast<uint8_t>('A' + (k + i) % 26);
            wire += f.length;
            continue;
        case Kind::Raw:
            for (int k = 0; k < f.length; ++k)
                b.rec()[f.offset + k] = static_cast<uint8_t>(k * 37 + i);
            wire += f.length;
            continue;
        // Writes three items, the number that the caller's size calculation also assumes; changing
        // one without the other makes the decoder refuse the frame. A byte list becomes x, y and
        // NUL, because chat text must be terminated to be accepted.
        case Kind::List: {
            uint16_t count = 3;
            b.Set<uint16_t>(f.offset, count);
            size_t width = NetLayout::RecordWidth(f.element);
            for (int k = 0; k < count; ++k) {
                size_t at = f.elementOffset + k * width;
                if (f.element == Kind::U8)
                    b.rec()[at] = k + 1 < count ? static_cast<uint8_t>('x' + k) : 0;
                else if (f.element == Kind::U16)
                    b.Set<uint16_t>(at, static_cast<uint16_t>(1000 + k));
                else if (f.element == Kind::Bool)
                    b.Set<int32_t>(at, k % 2);
                else if (f.element == Kind::Pair) {
                    b.Set<int32_t>(at, 500 + k);
                    b.Set<int32_t>(at + 4, 7 + k);
                } else
                    b.Set<int32_t>(at, -5 - k);
            }
            // Two bytes for the count and then the items at their wire width: three 16-bit items
            // add 8 bytes.
            wire += 2 + count * NetLayout::WireWidth(f.element);
            continue;
        }
        default: break;
        }
        wire += NetLayout::WireWidth(f.kind);
    }
    return wire;
}

TEST(NetFrame, EveryLayoutSurvivesPackAndUnpackByteForByte)
{
    int checked = 0;
    for (unsigned t = 0; t <= 382; ++t) {
        const Layout& l = NetLayout::Of(t);
        if (l.form == Form::None)
            continue;
        // Three items for a variable record, to match the count that FillRecord writes.
        size_t size = l.form == Form::Variable ? l.perItem * 3u + l.size : l.size;
        // Type 56's id lies beyond its record: the block is larger than its
        // size field says, and the id travels as zeros.
        Block b(std::max<size_t>(size - 2, l.recordEnd));
        uint16_t sizeField = static_cast<uint16_t>(size);
        std::memcpy(b.bytes.data(), &sizeField, 2);
        b.Header(static_cast<uint16_t>(t), 7, 9, 1600, 3, 17);
        size_t payload = FillRecord(b, l, t);
        // Kept from before packing, because PackNetEvent may write to the block it is given. Both
        // the check that packing changed nothing and the comparison after decoding need the
        // untouched bytes.
        Block original = b;
        Bytes frame = Pack(b);
        ASSERT_EQ(frame.size(), NetFrame::kEmptyFrameLength + payload) << "type " << t;
        EXPECT_EQ(b.bytes, original.bytes) << "a canonical record is not changed by packing, type " << t;
        Decoded d(frame);
        ASSERT_NE(d.block, nullptr) << "type " << t << ": " << NetFrame::DropName(d.why);
        EXPECT_EQ(d.size(), size);
        // Covers only the record that the size field announces. For type 56 that is the 16-byte
        // header, so the id behind it, filled here but sent as zeros, does not count as a
        // difference.
        EXPECT_EQ(0, std::memcmp(d.block + 4, original.rec(), size - 2)) << "type " << t;
        // The event classes take every decoded block as their own record.
        CGXNetEvent net;
        ASSERT_EQ(net.ConvertFrom(reinterpret_cast<CGXNetEventData*>(d.block)), 1);
        std::unique_ptr<CGXEvent> typed(BuildEventFromNetEvent(&net));
        ASSERT_NE(typed, nullptr) << "type " << t;
        EXPECT_EQ(typed->GetType(), t);
        // A received event is marked for delivery here and not for the network. With the network
        // flag set, processing it would put a copy on the external list and send it out again.
        EXPECT_EQ(typed->GetNetworkFlag(), 0);
        EXPECT_EQ(typed->GetLocalFlag(), 1);
        ++checked;
    }
    // Guards the loop itself: 361 types must have gone all the way through, so a table that
    // wrongly says None cannot pass by being skipped.
    EXPECT_EQ(checked, 383 - 22);
}

TEST(NetFrame, FieldEncodings)
{
    // Booleans travel as one byte; any non-zero byte is read as 1.
    Block b(20);
    b.Header(75, 0, 0, 0, 4, 1);
    b.Set<int32_t>(16, 1);
    Bytes frame = Pack(b);
    ASSERT_EQ(frame.size(), 17u);
    EXPECT_EQ(frame[15], 0x01);
    // Payload starts at index 15, and this is its only byte. The value 2 comes back as 1 in the
    // four-byte record field, so code that compares a flag with 1 works whatever non-zero byte was
    // sent.
    frame[15] = 0x02;
    Decoded d(frame);
    ASSERT_NE(d.block, nullptr);
    int32_t flag;
    std::memcpy(&flag, d.block + 4 + 16, 4);
    EXPECT_EQ(flag, 1);

    // Tolerance bytes are copied as they are: -2 travels as FE.
    Block tol(32);
    tol.Header(277, 0, 0, 0, 3, 5);
    for (int k = 0; k < 11; ++k)
        tol.rec()[20 + k] = static_cast<uint8_t>(k - 2);
    Bytes tf = Pack(tol);
    // The eleven bytes start at record offset 20, behind four payload bytes at 16, so they begin
    // at frame index 19. The first is 0 - 2, stored as FE, and the last is 10 - 2, which is 8.
    EXPECT_EQ(tf[15 + 4], 0xFE);
    EXPECT_EQ(tf[15 + 4 + 10], 0x08);

    // A 64-byte text without a NUL travels as 63 characters and a NUL; the
    // sender's record now ends with a NUL.
    Block name(80);
    name.Header(201, 0, 0, 0, 3, 5);
    // Fills the field to its last byte, leaving no room for a NUL. Packing gives up the 64th
    // character for one, in the frame and in the sender's block alike.
    std::memset(name.rec() + 16, 'x', 64);
    Bytes nf = Pack(name);
    EXPECT_EQ(nf.size(), 16u + 64u);
    EXPECT_EQ(name.rec()[16 + 63], 0);
    EXPECT_EQ(nf[15 + 62], 'x');
    EXPECT_EQ(nf[15 + 63], 0);

    // A scenario chunk carries its whole buffer (and is over 1300 bytes).
    Block chunk(2072);
    chunk.Header(377, 0, 0, 0, 8, 1);
    // The 10 stored behind the buffer does not shorten what is sent: 16 bytes of frame, all 2048
    // of the buffer and 8 for the remaining fields.
    chunk.Set<int32_t>(2068, 10);
    Bytes cf = Pack(chunk);
    EXPECT_EQ(cf.size(), 16u + 2048u + 8u);
}

TEST(NetFrame, ListPastItsBlockTravelsEmptyAndIsRefusedOnArrival)
{
    // A path record of 3 provinces that claims 10.
    Block b(32);
    b.Header(51, 0, 0, 0, 4712, 9);
    b.Set<uint16_t>(18, 10);
    Bytes frame = Pack(b);
    // Ten provinces would need a record of 46 bytes, but the block has 32. The writer reads none
    // of them and sends a zero count behind the two-byte field, giving 20 bytes. With no items the
    // decoder expects a size of 28, finds 34 and refuses.
    ASSERT_EQ(frame.size(), 16u + 2 + 2);
    EXPECT_EQ(frame[17], 0);
    EXPECT_EQ(frame[18], 0);
    // The size field still says 3 provinces while the count says none.
    Decoded d(frame);
    EXPECT_EQ(d.block, nullptr);
    EXPECT_EQ(d.why, Drop::Size);
}

TEST(NetFrame, ChatTextIsCutToFitTheMessageBuffer)
{
    const size_t len = 9000;
    Block b(len + 1 + 26);
    b.Header(0, 0, 0, 0, 0xFFFF, 0xFFFFFFFF);
    b.Set<int32_t>(16, -1);
    b.Set<uint16_t>(20, static_cast<uint16_t>(len + 1));
    std::memset(b.rec() + 22, 'c', len);
    bool ok = false;
    Bytes frame = Pack(b, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(frame.size(), BIG_ENOUGH);
    EXPECT_EQ(frame.size(), NetFrame::kMaxFrameLength);
    Decoded d(frame);
    ASSERT_NE(d.block, nullptr) << NetFrame::DropName(d.why);
    // The size field is rewritten along with the count; left at the old length it would disagree
    // with the shortened text and the decoder would drop the frame. A chat frame takes 22 bytes
    // besides its text, so the largest count is the buffer's length less 22.
    EXPECT_EQ(d.size(), NetFrame::kMaxChatCount + 28);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(d.block + 4 + 22)), NetFrame::kMaxChatTextLength);

    // Just within the limit nothing is cut.
    Block fits(NetFrame::kMaxChatCount + 26);
    fits.Header(0, 0, 0, 0, 0xFFFF, 0xFFFFFFFF);
    fits.Set<uint16_t>(20, static_cast<uint16_t>(NetFrame::kMaxChatCount));
    std::memset(fits.rec() + 22, 'c', NetFrame::kMaxChatTextLength);
    EXPECT_EQ(Pack(fits).size(), BIG_ENOUGH);
}

TEST(NetFrame, OversizedListThatIsNotTextIsNotWritten)
{
    const uint16_t count = 5000;  // a path of 5000 provinces needs 10020 bytes
    Block b(2 * count + 26);
    b.Header(51, 0, 0, 0, 4712, 9);
    b.Set<uint16_t>(18, count);
    MessageBuffer buf;
    // Only text may be cut short, as a path with missing provinces would be a different path. The
    // writer refuses the whole event and leaves the buffer empty, so no half-written frame can be
    // sent.
    EXPECT_FALSE(PackNetEvent(buf, b.data()));
    EXPECT_EQ(buf.GetSize(), 0u);
}

TEST(NetFrame, UnsupportedTypeTravelsAsAnEmptyFrameAndIsDropped)
{
    Block b(32);
    b.Header(4, 0, 0, 0, 3, 1);
    // The 16 bytes after the header of this 32-byte record are not sent, because a type without a
    // layout has no fields to write. Packing still succeeds; it is the receiver that drops the
    // frame.
    Bytes frame = Pack(b);
    EXPECT_EQ(frame.size(), 16u);
    Decoded d(frame);
    EXPECT_EQ(d.block, nullptr);
    EXPECT_EQ(d.why, Drop::Unsupported);
}

// Takes ints because several callers compute bytes, such as size & 0xFF, and a braced list of
// uint8_t would not accept those without a cast.
Bytes Frame(std::initializer_list<int> v)
{
    Bytes b;
    for (int x : v)
        b.push_back(static_cast<uint8_t>(x));
    return b;
}

TEST(NetFrame, MalformedFramesAreDroppedWithoutAllocating)
{
    const Bytes month = Frame({0x3F, 0x16, 0x00, 0x16, 0x00, 0x00, 0x04, 0xDC, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0x00, 0x04, 0xDC, 0x05, 0x4F});
    // Copies the valid month frame and changes one byte, so that each case built this way has a
    // single reason to be refused.
    auto with = [&](size_t at, uint8_t v) {
        Bytes b = month;
        b[at] = v;
        return b;
    };
    // Builds a chat frame with size and count given separately, so they can contradict each other
    // or the text. They agree when size is 28 plus count.
    auto chat = [](uint16_t size, uint16_t count, Bytes text, bool end = true) {
        Bytes b = Frame({0x3F, size & 0xFF, size >> 8, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                         1, 0, 0, 0, count & 0xFF, count >> 8});
        b.insert(b.end(), text.begin(), text.end());
        if (end)
            b.push_back(0x4F);
        return b;
    };
    Bytes rename = Frame({0x3F, 58, 0, 58, 0, 0, 0, 0, 0, 0x5C, 0x12, 1, 0, 0, 0, 0x5C, 0x12, 2, 0, 0, 0});
    // Forty characters run eight past the field, so the end marker is not where it belongs either.
    // The expected answer is Text, which means the field is checked before the marker.
    rename.insert(rename.end(), 40, 'n');  // no NUL inside the 32-byte field
    rename.push_back(0x4F);

    // Some rows fix the order of the checks. Fewer than 16 bytes is Short, while 17 or 19 bytes of
    // a 20-byte frame is Truncated. A chat count of 5 with size 32 fails on size, since 32 means
    // 4; a count of 60000 with size 60028 is consistent and fails only because the message ends
    // first.
    struct Case {
        const char* name;
        Bytes frame;
        Drop why;
    } cases[] = {
        {"empty message", Bytes{}, Drop::Short},
        {"fifteen bytes", Bytes(month.begin(), month.begin() + 15), Drop::Short},
        {"bad start marker", with(0, 0x3E), Drop::StartMarker},
        {"bad end marker", with(19, 0x50), Drop::EndMarker},
        {"size field 0", with(1, 0x00), Drop::Size},
        {"size field 1", with(1, 0x01), Drop::Size},
        {"size too large for the type", with(1, 0x17), Drop::Size},
        {"unknown type 400", [&] { Bytes b = with(3, 0x90); b[4] = 0x01; return b; }(), Drop::Unsupported},
        {"no network form (mouse)", with(3, 13), Drop::Unsupported},
        {"message ends inside the payload", Bytes(month.begin(), month.begin() + 17), Drop::Truncated},
        {"message ends before the end marker", Bytes(month.begin(), month.begin() + 19), Drop::Truncated},
        {"chat count disagrees with size", chat(32, 5, {'a', 'b', 'c', 'd', 0}), Drop::Size},
        {"chat count beyond the message", chat(28 + 60000, 60000, {'a', 0}), Drop::Truncated},
        {"chat text without NUL", chat(32, 4, {'a', 'b', 'c', 'd'}), Drop::Text},
        {"chat with count 0", chat(28, 0, {}), Drop::Text},
        {"chat size below its base", chat(20, 0, {}), Drop::Size},
        {"text field without NUL", rename, Drop::Text},
    };
    for (const Case& c : cases) {
        Drop why = Drop::None;
        uint8_t* block = NetFrame::Decode(c.frame.data(), c.frame.size(), &why);
        EXPECT_EQ(block, nullptr) << c.name;
        EXPECT_EQ(why, c.why) << c.name << ": got " << NetFrame::DropName(why);
        NetFrame::FreeBlock(block);
    }
    EXPECT_EQ(Windows::UnpackNetEvent(nullptr, 20), nullptr);
}

// A function-local list, so that the log sinks below, which are lambdas without captures, can
// reach it. It outlives each test and has to be cleared before use.
std::vector<std::string>& Captured()
{
    static std::vector<std::string> lines;
    return lines;
}

bool Has(const std::string& text)
{
    for (const std::string& line : Captured())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(NetFrame, BothDirectionsReportWhatTheyRefuse)
{
    Captured().clear();
    Hollin::setLogSink([](const char* line) { Captured().push_back(line); });
    const Bytes month = Frame({0x3F, 0x16, 0x00, 0x16, 0x00, 0x00, 0x04, 0xDC, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0x00, 0x04, 0xDC, 0x05, 0x4F});
    Bytes badStart = month, badEnd = month, mouse = Frame({0x3F, 0x12, 0x00, 0x04, 0x00, 0, 0, 0, 0, 3, 0, 1, 0,
                                                           0, 0, 0x4F});
    // The messages give these markers in decimal: 0x21 is read as 33 where 0x3F, 63, is expected,
    // and 0x50 as 80 where 0x4F, 79, is expected.
    badStart[0] = 0x21;
    badEnd[19] = 0x50;
    for (const Bytes* frame : {&badStart, &badEnd, &mouse})
        EXPECT_EQ(Windows::UnpackNetEvent(frame->data(), frame->size(), "player 2"), nullptr);
    EXPECT_EQ(Windows::UnpackNetEvent(month.data(), 17, "player 2"), nullptr);
    // Takes the sink away before the checks, so nothing logged later lands in the list.
    Hollin::setLogSink(nullptr);

    EXPECT_TRUE(Has("Token test failed!!! Expected 63, read 33"));
    EXPECT_TRUE(Has("buf.ReadCheckToken( 0x3f )"));
    EXPECT_TRUE(Has("Token test failed!!! Expected 79, read 80"));
    EXPECT_TRUE(Has("buf.ReadCheckToken( 0x4f )"));
    EXPECT_TRUE(Has("Received unsupported event 4 in UnpackNetEvent()"));
    EXPECT_TRUE(Has("Read attempt after end of message!!"));
    EXPECT_TRUE(Has("Network frame from player 2 dropped (type without network form): type 4, size 18"));

    // The sender prints its own line and still sends the empty frame.
    Block b(16);
    b.Header(4, 0, 0, 0, 3, 1);
    // The sender's line goes to the standard error stream and not to the log sink, so it is
    // captured separately. The capture must be ended by GetCapturedStderr before another can
    // start.
    testing::internal::CaptureStderr();
    Bytes frame = Pack(b);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame.size(), 16u);
    EXPECT_NE(err.find("Can't send unsupported event 4 in PackNetEvent()\n"), std::string::npos) << err;
}

// A record in another layout than its type's is never sent: every receiver
// would drop it (the unpause, 219, once travelled as the bare header).
TEST(NetFrame, RecordInAnotherLayoutThanItsTypesIsNotSent)
{
    struct Row {
        const char* what;
        uint16_t type;
        size_t recordSize;
        bool sent;
    };
    const Row rows[] = {
        {"unpause as the bare header", 219, 16, false},
        {"unpause in the pause record", 219, 20, true},
        {"a month end with a payload", 77, 20, false},
        {"a month end as the bare header", 77, 16, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Block b(row.recordSize);
        b.Header(row.type, 1, 4, 1500, 0xFFFF, 0xFFFFFFFF);
        // Cleared for each row, or the message of an earlier refusal could satisfy the check for a
        // later one.
        Captured().clear();
        Hollin::setLogSink([](const char* line) { Captured().push_back(line); });
        bool ok = false;
        const Bytes frame = Pack(b, &ok);
        Hollin::setLogSink(nullptr);
        EXPECT_EQ(ok, row.sent);
        // A refusal leaves no bytes at all, unlike an unsupported type, which still goes out as a
        // 16-byte frame.
        EXPECT_EQ(frame.empty(), !row.sent);
        if (!row.sent)
            EXPECT_TRUE(Has("Event " + std::to_string(row.type) + " not sent"));
        else
            EXPECT_EQ(Decoded(frame).why, Drop::None);
    }
}

TEST(NetFrame, DecodedBlockHasItsSlackAndIgnoresTrailingBytes)
{
    Bytes frame = Frame({0x3F, 0x12, 0x00, 56, 0x00, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0x5C, 0x12, 9, 0, 0, 0,
                         0x4F, 0xAA, 0xBB});
    // Type 56 from a sender whose record is the bare header.
    size_t used = 0;
    Drop why;
    uint8_t* block = NetFrame::Decode(frame.data(), frame.size(), &why, &used);
    ASSERT_NE(block, nullptr) << NetFrame::DropName(why);
    // The frame ends after 15 header bytes, the six-byte id and the end marker; AA and BB are not
    // counted as used. A caller can tell from this where the frame stopped.
    EXPECT_EQ(used, 22u);
    uint32_t number;
    // The size field of 18 announces only the 16-byte header, yet the id's number is read at
    // offset 20. The decoder has to allocate up to the end of the last field, or this read would
    // leave the block.
    std::memcpy(&number, block + 4 + 20, 4);
    EXPECT_EQ(number, 9u);
    NetFrame::FreeBlock(block);
}

}  // namespace
