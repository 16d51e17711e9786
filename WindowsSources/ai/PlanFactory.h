// The plan prototypes of the generals and admirals: a new, unstarted plan of
// the class of a plan type, built for a king, for a commander to evaluate
// targets with (and to clone from). Host only.
#pragma once

#include "ai/AITypes.h"

class CAIKing;
class CAIMilitaryPlan;

// Types 2 (land attack), 3 (naval attack), 11 (conquest), 12 (defence),
// 14 (break blockade), 15 (blockade) and 16 (invasion); none for any other.
CAIMilitaryPlan* MakePlanPrototype(CAIPlanType type, CAIKing& king);
