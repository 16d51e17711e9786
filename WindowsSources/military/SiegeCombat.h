// A siege: the combat between an army and the fortress of a province's city.
//
// One siege combat passes through three modes, which are its combat type:
// cover (the army holds the city in check but is too weak to besiege it),
// siege (every few weeks a siege roll decides the state of the garrison) and
// assault (daily fire and shock phases, as in a battle). The garrison is an
// army raised for the siege on the host and announced to every machine (event
// 40); the siege's running values live in the city, where the siege window
// and the saved game read them.
#pragma once

#include <cstdint>

#include "military/Combat.h"

class CGXCity;
class CUnitSprite;

// The siege's cannon pattern at the province's map position: added again
// from its first row at each siege result the local player's country takes
// part in. The siege owns it.
struct CGXSiegeSound {
    CGXSiegeSound() = default;
    ~CGXSiegeSound();
    CGXSiegeSound(const CGXSiegeSound&) = delete;
    CGXSiegeSound& operator=(const CGXSiegeSound&) = delete;

    void Create(CPoint at);
    void Restart();
    void Stop();

    CPattern* cannon = nullptr;
};

// The besiegers.
class CGXSiegeCombatant : public CGXLandCombatant {
public:
    explicit CGXSiegeCombatant(CGXCombat* combat) : CGXLandCombatant(combat, true) {}

    void CalculateInitialModifiers(CGXCombatant& opponent) override;
    float GetFireValue() override;
    float GetShockValue() override;
    float GetMoraleRange() override { return 100.0f; }
    void SetLeader(CGXLeader* leader) override;
    int GetDieRollShockModifier() override;
    int GetDieRollFireModifier() override;
    // G + La.
    int GetSiegeValue() override;
    // In an assault a besieger strong enough to besiege or cover goes back
    // to that mode instead of leaving.
    void Retreat(int province) override;

private:
    int FortressPenalty();
    // The country whose besiegers the province's supply last counted (by
    // slot: the leader who led them may be gone by the time the next one
    // takes over); -1 before any leader.
    int32_t m_nSupplyCountry = -1;
};

// The garrison: one army of the city's controller.
class CGXFortressCombatant : public CGXLandCombatant {
public:
    CGXFortressCombatant(CGXCombat* combat, CProvince* province);
    ~CGXFortressCombatant() override;

    void CalculateInitialModifiers(CGXCombatant& opponent) override;
    bool IsFortressCombatant() const override { return true; }
    // Ld + F + T - P - D (D truncated).
    int GetSiegeValue() override;
    int GetFortressLevel() override;
    bool UnitRemoved(CGXUnit* unit) override;
    // The garrison is no unit of its country's lists: nothing to delete there.
    bool UnitDeleted(CGXUnit*) override { return true; }
    void HandleLeaderKilled(CGXLeader*) override {}
    void Init() override;
    void HandleCombatEnded() override;
    // The garrison surrenders or is beaten (host).
    void RetreatNow() override;

    float GetCityPopulation() const;
    // Every machine, event 40: the garrison army joins this side.
    void CreateFortressUnit(const CGXID& unit, const CGXID& leader, int infantry, int cavalry, int artillery);
    void DeleteFortressUnit();
    // The garrison army and its raised leader go; `quiet` while the combat
    // is being destroyed (the other side may be gone already).
    void DropFortressUnit(bool quiet);
    // Host: event 42 with the amount, for a city of more than 5000 people.
    void DoCityDamage(float amount);
    // Host: one roll in five lowers the fortress (never below level 1).
    void DoFortressDamage(float amount);

    CGXLandUnit* GetFortressUnit() const;
    void SetExtraAttrition(float value) { m_fExtraAttrition = value; }
    // The province's city as it is now: the country that owns it may end
    // (and its city with it) while the siege still stands.
    CGXCity* GetCity() const;
    CProvince* GetProvince() const { return m_pProvince; }
    // Whether the host's garrison has come (event 40); a loaded siege's
    // besiegers join on every machine before it does.
    bool IsRaised() const { return m_bRaised; }

private:
    CProvince* m_pProvince = nullptr;
    bool m_bRaised = false;
    // The army this garrison raised: the only one it ever deletes, whatever
    // else its side may list.
    CGXID m_garrisonId;
};

class CGXSiegeCombat : public CGXLandCombat {
public:
    CGXSiegeCombat(DynamicID& id, CProvince* province, const CDate& start);
    ~CGXSiegeCombat() override;

    // The kind's maker for the province (types 3 to 5 start in cover).
    static CGXCombat* Make(DynamicID& id, CProvince* province, const CDate& start);
    // Installs Make as the combat's siege maker.
    static void Register();

    // The ids of a siege's garrison army and its general: made from the
    // siege's own id, so that a siege read back from a saved game (which
    // keeps neither) raises its garrison under the ids it had. Their types
    // lie above every player slot's counter, so no counter hands them out.
    static constexpr uint32_t kGarrisonUnitType = kIdTypeFirstDynamic + 64;
    static constexpr uint32_t kGarrisonLeaderType = kIdTypeFirstDynamic + 128;
    static CGXID GarrisonUnitId(const CGXID& siege);
    static CGXID GarrisonLeaderId(const CGXID& siege);
    // The position in the name list of the garrison general's name, from
    // the siege's id (never 0).
    static int GarrisonNameSeed(const CGXID& siege);

    // Events 35, 39 and 40 besides the core's; answers 0.
    int Update(CGXEvent* event) override;

    const char* GetTypeName() const override { return "Siegecombat"; }
    CGXSiegeCombat* GetSiegeCombat() override { return this; }
    int CalcRetreatPhases(CGXCombatant& retreating, CGXCombatant& pursuing) override;
    void AddUnit(CGXUnit* unit, bool attacker) override;
    bool UnitRemoved(CGXUnit* unit, bool attacker) override;
    bool TryToJoin(CGXUnit* unit) override;
    void CombatStarted() override;
    void ScheduleNextPhase() override;
    void SetPhase(int phase) override;
    void ExecuteCombatPhase() override;
    // The besiegers' value minus the garrison's.
    int GetSiegeValue() override;
    // A siege's "major battle" is the taking of a capital.
    void CalcWasMajorBattle();

    // --- host decisions ------------------------------------------------------
    void ChangeMode(int mode);
    void Assault();
    void SiegePhase();
    void HonorsOfWar() {}

    // --- every machine -------------------------------------------------------
    void HandleChangeMode(int mode);
    void HandleSiegeResult(int die, int unused);
    void CalcSiegeValue();
    bool CanSiege();
    bool CanCover();

    CGXSiegeCombatant* GetBesiegers() const { return static_cast<CGXSiegeCombatant*>(m_pAttacker); }
    CGXFortressCombatant* GetGarrison() const { return static_cast<CGXFortressCombatant*>(m_pDefender); }
    CGXCity* GetCity() const { return GetGarrison()->GetCity(); }

    // The siege values kept in the city (0 without a city).
    int GetBreaches() const;
    int GetG() const;
    int GetLa() const;
    int GetP() const;
    int GetLd() const;
    int GetF() const;
    int GetT() const;
    int GetD() const;
    float GetInternalD() const;
    void SetBreaches(int v);
    void SetG(int v);
    void SetLa(int v);
    void SetP(int v);
    void SetLd(int v);
    void SetF(int v);
    void SetT(int v);
    void SetD(float v);

    CUnitSprite* GetSiegeSprite() const { return m_pSiegeSprite; }
    CGXSiegeSound siegeSound;
    // The number of siege results applied here (the sprite restarts each).
    int32_t nSiegeResults = 0;

private:
    // Takes the combat's pending phase events off the scheduler.
    void RemovePendingPhases();
    void SendMode(int mode);
    // Host: both sides take their morale from their units, and the other
    // machines with them.
    void TakeMoraleFromUnits();

    CUnitSprite* m_pSiegeSprite = nullptr;  // owned
};
