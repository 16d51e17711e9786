// Replays of combat: Spain, at war with France, fights a land battle, meets a
// French fleet at sea and besieges the French capital. The host rolls every
// die; a client fed the host's events ends in the host's state (units,
// morale, losses, garrison, siege values, control, battle results) without
// drawing from the game generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

// Spain's armies and fleet, France's army and fleet.
constexpr int kField = 9101, kSiege = 9102, kArmada = 9103, kGuard = 9201, kSquadron = 9202;
// Spanish Coraburg with its port, the empty land before France, France's
// Rosimark and its fortified capital Toraerum, and the sea off Coraburg.
constexpr int kCoraburg = 102, kMarch = 142, kRosimark = 141, kToraerum = 140, kOffshore = 1043, kOpenSea = 1044;

CGXUnit* Unit(int number)
{
    auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(4712, number))));
    return u && !u->IsDeleted() ? u : nullptr;
}

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }

std::string UnitText(int number, const char* name, int location, const char* sizes)
{
    return "    landunit = { id = { type = 4712 id = " + std::to_string(number) + " } name = \"" + name +
           "\" location = " + std::to_string(location) + " " + sizes + " }\n";
}

std::string FleetText(int number, const char* name, int location, const char* sizes)
{
    return "    navalunit = { id = { type = 4712 id = " + std::to_string(number) + " } name = \"" + name +
           "\" location = " + std::to_string(location) + " " + sizes + " }\n";
}

// The two-player sample with Spain and France as the players, at war as the
// sample has them, and their forces:
// - Spain's field army in the empty land before Rosimark, France's guard in
//   Rosimark;
// - Spain's siege army in Rosimark already, to march on Toraerum, which has
//   a fortress and people enough to be damaged;
// - Spain's armada at sea and a French squadron off the coast next to it.
// The sample's own armies, fleets and combats are left out.
replay::Scenario Campaign(const char* host, const char* client)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.hostCountry = host;
    s.clientCountry = client;
    std::string& text = s.files.back().second;
    // The battle, interception and siege follow the campaign's own orders
    // and dice: no event of the sample changes them.
    text = replay::WithoutEvents(text);
    const std::string capital = "city = { name = \"Toraerum\" population = 5000.000 location = 140 capital = yes }";
    const size_t at = text.find(capital);
    if (at == std::string::npos)
        ADD_FAILURE() << "the sample's France no longer has its capital where the replay expects it";
    else
        text.replace(at, capital.size(),
                     "city = { name = \"Toraerum\" population = 9000.000 location = 140 capital = yes "
                     "fortress = { level = 2.000 } }");
    const std::string spain = "    knownprovinces = { 102 103 105 106 108 135 140 }";
    if (const size_t k = text.find(spain); k != std::string::npos)
        text.replace(k, spain.size(), "    knownprovinces = { 102 103 105 106 108 135 140 141 142 1043 1044 }");
    else
        ADD_FAILURE() << "the replay sample's Spain no longer knows what the combat replay expects";
    text = replay::InsertAfterLine(text, "    tag = SPA",
                                   UnitText(kField, "Tercio", kMarch, "inf = 14000.000 cav = 3000.000 art = 10.000") +
                                       UnitText(kSiege, "Sitiadores", kRosimark,
                                                "inf = 9000.000 cav = 1000.000 art = 30.000") +
                                       FleetText(kArmada, "Armada", kOpenSea, "warships = 60.000"));
    text = replay::InsertAfterLine(text, "    tag = FRA",
                                   UnitText(kGuard, "Garde", kRosimark, "inf = 8000.000 cav = 1000.000") +
                                       FleetText(kSquadron, "Escadre", kOffshore, "warships = 12.000"));
    s.days = 150;
    return s;
}

// A player's order, given where that player sits.
void ByPlayer(const replay::Day& day, const replay::Scenario& s, const char* tag, const std::function<void()>& order)
{
    if (s.clientCountry == tag)
        day.AsClient(order);
    else
        day.Host(order);
}

void March(int unit, int province)
{
    CGXUnit* u = Unit(unit);
    ASSERT_NE(u, nullptr) << "unit " << unit;
    auto* order = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
    order->GetData()->unit = u->GetID();
    order->GetData()->province = static_cast<uint16_t>(province);
    order->GetData()->newDestination = 1;
    ProcessToHostEvent(order);
}

size_t Count(const std::vector<replay::Frame>& frames, uint32_t type)
{
    return static_cast<size_t>(
        std::count_if(frames.begin(), frames.end(), [type](const replay::Frame& f) { return f.type == type; }));
}

// What the host saw of the campaign, day by day.
struct Seen {
    std::map<int, int> combatTypes;  // kind -> days a combat of it ran
    int controllerOfRosimark = 0;
};

void Watch(Seen& seen)
{
    for (int id : {kRosimark, kToraerum, kOffshore, kMarch})
        if (CList<CGXCombat*>* combats = CGameMapProvince::Province[id].combats)
            for (CGXCombat* c : *combats)
                if (c)
                    ++seen.combatTypes[c->GetType()];
    const CProvince& r = CGameMapProvince::Province[kRosimark];
    seen.controllerOfRosimark = r.controller ? r.controller->GetCountryID() : 0;
}

replay::Scenario WithOrders(const char* host, const char* client, Seen& seen)
{
    replay::Scenario s = Campaign(host, client);
    s.orders = [s, &seen](const replay::Day& day) {
        if (day.number == 1)
            ByPlayer(day, s, "SPA", [] {
                March(kField, kRosimark);
                March(kSiege, kToraerum);
                March(kArmada, kOffshore);
            });
    };
    s.afterHostDay = [&seen](const replay::Day&) { Watch(seen); };
    return s;
}

TEST(CombatReplays, ABattleAnInterceptionAndASiegeEndAlikeOnBothMachines)
{
    for (const auto& [host, client] : {std::pair{"SPA", "FRA"}, std::pair{"FRA", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        Seen seen;
        const replay::Scenario s = WithOrders(host, client, seen);
        const replay::Result r = replay::Replay(s);
        EXPECT_GT(seen.combatTypes[kCombatLand], 0) << "no land battle was fought";
        EXPECT_GT(seen.combatTypes[kCombatNaval], 0) << "the armada met no squadron";
        EXPECT_GT(seen.combatTypes[kCombatSiege], 0) << "Toraerum was never besieged";
        EXPECT_GT(Count(r.frames, _CGXEVT_COMBAT_RESULT_), 0u);
        EXPECT_GT(Count(r.frames, _CGXEVT_SIEGE_RESULT_), 0u);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
        EXPECT_TRUE(r.clientFrames.empty() || s.clientCountry == "SPA")
            << "a client whose player gives no order sends nothing";
    }
}

// The siege's sides take their morale from their units at every phase, on
// the host, whose step it is; every machine must take it at that moment too.
// Compared every day: the garrison's monthly recovery later sets it again
// everywhere, so a month's comparison can miss the days between.
TEST(CombatReplaysSiegeMorale, BothSidesOfASiegeHaveTheSameMoraleOnEveryMachineEveryDay)
{
    Seen seen;
    replay::Scenario s = WithOrders("SPA", "FRA", seen);
    s.compareEachDay = true;
    const replay::Result r = replay::Replay(s);
    EXPECT_GE(seen.combatTypes[kCombatSiege], 30) << "Toraerum was not besieged long enough for a phase";
    EXPECT_GT(Count(r.frames, _CGXEVT_SIEGE_RESULT_), 0u);
    EXPECT_TRUE(r.Equal()) << r.difference;
}

// A combat frame lost on the way.
struct LostFrame {
    const char* what;
    uint32_t type;
    const char* named;  // what the difference names
    int fromDay;        // the first of its kind sent on this day or later
    bool combatsOnly;   // the combats' records alone show it
};

// Each case drops one frame of the whole campaign; the client's state shows it.
void ExpectEachDroppedFrameCaught(const std::vector<LostFrame>& cases)
{
    // The records of the running combats, day by day.
    auto combats = [](const std::vector<replay::State>& days) {
        std::vector<replay::State> out;
        for (const replay::State& state : days) {
            out.emplace_back();
            for (const replay::StateRecord& record : state)
                if (record.name.rfind("combat ", 0) == 0)
                    out.back().push_back(record);
        }
        return out;
    };
    // Each machine's state is kept for every day, so that a loss shows on
    // the day it happens, even when the units it touched are gone by the end.
    Seen seen;
    replay::Scenario s = WithOrders("SPA", "FRA", seen);
    s.compareEachDay = true;
    // The whole campaign: the siege starts only once the field battles before
    // Toraerum are over, and its first roll comes a month later, so a shorter
    // run leaves it out whenever the battles' dice make them last.
    std::vector<replay::State> hostDays;
    replay::State hostState;
    const std::vector<replay::Frame> frames = replay::RunHost(s, &hostState, {}, &hostDays);
    for (const LostFrame& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<replay::Frame> lossy = frames;
        // A result that takes neither men nor morale changes nothing when
        // it is lost (the next one carries the phase): one that does.
        // A low siege roll only counts itself (the supplies stay at none
        // beside an open port): a high one raises the progress. The highest
        // roll of the run is the one dropped (the first of them).
        auto die = [](const replay::Frame& f) {
            std::unique_ptr<CGXEvent> event(replay::RebuildFrame(f));
            auto* roll = event ? static_cast<CGXSiegeResultEventData*>(event->GetEventData()) : nullptr;
            return roll ? int(roll->roll) : 0;
        };
        int highest = 0;
        for (const replay::Frame& f : lossy)
            if (f.type == _CGXEVT_SIEGE_RESULT_ && f.day >= c.fromDay)
                highest = std::max(highest, die(f));
        auto changes = [&](const replay::Frame& f) {
            if (f.type == _CGXEVT_SIEGE_RESULT_)
                return highest >= 5 && die(f) == highest;
            if (f.type != _CGXEVT_COMBAT_RESULT_)
                return true;
            std::unique_ptr<CGXEvent> event(replay::RebuildFrame(f));
            auto* result = event ? static_cast<CGXCombatResultEventData*>(event->GetEventData()) : nullptr;
            return result && (result->result1 > 0.0f || result->result2 > 0.0f);
        };
        auto it = std::find_if(lossy.begin(), lossy.end(), [&](const replay::Frame& f) {
            return f.type == c.type && f.day >= c.fromDay && changes(f);
        });
        ASSERT_NE(it, lossy.end()) << "the host sent no event " << c.type;
        lossy.erase(it);
        replay::Result r;
        replay::RunClient(s, lossy, r);
        if (r.difference.empty())
            r.difference = c.combatsOnly ? replay::CompareDays(combats(hostDays), combats(r.clientDays))
                                         : replay::CompareDays(hostDays, r.clientDays);
        EXPECT_NE(r.difference.find(c.named), std::string::npos) << r.difference;
    }
}

// The two halves are suites of their own so that ctest runs them side by side.
TEST(CombatReplaysLostBattleFrame, ADroppedBattleFrameIsCaught)
{
    ExpectEachDroppedFrameCaught({
        {"a phase's losses in the first battle", _CGXEVT_COMBAT_RESULT_, "record \"", 10, false},
        {"a combat's start: nobody fights on the client", _CGXEVT_COMBAT_CREATE_, "record \"", 0, false},
    });
}

TEST(CombatReplaysLostSiegeFrame, ADroppedSiegeFrameIsCaught)
{
    ExpectEachDroppedFrameCaught({
        {"a siege roll", _CGXEVT_SIEGE_RESULT_, "record \"combat ", 0, true},
        {"the garrison: the siege has no defender", _CGXEVT_CREATE_FORTRESS_UNIT_, "record \"", 0, false},
    });
}

}  // namespace
