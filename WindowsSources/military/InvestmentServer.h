// The host's authority over a country's money and policy: loans, boosts,
// works in its cities, investment shares and maintenance, tolerance, the
// state religion, domestic policy, merchants and the defender role. A
// country's request arrives here on the host; the answer goes to every
// machine as a global event addressed to the country, which applies it.
#pragma once

class CGXEvent;

class CGXInvestmentServer {
public:
    // What a boost costs; a relayed amount is never charged (a client could
    // otherwise pay nothing or draw money from it).
    static constexpr float kBoostPrice = 200.0f;

    // On the host: checks the request where the game needs it and sends its
    // answer. Refused requests are dropped without an answer; a client
    // answers nothing. Always 0.
    int Update(CGXEvent* event);
};

// The sender-gate rows of the requests this server alone adds (the tolerance
// change, 277); the others come with the parts that send them.
void RegisterInvestmentGateRows();
