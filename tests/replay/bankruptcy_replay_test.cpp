// A bankruptcy is found in the frame's walk of every country, on every
// machine. What the host alone then does (the revolt rolls, a computer
// country's gift of 1000 ducats) reaches a client in the frames of that
// day, which the client applies before its own walk: had the host done it
// at once, the client would find a treasury refilled and no bankruptcy, and
// a garrison raised by the revolt would take its morale from a country not
// yet bankrupt there.
#include <gtest/gtest.h>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Timer.h"
#include "world/Loans.h"

namespace {

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }

// England, a computer country, owes the bank three loans and has no
// income to borrow on: with its treasury below nothing it goes bankrupt in
// the first frame, on both machines.
TEST(BankruptcyReplays, EveryMachineFindsTheBankruptcyBeforeTheHostsGiftArrives)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.days = 4;
    s.compareEachDay = true;
    s.prepare = [](replay::Role) {
        CGXCountry* eng = Tag("ENG");
        for (int i = 0; i < 3; ++i) {
            auto* loan = new CGXLoan(eng->GetID());
            loan->lender = LENDER_BANK;
            loan->amount = 100;
            loan->interest = 5;
            eng->m_loans.Append(loan);
        }
        eng->m_fEstimation = 0.0f;
        eng->m_fTreasury = -10.0f;
    };
    bool bankrupt = false;
    float treasury = 0.0f;
    s.afterHostDay = [&](const replay::Day& day) {
        CGXCountry* eng = Tag("ENG");
        bankrupt = bankrupt || eng->m_dateLastBankruptcy.year != 0;
        if (day.number == s.days)
            treasury = eng->m_fTreasury;
    };
    const replay::Result r = replay::Replay(s);
    ASSERT_TRUE(bankrupt) << "England did not go bankrupt on the host";
    EXPECT_GE(treasury, 900.0f) << "the computer's gift after the bankruptcy";
    EXPECT_TRUE(r.Equal()) << r.difference;
}

}  // namespace
