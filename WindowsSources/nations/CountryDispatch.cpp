// The country's event dispatch: one table from event type to handler, the
// hand-on to the sub-objects, the filters that rewrite or cancel waiting
// events, and the small country-level events sent without a server.
#include <cassert>
#include <cstring>
#include <typeinfo>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "Elements/Logging.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "world/GameMap.h"
#include "sprites/GameMapBase.h"
#include "world/City.h"
#include "world/TradingPost.h"

HX_FILE_LOGGER(dispatchLog);

namespace {

using Handler = int (*)(CGXCountry&, CGXEvent*);

// One row of the table below. The handler is a plain function pointer, which the captureless
// lambdas of H convert to, so the whole array can be constexpr.
struct Entry {
    int type;
    Handler handler;
};

// Wraps a member function in a lambda with the common Handler signature and passes its result
// through. The static_cast is not checked at run time: Class has to be the class that events of
// this type are really made of, or the handler would read the wrong fields.
#define H(type, handler, Class) {type, [](CGXCountry& c, CGXEvent* e) { return c.handler(static_cast<Class*>(e)); }}

// Entries in type order. The special ones (204, 214, 215, 364, 365, 379)
// follow the table.
constexpr Entry kEntries[] = {
    H(22, handleTimerMonth, CGXTimerEvent),
    H(23, handleTimerYear, CGXTimerEvent),
    H(24, handleTimerTickLoop, CGXGenericEvent),
    H(53, handleUnitDelete, CGXUnitEvent),
    H(54, handleUnitLosses, CGXUnitLossesEvent),
    H(58, handleRenameObject, CGXRenameObjectEvent),
    H(61, handleFinishedBuildFacility, CGXProvEvent),
    H(70, handleDisbandUnit, CGXUnitEvent),
    H(80, handleGameStarted, CGXGenericEvent),
    H(86, handleExceptionalTaxes, CGXGenericEvent),
    H(87, handleUseColonist, CGXGenericEvent),
    H(88, handleUseDiplomat, CGXGenericEvent),
    H(89, handleUseMerchant, CGXGenericEvent),
    H(90, handleGetColonist, CGXGenericEvent),
    H(91, handleGetMerchant, CGXGenericEvent),
    H(92, handleGetDiplomat, CGXGenericEvent),
    H(95, handleGainMoney, CGXMoneyEvent),
    H(96, handleLoseMoney, CGXMoneyEvent),
    H(101, handleGetLoan, CGXLoanEvent),
    H(102, handleCancelLoan, CGXLoanEvent),
    H(103, handlePayLoan, CGXLoanEvent),
    H(104, handleExtendLoan, CGXLoanEvent),
    H(105, handleAskExtendLoan, CGXLoanEvent),
    H(106, handleOfferLoan, CGXLoanEvent),
    H(107, handleAcceptLoanMsgEvent, CGXCountryEvent),
    H(108, handleDeclineLoanMsgEvent, CGXCountryEvent),
    H(115, handleTransferInfantry, CGXTransferTroopsEvent),
    H(116, handleTransferArtillery, CGXTransferTroopsEvent),
    H(117, handleTransferCavalry, CGXTransferTroopsEvent),
    H(118, handleTransferWarships, CGXTransferTroopsEvent),
    H(119, handleTransferTransports, CGXTransferTroopsEvent),
    H(120, handleTransferGalleys, CGXTransferTroopsEvent),
    H(121, handleTransferAllArmies, CGXTransferTroopsEvent),
    H(122, handleTransferAllLeaders, CGXTransferTroopsEvent),
    H(124, handleTransferOneLeader, CGXTransferLeaderEvent),
    H(125, handleDestroyFacility, CGXProvEvent),
    H(127, handleBuildFacility, CGXBuildFacilityEvent),
    H(128, handleBuildFacilityFailed, CGXBuildEvent),
    H(129, handleIncreaseStability, CGXGenericEvent),
    H(130, handleDecreaseStability, CGXGenericEvent),
    H(132, handleBoostInvestment, CGXBoostEvent),
    H(133, handleGainManpower, CGXIntEvent),
    H(134, handleLandInvestment, CGXIntEvent),
    H(135, handleNavalInvestment, CGXIntEvent),
    H(136, handleCreateArmy, CGXBuildArmyEvent),
    H(137, handleBuildArmy, CGXBuildArmyEvent),
    H(138, handleCreateArmyOnFleet, CGXCreateArmyOnFleetEvent),
    H(139, handleBuildFleet, CGXBuildFleetEvent),
    H(140, handleCreateFleet, CGXBuildFleetEvent),
    H(141, handleProvinceChangeControl, CGXProvEvent),
    H(142, handleProvinceChangeOwner, CGXProvEvent),
    H(143, handleBattleWon, CGXBattleWonEvent),
    H(144, handleBattleLost, CGXBattleLostEvent),
    H(145, handleSiegeWon, CGXBattleWonEvent),
    H(146, handleSiegeLost, CGXBattleLostEvent),
    H(147, handleDiscoverProvince, CGXProvEvent),
    H(148, handleSendStatus, CGXSendStatusEvent),
    H(149, handleExecMissionarySuccess, CGXColonisationEvent),
    H(150, handleExecMissionaryFail, CGXColonisationEvent),
    H(151, handleSendMissionary, CGXColonisationEvent),
    H(152, handleGetMissionary, CGXGenericEvent),
    H(153, handleUseMissionary, CGXGenericEvent),
    H(156, handleLoseTradeLevel, CGXCompetitionEvent),
    H(157, handleSendColonist, CGXColonisationEvent),
    H(158, handleColonisationSuccess, CGXColonisationEvent),
    H(159, handleColonistArrived, CGXColonisationEvent),
    H(160, handleColonisationFailed, CGXColonisationEvent),
    H(161, handleColonisationBounced, CGXColonisationEvent),
    H(162, handleSendTrader, CGXColonisationEvent),
    H(163, handleTraderArrived, CGXColonisationEvent),
    H(164, handleEstablishTradePost, CGXColonisationEvent),
    H(165, handleEstablishTradePostFailed, CGXColonisationEvent),
    H(166, handleEstablishTradePostBounced, CGXColonisationEvent),
    H(167, handleSendMerchant, CGXMerchantEvent),
    H(168, handleReqMerchantSuccess, CGXMerchantEvent),
    H(169, handleExecMerchantSuccess, CGXMerchantEvent),
    H(171, handleStartExpandingFortress, CGXExpandFortressEvent),
    H(172, handleExpandFortress, CGXExpandFortressEvent),
    H(173, handleGiveCB, CGXCasusBelliEvent),
    H(176, handleChangeModifier, CGXChangeModifierEvent),
    H(177, handleCreateLeader, CGXCreateLeaderEvent),
    H(178, handleActivateLeader, CGXActivateLeaderEvent),
    H(181, handleLeaderKilled, CGXLeaderEvent),
    H(183, handleCreateMonarch, CGXCreateMonarchEvent),
    H(184, handleSetMonarchADM, CGXIntEvent),
    H(185, handleSetMonarchMIL, CGXIntEvent),
    H(186, handleSetMonarchDIP, CGXIntEvent),
    H(187, handleSetTechGroup, CGXIntEvent),
    H(189, handleActivateMonarch, CGXMonarchEvent),
    H(191, handleInvestmentChange, CGXInvestmentEvent),
    H(197, handleExecuteEvent, CGXGameEventEvent),
    H(198, handleMissionActivated, CGXMissionEvent),
    H(200, handleRequestNewMissiom, CGXMissionTypeEvent),
    H(201, handleFlagName, CGXFlagNameEvent),
    H(202, handleMissionCompleted, CGXMissionEvent),
    H(203, handleMissionFailed, CGXMissionEvent),
    H(205, handleCreateCountryEvent, CGXCreateCountryEvent),
    H(206, handleInflation, CGXInflationEvent),
    H(212, handleSetSendDate, CGXSetAllowedToSendDateEvent),
    H(213, handleSwitchAllegiance, CGXUnitEvent),
    H(221, handleEcoBoom, CGXEconomicBoomEvent),
    H(223, handleMonarchName, CGXMonarchNameEvent),
    H(226, handleSetMaintenance, CGXMaintenanceEvent),
    H(227, handleCreateAlliance, CGXCreateAllianceEvent),
    H(228, handleAllianceAddOffer, CGXAllianceEvent),
    H(229, handleAllianceSubOffer, CGXAllianceEvent),
    H(231, handleSplitWar, CGXSplitWarEvent),
    H(232, handleWeDeclareWar, CGXWarEvent),
    H(233, handleTheyDeclareWar, CGXWarEvent),
    H(234, handleRequestHonorAlliance, CGXHonorAllianceEvent),
    H(235, handleJoinWar, CGXWarEvent),
    H(236, handleOfferPeace, CGXPeaceOfferEvent),
    H(257, handleOfferAnnexation, CGXAnnexationEvent),
    H(258, handleSetAnnexation, CGXAnnexationEvent),
    H(259, handleDeclineAnnexation, CGXAnnexationEvent),
    H(260, handleDestroyAlliance, CGXAllianceEvent),
    H(261, handleJoinAlliance, CGXAllianceEvent),
    H(262, handleLeaveAlliance, CGXAllianceEvent),
    H(263, handleInviteAlliance, CGXAllianceEvent),
    H(264, handleAskJoinAlliance, CGXAllianceEvent),
    H(265, handleBannedFromAlliance, CGXAllianceEvent),
    H(266, handleDeclineAllianceOffer, CGXAllianceEvent),
    H(267, handleDeclineAllianceJoin, CGXAllianceEvent),
    H(268, handleAcceptPeace, CGXPeaceOfferEvent),
    H(269, handleDeclinePeace, CGXPeaceOfferEvent),
    H(270, handleCreatePeaceOffer, CGXCreatePeaceOfferEvent),
    H(271, handleSetUpWar, CGXWarEvent),
    H(272, handleDisHonorAlliance, CGXHonorAllianceEvent),
    H(273, handleHonorAlliance, CGXHonorAllianceEvent),
    H(275, handleRefuseTrade, CGXTradeEvent),
    H(276, handleUnRefuseTrade, CGXTradeEvent),
    H(278, handleChangeTolerance, CGXToleranceEvent),
    H(280, handleChangePolicy, CGXPolicyEvent),
    H(282, handleChangeReligion, CGXChangeReligionEvent),
    H(285, handleAddCulture, CGXIntEvent),
    H(286, handleRemoveCulture, CGXIntEvent),
    H(287, handleSetLoanSize, CGXIntEvent),
    H(288, handleAskShareExplorationEvent, CGXCountryEvent),
    H(289, handleAcceptShareExplorationEvent, CGXCountryEvent),
    H(290, handleDeclineShareExplorationEvent, CGXCountryEvent),
    H(291, handleStealExplorationEvent, CGXCountryEvent),
    H(292, handleDiscoverCountryEvent, CGXCountryEvent),
    H(293, handleGiftEvent, CGXGiftEvent),
    H(295, handleDestroyTPost, CGXProvEvent),
    H(296, handleCountryBroken, CGXGenericEvent),
    H(298, handleSetDefender, CGXCountryEvent),
    H(312, handleInsult, CGXTwoCountryEvent),
    H(313, handleClaimThrone, CGXTwoCountryEvent),
    H(314, handleOfferTradeAgreement, CGXTwoCountryEvent),
    H(315, handleCancelTradeAgreement, CGXTwoCountryEvent),
    H(316, handleAcceptTradeAgreement, CGXTwoCountryEvent),
    H(317, handleDeclineTradeAgreement, CGXTwoCountryEvent),
    H(318, handleOfferMilitaryAccess, CGXTwoCountryEvent),
    H(319, handleAcceptMilitaryAccess, CGXTwoCountryEvent),
    H(320, handleDeclineMilitaryAccess, CGXTwoCountryEvent),
    H(321, handleCancelMilitaryAccess, CGXTwoCountryEvent),
    H(322, handleRevokeMilitaryAccess, CGXTwoCountryEvent),
    H(323, handleWarning, CGXTwoCountryEvent),
    H(324, handleGuarantee, CGXTwoCountryEvent),
    H(327, handleChangeTag, CGXCountryEvent),
    H(328, handleModifyBadBoy, CGXIntEvent),
    H(329, handleSetOrigDate, CGXDateEvent),
    H(330, handleWakeLeader, CGXLeaderEvent),
    H(331, handleWakeMonarch, CGXMonarchEvent),
    H(332, handleSleepLeader, CGXLeaderEvent),
    H(333, handleSleepMonarch, CGXMonarchEvent),
    H(334, handleCivilWarMessage, CGXGenericEvent),
    H(336, handleNewEmperor, CGXGenericEvent),
    H(338, handleCancelConstructionEvent, CGXIdentityEvent),
    H(346, handleStartBuildingImprovement, CGXImprovementEvent),
    H(347, handleFinishBuildingImprovement, CGXImprovementEvent),
    H(348, handleLoseImprovement, CGXImprovementEvent),
    H(351, handleChangeTE, CGXEfficiencyEvent),
    H(352, handleChangePE, CGXEfficiencyEvent),
    H(353, handleTradeRestrictions, CGXGenericEvent),
    H(354, handleAddCore, CGXProvEvent),
    H(355, handleRemoveCore, CGXProvEvent),
    H(356, handleNewCOT, CGXCOTEvent),
    H(357, handleRemoveCOT, CGXCOTEvent),
    H(358, handleCreateBank, CGXEvent),
    H(359, handleCreateStock, CGXEvent),
    H(360, handleGoldLost, CGXEvent),
    H(363, handleExecRelation, CGXRelationEvent),
    H(369, handleWhitePeace, CGXWhitePeaceEvent),
    H(380, handleCheckEcoData, CGXIntEvent),
    H(382, handleUnitSizeLosses, CGXUnitSizeLossesEvent),
};
#undef H

// The adapters from here on are written by hand and entered by Table's constructor. This one only
// adds the cast; the others turn an event type into an argument, pass the event to a sub-object or
// check its data first.
int NewMission(CGXCountry& c, CGXEvent* e) { return c.handleNewMission(static_cast<CGXDynMissionEvent*>(e)); }
int GodModeOn(CGXCountry& c, CGXEvent*)
{
    c.handleGodMode(true);
    return 0;
}
int GodModeOff(CGXCountry& c, CGXEvent*)
{
    c.handleGodMode(false);
    return 0;
}
// Entered for both 364 and 365. The minister gets the event itself, so the type is still there to
// tell the two apart.
int Minister(CGXCountry& c, CGXEvent* e) { return c.m_minister.Update(e); }
constexpr int kVpSources = 7;  // economy, peace, battles, diplomacy, establishment, discovery, missions

// Books points under a source from 0 to 6. A source of -1 or 7 is logged and dropped before it
// reaches m_baseVP. Both outcomes return 3, so the caller sees no difference between booked and
// dropped points.
int BaseVictoryPoints(CGXCountry& c, CGXEvent* e)
{
    const CGXVpData* vp = static_cast<CGXVpEvent*>(e)->GetData();
    // Only the seven sources exist; anything else came from a broken peer.
    if (vp->source < 0 || vp->source >= kVpSources) {
        dispatchLog.error("Country %d: base victory points of source %d dropped", c.GetCountryID(), vp->source);
        return 3;
    }
    c.m_baseVP.Add(vp->source, vp->points);
    return 3;
}

// These bounds size the handler array and must enclose every registered type, because Set does not
// check its index. A handler for type 390 would need kLastType raised first.
constexpr int kFirstType = 22, kLastType = 382;

// A dense array with one slot per type, so finding a handler is a single index step: 382 - 22 + 1
// makes 361 slots, with type 22 in slot 0 and type 382 in slot 360. The empty initialiser leaves
// the slot of a type without a handler null.
struct Table {
    Handler at[kLastType - kFirstType + 1] = {};
    int count = 0;
    Table()
    {
        for (const Entry& e : kEntries)
            Set(e.type, e.handler);
        Set(204, NewMission);
        Set(214, GodModeOn);
        Set(215, GodModeOff);
        Set(364, Minister);
        Set(365, Minister);
        Set(379, BaseVictoryPoints);
    }
    // A type entered twice keeps the later handler and is counted once, so count is the number of
    // distinct types handled, not the number of calls.
    void Set(int type, Handler h)
    {
        if (!at[type - kFirstType])
            ++count;
        at[type - kFirstType] = h;
    }
    // The range test comes before the index, so any int may be asked for. Null means no handler,
    // both outside the range, such as 21 or 383, and in a gap inside it, such as 25.
    Handler Find(int type) const
    {
        return type >= kFirstType && type <= kLastType ? at[type - kFirstType] : nullptr;
    }
};

const Table& DispatchTable()
{
    // Built on the first call and shared by all countries from then on. Being local to the
    // function, it does not depend on the order in which globals of different source files are
    // initialised.
    static const Table table;
    return table;
}

// Whether a settlement must be offered the event: a plain city or trading
// post answers every event it does not act on with 0 and changes nothing,
// which is what passing it by gives; any other kind is always asked.
bool MustOffer(const CGXCity& city, bool cityActs)
{
    // typeid on a reference to a polymorphic object yields its dynamic type, so an object of a
    // class derived from CGXCity compares unequal and is offered every event.
    return cityActs || typeid(city) != typeid(CGXCity);
}

// The unnamed flag lets UpdateSettlements call either overload in the same way; a plain trading
// post is passed by whatever its value.
bool MustOffer(const CGXTradingPost& post, bool)
{
    return typeid(post) != typeid(CGXTradingPost);
}

// Whether some settlement of the list may have to be offered the event.
// With no settlement of another kind alive, only a plain city's own events
// can reach anyone: the pass is over before it walks the list.
bool AnyMayTake(bool cityActs, const CGXCity*) { return cityActs || CGXCity::OtherKinds() > 0; }

bool AnyMayTake(bool, const CGXTradingPost*) { return CGXTradingPost::OtherKinds() > 0; }

// The object-list rule over a list of settlements: last to first, the
// first that takes the event ends the pass; 1 removes and deletes the
// settlement, 2 moves it to the end.
template <class T>
int UpdateSettlements(CList<T*>& list, CGXEvent* event)
{
    // The call takes just the event type, so one answer serves the whole pass. It is worked out
    // for a list of trading posts too, where it has no effect on who is asked.
    const bool cityActs = CGXCity::ActsOn(event->GetType());
    if (!AnyMayTake(cityActs, static_cast<const T*>(nullptr))) {
#ifndef NDEBUG
        // A kind made without its counting constructor would be passed by.
        for (const T* s : list)
            assert(!MustOffer(*s, cityActs));
#endif
        return kObjNotMine;
    }
    for (auto it = list.Last(); !it.IsEnd();) {
        T* s = *it;
        // The iterator moves on before the settlement gets the event, so the walk does not rely on
        // that settlement's place in the list once Update has run.
        it = it.Prev();
        if (!MustOffer(*s, cityActs))
            continue;
        const int r = s->Update(event);
        // The pointer leaves the list before the object is deleted, so the list never holds a
        // dangling entry. The caller gets kObjConsumed rather than kObjDeleteMe, because the
        // request concerned the settlement and has already been carried out.
        if (r == kObjDeleteMe) {
            list.Remove(s);
            delete s;
            return kObjConsumed;
        }
        // Since the walk runs from last to first, a settlement moved to the end is the first to be
        // asked next time. With A, B, C in the list and B asking for the move, the order becomes
        // A, C, B.
        if (r == kObjMoveToEnd) {
            list.Remove(s);
            list.Append(s);
            return kObjConsumed;
        }
        // Any other answer but kObjNotMine also ends the pass and reaches the caller unchanged.
        if (r != kObjNotMine)
            return r;
    }
    return kObjNotMine;
}

}  // namespace

// All countries share the table, so no object is needed to ask. The types entered by hand, such as
// 204 and 379, count as well. False does not mean that the event is ignored, since Update hands
// such types to the sub-objects.
bool CGXCountry::HasHandler(int type) { return DispatchTable().Find(type) != nullptr; }

int CGXCountry::HandlerCount() { return DispatchTable().count; }

// Routes an event to exactly one place. If the table has a handler for the type, that handler
// alone gets the event and its result is returned; the sub-objects then see it only if the handler
// passes it on. Any other type goes to UpdateSubObjects. A null event is accepted and gives 0.
int CGXCountry::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    // A window refresh asks only the settlements, and without one of
    // another kind alive they take none of it: there is nothing to do, and
    // no scope to open (outside every handler nothing waits to be purged).
    if (type == _CGXEVT_REFRESHWINDOWS_ && CGXCity::OtherKinds() == 0 && CGXTradingPost::OtherKinds() == 0 &&
        !DispatchTable().Find(type))
        return 0;
    HandlerScope scope;  // an annexed country outlives the handler that annexed it
    // Both ways out from here run inside the scope, which closes only after the handler's result
    // has been worked out.
    if (Handler h = DispatchTable().Find(type))
        return h(*this, event);
    // The result is dropped on purpose of the 0 below: for a type without a handler the caller
    // does not learn whether a sub-object took the event.
    UpdateSubObjects(event);
    return 0;
}

// Offers the event to units, units under development, diplomacy, trading posts and cities, in that
// order. A window refresh goes to the two settlement lists only; the month, year and game start
// events skip the units but still reach diplomacy and the settlements. The result is that of the
// cities alone.
int CGXCountry::UpdateSubObjects(CGXEvent* event)
{
    const int type = static_cast<int>(event->GetType());
    if (type != _CGXEVT_REFRESHWINDOWS_) {
        if (type != _CGXEVT_TIMER_MONTH_ && type != _CGXEVT_TIMER_YEAR_ && type != _CGXEVT_GAME_STARTED_) {
            // The first unit to answer with anything but 0 ends this loop, and only this loop: the
            // steps after it still get the event. Unlike the settlement walk, this one runs
            // forwards and steps on after the call.
            for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
                if ((*it)->Update(event))
                    break;
            m_unitsUnderDevelopment.UpdateSprites(event);
        }
        m_pDiplomacy->Update(event);
    }
    // The answer of the trading posts is not looked at, so a post that takes the event does not
    // keep it from the cities.
    UpdateSettlements(m_tradingPosts, event);
    return UpdateSettlements(m_cities, event);
}

// ------------------------------------------------ country-level events

int CGXCountry::SetGodMode(bool on)
{
    // Nothing is changed directly here. The switch travels as a global event addressed to this
    // country, with the event type telling on from off, and the result is whatever
    // ProcessGlobalEvent reports.
    auto* e = new CGXGenericEvent(on ? _CGXEVT_ENABLE_GODMODE_ : _CGXEVT_DISABLE_GODMODE_, GetID());
    return ProcessGlobalEvent(e);
}

// Addressed to ALLID and posted locally. Update has a shortcut for this type, so a refresh costs a
// country little while only plain settlements exist.
void CGXCountry::RefreshWindows() { PostLocalEvent(new CGXGenericEvent(_CGXEVT_REFRESHWINDOWS_, ALLID)); }

void CGXCountry::RefreshMap()
{
    // Handing the current country and mode back in applies the colour coding again without
    // changing the map mode. The map is invalidated last, after both colours and fog have been
    // brought up to date.
    CGameMap::SetColorCoding(CGameMapBase::MapMode.country, CGameMapBase::MapMode.mode);
    RefreshFogOfWar();
    CGameMapBase::InvalidateMap();
}
