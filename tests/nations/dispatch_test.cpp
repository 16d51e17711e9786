// The country's event dispatch: which handler each event type reaches, what
// goes on to the sub-objects, and the filters over waiting events.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "nations/Country.h"
#include "nations/CountryFilters.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "world/City.h"
#include "world/TradingPost.h"

namespace {

// Answers 3 from every handler and notes which one ran.
class RecordingCountry : public CGXCountry {
public:
    using CGXCountry::CGXCountry;
    // Records the handler's name and returns 3, so a test can prove two things at once: that the
    // right handler ran, and that its answer came back through Update unchanged. 3 can be told
    // apart from the 0 that Update gives for a type without a handler. Names are copied into
    // std::string, so the log does not depend on the literals.
    int Note(const char* name)
    {
        calls.emplace_back(name);
        return 3;
    }
    // The overrides below ignore their event and do nothing but record, so an event with an unset
    // payload is enough to drive them. The override keyword matters here: if a signature changes
    // in CGXCountry, the build breaks instead of the base handler quietly running and leaving the
    // call log empty.
    int handleFlagName(CGXFlagNameEvent*) override { return Note("handleFlagName"); }
    // The one override that goes on to the base handler, because the god mode tests check
    // m_bGodMode as well as the log. The 3 from Note is thrown away and the base answer is
    // returned, which those tests expect to be 0. The argument is written into the name so that on
    // and off leave different entries.
    int handleGodMode(bool on) override { Note(on ? "handleGodMode(on)" : "handleGodMode(off)"); return CGXCountry::handleGodMode(on); }
    int handleCountryBroken(CGXGenericEvent*) override { return Note("handleCountryBroken"); }
    // The spelling is part of the interface: the same text stands in the override, in the recorded
    // string and in the table row for type 200. Changing it in one place alone breaks either the
    // build or the name comparison.
    int handleRequestNewMissiom(CGXMissionTypeEvent*) override { return Note("handleRequestNewMissiom"); }
    int handleSetTechGroup(CGXIntEvent*) override { return Note("handleSetTechGroup"); }
    int handleChangePolicy(CGXPolicyEvent*) override { return Note("handleChangePolicy"); }
    int handleCivilWarMessage(CGXGenericEvent*) override { return Note("handleCivilWarMessage"); }
    int handleModifyBadBoy(CGXIntEvent*) override { return Note("handleModifyBadBoy"); }
    int handleChangeTag(CGXCountryEvent*) override { return Note("handleChangeTag"); }
    int handleExecuteEvent(CGXGameEventEvent*) override { return Note("handleExecuteEvent"); }
    int handleMissionActivated(CGXMissionEvent*) override { return Note("handleMissionActivated"); }
    int handleMissionCompleted(CGXMissionEvent*) override { return Note("handleMissionCompleted"); }
    int handleMissionFailed(CGXMissionEvent*) override { return Note("handleMissionFailed"); }
    int handleGameStarted(CGXGenericEvent*) override { return Note("handleGameStarted"); }
    int handleUseMerchant(CGXGenericEvent*) override { return Note("handleUseMerchant"); }
    int handleGetMerchant(CGXGenericEvent*) override { return Note("handleGetMerchant"); }
    int handleUseMissionary(CGXGenericEvent*) override { return Note("handleUseMissionary"); }
    int handleGetMissionary(CGXGenericEvent*) override { return Note("handleGetMissionary"); }
    int handleUseColonist(CGXGenericEvent*) override { return Note("handleUseColonist"); }
    int handleGetColonist(CGXGenericEvent*) override { return Note("handleGetColonist"); }
    int handleUseDiplomat(CGXGenericEvent*) override { return Note("handleUseDiplomat"); }
    int handleGetDiplomat(CGXGenericEvent*) override { return Note("handleGetDiplomat"); }
    int handleExceptionalTaxes(CGXGenericEvent*) override { return Note("handleExceptionalTaxes"); }
    int handleBuildFacility(CGXBuildFacilityEvent*) override { return Note("handleBuildFacility"); }
    int handleBuildFacilityFailed(CGXBuildEvent*) override { return Note("handleBuildFacilityFailed"); }
    int handleIncreaseStability(CGXGenericEvent*) override { return Note("handleIncreaseStability"); }
    int handleDecreaseStability(CGXGenericEvent*) override { return Note("handleDecreaseStability"); }
    int handleLoseTradeLevel(CGXCompetitionEvent*) override { return Note("handleLoseTradeLevel"); }
    int handleGainMoney(CGXMoneyEvent*) override { return Note("handleGainMoney"); }
    int handleLoseMoney(CGXMoneyEvent*) override { return Note("handleLoseMoney"); }
    int handleNewEmperor(CGXGenericEvent*) override { return Note("handleNewEmperor"); }
    int handleInsult(CGXTwoCountryEvent*) override { return Note("handleInsult"); }
    int handleClaimThrone(CGXTwoCountryEvent*) override { return Note("handleClaimThrone"); }
    // The thirteen types 312 to 324 share CGXTwoCountryEvent, so the compiler cannot notice two of
    // them being swapped in the dispatch table; only the recorded name shows it. The trade
    // agreement types run offer 314, cancel 315, accept 316, decline 317, which is not the order
    // of the overrides here.
    int handleOfferTradeAgreement(CGXTwoCountryEvent*) override { return Note("handleOfferTradeAgreement"); }
    int handleAcceptTradeAgreement(CGXTwoCountryEvent*) override { return Note("handleAcceptTradeAgreement"); }
    int handleDeclineTradeAgreement(CGXTwoCountryEvent*) override { return Note("handleDeclineTradeAgreement"); }
    int handleCancelTradeAgreement(CGXTwoCountryEvent*) override { return Note("handleCancelTradeAgreement"); }
    // Military access is numbered differently from the trade agreements: offer 318, accept 319,
    // decline 320, cancel 321, revoke 322. Cancel and revoke are separate handlers, so a test that
    // finds one where the other belongs has found a real mix-up.
    int handleOfferMilitaryAccess(CGXTwoCountryEvent*) override { return Note("handleOfferMilitaryAccess"); }
    int handleAcceptMilitaryAccess(CGXTwoCountryEvent*) override { return Note("handleAcceptMilitaryAccess"); }
    int handleDeclineMilitaryAccess(CGXTwoCountryEvent*) override { return Note("handleDeclineMilitaryAccess"); }
    int handleCancelMilitaryAccess(CGXTwoCountryEvent*) override { return Note("handleCancelMilitaryAccess"); }
    int handleRevokeMilitaryAccess(CGXTwoCountryEvent*) override { return Note("handleRevokeMilitaryAccess"); }
    int handleWarning(CGXTwoCountryEvent*) override { return Note("handleWarning"); }
    int handleGuarantee(CGXTwoCountryEvent*) override { return Note("handleGuarantee"); }
    int handleSendColonist(CGXColonisationEvent*) override { return Note("handleSendColonist"); }
    int handleColonisationSuccess(CGXColonisationEvent*) override { return Note("handleColonisationSuccess"); }
    int handleColonistArrived(CGXColonisationEvent*) override { return Note("handleColonistArrived"); }
    int handleColonisationFailed(CGXColonisationEvent*) override { return Note("handleColonisationFailed"); }
    int handleColonisationBounced(CGXColonisationEvent*) override { return Note("handleColonisationBounced"); }
    int handleSendTrader(CGXColonisationEvent*) override { return Note("handleSendTrader"); }
    int handleTraderArrived(CGXColonisationEvent*) override { return Note("handleTraderArrived"); }
    int handleEstablishTradePost(CGXColonisationEvent*) override { return Note("handleEstablishTradePost"); }
    int handleEstablishTradePostFailed(CGXColonisationEvent*) override { return Note("handleEstablishTradePostFailed"); }
    int handleEstablishTradePostBounced(CGXColonisationEvent*) override { return Note("handleEstablishTradePostBounced"); }
    int handleSendMerchant(CGXMerchantEvent*) override { return Note("handleSendMerchant"); }
    int handleReqMerchantSuccess(CGXMerchantEvent*) override { return Note("handleReqMerchantSuccess"); }
    int handleExecMerchantSuccess(CGXMerchantEvent*) override { return Note("handleExecMerchantSuccess"); }
    int handleSendMissionary(CGXColonisationEvent*) override { return Note("handleSendMissionary"); }
    int handleExecMissionarySuccess(CGXColonisationEvent*) override { return Note("handleExecMissionarySuccess"); }
    int handleExecMissionaryFail(CGXColonisationEvent*) override { return Note("handleExecMissionaryFail"); }
    int handleGetLoan(CGXLoanEvent*) override { return Note("handleGetLoan"); }
    int handleCancelLoan(CGXLoanEvent*) override { return Note("handleCancelLoan"); }
    int handlePayLoan(CGXLoanEvent*) override { return Note("handlePayLoan"); }
    int handleExtendLoan(CGXLoanEvent*) override { return Note("handleExtendLoan"); }
    int handleAskExtendLoan(CGXLoanEvent*) override { return Note("handleAskExtendLoan"); }
    int handleOfferLoan(CGXLoanEvent*) override { return Note("handleOfferLoan"); }
    int handleOfferAnnexation(CGXAnnexationEvent*) override { return Note("handleOfferAnnexation"); }
    int handleSetAnnexation(CGXAnnexationEvent*) override { return Note("handleSetAnnexation"); }
    int handleDeclineAnnexation(CGXAnnexationEvent*) override { return Note("handleDeclineAnnexation"); }
    int handleOfferPeace(CGXPeaceOfferEvent*) override { return Note("handleOfferPeace"); }
    int handleAcceptPeace(CGXPeaceOfferEvent*) override { return Note("handleAcceptPeace"); }
    int handleDeclinePeace(CGXPeaceOfferEvent*) override { return Note("handleDeclinePeace"); }
    int handleCreatePeaceOffer(CGXCreatePeaceOfferEvent*) override { return Note("handleCreatePeaceOffer"); }
    int handleDestroyAlliance(CGXAllianceEvent*) override { return Note("handleDestroyAlliance"); }
    int handleJoinAlliance(CGXAllianceEvent*) override { return Note("handleJoinAlliance"); }
    int handleLeaveAlliance(CGXAllianceEvent*) override { return Note("handleLeaveAlliance"); }
    int handleInviteAlliance(CGXAllianceEvent*) override { return Note("handleInviteAlliance"); }
    int handleAskJoinAlliance(CGXAllianceEvent*) override { return Note("handleAskJoinAlliance"); }
    int handleDeclineAllianceOffer(CGXAllianceEvent*) override { return Note("handleDeclineAllianceOffer"); }
    int handleBannedFromAlliance(CGXAllianceEvent*) override { return Note("handleBannedFromAlliance"); }
    int handleDeclineAllianceJoin(CGXAllianceEvent*) override { return Note("handleDeclineAllianceJoin"); }
    int handleAllianceAddOffer(CGXAllianceEvent*) override { return Note("handleAllianceAddOffer"); }
    int handleAllianceSubOffer(CGXAllianceEvent*) override { return Note("handleAllianceSubOffer"); }
    int handleCreateAlliance(CGXCreateAllianceEvent*) override { return Note("handleCreateAlliance"); }
    int handleSetUpWar(CGXWarEvent*) override { return Note("handleSetUpWar"); }
    int handleWeDeclareWar(CGXWarEvent*) override { return Note("handleWeDeclareWar"); }
    int handleTheyDeclareWar(CGXWarEvent*) override { return Note("handleTheyDeclareWar"); }
    int handleJoinWar(CGXWarEvent*) override { return Note("handleJoinWar"); }
    int handleSplitWar(CGXSplitWarEvent*) override { return Note("handleSplitWar"); }
    int handleWhitePeace(CGXWhitePeaceEvent*) override { return Note("handleWhitePeace"); }
    int handleRequestHonorAlliance(CGXHonorAllianceEvent*) override { return Note("handleRequestHonorAlliance"); }
    int handleDisHonorAlliance(CGXHonorAllianceEvent*) override { return Note("handleDisHonorAlliance"); }
    int handleHonorAlliance(CGXHonorAllianceEvent*) override { return Note("handleHonorAlliance"); }
    int handleProvinceChangeControl(CGXProvEvent*) override { return Note("handleProvinceChangeControl"); }
    int handleProvinceChangeOwner(CGXProvEvent*) override { return Note("handleProvinceChangeOwner"); }
    // Battles and sieges share their event classes, won with won and lost with lost, while the
    // types alternate: 143 battle won, 144 battle lost, 145 siege won, 146 siege lost. The
    // recorded name is what separates 143 from 145.
    int handleBattleWon(CGXBattleWonEvent*) override { return Note("handleBattleWon"); }
    int handleSiegeWon(CGXBattleWonEvent*) override { return Note("handleSiegeWon"); }
    int handleBattleLost(CGXBattleLostEvent*) override { return Note("handleBattleLost"); }
    int handleSiegeLost(CGXBattleLostEvent*) override { return Note("handleSiegeLost"); }
    int handleUnitLosses(CGXUnitLossesEvent*) override { return Note("handleUnitLosses"); }
    int handleUnitSizeLosses(CGXUnitSizeLossesEvent*) override { return Note("handleUnitSizeLosses"); }
    int handleUnitDelete(CGXUnitEvent*) override { return Note("handleUnitDelete"); }
    int handleDisbandUnit(CGXUnitEvent*) override { return Note("handleDisbandUnit"); }
    int handleStartExpandingFortress(CGXExpandFortressEvent*) override { return Note("handleStartExpandingFortress"); }
    int handleExpandFortress(CGXExpandFortressEvent*) override { return Note("handleExpandFortress"); }
    int handleRefuseTrade(CGXTradeEvent*) override { return Note("handleRefuseTrade"); }
    int handleUnRefuseTrade(CGXTradeEvent*) override { return Note("handleUnRefuseTrade"); }
    int handleLeaderKilled(CGXLeaderEvent*) override { return Note("handleLeaderKilled"); }
    int handleDiscoverProvince(CGXProvEvent*) override { return Note("handleDiscoverProvince"); }
    int handleRenameObject(CGXRenameObjectEvent*) override { return Note("handleRenameObject"); }
    int handleGiveCB(CGXCasusBelliEvent*) override { return Note("handleGiveCB"); }
    int handleChangeModifier(CGXChangeModifierEvent*) override { return Note("handleChangeModifier"); }
    int handleFinishedBuildFacility(CGXProvEvent*) override { return Note("handleFinishedBuildFacility"); }
    int handleActivateMonarch(CGXMonarchEvent*) override { return Note("handleActivateMonarch"); }
    int handleActivateLeader(CGXActivateLeaderEvent*) override { return Note("handleActivateLeader"); }
    int handleInvestmentChange(CGXInvestmentEvent*) override { return Note("handleInvestmentChange"); }
    int handleBoostInvestment(CGXBoostEvent*) override { return Note("handleBoostInvestment"); }
    int handleDiplomaticRequest(CGXDipRequestEvent*) override { return Note("handleDiplomaticRequest"); }
    int handleSendStatus(CGXSendStatusEvent*) override { return Note("handleSendStatus"); }
    int handleTransferAllArmies(CGXTransferTroopsEvent*) override { return Note("handleTransferAllArmies"); }
    int handleTransferAllLeaders(CGXTransferTroopsEvent*) override { return Note("handleTransferAllLeaders"); }
    int handleTransferOneLeader(CGXTransferLeaderEvent*) override { return Note("handleTransferOneLeader"); }
    // The tick loop takes a CGXGenericEvent, whereas the year and month handlers take a
    // CGXTimerEvent. The class in each table row has to follow this, since the event is built from
    // the row.
    int handleTimerTickLoop(CGXGenericEvent*) override { return Note("handleTimerTickLoop"); }
    int handleTimerYear(CGXTimerEvent*) override { return Note("handleTimerYear"); }
    int handleTimerMonth(CGXTimerEvent*) override { return Note("handleTimerMonth"); }
    int handleCreateLeader(CGXCreateLeaderEvent*) override { return Note("handleCreateLeader"); }
    int handleCreateMonarch(CGXCreateMonarchEvent*) override { return Note("handleCreateMonarch"); }
    int handleCreateArmy(CGXBuildArmyEvent*) override { return Note("handleCreateArmy"); }
    int handleBuildArmy(CGXBuildArmyEvent*) override { return Note("handleBuildArmy"); }
    int handleCreateArmyOnFleet(CGXCreateArmyOnFleetEvent*) override { return Note("handleCreateArmyOnFleet"); }
    // For armies the create type comes first, 136 and then build 137; for fleets it is the other
    // way round, build 139 and then create 140. Both fleet handlers take the same class, so
    // copying the army order would compile and fail only on the recorded name.
    int handleCreateFleet(CGXBuildFleetEvent*) override { return Note("handleCreateFleet"); }
    int handleBuildFleet(CGXBuildFleetEvent*) override { return Note("handleBuildFleet"); }
    // All six transfers by troop kind take the same class and are told apart by type alone, from
    // 115 for infantry up to 120 for galleys, the reverse of the order here.
    int handleTransferGalleys(CGXTransferTroopsEvent*) override { return Note("handleTransferGalleys"); }
    int handleTransferTransports(CGXTransferTroopsEvent*) override { return Note("handleTransferTransports"); }
    int handleTransferWarships(CGXTransferTroopsEvent*) override { return Note("handleTransferWarships"); }
    int handleTransferCavalry(CGXTransferTroopsEvent*) override { return Note("handleTransferCavalry"); }
    int handleTransferArtillery(CGXTransferTroopsEvent*) override { return Note("handleTransferArtillery"); }
    int handleTransferInfantry(CGXTransferTroopsEvent*) override { return Note("handleTransferInfantry"); }
    int handleCityControlChange(CGXProvEvent*) override { return Note("handleCityControlChange"); }
    int handleCreateCountryEvent(CGXCreateCountryEvent*) override { return Note("handleCreateCountryEvent"); }
    int handleSetSendDate(CGXSetAllowedToSendDateEvent*) override { return Note("handleSetSendDate"); }
    int handleSwitchAllegiance(CGXUnitEvent*) override { return Note("handleSwitchAllegiance"); }
    int handleDestroyFacility(CGXProvEvent*) override { return Note("handleDestroyFacility"); }
    int handleSetDefender(CGXCountryEvent*) override { return Note("handleSetDefender"); }
    int handleWakeLeader(CGXLeaderEvent*) override { return Note("handleWakeLeader"); }
    int handleSleepLeader(CGXLeaderEvent*) override { return Note("handleSleepLeader"); }
    int handleWakeMonarch(CGXMonarchEvent*) override { return Note("handleWakeMonarch"); }
    int handleSleepMonarch(CGXMonarchEvent*) override { return Note("handleSleepMonarch"); }
    int handleChangeTechGroup(CGXIntEvent*) override { return Note("handleChangeTechGroup"); }
    int handleAddCulture(CGXIntEvent*) override { return Note("handleAddCulture"); }
    int handleRemoveCulture(CGXIntEvent*) override { return Note("handleRemoveCulture"); }
    int handleSetLoanSize(CGXIntEvent*) override { return Note("handleSetLoanSize"); }
    int handleSetMonarchADM(CGXIntEvent*) override { return Note("handleSetMonarchADM"); }
    int handleSetMonarchMIL(CGXIntEvent*) override { return Note("handleSetMonarchMIL"); }
    int handleSetMonarchDIP(CGXIntEvent*) override { return Note("handleSetMonarchDIP"); }
    int handleMonarchName(CGXMonarchNameEvent*) override { return Note("handleMonarchName"); }
    int handleInflation(CGXInflationEvent*) override { return Note("handleInflation"); }
    int handleEcoBoom(CGXEconomicBoomEvent*) override { return Note("handleEcoBoom"); }
    int handleSetMaintenance(CGXMaintenanceEvent*) override { return Note("handleSetMaintenance"); }
    int handleChangeTolerance(CGXToleranceEvent*) override { return Note("handleChangeTolerance"); }
    int handleChangeReligion(CGXChangeReligionEvent*) override { return Note("handleChangeReligion"); }
    int handleGiftEvent(CGXGiftEvent*) override { return Note("handleGiftEvent"); }
    int handleAskShareExplorationEvent(CGXCountryEvent*) override { return Note("handleAskShareExplorationEvent"); }
    int handleAcceptShareExplorationEvent(CGXCountryEvent*) override { return Note("handleAcceptShareExplorationEvent"); }
    int handleDeclineShareExplorationEvent(CGXCountryEvent*) override { return Note("handleDeclineShareExplorationEvent"); }
    int handleStealExplorationEvent(CGXCountryEvent*) override { return Note("handleStealExplorationEvent"); }
    int handleDiscoverCountryEvent(CGXCountryEvent*) override { return Note("handleDiscoverCountryEvent"); }
    int handleCancelConstructionEvent(CGXIdentityEvent*) override { return Note("handleCancelConstructionEvent"); }
    int handleDestroyTPost(CGXProvEvent*) override { return Note("handleDestroyTPost"); }
    int handleStartBuildingImprovement(CGXImprovementEvent*) override { return Note("handleStartBuildingImprovement"); }
    int handleFinishBuildingImprovement(CGXImprovementEvent*) override { return Note("handleFinishBuildingImprovement"); }
    int handleLoseImprovement(CGXImprovementEvent*) override { return Note("handleLoseImprovement"); }
    int handleSetOrigDate(CGXDateEvent*) override { return Note("handleSetOrigDate"); }
    int handleAddCore(CGXProvEvent*) override { return Note("handleAddCore"); }
    int handleRemoveCore(CGXProvEvent*) override { return Note("handleRemoveCore"); }
    int handleAcceptLoanMsgEvent(CGXCountryEvent*) override { return Note("handleAcceptLoanMsgEvent"); }
    int handleDeclineLoanMsgEvent(CGXCountryEvent*) override { return Note("handleDeclineLoanMsgEvent"); }
    // The two efficiency handlers share a class and lie next to each other: 351 reaches
    // handleChangeTE and 352 reaches handleChangePE.
    int handleChangePE(CGXEfficiencyEvent*) override { return Note("handleChangePE"); }
    int handleChangeTE(CGXEfficiencyEvent*) override { return Note("handleChangeTE"); }
    int handleTradeRestrictions(CGXGenericEvent*) override { return Note("handleTradeRestrictions"); }
    int handleNewCOT(CGXCOTEvent*) override { return Note("handleNewCOT"); }
    int handleRemoveCOT(CGXCOTEvent*) override { return Note("handleRemoveCOT"); }
    // This handler and the two after it take the base CGXEvent, so they ask nothing of the
    // concrete class. Their table rows, 358 to 360, build a CGXGenericEvent for them.
    int handleCreateBank(CGXEvent*) override { return Note("handleCreateBank"); }
    int handleCreateStock(CGXEvent*) override { return Note("handleCreateStock"); }
    int handleGoldLost(CGXEvent*) override { return Note("handleGoldLost"); }
    int handleCheckEcoData(CGXIntEvent*) override { return Note("handleCheckEcoData"); }
    int handleExecRelation(CGXRelationEvent*) override { return Note("handleExecRelation"); }
    int handleGainManpower(CGXIntEvent*) override { return Note("handleGainManpower"); }
    int handleLandInvestment(CGXIntEvent*) override { return Note("handleLandInvestment"); }
    int handleNavalInvestment(CGXIntEvent*) override { return Note("handleNavalInvestment"); }
    // Names in the order the handlers ran, one entry for each Note. It grows until a test clears
    // it, so a test that counts calls over several events has to empty it before each one.
    std::vector<std::string> calls;
};

// One expectation: sending an event of this type must run exactly the handler with this name. make
// builds the event on the heap from a type and a receiver, and the caller takes ownership of the
// result.
struct Row {
    int type;
    const char* handler;
    std::function<CGXEvent*(int, CGXID)> make;
};

// The handler's name is turned into a string from the row itself, so it must match the text passed
// to Note letter for letter. Class is what the lambda creates. For example, R(22,
// handleTimerMonth, CGXTimerEvent) gives the type 22, the string "handleTimerMonth" and a function
// that returns a new CGXTimerEvent. The name is not checked by the compiler, as it is used only as
// text.
#define R(type, handler, Class) \
    Row { type, #handler, [](int t, CGXID r) -> CGXEvent* { return new Class(t, r); } }

// Every ordinary entry of the dispatch table, with the class its handler takes.
const std::vector<Row>& Rows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for any caller. Rows are in rising order of type, which makes gaps and duplicates easy
    // to see. A new dispatch entry needs a row here, an override that records it, and higher
    // totals in the test that walks the table.
    static const std::vector<Row> rows = {
        R(22, handleTimerMonth, CGXTimerEvent),
        R(23, handleTimerYear, CGXTimerEvent),
        R(24, handleTimerTickLoop, CGXGenericEvent),
        R(53, handleUnitDelete, CGXUnitEvent),
        R(54, handleUnitLosses, CGXUnitLossesEvent),
        R(58, handleRenameObject, CGXRenameObjectEvent),
        R(61, handleFinishedBuildFacility, CGXProvEvent),
        R(70, handleDisbandUnit, CGXUnitEvent),
        R(80, handleGameStarted, CGXGenericEvent),
        R(86, handleExceptionalTaxes, CGXGenericEvent),
        R(87, handleUseColonist, CGXGenericEvent),
        R(88, handleUseDiplomat, CGXGenericEvent),
        R(89, handleUseMerchant, CGXGenericEvent),
        R(90, handleGetColonist, CGXGenericEvent),
        R(91, handleGetMerchant, CGXGenericEvent),
        R(92, handleGetDiplomat, CGXGenericEvent),
        R(95, handleGainMoney, CGXMoneyEvent),
        R(96, handleLoseMoney, CGXMoneyEvent),
        R(101, handleGetLoan, CGXLoanEvent),
        R(102, handleCancelLoan, CGXLoanEvent),
        R(103, handlePayLoan, CGXLoanEvent),
        R(104, handleExtendLoan, CGXLoanEvent),
        R(105, handleAskExtendLoan, CGXLoanEvent),
        R(106, handleOfferLoan, CGXLoanEvent),
        R(107, handleAcceptLoanMsgEvent, CGXCountryEvent),
        R(108, handleDeclineLoanMsgEvent, CGXCountryEvent),
        R(115, handleTransferInfantry, CGXTransferTroopsEvent),
        R(116, handleTransferArtillery, CGXTransferTroopsEvent),
        R(117, handleTransferCavalry, CGXTransferTroopsEvent),
        R(118, handleTransferWarships, CGXTransferTroopsEvent),
        R(119, handleTransferTransports, CGXTransferTroopsEvent),
        R(120, handleTransferGalleys, CGXTransferTroopsEvent),
        R(121, handleTransferAllArmies, CGXTransferTroopsEvent),
        R(122, handleTransferAllLeaders, CGXTransferTroopsEvent),
        R(124, handleTransferOneLeader, CGXTransferLeaderEvent),
        R(125, handleDestroyFacility, CGXProvEvent),
        R(127, handleBuildFacility, CGXBuildFacilityEvent),
        R(128, handleBuildFacilityFailed, CGXBuildEvent),
        R(129, handleIncreaseStability, CGXGenericEvent),
        R(130, handleDecreaseStability, CGXGenericEvent),
        R(132, handleBoostInvestment, CGXBoostEvent),
        R(133, handleGainManpower, CGXIntEvent),
        R(134, handleLandInvestment, CGXIntEvent),
        R(135, handleNavalInvestment, CGXIntEvent),
        R(136, handleCreateArmy, CGXBuildArmyEvent),
        R(137, handleBuildArmy, CGXBuildArmyEvent),
        R(138, handleCreateArmyOnFleet, CGXCreateArmyOnFleetEvent),
        R(139, handleBuildFleet, CGXBuildFleetEvent),
        R(140, handleCreateFleet, CGXBuildFleetEvent),
        R(141, handleProvinceChangeControl, CGXProvEvent),
        R(142, handleProvinceChangeOwner, CGXProvEvent),
        R(143, handleBattleWon, CGXBattleWonEvent),
        R(144, handleBattleLost, CGXBattleLostEvent),
        R(145, handleSiegeWon, CGXBattleWonEvent),
        R(146, handleSiegeLost, CGXBattleLostEvent),
        R(147, handleDiscoverProvince, CGXProvEvent),
        R(148, handleSendStatus, CGXSendStatusEvent),
        R(149, handleExecMissionarySuccess, CGXColonisationEvent),
        R(150, handleExecMissionaryFail, CGXColonisationEvent),
        R(151, handleSendMissionary, CGXColonisationEvent),
        R(152, handleGetMissionary, CGXGenericEvent),
        R(153, handleUseMissionary, CGXGenericEvent),
        R(156, handleLoseTradeLevel, CGXCompetitionEvent),
        R(157, handleSendColonist, CGXColonisationEvent),
        R(158, handleColonisationSuccess, CGXColonisationEvent),
        R(159, handleColonistArrived, CGXColonisationEvent),
        R(160, handleColonisationFailed, CGXColonisationEvent),
        R(161, handleColonisationBounced, CGXColonisationEvent),
        R(162, handleSendTrader, CGXColonisationEvent),
        R(163, handleTraderArrived, CGXColonisationEvent),
        R(164, handleEstablishTradePost, CGXColonisationEvent),
        R(165, handleEstablishTradePostFailed, CGXColonisationEvent),
        R(166, handleEstablishTradePostBounced, CGXColonisationEvent),
        R(167, handleSendMerchant, CGXMerchantEvent),
        R(168, handleReqMerchantSuccess, CGXMerchantEvent),
        R(169, handleExecMerchantSuccess, CGXMerchantEvent),
        R(171, handleStartExpandingFortress, CGXExpandFortressEvent),
        R(172, handleExpandFortress, CGXExpandFortressEvent),
        R(173, handleGiveCB, CGXCasusBelliEvent),
        R(176, handleChangeModifier, CGXChangeModifierEvent),
        R(177, handleCreateLeader, CGXCreateLeaderEvent),
        R(178, handleActivateLeader, CGXActivateLeaderEvent),
        R(181, handleLeaderKilled, CGXLeaderEvent),
        R(183, handleCreateMonarch, CGXCreateMonarchEvent),
        R(184, handleSetMonarchADM, CGXIntEvent),
        R(185, handleSetMonarchMIL, CGXIntEvent),
        R(186, handleSetMonarchDIP, CGXIntEvent),
        R(187, handleSetTechGroup, CGXIntEvent),
        R(189, handleActivateMonarch, CGXMonarchEvent),
        R(191, handleInvestmentChange, CGXInvestmentEvent),
        R(197, handleExecuteEvent, CGXGameEventEvent),
        R(198, handleMissionActivated, CGXMissionEvent),
        R(200, handleRequestNewMissiom, CGXMissionTypeEvent),
        R(201, handleFlagName, CGXFlagNameEvent),
        R(202, handleMissionCompleted, CGXMissionEvent),
        R(203, handleMissionFailed, CGXMissionEvent),
        R(205, handleCreateCountryEvent, CGXCreateCountryEvent),
        R(206, handleInflation, CGXInflationEvent),
        R(212, handleSetSendDate, CGXSetAllowedToSendDateEvent),
        R(213, handleSwitchAllegiance, CGXUnitEvent),
        R(221, handleEcoBoom, CGXEconomicBoomEvent),
        R(223, handleMonarchName, CGXMonarchNameEvent),
        R(226, handleSetMaintenance, CGXMaintenanceEvent),
        R(227, handleCreateAlliance, CGXCreateAllianceEvent),
        R(228, handleAllianceAddOffer, CGXAllianceEvent),
        R(229, handleAllianceSubOffer, CGXAllianceEvent),
        R(231, handleSplitWar, CGXSplitWarEvent),
        R(232, handleWeDeclareWar, CGXWarEvent),
        R(233, handleTheyDeclareWar, CGXWarEvent),
        R(234, handleRequestHonorAlliance, CGXHonorAllianceEvent),
        R(235, handleJoinWar, CGXWarEvent),
        R(236, handleOfferPeace, CGXPeaceOfferEvent),
        R(257, handleOfferAnnexation, CGXAnnexationEvent),
        R(258, handleSetAnnexation, CGXAnnexationEvent),
        R(259, handleDeclineAnnexation, CGXAnnexationEvent),
        R(260, handleDestroyAlliance, CGXAllianceEvent),
        R(261, handleJoinAlliance, CGXAllianceEvent),
        R(262, handleLeaveAlliance, CGXAllianceEvent),
        R(263, handleInviteAlliance, CGXAllianceEvent),
        R(264, handleAskJoinAlliance, CGXAllianceEvent),
        R(265, handleBannedFromAlliance, CGXAllianceEvent),
        R(266, handleDeclineAllianceOffer, CGXAllianceEvent),
        R(267, handleDeclineAllianceJoin, CGXAllianceEvent),
        R(268, handleAcceptPeace, CGXPeaceOfferEvent),
        R(269, handleDeclinePeace, CGXPeaceOfferEvent),
        R(270, handleCreatePeaceOffer, CGXCreatePeaceOfferEvent),
        R(271, handleSetUpWar, CGXWarEvent),
        R(272, handleDisHonorAlliance, CGXHonorAllianceEvent),
        R(273, handleHonorAlliance, CGXHonorAllianceEvent),
        R(275, handleRefuseTrade, CGXTradeEvent),
        R(276, handleUnRefuseTrade, CGXTradeEvent),
        R(278, handleChangeTolerance, CGXToleranceEvent),
        R(280, handleChangePolicy, CGXPolicyEvent),
        R(282, handleChangeReligion, CGXChangeReligionEvent),
        R(285, handleAddCulture, CGXIntEvent),
        R(286, handleRemoveCulture, CGXIntEvent),
        R(287, handleSetLoanSize, CGXIntEvent),
        R(288, handleAskShareExplorationEvent, CGXCountryEvent),
        R(289, handleAcceptShareExplorationEvent, CGXCountryEvent),
        R(290, handleDeclineShareExplorationEvent, CGXCountryEvent),
        R(291, handleStealExplorationEvent, CGXCountryEvent),
        R(292, handleDiscoverCountryEvent, CGXCountryEvent),
        R(293, handleGiftEvent, CGXGiftEvent),
        R(295, handleDestroyTPost, CGXProvEvent),
        R(296, handleCountryBroken, CGXGenericEvent),
        R(298, handleSetDefender, CGXCountryEvent),
        R(312, handleInsult, CGXTwoCountryEvent),
        R(313, handleClaimThrone, CGXTwoCountryEvent),
        R(314, handleOfferTradeAgreement, CGXTwoCountryEvent),
        R(315, handleCancelTradeAgreement, CGXTwoCountryEvent),
        R(316, handleAcceptTradeAgreement, CGXTwoCountryEvent),
        R(317, handleDeclineTradeAgreement, CGXTwoCountryEvent),
        R(318, handleOfferMilitaryAccess, CGXTwoCountryEvent),
        R(319, handleAcceptMilitaryAccess, CGXTwoCountryEvent),
        R(320, handleDeclineMilitaryAccess, CGXTwoCountryEvent),
        R(321, handleCancelMilitaryAccess, CGXTwoCountryEvent),
        R(322, handleRevokeMilitaryAccess, CGXTwoCountryEvent),
        R(323, handleWarning, CGXTwoCountryEvent),
        R(324, handleGuarantee, CGXTwoCountryEvent),
        R(327, handleChangeTag, CGXCountryEvent),
        R(328, handleModifyBadBoy, CGXIntEvent),
        R(329, handleSetOrigDate, CGXDateEvent),
        R(330, handleWakeLeader, CGXLeaderEvent),
        R(331, handleWakeMonarch, CGXMonarchEvent),
        R(332, handleSleepLeader, CGXLeaderEvent),
        R(333, handleSleepMonarch, CGXMonarchEvent),
        R(334, handleCivilWarMessage, CGXGenericEvent),
        R(336, handleNewEmperor, CGXGenericEvent),
        R(338, handleCancelConstructionEvent, CGXIdentityEvent),
        R(346, handleStartBuildingImprovement, CGXImprovementEvent),
        R(347, handleFinishBuildingImprovement, CGXImprovementEvent),
        R(348, handleLoseImprovement, CGXImprovementEvent),
        R(351, handleChangeTE, CGXEfficiencyEvent),
        R(352, handleChangePE, CGXEfficiencyEvent),
        R(353, handleTradeRestrictions, CGXGenericEvent),
        R(354, handleAddCore, CGXProvEvent),
        R(355, handleRemoveCore, CGXProvEvent),
        R(356, handleNewCOT, CGXCOTEvent),
        R(357, handleRemoveCOT, CGXCOTEvent),
        R(358, handleCreateBank, CGXGenericEvent),
        R(359, handleCreateStock, CGXGenericEvent),
        R(360, handleGoldLost, CGXGenericEvent),
        R(363, handleExecRelation, CGXRelationEvent),
        R(369, handleWhitePeace, CGXWhitePeaceEvent),
        R(380, handleCheckEcoData, CGXIntEvent),
        R(382, handleUnitSizeLosses, CGXUnitSizeLossesEvent),
    };
    return rows;
}
#undef R

}  // namespace

namespace {

// A settlement or unit that counts what reaches it and gives a set answer.
struct Counting {
    // How often Update was called. It adds up over events, so tests either reset it or compare it
    // with an earlier value.
    int seen = 0;
    // What Update returns to the country's pass. The tests use 0 for an object that lets the pass
    // go on, 1 for a city that asks to be deleted, and 3 to show that Update does not hand the
    // answer on.
    int answer = 0;
};

// The counter lives outside the object and is held by reference, so a test can still read it after
// the settlement has been removed or deleted. The Counting must therefore outlive the post.
class CountingPost : public CGXTradingPost {
public:
    // The OtherKind tag selects the constructor that adds this object to
    // CGXTradingPost::OtherKinds(). The passes over a country's posts look at that count to decide
    // whether the list can be skipped, so a derived kind built without the tag could miss events.
    // In c(c) the outer name is the member and the inner one the parameter.
    explicit CountingPost(Counting& c) : CGXTradingPost(OtherKind{}), c(c) {}
    int Update(CGXEvent*) override
    {
        // Counts before answering and does not call the base Update, so the event has no effect on
        // the post itself. A counting object shows that it was asked, not what a plain one would
        // do with the event.
        ++c.seen;
        return c.answer;
    }
    Counting& c;
};

// The city's counterpart of CountingPost, under the same rules: built with the tag so that it
// counts as another kind, and bound to a Counting that has to live longer than it does.
class CountingCity : public CGXCity {
public:
    explicit CountingCity(Counting& c) : CGXCity(OtherKind{}), c(c) {}
    int Update(CGXEvent*) override
    {
        ++c.seen;
        return c.answer;
    }
    Counting& c;
};

class CountingUnit : public CGXLandUnit {
public:
    // Units take no OtherKind tag. The land unit is built from a null pointer, which is enough
    // here because Update is overridden and the tests only count calls on it.
    explicit CountingUnit(Counting& c) : CGXLandUnit(nullptr), c(c) {}
    int Update(CGXEvent*) override
    {
        ++c.seen;
        return c.answer;
    }
    Counting& c;
};

// An event with a payload of any size, for the filters' field rewrites.
class RawEvent : public CGXEvent {
public:
    // A record is a 16-byte header followed by the payload, so a payload of 128 gives a size of
    // 144. The size is fixed at construction, and a payload of 0 is allowed and leaves the header
    // alone.
    RawEvent(int type, CGXID receiver, uint32_t payload) : size(16 + payload)
    {
        // The buffer must have its final size before m_pData is pointed at it in the next step,
        // and must not be resized later, as that could move the storage and leave the pointer
        // hanging. Zero filling means that a field the test did not write reads as 0 and not as
        // the old slot number.
        bytes.assign(size, 0);
        m_pData = reinterpret_cast<CGXEventData*>(bytes.data());
        // The type is kept in 16 bits in the header, which is ample for the types used here, the
        // largest being 382.
        m_pData->type = static_cast<uint16_t>(type);
        m_pData->receiver = receiver;
    }
    // The record belongs to the vector, not to the base class. Members are destroyed after this
    // body and before the base destructor, so without the reset the base would be left holding a
    // pointer to freed memory.
    ~RawEvent() override { m_pData = nullptr; }
    // The full length including the 16 header bytes, not the payload alone. A filter that wants
    // the end of the payload has to take the header off.
    uint32_t GetDataSize() override { return size; }
    // Answers from a member that a test can set directly, so the sender needs no place in the
    // header bytes.
    CGXID GetSender() override { return sender; }
    // Offsets here and in the three functions below count from the start of the payload, so offset
    // 0 is byte 16 of the record. memcpy allows any alignment. Nothing checks the range: the
    // caller must keep offset plus width within the payload, so the last place for a 32-bit value
    // in a payload of 8 is offset 4.
    void Put32(uint32_t offset, int32_t v) { std::memcpy(bytes.data() + 16 + offset, &v, 4); }
    void Put16(uint32_t offset, int16_t v) { std::memcpy(bytes.data() + 16 + offset, &v, 2); }
    int32_t Get32(uint32_t offset) const
    {
        int32_t v;
        std::memcpy(&v, bytes.data() + 16 + offset, 4);
        return v;
    }
    // Reads exactly two bytes, so neighbouring 16-bit fields can be checked separately. The value
    // is signed, which the small slot numbers and counts used here do not notice.
    int16_t Get16(uint32_t offset) const
    {
        int16_t v;
        std::memcpy(&v, bytes.data() + 16 + offset, 2);
        return v;
    }
    uint32_t size;
    // An event has no sender unless the test gives it one, so a filter that looks at senders does
    // not match it by accident.
    CGXID sender = NOID;
    alignas(8) std::vector<unsigned char> bytes;
};

// Turns a slot number into a country's identity. The filter tests use both forms: the receiver and
// the filter settings hold the whole identity, while payload fields hold the bare slot number.
// Country(12) as receiver and 12 at some offset therefore mean the same country.
CGXID Country(int slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// Gives each test a fresh recording country in slot 5 and removes it afterwards. The routing, the
// country table and the scheduler are global, so whatever a test leaves in them would be seen by
// the next one.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Routing and lookup are installed before any event is sent, and the country is entered in
        // the table under the slot it was built with. An event addressed to its identity can then
        // find it; a mismatch between the 5 in the constructor and the index 5 would send it
        // elsewhere.
        InstallEventRouting();
        CGXCountry::InstallLookup();
        country = new RecordingCountry(5);
        CGXCountry::_pCountry[5] = country;
    }
    void TearDown() override
    {
        // The slot is set back to null so that the global table does not keep a pointer to the
        // deleted country. Emptying the scheduler keeps events queued by one test from reaching
        // the next test's country in the same slot.
        delete country;
        CGXCountry::_pCountry[5] = nullptr;
        gEventScheduler.Erase();  // the network copies
    }
    // Puts one counting unit, trading post and city into the country.
    void AddSubObjects()
    {
        // The objects are tied to the fixture's three counters, whose answers start at 0. A test
        // that wants other answers sets them on the counter, before or after this call, since the
        // objects read it afresh at each Update.
        country->m_units.Append(new CountingUnit(unit));
        country->m_tradingPosts.Append(new CountingPost(post));
        country->m_cities.Append(new CountingCity(city));
    }
    RecordingCountry* country = nullptr;
    // Members of the fixture and not locals of a test, so they still exist when TearDown deletes
    // the country.
    Counting unit, post, city;
};

TEST_F(Dispatch, EveryTableEntryReachesItsOwnHandler)
{
    // The ordinary entries plus 204, 214, 215, 364, 365 and 379.
    EXPECT_EQ(CGXCountry::HandlerCount(), 192);
    // 186 rows and the six special types make the 192 handlers expected above. If an entry is
    // added to the dispatch table without a row here, the totals no longer fit, so it cannot go
    // untested unnoticed. 214 and 215 are apart because they lead to one handler with different
    // arguments, and 379 has a test of its own.
    EXPECT_EQ(Rows().size(), 186u);
    for (const Row& row : Rows()) {
        // Adds the type to any failure message in this round; without it a failure would not say
        // which row was wrong.
        SCOPED_TRACE(row.type);
        EXPECT_TRUE(CGXCountry::HasHandler(row.type));
        // Needed in each round, because the check below wants exactly one call for this event and
        // the log would otherwise still hold the earlier ones.
        country->calls.clear();
        std::unique_ptr<CGXEvent> e(row.make(row.type, country->GetID()));
        EXPECT_EQ(country->Update(e.get()), 3);
        // ASSERT and not EXPECT, because the next line reads calls[0], which must not happen with
        // an empty log. A failure here ends the whole test, so later rows are not tried.
        ASSERT_EQ(country->calls.size(), 1u);
        EXPECT_EQ(country->calls[0], row.handler);
    }
}

TEST_F(Dispatch, TypesWithoutAnEntryGoToTheSubObjectsAndAnswerZero)
{
    AddSubObjects();
    // Answers of 3 make the final 0 meaningful: if Update passed on what a unit, post or city
    // returned, the result would be 3.
    unit.answer = post.answer = city.answer = 3;
    // Mostly direct neighbours of real entries, to catch a lookup that is off by one: 21 and 25
    // enclose 22 to 24, 79 and 81 enclose 80, 123 lies between 122 and 124, and 381 and 383
    // enclose 382. 0 and 500 lie outside the table's range on either side.
    for (int type : {0, 21, 25, 79, 81, 123, 381, 383, 500}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(CGXCountry::HasHandler(type));
        CGXGenericEvent e(type, country->GetID());
        // The unit's counter runs on through the loop, so each round is measured against its value
        // at the start.
        const int before = unit.seen;
        EXPECT_EQ(country->Update(&e), 0);
        EXPECT_TRUE(country->calls.empty());
        EXPECT_EQ(unit.seen, before + 1);
    }
    // Trading posts and cities are asked however the units answered.
    EXPECT_EQ(post.seen, 9);
    EXPECT_EQ(city.seen, 9);
}

TEST_F(Dispatch, WhatReachesTheUnitsPostsAndCities)
{
    AddSubObjects();
    struct Case {
        // unitSeen is how many times the single unit should be asked. 78, 22, 23 and 80 are held
        // back from units and still go to posts and cities, while 25 and 147 reach all three.
        int type;
        int unitSeen;
    } cases[] = {{78, 0}, {22, 0}, {23, 0}, {80, 0}, {25, 1}, {147, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        unit.seen = post.seen = city.seen = 0;
        CGXGenericEvent e(c.type, country->GetID());
        // Called directly, past the dispatch table. Types such as 22 and 147 have handlers that
        // expect other event classes, so a plain CGXGenericEvent would not fit them through
        // Update; here no handler runs and only the type counts.
        country->UpdateSubObjects(&e);
        EXPECT_EQ(unit.seen, c.unitSeen);
        EXPECT_EQ(post.seen, 1);
        EXPECT_EQ(city.seen, 1);
    }
}

TEST_F(Dispatch, PlainSettlementsPassedByStillTakeTheirOwnEventsAndKindsMadeFromThemSeeAll)
{
    // Plain ones before and after the counting ones: the pass runs from the
    // last to the first, so a plain settlement passed by must not end it.
    auto* first = new CGXCity;
    auto* last = new CGXCity;
    // The order of appending sets the order of the pass. Running from the end, it meets the plain
    // last, then the counting city, then the plain first. The counting city therefore shows that
    // the pass got beyond last, and a change in first shows that it got beyond the counting city.
    country->m_cities.Append(first);
    country->m_cities.Append(new CountingCity(city));
    country->m_cities.Append(last);
    country->m_tradingPosts.Append(new CGXTradingPost);
    country->m_tradingPosts.Append(new CountingPost(post));
    country->m_tradingPosts.Append(new CGXTradingPost);
    int sent = 0;
    // The braces turn each enumerator into an int, so that the list has one element type together
    // with the plain 147. The brace form also refuses a narrowing conversion.
    for (int type : {int{_CGXEVT_REFRESHWINDOWS_}, int{_CGXEVT_TIMER_TICK_LOOP_}, int{_CGXEVT_TIMER_DATE_},
                     int{_CGXEVT_TICK_ANIMATIONS_}, int{_CGXEVT_TIMER_MONTH_}, 147}) {
        SCOPED_TRACE(type);
        CGXGenericEvent e(type, country->GetID());
        EXPECT_EQ(country->UpdateSubObjects(&e), 0);
        // Counts the events sent so far. City and post must each have seen as many, so an event
        // that skipped one of them is noticed in the round where it happened.
        ++sent;
        EXPECT_EQ(city.seen, sent);
        EXPECT_EQ(post.seen, sent);
    }
    // The city's own event reaches every plain city on the way.
    CGXCityEvent e(222, country->GetID());
    e.GetData()->population = 12345.0f;
    e.GetData()->fortressLevel = 2.0f;
    EXPECT_EQ(country->UpdateSubObjects(&e), 0);
    EXPECT_EQ(city.seen, sent + 1);
    EXPECT_EQ(first->GetPopulation(), 12345.0f);
    EXPECT_EQ(last->GetPopulation(), 12345.0f);
    EXPECT_EQ(last->fortress.level, 2.0f);
}

TEST_F(Dispatch, SettlementsOfOtherKindsAreCountedWhileTheyLive)
{
    // The passes skip the lists on this count alone: it must follow every
    // making and every end of a kind made from a city or post, and nothing
    // else.
    const int cities = CGXCity::OtherKinds(), posts = CGXTradingPost::OtherKinds();
    auto* plainCity = new CGXCity;
    auto* plainPost = new CGXTradingPost;
    EXPECT_EQ(CGXCity::OtherKinds(), cities);
    EXPECT_EQ(CGXTradingPost::OtherKinds(), posts);
    // One counter for both cities and the post, so seen is the sum over all of them. An event that
    // reaches b and p adds 2.
    Counting c;
    auto* a = new CountingCity(c);
    auto* b = new CountingCity(c);
    auto* p = new CountingPost(c);
    EXPECT_EQ(CGXCity::OtherKinds(), cities + 2);
    EXPECT_EQ(CGXTradingPost::OtherKinds(), posts + 1);
    // Each end takes off exactly one: with a and b the count is two above the start, and after a
    // is gone it is one above. Deleting the plain city and post next must leave it there, since
    // they were never added.
    delete a;
    EXPECT_EQ(CGXCity::OtherKinds(), cities + 1);
    delete plainCity;
    delete plainPost;
    EXPECT_EQ(CGXCity::OtherKinds(), cities + 1);
    EXPECT_EQ(CGXTradingPost::OtherKinds(), posts + 1);

    // One city of another kind in a country's list is asked even about a
    // window refresh; once it is gone the plain ones still take their own.
    country->m_cities.Append(new CGXCity);
    country->m_cities.Append(b);
    country->m_tradingPosts.Append(p);
    CGXGenericEvent refresh(_CGXEVT_REFRESHWINDOWS_, country->GetID());
    EXPECT_EQ(country->UpdateSubObjects(&refresh), 0);
    // b and p are asked once each, which makes 2. Update then sends the same refresh down once
    // more, which makes 4.
    EXPECT_EQ(c.seen, 2);
    EXPECT_EQ(country->Update(&refresh), 0);
    EXPECT_EQ(c.seen, 4);
    // Taken out of the lists before being deleted, so that the country is not left with pointers
    // to dead objects when it passes over its lists again. Remove leaves the object alive, and so
    // the deletes that follow are the test's to do.
    country->m_cities.Remove(b);
    country->m_tradingPosts.Remove(p);
    delete b;
    delete p;
    EXPECT_EQ(CGXCity::OtherKinds(), cities);
    EXPECT_EQ(CGXTradingPost::OtherKinds(), posts);
    EXPECT_EQ(country->UpdateSubObjects(&refresh), 0);
    EXPECT_EQ(country->Update(&refresh), 0);
    // Still 4, as neither of the two objects is in a list any more. Both counts are back at their
    // starting values, so a pass may now skip the lists, yet the plain city still has to take its
    // own event below.
    EXPECT_EQ(c.seen, 4);
    CGXCityEvent own(222, country->GetID());
    own.GetData()->population = 4321.0f;
    EXPECT_EQ(country->UpdateSubObjects(&own), 0);
    EXPECT_EQ(country->m_cities.Last().Value()->GetPopulation(), 4321.0f);
}

TEST_F(Dispatch, ACityThatAsksToGoIsRemovedAndItsAnswerEndsThePass)
{
    AddSubObjects();
    Counting second;
    second.answer = 1;  // delete me
    // Appended after the fixture's city and so asked first. Its answer of 1 removes it from the
    // list, makes UpdateSubObjects return 3 and stops the pass, which leaves one city in the list
    // with seen still at 0.
    country->m_cities.Append(new CountingCity(second));
    CGXGenericEvent e(25, country->GetID());
    EXPECT_EQ(country->UpdateSubObjects(&e), 3);
    EXPECT_EQ(country->m_cities.GetSize(), 1);
    EXPECT_EQ(city.seen, 0);  // the pass runs from the last city and ends there
}

TEST_F(Dispatch, TheYearAndTheGameStartReachDiplomacyPostsAndCitiesButNoUnits)
{
    AddSubObjects();
    for (int type : {23, 80}) {
        SCOPED_TRACE(type);
        unit.seen = post.seen = city.seen = 0;
        // The two branches create different classes, so one is cast to CGXEvent* to give the
        // conditional expression a common type. Type 23 must really be a CGXTimerEvent, because
        // the static_cast below relies on it and checks nothing at run time.
        std::unique_ptr<CGXEvent> e(type == 23 ? static_cast<CGXEvent*>(new CGXTimerEvent(type, country->GetID()))
                                               : new CGXGenericEvent(type, country->GetID()));
        // The base handlers, not the recording ones.
        if (type == 23)
            country->CGXCountry::handleTimerYear(static_cast<CGXTimerEvent*>(e.get()));
        else
            country->CGXCountry::handleGameStarted(static_cast<CGXGenericEvent*>(e.get()));
        // The base handlers pass the event on to the sub-objects themselves, so each post and city
        // is asked once, while the unit stays at 0 for both types.
        EXPECT_EQ(unit.seen, 0);
        EXPECT_EQ(post.seen, 1);
        EXPECT_EQ(city.seen, 1);
    }
}

TEST_F(Dispatch, GodModeOnAndOffEndsOff)
{
    CGXGenericEvent on(214, country->GetID()), off(215, country->GetID());
    // 0 and not the recorder's usual 3, since handleGodMode returns what the base handler answers.
    // The flag is read after each event, which shows that both directions work and not just the
    // final state.
    EXPECT_EQ(country->Update(&on), 0);
    EXPECT_EQ(country->m_bGodMode, 1);
    EXPECT_EQ(country->Update(&off), 0);
    EXPECT_EQ(country->m_bGodMode, 0);
    // Compares the whole log, so an extra call, a missing one or a swapped order all fail.
    EXPECT_EQ(country->calls, (std::vector<std::string>{"handleGodMode(on)", "handleGodMode(off)"}));
}

TEST_F(Dispatch, SetGodModeGoesThroughTheEventToThisCountry)
{
    // No event is built here: SetGodMode sends it. It finds this country through its slot in the
    // global table, and the flag changes because the recording override goes on to the base
    // handler.
    country->SetGodMode(true);
    EXPECT_EQ(country->m_bGodMode, 1);
    country->SetGodMode(false);
    EXPECT_EQ(country->m_bGodMode, 0);
}

TEST_F(Dispatch, BaseVictoryPointsBookOnlyTheSevenSources)
{
    CSettings settings;
    settings.InitSettings();
    // Set after InitSettings, so the value cannot be overwritten by the defaults. gpSettings then
    // points at this local object, and it has to be cleared before the function returns.
    settings.SetWord(CSettings::kWordBaseVp, 1);
    gpSettings = &settings;
    struct Case {
        // The accepted sources run from 0 to 6. The cases take both ends, the values just outside
        // them, -1 and 7, and one far away.
        int source;
        float booked;
    } cases[] = {{0, 2.5f}, {6, 2.5f}, {-1, 0.0f}, {7, 0.0f}, {1000, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CGXVpEvent e(379, country->GetID());
        e.GetData()->points = 2.5f;
        e.GetData()->source = c.source;
        // Points add up on the country from case to case, from 2.5 after the first to 5 after the
        // second, so each case is measured by the difference it makes.
        const float before = country->m_fVP;
        // This 3 comes from the real handler, as the recording class does not override the one for
        // type 379. A source out of range gives the same answer and merely books nothing, so the
        // return value alone cannot tell the two apart.
        EXPECT_EQ(country->Update(&e), 3);
        EXPECT_FLOAT_EQ(country->m_fVP - before, c.booked);
    }
    gpSettings = nullptr;
}

TEST(MultipleEvents, SendsAtMostTenAndNothingForNoCount)
{
    InstallEventRouting();
    CGXCountry::InstallLookup();
    // This test stands outside the fixture, so it does the same setup and cleanup itself, with
    // slot 6.
    auto* c = new RecordingCountry(6);
    CGXCountry::_pCountry[6] = c;
    struct Case {
        // 25 is cut to 10, 10 is the largest count sent in full, and 0 and -3 send nothing. The
        // negative case matters because a count treated as unsigned would become huge and end up
        // at 10.
        int count;
        size_t sent;
    } cases[] = {{25, 10}, {10, 10}, {3, 3}, {1, 1}, {0, 0}, {-3, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        c->calls.clear();
        // Type 90 leads to handleGetColonist, which records one name for each event, so the size
        // of the log is the number delivered.
        MultipleEvents(k.count, c->GetID(), static_cast<CGXEvtType>(90));
        EXPECT_EQ(c->calls.size(), k.sent);
    }
    delete c;
    CGXCountry::_pCountry[6] = nullptr;
    gEventScheduler.Erase();
}

// ----------------------------------------------------------------- filters

TEST(Filters, AnnexationDropsEventsToAndFromTheCountry)
{
    // The filter takes only the event, so the country it looks for is set beforehand and kept
    // globally. Each filter test sets its own target first and does not depend on the order the
    // tests run in.
    SetReDirectEventsCountry(Country(7));
    RawEvent to(87, Country(7), 4), from(87, Country(8), 4), other(87, Country(8), 4);
    // from and other have the same type and receiver and differ only in their sender, so the
    // sender alone must be what drops the first of them. Dropping means that the receiver becomes
    // NOID; the event object itself remains.
    from.sender = Country(7);
    ReDirectEvents(&to);
    ReDirectEvents(&from);
    ReDirectEvents(&other);
    EXPECT_EQ(to.GetReceiver(), NOID);
    EXPECT_EQ(from.GetReceiver(), NOID);
    EXPECT_EQ(other.GetReceiver(), Country(8));
}

TEST(Filters, ASlotChangeRewritesTheReceiverAndTheCountryFieldsOfEachFamily)
{
    // Three different values, none of them 0, so that a rewritten field, an untouched one and one
    // never written cannot be confused in a zeroed record.
    constexpr int kOld = 12, kNew = 40, kOther = 9;
    struct Case {
        int type;
        // Payload offsets of the 32-bit fields that must change from the old slot to the new one.
        // An empty list, as for 58 and 369, means that only the receiver is rewritten.
        std::vector<uint32_t> rewritten;
        // Guards against a filter that replaces every matching number it finds. For type 228,
        // offsets 0 and 12 change from 12 to 40, while the same 12 at offset 4 is not a country
        // field and has to stay.
        uint32_t untouched;  // a field outside the row that holds the old slot
    } cases[] = {
        {82, {0}, 4},          {290, {0}, 4},        {205, {0, 4}, 8},    {310, {0, 4}, 8},
        {228, {0, 12}, 4},     {244, {0, 12}, 4},    {101, {4, 12, 28}, 0}, {279, {8}, 0},
        {170, {12}, 0},        {156, {12, 16}, 0},   {230, {8, 12}, 0},   {231, {56, 60}, 0},
        {232, {24, 28}, 0},    {271, {24, 28}, 20},  {234, {0, 28, 32}, 4}, {293, {4}, 0},
        {346, {16}, 0},        {58, {}, 0},          {369, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // 128 bytes of payload hold the highest field in the table, offset 60, and the foreign
        // slot at 64 with room to spare.
        RawEvent e(c.type, Country(kOld), 128);
        for (uint32_t o : c.rewritten)
            e.Put32(o, kOld);
        e.Put32(c.untouched, kOld);
        // Another country's slot, which must come through unchanged, as the filter may replace
        // only the old slot.
        e.Put32(64, kOther);
        SetReDirectEvents2Countries(Country(kOld), Country(kNew));
        ReDirectEvents2(&e);
        EXPECT_EQ(e.GetReceiver(), Country(kNew));
        for (uint32_t o : c.rewritten)
            EXPECT_EQ(e.Get32(o), kNew) << "offset " << o;
        // A row that named one offset in both columns would ask for 40 and 12 in the same field,
        // so the untouched check is made only when the offset is not among the rewritten ones.
        bool untouchedIsListed = false;
        for (uint32_t o : c.rewritten)
            untouchedIsListed |= o == c.untouched;
        if (!untouchedIsListed)
            EXPECT_EQ(e.Get32(c.untouched), kOld);
        EXPECT_EQ(e.Get32(64), kOther);
    }
}

TEST(Filters, ASlotChangeRewritesCountedEntriesAndSixteenBitRelations)
{
    constexpr int kOld = 12, kNew = 40;
    // One setting serves the three events below. They are addressed to country 3, so their
    // receivers do not match the old slot and only the payload is at stake.
    SetReDirectEvents2Countries(Country(kOld), Country(kNew));
    // A peace offer: three fixed fields and two of three listed entries.
    RawEvent peace(250, Country(3), 128);
    peace.Put32(20, kOld);
    // The count is a 16-bit field at 72 and the entries follow from 80, 8 bytes apart. With a
    // count of 2, those at 80 and 88 are rewritten, while the third at 96 holds the same number
    // and must stay.
    peace.Put16(72, 2);
    peace.Put32(80, kOld);
    peace.Put32(88, kOld);
    peace.Put32(96, kOld);  // beyond the count
    ReDirectEvents2(&peace);
    EXPECT_EQ(peace.Get32(20), kNew);
    EXPECT_EQ(peace.Get32(80), kNew);
    EXPECT_EQ(peace.Get32(88), kNew);
    EXPECT_EQ(peace.Get32(96), kOld);
    EXPECT_EQ(peace.GetReceiver(), Country(3));
    // A battle won: the count at 8 names the entries from 12.
    RawEvent battle(143, Country(3), 32);
    // Here the entries are 4 bytes apart, so a count of 1 covers offset 12 alone and leaves offset
    // 16 as it was.
    battle.Put16(8, 1);
    battle.Put32(12, kOld);
    battle.Put32(16, kOld);
    ReDirectEvents2(&battle);
    EXPECT_EQ(battle.Get32(12), kNew);
    EXPECT_EQ(battle.Get32(16), kOld);
    // Relations keep their countries in 16-bit fields.
    RawEvent relation(363, Country(3), 16);
    // The two fields are adjacent 2-byte values at 10 and 12. A 32-bit comparison at 10 would see
    // both together and match neither, so the filter has to read and write them at their own
    // width.
    relation.Put16(10, kOld);
    relation.Put16(12, kOld);
    ReDirectEvents2(&relation);
    EXPECT_EQ(relation.Get16(10), kNew);
    EXPECT_EQ(relation.Get16(12), kNew);
}

TEST(Filters, ACountBeyondTheRecordNeverReadsPastIt)
{
    SetReDirectEvents2Countries(Country(12), Country(40));
    // The payload ends at 76, before offset 80 where the peace offer in the previous test has its
    // first entry. The count still claims 30000 entries, so the filter must stop at the size of
    // the record and not trust the number.
    RawEvent peace(270, Country(3), 76);
    peace.Put16(72, 30000);
    ReDirectEvents2(&peace);  // ASan would see a read past the record
    // No payload at all, although type 232 normally has country fields at 24 and 28. Those must be
    // left alone, yet the receiver lies in the header and is still changed to the new country.
    RawEvent tiny(232, Country(12), 0);
    ReDirectEvents2(&tiny);
    EXPECT_EQ(tiny.GetReceiver(), Country(40));
}

TEST(Filters, CancellingMatchesReceiverTypeAndFirstWordOfTheConstructionKinds)
{
    struct Case {
        int type;
        // The type that the filter is told to cancel, separate from the event's own type so that a
        // case can make them differ.
        int setType;
        int32_t first;
        // True needs the receiver, the type and the first payload word to agree, and the type to
        // be one of the seven construction kinds. Type 58 agrees in everything and is still kept
        // because of its kind; 78 against 77 fails on the word, and 61 against 157 on the type.
        bool cancelled;
    } cases[] = {
        {61, 61, 77, true},  {149, 149, 77, true}, {150, 150, 77, true}, {157, 157, 77, true},
        {162, 162, 77, true}, {172, 172, 77, true}, {347, 347, 77, true}, {58, 58, 77, false},
        {61, 61, 78, false}, {61, 157, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RawEvent e(c.type, Country(5), 8);
        e.Put32(0, c.first);
        SetCancelEventsTarget(Country(5), c.setType, 77);
        CancelEvents(&e);
        // A cancelled event is one whose receiver has become NOID. Comparing two booleans checks
        // both directions, so an event cancelled wrongly fails just like one that was missed.
        EXPECT_EQ(e.GetReceiver() == NOID, c.cancelled);
    }
    // The loop always uses country 5, so the receiver is tested here: type and first word match
    // the target, but the event belongs to country 6 and has to keep its receiver.
    RawEvent elsewhere(61, Country(6), 8);
    elsewhere.Put32(0, 77);
    SetCancelEventsTarget(Country(5), 61, 77);
    CancelEvents(&elsewhere);
    EXPECT_EQ(elsewhere.GetReceiver(), Country(6));
}

}  // namespace
