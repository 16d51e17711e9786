// CShowDots: small coloured dots on the minimap marking provinces of the
// local player. By default (mode 0) it marks, while the player's country is
// at war, the player's provinces that are occupied, fought over or
// besieged. The minimap's filter buttons switch it for ten game days to the
// provinces of the player's armies, fleets, conquistadors, explorers,
// colonies or trading posts; hint windows point at single provinces with
// mode 9.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Sprite.h"
#include "world/GameMap.h"

class CGXCountry;
class CGXPlayer;
class CGXUnit;
class CGXUnitList;

enum ShowDotsColor : int32_t { kDotRed = 0, kDotPink = 1 };

using CGXShowDotsMode = int32_t;

class CShowDots : public CDrawable {
public:
    // The event the player receives ten days after ShowNothingSoon.
    static constexpr int kEventShowNothing = 350;
    static constexpr int kModeWar = 0;
    static constexpr int kModeHint = 9;
    static constexpr int kModeNeighbours = 10;

    explicit CShowDots(CGXPlayer* player);
    ~CShowDots() override;
    CShowDots(const CShowDots&) = delete;
    CShowDots& operator=(const CShowDots&) = delete;

    int Draw(CGXDrawType pass) override;

    // Replaces the dot set with a snapshot of the mode's provinces.
    void SetMode(CGXShowDotsMode mode);
    CGXShowDotsMode GetMode() const { return mode; }
    void AddProvinceID(int province, ShowDotsColor colour);
    void RemoveProvinceID(int province, ShowDotsColor colour) { AddProvinceID(province, colour); }
    // Back to mode 0 ten game days from now (a local event to the player).
    void ShowNothingSoon();

    void ShowArmies(CGXUnitList* list, ShowDotsColor colour);
    void ShowNavies(CGXUnitList* list, ShowDotsColor colour);
    void ShowTransports(CGXUnitList* list, ShowDotsColor colour);
    void ShowNeighbors(int province);
    void DrawDot(int x, int y, ShowDotsColor colour);

    // Each entry is province + 65536 x colour.
    const CList<int>& GetDots() const { return *dots; }

private:
    void AddUnit(const CGXUnit* unit, ShowDotsColor colour);
    bool Discovered(int province) const;

    CGXShowDotsMode mode = kModeWar;
    CGXPlayer* player = nullptr;
    CSprite* redDot = nullptr;
    CSprite* pinkDot = nullptr;
    CList<int>* dots = nullptr;
};
