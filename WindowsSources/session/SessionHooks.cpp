/*
 * Keeps the callbacks and values through which the session core reaches higher layers, all in one
 * Saved record. Setters overwrite a field, and the Find functions forward to the stored callback
 * or answer null when there is none. Because the state is a single record, it can be copied out,
 * put back or reset whole.
 */
#include "session/SessionHooks.h"

#include "session/Date.h"

namespace SessionHooks {
namespace {

// Every hook and value; default-constructed it is the state of a program
// that has set none, in place before any constructor runs (routing installs
// itself from one).
constinit Saved g;

}  // namespace

CDate GetScenarioStartDate() { return g.start; }
int32_t GetTicksPerGameDay() { return g.ticksPerDay; }
void SetDateTickBase(const CDate& start, int32_t ticksPerDay)
{
    g.start = start;
    g.ticksPerDay = ticksPerDay;
}

int GetLocalPlayerSlot() { return g.localSlot; }
void SetLocalPlayerSlot(int slot) { g.localSlot = slot; }

void SetProvinceLookup(ProvinceLookup f) { g.province = f; }
void SetLeaderLookup(LeaderLookup f) { g.leader = f; }
void SetLeaderClear(LeaderClear f) { g.leaderClear = f; }
void SetServerLookup(ServerLookup f) { g.server = f; }
void SetCountryLookup(CountryLookup f) { g.country = f; }

// The number is passed on as it came; its range has to be checked by the caller or the hook.
CIdentity* FindProvince(uint32_t number) { return g.province ? g.province(number) : nullptr; }
CIdentity* FindLeader(uint32_t number) { return g.leader ? g.leader(number) : nullptr; }
void ClearLeader(uint32_t number)
{
    if (g.leaderClear)
        g.leaderClear(number);
}
CGXStaticObject* FindServer() { return g.server ? g.server() : nullptr; }
CGXStaticObject* FindCountry(uint32_t number) { return g.country ? g.country(number) : nullptr; }

void SetProcessHook(ProcessHook f) { g.process = f; }
void SetSendHook(SendHook f) { g.send = f; }
ProcessHook GetProcessHook() { return g.process; }
void SetAnimTickHook(ProcessHook f) { g.animTick = f; }
void SetInputHook(ProcessHook f) { g.input = f; }
ProcessHook GetAnimTickHook() { return g.animTick; }
ProcessHook GetInputHook() { return g.input; }
SendHook GetSendHook() { return g.send; }

// This drops the process hook too, so events are not delivered until one is set again.
void ResetAll() { g = Saved{}; }

Saved Save() { return g; }

// Replaces everything, so a hook set since the matching Save is lost.
void Restore(const Saved& saved) { g = saved; }

}  // namespace SessionHooks
