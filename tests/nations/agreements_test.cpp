// Agreements, gestures, trade refusals, exploration, gifts, the defender of
// the faith and annexation by agreement, as every machine applies them.
#include "../ai/AIRecorder.h"
#include <gtest/gtest.h>

#include "../military/UnitMaker.h"

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "RevoltCheckLog.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "../sound/RecordingBackend.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "windows/Player.h"
#include "ai/Router.h"
#include "world/Ledger.h"
#include "world/Religion.h"
#include "world/Province.h"

namespace worldtest {
namespace {

constexpr int T = 5, S = 6, Z = 7;

// Reads the first element without a check, so the list must not be empty.
template <class L>
auto First(L& list) { return *list.Begin(); }

// A country that records the discoveries the server sends it.
class Recording : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    // The base handler isn't called, so the event is noted but has no effect on the game. The
    // answer 3 is the same one the tests expect from Update elsewhere.
    int handleDiscoverCountryEvent(CGXCountryEvent* e) override
    {
        countries.push_back(e->GetData()->country);
        return 3;
    }
    int handleDiscoverProvince(CGXProvEvent* e) override
    {
        provinces.push_back(e->GetData()->province);
        return 3;
    }
    std::vector<int> countries, provinces;
};

// The requests to leave an alliance that reach the routing.
std::vector<CGXAllianceEventData>& LeaveRequests()
{
    // The list is static and outlives a test, so a test that reads it clears it first.
    static std::vector<CGXAllianceEventData> list;
    return list;
}

int RecordLeaveRequests(CGXEvent* e)
{
    // Requests sent to another receiver aren't noted. The data is copied because the event may be
    // gone when the test looks at it.
    if (e->GetType() == 242 && e->GetReceiver() == DIPLOMACY_SERVER)
        LeaveRequests().push_back(*static_cast<CGXAllianceEvent*>(e)->GetData());
    // Noted or not, the event goes on to the normal routing, so recording doesn't change what the
    // game does.
    return RouteEvent(e);
}

class Agreements : public DiplomacyFixture {
public:
    // Every notification the computer players are sent.
    AIRecorder ai;

protected:
    Agreements()
    {
        // Handlers send further events, and these find their country through the routing and the
        // lookup set here. Both must stand before a test sends its first event.
        InstallEventRouting();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        for (int id : {T, S, Z}) {
            CGXCountry* c = Country(id);
            c->m_fTreasury = 1000.0f;
            c->SetStability(0);
        }
    }
    soundtest::RecordingSound sound;

    ~Agreements() override
    {
        // The player pointer and the lookup are process-wide; left alone they would reach into the
        // next test.
        gpPlayer = nullptr;
        SessionHooks::SetCountryLookup(nullptr);
    }

    // The receiver is also country1, and `other` is country2. In the tests below T receives and S
    // is the country that acts, so Send(312, T, S) means that S insults T.
    static int Send(int type, int receiver, int other)
    {
        CGXTwoCountryEvent e(type, CGXID(kIdTypeCountry, receiver));
        e.GetData()->country1 = receiver;
        e.GetData()->country2 = other;
        return CGXCountry::_pCountry[receiver]->Update(&e);
    }
    static int SendTrade(int type, int receiver, int other)
    {
        CGXTradeEvent e(type, CGXID(kIdTypeCountry, receiver));
        e.GetData()->country = receiver;
        e.GetData()->other = other;
        return CGXCountry::_pCountry[receiver]->Update(&e);
    }
    // Here the data names only the other country; the receiver is known from the address alone.
    // `flag` is 1 in each of these events.
    static int SendCountry(int type, int receiver, int other)
    {
        CGXCountryEvent e(type, CGXID(kIdTypeCountry, receiver));
        e.GetData()->country = other;
        e.GetData()->flag = 1;
        return CGXCountry::_pCountry[receiver]->Update(&e);
    }
    // The annexing country receives the event, not the one being annexed.
    static int SendAnnexation(int type, int annexer, int annexed)
    {
        CGXAnnexationEvent e(type, CGXID(kIdTypeCountry, annexer));
        e.GetData()->annexer = annexer;
        e.GetData()->annexed = annexed;
        e.GetData()->annexFlag = 0;
        return CGXCountry::_pCountry[annexer]->Update(&e);
    }
    static int CBCount(int holder, int against) { return Rel(holder, against).casusBelli.GetSize(); }
    // Directed: Rel(a, b) is a's record about b. Many tests set or check both directions because
    // the handlers keep two records.
    static CGXDipRelation& Rel(int a, int b) { return CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b]; }
    static CGXCountry* C(int id) { return CGXCountry::_pCountry[id]; }

    CGXPlayer* MakeLocalPlayer(int id)
    {
        // Replaces the country object, so earlier pointers to it become invalid. The new player
        // keeps the treasury and stability of its own construction, not the values given in the
        // fixture's constructor.
        delete CGXCountry::_pCountry[id];
        auto* p = new CGXPlayer(id);
        CGXCountry::_pCountry[id] = p;
        InstallPlayerHooks();
        gpPlayer = p;
        return p;
    }

    // As a member it listens for the whole life of the fixture, and starts empty for each test.
    nationstest::RevoltCheckLog revoltChecks;
};

// Each row sends one event from S to T out of the same starting state and checks treasury,
// relation, stability and casus belli. The flag columns are compared just for the types that touch
// them.
TEST_F(Agreements, AgreementsAndGesturesAsOneTable)
{
    struct Case {
        const char* what;
        int type;
        // A pointer to the member function that names the price; null means that the gesture is
        // free.
        float (CGXCountry::*sCost)(CGXCountryID);  // what the acting country pays, if anything
        float relation;     // T's relation towards S afterwards (both records)
        int sStability;     // the acting country's stability afterwards
        int tCB, sCB;       // casus belli T against S, S against T
        int trade;          // trade flag of T towards S, of S towards T
        int tAccess;        // access flag of T towards S
        int sAccess;        // access flag of S towards T
    };
    // The insult row, for example, reads: S pays GetInsultCost, both relations fall from 0 to -50,
    // S's stability stays 0, T gains one casus belli against S, and S gains none.
    const Case cases[] = {
        {"accept trade", 316, nullptr, 0, 0, 0, 0, 1, 0, 1},
        {"accept access", 319, nullptr, 0, 0, 0, 0, 0, 1, 1},
        {"cancel trade", 315, nullptr, -20, 0, 1, 0, 0, 0, 1},
        {"give up own passage", 321, nullptr, 0, -1, 0, 0, 0, 0, 0},
        {"revoke access", 322, nullptr, 0, -1, 1, 0, 0, 0, 1},
        {"warning", 323, &CGXCountry::GetWarningCost, 0, 0, 0, 0, 0, 0, 1},
        {"guarantee", 324, &CGXCountry::GetGuaranteeCost, 0, 0, 0, 0, 0, 0, 1},
        {"insult", 312, &CGXCountry::GetInsultCost, -50, 0, 1, 0, 0, 0, 1},
        {"claim throne", 313, &CGXCountry::GetClaimThroneCost, 0, -1, 0, 1, 0, 0, 1},
        {"offer trade", 314, nullptr, 0, 0, 0, 0, 0, 0, 1},
        {"decline access", 320, nullptr, 0, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int a : {T, S}) {
            C(a)->m_fTreasury = 1000.0f;
            C(a)->SetStability(0);
        }
        // The two countries are shared by all rows, so flags, casus belli and relation are put
        // back by hand; otherwise one row's result would leak into the next.
        Rel(T, S).Reset();
        Rel(S, T).Reset();
        Rel(T, S).casusBelli.DestroyAll();
        Rel(S, T).casusBelli.DestroyAll();
        Rel(T, S).value = Rel(S, T).value = 0.0f;
        Rel(T, S).trade = Rel(S, T).trade = 1;  // what the cancellations clear
        Rel(T, S).access = Rel(S, T).access = 1;
        // For the accepting types the flags start at 0 so that being set can be seen. S's own
        // access stays 1.
        if (c.type == 316 || c.type == 319 || c.type == 314 || c.type == 320) {
            Rel(T, S).trade = Rel(S, T).trade = 0;
            Rel(T, S).access = 0;
        }
        // The acting country pays its own price of the gesture towards T.
        const float cost = c.sCost ? (C(S)->*c.sCost)(T) : 0.0f;
        // The price is read before the event goes out, so it is worked out from the state the
        // handler will meet and not from the one it leaves.
        EXPECT_EQ(Send(c.type, T, S), 3);
        EXPECT_FLOAT_EQ(C(S)->m_fTreasury, 1000.0f - cost);
        EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), c.relation);
        // The handler has to change both records alike, so the same number is expected in each
        // direction.
        EXPECT_FLOAT_EQ(Rel(S, T).GetValue(), c.relation);
        EXPECT_EQ(C(S)->GetStability(), c.sStability);
        // The receiver's stability stays at 0 in each row; where stability falls, it is the acting
        // country that loses it.
        EXPECT_EQ(C(T)->GetStability(), 0);
        EXPECT_EQ(CBCount(T, S), c.tCB);
        EXPECT_EQ(CBCount(S, T), c.sCB);
        // Trade is mutual: accepting or cancelling has to change the flag on both sides.
        if (c.type == 315 || c.type == 316) {
            EXPECT_EQ(Rel(T, S).trade, c.trade);
            EXPECT_EQ(Rel(S, T).trade, c.trade);
        }
        if (c.type == 319 || c.type == 322)
            EXPECT_EQ(Rel(T, S).access, c.tAccess);
        // Giving up one's own passage clears the flag on S's record towards T, whereas 319 and 322
        // change the one on T's record towards S.
        if (c.type == 321)
            EXPECT_EQ(Rel(S, T).access, c.sAccess);
    }
}

TEST_F(Agreements, WarningGuaranteeAndGrantsCarryTheirDates)
{
    gpTimer->SetDate(CDate(3, 4, 1600));
    // Both prices are read before either event, since paying could change them. Their sum is
    // compared with one ledger entry further down.
    const float paid = C(S)->GetWarningCost(T) + C(S)->GetGuaranteeCost(T);
    // If both prices were zero, the ledger check would pass without showing anything.
    ASSERT_GT(paid, 0.0f);
    Send(323, T, S);
    // A warning is stored with the warned country, in T's record about S. The guarantee below is
    // stored with the guarantor, in S's record about T.
    EXPECT_EQ(Rel(T, S).warned, CDate(3, 4, 1600));
    EXPECT_TRUE(Rel(T, S).AmIWarned());
    Send(324, T, S);
    EXPECT_EQ(Rel(S, T).guaranteed, CDate(3, 4, 1600));
    EXPECT_TRUE(Rel(S, T).AmIGuaranteeing());
    // The warning and the guarantee are booked under the same expense entry, so it holds both
    // prices.
    EXPECT_FLOAT_EQ(C(S)->m_pLedger->thisMonthExpense[15], paid);

    // The claimant's casus belli runs three years, temporary.
    Send(313, T, S);
    ASSERT_EQ(CBCount(S, T), 1);
    // The assertion before this makes sure that there is a first element to read.
    auto* cb = static_cast<CGXCasusBelli*>(First(Rel(S, T).casusBelli));
    EXPECT_EQ(cb->expiryDate, CDate(3, 4, 1603));
    EXPECT_EQ(ai.n[28], 1);
}

TEST_F(Agreements, ClaimingAThroneAngersEveryDynasticPartnerAndChecksRevoltOnTheHostOnly)
{
    // The tie is set in Z's record about S, the claimant. Each claim takes 100 off, so 30 becomes
    // -70, in both directions.
    Rel(Z, S).dynastic = 1;
    Rel(Z, S).value = Rel(S, Z).value = 30.0f;
    Send(313, T, S);
    EXPECT_FLOAT_EQ(Rel(Z, S).GetValue(), -70.0f);
    EXPECT_FLOAT_EQ(Rel(S, Z).GetValue(), -70.0f);
    // Exactly one check ran for T, the country whose throne is claimed, and its extra is 0.
    EXPECT_EQ(revoltChecks.Of(T), std::vector<int>{0});

    BecomeClient();
    Send(313, T, S);
    // The second claim arrives on a client, so the count stays at the one check made as host.
    EXPECT_EQ(revoltChecks.Count(T), 1);
}

TEST_F(Agreements, ACasusBelliAgainstOneselfIsIgnored)
{
    CGXCasusBelliEvent e(173, CGXID(kIdTypeCountry, T));
    e.GetData()->target = CGXID(kIdTypeCountry, T);
    e.GetData()->temporary = 1;
    // The event is answered with 3, as if handled, though nothing is added.
    EXPECT_EQ(C(T)->Update(&e), 3);
    EXPECT_EQ(CBCount(T, T), 0);
    // A target that is no country slot is dropped.
    e.GetData()->target = CGXID(kIdTypeProvince, 12);
    EXPECT_EQ(C(T)->Update(&e), 3);
    // Looks through each slot, so it would also notice the province number 12 being taken for
    // country slot 12.
    for (int i = 0; i < CGXCountry::kSlots; ++i)
        ASSERT_EQ(CBCount(T, i), 0);
}

TEST_F(Agreements, RefusingTradeAngersTheRefusedAndItsCoReligionists)
{
    C(Z)->m_religion.religion = GXRELIGION_CATHOLIC;
    C(S)->m_religion.religion = GXRELIGION_CATHOLIC;
    // A country of another religion serves as the control: its relation must stay 0 while Z's
    // falls.
    CGXCountry* other = Country(8, GXRELIGION_SUNNI);
    (void)other;
    EXPECT_EQ(SendTrade(275, T, S), 3);
    // The refused country S loses 25 and Z, which shares its religion, loses 10.
    EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), -25.0f);
    EXPECT_FLOAT_EQ(Rel(T, Z).GetValue(), -10.0f);
    EXPECT_FLOAT_EQ(Rel(T, 8).GetValue(), 0.0f);
    EXPECT_EQ(Rel(T, S).refuseTrade, 1);
    EXPECT_TRUE(C(T)->AmIRefusingTrade(S));
    EXPECT_EQ(ai.n[17], 1);

    EXPECT_EQ(SendTrade(276, T, S), 3);
    // Ending the refusal gives back 15 of the 25 lost: -25 + 15 = -10. The relation isn't fully
    // restored.
    EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), -10.0f);
    EXPECT_EQ(Rel(T, S).refuseTrade, 0);
    EXPECT_FALSE(C(T)->AmIRefusingTrade(S));
}

TEST_F(Agreements, AGiftMovesTheRelationByItsShareOfLastMonthsIncome)
{
    struct Case {
        float income;
        float change;
    };
    // A gift of 100 against an income of 200 is a share of 0.5 and moves the relation by 0.5.
    // Against an income of 20 the share would be 5, but the expected change stops at 2.
    for (const Case& c : {Case{20.0f, 2.0f}, Case{200.0f, 0.5f}}) {
        Rel(T, S).value = Rel(S, T).value = 0.0f;
        C(T)->m_fTreasury = 0.0f;
        C(T)->m_pLedger->lastMonthTotalIncome = c.income;
        CGXGiftEvent e(293, CGXID(kIdTypeCountry, T));
        e.GetData()->amount = 100.0f;
        e.GetData()->giver = S;
        EXPECT_EQ(C(T)->Update(&e), 3);
        EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), c.change);
        EXPECT_FLOAT_EQ(Rel(S, T).GetValue(), c.change);
        // The treasury started this round at 0, so the receiver has been paid the full amount.
        EXPECT_FLOAT_EQ(C(T)->m_fTreasury, 100.0f);
    }
}

TEST_F(Agreements, TheSendingDateIsStoredAndASlotOutsideTheTableDropped)
{
    CGXSetAllowedToSendDateEvent e(212, CGXID(kIdTypeCountry, T));
    e.GetData()->country = S;
    e.GetData()->date = CDate(0, 5, 1501);
    EXPECT_EQ(C(T)->Update(&e), 3);
    EXPECT_EQ(C(T)->m_adateAllowedToSend[S], CDate(0, 5, 1501));
    // Slot 340 must not be written to. The event still counts as handled and returns 3.
    e.GetData()->country = 340;
    EXPECT_EQ(C(T)->Update(&e), 3);
}

TEST_F(Agreements, TheDefenderMovesCoReligionistsFiftyTowardsTheirSignAndPays)
{
    CGXCountry* heretic = Country(8, GXRELIGION_SUNNI);
    (void)heretic;
    // Three starting points show the rule: a positive relation rises by 50 (10 to 60), exactly 0
    // falls by 50, and a country of another religion keeps its 10.
    Rel(T, S).value = Rel(S, T).value = 10.0f;
    Rel(T, Z).value = Rel(Z, T).value = 0.0f;  // exactly 0 falls
    Rel(T, 8).value = Rel(8, T).value = 10.0f;
    // T is both the receiver and the country named in the data: it takes the title itself.
    EXPECT_EQ(SendCountry(298, T, T), 3);
    EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), 60.0f);
    EXPECT_FLOAT_EQ(Rel(T, Z).GetValue(), -50.0f);
    EXPECT_FLOAT_EQ(Rel(T, 8).GetValue(), 10.0f);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), T);
    // The fixture gave T 1000, and all of it is gone after taking the title.
    EXPECT_FLOAT_EQ(C(T)->m_fTreasury, 0.0f);
}

TEST_F(Agreements, AnnexingAVassalCostsTheLikingAndTheNeighbours)
{
    const int V = 9;
    Country(V);
    struct Case {
        float liking;
        bool bordersV, bordersO;
        float change;
    };
    // Z's liking for V costs 100 above 150, 50 above 100, 25 above 50 and otherwise nothing; the
    // pairs 151/150, 101/100 and 51/50 sit on either side of each step. A border with V adds 40, a
    // border with the annexer 25. With both borders just the 40 counts, and liking and border add
    // up: 100 + 40 = 140.
    const Case cases[] = {
        {151, false, false, -100}, {150, false, false, -50}, {101, false, false, -50}, {100, false, false, -25},
        {51, false, false, -25},   {50, false, false, 0},    {0, true, true, -40},    {0, false, true, -25},
        {151, true, false, -140},
    };
    // An army of the annexing country marked exiled in its own land: each
    // annexation looks again at where its armies may stand.
    Province(12, C(T), C(T), false);
    CGXLandUnit* army = MakeArmy(C(T), 12, 1, 1000.0f);
    for (const Case& c : cases) {
        // Set again for each case, because the previous annexation has cleared it.
        army->SetExiled(true);
        // An annexation removes V's country object, so the slot is empty from the second case on.
        if (!C(V))
            Country(V);  // each case annexes it anew
        Rel(T, Z).value = Rel(Z, T).value = 0.0f;
        // The liking that counts is Z's for the annexed V, while the price is paid in the relation
        // between Z and the annexer T.
        Rel(Z, V).value = c.liking;
        C(Z)->m_abNeighbour[V] = c.bordersV ? 1 : 0;
        C(Z)->m_abNeighbour[T] = c.bordersO ? 1 : 0;
        EXPECT_EQ(SendAnnexation(258, T, V), 3);
        EXPECT_FLOAT_EQ(Rel(T, Z).GetValue(), c.change) << c.liking << " " << c.bordersV << c.bordersO;
        EXPECT_FALSE(army->IsExiled());
    }
    EXPECT_EQ(C(V), nullptr);
    // The annexer here is slot 5, so the flag set by slot 4 must stay clear.
    EXPECT_EQ(gGlobal.m_bDutch, 0);
}

TEST_F(Agreements, TheDutchFlagIsSetOnlyBySlotFour)
{
    Country(4);
    gGlobal.m_bDutch = 0;
    SendAnnexation(258, 4, S);
    EXPECT_EQ(gGlobal.m_bDutch, 1);
    // The flag is global and would otherwise be seen by later tests.
    gGlobal.m_bDutch = 0;
}

TEST_F(Agreements, ARefusedAnnexationLetsAComputerVassalBreakAwayOnTheHostOnly)
{
    C(S)->isAI = 1;
    // The draw is a number from 0 to 11. With a DIP of 3 the vassal breaks away on 4 to 11 and
    // stays on 0 to 3.
    C(T)->m_nDIP = 3;
    C(T)->hasMonarch = 1;
    // Find a seed whose first draw % 12 is above the lord's DIP, and one below.
    uint32_t breaking = 0, staying = 0;
    // Seeds start at 1 because 0 stands for "not found yet". Searching avoids tying the test to
    // particular output of the generator, but it needs the handler's first draw after seeding to
    // be the one that decides.
    for (uint32_t seed = 1; seed < 200 && (!breaking || !staying); ++seed) {
        CRandomGenerator g(seed);
        const int r = g.Next() % 12;
        if (r > 3 && !breaking)
            breaking = seed;
        if (r <= 3 && !staying)
            staying = seed;
    }
    const CGXAlliance* vassalage = Alliance(CGXAlliance::kVassal, {T, S});
    // Clearing comes after the vassalage is set up, so what is recorded belongs to the refusals
    // alone.
    LeaveRequests().clear();
    SessionHooks::SetProcessHook(&RecordLeaveRequests);
    GameRandom().Seed(staying);
    SendAnnexation(259, T, S);
    EXPECT_TRUE(LeaveRequests().empty());
    // The relation falls by 50 for the refusal itself, even when the vassal stays.
    EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), -50.0f);

    GameRandom().Seed(breaking);
    SendAnnexation(259, T, S);
    ASSERT_EQ(LeaveRequests().size(), 1u);  // S leaves the vassalage, dishonoured
    EXPECT_TRUE(LeaveRequests()[0].alliance == vassalage->GetID());
    EXPECT_EQ(LeaveRequests()[0].country2, S);
    EXPECT_EQ(LeaveRequests()[0].flag, 1);

    // A human vassal never breaks away; nothing is drawn for it.
    C(S)->isAI = 0;
    // An unchanged generator state proves more than an empty list: it shows that no number was
    // drawn at all. Machines have to draw alike, so an extra draw would matter.
    const uint32_t before = GameRandom().GetState();
    SendAnnexation(259, T, S);
    EXPECT_EQ(GameRandom().GetState(), before);
}

TEST_F(Agreements, OnAClientTheHandlersLeaveTheGameGeneratorAlone)
{
    BecomeClient();
    Alliance(CGXAlliance::kVassal, {T, S});
    LeaveRequests().clear();
    SessionHooks::SetProcessHook(&RecordLeaveRequests);
    C(S)->isAI = 1;
    // The seed itself doesn't matter; it gives a known state to compare with after all the events.
    GameRandom().Seed(77);
    const uint32_t before = GameRandom().GetState();
    for (int type : {312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 324})
        Send(type, T, S);
    SendTrade(275, T, S);
    SendTrade(276, T, S);
    SendAnnexation(259, T, S);
    // This comes after the other events that name S, because it empties S's slot. The last event
    // names only T.
    SendAnnexation(258, T, S);  // S is gone after it
    SendCountry(298, T, T);
    // One comparison covers all the events above, since a single draw in one of them would have
    // moved the state.
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_TRUE(LeaveRequests().empty());
    // As a client T runs no revolt check, though the claim of 313 would have caused one on the
    // host.
    EXPECT_EQ(revoltChecks.Count(T), 0);
}

TEST_F(Agreements, MessagesGoToTheLocalPlayerOrToOnlookersWhoKnowTheCapital)
{
    MakeLocalPlayer(T);
    Send(312, T, S);  // insulted: INSUTOUS
    Send(316, T, S);  // our offer accepted: ACTRAWITHUS
    auto logged = LoggedMessages();
    // Must hold before the entries are read by index.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, 105);
    EXPECT_EQ(logged[1].type, 110);

    // An onlooker sees the other type only when it knows the receiver's capital.
    MakeLocalPlayer(Z);
    C(T)->m_nCapital = 100;
    Province(100, C(T), C(T));
    Send(316, T, S);
    // Z doesn't know province 100 yet, so the count stays at the two messages from before.
    EXPECT_EQ(LoggedMessages().size(), 2u);
    CProvince::GetProvince(100)->discoveredBy[Z] = 1;
    Send(316, T, S);
    logged = LoggedMessages();
    ASSERT_EQ(logged.size(), 3u);
    // The same event 316 gave 110 to the player taking part; an onlooker gets 112.
    EXPECT_EQ(logged[2].type, 112);
    // The province outlives the test, so the discovery is taken back.
    CProvince::GetProvince(100)->discoveredBy[Z] = 0;
}

class Exploration : public Agreements {
protected:
    ~Exploration() override
    {
        // Entries are put back oldest first, so a province may be linked once per test: a second
        // entry would hold the linked state and restore that. This body runs before `lists` is
        // destroyed, so no province is left pointing into freed memory.
        for (const Saved& v : saved) {
            CProvince* p = CProvince::GetProvince(v.id);
            p->neighbors = v.neighbors;
            p->neighborCount = v.count;
            p->coastal = v.coastal;
            p->area = v.area;
            p->id = v.number;
            // Discoveries weren't saved; they are cleared for each country rather than restored.
            for (int c = 0; c < CProvince::kCountries; ++c)
                p->discoveredBy[c] = 0;
        }
    }
    // Gives the province these neighbours and coast until the test ends.
    CProvince* Link(int id, std::vector<int> neighbours, bool coastal)
    {
        CProvince* p = CProvince::GetProvince(id);
        // The old values, the province's number included, must be stored before the lines below
        // overwrite them.
        saved.push_back({id, p->neighbors, p->neighborCount, p->coastal, p->area, p->id});
        p->id = id;  // the small sample world leaves most slots unnumbered
        // The outer container is a std::list because its elements never move as it grows.
        // Provinces keep raw pointers into these vectors, and a later Link must not disturb them.
        auto& list = lists.emplace_back();
        for (int n : neighbours)
            list.push_back(Adjacent{n, 0, 0});
        // Taken after the last push_back, since growing the vector could move its storage. A
        // province without neighbours gets null and a count of 0.
        p->neighbors = list.empty() ? nullptr : list.data();
        p->neighborCount = static_cast<int32_t>(list.size());
        p->coastal = coastal ? 1 : 0;
        p->area = 1;
        return p;
    }
    struct Saved {
        int id;
        Adjacent* neighbors;
        int32_t count, coastal;
        GXArea area;
        int32_t number;
    };
    std::vector<Saved> saved;
    std::list<std::vector<Adjacent>> lists;
};

TEST_F(Exploration, SharingNeverPassesOnUnownedLand)
{
    const int sea = 1800, owned = 101, unowned = 102, theirs = 103;
    CProvince* p = Province(sea, nullptr, nullptr, false);
    // Sea and plains are both unowned here, so terrain is what tells them apart: the sea province
    // is passed on, the land is not.
    p->terrain = kTerrainSea;
    Province(owned, C(Z), C(Z));
    CProvince* u = Province(unowned, nullptr, nullptr, false);
    u->terrain = kTerrainPlains;
    Province(theirs, C(Z), C(Z));
    for (int id : {sea, owned, unowned})
        CProvince::GetProvince(id)->SetDiscovered(T);
    // Known to S alone, so it shows that the exchange also runs the other way, from S to T.
    CProvince::GetProvince(theirs)->SetDiscovered(S);
    C(T)->m_bMajor = C(S)->m_bMajor = 1;

    EXPECT_EQ(SendCountry(289, T, S), 3);
    EXPECT_TRUE(CProvince::GetProvince(sea)->discoveredBy[S]);
    EXPECT_TRUE(CProvince::GetProvince(owned)->discoveredBy[S]);
    EXPECT_FALSE(CProvince::GetProvince(unowned)->discoveredBy[S]);
    EXPECT_TRUE(CProvince::GetProvince(theirs)->discoveredBy[T]);
    EXPECT_FLOAT_EQ(Rel(T, S).GetValue(), 5.0f);
    // These provinces weren't set up through Link, so the fixture's destructor won't restore them
    // and the test cleans up itself.
    for (int id : {sea, owned, unowned, theirs}) {
        CProvince* q = CProvince::GetProvince(id);
        q->discoveredBy[T] = q->discoveredBy[S] = 0;
        q->terrain = 0;
    }
}

TEST_F(Exploration, TheftTakesAtMostAdmPlusFiveCoastalProvincesNextToWhatTheThiefKnows)
{
    // The thief knows province 200; the victim knows 201..215, all coastal,
    // each next to 200; 216 is inland; 217 coastal but next to nothing known.
    C(T)->hasMonarch = 1;
    // The limit is ADM plus five, here 6 + 5 = 11, while 15 provinces qualify. The limit and not
    // the supply therefore decides the number.
    C(T)->m_nADM = 6;
    Province(200, nullptr, nullptr, false);
    Link(200, {}, false)->SetDiscovered(T);
    // Empties the victim's list so that its order is exactly that of the discoveries made below.
    C(S)->m_knownProvinces.RemoveAll();
    for (int id = 216; id <= 217; ++id) {
        Province(id, nullptr, nullptr, false);
        // Each of the two fails one condition: 216 borders 200 but has no coast, 217 has a coast
        // but no neighbour.
        Link(id, id == 216 ? std::vector<int>{200} : std::vector<int>{}, id == 217);
    }
    for (int id = 201; id <= 215; ++id) {
        Province(id, nullptr, nullptr, false);
        Link(id, {200}, true);
    }
    // Inland and unlinked first, so they are walked over and skipped.
    for (int id : {216, 217})
        CProvince::GetProvince(id)->SetDiscovered(S);
    // Discovered in rising order after 216 and 217, so the walk meets 201 first and the eleventh
    // theft is 211.
    for (int id = 201; id <= 215; ++id)
        CProvince::GetProvince(id)->SetDiscovered(S);

    EXPECT_EQ(SendCountry(291, T, S), 3);
    int stolen = 0;
    // discoveredBy holds 0 or 1, so adding it up counts the stolen provinces.
    for (int id = 201; id <= 217; ++id)
        stolen += CProvince::GetProvince(id)->discoveredBy[T];
    EXPECT_EQ(stolen, 11);
    EXPECT_FALSE(CProvince::GetProvince(216)->discoveredBy[T]);
    EXPECT_FALSE(CProvince::GetProvince(217)->discoveredBy[T]);
    // 211 and 212 lie on either side of the limit, which shows that the provinces are taken in
    // list order.
    EXPECT_TRUE(CProvince::GetProvince(211)->discoveredBy[T]);
    EXPECT_FALSE(CProvince::GetProvince(212)->discoveredBy[T]);

    // An empty victim slot: nothing.
    EXPECT_EQ(SendCountry(291, T, 300), 3);
}

TEST_F(Exploration, AfterATheftTheHostMakesTheStolenProvincesOwnerKnown)
{
    // The thief is swapped for the recording class, so what the host tells it can be read from its
    // lists. Values set on the old object are gone.
    delete CGXCountry::_pCountry[T];
    auto* thief = new Recording(T);
    CGXCountry::_pCountry[T] = thief;
    Province(300, nullptr, nullptr, false);
    Link(300, {}, false)->SetDiscovered(T);
    // The province to steal belongs to Z, borders the known 300 and has a coast, so it meets the
    // conditions for theft.
    CProvince* q = Province(301, C(Z), C(Z));
    Link(301, {300}, true);
    q->SetDiscovered(S);
    // Z's capital is a province the thief doesn't know; that is what makes the host report the
    // owner.
    C(Z)->m_nCapital = 302;
    Province(302, C(Z), C(Z));
    Link(302, {}, false);

    SendCountry(291, T, S);
    EXPECT_TRUE(q->discoveredBy[T]);
    // The thief is told of the owner Z and of its capital 302, not of the stolen province 301.
    EXPECT_EQ(thief->countries, std::vector<int>{Z});
    EXPECT_EQ(thief->provinces, std::vector<int>{302});

    // Once the capital is known, a further theft tells nothing; nor on a client.
    q->discoveredBy[T] = 0;
    // Set by hand, because the recording handler noted the capital without marking it as
    // discovered. Province 301 is forgotten just before so that it can be stolen again.
    CProvince::GetProvince(302)->discoveredBy[T] = 1;
    SendCountry(291, T, S);
    EXPECT_TRUE(q->discoveredBy[T]);
    EXPECT_EQ(thief->countries.size(), 1u);
    q->discoveredBy[T] = 0;
    // The capital is unknown once more, so on the host this theft would be reported; being a
    // client is the one reason left for silence.
    CProvince::GetProvince(302)->discoveredBy[T] = 0;
    BecomeClient();
    SendCountry(291, T, S);
    // The theft itself is still applied on a client; just the follow-up events are left to the
    // host.
    EXPECT_TRUE(q->discoveredBy[T]);
    EXPECT_EQ(thief->countries.size(), 1u);
}

}  // namespace
}  // namespace worldtest
