// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game.
#pragma once

#include "ai/Architect.h"
#include "ai/Plan.h"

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

// seam: generals and admirals -- the king's list types; no general, admiral
// or invasion general is made until their own code exists.
class CAIGeneral : public CAIMinister {
public:
    CAIGeneral(CAIKing& king, CGXLandArea& area) : CAIMinister(king), m_pArea(&area) {}
    CAIGeneral* GetGeneral() override { return this; }
    bool IsGeneral() const override { return true; }
    const char* GetName() const override { return "General"; }
    CGXLandArea* GetArea() const { return m_pArea; }

private:
    CGXLandArea* m_pArea;
};

class CAIAdmiral : public CAIMinister {
public:
    CAIAdmiral(CAIKing& king, CGXSeaArea& area) : CAIMinister(king), m_pArea(&area) {}
    CAIAdmiral* GetAdmiral() override { return this; }
    bool IsAdmiral() const override { return true; }
    const char* GetName() const override { return "Admiral"; }
    CGXSeaArea* GetArea() const { return m_pArea; }

private:
    CGXSeaArea* m_pArea;
};
