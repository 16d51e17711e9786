// The host's authority over unit movement and the monthly upkeep of units:
// it turns destination orders into paths, times each leg of a move and
// decides at its end whether the unit goes on, cancels and restarts moves,
// hires out mercenaries, runs the monthly attrition and morale recovery,
// embarks armies on fleets and names new armies and fleets. Every machine
// has one, but only the host acts; its decisions reach every machine as
// unit events. The per-unit timing state lives in the unit.
#pragma once

#include <cstdint>

#include "session/Identity.h"
#include "world/LeaderServer.h"  // CGXNameBase

class CGXEvent;
class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CGXUnitList;
class CGXCountry;
class CGXLeader;
class CProvince;
class CGXUnitServerMoveUpdateEvent;


class CGXUnitServer : public CGXStaticObject {
public:
    static constexpr int kCountrySlots = 340;

    // Registers under UNIT_SERVER.
    CGXUnitServer();
    ~CGXUnitServer() override;

    // 52 new or added destination, 59 end of a leg, 56 phantom zone, 325
    // mercenary hire, 22 the monthly attrition, 44 patrol order. 44 answers
    // 3, everything else 0. Acts only on the host.
    int Update(CGXEvent* event) override;

    // --- movement scheduling ---------------------------------------------------
    // A destination order: stop, retreat, or a path search and its path
    // event to every machine, with a new first leg timed when the route
    // changes the next province.
    static void handleUnitAddDestination(CGXUnit* unit, int destination, bool replace);
    // Times one leg (at least a day), tells the other machines its dates and
    // schedules its end (59) on the host for the arrival date.
    static void ScheduleMoveUpdate(CGXUnit* unit, int from, int to);
    // The end of a leg: access, straits, boarding, landing, galley losses at
    // sea, the move event to every machine and the next leg.
    static void handleUnitServerMoveUpdate(CGXUnitServerMoveUpdateEvent* event);
    // Resumes a move a won combat interrupted, counting the days already
    // spent on the leg.
    static void ScheduleRestartedMove(CGXUnit* unit);
    // The host's cancel: 48 to every machine; a retreating unit goes on to
    // its retreat province, or is removed everywhere when it has none.
    static void CancelMovements(CGXUnit* unit);
    // Voids the unit's pending end-of-leg event (the scheduler drops it).
    static void RemoveScheduledUnitMoves(CGXUnit* unit);
    // 56: a unit standing where it has no access goes to its owner's
    // capital, on every machine.
    static void handlePhantomZone(CGXEvent* event);
    // Attrition losses to a unit, then the destroyed-unit check. Always 0.
    static int ApplyLossesToUnit(CGXUnit* unit, float amount);
    // A leader's manoeuvre test (always passed in a tutorial).
    static bool LeaderCheck(CGXLeader& leader);

    // --- attrition, embarking, names -------------------------------------------
    // The monthly pass over every country's units and besieged provinces.
    static void ApplyAttrition();
    // One 20% roll per galley of the fleet; the losses go to every machine.
    static void CheckGalleyAttrition(CGXNavalUnit& fleet);
    // Puts the army on the fleets of the list with the most free room,
    // splitting off what does not fit (at most 10 passes).
    static void LoadArmy(CGXUnitList& fleets, CGXLandUnit& army);
    // Puts each army of the second list on the fleet that it fills best.
    static void LoadArmies(CGXUnitList& fleets, CGXUnitList& armies);
    // Reads "DB/armynames.csv" and "DB/navynames.csv" into the name lists.
    static void ParseUnitNames();
    // Empties every name list (program end, tests).
    static void FreeUnitNames();
    // Names a new army or fleet: the explorer's format, the first free name
    // of the owner's list, or the province and the kind word. The rename
    // (58) goes to every machine tomorrow.
    static void GenerateName(CGXUnit* unit);
    // Does a unit of the country, built or under construction, carry the
    // name (case ignored)?
    static bool DoNameExist(CGXCountry* country, const char* name);

    // One list per country slot, 256 names each.
    static CGXNameBase _ArmyNameBase[kCountrySlots];
    static CGXNameBase _NavyNameBase[kCountrySlots];

private:
    static void HandleMercenaryHire(CGXEvent* event);
    static void HandlePatrol(CGXEvent* event);
    // The 20% roll per galley of a fleet entering the open sea.
    static void ApplyGalleyLossesAtSea(CGXNavalUnit& fleet, const CProvince& entered);
    static void SendGalleyLosses(CGXNavalUnit& fleet, int lost);
};
