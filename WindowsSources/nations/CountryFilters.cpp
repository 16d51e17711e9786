/*
 * Rewrites or cancels events one at a time, and sends small batches of generic ones. Each filter
 * takes only the event, so its criteria sit in file-level variables that the matching setter must
 * fill beforehand; a later call of the setter replaces them. Payload fields are reached by byte
 * offset according to event type, through helpers that check the record's size. An event is
 * cancelled by giving it the receiver NOID.
 */
#include "nations/CountryFilters.h"

#include <cstring>
#include <initializer_list>

#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"

namespace {

CGXID gRedirectFrom;       // ReDirectEvents
CGXID gRedirect2From;      // ReDirectEvents2
CGXID gRedirect2To;
CGXID gCancelReceiver;     // CancelEvents
int gCancelType = 0;
int32_t gCancelValue = 0;

// The offsets used further down count from here: offset 0 is byte 16 of the record.
constexpr uint32_t kHeader = 16;  // the payload starts after the record's header

// The payload of a waiting event as bytes, and its size.
unsigned char* Payload(CGXEvent* e, uint32_t& size)
{
    // A record of 16 bytes or less yields size 0, so the helpers below refuse every offset even
    // though the pointer may not be null.
    CGXEventData* data = e->GetEventData();
    const uint32_t whole = e->GetDataSize();
    size = data && whole > kHeader ? whole - kHeader : 0;
    return data ? reinterpret_cast<unsigned char*>(data) + kHeader : nullptr;
}

// Field rewrites never read or write past the record.
void Rewrite32(unsigned char* p, uint32_t size, uint32_t offset, int32_t from, int32_t to)
{
    // With a size of 8, offset 4 is the last that fits. memcpy is used because a field at an
    // arbitrary byte offset need not be aligned.
    if (!p || offset + 4 > size)
        return;
    int32_t v;
    std::memcpy(&v, p + offset, 4);
    if (v == from)
        std::memcpy(p + offset, &to, 4);
}

void Rewrite16(unsigned char* p, uint32_t size, uint32_t offset, int32_t from, int32_t to)
{
    if (!p || offset + 2 > size)
        return;
    int16_t v;
    std::memcpy(&v, p + offset, 2);
    // The 16-bit value is widened with its sign for the comparison, so only a from between -32768
    // and 32767 can match.
    if (v == from) {
        const int16_t n = static_cast<int16_t>(to);
        std::memcpy(p + offset, &n, 2);
    }
}

uint16_t Read16(const unsigned char* p, uint32_t size, uint32_t offset)
{
    // A count that lies outside the record reads as 0, so the loops that depend on it do not run.
    if (!p || offset + 2 > size)
        return 0;
    uint16_t v;
    std::memcpy(&v, p + offset, 2);
    return v;
}

bool In(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

bool InRange(int type, int first, int last) { return type >= first && type <= last; }

}  // namespace

void MultipleEvents(int count, CGXID receiver, CGXEvtType type)
{
    // At most ten events go out per call; a count of zero or less sends none.
    if (count > 10)
        count = 10;
    for (int i = 0; i < count; ++i) {
        auto* e = new CGXGenericEvent(type, receiver);
        ProcessGlobalEvent(e);
    }
}

void SetReDirectEventsCountry(const CGXID& from) { gRedirectFrom = from; }

void ReDirectEvents(CGXEvent* event)
{
    if (event->GetReceiver() == gRedirectFrom)
        event->SetReceiver(NOID);
    if (event->GetSender() == gRedirectFrom)
        event->SetReceiver(NOID);
}

void SetReDirectEvents2Countries(const CGXID& from, const CGXID& to)
{
    gRedirect2From = from;
    gRedirect2To = to;
}

void ReDirectEvents2(CGXEvent* event)
{
    // The receiver and the payload are treated independently: ids in the payload are replaced even
    // when the event is addressed to someone else.
    if (event->GetReceiver() == gRedirect2From)
        event->SetReceiver(gRedirect2To);
    const int type = static_cast<int>(event->GetType());
    const auto from = static_cast<int32_t>(gRedirect2From.number);
    const auto to = static_cast<int32_t>(gRedirect2To.number);
    uint32_t size = 0;
    unsigned char* p = Payload(event, size);
    auto at = [&](std::initializer_list<uint32_t> offsets) {
        for (uint32_t o : offsets)
            Rewrite32(p, size, o, from, to);
    };
    // The first matching branch decides, and a type found in none keeps its payload. An offset
    // listed here changes only if it holds the old number, so a field naming another country stays
    // as it is.
    if (In(type, {82, 107, 108, 148, 155, 179, 180, 190, 191, 212, 227, 236, 248, 249, 255, 256, 268, 269, 275, 276,
                  277, 278, 281, 282, 297, 298, 327, 368}) ||
        InRange(type, 288, 292))
        at({0});
    else if (In(type, {205, 237, 238, 239, 257, 258, 259, 326}) || InRange(type, 299, 324))
        at({0, 4});
    else if (In(type, {173, 174, 228, 229}) || InRange(type, 240, 247) || InRange(type, 260, 267))
        at({0, 12});
    else if (InRange(type, 97, 106))
        at({4, 12, 28});
    else if (In(type, {131, 132, 188, 189, 279, 280, 325}))
        at({8});
    else if (In(type, {154, 170, 171, 172, 197, 198, 202, 203}))
        at({12});
    else if (type == 156)
        at({12, 16});
    else if (type == 230)
        at({8, 12});
    else if (type == 231)
        at({56, 60});
    else if (In(type, {232, 233, 235, 251, 271}))
        at({24, 28});
    else if (In(type, {234, 252, 253, 272, 273}))
        at({0, 28, 32});
    else if (In(type, {250, 270})) {
        at({0, 20, 24});
        // The count at 72 is followed by entries of 8 bytes starting at 80, of which the first 4
        // are compared: a count of 3 visits 80, 88 and 96. Entries beyond the record are skipped
        // by Rewrite32.
        const uint16_t count = Read16(p, size, 72);
        for (uint32_t i = 0; i < count; ++i)
            Rewrite32(p, size, 80 + 8 * i, from, to);
    } else if (In(type, {143, 145})) {
        // Here the ids are packed 4 bytes apart: a count of 3 visits 12, 16 and 20.
        const uint16_t count = Read16(p, size, 8);
        for (uint32_t i = 0; i < count; ++i)
            Rewrite32(p, size, 12 + 4 * i, from, to);
    } else if (type == 293)
        at({4});
    else if (In(type, {345, 346, 347}))
        at({16});
    else if (In(type, {362, 363})) {
        Rewrite16(p, size, 10, from, to);
        Rewrite16(p, size, 12, from, to);
    }
}

void SetCancelEventsTarget(const CGXID& receiver, int type, int32_t value)
{
    gCancelReceiver = receiver;
    gCancelType = type;
    gCancelValue = value;
}

void CancelEvents(CGXEvent* event)
{
    if (event->GetReceiver() != gCancelReceiver)
        return;
    const int type = static_cast<int>(event->GetType());
    // The type must equal the target and be in this list as well. The initial target type 0 is not
    // in it, so nothing is cancelled before the setter has run.
    if (type != gCancelType || !In(type, {61, 149, 150, 157, 159, 160, 162, 163, 165, 172, 347}))
        return;
    uint32_t size = 0;
    const unsigned char* p = Payload(event, size);
    if (!p || size < 4)
        return;
    // The first four payload bytes must equal the target value, so other waiting events of the
    // same type and receiver survive.
    int32_t first;
    std::memcpy(&first, p, 4);
    if (first == gCancelValue)
        event->SetReceiver(NOID);
}
