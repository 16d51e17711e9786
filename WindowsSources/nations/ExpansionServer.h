// The sender gate's rows of the works a country asks for in its own cities
// (manufactory 126, fortress 170, city improvement 345), of a change of
// state religion (281) and of the envoys it sends. The host's investment
// server (military/InvestmentServer.cpp) checks them again and answers with
// its own prices and dates; the gate judges who may send them.
#pragma once

#include "nations/SenderGate.h"

class CGXEvent;

namespace ExpansionServer {

// The sender gate's rows of the requests above, of a missionary, colonist
// or trader sent, of a merchant to the investment server (167, which
// the server forwards to every machine with its own price), and of a trading
// post to destroy (294, to the native server).
extern const GXGateRow kGateRows[9];
void RegisterGateRows();

}  // namespace ExpansionServer
