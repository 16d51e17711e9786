// The console's explanations of event checks: why a trigger failed, why a
// command list is not valid. A line is formatted and shown only while the
// console's feedback switch is on; otherwise the call costs nothing.
//
// The console (a presentation object) installs the two hooks; while they
// are unset no line is made. The format is always the caller's own constant
// text; names from data files are passed as arguments, never as formats.
#pragma once

struct CEventFeedbackHooks {
    // The console's feedback switch.
    bool (*IsOn)() = nullptr;
    // Shows one finished line (at most kLineSize - 1 bytes).
    void (*Line)(const char* line) = nullptr;
};
extern CEventFeedbackHooks gEventFeedback;

namespace EventFeedback {
constexpr int kLineSize = 1024;
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void EventFeedBack(const char* format, ...);
