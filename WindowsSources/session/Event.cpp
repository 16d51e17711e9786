/*
 * Turns event types and raw bytes into text, and builds the network copy of an event's record,
 * either from a local event or from a received block. Both ConvertFrom overloads allocate a fresh
 * frame and pass it to SetBuffer, which frees the previous one and points m_pData inside the new
 * one, so the base class accessors read the copied record.
 */
#include "session/Event.h"

#include <cstdio>

#include "Elements/Logging.h"

HX_FILE_LOGGER(gLog);

namespace {

const char* const kTypeNames[CGXEVT_TYPE_COUNT] = {
#include "session/EventNames.inc"
};

char gUnknownName[32];

}  // namespace

const char* CGXEvent::GetName(int type)
{
    // The null test lets a number that is in range but has no table entry fall through to the
    // numbered text.
    if (type >= 0 && type < CGXEVT_TYPE_COUNT && kTypeNames[type])
        return kTypeNames[type];
    std::snprintf(gUnknownName, sizeof gUnknownName, "Uknown event %d", type);
    return gUnknownName;
}

void CGXEvent::BinToStr(char* out, const char* in, int n)
{
    static const char kHex[] = "0123456789ABCDEF";
    int o = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        out[o++] = kHex[b >> 4];
        out[o++] = kHex[b & 15];
    }
    out[o] = '\0';
}

void CGXEvent::StrToBin(char* out, const char* in)
{
    auto value = [](char c) -> int { return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : c - '0'; };
    // Pairs only: a lone last digit has no partner and writes nothing.
    for (; in[0] && in[1]; in += 2)
        *out++ = static_cast<char>((value(in[0]) << 4) + value(in[1]));
}

// ---------------------------------------------------------------- CGXNetEvent

CGXNetEvent::~CGXNetEvent()
{
    delete[] reinterpret_cast<unsigned char*>(m_pBuffer);
    m_pBuffer = nullptr;
    m_pData = nullptr;
}

uint32_t CGXNetEvent::GetDataSize()
{
    if (!m_pBuffer)
        return 0;
    return static_cast<uint16_t>(m_pBuffer->size - 2);
}

void CGXNetEvent::SetBuffer(unsigned char* bytes)
{
    // The old frame goes first, so bytes must be a new unsigned char array that this event takes
    // over; record pointers fetched earlier dangle afterwards.
    delete[] reinterpret_cast<unsigned char*>(m_pBuffer);
    m_pBuffer = reinterpret_cast<CGXNetEventData*>(bytes);
    m_pData = reinterpret_cast<CGXEventData*>(bytes + 4);
}

int CGXNetEvent::ConvertFrom(CGXEvent* e)
{
    const uint32_t n = e->GetDataSize();
    if (n + 2 > 0xFFFF) {
        gLog.error("event %u: record of %u bytes does not fit a network frame; not sent", e->GetType(), n);
        return 0;
    }
    // ((n + 5) rounded down to a multiple of 4) + 4: always at least n + 6.
    const size_t bytes = ((static_cast<size_t>(n) + 5) & ~static_cast<size_t>(3)) + 4;
    // A bare 16-byte header gives ((16 + 5) & ~3) + 4 = 24 bytes; zeroing covers the two padding
    // bytes and the tail, which the copies below leave alone.
    auto* p = new unsigned char[bytes]();
    const uint16_t size = static_cast<uint16_t>(n + 2);
    std::memcpy(p, &size, sizeof size);
    if (e->GetEventData() && n)
        std::memcpy(p + 4, e->GetEventData(), n);
    SetBuffer(p);
    return 1;
}

int CGXNetEvent::ConvertFrom(CGXNetEventData* block)
{
    const uint32_t size = block->size;
    // Without a whole header there is no type and no receiver to act on, and
    // size - 2 would wrap.
    if (size < sizeof(CGXEventData) + 2) {
        gLog.error("received event block of size %u is shorter than an event header; dropped", size);
        return 0;
    }
    // Size 18 means a 16-byte record and a 20-byte copy, so block must have size + 2 readable
    // bytes.
    const size_t bytes = 4 + (size - 2);
    auto* p = new unsigned char[bytes];
    std::memcpy(p, block, bytes);
    SetBuffer(p);
    return 1;
}
