// The event server (EVENT_SERVER): the database and scheduler of a game's
// historical and random events. Every machine reads the same event files
// and keeps the same lists; only the host checks triggers and fires.
//
// A historical event is scheduled at its date (a check, 197 to the server);
// a due check on the host evaluates its trigger for the firing country and
// fires it (197 to the event, with a seed, to every machine) or checks it
// again 16 to 74 days later until its death date. A random event is drawn
// per country, one at a time: each check schedules the country's next one.
//
// Event files: event = { ... } blocks and include = "file" lines, read with
// the scenario reader's path rule (a name must stay inside the data and mod
// folders) and at most CGXParser::kMaxIncludeDepth files deep. Only the
// files a scenario or a save names at its top level are recorded and
// written back; included files are read again through their parents.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/GXID.h"
#include "foundation/List.h"

class CGXEvent;
class CGXGameEvent;
class CGXGameEventEvent;
class CGXParser;
using CGXCountryID = int32_t;

class CGXGameEventServer;
// The running game's event server (host and clients alike): made and
// deleted with the game's servers by the program's assembly.
extern CGXGameEventServer* gpEventServer;

class CGXGameEventServer {
public:
    // The delay of a failed historical check: 16 + (0..15) + (0..43) days.
    static constexpr int kReCheckBase = 16;
    // A random draw gives up after twice the table's size (at least 16)
    // draws; the country then keeps its chain with a check without event.
    static constexpr int kMinDraws = 16;

    CGXGameEventServer();
    virtual ~CGXGameEventServer();
    CGXGameEventServer(const CGXGameEventServer&) = delete;
    CGXGameEventServer& operator=(const CGXGameEventServer&) = delete;

    // The server of the running game (the global state's), or null.
    static CGXGameEventServer* Get();

    // Reads an event file named at the top level of a scenario or save
    // (recorded for the save) with everything it includes.
    void ReadDatabase(const char* file);
    // Takes ownership of an event just read and schedules it.
    void AddEvent(CGXGameEvent* event);
    bool HasEventHappened(int id) const;
    void RememberEvent(CGXGameEvent* event);
    // Host only: draws the country's next random event and schedules its
    // check.
    void ScheduleNextRandomEvent(CGXCountryID country);
    // The host's check of a due event; 3.
    int HandleExecuteEvent(CGXGameEventEvent* message);
    // 197 addressed to EVENT_SERVER: the check (3); anything else 0.
    int Update(CGXEvent* event);
    // Fires event id for the country at once (the console's command). A
    // historical event fired so still fires at its own date: the console
    // only shows it, so it is not put on the happened list.
    void GoRandomEvent(CGXCountryID country, int id);
    // While the console fires an event (in a game alone, on this machine).
    bool FiringFromConsole() const { return firingFromConsole; }
    void InitAll();

    CGXGameEvent* FindEvent(int id) const;
    int GetRandomCount() const { return static_cast<int>(randomTable.size()); }

    CList<CGXGameEvent*> events;  // owned, in reading order
    std::vector<CGXID> randomTable;  // the random events, in reading order
    CList<char*> files;           // owned copies of the top-level file names
    CList<CGXID> history;         // fired historical events and sleeping ones
    CList<CGXID> sleeping;        // events put to sleep

private:
    bool firingFromConsole = false;
    void ReadFile(const char* file, int depth);
    void ScheduleCheck(int eventId, CGXCountryID country, int days);
};

// Installs the parser's "event" reader and the saved game's "history" and
// "sleepevent" lists, the commands' event-database questions, the first
// random event of a country that starts on the host
// (CGXCountry::StartRandomEvents) and the sender gate's rows of 197 and 154.
// The game's assembly calls it as each game is built.
void InstallEventServerHooks();
