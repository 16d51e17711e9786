// The country: one object per country slot, held in CGXCountry::_pCountry
// and registered under the id {3, slot}. Every event addressed to a country
// reaches Update, which hands it by its type to one handler of the virtual
// interface below (or, when no handler takes that type, to the country's
// units, diplomacy, trading posts and cities).
//
// The virtual operations are declared in one fixed order; the classes of the
// local player, the computer player and the special countries override some
// of them. Handlers that later parts of the game fill return 0 until then
// (nations/CountryHandlerDefaults.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/IdList.h"
#include "foundation/List.h"
#include "foundation/Script.h"
#include "graphics/Sprite.h"
#include "nations/UnitForces.h"
#include "world/DrawStandIns.h"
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
#include "nations/CountryList.h"
#include "nations/DiplomacySprites.h"
#include "session/Date.h"
#include "session/EventClasses.h"
#include "session/Identity.h"
#include "world/ObjectList.h"
#include "world/ProvinceHoldings.h"

using CGXProductionFacility = int32_t;  // 0 none, 1..5 the manufactory kinds
using GXCityImprovement = int32_t;      // 0 shipyard, 1 barrack, 2 bailiff, 3 city rights, 4 courthouse

class CGXParser;
class CLScript;
class CLSList;
class CGXEvent;
class CGXDipRequestEvent;  // the computer player's diplomatic requests
class CGXPreferences;
class CProvince;
class CGXObjectList;
class CGXUnit;
class CGXCity;
class CGXTradingPost;
class CGXLandArea;
class CRevoltRiskMods;
class CGXLeaderTable;
class CGXLoan;
class CGXAlliance;
class CGXPeaceOffer;
class CGXCOT;
class CGXMission;
struct CGXLoanEventData;
struct CGXPeaceSide;

// A historical event already fired for a country.
struct ArchivedGameEvent {
    CDate date;
    CGXID id;
    bool operator==(const ArchivedGameEvent& o) const { return date == o.date && id == o.id; }
};

// The control word of each slot (the game's and the multiplayer set-up's):
// 0 computer, 1 the local human player, 2 a human on another machine,
// 4 rebels, 5 natives, 6 pirates, 7 mercenaries; any other value builds a
// plain country.
enum GXCountryControl : int32_t {
    kControlComputer = 0,
    kControlLocalHuman = 1,
    kControlRemoteHuman = 2,
    kControlRebels = 4,
    kControlNatives = 5,
    kControlPirates = 6,
    kControlMercenaries = 7,
};

// Unit totals by kind (m_anTotalUnits).
enum GXUnitTotal : int32_t {
    kTotalWarships = 0, kTotalGalleys, kTotalTransports, kTotalInfantry, kTotalCavalry, kTotalArtillery, kUnitTotals
};

// Besides its id, a country is saved as a record (CLScripter) and is one of
// the game's objects (CGXObj, with the display name, and CDrawable): the game
// list gpGameQ holds every country the game built, so that events for
// everybody (month, year, game start) reach each of them.
class CGXCountry : public CGXStaticObject, public CLScripter, public CGXObj, public CDrawable {
public:
    explicit CGXCountry(CGXCountryID id);
    ~CGXCountry() override;

    static constexpr int kSlots = 340;
    static constexpr int kRebels = 339, kNatives = 338, kPirates = 337, kMercenaries = 336;
    static CGXCountry* _pCountry[kSlots];
    // The country in a slot; null for an empty slot or an id outside 0..339.
    static CGXCountry* AtSlot(CGXCountryID id) { return id >= 0 && id < kSlots ? _pCountry[id] : nullptr; }
    // The occupied slots in slot order, for walks that pass by the empty
    // ones. Checked against the whole table at every call (one compare of
    // its bytes) and rebuilt when it differs, so a write to _pCountry by any
    // way is seen. Valid until the table changes.
    struct OccupiedSlots {
        int count = 0;
        CGXCountryID slot[kSlots] = {};
        CGXCountry* country[kSlots] = {};
    };
    static const OccupiedSlots& Occupied();
    // Counts the game's writes to the table (a country made, moved to
    // another slot or gone): a walk over the list above learns from it that
    // a body it called changed the table and the list must be taken again.
    static uint32_t SlotWrites() { return s_slotWrites; }
    static inline uint32_t s_slotWrites = 0;
    static void InitCountryArray();
    // Builds the slot's object by its control word and stores it in the
    // table; null for a slot outside 0..339.
    static CGXCountry* ConstructCountry(CGXCountryID id);
    // Province ids 1..2019.
    static bool IsValidProvince(int id);
    static bool IsDestinedForCollapse(CGXCountryID id);
    bool IsOwning(int province) const;
    bool IsControlling(int province) const;
    // The slot, at most 12.
    int GetTerrainID() const;
    int GetUnitNationality() const;
    int GetShipNationality() const;
    // Red, green and blue of the slot's colour index (the fantasy index in
    // fantasy mode); light orange for an index outside the table.
    static void GetCountryColor(CGXCountryID id, uint8_t* rgb);
    // The picture names of a slot's flag and shields, with the country's
    // flag name extension; each result lasts until the next call (the two
    // shield names share one buffer).
    static const char* GetShieldName(CGXCountryID id);
    static const char* GetSmallShieldName(CGXCountryID id);
    void SetTag(const char* tag);
    void SetFlagNameExtension(const char* extension);
    void ArchiveGameEvent(const CDate& date, const CGXID& id);
    // The host's answer; a plain country moves nothing.
    int MoveAllUnitsToFriendlyProvinces(CGXCountryList* enemies);
    // Lets the session's identity lookup find the countries of the table.
    static void InstallLookup();

    // ------------------------------------------------ the virtual interface
    int Create(const StaticID& id) override;
    int Destroy() override;
    // Hands the event to the handler its type names; the result is the
    // handler's. Types without a handler go to UpdateSubObjects; result 0.
    int Update(CGXEvent* event) override;
    virtual void Cleanup() {}
    // The base sets the personality file of slot 4; 0.
    virtual int Init();
    virtual void Shutdown() {}
    // The "country" record, its keys in their fixed order.
    virtual CLScript* GetScript() const;
    CLScript* GetScript() override { return static_cast<const CGXCountry*>(this)->GetScript(); }
    // The rest of a "country" block after its tag up to its closing brace;
    // any statement the record does not know, a bad value and the end of
    // the file inside the record are parse errors naming file and line.
    int ParseFields(CGXParser& parser) override;
    virtual int ParseMission(CGXParser& parser);
    void SetScript(CLScript* script) override;
    virtual bool IsAI() const { return isAI != 0; }
    virtual void CheckForReligionChange() {}
    virtual void intializeAI() {}
    virtual int CanBuildInfantry();
    virtual int CanBuildCavalry();
    virtual int CanBuildArtillery();
    virtual int CanBuildWarships();
    virtual int CanBuildGalleys();
    virtual int CanBuildTransports();
    virtual int GetColonialChance(int province);
    virtual int IsPossibleMissionaryDestination(int province);
    virtual int IsPossibleMerchantDestination(int province);
    virtual int IsPossibleColonistDestination(int province);
    virtual int IsPossibleTraderDestination(int province);
    virtual void AddManPower(float amount);
    virtual void AddMissionaries(float amount);
    virtual void AddMerchants(float amount);
    virtual void AddColonists(float amount);
    virtual void AddDiplomats(float amount);
    virtual int DeleteUnit(const DynamicID& id);
    virtual void AddLandArea(CGXLandArea& area);
    virtual void RemoveLandArea(CGXLandArea& area);

    // The event handlers: each takes its event's class and answers 3 when it
    // consumed the event, 0 when not.
    virtual int handleFlagName(CGXFlagNameEvent* e);
    virtual int handleGodMode(bool on);
    virtual int handleCountryBroken(CGXGenericEvent* e);
    virtual int handleRequestNewMissiom(CGXMissionTypeEvent* e);
    virtual int handleSetTechGroup(CGXIntEvent* e);
    virtual int handleChangePolicy(CGXPolicyEvent* e);
    virtual int handleCivilWarMessage(CGXGenericEvent* e);
    virtual int handleModifyBadBoy(CGXIntEvent* e);
    virtual int handleChangeTag(CGXCountryEvent* e);
    virtual int handleExecuteEvent(CGXGameEventEvent* e);
    virtual int handleMissionActivated(CGXMissionEvent* e);
    virtual int handleMissionCompleted(CGXMissionEvent* e);
    virtual int handleMissionFailed(CGXMissionEvent* e);
    virtual int handleGameStarted(CGXGenericEvent* e);
    virtual int handleUseMerchant(CGXGenericEvent* e);
    virtual int handleGetMerchant(CGXGenericEvent* e);
    virtual int handleUseMissionary(CGXGenericEvent* e);
    virtual int handleGetMissionary(CGXGenericEvent* e);
    virtual int handleUseColonist(CGXGenericEvent* e);
    virtual int handleGetColonist(CGXGenericEvent* e);
    virtual int handleUseDiplomat(CGXGenericEvent* e);
    virtual int handleGetDiplomat(CGXGenericEvent* e);
    virtual int handleExceptionalTaxes(CGXGenericEvent* e);
    virtual int handleBuildFacility(CGXBuildFacilityEvent* e);
    virtual int handleBuildFacilityFailed(CGXBuildEvent* e);
    virtual int handleIncreaseStability(CGXGenericEvent* e);
    virtual int handleDecreaseStability(CGXGenericEvent* e);
    virtual int handleLoseTradeLevel(CGXCompetitionEvent* e);
    virtual int handleGainMoney(CGXMoneyEvent* e);
    virtual int handleLoseMoney(CGXMoneyEvent* e);
    virtual int handleNewEmperor(CGXGenericEvent* e);
    virtual int handleInsult(CGXTwoCountryEvent* e);
    virtual int handleClaimThrone(CGXTwoCountryEvent* e);
    virtual int handleOfferTradeAgreement(CGXTwoCountryEvent* e);
    virtual int handleAcceptTradeAgreement(CGXTwoCountryEvent* e);
    virtual int handleDeclineTradeAgreement(CGXTwoCountryEvent* e);
    virtual int handleCancelTradeAgreement(CGXTwoCountryEvent* e);
    virtual int handleOfferMilitaryAccess(CGXTwoCountryEvent* e);
    virtual int handleAcceptMilitaryAccess(CGXTwoCountryEvent* e);
    virtual int handleDeclineMilitaryAccess(CGXTwoCountryEvent* e);
    virtual int handleCancelMilitaryAccess(CGXTwoCountryEvent* e);
    virtual int handleRevokeMilitaryAccess(CGXTwoCountryEvent* e);
    virtual int handleWarning(CGXTwoCountryEvent* e);
    virtual int handleGuarantee(CGXTwoCountryEvent* e);
    virtual int handleSendColonist(CGXColonisationEvent* e);
    virtual int handleColonisationSuccess(CGXColonisationEvent* e);
    virtual int handleColonistArrived(CGXColonisationEvent* e);
    virtual int handleColonisationFailed(CGXColonisationEvent* e);
    virtual int handleColonisationBounced(CGXColonisationEvent* e);
    virtual int handleSendTrader(CGXColonisationEvent* e);
    virtual int handleTraderArrived(CGXColonisationEvent* e);
    virtual int handleEstablishTradePost(CGXColonisationEvent* e);
    virtual int handleEstablishTradePostFailed(CGXColonisationEvent* e);
    virtual int handleEstablishTradePostBounced(CGXColonisationEvent* e);
    virtual int handleSendMerchant(CGXMerchantEvent* e);
    virtual int handleReqMerchantSuccess(CGXMerchantEvent* e);
    virtual int handleExecMerchantSuccess(CGXMerchantEvent* e);
    virtual int handleSendMissionary(CGXColonisationEvent* e);
    virtual int handleExecMissionarySuccess(CGXColonisationEvent* e);
    virtual int handleExecMissionaryFail(CGXColonisationEvent* e);
    virtual int handleGetLoan(CGXLoanEvent* e);
    virtual int handleCancelLoan(CGXLoanEvent* e);
    virtual int handlePayLoan(CGXLoanEvent* e);
    virtual int handleExtendLoan(CGXLoanEvent* e);
    virtual int handleAskExtendLoan(CGXLoanEvent* e);
    virtual int handleOfferLoan(CGXLoanEvent* e);
    virtual int handleOfferAnnexation(CGXAnnexationEvent* e);
    virtual int handleSetAnnexation(CGXAnnexationEvent* e);
    virtual int handleDeclineAnnexation(CGXAnnexationEvent* e);
    virtual int handleOfferPeace(CGXPeaceOfferEvent* e);
    virtual int handleAcceptPeace(CGXPeaceOfferEvent* e);
    virtual int handleDeclinePeace(CGXPeaceOfferEvent* e);
    virtual int handleCreatePeaceOffer(CGXCreatePeaceOfferEvent* e);
    virtual int handleDestroyAlliance(CGXAllianceEvent* e);
    virtual int handleJoinAlliance(CGXAllianceEvent* e);
    virtual int handleLeaveAlliance(CGXAllianceEvent* e);
    virtual int handleInviteAlliance(CGXAllianceEvent* e);
    virtual int handleAskJoinAlliance(CGXAllianceEvent* e);
    virtual int handleDeclineAllianceOffer(CGXAllianceEvent* e);
    virtual int handleBannedFromAlliance(CGXAllianceEvent* e);
    virtual int handleDeclineAllianceJoin(CGXAllianceEvent* e);
    virtual int handleAllianceAddOffer(CGXAllianceEvent* e);
    virtual int handleAllianceSubOffer(CGXAllianceEvent* e);
    virtual int handleCreateAlliance(CGXCreateAllianceEvent* e);
    virtual int handleSetUpWar(CGXWarEvent* e);
    virtual int handleWeDeclareWar(CGXWarEvent* e);
    virtual int handleTheyDeclareWar(CGXWarEvent* e);
    virtual int handleJoinWar(CGXWarEvent* e);
    virtual int handleSplitWar(CGXSplitWarEvent* e);
    virtual int handleWhitePeace(CGXWhitePeaceEvent* e);
    virtual int handleRequestHonorAlliance(CGXHonorAllianceEvent* e);
    virtual int handleDisHonorAlliance(CGXHonorAllianceEvent* e);
    virtual int handleHonorAlliance(CGXHonorAllianceEvent* e);
    virtual int handleProvinceChangeControl(CGXProvEvent* e);
    virtual int handleProvinceChangeOwner(CGXProvEvent* e);
    virtual int handleBattleWon(CGXBattleWonEvent* e);
    virtual int handleSiegeWon(CGXBattleWonEvent* e);
    virtual int handleBattleLost(CGXBattleLostEvent* e);
    virtual int handleSiegeLost(CGXBattleLostEvent* e);
    virtual int handleUnitLosses(CGXUnitLossesEvent* e);
    virtual int handleUnitSizeLosses(CGXUnitSizeLossesEvent* e);
    virtual int handleUnitDelete(CGXUnitEvent* e);
    virtual int handleDisbandUnit(CGXUnitEvent* e);
    virtual int handleStartExpandingFortress(CGXExpandFortressEvent* e);
    virtual int handleExpandFortress(CGXExpandFortressEvent* e);
    virtual int handleRefuseTrade(CGXTradeEvent* e);
    virtual int handleUnRefuseTrade(CGXTradeEvent* e);
    virtual int handleLeaderKilled(CGXLeaderEvent* e);
    virtual int handleDiscoverProvince(CGXProvEvent* e);
    virtual int handleRenameObject(CGXRenameObjectEvent* e);
    virtual int handleGiveCB(CGXCasusBelliEvent* e);
    virtual int handleChangeModifier(CGXChangeModifierEvent* e);
    virtual int handleFinishedBuildFacility(CGXProvEvent* e);
    virtual int handleActivateMonarch(CGXMonarchEvent* e);
    virtual int handleActivateLeader(CGXActivateLeaderEvent* e);
    virtual int handleInvestmentChange(CGXInvestmentEvent* e);
    virtual int handleBoostInvestment(CGXBoostEvent* e);
    virtual int handleDiplomaticRequest(CGXDipRequestEvent* e);
    virtual int handleSendStatus(CGXSendStatusEvent* e);
    virtual int handleTransferAllArmies(CGXTransferTroopsEvent* e);
    virtual int handleTransferAllLeaders(CGXTransferTroopsEvent* e);
    virtual int handleTransferOneLeader(CGXTransferLeaderEvent* e);
    virtual int handleTimerTickLoop(CGXGenericEvent* e);
    virtual int handleTimerYear(CGXTimerEvent* e);
    virtual int handleTimerMonth(CGXTimerEvent* e);
    virtual int handleCreateLeader(CGXCreateLeaderEvent* e);
    virtual int handleCreateMonarch(CGXCreateMonarchEvent* e);
    virtual int handleCreateArmy(CGXBuildArmyEvent* e);
    virtual int handleBuildArmy(CGXBuildArmyEvent* e);
    virtual int handleCreateArmyOnFleet(CGXCreateArmyOnFleetEvent* e);
    virtual int handleCreateFleet(CGXBuildFleetEvent* e);
    virtual int handleBuildFleet(CGXBuildFleetEvent* e);
    virtual int handleTransferGalleys(CGXTransferTroopsEvent* e);
    virtual int handleTransferTransports(CGXTransferTroopsEvent* e);
    virtual int handleTransferWarships(CGXTransferTroopsEvent* e);
    virtual int handleTransferCavalry(CGXTransferTroopsEvent* e);
    virtual int handleTransferArtillery(CGXTransferTroopsEvent* e);
    virtual int handleTransferInfantry(CGXTransferTroopsEvent* e);
    virtual int handleCityControlChange(CGXProvEvent* e);
    virtual int handleCreateCountryEvent(CGXCreateCountryEvent* e);
    virtual int handleSetSendDate(CGXSetAllowedToSendDateEvent* e);
    virtual int handleSwitchAllegiance(CGXUnitEvent* e);
    virtual int handleDestroyFacility(CGXProvEvent* e);
    virtual int handleSetDefender(CGXCountryEvent* e);
    virtual int handleWakeLeader(CGXLeaderEvent* e);
    virtual int handleSleepLeader(CGXLeaderEvent* e);
    virtual int handleWakeMonarch(CGXMonarchEvent* e);
    virtual int handleSleepMonarch(CGXMonarchEvent* e);
    virtual int handleChangeTechGroup(CGXIntEvent* e);
    virtual int handleAddCulture(CGXIntEvent* e);
    virtual int handleRemoveCulture(CGXIntEvent* e);
    virtual int handleSetLoanSize(CGXIntEvent* e);
    virtual int handleSetMonarchADM(CGXIntEvent* e);
    virtual int handleSetMonarchMIL(CGXIntEvent* e);
    virtual int handleSetMonarchDIP(CGXIntEvent* e);
    virtual int handleMonarchName(CGXMonarchNameEvent* e);
    virtual int handleInflation(CGXInflationEvent* e);
    virtual int handleEcoBoom(CGXEconomicBoomEvent* e);
    virtual int handleSetMaintenance(CGXMaintenanceEvent* e);
    virtual int handleChangeTolerance(CGXToleranceEvent* e);
    virtual int handleChangeReligion(CGXChangeReligionEvent* e);
    virtual int handleGiftEvent(CGXGiftEvent* e);
    virtual int handleAskShareExplorationEvent(CGXCountryEvent* e);
    virtual int handleAcceptShareExplorationEvent(CGXCountryEvent* e);
    virtual int handleDeclineShareExplorationEvent(CGXCountryEvent* e);
    virtual int handleStealExplorationEvent(CGXCountryEvent* e);
    virtual int handleDiscoverCountryEvent(CGXCountryEvent* e);
    virtual int handleCancelConstructionEvent(CGXIdentityEvent* e);
    virtual int handleDestroyTPost(CGXProvEvent* e);
    virtual int handleStartBuildingImprovement(CGXImprovementEvent* e);
    virtual int handleFinishBuildingImprovement(CGXImprovementEvent* e);
    virtual int handleLoseImprovement(CGXImprovementEvent* e);
    virtual int handleSetOrigDate(CGXDateEvent* e);
    virtual int handleAddCore(CGXProvEvent* e);
    virtual int handleRemoveCore(CGXProvEvent* e);
    virtual int handleAcceptLoanMsgEvent(CGXCountryEvent* e);
    virtual int handleDeclineLoanMsgEvent(CGXCountryEvent* e);
    virtual int handleChangePE(CGXEfficiencyEvent* e);
    virtual int handleChangeTE(CGXEfficiencyEvent* e);
    virtual int handleTradeRestrictions(CGXGenericEvent* e);
    virtual int handleNewCOT(CGXCOTEvent* e);
    virtual int handleRemoveCOT(CGXCOTEvent* e);
    virtual int handleCreateBank(CGXEvent* e);
    virtual int handleCreateStock(CGXEvent* e);
    virtual int handleGoldLost(CGXEvent* e);
    virtual int handleCheckEcoData(CGXIntEvent* e);
    virtual int handleExecRelation(CGXRelationEvent* e);
    virtual int handleGainManpower(CGXIntEvent* e);
    virtual int handleLandInvestment(CGXIntEvent* e);
    virtual int handleNavalInvestment(CGXIntEvent* e);

    // Rules and helpers.
    virtual int CanWeSendColonists(int province);
    virtual int CanWeSendTraders(int province);
    virtual int CanWeDeclareWar(CGXCountryID id);
    virtual int CanRefuseTrade(CGXCountryID id);
    virtual int CanAllowTrade(CGXCountryID id);
    virtual int GetProvincialLimitAlreadyUsed(int province);
    virtual int GetTotalInfantry() const { return m_anTotalUnits[kTotalInfantry] + GetTotalInfantryUnderDevelopment(); }
    virtual int GetTotalCavalry() const { return m_anTotalUnits[kTotalCavalry] + GetTotalCavalryUnderDevelopment(); }
    virtual int GetTotalArtillery() const { return m_anTotalUnits[kTotalArtillery] + GetTotalArtilleryUnderDevelopment(); }
    virtual int GetTotalWarships() const { return m_anTotalUnits[kTotalWarships] + GetTotalWarshipsUnderDevelopment(); }
    virtual int GetTotalGalleys() const { return m_anTotalUnits[kTotalGalleys] + GetTotalGalleysUnderDevelopment(); }
    virtual int GetTotalTransports() const { return m_anTotalUnits[kTotalTransports] + GetTotalTransportsUnderDevelopment(); }
    virtual int SendDiplomaticEvent(CGXEvent* event, CGXCountryID to);
    virtual void DeselectUnit(CGXUnit*) {}
    virtual void RefreshFogOfWar() {}
    virtual void MergeAllRebels() {}
    // Adds to the treasury. toKing: a computer player's king sees the change
    // in its money pool (every caller passes it; a computer country acts on
    // it).
    virtual void ChangeTreasury(float amount, bool toKing = true);
    virtual void ConsiderCallAllies(CGXCountryID, DynamicID, DynamicID, bool) {}
    // Nothing for a plain country; the kinds of country that act on these
    // override them.
    virtual void ForceAutomaticPeace() {}
    virtual void RescheduleWarscoreDetoriation(CGXCountryID) {}
    virtual void CheckAllDiscovered(int) {}
    // Creation, annexation and break-up of countries: a unit joined the
    // country (a computer country hands it to its king).
    virtual void ReportUnitToKing(CGXUnit*) {}

    // ------------------------------------------------------------ dispatch
    // The units, the diplomacy part, the trading posts and the cities, in
    // this order; the cities' answer.
    int UpdateSubObjects(CGXEvent* event);
    // Mission offers (not virtual).
    int handleNewMission(CGXDynMissionEvent* e);
    // Posts 214 or 215 for this country to every machine.
    int SetGodMode(bool on);
    // Asks every window to refresh (a local event to everybody).
    static void RefreshWindows();
    // Re-applies the map mode, the fog of war and redraws the map.
    void RefreshMap();
    // Whether the dispatch table names a handler for the type, and how many
    // types it names.
    static bool HasHandler(int type);
    static int HandlerCount();

    // The most envoys of each kind a country can hold.
    float GetMaxMerchants() const;
    float GetMaxColonists() const;
    float GetMaxDiplomats() const;
    float GetMaxMissionaries() const;

    CGXCountryID GetCountryID() const { return static_cast<CGXCountryID>(m_ID.number); }
    const char* GetTag() const;
    const char* GetName() const;
    int IsHeiligesReich() const;
    CProvince* GetCapitalProvince() const;

    // --- religion and stability
    GXReligionType GetReligion() const { return m_religion.religion; }
    int GetStability() const { return m_pTechnology->stability.GetCurrentLevel(); }
    float ModifyWithStability(float x) const { return x * m_pTechnology->stability.GetModifier(); }
    void IncreaseStability(int n) { m_pTechnology->stability.Increase(n); }
    // Clamped at -3; on the host a fall below -3 starts a revolt check; the
    // local player hears of each fall once, whatever points it costs.
    void DecreaseStability(int n);
    // While one lives, the falls of the local country are told once, when
    // the last hold ends: a change made of several falls (the penalties of
    // one war declaration) is one message, not one for each.
    class StabilityNewsHold {
    public:
        StabilityNewsHold();
        ~StabilityNewsHold();
        StabilityNewsHold(const StabilityNewsHold&) = delete;
        StabilityNewsHold& operator=(const StabilityNewsHold&) = delete;
    };
    void SetStability(int n) { m_pTechnology->stability.SetLevel(CGXStability::InRange(n)); }
    int GetStabilityResearchBonus();
    const char* GetStabilityResearchBonusString();
    void IncreaseStabilityTechValue(float amount);

    // --- technology (research rules in world/Research.cpp)
    CGXTechnology& GetLandTech() { return m_pTechnology->land; }
    CGXTechnology& GetNavalTech() { return m_pTechnology->naval; }
    CGXTechnology& GetInfraTech() { return m_pTechnology->infra; }
    CGXTechnology& GetTradeTech() { return m_pTechnology->trade; }
    int GetTechGroup() const { return m_pTechnology->group; }
    float GetNMR() const { return CGXTechGroups::GetNMR(m_pTechnology->group); }
    float GetSizeModifier() const;
    int GetLandDelay() const;
    int GetNavalDelay() const;
    int GetInfraDelay() const;
    int GetTradeDelay() const;
    // While one lives, this country's four delays take the other countries'
    // levels from one walk of the slots instead of a walk for each field.
    // Only this country's own levels are read afresh: anything that may
    // change another country's technology, group or slot in between
    // (money handed to the computer player's king) calls Forget.
    class ResearchPeersScope {
    public:
        explicit ResearchPeersScope(const CGXCountry& country);
        ~ResearchPeersScope();
        ResearchPeersScope(const ResearchPeersScope&) = delete;
        ResearchPeersScope& operator=(const ResearchPeersScope&) = delete;
        void Forget();
    };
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
    void AddVp(float amount) { m_fVP += amount; }
    float GetInflation()
    {
        if (m_fInflation < 0.0f)
            m_fInflation = 0.0f;
        return m_fInflation;
    }
    float GetEstimatedYearlyIncome() const { return m_fEstimation * 12.0f; }

    // --- policy, rulers and reputation
    int GetPolicy(int p) const { return m_pPolicy->GetPolicy(p); }
    // Asks the host to move a slider (event 279 to the investment server,
    // waiting its turn).
    void ChangePolicy(int policy, int value);
    // The host's test of a request: at once when the waiting time is over;
    // otherwise with stability at least -2 and a value of at most 10.
    bool CanChangePolicy(int policy, int value) const;
    bool IsEmperor() const;
    int GetSupportiveElectors() const { return m_nSupportiveElectors; }
    int GetMIL() const { return m_pMonarch ? RulerOf()->GetMIL() : hasMonarch ? m_nMIL : 3; }
    int GetADM() const { return m_pMonarch ? RulerOf()->GetADM() : hasMonarch ? m_nADM : 3; }
    int GetWarExhaustion() const { return static_cast<int>(m_fWarExhaustion); }
    // The reputation a country may lose before it counts as a menace; it
    // grows with the years and the ruler's diplomatic skill.
    int GetBadBoyLimit() const;
    bool IsLocal() const;
    static bool IsRealCountry(CGXCountryID id) { return id > 0 && id < 335; }
    // The units' losses (type GXLossesType): the kind's unit total falls by
    // the whole amount (never below 0), the tally rises by all of it.
    void InfantryLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalInfantry], &CGXLosses::infantry, amount, type); }
    void CavalryLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalCavalry], &CGXLosses::cavalry, amount, type); }
    void ArtilleryLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalArtillery], &CGXLosses::artillery, amount, type); }
    void WarShipsLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalWarships], &CGXLosses::warships, amount, type); }
    void GalleysLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalGalleys], &CGXLosses::galleys, amount, type); }
    void TransportsLoss(float amount, int type) { BookLoss(m_anTotalUnits[kTotalTransports], &CGXLosses::transports, amount, type); }
    // The tally of a losses kind (GXLossesType); null outside 0..2.
    CGXLosses* LossesOf(int type);
    void BookLoss(int32_t& total, float CGXLosses::*field, float amount, int type);

    // ------------------------------------------------ the country's state
    // Identity and names.
    char m_szFlagNameExtension[256] = "";  // appended to the tag in flag and shield names
    CDate m_dateReligionChanged;
    int32_t m_nColonialNation = 0;
    char m_szTag[256] = "";
    int32_t m_nKnownCapitals = 0;       // real countries whose capital we have discovered
    CGXPreferences* m_pAIPrefs = nullptr;  // the computer personality, owned
    char m_szAIFile[256] = "default.ai";   // under "AI/"
    // Power and knowledge.
    float m_fFinancialPower = 1.0f, m_fLandPower = 1.0f, m_fNavalPower = 1.0f;
    float m_fPortShare = 0.0f;
    int32_t m_nRank = 0;
    int32_t m_nDynamism = 0;
    int32_t m_nKnownFreeProvinces = 0;
    CDate m_dateLastPeace;
    // Diplomacy.
    CGXCountryList* m_pEnemies = nullptr;  // owned, null until built
    CGXCountryList* m_pAllies = nullptr;   // owned, null until built
    CDate m_adateAllowedToSend[kSlots];    // first date a diplomat may go to each country
    CDate m_adateTruce[kSlots];            // last peace with each country
    CDate m_dateLastWar;
    // Colonisation and envoys.
    int32_t m_nColonialAttempts = 0;
    int32_t m_nWhiteman = 0;
    CDate m_dateLastColonist;
    int32_t m_bEnvoyWaiver = 0;  // never saved
    float m_fRevolt = 0.0f;
    int32_t m_nStrongTrade = 0, m_nTradeAgreements = 0, m_nRefusingTrade = 0;
    // Economy.
    int32_t m_nTax = 0;
    float m_fMerchants = 0.0f, m_fMissionaries = 0.0f, m_fColonists = 0.0f, m_fDiplomats = 0.0f;
    int32_t m_nExtendedLoans = 0;
    // Investment shares: naval, land, production, trade, stability, treasury.
    float m_afInvestment[6] = {0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f};
    int32_t m_nCancelledLoans = 0;
    float m_fManpower = 10.0f;
    float m_fMaxManpower = 0.0f;
    float m_fBureaucracy = 1.0f;
    int32_t m_nManufactoriesBuilding = 0;
    int32_t m_anManufactories[6] = {};  // owned cities by manufactory kind, 0 = none
    // Production per good, then traded volume per good.
    float m_anGoodsProduced[2][21] = {};
    int32_t m_nColonies = 0, m_nTradePostLevels = 0, m_nCoastalCoresReligion1 = 0, m_nCoastalCoresReligion0 = 0,
            m_nCoastalCores = 0, m_nPortProvincesOtherReligion = 0, m_nOwnCentresOfTrade = 0,
            m_nShipyardsBuilding = 0, m_nBarracksBuilding = 0, m_nBarracks = 0;
    int32_t m_bBank = 0, m_bStock = 0;
    int32_t m_nLoanSize = 200;
    int32_t m_nConquistadors = 0, m_nExplorers = 0;
    int32_t m_bHoldsMarkedProvinces = 0;
    CList<CRevoltRiskMods*> m_revoltRiskMods;
    // Missions.
    CList<int> m_missionAreas;
    int32_t m_nMissionType = -1;
    char m_szMissionName[256] = "";
    char m_szMissionAreaName[256] = "";
    float m_fMissionPercentage = 0.0f;
    int32_t m_nMissionProvince = 0;
    // Military.
    int32_t m_bGodMode = 0;
    float m_fLandMaintenance = 1.0f, m_fNavalMaintenance = 1.0f;
    // Provinces and settlements.
    int32_t m_nCityIncome = 0;
    uint8_t m_abNeighbour[kSlots] = {};
    float m_afDistance[kSlots] = {};
    int32_t m_bAnnexedByPeace = 0;
    int32_t m_nCoastalCities = 0, m_nCoastalCityValue = 0, m_bCanExpand = 0;
    // Ruler, victory points, missions and historical events.
    CGXLeaderTable* m_pLeaderTable = nullptr;  // owned
    float m_fVPAtLastRank = 0.0f;
    int32_t m_nActiveMissions = 0;
    CList<ArchivedGameEvent>* m_pArchivedGameEvents;  // owned

    // --- capital, provinces, religion, technology, books and treasury
    int32_t hasMonarch = 0;
    int32_t m_nCapital = -1;
    int32_t m_bMajor = 0;
    CList<int> m_ownedProvinces;

    CGXReligion m_religion;
    CGXTechnologyBase* m_pTechnology;  // owned
    CLedger* m_pLedger;                // owned
    CGXObjectList m_loans;             // the loans (CGXLoan), owned
    CGXLosses m_attritionLosses, m_combatLosses, m_disbandLosses;
    CGXBaseVP m_baseVP;
    float m_fVP = 0.0f;
    float m_fTreasury = 0.0f;
    float m_fIncome = 0.0f;      // the running month's income pool
    float m_fEstimation = 0.0f;  // the last month's income
    float m_fInflation = 0.0f;
    float m_fWarExhaustion = 0.0f;
    float m_fBadBoy = 0.0f;
    CGXDomesticPolicy* m_pPolicy;  // owned
    int32_t m_nSupportiveElectors = 0;
    int32_t m_nMIL = 3;
    int32_t m_nADM = 3;
    int32_t m_bTradeRestrictions = 0;
    CList<CGXCity*> m_cities;      // owned
    CList<CGXTradingPost*> m_tradingPosts;  // owned
    // The monthly knowledge counts (RefreshKnowledge).
    int32_t m_nCities = 0;  // provinces with a city that is no colony
    int32_t m_nVassalsOnContinent = 0;
    int32_t m_nManufactories = 0;
    // The owned cities whose manufactory serves the research field, from
    // the counts RefreshKnowledge keeps in m_anManufactories. Each field has
    // the kind its bonus text names: refineries stability, weapons land,
    // naval supplies naval, goods trade, fine arts infrastructure.
    int GetResearchManufactories(GXResearchField field) const
    {
        static constexpr int kKind[GXRESEARCH_FIELDS] = {4, 2, 3, 5, 1};
        return field >= 0 && field < GXRESEARCH_FIELDS ? m_anManufactories[kKind[field]] : 0;
    }
    int32_t m_anTotalUnits[kUnitTotals] = {};

    // --- settlements, discovery, owner areas and neighbour rules: what the
    // cities, trading posts, weather, discovery, predicates and owner areas
    // ask of a country.
    static const char* GetFlagName(CGXCountryID id);
    // The country table's city-picture column.
    CGXCountryID GetCityNationality() const;
    // 0 for the same province; else the straight-line distance between the
    // two centre points, across the east-west wrap, divided by 100.
    static float GetDistance(int a, int b);
    // The settlement and province-list statements of the country record.
    int ParseSettlementField(CGXParser& parser, int key);
    void AppendSettlementScript(CLSList* list) const;
    int32_t isAI = 0;
    CList<int> m_controlledProvinces;
    CIdList m_nationalProvinces;
    CList<int> m_knownProvinces;
    CList<CGXLandArea*> m_landAreas;  // not owned
    // --- diplomacy: the relations, and what the relations, alliances, wars,
    // peace offers and centres of trade read of the country
    CGXDiplomacy* m_pDiplomacy;  // owned
    float m_afBorderShare[kSlots] = {};  // share of our neighbour provinces each country owns
    int32_t m_bHasMission = 0;
    int32_t m_nDIP = 3;
    bool IsSuperBadBoy() const { return m_fBadBoy > static_cast<float>(GetBadBoyLimit()); }
    float GetCOTBoost() const { return m_pPolicy->GetCOTBoost(); }
    bool IsOverseas() const;
    // Whether the culture part holds the culture (the capital's culture
    // counts only when it is in the list too).
    bool IsCultureAccepted(int culture) const;
    // --- countries: the culture part (events 285 and 286 and the record's
    // "culture" key)
    CGXCulture* m_pCulture = new CGXCulture;  // owned
    // The primary culture; the capital's when none is accepted.
    GXCultureType GetPrimaryCulture() const;
    // --- province rules: what the province's economy, revolt risk, supply,
    // ownership and monthly step ask of a country
    static constexpr int kGoodsTypes = 21;
    CDate m_dateLastBankruptcy;               // year 0: never bankrupt
    int32_t m_nRevoltRiskModifier = 0;
    float m_fBlockadedPercent = 0.0f;
    int32_t m_bGoldLost = 0;
    int32_t m_nProvincesGained = 0;
    CGXUnitList m_unitsUnderDevelopment;          // not owned
    // Units deleted from the country whose kill event is still on its way
    // (not owned until the country goes: it takes them with it, so that none
    // outlives the country it names).
    CGXUnitList m_dyingUnits;
    int GetRevoltRiskModifier() const { return m_nRevoltRiskModifier; }
    float GetNonAdjacentModifier() const { return m_pPolicy->GetNonAdjacentModifier(); }
    float GetBlockadedPercent() const { return m_fBlockadedPercent; }
    bool AreWeDefender() const;
    bool IsNationalProvince(int id) const { return m_nationalProvinces.Contains(id); }
    // The share of the owned provinces with a port that are blockaded.
    void CalcBlockadedPercent();
    // Production per goods type from the settlements of the owned
    // provinces; the traded amounts start again from 0.
    void UpdateProductionCounts();
    CGXDiplomacySprites* m_pDiplomacySprites;  // owned
    void BookTraded(int goodsType, float amount)
    {
        if (goodsType >= 0 && goodsType < kGoodsTypes)
            m_anGoodsProduced[1][goodsType] += amount;
    }

    // --- rulers, missions and the special countries
    // The monarch whose skills count: the minister when he serves the
    // reigning monarch.
    CGXMonarch* RulerOf() const { return const_cast<CGXMinister&>(m_minister).GetMonarch(m_pMonarch); }
    CGXMonarch* GetMonarch() const { return m_pMonarch; }
    const CGXID& GetMonarchID() const { return m_pMonarch ? m_pMonarch->GetMonarchID() : NOID; }
    // Destroys the reigning monarch and installs this one (may be null).
    void SetMonarch(CGXMonarch* monarch);
    // Types 183, 189, 329, 364, 365 the rulers';
    // 178 and 181 the leaders'. 1 when the event was one of these. At the
    // game start (80) a country without a monarch asks the leader server
    // for one (the event goes on to the other handlers).
    int HandleRulerEvent(CGXEvent* event);
    // Broadcasts the army-creation event (136).
    void CreateArmy(const DynamicID& id, int province, int infantry, int cavalry, int artillery);
    void DemobilizeUnit(CGXUnit* unit);
    // Whether this machine sends a country's requests: the host sends them
    // all; a client only those of the country its player plays. The rules
    // that make requests (a computer country's answers, an alliance left
    // for a new faith) run on every machine, and the host's copy of the
    // rule is the one that asks.
    static bool RequestsGoFromHere(CGXCountryID country);
    // Whether an annexation is being applied (its provinces and units are
    // changing hands).
    static bool IsAnnexing();
    CGXUnit* FindUnit(const CGXID& id) const;
    int GetGoodPort() const;
    // Whether the units may storm the siege the first of them lays: the
    // technology allows it, they have infantry, and this country's side of
    // that siege still has half its land morale.
    bool CanAssault(CList<CGXUnit*>* units) const;
    static bool IsRulerKey(int key);
    int ParseRulerOrMission(CGXParser& parser, int key, bool& tableGiven);
    void AppendRulersAndMissions(CLSList* list) const;
    void DeleteRulersAndUnits();
    // The top-level "mission" block after its tag: the objective of the
    // country in the slot (ParseMission); kNoSuchCountry for an empty slot.
    static int ReadMissionBlock(CGXParser& parser, int countryId);
    CGXMonarch* m_pMonarch = nullptr;  // owned
    CGXMinister m_minister;
    CGXMonarchTable* m_pMonarchTable;  // owned
    CList<CGXLeader*> m_leaders;   // the random leaders made for it, owned
    CGXUnitList m_units;           // owned
    // Armies and fleets: the troops of every kind built so far (indexed like
    // m_anTotalUnits).
    int32_t m_anBuiltUnits[kUnitTotals] = {};
    int32_t m_nShipyards = 0;      // provinces with a shipyard (RefreshKnowledge)
    CGXID m_aActiveMissions[3] = {NOID, NOID, NOID};
    CList<CGXID>* m_pMissions = new CList<CGXID>;  // every mission given to the country, owned
    float m_fMissionVP = 0.0f;

    // Treasury, income and expenses
    // The investment shares by their place in m_afInvestment.
    enum : int { kShareNaval = 0, kShareLand, kShareProduction, kShareTrade, kShareStability, kShareTreasury };
    float GetTaxIncome() const;         // a month's tax of the held, unlooted settled provinces
    // What a month's tax leaves unpaid of `upkeep` (never below 0): equal to
    // max(upkeep - GetTaxIncome(), 0), without summing the provinces that
    // come after the tax already covers it.
    float GetTaxShortfall(float upkeep) const;
    float GetYearEndTaxIncome() const;  // the yearly tax by how firmly each province is held
    void GetYearlyIncome();
    float GetGoldInflation() const;
    float GetDeflationProgress() const;
    int GetDifficultyModifier() const;
    bool CanWeRaiseExceptionalTaxes() const;
    float SubVp(float amount) { return m_fVP -= amount; }
    // Grants the shares in the order naval, land, stability, trade,
    // production; the treasury takes the rest, so they sum to 1.
    void ValidatePercentages();
    // The month's pool to research and treasury; the pool is then empty.
    void DistributeIncome();
    void UpdateMonthlyInflation();

    // Loans
    // The loan of that id among this country's loans, else null.
    CGXLoan* GetLoan(const DynamicID& id) const;
    float GetLoanSize() const { return static_cast<float>(m_nLoanSize); }
    int GetNumOfBankLoans() const;
    int GetNumOfExtendedLoans() const { return m_nExtendedLoans; }
    // The yearly interest in percent a bank loan would cost now.
    int GetInterest();
    void CancelLoansToCountry(CGXCountryID other);
    // A new loan needs a fresh id, a sum of at least 1, interest 1..1000 and
    // the bank or an existing country as lender.
    bool IsAcceptableLoan(const CGXLoanEventData& d);
    int ShowLenderMessage(int type, CGXCountryEvent* e);

    // Envoys
    float GetYearlyDiplomats() const;
    float GetYearlyMerchants() const;
    float GetYearlyColonists() const;
    float GetYearlyMissionaries() const;
    // The month's growth of each pool, a twelfth of its yearly rate.
    void GetNewDiplomats();
    void GetNewColonists();
    void GetNewMerchants();
    void GetNewMissionaries();
    // What explains each rate; one shared buffer, overwritten by the next call.
    const char* GetYearlyDiplomatsString() const;
    const char* GetYearlyMerchantsString() const;
    const char* GetYearlyColonistsString() const;
    const char* GetYearlyMissionariesString() const;
    // Neither a port share nor a frontier: no colonists at all.
    bool HasNoColonialReach() const;
    struct MerchantTerms {
        int religion = 0, trade = 0, centres = 0, coastal = 0, stability = 0, monopolies = 0;
        float policy = 0.0f;
        float sum = 0.0f;  // unclamped
    };
    MerchantTerms GetMerchantTerms() const;

    // Stability, war exhaustion and reputation
    bool CanWeBoostStability() const;

    // Monthly mission proposal (the local player's machine draws it)
    // A mission's appeal this month: a small random score by its kind,
    // -10 for one the country cannot pursue.
    int ScoreMission(const CGXMission& m);
    // Archives the completed offers and asks for their successors; with no
    // mission under way, activates the most appealing offer.
    void ProposeMission();

    // Missions
    // Asks the host for an offer of the kind (200).
    void RequestNewMission(int kind);
    // Takes up an offer here and on every machine (198); nothing when the
    // mission does not exist.
    void ActivateMission(const CGXID& id);
    // The first free slot of the three takes the offer; none free: nothing.
    void AddActiveMission(const CGXID& id);
    // Frees the slot of an active mission; nothing for any other id.
    void ArchiveMission(const CGXID& id);
    // An offer or an active mission of the kind that still exists.
    bool DoWeHaveAMission(int kind) const;
    // Advances the mission game's objective after a deed of that kind (-1:
    // whatever the objective is); only a major country in the mission game
    // with an objective of kind 0..8 moves.
    void CheckMissions(int kind);
    // The objective as the missions map mode shows it: its kind 0..8 (-1 for
    // none), with the listed provinces or countries put into `targets`.
    int GetMissionObjective(std::vector<int>& targets) const;
    // The progress of each kind of objective, by the listed provinces or
    // countries (m_missionAreas).
    void ConquerArea();
    void HoldArea();
    void ColonizeArea();
    // The countries of the alliance that gave us peace.
    void DefeatAlliance(const CGXCountryList* defeated);
    void EstablishMonopoly();
    void EstablishColonialEmpire();
    void EstablishTradeEmpire();
    void ControllArea();
    // The objective's area name localised, or as written when the text
    // table does not know it.
    const char* GetMissionAreaName() const;

    // Game start and country-level events
    // The province's discovery mark for this slot.
    bool IsDiscovered(int province) const;
    // Whether the local player has discovered our capital province (the
    // onlookers' messages depend on it).
    bool IsCapitalKnownLocally() const;
    // The month's income a new game starts from: taxes, manufactories and
    // production, half the vassals' taxes, duties and fees, and the trade
    // of the centres where we have merchants and are not shut out.
    float EstimateMonthlyIncome() const;
    // Asks every machine's event server to fire a historical event for
    // this country with one seed drawn here; nothing when it is unknown.
    void ExecuteGameEvent(const CGXID& eventId);

    // Diplomatic state: what the country answers from its diplomatic part.
    bool IsAllied(CGXCountryID k) const;
    // Itself, a war pact or its vassal.
    bool IsFriend(CGXCountryID k) const;
    bool IsVassal(CGXCountryID k) const;
    bool IsOurVassal(CGXCountryID k) const;
    CGXCountry* GetLordCountry() const;
    bool AmIAtWar() const;
    bool IsMilitaryAllied(CGXCountryID k) const;
    // Never itself; the pirates, natives and rebels are everyone's enemies
    // (and everyone theirs); otherwise the at-war flag.
    bool IsEnemy(CGXCountryID k) const;
    // A permanent casus belli or any casus belli in the record.
    bool HasCB(CGXCountryID k) const;
    bool HasWarpact(CGXCountryID k) const;
    bool HasAccessWith(CGXCountryID k) const;
    bool AmIRefusingTrade(CGXCountryID k) const;
    bool AmIRefusedTrade(CGXCountryID k) const;
    bool AmIAtWarWith(const CGXCountryList& list) const;
    int HowManyAlliancesDoILead() const;
    bool DoWeLeadAllianceWith(CGXCountryID k) const;
    // Whether we lead any military alliance; the country given is not asked.
    bool AreWeLeadersOfAnAlliances(CGXCountryID k) const;
    // Ourselves, our war pacts and our vassals, in slot order.
    void AppendAllies(CGXCountryList& list) const;
    // The empty slots whose creation record is current and one of whose
    // core provinces is a city we own and hold (or the rebels hold).
    void BuildPossibleVassalList(CGXCountryList& list) const;
    bool CanLiberateVassals() const;
    // After a change between war and peace: the combat server, blockades,
    // supply and the units' exile.
    void AfterWarPeace();
    // The part of it every machine runs (blockades, supply, exile); the
    // combat server's part is the host's, and what it ends and starts
    // reaches the other machines as events of their own.
    void AfterWarPeaceOnEveryMachine();

    // Relations
    // Moves our relation towards k by delta and gives k's relation towards
    // us the same (clamped) value.
    void InternalModifyRelation(CGXCountryID k, float delta);
    // The text keys of a relation change and of the resulting relation.
    static const char* RelationChangeKey(float change);
    static const char* RelationValueKey(float value);
    // The factor of every diplomatic cost towards k: our size, k's size
    // against ours, k's ruler's diplomacy against ours, and our inflation.
    float GetDiplomaticSizeModifer(CGXCountryID k);
    float GetIntroductionCost(CGXCountryID k);
    float GetPersonalGiftCost(CGXCountryID k);
    float GetStateGiftCost(CGXCountryID k);
    float GetWarningCost(CGXCountryID k);
    float GetGuaranteeCost(CGXCountryID k);
    float GetInsultCost(CGXCountryID k);
    float GetClaimThroneCost(CGXCountryID k);
    bool IsReligionStabilityAffecting(CGXCountry* other) const;
    bool IsReligiousRestricts(CGXCountryID k) const;
    bool IsReligiousEnemy(CGXCountry& other) const;
    bool CanClaimDefender() const;
    // Until 61 whole months have passed since the last peace with k.
    bool DoWeHaveTruce(CGXCountryID k) const;

    // Provinces, knowledge and power
    // Asks every machine to reveal the province to this country (147).
    void DiscoverProvince(int province);
    // The best-scoring settlement's province (a city already marked capital
    // wins); without settlements the highest owned province id.
    void SetCapital();
    void CalculateDistances();
    // A trader's journey to the province: never under two months.
    CDate GetTPostTime(int province) const;
    // The monthly counters over the provinces, recomputed from zero.
    void RefreshKnowledge();
    // The monthly drift of the relations towards every known country.
    void MakeJealousNeighbours();
    // The financial, land and naval power, each at least 1.
    void CalculatePower();

    // Monthly, yearly and per-frame steps
    // The settlements' month: culture, manpower, manufactory income,
    // population, dying colonies and natives who join.
    void MonthlyCityProcess();
    // The share of overseas income that arrives: the unblockaded share less
    // the policy's non-adjacent modifier; 0 without coastal cities.
    float GetOverseasIncomePercent() const;

    // Revolts and defection: drawn on the host alone; what they decide
    // reaches every machine as global events.
    // The month's step: revolt rolls, new countries from rebel-held
    // provinces, and the break-up when the rebels hold more provinces than
    // we hold cities.
    void RevoltServer();
    // While the host delivers the month to every country, each country's
    // host-only step (its revolts, a computer country's initiatives) waits
    // until the last country has had its month: what the step decides is
    // processed on the host at once, but a client applies it only after its
    // own month walk, so no country's month may see it on the host either.
    // Run runs the held steps in walk order; a country gone meanwhile is
    // skipped.
    static void HoldMonthHostSteps();
    static void RunHeldMonthHostSteps();
    static bool MonthHostStepsHeld();
    // The step itself: the revolt step.
    virtual void HostMonthStep();
    // A bankruptcy's host-only steps (its revolt rolls, a computer
    // country's gift) wait for the host's next frame: in the frame that
    // found the bankruptcy a client learns of them before its own frame's
    // walk finds it, so a garrison raised by a revolt would take its morale
    // from a country not yet bankrupt there. Run runs them in the order of
    // the bankruptcies, before the frame's walk; Forget drops them with the
    // game.
    static void RunBankruptcyHostSteps();
    static void ForgetBankruptcyHostSteps();
    // A revolt roll in each controlled province (risk + extra out of 400,
    // 1500 for a human player), then the civil-war roll.
    void DoRevoltCheck(int extra);
    // The civil war's chance out of 20000 (0 for a stable country).
    int GetCivilWarChance() const;
    // The rebel army a revolt in the province raises (one draw for its
    // base), before the rebels may take the province at once.
    struct RebelArmy {
        int infantry = 0, cavalry = 0, artillery = 0;
    };
    RebelArmy GetRebelArmy(int province);
    // Raises a rebel army in the province; nothing on a client, with the
    // no-revolts switch on, or in a province the rebels already hold.
    void CreateRevolt(int province);
    void CreateHistoricalRevolt();
    int GetHistoricalRevoltLocation() const;
    // The province most likely to revolt, or 0.
    int GetRandomRevoltLocation();
    // One new country from rebel-held provinces (1), else the provinces
    // that have waited long enough defect (0). Forced: no waiting, no roll,
    // no war against us.
    int CreateCountriesFromRevolts(bool forced);
    void DefectProvince(int province);
    void PerformDefectionOfProvince(CGXCountryID newOwner, int province);
    // Every country that may rise from our rebel-held provinces does, and
    // the break-up is announced.
    void BreakCountry();
    // Told of every revolt check that runs (the country, its extra); null
    // when nobody listens.
    static inline void (*s_revoltCheckListener)(const CGXCountry&, int extra) = nullptr;

    // Battles, sieges, losses and morale: the morale the country's units
    // start from and fight with.
    float GetLandMorale() const;
    float GetNavalMorale() const;
    float GetReligionMoraleModifier() const;
    // The power of the largest army the country could field in the
    // province: the computer players' ceiling for an attack there. The
    // second form takes GetLandMorale() from a caller that has just asked
    // it (nothing written since), and gives the same figure.
    float GetMaxUsablePower(CProvince& province);
    float GetMaxUsablePower(CProvince& province, float landMorale);
    // The rebels' stand-in for their fire, shock, power and morale: the
    // country that holds the province against its owner, else the rebels.
    CGXCountry* GetRebelCountry(CProvince& province);
    // Owned provinces the rebels hold; controlled provinces with a city that
    // is no colony.
    int GetNumOfRevolts() const;
    int GetNumOfControlledCities() const;
    // Appends our units standing in the area: fleets to the one list, armies
    // to the other.
    void GetArmiesInArea(int area, CList<CGXUnit*>& armies, CList<CGXUnit*>& fleets) const;

    // Military upkeep, support limits and manpower: the monthly upkeep of
    // each unit kind (five-fold for the share above the supported limits),
    // the limits with their explanation texts, and the manpower ceiling.
    float GetInfantryMaintenanceCoreCost();
    float GetCavalryMaintenanceCoreCost();
    float GetArtilleryMaintenanceCoreCost();
    float GetWarshipsMaintenanceCoreCost();
    float GetGalleysMaintenanceCoreCost();
    float GetTransportsMaintenanceCoreCost();
    float GetInfantryMaintenance();
    float GetCavalryMaintenance();
    float GetArtilleryMaintenance();
    float GetWarshipsMaintenance();
    float GetGalleysMaintenance();
    float GetTransportsMaintenance();
    // The three fleet upkeeps above, each the same figure, from one count of
    // the ships and one reading of the ship limit.
    struct NavalMaintenance {
        float warships, galleys, transports;
    };
    NavalMaintenance GetNavalMaintenance();
    float GetExtraInfantryMaintenance();
    float GetExtraCavalryMaintenance();
    float GetExtraArtilleryMaintenance();
    float GetExtraWarshipsMaintenance();
    float GetExtraGalleysMaintenance();
    float GetExtraTransportsMaintenance();
    void PayTroopMaintenance();
    int GetMaxSupportedMen() const;
    int GetMaxSupportedShips() const;
    float MoreThanMaxMen() const;
    float MoreThanMaxShips() const;
    // Both texts live in the shared explanation buffer (yearly).
    const char* GetMaxSupportedMenString() const;
    const char* GetMaxSupportedShipsString() const;
    // nested: a vassal computed for its lord reaches no further vassals.
    void CalcMaxManPower(bool nested);
    // The one buffer of the explanation texts (envoys, support limits); the
    // next text overwrites it.
    static char yearly[2048];


    // Unit build rules and prices: which kinds the country may raise, how
    // many in a province now, what a regiment, a ship or a whole force
    // costs and how long it takes. Queries only; they change nothing but a
    // negative inflation, which every price query sets to 0.
    int GetInfantryBuildCost();
    int GetCavalryBuildCost();
    int GetArtilleryBuildCost();
    int GetWarshipsBuildCost();
    int GetGalleysBuildCost();
    int GetTransportsBuildCost();
    int GetInfantryBuildUnmodifiedCost();
    int GetCavalryBuildUnmodifiedCost();
    int GetArtilleryBuildUnmodifiedCost();
    int GetWarshipsBuildUnmodifiedCost();
    int GetGalleysBuildUnmodifiedCost();
    int GetTransportsBuildUnmodifiedCost();
    CDate GetInfantryBuildTime() const;
    CDate GetCavalryBuildTime() const;
    CDate GetArtilleryBuildTime() const;
    CDate GetWarshipsBuildTime() const;
    CDate GetGalleysBuildTime() const;
    CDate GetTransportsBuildTime() const;
    // Days: the sum of the times of the kinds the force holds.
    int GetBuildTime(const SLandForce& force) const;
    int GetBuildTime(const SNavalForce& force) const;
    float GetBuildArmyCost(int infantry, int cavalry, int artillery);
    float GetBuildFleetCost(int warships, int galleys, int transports);
    bool CanAffordArmy(int infantry, int cavalry, int artillery);
    bool CanAffordFleet(int warships, int galleys, int transports);
    int GetAvailableInfantry(int province);
    int GetAvailableCavalry(int province);
    int GetAvailableArtillery(int province);
    int GetAvailableWarships(int province);
    int GetAvailableGalleys(int province);
    int GetAvailableTransports(int province);
    int CanBuildInfantry(int province);
    int CanBuildCavalry(int province);
    int CanBuildArtillery(int province);
    int CanBuildWarships(int province);
    int CanBuildGalleys(int province);
    int CanBuildTransports(int province);
    int CanBuildArmy(int province, int infantry, int cavalry, int artillery);
    int CanBuildFleet(int province, int warships, int galleys, int transports);
    // A capital in America needs more than four contacts for cavalry and
    // every ship.
    bool OverseasRuleForbids() const;

    // Construction markers, raising armies and fleets, reorganisation,
    // transfers and disbanding
    // Puts a marker of the work into the province's list at the kind's map
    // position under the id and schedules its expiry; null (logged) for a
    // province outside the map, an unknown kind or an id in use.
    CGXConstruction* AddConstruction(int action, int province, const CDate& endDate, int mask, const CGXID& id,
                                     int level = 0, bool success = false);
    // The orders' work on every machine: the unit under the sender's id,
    // finished at once when created, else under construction with its
    // marker, manpower and war exhaustion. Never null.
    CGXUnit* ConstructArmy(int province, const DynamicID& id, CDate start, int infantry, int cavalry, int artillery,
                           const CGXID& leader, bool create, const DynamicID& construction, const CGXID& agent);
    CGXUnit* ConstructFleet(int province, const DynamicID& id, CDate start, int warships, int galleys, int transports,
                            const CGXID& leader, bool create, const DynamicID& construction, const CGXID& agent);
    int GetTotalInfantryUnderDevelopment() const;
    int GetTotalCavalryUnderDevelopment() const;
    int GetTotalArtilleryUnderDevelopment() const;
    int GetTotalWarshipsUnderDevelopment() const;
    int GetTotalGalleysUnderDevelopment() const;
    int GetTotalTransportsUnderDevelopment() const;
    void GetTotalLandForce(SLandForce* force) const;
    void GetTotalNavalForce(SNavalForce* force) const;
    int GetTotalArmies() const;
    int GetTotalFleets() const;
    bool IsBuildingTroops(int province);
    bool HasTroopsIn(int province) const;
    // The unit under the id, of any country.
    static CGXUnit* GetUnit(const DynamicID& id);
    // The province's units when the province is ours.
    CGXUnitList* GetUnits(unsigned int province) const;
    // Which reorganisation orders the interface and the computer may give.
    int CanMoveUnit(CList<CGXUnit*>* selected) const;
    int CanSplitArmy(CGXUnit* unit) const;
    int CanCreateDetachment(CGXUnit* unit) const;
    int CanCreateWarshipsDetachment(CGXUnit* fleet) const;
    int CanCreateGalleysDetachment(CGXUnit* fleet) const;
    int CanCreateTransportsDetachment(CGXUnit* fleet) const;
    int CanDetachSiegeForce(CGXUnit* army) const;
    int CanDetachCoverForce(CGXUnit* army) const;
    int CanMerge(CList<CGXUnit*>* selected) const;
    int CanDisband(CList<CGXUnit*>* selected) const;
    int CanReOrganise(CGXUnit* unit) const;
    int CanWeKillNatives(CGXUnit* army) const;
    // The fleet of ours in the province under the world point whose picture
    // is under it and that can take the army aboard, else null (also
    // without a map).
    CGXUnit* GetLoadableFleetAtPos(CGXUnit* army, int worldX, int worldY) const;
    // One kind of a transfer (115 to 120): the amount moves with its
    // morale, and for fleets their last-port dates blend.
    int TransferTroops(CGXTransferTroopsEvent* e, int troop);
    // The death pictures shown (a unit deleted without quiet removal).
    static inline int32_t nDeathPictures = 0;

    // Agreements, gestures and annexation offers
    // Swaps discoveries with the other country: every sea province and every
    // owned province that one of the two has discovered and the other not.
    void DoExchangeDiscoveries(CGXCountryID other);
    // Grants this country a temporary casus belli against the other, running
    // until today plus the given months (event 173, processed here at once).
    void GrantCasusBelli(CGXCountryID against, int months);
    // The messages of a two-country outcome: u when this country is the
    // local player's, else o when the local player knows our capital.
    void ShowPairOfMessages(int u, int o, CGXCountryID other);
    // One contact with a country of another continent (America only).
    void CountContact(CGXCountryID other);

    // Manufactories, city improvements and fortresses
    // The time a manufactory takes: two years.
    static CDate GetManufactoryTime(int province);
    // The price of a manufactory of the kind, a whole amount.
    float GetManufactoryCost(int province, CGXProductionFacility kind);
    // How many manufactories the country holds before their price rises.
    int GetMaximumSafeManufacturies() const;
    int IsPotentialFacility(int province) const;
    int CanBuildFacility(int province, CGXProductionFacility kind);
    int CanGetImprovement(int province, GXCityImprovement kind) const;
    int CanBuildImprovement(int province, GXCityImprovement kind);
    // Works under way in the province other than armies, fleets, trading
    // posts and colonies, whoever started them.
    static int IsImprovingCity(int province);
    static int IsBuildingShipyard(int province);
    static int IsBuildingBarrack(int province);
    float GetFortressCost(int province);
    int GetMaxFortressLevel() const;
    int GetTotalFortressLevels() const;
    int CanExpandFortress(int province);
    // The troops the province can raise for this country (virtual: the
    // local player's country adds its pending purchases).
    virtual int GetProvincialLimit(int province) const;
    // A human plays the country (here or on another machine).
    bool IsHumanPlayed() const;
    // The player settings' difficulty, 0..4 (2 normal).
    static int GetDifficulty();
    // The city improvement prices, whole amounts, inflation included.
    float GetShipyardPrice();
    float GetBarrackPrice();
    float GetBailiffPrice();
    float GetCityRightPrice();
    float GetCourthousePrice();

    // Missionaries, religion and tolerance
    // The days of a journey between two provinces at a speed.
    static CDate GetMovementTime(int from, int to, int speed);
    CDate GetMissionaryTime(int province) const;
    float GetMissionaryCost(int province);
    int GetMissionaryChance(int province) const;
    int CanWeSendMissionary(int province);
    // Whether the state religion may become this one now.
    int CanChangeReligionTo(int religion) const;
    // Sends a missionary: its outcome is drawn here, once, and travels in
    // the event, so every machine (and a save made anywhere) resolves it
    // alike.
    void SendMissionary(int province);
    // Asks the diplomacy server to let this country leave the alliance
    // (nothing for no alliance).
    void LeaveAlliance(CGXAlliance* alliance, bool dishonour);
    // The same request without dishonour, queued: a handler that every
    // machine runs asks it on the host, which then acts on it after that
    // handler, where the other machines meet its outcome.
    void LeaveAllianceAfterThisEvent(CGXAlliance* alliance);

    // Leaders and monarchs
    // The ruler's diplomatic skill plus the policy's modifier, truncated;
    // 3 without a ruler.
    int GetDIP() const;
    // The ruler's name; the country's own name without one.
    const char* GetMonarchName() const;
    // The historical leaders and monarchs of the tag ("DB/leaders/leaders.TAG",
    // "DB/monarchs/monarchs.TAG") into the tables; a missing file, or a tag
    // that makes no game path, changes nothing. -1 when the file ends inside
    // a record.
    int ParseHistoricalLeaders();
    int ParseHistoricalMonarchs();
    // Deletes the leader of that id from the list: 1, or 0 when it is not
    // there.
    int DelLeader(CList<CGXLeader*>& list, const CGXID& id);
    // From the free leaders, else from the unit that holds him; answers 0.
    int DeleteLeader(const CGXID& id);
    // The best movement skill of a conquistador or an explorer among our
    // units in the province; 0 when there is none.
    float GetLeaderBonus(int province) const;
    // The conquistadors and explorers among the leaders of our units.
    void CalcLeaderCounts();
    // Drops every pointer this country (and the leader's own country) holds
    // to the leader: tables, free leaders, units and their combats, the
    // leader server's slot. The caller then destroys him.
    void ForgetLeader(CGXLeader* leader);

    // Peace offers
    // Sends the offer to the host's diplomacy server; the caller keeps the
    // offer object.
    void OfferPeace(CGXPeaceOffer* offer);
    // Whether a pending offer blocks a new one between a (0: our whole side
    // A) and b (0: the whole side B) in the war, or we may not speak for a.
    int IsPeaceOfferBetween(CGXCountryID a, CGXCountryID b, CGXAlliance* A, CGXAlliance* B, CGXID war);
    int CanOfferPeace(CGXCountryID a, CGXCountryID b, CGXAlliance* A, CGXAlliance* B, CGXID war);
    int CanWeOfferPeace(CGXCountryID enemy);

    // Rule predicates: whether the country may take an action now. They
    // change nothing (but a negative inflation, which the prices set to 0).
    // The diplomat rule: a diplomat at hand (or the waiver), a real, filled
    // slot other than ours whose capital we know, and its envoy date reached.
    int CanWeSendDiplomats(CGXCountryID k) const;
    int CanAcceptTradeAgreement(CGXCountryID k) const;
    int CanDeclineTradeAgreement(CGXCountryID k) const;
    int CanAcceptMilitaryAccess(CGXCountryID k) const;
    int CanDeclineMilitaryAccess(CGXCountryID k) const;
    int CanOfferTradeAgreement(CGXCountryID k) const;
    int CanCancelTradeAgreement(CGXCountryID k) const;
    int CanAskForMilitaryAccess(CGXCountryID k) const;
    int CanCancelMilitaryAccess(CGXCountryID k) const;
    int CanRevokeMilitaryAccess(CGXCountryID k) const;
    int CanInsult(CGXCountryID k);
    int CanGuarantee(CGXCountryID k);
    int CanWarning(CGXCountryID k);
    int CanClaimThrone(CGXCountryID k);
    int CanTryToModifyRelation(int action, CGXCountryID k);
    int CanCreateNewAlliance(CGXCountryID k) const;
    int CanWeOfferMilitary(CGXCountryID k) const;
    int CanJoinAlliance(const DynamicID& alliance) const;
    int CanInviteToAlliance(const DynamicID& alliance, CGXCountryID k) const;
    int CanInviteToAlliances(CGXCountryID k) const;
    int CanInviteToOneOfOurAlliances(CGXCountryID k) const;
    int CanBanFromAlliance(const DynamicID& alliance, CGXCountryID k) const;
    int CanLeaveAlliance(const DynamicID& alliance, bool forced) const;
    int CanBreakMilitaryAlliance(CGXCountryID k) const;
    int CanWeOfferDynastic(CGXCountryID k) const;
    int CanWeVassalize(CGXCountryID k) const;
    int CanCancelVassalization(CGXCountryID k) const;
    int CanWeAnnex(CGXCountryID k) const;
    int CanWeAnnexFromWar(CGXCountryID k) const;
    int CanForceReligionConversion(CGXCountryID k) const;
    // The province is in no pending peace offer of ours.
    int CanTransferProvince(int province) const;
    // May our units enter the province.
    int HaveAccess(int province) const;
    int CanWeBoostTradeTechnology() const;
    int CanWeBoostInfraTechnology() const;
    int CanWeBoostLandTechnology() const;
    int CanWeBoostNavalTechnology() const;
    // A country in debt with fewer than three bank loans may always borrow;
    // otherwise three quarters of the month's income must cover the interest.
    int CanTakeBankLoan() const;
    int IsSupportiveElector() const;
    int GetPrivateersCost();
    // Lets the diplomat rule pass without a diplomat while it lives: set
    // around one predicate call; an exception cannot leave it set.
    class EnvoyWaiver {
    public:
        explicit EnvoyWaiver(CGXCountry& c) : m_c(c), m_old(c.m_bEnvoyWaiver) { c.m_bEnvoyWaiver = 1; }
        ~EnvoyWaiver() { m_c.m_bEnvoyWaiver = m_old; }
        EnvoyWaiver(const EnvoyWaiver&) = delete;
        EnvoyWaiver& operator=(const EnvoyWaiver&) = delete;

    private:
        CGXCountry& m_c;
        int32_t m_old;
    };

    // Requests: each builds its event(s), addresses and fills them and hands
    // them to the routing; the outcome is decided and applied elsewhere.
    // To the diplomacy server, which decides on the host:
    void Insult(CGXCountryID k);
    void ClaimThrone(CGXCountryID k);
    void OfferTradeAgreement(CGXCountryID k);
    void CancelTradeAgreement(CGXCountryID k);
    void AcceptTradeAgreement(CGXCountryID offerer);
    void DeclineTradeAgreement(CGXCountryID offerer);
    void AskForMilitaryAccess(CGXCountryID k);
    void AcceptMilitaryAccess(CGXCountryID asker);
    void DeclineMilitaryAccess(CGXCountryID asker);
    void CancelMilitaryAccess(CGXCountryID k);
    void RevokeMilitaryAccess(CGXCountryID k);
    void Warning(CGXCountryID k);
    void Guarantee(CGXCountryID k);
    void LiberateVassal(CGXCountryID vassal);
    void RefuseTrade(CGXCountryID k);
    void AllowTrade(CGXCountryID k);
    void DissolveAlliance(const DynamicID& alliance);
    void JoinAlliance(const DynamicID& alliance, CGXCountryID inviter);
    void AllowToJoinAlliance(const DynamicID& alliance, CGXCountryID applicant);
    void LeaveAlliance(const DynamicID& alliance, bool dishonour);
    void InviteToJoinAlliance(const DynamicID& alliance, CGXCountryID invitee);
    void AskToJoinAlliance(const DynamicID& alliance);
    void BanFromAlliance(const DynamicID& alliance, CGXCountryID banned);
    void DeclineAlliance(const DynamicID& alliance, CGXCountryID inviter);
    void DeclineToJoinAlliance(const DynamicID& alliance, CGXCountryID applicant);
    void OfferAnnexation(CGXCountryID k);
    void AcceptAnnexation(CGXCountryID offerer);
    void DeclineAnnexation(CGXCountryID offerer);
    void AcceptPeace(CGXCountryID k, const DynamicID& offer);
    void DeclinePeace(CGXCountryID k, const DynamicID& offer);
    void DeclareWar(CGXCountryID k);
    void DisHonorAlliance(const DynamicID& alliance, const DynamicID& warAlliance, const DynamicID& war,
                          CGXCountryID enemy, CGXCountryID caller);
    void HonorAlliance(const DynamicID& alliance, const DynamicID& warAlliance, const DynamicID& war,
                       CGXCountryID enemy, CGXCountryID caller);
    // Priced here: the gifts and the introduction cost what they cost now.
    void TryToModifyRelation(int action, CGXCountryID k);
    // Leave the vassalisation (or dynastic alliance) with the country; nothing
    // when there is none.
    void CancelVassalization(CGXCountryID k);
    void BreakDynastic(CGXCountryID k);
    // To the investment server:
    void TakeBankLoan();
    void AcceptLoan(const CGXID& lender, float amount, int interest, const CDate& dueDate);
    // Nothing is sent for a loan the country does not hold.
    void CancelLoan(const DynamicID& loan);
    void PayLoan(const DynamicID& loan);
    void ExtendLoan(const DynamicID& loan);
    void BoostTradeTechnology();
    void BoostInfraTechnology();
    void BoostStability();
    void BoostLandTechnology();
    void BoostNavalTechnology();
    void BuildFacility(int province, CGXProductionFacility kind);
    void ExpandFortress(int province);
    void BuildImprovement(int province, GXCityImprovement kind);
    // Six shares in the window's order; the receiver derives the sixth.
    void ChangeInvestment(float s1, float s2, float s3, float s4, float s5, float s6);
    void ChangeMaintenance(float land, float naval);
    void ChangeTolerance(const float tolerance[11]);
    void ChangeReligion(int religion, bool flag);
    int ClaimDefender();
    // To the native, combat and all servers:
    void DestroyTradingPost(int province);
    void KillNatives(CGXUnit* unit);
    void Assault(CList<CGXUnit*>* selection);
    void SplitArmy(CGXUnit* unit);
    void CreateDetachment(CGXUnit* unit);
    void CreateWarshipsDetachment(CGXUnit* unit);
    void CreateGalleysDetachment(CGXUnit* unit);
    void CreateTransportsDetachment(CGXUnit* unit);
    void DetachSiegeForce(CGXUnit* army);
    void DetachCoverForce(CGXUnit* army);
    // The first unit stays; each further one is merged into it.
    void Merge(CList<CGXUnit*>* selection);
    void CancelConstruction(const CGXID& id);
    // Settled here, on the sending machine: the outcome travels in the event.
    int SendColonist(int province);
    int SendTrader(int province);
    // 1 when the merchant left; 0 when the centre or the country refuses him.
    int SendMerchant(int province);
    void BuildArmy(const DynamicID& id, int province, int infantry, int cavalry, int artillery, const CGXID& agent);
    void BuildFleet(const DynamicID& id, int province, int warships, int galleys, int transports, const CGXID& agent);
    void CreateFleet(const DynamicID& id, int province, int warships, int galleys, int transports);
    void OfferAlliance(int type, CGXCountryID k);
    void RequestCallAllies(CGXCountryID enemy, const DynamicID& warAlliance, const DynamicID& war);
    void AskExchangeDiscoveries(CGXCountryID k);
    void AcceptExchangeDiscoveries(CGXCountryID asker);
    void DeclineExchangeDiscoveries(CGXCountryID asker);
    void StealExploration(CGXCountryID victim);
    void SendNationalStatus(CGXCountryID k, bool flag1, bool flag2, bool flag3);
    // The money leaves the lender at once; a declined offer gives it back.
    void OfferLoan(CGXCountryID borrower, float amount, int interest, const CDate& term);
    void DeclineLoan(const CGXID& lender, float amount);
    void GiveMoney(CGXCountryID k, float amount);
    void RaiseExceptionalTaxes();
    // At most ten events a call, whatever n.
    void AddDiplomatsGlobal(int n);
    void AddMerchantsGlobal(int n);
    void AddColonistsGlobal(int n);
    void AddMissionariesGlobal(int n);
    // The computer player's finished "ask" plans; nothing to do.
    void AskDeclareWar(CGXCountryID) {}
    void AskOfferPeace(CGXCountryID) {}
    void AskRefuseTrade(CGXCountryID) {}
    void AskLeaveCountryAlone(CGXCountryID) {}
    void AskLeaveAreaAlone(int) {}
    void AskHoldArea(int) {}
    void AskForStatus(CGXCountryID) {}
    void AskForLoan(CGXCountryID) {}

    // Colonists and trading posts
    CDate GetColonialTime(int province);
    float GetColonialCost(int province);
    float GetTPostCost(int province);
    int GetTPostChance(int province);
    // A city of 1000 to 4999 people in a map province.
    static int IsColonialCity(int province);
    int IsColonialNation() const;
    int IsTradingNation() const;
    // The line of demarcation: only slots 8 and 5 are bound by it, and only
    // while it is in force.
    static constexpr CGXCountryID kDemarcationSlotA = 8, kDemarcationSlotB = 5;
    bool IsTordesillasProvince(CProvince& province) const;
    int CanDestroyTradingPost(int province) const;
    void ConstructTradingPost(int province);
    void SupportColonialNation() { m_nDynamism = 0; }
    // Gives the map modes their mission, colonist and trader questions.
    static void InstallExpansionQuestions();

    // Merchants and centres of trade
    static CDate GetMerchantTime(int province);
    float GetMerchantCost(int province);
    int CanWeSendMerchants(int province);
    int CanWeCompeteInTradeZone(int province) const;
    int CanWeCompeteInTradeZoneAgainst(int province, CGXCountryID other) const;
    // The rival a merchant arriving in the centre must push out, drawn on
    // the host; 0 for none.
    CGXCountryID ChooseTradeRival(CGXCOT& centre);
    // The refusals of trade that merchants meet: trade restrictions refuse
    // every other country at once.
    bool IsRefusingTradeWith(CGXCountryID id) const;
    bool IsRefusedTradeBy(CGXCountryID id) const;

    // The country record
    // The reader of a scenario's "country" block after its tag: builds the
    // slot's country when it has none and reads the rest; 0.
    static int ReadRecord(CGXParser& parser, int countryId);
    // Once the whole game file is read, its combats included: every
    // country's MergeAllRebels (only the rebels do something). Host only
    // in effect, as MergeAllRebels is.
    static void MergeAfterRead();
    // A flag name extension is glued to the tag in picture names: at most
    // 255 characters and no folder part.
    static bool IsSafeFlagNameExtension(const char* extension);
    // On the host, reads the personality file "AI/<name>" when it exists;
    // an empty or unsafe name (logged) changes nothing. Elsewhere nothing.
    void SetAIPrefs(const char* name);
    void SetAIPrefs();
    int ReadLeaderTable(CGXParser& parser);

    // War, alliances and peace treaties
    // The war state of this country towards another: at war, or at peace
    // with a truce starting today.
    void SetAtWar(CGXCountryID other);
    void SetAtPeace(CGXCountryID other);
    // After a war change: the first war's start dates the last day of
    // peace, the last war's end the last day of war, on every machine alike.
    void DateWarChange(bool wasAtWar);
    // The provinces that a controls and b owns go back under b's control,
    // unless b is being annexed by a peace.
    static void GiveBackOccupiedProvince(CGXCountryID a, CGXCountryID b);
    // Breaking a truce: stability, a revolt check on the host, the
    // neighbours' relations and victory points.
    void TruceBreakPenalty();
    // The country of one side of a treaty makes peace alone with the whole
    // other side and leaves its own.
    static void SeperatePeace(CGXPeaceSide* alone, CGXPeaceSide* whole);
    // Joining and leaving an alliance (the windows refresh; a missing
    // alliance is left alone), and a one-year casus belli for every member
    // of a group.
    void AddToAlliance(const DynamicID& alliance, CGXCountryID country);
    void RemoveFromAlliance(const DynamicID& alliance, CGXCountryID country);
    void GiveCBTo(const CGXCountryList* countries, CGXCountryID against);

    // Creation, annexation and break-up of countries
    // This country takes the victim over whole (diplomatic: by agreement,
    // which costs less reputation and stirs the provinces' nationalism). A
    // second annexation started from inside one does nothing; the rebels are
    // never annexed.
    void Annex(CGXCountryID victim, bool diplomatic);
    // Founds a city of 100 people for this country in the province.
    void ConstructCity(int province);
    // Reloads every picture that shows the country's flag or shield.
    void InitSprites();
    // Held while a country handler runs; the outermost one to end deletes
    // the countries annexed meanwhile.
    struct HandlerScope {
        HandlerScope();
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;
    };
    // Deletes the annexed countries still waiting (the session's end).
    static void PurgeAnnexed();
    // The first army defending the besieged province's city passes to this
    // country and leads the defence with its highest-ranking leader.
    void HandOverSiegeDefenders(CProvince& province, CGXCountry* victim);
    // Host: the unit is killed in its combat, on its own side.
    void KillUnitInCombat(CGXUnit* unit);
    // The session's player entries of the old slot get the new one (the
    // network's assembly installs it; nothing without a session)
    static inline void (*SessionPlayerCountryChanged)(CGXCountryID from, CGXCountryID to) = nullptr;
    // The country the host makes for a slot the computer plays; the
    // computer players install it (InstallComputerPlayers). Unset, the
    // slot gets a plain country, as every other machine holds for it.
    static inline CGXCountry* (*MakeComputerCountry)(CGXCountryID id) = nullptr;
    // A country starts on the host: the event server schedules its first
    // random event. The events install it (InstallEventServerHooks).
    static inline void (*StartRandomEvents)(CGXCountryID id) = nullptr;

    // --- the computer player's budget values
    // The share of the owned provinces with a port on the open sea (0..1,
    // from the monthly refresh).
    float GetCoastalShare() const { return m_fPortShare; }
    // The month's pool that the investment shares distributed last.
    float GetInvestmentBudget() const { return m_fEstimation; }

private:
    static void RemoveAnnexed(CGXCountry* victim);
    // The rest of IsTordesillasProvince, for a province on our side's mark.
    bool IsTordesillasProvinceMarked(const CProvince& province) const;
};

// Whether a country has discovered a province is asked for many provinces in
// one pass of the computer players' plans: defined here so that every caller
// can inline it.
#include "world/Province.h"

inline bool CGXCountry::IsDiscovered(int province) const
{
    const CGXCountryID self = GetCountryID();
    return CGameMapProvince::Province && CProvince::IsMapProvince(province) && self >= 0 &&
           self < CProvince::kCountries && CProvince::GetProvince(province)->discoveredBy[self] != 0;
}

// Every access question of every path step asks these three: inline, so
// that a path search reads the flags without a call.
inline bool CGXCountry::AmIAtWar() const { return m_pDiplomacy && m_pDiplomacy->m_bAtWar != 0; }

inline bool CGXCountry::IsEnemy(CGXCountryID k) const
{
    const CGXCountryID self = GetCountryID();
    if (k == self)
        return false;
    const auto special = [](CGXCountryID id) { return id == kPirates || id == kNatives || id == kRebels; };
    if (special(k) || special(self))
        return true;
    return m_pDiplomacy && k >= 0 && k < kSlots && m_pDiplomacy->relation[k].atWar != 0;
}

// The province's own mark, one byte, goes before the treaty's flags, whose
// answer reads the religions of both signatories.
inline bool CGXCountry::IsTordesillasProvince(CProvince& province) const
{
    const CGXCountryID self = GetCountryID();
    if (self == kDemarcationSlotA)
        return province.demarcationA && IsTordesillasProvinceMarked(province);
    if (self == kDemarcationSlotB)
        return province.demarcationB && IsTordesillasProvinceMarked(province);
    return false;
}
