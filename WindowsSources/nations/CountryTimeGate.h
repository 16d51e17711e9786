// The host's sender-gate rows of a country's money, envoys, loans and
// investments (nations/SenderGate.h).
#pragma once

#include "nations/SenderGate.h"

constexpr int kCountryTimeGateRowCount = 12;
extern const GXGateRow kCountryTimeGateRows[kCountryTimeGateRowCount];

// Registers the rows; the gate's own installation does this at start-up.
void RegisterCountryTimeGateRows();
// Registers the rows and installs the gate.
void InstallCountryTimeGateRows();
