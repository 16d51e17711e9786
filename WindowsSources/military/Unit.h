// The army or fleet on the map: what every unit has whatever its kind (place,
// owner, morale, leaders, path and the dates of its current leg, its combats,
// its pictures) and the small state machine that decides which events it
// takes. A unit changes only in its Update handler, so every machine applies
// the same events in the same order.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "nations/CountryList.h"
#include "world/Losses.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "military/Leader.h"
#include "sprites/UnitPictureFacts.h"
#include "world/ObjectList.h"
#include "world/Settlement.h"

class CGXCountry;
class CProvince;
class CGXCombat;
class CGXEvent;
class CGXLandUnit;
class CGXNavalUnit;
class CGXUnitList;
class CSpriteWorld;
class CGXArrow2;
class CGXUnitStatusBar;
class CGXUnitAgent;
class CConsole;

// Where a unit is drawn in its province.
enum UnitStackType : int32_t { kStackStanding = 0, kStackAttacker = 1, kStackDefender = 2, kStackMoving = 3 };

// The result of an event handler: 0 not taken, 3 consumed.
using CGXReturnType = int;

class CGXUnit : public CGXObj, public CGXWorldBase, public CGXDynamicObject, public CLScripter, public CUnitPictureFacts {
public:
    using StateFunction = CGXReturnType (CGXUnit::*)(CGXEvent*);

    CGXUnit();
    ~CGXUnit() override;
    CGXUnit(const CGXUnit&) = delete;
    CGXUnit& operator=(const CGXUnit&) = delete;

    // --- what the unit's status bar and arrow read (military/UnitDrawing.cpp)
    int PictureLeaderType() override;
    bool PictureCarriesArmies() override;
    const CDate& PictureMoveStart() const override { return m_moveStartDate; }
    const CDate& PictureArrival() const override { return m_arrivalDate; }

    // --- events --------------------------------------------------------------
    int Update(CGXEvent* event) override;
    CGXReturnType GenericUpdateState(CGXEvent* event);
    CGXReturnType MoveUpdateState(CGXEvent* event);
    CGXReturnType CombatUpdateState(CGXEvent* event);
    StateFunction GetStateFunction() const { return m_pState; }
    void SetNextStateFunction(StateFunction state) { m_pState = state; }

    // --- record (military/UnitRecord.cpp) ------------------------------------
    // Reads the record after its opening brace up to and with its closing
    // brace. Bad values and an end of file inside are parse errors.
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}

    // --- kind and sizes ------------------------------------------------------
    virtual CGXLandUnit* GetArmy() { return nullptr; }
    virtual CGXNavalUnit* GetFleet() { return nullptr; }
    const CGXLandUnit* GetArmy() const { return const_cast<CGXUnit*>(this)->GetArmy(); }
    const CGXNavalUnit* GetFleet() const { return const_cast<CGXUnit*>(this)->GetFleet(); }
    // The fleet an army is aboard; none for a fleet or an army ashore.
    virtual CGXNavalUnit* GetCarryingFleet() const { return nullptr; }
    virtual bool isLand() const { return false; }
    virtual bool isNaval() const { return false; }
    virtual int GetTroopPoints() const { return 0; }
    virtual int GetUnitSize() const { return 0; }
    virtual int GetTotalSize() const { return GetUnitSize(); }
    virtual float GetInternalUnitSize() const = 0;
    virtual float GetInternalTotalSize() const = 0;

    // --- owner, agent, development -------------------------------------------
    virtual CGXCountry* SetCountry(CGXCountry* country);
    CGXCountry* GetCountry() const { return m_pOwner; }
    bool InGodMode() const;
    void SetAgent(CGXUnitAgent* agent) { m_pAgent = agent; }
    CGXUnitAgent* GetAgent() const { return m_pAgent; }
    // The agent a build order named (by id) commands the unit; an id that
    // names no agent leaves the unit without one.
    void SetAgentID(const CGXID& id);
    // The id of the commanding agent, NOID without one.
    CGXID GetAgentID() const;
    CList<CGXUnitAgent*>& GetRejectingAgents() { return m_rejectingAgents; }
    void SetNotUnderDevelopment();
    bool IsUnderDevelopment() const { return m_bUnderDevelopment != 0; }
    const CDate& GetDate() const { return m_date; }
    void SetDate(const CDate& d) { m_date = d; }
    bool IsNative() const { return m_bNative != 0; }
    // Set by the owner when it removes the unit; the unit then takes no
    // event at all until the kill event destroys it.
    void SetDeleted() { m_bDeleted = 1; }
    bool IsDeleted() const { return m_bDeleted != 0; }
    // A unit disbanded with nothing left goes without a death picture.
    void SetQuietRemoval() { m_bQuietRemoval = 1; }
    bool IsQuietRemoval() const { return m_bQuietRemoval != 0; }

    // --- place -----------------------------------------------------------------
    CProvince* GetProvince() const;
    virtual CGXUnitList* GetProvinceUnitList();
    virtual void SetInProvince(int province);
    int GetPreviousProvince() const { return m_previousProvince; }
    void SetPreviousProvince(int province) { m_previousProvince = province; }

    // --- movement ------------------------------------------------------------
    virtual void CancelAllMovement();
    CList<int>& GetPath() { return m_path; }
    const CList<int>& GetPath() const { return m_path; }
    bool HasPath() const { return !m_path.IsEmpty(); }
    const CDate& GetArrivalDate() const { return m_arrivalDate; }
    const CDate& GetMoveStartDate() const { return m_moveStartDate; }
    bool IsPatrolling() const { return m_bPatrol != 0; }
    int GetInterruptedProvince() const { return m_interruptedProvince; }
    int GetInterruptedDays() const { return m_interruptedDays; }
    // The move, path, cancel and placement handlers (military/UnitMovement.cpp).
    // A move event places the unit in the next province (boarding or landing
    // an army), discovers what it reaches and ends or continues the path.
    virtual void handleUnitMoveEvent(CGXEvent* event);
    void handleUnitMovePathEvent(bool replace, const uint16_t* ids, int count);
    // Replace set: the path and arrow are rebuilt; otherwise the provinces
    // are added to the end of a running move.
    void handleUnitMovePathEvent(bool replace, CList<int>& path);
    // The head of the path; 0 without one.
    int GetNextProv() const;
    // The last province of the path, else the location.
    int GetFinalDestination() const;
    // The attrition along the path, summed whole step by step.
    int CalcPathAttrition();
    // Merges a human's newly finished unit into the idle units of its kind
    // beside it (host only): true when it did.
    bool AutoMerge();
    // May the owner's unit enter the province (the country's access, ports,
    // unknown land, fortresses and the line of demarcation).
    virtual bool HaveAccess(CProvince& province) const;
    bool IsValidNextProv(int province) const;
    bool IsFriendly(CProvince& province) const;
    // The interface's question (a combat's retreat rule draws from the
    // interface generator); the host's servers pass the game generator.
    bool CanMoveTo(int province);
    bool CanMoveTo(int province, CRandomGenerator& rand);
    // CanMoveTo, and a route exists.
    bool CanMoveToForSure(int province);
    bool CanExplore() const;
    virtual bool HasSupply() const;
    // Discovers the province for the owner (victory points, then event 147
    // processed on this machine only).
    void SpreadDiscovery(int province);
    // The failed coast-discovery rolls of fleets, shared by all units.
    static inline int32_t defin_disc = 0;
    // The host's scheduled end of the current leg, voided on a cancel, and
    // the date it was scheduled for (read without touching the event, which
    // the scheduler may already have let go).
    CGXEvent* GetPendingMoveUpdate() const { return m_pPendingMoveUpdate; }
    const CDate& GetPendingMoveUpdateDate() const { return m_pendingMoveUpdateDate; }
    void SetPendingMoveUpdate(CGXEvent* e, const CDate& date = CDate())
    {
        m_pPendingMoveUpdate = e;
        m_pendingMoveUpdateDate = date;
    }
    void SetMoveDates(const CDate& start, const CDate& arrival)
    {
        m_moveStartDate = start;
        m_arrivalDate = arrival;
    }
    void SetPatrol(bool patrol) { m_bPatrol = patrol ? 1 : 0; }

    // --- combat --------------------------------------------------------------
    CGXCombat* GetBattle() const { return m_pBattle; }
    CGXCombat* GetSiegeCombat() const { return m_pSiegeCombat; }
    DynamicID GetCombatID() const;
    bool IsInCombat() const { return m_pBattle || m_pSiegeCombat; }
    bool isAttacker() const;
    bool inSiege() const;
    bool inCover() const;
    bool inAssault() const;
    bool IsValidOpponent(CGXUnit* other) const;
    void CombatStarted(const DynamicID& combat, bool attacker);
    void CombatEnded(const DynamicID& combat);
    bool IsRetreating() const { return m_bRetreating != 0; }
    bool IsExiled() const { return m_bExiled != 0; }
    void SetExiled(bool exiled) { m_bExiled = exiled ? 1 : 0; }
    virtual bool CanRetreatTo(int province, CRandomGenerator& rand) = 0;
    virtual int GetRetreatProvinceID() = 0;

    // --- morale ----------------------------------------------------------------
    float GetMorale() const { return m_fMorale; }
    void SetMorale(float morale);
    static const char* GetMoraleText(float morale);
    // The status bar colour of a morale fraction: 0 above 0.8 down to 4 at
    // 0.2 and below.
    static int GetMoraleColor(float fraction);
    void ReinforcementsArrived(CGXUnit*) { RefreshStatusBar(); }
    virtual bool AdjustMorale() = 0;

    // --- leaders ---------------------------------------------------------------
    CList<CGXLeader*>& GetLeaders() { return m_leaders; }
    const CList<CGXLeader*>& GetLeaders() const { return m_leaders; }
    int NumLeaders() const { return m_leaders.GetSize(); }
    CGXLeader* AddLeader(const CGXID& id);
    void RemoveLeader(const CGXID& id);
    void DeleteLeader(const CGXID& id);
    void TransferLeadersFrom(CGXUnit* other);
    CGXLeader* GetHighestRanking();
    CGXLeader* GetHighestMovement(CGXLeaderType type) const;
    int GetMovement(CGXLeaderType type);
    CGXLeader* GetBestSiegeLeader();
    bool HasLeader(const CGXLeader* leader) const;
    bool HasLeader(CGXLeaderType type) const;
    CGXLeader* GetSpecialLeader() const;
    bool HasSpecialLeader() const;
    int HistoricalLeadersRank() const;
    int NumHistoricalLeaders() const;
    float GetExploreMoveCostModifier();
    CGXRandomLeader& GetDefaultLeader() { return m_defaultLeader; }

    // --- values of the kinds ---------------------------------------------------
    virtual float GetAttritionValue(CProvince&) { return 0.0f; }
    virtual float GetAttritionValue() { return 0.0f; }
    virtual float GetAttritionLosses() { return 0.0f; }
    virtual float GetMaintenanceCost() = 0;
    virtual int GetBuildCost() const = 0;
    virtual float GetMovementAllotment() const = 0;
    virtual float GetFireValue() = 0;
    virtual float GetShockValue() = 0;
    virtual float GetPower() = 0;
    virtual const char* GetAttritionIRO() = 0;
    virtual const char* GetAttritionDRO() = 0;
    // The unit's three troop kinds, each with the slot of its country's
    // unit counts it books to (CGXCountry::kTotalInfantry, ...).
    struct TroopCount {
        int slot;
        float amount;
    };
    struct TroopCounts {
        TroopCount kinds[3];
    };
    virtual TroopCounts GetTroopCounts() const = 0;
    // The country's totals and built counts gain or lose the unit's troops,
    // each kind rounded up; a total never falls below 0.
    void IncrementCountryCounts();
    void DecrementCountryCounts();
    void AddBuiltCount();
    virtual bool DiscoveryCheck(int province, CRandomGenerator& rand) = 0;
    virtual void DistributeTroops(int n) = 0;
protected:
    // Hands this unit's troops in equal shares, kind by kind (the transfer
    // event types of the three kinds), to up to n units of its own kind and
    // country in the list that stand still and serve no conquistador; each
    // share is taken from what is left after the last.
    void HandOutTroops(CGXUnitList& list, int n, const int (&types)[3]);
public:
    virtual void PrintInfo(CConsole*) {}

    // --- losses ----------------------------------------------------------------
    // Sends a loss of the kind to every machine (event 54 or 382 to the
    // owner); amounts not above 0, and amounts that are no numbers, send
    // nothing.
    void Lose(float amount, GXLossesType type);
    void Lose(float first, float second, float third, GXLossesType type);
    virtual float ApplyLosses(float amount, GXLossesType type);
    virtual float ApplyLosses(float first, float second, float third, GXLossesType type);
    virtual float ApplyLossesOrdered(float amount, GXLossesType type) = 0;
    virtual float ApplyLossesEven(float amount, GXLossesType type) = 0;

    // --- drawing ---------------------------------------------------------------
    virtual void RefreshStatusBar() = 0;
    virtual void SetTechSpriteLevel() = 0;
    virtual void SetCorrectSprite() = 0;
    // Standing (no path, no combat): the standing pose; moving: marching,
    // facing the next province the short way round the world.
    virtual void SetMovementSprite();
    // Selecting shows the arrow of a unit that has a path; deselecting
    // takes it away.
    virtual void Selected();
    virtual void Deselected();
    bool IsSelected() const { return m_bSelected != 0; }
    // The arrow along the path, from the sprite through each province (a
    // fleet heading for land: its port), known legs as the owner knows
    // them. Only a selected unit draws one.
    void CreateArrows(bool restart);
    // The provinces of the path after `from` join the arrow.
    void AddArrows(CList<int>::Iterator from, bool restart);
    void DestroyArrows();
    bool HasArrows() const;
    // The leg just finished leaves the arrow.
    void HideCurrentArrow();
    // Places the sprite in its province for the side it stands on.
    void SetStack(UnitStackType stack);
    UnitStackType GetStack() const { return m_stack; }
    void SetCombatSprite(const DynamicID& combat);
    // The owner's flag, or the exiled flag for an exiled unit in no
    // combat; no longer retreating.
    void ShowRegularFlag();
    // Retreating, under the retreat flag.
    void ShowRetreatFlag();
    // The retreat flag, unless the unit retreats already.
    void Retreat();
    // The flag the unit shows: 0 its owner's, 1 the exiled flag, 2 the
    // retreat flag.
    int GetShownFlag() const { return m_shownFlag; }
    // The morale bar's display colour: green down to red as the morale
    // falls from the owner's highest.
    unsigned short GetMoraleRGB() const;
    // The province the unit is drawn from: an army on board is drawn with
    // its fleet.
    CProvince* GetDrawnProvince() const;
    CGXUnitStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CSpriteWorld* GetFlagSprite() const { return m_pFlag; }
    CGXArrow2* GetArrow() const { return m_pArrow; }

    // The number of units alive.
    static inline int32_t unit_counter = 0;

protected:
    // What a record gives only at its end.
    struct RecordState {
        int location = 0;
        int from = 0;
        CList<int> path;
        bool retreat = false;
    };
    bool ParseUnitField(CGXParser& parser, RecordState& state);
    // The keys of the army or fleet; unknown keys are skipped.
    virtual void ParseKindField(CGXParser& parser) { SkipValue(parser); }
    static void SkipValue(CGXParser& parser);
    int EndRecord(CGXParser& parser, RecordState& state, int result);
    void AdoptLeader(CGXLeader* leader);
    // The unit's own leader, who is not saved, is named after its owner and
    // its id: the same unit keeps the same general through a save and a load.
    void NameOwnLeader();

    // The deleted flag ends every event here; the subclasses' own events
    // run before the unit's.
    CGXReturnType DropEvent(const char* state, CGXEvent* event);
    void LeaveCombatAfterStart(bool wasInCombat);
    // One province of the path onto the arrow.
    void AddArrowPoint(int province);

    CList<CGXLeader*> m_leaders;  // historical leaders survive the unit
    int32_t m_interruptedProvince = 0;
    int32_t m_interruptedDays = 0;
    UnitStackType m_stack = kStackStanding;
    CGXUnitStatusBar* m_pStatusBar = nullptr;  // owned
    CSpriteWorld* m_pFlag = nullptr;           // owned
    CGXCombat* m_pBattle = nullptr;
    CGXCombat* m_pSiegeCombat = nullptr;
    int32_t m_bNative = 0;
    int32_t m_bBattleAttacker = 0;
    int32_t m_bSiegeAttacker = 0;
    int32_t m_bRetreating = 0;
    int32_t m_bExiled = 0;
    int32_t m_bDeleted = 0;
    int32_t m_bSelected = 0;
    float m_fMorale = 0.0f;
    int32_t m_bPatrol = 0;
    CGXRandomLeader m_defaultLeader;
    CGXArrow2* m_pArrow = nullptr;  // owned
    CGXUnitAgent* m_pAgent = nullptr;
    CList<CGXUnitAgent*> m_rejectingAgents;
    StateFunction m_pState;
    CDate m_arrivalDate;
    CDate m_moveStartDate;
    CList<int> m_path;
    int32_t m_previousProvince = 0;
    CGXEvent* m_pPendingMoveUpdate = nullptr;
    CDate m_pendingMoveUpdateDate;
    CGXCountry* m_pOwner = nullptr;
    CDate m_date;
    int32_t m_bUnderDevelopment = 1;
    int32_t m_shownFlag = 0;
    int32_t m_bQuietRemoval = 0;
};

// Hands the event to each unit from the front; the first that takes it
// ends the walk and its answer is returned.
CGXReturnType UpdateList(CList<CGXUnit*>& list, CGXEvent* event);
