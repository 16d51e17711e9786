// ======================================================================
// SEAM for the military's combats, as far as a besieged city reads them:
// the combat found by id, its kind, whether the besiegers have a leader,
// the breaches and the siege's progress. The military's combats replace it
// under the same name; tests set the values.
// ======================================================================
#pragma once

#include <cstdint>

#include "session/Date.h"
#include "foundation/List.h"
#include "session/Identity.h"
#include "military/Leader.h"

class CGXCombat : public CGXDynamicObject {
public:
    CGXCombat() = default;
    explicit CGXCombat(DynamicID& id) : CGXDynamicObject(id) {}
    ~CGXCombat() override = default;
    // The combat's kind; 4 while it is a siege.
    int32_t type = 4;
    // A combatant has a leader as soon as a unit joins it.
    bool BesiegersHaveLeader() const { return besiegersLeader != 0; }
    int GetBreaches() const { return breaches; }
    int GetSiegeValue() const { return siegeValue; }
    int32_t besiegersLeader = 0;
    int32_t breaches = 0;
    int32_t siegeValue = 0;
    // The country leading the besiegers; null without one.
    class CGXCountry* leadingCountry = nullptr;
    // The combat's province and start, and whether it was told it ended.
    int32_t province = 0;
    CDate startDate;
    int32_t ended = 0;
    void HandleCombatEnded() { ended = 1; }
    // seam: combat -- both sides forget a leader who died; recorded by id
    // (never the pointer, which dies with him) until the combats exist
    void RemoveOldLeader(CGXLeader* leader) { removedLeaders.Append(leader ? leader->GetID() : NOID); }
    CList<CGXID> removedLeaders;
};
