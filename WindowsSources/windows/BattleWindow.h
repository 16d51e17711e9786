// The windows that follow a running battle of the selected unit: each
// side's shield, attrition, morale and troops, the battlefield with the
// units, the phase with each side's share and the modifier difference, and
// the odds gauge. CLandBattleWindow is the land battle state's window. The
// battle unit is held by its id and its combat looked up from it at every
// use: a unit destroyed in the battle, or a battle that ended, only sends
// the player to the state the selection asks for.
#pragma once

#include <cstdint>

#include "foundation/Point.h"
#include "interface/InformationWindow.h"
#include "session/Identity.h"

class CGXCombat;
class CGXCombatant;
class CGXUnit;
class CGXUnitList;
class CImage;
class CProvince;
class CSprite;

class CBattleWindow : public CInformationWindow {
public:
    CBattleWindow(CGXPlayer* player, const char* background);
    ~CBattleWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    virtual void SetTroopTypes();
    virtual float GetMaxMorale();
    virtual void PrintCurrentTroopSize(CGXCombatant&, int) {}

    void ShowSide(CGXCombatant& side, bool attacker);
    void ShowActive();
    // The two sides' strengths, attacker first; each at least 1.
    void GetOdds(float& attacker, float& defender);
    void ShowSlider(float fraction, CPoint position, CPoint size);
    void DrawUnits(CGXUnitList& list, CPoint position);

    CGXUnit* BattleUnit() const;
    // The battle unit's combat, else its siege or cover combat; refreshed
    // into `combat`.
    CGXCombat* CurrentCombat();

    // --- what the window shows --------------------------------------------
    // The phase shares out of ten: a / (a + d) and its rest, each truncated;
    // 5 and 5 without a phase value.
    static void PhaseShares(float attacker, float defender, int& a, int& d);
    static int OddsClass(float attacker, float defender);
    static void ModifierText(char* out, size_t size, int difference);
    static const char* BattlefieldFile(const CProvince& province, int combatType);
    // The troop row's rollover key under a window-relative point, or null.
    static const char* TroopRowKey(int dx, int dy, bool naval);

    CGXCombat* combat = nullptr;  // not owned; re-read before every use
    DynamicID battleUnit;
    CSprite* shield = nullptr;
    CSprite* troopTypes[3] = {};
    CSprite* attrition = nullptr;
    CSprite* battlefield = nullptr;
    CSprite* fire = nullptr;
    CSprite* shock = nullptr;
    CSprite* gauge = nullptr;

protected:
    int AttritionFrame(CGXUnit& unit);
};

class CLandBattleWindow : public CBattleWindow {
public:
    explicit CLandBattleWindow(CGXPlayer* player);
    ~CLandBattleWindow() override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void PrintCurrentTroopSize(CGXCombatant& side, int x) override;

    CSprite* cavalryAdvantage = nullptr;
};
