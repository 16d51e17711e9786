/*
 * Lets the session core call into higher layers through function pointers kept in file-local
 * variables. Setters store a pointer, and the lookups call it or answer null while it is unset.
 * The process, send, tick and input getters hand out the pointer itself, which may be null, so
 * their callers must test it. ResetAll returns the whole state to its starting values.
 */
#include "session/SessionSeams.h"

#include "session/Date.h"

namespace SessionSeams {
namespace {

// The starting values here are repeated in ResetAll: a new variable must be added in both places,
// or its value survives a reset.
CDate gStart;
int32_t gTicksPerDay = 0;
int gLocalSlot = 0;
ProvinceLookup gProvince = nullptr;
LeaderLookup gLeader = nullptr;
LeaderClear gLeaderClear = nullptr;
ServerLookup gServer = nullptr;
CountryLookup gCountry = nullptr;
ProcessHook gProcess = nullptr;
SendHook gSend = nullptr;
ProcessHook gAnimTick = nullptr;
ProcessHook gInput = nullptr;

}  // namespace

CDate GetScenarioStartDate() { return gStart; }
int32_t GetTicksPerGameDay() { return gTicksPerDay; }
// Both values are set together because converting between dates and ticks needs the pair to match.
void SetDateTickBase(const CDate& start, int32_t ticksPerDay)
{
    gStart = start;
    gTicksPerDay = ticksPerDay;
}

int GetLocalPlayerSlot() { return gLocalSlot; }
void SetLocalPlayerSlot(int slot) { gLocalSlot = slot; }

void SetProvinceLookup(ProvinceLookup f) { gProvince = f; }
void SetLeaderLookup(LeaderLookup f) { gLeader = f; }
void SetLeaderClear(LeaderClear f) { gLeaderClear = f; }
void SetServerLookup(ServerLookup f) { gServer = f; }
void SetCountryLookup(CountryLookup f) { gCountry = f; }

CIdentity* FindProvince(uint32_t number) { return gProvince ? gProvince(number) : nullptr; }
CIdentity* FindLeader(uint32_t number) { return gLeader ? gLeader(number) : nullptr; }
void ClearLeader(uint32_t number)
{
    // Without a hook the request is dropped silently.
    if (gLeaderClear)
        gLeaderClear(number);
}
CGXStaticObject* FindServer() { return gServer ? gServer() : nullptr; }
CGXStaticObject* FindCountry(uint32_t number) { return gCountry ? gCountry(number) : nullptr; }

void SetProcessHook(ProcessHook f) { gProcess = f; }
void SetSendHook(SendHook f) { gSend = f; }
ProcessHook GetProcessHook() { return gProcess; }
void SetAnimTickHook(ProcessHook f) { gAnimTick = f; }
void SetInputHook(ProcessHook f) { gInput = f; }
ProcessHook GetAnimTickHook() { return gAnimTick; }
ProcessHook GetInputHook() { return gInput; }
SendHook GetSendHook() { return gSend; }

void ResetAll()
{
    gStart = CDate();
    gTicksPerDay = 0;
    gLocalSlot = 0;
    gProvince = nullptr;
    gLeader = nullptr;
    gLeaderClear = nullptr;
    gServer = nullptr;
    gCountry = nullptr;
    gProcess = nullptr;
    gSend = nullptr;
    gAnimTick = nullptr;
    gInput = nullptr;
}

}  // namespace SessionSeams
