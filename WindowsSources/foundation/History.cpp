/*
 * Appends to two text files that open on the first write and stay open until CloseHistoryFiles. A
 * failed open drops that message, and the next call tries again.
 */
#include "foundation/History.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/GamePaths.h"

int debuggame = 0;

namespace {
FILE* g_history = nullptr;
FILE* g_saveDebug = nullptr;
HistoryDateSource g_dateSource = nullptr;
} // namespace

void GetMode(void*)
{
    debuggame = 1;
}

void SetHistoryDateSource(HistoryDateSource source)
{
    g_dateSource = source;
}

void history(const char* format, ...)
{
    if (!g_history) {
        g_history = OpenGameFile("history.txt", "ab");
        if (!g_history)
            return;
    }
    int year, month, day;
    // A source that returns false may leave the three values unset, as they are then not read.
    if (g_dateSource && g_dateSource(&year, &month, &day))
        fprintf(g_history, "%d-%02d-%02d : ", year, month, day);
    va_list args;
    va_start(args, format);
    vfprintf(g_history, format, args);
    va_end(args);
    fputs("\r\n", g_history);
    fflush(g_history);
}

void superdebug(const char* format, ...)
{
    if (!g_saveDebug) {
        g_saveDebug = OpenGameFile("savedebug.txt", "ab");
        if (!g_saveDebug)
            return;
    }
    va_list args;
    va_start(args, format);
    vfprintf(g_saveDebug, format, args);
    va_end(args);
    fflush(g_saveDebug);
}

void CloseHistoryFiles()
{
    if (g_history)
        fclose(g_history);
    if (g_saveDebug)
        fclose(g_saveDebug);
    // With the pointers null, a second close does nothing and a later write reopens its file at
    // the end.
    g_history = g_saveDebug = nullptr;
}
