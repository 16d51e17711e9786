// The country's shields on the map: its own shield and small shield, and
// the pictures the diplomatic colour codings put over a capital to tell how
// the country being looked at stands with its owner (dynastic alliance,
// military cooperation, defensive alliance, war pact, vassal, war, casus
// belli). The province drawing picks among them (world/ProvinceDrawing.cpp).
#pragma once

#include <cstdint>

#include "sprites/SpriteWorld.h"

class CGXDiplomacySprites {
public:
    // The relation pictures are loaded here, each static with its palette;
    // the two shields stay empty until Init.
    CGXDiplomacySprites();
    ~CGXDiplomacySprites() = default;
    CGXDiplomacySprites(const CGXDiplomacySprites&) = delete;
    CGXDiplomacySprites& operator=(const CGXDiplomacySprites&) = delete;

    // Loads the shield and the small shield of the slot (four frames each,
    // the first shown), so that after a change of tag they show the new one.
    void Init(int32_t slot);

    // The war picture's animation: eleven frames, one every fifteen ticks.
    static constexpr int kWarFrames = 11;
    static constexpr int kWarFrameDelay = 15;
    static constexpr int kShieldFrames = 4;

    CSpriteWorld countryShield, smallShield, dynastic, military, defensive, warPact, vassal, war, casusBelli;
};
