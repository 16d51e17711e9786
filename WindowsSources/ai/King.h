// The root of a computer country's agent tree and the only agent that holds
// the country's free resources. Plans ask it through requests, one per kind;
// it serves each kind a day later, strictly by the requesting plans' root
// priorities, taking from lower-priority plans what its own pools cannot
// cover. Started once the game runs, it builds its ministers and one
// ambassador per country, then wakes every 2 to 39 game days: it splits the
// budget, looks after builds and home affairs, serves what waits and now
// and then reconsiders its strategic mode. Host only.
#pragma once

#include <cstddef>
#include <vector>

#include "ai/Agent.h"
#include "ai/AITypes.h"
#include "ai/Requests.h"
#include "military/Leader.h"
#include "session/Date.h"

class CGXLandArea;
class CGXSeaArea;
class CGXCountryList;
class CAIBuildArmyPlan;
class CAIBuildFleetPlan;
class CAIAmbassador;
class CAIArchitect;
class CAIExpansionMinister;
class CAIForeignMinister;
class CAIGeneral;
class CAIAdmiral;

// The king's strategic mode, which ministers and plans read.
enum AIKingMode : int32_t {
    AI_KING_DOMINANCE = 0,  // expand by war
    AI_KING_BUILDUP = 1,    // build up the economy and the army
    AI_KING_COLONISE = 2,   // colonise
};

class CAIKing : public CAIAgent {
public:
    static constexpr int kAmbassadors = 340;

    explicit CAIKing(CGXAI& country);
    ~CAIKing() override;

    int Update(CGXEvent* event) override;

    CAIKing& GetKing() override { return *this; }
    bool IsKing() const override { return true; }
    const char* GetName() const override { return "King"; }

    // --- life, tick and mode -----------------------------------------------
    // Builds the tree: mode, units, provinces, pools, then active, the
    // ministers, the ambassadors, the first manufactory, generals and
    // admirals of the land areas, the subscriptions, the first tick.
    void Start() override;
    void Cleanup() override;
    // Runs the routines once started; reschedules in every case.
    void NotifyTick(int value) override;
    // The king reschedules its tick even before it has started.
    bool WantTicks() override { return true; }
    // Days to the next tick: 20 to 39, halved for a major power, quartered
    // at war, at least 2.
    int GetDistributionDelay();
    // Chooses the mode by the weights, one draw among their sum.
    void DetermineMode();
    // The three weights of the mode (never negative); drops the country's
    // own id from its "combat" preference list on the way.
    struct ModeWeights {
        int dominance = 0, colonise = 0, buildup = 0;
    };
    ModeWeights WeighModes();
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    void NotifyAgentFinished(CAIAgent& agent) override;
    void NotifyAgentCanceled(CAIAgent& agent) override;
    // Posts the add-owner-area event (361) to this king: the land areas'
    // shares are looked at again once it is handled.
    void TickLandAreaAdded();

    AIKingMode GetMode() const { return m_mode; }
    // The mode as given, without the weights (tests).
    void SetMode(AIKingMode mode) { m_mode = mode; }
    const CDate& GetModeDate() const { return m_modeDate; }
    void SetModeDate(const CDate& date) { m_modeDate = date; }
    int32_t GetWarTarget() const { return m_nWarTarget; }
    void SetWarTarget(int32_t country) { m_nWarTarget = country; }
    // The ambassador looking at the country of the slot; null outside the
    // real country slots and before Start.
    CAIAmbassador* GetAmbassador(int slot) const
    {
        return slot >= 0 && slot < kAmbassadors ? m_apAmbassadors[slot] : nullptr;
    }
    CAIArchitect* GetArchitect() const { return m_pArchitect; }
    CAIExpansionMinister* GetExpansionMinister() const { return m_pExpansionMinister; }
    CAIForeignMinister* GetForeignMinister() const { return m_pForeignMinister; }
    CList<CAIGeneral*>& GetGenerals() { return m_generals; }
    CList<CAIAdmiral*>& GetAdmirals() { return m_admirals; }

    // --- generals and admirals ---------------------------------------------
    // The general of a land area, the admiral of a sea area (none when one
    // exists already), and the invasion general of an enemy land area.
    virtual void AddGeneral(CGXLandArea& area);
    virtual void AddAdmiral(CGXSeaArea& area);
    virtual void AddInvasionGeneral(CGXLandArea& area);
    // Whether one of the king's generals looks after the area.
    bool HasGeneralFor(CGXLandArea& area);
    // The first general (admiral) of the area, or none.
    CAIGeneral* GetGeneral(CGXLandArea& area);
    CAIAdmiral* GetAdmiral(CGXSeaArea& area);
    // Cancels the first general (admiral) of the area; false without one.
    bool RemoveGeneral(CGXLandArea& area);
    bool RemoveAdmiral(CGXSeaArea& area);
    // At peace: the garrison budget (a quarter) shared among the generals'
    // defence plans by their priorities.
    virtual void HandleLandAreaAdded();
    // Offers one unit to the nearest general (admiral); its answer, or
    // false when none was asked.
    bool GiveToClosestGeneral(CGXLandUnit& army);
    bool GiveToClosestAdmiral(CGXNavalUnit& fleet);
    // Offers every army (fleet) the king holds.
    void HandleArmyOverflow();
    void HandleFleetOverflow();
    // A unit of the king's that ends a move or a combat is merged and the
    // unit requests are served again.
    void NotifyArmyMoved(CGXLandUnit& army) override { NotifyArmyFinishedCombat(army); }
    void NotifyFleetMoved(CGXNavalUnit& fleet) override { NotifyFleetFinishedCombat(fleet); }
    void NotifyArmyFinishedCombat(CGXLandUnit& army) override;
    void NotifyFleetFinishedCombat(CGXNavalUnit& fleet) override;
    // The province list follows the owners; a gained province may serve.
    void NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& province) override;
    // The end of a blockade frees the port for waiting port requests.
    void NotifyBlockade(CProvince& province, bool blockaded) override;
    // --- end of generals and admirals ---------------------------------------

    // The next manufactory plan, unless one runs. A manufactory plan that
    // reports back while this runs (it may end at once) has its successor
    // chosen at the next tick, never from inside this call.
    void StartManufacturyPlan();
    void NotifyManufacturyStarted(int) override;
    void NotifyManufacturyCancelled(int) override;
    bool IsStartingManufactory() const { return m_bStartingManufactory; }

    // --- budget and domestic routines --------------------------------------
    // The month's investment shares from stability, debts, wars, coast and
    // navy, sent when they moved enough; boosts, inflation relief and
    // emergency money on the side.
    void DistributeResources();
    // The choice and start of a manufactory plan (StartManufacturyPlan's
    // work, called only through it): a kind by weights, the best province
    // for it; nothing while one is being bought, at war, or with the safe
    // number of manufactories reached.
    void ChooseManufacturyPlan();
    // Tolerance of each religion by the share of the controlled provinces'
    // taxes that hold it.
    void DetermineReligionTolerance();
    // Foreign trading posts in the provinces we occupy.
    void BurnTradingPosts();
    // At most one stranded or unaffordable unit a tick, at peace.
    void DisbandExiled();
    // Clears the boost flag of an ended boost plan (types 18 to 22).
    void NotifyBoostPlanEnded(CAIAgent& agent);
    bool IsManufactoryPlanRunning() const { return m_nManufactoryPlanRunning != 0; }
    bool IsStabilityBoostRunning() const { return m_nStabilityBoostRunning != 0; }
    bool IsTechnologyBoostRunning() const { return m_nTechBoostRunning != 0; }
    int32_t m_nManufactoryPlanRunning = 0;
    int32_t m_nStabilityBoostRunning = 0;
    int32_t m_nTechBoostRunning = 0;
    // --- end of budget and domestic routines -------------------------------


    // --- pools -------------------------------------------------------------
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override;
    float GetManPower() override { return m_fManPower; }
    void AddManPower(float amount) override;
    void RemoveManPower(float amount) override { m_fManPower -= amount; }
    float GetColonists() override { return m_fColonists; }
    void AddColonists(float amount) override;
    void RemoveColonists(float amount) override { m_fColonists -= amount; }
    float GetDiplomats() override { return m_fDiplomats; }
    void AddDiplomats(float amount) override;
    void RemoveDiplomats(float amount) override { m_fDiplomats -= amount; }
    float GetMerchants() override { return m_fMerchants; }
    void AddMerchants(float amount) override;
    void RemoveMerchants(float amount) override { m_fMerchants -= amount; }

    // --- units and provinces ---------------------------------------------
    CGXArmyList* GetArmyList() override { return &m_armies; }
    CGXFleetList* GetFleetList() override { return &m_fleets; }
    // The king takes the unit, merges its other units in the place into it
    // and serves the unit requests the next day (the rest is handed on).
    bool AssignArmy(CGXLandUnit& army) override;
    bool AssignFleet(CGXNavalUnit& fleet) override;
    void DetachArmy(CGXLandUnit& army) override;
    void DetachFleet(CGXNavalUnit& fleet) override;
    CList<CProvince*>* GetBarrackList() override { return &m_provinces; }
    CList<CProvince*>* GetPortList() override { return &m_provinces; }
    void AddBarrack(CProvince& province) override { NotifyAvailableProvince(province); }
    void AddPortA(CProvince& province) override { NotifyAvailableProvince(province); }
    bool RemoveBarrack(CProvince& province) override;
    bool RemovePort(CProvince& province) override;
    CList<CProvince*>& GetProvinceList() { return m_provinces; }

    // The province may serve barrack and port requests again.
    virtual void NotifyAvailableProvince(CProvince& province);
    // The generals and admirals follow the areas: added once started;
    // removed (every general of the area, invasion generals too) always.
    virtual void NotifyLandAreaAdded(CGXLandArea& area);
    virtual void NotifyLandAreaRemoved(CGXLandArea& area);
    virtual void NotifySeaAreaAdded(CGXSeaArea& area);
    virtual void NotifySeaAreaRemoved(CGXSeaArea& area);

    // --- asking ------------------------------------------------------------
    virtual void RequestMoney(CAIPlan& plan, float amount);
    virtual void RequestManPower(CAIPlan& plan, float amount);
    virtual void RequestColonists(CAIPlan& plan, float amount);
    virtual void RequestDiplomats(CAIPlan& plan, float amount);
    virtual void RequestMerchants(CAIPlan& plan, float amount);
    virtual void RequestBarrack(CAIPlan& plan, CProvince& near);
    virtual void RequestPort(CAIPlan& plan, CProvince& near);
    // Withdraws everything the plan asked for and every ownership.
    virtual void CancelMyRequests(CAIPlan& plan);

    // --- serving -----------------------------------------------------------
    void AddValueRequest(CAIPlan& plan, AIResourceType type, float amount, bool tick);
    void AddBuildRequest(CAIPlan& plan, AIResourceType type, CProvince& province, bool tick);
    void AddRequest(AIResourceType type, CAIRequest* request, bool tick);
    // Schedules the serving of the kind for tomorrow, once.
    void TickResource(AIResourceType type);
    void HandleRequest(AIResourceType type);
    // Keeps the money pool consistent with the treasury.
    void MaintainCash();
    void AddResourceOwner(AIResourceType type, CAIPlan& plan);
    void RemoveResourceOwner(AIResourceType type, CAIPlan& plan);

    CAIRequestList& GetRequestList(AIResourceType type) { return m_requestLists[type]; }
    // The plans holding a kind, by root priority, lowest first.
    std::vector<CAIPlan*>& GetOwnerList(AIResourceType type) { return m_owners[type]; }
    bool IsTickPending(AIResourceType type) const { return m_tickPending[type] != 0; }
    bool IsDistributing() const { return m_distributing != 0; }

    // A plan that goes leaves no request or ownership naming it.
    void ForgetPlan(CAIPlan& plan);

    // The amount the plan's pool of a kind holds, its give operation from
    // `from`, and the re-request (the value requests' shared steps).
    static float PoolOf(CAIAgent& agent, AIResourceType type);
    void GiveOf(CAIAgent& from, CAIPlan& to, AIResourceType type, float amount);
    void RequestOf(CAIPlan& plan, AIResourceType type, float amount);

    // army and fleet builds ------------------------------------------------
    // (ai/KingBuilds.cpp) The target size of the army and navy, recomputed on
    // every tick, the king's own army build (at war) and fleet build, and the
    // unit requests of the plans.
    void CalcWantedTroops();
    // What the wanted troops are worked out from.
    struct WantedTroopsFacts {
        int64_t provinceIncome = 0;  // the yearly income of the provinces
        int64_t supportedMen = 0;
        bool canBuildCavalry = false, canBuildArtillery = false;
        int infantryCost = 0, cavalryCost = 0;  // a regiment's price
        bool colonial = false;
        int64_t admirals = 0, shipyards = 0, ownedProvinces = 0;
        float coastalShare = 0.0f;
        float rivalFleetPower = 0.0f;  // the strongest rival fleet
        int countryId = 0;
        float investmentBudget = 0.0f, navalUpkeep = 0.0f;
    };
    static void WantedTroops(const WantedTroopsFacts& facts, int32_t wanted[6]);
    void UpdateArmyBuilds();
    void UpdateFleetBuilds();
    // The greatest warships + galleys / 4 of the listed countries that exist.
    static float GetHighestFleetPower(CGXCountryList& countries);
    // Only for a started plan: files its army request (power at least 0) or
    // adds to the one it has. The factors steer the mix of arms a build for
    // it raises.
    virtual void RequestArmy(CAIPlan& plan, float power, float factor1, float factor2, CProvince& where,
                             CGXLeaderType leader);
    // Only for a started plan: files its fleet request or adds power and
    // carrying capacity to the one it has.
    virtual void RequestFleet(CAIPlan& plan, float power, int capacity, CProvince& where, CGXLeaderType leader);
    // A sub-agent ended: forgets it when it was the recorded fleet or army
    // build plan, and answers whether it was.
    bool NotifyBuildPlanEnded(CAIAgent& agent);
    // The recorded build plans, none when none is recorded or the recorded
    // one has ended.
    CAIPlan* GetArmyBuildPlan() const;
    CAIPlan* GetFleetBuildPlan() const;
    void SetArmyBuildPlan(CAIPlan* plan) { m_armyBuildPlan = plan ? plan->GetID() : NOID; }
    void SetFleetBuildPlan(CAIPlan* plan) { m_fleetBuildPlan = plan ? plan->GetID() : NOID; }
    // Infantry, cavalry (men), artillery (pieces), warships, galleys,
    // transports.
    enum : int { kWantedInfantry, kWantedCavalry, kWantedArtillery, kWantedWarships, kWantedGalleys, kWantedTransports };
    int32_t GetWantedTroops(int kind) const { return kind >= 0 && kind < 6 ? m_anWantedTroops[kind] : 0; }
    // The base province of the general of a land area (the admiral of a sea
    // area); none without one.
    CProvince* GetGeneralBase(CGXLandArea& area);
    CProvince* GetAdmiralBase(CGXSeaArea& area);

private:
    int32_t m_anWantedTroops[6] = {};
    // The recorded build plans by id: an ended plan is never named again,
    // whether or not its end reached the king yet.
    CGXID m_armyBuildPlan = NOID;
    CGXID m_fleetBuildPlan = NOID;
    // end of army and fleet builds ---------------------------------------

private:
    // What the king records of an ended sub-agent goes: the build and boost
    // flags of a plan, a general or admiral, a standing minister.
    void ForgetEnded(CAIAgent& agent);
    void ForgetMinister(CAIAgent& agent);
    // The country's count of a kind, the ceiling of the king's pool.
    float CountryAmount(AIResourceType type) const;
    void GrowPool(float& pool, AIResourceType type, float amount);

    CAIRequestList m_requestLists[kAIResourceCount];
    // An array, not a linked list: a serving walks it once per request.
    std::vector<CAIPlan*> m_owners[kAIResourceCount];
    // Entries of each owner list nulled during a serving, purged after it.
    int32_t m_ownersNulled[kAIResourceCount] = {};
    // Where the serving of a kind stands in its owner list (kNoWalk when
    // none runs), so that an owner joining before it does not shift it.
    static constexpr std::size_t kNoWalk = static_cast<std::size_t>(-1);
    std::size_t m_ownerWalk[kAIResourceCount] = {kNoWalk, kNoWalk, kNoWalk, kNoWalk, kNoWalk,
                                            kNoWalk, kNoWalk, kNoWalk, kNoWalk};
    int32_t m_distributing = 0;
    bool m_bDying = false;
    float m_fMoney = 0.0f;
    float m_fColonists = 0.0f;
    float m_fManPower = 0.0f;
    float m_fDiplomats = 0.0f;
    float m_fMerchants = 0.0f;
    CList<CProvince*> m_provinces;
    int32_t m_tickPending[kAIResourceCount] = {};
    CGXArmyList m_armies;
    CGXFleetList m_fleets;

    // budget and domestic routines ------------------------------------------
    // The manufactory kind the weights draw (1..5).
    int ChooseManufactoryKind();
    // The owned province that suits the kind best, 0 for none.
    int ChooseManufactoryProvince(int kind);
    void StartBoost(CAIPlan* plan, float priority, int32_t& flag);
    // --- end of budget and domestic routines -------------------------------

    // The tree's fixed members, the mode and its date.
    int32_t m_nWarTarget = 0;
    AIKingMode m_mode = AI_KING_DOMINANCE;
    CDate m_modeDate;
    CAIArchitect* m_pArchitect = nullptr;
    CAIExpansionMinister* m_pExpansionMinister = nullptr;
    CAIForeignMinister* m_pForeignMinister = nullptr;
    CAIAmbassador* m_apAmbassadors[kAmbassadors] = {};
    CList<CAIGeneral*> m_generals;
    CList<CAIAdmiral*> m_admirals;
    bool m_bStartingManufactory = false;
};
