// Small helpers of the global game state that other subsystems use: the
// control table of the country slots and the two loss distributors.
#pragma once

#include <cstdint>

constexpr int kCountrySlots = 340;

// Who plays each country slot: 0 computer, 1 local player, 2 remote player,
// 4 rebels, 5 natives, 6 pirates, 7 mercenaries (3 and anything else: a plain
// country).
extern int32_t gCountryControl[kCountrySlots];

// Every slot to the computer, then 336 mercenaries, 337 pirates, 338 natives,
// 339 rebels.
void ClearCountryControl();

// Takes `amount` from the values in order, each value at most down to 0;
// answers what could not be taken.
float SubstractOrdered(float* values, int count, float amount);

// Takes `amount` evenly from the values (the share of a value that runs dry
// is divided among the others in the next round); answers what could not be
// taken.
float SubstractEvenly(float* values, int count, float amount);

// The time period of a year: 0 before 1520, 1 from 1520, 2 from 1560,
// 3 from 1615, 4 from 1665, 5 from 1700, 6 from 1760.
int GetTimePeriodOfYear(int year);
