// The unit requests a client may send (build orders, cancelling a marker,
// disbanding, transfers): the sender gate's rows, and the host's answers to
// the requests that the servers turn into events for the unit's owner.
#pragma once

#include "nations/SenderGate.h"

class CGXEvent;

constexpr int kUnitGateRowCount = 11;
extern const GXGateRow kUnitGateRows[kUnitGateRowCount];

namespace UnitRequests {

// On the host: answers 337 with 338 to the marker's owner, 69 with 70 and
// 109..114 with 115..120 to the unit's owner (3); other types answer 0.
// Requests for a marker or unit that no longer exists are used up.
int Serve(CGXEvent* request);

}  // namespace UnitRequests
