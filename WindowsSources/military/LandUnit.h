// An army: a unit whose troops are infantry, cavalry and artillery (one gun
// counts as 100 men). Troop values become fractional through losses; every
// count rounds each value up to a whole number first.
#pragma once

#include "military/Unit.h"

class CGXNavalUnit;

class CGXLandUnit : public CGXUnit {
public:
    explicit CGXLandUnit(CGXCountry* owner);
    ~CGXLandUnit() override;

    CGXLandUnit* GetArmy() override { return this; }
    using CGXUnit::GetArmy;
    bool isLand() const override { return true; }
    int GetTroopPoints() const override { return GetUnitSize(); }
    int GetUnitSize() const override;
    int GetTotalSize() const override { return GetUnitSize(); }
    float GetInternalUnitSize() const override { return infantry + cavalry + 100.0f * artillery; }
    float GetInternalTotalSize() const override { return GetInternalUnitSize(); }
    CGXCountry* SetCountry(CGXCountry* country) override;

    // The troops. The creating code fills them; losses and transfers change
    // them afterwards.
    float GetInfantry() const { return infantry; }
    float GetCavalry() const { return cavalry; }
    float GetArtillery() const { return artillery; }
    void SetTroops(float inf, float cav, float art);
    void SetInfantry(float v) { infantry = v; }
    void SetCavalry(float v) { cavalry = v; }
    void SetArtillery(float v) { artillery = v; }
    // The transport points the army needs aboard a fleet.
    int GetWeight() const;
    static int Weight(int infantry, int cavalry, int artillery);

    // Place and boarding.
    CGXNavalUnit* GetCarryingFleet() const override { return m_pFleet; }
    void SetCarryingFleet(CGXNavalUnit* fleet) { m_pFleet = fleet; }
    bool IsOnBoard() const { return m_pFleet != nullptr; }
    CGXUnitList* GetProvinceUnitList() override;
    using CGXUnit::SetInProvince;
    void SetInProvince(int province, CGXNavalUnit* fleet);
    bool CanLoadTo(CProvince& sea);

    // Combat values.
    float GetFireValue() override;
    float GetShockValue() override;
    float GetFireValueNoCav();
    float GetShockValueNoCav();
    float GetPower() override;
    float GetPower(float a, float b);
    static float GetPower(CGXCountry& country, int infantry, int cavalry, int artillery);
    // The same with the country's land morale already asked.
    static float GetPower(CGXCountry& country, int infantry, int cavalry, int artillery, float landMorale);
    float GetNativeModifier() const;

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
    bool CanLoot() const;
    void Loot();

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

private:
    // The country whose troop values and morale the army uses: the rebels
    // fight with those of the country their province gives them.
    CGXCountry* ValueCountry() const;
    float SubtractPools(float amount, GXLossesType type, bool ordered);

    float artillery = 0.0f;
    float cavalry = 0.0f;
    float infantry = 0.0f;
    CGXNavalUnit* m_pFleet = nullptr;
};
