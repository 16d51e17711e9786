// Province sprites: unit sprites bound to a province, drawn only where the
// local player knows it and darkened where the player cannot see it now; a
// fading one disappears gradually and then asks its holder to delete it.
#pragma once

#include <cstdint>

#include "sprites/UnitSprite.h"

class CProvinceSprite : public CUnitSprite {
public:
    CProvinceSprite() = default;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;
    virtual bool IsStraits() const { return false; }

    int32_t province = 0;
};

class CFadingProvinceSprite : public CProvinceSprite {
public:
    CFadingProvinceSprite(int province, int duration);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType pass) override;

    int32_t duration;
    int32_t elapsed = 0;
};
