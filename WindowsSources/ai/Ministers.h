// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game.
#pragma once

#include "ai/Architect.h"
#include "ai/Plan.h"
#include "ai/Generals.h"

class CGXCountry;
class CGXLandArea;
class CGXSeaArea;
class CProvince;

// seam: financial minister -- built and started with the king; it sends no
// merchant and seeks no agreement until its own code exists.
class CAIFinancialMinister : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Financial Minister"; }
};

// seam: expansion minister -- built and started with the king; it hears of
// the provinces its country discovers and does nothing with them until its
// own code exists.
class CAIExpansionMinister : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Expansion Minister"; }
    void NotifyProvinceDiscovered(CGXCountry& country, CProvince& province) override;
    // How many discoveries reached this minister (the stand-in's record).
    int GetDiscoveriesHeard() const { return m_nDiscoveriesHeard; }

private:
    int m_nDiscoveriesHeard = 0;
};

// seam: foreign minister -- built and started with the king; it makes no
// alliance, war or peace until its own code exists.
class CAIForeignMinister : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Foreign Minister"; }
};
