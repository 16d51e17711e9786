// Sixty days of marches on the sample world: Spain and Portugal, the two
// players, give their armies and fleets orders through the requests a
// player's windows send; armies board, sail, land, split while boarding,
// fleets patrol, lose galleys at sea and ships and men to the month's
// attrition, forces are split, detached, merged and handed troops, and a
// unit under construction is finished and placed. A client fed only what
// the host sent ends in the host's state, whichever player is the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Identity.h"
#include "world/MinorCountryClasses.h"
#include "world/Province.h"
#include "world/MinorCountries.h"

namespace {

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }

// The scenario's units, by the number of their id (type 4712).
constexpr uint32_t kIdType = 4712;
enum : uint32_t {
    kSpainsHost = 5001,     // 30000 men on the mountains of Coraburg (102), two generals
    kSpainsLanding = 5002,  // 14000 men at Zaniaford (103), to board at sea 1047
    kSpainsFleet = 5003,    // at sea 1047: 8 warships, 3 galleys, 6 transports
    kPortugalsArmy = 5101,  // 12000 men at Orirum (108), more than the transports take
    kPortugalsTransports = 5102,  // 5 transports at sea 68
    kPortugalsPatrol = 5103,      // 4 warships at sea 69
    kPortugalsFirst = 5104,       // 3000 men at Aluvik (109)
    kPortugalsSecond = 5105,      // 2000 men and 500 horse at Aluvik (109)
    kPortugalsRecruits = 5106,    // 1000 men under construction at Orirum (108)
    kPortugalsSecondTransports = 5107,  // 2 transports at sea 68
    kMercenaries = 5201,                // 2000 men and 1000 horse for hire at Keluholm (111)
};

CGXUnit* Unit(uint32_t number)
{
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(kIdType, number));
    return u && !u->IsDeleted() ? u : nullptr;
}

// The k-th live army or fleet of the country that the scenario did not
// bring, by ascending id: what the host split off for it, in that order.
CGXUnit* Made(const char* tag, bool naval, size_t k)
{
    std::vector<CGXUnit*> made;
    for (CGXUnit* u : Tag(tag)->m_units)
        if (u && !u->IsDeleted() && u->isNaval() == naval && u->GetID().type == kIdType && u->GetID().number > 48 &&
            u->GetID().number < 5000)
            made.push_back(u);
    std::sort(made.begin(), made.end(), [](CGXUnit* a, CGXUnit* b) { return a->GetID().number < b->GetID().number; });
    return k < made.size() ? made[k] : nullptr;
}

// --- the player's requests -----------------------------------------------

// The order of the map: the selection marches (replace) or adds a stretch.
void MoveTo(CGXUnit* unit, int province, bool replace = true)
{
    ASSERT_NE(unit, nullptr);
    CGXUnitList selection;
    selection.Append(unit);
    selection.AddMovementTo(province, replace);
    selection.RemoveAll();
}

// Stop: the selection is ordered to where it stands.
void Halt(CGXUnit* unit)
{
    ASSERT_NE(unit, nullptr);
    MoveTo(unit, unit->GetCarryingFleet() ? unit->GetCarryingFleet()->GetLocation() : unit->GetLocation());
}

void Patrol(CGXUnit* unit, bool on)
{
    ASSERT_NE(unit, nullptr);
    auto* e = new CGXPatrolEvent(_CGXEVT_UNIT_PATROL_, UNIT_SERVER);
    e->GetData()->unit = unit->GetID();
    e->GetData()->flag = on ? 1 : 0;
    ProcessToHostEvent(e);
}

void Transfer(int request, CGXUnit* from, CGXUnit* to, int amount)
{
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    auto* e = new CGXTransferTroopsEvent(request, ALLSERVER);
    e->GetData()->from = from->GetID();
    e->GetData()->to = to->GetID();
    e->GetData()->amount = amount;
    ProcessToHostEvent(e);
}

void Merge(CGXUnit* stays, CGXUnit* merged)
{
    ASSERT_NE(stays, nullptr);
    ASSERT_NE(merged, nullptr);
    CList<CGXUnit*> selection;
    selection.Append(stays);
    selection.Append(merged);
    stays->GetCountry()->Merge(&selection);
}

// --- the scenario ------------------------------------------------------------

std::string Leader(int id, const char* name, const char* category, int rank, int movement)
{
    return "historicalleader = { id = { type = 6 id = " + std::to_string(id) + " } name = \"" + name +
           "\" category = " + category + " rank = " + std::to_string(rank) + " movement = " + std::to_string(movement) +
           " fire = 2 shock = 2 startdate = { year = 1480 month = january day = 0 } "
           "deathdate = { year = 1530 month = january day = 0 } }";
}

// One unit record of a country: "landunit" or "navalunit".
std::string Record(const char* kind, uint32_t number, const char* name, const std::string& fields)
{
    return std::string("    ") + kind + " = { id = { type = 4712 id = " + std::to_string(number) + " } name = \"" +
           name + "\" " + fields + " }\n";
}

// The sample with both players' countries alive, their armies and fleets,
// and the waters around Spain and Portugal known to them (the sample's own
// armies, fleets and combats left out).
replay::Scenario MarchingSample(const char* host, const char* client)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.hostCountry = host;
    s.clientCountry = client;
    std::string text = s.files.front().second;
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("    knownprovinces = { 102 103 105 106 108 135 140 }",
            "    knownprovinces = { 66 102 103 105 106 108 135 140 142 143 146 357 1043 1046 1047 }");
    replace("    knownprovinces = { 68 69 102 106 108 109 110 111 112 135 140 }",
            "    knownprovinces = { 66 68 69 70 102 106 108 109 110 135 140 146 147 }");
    text = replay::InsertAfterLine(
        text, "    tag = SPA",
        Record("landunit", kSpainsHost, "Hueste",
               "location = 102 morale = 2.0 inf = 30000 cav = 4000 art = 20 " + Leader(4501, "Ramiro Alcor", "general", 1, 2) +
                   " " + Leader(4502, "Lope Anza", "general", 2, 2)) +
            Record("landunit", kSpainsLanding, "Tercio", "location = 103 morale = 2.0 inf = 14000 cav = 2000") +
            Record("navalunit", kSpainsFleet, "Flota",
                   "location = 1047 morale = 2.0 warships = 8 galleys = 3 transports = 6"));
    text = replay::InsertAfterLine(
        text, "    tag = POR",
        Record("landunit", kPortugalsArmy, "Hoste", "location = 108 morale = 2.0 inf = 12000") +
            Record("navalunit", kPortugalsTransports, "Comboio", "location = 68 morale = 2.0 transports = 5") +
            Record("navalunit", kPortugalsSecondTransports, "Escolta", "location = 68 morale = 2.0 transports = 2") +
            Record("navalunit", kPortugalsPatrol, "Guarda",
                   "location = 69 morale = 2.0 warships = 4 " + Leader(4503, "Vasco Arim", "explorer", 1, 3)) +
            Record("landunit", kPortugalsFirst, "Primeiro", "location = 109 morale = 2.0 inf = 3000") +
            Record("landunit", kPortugalsSecond, "Segundo", "location = 109 morale = 2.0 inf = 2000 cav = 500") +
            Record("landunit", kPortugalsRecruits, "Recrutas",
                   "location = 108 development = yes inf = 1000 date = { year = 1492 month = february day = 10 }"));
    // The mercenaries have a record of their own, before Portugal's.
    replace("country = {\n    tag = POR\n",
            "country = {\n    tag = MER\n" +
                Record("landunit", kMercenaries, "Condotta", "location = 111 morale = 2.0 inf = 2000 cav = 1000") +
                "}\ncountry = {\n    tag = POR\n");
    s.files.front().second = text;
    return s;
}

// What a player does: through the client's operations when the client
// plays the country, else on the host.
void ByPlayer(const replay::Day& day, const replay::Scenario& s, const char* tag, const std::function<void()>& order)
{
    if (s.clientCountry == tag)
        day.AsClient(order);
    else
        day.Host(order);
}

constexpr int kDays = 60;

// What the host's world showed on the way: each step of the scenario that
// the replay is to cover did happen.
struct Seen {
    bool portugalSplitBoarding = false;  // Hoste's 12000 on two fleets
    bool spainAboard = false;            // Tercio on its fleet
    bool overloadArmy = false;           // an army made aboard the transports split off
    bool patrolOut = false, patrolBack = false, patrolHalted = false;
    bool keptLeg = false;                // a stretch added with the same head kept the leg's arrival
    bool recruitsBuilding = false, recruitsMerged = false;
    bool fleetSailed = false;
    bool hired = false;  // the mercenaries' army stands in Aluvik as Portugal's
    bool disbanded = false;
    bool building = false, cancelled = false;  // the army ordered in Aluvik
    bool transportsHandedOver = false;
    float attritionBefore = 0.0f, attritionAfter = 0.0f;
    CDate legArrival;
};

float AttritionLosses(const char* tag)
{
    const CGXLosses& l = Tag(tag)->m_attritionLosses;
    return l.infantry + l.cavalry + l.artillery + l.warships + l.galleys + l.transports;
}

void Look(const replay::Day& day, Seen& seen)
{
    CGXUnit* hoste = Unit(kPortugalsArmy);
    CGXUnit* split = Made("POR", false, 1);
    seen.portugalSplitBoarding =
        seen.portugalSplitBoarding ||
        (hoste && split && hoste->GetCarryingFleet() == Unit(kPortugalsTransports) &&
         split->GetCarryingFleet() == Unit(kPortugalsSecondTransports) && hoste->GetTotalSize() == 10000 &&
         split->GetTotalSize() == 2000);
    CGXUnit* tercio = Unit(kSpainsLanding);
    seen.spainAboard = seen.spainAboard || (tercio && tercio->GetCarryingFleet() == Unit(kSpainsFleet));
    for (CGXUnit* u : Tag("SPA")->m_units)
        if (u && u->GetCarryingFleet() && u->GetCarryingFleet() != Unit(kSpainsFleet))
            seen.overloadArmy = true;
    CGXUnit* guard = Unit(kPortugalsPatrol);
    seen.patrolOut = seen.patrolOut || (guard && guard->GetLocation() == 110);
    seen.patrolBack = seen.patrolBack || (seen.patrolOut && guard && guard->GetLocation() == 70);
    if (day.number == 52)
        seen.patrolHalted = guard && !guard->HasPath() && !guard->IsPatrolling();
    CGXUnit* halted = Made("SPA", false, 0);
    if (day.number == 19 && halted)
        seen.legArrival = halted->GetArrivalDate();
    if (day.number == 20 && halted)
        seen.keptLeg = halted->GetPath().GetSize() == 2 && halted->GetArrivalDate() == seen.legArrival;
    seen.recruitsBuilding = seen.recruitsBuilding || !Tag("POR")->m_unitsUnderDevelopment.IsEmpty();
    bool buildingInAluvik = false;
    for (CGXUnit* u : Tag("POR")->m_unitsUnderDevelopment)
        buildingInAluvik = buildingInAluvik || (u && u->GetLocation() == 109);
    if (day.number == 29)
        seen.building = buildingInAluvik;
    if (day.number == 31)
        seen.cancelled = !buildingInAluvik;
    if (day.number == 35 && Unit(kSpainsFleet))
        seen.transportsHandedOver = Unit(kSpainsFleet)->GetFleet()->GetTransports() == 2.0f;
    if (day.number == kDays) {
        seen.disbanded = !Unit(kMercenaries);
        seen.recruitsMerged = Tag("POR")->m_unitsUnderDevelopment.IsEmpty() && !Unit(kPortugalsRecruits) &&
                              Made("POR", false, 0) && Made("POR", false, 0)->GetLocation() == 108;
        seen.fleetSailed = Unit(kSpainsFleet) && Unit(kSpainsFleet)->GetLocation() == 1046;
    }
    if (CGXUnit* hired = Unit(kMercenaries))
        seen.hired = seen.hired || (hired->GetCountry() == Tag("POR") && hired->GetLocation() == 109 &&
                                    CProvince::GetProvince(109)->units->Contains(hired) &&
                                    !CProvince::GetProvince(111)->units->Contains(hired));
    if (day.number == 1)
        seen.attritionBefore = AttritionLosses("SPA") + AttritionLosses("POR");
    seen.attritionAfter = AttritionLosses("SPA") + AttritionLosses("POR");
}

// The two players' orders, day by day; `s` says which machine plays whom.
std::function<void(const replay::Day&)> Orders(const replay::Scenario& s)
{
    return [&s](const replay::Day& day) {
        auto spain = [&](const std::function<void()>& order) { ByPlayer(day, s, "SPA", order); };
        auto portugal = [&](const std::function<void()>& order) { ByPlayer(day, s, "POR", order); };
        switch (day.number) {
        case 1:
            spain([] { MoveTo(Unit(kSpainsLanding), 1047); });
            portugal([] {
                MoveTo(Unit(kPortugalsArmy), 68);
                Tag("POR")->BuildArmy(CGXDynamicObject::GetUniqueDynamicID(), 109, 1000, 0, 0, NOID);
            });
            break;
        case 2:
            spain([] { Tag("SPA")->SplitArmy(Unit(kSpainsHost)); });
            portugal([] {
                Patrol(Unit(kPortugalsPatrol), true);
                MoveTo(Unit(kPortugalsPatrol), 110);
            });
            break;
        case 3:
            spain([] { Transfer(_CGXEVT_REQUEST_TRANSFER_INFANTRY_, Unit(kSpainsHost), Made("SPA", false, 0), 5000); });
            portugal([] { Merge(Unit(kPortugalsFirst), Unit(kPortugalsSecond)); });
            break;
        case 4:
            spain([] { MoveTo(Unit(kSpainsHost), 142); });
            break;
        case 5:
            spain([] { MoveTo(Made("SPA", false, 0), 103); });
            portugal([] { Tag("POR")->CreateDetachment(Unit(kPortugalsFirst)); });
            break;
        case 7:
            portugal([] {
                Transfer(_CGXEVT_REQUEST_TRANSFER_INFANTRY_, Unit(kPortugalsFirst), Made("POR", false, 0), 1000);
            });
            break;
        case 9:
            portugal([] { MoveTo(Made("POR", false, 0), 108); });
            break;
        case 10:
            spain([] { Halt(Made("SPA", false, 0)); });
            break;
        case 12:
            spain([] { MoveTo(Made("SPA", false, 0), 103); });
            break;
        case 17:
            portugal([] {
                MoveTo(Unit(kPortugalsTransports), 69);
                MoveTo(Unit(kPortugalsSecondTransports), 69);
            });
            break;
        case 20:
            // On to rebel Norurum, through Zaniaford: the running leg stays the head.
            spain([] { MoveTo(Made("SPA", false, 0), 105); });
            break;
        case 21:
            portugal([] {
                auto* mercenaries = dynamic_cast<CGXMercenaries*>(CGXCountry::AtSlot(CGXCountry::kMercenaries));
                ASSERT_NE(mercenaries, nullptr);
                mercenaries->RecruitArmy(Tag("POR")->GetCountryID(), 109);
            });
            break;
        case 30:
            portugal([] {
                for (CGXConstruction* c : CProvince::GetProvince(109)->constructions)
                    if (c && c->action == CGXConstruction::kArmy) {
                        Tag("POR")->CancelConstruction(c->GetID());
                        return;
                    }
                ADD_FAILURE() << "no army is being built in Aluvik";
            });
            break;
        case 32:
            spain([] { Tag("SPA")->CreateWarshipsDetachment(Unit(kSpainsFleet)); });
            break;
        case 33:
            spain([] { Tag("SPA")->CreateTransportsDetachment(Unit(kSpainsFleet)); });
            portugal([] {
                MoveTo(Unit(kPortugalsArmy), 109);
                MoveTo(Made("POR", false, 1), 109);
            });
            break;
        case 34:
            spain([] { Merge(Made("SPA", true, 1), Made("SPA", true, 0)); });
            break;
        case 35:
            spain([] {
                Transfer(_CGXEVT_REQUEST_TRANSFER_TRANSPORTS_, Made("SPA", true, 0), Unit(kSpainsFleet), 2);
            });
            break;
        case 36:
            spain([] { MoveTo(Unit(kSpainsFleet), 1046); });
            break;
        case 48:
            portugal([] { Patrol(Unit(kPortugalsPatrol), false); });
            break;
        case 49:
            portugal([] { Halt(Unit(kPortugalsPatrol)); });
            break;
        case 50:
            portugal([] { Merge(Unit(kPortugalsArmy), Made("POR", false, 1)); });
            break;
        case 55:
            portugal([] { Tag("POR")->DemobilizeUnit(Unit(kMercenaries)); });
            break;
        default:
            break;
        }
    };
}

TEST(MovementReplay, SixtyDaysOfMarchesBoardingLandingAttritionAndSplits)
{
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = MarchingSample(host, client);
        s.days = kDays;
        s.compareEachDay = true;
        s.orders = Orders(s);
        Seen seen;
        s.afterHostDay = [&](const replay::Day& day) { Look(day, seen); };
        const replay::Result r = replay::Replay(s);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
        EXPECT_TRUE(seen.portugalSplitBoarding);
        EXPECT_TRUE(seen.spainAboard);
        EXPECT_TRUE(seen.overloadArmy);
        EXPECT_TRUE(seen.patrolOut && seen.patrolBack && seen.patrolHalted);
        EXPECT_TRUE(seen.keptLeg);
        EXPECT_TRUE(seen.recruitsBuilding && seen.recruitsMerged);
        EXPECT_TRUE(seen.fleetSailed);
        EXPECT_TRUE(seen.hired && seen.disbanded);
        EXPECT_TRUE(seen.building && seen.cancelled);
        EXPECT_TRUE(seen.transportsHandedOver);
        EXPECT_GT(seen.attritionAfter, seen.attritionBefore);
    }
}

}  // namespace

namespace {

// The fleets' missed coast rolls are counted across all units; a machine
// that has played a game before (here: the count its last game left) still
// sees the coasts the other machine sees.
TEST(MovementReplay, AMachineThatPlayedBeforeSeesTheSameCoasts)
{
    replay::Scenario s = MarchingSample("SPA", "POR");
    s.days = 34;  // the explorer's squadron reaches Portugal's unknown coast on day 32
    s.orders = Orders(s);
    bool rolled = false;
    s.afterHostDay = [&](const replay::Day&) {
        rolled = rolled || (Unit(kPortugalsPatrol) && Unit(kPortugalsPatrol)->GetLocation() == 110);
    };
    CGXUnit::defin_disc = 8;
    const replay::Result r = replay::Replay(s);
    CGXUnit::defin_disc = 0;
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(r.Equal()) << r.difference;
}

// Spain's guard marches out of Queneodor when an English army comes in: the
// fight there breaks the march off on every machine, and both machines date
// the war's last fight alike (it drives every country's war exhaustion).
// Spain's player is each machine once.
TEST(MovementReplayFight, AMarchBrokenOffByAFightIsTheSameOnBothMachines)
{
    constexpr uint32_t kGuard = 5301, kEnglish = 5302;
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
        s.hostCountry = host;
        s.clientCountry = client;
        std::string& text = s.files.front().second;
        text = replay::InsertAfterLine(text, "    tag = SPA",
                                       Record("landunit", kGuard, "Guardia", "location = 106 morale = 3.0 inf = 8000"));
        text = replay::InsertAfterLine(text, "    tag = ENG",
                                       Record("landunit", kEnglish, "Yeomen", "location = 146 morale = 1.0 inf = 2000"));
        const std::string known = "    knownprovinces = { 102 108 135 137 138 140 141 }";
        text.replace(text.find(known), known.size(), "    knownprovinces = { 102 106 108 135 137 138 140 141 146 }");
        s.days = 60;
        s.compareEachDay = true;
        s.orders = [&](const replay::Day& day) {
            if (day.number == 1)
                ByPlayer(day, s, "SPA", [] { Tag("SPA")->DeclareWar(CCountryDB::TagToID("ENG")); });
            // England is a computer country: its orders are the host's.
            if (day.number == 5)
                day.Host([] { MoveTo(Unit(kEnglish), 106); });
            if (day.number == 10)
                ByPlayer(day, s, "SPA", [] { MoveTo(Unit(kGuard), 146); });
        };
        // The guard's march is broken off on the day the English arrive in
        // Queneodor: it has marched from its start to then, short of its leg.
        int interruptedDays = -1, englishArrival = -1, guardStart = -1, guardArrival = -1;
        s.afterHostDay = [&](const replay::Day&) {
            CGXUnit* guard = Unit(kGuard);
            CGXUnit* english = Unit(kEnglish);
            if (english && english->HasPath() && englishArrival < 0)
                englishArrival = english->GetArrivalDate().GetDayOrdinal();
            if (guard && guard->HasPath() && guardStart < 0) {
                guardStart = guard->GetMoveStartDate().GetDayOrdinal();
                guardArrival = guard->GetArrivalDate().GetDayOrdinal();
            }
            if (guard && guard->GetInterruptedProvince() == 146 && guard->IsInCombat())
                interruptedDays = guard->GetInterruptedDays();
        };
        const replay::Result r = replay::Replay(s);
        ASSERT_GE(englishArrival, 0);
        ASSERT_GE(guardStart, 0);
        EXPECT_EQ(interruptedDays, englishArrival - guardStart)
            << "the guard had marched until the English came, of its " << guardArrival - guardStart << " days";
        EXPECT_GT(interruptedDays, 0);
        EXPECT_LT(interruptedDays, guardArrival - guardStart);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
    }
}

// One frame of the marches lost on the way: the client's state shows it.
TEST(MovementReplayLoss, ADroppedFrameOfTheMarchesIsCaught)
{
    struct Case {
        const char* what;
        uint32_t type;
        const char* named;  // what the difference names
        uint32_t unit = 0;  // the first frame for this unit (0: the first of the type)
    };
    const Case cases[] = {
        {"a route: the army never sets out, though it boards in the end", _CGXEVT_UNITMOVEPATH_,
         "after day 1: record \"country SPA\""},
        {"a leg's end: the tercio never boards", _CGXEVT_UNITMOVE_, "record \"country SPA\"", kSpainsLanding},
        {"a leg's dates", _CGXEVT_UNITMOVEDATE_, "after day 1: record \"country SPA\""},
        {"a split's troops", _CGXEVT_TRANSFER_INFANTRY_, "after day 2: record \"country SPA\""},
        {"the army made aboard the split-off transports", _CGXEVT_CREATE_ARMY_ON_FLEET_, "after day 33: "},
    };
    // Up to the day after the overload fix; each machine's state is kept
    // for every day.
    replay::Scenario s = MarchingSample("SPA", "POR");
    s.days = 34;
    s.compareEachDay = true;
    s.orders = Orders(s);
    const replay::Result whole = replay::Replay(s);
    ASSERT_TRUE(whole.Equal()) << whole.difference;
    // The client's player gives the same orders again (what they do on the
    // client's machine belongs to its state); what they send goes nowhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<replay::Frame> lossy = whole.frames;
        auto it = std::find_if(lossy.begin(), lossy.end(), [&](const replay::Frame& f) {
            if (f.type != c.type)
                return false;
            if (c.unit == 0)
                return true;
            std::unique_ptr<CGXEvent> event(replay::RebuildFrame(f));
            return event && event->GetReceiver() == DynamicID(kIdType, c.unit);
        });
        ASSERT_NE(it, lossy.end()) << "the host sent no event " << c.type;
        lossy.erase(it);
        replay::Result r;
        replay::RunClient(s, lossy, r);
        const std::string difference = r.difference.empty() ? replay::CompareDays(whole.hostDays, r.clientDays)
                                                            : r.difference;
        EXPECT_NE(difference.find(c.named), std::string::npos) << difference;
    }
}

}  // namespace
