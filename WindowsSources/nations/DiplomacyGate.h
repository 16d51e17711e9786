// The questions the host has put to a country on another's behalf and not yet
// seen answered. A client's answer is taken only to a question open for its
// country; otherwise a client could answer for others.
#pragma once

#include <cstdint>

class CGXOpenQuestions {
public:
    // A loan offer is asked by the lender of the borrower, the detail being
    // the offered sum (its bits); an answer, once taken, leaves the borrower's
    // note to the lender to be sent (kLoanAccepted, kLoanDeclined).
    enum Kind : int32_t { kExploration = 0, kLoanOffer = 1, kLoanAccepted = 2, kLoanDeclined = 3 };
    // The host relays a question from `asker` to `asked`.
    static void Ask(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    // Whether the question is open; Answer also closes it.
    static bool IsOpen(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    static bool Answer(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    static void Reset();
};
