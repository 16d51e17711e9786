// Object identity: the id of every object that can receive an event, the
// three base classes through which objects hold one, the two registries of
// objects created at run time and the counter from which a machine draws new
// ids.
#pragma once

#include <cstdint>

#include "foundation/GXID.h"
#include "foundation/HashTable.h"

class CGXEvent;
class CAIAgent;

// Only ids of these types enter a registry: 7 and everything above 4711.
inline bool IsRegisteredIdType(uint32_t type) { return type == kIdTypeGameEvent || type > 4711; }

// Number ranges of the objects found through arrays.
inline constexpr uint32_t kProvinceIdCount = 2024;
inline constexpr uint32_t kCountrySlotCount = 340;

class CIdentity {
public:
    CIdentity();
    explicit CIdentity(CGXID& id);
    virtual ~CIdentity();

    virtual int Create();
    virtual int Create(unsigned long type, unsigned long number);
    virtual int Create(CGXID& id);
    virtual int Destroy();
    virtual int Update(CGXEvent* event);
    // The computer player's agent this object is, none for any other
    // object: the answer of a cross-cast, for one call where the looked-up
    // ids of plans are asked many times a day.
    virtual CAIAgent* AsComputerAgent() { return nullptr; }

    const CGXID& GetID() const { return m_ID; }
    const CGXID& GetHashKey() const { return m_ID; }

    // An object that no save carries (a unit's own default leader, a
    // siege's garrison and its general) is made afresh by every load; its id
    // stays out of the counters a saved game hands on, else each load and
    // save would raise them by one per such object.
    void KeepOutOfSaves() { m_bOutOfSaves = true; }
    bool IsOutOfSaves() const { return m_bOutOfSaves; }

    // Whole registry.
    static void TotalInit(CGXID& id);
    static void TotalCleanup();
    static CGXID GetRandomID();
    static void GetMaxID(CGXID* ids, int count);
    static CIdentity* GetObjectFromID(const CGXID& id);

    static CHashTable<CGXID, CIdentity>* _pHashTable;
    static bool _bIsInited;
    static CGXID CurrentID;

    static constexpr uint32_t kBuckets = 8191;

protected:
    CGXID m_ID;
    bool m_bOutOfSaves = false;
};

class CGXStaticObject {
public:
    CGXStaticObject();
    explicit CGXStaticObject(StaticID& id);
    virtual ~CGXStaticObject();

    virtual int Create(const StaticID& id);
    virtual int Destroy();
    virtual int Update(CGXEvent* event);

    const StaticID& GetID() const { return m_ID; }

    static CGXStaticObject* GetObjectFromID(const StaticID& id);

protected:
    StaticID m_ID;
};

class CGXDynamicObject {
public:
    CGXDynamicObject();
    explicit CGXDynamicObject(DynamicID& id);
    virtual ~CGXDynamicObject();

    virtual int Create();
    virtual int Create(const DynamicID& id);
    virtual int Destroy();
    virtual int Update(CGXEvent* event);

    const DynamicID& GetID() const { return m_ID; }
    const DynamicID& GetHashKey() const { return m_ID; }

    static DynamicID GetUniqueDynamicID();
    static void GetUniqueDynamicID(DynamicID& id) { id = GetUniqueDynamicID(); }
    static CGXDynamicObject* GetObjectFromID(const DynamicID& id);

    static CHashTable<DynamicID, CGXDynamicObject>* _pHashTable;

    // As CIdentity's: an object no save carries.
    void KeepOutOfSaves() { m_bOutOfSaves = true; }
    bool IsOutOfSaves() const { return m_bOutOfSaves; }

protected:
    DynamicID m_ID;
    bool m_bOutOfSaves = false;
};

// The per-entry steps of CIdentity::GetMaxID; they work on the array and count
// last given to GetMaxID.
void ForEachIdentity(CIdentity* object);
void ForEachDynamic(CGXDynamicObject* object);
