// The classes of the four special countries.
#pragma once

#include "world/WorldStandIns.h"
#include "world/MinorCountries.h"

// What the four share: a change of control of a province is consumed (3)
// after the country's own handling.
class CGXMinorCountry : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int handleProvinceChangeControl(CGXProvEvent* event) override;
};

class CGXNatives : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int handleTimerMonth(CGXTimerEvent* event) override;
    int handleGameStarted(CGXGenericEvent* event) override;
    int handleProvinceChangeControl(CGXProvEvent* event) override;
};

class CGXRebels : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int handleTimerMonth(CGXTimerEvent* event) override;
    int handleProvinceChangeControl(CGXProvEvent* event) override;
    void MergeAllRebels() override;
    // Land level: one below the least advanced Christian or Muslim country.
    void TechnologyStep();
    // The province a lone rebel army in this province marches on.
    int ChooseTarget(const CProvince& province) const;
};

class CGXPirates : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int Init() override;
    int handleTimerTickLoop(CGXGenericEvent* event) override;
    int handleTimerMonth(CGXTimerEvent* event) override;
    void TechnologyStep();
    static int GetMinimumFleet();
    static int SpawnChance(int year);
    int GetGoodPiracy(const CProvince& sea) const;
    int GetNewLocation();
    void GenerateNewPirate();
    void MoveAllFleets();

    CDate nextGeneration;
    int32_t lastLocation = 0;
};

class CGXMercenaries : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int handleTimerMonth(CGXTimerEvent* event) override;
    static int Limit(int year, int wars);
    CGXUnit* GetNextAvailableArmy() const;
    static float GetRaiseCost(const CGXUnit* unit, CGXCountry* buyer);
    void RecruitArmy(CGXCountryID country, int province);
};
