// Lobby identities: every object that sends or receives lobby remote calls
// carries a (kind, number) id and is registered under it in one registry for
// the whole process, so an incoming call reaches the object it names. These
// ids are separate from the game's object ids.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/HashTable.h"
#include "multiplayer/LobbyThreads.h"

namespace Lobby {

struct QNCID {
    uint32_t kind = 0;
    uint32_t number = 0;

    static const QNCID QNNOID;

    bool operator==(const QNCID& other) const { return kind == other.kind && number == other.number; }
    bool operator!=(const QNCID& other) const { return !(*this == other); }
    unsigned long GetHashValue(unsigned long buckets) const { return HashIdPair(kind, number, buckets); }
};

// Well-known ids.
constexpr uint32_t kClientLobbyKind = 3333;
constexpr uint32_t kClientLobbyNumber = 666;
constexpr uint32_t kSessionKind = 3334;

class CQNIdentity {
public:
    static constexpr uint32_t kBuckets = 8191;
    using Registry = CHashTable<QNCID, CQNIdentity>;

    CQNIdentity() = default;
    CQNIdentity(const CQNIdentity&) = delete;
    CQNIdentity& operator=(const CQNIdentity&) = delete;
    virtual ~CQNIdentity();

    // Sets the id counter to start and gives the process a new, empty
    // registry (the one it replaces is freed; its objects are no longer found).
    static void TotalInit(QNCID start);
    static void TotalCleanup();
    // A fresh id: the counter's number plus one, drawn in one indivisible step.
    static QNCID GetUniqueID();
    static void UpdateCurrentID(QNCID& id);
    static CQNIdentity* GetObjectFromID(const QNCID& id);
    // The registry's entry count (0 without a registry).
    static int32_t RegisteredCount();
    // The bucket an id lives in.
    static uint32_t BucketOf(const QNCID& id) { return uint32_t(id.GetHashValue(kBuckets) % kBuckets); }

    virtual int Create();
    virtual int Create(unsigned int kind, unsigned int number);
    virtual int Create(QNCID id);
    virtual int Destroy();

    bool IsCreated() const { return getID() != QNCID::QNNOID; }
    QNCID getID() const;
    const QNCID& GetHashKey() const { return _id; }  // read under the registry's mutex only

private:
    int DestroyOwn();
    static void RaiseCounter(const QNCID& id);

    // Written under the registry's mutex; other threads read it through
    // getID(), which takes the mutex too.
    QNCID _id;

    static Registry* _pHashTable;
    static Mutex _mutex;
    static std::atomic<uint64_t> _CurrentID;  // kind in the high half, number in the low
};

}  // namespace Lobby
