/*
 * Gives objects ids made of a kind and a number and finds them again by id. Create sets an
 * object's id and lists it in a shared registry; Destroy and the destructor take it out. The
 * registry pointer and each object's id are guarded by one mutex, while the id counter is a single
 * atomic value changed without it.
 */
#include "multiplayer/QNIdentity.h"

namespace Lobby {

const QNCID QNCID::QNNOID{0, 0};

CQNIdentity::Registry* CQNIdentity::_pHashTable = nullptr;
Mutex CQNIdentity::_mutex("CQNIdentity Mutex");
std::atomic<uint64_t> CQNIdentity::_CurrentID{0};

namespace {
// The kind fills the high half: kind 2, number 5 becomes 0x0000000200000005.
uint64_t pack(const QNCID& id) { return (uint64_t(id.kind) << 32) | id.number; }
}  // namespace

CQNIdentity::~CQNIdentity() { DestroyOwn(); }

void CQNIdentity::TotalInit(QNCID start) {
    // The start id itself is not handed out: from number 100, the first id issued is 101.
    _CurrentID.store(pack(start));
    Registry* fresh = new Registry(kBuckets);
    Registry* old;
    {
        MutexHolder hold(_mutex);
        old = _pHashTable;
        _pHashTable = fresh;
    }
    delete old;  // frees its chain nodes only; the objects are not owned
}

void CQNIdentity::TotalCleanup() {
    Registry* old;
    {
        MutexHolder hold(_mutex);
        old = _pHashTable;
        _pHashTable = nullptr;
    }
    delete old;
}

QNCID CQNIdentity::GetUniqueID() {
    uint64_t current = _CurrentID.load();
    uint64_t next;
    do {
        // Only the low half counts up, so a number of 0xFFFFFFFF wraps to 0 without spilling into
        // the kind. A failed exchange reloads current and the loop tries again.
        next = (current & 0xFFFFFFFF00000000ull) | uint32_t(uint32_t(current) + 1);
    } while (!_CurrentID.compare_exchange_weak(current, next));
    return QNCID{uint32_t(next >> 32), uint32_t(next)};
}

void CQNIdentity::RaiseCounter(const QNCID& id) {
    uint64_t current = _CurrentID.load();
    // With the counter at kind 1, number 100, id 1/150 raises it and the next issued is 151; 1/90
    // and 2/500 leave it alone.
    while (uint32_t(current >> 32) == id.kind && id.number > uint32_t(current)) {
        if (_CurrentID.compare_exchange_weak(current, pack(id))) break;
    }
}

void CQNIdentity::UpdateCurrentID(QNCID& id) { RaiseCounter(id); }

CQNIdentity* CQNIdentity::GetObjectFromID(const QNCID& id) {
    // The lock covers the lookup only; the caller must see to it that the object lives while the
    // pointer is used.
    MutexHolder hold(_mutex);
    return _pHashTable ? _pHashTable->Find(id) : nullptr;
}

int32_t CQNIdentity::RegisteredCount() {
    MutexHolder hold(_mutex);
    return _pHashTable ? _pHashTable->GetCount() : 0;
}

QNCID CQNIdentity::getID() const {
    MutexHolder hold(_mutex);
    return _id;
}

int CQNIdentity::Create() { return Create(GetUniqueID()); }

int CQNIdentity::Create(unsigned int kind, unsigned int number) { return Create(QNCID{kind, number}); }

int CQNIdentity::Create(QNCID id) {
    // Done before taking the mutex, which Destroy locks itself and which is not recursive.
    if (IsCreated()) Destroy();  // one id at a time
    {
        MutexHolder hold(_mutex);
        _id = id;
        // Without a registry (TotalInit not yet run) the object keeps its id
        // but nobody finds it.
        if (_pHashTable) _pHashTable->Add(this);
    }
    // Keeps GetUniqueID from later issuing a number that was chosen explicitly.
    RaiseCounter(id);
    return 1;
}

int CQNIdentity::Destroy() { return DestroyOwn(); }

int CQNIdentity::DestroyOwn() {
    MutexHolder hold(_mutex);
    int removed = 0;
    if (_pHashTable) {
        const int32_t before = _pHashTable->GetCount();
        _pHashTable->RemoveObject(this);
        // The change in count tells whether the object was listed; a repeated call answers 0.
        removed = _pHashTable->GetCount() < before ? 1 : 0;
    }
    _id = QNCID::QNNOID;
    return removed;
}

}  // namespace Lobby
