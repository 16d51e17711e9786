// A combat of any type for tests: the land battle's two sides under the given
// type (the siege types included, whose own classes other tests use), with
// an id (a new one unless given) and, when given, its province. Its siege
// value is set by the test.
#pragma once

#include "military/Combat.h"
#include "world/Province.h"

class TestCombat : public CGXLandCombat {
public:
    explicit TestCombat(int kind = kCombatLand, DynamicID id = CGXDynamicObject::GetUniqueDynamicID(),
                        CProvince* where = nullptr)
        : CGXLandCombat(id, kind, where, CDate(), nullptr, nullptr)
    {
        m_pAttacker = new CGXLandCombatant(this, true);
        m_pDefender = new CGXLandCombatant(this, false);
    }
    int GetSiegeValue() override { return siegeValue; }
    int siegeValue = 0;
};
