// The build orders a client may send: the sender gate's rows.
#pragma once

#include "nations/SenderGate.h"

class CGXEvent;

constexpr int kUnitGateRowCount = 7;
extern const GXGateRow kUnitGateRows[kUnitGateRowCount];
