// The history file, the save-debug file, the silent debug trace and the
// debug-game switch.
#pragma once

// Appends one line to "history.txt" in the user folder: while a game runs the
// line starts with the game date as "%d-%02d-%02d : " (month and day counted
// from 0), then the formatted message and CR LF; the file is flushed at once.
// Text from outside is passed as ("%s", text), never as the format.
void history(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends the formatted text, without prefix or line end, to "savedebug.txt"
// in the user folder and flushes it.
void superdebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The debug trace: takes a format and its arguments and writes nothing.
inline void mydebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void mydebug(const char*, ...) {}

// The debug-game flag; stays 0 unless GetMode is called.
extern int debuggame;
void GetMode(void* instance);

// Tells history whether a game session has started and its date (year,
// month from 0, day from 0). Installed by the game session; without it no
// date is written.
using HistoryDateSource = bool (*)(int* year, int* month, int* day);
void SetHistoryDateSource(HistoryDateSource source);

// Closes the history and save-debug files (at shutdown, and in tests).
void CloseHistoryFiles();
