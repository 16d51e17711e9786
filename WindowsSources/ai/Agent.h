// A node of a computer country's agent tree: the king at the root, the
// ministers, generals and admirals under it, and the plans under those.
// An agent commands units (its army and fleet lists name them, and each
// unit's agent link names the agent), may hold provinces as barracks and
// ports, holds resources, gives orders, and ends by its kill event, so code
// that kills an agent may use it until it returns. Host only.
#pragma once

#include <cstdint>

#include "ai/Subscriber.h"
#include "foundation/List.h"
#include "military/UnitList.h"
#include "world/Notices.h"

class CGXAI;
class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CGXLeader;
class CGXPath;
class CProvince;
class CAIKing;
class CAIPlan;
class CAIMinister;

class CAIAgent : public CAISubscriber, public CGXUnitAgent {
public:
    explicit CAIAgent(CGXAI& country);
    // Deletes the remaining sub-agents, and leaves no unit, province or
    // router entry naming this agent.
    ~CAIAgent() override;

    // --- the subscriber's part -------------------------------------------
    int Create() override;
    using CIdentity::Create;
    int Update(CGXEvent* event) override;
    bool WantTicks() override { return m_bActive; }
    CAIAgent* AsComputerAgent() final { return this; }

    // --- tree and life -----------------------------------------------------
    virtual int Create(CAIAgent& parent);
    virtual void Cleanup();
    virtual void Kill();
    virtual void Shutdown() { Cancel(); }
    virtual void Start() { m_bActive = true; }
    virtual void Finish();
    virtual void Cancel();
    virtual int ChargeUnit(CGXUnit& unit, CProvince& target, int skip);
    virtual CGXLandUnit& TrySplitArmy(CGXLandUnit& army) { return army; }
    virtual CGXNavalUnit& TrySplitFleet(CGXNavalUnit& fleet) { return fleet; }
    virtual CGXUnit& TrySplitUnit(CGXUnit& unit) { return unit; }
    virtual CAIKing& GetKing() = 0;
    virtual bool IsKing() const { return false; }
    virtual bool IsPlan() const { return false; }
    virtual CAIPlan* GetPlan() { return nullptr; }
    virtual const char* GetName() const { return "Agent"; }
    virtual CAIMinister* GetMinister() { return nullptr; }
    virtual bool IsMinister() const { return false; }
    virtual void AddAgent(CAIAgent& agent);
    virtual void RemoveAgent(CAIAgent& agent);
    virtual void ProposePlan(CAIPlan*) {}
    virtual void DestroySubAgent(CAIAgent& agent);
    virtual bool CheckForRetreat() { return false; }
    virtual void NotifyAgentFinished(CAIAgent& agent) { DestroySubAgent(agent); }
    virtual void NotifyAgentCanceled(CAIAgent& agent) { DestroySubAgent(agent); }
    virtual void NotifyDiplomatSent(int) {}
    virtual void NotifyDiplomatNotSent(int) {}
    virtual void NotifyColonistSent(int) {}
    virtual void NotifyColonistNotSent(int) {}
    virtual void NotifyTraderSent(int) {}
    virtual void NotifyTraderNotSent(int) {}
    virtual void NotifyMerchantSent(int) {}
    virtual void NotifyMerchantNotSent(int) {}
    virtual void NotifyManufacturyStarted(int) {}
    virtual void NotifyManufacturyCancelled(int) {}
    virtual void NotifyPlanValueChanged(CAIPlan&) {}

    // --- resources held ----------------------------------------------------
    virtual float GetMoney() { return 0.0f; }
    virtual void AddMoney(float) {}
    virtual void RemoveMoney(float) {}
    virtual float GetManPower() { return 0.0f; }
    virtual void AddManPower(float) {}
    virtual void RemoveManPower(float) {}
    virtual float GetColonists() { return 0.0f; }
    virtual void AddColonists(float) {}
    virtual void RemoveColonists(float) {}
    virtual float GetDiplomats() { return 0.0f; }
    virtual void AddDiplomats(float) {}
    virtual void RemoveDiplomats(float) {}
    virtual float GetMerchants() { return 0.0f; }
    virtual void AddMerchants(float) {}
    virtual void RemoveMerchants(float) {}

    // --- rejected units ----------------------------------------------------
    virtual void RejectUnit(CGXUnit& unit);
    virtual void ClearRejectionList();
    virtual bool HasRejectedUnit(CGXUnit& unit);
    virtual void RemoveRejection(CGXUnit& unit);
    virtual void AddRejection(CGXUnit& unit);

    // --- units and facilities --------------------------------------------
    virtual bool AcceptArmyOverflow() { return false; }
    virtual CGXArmyList* GetArmyList() { return nullptr; }
    virtual bool AssignArmy(CGXLandUnit&) { return false; }
    virtual void DetachArmy(CGXLandUnit&) {}
    virtual bool AcceptFleets() { return false; }
    virtual CGXFleetList* GetFleetList() { return nullptr; }
    virtual bool AssignFleet(CGXNavalUnit&) { return false; }
    virtual void DetachFleet(CGXNavalUnit&) {}
    virtual CList<CProvince*>* GetBarrackList() { return nullptr; }
    virtual void AddBarrack(CProvince&) {}
    virtual bool RemoveBarrack(CProvince&) { return false; }
    virtual CList<CProvince*>* GetPortList() { return nullptr; }
    virtual void AddPortA(CProvince&) {}
    virtual bool RemovePort(CProvince&) { return false; }

    // --- non-virtual ---------------------------------------------------------
    void ChangeOwner(CAIAgent& newParent);
    CGXCountryID GetCountryID() const;
    // minimum and random shortened by the AI aggressiveness option, each at
    // least 1; then base + a draw below the spread (game generator).
    int GetTickTime(int minimum, int random);

    void AcceptUnit(CGXUnit& unit);
    void BounceUnit(CGXUnit&) {}
    bool GiveUnit(CAIAgent& to, CGXUnit& unit);
    bool GiveUnits(CAIAgent& to, CGXUnitList& list);
    bool MergeUnit(CGXUnit& unit);
    bool MergeUnit(CGXUnit& unit, CGXUnitList* list);
    bool MergeArmy(CGXLandUnit& army);
    bool MergeFleet(CGXNavalUnit& fleet);
    void StopUnit(CGXUnit& unit);
    void StopUnits(CGXUnitList& list);
    void StopArmy(CGXLandUnit& army);
    void StopFleet(CGXNavalUnit& fleet);

    // 0 orders given, 1 already there (or nothing left after `skip`: the
    // unit is stopped), 2 no route, 3 the unit cannot move now.
    int MoveUnit(CGXUnit& unit, CProvince& target, CGXPath& path, int skip);
    int MoveUnit(CGXUnit& unit, CProvince& target, int skip);
    int MoveArmy(CGXLandUnit& army, CProvince& target, int skip);
    int MoveFleet(CGXNavalUnit& fleet, CProvince& target, int skip);
    void MoveUnits(CGXUnitList& list, CProvince& target, int skip);
    bool AcceptAndMove(CGXUnit& unit, CProvince& target, CGXPath& path, int skip);
    bool AcceptAndMove(CGXUnit& unit, CProvince& target, int skip);
    bool AcceptAndMove(CGXLandUnit& army, CProvince& target, int skip);
    bool AcceptAndMove(CGXNavalUnit& fleet, CProvince& target, int skip);
    // An army that cannot walk there goes by sea: a transport plan under
    // this agent carries it. Transport answers 0 started, 1 already there,
    // 2 impossible, 3 the army cannot move now; AcceptAndTransport whether
    // the army was taken or a transport started.
    int Transport(CGXLandUnit& army, CProvince& target);
    bool AcceptAndTransport(CGXLandUnit& army, CProvince& target);

    void AssignBarrack(CProvince& province);
    void GiveBarrack(CAIAgent& to, CProvince& province);
    void GiveBarracks(CAIAgent& to, CList<CProvince*>& provinces);
    void AssignPort(CProvince& province);
    void GivePort(CAIAgent& to, CProvince& province);
    void GivePorts(CAIAgent& to, CList<CProvince*>& provinces);

    void GiveMoney(CAIAgent& to, float amount);
    void GiveManPower(CAIAgent& to, float amount);
    void GiveColonists(CAIAgent& to, float amount);
    void GiveDiplomats(CAIAgent& to, float amount);
    void GiveMerchants(CAIAgent& to, float amount);

    // --- judgements ---------------------------------------------------------
    // The fire and shock of our enemies' units in the province, and their
    // highest-ranking leader (none without enemies).
    CGXLeader* GetEnemyPower(CProvince& province, float& fire, float& shock);
    // The same summed over the neighbours of the province's own kind (land
    // or sea); the leader is the highest-ranking of them all, the first
    // found of equals.
    CGXLeader* GetEnemyAdjacentPower(CProvince& province, float& fire, float& shock);
    // What taking an enemy province is worth to us.
    float GetEnemyProvinceValue(CProvince& province);
    // What holding or defending a province is worth to us.
    float GetFriendlyProvinceValue(CProvince& province);
    // Whether the province is the base of the king's general of its land
    // area (of the admiral of its sea area, for a port or a sea province).
    bool IsArmyBase(CProvince& province);
    bool IsFleetBase(CProvince& province);

    // A unit that goes is forgotten by every agent that names it.
    static void ForgetUnit(CGXUnit& unit);
    // Deletes every agent of the country at once, those waiting for their
    // kill event included: the tree goes with its country.
    static void DeleteAllOf(CGXAI& country);
    // The agents' identities count from 1 again, once no agent is left (a
    // game's end): every game numbers its agents alike.
    static void ResetIdentities();
    // The agents that exist now, and whether one of them is this one.
    static int CountLive();
    static bool IsLive(const CAIAgent* agent);
    // How many agents have been deleted since the program began.
    static int CountDeleted() { return s_nDeleted; }

    CGXAI& GetCountry() const { return *m_pCountry; }
    CAIAgent* GetParent() const { return m_pParent; }
    bool IsActive() const { return m_bActive; }
    bool IsCanceled() const { return m_bCanceled; }
    bool IsFinished() const { return m_bFinished; }
    CList<CAIAgent*>& GetSubAgents() { return m_subAgents; }
    CGXUnitList& GetRejectionList() { return m_rejectionList; }

protected:
    void SetParent(CAIAgent* parent) { m_pParent = parent; }
    // Deletes every sub-agent (and so its subtree).
    void DeleteSubAgents();
    // Posts the destinations of the path for the unit (the first replacing
    // its orders), processed at once here.
    void PostDestinations(CGXUnit& unit, CGXPath& path);
    bool CanMoveNow(CGXUnit& unit) const;

    CGXAI* m_pCountry;
    bool m_bActive = false;
    bool m_bCanceled = false;
    bool m_bFinished = false;
    // Set once a province names this agent as its holder (CProvince::SetAIAgent).
    bool m_bHeldProvince = false;
    CAIAgent* m_pParent = nullptr;
    CList<CAIAgent*> m_subAgents;
    CGXUnitList m_rejectionList;

private:
    // Every agent that exists, newest first.
    static CAIAgent* s_pFirstLive;
    static inline int32_t s_nDeleted = 0;
    CAIAgent* m_pPrevLive = nullptr;
    CAIAgent* m_pNextLive = nullptr;
};

// Every agent below the king: it belongs to a king.
class CAIPeon : public CAIAgent {
public:
    explicit CAIPeon(CAIKing& king);
    CAIKing& GetKing() override { return *m_pKing; }
    int Create(CAIAgent& parent) override { return CAIAgent::Create(parent); }
    using CAIAgent::Create;

protected:
    CAIKing* m_pKing;
};

// The agent a unit or province names: the rules keep it by the name they own,
// and every one of them is an agent of this tree.
inline CAIAgent* AgentOf(CGXUnitAgent* agent) { return static_cast<CAIAgent*>(agent); }
