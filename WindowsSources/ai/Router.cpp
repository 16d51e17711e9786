/*
 * Routes game events to the computer players through one subscriber list per notification type,
 * all held in static state. A world hook lands in a named entry, which passes the host test and
 * then walks the matching list. Unit events go to the unit's own agent before the list, and some
 * events go straight to a king or minister without any list. Because a called subscriber may
 * subscribe, cancel or trigger further events, cancelling only nulls an entry, and nulls are
 * unlinked once no walk of that list is running. InstallComputerPlayerNotices must have run before
 * the world's calls arrive here.
 */
#include "ai/Router.h"

#include "ai/Agent.h"
#include "ai/King.h"
#include "ai/Ministers.h"
#include "ai/Subscriber.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "ai/ComputerPlayer.h"
#include "session/Game.h"
#include "world/Notices.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

// Indexed by notification type. Whatever takes a type from outside checks it against
// kAINotificationCount before indexing.
CAIRouter::List CAIRouter::s_lists[kAINotificationCount];

bool CAIRouter::IsHost() { return CGXGame::IsHost() != 0; }

// Call it only when walking is 0: unlinking a node under a running walk would leave that walk's
// iterator dangling. Both callers test this after their own decrement.
void CAIRouter::Purge(List& list)
{
    // The count spares a scan of the whole list after the many deliveries in which nobody
    // cancelled.
    if (list.cancelled == 0)
        return;
    // Removes every null at once, which is why the count can go straight back to 0.
    list.entries.remove(nullptr);
    list.cancelled = 0;
}

// The agent is called outside the list, so it hears of its unit without subscribing. If it has
// also subscribed to this type, the list calls it a second time.
template <class Unit>
void CAIRouter::DeliverUnit(CAINotificationType type, void (CAISubscriber::*member)(Unit&), Unit& unit)
{
    if (!IsHost())
        return;
    if (CAIAgent* agent = AgentOf(unit.GetAgent()))
        (agent->*member)(unit);
    Deliver(type, member, unit);
}

// Walks the list itself instead of using Deliver, because the area filter has to look at each
// subscriber before the call. The walking count and the purge must therefore follow the same
// protocol as in Deliver.
template <class Unit>
void CAIRouter::DeliverMove(CAINotificationType type, void (CAISubscriber::*member)(Unit&), Unit& unit)
{
    if (!IsHost())
        return;
    if (CAIAgent* agent = AgentOf(unit.GetAgent()))
        (agent->*member)(unit);
    List& list = s_lists[type];
    // Raised before the first entry is read, so that a nested delivery on this list cannot purge
    // the node this walk stands on.
    ++list.walking;
    // Where the unit stands is read again whenever its location differs
    // from the one read last, and its agent and the province's area at
    // every entry: a call may change them for the entries after it.
    int at = unit.GetLocation();
    // Location 0 means there is no province to ask for; the null then makes the filter below pass
    // over area-bound subscribers.
    CProvince* province = at != 0 ? unit.GetProvince() : nullptr;
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        CAISubscriber* s = *it;
        if (!s)
            continue;
        // Only a subscriber with an area set is filtered, and never for its own unit. Say a unit
        // of agent X enters a province of area B: a listed subscriber bound to area A is skipped,
        // one bound to B is called, one with no area is called, and X is called if listed,
        // whatever its area. The cast puts both pointers on the same base type before they are
        // compared.
        if (const CGXOwnerArea* heard = s->m_pMovesHeardIn;
            heard && static_cast<CAISubscriber*>(AgentOf(unit.GetAgent())) != s) {
            if (unit.GetLocation() != at) {
                at = unit.GetLocation();
                province = at != 0 ? unit.GetProvince() : nullptr;
            }
            if (!province || province->ownerArea != heard)
                continue;
        }
        (s->*member)(unit);
    }
    // Only the outermost walk brings the count to 0. With a nested move delivery it goes 1, 2, 1,
    // 0, and the nulls left by both walks are unlinked at the last step.
    if (--list.walking == 0)
        Purge(list);
}

// Gives null for no country, for one that is not AI, and for one without a computer player, so
// callers need just one test. It does not ask whether the king is active.
CAIKing* CAIRouter::KingOf(CGXCountry* country)
{
    if (!country || !country->IsAI())
        return nullptr;
    // A country may answer IsAI without holding a computer player.
    auto* ai = dynamic_cast<CGXAI*>(country);
    return ai ? ai->GetKing() : nullptr;
}

// Used where a king is to take on something new: an unassigned unit or a discovered province.
// Battle and area news goes through KingOf and reaches inactive kings too.
CAIKing* CAIRouter::ActiveKingOf(CGXCountry* country)
{
    CAIKing* king = KingOf(country);
    return king && king->IsActive() ? king : nullptr;
}

// ------------------------------------------------------------------ units

void CAIRouter::NotifyArmyMoved(CGXLandUnit& army)
{
    DeliverMove(AI_NOTIFY_ARMY_MOVED, &CAISubscriber::NotifyArmyMoved, army);
}
void CAIRouter::NotifyFleetMoved(CGXNavalUnit& fleet)
{
    DeliverMove(AI_NOTIFY_FLEET_MOVED, &CAISubscriber::NotifyFleetMoved, fleet);
}
void CAIRouter::NotifyArmyStopped(CGXLandUnit& army)
{
    DeliverUnit(AI_NOTIFY_ARMY_STOPPED, &CAISubscriber::NotifyArmyStopped, army);
}
void CAIRouter::NotifyFleetStopped(CGXNavalUnit& fleet)
{
    DeliverUnit(AI_NOTIFY_FLEET_STOPPED, &CAISubscriber::NotifyFleetStopped, fleet);
}

// Three steps in a fixed order: an agent the army already has takes it in, then the agent and the
// subscribers hear of it, and only then may the king claim it.
void CAIRouter::NotifyArmyCreated(CGXLandUnit& army)
{
    // DeliverUnit tests this again, but the assignments around it would otherwise run on every
    // machine.
    if (!IsHost())
        return;
    if (CAIAgent* agent = AgentOf(army.GetAgent()))
        agent->AssignArmy(army);
    DeliverUnit(AI_NOTIFY_ARMY_CREATED, &CAISubscriber::NotifyArmyCreated, army);
    // The agent is read afresh, since a subscriber may have taken the army during the delivery.
    // The king gets only what is still unclaimed, so one army is not handed out twice.
    if (!army.GetAgent())
        if (CAIKing* king = ActiveKingOf(army.GetCountry()))
            king->AssignArmy(army);
}

void CAIRouter::NotifyFleetCreated(CGXNavalUnit& fleet)
{
    if (!IsHost())
        return;
    if (CAIAgent* agent = AgentOf(fleet.GetAgent()))
        agent->AssignFleet(fleet);
    DeliverUnit(AI_NOTIFY_FLEET_CREATED, &CAISubscriber::NotifyFleetCreated, fleet);
    // As for armies, this must stay after the delivery and must not reuse the agent read above.
    if (!fleet.GetAgent())
        if (CAIKing* king = ActiveKingOf(fleet.GetCountry()))
            king->AssignFleet(fleet);
}

void CAIRouter::NotifyArmyDeleted(CGXLandUnit& army)
{
    if (!IsHost())
        return;
    // The agent is kept in a local because the army's own pointer is cleared before the agent lets
    // go.
    if (CAIAgent* agent = AgentOf(army.GetAgent())) {
        // With this cleared, DeliverUnit below finds no agent to call. The former agent then hears
        // of the deletion only if it is on the list.
        army.SetAgent(nullptr);
        agent->DetachArmy(army);
    }
    DeliverUnit(AI_NOTIFY_ARMY_DELETED, &CAISubscriber::NotifyArmyDeleted, army);
}

void CAIRouter::NotifyFleetDeleted(CGXNavalUnit& fleet)
{
    if (!IsHost())
        return;
    if (CAIAgent* agent = AgentOf(fleet.GetAgent())) {
        // Same order as for armies: clear the pointer, detach, then tell the list.
        fleet.SetAgent(nullptr);
        agent->DetachFleet(fleet);
    }
    DeliverUnit(AI_NOTIFY_FLEET_DELETED, &CAISubscriber::NotifyFleetDeleted, fleet);
}

void CAIRouter::NotifyArmyConstructionCancelled(CGXLandUnit& army)
{
    DeliverUnit(AI_NOTIFY_ARMY_CONSTRUCTION_CANCELLED, &CAISubscriber::NotifyArmyConstructionCancelled, army);
}
void CAIRouter::NotifyFleetConstructionCancelled(CGXNavalUnit& fleet)
{
    DeliverUnit(AI_NOTIFY_FLEET_CONSTRUCTION_CANCELLED, &CAISubscriber::NotifyFleetConstructionCancelled, fleet);
}
void CAIRouter::NotifyArmyInCombat(CGXLandUnit& army)
{
    DeliverUnit(AI_NOTIFY_ARMY_IN_COMBAT, &CAISubscriber::NotifyArmyInCombat, army);
}
void CAIRouter::NotifyFleetInCombat(CGXNavalUnit& fleet)
{
    DeliverUnit(AI_NOTIFY_FLEET_IN_COMBAT, &CAISubscriber::NotifyFleetInCombat, fleet);
}
void CAIRouter::NotifyArmyFinishedCombat(CGXLandUnit& army)
{
    DeliverUnit(AI_NOTIFY_ARMY_FINISHED_COMBAT, &CAISubscriber::NotifyArmyFinishedCombat, army);
}
void CAIRouter::NotifyFleetFinishedCombat(CGXNavalUnit& fleet)
{
    DeliverUnit(AI_NOTIFY_FLEET_FINISHED_COMBAT, &CAISubscriber::NotifyFleetFinishedCombat, fleet);
}

void CAIRouter::NotifyArmyBoarded(CGXLandUnit& army)
{
    // 37 names no list, so no subscriber hears it; the army's own agent
    // does, as of every army's notification: a transport learns so that its
    // army is aboard and the fleet may sail.
    if (!IsHost())
        return;
    // The agent gets the ordinary moved operation by a direct call, so neither the moved list nor
    // its area filter plays a part.
    if (CAIAgent* agent = AgentOf(army.GetAgent()))
        agent->NotifyArmyMoved(army);
}

namespace {

// The kind is tested before the cast, as static_cast checks nothing at run time. The null for the
// other kind lets the dispatchers below try one after the other.
CGXLandUnit* AsArmy(CGXUnit& u) { return u.isLand() ? static_cast<CGXLandUnit*>(&u) : nullptr; }
CGXNavalUnit* AsFleet(CGXUnit& u) { return u.isNaval() ? static_cast<CGXNavalUnit*>(&u) : nullptr; }

}  // namespace

// This and the six dispatchers after it turn a general unit into its own kind and leave the host
// test to the entry they call. A unit that is neither land nor naval is dropped silently.
void CAIRouter::NotifyUnitMoved(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyMoved(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetMoved(*f);
}
void CAIRouter::NotifyUnitStopped(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyStopped(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetStopped(*f);
}
void CAIRouter::NotifyUnitCreated(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyCreated(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetCreated(*f);
}
void CAIRouter::NotifyUnitInCombat(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyInCombat(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetInCombat(*f);
}
void CAIRouter::NotifyUnitFinishedCombat(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyFinishedCombat(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetFinishedCombat(*f);
}
void CAIRouter::NotifyUnitConstructionCancelled(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyConstructionCancelled(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetConstructionCancelled(*f);
}
// The deletion entries still read the unit's agent and pass the unit to subscribers, so the object
// must be alive until this returns.
void CAIRouter::NotifyUnitDeleted(CGXUnit& u)
{
    if (CGXLandUnit* a = AsArmy(u))
        NotifyArmyDeleted(*a);
    else if (CGXNavalUnit* f = AsFleet(u))
        NotifyFleetDeleted(*f);
}

// --------------------------------------------------- battles and provinces

void CAIRouter::NotifyBattleResult(CGXCountryID country, CGXCombat& combat, GXBattleResultType result, bool first)
{
    if (!IsHost())
        return;
    // The world calls once per country, so without the test of first the king would be told about
    // the same province several times.
    if (first && IsSiegeLikeCombat(combat.GetType())) {
        CGXCombatant* attacker = combat.GetAttacker();
        CGXCombatant* defender = combat.GetDefender();
        // Done marks the side that is finished: the attacker won if only the defender is done.
        // With a combatant missing, or both in the same state, neither flag is set.
        const bool attackerWon = attacker && defender && !attacker->IsDone() && defender->IsDone();
        const bool defenderWon = attacker && defender && !defender->IsDone() && attacker->IsDone();
        CProvince* p = combat.GetProvince();
        // The two flags can't both be true, so this comes down to "unless the defender won".
        // Attacker done and defender not: attackerWon false, defenderWon true, the king is not
        // told. Both done: both flags false, the king is told. An attacker's win tells him too.
        if (p && !(!attackerWon && defenderWon))
            if (CAIKing* king = KingOf(p->owner))
                king->NotifyAvailableProvince(*p);
    }
    // Runs for every call, whatever first says. Deliver is enough here, since the host test is
    // already behind us.
    Deliver(AI_NOTIFY_BATTLE_RESULT, &CAISubscriber::NotifyBattleResult, country, combat, result);
}

void CAIRouter::NotifyBlockade(CProvince& province, bool blockaded)
{
    if (!IsHost())
        return;
    // The holder is called directly and needs no subscription; one that has subscribed as well is
    // called again by the list.
    if (CAIAgent* holder = AgentOf(province.GetAIAgent()))
        holder->NotifyBlockade(province, blockaded);
    Deliver(AI_NOTIFY_BLOCKADE, &CAISubscriber::NotifyBlockade, province, blockaded);
}

// From here on, entries that only feed a list use Notify, which adds the host test to Deliver.
void CAIRouter::NotifySiegeOccurred(CProvince& p) { Notify(AI_NOTIFY_SIEGE_OCCURRED, &CAISubscriber::NotifySiegeOccurred, p); }
void CAIRouter::NotifyRevoltOccurred(CProvince& p) { Notify(AI_NOTIFY_REVOLT_OCCURRED, &CAISubscriber::NotifyRevoltOccurred, p); }
void CAIRouter::NotifyProvinceControllerChanged(CGXCountry& c, CProvince& p)
{
    Notify(AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED, &CAISubscriber::NotifyProvinceControllerChanged, c, p);
}
void CAIRouter::NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& p)
{
    // The previous owner travels as a pointer because it may be null, so subscribers must test it.
    Notify(AI_NOTIFY_PROVINCE_OWNER_CHANGED, &CAISubscriber::NotifyProvinceOwnerChanged, previous, p);
}
void CAIRouter::NotifyColonialAction(CGXCountry& c, CProvince& p)
{
    Notify(AI_NOTIFY_COLONIAL_ACTION, &CAISubscriber::NotifyColonialAction, c, p);
}
void CAIRouter::NotifyMerchantPlacement(CGXCountry& c, CProvince& p)
{
    Notify(AI_NOTIFY_MERCHANT_PLACEMENT, &CAISubscriber::NotifyMerchantPlacement, c, p);
}
void CAIRouter::NotifyHostileMovement(CGXCountry& mover, CGXCountry& against, CProvince& p, float power)
{
    // Nothing in the game sends it and it has no list of its own: the
    // overload exists for the subscribers' operation only.
    (void)mover, (void)against, (void)p, (void)power;
}

// --------------------------------------------------------------- countries

void CAIRouter::NotifyTradeRefusal(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_TRADE_REFUSAL, &CAISubscriber::NotifyTradeRefusal, a, b); }
void CAIRouter::NotifyPeace(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_PEACE, &CAISubscriber::NotifyPeace, a, b); }
void CAIRouter::NotifyWar(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_WAR, &CAISubscriber::NotifyWar, a, b); }
void CAIRouter::NotifyReligionChanged(CGXCountry& c) { Notify(AI_NOTIFY_RELIGION_CHANGED, &CAISubscriber::NotifyReligionChanged, c); }
// Both parameters have the same type, so swapping receiver and target would still compile. The
// order must match the subscriber's operation, as in the other two-country entries.
void CAIRouter::NotifyCBRecieved(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_CB_RECIEVED, &CAISubscriber::NotifyCBRecieved, a, b); }
void CAIRouter::NotifyJoinAlliance(CGXCountry& c, CGXAlliance& a) { Notify(AI_NOTIFY_JOIN_ALLIANCE, &CAISubscriber::NotifyJoinAlliance, c, a); }
void CAIRouter::NotifyLeftAlliance(CGXCountry& c, CGXAlliance& a) { Notify(AI_NOTIFY_LEFT_ALLIANCE, &CAISubscriber::NotifyLeftAlliance, c, a); }
void CAIRouter::NotifyRoyalMarriage(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_ROYAL_MARRIAGE, &CAISubscriber::NotifyRoyalMarriage, a, b); }
void CAIRouter::NotifyRoyalMarriageCancelled(CGXCountry& a, CGXCountry& b)
{
    Notify(AI_NOTIFY_ROYAL_MARRIAGE_CANCELLED, &CAISubscriber::NotifyRoyalMarriageCancelled, a, b);
}
void CAIRouter::NotifyVassalization(CGXCountry& a, CGXCountry& b) { Notify(AI_NOTIFY_VASSALIZATION, &CAISubscriber::NotifyVassalization, a, b); }
void CAIRouter::NotifyVassalizationCancelled(CGXCountry& a, CGXCountry& b)
{
    Notify(AI_NOTIFY_VASSALIZATION_CANCELLED, &CAISubscriber::NotifyVassalizationCancelled, a, b);
}
void CAIRouter::NotifyLeaderArrived(CGXCountry& c, CGXLeaderType type)
{
    Notify(AI_NOTIFY_LEADER_ARRIVED, &CAISubscriber::NotifyLeaderArrived, c, type);
}

void CAIRouter::NotifyProvinceDiscovered(CGXCountry& country, CProvince& province)
{
    if (!IsHost())
        return;
    // No list is walked: the minister is called directly, and only the discovering country's own.
    // A country without an active king, or a king without this minister, hears nothing.
    if (CAIKing* king = ActiveKingOf(&country))
        if (CAIExpansionMinister* minister = king->GetExpansionMinister())
            minister->NotifyProvinceDiscovered(country, province);
}

// ------------------------------------------------------------------- areas

void CAIRouter::NotifyAreaRemoved(CGXOwnerArea& area)
{
    // The land area is tested here because it is dereferenced just below; a sea area ends at this
    // line.
    if (!IsHost() || !area.IsLand() || !area.GetLandArea())
        return;
    CGXLandArea& land = *area.GetLandArea();
    // Every country is visited, not just the area's owner. KingOf accepts null, so empty slots in
    // the table need no test of their own.
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (CAIKing* king = KingOf(c))
            king->NotifyLandAreaRemoved(land);
}

void CAIRouter::NotifyAreaNeighborAdded(CGXOwnerArea& land, CGXOwnerArea& sea)
{
    // The arguments are not interchangeable: a pair passed as sea and land fails these tests and
    // is ignored.
    if (!IsHost() || !land.IsLand() || !sea.IsSea() || !sea.GetSeaArea())
        return;
    // Only the land owner's king is told. An owner that is missing or not a computer player gives
    // a null king.
    if (CAIKing* king = KingOf(land.GetOwner()))
        king->NotifySeaAreaAdded(*sea.GetSeaArea());
}

void CAIRouter::NotifyAreaNeighborRemoved(CGXOwnerArea& land, CGXOwnerArea& sea)
{
    // Mirrors the added case with the same tests, so a pair that was ignored on adding is ignored
    // on removing too, as long as its areas answer alike.
    if (!IsHost() || !land.IsLand() || !sea.IsSea() || !sea.GetSeaArea())
        return;
    if (CAIKing* king = KingOf(land.GetOwner()))
        king->NotifySeaAreaRemoved(*sea.GetSeaArea());
}

// ------------------------------------------------------------------- lists

void CAIRouter::Subscribe(CAINotificationType type, CAISubscriber* subscriber, bool atFront)
{
    if (type < 0 || type >= kAINotificationCount || !subscriber)
        return;
    List& list = s_lists[type];
    // The side matters even during a walk of this list: an entry added at the back is still
    // reached by that walk, one added at the front waits for the next delivery.
    if (atFront)
        list.entries.push_front(subscriber);
    else
        list.entries.push_back(subscriber);
    // Counts entries, not types: subscribing twice to one type gives 2. The destructor relies on
    // this count to know whether anything is left to cancel.
    ++subscriber->m_subscriptions;
}

void CAIRouter::Unsubscribe(CAINotificationType type, CAISubscriber* subscriber)
{
    if (type < 0 || type >= kAINotificationCount || !subscriber)
        return;
    List& list = s_lists[type];
    // Iterates by reference to the stored pointer, so that the null is written into the list node
    // itself.
    for (CAISubscriber*& entry : list.entries)
        if (entry == subscriber) {
            // Nulled instead of erased because a delivery may be standing on this node. If no walk
            // is running, the null stays until the next delivery of this type ends.
            entry = nullptr;
            ++list.cancelled;
            --subscriber->m_subscriptions;
            // One call undoes one subscription: a subscriber listed twice goes from 2 to 1 and is
            // still called once.
            break;
        }
}

void CAIRouter::UnsubscribeAll(CAISubscriber* subscriber)
{
    // The count ends the search early: with one entry each under types 3 and 7, it reaches 0 in
    // list 7 and the later lists are not scanned. The subscriber must not be null, as it is read
    // here untested.
    for (int t = 0; t < kAINotificationCount && subscriber->m_subscriptions > 0; ++t) {
        List& list = s_lists[t];
        // No break here, unlike in Unsubscribe, since one list may hold the subscriber several
        // times.
        for (CAISubscriber*& entry : list.entries)
            if (entry == subscriber) {
                entry = nullptr;
                ++list.cancelled;
                --subscriber->m_subscriptions;
            }
    }
    subscriber->m_subscriptions = 0;
}

bool CAIRouter::TotalShutdown()
{
    for (List& list : s_lists) {
        // The counts go first, while the entries still name their subscribers. A subscriber
        // destroyed later then sees 0 and does not search the lists.
        for (CAISubscriber* s : list.entries)
            if (s)
                s->m_subscriptions = 0;
        // With no walk running, the nodes can go at once, cancelled ones included.
        if (list.walking == 0) {
            list.entries.clear();
            list.cancelled = 0;
        } else {
            // A game torn down from inside a delivery: the walk's nodes stay
            // until it ends.
            for (CAISubscriber*& s : list.entries)
                if (s) {
                    s = nullptr;
                    ++list.cancelled;
                }
        }
    }
    return true;
}

int CAIRouter::GetEntryCount(CAINotificationType type)
{
    if (type < 0 || type >= kAINotificationCount)
        return 0;
    // With three entries of which one is cancelled, this gives 3 until the next purge and 2
    // afterwards, so it is no count of living subscribers.
    return static_cast<int>(s_lists[type].entries.size());
}

// ------------------------------------------------------------ the road

void InstallComputerPlayerNotices()
{
    // Every subscriber's constructor runs this too; it assigns the same targets each time, so
    // repeating it changes nothing.
    NoticeHooks& h = CGXNotices::hooks;
    h.NotifyUnitMoved = CAIRouter::NotifyUnitMoved;
    h.NotifyUnitStopped = CAIRouter::NotifyUnitStopped;
    h.NotifyUnitCreated = CAIRouter::NotifyUnitCreated;
    h.NotifyUnitInCombat = CAIRouter::NotifyUnitInCombat;
    h.NotifyUnitFinishedCombat = CAIRouter::NotifyUnitFinishedCombat;
    h.NotifyUnitConstructionCancelled = CAIRouter::NotifyUnitConstructionCancelled;
    h.NotifyUnitDeleted = CAIRouter::NotifyUnitDeleted;
    h.NotifyArmyBoarded = CAIRouter::NotifyArmyBoarded;
    h.NotifyBattleResult = CAIRouter::NotifyBattleResult;
    h.NotifyBlockade = CAIRouter::NotifyBlockade;
    h.NotifySiegeOccurred = CAIRouter::NotifySiegeOccurred;
    h.NotifyRevoltOccurred = CAIRouter::NotifyRevoltOccurred;
    h.NotifyProvinceControllerChanged = CAIRouter::NotifyProvinceControllerChanged;
    h.NotifyProvinceOwnerChanged = CAIRouter::NotifyProvinceOwnerChanged;
    h.NotifyColonialAction = CAIRouter::NotifyColonialAction;
    h.NotifyMerchantPlacement = CAIRouter::NotifyMerchantPlacement;
    h.NotifyProvinceDiscovered = CAIRouter::NotifyProvinceDiscovered;
    h.NotifyTradeRefusal = CAIRouter::NotifyTradeRefusal;
    h.NotifyPeace = CAIRouter::NotifyPeace;
    h.NotifyWar = CAIRouter::NotifyWar;
    h.NotifyReligionChanged = CAIRouter::NotifyReligionChanged;
    h.NotifyCBRecieved = CAIRouter::NotifyCBRecieved;
    h.NotifyJoinAlliance = CAIRouter::NotifyJoinAlliance;
    h.NotifyLeftAlliance = CAIRouter::NotifyLeftAlliance;
    h.NotifyRoyalMarriage = CAIRouter::NotifyRoyalMarriage;
    h.NotifyRoyalMarriageCancelled = CAIRouter::NotifyRoyalMarriageCancelled;
    h.NotifyVassalization = CAIRouter::NotifyVassalization;
    h.NotifyVassalizationCancelled = CAIRouter::NotifyVassalizationCancelled;
    h.NotifyLeaderArrived = CAIRouter::NotifyLeaderArrived;
    h.NotifyAreaRemoved = CAIRouter::NotifyAreaRemoved;
    h.NotifyAreaNeighborAdded = CAIRouter::NotifyAreaNeighborAdded;
    h.NotifyAreaNeighborRemoved = CAIRouter::NotifyAreaNeighborRemoved;
    // The remaining hooks are not notifications: they act on or ask about an agent directly,
    // without the host test or any list.
    h.ForgetUnit = CAIAgent::ForgetUnit;
    // Tells only the agent; the unit's own agent pointer is not cleared here and no subscriber is
    // notified. Any unit that is not land is taken for a fleet, and AgentOf must give an agent for
    // the one held.
    h.DetachUnit = [](CGXUnitAgent& held, CGXUnit& unit) {
        CAIAgent& agent = *AgentOf(&held);
        if (unit.isLand())
            agent.DetachArmy(static_cast<CGXLandUnit&>(unit));
        else
            agent.DetachFleet(static_cast<CGXNavalUnit&>(unit));
    };
    // Null both for an ID that names no object and for an object that is not a computer agent.
    h.AgentWithId = [](const CGXID& id) -> CGXUnitAgent* {
        CIdentity* object = CIdentity::GetObjectFromID(id);
        return object ? object->AsComputerAgent() : nullptr;
    };
    // The cast is unchecked, so each agent passed in must really be a CAIAgent.
    h.AgentId = [](const CGXUnitAgent& agent) { return static_cast<const CAIAgent&>(agent).GetID(); };
    h.AgentRetreats = [](CGXUnitAgent& agent) { return AgentOf(&agent)->CheckForRetreat(); };
}
