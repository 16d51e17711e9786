// How the loggers read their enabled levels: one integer from the
// preference section "logging".
#pragma once

namespace Hollin {

// Answers the integer setting `key` of the preference section "logging",
// looking into the defaults file as well; `defaultValue` when neither has it.
// The loggers call this during their one-time setup.
int loggingPrefInt(const char* key, int defaultValue);

// The function that answers loggingPrefInt. Until one is installed, the
// answer is the value set by setLoggingPrefValue for that key, else the
// default (no defaults file presets any logging key).
// The preferences install their reader at start-up; pass nullptr to remove it.
using LoggingPrefReader = int (*)(const char* key, int defaultValue);
void setLoggingPrefReader(LoggingPrefReader reader);

// Fixed answers for tests (used only while no reader is installed).
void setLoggingPrefValue(const char* key, int value);
void clearLoggingPrefValues();

}  // namespace Hollin
