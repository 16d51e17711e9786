// The host's authority over leaders and monarchs: the table of historical
// leaders and monarchs by id number, their arrival, accession and death, the
// random leaders and monarchs and the names they get.
#pragma once

#include <cstdint>

#include "session/Identity.h"
#include "military/Leader.h"

class CGXCountry;
class CGXEvent;
class CGXHistoricalMonarch;

// A list of owned names, at most `capacity` of them.
class CGXNameBase {
public:
    explicit CGXNameBase(int capacity = 256);
    ~CGXNameBase();
    CGXNameBase(const CGXNameBase&) = delete;
    CGXNameBase& operator=(const CGXNameBase&) = delete;
    // Appends a copy; a full list drops it (false).
    bool Add(const char* name);
    void Clear();
    const char* Get(int i) const;

    char** items;
    int32_t count = 0;
    int32_t capacity;
    int32_t spare = 0;
};

// One city name of a name list: the name (its own heap copy) and where it
// may be used (a province id or a region number; unused for a name usable
// anywhere).
class CGXCityName {
public:
    CGXCityName(const char* name, int32_t location);
    ~CGXCityName();
    CGXCityName(const CGXCityName&) = delete;
    CGXCityName& operator=(const CGXCityName&) = delete;
    const char* GetName() const { return name ? name : ""; }
    int32_t GetLocation() const { return location; }

    char* name;
    int32_t location;
};

// A list of owned city names, at most `capacity` of them, in the order they
// were added.
class CGXCityNameBase {
public:
    static constexpr int kCapacity = 256;

    explicit CGXCityNameBase(int capacity = kCapacity);
    ~CGXCityNameBase();
    CGXCityNameBase(const CGXCityNameBase&) = delete;
    CGXCityNameBase& operator=(const CGXCityNameBase&) = delete;
    // Appends a copy; a full list drops it (false).
    bool Append(const char* name, int32_t location);
    void Clear();
    int GetCount() const { return count; }
    // The name at i; an index outside the list answers the first entry.
    const CGXCityName& operator[](int i) const;

    CGXCityName** items;
    int32_t count = 0;
    int32_t capacity;
    int32_t spare = 0;
};

class CGXLeaderServer : public CIdentity {
public:
    static constexpr uint32_t kTableSize = 200000;

    CGXLeaderServer();
    ~CGXLeaderServer() override;
    CGXLeaderServer(const CGXLeaderServer&) = delete;
    CGXLeaderServer& operator=(const CGXLeaderServer&) = delete;

    int Update(CGXEvent* event) override;

    int AddLeader(CGXHistoricalLeader* leader);
    void AddMonarch(CGXHistoricalMonarch* monarch);
    void ActivateLeader(CGXLeader* leader, const CGXID& unit);
    CGXLeader* CreateRandomLeader(CGXCountryID country, const CGXID& unit, int kind);
    // A random leader under the given id whose name is the name list's
    // entry at `nameSeed` (not 0) rather than the one drawn (the draw is
    // still made): a leader that can be made again with the same id and
    // name from what a saved game keeps. None when the id is taken.
    CGXLeader* CreateRandomLeader(CGXCountryID country, const CGXID& unit, int kind, const CGXID& id, int nameSeed);
    void CreateRandomMonarch(CGXCountry* country);
    CGXID GetUnit(CGXLeader* leader);
    int GetFinalLocation(CGXLeader* leader, int province);
    void handleArrive(const CGXID& leader);
    void handleRequestNew(CGXCountryID country, const CGXID& unit, int kind);
    void handleRequestReplacement(CGXCountryID country, const CGXID& unit, const CGXID& leader);
    void handleRequestNewMonarch(CGXCountryID country, const CGXID& monarch);

    // The table slot of an id number (null when free or out of range).
    CIdentity* GetSlot(uint32_t number) const { return number < kTableSize ? m_pTable[number] : nullptr; }
    void ClearSlot(uint32_t number)
    {
        if (number < kTableSize)
            m_pTable[number] = nullptr;
    }

    static void ParseRandomLeaderNames();
    static void DeleteRandomLeaderNames() {}
    // The names belong to the list.
    static const char* GetRandomLeaderName(CGXCountryID country, int seed);
    static CGXNameBase _NameBase[340];

    // The server of the running game (the global state's), or null.
    static CGXLeaderServer* Get();

private:
    CIdentity** m_pTable;
};

// Who may send an event to this machine: the rows of the host's authority
// table that the leader server needs. A row names an event type and the
// rule for a copy that arrives from another machine.
enum class GXSenderRule : int32_t {
    HostQueueOnly,  // only ever scheduled or processed on the host itself: a received copy is dropped
};
struct GXSenderRow {
    uint32_t type;
    GXSenderRule rule;
};
// Events 179, 180, 182 and 188 of the leader server.
extern const GXSenderRow kLeaderServerSenderRows[4];

// Installs the leader server's table lookups (ids of type 6), adds the rows
// above to the host's sender gate (nations/SenderGate.h) and installs the gate. Called when the world's stand-ins are installed.
void InstallLeaderServerHooks();
