// Network games that stay one world: a host and one or three clients play a
// campaign with no input after the start, every country but the players'
// computer-played (computer players run on the host only, so whatever they
// decide reaches the clients as the host's frames). Every client's state is
// compared with the host's at every month's start; a run fails naming the
// client, the game day and date, the first record and the line that differ.
//
// The lengths are the test run's: under make test the two machines of 1419
// play ten years, the four machines of 1419 2,290 days, those of 1700 620
// days with two and 730 with four (past host day 631, where a casus belli
// once came to the host alone); about eight and a half CPU-minutes of the
// sanitizer build together. Longer runs found more, each mended where it starts and
// kept by a test of its own; the soak plays them. The soak (make soak) sets VT2_LOCKSTEP_SOAK and plays
// VT2_LOCKSTEP_YEARS years (50 when unset) of every run; VT2_LOCKSTEP_DAYS
// sets the days of every run and VT2_LOCKSTEP_DAILY_FROM=N compares every day
// from host day N on (to look at a difference closely).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "ai/Subscriber.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "nations/Construction.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Global.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/War.h"

namespace {

struct Run {
    const char* file;
    const char* host;
    std::vector<std::string> clients;
    int days;  // under make test
};

int DaysOf(const Run& run)
{
    if (const char* days = std::getenv("VT2_LOCKSTEP_DAYS"); days && std::atoi(days) > 0)
        return std::atoi(days);
    if (!std::getenv("VT2_LOCKSTEP_SOAK"))
        return run.days;
    const char* years = std::getenv("VT2_LOCKSTEP_YEARS");
    const int y = years && *years ? std::atoi(years) : 50;
    return (y > 0 ? y : 50) * 365;
}

void Play(const Run& run)
{
    replay::Scenario s;
    s.file = run.file;
    s.hostCountry = run.host;
    s.clientCountry = run.clients.front();
    s.moreClientCountries.assign(run.clients.begin() + 1, run.clients.end());
    s.days = DaysOf(run);
    s.compareEachMonth = true;
    if (const char* from = std::getenv("VT2_LOCKSTEP_DAILY_FROM"))
        s.compareDailyFrom = std::atoi(from);
    CDate last;
    s.afterHostDay = [&](const replay::Day& day) { last = day.date; };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_EQ(r.refusedFromClients, 0) << "the host refused requests the clients sent of their own accord";
    // A client whose player's country was annexed left the game that day;
    // it was compared every month up to then.
    int months = 0;
    for (size_t i = 0; i < run.clients.size(); ++i) {
        int days = s.days;
        for (const replay::Result::EndedGame& end : r.endedGames)
            if (end.slot == static_cast<int>(i) + 1) {
                days = end.day;
                std::printf("client %d (%s): its player's country was annexed on host day %d, which ended its "
                            "game; compared to then\n",
                            end.slot, end.country.c_str(), end.day);
            }
        months += days / 31;
    }
    EXPECT_GE(r.monthsCompared, months) << "every client was compared every month";
    std::printf("%s, %zu machines, %d days to %d.%d.%d: %zu frames of the host, %zu of the clients, %d passes, "
                "%d months compared\n",
                run.file, run.clients.size() + 1, s.days, last.day, last.month, last.year, r.frames.size(),
                r.clientFrames.size(), r.passes, r.monthsCompared);
}

// The causes the runs found, each where it starts.

// The fleets are placed while a game is read, before its wars are marked; a
// coast's blockade is right once the game is built, before any country's
// start reads it (a Scottish coast under English fleets in 1419: on the
// host a computer player's fleet moved first and set it, and Scotland's
// income estimate differed from the client's). Each campaign is read; the
// wars of some start with a coast blockaded.
TEST(LockstepCauses, EveryBlockadeIsRightBeforeTheStart)
{
    int blockaded = 0;
    for (const char* file : {"Scenarios/campaign1419.gxg", "Scenarios/campaign1492.gxg", "Scenarios/campaign1700.gxg"}) {
        SCOPED_TRACE(file);
        replay::Scenario s;
        s.file = file;
        s.hostCountry = "POR";
        s.clientCountry = "HAB";
        s.days = 0;
        s.prepare = [&](replay::Role role) {
            if (role != replay::Role::Host)
                return;
            for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
                CProvince* p = CProvince::GetProvince(id);
                const int read = p->blockade;
                p->UpdateBlockade();
                EXPECT_EQ(read, p->blockade) << "province " << id;
                blockaded += p->blockade;
            }
        };
        replay::Replay(s);
    }
    EXPECT_GT(blockaded, 0) << "no campaign's war blockades a coast";
}

// A country broken up makes peace with its enemies, and every country counts
// its provinces' incomes anew at once. The host also ends, there and then,
// the combats the peace makes void; the other machines learn of those ends
// as events after the break's, so the host too must count before them (the
// 1700 four machines, host day 10,680: a broken country's siege of Dai
// Viet's centre of trade ended, whose harbour fees count only while it is
// not besieged; the host counted Dai Viet's incomes 113, the clients 83, and
// at the next month its war chest differed). In the sample France besieges
// Spanish Coraburg, the centre of trade; France is broken on the second day.
TEST(LockstepCauses, ABrokenCountrysCombatsEndAfterEveryMachineCountedItsIncomes)
{
    constexpr int kCoraburg = 102;
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 4;
    // Spain's count of its provinces' yearly incomes at each day's start, by
    // machine.
    std::map<replay::Role, std::vector<int>> counts;
    bool besieged = false, siegeEnded = false;
    auto underSiege = [] {
        const CProvince* p = CProvince::GetProvince(kCoraburg);
        return p->city && p->city->UnderSiege();
    };
    s.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            counts[day.role].clear();
        CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
        CGXCountry* france = CGXCountry::AtSlot(CCountryDB::TagToID("FRA"));
        ASSERT_TRUE(spain && france);
        counts[day.role].push_back(spain->m_nCityIncome);
        if (day.number == 2)
            day.Host([&] {
                besieged = underSiege();
                ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_COUNTRY_BROKEN_, france->GetID()));
                siegeEnded = !underSiege();
            });
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_TRUE(besieged) << "the sample's siege of Coraburg did not last to the second day";
    EXPECT_TRUE(siegeEnded) << "the break did not end France's siege of Coraburg";
    EXPECT_EQ(counts[replay::Role::Host], counts[replay::Role::Client]);
}

// A colony cancelled takes its envoy's pending outcome with it, which only
// the host holds; a computer player may send a new colonist to the same
// province in the same frame, after the cancel. A client had the whole frame
// queued when it applied the cancel and lost the new envoy with the old (the
// 1419 four machines, host day 9,722: the Timurids' new colony in province
// 752 stood on the host alone). Spain sends a colonist to Coraburg, cancels
// it the next day and at once sends another.
TEST(LockstepCauses, AColonistSentAfterACancelInTheSameFrameSetsOutEverywhere)
{
    constexpr int kCoraburg = 102;
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 4;
    CGXID first, second;
    auto send = [](const CGXID& construction) {
        CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
        auto* e = new CGXColonisationEvent(_CGXEVT_SEND_COLONIST_, spain->GetID());
        CGXColonisationEventData& d = *e->GetData();
        d.province = kCoraburg;
        d.cost = 0.0f;
        d.success = 1;
        d.construction.type = construction.type;
        d.construction.number = construction.number;
        d.arrival = CGXGame::GetCurrentDate();
        d.arrival.AddDays(20);
        ProcessGlobalEvent(e);
    };
    std::map<replay::Role, bool> secondStands;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 2)
            day.Host([&] {
                first = CGXDynamicObject::GetUniqueDynamicID();
                send(first);
            });
        if (day.number == 3)
            day.Host([&] {
                CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
                auto* cancel = new CGXIdentityEvent(_CGXEVT_CANCEL_CONSTRUCTION_, spain->GetID());
                cancel->GetData()->object = first;
                ProcessGlobalEvent(cancel);
                second = CGXDynamicObject::GetUniqueDynamicID();
                send(second);
            });
        if (day.number == 4) {
            const CGXConstructionList& list = CProvince::GetProvince(kCoraburg)->constructions;
            secondStands[day.role] = list.Find(second) != nullptr;
            EXPECT_EQ(list.Find(first), nullptr) << "the cancelled colony still stands";
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_TRUE(secondStands[replay::Role::Host]);
    EXPECT_TRUE(secondStands[replay::Role::Client]) << "the new colonist did not set out on the client";
}

// At a month's start a city of more than 900 takes in its province's natives;
// the same month the host's native server lets the natives below their
// limit grow, and every machine learns the new count from the host. Had the
// host grown them before the countries' month, it would take in more than
// the clients, which have the old count then (the 1419 two machines, host
// day 15,841: Mali's Masora took in 38 on the host, 36 on the client). In
// the sample England's Baruwick (138, 1,000 people) gets 5 natives of 20,
// and so does Spain's Zaniaford (103, 800 people, too small to take them
// in), whose natives grow.
TEST(LockstepCauses, ACityTakesInTheSameNativesOnEveryMachine)
{
    constexpr int kBaruwick = 138, kZaniaford = 103;
    constexpr int kNatives = 5;
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.days = 33;  // past the first of February
    s.prepare = [](replay::Role) {
        for (const int id : {kBaruwick, kZaniaford}) {
            CProvince* p = CProvince::GetProvince(id);
            p->maxNatives = 20;
            p->natives = kNatives;
        }
    };
    std::map<replay::Role, float> before, after;
    std::map<replay::Role, int> nativesAfter, grown;
    s.orders = [&](const replay::Day& day) {
        const CProvince* p = CProvince::GetProvince(kBaruwick);
        ASSERT_TRUE(p->city);
        if (day.number == 1)
            before[day.role] = p->city->GetPopulation();
        if (day.number == s.days) {
            after[day.role] = p->city->GetPopulation();
            nativesAfter[day.role] = p->natives;
            grown[day.role] = CProvince::GetProvince(kZaniaford)->natives;
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    for (const replay::Role role : {replay::Role::Host, replay::Role::Client}) {
        SCOPED_TRACE(role == replay::Role::Host ? "host" : "client");
        EXPECT_EQ(nativesAfter[role], 0) << "Baruwick did not take in its natives";
        EXPECT_GE(after[role] - before[role], 100.0f * kNatives);
        EXPECT_GT(grown[role], kNatives) << "Zaniaford's natives did not grow";
    }
    EXPECT_EQ(after[replay::Role::Host], after[replay::Role::Client]);
}

// A computer player hears on the host, in the middle of a treaty, that a
// province it held was ceded, and sends its requests there and then; every
// other machine learns what they did from the frames that follow the
// treaty's. Carried out at once, they would change on the host alone what
// the rest of the treaty reads (the 1419 two machines, host day 11,134:
// Hyderabad's computer player let a fleet go while its ports passed to
// Calicut, which counted its blockaded ports anew, and the next ceded port's
// yearly income, booked as points to both countries, was another on the
// host). In the sample France holds Lusience (142) at home and two
// Scottish ports overseas, Bremaheim (130) and Askervik (131), which a
// Spanish fleet blockades; France cedes both Scottish ports, and as
// Bremaheim passes France's computer player disbands its squadron beside
// Lusience.
namespace treatyrequests {

constexpr int kLusience = 142, kBremaheim = 130, kAskervik = 131;

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }

CGXUnit* FrenchSquadron()
{
    if (CGXCountry* fra = Tag("FRA"))
        for (CGXUnit* u : fra->m_units)
            if (u && u->isNaval())
                return u;
    return nullptr;
}

// France's computer player on the host, listening as its agents do: as
// Bremaheim passes it lets its squadron go.
class SquadronLetGo : public CAISubscriber {
public:
    SquadronLetGo() { Subscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED, false); }
    ~SquadronLetGo() override { Unsubscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED); }
    void NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& p) override
    {
        if (p.id != kBremaheim || previous != Tag("FRA"))
            return;
        if (CGXUnit* squadron = FrenchSquadron()) {
            auto* e = new CGXUnitEvent(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
            e->GetData()->unit = squadron->GetID();
            ProcessToHostEvent(e);
            ++asked;
        }
    }
    int asked = 0;
};

}  // namespace treatyrequests

TEST(LockstepCauses, TheRequestsAComputerPlayerMakesDuringATreatyComeAfterIt)
{
    using namespace treatyrequests;
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    std::string& text = s.files.front().second;
    text = replay::InsertAfterLine(
        text, "    tag = SPA",
        "    navalunit = { id = { type = 4712 id = 900 } name = \"Armada of the North\" location = 251 morale = 3.000 "
        "warships = 10.000 galleys = 0.000 transports = 0.000 }\n");
    const std::string france = "    ownedprovinces = { 140 141 }\n    controlledprovinces = { 140 141 }\n";
    const size_t at = text.find(france);
    ASSERT_NE(at, std::string::npos) << "the replays' France no longer holds what this test expects";
    text.replace(at, france.size(),
                 "    ownedprovinces = { 140 141 142 130 131 }\n"
                 "    controlledprovinces = { 140 141 142 130 131 }\n"
                 "    city = { name = \"Lusience\" population = 3000.000 location = 142 }\n"
                 "    city = { name = \"Bremaheim\" population = 2000.000 location = 130 }\n"
                 "    city = { name = \"Askervik\" population = 2000.000 location = 131 }\n"
                 "    navalunit = { id = { type = 4712 id = 901 } name = \"Squadron of Lusience\" location = 1043 "
                 "morale = 2.000 warships = 2.000 galleys = 0.000 transports = 0.000 }\n");
    s.days = 6;
    std::unique_ptr<SquadronLetGo> listener;
    int asked = 0;
    bool blockaded = false, ceded = false, disbanded = false;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            day.Host([&] { listener = std::make_unique<SquadronLetGo>(); });
        const int fra = CCountryDB::TagToID("FRA"), spa = CCountryDB::TagToID("SPA");
        if (day.number == 2)
            day.Host([&] {
                CGXWar* war = Tag("SPA")->m_pDiplomacy->GetWarWith(fra);
                ASSERT_NE(war, nullptr) << "the sample's war of Spain and France";
                CList<int32_t> provinces, owners;
                for (const int id : {kBremaheim, kAskervik}) {
                    provinces.Append(id);
                    owners.Append(0);
                }
                auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                           CGXDynamicObject::GetUniqueDynamicID(), war->GetID(), fra,
                                                           spa, provinces, owners);
                offer->GetData()->country = fra;
                ProcessToHostEvent(offer);
            });
        if (day.number == 4)
            day.Host([&] {
                blockaded = CProvince::GetProvince(kBremaheim)->blockade && CProvince::GetProvince(kAskervik)->blockade &&
                            !CProvince::GetProvince(kLusience)->blockade;
                for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next())
                    if (auto* o = dynamic_cast<CGXPeaceOffer*>(*it); o && o->from == fra && o->to == spa) {
                        Tag("SPA")->AcceptPeace(fra, o->GetID());
                        break;
                    }
            });
    };
    s.afterHostDay = [&](const replay::Day& day) {
        if (day.number != s.days)
            return;
        ceded = CProvince::GetProvince(kAskervik)->owner == Tag("SPA");
        disbanded = FrenchSquadron() == nullptr;
        asked = listener ? listener->asked : 0;
        listener.reset();
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(blockaded) << "the Spanish fleet did not blockade the Scottish ports alone";
    EXPECT_TRUE(ceded) << "France did not cede Askervik";
    EXPECT_EQ(asked, 1) << "France's computer player did not hear that Bremaheim passed";
    EXPECT_TRUE(disbanded) << "the squadron asked for during the treaty was not disbanded after it";
    EXPECT_TRUE(r.Equal()) << r.difference;
}

// A country that joins a war at a call to arms leaves the alliances it
// shares with its new enemies; the host decides those leaves, and every
// other machine learns of them after the join. Had the host carried them
// out in the middle of the join, it alone would count the new war allies
// when the side's armies learn whether they may stay (the 1419 four
// machines, host day 14,041: Hyderabad joined Gujarat's war against Calicut
// with an army in Delhi's land and left a marriage with the enemy; the army
// stood exiled on the clients, let stay on the host). In the sample
// Portugal, England's ally and Spain's by marriage, has an army in English
// Wesestan; Spain declares war on England, and Portugal's player answers
// England's call.
TEST(LockstepCauses, AnAllyJoiningAWarLeavesItsEnemysAlliancesAfterTheJoinOnEveryMachine)
{
    constexpr int kWesestan = 137;
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    std::string& text = s.files.front().second;
    const std::string portugal = "    tag = POR\n";
    const size_t at = text.find(portugal);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + portugal.size(),
                "    landunit = { id = { type = 4712 id = 900 } name = \"Army of Beira\" location = 137 morale = 2.000 "
                "inf = 3000.000 cav = 0.000 art = 0.000 }\n");
    s.days = 6;
    const int spa = CCountryDB::TagToID("SPA"), eng = CCountryDB::TagToID("ENG"), por = CCountryDB::TagToID("POR");
    auto country = [](int id) { return CGXCountry::AtSlot(id); };
    // The war Spain declared on England, and England's side of it.
    auto englandsSide = [&]() -> std::pair<CGXWar*, CGXAlliance*> {
        for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next())
            if (auto* w = dynamic_cast<CGXWar*>(*it); w && w->attackers && w->defenders &&
                                                       w->attackers->IsParticipant(spa) &&
                                                       w->defenders->IsParticipant(eng))
                return {w, w->defenders};
        return {nullptr, nullptr};
    };
    auto army = [&]() -> CGXUnit* {
        for (CGXUnit* u : country(por)->m_units)
            if (u && u->isLand() && u->GetLocation() == kWesestan)
                return u;
        return nullptr;
    };
    std::map<replay::Role, bool> joined, married, exiledAtStart;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 1) {
            CGXUnit* u = army();
            ASSERT_NE(u, nullptr);
            exiledAtStart[day.role] = u->IsExiled();
        }
        if (day.number == 2)
            day.Host([&] { country(spa)->DeclareWar(eng); });
        if (day.number == 3)
            day.AsClient([&] {
                const auto [war, side] = englandsSide();
                ASSERT_NE(war, nullptr) << "Spain's war on England did not reach the client";
                CGXAlliance* alliance = country(eng)->m_pDiplomacy->GetMilitaryAllianceWith(por);
                ASSERT_NE(alliance, nullptr);
                country(por)->HonorAlliance(DynamicID(alliance->GetID()), DynamicID(side->GetID()),
                                            DynamicID(war->GetID()), spa, eng);
            });
        if (day.number == s.days) {
            const auto [war, side] = englandsSide();
            joined[day.role] = side && side->IsParticipant(por);
            married[day.role] = country(por)->m_pDiplomacy->GetRelation(spa).dynastic != 0;
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    for (const replay::Role role : {replay::Role::Host, replay::Role::Client}) {
        SCOPED_TRACE(role == replay::Role::Host ? "host" : "client");
        EXPECT_TRUE(exiledAtStart[role]) << "Portugal's army in England had no reason to learn whether it may stay";
        EXPECT_TRUE(joined[role]) << "Portugal did not join England's side";
        EXPECT_FALSE(married[role]) << "Portugal kept its marriage with its new enemy";
    }
    EXPECT_EQ(r.refusedFromClients, 0);
}

// An alliance's end is kept once a day, and it counts the permanent casus
// belli anew (SetFlags): a refusal of trade since gives one to the refused.
// A client takes the events the host sent on one day over as many frames as
// they take to arrive; had an alliance ended at a client's first frame of the
// day, that could come before the day's refusal there and after it on the
// host (the 1700 campaign loaded with three machines, 28 June 1701: Uzbek
// refused the Kazakhs trade the day an alliance expired; the Kazakhs' casus
// belli was counted on the host that day, on the clients at the month, whose
// drift of relations read it on the host alone). In the sample England's
// and Portugal's alliance expires, and England refuses France trade the same
// day, after the day's date event; each client runs a frame in between.
TEST(LockstepCauses, AnAllianceEndsAfterTheDaysEventsOnEveryMachineWhateverTheFrames)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.days = 9;
    s.clientFrameAfterDate = true;
    const int eng = CCountryDB::TagToID("ENG"), por = CCountryDB::TagToID("POR"), fra = CCountryDB::TagToID("FRA");
    auto alliance = [&]() -> CGXAlliance* {
        for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
            if (CGXAlliance* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
                a && a->type == CGXAlliance::kMilitary && a->participants.Contains(eng) && a->participants.Contains(por))
                return a;
        return nullptr;
    };
    // The refusal comes on the host on the seventh day, after its date event;
    // the alliance has expired by then (the day before was its last). The
    // sample's alliances with members it does not hold end first, one a day.
    constexpr int kDay = 7;
    s.prepare = [&](replay::Role) {
        CGXAlliance* a = alliance();
        ASSERT_NE(a, nullptr) << "the sample's alliance of England and Portugal";
        a->expiryDate = CGXGame::GetCurrentDate();
        a->expiryDate.AddDays(kDay - 1);
    };
    // France's casus belli against England at each day's start, by machine.
    std::map<replay::Role, std::vector<int>> casusBelli;
    std::map<replay::Role, bool> ended, refused;
    s.orders = [&](const replay::Day& day) {
        CGXCountry* france = CGXCountry::AtSlot(fra);
        ASSERT_NE(france, nullptr);
        casusBelli[day.role].push_back(france->m_pDiplomacy->DoWeHavePermanentCBAgainst(eng) ? 1 : 0);
        if (day.number == kDay)
            day.Host([&] {
                auto* e = new CGXTradeEvent(_CGXEVT_REQ_REFUSETRADE_, DIPLOMACY_SERVER);
                e->GetData()->country = eng;
                e->GetData()->other = fra;
                CDate after = CGXGame::GetCurrentDate();
                after.AddDays(1);
                ScheduleToHostEvent(e, after);
            });
        if (day.number == s.days) {
            ended[day.role] = alliance() == nullptr;
            refused[day.role] = CGXCountry::AtSlot(eng)->m_pDiplomacy->GetRelation(fra).refuseTrade != 0;
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    for (const replay::Role role : {replay::Role::Host, replay::Role::Client}) {
        SCOPED_TRACE(role == replay::Role::Host ? "host" : "client");
        EXPECT_TRUE(ended[role]) << "the alliance did not end";
        EXPECT_TRUE(refused[role]) << "England did not refuse France trade";
        ASSERT_FALSE(casusBelli[role].empty());
        EXPECT_EQ(casusBelli[role].front(), 0) << "France had a casus belli against England before the refusal";
        EXPECT_EQ(casusBelli[role].back(), 1) << "the alliance's end did not count France's casus belli";
    }
    EXPECT_EQ(casusBelli[replay::Role::Host], casusBelli[replay::Role::Client]);
}

TEST(Lockstep1419TwoMachines, TheGrandCampaignStaysOneWorld)
{
    // Poland, not Austria: in the campaign's lands of 1419 Austria holds one
    // province and may be annexed early, and a client whose country ends
    // leaves the game (the four machines' run plays on without it).
    Play({"Scenarios/campaign1419.gxg", "POR", {"POL"}, 3650});
}

TEST(Lockstep1419FourMachines, TheGrandCampaignStaysOneWorld)
{
    Play({"Scenarios/campaign1419.gxg", "POR", {"HAB", "BOH", "SCO"}, 2290});
}

TEST(Lockstep1700TwoMachines, TheCampaignOf1700StaysOneWorld)
{
    Play({"Scenarios/campaign1700.gxg", "POR", {"PRU"}, 620});
}

TEST(Lockstep1700FourMachines, TheCampaignOf1700StaysOneWorld)
{
    // Past day 631, where Moldavia annexes a neighbour and Turkey, which
    // knows the neighbour's land, takes a casus belli against it: on the
    // host alone while the host told the others only afterwards where
    // Moldavia's capital lies.
    Play({"Scenarios/campaign1700.gxg", "POR", {"PRU", "SAC", "BAY"}, 730});
}

}  // namespace

