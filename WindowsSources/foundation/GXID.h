// The object id as events, scenarios and saved games carry it: a 16-bit type
// saying what the number names and a 32-bit number, with the id types of a
// meaning of their own and the well-known ids. The registries that find an
// object by its id belong to the session (session/Identity.h).
#pragma once

#include <cstdint>

#include "foundation/HashTable.h"

class CGXParser;
class CLScript;

// An object id: a 16-bit type saying what the number names, and a 32-bit
// number. Laid out as in every event record: type, 2 bytes padding, number.
struct CGXID {
    uint16_t type;
    uint32_t number;

    constexpr CGXID() : type(0), number(0) {}
    constexpr CGXID(unsigned long t, unsigned long n)
        : type(static_cast<uint16_t>(t)), number(static_cast<uint32_t>(n))
    {
    }

    constexpr bool operator==(const CGXID& o) const { return type == o.type && number == o.number; }
    constexpr bool operator!=(const CGXID& o) const { return !(*this == o); }

    // ((type << 16) + number) modulo the bucket count, unsigned 32-bit.
    unsigned long GetHashValue(unsigned long buckets) const { return HashIdPair(type, number, buckets); }

    // The id block { type = T id = N } of scenarios and saved games.
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    void SetScript(CLScript*) {}
};

static_assert(sizeof(CGXID) == 8, "an id is 8 bytes in every record");

using StaticID = CGXID;

struct DynamicID : CGXID {
    constexpr DynamicID() = default;
    constexpr DynamicID(const CGXID& id) : CGXID(id) {}
    constexpr DynamicID(unsigned long t, unsigned long n) : CGXID(t, n) {}
};

// Id types with a meaning of their own.
enum : uint16_t {
    kIdTypeNobody = 0,
    kIdTypeFrontEnd = 1,
    kIdTypeServer = 2,
    kIdTypeCountry = 3,
    kIdTypeProvince = 4,
    kIdTypeLeader = 6,
    kIdTypeGameEvent = 7,
    kIdTypeClient = 8,
    kIdTypeFirstDynamic = 4712,  // 4712 + player slot: run-time objects
    kIdTypeDestroyed = 0xFFFE,
    kIdTypeEverybody = 0xFFFF,
};

// The well-known ids, the same on every machine.
inline constexpr CGXID NOID{0, 0};
inline constexpr CGXID ALLID{0xFFFF, 0xFFFFFFFFul};
inline constexpr CGXID ALLFRONTENDS{1, 0xFFFFFFFFul};
inline constexpr CGXID ALLCOUNTRIES{3, 0xFFFFFFFFul};
inline constexpr CGXID ALLSERVER{2, 0xFFFFFFFFul};
inline constexpr CGXID ALLCOMBATS{2, 2};
inline constexpr CGXID BASIC_CLIENT{8, 1};
inline constexpr CGXID BASIC_SERVER{2, 1};
inline constexpr CGXID COMBAT_SERVER{2, 2};
inline constexpr CGXID UNIT_SERVER{2, 3};
inline constexpr CGXID COT_SERVER{2, 4};
inline constexpr CGXID LEADER_SERVER{2, 5};
inline constexpr CGXID INVESTMENT_SERVER{2, 6};
inline constexpr CGXID EVENT_SERVER{2, 7};
inline constexpr CGXID NATIVE_SERVER{2, 8};
inline constexpr CGXID DIPLOMACY_SERVER{2, 9};
