// The event classes. Each is an instance of CGXEventTemplate over its data
// record (session/EventData.h); most add nothing and are declared from the
// list below. The classes that answer their own sender or build their record
// from source data are written out after it.
//
// Every class offers:
//   Class(type, receiver)          a new event with a zeroed record to fill in
//                                  through GetData();
//   Class(type, receiver, count)   variable-size records: room for count items;
//   Class(CGXNetEvent*)            rebuilt from a received network event.
#pragma once

#include "foundation/List.h"
#include "session/Event.h"

class CParseOption;

// The classes that add nothing to the template: (class, record).
#define GX_PLAIN_EVENT_CLASSES(X) \
    X(CGXActivateLeaderEvent, CGXActivateLeaderEventData) \
    X(CGXBattleLostEvent, CGXBattleLostEventData) \
    X(CGXBattleWonEvent, CGXBattleWonEventData) \
    X(CGXBoostEvent, CGXBoostEventData) \
    X(CGXBootUpEvent, CGXBootUpEventData) \
    X(CGXBuildArmyEvent, CGXBuildArmyEventData) \
    X(CGXBuildEvent, CGXBuildEventData) \
    X(CGXBuildFacilityEvent, CGXBuildFacilityEventData) \
    X(CGXBuildFleetEvent, CGXBuildFleetEventData) \
    X(CGXCOTEvent, CGXCOTData) \
    X(CGXCasusBelliEvent, CGXCasusBelliEventData) \
    X(CGXChangeModifierEvent, CGXChangeModifierEventData) \
    X(CGXChangeReligionEvent, CGXChangeReligionEventData) \
    X(CGXChangeReligionProvinceEvent, CGXChangeReligionProvinceData) \
    X(CGXCityEvent, CGXCityEventData) \
    X(CGXColonisationEvent, CGXColonisationEventData) \
    X(CGXCombatEvent, CGXCombatEventData) \
    X(CGXCombatResultEvent, CGXCombatResultEventData) \
    X(CGXCombatUnitEvent, CGXCombatUnitEventData) \
    X(CGXCompetitionEvent, CGXCompetitionEventData) \
    X(CGXConstructionSpriteEvent, CGXConstructionSpriteEventData) \
    X(CGXCountryEvent, CGXCountryEventData) \
    X(CGXCreateAllianceEvent, CGXCreateAllianceEventData) \
    X(CGXCreateArmyOnFleetEvent, CGXCreateArmyOnFleetEventData) \
    X(CGXCreateCountryEvent, CGXCreateCountryEventData) \
    X(CGXCreateFortressUnitEvent, CGXCreateFortressUnitEventData) \
    X(CGXDateEvent, CGXDateEventData) \
    X(CGXDetoriateWarscoreEvent, CGXDetoriateWarscoreEventData) \
    X(CGXDipRequestEvent, CGXDipRequestEventData) \
    X(CGXDynMissionEvent, CGXDynMissionEventData) \
    X(CGXEconomicBoomEvent, CGXEconomicBoomEventData) \
    X(CGXEfficiencyEvent, CGXEfficiencyData) \
    X(CGXExpandFortressEvent, CGXExpandFortressEventData) \
    X(CGXFlagEvent, CGXFlagData) \
    X(CGXFlagNameEvent, CGXFlagNameEventData) \
    X(CGXGameEventEvent, CGXGameEventEventData) \
    X(CGXGenericEvent, CGXEventData) \
    X(CGXGiftEvent, CGXGiftEventData) \
    X(CGXHonorAllianceEvent, CGXHonorAllianceEventData) \
    X(CGXIdentityEvent, CGXIdentityEventData) \
    X(CGXImprovementEvent, CGXImprovementEventData) \
    X(CGXInflationEvent, CGXInflationEventData) \
    X(CGXInitPacketEvent, CGXInitPacketData) \
    X(CGXIntEvent, CGXIntData) \
    X(CGXInvestmentEvent, CGXInvestmentEventData) \
    X(CGXLeaderEvent, CGXLeaderEventData) \
    X(CGXLevelEvent, CGXLevelEventData) \
    X(CGXLoanEvent, CGXLoanEventData) \
    X(CGXMaintenanceEvent, CGXMaintenanceEventData) \
    X(CGXMercenaryEvent, CGXMercenaryEventData) \
    X(CGXMerchantEvent, CGXMerchantEventData) \
    X(CGXMinisterEvent, CGXMinisterData) \
    X(CGXMissionEvent, CGXMissionEventData) \
    X(CGXMissionTypeEvent, CGXMissionTypeEventData) \
    X(CGXMonarchEvent, CGXMonarchEventData) \
    X(CGXMonarchNameEvent, CGXMonarchNameEventData) \
    X(CGXMoneyEvent, CGXMoneyEventData) \
    X(CGXNativesEvent, CGXNativesEventData) \
    X(CGXPacketEvent, CGXPacketData) \
    X(CGXPatrolEvent, CGXPatrolEventData) \
    X(CGXPauseEvent, CGXPauseEventData) \
    X(CGXPolicyEvent, CGXPolicyEventData) \
    X(CGXProductionFacilityEvent, CGXProductionFacilityData) \
    X(CGXProvEvent, CGXProvEventData) \
    X(CGXProvinceIncomeEvent, CGXProvinceIncomeData) \
    X(CGXQuestionEvent, CGXQuestionData) \
    X(CGXRelationEvent, CGXRelationEventData) \
    X(CGXRemovePlayerEvent, CGXRemovePlayerEventData) \
    X(CGXRenameObjectEvent, CGXRenameObjectEventData) \
    X(CGXRequestLeaderEvent, CGXRequestLeaderEventData) \
    X(CGXRequestReplacementLeaderEvent, CGXRequestReplacementLeaderEventData) \
    X(CGXRequestSplitWarEvent, CGXRequestSplitWarEventData) \
    X(CGXRetreatEvent, CGXRetreatEventData) \
    X(CGXRetreatMoraleEvent, CGXRetreatMoraleEventData) \
    X(CGXSendPlayerEvent, CGXSendPlayerEventData) \
    X(CGXSendStatusEvent, CGXSendStatusEventData) \
    X(CGXSetAllowedToSendDateEvent, CGXSetAllowedToSendDateEventData) \
    X(CGXSetCountryEvent, CGXSetCountryEventData) \
    X(CGXSetOptionsEvent, CGXSetOptionsEventData) \
    X(CGXSetVictoryEvent, CGXSetVictoryEventData) \
    X(CGXSiegeResultEvent, CGXSiegeResultEventData) \
    X(CGXSplitWarEvent, CGXSplitWarEventData) \
    X(CGXTickResourceEvent, CGXTickResourceEventData) \
    X(CGXTimerEvent, CGXTimerEventData) \
    X(CGXToleranceEvent, CGXToleranceEventData) \
    X(CGXTradeEvent, CGXTradeEventData) \
    X(CGXTransferLeaderEvent, CGXTransferLeaderEventData) \
    X(CGXTransferTroopsEvent, CGXTransferTroopsEventData) \
    X(CGXTwoCountryEvent, CGXTwoCountryEventData) \
    X(CGXUnitEvent, CGXUnitEventData) \
    X(CGXUnitFinishedEvent, CGXUnitFinishedEventData) \
    X(CGXUnitLossesEvent, CGXUnitLossesEventData) \
    X(CGXUnitMergeEvent, CGXUnitMergeEventData) \
    X(CGXUnitMoveAddDestEvent, CGXUnitMoveAddDestEventData) \
    X(CGXUnitMoveDateEvent, CGXUnitMoveDateEventData) \
    X(CGXUnitMoveEvent, CGXUnitMoveEventData) \
    X(CGXUnitServerMoveUpdateEvent, CGXUnitServerMoveUpdateEventData) \
    X(CGXUnitSizeLossesEvent, CGXUnitSizeLossesData) \
    X(CGXVpEvent, CGXVpData) \
    X(CGXWhitePeaceEvent, CGXWhitePeaceEventData) \
    X(CGXWinnerEvent, CGXWinnerEventData)

#define GX_DECLARE_PLAIN_EVENT(Class, Record)                  \
    class Class : public CGXEventTemplate<Record> {            \
    public:                                                    \
        using CGXEventTemplate<Record>::CGXEventTemplate;      \
    };
GX_PLAIN_EVENT_CLASSES(GX_DECLARE_PLAIN_EVENT)
#undef GX_DECLARE_PLAIN_EVENT

// A country id {3, slot} from a record's country field.
inline CGXID CountrySender(int32_t slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

class CGXWarEvent : public CGXEventTemplate<CGXWarEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXID GetSender() override { return CountrySender(GetData()->declarer); }
};

class CGXAnnexationEvent : public CGXEventTemplate<CGXAnnexationEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXID GetSender() override { return CountrySender(GetData()->annexer); }
};

class CGXAllianceEvent : public CGXEventTemplate<CGXAllianceEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXID GetSender() override { return CountrySender(GetData()->country2); }
};

class CGXPeaceOfferEvent : public CGXEventTemplate<CGXPeaceOfferEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXID GetSender() override { return CountrySender(GetData()->country2); }
};

// The animation tick (type 25): processing hands it to the display list.
class CGXAnimTickEvent : public CGXEventTemplate<CGXAnimTickEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    int Process() override;
};

// Mouse and keyboard input: processing hands it to the interface's input
// routing.
class CGXInputEvent : public CGXEventTemplate<CGXInputEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    int Process() override;
};

// A line of chat or a system notice (type 0). The text is copied with its NUL;
// a text longer than the record's 16-bit size allows is cut.
class CGXChatEvent : public CGXEventTemplate<CGXChatEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXChatEvent(const char* text, int sender, const CGXID& receiver);
    const char* GetText() const { return GetData()->text; }
};

// A raw byte block (type 4); never sent.
class CGXSpeechEvent : public CGXEventTemplate<CGXSpeechEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXSpeechEvent(const unsigned char* bytes, int length, int number, const CGXID& receiver);
};

// The scenario the host is about to transfer (type 2, to everybody).
class CGXSetScenarioEvent : public CGXEventTemplate<CGXSetScenarioEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXSetScenarioEvent(int seed, const char* name, int fileSize, int checksum);
};

// The on/off states of the scenario options (type 381), in list order.
class CGXOptionsEvent : public CGXEventTemplate<CGXOptionsEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXOptionsEvent(const CGXID& receiver, const int* states, int count);
    // The state of each option of the list, in list order.
    CGXOptionsEvent(const CGXID& receiver, CList<CParseOption*>& options);
};

// The path a unit will follow (type 51); sent by the unit server.
class CGXUnitMovePathEvent : public CGXEventTemplate<CGXUnitMovePathEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXUnitMovePathEvent(const DynamicID& unit, bool flag, const uint16_t* provinces, int count);
    CGXID GetSender() override { return UNIT_SERVER; }
};

// A peace offer with the provinces that change hands (types 250, 270). Item i
// pairs provinces[i] with countries[i]; the terms are filled in afterwards.
class CGXCreatePeaceOfferEvent : public CGXEventTemplate<CGXCreatePeaceOfferEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXCreatePeaceOfferEvent(int type, const CGXID& receiver, const DynamicID& offer, const DynamicID& war,
                             int32_t from, int32_t to, const int32_t* provinces, int provinceCount,
                             const int32_t* countries, int countryCount);
    // The provinces of the list and their new owners from the country list.
    CGXCreatePeaceOfferEvent(int type, const CGXID& receiver, const DynamicID& offer, const DynamicID& war,
                             int32_t from, int32_t to, const CList<int32_t>& provinces,
                             const CList<int32_t>& countries);
};

// The values a new leader or random monarch is announced with.
struct CGXLeaderValues {
    int32_t rank = 0;
    int8_t movement = 0;
    int32_t fire = 0;
    int32_t shock = 0;
    int32_t siege = 0;
    int32_t category = 0;
    CGXID id;
    const char* name = "";
    CDate deathDate;
    CDate startDate;
    int32_t mil = 0;  // monarchs only
    int32_t dip = 0;
    int32_t adm = 0;
};

// A new random leader (type 177). The name is cut to 31 characters.
class CGXCreateLeaderEvent : public CGXEventTemplate<CGXCreateLeaderEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXCreateLeaderEvent(int type, const StaticID& receiver, const CGXLeaderValues& leader);
};

// A new random monarch (type 183). The name is cut to 31 characters.
class CGXCreateMonarchEvent : public CGXEventTemplate<CGXCreateMonarchEventData> {
public:
    using CGXEventTemplate::CGXEventTemplate;
    CGXCreateMonarchEvent(int type, const StaticID& receiver, const CGXLeaderValues& monarch);
};
