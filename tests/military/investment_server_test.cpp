// The host's investment server: which requests it answers and with what,
// which it drops, its own prices, and the sender gate's rows of the requests.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "military/InvestmentServer.h"
#include "nations/Country.h"
#include "nations/DomesticPolicy.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "session/Identity.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "world/Ledger.h"
#include "world/Loans.h"
#include "world/LeaderServer.h"

namespace worldtest {
namespace {

// One recorded event, reduced to its type number and the slot number of its receiver. Since
// equality is defaulted, a whole vector of these can be compared with an expected list, so a test
// fails on a wrong order as well as on a wrong, missing or extra answer.
struct Answer {
    uint32_t type;
    uint32_t to;
    bool operator==(const Answer&) const = default;
};

// gtest finds this through the type's namespace and prints a mismatch in readable form: an answer
// of type 101 to S shows as 101->5.
std::ostream& operator<<(std::ostream& os, const Answer& a) { return os << a.type << "->" << a.to; }

// The bytes are a copy of the event's payload, so a test can read them without depending on how
// long the event itself lives.
struct Seen {
    Answer answer;
    std::vector<uint8_t> bytes;
};

// Shared by the whole process because the process hook is a plain function with no fixture to
// point at. Entries therefore outlive a test unless cleared, which the fixture's constructor and
// Serve both do.
std::vector<Seen>& SeenList()
{
    static std::vector<Seen> list;
    return list;
}

// Stands in for the normal processing step: it notes the event, then passes it on to RouteEvent so
// that it still takes effect on the countries. Tests can thus check both what was sent and what
// changed.
int RecordAndRoute(CGXEvent* e)
{
    // Refreshes are routed but left out of the list; otherwise each expected answer list would
    // have to name them too.
    if (e->GetType() == 78)  // the handlers' window refreshes
        return RouteEvent(e);
    const auto* raw = reinterpret_cast<const uint8_t*>(e->GetEventData());
    // Recorded before routing, so the bytes show the payload as it was sent, and events that
    // handlers send while this one is routed land after it in the list.
    SeenList().push_back({{e->GetType(), e->GetReceiver().number}, std::vector<uint8_t>(raw, raw + e->GetDataSize())});
    return RouteEvent(e);
}

// Reads a recorded payload back as a struct. The caller picks Data to match the recorded type; the
// size check can only tell that the payload is too short, not that it belongs to another event.
template <class Data>
Data PayloadOf(const Seen& s)
{
    Data d;
    EXPECT_GE(s.bytes.size(), sizeof d);
    // Copied rather than cast, as a byte buffer is not an object of type Data.
    std::memcpy(&d, s.bytes.data(), sizeof d);
    return d;
}

constexpr int S = 5;  // played from sender slot 1
constexpr int T = 6;  // played from sender slot 2

// Sets up a host with two countries, the recording hook and a sender gate that knows two players.
// Requests are handed straight to the server, while its answers pass through the hook and are
// applied to the countries, so state carries over from one request to the next within a test.
class InvestmentServer : public ProvinceFixture {
protected:
    InvestmentServer()
    {
        SessionHooks::SetProcessHook(&RecordAndRoute);
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        CGXSenderGate::Reset();
        CGXSenderGate::Install();
        // Sender 1 speaks for country 5 and sender 2 for country 6; any other sender maps to 0,
        // which is neither of them.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? S : player == 2 ? T : 0; });
        s = Nation(S, 10);
        t = Nation(T);
        s->m_fTreasury = 1000.0f;
        // The same 300 that the bank loan requests in these tests ask for.
        s->m_nLoanSize = 300;
        // Cleared last, so that nothing the setup may have sent through the hook counts as an
        // answer.
        SeenList().clear();
    }
    // The gate and the hooks are global and would otherwise stay in place for whichever test runs
    // next.
    ~InvestmentServer() override
    {
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
        SessionHooks::SetCountryLookup(nullptr);
        InstallEventRouting();
    }

    // Calls Update directly, so the request itself never shows up among the answers. Update must
    // return 0 for dropped requests too; a drop is seen only as an empty list. The recorded
    // payloads stay in SeenList after the return, until the next call clears them.
    std::vector<Answer> Serve(CGXEvent* request)
    {
        SeenList().clear();
        EXPECT_EQ(CGXInvestmentServer().Update(request), 0);
        std::vector<Answer> out;
        for (const Seen& x : SeenList())
            out.push_back(x.answer);
        return out;
    }

    // Builds loan requests and executed loans alike, as both use the same payload. Interest 9 and
    // the year 1505 are fixed here, and later checks on answers rely on them.
    static std::unique_ptr<CGXLoanEvent> Loan(uint32_t type, const CGXID& loan, const CGXID& lender, float amount,
                                              int owner = S)
    {
        auto e = std::make_unique<CGXLoanEvent>(type, INVESTMENT_SERVER);
        CGXLoanEventData& d = *e->GetData();
        d.loan = loan;
        d.lender = lender;
        d.amount = amount;
        d.interest = 9;
        d.date = CDate(0, 0, 1505);
        d.owner = owner;
        return e;
    }
    static std::unique_ptr<CGXBoostEvent> Boost(int kind, float amount = CGXInvestmentServer::kBoostPrice)
    {
        auto e = std::make_unique<CGXBoostEvent>(_CGXEVT_REQ_BOOST_INVESTMENT_, INVESTMENT_SERVER);
        e->GetData()->amount = amount;
        e->GetData()->field = kind;
        e->GetData()->country = S;
        return e;
    }
    // A loan of 400 from T that S holds, as every machine made it.
    CGXLoan* HeldLoan()
    {
        // The executed event goes straight to the borrower and not through the server, so this
        // works on a client as well. Each call takes a new id and so adds another loan instead of
        // finding an earlier one.
        auto exec = Loan(_CGXEVT_EXEC_GETLOAN_, CGXDynamicObject::GetUniqueDynamicID(), CGXID(kIdTypeCountry, T), 400.0f);
        s->Update(exec.get());
        return s->GetLoan(exec->GetData()->loan);
    }

    CGXCountry* s = nullptr;
    CGXCountry* t = nullptr;
};

// Every request kind, answered or dropped, on the host; the same requests
// from a client answer nothing; and whether the gate lets S's player (and
// not T's) send it.
TEST_F(InvestmentServer, EachRequestKindIsAnsweredOrDropped)
{
    using Make = std::function<std::unique_ptr<CGXEvent>()>;
    struct Case {
        const char* why;
        // A function and not a finished event, because it also puts the country into the state the
        // case needs. It has to run just before the request is served, and runs once in the host
        // pass and once in the client pass.
        Make make;
        std::vector<Answer> answers;
        bool fromOwnPlayer;  // the gate's verdict for S's player; T's is always refused
    };
    const CGXID country(kIdTypeCountry, T);
    const std::vector<Answer> none;
    const Case cases[] = {
        {"a bank loan the borrower can bear",
         [&] {
             s->m_fTreasury = -5.0f;  // in debt, no bank loan yet
             return Loan(_CGXEVT_REQ_GETLOAN_, NOID, LENDER_BANK, 300.0f);
         },
         {{101, S}}, true},
        {"a bank loan the borrower cannot bear",
         [&] {
             s->m_fTreasury = 0.0f;
             s->m_fEstimation = 0.0f;  // no income to pay interest from
             return Loan(_CGXEVT_REQ_GETLOAN_, NOID, LENDER_BANK, 300.0f);
         },
         none, true},
        {"a country's loan is not asked about the borrower",
         [&] {
             // Same empty treasury and income as the case above, which is dropped; only the lender
             // differs, so this shows that the bearing test applies to bank loans.
             s->m_fTreasury = 0.0f;
             s->m_fEstimation = 0.0f;
             return Loan(_CGXEVT_REQ_GETLOAN_, NOID, country, 300.0f);
         },
         {{101, S}}, false},  // from a client only once T's offer is open
        {"a loan for a country that does not exist",
         [&] { return Loan(_CGXEVT_REQ_GETLOAN_, NOID, LENDER_BANK, 300.0f, 44); }, none, false},
        {"refusing a held loan (the lender gains a reason for war)",
         [&] { return Loan(98, HeldLoan()->GetID(), country, 400.0f); }, {{102, S}, {173, T}}, true},
        {"repaying a held loan", [&] { return Loan(99, HeldLoan()->GetID(), country, 400.0f); }, {{103, S}}, true},
        {"extending a held loan", [&] { return Loan(100, HeldLoan()->GetID(), country, 400.0f); }, {{104, S}}, true},
        {"repaying a loan that no longer exists",
         [&] { return Loan(99, CGXID(kIdTypeFirstDynamic, 987654), country, 400.0f); }, none, true},
        {"a trade boost", [&] { return Boost(0); }, {{132, S}}, true},
        {"a stability boost without 200 in the treasury",
         [&] {
             s->m_fTreasury = 150.0f;
             return Boost(2);
         },
         none, true},
        {"a second naval boost in one year",
         [&] {
             // The loop has put the treasury back to 1000 after the stability case, so the boost
             // marked here is what stands in the way.
             s->m_pTechnology->naval.SetBoostedNow();
             return Boost(4);
         },
         none, true},
        {"a boost of an unknown kind passes untested", [&] { return Boost(7); }, {{132, S}}, false},
        {"a policy change costs stability first",
         [&] {
             // Two answers are expected, 130 and then 280; the list comparison fails if they come
             // the other way round.
             auto e = std::make_unique<CGXPolicyEvent>(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
             e->GetData()->policy = CGXDomesticPolicy::kLand;
             e->GetData()->value = 4;
             e->GetData()->country = S;
             return e;
         },
         {{130, S}, {280, S}}, true},
        {"new investment shares",
         [&] {
             auto e = std::make_unique<CGXInvestmentEvent>(_CGXEVT_REQUEST_INVESTMENT_CHANGE_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             e->GetData()->share1 = 0.2f;
             return e;
         },
         {{191, S}}, true},
        {"new maintenance",
         [&] {
             auto e = std::make_unique<CGXMaintenanceEvent>(_CGXEVT_REQUEST_SET_MAINTENANCE_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             e->GetData()->land = 0.5f;
             e->GetData()->naval = 1.0f;
             return e;
         },
         {{226, S}}, true},
        {"a tolerance change",
         [&] {
             auto e = std::make_unique<CGXToleranceEvent>(_CGXEVT_REQ_CHANGE_TOLERANCE_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             return e;
         },
         {{278, S}}, true},
        {"a tolerance change of a country that does not exist",
         [&] {
             auto e = std::make_unique<CGXToleranceEvent>(_CGXEVT_REQ_CHANGE_TOLERANCE_, INVESTMENT_SERVER);
             e->GetData()->country = 44;
             return e;
         },
         none, false},
        {"a manufactory where the country owns nothing",
         [&] {
             // The gate lets this through although the host drops it: the gate accepts the sender
             // and the values, while ownership of the province is left to the server.
             auto e = std::make_unique<CGXBuildFacilityEvent>(_CGXEVT_REQ_BUILD_FACILITY_, INVESTMENT_SERVER);
             e->GetData()->province = 11;
             e->GetData()->facility = 1;
             e->GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
             e->GetData()->country = S;
             return e;
         },
         none, true},
        {"a manufactory of an unknown kind",
         [&] {
             auto e = std::make_unique<CGXBuildFacilityEvent>(_CGXEVT_REQ_BUILD_FACILITY_, INVESTMENT_SERVER);
             e->GetData()->province = 11;
             // Kind 9 in place of 1 is the only difference that matters from the case above, and
             // it turns the gate's verdict to a refusal as well.
             e->GetData()->facility = 9;
             e->GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
             e->GetData()->country = S;
             return e;
         },
         none, false},
        {"a merchant off the map",
         [&] {
             auto e = std::make_unique<CGXMerchantEvent>(_CGXEVT_SEND_MERCHANT_, INVESTMENT_SERVER);
             e->GetData()->province = 2500;
             e->GetData()->country = S;
             return e;
         },
         none, false},
        {"a fortress where the country owns nothing",
         [&] {
             auto e = std::make_unique<CGXExpandFortressEvent>(_CGXEVT_REQ_START_EXPANDING_FORTRESS_,
                                                               INVESTMENT_SERVER);
             e->GetData()->province = 11;
             e->GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
             e->GetData()->country = S;
             return e;
         },
         none, true},
        {"an improvement of an unknown kind",
         [&] {
             auto e = std::make_unique<CGXImprovementEvent>(_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, INVESTMENT_SERVER);
             e->GetData()->province = 10;
             e->GetData()->improvement = 9;
             e->GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
             e->GetData()->country = S;
             return e;
         },
         none, false},
        {"a change to a faith that does not exist",
         [&] {
             auto e = std::make_unique<CGXChangeReligionEvent>(_CGXEVT_REQ_CHANGE_RELIGION_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             // The count is one past the last valid faith, so this is the smallest value that must
             // be refused.
             e->GetData()->religion = GXRELIGION_COUNT;
             return e;
         },
         none, false},
        {"a change of faith that spares the stability",
         [&] {
             auto e = std::make_unique<CGXChangeReligionEvent>(_CGXEVT_REQ_CHANGE_RELIGION_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             e->GetData()->religion = 0;
             // Faith 0 is within range, so it is the flag that gets this request refused.
             e->GetData()->flag = 1;
             return e;
         },
         none, false},
        {"a claim to defend the faith",
         [&] {
             auto e = std::make_unique<CGXCountryEvent>(_CGXEVT_REQ_DEFENDER_, INVESTMENT_SERVER);
             e->GetData()->country = S;
             return e;
         },
         {{_CGXEVT_EXEC_DEFENDER_, S}}, true},
        {"a claim for a country that does not exist",
         [&] {
             auto e = std::make_unique<CGXCountryEvent>(_CGXEVT_REQ_DEFENDER_, INVESTMENT_SERVER);
             e->GetData()->country = 44;
             return e;
         },
         none, false},
        {"a request that is not the server's",
         [&] {
             // The neighbouring type number in an otherwise valid event: the server must ignore it
             // and still return 0.
             auto e = std::make_unique<CGXCountryEvent>(_CGXEVT_REQ_DEFENDER_ + 1, INVESTMENT_SERVER);
             e->GetData()->country = S;
             return e;
         },
         none, false},
    };
    for (const Case& k : cases) {
        auto request = k.make();
        // Both verdicts are taken before serving, since serving changes the state: a repaid loan,
        // for one, is gone afterwards.
        EXPECT_EQ(CGXSenderGate::Check(request.get(), 1), k.fromOwnPlayer) << k.why;
        EXPECT_FALSE(CGXSenderGate::Check(request.get(), 2)) << k.why;
        EXPECT_EQ(Serve(request.get()), k.answers) << k.why;
        // Only the treasury is restored. The zero estimation, the loans and the boosts of earlier
        // cases stay, so moving or adding a case can affect those after it.
        s->m_fTreasury = 1000.0f;
    }

    // The host pass has to come first, as the test does not switch back.
    BecomeClient();
    for (const Case& k : cases) {
        auto request = k.make();
        EXPECT_EQ(Serve(request.get()), std::vector<Answer>{}) << "on a client: " << k.why;
    }
}

// A new loan gets a fresh id of the host's; the answers about a held loan
// carry the loan as the host holds it, not the sums the request names.
TEST_F(InvestmentServer, LoanAnswersCarryTheHostsIdsAndSums)
{
    s->m_fTreasury = -5.0f;
    auto ask = Loan(_CGXEVT_REQ_GETLOAN_, CGXID(kIdTypeFirstDynamic, 5), LENDER_BANK, 300.0f);
    ASSERT_EQ(Serve(ask.get()), (std::vector<Answer>{{101, S}}));
    const auto first = PayloadOf<CGXLoanEventData>(SeenList()[0]);
    // The first answer has already been applied to S, so the debt is set again to put the second
    // request on the same footing.
    s->m_fTreasury = -5.0f;
    ASSERT_EQ(Serve(ask.get()), (std::vector<Answer>{{101, S}}));
    const auto second = PayloadOf<CGXLoanEventData>(SeenList()[0]);
    // The request names id 5 and is served twice unchanged; the host must use neither that id nor
    // the same one twice.
    EXPECT_FALSE(first.loan == CGXID(kIdTypeFirstDynamic, 5));
    EXPECT_FALSE(first.loan == second.loan);
    EXPECT_TRUE(first.lender == LENDER_BANK);
    EXPECT_EQ(first.amount, 300.0f);
    EXPECT_EQ(first.interest, 9);
    EXPECT_TRUE(first.date == CDate(0, 0, 1505));
    EXPECT_EQ(first.owner, S);
    // Every machine applied them: two bank loans under the host's ids.
    EXPECT_EQ(s->GetNumOfBankLoans(), 2);
    EXPECT_NE(s->GetLoan(first.loan), nullptr);

    CGXLoan* held = HeldLoan();
    ASSERT_NE(held, nullptr);
    // Copied out now because serving the repayment removes the loan, after which the pointer must
    // not be used.
    const CGXID id = held->GetID();
    auto pay = Loan(99, id, LENDER_BANK, 1.0f);  // a forged lender and sum
    pay->GetData()->interest = 1000;
    ASSERT_EQ(Serve(pay.get()), (std::vector<Answer>{{103, S}}));
    const auto paid = PayloadOf<CGXLoanEventData>(SeenList()[0]);
    EXPECT_TRUE(paid.loan == id);
    // The answer must show T, 400 and 9 from the held loan, not the bank, 1 and 1000 named in the
    // request.
    EXPECT_TRUE(paid.lender == CGXID(kIdTypeCountry, T));
    EXPECT_EQ(paid.amount, 400.0f);
    EXPECT_EQ(paid.interest, 9);
    EXPECT_EQ(s->GetLoan(id), nullptr);
    // Repaying it again finds nothing.
    EXPECT_EQ(Serve(pay.get()), std::vector<Answer>{});
}

// Boosts, manufactories and merchants cost what the host says, whatever the
// request names.
TEST_F(InvestmentServer, TheHostChargesItsOwnPrices)
{
    Own(10, s);
    CGXCity* city = City(10, 20000);
    (void)city;
    P(10).income = 8;
    s->hasMonarch = 1;
    s->m_nADM = 5;
    s->m_pTechnology->infra.level = 5;
    s->m_fTreasury = 5000.0f;
    // Prices are read once, before the loop, so each round must leave the country as it found it
    // for the comparison to hold; hence the resets further down.
    const float facilityPrice = s->GetManufactoryCost(10, 1);
    const float merchantPrice = s->GetMerchantCost(10);
    // With a price of zero, the round that relays 0 could not tell the host's price from the
    // request's.
    ASSERT_GT(facilityPrice, 0.0f);
    ASSERT_GT(merchantPrice, 0.0f);
    uint32_t construction = 7000;
    // A free purchase, one that would pay the buyer, and one far above the 5000 in the treasury.
    for (float relayed : {0.0f, -100.0f, 1.0e6f}) {
        auto boost = Boost(0, relayed);
        ASSERT_EQ(Serve(boost.get()), (std::vector<Answer>{{132, S}})) << relayed;
        EXPECT_EQ(PayloadOf<CGXBoostEventData>(SeenList()[0]).amount, CGXInvestmentServer::kBoostPrice) << relayed;
        // Clears the wait left by the boost just served; the next round asks for the same kind
        // again.
        s->m_pTechnology->trade.nextBoost = CDate();

        auto facility = std::make_unique<CGXBuildFacilityEvent>(_CGXEVT_REQ_BUILD_FACILITY_, INVESTMENT_SERVER);
        facility->GetData()->province = 10;
        facility->GetData()->cost = relayed;
        // A date of the request's own choosing; the answer must instead carry today plus the
        // building time for the province.
        facility->GetData()->readyDate = CDate(0, 0, 1400);
        facility->GetData()->facility = 1;
        facility->GetData()->construction = CGXID(kIdTypeFirstDynamic, ++construction);
        facility->GetData()->country = S;
        ASSERT_EQ(Serve(facility.get()), (std::vector<Answer>{{127, S}})) << relayed;
        const auto built = PayloadOf<CGXBuildFacilityEventData>(SeenList()[0]);
        EXPECT_EQ(built.cost, facilityPrice) << relayed;
        EXPECT_TRUE(built.readyDate == gpTimer->GetDate() + CGXCountry::GetManufactoryTime(10)) << relayed;
        // Undoes the manufactory so that the next round can build it again. The list holds plain
        // pointers, so the constructions are deleted first and the list emptied after, before
        // anything else reads it.
        P(10).city->facilityUnderConstruction = 0;
        for (auto it = P(10).constructions.Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        P(10).constructions.RemoveAll();
        s->RefreshKnowledge();
        gEventScheduler.Erase();

        auto merchant = std::make_unique<CGXMerchantEvent>(_CGXEVT_SEND_MERCHANT_, INVESTMENT_SERVER);
        merchant->GetData()->province = 10;
        merchant->GetData()->cost = relayed;
        merchant->GetData()->arrival = CDate(0, 1, 1500);
        merchant->GetData()->success = 1;
        merchant->GetData()->count = 1;
        merchant->GetData()->country = S;
        // Not compared as a full list like the others: only the first answer is checked, whatever
        // else follows it.
        SeenList().clear();
        EXPECT_EQ(CGXInvestmentServer().Update(merchant.get()), 0);
        ASSERT_FALSE(SeenList().empty()) << relayed;
        EXPECT_EQ(SeenList()[0].answer, (Answer{167, S})) << relayed;
        const auto sent = PayloadOf<CGXMerchantEventData>(SeenList()[0]);
        EXPECT_EQ(sent.cost, merchantPrice) << relayed;
        EXPECT_EQ(sent.success, 1) << relayed;
        EXPECT_EQ(sent.count, 1) << relayed;
        gEventScheduler.Erase();
        s->m_fTreasury = 5000.0f;
    }
}

}  // namespace
}  // namespace worldtest
