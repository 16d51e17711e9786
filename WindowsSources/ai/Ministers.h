// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game.
#pragma once

#include "ai/Plan.h"
#include "ai/ForeignMinister.h"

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

// seam: architect -- built and started with the king; told of the wars and
// peaces of its country, it builds nothing until its own code exists.
class CAIArchitect : public CAIMinister {
public:
    using CAIMinister::CAIMinister;
    const char* GetName() const override { return "Architect"; }
    void NotifyWar(CGXCountry&, CGXCountry&) override { ++m_nWarsHeard; }
    void NotifyPeace(CGXCountry&, CGXCountry&) override { ++m_nPeacesHeard; }
    int GetWarsHeard() const { return m_nWarsHeard; }
    int GetPeacesHeard() const { return m_nPeacesHeard; }

private:
    int m_nWarsHeard = 0;
    int m_nPeacesHeard = 0;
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
