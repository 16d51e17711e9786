// The four special countries (rebels 339, natives 338, pirates 337,
// mercenaries 336) and the host's native server.
#pragma once

#include <cstdint>

#include "session/Date.h"

class CGXEvent;
class CGXUnit;
class CProvince;
class CGXCountry;

using CGXCountryID = int32_t;

class CGXNativeServer {
public:
    int Update(CGXEvent* event);
    // Host only, not province 0: the province's natives become the count
    // (capped by the province), here and on every machine.
    static void SetNativesInProvince(int province, int count);
    // The native type (0..9) of a province, by its region.
    static int GetNativeType(int province);
    bool CheckIfNativesAttack(int province);
    void NativeAttack(int province);
    void Regenerate(int province);
    // Host only: the month's growth of every province's natives below their
    // limit. It runs once every country has had its month, never when the
    // month reaches the servers: a city takes in its province's natives in
    // its country's month, and a client learns the host's new counts after
    // its own month, so the host too must take in the counts of before.
    void RegenerateAll();
    void ConquistadorTest(int province);
    void Pacify(CGXUnit* unit);
};

// The natives, rebels, pirates and mercenaries hand the month, the tick
// loop, the game start and the control changes to these handlers.
class CGXNatives;
class CGXRebels;
class CGXPirates;
class CGXMercenaries;

// The special class for a country control code (4..7), null for others.
CGXCountry* ConstructMinorCountry(CGXCountryID id, int controlCode);
