// The host's sender-gate rows of a country's money, envoys, loans and
// investments (nations/SenderGate.h).
#pragma once

#include <cstdint>

#include "nations/SenderGate.h"

constexpr int kCountryTimeGateRowCount = 12;
extern const GXGateRow kCountryTimeGateRows[kCountryTimeGateRowCount];

// Registers the rows (with the loan rows); the gate's own installation does
// this at start-up.
void RegisterCountryTimeGateRows();
// Registers the rows and installs the gate.
void InstallCountryTimeGateRows();

// Loans between countries (nations/LoanGate.cpp): an offer of one's own
// money, and the answers to an offer the host saw made (kLoanOffer, whose
// detail is LoanOfferDetail of the sum).
void RegisterLoanGateRows();
int64_t LoanOfferDetail(float amount);
