#include "nations/ExpansionServer.h"

#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "world/LeaderServer.h"

namespace {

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

}  // namespace

namespace ExpansionServer {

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
