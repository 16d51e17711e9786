// The catalogue of event classes: which class carries each event type, the
// size of its record, and how an event is rebuilt from a received network
// event.
#pragma once

#include <cstdint>

#include "session/EventData.h"

class CGXEvent;
class CGXNetEvent;

struct CGXEventClassInfo {
    const char* className;
    uint32_t recordSize;  // the whole fixed record, or the fixed part of a variable one
    bool variableSize;
    GXVariableLayout variable;  // the count and items of a variable-size record (zero otherwise)
    bool networked;       // the class can be rebuilt from a received event
    // True when n received bytes form a sound record of this class.
    bool (*isWellFormed)(const void* record, uint32_t n);
    // Builds the event from a network event (null for the classes that have
    // no network form). Does not check the size: BuildEventFromNetEvent does.
    CGXEvent* (*fromNetEvent)(CGXNetEvent* net);
};

// Every class, in name order; count receives their number (114).
const CGXEventClassInfo* GetEventClasses(int* count);

// The class that carries a type over the network; null for a type without a
// network form (4, 7, 12 to 19, 21, 25, 45, 83, 195, 196, 216, 254, 274,
// 350, 370, 371) and for numbers outside 0 to 382.
const CGXEventClassInfo* FindNetEventClass(int type);

// The class that carries a type on this machine, networked or local only
// (for example 216, the computer players' tick, is a CGXIntEvent); null for a
// type that no class carries.
const CGXEventClassInfo* FindEventClass(int type);

// Rebuilds the typed event from a received network event: the class comes
// from the record's type, and the received size must be exactly the class's
// record size or the size its count gives, with every item inside the record.
// Anything else (no class, wrong size) is logged, naming the type and size,
// and answers null; the caller drops the frame. `peer` names the sender in
// the log line (may be null).
CGXEvent* BuildEventFromNetEvent(CGXNetEvent* net, const char* peer = nullptr);
