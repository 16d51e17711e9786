// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game. The generals and admirals of the areas stand beside them.
#pragma once

#include "ai/Architect.h"
#include "ai/ExpansionMinister.h"
#include "ai/FinancialMinister.h"
#include "ai/Generals.h"
#include "ai/Plan.h"

class CGXCountry;
class CGXLandArea;
class CGXSeaArea;
class CProvince;

// seam: foreign minister -- built and started with the king; it makes no
// alliance, war or peace until its own code exists.
class CAIForeignMinister : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Foreign Minister"; }
};
