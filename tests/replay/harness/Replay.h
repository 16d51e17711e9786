// The replay harness: the one way the tests show that a client fed the
// host's events ends in the host's state.
//
// A scenario is run twice in this process, one machine after the other:
//   1. as the host: the game is built from the scenario file, started, and
//      run day by day; every frame the host sends to the other machines is
//      recorded as it travels (the wire bytes) with the host's date;
//   2. the host's game is torn down and the same file is loaded as a client
//      (a session open, not the host); each recorded frame is decoded from
//      its bytes and posted through PostReceivedEvent from the host's slot,
//      the frames of one host day before the client's day runs;
//   3. both machines' states are compared record by record.
// What the client sends of its own accord (a local player's requests)
// reaches the host on the host's next day: the two runs are repeated, the
// host taking what the client sent the pass before, until the client sends
// the same again.
//
// The state of a machine is the saved game its writer writes, cut into its
// top-level records, followed by one record per unit (owner, place, sizes,
// morale, path and leg dates, leaders) and one per unit list (province,
// port, fleet on board) in list order. Left out, because they differ
// between the machines by design:
// - the saved game's end-of-year report, interface section and travelling
//   envoys (all three belong to the local player);
// - the header's run-id counters (each machine numbers its own run-time
//   objects, a unit's generated leader among them);
// - a historical leader's or a reigning monarch's death day and month (the
//   host draws an unset day after announcing him; only its year is
//   compared) and a generated monarch's fire, shock and siege fields (the
//   announcement carries the values his kind answers);
// - a unit's selection and drawing state;
// - the order of the two players' units in a province's list (each machine
//   puts its local player's units at the front): they are compared by id.
// Each running combat is a record too (kind, phase, each side's morale,
// losses, retreat, leader and units; the siege values and the garrison).
// Frames must also be applied on the date they were sent.
//
// With VT2_REPLAY_DUMP set to a folder, each replay writes both states and
// the frame list there (<test>.host, <test>.client, <test>.frames).
//
// Each run builds the program state it needs (keywords, texts, settings,
// global state, clock, routing, a private user folder) and tears it down
// again; call it from a plain TEST, not from inside another fixture's state.
//
// Adding a replay (a test program links the library replay_harness): fill a
// Scenario (TwoPlayerSample() is the sample world with both players'
// countries alive) and call Replay; the result names the first difference.
//
//   TEST(MyReplays, SixtyDaysOfMarches)
//   {
//       replay::Scenario s = replay::TwoPlayerSample();
//       s.days = 60;
//       s.orders = [](const replay::Day& day) {
//           if (day.number == 3)
//               day.AsClient([] { /* the client's player orders a march */ });
//           if (day.number == 5)
//               day.Host([] { /* the host's player or a computer country acts */ });
//       };
//       replay::Result r = replay::Replay(s);
//       EXPECT_TRUE(r.Equal()) << r.difference;
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SavedGameState.h"
#include "session/Date.h"

class CGXEvent;

namespace replay {

// The two machines' player slots in the session.
constexpr int kHostSlot = 0;
constexpr int kClientSlot = 1;

enum class Role { Host, Client };

// One frame as it left the host: its wire bytes, its type, the host's date
// when it was sent and the host day (1-based) whose frame step sent it; day 0
// is the game's start.
struct Frame {
    int day = 0;
    // The sender's player slot: the host's for what the host sent, a
    // client's for what that client sent of its own accord.
    int slot = kHostSlot;
    CDate date;
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
};

// The event a frame carries, decoded as the client decodes it (the caller
// owns it); null when the frame does not decode.
CGXEvent* RebuildFrame(const Frame& frame);

// What the orders of a scenario may do on a day. The orders run on both
// machines, each at the start of its day (the host before its date event,
// the client before it takes the host's frames of the day); each order says
// whose it is.
struct Day {
    int number;      // 1-based
    CDate date;      // this machine's date before the day
    Role role;       // the machine the orders run on
    // What the host's player or the host's computer players do: runs on the
    // host only (through the game's operations or events posted there).
    void Host(const std::function<void()>& order) const;
    // What the client's player does, through the game's own operations
    // (country->DeclareWar(k), ...): on the client it runs as it would
    // there; its requests travel to the host as frames, through the sender
    // check from the client's slot. Run ids drawn inside come from the
    // client's range, and its rolls from a generator of the client's orders,
    // the same on both machines; what it would do locally on the client
    // does not happen on the host. On the host, what the host's own orders
    // posted earlier that day is processed before it.
    void AsClient(const std::function<void()>& order) const;
    // An event the client's player sends, built by the test: taken through
    // the host's sender check from the client's slot (deleted on the client).
    void FromClient(CGXEvent* event) const;
};

struct Scenario {
    // The scenario or saved game both machines load (a game path).
    std::string file = "Scenarios/discovery.gxg";
    // Files written into each machine's user folder before it loads (game
    // path, text); the user folder is looked up before the data folder.
    std::vector<std::pair<std::string, std::string>> files;
    int32_t seed = 42;
    // The countries the two players play (tags); the others are computer
    // countries.
    std::string hostCountry = "SPA";
    std::string clientCountry = "POR";
    // More client machines, each a player of its own (slots 2, 3, ...): each
    // is fed the host's frames as the first client is, and what each sends
    // of its own accord reaches the host from its slot.
    std::vector<std::string> moreClientCountries;
    int days = 30;
    // Runs on both machines after the game is built and before its start is
    // processed; whatever it does must be the same on both (settings, a
    // world edit a test needs). The role says which machine runs it.
    std::function<void(Role)> prepare;
    // Runs on both machines at the start of each day (see Day).
    std::function<void(const Day&)> orders;
    // Runs on the host after each day; a test may look at the world there.
    std::function<void(const Day&)> afterHostDay;
    // Compares the two machines at the end of every day (and after the
    // start), not only at the end of the last; each machine saves the game
    // once a day for it.
    bool compareEachDay = false;
    // Compares every client with the host at the start of every game month
    // (and at the end of the last day): the host keeps its state of each
    // month, each client compares its own with it as it runs and stops at
    // the first difference, which names the game day and date. Cheaper than
    // compareEachDay for runs of years.
    bool compareEachMonth = false;
    // With compareEachMonth: from this host day on, every day is compared
    // (0: none), to find the day of a difference a month's comparison found.
    int compareDailyFrom = 0;
    // Each client runs a frame of its own between the host's date event of a
    // day and the rest of what the host sent that day, as a client does
    // whose network brings a day's events in more than one part (else a
    // client takes the whole day before its frame).
    bool clientFrameAfterDate = false;
};

// The host's state at the start of a month (host day `day`), kept in a file:
// the months of years of a campaign would not fit in memory.
struct MonthState {
    int day = 0;
    std::string file;
};

struct Result {
    std::vector<Frame> frames;        // what the host sent
    std::vector<Frame> clientFrames;  // what the client sent of its own accord
    int passes = 0;                   // host and client runs it took
    bool clientGeneratorMoved = false;  // the client drew from the game generator
    State host, client;
    // With compareEachDay: each machine's state after the start (0) and
    // after each day.
    std::vector<State> hostDays, clientDays;
    // With compareEachMonth: the months compared (on each client).
    int monthsCompared = 0;
    // What the host refused of what the clients sent of their own accord,
    // in the last pass (requests a client may not make).
    int refusedFromClients = 0;
    // The clients whose game ended in the last pass: their player's country
    // was annexed, which ends the game on that machine alone (the winner
    // event). Such a machine keeps its player's country as its own and
    // leaves the session; it runs, sends and is compared up to the day
    // before, while the others play on.
    struct EndedGame {
        int slot = 0;
        std::string country;  // its player's country's tag
        int day = 0;          // the host day on which it ended
    };
    std::vector<EndedGame> endedGames;
    // Empty when both states are equal; else the first difference: the
    // record's name, its line, both lines (with compareEachMonth, first the
    // client, the host day and its date). A frame applied at a date other
    // than the one it was sent at is named here too. When a player's country
    // ended on the host (the game is over on that player's machine, which
    // keeps the country as its own), the difference begins by saying whose
    // and on which day.
    std::string difference;
    bool Equal() const { return difference.empty(); }
};

// The sample scenario with both players' countries alive: the client's
// Portugal holds 108 and 109, England 135, 137 and 138, France 140 and 141,
// each with cities (in the sample only Spain holds provinces, and a player
// whose country ends is out of the game on its own machine only); the four
// know one another's capitals. Loaded from the user folder as
// "Scenarios/replay.gxg". Replays that bring armies, fleets and combats of
// their own may leave out the sample's.
enum class SampleForces { With, Without };
Scenario TwoPlayerSample(SampleForces forces = SampleForces::With);

// A scenario text without its "landunit", "navalunit" and "combat" records.
std::string WithoutForces(const std::string& text);
// A scenario text without its top-level "event" lines: no historical or
// random event fires (a replay whose dice and world its own orders set up).
std::string WithoutEvents(const std::string& text);

// The text of a data file of the build, and that text with `addition`
// inserted after the first line that holds `anchor` (a failure when there is
// none).
std::string DataFileText(const std::string& gamePath);
std::string InsertAfterLine(const std::string& text, const std::string& anchor, const std::string& addition);

// The whole replay: host run, client run, comparison.
Result Replay(const Scenario& scenario);

// The steps, for tests that change the recording between them (a dropped or
// altered frame). The host run takes what the client sent on a day at the
// start of its next day.
// With `days` and compareEachDay, the host's state after the start and after
// each day is kept there.
std::vector<Frame> RunHost(const Scenario& scenario, State* hostState, const std::vector<Frame>& clientFrames = {},
                           std::vector<State>* days = nullptr,
                           std::vector<MonthState>* months = nullptr);
// Feeds the frames to a client; fills the client's state, what it sent and
// whether its generator moved into `result`, and a date mismatch into its
// difference.
// `slot` is the client's player slot (kClientSlot or one of the
// moreClientCountries' slots). With compareEachMonth, `hostMonths` holds the
// host's states by host day and the run stops at the first difference.
void RunClient(const Scenario& scenario, const std::vector<Frame>& frames, Result& result, int slot = kClientSlot,
               const std::vector<MonthState>* hostMonths = nullptr);

// The state of the running game on this machine.
State CaptureState();
// Day by day: empty when equal; else the first day that differs ("after day
// N: ...") and its first differing record.
std::string CompareDays(const std::vector<State>& host, const std::vector<State>& client);

}  // namespace replay
