// The investment server's host steps for the works a country asks for in its
// own cities (manufactory 126, fortress 170, city improvement 345) and for a
// change of state religion (281): the host
// checks the request again and sends the start event with its own price and
// date, so a client's price or a changed rule never reaches the books. The
// investment server hands these types here; the sender gate judges who may
// send them.
#pragma once

#include "nations/SenderGate.h"

class CGXEvent;

namespace ExpansionServer {

// On the host: serves a request of the types above (answers 3) or refuses it
// (logged, answers 3: the request is used up); other types answer 0.
int Serve(CGXEvent* request);

// The sender gate's rows of the requests above, of a missionary, colonist
// or trader sent, of a merchant to the investment server (167, which
// the server forwards to every machine with its own price), and of a trading
// post to destroy (294, to the native server).
extern const GXGateRow kGateRows[9];
void RegisterGateRows();

}  // namespace ExpansionServer
