// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game.
#pragma once

#include "ai/Plan.h"
// The financial and expansion ministers.
#include "ai/ExpansionMinister.h"
#include "ai/FinancialMinister.h"

class CGXCountry;
class CGXLandArea;
class CGXSeaArea;
class CProvince;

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
