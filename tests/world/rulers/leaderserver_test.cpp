// The leader server: its table, scheduling, names, random monarchs and
// leaders, placing arriving leaders, and who may send it events.
#include "../../military/UnitMaker.h"
#include "RulersFixture.h"

#include "nations/SenderGate.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

class LeaderServer : public RulersFixture {
public:
    CGXLeaderServer& Server() { return *gGlobal.m_pLeaderServer; }
    CGXHistoricalLeader* Leader(uint32_t n, CGXCountry* c, CDate start, CDate death)
    {
        auto* l = new CGXHistoricalLeader;
        CGXID id(6, n);
        l->Create(id);
        l->SetCountry(c);
        l->startDate = start;
        l->deathDate = death;
        owned.push_back(l);
        return l;
    }
    ~LeaderServer() override
    {
        for (CGXLeader* l : owned)
            delete l;
    }
    std::vector<CGXLeader*> owned;
};

TEST_F(LeaderServer, DuplicateIdsAreFatalWithTheSecondComersMessage)
{
    CGXCountry* c = Country(1);
    Server().AddLeader(Leader(10, c, CDate(), CDate(0, 0, 1510)));
    EXPECT_NE(FatalOf([&] { Server().AddLeader(Leader(10, c, CDate(), CDate(0, 0, 1510))); })
                  .find("Attempting to create a leader with a leader-id(10)"),
              std::string::npos);
    auto* m = new CGXHistoricalMonarch;
    CGXID id(6, 11);
    m->Create(id);
    c->m_pMonarchTable->Append(m);
    Server().AddLeader(Leader(11, c, CDate(), CDate(0, 0, 1510)));
    EXPECT_NE(FatalOf([&] { Server().AddMonarch(m); }).find("Attempting to create a monarch with a leader-id(11)"),
              std::string::npos);
    // Out of range ids are not registered.
    EXPECT_EQ(Server().AddLeader(Leader(200000, c, CDate(), CDate(0, 0, 1510))), 0);
}

TEST_F(LeaderServer, TypeSixIdsResolveThroughTheTable)
{
    CGXCountry* c = Country(1);
    CGXHistoricalLeader* l = Leader(12, c, CDate(), CDate(0, 0, 1510));
    Server().AddLeader(l);
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(6, 12)), l);
    owned.clear();
    delete l;  // its identity clears its slot
    EXPECT_EQ(Server().GetSlot(12), nullptr);
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(6, 12)), nullptr);
}

TEST_F(LeaderServer, AddLeaderSchedulesArrivalAndDeathAndDrawsAnUnsetDeathDay)
{
    CGXCountry* c = Country(1);
    CGXHistoricalLeader* l = Leader(13, c, CDate(0, 3, 1501), CDate(0, 0, 1520));
    EXPECT_EQ(Server().AddLeader(l), 1);
    EXPECT_EQ(l->arrivalScheduled, 1);
    std::vector<uint32_t> types;
    gEventScheduler.ForEach([](CGXEvent* e) { DeliveredList().push_back({e->GetType(), e->GetReceiver(), true}); });
    EXPECT_EQ(Count(_CGXEVT_ARRIVE_LEADER_, true), 1);
    EXPECT_EQ(Count(_CGXEVT_REQUEST_REPLACEMENT_LEADER_, true), 1);
    // With day and month 0 the host drew both (day 0..29, month 0..11):
    // with this seed they are not both 0 again.
    EXPECT_TRUE(l->deathDate.day != 0 || l->deathDate.month != 0);
    EXPECT_EQ(l->deathDate.year, 1520);
    gEventScheduler.Erase();

    // Dead already: no arrival, the death is still scheduled.
    CGXHistoricalLeader* dead = Leader(14, c, CDate(0, 0, 1480), CDate(0, 0, 1490));
    DeliveredList().clear();
    Server().AddLeader(dead);
    gEventScheduler.ForEach([](CGXEvent* e) { DeliveredList().push_back({e->GetType(), e->GetReceiver(), true}); });
    EXPECT_EQ(Count(_CGXEVT_ARRIVE_LEADER_, true), 0);
    EXPECT_EQ(Count(_CGXEVT_REQUEST_REPLACEMENT_LEADER_, true), 1);
    gEventScheduler.Erase();

    // A client registers only.
    BeClient();
    CGXHistoricalLeader* other = Leader(15, c, CDate(0, 0, 1501), CDate(0, 0, 1520));
    Server().AddLeader(other);
    EXPECT_EQ(gEventScheduler.GetSize(), 0u);
    EXPECT_EQ(other->deathDate, CDate(0, 0, 1520));
}

// A drawn day is never the unset one: a game read back from its save would
// draw it again, and its leader would die on another day than in the game
// that was saved.
TEST_F(LeaderServer, ADrawnDeathDayIsNeverTheUnsetDayAgain)
{
    // A state of the game's generator whose next draws are day 0 and month 0.
    uint32_t state = 0;
    for (;; ++state) {
        CRandomGenerator g;
        g.SetState(state);
        if (g.Next() % 30 == 0 && g.Next() % 12 == 0)
            break;
    }
    CGXCountry* c = Country(1);
    GameRandom().SetState(state);
    CGXHistoricalLeader* l = Leader(16, c, CDate(0, 3, 1501), CDate(0, 0, 1520));
    Server().AddLeader(l);
    EXPECT_EQ(l->deathDate, CDate(1, 0, 1520));
    gEventScheduler.Erase();
    // Read back, it keeps its day and draws nothing.
    GameRandom().SetState(state);
    CGXHistoricalLeader* again = Leader(17, c, CDate(0, 3, 1501), l->deathDate);
    Server().AddLeader(again);
    EXPECT_EQ(again->deathDate, l->deathDate);
    EXPECT_EQ(GameRandom().GetState(), state);
    gEventScheduler.Erase();
}

// A historical monarch is crowned by the host, on his day, for every machine:
// a crowning of each machine's own came on the others after all the host's
// events of that day, which on the host already read his skills.
TEST_F(LeaderServer, TheHostAloneSchedulesAMonarchsCrowningAndSendsIt)
{
    CGXCountry* c = Country(1);
    auto crowningsScheduled = [&](uint32_t n) {
        auto* m = new CGXHistoricalMonarch;
        CGXID id(6, n);
        m->Create(id);
        m->countryId = 1;
        m->country = c;
        m->startDate = CDate(0, 3, 1501);
        m->deathDate = CDate(0, 0, 1520);
        c->m_pMonarchTable->Append(m);
        Server().AddMonarch(m);
        EXPECT_EQ(m->arrivalScheduled, 1) << "on every machine";
        static std::vector<CGXEvent*> crownings;
        crownings.clear();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_ACTIVATE_MONARCH_)
                crownings.push_back(e);
        });
        const bool sent = crownings.size() == 1 && crownings[0]->GetNetworkFlag() && crownings[0]->GetLocalFlag();
        gEventScheduler.Erase();
        return std::pair{crownings.size(), sent};
    };
    EXPECT_EQ(crowningsScheduled(16), std::pair(size_t{1}, true)) << "the host's, applied there and sent";
    BeClient();
    EXPECT_EQ(crowningsScheduled(17).first, 0u) << "a client takes the host's";
}

TEST_F(LeaderServer, NamesComeFromTheNameListOfTheCountryTable)
{
    WriteUserFile("DB/leaders/randomleaders.csv", "ENG;Anna\r\nENG;Berta\r\nFRA;Jean\r\nENG;Clara\r\nENG;Dora\r\nENG;Emma\r\n");
    CGXLeaderServer::ParseRandomLeaderNames();
    const int eng = CCountryDB::TagToID("ENG");
    EXPECT_EQ(CGXLeaderServer::_NameBase[eng].count, 5);
    EXPECT_STREQ(CGXLeaderServer::GetRandomLeaderName(eng, 7), "Clara");
    // A country whose list is empty is named like the country.
    const int hab = CCountryDB::TagToID("HAB");
    EXPECT_STREQ(CGXLeaderServer::GetRandomLeaderName(hab, 3), CCountryDB::IDToName(hab));
}

TEST_F(LeaderServer, SampleNameListsCoverEveryNameListCountry)
{
    CGXLeaderServer::ParseRandomLeaderNames();
    for (int id = 1; id < 340; ++id) {
        const int list = DBCountries[id].leaderCountry;
        if (list > 0 && DBCountries[id].tag[0])
            EXPECT_GT(CGXLeaderServer::_NameBase[list].count, 0) << DBCountries[id].tag;
    }
}

TEST_F(LeaderServer, HostAndClientEndWithTheSameRandomMonarch)
{
    CGXCountry* host = Country(1);
    Server().CreateRandomMonarch(host);
    ASSERT_NE(host->GetMonarch(), nullptr);
    // The host sent it to the others and scheduled his replacement.
    EXPECT_EQ(Count(_CGXEVT_CREATE_MONARCH_, false), 1);
    EXPECT_EQ(gEventScheduler.GetSize(), 1u);
    auto* hostMonarch = dynamic_cast<CGXRandomMonarch*>(host->GetMonarch());
    ASSERT_NE(hostMonarch, nullptr);

    // The client's own call draws nothing; the host's event installs the
    // host's monarch.
    CGXCountry* client = Country(2);
    BeClient();
    Server().CreateRandomMonarch(client);
    EXPECT_EQ(client->GetMonarch(), nullptr);
    CGXLeaderValues v;
    v.id = CGXID(4713, 99);
    v.name = hostMonarch->name;
    v.category = GXLEADER_MONARCH;
    v.startDate = hostMonarch->startDate;
    v.deathDate = hostMonarch->deathDate;
    v.mil = v.dip = v.adm = 7;
    CGXCreateMonarchEvent e(_CGXEVT_CREATE_MONARCH_, client->GetID(), v);
    client->Update(&e);
    ASSERT_NE(client->GetMonarch(), nullptr);
    auto* copy = dynamic_cast<CGXRandomMonarch*>(client->GetMonarch());
    EXPECT_STREQ(copy->name, hostMonarch->name);
    EXPECT_EQ(copy->GetMIL(), 7);
    EXPECT_EQ(copy->GetMonarchID(), CGXID(4713, 99));
}

TEST_F(LeaderServer, ReplacementRequestAfterAHistoricalSuccessorDoesNothing)
{
    CGXCountry* c = Country(1);
    Server().CreateRandomMonarch(c);
    const CGXID first = c->GetMonarchID();
    auto* h = new CGXHistoricalMonarch;
    CGXID id(6, 50);
    h->Create(id);
    c->SetMonarch(h);
    Server().handleRequestNewMonarch(1, first);
    EXPECT_EQ(c->GetMonarch(), h);
    Server().handleRequestNewMonarch(1, id);
    EXPECT_NE(c->GetMonarch(), h);
}

TEST_F(LeaderServer, TheNearestCityAcrossTheWrapWins)
{
    CGXCountry* k = Country(1);
    CProvince* from = Prov(500);
    from->terrain = 0;
    from->area = 0;
    from->boundingBox[0] = from->boundingBox[2] = 100;
    CProvince* near = Province(501, k, k);
    Prov(501)->boundingBox[0] = Prov(501)->boundingBox[2] = 18900;
    CProvince* far = Province(502, k, k);
    Prov(502)->boundingBox[0] = Prov(502)->boundingBox[2] = 1000;
    (void)near;
    (void)far;
    k->m_nCapital = 502;
    CGXRandomLeader l;
    l.SetCountry(k);
    EXPECT_EQ(Server().GetFinalLocation(&l, 500), 501);
    // The province itself when it is ours with a city, and water always.
    EXPECT_EQ(Server().GetFinalLocation(&l, 502), 502);
    from->terrain = 5;
    EXPECT_EQ(Server().GetFinalLocation(&l, 500), 500);
}

TEST_F(LeaderServer, ArrivingLeadersTakeUnitsByTheirType)
{
    CGXCountry* k = Country(1);
    Province(600, k, k);
    k->m_nCapital = 600;
    // A conquistador always gets a new army of 1000 infantry.
    CGXRandomLeader conq;
    conq.SetCountry(k);
    conq.leaderType = GXLEADER_CONQUISTADOR;
    const CGXID army = Server().GetUnit(&conq);
    CGXUnit* u = k->FindUnit(army);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->isLand());
    EXPECT_EQ(u->GetTotalSize(), 1000);
    EXPECT_EQ(u->GetLocation(), 600);
    // A general takes the biggest army.
    CGXRandomLeader gen;
    gen.SetCountry(k);
    EXPECT_EQ(Server().GetUnit(&gen), army);
    // An explorer without port and with an army joins the army; an admiral
    // or a country without port and army gets nothing.
    CGXRandomLeader adm;
    adm.SetCountry(k);
    adm.leaderType = GXLEADER_ADMIRAL;
    EXPECT_EQ(Server().GetUnit(&adm), NOID);
    CGXRandomLeader exp;
    exp.SetCountry(k);
    exp.leaderType = GXLEADER_EXPLORER;
    EXPECT_EQ(Server().GetUnit(&exp), army);
    // Disbanded: the host's answer reaches the country, which drops the
    // army (its object goes with the kill event, done here by hand).
    CGXUnitEvent disband(_CGXEVT_DISBAND_UNIT_, k->GetID());
    disband.GetData()->unit = u->GetID();
    k->Update(&disband);
    gEventScheduler.Erase();
    delete u;
    EXPECT_EQ(Server().GetUnit(&exp), NOID);
    // Nobody gets an army in province 0.
    k->m_nCapital = 0;
    EXPECT_EQ(Server().GetUnit(&gen), NOID);
}

TEST_F(LeaderServer, EventsOfTheServersOwnQueueAreRefusedFromTheNetwork)
{
    InstallEventRouting();
    InstallLeaderServerHooks();
    for (const GXSenderRow& row : kLeaderServerSenderRows) {
        auto* e = new CGXMonarchEvent(row.type, LEADER_SERVER);
        PostReceivedEvent(e, 1);
    }
    EXPECT_EQ(gEventScheduler.GetSize(), 0u);
    // The rows are host-only rows of the host's one sender gate, which still
    // passes an event a player may send for its own country.
    for (const GXSenderRow& row : kLeaderServerSenderRows)
        EXPECT_EQ(CGXSenderGate::FindRow(row.type)->actor, GXActor::HostOnly);
    Country(1);
    CGXSenderGate::SetPlayerCountry([](int) { return 1; });
    PostReceivedEvent(new CGXGenericEvent(_CGXEVT_ENABLE_GODMODE_, CGXID(3, 1)), 1);
    EXPECT_EQ(gEventScheduler.GetSize(), 1u);
    CGXSenderGate::SetPlayerCountry(nullptr);
    SessionHooks::SetProcessHook(DeliverForTest);
}

TEST_F(LeaderServer, TheServerActsOnlyOnTheHost)
{
    CGXCountry* c = Country(1);
    Server().CreateRandomMonarch(c);
    const CGXID id = c->GetMonarchID();
    CGXMonarchEvent e(_CGXEVT_REQUEST_REPLACEMENT_MONARCH_, LEADER_SERVER);
    e.GetData()->country = 1;
    e.GetData()->monarch = id;
    BeClient();
    Server().Update(&e);
    EXPECT_EQ(c->GetMonarchID(), id);
    gGameHooks = CGXGameHooks();
    Server().Update(&e);
    EXPECT_NE(c->GetMonarchID(), id);
}

}  // namespace
}  // namespace worldtest
