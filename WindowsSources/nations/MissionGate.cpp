// The sender gate's rows for the missions a client asks for itself: an offer
// of a kind (200) and taking up an offer (198). Offers, completions and
// failures are the host's.
#include <cstring>

#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Mission.h"
#include "world/LeaderServer.h"

namespace {

// Only a mission the host offered to the country may be taken up.
bool TakesUpItsOwnOffer(CGXEvent* event, int32_t actor)
{
    CGXMissionEventData d;
    if (event->GetDataSize() < sizeof d)
        return false;
    std::memcpy(static_cast<void*>(&d), event->GetEventData(), sizeof d);
    const CGXCountry* c = CGXCountry::AtSlot(actor);
    return c && c->m_pMissions->Contains(d.mission) &&
           dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(d.mission)));
}

const GXGateRow kMissionRows[] = {
    {_CGXEVT_MISSION_ACTIVATED_, GXActor::Receiver, 0, {}, TakesUpItsOwnOffer},
    {_CGXEVT_REQUEST_NEW_MISSION_, GXActor::Receiver, 0,
     {{0, GXValueKind::Range, 0, CGXMission::kTypes - 1}}},  // the kind
};

}  // namespace

void RegisterMissionGateRows()
{
    for (const GXGateRow& row : kMissionRows)
        CGXSenderGate::RegisterRow(row);
}
