// The local player as the world sees it: the country the player governs, and
// the parts of the player's screen that the world's changes reach. The
// player (windows/) installs the hooks when the program starts
// (InstallPlayerHooks); without them there is no local player, and nothing on
// a screen follows.
#pragma once

#include <cstdint>

using CGXCountryID = int32_t;
class CGXCountry;
class CGXMovingMecenatList;

struct PlayerHooks {
    // The local player's country; null while there is none.
    CGXCountry* (*country)() = nullptr;
    // Builds the country of the local human (a tutorial's when asked) and
    // makes it the local player.
    CGXCountry* (*makeCountry)(CGXCountryID id, bool tutorial) = nullptr;
    // The envoys and colonists travelling on the player's map; null for none.
    CGXMovingMecenatList* (*travellingEnvoys)() = nullptr;
    // The end-of-year report moves the comparison graphs of a country slot
    // that changed.
    void (*changeGraphs)(int32_t newSlot, int32_t oldSlot) = nullptr;
    // The end-of-year report records the closing year, before the ledgers
    // roll over (nations/YearEnd.h).
    void (*recordYear)() = nullptr;
    // The side-bar shield, the small flag and the information window are
    // redone.
    void (*setShield)() = nullptr;
    void (*initSmallFlag)() = nullptr;
    void (*refreshInformationWindow)() = nullptr;
    // The treasury window's stability share goes to the treasury share.
    void (*stabilityShareToTreasury)() = nullptr;
    // The unit stacks on the map print their size labels in the player's
    // label font and mark the player's selected units.
    int (*labelLength)(const char* text) = nullptr;
    int (*labelCellHeight)() = nullptr;
    void (*printLabel)(const char* text, int x, int y, unsigned short colour) = nullptr;
    void (*drawSelectionMarker)(int x, int y) = nullptr;
};

namespace LocalPlayer {

inline PlayerHooks hooks;

inline CGXCountry* Country() { return hooks.country ? hooks.country() : nullptr; }
// Whether c is the local player's country (never for null).
inline bool Is(const CGXCountry* c) { return c && c == Country(); }
inline CGXMovingMecenatList* TravellingEnvoys() { return hooks.travellingEnvoys ? hooks.travellingEnvoys() : nullptr; }

inline void ChangeGraphs(int32_t newSlot, int32_t oldSlot)
{
    if (hooks.changeGraphs)
        hooks.changeGraphs(newSlot, oldSlot);
}
inline void RecordYear()
{
    if (hooks.recordYear)
        hooks.recordYear();
}
inline void SetShield()
{
    if (hooks.setShield)
        hooks.setShield();
}
inline void InitSmallFlag()
{
    if (hooks.initSmallFlag)
        hooks.initSmallFlag();
}
inline void RefreshInformationWindow()
{
    if (hooks.refreshInformationWindow)
        hooks.refreshInformationWindow();
}
inline int LabelLength(const char* text) { return hooks.labelLength ? hooks.labelLength(text) : 0; }
inline int LabelCellHeight() { return hooks.labelCellHeight ? hooks.labelCellHeight() : 0; }
inline void PrintLabel(const char* text, int x, int y, unsigned short colour)
{
    if (hooks.printLabel)
        hooks.printLabel(text, x, y, colour);
}
inline void DrawSelectionMarker(int x, int y)
{
    if (hooks.drawSelectionMarker)
        hooks.drawSelectionMarker(x, y);
}
inline void StabilityShareToTreasury()
{
    if (hooks.stabilityShareToTreasury)
        hooks.stabilityShareToTreasury();
}

}  // namespace LocalPlayer
