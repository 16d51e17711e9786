// CGXDiplomacyServer: the host's diplomacy server.
#pragma once

#include <cstdint>

class CGXEvent;

class CGXDiplomacyServer {
public:
    // On the host: checks a diplomatic request again and issues its outcome
    // as global events. Nothing on a client. Always 0.
    int Update(CGXEvent* event);
    // Makes country a know country b: when b exists and a has not discovered
    // b's capital, 292 and then 147 go to a (processed globally at once).
    static void Discover(int32_t a, int32_t b);
};
