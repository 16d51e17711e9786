// Country-level events sent without a server, and the filters that rewrite
// or cancel events still waiting in the scheduler. A filter's parameters are
// set by its caller right before the walk (CScheduler::ForEach).
#pragma once

#include <cstdint>

#include "session/EventTypes.h"
#include "session/Identity.h"

class CGXEvent;

// Sends min(count, 10) payload-less events of the type to the receiver
// through ProcessGlobalEvent; nothing for a count of 0 or below.
void MultipleEvents(int count, CGXID receiver, CGXEvtType type);

// Annexation: every waiting event to or from the country is dropped.
void SetReDirectEventsCountry(const CGXID& from);
void ReDirectEvents(CGXEvent* event);

// A change of slot: events for the old country go to the new one, and the
// country fields of the known event layouts that hold the old slot number
// are given the new one.
void SetReDirectEvents2Countries(const CGXID& from, const CGXID& to);
void ReDirectEvents2(CGXEvent* event);

// A cancelled construction: the waiting finish event of that kind for the
// receiver whose first payload word is the value is dropped.
void SetCancelEventsTarget(const CGXID& receiver, int type, int32_t value);
void CancelEvents(CGXEvent* event);
