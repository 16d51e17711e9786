// The requests: what each operation sends (type, receiver, route and the
// payload bytes), asked on a client so that every route shows in the flags;
// the sender's rolls for colonists, traders and merchants; the envoy caps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include "../military/UnitMaker.h"
#include "../world/diplomacy/DiplomacyFixture.h"
#include "../military/CombatMaker.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/RoutingHooks.h"
#include "world/ScenarioInfo.h"
#include "session/SessionHooks.h"
#include "world/COT.h"
#include "world/Loans.h"
#include "world/Province.h"

namespace worldtest {
namespace {

// Country numbers and their ids. An event addressed to a country carries an id of type 3 with the
// country's number, so kS and kT serve both as expected receivers and as id fields inside
// payloads. The tests below build expected Sent records from them and compare these with what Run
// collects.
constexpr int S = 5, T = 6, U = 7;
constexpr CGXID kS{3, S}, kT{3, T};

// The payload as the record lays it out: little-endian fields, an id as a
// 16-bit type, two bytes of padding and a 32-bit number.
struct Bytes {
    std::vector<uint8_t> v;
    // Appends the bytes exactly as they lie in memory, so the little-endian layout comes from the
    // machine running the test. Returning the object lets fields be chained in the order the
    // record holds them.
    Bytes& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
    Bytes& i32(int32_t x) { return raw(&x, 4); }
    Bytes& f32(float x) { return raw(&x, 4); }
    Bytes& u16(uint16_t x) { return raw(&x, 2); }
    Bytes& u8(uint8_t x) { return raw(&x, 1); }
    // Always eight bytes: {3, 5} gives 3 0 0 0 5 0 0 0. The explicit zero word stands for the
    // padding, so a comparison also requires the sent padding to be zero.
    Bytes& id(const CGXID& x) { return u16(static_cast<uint16_t>(x.type)).u16(0).i32(static_cast<int32_t>(x.number)); }
    // Four bytes in all, so a date never disturbs the alignment of the fields after it.
    Bytes& date(const CDate& d) { return u8(static_cast<uint8_t>(d.day)).u8(static_cast<uint8_t>(d.month)).u16(static_cast<uint16_t>(d.year)); }
    // Zeros up to a whole number of 32-bit words.
    std::vector<uint8_t> Padded() const
    {
        // Works on a copy, so the builder can still be extended afterwards. ChangeTolerance shows
        // the effect: a 4-byte country and 11 single bytes make 15, padded to 16. A length already
        // divisible by four gains nothing.
        std::vector<uint8_t> out = v;
        while (out.size() % 4)
            out.push_back(0);
        return out;
    }
};

// One event reduced to what the tests compare. It holds copies only, so it stays valid after the
// scheduler has been erased.
struct Sent {
    int type;
    CGXID to;
    std::string route;
    std::vector<uint8_t> payload;
    bool operator==(const Sent& o) const
    {
        return type == o.type && to == o.to && route == o.route && payload == o.payload;
    }
};

// Found by gtest when a comparison fails, so the message shows the fields instead of a raw dump.
// The cast to int is needed because a uint8_t would be printed as a character.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    os << s.type << " to {" << s.to.type << "," << s.to.number << "} " << s.route << " [";
    for (uint8_t b : s.payload)
        os << static_cast<int>(b) << " ";
    return os << "]";
}

// Turns the two flags and the way the event was caught into a route name. Both flags mean global,
// the network flag alone means the host, and anything else counts as local. The argument now is
// true for events seen by the process hook and false for those found waiting in the scheduler. A
// date with a nonzero year is told apart, as "schedule", only for waiting events bound for the
// host.
Sent Of(CGXEvent* e, bool now)
{
    const int net = e->GetNetworkFlag(), local = e->GetLocalFlag();
    std::string route;
    if (net && local)
        route = now ? "process global" : "post global";
    else if (net)
        route = now ? "process to host" : (e->GetDate().year ? "schedule to host" : "post to host");
    else
        route = now ? "process local" : "post local";
    // The event data starts with 16 bytes that are left out of the payload. GetDataSize counts
    // them too, which is why the end is measured from the start of the data and not from the
    // payload.
    const auto* bytes = reinterpret_cast<const uint8_t*>(e->GetEventData());
    return {static_cast<int>(e->GetType()), e->GetReceiver(), route,
            std::vector<uint8_t>(bytes + 16, bytes + e->GetDataSize())};
}

// The process hook is a plain function and cannot carry a fixture pointer, so it shares this list
// with Run. The list lives across tests; Run empties it before each call.
std::vector<Sent>& Now()
{
    static std::vector<Sent> list;
    return list;
}

// Records and keeps: nothing reaches a receiver.
int Record(CGXEvent* e)
{
    // Run leaves out the same type when it reads the scheduler, so neither way of sending can
    // bring it into a result.
    if (e->GetType() != 78)  // the windows' refresh
        Now().push_back(Of(e, true));
    return 0;
}

// Catches every event the tested country sends. The hook collects the processed ones and the
// scheduler holds the posted ones, so no request is carried out and the calls can be repeated on
// nearly unchanged countries.
class Requests : public DiplomacyFixture {
public:
    Requests()
    {
        SessionHooks::SetProcessHook(&Record);
        s = Country(S);
        t = Country(T);
        u = Country(U);
        BecomeClient();
        // S is this client's player's country; T and U are the computer's.
        gCountryControl[S] = kControlLocalHuman;
    }
    ~Requests() override
    {
        // The control table, the hook and the scenario pointer are globals that outlive the test,
        // so each has to be put back here or the next test would start with this one's values.
        gCountryControl[S] = savedControl;
        SessionHooks::SetProcessHook(nullptr);
        InstallEventRouting();
        // Settlers points this at its own member, which has already been destroyed when this
        // destructor body runs. The pointer must not remain set for a later test.
        gGlobal.m_pScenarioInfo = nullptr;
    }
    // Member initialisers run before the constructor body, so this holds the value from before the
    // constructor makes S a local human country.
    int32_t savedControl = gCountryControl[S];
    // What the call sent: at once, then what waits in the scheduler.
    static std::vector<Sent> Run(const std::function<void()>& call)
    {
        Now().clear();
        gEventScheduler.Erase();
        call();
        std::vector<Sent> out = Now();
        // The callback captures nothing, so it reaches the local result through this static
        // pointer. The pointer is set again on each run and is of use only during the walk below.
        static std::vector<Sent>* queued;
        queued = &out;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() != 78)
                queued->push_back(Of(e, false));
        });
        // Empties the queue only after the events have been copied, so nothing waits into the next
        // call.
        gEventScheduler.Erase();
        return out;
    }
    // The id the next new object will get.
    static CGXID NextId()
    {
        CGXID id = CIdentity::GetRandomID();
        id.number += 1;
        return id;
    }
    // Makes an army of S in the given province with a fresh number, starting at 6001. The fixture
    // owns the unit through the units list; the returned pointer is only for use within the test.
    CGXUnit* Unit(int province)
    {
        CGXUnit* x = MakeArmy(s, province, ++unitNumber, 1000.0f, 0.0f, 0.0f, false);
        units.push_back(std::unique_ptr<CGXUnit>(x));
        return x;
    }
    uint32_t unitNumber = 6000;
    static CDate Day(int day, int month, int year) { return CDate(day, month, year); }

    CGXCountry *s = nullptr, *t = nullptr, *u = nullptr;
    // Members are destroyed in reverse order of declaration. Moving this below units would destroy
    // the combat while a unit that joined it still exists.
    std::optional<TestCombat> siege;  // outlives the units
    std::vector<std::unique_ptr<CGXUnit>> units;
};

// Expected payloads are padded here, so test rows list only the real fields.
Sent To(int type, const CGXID& to, const char* route, const Bytes& b) { return {type, to, route, b.Padded()}; }

// ------------------------------------------------------------ golden table

TEST_F(Requests, EveryOperationSendsItsTypeToItsReceiverByItsRouteWithItsBytes)
{
    const CDate today = gpTimer->GetDate();
    CGXAlliance* a = Alliance(CGXAlliance::kMilitary, {S});
    const CGXID A = a->GetID();
    // Bare ids with no object created behind them. The operations that take them are expected to
    // pass them on unchanged.
    const CGXID P{5, 77}, W1{5, 78}, W2{5, 79};
    CGXAlliance* dynasty = Alliance(CGXAlliance::kDynastic, {S, T});
    // The loan has distinctive terms (400, 9, a date in 1503) because CancelLoan and PayLoan are
    // given only its id. The expected payload can match only if they look the loan up among those
    // S holds and send its stored terms.
    auto* loan = new CGXLoan(s->GetID());
    loan->Create();
    loan->lender = kT;
    loan->amount = 400;
    loan->interest = 9;
    loan->expiryDate = Day(0, 6, 1503);
    s->m_loans.Append(loan);
    const CGXID L = loan->GetID();
    // Province 40 belongs to S, while 41, where the units stand, is not given to S. The two
    // BuildArmy rows rely on this difference.
    Province(40, s, s);
    CGXUnit* besieging = Unit(41);
    siege.emplace(kCombatSiege, DynamicID(4712, 90));
    // Only this unit joins the siege. The Assault row needs one unit in a combat and one outside
    // it.
    besieging->CombatStarted(siege->GetID(), true);
    CGXUnit* free = Unit(41);
    CGXUnit* third = Unit(41);
    CDate inFive = today;
    inFive.AddYears(5);
    CDate nextMonth = today;
    nextMonth.AddMonths(1);
    CDate inAYear = today;
    inAYear.AddYears(1);
    // Costs and interest are read from the country itself, so the rows check that the request
    // carries the country's own reckoning and do not depend on a fixed price.
    const float stateGift = s->GetStateGiftCost(T);
    const int interest = s->GetInterest();
    const char* toHost = "process to host";
    const char* postHost = "post to host";
    const char* global = "process global";
    const char* postGlobal = "post global";
    using V = std::vector<Sent>;
    const auto two = [](int x, int y) { return Bytes().i32(x).i32(y); };
    // The layout shared by the alliance requests: a country, the alliance, a second country and a
    // flag. The two countries are not interchangeable: JoinAlliance sends T, A, S, while
    // AllowToJoinAlliance sends S, A, T.
    const auto alliance = [](int x, const CGXID& id, int y, int flag) { return Bytes().i32(x).id(id).i32(y).i32(flag); };

    // One operation and what it should send. The rows run in order on the same world with no reset
    // between them, so a new row must not depend on, or spoil, the state that others use.
    struct Row {
        const char* name;
        std::function<V()> expected;  // asked first: it may reserve the next id
        std::function<void()> call;
    };
    CGXID next;
    const Row rows[] = {
        {"Insult", [&] { return V{To(299, DIPLOMACY_SERVER, toHost, two(T, S))}; }, [&] { s->Insult(T); }},
        {"AcceptTradeAgreement", [&] { return V{To(303, DIPLOMACY_SERVER, toHost, two(T, S))}; },
         [&] { s->AcceptTradeAgreement(T); }},
        {"RevokeMilitaryAccess", [&] { return V{To(309, DIPLOMACY_SERVER, toHost, two(T, S))}; },
         [&] { s->RevokeMilitaryAccess(T); }},
        {"LiberateVassal", [&] { return V{To(326, DIPLOMACY_SERVER, toHost, two(T, S))}; },
         [&] { s->LiberateVassal(T); }},
        {"RefuseTrade", [&] { return V{To(255, DIPLOMACY_SERVER, toHost, two(S, T))}; }, [&] { s->RefuseTrade(T); }},
        {"AllowTrade", [&] { return V{To(256, DIPLOMACY_SERVER, toHost, two(S, T))}; }, [&] { s->AllowTrade(T); }},
        {"DissolveAlliance", [&] { return V{To(240, DIPLOMACY_SERVER, toHost, alliance(0, A, S, 0))}; },
         [&] { s->DissolveAlliance(A); }},
        {"JoinAlliance", [&] { return V{To(241, DIPLOMACY_SERVER, toHost, alliance(T, A, S, 0))}; },
         [&] { s->JoinAlliance(A, T); }},
        {"AllowToJoinAlliance", [&] { return V{To(241, DIPLOMACY_SERVER, toHost, alliance(S, A, T, 0))}; },
         [&] { s->AllowToJoinAlliance(A, T); }},
        {"LeaveAlliance", [&] { return V{To(242, DIPLOMACY_SERVER, toHost, alliance(0, A, S, 1))}; },
         [&] { s->LeaveAlliance(A, true); }},
        {"InviteToJoinAlliance", [&] { return V{To(243, DIPLOMACY_SERVER, toHost, alliance(T, A, S, 0))}; },
         [&] { s->InviteToJoinAlliance(A, T); }},
        {"AskToJoinAlliance", [&] { return V{To(244, DIPLOMACY_SERVER, toHost, alliance(S, A, S, 0))}; },
         [&] { s->AskToJoinAlliance(A); }},
        {"BanFromAlliance", [&] { return V{To(245, DIPLOMACY_SERVER, toHost, alliance(T, A, S, 0))}; },
         [&] { s->BanFromAlliance(A, T); }},
        {"DeclineAlliance", [&] { return V{To(246, DIPLOMACY_SERVER, toHost, alliance(T, A, S, 0))}; },
         [&] { s->DeclineAlliance(A, T); }},
        // The rules of a computer country run here too, but its requests go
        // from the host only: the host would refuse this machine's copy.
        {"DeclineAlliance of a computer country on a client sends nothing", [&] { return V{}; },
         [&] { t->DeclineAlliance(A, S); }},
        {"LeaveAlliance of a computer country on a client sends nothing", [&] { return V{}; },
         [&] { t->LeaveAlliance(A, false); }},
        {"DeclineToJoinAlliance", [&] { return V{To(247, DIPLOMACY_SERVER, toHost, alliance(T, A, S, 0))}; },
         [&] { s->DeclineToJoinAlliance(A, T); }},
        {"OfferAnnexation", [&] { return V{To(237, DIPLOMACY_SERVER, toHost, Bytes().i32(S).i32(T).i32(0))}; },
         [&] { s->OfferAnnexation(T); }},
        {"AcceptAnnexation", [&] { return V{To(238, DIPLOMACY_SERVER, toHost, Bytes().i32(T).i32(S).i32(0))}; },
         [&] { s->AcceptAnnexation(T); }},
        {"DeclineAnnexation", [&] { return V{To(239, DIPLOMACY_SERVER, toHost, Bytes().i32(T).i32(S).i32(0))}; },
         [&] { s->DeclineAnnexation(T); }},
        {"AcceptPeace", [&] { return V{To(248, DIPLOMACY_SERVER, toHost, Bytes().i32(T).id(P).i32(S))}; },
         [&] { s->AcceptPeace(T, P); }},
        {"DeclinePeace", [&] { return V{To(249, DIPLOMACY_SERVER, toHost, Bytes().i32(T).id(P).i32(S))}; },
         [&] { s->DeclinePeace(T, P); }},
        {"DeclareWar",
         [&] { return V{To(251, DIPLOMACY_SERVER, toHost, Bytes().id(NOID).id(NOID).id(NOID).i32(S).i32(T))}; },
         [&] { s->DeclareWar(T); }},
        {"HonorAlliance",
         [&] { return V{To(253, DIPLOMACY_SERVER, toHost, Bytes().i32(S).id(A).id(W1).id(W2).i32(9).i32(8))}; },
         [&] { s->HonorAlliance(A, W1, W2, 9, 8); }},
        {"DisHonorAlliance",
         [&] { return V{To(252, DIPLOMACY_SERVER, toHost, Bytes().i32(S).id(A).id(W1).id(W2).i32(9).i32(8))}; },
         [&] { s->DisHonorAlliance(A, W1, W2, 9, 8); }},
        {"TryToModifyRelation, a state gift",
         [&] { return V{To(362, DIPLOMACY_SERVER, toHost, Bytes().f32(0).f32(stateGift).u8(18).u8(0).u16(S).u16(T))}; },
         [&] { s->TryToModifyRelation(18, T); }},
        {"TryToModifyRelation, another action costs 0",
         [&] { return V{To(362, DIPLOMACY_SERVER, toHost, Bytes().f32(0).f32(0).u8(21).u8(0).u16(S).u16(T))}; },
         [&] { s->TryToModifyRelation(21, T); }},
        {"BreakDynastic",
         [&] { return V{To(242, DIPLOMACY_SERVER, toHost, alliance(0, dynasty->GetID(), S, 1))}; },
         [&] { s->BreakDynastic(T); }},
        {"CancelVassalization without a vassal", [&] { return V{}; }, [&] { s->CancelVassalization(T); }},
        {"TakeBankLoan",
         [&] {
             // No loan exists yet, so its id is NOID. The term is five years from today and the
             // last field is the borrower.
             return V{To(97, INVESTMENT_SERVER, toHost,
                         Bytes().id(NOID).id(LENDER_BANK).f32(s->GetLoanSize()).i32(interest).date(inFive).i32(S))};
         },
         [&] { s->TakeBankLoan(); }},
        {"AcceptLoan",
         [&] {
             // Two events are posted: the host is asked to create the loan, and the lender is told
             // with the borrower's number. The expiry date is passed through as given, unlike in
             // OfferLoan below.
             return V{To(97, INVESTMENT_SERVER, postHost, Bytes().id(NOID).id(kT).f32(300).i32(7).date(inAYear).i32(S)),
                      To(107, kT, postGlobal, two(S, 1))};
         },
         [&] { s->AcceptLoan(kT, 300.0f, 7, inAYear); }},
        {"CancelLoan",
         [&] {
             return V{To(98, INVESTMENT_SERVER, postHost, Bytes().id(L).id(kT).f32(400).i32(9).date(Day(0, 6, 1503)).i32(S))};
         },
         [&] { s->CancelLoan(L); }},
        {"PayLoan",
         [&] {
             return V{To(99, INVESTMENT_SERVER, postHost, Bytes().id(L).id(kT).f32(400).i32(9).date(Day(0, 6, 1503)).i32(S))};
         },
         [&] { s->PayLoan(L); }},
        {"ExtendLoan of a loan not held", [&] { return V{}; }, [&] { s->ExtendLoan(CGXID(5, 4444)); }},
        // A boost is posted: bought by a computer player in the middle of
        // its country's month, it comes after the month on every machine.
        {"BoostTradeTechnology", [&] { return V{To(131, INVESTMENT_SERVER, postHost, Bytes().f32(200).i32(0).i32(S))}; },
         [&] { s->BoostTradeTechnology(); }},
        {"BoostStability", [&] { return V{To(131, INVESTMENT_SERVER, postHost, Bytes().f32(200).i32(2).i32(S))}; },
         [&] { s->BoostStability(); }},
        {"BoostNavalTechnology", [&] { return V{To(131, INVESTMENT_SERVER, postHost, Bytes().f32(200).i32(4).i32(S))}; },
         [&] { s->BoostNavalTechnology(); }},
        {"ExpandFortress",
         [&] {
             next = NextId();
             return V{To(170, INVESTMENT_SERVER, toHost, Bytes().i32(40).id(next).i32(S))};
         },
         [&] { s->ExpandFortress(40); }},
        {"BuildImprovement",
         [&] {
             next = NextId();
             return V{To(345, INVESTMENT_SERVER, postHost, Bytes().i32(40).i32(3).id(next).i32(S))};
         },
         [&] { s->BuildImprovement(40, 3); }},
        {"ChangeInvestment: six shares, five sent, the first two swapped",
         [&] {
             // The call passes 0.1, 0.2, 0.3, 0.15, 0.05 and 0.2, and the payload starts with 0.2,
             // 0.1. The six add up to 1, so the share left out equals what the five sent ones
             // leave over.
             return V{To(190, INVESTMENT_SERVER, postHost,
                         Bytes().i32(S).f32(0.2f).f32(0.1f).f32(0.3f).f32(0.15f).f32(0.05f))};
         },
         [&] { s->ChangeInvestment(0.1f, 0.2f, 0.3f, 0.15f, 0.05f, 0.2f); }},
        {"ChangeMaintenance",
         [&] { return V{To(225, INVESTMENT_SERVER, postHost, Bytes().i32(S).f32(0.5f).f32(0.75f))}; },
         [&] { s->ChangeMaintenance(0.5f, 0.75f); }},
        {"ChangeTolerance: 2.9 sends 2, -0.5 sends 0",
         [&] {
             Bytes b;
             // Each float becomes one signed byte. Fractions are cut towards zero, so -3.7 gives
             // -3, and values beyond the range stop at its ends: 500 gives 127 and -1e9 gives
             // -128. The six values after these pass unchanged.
             b.i32(S).u8(2).u8(0).u8(static_cast<uint8_t>(-3)).u8(127).u8(static_cast<uint8_t>(-128));
             for (int i = 5; i < 11; ++i)
                 b.u8(static_cast<uint8_t>(i));
             return V{To(277, INVESTMENT_SERVER, toHost, b)};
         },
         [&] {
             const float tolerance[11] = {2.9f, -0.5f, -3.7f, 500.0f, -1e9f, 5, 6, 7, 8, 9, 10};
             s->ChangeTolerance(tolerance);
         }},
        {"ChangeReligion", [&] { return V{To(281, INVESTMENT_SERVER, toHost, Bytes().i32(S).i32(3).i32(1))}; },
         [&] { s->ChangeReligion(3, true); }},
        {"ClaimDefender", [&] { return V{To(297, INVESTMENT_SERVER, toHost, two(S, 1))}; },
         [&] { EXPECT_EQ(s->ClaimDefender(), 1); }},
        {"DestroyTradingPost", [&] { return V{To(294, NATIVE_SERVER, postHost, Bytes().i32(40))}; },
         [&] { s->DestroyTradingPost(40); }},
        {"KillNatives: the unit's province", [&] { return V{To(208, NATIVE_SERVER, postHost, Bytes().i32(41))}; },
         [&] { s->KillNatives(free); }},
        {"Assault: only the units in a siege",
         [&] { return V{To(34, COMBAT_SERVER, postHost, Bytes().i32(4).id(CGXID(4712, 90)).date(today))}; },
         [&] {
             // The free unit comes first on purpose for the check: it must be passed over without
             // ending the walk, and the single request names the siege of the second unit.
             CList<CGXUnit*> sel;
             sel.Append(free);
             sel.Append(besieging);
             s->Assault(&sel);
         }},
        {"SplitArmy", [&] { return V{To(62, ALLSERVER, postGlobal, Bytes().id(free->GetID()))}; },
         [&] { s->SplitArmy(free); }},
        {"DetachCoverForce", [&] { return V{To(68, ALLSERVER, postGlobal, Bytes().id(free->GetID()))}; },
         [&] { s->DetachCoverForce(free); }},
        {"Merge: n units give n - 1 requests",
         [&] {
             // The first unit of the selection leads every request, and each further unit follows
             // in selection order. Three units therefore give two requests.
             return V{To(76, ALLSERVER, toHost, Bytes().id(besieging->GetID()).id(free->GetID())),
                      To(76, ALLSERVER, toHost, Bytes().id(besieging->GetID()).id(third->GetID()))};
         },
         [&] {
             CList<CGXUnit*> sel;
             sel.Append(besieging);
             sel.Append(free);
             sel.Append(third);
             s->Merge(&sel);
             // A selection of one gives 1 - 1 = 0 requests, so this second call must add nothing
             // to the expected list.
             CList<CGXUnit*> one;
             one.Append(free);
             s->Merge(&one);
         }},
        {"CancelConstruction", [&] { return V{To(337, ALLSERVER, global, Bytes().id(CGXID(5, 91)))}; },
         [&] { s->CancelConstruction(CGXID(5, 91)); }},
        {"OfferAlliance: created, then the invitation",
         [&] {
             // The invitation names the alliance by the id that the creating event carries, so
             // that event has to come first. Both are processed at once, which keeps their order
             // visible in the result.
             next = NextId();
             return V{To(227, kS, global, Bytes().i32(0).id(next).i32(S).i32(0).date(today).i32(4)),
                      To(243, DIPLOMACY_SERVER, toHost, alliance(T, next, S, 0))};
         },
         [&] { s->OfferAlliance(4, T); }},
        {"AskExchangeDiscoveries",
         [&] { return V{To(88, kS, global, Bytes()), To(288, kT, postGlobal, two(S, 1))}; },
         [&] { s->AskExchangeDiscoveries(T); }},
        {"AcceptExchangeDiscoveries", [&] { return V{To(289, kT, postGlobal, two(S, 1))}; },
         [&] { s->AcceptExchangeDiscoveries(T); }},
        {"DeclineExchangeDiscoveries", [&] { return V{To(290, kT, postGlobal, two(S, 1))}; },
         [&] { s->DeclineExchangeDiscoveries(T); }},
        {"StealExploration", [&] { return V{To(291, kS, postGlobal, two(T, 1))}; },
         [&] { s->StealExploration(T); }},
        {"SendNationalStatus", [&] { return V{To(148, kT, postGlobal, Bytes().i32(S).i32(1).i32(0).i32(1))}; },
         [&] { s->SendNationalStatus(T, true, false, true); }},
        {"OfferLoan: the money leaves at once",
         [&] {
             // The call is given a length of time, CDate(0, 0, 1), and the offer carries today
             // plus that year as an absolute date. The envoy event is processed at once; the offer
             // to T and the payment by S are posted.
             return V{To(88, kS, global, Bytes()),
                      To(106, kT, postGlobal, Bytes().id(NOID).id(kS).f32(300).i32(7).date(inAYear).i32(T)),
                      To(96, kS, postGlobal, Bytes().f32(300).i32(13))};
         },
         [&] { s->OfferLoan(T, 300.0f, 7, CDate(0, 0, 1)); }},
        {"DeclineLoan: the money goes back",
         [&] { return V{To(95, kT, postGlobal, Bytes().f32(300).i32(6)), To(108, kT, postGlobal, two(S, 1))}; },
         [&] { s->DeclineLoan(kT, 300.0f); }},
        {"GiveMoney",
         [&] { return V{To(96, kS, global, Bytes().f32(50).i32(15)), To(293, kT, postGlobal, Bytes().f32(50).i32(S))}; },
         [&] { s->GiveMoney(T, 50.0f); }},
        {"RaiseExceptionalTaxes", [&] { return V{To(86, kS, postGlobal, Bytes())}; },
         [&] { s->RaiseExceptionalTaxes(); }},
        {"SendDiplomaticEvent: the diplomat, the next date, the outcome",
         [&] {
             return V{To(88, kS, global, Bytes()), To(212, kS, global, Bytes().i32(T).date(nextMonth)),
                      To(310, kT, global, two(T, S))};
         },
         [&] {
             // The countries are filled in as T, then S, and the event must come out with those
             // bytes unchanged, after the envoy event and the one that carries next month's date.
             auto* outcome = new CGXTwoCountryEvent(310, kT);
             outcome->GetData()->country1 = T;
             outcome->GetData()->country2 = S;
             s->SendDiplomaticEvent(outcome, T);
         }},
        {"BuildArmy in a province of another sends nothing", [&] { return V{}; },
         [&] { s->BuildArmy(CGXID(5, 92), 41, 1000, 0, 10, NOID); }},
        {"BuildArmy",
         [&] {
             // The new object's id sits between the fields taken from the arguments: the id 5, 92
             // and the three numbers come before it, and NOID and the last argument, 5, 93, after
             // it.
             next = NextId();
             return V{To(137, kS, global,
                         Bytes().i32(40).f32(0).date(CDate()).date(today).id(CGXID(5, 92)).i32(1000).i32(0).i32(10)
                             .id(next).id(NOID).id(CGXID(5, 93)))};
         },
         [&] { s->BuildArmy(CGXID(5, 92), 40, 1000, 0, 10, CGXID(5, 93)); }},
    };
    for (const Row& r : rows) {
        // The expectation has to be complete before the call runs, because NextId draws an id
        // itself. Inside EXPECT_EQ the order in which the two arguments are evaluated would not be
        // fixed.
        const V expected = r.expected();
        EXPECT_EQ(Run(r.call), expected) << r.name;
    }
}

// ------------------------------------------------------------- the envoys

TEST_F(Requests, EnvoyEventsAreCappedAtTen)
{
    // The sign of the number picks the event type and its size picks how many are sent, up to ten:
    // -25 diplomats give ten events of type 88, and 25 give ten of type 92. For zero the type is
    // irrelevant, as nothing is sent.
    struct Case {
        std::function<void()> call;
        int type;
        size_t count;
    };
    const Case cases[] = {
        {[&] { s->AddDiplomatsGlobal(-25); }, 88, 10}, {[&] { s->AddDiplomatsGlobal(25); }, 92, 10},
        {[&] { s->AddMerchantsGlobal(3); }, 91, 3},    {[&] { s->AddMerchantsGlobal(-1); }, 89, 1},
        {[&] { s->AddColonistsGlobal(2); }, 90, 2},    {[&] { s->AddColonistsGlobal(-10); }, 87, 10},
        {[&] { s->AddMissionariesGlobal(11); }, 152, 10}, {[&] { s->AddMissionariesGlobal(-2); }, 153, 2},
        {[&] { s->AddDiplomatsGlobal(0); }, 88, 0},
    };
    for (const Case& c : cases) {
        // The count is checked separately from the contents, since an empty result would pass the
        // loop below without a single comparison.
        const auto sent = Run(c.call);
        EXPECT_EQ(sent.size(), c.count) << c.type;
        for (const Sent& x : sent) {
            EXPECT_EQ(x.type, c.type);
            EXPECT_TRUE(x.to == kS);
            EXPECT_EQ(x.route, "process global");
        }
    }
}

TEST_F(Requests, CallingTheAlliesSkipsThoseAtWarAlreadyAndTheHonorers)
{
    CGXAlliance* a = Alliance(CGXAlliance::kMilitary, {S, T, U, 8});
    Country(8);
    // Of the four members, S is the caller, U is already at war with 9 and 8 is listed as an
    // honorer. Only T is left to be called.
    Rel(U, 9).atWar = 1;
    a->honorers.Append(8);
    const CGXID W1{5, 78}, W2{5, 79};
    const auto sent = Run([&] { s->RequestCallAllies(9, W1, W2); });
    const std::vector<Sent> expected = {
        To(234, kT, "post global", Bytes().i32(0).id(a->GetID()).id(W1).id(W2).i32(9).i32(S))};
    EXPECT_EQ(sent, expected);
    // With no alliance left the same call must send nothing. The pointer a is not used after this.
    gGlobal.ClearLists();
    EXPECT_TRUE(Run([&] { s->RequestCallAllies(9, W1, W2); }).empty());
}

// While a walk holds the alliance list, an alliance ended during it stays
// in the list marked and is already freed. The requests that look an
// alliance up pass over it and find the live one behind it.
TEST_F(Requests, AnAllianceEndedDuringAWalkOfTheListIsPassedOver)
{
    const CGXID W1{5, 78}, W2{5, 79};
    // The three operations search for different kinds of alliance, so each case brings its own
    // type to create, its call and a builder for the payload that takes the surviving alliance's
    // id.
    struct Case {
        const char* what;
        int type;
        std::function<void(CGXCountry&)> call;
        int sentType;
        std::function<Bytes(const CGXID&)> bytes;
    };
    const Case cases[] = {
        {"BreakDynastic", CGXAlliance::kDynastic, [](CGXCountry& c) { c.BreakDynastic(T); }, 242,
         [](const CGXID& live) { return Bytes().i32(0).id(live).i32(S).i32(1); }},
        {"CancelVassalization", CGXAlliance::kVassal, [](CGXCountry& c) { c.CancelVassalization(T); }, 242,
         [](const CGXID& live) { return Bytes().i32(0).id(live).i32(S).i32(1); }},
        {"RequestCallAllies", CGXAlliance::kMilitary, [&](CGXCountry& c) { c.RequestCallAllies(9, W1, W2); }, 234,
         [&](const CGXID& live) { return Bytes().i32(0).id(live).id(W1).id(W2).i32(9).i32(S); }},
    };
    for (const Case& c : cases) {
        // Without this the live alliance of the previous case would still be in the list.
        gGlobal.ClearLists();
        // The one to be ended is created first so that it stands in front of the live one. A
        // search that stopped at the marked entry would send nothing or name the wrong alliance.
        CGXAlliance* ended = Alliance(c.type, {S, T});
        CGXAlliance* live = Alliance(c.type, {S, T});
        const CGXID liveId = live->GetID();
        // The lock stands in for a walk in progress. It must be taken before Delete and kept until
        // the call has run; otherwise the ended entry would not be in the list for the call to
        // meet.
        gGlobal.m_AllianceList.Lock();
        gGlobal.m_AllianceList.Delete(ended);
        const auto sent = Run([&] { c.call(*s); });
        gGlobal.m_AllianceList.Unlock();
        // An assertion that ends the test, because the checks below read the first element.
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].type, c.sentType) << c.what;
        EXPECT_EQ(sent[0].payload, c.bytes(liveId).Padded()) << c.what;
    }
}

TEST_F(Requests, AllianceMembershipChangesOnlyForAnAllianceThatExists)
{
    CGXAlliance* a = Alliance(CGXAlliance::kMilitary, {S, U});
    // These calls change the member list directly, so the result is read from the alliance itself
    // and no events are collected.
    s->AddToAlliance(a->GetID(), T);
    s->AddToAlliance(a->GetID(), 9);  // no country there
    EXPECT_TRUE(a->IsParticipant(T));
    EXPECT_FALSE(a->IsParticipant(9));
    s->RemoveFromAlliance(a->GetID(), T);
    EXPECT_FALSE(a->IsParticipant(T));
    // No alliance has this id. The removal must do nothing, and in particular must not take S out
    // of the alliance that does exist.
    s->RemoveFromAlliance(CGXID(5, 4242), S);
    EXPECT_TRUE(a->IsParticipant(S));

    // A casus belli for a year to each listed country, processed here.
    CGXCountryList holders;
    holders.Append(T);
    holders.Append(U);
    CDate inAYear = gpTimer->GetDate();
    inAYear.AddYears(1);
    const auto sent = Run([&] { s->GiveCBTo(&holders, 9); });
    // The target, country 9, is sent as an id of type 3, while the holder appears only as the
    // event's receiver. Both holders therefore get the same bytes, in the order of the list.
    const Bytes cb = Bytes().i32(0).date(inAYear).id(CGXID(3, 9)).i32(1).i32(0);
    EXPECT_EQ(sent, (std::vector<Sent>{To(173, kT, "process local", cb), To(173, CGXID(3, U), "process local", cb)}));
}

// ------------------------------------------------- colonists and traders

// A country that may always send, with the chance a test sets.
class Settler : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int CanWeSendColonists(int) override { return allowed; }
    int CanWeSendTraders(int) override { return allowed; }
    int GetColonialChance(int) override { return chance; }
    int allowed = 1;
    int chance = 50;
};

class Settlers : public Requests {
public:
    Settlers()
    {
        // The fixture's country is replaced in its slot. The base's pointer s must be set again as
        // well, since it would otherwise still refer to the deleted object.
        delete CGXCountry::_pCountry[S];
        settler = new Settler(S);
        CGXCountry::_pCountry[S] = settler;
        s = settler;
        // Unsettled wilderness: the price and the journey come from the
        // country's own reckoning.
        CProvince* p = Province(60, nullptr, nullptr, false);
        p->wilderness = 2;
        p->coastal = 1;
    }
    Settler* settler = nullptr;
    CGXScenarioInformation info;
};

TEST_F(Settlers, TheSenderDrawsTheOutcomeAndANativeAttackWithinItsWindow)
{
    // The two numbers steer the two rolls: chance decides whether the colonist succeeds, and risk,
    // times ten, is the percentage for an attack after a failure.
    struct Case {
        const char* name;
        int chance, risk;
        bool tutorial;
    };
    const Case cases[] = {
        {"chance 100 never fails", 100, 10, false}, {"chance 0, risk 0", 0, 0, false},
        {"chance 0, risk 100", 0, 10, false},       {"chance 0 in the tutorial", 0, 10, true},
        {"chance 40", 40, 10, false},
    };
    const float cost = settler->GetColonialCost(60);
    const CDate travel = settler->GetColonialTime(60);
    // The travel time is a span, flattened with 12 months to a year and 30 days to a month: 2
    // months and 5 days make 65 days.
    const int days = (travel.year * 12 + travel.month) * 30 + travel.day;
    ASSERT_GT(cost, 20.0f);  // above the floor: the province's own price
    ASSERT_GE(days, 60);
    CDate arrival = gpTimer->GetDate();
    arrival.AddDays(days);
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
            settler->chance = c.chance;
            CProvince::GetProvince(60)->tolerance = c.risk;  // ten points of risk per point
            info.m_bTutorial = c.tutorial ? 1 : 0;
            gGlobal.m_pScenarioInfo = &info;
            // The expected draws, from the same seed.
            CRandomGenerator g(seed);
            bool success = true, attack = false;
            int delay = 0;
            // A roll equal to the chance still succeeds, so a chance of 40 covers the rolls 0 to
            // 40. At 100 the roll is drawn but cannot fail. In the tutorial the short circuit
            // means no number is drawn at all, which the comparison of generator states below
            // depends on.
            if (!c.tutorial && static_cast<int>(g.Next() % 100) > c.chance) {
                success = false;
                // Drawn only after a failure. A risk of 10 gives 100, which every roll from 0 to
                // 99 is below; a risk of 0 lets none through.
                if (static_cast<int>(g.Next() % 100) < c.risk * 10) {
                    attack = true;
                    // The third draw adds 0 to 3 days to a fixed 2, so with a journey of 60 days
                    // the attack falls 62 to 65 days from now.
                    delay = days + static_cast<int>(g.Next() % 4) + 2;
                }
            }
            GameSrand(seed);
            const CGXID next = NextId();
            const auto sent = Run([&] { EXPECT_EQ(settler->SendColonist(60), 1); });
            // Equal states mean that the sender drew as many numbers as the model above. One draw
            // too many would leave this event correct but shift every later roll in the game.
            EXPECT_EQ(GameRandom().GetState(), g.GetState()) << c.name;
            ASSERT_FALSE(sent.empty()) << c.name;
            const Bytes colonist = Bytes().i32(60).f32(cost).date(arrival).i32(success ? 1 : 0).id(next);
            EXPECT_EQ(sent[0], To(157, kS, "process global", colonist)) << c.name << " " << seed;
            ASSERT_EQ(sent.size(), attack ? 2u : 1u) << c.name << " " << seed;
            if (attack) {
                EXPECT_EQ(sent[1].type, 208);
                EXPECT_TRUE(sent[1].to == NATIVE_SERVER);
                EXPECT_EQ(sent[1].route, "schedule to host");
                EXPECT_EQ(sent[1].payload, Bytes().i32(60).Padded());
                // This bounds the delay computed by the model. The date that the event really
                // carries is measured in the loop at the end of the test.
                EXPECT_GE(delay, days + 2);
                EXPECT_LE(delay, days + 5);
            }
            if (c.chance >= 100 || c.tutorial)
                EXPECT_TRUE(success) << c.name;
            // Holds for failures too: the date of the last colonist is set by sending, whatever
            // the outcome.
            EXPECT_TRUE(settler->m_dateLastColonist == gpTimer->GetDate());
        }
    }
    // The schedule date of a native attack: between 2 and 5 days after the
    // planned arrival.
    settler->chance = 0;
    // A risk of 10 is 100 percent, so each failed colonist in this loop must bring an attack.
    CProvince::GetProvince(60)->tolerance = 10;
    info.m_bTutorial = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        if (CRandomGenerator(seed).Next() % 100 == 0)
            continue;  // a roll of 0 meets a chance of 0: no failure
        GameSrand(seed);
        // Run is not used here because Sent does not keep an event's date. The loop clears both
        // places itself and reads the queue directly.
        Now().clear();
        gEventScheduler.Erase();
        settler->SendColonist(60);
        static CDate when;
        // The variable is static so that the callback can reach it without a capture. It has to be
        // reset each time, or a seed without an attack would show the previous seed's date.
        when = CDate();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == 208)
                when = e->GetDate();
        });
        gEventScheduler.Erase();
        // A year still at zero means that no attack was waiting.
        ASSERT_NE(when.year, 0) << seed;
        const int after = when.GetDayOrdinal() - arrival.GetDayOrdinal();
        EXPECT_GE(after, 2) << seed;
        EXPECT_LE(after, 5) << seed;
    }
}

TEST_F(Settlers, ATraderUsesItsOwnChanceAndNothingGoesWhenNotAllowed)
{
    settler->chance = 0;  // the colonist's chance does not count for a trader
    const int chance = settler->GetTPostChance(60);
    ASSERT_GT(chance, 0);
    uint32_t seed = 1;
    // Looks for a seed whose first roll succeeds at the trader's own chance. If the sender used
    // the colonist's chance of 0 instead, any such roll above 0 would fail.
    while (static_cast<int>(CRandomGenerator(seed).Next() % 100) > chance)
        ++seed;
    GameSrand(seed);
    const auto sent = Run([&] { EXPECT_EQ(settler->SendTrader(60), 1); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 162);
    // In the colonist's payload, too, the flag starts at byte 12, after three four-byte fields.
    // The low byte comes first and so holds the 1.
    EXPECT_EQ(sent[0].payload[12], 1);  // the success flag

    settler->allowed = 0;
    // A refused sending must not draw a number either; the state is compared after both refusals.
    const uint32_t before = GameRandom().GetState();
    EXPECT_TRUE(Run([&] { EXPECT_EQ(settler->SendColonist(60), 0); }).empty());
    EXPECT_TRUE(Run([&] { EXPECT_EQ(settler->SendTrader(60), 0); }).empty());
    EXPECT_EQ(GameRandom().GetState(), before);
}

TEST_F(Settlers, TheMerchantsChanceIsClampedAndItsRollDecides)
{
    CProvince* p = CProvince::GetProvince(60);
    auto* cot = new CGXCOT;
    // The test owns this centre. The province only points to it, so it is detached before the
    // delete at the end.
    p->cot = cot;
    // A centre in a province of ours, known, with a merchant at hand and the
    // money for the journey.
    Province(60, s, s, false);
    p->discoveredBy[S] = 1;
    s->m_pTechnology->trade.level = 1;
    s->m_fMerchants = 1.0f;
    s->m_fTreasury = 1000.0f;
    // Settler does not replace this rule, so all the conditions set above have to be met. The
    // assertion stops the test early if one is missing.
    ASSERT_EQ(s->CanWeSendMerchants(60), 1);
    const float cost = s->GetMerchantCost(60);
    const CDate arrival = gpTimer->GetDate() + s->GetMerchantTime(60);
    struct Case {
        int stability;  // with ADM 3 and the trade efficiency: clamped to 1..99
        int chance;
    };
    const float te = s->GetTradeEfficiency();
    auto chanceOf = [&](int stability) {
        // The sum is cut to a whole number and then limited to 1 to 99. With a trade efficiency of
        // 0 the stabilities -3, 0 and 3 would give 29, 44 and 59.
        const int c = static_cast<int>(te * 50.0f + 35.0f + static_cast<float>(stability) * 5.0f + 9.0f);
        return c < 1 ? 1 : (c > 99 ? 99 : c);
    };
    for (int stability : {-3, 0, 3}) {
        s->SetStability(stability);
        const int chance = chanceOf(stability);
        EXPECT_GE(chance, 1);
        EXPECT_LE(chance, 99);
        for (uint32_t seed : {1u, 8u, 33u}) {
            CRandomGenerator g(seed);
            const int r = static_cast<int>(g.Next() % 100);
            // The roll may equal the chance, as with colonists, so a chance of 1 still wins on two
            // rolls out of a hundred.
            const bool success = r <= chance;  // a great or a plain success
            GameSrand(seed);
            const auto sent = Run([&] { s->SendMerchant(60); });
            // Using up the merchant and sending him are two events. The first is only recorded and
            // not applied, so the merchant is still at hand for the next seed.
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0], To(89, kS, "process global", Bytes()));
            // The fields before the success flag take 4 + 4 + 4 + 4 + 8 = 24 bytes, so the flag is
            // the byte at 24 that the later checks read on its own.
            const Bytes merchant = Bytes().i32(60).f32(cost).date(arrival).i32(0).id(NOID).u8(success ? 1 : 0).u8(1).u16(0).i32(S);
            EXPECT_EQ(sent[1], To(167, INVESTMENT_SERVER, "process global", merchant)) << stability << " " << seed;
        }
    }
    // Far below nothing the chance is still 1: a roll of 0 or 1 succeeds.
    s->SetStability(-3);
    s->m_nADM = -30;
    s->hasMonarch = 1;
    uint32_t lucky = 0;
    // Seeds start at 1, so 0 can mean that none was found. The first seed whose opening roll is 0
    // or 1 ends the search.
    for (uint32_t seed = 1; seed < 5000 && !lucky; ++seed) {
        CRandomGenerator g(seed);
        if (g.Next() % 100 <= 1)
            lucky = seed;
    }
    ASSERT_NE(lucky, 0u);
    GameSrand(lucky);
    const auto low = Run([&] { s->SendMerchant(60); });
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[1].payload[24], 1);
    GameSrand(lucky + 1);
    CRandomGenerator g(lucky + 1);
    // The neighbouring seed is judged by the same rule with its own roll, so the flag is compared
    // with a computed outcome and not with a fixed one.
    const bool second = g.Next() % 100 <= 1;
    const auto next = Run([&] { s->SendMerchant(60); });
    EXPECT_EQ(next[1].payload[24], second ? 1 : 0);
    s->m_nADM = 3;

    // A monopoly where we cannot compete: the merchant arrives all the same.
    cot->merchants[T] = new CGXCOTMerchant;
    cot->merchants[T]->level = 6.0f;
    // Both conditions are asserted first: the loop below would prove nothing about monopolies if
    // the centre had none or if S could still compete there.
    ASSERT_TRUE(cot->HasAMonopoly());
    ASSERT_EQ(s->CanWeCompeteInTradeZone(60), 0);
    // Stability is still -3 from above, and no roll is computed here: the flag must be 1 for each
    // of the 29 seeds, whatever number comes up.
    for (uint32_t seed = 1; seed < 30; ++seed) {
        GameSrand(seed);
        const auto sent = Run([&] { s->SendMerchant(60); });
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].payload[24], 1) << seed;
    }
    // No centre, or not allowed: nothing.
    s->m_fMerchants = 0.0f;
    EXPECT_TRUE(Run([&] { s->SendMerchant(60); }).empty());
    // The merchant is given back so that the missing centre is the only reason for the next empty
    // result.
    s->m_fMerchants = 1.0f;
    p->cot = nullptr;
    EXPECT_TRUE(Run([&] { s->SendMerchant(60); }).empty());
    delete cot;
}

}  // namespace
}  // namespace worldtest
