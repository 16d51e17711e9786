// The host's authority over battles: when hostile units in a province start a
// battle, a naval interception or a siege, which battle an arriving unit
// joins, when units leave battles, when a combat is deleted, and which
// combats a change of diplomacy made invalid. It exists on every machine but
// only the host's acts; the combats it creates and changes exist everywhere
// through the events it sends. It keeps no state: the province holds its
// combats and each unit knows its own.
#pragma once

#include "foundation/List.h"
#include "session/Identity.h"
#include "world/ObjectList.h"

class CGXCombat;
class CGXCountry;
class CGXEvent;
class CGXNavalUnit;
class CGXSiegeCombat;
class CGXUnit;
class CProvince;

// A list of combats; an owning list lets every combat end and deletes it
// when the list goes.
class CGXCombatList : public CList<CGXCombat*> {
public:
    explicit CGXCombatList(bool owning = false) : m_bOwning(owning) {}
    ~CGXCombatList() override;
    void AddOnce(CGXCombat* combat);

private:
    bool m_bOwning;
};

class CGXCombatServer : public CGXObj, public CGXStaticObject {
public:
    // Registers under COMBAT_SERVER.
    CGXCombatServer();
    ~CGXCombatServer() override;
    CGXCombatServer(const CGXCombatServer&) = delete;
    CGXCombatServer& operator=(const CGXCombatServer&) = delete;

    // On the host: 30, 33, 34 and 48 (answer 3, also when what they name is
    // gone); nothing else is taken (0). Nothing on another machine.
    int Update(CGXEvent* event) override;

    // --- host decisions --------------------------------------------------------
    // A unit arrived or stopped in the province.
    static void NewUnitArrived(CGXUnit* unit, int province);
    // The type of the combat the unit joined, or 0.
    static int TryToJoinCombat(CProvince& province, CGXUnit* unit);
    // The type of the combat created, or 0.
    static int TryToPickAFight(CProvince& province, CGXUnit* unit);
    static void CreateCombat(CProvince& province, int type, const DynamicID& id, CGXUnit* attacker, CGXUnit* defender);
    // 3 (a cover) when the unit may start a siege here, else 0.
    static int TryToSiege(CProvince& province, CGXUnit* unit);
    // Whether the arriving fleet and the fleet found there fight.
    static bool Interception(CGXNavalUnit* arriving, CGXNavalUnit* found);
    // Takes the unit out of every combat of the combat's province.
    static void RemoveUnit(CGXCombat* combat, CGXUnit* unit, bool attacker);
    // Deletes an ended combat and lets the province's idle units fight on.
    static void EndCombat(CGXCombat* combat);
    // After attrition: a unit without men goes; a siege cover too weak to
    // hold is given up.
    static void CheckUnit(CGXUnit* unit);
    // After a peace, an annexation or a broken country.
    static void DiplomaticRelationChanged(CGXCountry* country);
    static void CollectInvalidCombats(CGXCombatList& list, CGXCountry* country);
    static void SiegeAssault(CGXSiegeCombat* siege);
};

// The sender gate's rows of the combat events (military/CombatGate.cpp).
void RegisterCombatGateRows();
