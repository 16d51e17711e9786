// A fleet: a unit whose ships are warships, galleys and transports, and which
// carries armies. Entering a port raises the ships to whole ones for good.
// Its figures (costs, upkeep, losses, attrition) have the shape of an army's
// but the kinds, divisors and factors of ships, and where it stands (a port,
// a sea zone) follows other rules: what both share lives in CGXUnit.
#pragma once

#include "military/Unit.h"

class CGXLandUnit;
class CGXSelectedUnitList;

class CGXNavalUnit : public CGXUnit {
public:
    explicit CGXNavalUnit(CGXCountry* owner);
    ~CGXNavalUnit() override;

    int Update(CGXEvent* event) override;
    CGXNavalUnit* GetFleet() override { return this; }
    using CGXUnit::GetFleet;
    bool isNaval() const override { return true; }
    int GetTroopPoints() const override { return 5000 * GetTotalSize(); }
    int GetUnitSize() const override;
    int GetTotalSize() const override;
    float GetInternalUnitSize() const override { return warships + galleys; }
    float GetInternalTotalSize() const override { return warships + galleys + transports; }
    CGXCountry* SetCountry(CGXCountry* country) override;
    virtual bool isRemainOnBoard() const { return m_bRemainOnBoard != 0; }

    float GetWarships() const { return warships; }
    float GetGalleys() const { return galleys; }
    float GetTransports() const { return transports; }
    void SetShips(float war, float gal, float trans);
    void SetWarships(float v) { warships = v; }
    void SetGalleys(float v) { galleys = v; }
    void SetTransports(float v) { transports = v; }

    // Armies on board, in boarding order.
    CGXUnitList* GetUnitsOnBoardList() const { return m_pOnBoard; }
    bool LoadArmy(CGXLandUnit& army);
    void UnloadArmy(CGXLandUnit& army);
    bool HasTroopsOn() const;
    int GetUnitsOnBoard() const;
    int GetInfantryOnBoard() const;
    int GetCavalryOnBoard() const;
    int GetArtilleryOnBoard() const;
    int GetTPC() const;
    int GetUsedTPC() const;
    int GetFreeTPC() const { return GetTPC() - GetUsedTPC(); }
    bool CanLoad(CGXLandUnit* army);
    bool CanLoad(CGXSelectedUnitList* selection);
    bool CanUnload(CProvince& province);
    bool CanUnload();

    // Time at sea.
    bool IsMonthsAtSeaInitialized() const { return m_lastPort.year != 0 || m_lastPort.month != 0 || m_lastPort.day != 0; }
    void SetLastPort(const CDate& date) { m_lastPort = date; }
    const CDate& GetLastPort() const { return m_lastPort; }
    int GetMonthsAtSea() const;

    bool IsBlockading() const;
    CGXUnitList* GetProvinceUnitList() override;
    void SetInProvince(int province) override;
    void CancelAllMovement() override;

    float GetFireValue() override;
    float GetShockValue() override;
    float GetPower() override;
    static float GetPower(CGXCountry& country, int warships, int galleys, int transports);
    bool AdjustMorale() override;
    float GetMovementAllotment() const override;
    int GetBuildCost() const override;
    float GetMaintenanceCost() override;
    TroopCounts GetTroopCounts() const override;

    float GetAttritionValue(CProvince& province) override;
    float GetAttritionValue() override;
    float GetAttritionLosses() override;
    const char* GetAttritionIRO() override;
    const char* GetAttritionDRO() override;

    bool CanRetreatTo(int province, CRandomGenerator& rand) override;
    int GetRetreatProvinceID() override;
    bool DiscoveryCheck(int province, CRandomGenerator& rand) override;
    void DistributeTroops(int n) override;

    float ApplyLossesOrdered(float amount, GXLossesType type) override;
    float ApplyLossesEven(float amount, GXLossesType type) override;

    void RefreshStatusBar() override;
    void SetTechSpriteLevel() override;
    void SetCorrectSprite() override;
    CLScript* GetScript() override;

protected:
    void ParseKindField(CGXParser& parser) override;

public:

    // The flag sprite's zoom shift: 1 while the fleet lies in port.
    int GetFlagZoomShift() const;

private:
    bool HasOwnCoast(const CProvince& province) const;
    void LandArmiesIn(int province);
    float SubtractPools(float amount, bool ordered);

    float warships = 0.0f;
    float galleys = 0.0f;
    float transports = 0.0f;
    CGXUnitList* m_pOnBoard;  // owned list; the armies are the owner's
    CDate m_lastPort;
    int32_t m_bRemainOnBoard = 1;
};
