// The questions the host has put to a country on another's behalf and not yet
// seen answered. A client's answer is taken only to a question open for its
// country; otherwise a client could answer for others.
#pragma once

#include <cstdint>

class CGXOpenQuestions {
public:
    enum Kind : int32_t { kExploration = 0 };
    // The host relays a question from `asker` to `asked`.
    static void Ask(Kind kind, int32_t asked, int32_t asker);
    // Whether the question is open; Answer also closes it.
    static bool IsOpen(Kind kind, int32_t asked, int32_t asker);
    static bool Answer(Kind kind, int32_t asked, int32_t asker);
    static void Reset();
};
