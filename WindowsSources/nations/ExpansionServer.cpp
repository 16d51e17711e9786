#include "nations/ExpansionServer.h"

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"

namespace {

HX_FILE_LOGGER(serverLog);

CGXCountry* Asker(int32_t slot)
{
    CGXCountry* c = CGXCountry::AtSlot(slot);
    return c && CGXCountry::IsRealCountry(slot) ? c : nullptr;
}

CDate Today() { return gpTimer ? gpTimer->GetDate() : CDate(); }

int ServeFacility(CGXBuildFacilityEvent* e)
{
    const CGXBuildFacilityEventData& d = *e->GetData();
    CGXCountry* c = Asker(d.country);
    if (!c || !c->CanBuildFacility(d.province, d.facility)) {
        serverLog.info("manufactory request of country %d in province %d refused", d.country, d.province);
        return 3;
    }
    auto* start = new CGXBuildFacilityEvent(_CGXEVT_EXEC_BUILD_FACILITY_, c->GetID());
    CGXBuildFacilityEventData& s = *start->GetData();
    s.province = d.province;
    s.cost = c->GetManufactoryCost(d.province, d.facility);
    s.readyDate = Today() + CGXCountry::GetManufactoryTime(d.province);
    s.facility = d.facility;
    s.construction = d.construction;
    s.country = d.country;
    ProcessGlobalEvent(start);
    return 3;
}

int ServeFortress(CGXExpandFortressEvent* e)
{
    const CGXExpandFortressEventData& d = *e->GetData();
    CGXCountry* c = Asker(d.country);
    if (!c || !c->CanExpandFortress(d.province)) {
        serverLog.info("fortress request of country %d in province %d refused", d.country, d.province);
        return 3;
    }
    auto* start = new CGXExpandFortressEvent(_CGXEVT_EXEC_START_EXPANDING_FORTRESS_, c->GetID());
    start->GetData()->province = d.province;
    start->GetData()->construction = d.construction;
    start->GetData()->country = d.country;
    ProcessGlobalEvent(start);
    return 3;
}

int ServeImprovement(CGXImprovementEvent* e)
{
    const CGXImprovementEventData& d = *e->GetData();
    CGXCountry* c = Asker(d.country);
    if (!c || !c->CanBuildImprovement(d.province, d.improvement)) {
        serverLog.info("improvement %d request of country %d in province %d refused", d.improvement, d.country,
                       d.province);
        return 3;
    }
    auto* start = new CGXImprovementEvent(_CGXEVT_EXEC_START_BUILD_IMPROVEMENT_, c->GetID());
    start->GetData()->province = d.province;
    start->GetData()->improvement = d.improvement;
    start->GetData()->construction = d.construction;
    start->GetData()->country = d.country;
    ProcessGlobalEvent(start);
    return 3;
}

// A merchant on its way: every machine gets it with the host's own price (a
// relayed price is never charged) and as one real merchant.
int ServeMerchant(CGXMerchantEvent* e)
{
    const CGXMerchantEventData& d = *e->GetData();
    CGXCountry* c = Asker(d.country);
    if (!c || !CGXCountry::IsValidProvince(d.province)) {
        serverLog.info("merchant of country %d to province %d refused", d.country, d.province);
        return 3;
    }
    auto* sent = new CGXMerchantEvent(_CGXEVT_SEND_MERCHANT_, c->GetID());
    CGXMerchantEventData& s = *sent->GetData();
    s.province = d.province;
    s.cost = c->GetMerchantCost(d.province);
    s.arrival = d.arrival;
    s.construction = d.construction;
    s.success = d.success != 0 ? 1 : 0;
    s.count = 1;
    s.country = d.country;
    ProcessGlobalEvent(sent);
    return 3;
}

// A merchant request names its country in the payload and goes to the
// investment server only; its flag is a roll and it is one merchant.
bool MerchantRequestHolds(CGXEvent* event, int32_t)
{
    if (event->GetReceiver() != INVESTMENT_SERVER)
        return false;
    const CGXMerchantEventData& d = *static_cast<CGXMerchantEvent*>(event)->GetData();
    return d.success <= 1 && d.count == 1;
}

// A trading post destroyed at a player's request goes to the native server
// only, and only one the sender's own country may destroy now.
bool MayDestroyTradingPost(CGXEvent* event, int32_t actor)
{
    if (event->GetReceiver() != NATIVE_SERVER)
        return false;
    const CGXCountry* c = CGXCountry::AtSlot(actor);
    return c && c->CanDestroyTradingPost(static_cast<CGXProvEvent*>(event)->GetData()->province) != 0;
}

// A change of state religion: forwarded as asked when the rules allow it
// now; the flag that spares the stability is the host's own events' alone.
int ServeReligion(CGXChangeReligionEvent* e)
{
    const CGXChangeReligionEventData& d = *e->GetData();
    CGXCountry* c = Asker(d.country);
    if (!c || d.religion < 0 || d.religion >= GXRELIGION_COUNT || !c->CanChangeReligionTo(d.religion)) {
        serverLog.info("religion change of country %d to %d refused", d.country, d.religion);
        return 3;
    }
    auto* change = new CGXChangeReligionEvent(_CGXEVT_EXEC_CHANGE_RELIGION_, c->GetID());
    *change->GetData() = d;
    change->GetData()->type = _CGXEVT_EXEC_CHANGE_RELIGION_;
    change->GetData()->receiver = c->GetID();
    ProcessGlobalEvent(change);
    return 3;
}

}  // namespace

namespace ExpansionServer {

int Serve(CGXEvent* request)
{
    if (!request || !CGXGame::IsHost())
        return 0;
    switch (request->GetType()) {
    case _CGXEVT_REQ_BUILD_FACILITY_:
        return ServeFacility(static_cast<CGXBuildFacilityEvent*>(request));
    case _CGXEVT_REQ_START_EXPANDING_FORTRESS_:
        return ServeFortress(static_cast<CGXExpandFortressEvent*>(request));
    case _CGXEVT_REQ_START_BUILD_IMPROVEMENT_:
        return ServeImprovement(static_cast<CGXImprovementEvent*>(request));
    case _CGXEVT_SEND_MERCHANT_:
        return ServeMerchant(static_cast<CGXMerchantEvent*>(request));
    case _CGXEVT_REQ_CHANGE_RELIGION_:
        return ServeReligion(static_cast<CGXChangeReligionEvent*>(request));
    default:
        return 0;
    }
}

// Offsets count from the first payload byte.
const GXGateRow kGateRows[9] = {
    // province, cost, ready date, kind, new id, country
    {_CGXEVT_REQ_BUILD_FACILITY_, GXActor::PayloadSlot, 24,
     {{0, GXValueKind::Province}, {4, GXValueKind::Finite}, {12, GXValueKind::Range, 0, 5}, {16, GXValueKind::NewId}}},
    // province, new id, country
    {_CGXEVT_REQ_START_EXPANDING_FORTRESS_, GXActor::PayloadSlot, 12,
     {{0, GXValueKind::Province}, {4, GXValueKind::NewId}}},
    // province, kind, new id, country
    {_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, GXActor::PayloadSlot, 16,
     {{0, GXValueKind::Province}, {4, GXValueKind::Range, 0, 4}, {8, GXValueKind::NewId}}},
    // A missionary sent (151) to the sender's own country: province, cost,
    // arrival, the sender's roll, new id.
    {151, GXActor::Receiver, 0, {{0, GXValueKind::Province}, {12, GXValueKind::Range, 0, 1}, {16, GXValueKind::NewId}}},
    // A colonist (157) or trader (162) sent to the sender's own country:
    // province, cost (the host charges its own), arrival, roll, new id.
    {_CGXEVT_SEND_COLONIST_, GXActor::Receiver, 0,
     {{0, GXValueKind::Province}, {4, GXValueKind::Finite}, {12, GXValueKind::Range, 0, 1}, {16, GXValueKind::NewId}}},
    {_CGXEVT_SEND_TRADER_, GXActor::Receiver, 0,
     {{0, GXValueKind::Province}, {4, GXValueKind::Finite}, {12, GXValueKind::Range, 0, 1}, {16, GXValueKind::NewId}}},
    // A merchant (167) to the investment server: province, cost, country.
    {_CGXEVT_SEND_MERCHANT_, GXActor::PayloadSlot, 28,
     {{0, GXValueKind::Province}, {4, GXValueKind::Finite}},
     MerchantRequestHolds},
    // A change of state religion asked by a player: country, religion, and
    // the flag that would spare the stability, which a player never sets.
    {_CGXEVT_REQ_CHANGE_RELIGION_, GXActor::PayloadSlot, 0,
     {{4, GXValueKind::Range, 0, GXRELIGION_COUNT - 1}, {8, GXValueKind::Zero}}},
    // A trading post to destroy (294): its province; the request names no
    // country, so it acts for the sender's own.
    {_CGXEVT_REQ_DESTROY_TPOST_, GXActor::Sender, 0, {{0, GXValueKind::Province}}, MayDestroyTradingPost},
};

void RegisterGateRows()
{
    for (const GXGateRow& row : kGateRows)
        CGXSenderGate::RegisterRow(row);
}

}  // namespace ExpansionServer
