// Stand-ins for what the country object holds of subsystems that are not
// built yet. Each keeps only what its callers read or write, under the name
// the real part will have.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/DrawStandIns.h"
#include "world/ObjectList.h"
#include "world/BaseVp.h"
#include "world/Ledger.h"
#include "world/Losses.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/War.h"
#include "world/COTCalc.h"
#include "world/Monarch.h"
#include "nations/Culture.h"
#include "nations/DomesticPolicy.h"

class CGXParser;
class CLScript;
class CLSList;
class CGXEvent;

using CGXCountryID = int32_t;
#include "nations/CountryList.h"

class CProvince;
class CGXObjectList;

// ---------------------------------------------------------------- countries

// Armies and fleets are the military's (military/Unit.h).
class CGXUnit;

// A revolt-risk modifier of a country: its value counts until its date has
// passed. Its record ("revoltrisk" of the country record) holds "date" and
// "value" (nations/CountryRecord.cpp).
class CRevoltRiskMods {
public:
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    CDate date;
    int32_t value = 0;
};

// Cities and trading posts are the world model's (world/City.h,
// world/TradingPost.h).
class CGXCity;
class CGXTradingPost;
class CGXLandArea;

// The country's shields on the map are the nations' own.
#include "nations/DiplomacySprites.h"

// The domestic policy is the nations' own (nations/DomesticPolicy.h).

// Which research a manufactory serves (RefreshKnowledge's counts).
enum GXResearchField : int32_t {
    GXRESEARCH_STABILITY = 0,
    GXRESEARCH_LAND,
    GXRESEARCH_NAVAL,
    GXRESEARCH_TRADE,
    GXRESEARCH_INFRA,
    GXRESEARCH_FIELDS
};

// The losses tallies (GXLossesType).
enum GXLossesType : int32_t { GXLOSSES_ATTRITION = 0, GXLOSSES_COMBAT = 1, GXLOSSES_DISBAND = 2, GXLOSSES_KINDS = 3 };
