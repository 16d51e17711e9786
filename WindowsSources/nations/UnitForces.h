// The counts of a whole army or fleet as an order names them.
#pragma once

#include <cstdint>

// Infantry and cavalry in men, artillery in pieces.
struct SLandForce {
    int32_t infantry = 0;
    int32_t cavalry = 0;
    int32_t artillery = 0;
};

// Ships, one by one.
struct SNavalForce {
    int32_t warships = 0;
    int32_t galleys = 0;
    int32_t transports = 0;
};
