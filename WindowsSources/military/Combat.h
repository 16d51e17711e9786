// A battle in one province between an attacking and a defending side.
//
// The host decides everything random and everything that ends something
// (dice, leader deaths, retreats, deaths of units, the end of the battle) and
// broadcasts the outcome as events; every machine holds the same combat under
// the same identity and applies those events in Update. Only the host
// schedules the daily phase step (a local event), so a client never computes
// losses of its own: it applies the host's results (event 38).
//
// CGXCombat is the battle, CGXCombatant one of its two sides. The land and
// naval kinds are below; the siege kinds derive from the land kind.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "nations/CountryList.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "sound/Pattern.h"
#include "military/UnitList.h"
#include "world/ObjectList.h"

class CGXCountry;
class CGXLeader;
class CGXUnit;
class CGXEvent;
class CGXParser;
class CGXSiegeCombat;
class CLScript;
class CProvince;

// The combat kinds; 3 to 5 are the modes of one siege combat.
enum CGXCombatType : int32_t {
    kCombatNone = 0,
    kCombatLand = 1,
    kCombatNaval = 2,
    kCombatCover = 3,
    kCombatSiege = 4,
    kCombatAssault = 5,
};
inline bool IsSiegeLikeCombat(int type) { return type >= kCombatCover && type <= kCombatAssault; }

// The result told to the computer players.
enum GXBattleResultType : int32_t { kBattleWon = 0, kBattleLost = 1, kBattleDraw = 2 };

// The siege values a combat record keeps.
struct CGXSiegeRecord {
    int32_t infantry = 0, cavalry = 0, artillery = 0;
    int32_t P = 0;
    float D = 0.0f;
    int32_t breaches = 0;
};

// The phases of a battle.
enum : int32_t { kShockPhase = 0, kFirePhase = 1 };

class CGXCombat;

// A battle's fire-phase and shock-phase sound patterns at the province's
// map position: the one of the running phase is in PatternPlayer while the
// local player's country takes part. The battle owns both.
struct CGXBattleSound {
    CGXBattleSound() = default;
    CGXBattleSound(SRow* fireRows, int fireParameter, SRow* shockRows, int shockParameter, CPoint at);
    ~CGXBattleSound();
    CGXBattleSound(const CGXBattleSound&) = delete;
    CGXBattleSound& operator=(const CGXBattleSound&) = delete;
    CGXBattleSound& operator=(CGXBattleSound&& other) noexcept;

    // The pattern of the phase replaces the other one in the list.
    void Follow(int phase);
    // Both out of the list.
    void Stop();

    CPattern* fire = nullptr;
    CPattern* shock = nullptr;
};

// One side of a combat.
class CGXCombatant {
public:
    CGXCombatant(CGXCombat* combat, bool attacker);
    virtual ~CGXCombatant();
    CGXCombatant(const CGXCombatant&) = delete;
    CGXCombatant& operator=(const CGXCombatant&) = delete;

    // --- overridable, in slot order ------------------------------------------
    virtual void CalculateInitialModifiers(CGXCombatant& opponent) = 0;
    virtual bool IsFortressCombatant() const { return false; }
    // The side's units; the base has none.
    virtual CGXUnitList* GetUnits() { return nullptr; }
    virtual CGXArmyList* GetArmies() { return nullptr; }
    virtual CGXFleetList* GetFleets() { return nullptr; }
    virtual float GetFireValue() = 0;
    virtual float GetShockValue() = 0;
    virtual float GetMoraleRange() { return 500.0f; }
    virtual void SetLeader(CGXLeader* leader);
    // rand() % 10 from the game generator; only the host's dice count.
    virtual void RollDie();
    virtual int GetDieRollShockModifier() = 0;
    virtual int GetDieRollFireModifier() = 0;
    virtual int GetSiegeValue() { return 0; }
    virtual float GetExtraAttritionValue() { return m_fExtraAttrition; }
    virtual int GetFortressLevel() { return 0; }
    // Takes the unit out of the side; answers whether it was there.
    virtual bool UnitRemoved(CGXUnit* unit);
    // Asks the owner country to delete the unit; answers true.
    virtual bool UnitDeleted(CGXUnit* unit);
    virtual void HandleLeaderKilled(CGXLeader* leader);
    virtual void RemoveOldLeader(CGXLeader* leader);
    virtual void KillAll();
    virtual void Init() {}
    virtual void HandleCombatEnded();
    virtual void BattleWon(CGXCombatant& opponent);
    virtual void Retreat(int province);
    virtual void HandleRetreat(int province);
    virtual void HandlePursuit() {}
    virtual void RetreatNow();
    virtual void HandleCombatResult(float menLoss, float moraleLoss);
    virtual int GetFireColumn() { return m_fireColumn; }
    virtual int GetShockColumn() { return m_shockColumn; }
    virtual bool HasCavalrySuperiority() const { return false; }
    virtual bool HasWind() const { return false; }

    // --- joining ---------------------------------------------------------------
    // Acts only when `attacker` names this side.
    void AddUnit(CGXUnit* unit, bool attacker);
    void UpdateLeader(CGXLeader* leader);
    void UpdateMorale(CGXUnit* unit);
    void UpdateTurnoverSize(CGXUnit* unit);

    // --- phase values ----------------------------------------------------------
    // This side's losses for the whole phase, from the opponent's die,
    // value, column and modifier.
    void CalculateLosses(CGXCombatant& opponent, int phase);
    int GetDieRollFire();
    int GetDieRollShock();
    float GetMoraleInflictingFactor();
    void CalcLeaderBonus();
    void LeaderCheck();

    // --- queries ---------------------------------------------------------------
    float GetCurrentMorale() const { return m_fCurrentMorale; }
    // Stores the morale; 0 is logged as an assertion.
    void SetCurrentMorale(float morale);
    void CalcMorale();
    bool IsPreviousProvince(int province);
    bool InMultipleCombats();
    bool IsAttacker() const { return m_bAttacker; }
    bool IsDone() const { return m_bDone != 0; }
    void SetDone() { m_bDone = 1; }
    bool IsRetreating() const { return m_bRetreating != 0; }
    int GetRetreatProvince() const { return m_retreatProvince; }
    CGXLeader* GetLeader() const { return m_pLeader; }
    CGXCountry* GetLeadingCountry() const { return m_pLeadingCountry; }
    CGXCountryList& GetCountries() { return m_countries; }
    const CGXCountryList& GetCountries() const { return m_countries; }
    CGXCombat* GetCombat() const { return m_pCombat; }
    int GetTurnoverSize() const { return m_turnoverSize; }
    int GetDie() const { return m_die; }
    void SetDie(int die) { m_die = die; }
    float GetMenLoss() const { return m_fMenLoss; }
    float GetMoraleLoss() const { return m_fMoraleLoss; }
    int GetFireDieModifier() const { return m_fireDieModifier; }
    int GetShockDieModifier() const { return m_shockDieModifier; }
    void ChangeTag(CGXCountryID from, CGXCountryID to);
    // A unit that is being destroyed leaves the side without being told.
    void ForgetUnit(CGXUnit* unit);
    // The side's leader is the unit's own: its default leader or one of its
    // leaders. Such a leader goes with the unit.
    bool LedBy(CGXUnit& unit) const;

protected:
    int32_t m_die = 0;
    int32_t m_fireColumn = -1;
    int32_t m_shockColumn = -1;
    int32_t m_fireDieModifier = 0;
    int32_t m_shockDieModifier = 0;
    float m_fMenLoss = 0.0f;
    float m_fMoraleLoss = 0.0f;
    float m_fCurrentMorale = 0.0f;
    int32_t m_turnoverSize = 0;
    float m_fExtraAttrition = 0.0f;
    CGXCountryList m_countries;
    int32_t m_retreatProvince = 0;
    int32_t m_bRetreating = 0;
    int32_t m_bDone = 0;
    CGXCombat* m_pCombat = nullptr;
    CGXLeader* m_pLeader = nullptr;
    CGXCountry* m_pLeadingCountry = nullptr;
    bool m_bAttacker = false;
};

// The battle.
class CGXCombat : public CGXObj, public CGXDynamicObject {
public:
    // The sides are made by the kind's constructor and owned from then on.
    CGXCombat(DynamicID& id, int type, CProvince* province, const CDate& start);
    ~CGXCombat() override;
    CGXCombat(const CGXCombat&) = delete;
    CGXCombat& operator=(const CGXCombat&) = delete;

    // The kind for a combat type (1 land, 2 naval, 3 to 5 siege); null for
    // any other type. Used by the province on event 26.
    static CGXCombat* Create(int type, DynamicID& id, CProvince* province, const CDate& start);
    // Makes the siege combat for types 3 to 5; set where the siege kinds are
    // set up (while it is null, such a type makes no combat).
    static inline CGXCombat* (*CreateSiege)(DynamicID& id, CProvince* province, const CDate& start) = nullptr;

    // --- events (every machine); answers 0 -------------------------------------
    int Update(CGXEvent* event) override;

    // --- overridable ---------------------------------------------------------
    virtual const char* GetTypeName() const { return "Combat"; }
    virtual CGXSiegeCombat* GetSiegeCombat() { return nullptr; }
    virtual bool HasFireCapability();
    // Host only; 0 in the core.
    virtual int CalcRetreatPhases(CGXCombatant& retreating, CGXCombatant& pursuing);
    virtual void AddUnit(CGXUnit* unit, bool attacker);
    virtual bool UnitRemoved(CGXUnit* unit, bool attacker);
    virtual bool TryToJoin(CGXUnit* unit);
    virtual void CombatStarted();
    virtual void ScheduleNextPhase();
    virtual void SetPhase(int phase);
    virtual void ExecuteCombatPhase();
    virtual void HandleCombatResult(int phase, float menLoss, float moraleLoss, bool attacker);
    virtual void HandleCombatEnded();
    // The siege's value (besiegers minus garrison); 0 for a field battle.
    virtual int GetSiegeValue() { return 0; }

    // --- host decisions ----------------------------------------------------------
    void AddAttacker(CGXUnit* unit);
    void AddDefender(CGXUnit* unit);
    void KillUnit(CGXUnit* unit);
    void EndCombat();
    void CombatResult(float menLoss, float moraleLoss, bool attacker);
    void FirePhase();
    void ShockPhase();
    bool TerminationCheck() const;
    void CalcMajorBattle(CGXCombatant& winner, CGXCombatant& loser);
    void SendBattleResultEvents();
    void LeaderCheck();

    // --- every machine -----------------------------------------------------------
    void Init();
    void CalculateInitialModifiers();
    void UnitDeleted(CGXUnit* unit, bool attacker);
    void HandleRetreat(int province, bool attacker);
    void HandleLeaderKilled(CGXLeader* leader);
    void RemoveOldLeader(CGXLeader* leader);
    bool IsValid() const;
    void UpdateWar();
    void ChangeTag(CGXCountryID from, CGXCountryID to);
    // Both sides take their morale from their units (a garrison's morale
    // changed).
    void CalcMorale();
    // A unit that is being destroyed leaves both sides without being told
    // (it can no longer answer).
    void ForgetUnit(CGXUnit* unit);

    // --- record (CombatRecord.cpp) -------------------------------------------------
    // The "combat" record; null when the combat cannot be written (its type
    // is unknown or a value would not read back).
    CLScript* GetScript();
    // Reads one "combat" record after "combat = {" up to its closing brace:
    // non-zero when it was read (also when the combat is dropped because a
    // side has no unit left), 0 when the record fails.
    static int ParseCombat(CGXParser& parser);
    // The saved siege values while a siege record is being turned into a
    // combat (null otherwise): the siege's construction raises the garrison
    // with these numbers instead of a new siege's.
    static inline const struct CGXSiegeRecord* s_pLoadingSiege = nullptr;
    // True while a saved combat takes back its units: a fleet rejoining it
    // keeps the orders its armies aboard were given after it was engaged.
    static inline bool s_bRejoiningSavedCombat = false;

    // --- module hooks ------------------------------------------------------------
    static void InitCombat() {}
    // The running combats of every province end and go, while the countries
    // with their cities and units still exist (a siege's garrison leaves its
    // city as it ends).
    static void CleanupCombat();
    // Men reached a unit that fights (troops handed over to it). A side
    // whose units had no men when it formed has no morale, the mean of
    // none; once men reach it, it takes its units' morale. Every machine
    // runs it as the hand-over reaches it.
    static void TroopsJoined(CGXUnit& unit);

    // --- state -----------------------------------------------------------------
    CGXCombatant* GetAttacker() const { return m_pAttacker; }
    CGXCombatant* GetDefender() const { return m_pDefender; }
    CGXCombatant* GetSide(bool attacker) const { return attacker ? m_pAttacker : m_pDefender; }
    CProvince* GetProvince() const { return m_pProvince; }
    int GetProvinceID() const { return province; }
    int GetType() const { return type; }
    int GetPhase() const { return m_phase; }
    int GetDayCounter() const { return m_dayCounter; }
    bool IsEnded() const { return m_bEnded != 0; }
    bool IsBusy() const { return m_bBusy != 0; }
    bool IsMajorBattle() const { return m_bMajorBattle != 0; }
    int GetLargestUnit() const { return m_largestUnit; }
    bool IsSideDone(bool attacker) const;
    // A city is under siege while its besiegers have a leader.
    bool BesiegersHaveLeader() const;
    // The breaches of the city's wall (siege kinds; 0 otherwise).
    int GetBreaches() const;

    // The combat type (CGXCombatType), its province id and its start date;
    // read by the province, the city and the units.
    int32_t type = kCombatNone;
    int32_t province = 0;
    CDate startDate;

protected:
    // Builds the name "<kind> <number> in Prov<province>".
    void Rename(const char* kind);

    int32_t m_bEnded = 0;
    int32_t m_phase = kFirePhase;
    int32_t m_dayCounter = 0;
    int32_t m_bMajorBattle = 0;
    int32_t m_largestUnit = 0;
    int32_t m_bBusy = 0;
    CProvince* m_pProvince = nullptr;
    CGXCombatant* m_pAttacker = nullptr;  // owned
    CGXCombatant* m_pDefender = nullptr;  // owned
    // A loaded combat's saved morale of both sides, until the host's start
    // event: the units joining before it (the host's events on the other
    // machines) would otherwise leave each machine another morale.
    bool m_bLoadedMorale = false;
    float m_loadedMorale[2] = {0.0f, 0.0f};
};

// ----------------------------------------------------------------- land

class CGXLandCombatant : public CGXCombatant {
public:
    CGXLandCombatant(CGXCombat* combat, bool attacker) : CGXCombatant(combat, attacker) {}
    ~CGXLandCombatant() override;

    void CalculateInitialModifiers(CGXCombatant& opponent) override;
    CGXUnitList* GetUnits() override { return &m_armies; }
    CGXArmyList* GetArmies() override { return &m_armies; }
    float GetFireValue() override;
    float GetShockValue() override;
    int GetDieRollShockModifier() override;
    int GetDieRollFireModifier() override;
    bool HasCavalrySuperiority() const override { return m_cavalrySuperiority > 0; }

    int GetAttackerModifier() const { return m_attackerModifier; }

protected:
    CGXArmyList m_armies;
    int32_t m_attackerModifier = 0;
    int32_t m_cavalrySuperiority = 0;
};

class CGXLandCombat : public CGXCombat {
public:
    CGXLandCombat(DynamicID& id, CProvince* province, const CDate& start);
    ~CGXLandCombat() override;

    const char* GetTypeName() const override { return "Landcombat"; }
    bool HasFireCapability() override;
    int CalcRetreatPhases(CGXCombatant& retreating, CGXCombatant& pursuing) override;
    void HandleCombatResult(int phase, float menLoss, float moraleLoss, bool attacker) override;
    void SetPhase(int phase) override;

    CGXBattleSound sound;

protected:
    // For the kinds that bring their own sides (the siege); both sound
    // patterns then play at parameter 4.
    CGXLandCombat(DynamicID& id, int type, CProvince* province, const CDate& start, CGXCombatant* attacker,
                  CGXCombatant* defender);
};

// ---------------------------------------------------------------- naval

class CGXNavalCombatant : public CGXCombatant {
public:
    CGXNavalCombatant(CGXCombat* combat, bool attacker) : CGXCombatant(combat, attacker) {}
    ~CGXNavalCombatant() override;

    void CalculateInitialModifiers(CGXCombatant& opponent) override;
    CGXUnitList* GetUnits() override { return &m_fleets; }
    CGXFleetList* GetFleets() override { return &m_fleets; }
    float GetFireValue() override;
    float GetShockValue() override;
    int GetDieRollShockModifier() override;
    int GetDieRollFireModifier() override;
    bool HasWind() const override { return m_wind > 0; }

protected:
    CGXFleetList m_fleets;
    int32_t m_wind = 0;
};

class CGXNavalCombat : public CGXCombat {
public:
    CGXNavalCombat(DynamicID& id, CProvince* province, const CDate& start);
    ~CGXNavalCombat() override;

    const char* GetTypeName() const override { return "Navalcombat"; }
    bool HasFireCapability() override { return true; }
    void SetPhase(int phase) override;
    void HandleCombatResult(int phase, float menLoss, float moraleLoss, bool attacker) override;
    // A sea battle changes no control.
    virtual void SetProvinceController(CGXCountry*, CGXCountryList&, CGXCountryList&, bool) {}

    CGXBattleSound sound;
};
