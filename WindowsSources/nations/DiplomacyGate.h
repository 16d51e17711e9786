// The questions the host has put to a country on another's behalf and not yet
// seen answered. A client's answer is taken only to a question open for its
// country; otherwise a client could answer for others.
#pragma once

#include <cstdint>

class CGXEvent;

class CGXOpenQuestions {
public:
    enum Kind : int32_t {
        kExploration = 0,
        kInvitation,      // into an alliance (263)
        kApplication,     // to join an alliance (264), put to its leader
        kPeaceOffer,      // 236
        kTradeAgreement,  // 314
        kAccess,          // military access asked (318)
        kAnnexation,      // 257
        // A loan offer is asked by the lender of the borrower, the detail
        // being the offered sum (its bits); an answer, once taken, leaves the
        // borrower's note to the lender to be sent (kLoanAccepted,
        // kLoanDeclined).
        kLoanOffer,
        kLoanAccepted,
        kLoanDeclined,
    };
    // The host relays a question from `asker` to `asked`.
    static void Ask(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    // Whether the question is open; Answer also closes it. A question asked
    // twice needs two answers.
    static bool IsOpen(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    static bool Answer(Kind kind, int32_t asked, int32_t asker, int64_t detail = 0);
    static void Reset();
};

// The expense kind of a gift.
constexpr int32_t kGiftExpense = 15;

// The sender-gate test of a client's payment (96): a gift's payment must be
// finite, above 0 and within the giver's treasury, and is remembered until
// its gift (293) of the same amount arrives; the gift is taken only then.
bool GiftPayment(CGXEvent* event, int32_t actor);
