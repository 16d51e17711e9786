// The classes of the four special countries.
#pragma once

#include "session/WorldStandIns.h"
#include "world/MinorCountries.h"

// Handlers shared by the four: the country's event dispatch hands them the
// month (22), the tick loop (24), the game start (80) and the control change
// of a province (147) before the country's ordinary handling.
class CGXMinorCountry : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    int Update(CGXEvent* event) override;
    virtual int handleTimerMonth(CGXEvent* event) { return CGXCountry::Update(event); }
    virtual int handleTimerTickLoop(CGXEvent* event) { return CGXCountry::Update(event); }
    virtual int handleGameStarted(CGXEvent* event) { return CGXCountry::Update(event); }
    virtual int handleProvinceChangeControl(CGXEvent* event);
};

class CGXNatives : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int handleTimerMonth(CGXEvent* event) override;
    int handleGameStarted(CGXEvent* event) override;
    int handleProvinceChangeControl(CGXEvent* event) override;
};

class CGXRebels : public CGXMinorCountry {
public:
    using CGXMinorCountry::CGXMinorCountry;
    int handleTimerMonth(CGXEvent* event) override;
    int handleProvinceChangeControl(CGXEvent* event) override;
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
    int handleTimerTickLoop(CGXEvent* event) override;
    int handleTimerMonth(CGXEvent* event) override;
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
    int handleTimerMonth(CGXEvent* event) override;
    static int Limit(int year, int wars);
    CGXUnit* GetNextAvailableArmy() const;
    static float GetRaiseCost(const CGXUnit* unit, CGXCountry* buyer);
    void RecruitArmy(CGXCountryID country, int province);
};
