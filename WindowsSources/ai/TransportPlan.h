// Carries one army over the sea: marches it to the coast, asks the king for
// a fleet with room for it, brings the fleet to the loading point, embarks,
// sails to the landing point, lands and marches on to the destination. Any
// agent that needs an army where it cannot walk starts one under itself
// (CAIAgent::Transport, AcceptAndTransport); a finished transport hands the
// army to that agent, a cancelled one to the king. Host only.
#pragma once

#include "ai/MilitaryPlan.h"
#include "military/Path.h"
#include "military/UnitList.h"

class CGXLandUnit;
class CGXNavalUnit;
class CProvince;

class CAITransportPlan : public CAIMilitaryPlan {
public:
    explicit CAITransportPlan(CAIKing& king);
    ~CAITransportPlan() override;

    // Priority 1.0 when the country's fleets can carry the army and a
    // transport path leads from it to the destination, else -1.
    virtual void Evaluate(CGXLandUnit& army, CProvince& destination);
    using CAIMilitaryPlan::Evaluate;
    virtual void Start(CGXLandUnit& army);
    using CAIMilitaryPlan::Start;
    virtual CGXPath& GetPath() { return m_path; }

    void NotifyTick(int flag) override;
    void NotifyArmyMoved(CGXLandUnit& army) override;
    void NotifyFleetMoved(CGXNavalUnit& fleet) override;
    void NotifyArmyStopped(CGXLandUnit& army) override;
    void NotifyFleetStopped(CGXNavalUnit& fleet) override;
    void Finish() override;
    void Cancel() override;
    CGXArmyList* GetArmyList() override { return &m_armies; }
    bool AssignArmy(CGXLandUnit& army) override;
    void DetachArmy(CGXLandUnit& army) override;
    CGXFleetList* GetFleetList() override { return &m_fleets; }
    bool AssignFleet(CGXNavalUnit& fleet) override;
    void DetachFleet(CGXNavalUnit& fleet) override;
    CAIPlanType GetPlanType() const override { return AI_PLAN_TRANSPORT; }

    // The number of provinces on the path.
    int GetMoves() const;
    void TryLoad();
    void StartUnload();
    void TryUnload();

    CProvince* GetLoadPoint() const { return m_pLoadPoint; }
    bool IsLoading() const { return m_nLoading != 0; }

    // Capacity: 2 per transport, 1 per galley, 1 per warship. An army needs
    // one per begun 1000 infantry, one per begun 1000 cavalry and one per
    // begun 10 guns.
    static int TransportNeed(int infantry, int cavalry, int artillery);
    static int ArmyNeed(CGXLandUnit& army);
    static int FleetCapacity(int warships, int galleys, int transports);

private:
    // Orders the unit to the province (type-52 events processed here; the
    // first replaces its orders).
    void OrderTo(CGXUnit& unit, CProvince& province, bool replace);
    // What all the country's fleets can carry.
    int CountryCapacity();

    CGXArmyList m_armies;
    CGXFleetList m_fleets;
    CGXTransportPath m_path;
    CProvince* m_pLoadPoint = nullptr;  // not owned
    int32_t m_nLoading = 1;
};
