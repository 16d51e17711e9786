/*
 * Gives objects ids made of a type and a number, and finds the objects again by id. CIdentity and
 * CGXDynamicObject each have a hash table; TotalInit makes both, TotalCleanup frees both, and
 * generated numbers for both come from the one counter CurrentID. Provinces, leaders, countries
 * and the server are looked up through SessionHooks instead. The tables do not own the objects, so
 * the destructors take their objects out. An object created before TotalInit holds its id but is
 * in no table.
 */
#include "session/Identity.h"

#include <cstdio>

#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "session/SessionHooks.h"

CHashTable<CGXID, CIdentity>* CIdentity::_pHashTable = nullptr;
bool CIdentity::_bIsInited = false;
CGXID CIdentity::CurrentID = NOID;
CHashTable<DynamicID, CGXDynamicObject>* CGXDynamicObject::_pHashTable = nullptr;

namespace {

// The array and count of the running GetMaxID, for the per-entry steps.
CGXID* gMaxIds = nullptr;
int gMaxCount = 0;

// Slot i of the array stands for type base + i, base being the type in slot 0. With a count of 3,
// type base + 2 goes to slot 2 and base + 3 is ignored. Testing t >= base first keeps the unsigned
// subtraction from wrapping.
void NoteMax(const CGXID& id)
{
    if (!gMaxIds || gMaxCount <= 0)
        return;
    const uint32_t base = gMaxIds[0].type;
    const uint32_t t = id.type;
    if (t >= base && t - base < static_cast<uint32_t>(gMaxCount) && id.number > gMaxIds[t - base].number)
        gMaxIds[t - base].number = id.number;
}

// An id is dead in two ways: NOID, or the destroyed type that CIdentity::Destroy leaves behind.
bool IsLive(const CGXID& id) { return id != NOID && id.type != kIdTypeDestroyed; }

}  // namespace

void ForEachIdentity(CIdentity* object)
{
    if (!object->IsOutOfSaves())
        NoteMax(object->GetID());
}
void ForEachDynamic(CGXDynamicObject* object)
{
    if (!object->IsOutOfSaves())
        NoteMax(object->GetID());
}

// ---------------------------------------------------------------- CIdentity

CIdentity::CIdentity() : m_ID(NOID) {}

CIdentity::CIdentity(CGXID& id) : m_ID(NOID) { CIdentity::Create(id); }

CIdentity::~CIdentity() { CIdentity::Destroy(); }

int CIdentity::Create()
{
    CGXID id = GetRandomID();
    return Create(id);
}

int CIdentity::Create(unsigned long type, unsigned long number)
{
    // Only the low 16 bits of the type count: 0x10005 becomes 5.
    CGXID id(type & 0xFFFF, number);
    return Create(id);
}

int CIdentity::Create(CGXID& id)
{
    if (!IsRegisteredIdType(id.type)) {
        // Provinces, leaders, the client and servers are found without a table.
        m_ID = id;
        return 1;
    }
    // An object already in the table under this id is found here too, so creating it again with
    // its own id also counts as a duplicate.
    if (GetObjectFromID(id)) {
        // Mostly a data file giving two records one id: name where.
        char text[128];
        std::snprintf(text, sizeof text, "Database mismatch error: type = %u, id = %u is given twice",
                      static_cast<unsigned>(id.type), static_cast<unsigned>(id.number));
        CGXParser::FatalWhereReading(text);
    }
    // The old entry has to go while m_ID still names it, because Destroy removes by m_ID.
    if (IsLive(m_ID))
        Destroy();
    m_ID = id;
    if (_pHashTable)
        _pHashTable->Add(this);
    return 1;
}

int CIdentity::Destroy()
{
    if (IsRegisteredIdType(m_ID.type)) {
        if (!_pHashTable || m_ID == NOID || m_ID.type == kIdTypeDestroyed)
            return 0;
        _pHashTable->Remove(m_ID);
    } else if (m_ID.type == kIdTypeLeader) {
        // Leaders are in no hash table; their entry is cleared through the session instead.
        SessionHooks::ClearLeader(m_ID.number);
    }
    // Only the type changes; the number stays readable in the dead id.
    m_ID.type = kIdTypeDestroyed;
    return 1;
}

int CIdentity::Update(CGXEvent*) { return 0; }

// NOID asks for a fresh start: old tables dropped, counter at 0 under the type of the local
// player's slot, so each slot numbers its own type. Another id keeps existing tables and moves the
// counter only if its type matches: after number 500 the next id gets 501.
void CIdentity::TotalInit(CGXID& id)
{
    if (id == NOID) {
        if (_bIsInited)
            TotalCleanup();
        CurrentID = CGXID(kIdTypeFirstDynamic + SessionHooks::GetLocalPlayerSlot(), 0);
    }
    if (!_pHashTable) {
        _pHashTable = new CHashTable<CGXID, CIdentity>(kBuckets);
        CGXDynamicObject::_pHashTable = new CHashTable<DynamicID, CGXDynamicObject>(kBuckets);
        _bIsInited = true;
    }
    if (CurrentID.type == id.type)
        CurrentID.number = id.number;
}

// Registered objects that outlive the tables are no problem for Destroy, which returns 0 when the
// table is null.
void CIdentity::TotalCleanup()
{
    delete _pHashTable;  // frees every entry and the buckets; the objects stay
    _pHashTable = nullptr;
    delete CGXDynamicObject::_pHashTable;
    CGXDynamicObject::_pHashTable = nullptr;
    _bIsInited = false;
    CurrentID = NOID;
}

// Counts up, despite the name. The step comes before the return, so the first number after a fresh
// start is 1.
CGXID CIdentity::GetRandomID()
{
    CurrentID.number += 1;
    return CurrentID;
}

// Reports through ids[i] the highest number in use for the type of player slot i. Both tables are
// walked because they share the counter: numbers 3 and 9 in one and 4 in the other give 9. A slot
// without objects, or a call without tables, leaves 0.
void CIdentity::GetMaxID(CGXID* ids, int count)
{
    gMaxIds = ids;
    gMaxCount = count;
    for (int i = 0; i < count; ++i)
        ids[i] = CGXID(kIdTypeFirstDynamic + i, 0);
    if (!_pHashTable || !CGXDynamicObject::_pHashTable)
        return;
    for (uint32_t b = 0; b < _pHashTable->GetBucketCount(); ++b)
        for (auto* e = _pHashTable->GetBucket(b); e; e = e->next)
            ForEachIdentity(e->object);
    for (uint32_t b = 0; b < CGXDynamicObject::_pHashTable->GetBucketCount(); ++b)
        for (auto* e = CGXDynamicObject::_pHashTable->GetBucket(b); e; e = e->next)
            ForEachDynamic(e->object);
}

CIdentity* CIdentity::GetObjectFromID(const CGXID& id)
{
    if (IsRegisteredIdType(id.type))
        return _pHashTable ? _pHashTable->Find(id) : nullptr;
    if (id.type == kIdTypeProvince)
        return id.number < kProvinceIdCount ? SessionHooks::FindProvince(id.number) : nullptr;
    if (id.type == kIdTypeLeader)
        return SessionHooks::FindLeader(id.number);
    return nullptr;
}

// --------------------------------------------------------- CGXStaticObject

CGXStaticObject::CGXStaticObject() : m_ID(NOID) {}

CGXStaticObject::CGXStaticObject(StaticID& id) : m_ID(NOID) { m_ID = id; }

CGXStaticObject::~CGXStaticObject()
{
    if (m_ID.type == kIdTypeLeader)
        SessionHooks::ClearLeader(m_ID.number);
    m_ID = NOID;
}

// Takes the id as it is, with no table and no duplicate check, unlike the dynamic objects.
int CGXStaticObject::Create(const StaticID& id)
{
    m_ID = id;
    return 1;
}

int CGXStaticObject::Destroy()
{
    if (m_ID.type == kIdTypeLeader)
        SessionHooks::ClearLeader(m_ID.number);
    m_ID = NOID;
    return 1;
}

int CGXStaticObject::Update(CGXEvent*) { return 0; }

CGXStaticObject* CGXStaticObject::GetObjectFromID(const StaticID& id)
{
    if (id.type == kIdTypeServer)
        return SessionHooks::FindServer();
    if (id.type == kIdTypeCountry)
        return id.number < kCountrySlotCount ? SessionHooks::FindCountry(id.number) : nullptr;
    return nullptr;
}

// -------------------------------------------------------- CGXDynamicObject

CGXDynamicObject::CGXDynamicObject() : m_ID(NOID) {}

CGXDynamicObject::CGXDynamicObject(DynamicID& id) : m_ID(NOID) { CGXDynamicObject::Create(id); }

CGXDynamicObject::~CGXDynamicObject() { CGXDynamicObject::Destroy(); }

int CGXDynamicObject::Create()
{
    DynamicID id = GetUniqueDynamicID();
    return Create(id);
}

int CGXDynamicObject::Create(const DynamicID& id)
{
    if (_pHashTable && _pHashTable->Find(id)) {
        char text[128];
        std::snprintf(text, sizeof text, "Database Mismatch (type = %d / id %d ) already used!",
                      static_cast<int>(id.type), static_cast<int>(id.number));
        CGXParser::FatalWhereReading(text);
    }
    // As in CIdentity, the old id leaves the table before m_ID is overwritten.
    if (IsLive(m_ID))
        Destroy();
    m_ID = id;
    // Without a table (no session initialised) the object holds its id but
    // cannot be found; it never is before TotalInit in a running game.
    if (_pHashTable)
        _pHashTable->Add(this);
    return 1;
}

int CGXDynamicObject::Destroy()
{
    if (!_pHashTable || m_ID == NOID || m_ID.type == kIdTypeDestroyed)
        return 0;
    _pHashTable->Remove(m_ID);
    // NOID makes a second Destroy, such as the one from the destructor, return 0 without touching
    // the table.
    m_ID = NOID;
    return 1;
}

int CGXDynamicObject::Update(CGXEvent*) { return 0; }

// Sharing the counter keeps a generated dynamic id from matching one generated for a CIdentity in
// the same session.
DynamicID CGXDynamicObject::GetUniqueDynamicID() { return CIdentity::GetRandomID(); }

CGXDynamicObject* CGXDynamicObject::GetObjectFromID(const DynamicID& id)
{
    return _pHashTable ? _pHashTable->Find(id) : nullptr;
}
