// Hooks through which the calendar, the identity registry and the event
// objects reach what lies above the session core (the clock, the global
// state, the multiplayer session object, the province array, the leader
// server, the server root, the country table and event routing). Each asks
// only what its callers need; the higher layers and tests set them.
#pragma once

#include <cstdint>

#include "session/Date.h"

class CIdentity;
class CGXStaticObject;
class CGXEvent;
class CGXNetEvent;

namespace SessionHooks {

// Scenario start date of the global state and the clock's ticks per game
// day, used by CDate::ConvertToTicks / ConvertFromTicks. Default: the zero
// date and 0 ticks per day (no clock running).
CDate GetScenarioStartDate();
int32_t GetTicksPerGameDay();
void SetDateTickBase(const CDate& start, int32_t ticksPerDay);

// This machine's slot in the session's table of 32 player slots; 0 in a game
// without a session.
int GetLocalPlayerSlot();
void SetLocalPlayerSlot(int slot);

// Object lookups by number. The registry checks the number's range first
// (provinces 0..2023, countries 0..339); the leader hook checks its own table.
using ProvinceLookup = CIdentity* (*)(uint32_t number);
using LeaderLookup = CIdentity* (*)(uint32_t number);   // null when there is no leader server
using LeaderClear = void (*)(uint32_t number);          // clears a leader-table entry
using ServerLookup = CGXStaticObject* (*)();            // the server root, or null
using CountryLookup = CGXStaticObject* (*)(uint32_t);   // a country slot, null when empty

void SetProvinceLookup(ProvinceLookup f);
void SetLeaderLookup(LeaderLookup f);
void SetLeaderClear(LeaderClear f);
void SetServerLookup(ServerLookup f);
void SetCountryLookup(CountryLookup f);

CIdentity* FindProvince(uint32_t number);
CIdentity* FindLeader(uint32_t number);
void ClearLeader(uint32_t number);
CGXStaticObject* FindServer();
CGXStaticObject* FindCountry(uint32_t number);

// Event routing (CGXEvent::Process) and the network send of CGXNetEvent.
// Without a hook an event is not delivered (answer 0, logged) and a
// network copy is not sent (no session open).
using ProcessHook = int (*)(CGXEvent* event);
using SendHook = int (*)(CGXNetEvent* event);
void SetProcessHook(ProcessHook f);
// The display list's Update for the animation tick and the interface root's
// HandleInput for input events; without them the event is not taken (0).
void SetAnimTickHook(ProcessHook f);
void SetInputHook(ProcessHook f);
ProcessHook GetAnimTickHook();
ProcessHook GetInputHook();
void SetSendHook(SendHook f);
ProcessHook GetProcessHook();
SendHook GetSendHook();

// Restores every hook and value to its default.
void ResetAll();

// Every hook and value at once, so that whoever sets some for a while (a
// test's world) can put all of them back as it found them.
struct Saved {
    CDate start;
    int32_t ticksPerDay = 0;
    int localSlot = 0;
    ProvinceLookup province = nullptr;
    LeaderLookup leader = nullptr;
    LeaderClear leaderClear = nullptr;
    ServerLookup server = nullptr;
    CountryLookup country = nullptr;
    ProcessHook process = nullptr;
    SendHook send = nullptr;
    ProcessHook animTick = nullptr;
    ProcessHook input = nullptr;
};
Saved Save();
void Restore(const Saved& saved);

}  // namespace SessionHooks
