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
class CGXCountry;
class CGXCombatant;
class CGXUnit;
class CGXUnitList;
class CImage;
class CProvince;
class CSprite;
class CSpriteList;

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
    // The highest of the sides' countries' morale by `morale` (at least 1).
    float HighestMorale(float (CGXCountry::*morale)() const);

    void ShowSide(CGXCombatant& side, bool attacker);
    void ShowActive();
    // The two sides' strengths, attacker first; each at least 1.
    void GetOdds(float& attacker, float& defender);
    void ShowSlider(float fraction, CPoint position, CPoint size);
    void DrawUnits(CGXUnitList& list, CPoint position);

    CGXUnit* BattleUnit() const;
    // The battle unit's combat, else its siege or cover combat; refreshed
    // into `combat`. The siege window looks its combat up in the city.
    virtual CGXCombat* CurrentCombat();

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

// The naval battle state's window: one ship per side placed by the side's
// ship sprite level, gun smoke in front of it, and the wind advantage.
class CNavalBattleWindow : public CBattleWindow {
public:
    explicit CNavalBattleWindow(CGXPlayer* player);
    ~CNavalBattleWindow() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void SetTroopTypes() override;
    float GetMaxMorale() override;
    void PrintCurrentTroopSize(CGXCombatant& side, int x) override;

    // The row of the layout tables for a ship sprite level: a level outside
    // 1..4 takes the nearest row.
    static int LayoutRow(int level);
    static CPoint ShipPlace(bool attacker, int level);
    static CPoint SmokePlace(bool attacker, int level, int i);
    // min(L + 1, 4) for the row's level L.
    static int SmokeCount(int level) { return LayoutRow(level) + 2 > 4 ? 4 : LayoutRow(level) + 2; }

    CSpriteList* smoke = nullptr;
    CSprite* attackerShip = nullptr;
    CSprite* defenderShip = nullptr;
    CSprite* windAdvantage = nullptr;
};

// The siege state's window: the siege of a province's fortress, by the
// selected army or, without a selection, of the province selected on the
// map. It holds the province and looks the siege up in its city at every
// use; its three buttons leave a cover force, assault and leave a siege
// force.
class CSiegeWindow : public CBattleWindow {
public:
    explicit CSiegeWindow(CGXPlayer* player);
    ~CSiegeWindow() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;
    void PrintCurrentTroopSize(CGXCombatant& side, int x) override;
    CGXCombat* CurrentCombat() override;

    // The siege level picture's frame for a siege value, and the key of
    // its rollover.
    static int LevelFrame(int siegeValue);
    static const char* SiegeKey(int siegeValue);
    // The city's siege combat of the shown province; null when it is not
    // besieged (or the province is gone).
    CGXCombat* CitySiege() const;

    int32_t siegeProvince = 0;
    CSprite* siegeLevels = nullptr;
    CSprite* breach = nullptr;
    CSprite* ratings = nullptr;
    CSprite* blockadeLock = nullptr;

private:
    char* AttritionRollover(int x, int y, bool delayed);
};
