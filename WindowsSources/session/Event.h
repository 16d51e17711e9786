// The event object. Every change of game state, every input and every network
// message inside the game is a CGXEvent that owns one data record (a header
// of type, date and receiver, then a payload by type). Concrete event classes
// are instances of CGXEventTemplate over their record (session/EventClasses.h);
// CGXNetEvent is the network copy of an event's record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/SizePool.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/Identity.h"

class CGXNetEvent;

class CGXEvent {
public:
    CGXEvent() : m_pData(nullptr), m_bNetwork(0), m_bLocal(1) {}
    CGXEvent(const CGXEvent&) = delete;
    CGXEvent& operator=(const CGXEvent&) = delete;
    // Frees nothing: the classes that allocate the record free it.
    virtual ~CGXEvent() {}
    // Events are made and dropped by the hundred thousand a game year.
    static void* operator new(std::size_t size) { return sizepool::New(size); }
    static void operator delete(void* block, std::size_t size) noexcept { sizepool::Delete(block, size); }

    // Size of the whole record in bytes, header included: 16 for the bare header.
    virtual uint32_t GetDataSize() { return sizeof(CGXEventData); }
    // No event class answers another type than its record's: final, so that
    // the receivers' type switches read the record without a call.
    virtual uint32_t GetType() final { return m_pData ? m_pData->type : 0; }
    // The party the event comes from; NOID unless a class says otherwise.
    virtual CGXID GetSender() { return NOID; }
    // Second half of the double dispatch: hand this event to the object's own
    // Update and answer its result (0 not taken, 3 consumed).
    virtual int UpdateObject(CIdentity* object) { return object->Update(this); }
    virtual int UpdateObject(CGXStaticObject* object) { return object->Update(this); }
    virtual int UpdateObject(CGXDynamicObject* object) { return object->Update(this); }
    // Delivers the event on this machine (event routing).
    virtual int Process();

    CGXEventData* GetEventData() const { return m_pData; }
    CGXID GetReceiver() const { return m_pData ? m_pData->receiver : NOID; }
    void SetReceiver(const CGXID& id) { m_pData->receiver = id; }
    CDate GetDate() const { return m_pData ? m_pData->date : CDate(); }
    void SetDate(const CDate& date) { m_pData->date = date; }

    int GetNetworkFlag() const { return m_bNetwork; }
    int GetLocalFlag() const { return m_bLocal; }
    void SetFlags(int network, int local)
    {
        m_bNetwork = network ? 1 : 0;
        m_bLocal = local ? 1 : 0;
    }

    // Name of a type number for the logs: the constant name, or
    // "Uknown event %d" formatted into one static buffer that the next such
    // call overwrites.
    static const char* GetName(int type);
    const char* GetName() { return GetName(static_cast<int>(GetType())); }

    // n bytes of in as 2n uppercase hex digits and a NUL (empty for n < 1).
    static void BinToStr(char* out, const char* in, int n);
    // Pairs of hex digits (uppercase A-F) back to bytes; no terminator written.
    static void StrToBin(char* out, const char* in);

protected:
    CGXEventData* m_pData;  // owned by the event
    int32_t m_bNetwork;     // send a copy to the other machines when processed
    int32_t m_bLocal;       // deliver on this machine when processed
};

// Records whose size depends on their count (see GXVariableLayout).
template <class T>
concept GXVariableRecord = requires { T::kVariable; };
template <class T>
concept GXRecordWithText = requires { T::kText; };

namespace EventRecords {

inline uint16_t ReadU16(const unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// True when n received bytes form a sound record of type T: exactly the
// fixed size, or for a variable-size record exactly the size its count gives
// with every item inside the n bytes (and a closing NUL for a text).
template <class T>
bool IsWellFormed(const void* record, uint32_t n)
{
    const auto* bytes = static_cast<const unsigned char*>(record);
    if constexpr (GXVariableRecord<T>) {
        constexpr GXVariableLayout v = T::kVariable;
        if (n < static_cast<uint32_t>(v.countOffset) + 2)
            return false;
        const uint32_t count = ReadU16(bytes + v.countOffset);
        const uint64_t end = static_cast<uint64_t>(v.itemsOffset) + static_cast<uint64_t>(v.itemSize) * count;
        if (end > n || n != v.DataSize(count) || n < sizeof(T))
            return false;
        if (v.nulTerminated && (count == 0 || bytes[v.itemsOffset + count - 1] != 0))
            return false;
        return true;
    } else {
        (void)bytes;
        return n == sizeof(T);
    }
}

}  // namespace EventRecords

template <class T>
class CGXEventTemplate : public CGXEvent {
public:
    using Data = T;

    // A new event: one zeroed record with the type and receiver set and the
    // zero date; network flag 0, local flag 1. A variable-size record gets no
    // items, allocated as a byte array of its computed size plus 2 (a bare
    // record would be smaller than the size it answers).
    CGXEventTemplate(int type, const CGXID& receiver) : m_bArray(GXVariableRecord<T> ? 1 : 0)
    {
        if constexpr (GXVariableRecord<T>)
            m_pData = AllocateItems(0);
        else
            m_pData = ::new (sizepool::New(sizeof(T))) T();
        m_pData->type = static_cast<uint16_t>(type);
        m_pData->receiver = receiver;
    }

    // A new variable-size event with room for `count` items, allocated as a
    // zeroed byte array of its computed size plus 2.
    CGXEventTemplate(int type, const CGXID& receiver, uint32_t count)
        requires GXVariableRecord<T>
        : m_bArray(1)
    {
        m_pData = AllocateItems(count);
        m_pData->type = static_cast<uint16_t>(type);
        m_pData->receiver = receiver;
    }

    // Rebuilt from a received network event: a byte array holding a copy of
    // the received record; processed on this machine only and never sent on.
    explicit CGXEventTemplate(CGXNetEvent* net);

    ~CGXEventTemplate() override
    {
        if (m_bArray) {
            delete[] reinterpret_cast<unsigned char*>(m_pData);
        } else if (m_pData) {
            // A fixed record comes from the size pool with its event.
            std::destroy_at(static_cast<T*>(m_pData));
            sizepool::Delete(m_pData, sizeof(T));
        }
        m_pData = nullptr;
    }

    uint32_t GetDataSize() override
    {
        if constexpr (GXVariableRecord<T>) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(m_pData);
            return T::kVariable.DataSize(EventRecords::ReadU16(bytes + T::kVariable.countOffset));
        } else {
            return sizeof(T);
        }
    }

    T* GetData() const { return static_cast<T*>(m_pData); }
    int IsArray() const { return m_bArray; }

protected:
    int32_t m_bArray;  // 1: the record is a byte array (variable size or received)

private:
    // A zeroed variable-size record with its count set: the items, never less
    // than the record type and its computed size, plus 2 bytes.
    static CGXEventData* AllocateItems(uint32_t count)
        requires GXVariableRecord<T>
    {
        constexpr GXVariableLayout v = T::kVariable;
        // The record's size must fit its 16-bit size field (and the frame's,
        // which adds 2): longer lists are cut.
        count = std::min(count, v.MaxCount());
        const size_t bytes =
            std::max<size_t>(static_cast<size_t>(v.itemsOffset) + static_cast<size_t>(v.itemSize) * count,
                             sizeof(T)) + 2;
        auto* p = new unsigned char[std::max<size_t>(bytes, v.DataSize(count) + 2)]();
        const uint16_t c = static_cast<uint16_t>(count);
        std::memcpy(p + v.countOffset, &c, sizeof c);
        return reinterpret_cast<CGXEventData*>(p);
    }
};

// The network copy of an event: a block of a 16-bit size (the record's size
// plus 2), 2 bytes of padding and the copied record.
struct CGXNetEventData {
    uint16_t size;
    uint16_t pad;
    unsigned char data[4];  // size - 2 bytes of record follow from here
};

class CGXNetEvent : public CGXEvent {
public:
    CGXNetEvent() : m_pBuffer(nullptr) {}
    ~CGXNetEvent() override;

    // The size field less 2, cut to 16 bits (0 without a buffer).
    uint32_t GetDataSize() override;
    // Hands the copy to the network layer while a session is open; answers 0.
    int Process() override;

    // Copies the record of e (GetDataSize bytes). Answers 1; 0 when the
    // record is too large for the 16-bit size field.
    int ConvertFrom(CGXEvent* e);
    // Takes a received block: copies its size field, padding and record.
    // Answers 1; 0 (logged) when the block is too short to hold a header.
    int ConvertFrom(CGXNetEventData* block);

    CGXNetEventData* GetBuffer() const { return m_pBuffer; }

private:
    void SetBuffer(unsigned char* bytes);

    CGXNetEventData* m_pBuffer;  // owned, freed as an array
};

template <class T>
CGXEventTemplate<T>::CGXEventTemplate(CGXNetEvent* net) : m_bArray(1)
{
    const uint32_t n = net->GetDataSize();
    // Never smaller than the record type, so every fixed field can be read,
    // and 2 bytes beyond the received size as for every variable record.
    const size_t bytes = std::max<size_t>(n, sizeof(T)) + 2;
    auto* p = new unsigned char[bytes]();
    if (net->GetEventData() && n)
        std::memcpy(p, net->GetEventData(), n);
    m_pData = reinterpret_cast<CGXEventData*>(p);
    m_bNetwork = 0;
    m_bLocal = 1;
    if constexpr (GXVariableRecord<T>) {
        // A record whose count does not fit its size keeps no items, so no
        // reader and no size computation goes past the copy.
        if (!EventRecords::IsWellFormed<T>(p, n)) {
            std::memset(p + T::kVariable.countOffset, 0, 2);
            if (T::kVariable.nulTerminated)
                p[T::kVariable.itemsOffset] = 0;
        }
    }
    if constexpr (GXRecordWithText<T>)
        p[T::kText.offset + T::kText.size - 1] = 0;
}
