// The network test aid: with VT2_NET_SAVE_AFTER_DAYS=N (N > 0) every machine
// of a network game, once the game has started, answers its player's events
// hands-off, closes the start box and, on the host, runs the clock at the
// top speed; once its game date is N days past the first and every event
// due by then is processed, it writes the game to
// "Scenarios/save games/netsave.gxg" (the host stops its clock there for
// good, so that no machine passes that date) and logs "netsave: day N at
// <date>, <file> written"; on the way it logs "netgame: day D of N at <date>"
// for each game day D it reaches. A joining machine with VT2_NET_SAVE_GO set saves
// only once the file it names exists (its test writes it after the host has
// saved, so the host's last events are on their way). The test that set
// these compares the machines' saved games and ends the programs. The host's
// seed is the same in every run.
#pragma once

constexpr const char* kNetSaveAfterDaysVariable = "VT2_NET_SAVE_AFTER_DAYS";

namespace NetSaveAfterDays {
// The number of days asked for, 0 when the aid is off.
int Days();
// The pages that draw a game's seed read one fixed moment from now on (this
// aid, and VT2_FIXED_SEED of the player tests).
void FixTheFrontEndsMoment();
// The front end's frame: with the aid on, the host's seed is a fixed one.
void FrontEndStep();
// The game's frame, at its end (after its events and its tick loop, so that
// what the tick loop keeps up to date is of the saved date on every
// machine): counts the days and saves once nothing due is left.
void GameStep();
}  // namespace NetSaveAfterDays
