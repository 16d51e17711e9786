// The country's ruler and leaders: ratings, the historical tables, and the
// create, activate, sleep, wake, rename, re-rate and kill events.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../military/UnitMaker.h"
#include "../world/rulers/RulersFixture.h"
#include "foundation/countrydb.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "../military/CombatMaker.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Drives one country through the events that create, activate, put to sleep, wake, rename, re-rate
// and kill its ruler and leaders, then checks its ratings, tables, units and schedule. The helpers
// only build an event; Send hands it to the country and frees it. A leader has to exist first,
// made by a create event or parsed from a leader table, before an activation can join him to a
// unit. Generated people carry ids of type 4712 and historical ones ids of type 6. The leader
// server, the scheduler and the country slots are global, so tests that rebuild a country empty
// its slot by hand.
class Leaders : public RulersFixture {
protected:
    // The slot of the country under test. Tests that need further countries take K + 1 and K + 2.
    static constexpr int K = 5;

    CGXCountry* Home()
    {
        CGXCountry* c = Country(K);
        Prov(40)->terrain = 1;
        return c;
    }

    // An army of ours standing in a province.
    CGXUnit* Army(CGXCountry* c, uint32_t number, int province) { return MakeArmy(c, province, number, 1000.0f); }

    // Takes ownership of the event: it is destroyed when Update returns, so a caller must not read
    // its data afterwards. The result is whatever Update answered, which the kill tests expect to
    // be 0.
    static int Send(CGXCountry* c, CGXEvent* e)
    {
        std::unique_ptr<CGXEvent> own(e);
        return c->Update(e);
    }

    // The kind goes in unchecked, so a test can send a number that is no leader kind. The rank is
    // fixed at 20, which the test on ranking relies on: its historical leader has 10 and must come
    // before this one.
    static CGXCreateLeaderEvent* NewLeader(CGXCountry* c, uint32_t number, int kind, int movement = 2,
                                            const char* name = "Rane")
    {
        CGXLeaderValues v;
        v.id = CGXID(4712, number);
        v.category = kind;
        v.movement = static_cast<int8_t>(movement);
        v.rank = 20;
        v.name = name;
        return new CGXCreateLeaderEvent(_CGXEVT_CREATE_LEADER_, c->GetID(), v);
    }

    // Names leader and unit by id, so the country has to look both up when the event arrives. The
    // caller passes the result to Send, which frees it.
    static CGXActivateLeaderEvent* Activate(CGXCountry* c, const CGXID& leader, const CGXID& unit)
    {
        auto* e = new CGXActivateLeaderEvent(_CGXEVT_ACTIVATE_LEADER_, c->GetID());
        e->GetData()->leader = leader;
        e->GetData()->unit = unit;
        return e;
    }

    // Serves the events that need nothing but a leader: 332 puts him to sleep, 330 wakes him, and
    // the kill event ends him.
    static CGXLeaderEvent* LeaderEvent(CGXCountry* c, int type, const CGXID& leader)
    {
        auto* e = new CGXLeaderEvent(type, c->GetID());
        e->GetData()->leader = leader;
        return e;
    }

    // The monarch's counterpart of LeaderEvent, with 333 for sleep and 331 for waking. It also
    // fills in the country number, which the leader events do without.
    static CGXMonarchEvent* MonarchEvent(CGXCountry* c, int type, const CGXID& monarch)
    {
        auto* e = new CGXMonarchEvent(type, c->GetID());
        e->GetData()->monarch = monarch;
        e->GetData()->country = c->GetCountryID();
        return e;
    }

    // A historical monarch waiting in the country's table.
    CGXHistoricalMonarch* Waiting(CGXCountry* c, uint32_t number, int dip)
    {
        auto* m = new CGXHistoricalMonarch;
        CGXID id(6, number);
        m->Create(id);
        m->DIP = dip;
        m->ADM = m->MIL = 4;
        m->SetLeaderName("Odile");
        m->SetCountry(c);
        // Activation takes the monarch out of this table, so he has to be in it beforehand. He is
        // entered with the leader server as well, as a second place that knows him.
        c->m_pMonarchTable->Append(m);
        gGlobal.m_pLeaderServer->AddMonarch(m);
        return m;
    }

    // The scheduled events of a type, by date.
    static std::vector<CDate> Scheduled(uint32_t type)
    {
        // The lambda captures nothing, so the list and the wanted type are static and reach it
        // that way. The list is emptied on each call and returned as a copy, so an earlier result
        // stays valid after a later call.
        static std::vector<CDate> found;
        static uint32_t wanted;
        found.clear();
        wanted = type;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == wanted)
                found.push_back(e->GetDate());
        });
        return found;
    }
};

// With no ruler the three ratings fall back to a flat 3, the id to NOID and the name to the
// country's own. The policy starts to count for diplomacy only once a monarch reigns.
TEST_F(Leaders, RatingsWithoutARulerAndTheTruncatedDiplomacy)
{
    CGXCountry* c = Home();
    c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kAristocracy, 10);  // +2.0, never added to the 3 of no ruler
    EXPECT_EQ(c->GetADM(), 3);
    EXPECT_EQ(c->GetMIL(), 3);
    EXPECT_EQ(c->GetDIP(), 3);
    EXPECT_EQ(c->GetMonarchID(), NOID);
    EXPECT_STREQ(c->GetMonarchName(), c->GetName());

    CGXHistoricalMonarch* m = Waiting(c, 301, 5);
    Send(c, MonarchEvent(c, _CGXEVT_ACTIVATE_MONARCH_, m->GetID()));
    ASSERT_EQ(c->GetMonarch(), m);
    EXPECT_STREQ(c->GetMonarchName(), "Odile");
    // Each step of aristocracy away from 5 moves diplomacy by 0.4 before the fraction is dropped.
    // With the monarch's 5, a policy of 0 gives 5 - 2.0 = 3 and one of 10 gives 5 + 2.0 = 7.
    struct Case {
        int aristocracy;
        int dip;
    } cases[] = {{5, 5}, {4, 4} /* 5 - 0.4 truncates to 4 */, {6, 5} /* 5.4 */, {0, 3}, {10, 7}};
    for (const Case& k : cases) {
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kAristocracy, k.aristocracy);
        EXPECT_EQ(c->GetDIP(), k.dip) << "aristocracy " << k.aristocracy;
    }
}

TEST_F(Leaders, AMonarchRulesOnlyAwakeAndLeavesTheTableOnce)
{
    CGXCountry* c = Home();
    CGXHistoricalMonarch* m = Waiting(c, 302, 6);
    Send(c, MonarchEvent(c, 333, m->GetID()));  // asleep
    // This activation finds him asleep: no ruler is set and he stays in the table. The one sent
    // after event 331 makes him ruler and takes him out.
    Send(c, MonarchEvent(c, _CGXEVT_ACTIVATE_MONARCH_, m->GetID()));
    EXPECT_EQ(c->GetMonarch(), nullptr);
    EXPECT_TRUE(c->m_pMonarchTable->Contains(m));
    Send(c, MonarchEvent(c, 331, m->GetID()));  // awake
    Send(c, MonarchEvent(c, _CGXEVT_ACTIVATE_MONARCH_, m->GetID()));
    EXPECT_EQ(c->GetMonarch(), m);
    EXPECT_FALSE(c->m_pMonarchTable->Contains(m));
    // The ruler again: the tables stay as they are, nothing is destroyed.
    Send(c, MonarchEvent(c, _CGXEVT_ACTIVATE_MONARCH_, m->GetID()));
    EXPECT_EQ(c->GetMonarch(), m);

    // Ratings and name change only while a ruler reigns.
    auto rate = [&](int type, int value) {
        auto* e = new CGXIntEvent(type, c->GetID());
        e->GetData()->value = value;
        Send(c, e);
    };
    rate(_CGXEVT_SET_ADM_, 8);
    rate(_CGXEVT_SET_MIL_, 2);
    rate(_CGXEVT_SET_DIP_, 9);
    EXPECT_EQ(c->GetADM(), 8);
    EXPECT_EQ(c->GetMIL(), 2);
    EXPECT_EQ(c->GetDIP(), 9);
    auto* name = new CGXMonarchNameEvent(223, c->GetID());
    std::memset(name->GetData()->name, 'x', sizeof name->GetData()->name);  // no end inside the field
    Send(c, name);
    // The name is cut to the leader's own field, with one byte kept for the terminator. Without
    // that byte, reading the name back would run past the field.
    EXPECT_EQ(std::string(c->GetMonarchName()).size(), CGXLeader::kNameSize - 1u);

    // A country without a ruler has nobody to rate, so the event changes nothing and the fallback
    // of 3 still answers.
    CGXCountry* other = Country(K + 1);
    auto* e = new CGXIntEvent(_CGXEVT_SET_ADM_, other->GetID());
    e->GetData()->value = 9;
    Send(other, e);
    EXPECT_EQ(other->GetADM(), 3);
}

// A created monarch reigns at once, with no activation event and no stay in the table. The ruler
// he replaces is destroyed, so his id no longer leads to an object.
TEST_F(Leaders, AGeneratedMonarchReplacesTheRulerAndAClashingIdIsRefused)
{
    CGXCountry* c = Home();
    CGXLeaderValues v;
    v.id = CGXID(4712, 900);
    v.name = "Berrit";
    v.mil = 7;
    v.dip = 6;
    v.adm = 5;
    Send(c, new CGXCreateMonarchEvent(_CGXEVT_CREATE_MONARCH_, c->GetID(), v));
    ASSERT_NE(c->GetMonarch(), nullptr);
    EXPECT_STREQ(c->GetMonarchName(), "Berrit");
    EXPECT_EQ(c->GetMIL(), 7);
    // Only the id and the name change; the ratings stay as set above. The id must be a new one
    // because Berrit still holds 900 when this event arrives.
    v.id = CGXID(4712, 901);
    v.name = "Cael";
    Send(c, new CGXCreateMonarchEvent(_CGXEVT_CREATE_MONARCH_, c->GetID(), v));
    EXPECT_STREQ(c->GetMonarchName(), "Cael");
    EXPECT_EQ(CIdentity::GetObjectFromID(CGXID(4712, 900)), nullptr) << "the old ruler is gone";

    // An id that another object holds is refused: the ruler stays.
    auto* u = Army(c, 902, 40);
    v.id = u->GetID();
    v.name = "Thief";
    Send(c, new CGXCreateMonarchEvent(_CGXEVT_CREATE_MONARCH_, c->GetID(), v));
    EXPECT_STREQ(c->GetMonarchName(), "Cael");
}

TEST_F(Leaders, AGeneratedLeaderServesTwelveYearsAndBringsAColonist)
{
    // As a client the country gets no help from a host: the leader, the colonist and the death
    // must all follow from the events and the schedule of this machine.
    BeClient();
    CGXCountry* c = Home();
    gpTimer->SetDate(CDate(0, 2, 1500));  // 1 March 1500
    CGXUnit* u = Army(c, 800, 40);
    Send(c, NewLeader(c, 801, GXLEADER_CONQUISTADOR));
    CGXLeader* l = CGXLeader::GetLeader(CGXID(4712, 801));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(c->m_leaders.Contains(l)) << "held like the host's copy";
    EXPECT_EQ(l->country, c);

    // Read after the creation and before the activation, so the gain of one colonist is pinned to
    // the moment the conquistador joins his unit.
    const float colonists = c->m_fColonists;
    Send(c, Activate(c, l->GetID(), u->GetID()));
    EXPECT_TRUE(u->GetLeaders().Contains(l));
    EXPECT_EQ(l->unit, u->GetID());
    EXPECT_FLOAT_EQ(c->m_fColonists, colonists + 1.0f);
    // Comparing the whole list proves two things: exactly one death is scheduled, and it falls on
    // the same day and month twelve years on, 1500 + 12 = 1512.
    EXPECT_EQ(Scheduled(_CGXEVT_KILL_LEADER_), std::vector<CDate>{CDate(0, 2, 1512)});

    // The death comes to every machine from its own schedule.
    gpTimer->SetDate(CDate(0, 2, 1512));
    // Empties the scheduler. Pop passes ownership to the caller, so each event is freed here, and
    // those of other types are dropped without being applied.
    while (CGXEvent* e = gEventScheduler.Pop()) {
        std::unique_ptr<CGXEvent> own(e);
        if (e->GetType() == _CGXEVT_KILL_LEADER_)
            EXPECT_EQ(c->Update(e), 0);
    }
    // The death has to clear every place that held him: the id lookup, the unit's list and the
    // country's list. A pointer left in either list would refer to a freed leader.
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(4712, 801)), nullptr);
    EXPECT_TRUE(u->GetLeaders().IsEmpty());
    EXPECT_TRUE(c->m_leaders.IsEmpty());
}

TEST_F(Leaders, ASleepingLeaderWaitsAndAGeneralBringsNoColonist)
{
    CGXCountry* c = Home();
    CGXUnit* u = Army(c, 810, 40);
    Send(c, NewLeader(c, 811, GXLEADER_GENERAL));
    const CGXID id(4712, 811);
    Send(c, LeaderEvent(c, 332, id));
    // Activating a sleeping leader neither joins him to the unit nor sets his death. After event
    // 330 the same activation works.
    Send(c, Activate(c, id, u->GetID()));
    EXPECT_TRUE(u->GetLeaders().IsEmpty());
    EXPECT_TRUE(Scheduled(_CGXEVT_KILL_LEADER_).empty());
    Send(c, LeaderEvent(c, 330, id));
    const float colonists = c->m_fColonists;
    Send(c, Activate(c, id, u->GetID()));
    EXPECT_EQ(u->GetLeaders().GetSize(), 1);
    EXPECT_FLOAT_EQ(c->m_fColonists, colonists);
    // A unit marked deleted takes no leader, but the death is still set.
    CGXUnit* gone = Army(c, 812, 40);
    gone->SetDeleted();
    Send(c, NewLeader(c, 813, GXLEADER_ADMIRAL));
    Send(c, Activate(c, CGXID(4712, 813), gone->GetID()));
    EXPECT_TRUE(gone->GetLeaders().IsEmpty());
    // One death each for leaders 811 and 813. The activation sent while 811 slept added none, or
    // there would be three.
    EXPECT_EQ(Scheduled(_CGXEVT_KILL_LEADER_).size(), 2u);
}

TEST_F(Leaders, ACreatedLeaderHasItsNameCutAndAClashingIdIsRefused)
{
    CGXCountry* c = Home();
    auto* e = NewLeader(c, 820, GXLEADER_EXPLORER);
    // Fills the event's name to its last byte, leaving no terminator, as a test of how the
    // receiver copies it.
    std::memset(e->GetData()->name, 'n', sizeof e->GetData()->name);
    Send(c, e);
    CGXLeader* l = CGXLeader::GetLeader(CGXID(4712, 820));
    ASSERT_NE(l, nullptr);
    // The whole field arrives and nothing beyond it, so the copy is bounded by the field's size.
    // Send has already freed the event, but sizeof does not evaluate its operand, so naming it
    // here reads no memory.
    EXPECT_EQ(std::string(l->GetLeaderName()), std::string(sizeof e->GetData()->name, 'n'));
    // The count of living leaders is taken first, so that a twin created and then left outside the
    // lists would still show.
    const int alive = CGXLeader::_nLeaders;
    Send(c, NewLeader(c, 820, GXLEADER_GENERAL, 2, "Twin"));
    EXPECT_EQ(CGXLeader::_nLeaders, alive);
    EXPECT_EQ(l->leaderType, GXLEADER_EXPLORER);
    Send(c, NewLeader(c, 821, 17));  // no such kind
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(4712, 821)), nullptr);
}

TEST_F(Leaders, AHistoricalLeaderKilledInsideTwoCombatsLeavesNoPointerBehind)
{
    CGXCountry* c = Home();
    auto parser = OpenRecord(
        "country = { leadertable = { historicalleader = { id = { type = 6 id = 3001 } name = \"Hadrel\" "
        "category = general movement = 3 startdate = { year = 1490 month = january day = 0 } "
        "deathdate = { year = 1530 month = january day = 0 } } } }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    ASSERT_EQ(c->m_pLeaderTable->GetSize(), 1);
    CGXLeader* l = CGXLeader::GetLeader(CGXID(6, 3001));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->IsHistorical());
    EXPECT_EQ(l->country, c);

    CGXUnit* u = Army(c, 830, 40);
    TestCombat field(kCombatLand, DynamicID(4712, 8301));
    TestCombat siege(kCombatSiege, DynamicID(4712, 8302));
    field.AddUnit(u, true);
    siege.AddUnit(u, true);
    Send(c, Activate(c, l->GetID(), u->GetID()));
    EXPECT_TRUE(c->m_pLeaderTable->IsEmpty()) << "a historical leader leaves the table when he comes";
    EXPECT_TRUE(Scheduled(_CGXEVT_KILL_LEADER_).empty()) << "his death is the leader server's";
    ASSERT_TRUE(u->GetLeaders().Contains(l));
    // Both combats now point at the leader himself, on top of the unit's list. The kill has to
    // reset each of them, which is why the test uses two: clearing only the first combat found
    // would leave the other with a freed pointer.
    field.GetAttacker()->SetLeader(l);
    siege.GetAttacker()->SetLeader(l);

    EXPECT_EQ(Send(c, LeaderEvent(c, _CGXEVT_KILL_LEADER_, CGXID(6, 3001))), 0);
    EXPECT_TRUE(u->GetLeaders().IsEmpty());
    // The leader server files historical people by the number of their id, so slot 3001 must be
    // empty once he is dead.
    EXPECT_EQ(gGlobal.m_pLeaderServer->GetSlot(3001), nullptr);
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(6, 3001)), nullptr);
    // Both combats forget him: the unit's own leader commands again.
    EXPECT_EQ(field.GetAttacker()->GetLeader(), &u->GetDefaultLeader());
    EXPECT_EQ(siege.GetAttacker()->GetLeader(), &u->GetDefaultLeader());
    // A second kill of the same id finds nobody.
    EXPECT_EQ(Send(c, LeaderEvent(c, _CGXEVT_KILL_LEADER_, CGXID(6, 3001))), 0);
    EXPECT_EQ(field.GetAttacker()->GetLeader(), &u->GetDefaultLeader());
    // Both combats still hold the unit, so they are ended by hand before they go out of scope.
    field.HandleCombatEnded();
    siege.HandleCombatEnded();
}

// A unit's leaders stand best first as soon as one comes, on every machine;
// the question for the highest-ranking one (the host's computer players ask
// it at times of their own) moved the best to the front only on the machine
// that asked (the 1700 four machines, host day 1,441: a Spanish fleet's
// historical admiral of rank 10 before its generated one on the host, after
// him on the clients).
TEST_F(Leaders, AHistoricalLeaderOfBetterRankStandsFirstAsHeComes)
{
    CGXCountry* c = Home();
    auto parser = OpenRecord(
        "country = { leadertable = { historicalleader = { id = { type = 6 id = 3002 } name = \"Orvel\" "
        "category = admiral rank = 10 movement = 4 startdate = { year = 1490 month = january day = 0 } "
        "deathdate = { year = 1530 month = january day = 0 } } } }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    CGXLeader* historical = CGXLeader::GetLeader(CGXID(6, 3002));
    ASSERT_NE(historical, nullptr);
    ASSERT_EQ(historical->rank, 10);
    CGXUnit* u = Army(c, 831, 40);
    Send(c, NewLeader(c, 8311, GXLEADER_GENERAL));
    CGXLeader* generated = CGXLeader::GetLeader(CGXID(4712, 8311));
    ASSERT_NE(generated, nullptr);
    // The generated leader of rank 20 comes first on purpose. In order of arrival he would stay in
    // front; the historical one, whose 10 is the better rank, can lead the list only if the unit
    // sorts when he joins.
    Send(c, Activate(c, generated->GetID(), u->GetID()));
    Send(c, Activate(c, historical->GetID(), u->GetID()));
    ASSERT_EQ(u->GetLeaders().GetSize(), 2);
    // Looks at the list before GetHighestRanking is called, since a question that reordered the
    // leaders would hide a wrong order here.
    EXPECT_EQ(*u->GetLeaders().Begin(), historical);
    // Asking changes nothing any more.
    EXPECT_EQ(u->GetHighestRanking(), historical);
    EXPECT_EQ(*u->GetLeaders().Begin(), historical);
}

TEST_F(Leaders, AWaitingLeaderKilledLeavesTheTable)
{
    CGXCountry* c = Home();
    auto parser = OpenRecord(
        "country = { leadertable = { historicalleader = { id = { type = 6 id = 3002 } name = \"Ysolt\" "
        "category = privateer startdate = { year = 1650 month = january day = 0 } "
        "deathdate = { year = 1640 month = january day = 0 } } } }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    CGXLeader* l = CGXLeader::GetLeader(CGXID(6, 3002));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->leaderType, GXLEADER_PRIVATEER) << "a privateer stays a privateer";
    // The record has him start in 1650 and die in 1640, so the start is moved to the year before
    // the death, 1639.
    EXPECT_EQ(l->startDate.year, 1639) << "a start after the death moves before it";
    // He was never activated, so he is in no unit and the kill has to find him in the waiting
    // table, take him out and destroy him.
    Send(c, LeaderEvent(c, _CGXEVT_KILL_LEADER_, l->GetID()));
    EXPECT_TRUE(c->m_pLeaderTable->IsEmpty());
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(6, 3002)), nullptr);
}

TEST_F(Leaders, TheLeaderTableIsSavedAndReadBack)
{
    CGXCountry* c = Home();
    auto parser = OpenRecord(
        "country = { leadertable = { historicalleader = { id = { type = 6 id = 3003 } name = \"Mael\" "
        "category = admiral movement = 4 fire = 2 startdate = { year = 1500 month = march day = 3 } "
        "deathdate = { year = 1520 month = january day = 0 } } } }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    const std::string record = WriteRecord(TOK_COUNTRY, c->GetScript());
    EXPECT_NE(record.find("leadertable"), std::string::npos);
    // The table is also written on its own, so that its text can be put into a small country
    // record and read back without the country's other fields.
    const std::string text = WriteRecord(TOK_LEADERTABLE, c->m_pLeaderTable->GetScript(), "table.txt");
    EXPECT_NE(text.find("Mael"), std::string::npos);
    // The first country goes before the second is made: the leader read back takes the same id, 6
    // and 3003, and no freed pointer may stay in the slot.
    delete c;
    CGXCountry::_pCountry[K] = nullptr;

    CGXCountry* back = Country(K);
    auto again = OpenRecord("country = { " + text + " }");
    ASSERT_EQ(back->ParseFields(*again), 0);
    ASSERT_EQ(back->m_pLeaderTable->GetSize(), 1);
    CGXLeader* l = *back->m_pLeaderTable->Begin();
    EXPECT_STREQ(l->GetLeaderName(), "Mael");
    EXPECT_EQ(l->leaderType, GXLEADER_ADMIRAL);
    EXPECT_EQ(l->movement, 4);
    EXPECT_EQ(l->fire, 2);
    EXPECT_EQ(l->startDate.year, 1500);
    EXPECT_EQ(l->GetID(), CGXID(6, 3003));
}

TEST_F(Leaders, TableFilesFollowThePathRuleAndTheTagsFilesAreRead)
{
    CGXCountry* c = Home();
    WriteUserFile("DB/leaders/own.txt",
                  "historicalleader = { id = { type = 6 id = 3010 } name = \"Own\" category = general "
                  "deathdate = { year = 1600 month = january day = 0 } }\n");
    // The record holds single backslashes while the file was written with forward slashes, so both
    // must lead to the same file.
    auto parser = OpenRecord("country = { leadertable = \"DB\\leaders\\own.txt\" }");
    ASSERT_EQ(c->ParseFields(*parser), 0);
    EXPECT_EQ(c->m_pLeaderTable->GetSize(), 1);

    CGXCountry* d = Country(K + 1);
    // A path that climbs out of the game's folders stops the load with a fatal error, and a number
    // in place of a name does too. FatalOf returns the message so that its wording can be checked.
    auto outside = OpenRecord("country = { leadertable = \"../../etc/passwd\" }");
    EXPECT_NE(FatalOf([&] { d->ParseFields(*outside); }).find("illegal leadertable file name"), std::string::npos);
    auto number = OpenRecord("country = { leadertable = 4 }");
    EXPECT_NE(FatalOf([&] { d->ParseFields(*number); }).find("No filename"), std::string::npos);

    // A file that is not a leaders table is refused with its name and line.
    const struct {
        const char* body;
        const char* says;
    } notLeaders[] = {
        {"SPA;Spain;1\r\nPOR;Portugal;2\r\n", "without '='"},
        {"historicalmonarch = { name = \"M\" }\n", "unexpected field"},
        {"historicalleader = { id = { type = 6 id = 3011 } name = \"Cut\"", "ends inside a leader"},
        {"}\nhistoricalleader = { name = \"After\" }\n", "only historicalleader records"},
    };
    // Each message must give both the reason and the file name, so that a player can find the
    // faulty file. The last body matters most: a stray closing brace must not pass for the end of
    // the table and silently drop the leader after it.
    for (const auto& bad : notLeaders) {
        WriteUserFile("DB/leaders/other.txt", bad.body);
        auto other = OpenRecord("country = { leadertable = \"DB/leaders/other.txt\" }");
        const std::string message = FatalOf([&] { d->ParseFields(*other); });
        EXPECT_NE(message.find(bad.says), std::string::npos) << bad.body << ": " << message;
        EXPECT_NE(message.find("other.txt"), std::string::npos) << message;
    }

    // The tag's own file (the sample has one for each major country); a tag
    // without a file reads nothing.
    const int spa = CCountryDB::TagToID("SPA");
    // The steps below use this number as a country slot, so the test stops here if the tag is
    // unknown.
    ASSERT_GT(spa, 0);
    CGXCountry* s = Country(spa);
    ASSERT_EQ(s->ParseHistoricalLeaders(), 0);
    EXPECT_GE(s->m_pLeaderTable->GetSize(), 3);
    for (auto it = s->m_pLeaderTable->Begin(); !it.IsEnd(); it = it.Next())
        EXPECT_EQ((*it)->country, s);
    // A record without a table reads the tag's file; one with an empty
    // table does not, and an empty table is written so that it stays so.
    delete s;
    CGXCountry::_pCountry[spa] = nullptr;
    s = Country(spa);
    // No leadertable key at all is the case that falls back on the tag's file. The record further
    // down has the key with nothing in it, which counts as an answer and keeps the file from being
    // read.
    auto plain = OpenRecord("country = { }");
    ASSERT_EQ(s->ParseFields(*plain), 0);
    EXPECT_GE(s->m_pLeaderTable->GetSize(), 3);
    delete s;
    CGXCountry::_pCountry[spa] = nullptr;
    s = Country(spa);
    auto given = OpenRecord("country = { leadertable = { } }");
    ASSERT_EQ(s->ParseFields(*given), 0);
    EXPECT_TRUE(s->m_pLeaderTable->IsEmpty());
    // If an empty table were left out of the save, the next load would take the fallback tried
    // above and bring back leaders the game no longer has.
    EXPECT_NE(WriteRecord(TOK_COUNTRY, s->GetScript()).find("leadertable"), std::string::npos);
    CGXCountry* none = Country(K + 2);
    none->SetTag("QQQ");
    EXPECT_EQ(none->ParseHistoricalLeaders(), 0);
    EXPECT_TRUE(none->m_pLeaderTable->IsEmpty());
    // A tag with path characters in it also gives 0 and raises no fatal error, unlike a bad path
    // written in a record.
    none->SetTag("../x");
    EXPECT_EQ(none->ParseHistoricalLeaders(), 0);
}

TEST_F(Leaders, LeaderBonusAndCounts)
{
    CGXCountry* c = Home();
    CGXUnit* a = Army(c, 840, 40);
    CGXUnit* b = Army(c, 841, 40);
    CGXUnit* far = Army(c, 842, 41);
    struct Made {
        uint32_t number;
        int kind;
        int movement;
        CGXUnit* unit;
    } made[] = {{843, GXLEADER_GENERAL, 6, a}, {844, GXLEADER_EXPLORER, 2, a}, {845, GXLEADER_CONQUISTADOR, 4, b},
                {846, GXLEADER_CONQUISTADOR, 9, far}};
    for (const Made& m : made) {
        Send(c, NewLeader(c, m.number, m.kind, m.movement));
        Send(c, Activate(c, CGXID(4712, m.number), m.unit->GetID()));
    }
    // The bonus is the best movement among the explorers and conquistadors in the province, not
    // their sum. In 40 the explorer has 2 and the conquistador 4, giving 4; the general's 6 does
    // not count. In 41 the lone conquistador gives 9, and 42 has nobody.
    EXPECT_FLOAT_EQ(c->GetLeaderBonus(40), 4.0f);
    EXPECT_FLOAT_EQ(c->GetLeaderBonus(41), 9.0f);
    EXPECT_FLOAT_EQ(c->GetLeaderBonus(42), 0.0f);
    // The counters are filled by this call and cover the whole country: conquistadors 845 and 846
    // stand in different provinces and both count.
    c->CalcLeaderCounts();
    EXPECT_EQ(c->m_nConquistadors, 2);
    EXPECT_EQ(c->m_nExplorers, 1);
    // Only generals and admirals: no bonus.
    c->DeleteLeader(CGXID(4712, 844));
    // With these two gone only the general is left in 40, and his movement of 6 must not turn into
    // a bonus.
    c->DeleteLeader(CGXID(4712, 845));
    EXPECT_FLOAT_EQ(c->GetLeaderBonus(40), 0.0f);
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(4712, 845)), nullptr);
    // An id that is not in the list is no error: the answer is 0.
    EXPECT_EQ(c->DelLeader(c->m_leaders, CGXID(4712, 999)), 0);
}

}  // namespace
}  // namespace worldtest
