// The host's diplomacy server: each request checked again, its outcome
// events in order; nothing on a client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "nations/CountryCreationInfo.h"
#include "world/Province.h"
#include "military/InvestmentServer.h"
#include "nations/DiplomacyServer.h"
#include "world/Religion.h"

namespace worldtest {
namespace {

constexpr int S = 5, T = 6;

struct Sent {
    int type;
    int to;
    bool operator==(const Sent& o) const { return type == o.type && to == o.to; }
};
std::ostream& operator<<(std::ostream& os, const Sent& s) { return os << s.type << "->" << s.to; }

std::vector<Sent>& Processed()
{
    static std::vector<Sent> list;
    return list;
}

// The events of the last request with their payloads, for the tests that
// read what the server filled in.
std::vector<std::vector<uint8_t>>& Payloads()
{
    static std::vector<std::vector<uint8_t>> list;
    return list;
}

// The handlers' own follow-ups (casus belli grants, window refreshes) are
// not the server's outcome.
bool IsFollowUp(CGXEvent* e) { return e->GetType() == 173 || e->GetType() == 78; }

int RecordAndRoute(CGXEvent* e)
{
    if (!IsFollowUp(e))
        Processed().push_back({static_cast<int>(e->GetType()), static_cast<int>(e->GetReceiver().number)});
    return RouteEvent(e);
}

// A country that keeps the relation gestures the server sends it.
class Gesturer : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int handleExecRelation(CGXRelationEvent* e) override
    {
        gestures.push_back(*e->GetData());
        return 3;
    }
    // The rule answers yes until the host marked the declaration.
    int CanWeDeclareWar(CGXCountryID id) override
    {
        return mayDeclare && !m_pDiplomacy->GetRelation(id).declaringWar;
    }
    std::vector<CGXRelationEventData> gestures;
    bool mayDeclare = true;
};

class Server : public DiplomacyFixture {
protected:
    Server()
    {
        SessionHooks::SetProcessHook(&RecordAndRoute);
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        sender = new Gesturer(S);
        CGXCountry::_pCountry[S] = sender;
        Country(T);
        Processed().clear();
    }
    ~Server() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        InstallEventRouting();
    }

    // The posted events waiting in the scheduler, in order; the queue is emptied.
    static std::vector<Sent> Posted()
    {
        std::vector<Sent> out;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (!IsFollowUp(e))
                Posted_().push_back({static_cast<int>(e->GetType()), static_cast<int>(e->GetReceiver().number)});
        });
        out.swap(Posted_());
        gEventScheduler.Erase();
        return out;
    }
    static std::vector<Sent>& Posted_()
    {
        static std::vector<Sent> list;
        return list;
    }

    static std::vector<Sent> Run(CGXEvent& e)
    {
        Processed().clear();
        Payloads().clear();
        gEventScheduler.Erase();
        CGXDiplomacyServer server;
        EXPECT_EQ(server.Update(&e), 0);
        return Processed();
    }
    static std::unique_ptr<CGXTwoCountryEvent> Two(int type, int t, int s)
    {
        auto e = std::make_unique<CGXTwoCountryEvent>(type, DIPLOMACY_SERVER);
        e->GetData()->country1 = t;
        e->GetData()->country2 = s;
        return e;
    }

    static CGXCountry* C(int id) { return CGXCountry::_pCountry[id]; }

    // S may annex T: T is S's vassal of ten years, its neighbour and military
    // ally at relation 190, and S has a diplomat and knows T's capital.
    void MakeAnnexable()
    {
        CGXAlliance* v = Alliance(CGXAlliance::kVassal, {S, T});
        v->startDate = CDate(0, 0, 1400);
        Alliance(CGXAlliance::kMilitary, {S, T});
        Rel(S, T).SetValue(190.0f);
        Rel(T, S).SetValue(190.0f);
        C(S)->m_abNeighbour[T] = 1;
        C(S)->m_fDiplomats = 1.0f;
        C(S)->m_religion.religion = C(T)->m_religion.religion;
        Province(300, C(T), C(T))->discoveredBy[S] = 1;
        C(T)->m_nCapital = 300;
    }

    Gesturer* sender;
};

TEST_F(Server, TwoCountryRequestsAsOneTable)
{
    using V = std::vector<Sent>;
    struct Case {
        int request;
        int trade;   // T's trade agreement with S before
        int target;  // the target slot
        V processed;
        V posted;
    };
    const V none;
    const Case cases[] = {
        {299, 0, T, {{88, S}, {312, T}}, {{212, S}}},
        {300, 0, T, {{88, S}, {313, T}}, {{212, S}}},
        {301, 0, T, {{88, S}, {314, T}}, {{212, S}}},
        {301, 1, T, none, none},
        {302, 1, T, {{88, S}, {315, T}}, {{212, S}}},
        {302, 0, T, none, none},
        {303, 0, T, {{316, T}}, none},
        {303, 1, T, none, none},
        {304, 0, T, {{317, T}}, none},
        {305, 0, T, {{88, S}, {318, T}}, {{212, S}}},
        {306, 0, T, {{319, T}}, none},
        {307, 0, T, {{320, T}}, none},
        {308, 0, T, {{88, S}, {321, T}}, {{212, S}}},
        {309, 0, T, {{88, S}, {322, T}}, {{212, S}}},
        {310, 0, T, {{88, S}, {323, T}, {212, S}}, none},  // the warning's date at once
        {311, 0, T, {{88, S}, {324, T}}, {{212, S}}},
        {299, 0, 9, none, none},  // no country in the target slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        C(T)->m_pDiplomacy->relation[S].trade = static_cast<uint8_t>(c.trade);
        C(S)->m_pDiplomacy->relation[T].trade = static_cast<uint8_t>(c.trade);
        auto e = Two(c.request, c.target, S);
        EXPECT_EQ(Run(*e), c.processed);
        EXPECT_EQ(Posted(), c.posted);
    }
}

TEST_F(Server, AnnexationAndTradeRefusalRequests)
{
    using V = std::vector<Sent>;
    auto annex = [](int type, int a, int b) {
        auto e = std::make_unique<CGXAnnexationEvent>(type, DIPLOMACY_SERVER);
        e->GetData()->annexer = a;
        e->GetData()->annexed = b;
        return e;
    };
    EXPECT_EQ(Run(*annex(237, S, T)), V{});  // S may not annex T
    MakeAnnexable();
    EXPECT_EQ(Run(*annex(237, S, T)), (V{{257, T}}));
    EXPECT_EQ(Run(*annex(238, S, T)), (V{{258, S}}));
    if (!C(T))
        Country(T);  // the accepted annexation took it over
    EXPECT_EQ(Run(*annex(239, S, T)), (V{{259, S}}));
    EXPECT_EQ(Run(*annex(239, S, 9)), V{});

    auto trade = [](int type, int s, int t) {
        auto e = std::make_unique<CGXTradeEvent>(type, DIPLOMACY_SERVER);
        e->GetData()->country = s;
        e->GetData()->other = t;
        return e;
    };
    EXPECT_EQ(Run(*trade(255, S, T)), (V{{88, S}, {275, S}}));
    EXPECT_EQ(Run(*trade(256, S, T)), (V{{88, S}, {276, S}}));
    EXPECT_EQ(Run(*trade(255, S, 9)), V{});
}

TEST_F(Server, AGestureIsPricedAndDrawnOnTheHost)
{
    auto gesture = [](int action, float cost) {
        auto e = std::make_unique<CGXRelationEvent>(362, DIPLOMACY_SERVER);
        e->GetData()->value = cost;
        e->GetData()->action = static_cast<uint8_t>(action);
        e->GetData()->country1 = S;
        e->GetData()->country2 = T;
        return e;
    };
    sender->hasMonarch = 1;
    sender->m_nDIP = 5;
    // A seed whose first draw % 100 is 0.
    uint32_t zero = 0;
    for (uint32_t seed = 1; seed < 100000 && !zero; ++seed) {
        CRandomGenerator g(seed);
        if (g.Next() % 100 == 0)
            zero = seed;
    }
    ASSERT_NE(zero, 0u);
    GameRandom().Seed(zero);
    EXPECT_EQ(Run(*gesture(18, -50.0f)), (std::vector<Sent>{{88, S}, {212, S}, {363, S}}));
    ASSERT_EQ(sender->gestures.size(), 1u);
    EXPECT_FLOAT_EQ(sender->gestures[0].change, 0.0f);
    // The host's own price of a state gift towards T, not the relayed -50.
    EXPECT_FLOAT_EQ(sender->gestures[0].value, sender->GetStateGiftCost(T));
    EXPECT_GT(sender->gestures[0].value, 0.0f);

    // Any seed: the change follows the two draws and the sender's DIP.
    GameRandom().Seed(1234);
    CRandomGenerator g(1234);
    const int r1 = g.Next() % 100;
    const int r2 = g.Next() % 3;
    Run(*gesture(19, 0.0f));
    ASSERT_EQ(sender->gestures.size(), 2u);
    float expected = 50.0f * static_cast<float>(r1);
    expected *= 0.01f;
    expected *= static_cast<float>(r2 + 5 - 1);
    expected *= 0.33f;
    EXPECT_FLOAT_EQ(sender->gestures[1].change, expected);
    EXPECT_FLOAT_EQ(sender->gestures[1].value, sender->GetPersonalGiftCost(T));

    // An unknown action still spends the diplomat and sets the date; nothing moves.
    Run(*gesture(7, 100.0f));
    ASSERT_EQ(sender->gestures.size(), 3u);
    EXPECT_FLOAT_EQ(sender->gestures[2].change, 0.0f);
    EXPECT_FLOAT_EQ(sender->gestures[2].value, 0.0f);
}

TEST_F(Server, NothingOnAClient)
{
    BecomeClient();
    MakeAnnexable();
    const uint32_t before = GameRandom().GetState();
    for (int type : {299, 300, 301, 303, 305, 306, 308, 310, 311})
        EXPECT_TRUE(Run(*Two(type, T, S)).empty()) << type;
    auto g = std::make_unique<CGXRelationEvent>(362, DIPLOMACY_SERVER);
    g->GetData()->action = 18;
    g->GetData()->country1 = S;
    g->GetData()->country2 = T;
    EXPECT_TRUE(Run(*g).empty());
    // S could leave this pact on the host (nobody at war, nothing pending).
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {S, T});
    ASSERT_EQ(C(S)->CanLeaveAlliance(pact->GetID(), true), 1);
    for (int type : {240, 241, 242, 243, 244, 245, 246, 247}) {
        CGXAllianceEvent e(type, DIPLOMACY_SERVER);
        e.GetData()->country1 = T;
        e.GetData()->alliance = pact->GetID();
        e.GetData()->country2 = S;
        EXPECT_TRUE(Run(e).empty()) << type;
    }
    CGXWarEvent war(251, DIPLOMACY_SERVER);
    war.GetData()->declarer = S;
    war.GetData()->target = T;
    EXPECT_TRUE(Run(war).empty());
    EXPECT_FALSE(Rel(S, T).declaringWar);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_TRUE(Posted().empty());
}



// Whether the outcomes reach the countries' handlers; a test that reads only
// the server's own outcomes keeps them away, as the handlers' follow-ups
// (a war begun, allies called) are not the server's.
bool& Deliver()
{
    static bool deliver = true;
    return deliver;
}

int RecordPayloadAndRoute(CGXEvent* e)
{
    if (!IsFollowUp(e)) {
        Processed().push_back({static_cast<int>(e->GetType()), static_cast<int>(e->GetReceiver().number)});
        const auto* b = reinterpret_cast<const uint8_t*>(e->GetEventData());
        Payloads().emplace_back(b, b + e->GetDataSize());
    }
    return Deliver() ? RouteEvent(e) : 0;
}

template <class Data>
Data PayloadOf(size_t i)
{
    Data d{};
    EXPECT_LT(i, Payloads().size());
    if (i < Payloads().size())
        std::memcpy(&d, Payloads()[i].data(), std::min(sizeof d, Payloads()[i].size()));
    return d;
}

class ServerRequests : public Server {
protected:
    ServerRequests()
    {
        SessionHooks::SetProcessHook(&RecordPayloadAndRoute);
        Deliver() = true;
        Payloads().clear();
        for (int slot : {I, J, L})
            Country(slot);
        // Nobody's capital is known: Discover stays silent unless a test says.
        for (int slot : {S, T, I, J, L})
            C(slot)->m_nCapital = -1;
    }
    // The alliance leaders L and S get capitals, known to every country of
    // the test (so joining their alliances turns on what a case sets, and
    // the invitation's discovery stays silent), and L a diplomat.
    void KnownLeaders()
    {
        for (auto [slot, province] : {std::pair{L, kCapitalL}, std::pair{S, kCapitalS}}) {
            CProvince* p = Province(province, C(slot), C(slot));
            for (int k : {S, T, I, J, L})
                p->discoveredBy[k] = 1;
            C(slot)->m_nCapital = province;
        }
        C(L)->m_fDiplomats = 1.0f;
    }
    // Whether the countries other than L know L's capital.
    void LeaderLKnown(bool known)
    {
        for (int k : {S, T, I, J})
            CProvince::GetProvince(kCapitalL)->discoveredBy[k] = known ? 1 : 0;
    }
    static std::vector<Sent> Ask(int type, int first, CGXAlliance* a, int second, int flag = 0)
    {
        CGXAllianceEvent e(type, DIPLOMACY_SERVER);
        e.GetData()->country1 = first;
        e.GetData()->alliance = a ? CGXID(a->GetID()) : CGXID(kIdTypeFirstDynamic, 999999);
        e.GetData()->country2 = second;
        e.GetData()->flag = flag;
        Payloads().clear();
        return Run(e);
    }
    static constexpr int I = 7, J = 8, L = 10;
    static constexpr int kCapitalL = 400, kCapitalS = 401;
};

TEST_F(ServerRequests, AllianceRequestsAsOneTable)
{
    using V = std::vector<Sent>;
    // Each case meets fresh alliances.
    CGXAlliance *duo = nullptr, *solo = nullptr, *empty = nullptr;
    KnownLeaders();
    Deliver() = false;
    // L may ban S: it holds a casus belli against it.
    Rel(L, S).AddCasusBelli(new CGXCasusBelli(0, 0, CDate()));
    struct Case {
        const char* what;
        int type, first;
        CGXAlliance** alliance;
        int second, flag, rule;
        V processed;
    };
    const Case cases[] = {
        {"dissolved by the leader", 240, 0, &duo, L, 0, 1, {{88, L}, {212, L}, {260, L}}},
        {"dissolved by a member", 240, 0, &duo, S, 0, 1, {}},
        {"dissolving a gone alliance", 240, 0, nullptr, L, 0, 1, {}},
        {"joining, allowed", 241, L, &duo, J, 0, 1, {{261, L}, {229, L}}},
        {"joining, refused by the rule", 241, L, &duo, J, 0, 0, {}},
        {"joining an empty alliance", 241, L, &empty, J, 0, 1, {}},
        {"leaving", 242, 0, &duo, S, 0, 1, {{88, L}, {212, L}, {262, S}}},
        {"leaving with dishonour", 242, 0, &duo, S, 1, 1, {{88, L}, {212, L}, {262, S}, {88, S}}},
        {"leaving an alliance of one", 242, 0, &solo, S, 0, 1, {}},
        {"inviting into a fresh alliance", 243, I, &solo, S, 0, 1,
         {{88, S}, {212, S}, {263, I}, {228, I}, {229, I}}},
        {"inviting into an empty alliance", 243, I, &empty, S, 0, 1, {{229, I}}},
        {"inviting, the invited may not join", 243, I, &duo, S, 0, 0, {}},
        {"inviting into a pair", 243, I, &duo, S, 0, 1, {{88, S}, {212, S}, {263, I}, {228, I}}},
        {"inviting an empty slot: only the discovery, which comes first", 243, 9, &duo, S, 0, 1, {{292, 9}, {147, 9}}},
        {"asking to join", 244, J, &duo, J, 0, 1, {{88, J}, {212, J}, {264, L}, {228, J}}},
        {"asking, refused", 244, J, &duo, J, 0, 0, {}},
        {"banning", 245, S, &duo, L, 0, 1, {{88, L}, {212, L}, {265, S}}},
        {"banning from an alliance of one", 245, S, &solo, S, 0, 1, {}},
        {"declining an invitation", 246, S, &duo, I, 0, 1, {{266, S}, {229, S}}},
        {"declining an application", 247, J, &duo, L, 0, 0, {{267, J}, {229, J}}},
        {"declining in an empty alliance", 247, J, &empty, L, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule refuses when the joiner does not know L's capital.
        LeaderLKnown(c.rule != 0);
        gGlobal.m_AllianceList.DestroyAll();
        duo = Alliance(CGXAlliance::kDynastic, {L, S});
        solo = Alliance(CGXAlliance::kMilitary, {S});
        solo->pendingOffers = 1;  // as made: its founding offer still open
        empty = Alliance(CGXAlliance::kMilitary, {});
        EXPECT_EQ(Ask(c.type, c.first, c.alliance ? *c.alliance : nullptr, c.second, c.flag), c.processed);
        EXPECT_EQ(Posted(), V{});
    }
    // The host marked the offers it relayed (the arrival clears the mark:
    // nothing arrives here).
    EXPECT_TRUE(Rel(S, I).offeringAlliance);
    EXPECT_TRUE(Rel(J, L).offeringAlliance);
}

TEST_F(ServerRequests, ADynasticTieAlreadyThereStopsAnInvitation)
{
    CGXAlliance* duo = Alliance(CGXAlliance::kDynastic, {S, L});
    KnownLeaders();
    Rel(I, S).dynastic = 1;
    EXPECT_TRUE(Ask(243, I, duo, S).empty());
    // A military alliance is not stopped by the dynastic tie.
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {S, L});
    EXPECT_EQ(Ask(243, I, pact, S).size(), 4u);
}

TEST_F(ServerRequests, AJoinerOfAMilitaryAllianceJoinsItsWars)
{
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {L, S});
    CGXWar* first = War({L}, {T});
    CGXWar* second = War({I}, {S});
    CGXWar* foreign = War({I}, {T});  // neither L nor S: skipped
    (void)foreign;
    KnownLeaders();
    Deliver() = false;  // J stays out of the pact, for S to admit it again below
    const auto sent = Ask(241, L, pact, J);
    using V = std::vector<Sent>;
    ASSERT_EQ(sent, (V{{261, L}, {229, L}, {235, J}}));
    const auto join = PayloadOf<CGXWarEventData>(2);
    EXPECT_EQ(join.war, first->GetID());
    EXPECT_EQ(join.attackerAlliance, first->attackers->GetID());
    EXPECT_EQ(join.defenderAlliance, NOID);
    EXPECT_EQ(join.declarer, J);
    EXPECT_EQ(join.target, T);
    (void)second;

    // A joiner already at war with a side of a war stays out of it; the
    // admitting member S (second war's defender) brings the other war.
    Rel(J, T).atWar = 1;
    const auto viaS = Ask(241, S, pact, J);
    ASSERT_EQ(viaS, (V{{261, S}, {229, S}, {235, J}}));
    const auto join2 = PayloadOf<CGXWarEventData>(2);
    EXPECT_EQ(join2.war, second->GetID());
    EXPECT_EQ(join2.attackerAlliance, second->defenders->GetID());
    EXPECT_EQ(join2.target, I);

    // A dynastic alliance brings no war.
    CGXAlliance* tie = Alliance(CGXAlliance::kDynastic, {L, S});
    EXPECT_EQ(Ask(241, L, tie, J), (V{{261, L}, {229, L}}));
}

TEST_F(ServerRequests, ADeclarationDrawsItsIdsInOrderAndOnlyOnce)
{
    Deliver() = false;  // the war does not begin: the mark stays
    CGXWarEvent e(251, DIPLOMACY_SERVER);
    e.GetData()->declarer = S;
    e.GetData()->target = T;
    const DynamicID before = CGXDynamicObject::GetUniqueDynamicID();
    EXPECT_EQ(Run(e), (std::vector<Sent>{{88, S}, {212, S}, {271, S}}));
    const auto setup = PayloadOf<CGXWarEventData>(2);
    EXPECT_EQ(setup.attackerAlliance.number, before.number + 1);
    EXPECT_EQ(setup.defenderAlliance.number, before.number + 2);
    EXPECT_EQ(setup.war.number, before.number + 3);
    EXPECT_EQ(setup.declarer, S);
    EXPECT_EQ(setup.target, T);
    EXPECT_TRUE(Rel(S, T).declaringWar);
    // The mark refuses a second declaration.
    Payloads().clear();
    EXPECT_TRUE(Run(e).empty());
    // The rule refusing: nothing, not even the mark.
    sender->mayDeclare = false;
    CGXWarEvent other(251, DIPLOMACY_SERVER);
    other.GetData()->declarer = S;
    other.GetData()->target = I;
    EXPECT_TRUE(Run(other).empty());
    EXPECT_FALSE(Rel(S, I).declaringWar);
}

TEST_F(ServerRequests, ASplitDrawsSixIdsInItsOrder)
{
    CGXWar* war = War({S, I}, {T, J});
    CGXRequestSplitWarEvent e(230, DIPLOMACY_SERVER);
    e.GetData()->war = war->GetID();
    e.GetData()->country1 = S;
    e.GetData()->country2 = T;
    const DynamicID before = CGXDynamicObject::GetUniqueDynamicID();
    ASSERT_EQ(Run(e), (std::vector<Sent>{{231, S}}));
    const auto split = PayloadOf<CGXSplitWarEventData>(0);
    EXPECT_EQ(split.war, war->GetID());
    EXPECT_EQ(split.war1.number, before.number + 1);
    EXPECT_EQ(split.attackers1.number, before.number + 2);
    EXPECT_EQ(split.defenders1.number, before.number + 3);
    EXPECT_EQ(split.war2.number, before.number + 4);
    EXPECT_EQ(split.attackers2.number, before.number + 5);
    EXPECT_EQ(split.defenders2.number, before.number + 6);
    EXPECT_EQ(split.country1, S);
    EXPECT_EQ(split.country2, T);
    // The countries on the wrong sides: nothing.
    e.GetData()->country1 = T;
    e.GetData()->country2 = S;
    EXPECT_TRUE(Run(e).empty());
}

TEST_F(ServerRequests, AnswersToACallToArmsAndToPeace)
{
    Deliver() = false;
    CGXHonorAllianceEvent call(253, DIPLOMACY_SERVER);
    CGXHonorAllianceEventData& d = *call.GetData();
    d.country = S;
    d.alliance = CGXID(kIdTypeFirstDynamic, 11);
    d.side = CGXID(kIdTypeFirstDynamic, 12);
    d.war = CGXID(kIdTypeFirstDynamic, 13);
    d.enemy = T;
    d.caller = L;
    ASSERT_EQ(Run(call), (std::vector<Sent>{{273, S}}));
    const auto out = PayloadOf<CGXHonorAllianceEventData>(0);
    EXPECT_EQ(out.country, 0);
    EXPECT_EQ(out.alliance, d.alliance);
    EXPECT_EQ(out.side, d.side);
    EXPECT_EQ(out.war, d.war);
    EXPECT_EQ(out.enemy, T);
    EXPECT_EQ(out.caller, L);
    EXPECT_TRUE(Rel(S, T).declaringWar);
    call.GetData()->type = 252;
    CGXHonorAllianceEvent refuse(252, DIPLOMACY_SERVER);
    *refuse.GetData() = d;
    refuse.GetData()->type = 252;
    refuse.GetData()->receiver = DIPLOMACY_SERVER;
    EXPECT_EQ(Run(refuse), (std::vector<Sent>{{272, S}}));
    Rel(S, T).atWar = 1;
    EXPECT_TRUE(Run(refuse).empty());

    CGXPeaceOfferEvent accept(248, DIPLOMACY_SERVER);
    accept.GetData()->country1 = T;
    accept.GetData()->offer = CGXID(kIdTypeFirstDynamic, 14);
    accept.GetData()->country2 = S;
    EXPECT_TRUE(Run(accept).empty());  // T not at war with S
    Rel(T, S).atWar = 1;
    EXPECT_EQ(Run(accept), (std::vector<Sent>{{268, T}}));
    CGXPeaceOfferEvent decline(249, DIPLOMACY_SERVER);
    decline.GetData()->country1 = T;
    decline.GetData()->offer = CGXID(kIdTypeFirstDynamic, 14);
    decline.GetData()->country2 = S;
    EXPECT_EQ(Run(decline), (std::vector<Sent>{{269, T}}));
}

TEST_F(ServerRequests, APeaceOfferIsCappedAndPricedOnTheHost)
{
    CGXWar* war = War({S, I}, {T});
    C(S)->m_fTreasury = 300.0f;
    C(I)->m_fTreasury = 100.0f;
    C(T)->m_fTreasury = 1000.0f;
    const int32_t provinces[] = {1, 2};
    const int32_t owners[] = {0, S};
    auto request = [&](int demanding, float cash, int sepFrom, int sepTo, int forgedValue) {
        auto e = std::make_unique<CGXCreatePeaceOfferEvent>(250, DIPLOMACY_SERVER, CGXDynamicObject::GetUniqueDynamicID(),
                                                            DynamicID(war->GetID()), S, T, provinces, 2, owners, 2);
        CGXCreatePeaceOfferEventData& d = *e->GetData();
        d.country = S;
        d.demanding = demanding;
        d.cash = cash;
        d.separateFrom = sepFrom;
        d.separateTo = sepTo;
        d.value = forgedValue;
        d.score = -1000;
        d.isBetter = 1;
        return e;
    };
    // S offers 1000 for its side of two: the side raises twice the smaller purse.
    auto offer = request(0, 1000.0f, 0, 1, 99);
    using V = std::vector<Sent>;
    EXPECT_EQ(Run(*offer), (V{{270, S}, {88, S}}));
    EXPECT_EQ(Posted(), (V{{236, T}, {212, S}}));
    auto made = PayloadOf<CGXCreatePeaceOfferEventData>(0);
    EXPECT_FLOAT_EQ(made.cash, 200.0f);
    EXPECT_EQ(made.separateFrom, 0);
    EXPECT_EQ(made.separateTo, 0);  // T stands alone
    // The host's war score and its own price, not the forged ones.
    EXPECT_EQ(made.value, war->GetWarScore(S, 0, 0));
    EXPECT_NE(made.value, 99);
    CGXPeaceOffer priced;
    priced.AddProvince(1, 0);
    priced.AddProvince(2, S);
    priced.cash = 200.0f;
    priced.CalculateScore();
    EXPECT_EQ(made.score, priced.score);
    EXPECT_EQ(made.isBetter, made.value > 40 ? 1 : 0);
    EXPECT_EQ(made.count, 2);
    ASSERT_EQ(gGlobal.m_PeaceOfferList.GetSize(), 1);
    auto* kept = dynamic_cast<CGXPeaceOffer*>(*gGlobal.m_PeaceOfferList.Begin());
    ASSERT_NE(kept, nullptr);
    EXPECT_FLOAT_EQ(kept->cash, 200.0f);
    EXPECT_EQ(kept->provinceCount, 2);
    EXPECT_EQ(kept->newOwners[1], S);
    EXPECT_EQ(kept->score, priced.score);

    // Separately, S alone pays its own purse; its side of two keeps the flag.
    auto separate = request(0, 1000.0f, 1, 0, 0);
    Run(*separate);
    Posted();
    EXPECT_FLOAT_EQ(PayloadOf<CGXCreatePeaceOfferEventData>(0).cash, 300.0f);
    EXPECT_EQ(PayloadOf<CGXCreatePeaceOfferEventData>(0).separateFrom, 1);
    // Demanding: T pays, up to its purse.
    auto demand = request(1, 900.0f, 0, 0, 0);
    Run(*demand);
    Posted();
    EXPECT_FLOAT_EQ(PayloadOf<CGXCreatePeaceOfferEventData>(0).cash, 900.0f);
    auto greedy = request(1, 5000.0f, 0, 0, 0);
    Run(*greedy);
    Posted();
    EXPECT_FLOAT_EQ(PayloadOf<CGXCreatePeaceOfferEventData>(0).cash, 1000.0f);

    // A war that is gone: nothing.
    auto gone = request(0, 10.0f, 0, 0, 0);
    gone->GetData()->war = CGXID(kIdTypeFirstDynamic, 987654);
    EXPECT_TRUE(Run(*gone).empty());
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ServerRequests, LiberationTakesTheLiberatorsHeldMinimumProvinces)
{
    constexpr int V = 20;
    CGXCountry* third = Country(11);
    gGlobal.m_CreationInfo[V].minimum.RemoveAll();
    for (int id : {31, 32, 33, 34})
        gGlobal.m_CreationInfo[V].minimum.Append(id);
    Province(31, C(L), C(L));
    Province(32, C(L), third);  // held by a third country
    CGXCountry* rebels = Country(339);
    Province(33, C(L), rebels);
    Province(34, C(T), C(T));  // not the liberator's
    CGXTwoCountryEvent e(326, DIPLOMACY_SERVER);
    e.GetData()->country1 = V;
    e.GetData()->country2 = L;
    const DynamicID before = CGXDynamicObject::GetUniqueDynamicID();
    using Vec = std::vector<Sent>;
    ASSERT_EQ(Run(e), (Vec{{205, L}, {141, V}, {227, L}, {261, L}, {363, L}}));
    const auto create = Payloads()[0];
    CGXCreateCountryEventData made{};
    std::memcpy(&made, create.data(), sizeof made);
    EXPECT_EQ(made.country, V);
    EXPECT_EQ(made.from, L);
    EXPECT_EQ(made.count, 2);
    int32_t second = 0;
    const auto* record = reinterpret_cast<const CGXCreateCountryEventData*>(create.data());
    std::memcpy(&second, reinterpret_cast<const uint8_t*>(record->provinces) + 4, 4);
    EXPECT_EQ(made.provinces[0], 31);
    EXPECT_EQ(second, 33);
    const auto alliance = PayloadOf<CGXCreateAllianceEventData>(2);
    EXPECT_EQ(alliance.alliance.number, before.number + 1);
    EXPECT_EQ(alliance.kind, CGXAlliance::kVassal);
    const auto relation = PayloadOf<CGXRelationEventData>(4);
    EXPECT_FLOAT_EQ(relation.change, 400.0f);
    EXPECT_FLOAT_EQ(relation.value, -50.0f);
    EXPECT_EQ(relation.country1, L);
    EXPECT_EQ(relation.country2, V);

    // An occupied slot, or nothing the liberator holds: nothing.
    e.GetData()->country1 = T;
    EXPECT_TRUE(Run(e).empty());
    e.GetData()->country1 = V;
    e.GetData()->country2 = T;
    gGlobal.m_CreationInfo[V].minimum.RemoveAll();
    gGlobal.m_CreationInfo[V].minimum.Append(32);
    EXPECT_TRUE(Run(e).empty());
    gGlobal.m_CreationInfo[V].minimum.RemoveAll();
}

TEST_F(ServerRequests, TheServerOpensTheQuestionsItRelays)
{
    using Q = CGXOpenQuestions;
    Q::Reset();
    MakeAnnexable();
    KnownLeaders();
    // The annexation first: the two requests after it spend S's diplomat.
    CGXAnnexationEvent annex(237, DIPLOMACY_SERVER);
    annex.GetData()->annexer = S;
    annex.GetData()->annexed = T;
    Run(annex);
    for (int type : {305, 301})
        Run(*Two(type, T, S));
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {L, S});
    Ask(243, I, pact, S);
    Ask(244, J, pact, J);
    EXPECT_TRUE(Q::IsOpen(Q::kAccess, T, S));
    EXPECT_TRUE(Q::IsOpen(Q::kTradeAgreement, T, S));
    EXPECT_TRUE(Q::IsOpen(Q::kAnnexation, T, S));
    EXPECT_TRUE(Q::IsOpen(Q::kInvitation, I, S));
    EXPECT_TRUE(Q::IsOpen(Q::kApplication, L, J));
    EXPECT_FALSE(Q::IsOpen(Q::kAccess, S, T));
    Q::Reset();
}

TEST_F(ServerRequests, TheDefenderClaimIsAskedOnTheHost)
{
    CGXCountryEvent claim(297, INVESTMENT_SERVER);
    claim.GetData()->country = S;
    claim.GetData()->flag = 1;
    CGXInvestmentServer server;
    C(S)->m_religion.religion = GXRELIGION_CATHOLIC;
    CGXReligion::SetDefender(C(S)->GetReligion(), 0);
    C(S)->m_fTreasury = 10.0f;  // cannot pay
    Processed().clear();
    server.Update(&claim);
    EXPECT_TRUE(Processed().empty());
    C(S)->m_fTreasury = 5000.0f;
    ASSERT_TRUE(C(S)->CanClaimDefender());
    server.Update(&claim);
    EXPECT_EQ(Processed(), (std::vector<Sent>{{298, S}}));
    CGXReligion::SetDefender(C(S)->GetReligion(), 0);
}

}  // namespace
}  // namespace worldtest
