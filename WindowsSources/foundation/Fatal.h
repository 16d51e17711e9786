// The game's fatal-error exit. _AssertRelease formats its message (cut to
// 1023 characters) and throws CFatalError; the program's outermost frame
// catches it, reports the message and ends the program. The one other place
// that catches it is the front end's scenario panel, around the reading of
// a header it offers for choice: there a broken file only cannot be chosen.
//
// The format is always the program's own text: text from data files, saved
// games or the network is passed as ("%s", text).
#pragma once

#include <exception>

class CFatalError : public std::exception {
public:
    static constexpr int kMaxMessage = 1023;

    explicit CFatalError(const char* message);
    const char* what() const noexcept override { return m_message; }

private:
    char m_message[kMaxMessage + 1];
};

[[noreturn]] void _AssertRelease(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message of the last fatal error (empty before the first one).
const char* GetFatalErrorText();
