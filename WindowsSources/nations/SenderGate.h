// The host's one gate over the events that clients send. Every received event
// is judged here (installed as the routing's sender check): an event that acts
// for a country must come from the player of that country, and its values must
// be of the kinds the receiver understands. Subsystems add the rows of their
// events through RegisterRow; there is no second check. What has no row is
// refused.
#pragma once

#include <cstdint>

#include "foundation/GXID.h"

class CGXEvent;

// Where the country that acts in an event stands.
enum class GXActor : int32_t {
    HostOnly,     // never accepted from another machine (outcomes, create orders, server answers)
    Receiver,     // the receiver {3, slot}
    PayloadSlot,  // a 32-bit slot number at a payload offset
    PayloadSlot16,  // a 16-bit slot number at a payload offset
    EitherSlot,   // a 32-bit slot number at actorOffset or at altActorOffset
    Sender,       // the sender's own country; the row's extra test says what it may do
    // The session's own events, valid without a country (the front end has
    // none): a 32-bit payload word must be the sender's own player slot, or
    // the sender's own DirectPlay id.
    OwnPlayerSlot,
    OwnPlayerId,
};

// What a payload value must be.
enum class GXValueKind : int32_t {
    None,
    Slot,          // 32-bit slot 0..339
    ExistingSlot,  // 32-bit slot 1..339 that holds a country
    Province,      // 32-bit province 1..2019
    NewId,         // 8-byte id that is not registered yet
    Finite,        // 32-bit float that is finite
    Zero,          // 32-bit value that must be 0
    Range,         // signed 32-bit value in [low, high]
};

struct GXValueCheck {
    int32_t offset = -1;  // payload offset (from byte 16 of the record); -1 ends the list
    GXValueKind kind = GXValueKind::None;
    int32_t low = 0;
    int32_t high = 0;
};

struct GXGateRow {
    static constexpr int kMaxChecks = 6;
    uint32_t type = 0;
    GXActor actor = GXActor::HostOnly;
    int32_t actorOffset = 0;  // for PayloadSlot
    GXValueCheck checks[kMaxChecks] = {};
    // A further test of the row's own (the acting country given), asked last.
    bool (*extra)(CGXEvent* event, int32_t actor) = nullptr;
    int32_t altActorOffset = -1;  // for EitherSlot
};

class CGXSenderGate {
public:
    // The country the player in a sender slot plays (the multiplayer set-up's
    // player entry); 0 when the slot plays none.
    using PlayerCountry = int32_t (*)(int senderSlot);
    static void SetPlayerCountry(PlayerCountry lookup);
    // The DirectPlay id of the player in a sender slot; 0 for none.
    using PlayerId = uint32_t (*)(int senderSlot);
    static void SetPlayerId(PlayerId lookup);
    static PlayerCountry GetPlayerCountry();
    static PlayerId GetPlayerId();

    // Adds the row of an event type. A type has one row: a different second
    // row for the same type is refused (false, logged).
    static bool RegisterRow(const GXGateRow& row);
    static const GXGateRow* FindRow(uint32_t type);

    // May the player in senderSlot send this event to the host? A type
    // without a row, or with a host-only row, is never taken from a client.
    // Every refusal is counted.
    static bool Check(CGXEvent* event, int senderSlot);
    // How many events of a type the gate refused (since the last Reset), and
    // of all types.
    static uint32_t Refused(uint32_t type);
    static uint64_t RefusedTotal();

    // Registers the nations' own rows (once) and installs the gate as the
    // routing's sender check.
    static void Install();
    // Forgets every row, the player lookup and the counts (tests, the end
    // of a game).
    static void Reset();

private:
    static bool Judge(CGXEvent* event, int senderSlot);
};

// The nations' own rows: 279 (policy request), 214/215 (god mode).
extern const GXGateRow kNationsGateRows[3];

// The rows of the build orders 137 and 139 (nations/UnitRequests.cpp); the
// requests to the servers have theirs in military/ServerGate.cpp.
void RegisterUnitGateRows();

// The rows of the diplomatic outcomes that clients broadcast (exploration,
// status, gifts); nations/DiplomacyGate.cpp.
void RegisterDiplomacyGateRows();

// The rows of the alliance events that clients broadcast (founding an
// alliance, calls to arms); nations/AllianceGate.cpp.
void RegisterAllianceGateRows();

// The rows of the missions a client asks for or takes up (198, 200);
// nations/MissionGate.cpp.
void RegisterMissionGateRows();

// The rows of the session's own events: what only the host announces, and
// the chat lines, country requests, boot-up and start reports, pings and
// file requests a player sends for itself; nations/SessionGate.cpp.
void RegisterSessionGateRows();
