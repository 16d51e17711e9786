// The city or colony of a province: its population and the size levels
// derived from it, its capital mark, fortress, port, manufactory, the five
// improvements, the values of a siege in progress and its map pictures.
#pragma once

#include <cstdint>

#include "session/Date.h"
#include "world/Fortress.h"
#include "world/Settlement.h"

class CGXCombat;
class CGXStatusBar;
struct DynamicID;

using CGXProductionFacility = int32_t;  // 0 none, 1 luxury, 2 weapons, 3 naval equipment, 4 refinery, 5 goods
using GXCityImprovement = int32_t;      // 0 shipyard, 1 barrack, 2 bailiff, 3 city rights, 4 courthouse

enum : int32_t { kCityImprovements = 5, kFacilityKinds = 5 };

class CGXCity : public CGXSettlement {
public:
    // The size tables.
    static constexpr float kCityTable[6] = {5000, 10000, 20000, 40000, 80000, 200000};
    static constexpr float kColonyTable[11] = {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
    static constexpr float kColonialTable[4] = {1000, 2000, 4000, 5000};
    static constexpr float kMaxPopulation = 999999.0f;

    CGXCity();
    ~CGXCity() override;

    CLScript* GetScript() override;
    bool isCity() const override;
    bool isColony() const override;
    float GetProductionLevel() const override { return productionLevel; }
    int ParseFields(CGXParser& parser) override;
    int Update(CGXEvent* event) override;
    // The event types this class's own Update acts on (the animation tick
    // and the city's own event); it answers every other one with 0 and
    // changes nothing, so a country's pass over its plain cities skips them.
    static bool ActsOn(uint32_t type) { return type == kTickAnimations || type == kCityEvent; }
    // The animation tick, and the city event of a historical event's command
    // (it has no name of its own).
    static constexpr uint32_t kTickAnimations = 25, kCityEvent = 222;
    // The live cities of a kind made from this one. Every city the game
    // makes is plain, so while this is 0 a country's pass skips its cities
    // on every event ActsOn leaves out without looking at each.
    static int OtherKinds() { return s_otherKinds; }
    virtual bool isColonialCity() const;
    virtual void SetInProvince(int province);

    void SetPopulation(float p);
    float GetPopulation() const { return population; }
    void UpdateLevel();
    int GetPIWLevel() const;
    void SetCapital();
    void SetNotCapital()
    {
        if (capital == 1)
            capital = 0;
    }
    void StartBuildFacility(CGXProductionFacility kind) { facilityUnderConstruction = kind; }
    void FinishBuildFacility();
    void DestroyProductionFacility() { facility = facilityUnderConstruction = 0; }
    bool CanBuildProductionFacility() const { return facility == 0 && facilityUnderConstruction == 0; }
    void SetManufacturySprite();
    void CombatStarted(const DynamicID& combat);
    void CombatEnded(const DynamicID&) { siegeCombat = nullptr; }
    bool UnderSiege() const;
    void ResetSiege();
    void SetCitySprite();
    void SetDrawData();
    bool HasImprovement(GXCityImprovement i) const { return i >= 0 && i < kCityImprovements && improvements[i]; }

    // Siege values kept between the siege combat's operations.
    int GetBreaches() const { return breaches; }
    int GetG() const { return G; }
    int GetLa() const { return La; }
    int GetP() const { return P; }
    int GetLd() const { return Ld; }
    int GetF() const { return F; }
    int GetT() const { return T; }
    float GetD() const { return D; }
    void SetBreaches(int v) { breaches = v; }
    void SetG(int v) { G = v; }
    void SetLa(int v) { La = v; }
    void SetP(int v) { P = v; }
    void SetLd(int v) { Ld = v; }
    void SetF(int v) { F = v; }
    void SetT(int v) { T = v; }
    void SetD(float v) { D = v; }

    CGXProductionFacility facility = 0;
    CGXProductionFacility facilityUnderConstruction = 0;
    CDate facilityDate;
    int32_t capital = 0;
    CGXCombat* siegeCombat = nullptr;  // not owned
    CGXPort* port = nullptr;           // owned
    CGXFortress fortress;
    // Shown only while the city is under siege, yet it animates all the
    // time: the map's ticks are counted once and the fire takes the ones it
    // missed when it is drawn or changed (FirePicture), as the province's
    // looting sprite does. The ticks its country's list hands the city
    // (Update) it takes at once.
    CUnitSprite* firePicture;
    uint64_t fireTicksTaken = 0;
    // firePicture with every map tick counted since it last took them.
    CUnitSprite& FirePicture();
    CUnitSprite* manufactoryPicture;
    CUnitSprite* stabilityPicture;
    CUnitSprite* barrackPicture;
    CUnitSprite* siegeTowerPicture;
    CGXStatusBar* siegeBar;
    GXCityImprovement improvementUnderConstruction = 0;
    CDate improvementDate;
    int32_t improvements[kCityImprovements] = {};
    int32_t cityLevel = 0;
    int32_t colonyLevel = 1;
    int32_t colonialLevel = 0;
    float productionLevel = 0.0f;
    float population = 0.0f;
    int32_t breaches = 0, G = 0, La = 0, P = 0, Ld = 0, F = 0, T = 0;
    float D = 0.0f;

protected:
    // The only constructor a kind made from the city may use: such a city
    // may act on any event, and the count above makes the passes offer it.
    struct OtherKind {};
    explicit CGXCity(OtherKind);

private:
    void ScheduleForOwner(CGXEvent* event, const CDate& date);

    bool m_otherKind = false;
    static inline int s_otherKinds = 0;
};
