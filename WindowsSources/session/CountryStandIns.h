// Stand-ins for what the country object holds of subsystems that are not
// built yet: the units as far as the country and the province rules reach
// them. Each keeps only what its callers read or write, under the name the real part will have.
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

// An army or fleet as far as the country's technology reaches it: a new
// level changes the picture level of each of its units. The unit issues
// replace it.
class CGXUnit : public CGXDynamicObject {
public:
    ~CGXUnit() override;
    virtual void SetTechSpriteLevel() {}
    // Units in a province: what the province rules read of an army or a
    // fleet (owner, place, combat links, retreat, deleted mark, ships and
    // size) until the military's issue builds them.
    CGXCountry* owner = nullptr;
    int32_t province = 0;
    void* fieldCombat = nullptr;  // not owned
    void* siegeCombat = nullptr;  // not owned
    int32_t retreating = 0;
    int32_t deleted = 0;
    int32_t naval = 0;
    float warships = 0.0f;
    float galleys = 0.0f;
    int32_t size = 0;
    int32_t armiesOnBoard = 0;
    bool isNaval() const { return naval != 0; }
    bool isLand() const { return naval == 0; }
    bool InCombat() const { return fieldCombat || siegeCombat; }
    CGXUnit* GetFleet() { return naval ? this : nullptr; }
    int GetUnitSize() const { return size; }
    void SetInProvince(int p) { province = p; }

    // seam: military -- losses spread over the unit's strengths and booked
    // on its owner (type: the losses tally, 0..2) until the units exist;
    // the part that found no troops is answered
    float ApplyLosses(float amount, int type);
    float ApplyLosses(float first, float second, float third, int type);

    // seam: military -- the troop points a unit being raised uses against
    // its province's recruitment limit; tests set them
    int32_t troopPoints = 0;
    int GetTroopPoints() const { return troopPoints; }

    // --- rulers and special countries: what the leader server, the natives,
    // rebels, pirates and mercenaries ask of a unit until the military's
    // units exist
    CGXUnit* GetArmy() { return isLand() ? this : nullptr; }
    int GetTotalSize() const;  // men (land) or ships (naval), whole numbers
    int GetProvince() const { return province; }
    // The leader with the lowest rank number; the unit's own default leader
    // (rank 100, skills 0, general, the unit's country) when it has none.
    class CGXLeader* GetHighestRanking();
    bool IsInCombat() const { return InCombat(); }
    bool inCover() const { return cover != 0; }
    bool inSiege() const { return besieging != 0; }
    float infantry = 0.0f, cavalry = 0.0f, artillery = 0.0f;
    float transports = 0.0f;
    CList<class CGXLeader*> leaders;  // not owned
    class CGXLeader* defaultLeader = nullptr;  // owned
    int32_t cover = 0, besieging = 0;
    int32_t moveTarget = 0;  // the last move order (recorded)

    // Map sprites: what the status bar and the movement arrow read.
    // The leader type of GetHighestRanking (2 conquistador, 3 explorer), -1
    // without a leader.
    virtual int GetHighestRankingType() const { return highestRankingType; }
    int32_t highestRankingType = -1;
    // The start and the arrival date of the current leg of its path.
    CDate legStart, legArrival;

    // seam: military -- what the per-frame step reads of a fleet far at sea
    // (the movement path, the attrition value, the months at sea, the
    // name); tests set them
    CList<int> path;
    float attritionValue = 0.0f;
    int32_t monthsAtSea = 0;
    char name[64] = "";
    bool HasPath() const { return !path.IsEmpty(); }

    // seam: military -- what the game start reads and sets of a unit: its
    // morale, and for a fleet whether its months at sea are counted yet
    // and the date of its last port; tests set them
    float morale = 0.0f;
    int32_t monthsAtSeaInitialized = 0;
    CDate lastPort;
    float GetMorale() const { return morale; }
    void SetMorale(float m) { morale = m; }
    bool IsMonthsAtSeaInitialized() const { return monthsAtSeaInitialized != 0; }
    void SetLastPort(const CDate& d) { lastPort = d; monthsAtSeaInitialized = 1; }
    float GetAttritionValue() const { return attritionValue; }
    int GetMonthsAtSea() const { return monthsAtSea; }
    const char* GetName() const { return name; }
};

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
