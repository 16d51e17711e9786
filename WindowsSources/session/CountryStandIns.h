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
    // seam: military -- the id of the siege the unit takes part in (what an
    // assault request names until the combats exist); tests set it
    CGXID siegeCombatId = NOID;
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

    // --- raising, reorganising and disbanding: what the country's orders,
    // transfers, disbands and deletions use of a unit (morale, the marks,
    // the carrying fleet, the build and last-port dates, the country
    // counts) until the military's units exist. No movement, combat or
    // attrition of their own.
    // The finish event (75) moves a unit under construction into its
    // owner's units and its province; a removed unit ignores every event.
    int Update(CGXEvent* event) override;
    // Leaves the old province's unit list and joins the new one's (0: none).
    void SetLocation(int province);
    void SetCountry(CGXCountry* country) { owner = country; }
    CGXCountry* GetCountry() const { return owner; }
    void AddLeader(const CGXID& id);
    void RemoveLeader(const CGXID& id);
    void TransferLeadersFrom(CGXUnit* other);
    void RefreshStatusBar() { ++statusBarRedraws; }
    void SetNotUnderDevelopment() { underDevelopment = 0; buildDate = CDate(); }
    // The rounded-up strengths on the owner's six unit totals.
    void IncrementCountryCounts();
    void DecrementCountryCounts();
    // The price from the owner's unit prices: whole regiments for armies.
    int GetBuildCost() const;
    // Above 0: posts the unit-losses event (54) to the owner.
    void Lose(float amount, int kind);
    const CDate& GetLastPort() const { return lastPort; }
    bool HasTroopsOn() const { return !armies.IsEmpty(); }
    // seam: military -- a fleet takes an army when it has a transport for
    // each started 1000 men (artillery pieces 100 men); tests set the ships
    bool CanLoad(const CGXUnit* army) const;
    // Takes the army off any fleet that carries it and puts it aboard.
    void LoadArmy(CGXUnit& army);
    void UnloadArmy(CGXUnit& army);
    // seam: military -- the unit's picture on the screen (left, top, right,
    // bottom); tests set it
    int32_t picture[4] = {0, 0, -1, -1};
    bool PictureWithin(int x, int y) const
    {
        return x >= picture[0] && y >= picture[1] && x <= picture[2] && y <= picture[3];
    }
    // Rounded-up strengths.
    static int Whole(float strength);
    CGXUnit* carrier = nullptr;  // the fleet that carries this army
    CList<CGXUnit*> armies;      // the armies aboard this fleet, not owned
    int32_t selected = 0, quietRemoval = 0, underDevelopment = 0, statusBarRedraws = 0;
    int32_t named = 0;  // the unit server gave the name (recorded)
    CDate buildDate;    // the finish date while under construction
    CGXID agent = NOID; // the computer agent that commands it
};

// New units of a country: an army and a fleet.
class CGXLandUnit : public CGXUnit {
public:
    explicit CGXLandUnit(CGXCountry* country) { owner = country; naval = 0; }
    // seam: military -- the power of an army of these numbers for the
    // country: each troop's fire plus shock times its count, times the
    // country's land morale (nations/Morale.cpp)
    static float GetPower(CGXCountry& country, int infantry, int cavalry, int artillery);
};
class CGXNavalUnit : public CGXUnit {
public:
    explicit CGXNavalUnit(CGXCountry* country) { owner = country; naval = 1; }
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
