// The sender-gate rows of a country's money, envoys, loans and investments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "nations/Country.h"
#include "nations/CountryTimeGate.h"
#include "nations/DiplomacyGate.h"
#include "nations/ExpansionServer.h"
#include "nations/SenderGate.h"
#include "nations/UnitRequests.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "world/LeaderServer.h"
#include "world/Loans.h"
#include "world/WorldStandIns.h"

namespace {

// Loan, share, boost and maintenance requests go to this id and name their country in the data,
// while Own and Pay name it in the event's address.
const CGXID kInvestmentServer(kIdTypeServer, 6);
// Every comparison with NaN is false, so a plain range check can let it through; the rows using it
// ask that each amount be tested for being a number.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Two countries with one player each: a check for player 1 speaks for country 5, one for player 2
// for country 6. The gate and its open questions are static, so both are cleared before and after
// each test.
class TimeGate : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        InstallCountryTimeGateRows();
        for (int slot : {5, 6}) {
            countries[slot] = new CGXCountry(slot);
            CGXCountry::_pCountry[slot] = countries[slot];
        }
        // Any other player number maps to slot 0, which is neither of the two countries here.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : player == 2 ? 6 : 0; });
    }
    void TearDown() override
    {
        // Only two of the entries are filled; deleting a null pointer does nothing. The reference
        // lets the null reach the array itself.
        for (CGXCountry*& c : countries) {
            delete c;
            c = nullptr;
        }
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    // The country acted on is the second half of the address, so Own(86, 6) sent by player 1 is an
    // act on another's country.
    static std::unique_ptr<CGXEvent> Own(int type, int slot) { return std::make_unique<CGXGenericEvent>(type, CGXID(3, slot)); }
    static std::unique_ptr<CGXEvent> Pay(int slot, int kind, float amount)
    {
        auto e = std::make_unique<CGXMoneyEvent>(96, CGXID(3, slot));
        e->GetData()->reason = kind;
        e->GetData()->amount = amount;
        return e;
    }
    // The borrower goes into owner, and it is the borrower who must be the sender's country. The
    // lender is not set here; LoanOf does that for the tests where it matters.
    static std::unique_ptr<CGXEvent> Loan(int type, int borrower, float amount = 100.0f)
    {
        auto e = std::make_unique<CGXLoanEvent>(type, kInvestmentServer);
        e->GetData()->owner = borrower;
        e->GetData()->amount = amount;
        return e;
    }
    // The kind goes into field. The cases try 4, accepted, and 5 and -1, refused, which are the
    // steps just inside and outside the range.
    static std::unique_ptr<CGXEvent> Boost(int slot, int kind, float amount = 200.0f)
    {
        auto e = std::make_unique<CGXBoostEvent>(131, kInvestmentServer);
        e->GetData()->country = slot;
        e->GetData()->field = kind;
        e->GetData()->amount = amount;
        return e;
    }
    // Only the third share varies, so it alone decides the result. The accepted case sums to 4 x
    // 0.1 + 0.3 = 0.7: the gate does not ask for a total of 1.
    static std::unique_ptr<CGXEvent> Shares(int slot, float third)
    {
        auto e = std::make_unique<CGXInvestmentEvent>(190, kInvestmentServer);
        auto* d = e->GetData();
        d->country = slot;
        d->share1 = d->share2 = d->share4 = d->share5 = 0.1f;
        d->share3 = third;
        return e;
    }
    // The fleet's level is fixed at a valid 1, so a refusal can only come from the country or the
    // land level.
    static std::unique_ptr<CGXEvent> Maintenance(int slot, float land)
    {
        auto e = std::make_unique<CGXMaintenanceEvent>(225, kInvestmentServer);
        e->GetData()->country = slot;
        e->GetData()->land = land;
        e->GetData()->naval = 1.0f;
        return e;
    }

    // Indexed by country slot, like the global table, and owned by the fixture.
    CGXCountry* countries[340] = {};
};

TEST_F(TimeGate, OwnCountryOnlyAndValuesOfTheirKind)
{
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        bool accepted;
    };
    Case cases[] = {
        {"exceptional taxes on oneself", Own(86, 5), true},
        {"exceptional taxes on another", Own(86, 6), false},
        {"a colonist used", Own(87, 5), true},
        {"a diplomat used by another", Own(88, 6), false},
        {"a merchant used", Own(89, 5), true},
        {"a missionary used", Own(153, 5), true},
        {"a colonist gained", Own(90, 5), false},
        {"a diplomat gained", Own(92, 5), false},
        {"a missionary gained", Own(152, 5), false},
        {"a payment", Pay(5, 4, 30.0f), true},
        {"another's payment", Pay(6, 4, 30.0f), false},
        {"a payment of no kind", Pay(5, 16, 30.0f), false},
        {"a payment of no number", Pay(5, 4, kNaN), false},
        {"money gained", std::make_unique<CGXMoneyEvent>(95, CGXID(3, 5)), false},
        {"repaying one's loan", Loan(99, 5), true},
        {"repaying another's loan", Loan(99, 6), false},
        {"refusing one's loan", Loan(98, 5), true},
        {"extending one's loan", Loan(100, 5), true},
        {"extending with no number", Loan(100, 5, kNaN), false},
        {"taking a loan", Loan(97, 5), false},  // needs the relayed offer
        {"a loan offer", Loan(106, 5), false},
        {"a boost", Boost(5, 4), true},
        {"a boost of kind 5", Boost(5, 5), false},
        {"a boost of kind -1", Boost(5, -1), false},
        {"a boost for another", Boost(6, 0), false},
        {"an infinite boost", Boost(5, 0, std::numeric_limits<float>::infinity()), false},
        {"new shares", Shares(5, 0.3f), true},
        {"another's shares", Shares(6, 0.3f), false},
        {"shares of no number", Shares(5, kNaN), false},
        {"maintenance", Maintenance(5, 0.5f), true},
        {"maintenance of no number", Maintenance(5, kNaN), false},
        {"another's maintenance", Maintenance(6, 0.5f), false},
    };
    // By reference, since a row owns its event and cannot be copied. All rows are sent as player
    // 1, which makes country 5 "oneself" and 6 "another".
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), 1), c.accepted) << c.what;
}

// Country 6 (player 2) lends to country 5 (player 1).
std::unique_ptr<CGXLoanEvent> LoanOf(int type, const CGXID& to, const CGXID& lender, int borrower, float amount)
{
    // Everything the answer can be matched on is set here, with the interest the same throughout,
    // so that two events differ only in the argument a test changes.
    auto e = std::make_unique<CGXLoanEvent>(type, to);
    e->GetData()->lender = lender;
    e->GetData()->owner = borrower;
    e->GetData()->amount = amount;
    e->GetData()->interest = 7;
    return e;
}

std::unique_ptr<CGXEvent> Note(int type, int from, int to)
{
    // The address is the receiver and the data names the sender: Note(107, 5, 6) is country 5
    // telling country 6.
    auto e = std::make_unique<CGXCountryEvent>(type, CGXID(3, to));
    e->GetData()->country = from;
    e->GetData()->flag = 1;
    return e;
}

std::unique_ptr<CGXEvent> MoneyBack(int to, float amount)
{
    // Money gained is refused from a player by itself, as the table above shows; this one can pass
    // only as the refund of an open offer, which the gate has to know of.
    auto e = std::make_unique<CGXMoneyEvent>(95, CGXID(3, to));
    e->GetData()->amount = amount;
    e->GetData()->reason = 6;
    return e;
}

TEST_F(TimeGate, ALoanAnswerIsTakenOnlyForTheOfferTheHostRelayed)
{
    const CGXID kLender(3, 6), kServer(kIdTypeServer, 6);
    // Enough for the offer of 300 and too little for the one of 3000.
    countries[6]->m_fTreasury = 1000.0f;
    // The offer: the lender's own money, to the borrower it names.
    auto offer = LoanOf(106, CGXID(3, 5), kLender, 5, 300.0f);
    // The offer names country 6 as lender, but player 1 speaks for country 5.
    EXPECT_FALSE(CGXSenderGate::Check(offer.get(), 1)) << "offered in another's name";
    EXPECT_FALSE(CGXSenderGate::Check(LoanOf(106, CGXID(3, 5), kLender, 5, 3000.0f).get(), 2)) << "unfunded";
    EXPECT_FALSE(CGXSenderGate::Check(LoanOf(106, CGXID(3, 5), kLender, 6, 300.0f).get(), 2)) << "to itself";
    // Passing the gate does not yet open the offer for an answer: the acceptance below is refused
    // until country 5 has handled the event in Update.
    EXPECT_TRUE(CGXSenderGate::Check(offer.get(), 2));

    // A forged acceptance before any offer makes no money.
    auto accept = LoanOf(97, kServer, kLender, 5, 300.0f);
    EXPECT_FALSE(CGXSenderGate::Check(accept.get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(MoneyBack(6, 300.0f).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(Note(107, 5, 6).get(), 1));

    // The host sees the offer made: now only that answer, once.
    EXPECT_EQ(countries[5]->Update(offer.get()), 3);
    // The sum must match the relayed offer exactly; a refused try leaves the offer open for the
    // right answer below.
    EXPECT_FALSE(CGXSenderGate::Check(LoanOf(97, kServer, kLender, 5, 299.0f).get(), 1)) << "another sum";
    // Player 2 does own the borrower named here, country 6, so the refusal comes from there being
    // no offer to it.
    EXPECT_FALSE(CGXSenderGate::Check(LoanOf(97, kServer, kLender, 6, 300.0f).get(), 2)) << "another borrower";
    // A check that passes uses up the offer, so the order of these lines matters and the same
    // event fails the second time.
    EXPECT_TRUE(CGXSenderGate::Check(accept.get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(accept.get(), 1)) << "answered already";
    EXPECT_FALSE(CGXSenderGate::Check(MoneyBack(6, 300.0f).get(), 1)) << "accepted, then declined";
    // The acceptance leaves its note due, and that too passes once.
    EXPECT_TRUE(CGXSenderGate::Check(Note(107, 5, 6).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(Note(107, 5, 6).get(), 1));

    // Declining gives the money back once, with its note.
    EXPECT_EQ(countries[5]->Update(offer.get()), 3);
    // The offer is open again, but a decline has a fixed order: first the refund, then the note.
    EXPECT_FALSE(CGXSenderGate::Check(Note(108, 5, 6).get(), 1)) << "the note before the money";
    // A wrong refund is refused without closing the offer, as the right one on the next line still
    // passes.
    EXPECT_FALSE(CGXSenderGate::Check(MoneyBack(6, 301.0f).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(MoneyBack(6, 300.0f).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(MoneyBack(6, 300.0f).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(Note(108, 5, 6).get(), 1));
    // Once declined, the offer can no longer be accepted.
    EXPECT_FALSE(CGXSenderGate::Check(accept.get(), 1));

    // The bank lends what it lends now.
    auto bank = LoanOf(97, kServer, LENDER_BANK, 5, countries[5]->GetLoanSize());
    // The bank makes no offer, so nothing has to be relayed first; the sum is held against the
    // country's loan size instead.
    EXPECT_TRUE(CGXSenderGate::Check(bank.get(), 1));
    // The sum is right, but the borrower is country 5 and player 2 speaks for 6.
    EXPECT_FALSE(CGXSenderGate::Check(bank.get(), 2)) << "for another";
    EXPECT_FALSE(CGXSenderGate::Check(LoanOf(97, kServer, LENDER_BANK, 5, 1e6f).get(), 1));
}

// The game installs the gate once, with the world's objects; every row the
// nations register must be there then, not only where a test added it.
TEST(StartUpGate, TheWorldsInstallationRegistersEveryRow)
{
    // Starts from an empty gate, so that the rows found below come from the installation and not
    // from an earlier test.
    CGXSenderGate::Reset();
    InstallWorldStandIns();
    // A failed ASSERT inside the lambda leaves only the lambda, so the tables after it are still
    // checked.
    auto expectRows = [](const GXGateRow* rows, size_t n, const char* table) {
        for (size_t i = 0; i < n; ++i) {
            const GXGateRow* found = CGXSenderGate::FindRow(rows[i].type);
            ASSERT_NE(found, nullptr) << table << " type " << rows[i].type;
            // Finding the type is not enough: who may send it, where the actor is read from and
            // the extra check must agree with the table as well.
            EXPECT_EQ(found->actor, rows[i].actor) << table << " type " << rows[i].type;
            EXPECT_EQ(found->actorOffset, rows[i].actorOffset) << table << " type " << rows[i].type;
            EXPECT_EQ(found->extra, rows[i].extra) << table << " type " << rows[i].type;
        }
    };
    // The length is taken from the table itself, so a row added there is covered without a change
    // here.
    expectRows(kNationsGateRows, std::size(kNationsGateRows), "nations");
    expectRows(kCountryTimeGateRows, std::size(kCountryTimeGateRows), "money, envoys and loans");
    expectRows(ExpansionServer::kGateRows, std::size(ExpansionServer::kGateRows), "expansion");
    expectRows(kUnitGateRows, std::size(kUnitGateRows), "units");
    // The loan offer and its answers, which the money rows bring along.
    for (uint32_t type : {_CGXEVT_OFFERLOAN_, _CGXEVT_REQ_GETLOAN_, _CGXEVT_GAINMONEY_, _CGXEVT_ACCEPTLOANMSG_,
                          _CGXEVT_DECLINELOANMSG_})
        EXPECT_NE(CGXSenderGate::FindRow(type), nullptr) << "loan type " << type;
    // These rows have a type of their own and go in as host-only, which is the one thing compared
    // besides their presence.
    for (const GXSenderRow& row : kLeaderServerSenderRows) {
        const GXGateRow* found = CGXSenderGate::FindRow(row.type);
        ASSERT_NE(found, nullptr) << "leader server type " << row.type;
        EXPECT_EQ(found->actor, GXActor::HostOnly);
    }
    CGXSenderGate::Reset();
    RoutingHooks::SetSenderCheck(nullptr);
}

}  // namespace
