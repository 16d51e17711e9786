// The host's diplomacy server: each request checked again, its outcome
// events in order; nothing on a client.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GameSeams.h"
#include "session/Scheduler.h"
#include "session/SessionSeams.h"
#include "session/WorldStandIns.h"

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
    std::vector<CGXRelationEventData> gestures;
};

class Server : public DiplomacyFixture {
protected:
    Server()
    {
        SessionSeams::SetProcessHook(&RecordAndRoute);
        SessionSeams::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        sender = new Gesturer(S);
        CGXCountry::_pCountry[S] = sender;
        Country(T);
        Processed().clear();
    }
    ~Server() override
    {
        SessionSeams::SetCountryLookup(nullptr);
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
    C(S)->canAnnex = 1;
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
    gGameHooks.SessionObjectExists = [] { return true; };
    gGameHooks.SessionActive = [] { return true; };
    gGameHooks.SessionIsHost = [] { return false; };
    C(S)->canAnnex = 1;
    const uint32_t before = GameRandom().GetState();
    for (int type : {299, 300, 301, 303, 305, 306, 308, 310, 311})
        EXPECT_TRUE(Run(*Two(type, T, S)).empty()) << type;
    auto g = std::make_unique<CGXRelationEvent>(362, DIPLOMACY_SERVER);
    g->GetData()->action = 18;
    g->GetData()->country1 = S;
    g->GetData()->country2 = T;
    EXPECT_TRUE(Run(*g).empty());
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_TRUE(Posted().empty());
}

}  // namespace
}  // namespace worldtest
