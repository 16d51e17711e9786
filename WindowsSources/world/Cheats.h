// CGXCheats: the console's class-wide switches. The console sets them; the
// world, the nations and the map read them.
#pragma once

#include <cstdint>

class CGXCheats {
public:
    static void AllOff();
    static inline int32_t _isTotalControl = 0, _isNoFogOfWar = 0, _isNoLimits = 0, _isNoNatives = 0,
                          _isNoRevolts = 0, _isNoWar = 0, _isFantasy = 0, _isFreePolicy = 0, _isHandsOff = 0,
                          _isForceYearly = 0;
};
