/*
 * Decides on the host whether an event sent by a player may be acted on. Install fills a table
 * with one row per event type and then hooks the check into the routing. Check passes each event
 * on the host to Judge, which finds the row, works out for which player or country the event acts,
 * demands that this is the sender, and then tests the payload values and any extra rule of the
 * row. An event without a row is refused, and refusals are counted by type. The two player lookups
 * have to be set for rows that depend on them, or those events are refused.
 */
#include "nations/SenderGate.h"
#include "military/Server.h"
#include "nations/CountryTimeGate.h"
#include "nations/ExpansionServer.h"
#include "nations/PrivateerGate.h"
#include "military/InvestmentServer.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Elements/Logging.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Identity.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"
#include "military/CombatServer.h"

HX_FILE_LOGGER(gateLog);

namespace {

// Types 0 to 399 fit. A higher type cannot be given a row and is therefore refused on the host.
constexpr uint32_t kTypeCount = 400;
// Offsets in the rows count from behind the header: an event of 20 bytes has a payload of 4,
// starting at offset 0.
constexpr uint32_t kHeaderSize = 16;
constexpr int32_t kLastProvince = 2019;

struct Table {
    std::array<GXGateRow, kTypeCount> rows{};
    std::array<bool, kTypeCount> present{};
};

// Built on the first call, so rows can be registered without depending on the order in which
// globals are initialised.
Table& table()
{
    static Table t;
    return t;
}

CGXSenderGate::PlayerCountry gPlayerCountry = nullptr;
CGXSenderGate::PlayerId gPlayerId = nullptr;
bool gOwnRowsRegistered = false;
// What the gate refused, by type (the last counts every type beyond the
// table). The relay and the receiving loop may judge on different threads.
std::array<std::atomic<uint32_t>, kTypeCount + 1> gRefused{};

void CountRefusal(uint32_t type) { gRefused[type < kTypeCount ? type : kTypeCount].fetch_add(1); }

// The payload of an event: its bytes after the header and how many there are.
struct Payload {
    // Points into the event's own data and owns nothing, so it must not outlive the event.
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;

    bool Read32(int32_t offset, void* out) const
    {
        // All four bytes must lie inside: in a payload of 8, offset 4 passes and 5 fails. The sign
        // is tested before the cast, as a negative offset would turn into a huge unsigned one.
        if (offset < 0 || static_cast<uint32_t>(offset) + 4 > size)
            return false;
        // Copies the bytes because a payload offset need not be aligned for a 32-bit read.
        std::memcpy(out, bytes + offset, 4);
        return true;
    }
};

Payload PayloadOf(CGXEvent* event)
{
    Payload p;
    const uint32_t total = event->GetDataSize();
    // An event shorter than its header gets an empty payload, on which every read fails. Without
    // this test the unsigned subtraction below would wrap to a huge size.
    if (!event->GetEventData() || total < kHeaderSize)
        return p;
    p.bytes = reinterpret_cast<const uint8_t*>(event->GetEventData()) + kHeaderSize;
    p.size = total - kHeaderSize;
    return p;
}

bool CountryExists(int32_t slot)
{
    // Slot 0 is not accepted as a country, so a failed lookup that yields 0 is refused as well.
    return slot > 0 && slot < static_cast<int32_t>(kCountrySlotCount) && CGXCountry::_pCountry[slot] != nullptr;
}

bool ValueHolds(const Payload& p, const GXValueCheck& c)
{
    int32_t v = 0;
    switch (c.kind) {
    case GXValueKind::None:
        return true;
    case GXValueKind::Slot:
        // Accepts slot 0 and empty slots; ExistingSlot below is the stricter form.
        return p.Read32(c.offset, &v) && v >= 0 && v < static_cast<int32_t>(kCountrySlotCount);
    case GXValueKind::ExistingSlot:
        return p.Read32(c.offset, &v) && CountryExists(v);
    case GXValueKind::Province:
        return p.Read32(c.offset, &v) && v >= 1 && v <= kLastProvince;
    case GXValueKind::Zero:
        return p.Read32(c.offset, &v) && v == 0;
    case GXValueKind::Range:
        return p.Read32(c.offset, &v) && v >= c.low && v <= c.high;
    case GXValueKind::Finite: {
        float f = 0;
        // Turns away NaN and the infinities, which would spread through later arithmetic.
        return p.Read32(c.offset, &f) && std::isfinite(f);
    }
    case GXValueKind::NewId: {
        if (c.offset < 0 || static_cast<uint32_t>(c.offset) + sizeof(CGXID) > p.size)
            return false;
        CGXID id;
        std::memcpy(&id, p.bytes + c.offset, sizeof id);
        // A clash would register a second object under one id: refuse the
        // event rather than let its handler stop the game.
        return CIdentity::GetObjectFromID(id) == nullptr && CGXDynamicObject::GetObjectFromID(id) == nullptr;
    }
    }
    // A kind that no case handles is refused, so a new kind needs its case above before rows can
    // use it.
    return false;
}

// Field by field: a row built on the stack has padding bytes of no value.
bool SameRow(const GXGateRow& a, const GXGateRow& b)
{
    if (a.type != b.type || a.actor != b.actor || a.actorOffset != b.actorOffset || a.extra != b.extra)
        return false;
    for (int i = 0; i < GXGateRow::kMaxChecks; ++i) {
        const GXValueCheck& x = a.checks[i];
        const GXValueCheck& y = b.checks[i];
        if (x.offset != y.offset || x.kind != y.kind || x.low != y.low || x.high != y.high)
            return false;
    }
    return true;
}

int32_t SenderCountry(int senderSlot)
{
    // Without a lookup the sender's country is 0, which CountryExists rejects.
    return gPlayerCountry ? gPlayerCountry(senderSlot) : 0;
}

bool GateCheck(CGXEvent* event, int senderSlot) { return CGXSenderGate::Check(event, senderSlot); }

}  // namespace

// For the policy request, the country at payload offset 8 must be the sender's. Slider 7 with
// value 10 passes; slider 8 or value 11 does not. The array length is part of the type, so a
// fourth row needs it raised.
const GXGateRow kNationsGateRows[3] = {
    // The domestic-policy request to the investment server: slider, value,
    // country, no-waiting flag. Only historical events skip the wait, and
    // they never come from a client.
    {_CGXEVT_REQ_CHANGE_POLICY_, GXActor::PayloadSlot, 8,
     {{0, GXValueKind::Range, 0, 7}, {4, GXValueKind::Range, 0, 10}, {12, GXValueKind::Zero}}},
    {_CGXEVT_ENABLE_GODMODE_, GXActor::Receiver, 0, {}},
    {_CGXEVT_DISABLE_GODMODE_, GXActor::Receiver, 0, {}},
};

void CGXSenderGate::SetPlayerCountry(PlayerCountry lookup) { gPlayerCountry = lookup; }
void CGXSenderGate::SetPlayerId(PlayerId lookup) { gPlayerId = lookup; }
CGXSenderGate::PlayerCountry CGXSenderGate::GetPlayerCountry() { return gPlayerCountry; }
CGXSenderGate::PlayerId CGXSenderGate::GetPlayerId() { return gPlayerId; }

bool CGXSenderGate::RegisterRow(const GXGateRow& row)
{
    if (row.type >= kTypeCount) {
        gateLog.error("Sender gate: event type %u is outside the table", row.type);
        return false;
    }
    if (table().present[row.type]) {
        // The same row again (a subsystem installed twice) is no clash.
        if (SameRow(table().rows[row.type], row))
            return true;
        // The first row stays in force; a different one for the same type is logged and dropped.
        gateLog.error("Sender gate: event type %u already has a row", row.type);
        return false;
    }
    table().rows[row.type] = row;
    table().present[row.type] = true;
    return true;
}

const GXGateRow* CGXSenderGate::FindRow(uint32_t type)
{
    if (type >= kTypeCount || !table().present[type])
        return nullptr;
    return &table().rows[type];
}

bool CGXSenderGate::Check(CGXEvent* event, int senderSlot)
{
    // Applies to clients too, and such an event is not counted as a refusal.
    if (!event || !event->GetEventData())
        return false;
    // A client takes what the host sends.
    if (!CGXGame::IsHost())
        return true;
    const bool taken = Judge(event, senderSlot);
    if (!taken)
        CountRefusal(event->GetType());
    return taken;
}

bool CGXSenderGate::Judge(CGXEvent* event, int senderSlot)
{
    const CGXID receiver = event->GetReceiver();
    // Nothing passes without its row: a type a client may send has one.
    const GXGateRow* row = FindRow(event->GetType());
    if (!row || row->actor == GXActor::HostOnly)
        return false;
    const Payload own = PayloadOf(event);
    // These rows are about the player, not a country, so they are settled before the country test
    // below. A player who has no country can still pass.
    if (row->actor == GXActor::OwnPlayerSlot || row->actor == GXActor::OwnPlayerId) {
        int32_t named = 0;
        if (senderSlot < 0 || !own.Read32(row->actorOffset, &named))
            return false;
        if (row->actor == GXActor::OwnPlayerSlot && named != senderSlot)
            return false;
        if (row->actor == GXActor::OwnPlayerId) {
            // Id 0 means no known player, so a payload that names 0 cannot match by accident.
            const uint32_t id = gPlayerId ? gPlayerId(senderSlot) : 0;
            if (id == 0 || static_cast<uint32_t>(named) != id)
                return false;
        }
        // The list ends at the first entry with a negative offset and kind None; checks placed
        // after it are not run.
        for (const GXValueCheck& c : row->checks) {
            if (c.offset < 0 && c.kind == GXValueKind::None)
                break;
            if (!ValueHolds(own, c))
                return false;
        }
        return !row->extra || row->extra(event, SenderCountry(senderSlot));
    }
    const int32_t sender = SenderCountry(senderSlot);
    if (!CountryExists(sender))
        return false;
    const Payload payload = PayloadOf(event);
    int32_t actor = 0;
    if (row->actor == GXActor::Receiver) {
        // The receiver must be a country, and its number must fit a slot before it is taken as the
        // actor.
        if (receiver.type != kIdTypeCountry || receiver.number >= kCountrySlotCount)
            return false;
        actor = static_cast<int32_t>(receiver.number);
    } else if (row->actor == GXActor::PayloadSlot16) {
        uint16_t slot = 0;
        // The 16-bit slot has its own bounds test, as Read32 would demand two bytes more than the
        // field has.
        if (row->actorOffset < 0 || static_cast<uint32_t>(row->actorOffset) + 2 > payload.size)
            return false;
        std::memcpy(&slot, payload.bytes + row->actorOffset, 2);
        actor = slot;
    } else if (row->actor == GXActor::Sender) {
        // Here the actor is simply the sender, so the comparison below proves nothing. The row
        // must bring an extra rule to do the judging.
        if (!row->extra)
            return false;
        actor = sender;
    } else if (!payload.Read32(row->actorOffset, &actor)) {
        return false;
    }
    // The event may name the sender in either field: with sender 12, a first field of 30 and a
    // second of 12 passes.
    if (actor != sender && row->actor == GXActor::EitherSlot) {
        if (!payload.Read32(row->altActorOffset, &actor))
            return false;
    }
    // The central rule: a player acts only for the country that the lookup gives for its slot.
    if (actor != sender)
        return false;
    for (const GXValueCheck& c : row->checks) {
        if (c.offset < 0 && c.kind == GXValueKind::None)
            break;
        if (!ValueHolds(payload, c))
            return false;
    }
    // The extra rule runs last, so it can rely on the actor being the sender and on the listed
    // values having passed.
    return !row->extra || row->extra(event, actor);
}

void CGXSenderGate::Install()
{
    // The flag keeps this group from being registered twice. The calls below it run at every
    // Install, which works for unchanged rows because RegisterRow accepts the same row again.
    if (!gOwnRowsRegistered) {
        for (const GXGateRow& row : kNationsGateRows)
            RegisterRow(row);
        ExpansionServer::RegisterGateRows();
        RegisterInvestmentGateRows();
        RegisterUnitGateRows();
        RegisterServerGateRows();
        RegisterCountryTimeGateRows();
        gOwnRowsRegistered = true;
    }
    RegisterDiplomacyGateRows();
    RegisterAllianceGateRows();
    RegisterMissionGateRows();
    RegisterCombatGateRows();
    RegisterSessionGateRows();
    RegisterPrivateerGateRows();
    // Hooked in last, once the rows are in place, because the gate refuses any type that has none.
    RoutingHooks::SetSenderCheck(GateCheck);
}

uint32_t CGXSenderGate::Refused(uint32_t type) { return gRefused[type < kTypeCount ? type : kTypeCount].load(); }

uint64_t CGXSenderGate::RefusedTotal()
{
    // Summed in 64 bits, since the 32-bit counters together can exceed one counter's range. They
    // are read one by one, so a refusal counted meanwhile may or may not be included.
    uint64_t total = 0;
    for (const auto& n : gRefused)
        total += n.load();
    return total;
}

void CGXSenderGate::Reset()
{
    for (auto& n : gRefused)
        n.store(0);
    // The table and gOwnRowsRegistered must be cleared together; with the flag left set, the next
    // Install would skip its first group of rows. The lookups are dropped too and have to be set
    // again.
    table() = Table{};
    gPlayerCountry = nullptr;
    gPlayerId = nullptr;
    gOwnRowsRegistered = false;
    ResetPrivateerHires();
}
