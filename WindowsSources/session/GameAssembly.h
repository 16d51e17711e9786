// What a game session builds around itself and what it asks about it,
// without knowing either: the world (global state, countries, provinces,
// servers, centres of trade) and the local player belong to later parts of
// the game. The program's assembly installs these entries at start-up
// (program/GameAssembly); tests install them by calling the same function.
//
// A step left null is skipped, as when that part of the game is absent; a
// question left null answers as when there is no world or no local player.
// Unlike gGameHooks, which tests empty freely, these stay as installed.
#pragma once

#include <cstdint>

class CDate;
class CGXEvent;

struct CGXGameAssembly {
    // --- Building a game (CGXGame::Init and Load call them in this order)
    // Installs the world's readers, section writers and event receivers.
    void (*Prepare)() = nullptr;
    // Empties the world's tables and makes the server root.
    void (*ClearWorld)() = nullptr;
    // The front end, before it reads a scenario's header: the game's global
    // variables emptied (the centres-of-trade process, the country table,
    // what the provinces know) as a new game finds them.
    void (*ClearGameVariables)() = nullptr;
    // Makes the world's servers, after the client object exists.
    void (*BuildServers)() = nullptr;
    // Makes the provinces, after the religion table is read.
    void (*BuildProvinces)() = nullptr;
    // Before the file is read: every cheat off.
    void (*BeforeRead)() = nullptr;
    // Before the file is read, after the message history: a new object list.
    void (*NewObjectList)() = nullptr;
    // After the file is read, every record in: the steps that must see the
    // running combats (the rebels merge their idle armies).
    void (*AfterRead)() = nullptr;
    // After the file is read: refuses a scenario that contradicts itself.
    void (*CheckScenario)() = nullptr;
    // After the load: modifiers and diplomacy flags.
    void (*AfterLoad)() = nullptr;
    // Puts every province under its centre of trade.
    void (*AssignTrade)() = nullptr;
    // Makes the countries every game has.
    void (*AddFixedCountries)() = nullptr;
    // After the game's random generator is seeded: the fantasy set-up of a
    // new game when that cheat is on.
    void (*AfterSeed)() = nullptr;
    // The session's own events (year, month, game started) for the world.
    void (*Update)(CGXEvent* event) = nullptr;
    // The day is over: the date event that begins the next one is taken,
    // before the clock moves. Every machine takes it at the same place among
    // the host's events, after all of the day's, which no frame is: a client
    // may take a day's events over several frames.
    void (*DayEnds)(CGXEvent* date) = nullptr;

    // --- Tearing it down (CGXGame::Cleanup, in this order)
    // The running combats, then the countries.
    void (*TearDownCountries)() = nullptr;
    // The provinces, the event, diplomacy and native servers, the centres of
    // trade.
    void (*TearDownProvinces)() = nullptr;
    // The unit, investment and combat servers, the scenario header, the
    // server root.
    void (*TearDownServers)() = nullptr;
    // The world's lists, the object list, the leader server.
    void (*TearDownLists)() = nullptr;

    // --- Questions about the world
    int (*IsTutorial)() = nullptr;
    const CDate& (*StartDate)() = nullptr;
    const CDate& (*EndDate)() = nullptr;
    // The country in a slot exists and is of the Roman church (catholic or
    // counter-reformed).
    bool (*CountryIsCatholic)(int32_t country) = nullptr;
    // The event flags changed: the countries whose flags depend on them
    // make their pictures again.
    void (*EventFlagsChanged)() = nullptr;
    // The scenario's options file, written after each deferred save; null or
    // empty when it has none.
    const char* (*OptionFile)() = nullptr;
    // An event for the game event server; 0 when there is none.
    int (*UpdateEventServer)(CGXEvent* event) = nullptr;
};

extern CGXGameAssembly gGameAssembly;

// The local player (the person at this machine and the country they play),
// as the session needs it. Null entries: there is no local player.
struct CGXLocalPlayerHooks {
    bool (*Exists)() = nullptr;
    int32_t (*Country)() = nullptr;
    int32_t (*VictoryPoints)() = nullptr;
    // The player holds the clock (a box that stops time is open).
    bool (*TimeStopped)() = nullptr;
    // The player paused the game.
    bool (*Paused)() = nullptr;
    // Hands an event to the player object.
    int (*Update)(CGXEvent* event) = nullptr;
    // A log line was clicked: open the window of its state.
    void (*SwitchState)(int state) = nullptr;
    // A line for the history page of the player's year-end report.
    void (*AddHistory)(const char* text) = nullptr;
};

extern CGXLocalPlayerHooks gLocalPlayer;

// The answers with no local player: false, country 0, 0 points.
bool LocalPlayerExists();
int32_t LocalPlayerCountry();
