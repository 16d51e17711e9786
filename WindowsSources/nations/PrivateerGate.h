// The sender-gate rows of a privateer hire from the sea window: a client
// raises a pirate fleet in a sea without pirates, pays for it, may take a
// bad-boy point, and loses standing with the sea's coast owners, who gain a
// casus belli. The host takes these events only as one hire of the sender's:
// the fleet first, then its payment, then at most one bad-boy point and one
// relation change and casus belli per coast owner.
#pragma once

#include <cstdint>

class CGXEvent;

// The fleet order (140) to the pirate country: a hire opens.
bool PrivateerFleet(CGXEvent* event, int32_t sender);
// The payment (96, kind 15) of the sender's open hire; true takes it as the
// hire's (never as a paid gift).
bool PrivateerPayment(CGXEvent* event, int32_t sender);
// Rows of 328, 363 and 173.
void RegisterPrivateerGateRows();
// Forgets the open hires (a new game, tests).
void ResetPrivateerHires();
