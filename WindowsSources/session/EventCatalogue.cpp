/*
 * Maps event type numbers to the classes that carry them and rebuilds typed events from received
 * network copies. One row per class names its type ranges; on first use the rows are expanded into
 * a class array and two tables indexed by type, one for types that may arrive from the network and
 * one that also holds the types kept on this machine. BuildEventFromNetEvent looks a received type
 * up in the network table, has the class check the record's size, and only then calls the class's
 * constructor through a stored function pointer.
 */
#include "session/EventCatalogue.h"

#include <initializer_list>

#include "Elements/Logging.h"
#include "session/EventClasses.h"

HX_FILE_LOGGER(gLog);

namespace {

// Both ends are included: {228, 229} covers two types and {178, 178} covers one.
struct TypeRange {
    int first;
    int last;
};

// The initializer lists do not own their elements. The arrays behind them last as long as kRows
// because its braces initialise these members directly; a row filled in by later assignment would
// be left pointing at expired arrays.
struct ClassRow {
    const char* name;
    // A Describe instantiation, which is how a row without a type parameter still reaches its
    // class's record type, size check and constructor.
    CGXEventClassInfo (*describe)(const char* name);
    std::initializer_list<TypeRange> networkTypes;
    std::initializer_list<TypeRange> localTypes;  // carried by the class, never sent
};

// A constructor has no address to store, so this wrapper gives the classes one common function
// pointer type. The constructor copies the record, so net stays with the caller, who also receives
// ownership of the new event.
template <class Class>
CGXEvent* FromNet(CGXNetEvent* net)
{
    return new Class(net);
}

// Gathers what the compiler knows about a class into plain run-time data, so that the lookup code
// needs no templates. The networked flag is left for the Catalogue constructor, because it depends
// on the row's type lists and not on the class.
template <class Class>
CGXEventClassInfo Describe(const char* name)
{
    using Record = typename Class::Data;
    CGXEventClassInfo info{};
    info.className = name;
    info.recordSize = sizeof(Record);
    info.variableSize = GXVariableRecord<Record>;
    // This has to be if constexpr: a fixed-size record has no kVariable member, and an ordinary if
    // would not compile for it.
    if constexpr (GXVariableRecord<Record>)
        info.variable = Record::kVariable;
    // Bound to this record type, so a caller holding only untyped bytes and a length can still run
    // the right check.
    info.isWellFormed = &EventRecords::IsWellFormed<Record>;
    info.fromNetEvent = &FromNet<Class>;
    return info;
}

// Every class with the types it carries over the network, and the types it
// carries on this machine only.
const ClassRow kRows[] = {
    {"CGXActivateLeaderEvent", &Describe<CGXActivateLeaderEvent>, {{178, 178}}, {}},
    {"CGXAllianceEvent", &Describe<CGXAllianceEvent>, {{228, 229}, {240, 247}, {260, 267}}, {}},
    {"CGXAnimTickEvent", &Describe<CGXAnimTickEvent>, {}, {{25, 25}}},
    {"CGXAnnexationEvent", &Describe<CGXAnnexationEvent>, {{237, 239}, {257, 259}}, {}},
    {"CGXBattleLostEvent", &Describe<CGXBattleLostEvent>, {{144, 144}, {146, 146}}, {}},
    {"CGXBattleWonEvent", &Describe<CGXBattleWonEvent>, {{143, 143}, {145, 145}}, {}},
    {"CGXBoostEvent", &Describe<CGXBoostEvent>, {{131, 132}}, {}},
    {"CGXBootUpEvent", &Describe<CGXBootUpEvent>, {{11, 11}, {367, 367}}, {}},
    {"CGXBuildArmyEvent", &Describe<CGXBuildArmyEvent>, {{136, 137}}, {}},
    {"CGXBuildEvent", &Describe<CGXBuildEvent>, {{128, 128}}, {}},
    {"CGXBuildFacilityEvent", &Describe<CGXBuildFacilityEvent>, {{126, 127}}, {}},
    {"CGXBuildFleetEvent", &Describe<CGXBuildFleetEvent>, {{139, 140}}, {}},
    {"CGXCOTEvent", &Describe<CGXCOTEvent>, {{356, 357}}, {}},
    {"CGXCasusBelliEvent", &Describe<CGXCasusBelliEvent>, {{173, 174}}, {}},
    {"CGXChangeModifierEvent", &Describe<CGXChangeModifierEvent>, {{176, 176}}, {}},
    {"CGXChangeReligionEvent", &Describe<CGXChangeReligionEvent>, {{281, 282}}, {}},
    {"CGXChangeReligionProvinceEvent", &Describe<CGXChangeReligionProvinceEvent>, {{283, 283}}, {}},
    {"CGXChatEvent", &Describe<CGXChatEvent>, {{0, 0}}, {}},
    {"CGXCityEvent", &Describe<CGXCityEvent>, {{222, 222}}, {}},
    {"CGXColonisationEvent", &Describe<CGXColonisationEvent>, {{149, 151}, {157, 166}}, {}},
    {"CGXCombatEvent", &Describe<CGXCombatEvent>, {{26, 27}, {31, 35}}, {}},
    {"CGXCombatResultEvent", &Describe<CGXCombatResultEvent>, {{38, 38}}, {}},
    {"CGXCombatUnitEvent", &Describe<CGXCombatUnitEvent>, {{28, 30}}, {}},
    {"CGXCompetitionEvent", &Describe<CGXCompetitionEvent>, {{156, 156}}, {}},
    {"CGXConstructionSpriteEvent", &Describe<CGXConstructionSpriteEvent>, {{175, 175}}, {}},
    {"CGXCountryEvent", &Describe<CGXCountryEvent>, {{107, 108}, {288, 292}, {297, 298}, {327, 327}, {368, 368}}, {}},
    {"CGXCreateAllianceEvent", &Describe<CGXCreateAllianceEvent>, {{227, 227}}, {}},
    {"CGXCreateArmyOnFleetEvent", &Describe<CGXCreateArmyOnFleetEvent>, {{138, 138}}, {}},
    {"CGXCreateCountryEvent", &Describe<CGXCreateCountryEvent>, {{205, 205}}, {}},
    {"CGXCreateFortressUnitEvent", &Describe<CGXCreateFortressUnitEvent>, {{40, 40}}, {}},
    {"CGXCreateLeaderEvent", &Describe<CGXCreateLeaderEvent>, {{177, 177}}, {}},
    {"CGXCreateMonarchEvent", &Describe<CGXCreateMonarchEvent>, {{183, 183}}, {}},
    {"CGXCreatePeaceOfferEvent", &Describe<CGXCreatePeaceOfferEvent>, {{250, 250}, {270, 270}}, {}},
    {"CGXDateEvent", &Describe<CGXDateEvent>, {{329, 329}}, {}},
    {"CGXDetoriateWarscoreEvent", &Describe<CGXDetoriateWarscoreEvent>, {{155, 155}}, {}},
    {"CGXDynMissionEvent", &Describe<CGXDynMissionEvent>, {{204, 204}}, {}},
    {"CGXEconomicBoomEvent", &Describe<CGXEconomicBoomEvent>, {{221, 221}}, {}},
    {"CGXEfficiencyEvent", &Describe<CGXEfficiencyEvent>, {{351, 352}}, {}},
    {"CGXExpandFortressEvent", &Describe<CGXExpandFortressEvent>, {{170, 172}}, {}},
    {"CGXFlagEvent", &Describe<CGXFlagEvent>, {{335, 335}}, {}},
    {"CGXFlagNameEvent", &Describe<CGXFlagNameEvent>, {{201, 201}}, {}},
    {"CGXGameEventEvent", &Describe<CGXGameEventEvent>, {{154, 154}, {197, 197}}, {}},
    {"CGXGenericEvent", &Describe<CGXGenericEvent>, {{1, 1}, {10, 10}, {24, 24}, {56, 56}, {77, 81}, {84, 94}, {129, 130}, {152, 153}, {192, 194}, {199, 199}, {214, 215}, {296, 296}, {334, 334}, {336, 336}, {353, 353}, {358, 361}, {365, 366}}, {{7, 7}, {83, 83}, {350, 350}}},
    {"CGXGiftEvent", &Describe<CGXGiftEvent>, {{293, 293}}, {}},
    {"CGXHonorAllianceEvent", &Describe<CGXHonorAllianceEvent>, {{234, 234}, {252, 253}, {272, 273}}, {}},
    {"CGXIdentityEvent", &Describe<CGXIdentityEvent>, {{217, 217}, {337, 338}}, {}},
    {"CGXImprovementEvent", &Describe<CGXImprovementEvent>, {{345, 348}}, {}},
    {"CGXInflationEvent", &Describe<CGXInflationEvent>, {{206, 206}}, {}},
    {"CGXInitPacketEvent", &Describe<CGXInitPacketEvent>, {{376, 376}}, {}},
    {"CGXInputEvent", &Describe<CGXInputEvent>, {}, {{12, 15}, {17, 19}, {21, 21}}},
    {"CGXIntEvent", &Describe<CGXIntEvent>, {{133, 135}, {184, 187}, {284, 287}, {328, 328}, {372, 375}, {378, 378}, {380, 380}}, {{216, 216}}},
    {"CGXInvestmentEvent", &Describe<CGXInvestmentEvent>, {{190, 191}}, {}},
    {"CGXLeaderEvent", &Describe<CGXLeaderEvent>, {{181, 182}, {330, 330}, {332, 332}}, {}},
    {"CGXLevelEvent", &Describe<CGXLevelEvent>, {{41, 42}}, {}},
    {"CGXLoanEvent", &Describe<CGXLoanEvent>, {{97, 106}}, {}},
    {"CGXMaintenanceEvent", &Describe<CGXMaintenanceEvent>, {{225, 226}}, {}},
    {"CGXMercenaryEvent", &Describe<CGXMercenaryEvent>, {{325, 325}}, {}},
    {"CGXMerchantEvent", &Describe<CGXMerchantEvent>, {{167, 169}}, {}},
    {"CGXMinisterEvent", &Describe<CGXMinisterEvent>, {{364, 364}}, {}},
    {"CGXMissionEvent", &Describe<CGXMissionEvent>, {{198, 198}, {202, 203}}, {}},
    {"CGXMissionTypeEvent", &Describe<CGXMissionTypeEvent>, {{200, 200}}, {}},
    {"CGXMonarchEvent", &Describe<CGXMonarchEvent>, {{188, 189}, {331, 331}, {333, 333}}, {}},
    {"CGXMonarchNameEvent", &Describe<CGXMonarchNameEvent>, {{223, 223}}, {}},
    {"CGXMoneyEvent", &Describe<CGXMoneyEvent>, {{95, 96}}, {}},
    {"CGXNativesEvent", &Describe<CGXNativesEvent>, {{210, 210}}, {}},
    {"CGXOptionsEvent", &Describe<CGXOptionsEvent>, {{381, 381}}, {}},
    {"CGXPacketEvent", &Describe<CGXPacketEvent>, {{377, 377}}, {}},
    {"CGXPatrolEvent", &Describe<CGXPatrolEvent>, {{44, 44}}, {}},
    {"CGXPauseEvent", &Describe<CGXPauseEvent>, {{218, 220}}, {}},
    {"CGXPeaceOfferEvent", &Describe<CGXPeaceOfferEvent>, {{236, 236}, {248, 249}, {268, 269}}, {}},
    {"CGXPolicyEvent", &Describe<CGXPolicyEvent>, {{279, 280}}, {}},
    {"CGXProductionFacilityEvent", &Describe<CGXProductionFacilityEvent>, {{349, 349}}, {}},
    {"CGXProvEvent", &Describe<CGXProvEvent>, {{57, 57}, {60, 61}, {125, 125}, {141, 142}, {147, 147}, {207, 209}, {294, 295}, {344, 344}, {354, 355}}, {}},
    {"CGXProvinceIncomeEvent", &Describe<CGXProvinceIncomeEvent>, {{339, 343}}, {}},
    {"CGXQuestionEvent", &Describe<CGXQuestionEvent>, {}, {}},
    {"CGXRelationEvent", &Describe<CGXRelationEvent>, {{362, 363}}, {}},
    {"CGXRemovePlayerEvent", &Describe<CGXRemovePlayerEvent>, {{9, 9}}, {}},
    {"CGXRenameObjectEvent", &Describe<CGXRenameObjectEvent>, {{58, 58}}, {}},
    {"CGXRequestLeaderEvent", &Describe<CGXRequestLeaderEvent>, {{180, 180}}, {}},
    {"CGXRequestReplacementLeaderEvent", &Describe<CGXRequestReplacementLeaderEvent>, {{179, 179}}, {}},
    {"CGXRequestSplitWarEvent", &Describe<CGXRequestSplitWarEvent>, {{230, 230}}, {}},
    {"CGXRetreatEvent", &Describe<CGXRetreatEvent>, {{36, 37}}, {}},
    {"CGXRetreatMoraleEvent", &Describe<CGXRetreatMoraleEvent>, {{55, 55}}, {}},
    {"CGXSendPlayerEvent", &Describe<CGXSendPlayerEvent>, {{8, 8}}, {}},
    {"CGXSendStatusEvent", &Describe<CGXSendStatusEvent>, {{148, 148}}, {}},
    {"CGXSetAllowedToSendDateEvent", &Describe<CGXSetAllowedToSendDateEvent>, {{212, 212}}, {}},
    {"CGXSetCountryEvent", &Describe<CGXSetCountryEvent>, {{3, 3}}, {}},
    {"CGXSetOptionsEvent", &Describe<CGXSetOptionsEvent>, {{6, 6}}, {}},
    {"CGXSetScenarioEvent", &Describe<CGXSetScenarioEvent>, {{2, 2}}, {}},
    {"CGXSetVictoryEvent", &Describe<CGXSetVictoryEvent>, {{5, 5}}, {}},
    {"CGXSiegeResultEvent", &Describe<CGXSiegeResultEvent>, {{39, 39}}, {}},
    {"CGXSpeechEvent", &Describe<CGXSpeechEvent>, {}, {{4, 4}}},
    {"CGXSplitWarEvent", &Describe<CGXSplitWarEvent>, {{231, 231}}, {}},
    {"CGXTickResourceEvent", &Describe<CGXTickResourceEvent>, {{224, 224}}, {}},
    {"CGXTimerEvent", &Describe<CGXTimerEvent>, {{22, 23}}, {}},
    {"CGXToleranceEvent", &Describe<CGXToleranceEvent>, {{277, 278}}, {}},
    {"CGXTradeEvent", &Describe<CGXTradeEvent>, {{255, 256}, {275, 276}}, {}},
    {"CGXTransferLeaderEvent", &Describe<CGXTransferLeaderEvent>, {{124, 124}}, {}},
    {"CGXTransferTroopsEvent", &Describe<CGXTransferTroopsEvent>, {{109, 123}}, {}},
    {"CGXTwoCountryEvent", &Describe<CGXTwoCountryEvent>, {{20, 20}, {299, 324}, {326, 326}}, {}},
    {"CGXUnitEvent", &Describe<CGXUnitEvent>, {{48, 50}, {53, 53}, {62, 74}, {211, 211}, {213, 213}}, {}},
    {"CGXUnitFinishedEvent", &Describe<CGXUnitFinishedEvent>, {{75, 75}}, {}},
    {"CGXUnitLossesEvent", &Describe<CGXUnitLossesEvent>, {{54, 54}}, {}},
    {"CGXUnitMergeEvent", &Describe<CGXUnitMergeEvent>, {{76, 76}}, {}},
    {"CGXUnitMoveAddDestEvent", &Describe<CGXUnitMoveAddDestEvent>, {{52, 52}}, {}},
    {"CGXUnitMoveDateEvent", &Describe<CGXUnitMoveDateEvent>, {{47, 47}}, {}},
    {"CGXUnitMoveEvent", &Describe<CGXUnitMoveEvent>, {{43, 43}, {46, 46}}, {}},
    {"CGXUnitMovePathEvent", &Describe<CGXUnitMovePathEvent>, {{51, 51}}, {}},
    {"CGXUnitServerMoveUpdateEvent", &Describe<CGXUnitServerMoveUpdateEvent>, {{59, 59}}, {}},
    {"CGXUnitSizeLossesEvent", &Describe<CGXUnitSizeLossesEvent>, {{382, 382}}, {}},
    {"CGXVpEvent", &Describe<CGXVpEvent>, {{379, 379}}, {}},
    {"CGXWarEvent", &Describe<CGXWarEvent>, {{232, 233}, {235, 235}, {251, 251}, {271, 271}}, {}},
    {"CGXWhitePeaceEvent", &Describe<CGXWhitePeaceEvent>, {{369, 369}}, {}},
    {"CGXWinnerEvent", &Describe<CGXWinnerEvent>, {{82, 82}}, {}},
};

constexpr int kClassCount = sizeof(kRows) / sizeof(kRows[0]);
// Adding or removing a row stops the build until this number is changed too, so a row cannot be
// lost unnoticed in an edit.
static_assert(kClassCount == 114);

// The two tables point into this object's own classes array, so a copied Catalogue would still
// refer to the one it was copied from. It is therefore built in place once and handed out by
// reference.
struct Catalogue {
    CGXEventClassInfo classes[kClassCount];
    // Indexed by type number; null means the type has no network form. Type 45 is in no row and
    // stays null in both tables, while type 7 is listed as local only and is null here but set in
    // any.
    const CGXEventClassInfo* net[CGXEVT_TYPE_COUNT] = {};
    const CGXEventClassInfo* any[CGXEVT_TYPE_COUNT] = {};

    // Fills the class array in row order and then the tables. The range bounds index the tables
    // without a check, so each type in kRows must lie between 0 and CGXEVT_TYPE_COUNT - 1. If a
    // type were listed twice, the later assignment would win.
    Catalogue()
    {
        for (int i = 0; i < kClassCount; ++i) {
            const ClassRow& row = kRows[i];
            // The whole entry is assigned here, so networked and fromNetEvent can only be adjusted
            // afterwards.
            classes[i] = row.describe(row.name);
            classes[i].networked = row.networkTypes.size() > 0;
            // A class without network types, such as CGXAnimTickEvent with its local type 25,
            // loses its constructor pointer. Since net is filled from networkTypes alone, an entry
            // found through net still has one.
            if (!classes[i].networked)
                classes[i].fromNetEvent = nullptr;
            for (const TypeRange& r : row.networkTypes)
                for (int t = r.first; t <= r.last; ++t)
                    net[t] = any[t] = &classes[i];
            // Local types go into any but not into net, which is what makes a received copy of
            // such a type unbuildable.
            for (const TypeRange& r : row.localTypes)
                for (int t = r.first; t <= r.last; ++t)
                    any[t] = &classes[i];
        }
    }
};

const Catalogue& GetCatalogue()
{
    // Built on the first call; the language makes other threads that arrive meanwhile wait for it.
    // It is const afterwards, and the entry pointers handed out stay valid until static objects
    // are destroyed at exit.
    static const Catalogue catalogue;
    return catalogue;
}

}  // namespace

// Answers the array in the order of kRows, including classes that are local only or carry no type
// at all, such as CGXQuestionEvent. The count may be skipped by passing null.
const CGXEventClassInfo* GetEventClasses(int* count)
{
    if (count)
        *count = kClassCount;
    return GetCatalogue().classes;
}

// Null both for a number out of range and for a type that is not sent. Type 25 gives null here,
// while FindEventClass answers CGXAnimTickEvent for it.
const CGXEventClassInfo* FindNetEventClass(int type)
{
    if (type < 0 || type >= CGXEVT_TYPE_COUNT)
        return nullptr;
    return GetCatalogue().net[type];
}

// Also finds local types, so the entry's fromNetEvent may be null and must be tested before it is
// called.
const CGXEventClassInfo* FindEventClass(int type)
{
    if (type < 0 || type >= CGXEVT_TYPE_COUNT)
        return nullptr;
    return GetCatalogue().any[type];
}

// Answers a new event owned by the caller, or null after logging why the record was dropped; net
// is only read and remains the caller's. The order of the checks matters: the header must be
// present before the type is read, and the type must be known before its size rule can be applied.
CGXEvent* BuildEventFromNetEvent(CGXNetEvent* net, const char* peer)
{
    // Formatting a null pointer with %s is undefined, and the messages below all print the peer.
    if (!peer)
        peer = "a peer";
    const CGXEventData* record = net->GetEventData();
    const uint32_t n = net->GetDataSize();
    if (!record || n < sizeof(CGXEventData)) {
        gLog.error("event from %s dropped: %u bytes do not hold an event header", peer, n);
        return nullptr;
    }
    // The number comes from the sender and can be anything up to 65535; the range test in
    // FindNetEventClass keeps it from indexing past the table.
    const int type = record->type;
    const CGXEventClassInfo* info = FindNetEventClass(type);
    if (!info) {
        gLog.error("event %d from %s dropped: the type has no network form", type, peer);
        return nullptr;
    }
    // Type 56 has a frame layout with an id after the header, although no
    // machine ever builds it; such a record is taken as the bare header.
    const bool goToFriendlyWithId = type == 56 && n == sizeof(CGXEventData) + sizeof(CGXID);
    // A fixed-size record must match its type's size exactly, so one byte more or less drops it. A
    // variable one must have the size that its own count gives.
    if (!goToFriendlyWithId && !info->isWellFormed(record, n)) {
        gLog.error("event %d (%s) from %s dropped: %u bytes do not form a %s record of %u bytes%s", type,
                   CGXEvent::GetName(type), peer, n, info->className, info->recordSize,
                   info->variableSize ? " plus its items" : "");
        return nullptr;
    }
    // The pointer needs no null test, because info came from the net table.
    return info->fromNetEvent(net);
}
