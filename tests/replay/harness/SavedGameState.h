// A machine's saved game as the determinism tests compare it: cut into its
// top-level records, with what differs between the machines by design left
// out (see SplitSavedGame). Plain text work, no game state: the tests that
// compare the saves of two real programs use it as well as the replays.
#pragma once

#include <string>
#include <vector>

namespace replay {

// One record of a machine's state: a name that identifies it on both
// machines ("country SPA", "province 102", "unit 4713/12", ...) and its text.
struct StateRecord {
    std::string name;
    std::string text;
};
using State = std::vector<StateRecord>;

// The saved game's text cut into its top-level records, without what
// belongs to one machine alone:
// - the end-of-year report, interface section and travelling envoys (the
//   local player's);
// - the header's run-id counters and game speed (this machine's clock);
// - a historical leader's or a monarch's death day and month (only the year
//   is kept), also where he is written on his unit's line;
// - a generated monarch's fire, shock and siege fields.
State SplitSavedGame(const std::string& text);

// Empty when equal; else the first differing record, with the line. A
// country's computer personality ("ai" block) is the host's alone and not
// compared.
std::string Compare(const State& host, const State& client);

}  // namespace replay
