/*
 * Checks the chain of events that make up one privateer hire and keeps, per sending country, how
 * far that hire has come. PrivateerFleet opens the record with the sea and the price,
 * PrivateerPayment marks it paid, and the three row checks accept their events only against a paid
 * record. Each check changes the record as its last step, so a refused event uses nothing up. The
 * records live in one map that outlasts a game and has to be emptied by ResetPrivateerHires.
 */
#include "nations/PrivateerGate.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>

#include "foundation/Date.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "nations/DiplomacyPlay.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Province.h"

namespace {

constexpr int kSeaTerrain = 5;
constexpr int kMostWarships = 5;
constexpr int kBadBoyEvent = 328;
constexpr int kRelationReason = 19;
// The casus belli lasts three months from the client's today; a client's
// date may run a little behind or ahead of the host's.
constexpr int kCasusBelliMonths = 3;
constexpr int kDateSlackMonths = 1;

// What has been accepted so far for one hire. The two sets hold the coast owners already served,
// so that a repeated relation change or casus belli for the same owner is refused.
struct Hire {
    int32_t sea = 0;
    float cost = 0.0f;
    bool paid = false;
    bool badBoy = false;
    std::set<int32_t> relations;
    std::set<int32_t> casusBelli;
};

// One open hire per sending country, replaced by its next hire.
std::map<int32_t, Hire>& Hires()
{
    static std::map<int32_t, Hire> open;
    return open;
}

// Copies the payload into a typed struct, or returns false when the event or its data is absent or
// too short. A longer payload is accepted and its tail ignored; out is untouched on failure.
template <class Data>
bool Read(CGXEvent* event, Data& out)
{
    if (!event || !event->GetEventData() || event->GetDataSize() < sizeof(Data))
        return false;
    std::memcpy(&out, event->GetEventData(), sizeof out);
    return true;
}

bool IsCountry(const CGXID& id, int32_t slot) { return id.type == kIdTypeCountry && id.number == static_cast<uint32_t>(slot); }

// Null for a number that is no map province, so neighbour ids and ids from events can be passed in
// unchecked.
CProvince* SeaAt(int32_t id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

// Units marked deleted or without a country are passed over, so pirates already removed do not
// block a new hire.
bool PiratesIn(const CProvince& sea)
{
    if (!sea.units)
        return false;
    for (CGXUnit* u : *sea.units)
        if (u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == CGXCountry::kPirates)
            return true;
    return false;
}

// The first coast province of `owner` on the sea; null when it owns none.
CProvince* FirstCoastOf(const CProvince& sea, int32_t owner)
{
    for (int i = 0; i < sea.neighborCount; ++i) {
        CProvince* p = SeaAt(sea.neighbors[i].id);
        if (p && p->owner && p->owner->GetCountryID() == owner)
            return p;
    }
    return nullptr;
}

// The returned pointer leads into the map, so a change through it is kept. Null both without a
// hire and before its payment, which is what puts the payment ahead of the other events.
Hire* PaidHire(int32_t sender)
{
    auto it = Hires().find(sender);
    return it != Hires().end() && it->second.paid ? &it->second : nullptr;
}

// 328 to the sender's own country: one bad-boy point of its hire.
bool PrivateerBadBoy(CGXEvent* event, int32_t actor)
{
    CGXIntData d;
    Hire* hire = PaidHire(actor);
    if (!hire || hire->badBoy || !Read(event, d) || d.value != 1)
        return false;
    hire->badBoy = true;
    return true;
}

// 363 to the sender's own country: its standing with a coast owner of the
// hired sea, by the first of that owner's coast provinces.
bool PrivateerRelation(CGXEvent* event, int32_t actor)
{
    CGXRelationEventData d;
    Hire* hire = PaidHire(actor);
    if (!hire || !Read(event, d) || d.country1 != actor || d.country2 == actor || d.action != kRelationReason ||
        d.value != -10.0f || hire->relations.count(d.country2))
        return false;
    CProvince* sea = SeaAt(hire->sea);
    CProvince* coast = sea ? FirstCoastOf(*sea, d.country2) : nullptr;
    if (!coast)
        return false;
    CProvince* capital = coast->owner->GetCapitalProvince();
    // The loss is 50 when the coast province lies on the continent of its owner's capital,
    // otherwise 25, also for an owner without a capital. With several coast provinces the first in
    // neighbour order decides.
    const float expected = capital && capital->continent == coast->continent ? -50.0f : -25.0f;
    if (d.change != expected)
        return false;
    hire->relations.insert(d.country2);
    return true;
}

// 173 to a coast owner of the hired sea: a temporary casus belli against the
// sender for about three months.
bool PrivateerCasusBelli(CGXEvent* event, int32_t actor)
{
    CGXCasusBelliEventData d;
    Hire* hire = PaidHire(actor);
    const CGXID receiver = event ? event->GetReceiver() : NOID;
    if (!hire || !Read(event, d) || receiver.type != kIdTypeCountry || !IsCountry(d.target, actor) ||
        d.temporary != 1 || d.extra != 0)
        return false;
    const auto owner = static_cast<int32_t>(receiver.number);
    CProvince* sea = SeaAt(hire->sea);
    if (owner == actor || !sea || !FirstCoastOf(*sea, owner) || hire->casusBelli.count(owner))
        return false;
    // The window is two to four months from today, both ends included: on 10 March an expiry from
    // 10 May to 10 July is accepted.
    CDate earliest = dipplay::Today(), latest = dipplay::Today();
    earliest.AddMonths(kCasusBelliMonths - kDateSlackMonths);
    latest.AddMonths(kCasusBelliMonths + kDateSlackMonths);
    if (!(d.expiry >= earliest) || d.expiry > latest)
        return false;
    hire->casusBelli.insert(owner);
    return true;
}

// In the first two rows the acting country is the receiver; a casus belli is addressed to the
// coast owner, so there the sender is taken.
const GXGateRow kPrivateerRows[] = {
    {kBadBoyEvent, GXActor::Receiver, 0, {}, &PrivateerBadBoy},
    {_CGXEVT_EXEC_RELATION_, GXActor::Receiver, 0, {}, &PrivateerRelation},
    {_CGXEVT_GIVECB_, GXActor::Sender, 0, {}, &PrivateerCasusBelli},
};

}  // namespace

bool PrivateerFleet(CGXEvent* event, int32_t sender)
{
    CGXBuildFleetEventData d;
    CGXCountry* hirer = CGXCountry::AtSlot(sender);
    if (!hirer || !Read(event, d) || !IsCountry(event->GetReceiver(), CGXCountry::kPirates) ||
        !CGXCountry::AtSlot(CGXCountry::kPirates))
        return false;
    if (d.warships < 1 || d.warships > kMostWarships || d.galleys != 0 || d.transports != 0 || d.leader != NOID ||
        d.agent != NOID)
        return false;
    CProvince* sea = SeaAt(d.province);
    // The price is fixed when the hire opens. The payment is compared with this stored figure
    // exactly, even if the country's cost has changed by then.
    const float cost = static_cast<float>(hirer->GetPrivateersCost());
    if (!sea || sea->terrain != kSeaTerrain || PiratesIn(*sea) || hirer->m_nCoastalCities == 0 ||
        hirer->m_fTreasury < cost)
        return false;
    Hire hire;
    hire.sea = d.province;
    hire.cost = cost;
    // Replaces an earlier hire whole, its paid mark and served owners included; a refused order
    // returns above and leaves the earlier one standing.
    Hires()[sender] = hire;
    return true;
}

bool PrivateerPayment(CGXEvent* event, int32_t sender)
{
    CGXMoneyEventData d;
    auto it = Hires().find(sender);
    if (it == Hires().end() || it->second.paid || !Read(event, d) || d.reason != kGiftExpense ||
        d.amount != it->second.cost)
        return false;
    // From here on a second payment for the same hire is refused and the follow-up events are
    // accepted.
    it->second.paid = true;
    return true;
}

void RegisterPrivateerGateRows()
{
    for (const GXGateRow& row : kPrivateerRows)
        CGXSenderGate::RegisterRow(row);
}

void ResetPrivateerHires() { Hires().clear(); }
