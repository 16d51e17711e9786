// Stand-in of the historical-event server: the names of the event files read
// and the ids of the events that have happened and that sleep. The saved
// game's "history" and "sleepevent" records fill it.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/GXID.h"

class CGXEvent;
using CGXCountryID = int32_t;

class CGXGameEventServer {
public:
    ~CGXGameEventServer();
    int Update(CGXEvent* event);
    CList<char*> files;
    CList<CGXID> history;
    CList<CGXID> sleeping;
    int nUpdates = 0;
    // seam: historical events -- the host's scheduling of a country's next
    // random event (recorded until the event server exists)
    void ScheduleNextRandomEvent(CGXCountryID id) { randomEventsScheduled.Append(id); }
    CList<CGXCountryID> randomEventsScheduled;
};
