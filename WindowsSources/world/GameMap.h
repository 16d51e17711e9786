// CGameMap: the world map's operations that the lower layers call. The map
// library installs its answers in `hooks` (CGameMapView::Install); until then
// the headless forms answer: the province slots, their bounding boxes and the
// picking of a province by box (world/GameMap.cpp, with the provinces).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Point.h"

using CGXCountryID = int32_t;
class CGXCountry;

struct GameMapHooks {
    void (*init)() = nullptr;
    void (*shutDown)() = nullptr;
    CPoint (*getCenterPoint)(int id) = nullptr;
    int (*getId)(const CPoint& point) = nullptr;
    void (*setColorCoding)(CGXCountryID country, int mode) = nullptr;
    // Minimap
    CPoint (*worldToMinimap)(int x, int y) = nullptr;
    CPoint (*minimapToWorld)(int x, int y) = nullptr;
    // The map window, while there is one.
    bool (*hasView)() = nullptr;
    void (*reveal)(CGXCountryID country, int province) = nullptr;
    bool (*isProvinceShown)(int id) = nullptr;
    void (*dotsShowNothingSoon)() = nullptr;
};

// What the map modes and the minimap's dots ask of the countries' plans: the
// targets of a country's current mission and the possible colonist and
// trader destinations. The countries answer (CGXCountry::
// InstallExpansionQuestions); unset, a mode marks nothing for them.
struct MapModeQuestions {
    // The mission kind 0..8, -1 for none; fills `targets` (provinces for
    // kinds 0, 1, 2, 8; countries for kind 3).
    int (*mission)(CGXCountryID country, std::vector<int>& targets) = nullptr;
    bool (*colonistDestination)(CGXCountryID country, int province) = nullptr;
    bool (*traderDestination)(CGXCountryID country, int province) = nullptr;
};

// The rule predicates of the minimap dots' modes 7 and 8 (may the country
// send colonists or traders to a province?); an unset query marks nothing.
struct ShowDotsQueries {
    static inline bool (*CanWeSendColonists)(CGXCountry& country, int province) = nullptr;
    static inline bool (*CanWeSendTraders)(CGXCountry& country, int province) = nullptr;
};

class CGameMap {
public:
    static constexpr int kWidth = 18944;
    static constexpr int kHeight = 7296;
    using Hooks = GameMapHooks;
    static inline Hooks hooks;

    // Forwards to the map view; without one, records the mode in the map
    // view's mode state (as the headless map does).
    static void SetColorCoding(CGXCountryID country, int mode);
    // Creates the 2024 province slots, reads "Map/boundbox.tbl" and the
    // adjacency table (each when present: the game's loading needs them).
    static void Init();
    // The headless form of Init, which the map's own Init runs first.
    static void InitProvinceSlots();
    // Deletes the province slots.
    static void ShutDown();
    static void ShutDownProvinceSlots();
    // The centre of the province's bounding box, halves toward zero; (0, 0)
    // for an id outside the slots.
    static CPoint GetCenterPoint(int id);
    // The province at the point; 0 off the map.
    static int GetId(const CPoint& point);
    // Province drawing: the country whose relations the diplomatic map
    // mode shows; null for none.
    static inline CGXCountry* _pActiveCountry = nullptr;
    // Minimap: the screen point of a world point on the minimap and back;
    // (0, 0) while the map has no minimap.
    static CPoint WorldToMinimap(int x, int y) { return hooks.worldToMinimap ? hooks.worldToMinimap(x, y) : CPoint(); }
    static CPoint MinimapToWorld(int x, int y) { return hooks.minimapToWorld ? hooks.minimapToWorld(x, y) : CPoint(); }
    // Whether a map window exists (pictures are made only where one shows
    // them); none headless.
    static bool HasView() { return hooks.hasView && hooks.hasView(); }
    // The country discovers the province on the map window; nothing
    // headless.
    static void Reveal(CGXCountryID country, int province)
    {
        if (hooks.reveal)
            hooks.reveal(country, province);
    }
    // Whether the map window shows the province now; never headless.
    static bool IsProvinceShown(int id) { return hooks.isProvinceShown && hooks.isProvinceShown(id); }
    // The local player's minimap dots go back to their default mode ten
    // days from now; nothing without them.
    static void DotsShowNothingSoon()
    {
        if (hooks.dotsShowNothingSoon)
            hooks.dotsShowNothingSoon();
    }
    // What the map modes ask of the countries' plans.
    static inline MapModeQuestions questions;
};
