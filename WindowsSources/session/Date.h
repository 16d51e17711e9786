// The game calendar as the session uses it: the date value of the script
// reader, whose tick conversions (CDate::ConvertToTicks / ConvertFromTicks)
// are defined here against the running game's start date and clock rate.
#pragma once

#include "foundation/Date.h"
