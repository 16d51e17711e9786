// The host's request dispatcher and its basic server. Every machine has one
// (gpServer, registered as BASIC_SERVER); events addressed to any server id
// reach its Update, which hands them to the server the id names. Only the
// host acts on requests: the basic server checks each reorganisation
// request against the current state and answers with fixed sequences of
// global events that every machine applies (a creation, then the
// transfers, then the leader hand-over, then the overload fix of fleets).
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "session/Identity.h"

class CGXEvent;
class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CGXSettlement;

class CGXServer : public CGXStaticObject {
public:
    CGXServer();
    ~CGXServer() override;

    // Hands the event to the server its receiver names (leader events on
    // every machine; everything else on the host only). Always 0.
    int Update(CGXEvent* event) override;
    // The basic server's requests: splits, detachments, disbanding,
    // merging, transfers, the overload fix and cancelling a construction.
    // 0, or 3 for a merge refused because a unit is already deleted.
    static int BasicUpdate(CGXEvent* event);

    static int CombatUpdate(CGXEvent* event);
    static int UnitUpdate(CGXEvent* event);
    static int LeaderUpdate(CGXEvent* event);
    static int InvestmentUpdate(CGXEvent* event);
    static int NativeUpdate(CGXEvent* event);
    static int DiplomacyUpdate(CGXEvent* event);
    static int COTUpdate(CGXEvent*) { return 0; }

    // --- forces and reorganisation (military/Forces.cpp) ------------------------
    // A new army in the same province with the share of each arm (and the
    // transferable leader). Answers the new army, or null.
    static CGXLandUnit* CreateLandForce(CGXLandUnit* army, float ratio);
    // The same for a fleet, followed by the overload fix.
    static CGXNavalUnit* CreateNavalForce(CGXNavalUnit* fleet, float ratio);
    // The army keeps the given numbers; the rest goes to a new army of the
    // same computer agent, which is answered (null when none was made).
    static CGXLandUnit* SplitArmy(CGXLandUnit& army, int infantry, int cavalry, int artillery);
    static CGXNavalUnit* SplitFleet(CGXNavalUnit& fleet, int warships, int galleys, int transports);
    // The unit keeps the share of each arm or ship type.
    static CGXUnit* SplitUnit(CGXUnit& unit, float ratio);
    // The army detachment: a quarter of the infantry (at most 4000) and a
    // tenth of the cavalry (at most 1000) and the transferable leader.
    static CGXLandUnit* CreateArmyDetachment(CGXLandUnit* army);
    // A new fleet receiving count ships by the transfer type (118..120).
    static CGXNavalUnit* CreateNavalDetachment(CGXUnit* fleet, int transfer, int count);
    // Everything of `merged` goes to `stays`, then `merged` is disbanded.
    static void Merge(CGXUnit* stays, CGXUnit* merged);
    // May troops of the request type (109..114) go from giver to receiver?
    // May raise the amount to everything the giver has of that kind.
    static bool CanTransferBetween(int request, CGXUnit* giver, CGXUnit* receiver, int& amount);
    // One transfer event, then the overload fix when the giver is a fleet.
    static void TransferTroops(int request, CGXUnit* giver, CGXUnit* receiver, int amount);
    // Removes the overload of a fleet: into the other fleet's armies, or as
    // losses of the armies aboard when the other fleet has no room.
    static void FixOverloadOn(CGXNavalUnit* overloaded, CGXNavalUnit* other);
    static void GiveLeader(CGXUnit* giver, CGXUnit* receiver, const CGXID& leader);
    // The first leader of the unit that is not its highest-ranking one, when
    // it has more than one; NOID otherwise.
    static CGXID GetTransferableLeader(CGXUnit* unit);
    // Host only: with the percent chance, the province's facility is
    // destroyed (125 to the province's owner).
    static void TryToDestroyFacility(int province, int chance);

    // Names a new settlement on the host and tells every machine
    // (military/ColonyNames.h).
    static void GenerateName(CGXSettlement* settlement);

    // The most repetitions of the overload fix for one pair of fleets.
    static constexpr int kOverloadFixBound = 10;

private:
    static void FixOverloadStep(CGXNavalUnit* overloaded, CGXNavalUnit* other, int depth);
};
extern CGXServer* gpServer;

// The rows of the sender gate for the requests of the basic server and the
// unit server (military/ServerGate.cpp).
void RegisterServerGateRows();
