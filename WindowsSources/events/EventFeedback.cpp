/*
 * Formats one line into a fixed stack buffer, cutting longer text to 1023 bytes, and passes it to
 * the console's installed hook.
 */
#include "events/EventFeedback.h"

#include <cstdarg>
#include <cstdio>

CEventFeedbackHooks gEventFeedback;

void EventFeedBack(const char* format, ...)
{
    if (!gEventFeedback.IsOn || !gEventFeedback.Line || !gEventFeedback.IsOn())
        return;
    char line[EventFeedback::kLineSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    gEventFeedback.Line(line);
}
