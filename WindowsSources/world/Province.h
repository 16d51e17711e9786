// The province: one of the 2024 slots of the map (ids 1 to 2019 are the
// map's provinces, 0 stands for none, 2020 to 2023 are the map decoder's
// extra slots), filled for each game from "DB/province.csv" and changed by
// the "province" records of scenarios and saved games.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/Divisions.h"
#include "world/DrawStandIns.h"
#include "world/ObjectList.h"
#include "world/ProvinceHoldings.h"

class CGXUnitAgent;
class CGXCountry;
class CGXCOT;
class CGXOwnerArea;
class CGXCity;
class CGXTradingPost;
class CGXPort;
class CGXSettlement;
class CGoods;
class CGoodsList;
class CPiwCity;
class CPiwCityDB;
class CExcelParse;
class CGXParser;
class CGXEvent;
class CGXCombat;
class CGXUnit;
class CGXLeader;

using CGXCountryID = int32_t;
#include "nations/CountryList.h"

// One neighbour entry: the neighbour's id, the crossing (0 border, 1 river,
// 2 sea) and a further number of the crossing.
struct Adjacent {
    int32_t id;
    int32_t kind;
    int32_t value;
};

enum : int32_t {
    kTerrainPlains = 0,
    kTerrainForest = 1,
    kTerrainMountain = 2,
    kTerrainDesert = 3,
    kTerrainMarsh = 4,
    kTerrainSea = 5,
    kTerrainRiver = 6,
};

enum : int32_t { kCrossBorder = 0, kCrossRiver = 1, kCrossSea = 2 };

// A strait picture: drawn in every map mode once its province is known.
class CStraitsSprite : public CProvinceSprite {
public:
    bool IsStraits() const override { return true; }
};

// The strait pictures made for the current game.
extern CList<CProvinceSprite*> StraitsRef;

// The named-object part (CGXObj) is a base of its own while the drawable base
// of the graphics has none.
class CProvince : public CDrawable, public CGXObj, public CIdentity, public CLScripter, public CGXAreaDB {
public:
    static constexpr int kCountries = 340;
    static constexpr int kTerrainPictures = 4;

    CProvince();
    ~CProvince() override;
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    // The slot of an id. The id must be 0..2023: ids from files, records and
    // events are checked where they enter.
    static CProvince* GetProvince(int id);
    static bool IsValidSlot(int id) { return id >= 0 && id < 2024; }
    static bool IsMapProvince(int id) { return id >= 1 && id <= 2019; }

    // --- virtual operations ----------------------------------------------
    int Update(CGXEvent* event) override;
    // Whether Update does anything with an event of the type: the map offers
    // every event sent to everybody to each of its provinces, and most of
    // them concern none.
    static bool ActsOn(uint32_t type);
    int ParseFields(CGXParser& parser) override;
    // The moving layer and the static layer of the province's pictures;
    // both answer 0 (world/ProvinceDrawing.cpp).
    int Draw(CGXDrawType type) override;
    int DrawStatic(CGXDrawType type, CRect* area);
    virtual void Cleanup();
    int Create(unsigned long type, unsigned long number) override;
    using CIdentity::Create;
    CLScript* GetScript() override;
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    // --- state -------------------------------------------------------------
    // Back to the state before the province table is read (see the source
    // for what stays).
    void InitData();
    // The reset of a new game's slot: InitData plus the discovery state.
    void ResetGameState();
    void ValidatePositions() {}
    int ShouldSave() const { return 1; }

    // --- table -------------------------------------------------------------
    // Reads the next row of the table into this slot: 1 a row was read or
    // skipped, 0 the end marker. Malformed rows are fatal (file and line).
    int ReadProvince(CExcelParse& table);

    // --- places -------------------------------------------------------------
    // The writers of the army stack's point and of the port anchor: each
    // tells the map that the places changed.
    void SetUnitPoint(int32_t x, int32_t y);
    void SetPortPoint(int32_t x, int32_t y);

    // --- neighbours ---------------------------------------------------------
    // An entry of the list is changed in place only here, which moves the
    // map's generation on; every other change gives the list a new array or
    // count (what was worked out from the lists relies on it).
    void SetNeighbor(int i, const Adjacent& a);
    void AddNeighbor(const Adjacent& a);
    bool IsAdjacent(int id) const;
    bool IsClose(int id) const;
    bool IsIsland() const;
    static void InitStraits();
    // The map tool: counts the contacts of the provinces on an id raster
    // (lookup(x, y), 0 for borders and points off the raster) and writes the
    // adjacency table to path. Answers the number of records, -1 when the
    // file could not be written.
    using IdLookup = int (*)(void* context, int x, int y);
    static int BuildAdjacencies(CProvince* provinces, int n, IdLookup lookup, void* context, int width,
                                int height, const char* path = "Map/adjacent.tbl");
    // The same count for the map tools, which have no province objects and
    // read whole scan lines: terrain[id] for every id 0..n-1, and
    // rows(context, y, ids) fills the `width` ids of line y. Answers the
    // number of records and puts the table's bytes into `out`.
    using IdRowLookup = void (*)(void* context, int y, int* ids);
    static int BuildAdjacencyTable(const int32_t* terrain, int n, IdRowLookup rows, void* context, int width,
                                   int height, std::vector<unsigned char>& out);

    // --- accessors ----------------------------------------------------------
    int GetReligion() const;
    void SetReligion(int religion);
    int GetSettlement() const { return hasCity || hasTradingPost; }
    const char* GetTradeIncomeDRO() const;
    bool HasCombat() const { return combats && !combats->IsEmpty(); }
    bool AreUnitsInProvince() const { return units && !units->IsEmpty(); }
    bool isOnlyOneUnitInProvince() const { return units && units->GetSize() == 1; }
    int GetNumOfUnits() const { return units ? units->GetSize() : 0; }
    bool HasCOT() const { return cot != nullptr; }
    CGoods* GetGoodsProduced() const { return goods; }
    void SetLight(int v);
    void SetLightRelative(int d);
    void SetViewable(bool b);
    void SetTexture(int t);
    bool HasCapital() const { return hasCity ? isCapital != 0 : false; }
    bool IsWinterConditions() const { return winter != 0; }
    // Natives limited to 0..max natives.
    void SetNumOfNatives(int n);
    bool IsLand() const { return terrain <= kTerrainMarsh; }

    // --- fields -------------------------------------------------------------
    CTerrainSprite* terrainSprites = nullptr;  // owned, terrainSpriteCount entries
    CGXConstructionList constructions;         // nodes owned, constructions not
    CGoods* goods = nullptr;
    int32_t id = 0;
    int32_t light = 15;
    int32_t texture = 0;
    CGXCountryList revoltCountries;
    int32_t demarcationA = 0;
    int32_t demarcationB = 0;
    CPiwCity* cityPicture = nullptr;  // shared, owned by _PiwCityDB
    int32_t searchMark = 0;
    int32_t supplyState = 0;
    int32_t piracy = 0;
    int32_t whiteman = 0;
    CFont* smallFont = nullptr;
    CFont* largeFont = nullptr;
    int32_t tableIncome = 0;
    int32_t tableReligion = 0;
    CList<CGXCombat*>* combats = nullptr;  // owned with its combats; null when empty
    int32_t ice = 0;
    int32_t weather = 0;
    int32_t stormy = 0;
    CGXCOT* cot = nullptr;
    // The centre's caption: its value and the local player's merchant level
    // there, "%d (%d)" (room for two ten-digit numbers).
    char caption[32] = {};
    CGXUnitList* units = nullptr;
    int32_t tivBase = 0;
    int32_t income = 0;
    int32_t manpower = 0;
    int32_t tableManpower = 0;
    int32_t revoltRiskModifier = 0;
    int32_t climate = 0;
    int32_t terrain = 0;
    int32_t tableTerrain = 0;
    GXCultureType culture = 0;
    GXCultureType tableCulture = 0;
    int32_t mine = 0;
    int32_t tableMine = 0;
    int32_t religion = 0;
    int32_t linkedRivers[3] = {};
    GXContinent continent = 0;
    GXArea area = 0;
    GXRegion region = 0;
    int32_t neighborCount = 0;
    int32_t neighborTotal = 0;
    Adjacent* neighbors = nullptr;
    int32_t wilderness = 0;
    int32_t maxNatives = 0;
    int32_t tableMaxNatives = 0;  // the table row's, which a scenario may change
    int32_t natives = 0;
    int32_t negotiation = 0;
    float ferocity = 0.0f;
    float efficiency = 0.0f;
    int32_t tolerance = 0;
    int32_t strategicValue = 0;
    char* cityName = nullptr;
    int32_t storm = 0;
    int32_t terrainSpriteCount = 0;
    CDate discoveryDate;
    int32_t discovered = 0;
    uint8_t discoveredBy[kCountries] = {};
    int32_t knownToPlayer = 0;
    int32_t boundingBox[4] = {};  // left, top, right, bottom
    CDate nationalismDate;
    CDate controlDate;
    CGXCountry* owner = nullptr;
    CGXCountry* controller = nullptr;
    int32_t looted = 0;
    CDate lootingEndDate;
    int32_t portSeaZone = 0;
    // The port anchor and (below) the army stack's point. Written only
    // through SetPortPoint / SetUnitPoint, or followed by
    // CGameMapProvince::PlacesChanged(): the mouse picking keeps the
    // provinces sorted by these places and sorts them anew only on that
    // notice (a build with assertions checks at every picking that none
    // moved unannounced).
    int32_t portX = 0, portY = 0;
    int32_t winter = 0;
    int32_t cityX = 0, cityY = 0;
    int32_t unitX = 0, unitY = 0;  // written as portX is (see there)
    int32_t constructionX = 0, constructionY = 0;
    int32_t tableGoodsType = 0;
    // Settlements (cities, trading posts, ports) are not built yet: these
    // flags stand in for the city and trading post objects.
    int32_t hasCity = 0;
    int32_t isColony = 0;
    int32_t isCapital = 0;
    int32_t hasTradingPost = 0;
    CSpriteWorld* stormSprite = nullptr;
    CSpriteWorld* iceSprite = nullptr;
    CImage* drawTarget = nullptr;
    int32_t viewable = 0;
    CUnitSprite nativesSprite;
    // Shown only while the province is looted, yet it animates all the time,
    // in every province, also in those the map's tick walk passes by (see
    // AnimateProvinces). Instead of every looting sprite taking every tick,
    // the ticks are counted once (TakeAnimationTicks) and a sprite takes the
    // ones it missed when it is drawn (LootingSprite): a sprite's frame
    // after a run of ticks taken at once is the frame the ticks one by one
    // leave.
    CUnitSprite lootingSprite;
    static inline uint64_t _animationTicks = 0;
    static inline std::vector<int32_t> _animationWalk;
    static inline std::vector<uint8_t> _onAnimationWalk;  // by province id
    static inline bool _animationWalkKnown = false;
    static inline uint32_t _animationWalkGeneration = 0;
    uint64_t lootingTicksTaken = _animationTicks;
    // The map calls this before it offers `event` to the provinces: true
    // when Update takes it as an animation tick, whose ticks are then
    // counted. AnimationTick is all Update does with such a tick, and the
    // map's walk (AnimateProvinces) calls it without the rest of Update.
    static bool TakeAnimationTicks(CGXEvent* event);
    void AnimationTick(CGXEvent* event);
    // An animation tick steps the sprites of a province's units (and the
    // armies aboard its fleets) and the fleets in its port; a province with
    // none of them takes nothing from a tick (its city's fire, like the
    // looting sprite, takes its ticks when it is drawn). Most provinces
    // have none, and a walk over all of them misses the cache at each, so
    // the walk keeps the list of the provinces that may have some: a
    // province joins it when a unit enters its stack or its port
    // (WakeAnimation, called by those lists) or it gets a port, and leaves
    // it when a tick finds it with none. Each sprite steps alone,
    // so the order of the walk changes no frame. The first walk of a new or
    // refilled table (the map's generation) visits every province and makes
    // the list afresh; so does the one after ForgetAnimationWalk.
    static void AnimateProvinces(CGXEvent* event);
    static void WakeAnimation(int32_t province);
    static void ForgetAnimationWalk() { _animationWalkKnown = false; }
    bool HasAnythingToAnimate() const;
    // Whether every province with anything to animate is on the walk's list
    // (true while the next walk visits all); the tests' check of the writers.
    static bool AnimationWalkCoversAll();
    // lootingSprite with every tick counted since it last took them.
    CUnitSprite& LootingSprite();
    // Hands `sprite` the ticks counted since `ticksTaken`, and marks them
    // taken.
    static void CatchUpAnimation(CUnitSprite& sprite, uint64_t& ticksTaken);
    CSpriteWorld* religionIcons = nullptr;
    int32_t riverCrossing = 0;
    int32_t coastal = 0;
    int32_t shoreSea = 0;
    int32_t blockade = 0;
    CProvince* pathPrevious = nullptr;
    float pathCost = 0.0f;
    float pathEstimate = 0.0f;
    int32_t pathState = 0;
    CGXOwnerArea* ownerArea = nullptr;
    // The computer-player agent that last took the province (as a barrack or
    // a port, or the king for every province its country owns); not owned.
    CGXUnitAgent* aiHolder = nullptr;
    CGXUnitAgent* GetAIAgent() const { return aiHolder; }
    void SetAIAgent(CGXUnitAgent* agent)
    {
        aiHolder = agent;
        if (agent && s_pNoteHolder)
            s_pNoteHolder(agent);
    }
    // Told of every agent that takes a province, so that an agent that has
    // never held one need not look through the whole map when it goes.
    static inline void (*s_pNoteHolder)(CGXUnitAgent*) = nullptr;
    // World map: the neighbours inserted after loading (straits), which shift
    // the later entries that the map's border codes name; the Empire flag;
    // and whether the map groups provinces by that flag instead of by owner.
    int32_t addedNeighbors = 0;
    int32_t empire = 0;
    static inline int32_t _isHREMode = 0;
    // Counts the writes of any province's owner or discoverers, on which the
    // free land each country knows depends (with the terrain, fixed in play).
    static inline uint32_t _freeLandGeneration = 0;

    // --- class-wide ---------------------------------------------------------
    static CExcelParse* DataBase;
    static CGoodsList _Goods;
    static CPiwCityDB _PiwCityDB;

    // --- settlements (world/City.cpp, world/TradingPost.cpp) ---------------
    // The city absorbs a trading post of the province: its owner gives it
    // up, the city grows by 10 people per level and the post is deleted.
    // Null unlinks the city (its destructor).
    void SetCity(CGXCity* city);
    void SetTradingPost(CGXTradingPost* post);
    // Stores the port; a port takes the province's sea zone and moves to
    // the port position.
    void SetPortA(CGXPort* port);
    // The city, else the trading post's settlement part, else null.
    CGXSettlement* GetSettlementPtr() const;
    void SetCityPopulation(float p);
    // The city's population; 0 without a city.
    float GetCityPopulation() const;
    // The city's manufactory kind; 0 without a city or manufactory.
    int GetManufacturyType() const;
    // The distance from the province's centre of trade to the province; 0
    // when it belongs to none.
    float GetCOTDistance() const;
    void SetTradingPostLevel(float level);
    CGXCity* city = nullptr;              // owned by the owner's city list
    CGXTradingPost* tradingPost = nullptr;  // owned by the owner's trading post list
    CGXPort* port = nullptr;              // owned by the city

    // --- weather and discovery (world/Weather.cpp) -------------------------
    // This month's weather, storm, winter and picture frames, from the date,
    // the id, the owner and the previous values (no random numbers).
    void CalculateWeather();
    // The country has discovered the province (and its linked river strips).
    void SetDiscovered(CGXCountryID country);

    // --- predicates (world/Predicates.cpp) ---------------------------------
    bool HasShipyard() const;
    bool HasBarrack() const;
    bool HasBailiff() const;
    bool HasCityRights() const;
    bool HasCourthouse() const;
    bool IsColony() const;
    bool IsNational(CGXCountry& country) const;
    bool IsNavalChokePoint() const;
    bool IsBorder() const;
    bool IsBorderTo(CGXCountryID country) const;
    bool IsAdjacentToOwnedOrControlled(CGXCountry& country) const;
    bool IsAdjacentToOwnerController(CGXCountry& country) const;
    bool IsAdjacentToControlled(CGXCountry& country) const;
    bool IsAdjacentToNationalProvince(CGXCountry& country) const;
    bool HasAdjacentEnemyOrCB(CGXCountry& country) const;

    // --- economy and revolt risk (world/ProvinceEconomy.cpp) --------------
    // Queries: none changes the province or a country. The texts live in
    // bounded static buffers valid until the next call using the same one.
    float GetIncomeModifier() const;
    // The income modifier with the revolt risk given; kRiskUnknown (no
    // revolt risk is negative) asks it, and only where the modifier reads it.
    static constexpr int kRiskUnknown = -1;
    float IncomeModifierWith(int risk) const;
    float GetOverseasPenalty() const;
    float GetProvinceTax() const;
    // The tax, the yearly income and the revolt risk at once, each equal to
    // its own query: the tax and the income read the revolt risk, which is
    // then worked out once for all three.
    struct Revenue {
        float tax = 0.0f;
        float yearlyIncome = 0.0f;
        int revoltRisk = 0;
    };
    Revenue GetRevenue() const;
    // What the tax, the income and the revolt risk of a country's own
    // provinces read of the country itself, taken once for a walk over them.
    // Valid while nothing changes the country: a walk that can (a refresh
    // handing a province back) takes them again after such a step.
    struct OwnerTerms {
        const CGXCountry* country = nullptr;
        bool taxed = false;           // war taxes raised
        bool defender = false;        // defender of its faith
        bool atWar = false;
        bool bankruptThisYear = false;
        int religion = 0;
        int stability = 0;
        int warExhaustion = 0;
        int revoltRiskModifier = 0;
        int year = 0;                 // today's
        float religionTax = 0.0f;     // its faith's tax term
        float stabilityTerm = 0.0f;   // its stability's modifier less one
        float overseasPenalty = 0.0f; // of an overseas province with a port
        float tradeEfficiency = 0.0f;
        const CGXOwnerArea* capitalArea = nullptr;
    };
    static OwnerTerms OwnerTermsOf(const CGXCountry& country);
    // GetProvinceTax and GetYearlyIncome told the owner's terms: the same
    // values, bit for bit (terms of another country are not used).
    float ProvinceTaxFor(const OwnerTerms& owner) const;
    float YearlyIncomeFor(const OwnerTerms& owner) const;
    float GetProductionIncome() const;
    int GetProductionType() const;
    float GetManufacturyIncome() const;
    float GetYearlyIncome() const;
    float GetTradeValue() const;
    float GetExportDuties() const;
    float GetHarborFees(CGXCountry* country) const;
    // The monthly trade income of a merchant country; books nothing.
    float GetMTI(CGXCountryID id) const;
    float GetTIV() const;
    float GetManPower() const;
    int GetWarValue() const;
    float GetWarExhaustionModifier() const;
    // Whether units may be raised here at all: held and controlled by its
    // owner, a city and not a colony or a trading post. Where they may, the
    // fleet limit is at least 1.
    bool MayRaiseUnits() const;
    int GetArmyBuildLimit() const;
    int GetFleetBuildLimit() const;
    float GetPopulationGrowth() const;
    const char* GetPopulationGrowthString() const;
    const char* GetProvinceTaxString() const;
    const char* GetProvinceIncomeIRO() const;
    const char* GetProvinceIncomeDRO() const;
    const char* GetTradeIncomeIRO() const;
    int GetRevoltRisk() const;
    const char* GetRevoltRiskString() const;
    bool IsDutch() const;
    bool IsDutchRevolt() const;
    int GetDutchRevoltRisk() const;
    bool AnyNeighborHeldByRebels() const;

    // --- supply and attrition (world/ProvinceSupply.cpp) -------------------
    bool CanTraceSupply(CGXCountry* country) const;
    bool IsTrueSupplySource(CGXCountry* country) const;
    int CountSupplySources(CGXCountry* country);
    void SupplyAllVisited(int count);
    void UpdateSupply(CGXCountry* country);
    static void UpdateAllSupply(CGXCountry* country);
    bool CanSupply(CGXCountry* country) const;
    bool HasAdjacentSupplySource(CGXCountry* country) const;
    bool IsCoastalSeaWithFriendlyPort(CGXCountryID country) const;
    int GetSupplyLimit(CGXCountry& country, bool besieged) const;
    const char* GetSupplyLimitString(CGXCountry* country) const;
    int GetMaxAttrition(CGXCountry& country, bool besieged) const;
    const char* GetMaxAttritionString(CGXCountry* country, bool besieged) const;

    // --- events and the month (world/ProvinceEvents.cpp) ------------------
    void HandleMonthly();
    int GetNativeAttackRisk() const { return tolerance * 10; }
    // The monthly native attack risk (out of 1000).
    int GetMonthlyNativeRisk() const;

    // --- ownership and conquest (world/ProvinceOwnership.cpp) -------------
    void SetOwner(CGXCountry* country);
    void InitController(CGXCountry* country);
    void SetController(CGXCountry* country);
    void Conquer(CGXCountry* country);
    void SendControllerEvent(CGXCountry* country);
    void DestroySettlement();
    float GetTradingPostLevel() const;
    void SetFortressLevel(float level);
    void HandleFortressDamage(float damage);
    void HandleCityDamage(float damage);

    // --- units, sieges, blockade and piracy (world/ProvinceMilitary.cpp) --
    void AddUnit(CGXUnit* unit);
    // Set while a unit of the local player fights here.
    int32_t localCombat = 0;
    void RemoveUnit(CGXUnit* unit);
    CGXUnit* GetUnit() const;
    int GetNumOfOurUnits(CGXCountryID id) const;
    int GetNumOfOurLoadedArmies(CGXCountryID id) const;
    void GetTroopStrength(CGXCountry& country, int& enemy, int& neutral, int& friendly) const;
    // The highest-ranking leader (smallest rank, the first of equals) of the
    // units whose owner country id counts as a friend (an enemy); null when
    // there is none.
    CGXLeader* GetFriendlyHighestLeader(CGXCountryID id) const;
    CGXLeader* GetEnemyHighestLeader(CGXCountryID id) const;
    // The fire and shock values of the country's enemies in the land
    // neighbours, summed, and the highest-ranking leader among them.
    CGXLeader* GetAdjacentEnemyPower(CGXCountry& country, float& power1, float& power2) const;
    bool HasEnemyUnits(CGXCountryID id) const;
    bool IsOccupiedByEnemy(CGXCountryID id) const;
    bool UnderSiege() const;
    CGXCountry* GetSiegeLeader() const;
    int GetFortressLevel() const;
    int GetSiegeSize() const { return GetFortressLevel() * 5000; }
    int GetCoverSize() const { return GetFortressLevel() * 1000; }
    bool CanSiege(int men) const { return men >= GetSiegeSize(); }
    bool CanCover(int men) const { return men >= GetCoverSize(); }
    bool HasEnemyFortress(CGXCountryID id) const;
    bool IsClearLand(CGXCountryID id) const;
    bool IsBenignLand(CGXCountryID id) const;
    bool IsSafeLand(CGXCountryID id) const;
    bool IsFriendlyLand(CGXCountryID id) const;
    bool IsFriendlySea(CGXCountryID id) const;
    bool IsClearSea(CGXCountryID id) const;
    CProvince* GetBestRetreat(CGXCountryID id) const;
    void UpdateBlockade();
    static void UpdateAllBlockade(CGXCountry* country);
    void UpdateAdjacentBlockades();
    void UpdatePiracy();
    void UpdateAdjacentPiracy();
    void DetemineStrategicValue();
    // Combats: kinds 1 land, 2 naval, 3 cover, 4 siege, 5 assault; any
    // other kind creates nothing.
    CGXCombat* CombatStarted(const CDate& date, int kind, DynamicID& combatId);
    void AddCombat(CGXCombat* combat);
    void DeleteCombat(CGXCombat* combat);
    void CombatEnded(const CDate& date, int kind, DynamicID& combatId);
    // Every remaining combat is told it ended and is deleted.
    void DeleteCombatList();

private:
    void SetFlagsFrom(const Adjacent& a);
    float BookMTI(CGXCountryID id);
    bool IsOverseasForOwner() const;
};

class CGameMapProvince {
public:
    static constexpr int kProvinces = 2024;
    static constexpr int kSaved = 2020;  // ids 0 to 2019 are game provinces
    virtual ~CGameMapProvince() = default;

    static CProvince* Province;  // the 2024 slots; null until the map is built
    static int32_t nSelected;
    // Changes whenever the slots are made or deleted and whenever a game
    // fills them anew, so what was worked out from the map can tell that it
    // no longer holds (a new array may lie where the old one was).
    static inline uint32_t generation = 0;
    // Moves on whenever a province's unit point or port may have changed,
    // so what was sorted by those places can tell that it no longer holds
    // (with the generation above for a new or refilled table). A writer
    // that sets the fields themselves calls PlacesChanged once after.
    static inline uint64_t placesGeneration = 0;
    static void PlacesChanged() { ++placesGeneration; }

    // Makes the slots when they do not exist yet (the map's start-up).
    static void EnsureProvinces();
    // Fills every slot for a new game: goods, province table, neighbour
    // areas, adjacency, crossings and straits. Answers 1.
    static int InitProvinces();
    // The end of a game: goods deleted, area lists emptied, strait sprites
    // gone; the slots stay.
    static void ShutDownProvinces();
    // Loads every province's neighbour list; a malformed file is a fatal
    // error naming it, and nothing of it is kept. Answers 1.
    static int LoadAdjacencyTable(const char* path);
    // Deletes every strait sprite of the last game.
    static void ClearStraits();
};

inline CProvince* CProvince::GetProvince(int id) { return &CGameMapProvince::Province[id]; }

inline void CProvince::SetUnitPoint(int32_t x, int32_t y)
{
    unitX = x;
    unitY = y;
    CGameMapProvince::PlacesChanged();
}

inline void CProvince::SetPortPoint(int32_t x, int32_t y)
{
    portX = x;
    portY = y;
    CGameMapProvince::PlacesChanged();
}

// The identity lookup and the top-level "province" reader of the session.
void InstallProvinceReaders();
