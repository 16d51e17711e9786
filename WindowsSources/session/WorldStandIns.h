// Stand-ins for the objects of the world model, the nations, the servers and
// the historical events that the game session, the global state and the
// scenario header work with. Each keeps only what the session's own rules
// read or write, under the name the real part will have; the later parts of
// the game replace them. None of them accepts a saved record it does not
// understand: a block with any statement they do not know is a fatal parse
// error.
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

class CGXParser;
class CLScript;
class CLSList;
class CGXEvent;

using CGXCountryID = int32_t;
using CGXCountryList = CList<CGXCountryID>;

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
};

// Cities and trading posts are the world model's (world/City.h,
// world/TradingPost.h).
class CGXCity;
class CGXTradingPost;
class CGXLandArea;

// The country's shields on the map (country, small, and one per relation
// kind). Headless pictures until the nations' issue draws them.
class CGXDiplomacySprites {
public:
    CSpriteWorld countryShield, smallShield, dynastic, military, defensive, warPact, vassal, war, casusBelli;
};

// The eight domestic-policy sliders (0 to 10) and the modifiers the world
// model reads. The nations' issue replaces it.
class CGXDomesticPolicy {
public:
    enum GXPolicy : int32_t {
        kAristocracy = 0, kCentralization, kInnovative, kMercantilism, kOffensive, kLand, kQuality, kSerfdom,
        kSliders
    };
    int GetPolicy(int p) const { return p >= 0 && p < kSliders ? slider[p] : 0; }
    float GetTechCostModifier() const
    {
        return 1.0f - 0.02f * static_cast<float>(slider[kCentralization] - 5) -
               0.03f * static_cast<float>(slider[kInnovative] - 5);
    }
    float GetStabilityCostModifier() const
    {
        return 1.0f + 0.05f * static_cast<float>(slider[kInnovative] - 5) -
               0.1f * static_cast<float>(slider[kSerfdom] - 5);
    }
    int GetTradeRefusalDamageModifier() const { return 2 * (slider[kMercantilism] - 5); }
    int32_t slider[kSliders] = {5, 5, 5, 5, 5, 5, 5, 5};
};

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

class CGXCountry : public CGXStaticObject {
public:
    explicit CGXCountry(CGXCountryID id);
    ~CGXCountry() override;

    static constexpr int kSlots = 340;
    static CGXCountry* _pCountry[kSlots];
    // The country in a slot; null for an empty slot or an id outside 0..339.
    static CGXCountry* AtSlot(CGXCountryID id) { return id >= 0 && id < kSlots ? _pCountry[id] : nullptr; }
    static void InitCountryArray();
    // Builds the slot's object by gCountryControl (1: the local player).
    static CGXCountry* ConstructCountry(CGXCountryID id);

    // The rest of a "country" block after its tag: "technology", "religion",
    // "ledger", "loan", "basevp" and the three losses tallies; any other
    // statement is a parse error.
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    // The month event reaches the loans, the ledger and the base victory
    // points; a base victory point event (379) books its source and
    // amount; every other event is only taken note of.
    int Update(CGXEvent* event) override;
    virtual void Shutdown() {}
    virtual void MergeAllRebels() {}
    void InitSprites() { ++nInitSprites; }

    CGXCountryID GetCountryID() const { return static_cast<CGXCountryID>(m_ID.number); }
    const char* GetTag() const;
    const char* GetName() const;
    int IsHeiligesReich() const;
    CProvince* GetCapitalProvince() const;

    // --- religion and stability
    GXReligionType GetReligion() const { return m_Religion.religion; }
    int GetStability() const { return m_Technology.stability.GetCurrentLevel(); }
    float ModifyWithStability(float x) const { return x * m_Technology.stability.GetModifier(); }
    void IncreaseStability(int n) { m_Technology.stability.Increase(n); }
    void DecreaseStability(int n) { m_Technology.stability.Decrease(n); }
    void SetStability(int n) { m_Technology.stability.SetLevel(CGXStability::InRange(n)); }
    int GetStabilityResearchBonus();
    const char* GetStabilityResearchBonusString();
    void IncreaseStabilityTechValue(float amount);

    // --- technology (research rules in world/Research.cpp)
    CGXTechnology& GetLandTech() { return m_Technology.land; }
    CGXTechnology& GetNavalTech() { return m_Technology.naval; }
    CGXTechnology& GetInfraTech() { return m_Technology.infra; }
    CGXTechnology& GetTradeTech() { return m_Technology.trade; }
    int GetTechGroup() const { return m_Technology.group; }
    float GetNMR() const { return CGXTechGroups::GetNMR(m_Technology.group); }
    float GetSizeModifier() const;
    int GetLandDelay() const;
    int GetNavalDelay() const;
    int GetInfraDelay() const;
    int GetTradeDelay() const;
    int GetLandResearchBonus();
    int GetNavalResearchBonus();
    int GetInfraResearchBonus();
    int GetTradeResearchBonus();
    const char* GetLandResearchBonusString();
    const char* GetNavalResearchBonusString();
    const char* GetInfraResearchBonusString();
    const char* GetTradeResearchBonusString();
    void IncreaseLandTechValue(float amount);
    void IncreaseNavalTechValue(float amount);
    void IncreaseInfraTechValue(float amount);
    void IncreaseTradeTechValue(float amount);
    void SetUnitTechLevels();
    float GetInfantryFire() const;
    float GetCavalryFire() const;
    float GetArtilleryFire() const;
    float GetInfantryShock() const;
    float GetCavalryShock() const;
    float GetArtilleryShock() const;
    float GetArmyAttrition() const;
    int GetLandEra() const;
    float GetWarshipFire() const;
    float GetGalleyFire() const;
    float GetWarshipShock() const;
    float GetGalleyShock() const;
    float GetNavalAttrition() const;
    float GetNoWindPenalty() const;
    int GetNavalEra() const;
    float GetLandMoraleBase() const;
    float GetNavalMoraleBase() const;
    int GetLandSpriteLevel() const;
    int GetNavalSpriteLevel() const;
    float GetProdEfficiency() const;
    float GetTradeEfficiency() const;

    // --- money and the books (world/Ledger.cpp)
    void AddIncome(int type, float amount);
    void AddExpense(int type, float amount);
    void ChangeTreasury(float amount) { m_fTreasury += amount; }
    void AddVp(float amount) { m_fVP += amount; }
    float GetInflation()
    {
        if (m_fInflation < 0.0f)
            m_fInflation = 0.0f;
        return m_fInflation;
    }
    float GetEstimatedYearlyIncome() const { return m_fEstimation * 12.0f; }

    // --- what the nations' issue will compute; plain values until then
    int GetPolicy(int p) const { return m_Policy.GetPolicy(p); }
    bool IsEmperor() const;
    int GetSupportiveElectors() const { return m_nSupportiveElectors; }
    int GetMIL() const { return m_pMonarch ? RulerOf()->GetMIL() : hasMonarch ? m_nMIL : 3; }
    int GetADM() const { return m_pMonarch ? RulerOf()->GetADM() : hasMonarch ? m_nADM : 3; }
    int GetWarExhaustion() const { return static_cast<int>(m_fWarExhaustion); }
    int GetBadBoyLimit() const { return m_nBadBoyLimit; }
    bool IsLocal() const;
    static bool IsRealCountry(CGXCountryID id) { return id > 0 && id < 335; }
    bool AmIAtWar() const { return m_bAtWar != 0; }
    bool AmIRefusingTrade(CGXCountryID id) const { return id >= 0 && id < kSlots && m_RefusingTrade[id] != 0; }
    // The units' losses (type GXLossesType): the kind's unit total falls by
    // the whole amount (never below 0), the tally rises by all of it.
    void InfantryLoss(float amount, int type) { BookLoss(m_nTotalInfantry, &CGXLosses::infantry, amount, type); }
    void CavalryLoss(float amount, int type) { BookLoss(m_nTotalCavalry, &CGXLosses::cavalry, amount, type); }
    void ArtilleryLoss(float amount, int type) { BookLoss(m_nTotalArtillery, &CGXLosses::artillery, amount, type); }
    void WarShipsLoss(float amount, int type) { BookLoss(m_nTotalWarships, &CGXLosses::warships, amount, type); }
    void GalleysLoss(float amount, int type) { BookLoss(m_nTotalGalleys, &CGXLosses::galleys, amount, type); }
    void TransportsLoss(float amount, int type) { BookLoss(m_nTotalTransports, &CGXLosses::transports, amount, type); }
    void BookLoss(int32_t& total, float CGXLosses::*field, float amount, int type);
    virtual int GetTotalInfantry() const { return m_nTotalInfantry; }
    virtual int GetTotalCavalry() const { return m_nTotalCavalry; }
    virtual int GetTotalArtillery() const { return m_nTotalArtillery; }
    virtual int GetTotalWarships() const { return m_nTotalWarships; }
    virtual int GetTotalGalleys() const { return m_nTotalGalleys; }
    virtual int GetTotalTransports() const { return m_nTotalTransports; }

    int32_t hasMonarch = 0;
    int32_t capitalProvince = -1;
    int32_t major = 0;
    CList<int> ownedProvinces;
    int nInitSprites = 0;

    CGXReligion m_Religion;
    CGXTechnologyBase m_Technology;
    CLedger m_Ledger;
    CGXObjectList* m_pLoans;  // the loans, owned (CGXLoan)
    CGXLosses m_Losses[GXLOSSES_KINDS];
    CGXBaseVP m_BaseVP;
    float m_fVP = 0.0f;
    float m_fTreasury = 0.0f;
    float m_fIncome = 0.0f;      // the running month's income pool
    float m_fEstimation = 0.0f;  // the last month's income
    float m_fInflation = 0.0f;
    float m_fWarExhaustion = 0.0f;
    float m_fBadBoy = 0.0f;
    int32_t m_nBadBoyLimit = 30;
    CGXDomesticPolicy m_Policy;
    int32_t m_nSupportiveElectors = 0;
    int32_t m_nMIL = 3;
    int32_t m_nADM = 3;
    int32_t m_bAtWar = 0;
    int32_t m_bTradeRestrictions = 0;
    uint8_t m_RefusingTrade[kSlots] = {};
    CList<CGXCity*> m_Cities;      // owned
    CList<CGXTradingPost*> m_TradingPosts;  // owned
    CList<CGXUnit*> m_Armies;      // not owned
    CList<CGXUnit*> m_Fleets;      // not owned
    // The monthly knowledge counts (RefreshKnowledge).
    int32_t m_nCities = 0;  // provinces with a city that is no colony
    int32_t m_nSameContinentVassals = 0;
    int32_t m_nDiscoveredCountries = 0;
    int32_t m_nDiscoveredCapitals = 0;
    int32_t m_nManufactories = 0;
    int32_t m_nResearchManufactories[GXRESEARCH_FIELDS] = {};
    int32_t m_nTotalInfantry = 0, m_nTotalCavalry = 0, m_nTotalArtillery = 0;
    int32_t m_nTotalWarships = 0, m_nTotalGalleys = 0, m_nTotalTransports = 0;

    // --- settlements, discovery, owner areas and neighbour rules: what the
    // cities, trading posts, weather, discovery, predicates and owner areas
    // ask of a country until the nations' issue builds it.
    // The flag picture of a country: "GFX/Map/Flags/flag_<tag>.bmp".
    static const char* GetFlagName(CGXCountryID id);
    // The country table's city-picture column.
    CGXCountryID GetCityNationality() const;
    // 0 for the same province; else the straight-line distance between the
    // two centre points, across the east-west wrap, divided by 100.
    static float GetDistance(int a, int b);
    // Only counted until the knowledge counts exist.
    void RefreshKnowledge() { ++nRefreshKnowledge; }
    virtual bool IsAI() const { return isAI != 0; }
    // Never itself; rebels, pirates and natives are enemies of all;
    // otherwise the enemy flag the tests set.
    bool IsEnemy(CGXCountryID id) const;
    bool HasCB(CGXCountryID id) const { return id >= 0 && id < kSlots && hasCB[id] != 0; }
    virtual void AddLandArea(CGXLandArea& area);
    virtual void RemoveLandArea(CGXLandArea& area);
    // The settlement and province-list statements of the country record.
    int ParseSettlementField(CGXParser& parser, int key);
    void AppendSettlementScript(CLSList* list) const;
    int nRefreshKnowledge = 0;
    int32_t isAI = 0;
    int32_t kingRunning = 0;  // the computer player's king agent runs
    uint8_t enemy[kSlots] = {};
    uint8_t hasCB[kSlots] = {};
    CList<int> controlledProvinces;
    CList<int> nationalProvinces;
    CList<int> discoveredProvinces;
    CList<CGXLandArea*> m_LandAreas;  // not owned
    // --- diplomacy: the relations, and what the relations, alliances, wars,
    // peace offers and centres of trade read of the country (plain values
    // until the nations' issue computes them)
    CGXDiplomacy m_Diplomacy{this};
    float m_fBorderShare[kSlots] = {};  // share of our neighbour provinces each country owns
    int32_t m_bHasMission = 0;
    int32_t m_nDIP = 3;
    int32_t m_nMerchantsAdded = 0;  // AddMerchantsGlobal, recorded
    bool IsSuperBadBoy() const { return m_fBadBoy > static_cast<float>(m_nBadBoyLimit); }
    int GetDIP() const { return m_pMonarch ? RulerOf()->GetDIP() : hasMonarch ? m_nDIP : 3; }
    float GetCOTBoost() const { return static_cast<float>(10 - m_Policy.GetPolicy(3)) / 20.0f; }
    bool IsOverseas() const;
    void AddMerchantsGlobal(int n) { m_nMerchantsAdded += n; }
    CList<int> m_AcceptedCultures;  // besides the capital's culture
    bool IsCultureAccepted(int culture) const;
    // --- countries: the culture part (events 285 and 286 and the record's
    // "culture" key); the province rules also accept the capital's culture
    CGXCulture* m_pCulture = new CGXCulture;  // owned
    // The primary culture; the capital's when none is accepted.
    GXCultureType GetPrimaryCulture() const;
    // --- province rules: what the province's economy, revolt risk, supply,
    // ownership and monthly step ask of a country (plain values and recorded
    // calls until the nations' issue computes them)
    static constexpr int kGoodsTypes = 21;
    int32_t m_nExceptionalTaxMonths = 0;  // months of exceptional taxes still to run
    CDate m_LastBankruptcy;               // year 0: never bankrupt
    int32_t m_nRevoltRiskModifier = 0;
    float m_fOverseasIncomePercent = 1.0f;
    int32_t m_nNonAdjacentModifier = 0;
    float m_fBlockadedPercent = 0.0f;
    float m_fManpowerPool = 0.0f;
    int32_t m_bGoldLost = 0;
    float m_fTraded[kGoodsTypes] = {};      // traded amount per goods type
    float m_fProduction[kGoodsTypes] = {};  // production per goods type
    int32_t m_nProvincesGained = 0;
    int32_t m_nSetCapital = 0;                    // SetCapital, recorded
    CList<CGXID> m_CancelledConstructions;        // CancelConstruction, recorded
    CList<CGXUnit*> m_UnitsUnderConstruction;     // not owned
    uint8_t friendly[kSlots] = {};                // the friendly relation flag
    uint8_t allied[kSlots] = {};
    int GetRevoltRiskModifier() const { return m_nRevoltRiskModifier; }
    float GetOverseasIncomePercent() const { return m_fOverseasIncomePercent; }
    int GetNonAdjacentModifier() const { return m_nNonAdjacentModifier; }
    float GetBlockadedPercent() const { return m_fBlockadedPercent; }
    bool AreWeDefender() const;
    bool IsNationalProvince(int id) const { return nationalProvinces.Contains(id); }
    // The share of the owned provinces with a port that are blockaded.
    void CalcBlockadedPercent();
    // Production per goods type from the settlements of the owned
    // provinces; the traded amounts start again from 0.
    void UpdateProductionCounts();
    void SetCapital() { ++m_nSetCapital; }
    void CancelConstruction(const CGXID& id) { m_CancelledConstructions.Append(id); }
    // The line of demarcation gives nothing until the historical rules exist.
    bool IsTordesillasProvince(CProvince&) const { return false; }
    // Itself, the friendly flag and its vassals.
    bool IsFriend(CGXCountryID id) const;
    bool IsAllied(CGXCountryID id) const;
    bool HasWarpact(CGXCountryID id) const;
    bool HasAccessWith(CGXCountryID id) const;
    bool IsOurVassal(CGXCountryID id) const;
    bool AmIRefusedTrade(CGXCountryID id) const;
    CGXDiplomacySprites m_DiplomacySprites;
    void BookTraded(int goodsType, float amount)
    {
        if (goodsType >= 0 && goodsType < kGoodsTypes)
            m_fTraded[goodsType] += amount;
    }

    // --- rulers, missions and the special countries
    // The monarch whose skills count: the minister when he serves the
    // reigning monarch.
    CGXMonarch* RulerOf() const { return const_cast<CGXMinister&>(m_Minister).GetMonarch(m_pMonarch); }
    CGXMonarch* GetMonarch() const { return m_pMonarch; }
    const CGXID& GetMonarchID() const { return m_pMonarch ? m_pMonarch->GetMonarchID() : NOID; }
    // Destroys the reigning monarch and installs this one (may be null).
    void SetMonarch(CGXMonarch* monarch);
    // Types 136 and 140 build the unit; 183, 189, 329, 364, 365 the rulers';
    // 178 and 181 the leaders'. 1 when the event was one of these. At the
    // game start (80) a country without a monarch asks the leader server
    // for one (the event goes on to the other handlers).
    int HandleRulerEvent(CGXEvent* event);
    // Broadcasts the army-creation event (136).
    void CreateArmy(const DynamicID& id, int province, int infantry, int cavalry, int artillery);
    void DemobilizeUnit(CGXUnit* unit);
    CGXUnit* FindUnit(const CGXID& id) const;
    int GetGoodPort() const;
    // Merging and assaulting wait for the military: recorded; the tests set
    // what CanMerge and CanAssault answer.
    bool CanMerge(CList<CGXUnit*>*) const { return canMerge != 0; }
    void Merge(CList<CGXUnit*>* units) { ++nMerges; (void)units; }
    bool CanAssault(CList<CGXUnit*>*) const { return canAssault != 0; }
    void Assault(CList<CGXUnit*>* units) { ++nAssaults; (void)units; }
    virtual int Init() { return 0; }
    static bool IsRulerKey(int key);
    int ParseRulerOrMission(CGXParser& parser, int key, bool& tableGiven);
    void AppendRulersAndMissions(CLSList* list) const;
    void DeleteRulersAndUnits();
    // The top-level "mission" block after its tag: "mission" records of the
    // country in the slot; kNoSuchCountry for an empty slot.
    static int ReadMissionBlock(CGXParser& parser, int countryId);
    CGXMonarch* m_pMonarch = nullptr;  // owned
    CGXMinister m_Minister;
    CGXMonarchTable m_MonarchTable;
    CList<CGXLeader*> m_Leaders;   // the random leaders made for it, owned
    CList<CGXUnit*> m_Units;       // owned
    int32_t m_nShipyards = 0;      // provinces with a shipyard (RefreshKnowledge)
    float m_fLeaderFire = 0.0f, m_fLeaderShock = 0.0f, m_fLeaderSiege = 0.0f;  // policy modifiers
    int32_t canMerge = 0, canAssault = 0, nMerges = 0, nAssaults = 0;
    CGXID m_ActiveMissions[3] = {NOID, NOID, NOID};
    CList<CGXID> m_OfferedMissions;
    float m_fMissionVP = 0.0f;
    float m_fYearlyIncome = 0.0f;  // the sum of the provinces' yearly incomes

    // Map sprites: the country's colour, red << 24 | green << 16 | blue << 8.
    uint32_t GetCountryColor() const { return m_CountryColor; }
    uint32_t m_CountryColor = 0;
};

// ---------------------------------------------------------------- provinces
// The provinces, their map slots and the object lists are the world
// model's (world/Province.h, world/ObjectList.h).

// ------------------------------------------------------ global state objects

// Alliances, wars and peace offers: world/Alliance.h, world/War.h,
// world/PeaceOffer.h.

// First discoveries (1..17) and first settlements (1..7).
class CGXDiscoveries {
public:
    static constexpr int kCount = 18;
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    int32_t flag[kCount] = {};
};

class CGXEstablishments {
public:
    static constexpr int kCount = 8;
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    int32_t flag[kCount] = {};
};

// How revolts may create a country (one record per slot, "DB/revolt.txt").
class CGXCountryCreationInfo {
public:
    int ParseFields(CGXParser& parser);
    CDate date;
    CDate expiryDate;
    CList<int> minimum;
    CList<int> extra;
    int32_t capital = 0;
    int32_t group = 0;
    int32_t revolt = 1;
    CGXCountryID no = 0;
    char ai[256] = "default.ai";
    int32_t culture = 0;
    char cultureTag[32] = "";
    int32_t religion = 11;
};

// The console's class-wide switches.
class CGXCheats {
public:
    static void AllOff();
    static inline int32_t _isTotalControl = 0, _isNoFogOfWar = 0, _isNoLimits = 0, _isNoNatives = 0,
                          _isNoRevolts = 0, _isNoWar = 0, _isFantasy = 0, _isFreePolicy = 0, _isHandsOff = 0,
                          _isForceYearly = 0;
};

// --------------------------------------------------------------- servers

class CGXServer : public CGXStaticObject {
public:
    CGXServer();
    ~CGXServer() override;
    // Events for the leader server go to it; on the host, those for the
    // native server and the month timer go to the native server.
    int Update(CGXEvent* event) override;
};
extern CGXServer* gpServer;

class CGXCombatServer {};
class CGXUnitServer {};
class CGXInvestmentServer {};
class CGXDiplomacyServer {};
// The leader server and the native server: world/LeaderServer.h,
// world/MinorCountries.h.

// The historical-event server: the names of the event files read and the
// ids of the events that have happened and that sleep.
class CGXGameEventServer {
public:
    ~CGXGameEventServer();
    int Update(CGXEvent* event);
    CList<char*> files;
    CList<CGXID> history;
    CList<CGXID> sleeping;
    int nUpdates = 0;
};

// Centres of trade are the world model's (world/COT.h).
class CGXCOT;

// Installs the stand-in readers of the top level ("country", "province",
// "history", "sleepevent") and the identity lookups of provinces and
// countries. Called by the session when it is set up.
void InstallWorldStandIns();

// The provinces (after the country stand-in, which they point to).
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "world/MinorCountries.h"
