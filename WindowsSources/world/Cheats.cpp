/*
 * Turns every console switch off; a new switch belongs here too.
 */
#include "world/Cheats.h"

void CGXCheats::AllOff()
{
    _isTotalControl = _isNoFogOfWar = _isNoLimits = _isNoNatives = _isNoRevolts = 0;
    _isNoWar = _isFantasy = _isFreePolicy = _isHandsOff = _isForceYearly = 0;
}
