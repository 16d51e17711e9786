// Game events between two session objects: one event of each networked
// class arrives field by field, sends go out in whole words, and the traffic
// statistics are written once past a million bytes.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Elements/GamePaths.h"
#include "SessionFixture.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/NetFrame.h"
#include "session/NetLayouts.h"

using namespace netsessiontest;
using namespace dplaytest;
using NetLayout::Kind;

namespace {

// A record of `type` whose every field holds a value of its own, in the
// form it keeps on the wire (booleans 0 or 1, texts ended inside their
// field, lists of three).
std::vector<uint8_t> Record(unsigned type, const NetLayout::Layout& l, size_t size)
{
    std::vector<uint8_t> r(size, 0);
    // A write that would run past the end of the record is dropped without a sound, so a layout
    // whose field lies outside a short record still yields a record. The direct r[...] writes
    // further down have no such check and rely on the layout's offsets fitting.
    auto set = [&](size_t at, const void* v, size_t n) {
        if (at + n <= r.size())
            std::memcpy(r.data() + at, v, n);
    };
    const uint16_t t = static_cast<uint16_t>(type);
    set(0, &t, 2);
    // The first 16 bytes are a header outside the field table: type at 0, two single bytes at 2
    // and 3, a year at 4, a 16-bit and a 32-bit number at 8 and 12. The arrival test compares
    // these 16 bytes on their own.
    r[2] = 7;
    r[3] = 9;
    const int16_t year = 1600;
    set(4, &year, 2);
    const uint16_t rtype = 3;
    const uint32_t rnum = 17;
    set(8, &rtype, 2);
    set(12, &rnum, 4);
    for (int i = 0; i < l.fieldCount; ++i) {
        const NetLayout::Field& f = l.fields[i];
        const size_t at = f.offset;
        // The product wraps in 32-bit unsigned arithmetic. The factor differs from field to field
        // (type 1 gives 32 for field 0 and 33 for field 1) and the multiplier is odd, so two
        // fields of one record get different 32-bit values and a swapped field shows up.
        const uint32_t v = 0x9E3779B9u * (type * 31 + i + 1);
        switch (f.kind) {
        case Kind::U8: r[at] = static_cast<uint8_t>(v >> 8); break;
        case Kind::U16: { const uint16_t x = static_cast<uint16_t>(v >> 4); set(at, &x, 2); break; }
        case Kind::U32: set(at, &v, 4); break;
        // Quarters such as 3.25 are exact in binary, so the bytes can be compared with memcmp
        // without rounding trouble.
        case Kind::F32: { const float x = static_cast<float>(i) + 0.25f; set(at, &x, 4); break; }
        case Kind::Bool: { const int32_t x = i % 2; set(at, &x, 4); break; }
        // The 16-bit part sits at offset 0 and the 32-bit part at offset 4; the two bytes between
        // them stay zero.
        case Kind::Id: {
            const uint16_t kind = static_cast<uint16_t>(4712 + i);
            set(at, &kind, 2);
            set(at + 4, &v, 4);
            break;
        }
        case Kind::Date: {
            r[at] = static_cast<uint8_t>(i % 30);
            r[at + 1] = static_cast<uint8_t>(i % 12);
            const int16_t y = static_cast<int16_t>(1419 + i);
            set(at + 2, &y, 2);
            break;
        }
        case Kind::Text:
            // The loop stops one short of the field, so its last byte keeps the zero from the
            // vector's construction. A length of 4 in field 0 gives "ABC" and its terminator.
            for (int k = 0; k + 1 < f.length; ++k)
                r[at + k] = static_cast<uint8_t>('A' + (k + i) % 26);
            break;
        case Kind::Raw:
            for (int k = 0; k < f.length; ++k)
                r[at + k] = static_cast<uint8_t>(k * 37 + i);
            break;
        // A list has two places in the record: the count at f.offset, and the items at
        // f.elementOffset, one every `width` bytes.
        case Kind::List: {
            const uint16_t count = 3;
            set(at, &count, 2);
            const size_t width = NetLayout::RecordWidth(f.element);
            for (int k = 0; k < count; ++k) {
                const size_t e = f.elementOffset + k * width;
                if (f.element == Kind::U8) {
                    // A byte list is filled as a text, 'x', 'y', then 0, so its count of three
                    // includes the terminator.
                    r[e] = k + 1 < count ? static_cast<uint8_t>('x' + k) : 0;
                } else if (f.element == Kind::U16) {
                    const uint16_t x = static_cast<uint16_t>(1000 + k);
                    set(e, &x, 2);
                } else if (f.element == Kind::Bool) {
                    const int32_t x = k % 2;
                    set(e, &x, 4);
                } else if (f.element == Kind::Pair) {
                    const int32_t a = 500 + k, b = 7 + k;
                    set(e, &a, 4);
                    set(e + 4, &b, 4);
                } else {
                    // Other element kinds are written as negative 32-bit numbers, -5, -6 and -7,
                    // so a lost sign or a truncated item would be noticed.
                    const int32_t x = -5 - k;
                    set(e, &x, 4);
                }
            }
            break;
        }
        default: break;
        }
    }
    return r;
}

// The bytes a field takes in the record.
size_t FieldWidth(const NetLayout::Field& f)
{
    if (f.kind == Kind::Text || f.kind == Kind::Raw)
        return f.length;
    // Just the 16-bit count lies at the field's own offset; the caller compares the items
    // separately at elementOffset.
    if (f.kind == Kind::List)
        return 2;
    return NetLayout::RecordWidth(f.kind);
}

std::unique_ptr<CGXEvent> EventOf(const std::vector<uint8_t>& record)
{
    // The block starts with a 16-bit size, then two zero bytes, then the record at offset 4. The
    // size counts the record plus 2, so a record of 16 bytes gives a block of 20 bytes whose size
    // word says 18.
    std::vector<uint8_t> block(4 + record.size());
    const uint16_t size = static_cast<uint16_t>(record.size() + 2);
    std::memcpy(block.data(), &size, 2);
    std::memcpy(block.data() + 4, record.data(), record.size());
    CGXNetEvent net;
    // An ASSERT can't be used here because it returns without a value; a failed conversion is
    // noted and building goes on.
    EXPECT_EQ(net.ConvertFrom(reinterpret_cast<CGXNetEventData*>(block.data())), 1);
    return std::unique_ptr<CGXEvent>(BuildEventFromNetEvent(&net));
}

void Send(CDirectPlay* dp, CGXEvent& event, bool toOne = false, unsigned long id = 0)
{
    CGXNetEvent net;
    // On failure this returns from Send alone, so nothing goes out, but the calling test runs on.
    ASSERT_EQ(net.ConvertFrom(&event), 1);
    if (toOne)
        dp->SendEvent(&net, id);
    else
        dp->SendEvent(&net);
}

std::string TrafficPath() { return std::string(GetUserFolder()) + "/traffic.csv"; }

// A file that can't be opened yields no lines, so a missing file counts as 0.
int LinesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    int lines = 0;
    std::string line;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

}  // namespace

TEST_F(SessionTest, OneEventOfEachNetworkedClassArrivesFieldByField)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    // Events are matched to sends by index later, so anything received while joining must not stay
    // at the front of the list.
    a.received.clear();
    int count = 0;
    const CGXEventClassInfo* classes = GetEventClasses(&count);
    std::vector<std::pair<unsigned, std::vector<uint8_t>>> sent;
    for (int c = 0; c < count; ++c) {
        if (!classes[c].networked)
            continue;
        unsigned type = 0;
        // Finds the lowest type number whose class is this table entry. Without a match the loop
        // ends at kMaxType + 1, which the assertion catches before the layout is looked up.
        while (type <= NetLayout::kMaxType && FindNetEventClass(static_cast<int>(type)) != &classes[c])
            ++type;
        ASSERT_LE(type, NetLayout::kMaxType) << classes[c].className;
        const NetLayout::Layout& l = NetLayout::Of(type);
        // A variable layout gets room for three items, the number Record puts in each list. With 4
        // bytes per item and a size of 20 this makes 32. The 2 taken off below are the ones
        // EventOf adds back in the size word.
        const size_t sizeField = l.form == NetLayout::Form::Variable ? l.perItem * 3u + l.size : l.size;
        std::vector<uint8_t> record = Record(type, l, sizeField - 2);
        std::unique_ptr<CGXEvent> event = EventOf(record);
        ASSERT_NE(event, nullptr) << classes[c].className;
        On(h, [&] { Send(h.dp, *event); });
        sent.emplace_back(type, record);
    }
    // Guards against classes silently dropping out of the loop, which would leave the comparisons
    // below with less to check.
    EXPECT_EQ(sent.size(), 110u);
    Settle(600);
    // The loop below indexes both lists with one i, so unequal lengths must stop the test here. It
    // also relies on events arriving in the order they were sent.
    ASSERT_EQ(a.received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        const auto& [type, original] = sent[i];
        const Received& got = a.received[i];
        SCOPED_TRACE("type " + std::to_string(type));
        EXPECT_EQ(got.type, type);
        EXPECT_EQ(got.senderSlot, 0);
        EXPECT_TRUE(got.taken);
        ASSERT_EQ(got.record.size(), original.size());
        EXPECT_EQ(0, std::memcmp(got.record.data(), original.data(), 16)) << "header";
        const NetLayout::Layout& l = NetLayout::Of(type);
        for (int f = 0; f < l.fieldCount; ++f) {
            const NetLayout::Field& field = l.fields[f];
            const size_t at = field.offset;
            // The inner min keeps the unsigned subtraction from wrapping. For a field at 20 in a
            // record of 18 bytes it gives 18 - 18 = 0, so nothing is compared rather than memory
            // past the end.
            const size_t width = std::min(FieldWidth(field), original.size() - std::min(at, original.size()));
            EXPECT_EQ(0, std::memcmp(got.record.data() + at, original.data() + at, width)) << "field " << f;
            if (field.kind == Kind::List) {
                const size_t items = 3 * NetLayout::RecordWidth(field.element);
                const size_t e = field.elementOffset;
                // memcmp has no bounds of its own, so the three items must be known to lie inside
                // the record first.
                ASSERT_LE(e + items, original.size());
                EXPECT_EQ(0, std::memcmp(got.record.data() + e, original.data() + e, items)) << "list " << f;
            }
        }
    }
}

TEST_F(SessionTest, ThirteenBytesGoOutAsSixteen)
{
    Machine& h = HostMachine("Host");
    Machine& a = JoinMachine("Anna");
    // The array holds 16 bytes although 13 are sent, so rounding up to whole 4-byte words stays
    // inside it.
    uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0};
    On(h, [&] { EXPECT_EQ(h.dp->SendData(13, bytes, a.dp->m_LocalPlayerId), 1); });
    runFor(200);
    std::vector<Message> got = drain(a.dp->Platform());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes.size(), 16u);
}

TEST_F(SessionTest, TrafficStatisticsAreWrittenOnceWhenASendToAllPassesAMillionBytes)
{
    Machine& h = HostMachine("Host");
    JoinMachine("Anna");
    CGXGenericEvent event(78, ALLID);
    const std::vector<uint8_t> frame = FrameOf(event);
    const int length = static_cast<int>(frame.size());
    // A file left by an earlier run would make the line counts below meaningless.
    std::filesystem::remove(TrafficPath());

    // Ten below the limit, so one event frame longer than ten bytes carries the total past a
    // million.
    total_sent = 999990;
    On(h, [&] { Send(h.dp, event); });
    EXPECT_EQ(total_sent, 999990 + length);
    EXPECT_EQ(over100k, 1);
    EXPECT_EQ(LinesOf(TrafficPath()), 384);
    On(h, [&] { Send(h.dp, event); });
    // The count would differ if the second send had appended another table.
    EXPECT_EQ(LinesOf(TrafficPath()), 384);
    {
        std::ifstream in(TrafficPath(), std::ios::binary);
        std::string first, line79;
        std::getline(in, first);
        EXPECT_EQ(first, " APPMSG_CHATSTRING ;0;0\r");
        for (int i = 1; i <= 78; ++i)
            std::getline(in, line79);
        EXPECT_EQ(line79, " _CGXEVT_REFRESHWINDOWS_ ;" + std::to_string(length) + ";1\r");
    }

    // Exactly a million is not above it.
    std::filesystem::remove(TrafficPath());
    ResetTrafficStatistics();
    // Set so that this one send lands on 1000000 exactly, whatever the frame's length.
    total_sent = 1000000 - length;
    On(h, [&] { Send(h.dp, event); });
    EXPECT_EQ(total_sent, 1000000);
    EXPECT_EQ(over100k, 0);
    EXPECT_FALSE(std::filesystem::exists(TrafficPath()));

    // Crossed by a send to one player: given up without the file.
    ResetTrafficStatistics();
    total_sent = 999990;
    On(h, [&] { Send(h.dp, event, true, h.dp->m_Players[1].dpid); });
    EXPECT_EQ(over100k, 1);
    EXPECT_FALSE(std::filesystem::exists(TrafficPath()));
    // over100k is already 1, so a later send to all doesn't make up for the missing file.
    On(h, [&] { Send(h.dp, event); });
    EXPECT_FALSE(std::filesystem::exists(TrafficPath()));
}

TEST_F(SessionTest, ATrafficFileThatCannotBeOpenedIsReportedOnceAndGivenUp)
{
    Machine& h = HostMachine("Host");
    JoinMachine("Anna");
    // remove_all copes with a plain file as well as a folder left there before.
    std::filesystem::remove_all(TrafficPath());
    std::filesystem::create_directories(TrafficPath());  // a folder in its place
    CGXGenericEvent event(78, ALLID);
    total_sent = 999990;
    logLines().clear();
    On(h, [&] { Send(h.dp, event); });
    // The second send shows that the failed opening isn't tried and logged again.
    On(h, [&] { Send(h.dp, event); });
    EXPECT_EQ(over100k, 1);
    int reports = 0;
    for (const std::string& line : logLines())
        if (line.find("traffic.csv") != std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
    // The folder would otherwise block the path for a later test that expects to write the file.
    std::filesystem::remove_all(TrafficPath());
}
