// The king's purchase of one manufactory of a kind in a province: it asks
// for the price, waits until the whole sum has arrived, and builds when the
// country still may, else gives up; any war of its own country ends it.
// Either way the king hears of it, and chooses the next manufactory.
#pragma once

#include "ai/Plan.h"
#include "nations/Country.h"

class CAIBuildManufactoryPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;

    int Create(CAIAgent& parent, int province, CGXProductionFacility facility);
    using CAIPlan::Create;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_MANUFACTORY; }

    void Start() override;
    void Finish() override;
    void Cancel() override;
    void Cleanup() override;
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override { m_fMoney -= amount; }
    // With the whole price held: builds when allowed, else gives up.
    void CheckForExecute();

    int GetProvinceID() const { return m_nProvince; }
    CGXProductionFacility GetFacility() const { return m_facility; }
    float GetCost() const { return m_fCost; }

private:
    bool HasEnded() const { return IsFinished() || IsCanceled(); }

    CGXProductionFacility m_facility = 0;
    int32_t m_nProvince = 0;
    float m_fMoney = 0.0f;
    float m_fCost = 0.0f;
    bool m_bSubscribed = false;
};
