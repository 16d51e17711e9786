// A list of country slots, with the sums and the enemy test that alliances,
// wars and the computer player ask of a group of countries.
#pragma once

#include <cstdint>

#include "foundation/List.h"

using CGXCountryID = int32_t;

class CGXCountryList : public CList<CGXCountryID> {
public:
    // The float sums of the listed countries' powers; slots without a
    // country add nothing, an empty list gives 0.0.
    float GetLandPower() const;
    float GetNavalPower() const;
    float GetFinancialPower() const;
    // Whether any listed country (that exists) is an enemy of the slot.
    bool IsEnemy(CGXCountryID id) const;
};
