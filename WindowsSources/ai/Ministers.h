// The king's standing ministers: the financial minister (merchants and
// trade agreements), the expansion minister (exploration and colonies), the
// architect (buildings) and the foreign minister (relations and wars). The
// king builds and starts them in this order; each stands under the king for
// the whole game. The generals and admirals of the areas stand beside them.
#pragma once

#include "ai/Architect.h"
#include "ai/ExpansionMinister.h"
#include "ai/FinancialMinister.h"
#include "ai/ForeignMinister.h"
#include "ai/Generals.h"
#include "ai/Plan.h"
