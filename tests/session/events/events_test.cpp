/*
 * Pins the event catalogue, the size and content of event records, and the way of an event into
 * its network form and back. A record starts with a 16-byte header that has the type at byte 0 and
 * the receiver at byte 8; variable-size classes add a count and items. CGXNetEvent::ConvertFrom
 * takes an event or a raw block, and BuildEventFromNetEvent checks the bytes against the catalogue
 * before it builds the class for their type. A record that fails gives null and a log line, which
 * the tests catch through a shared sink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"

namespace {

// One expected catalogue entry. For the variable-size classes recordSize is not the size of an
// event without items, which is 2 bytes more: 24 here against 26 for a chat event.
struct ClassRow {
    int type;  // one type the class carries (-1: the class carries none)
    const char* className;
    uint32_t recordSize;
    // Speaks for the class as a whole. A single type of a networked class can still lack a network
    // form, as 216 does for CGXIntEvent.
    bool networked;
};

// Every event class with one of its types and its record size.
const ClassRow kClassRows[] = {
    {178, "CGXActivateLeaderEvent", 32, true},
    {228, "CGXAllianceEvent", 36, true},
    {25, "CGXAnimTickEvent", 20, false},
    {237, "CGXAnnexationEvent", 28, true},
    {144, "CGXBattleLostEvent", 24, true},
    {143, "CGXBattleWonEvent", 32, true},
    {131, "CGXBoostEvent", 28, true},
    {11, "CGXBootUpEvent", 24, true},
    {136, "CGXBuildArmyEvent", 76, true},
    {128, "CGXBuildEvent", 28, true},
    {126, "CGXBuildFacilityEvent", 44, true},
    {139, "CGXBuildFleetEvent", 72, true},
    {356, "CGXCOTEvent", 20, true},
    {173, "CGXCasusBelliEvent", 40, true},
    {176, "CGXChangeModifierEvent", 24, true},
    {281, "CGXChangeReligionEvent", 28, true},
    {283, "CGXChangeReligionProvinceEvent", 20, true},
    {0, "CGXChatEvent", 24, true},
    {222, "CGXCityEvent", 32, true},
    {149, "CGXColonisationEvent", 40, true},
    {26, "CGXCombatEvent", 32, true},
    {38, "CGXCombatResultEvent", 36, true},
    {28, "CGXCombatUnitEvent", 36, true},
    {156, "CGXCompetitionEvent", 36, true},
    {175, "CGXConstructionSpriteEvent", 28, true},
    {107, "CGXCountryEvent", 24, true},
    {227, "CGXCreateAllianceEvent", 44, true},
    {138, "CGXCreateArmyOnFleetEvent", 64, true},
    {205, "CGXCreateCountryEvent", 32, true},
    {40, "CGXCreateFortressUnitEvent", 56, true},
    {177, "CGXCreateLeaderEvent", 96, true},
    {183, "CGXCreateMonarchEvent", 80, true},
    {250, "CGXCreatePeaceOfferEvent", 100, true},
    {329, "CGXDateEvent", 20, true},
    {155, "CGXDetoriateWarscoreEvent", 20, true},
    {204, "CGXDynMissionEvent", 48, true},
    {221, "CGXEconomicBoomEvent", 20, true},
    {351, "CGXEfficiencyEvent", 20, true},
    {170, "CGXExpandFortressEvent", 32, true},
    {335, "CGXFlagEvent", 24, true},
    {201, "CGXFlagNameEvent", 80, true},
    {154, "CGXGameEventEvent", 36, true},
    {1, "CGXGenericEvent", 16, true},
    {293, "CGXGiftEvent", 24, true},
    {234, "CGXHonorAllianceEvent", 52, true},
    {217, "CGXIdentityEvent", 24, true},
    {345, "CGXImprovementEvent", 36, true},
    {206, "CGXInflationEvent", 20, true},
    {376, "CGXInitPacketEvent", 24, true},
    {12, "CGXInputEvent", 32, false},
    {133, "CGXIntEvent", 20, true},
    {190, "CGXInvestmentEvent", 40, true},
    {181, "CGXLeaderEvent", 24, true},
    {41, "CGXLevelEvent", 20, true},
    {97, "CGXLoanEvent", 48, true},
    {225, "CGXMaintenanceEvent", 28, true},
    {325, "CGXMercenaryEvent", 32, true},
    {167, "CGXMerchantEvent", 48, true},
    {364, "CGXMinisterEvent", 104, true},
    {198, "CGXMissionEvent", 32, true},
    {200, "CGXMissionTypeEvent", 20, true},
    {188, "CGXMonarchEvent", 28, true},
    {223, "CGXMonarchNameEvent", 80, true},
    {95, "CGXMoneyEvent", 24, true},
    {210, "CGXNativesEvent", 20, true},
    {381, "CGXOptionsEvent", 24, true},
    {377, "CGXPacketEvent", 2072, true},
    {44, "CGXPatrolEvent", 28, true},
    {218, "CGXPauseEvent", 20, true},
    {236, "CGXPeaceOfferEvent", 32, true},
    {279, "CGXPolicyEvent", 32, true},
    {349, "CGXProductionFacilityEvent", 20, true},
    {57, "CGXProvEvent", 20, true},
    {339, "CGXProvinceIncomeEvent", 20, true},
    {-1, "CGXQuestionEvent", 20, false},
    {362, "CGXRelationEvent", 32, true},
    {9, "CGXRemovePlayerEvent", 20, true},
    {58, "CGXRenameObjectEvent", 56, true},
    {180, "CGXRequestLeaderEvent", 28, true},
    {179, "CGXRequestReplacementLeaderEvent", 36, true},
    {230, "CGXRequestSplitWarEvent", 32, true},
    {36, "CGXRetreatEvent", 32, true},
    {55, "CGXRetreatMoraleEvent", 20, true},
    {8, "CGXSendPlayerEvent", 104, true},
    {148, "CGXSendStatusEvent", 32, true},
    {212, "CGXSetAllowedToSendDateEvent", 24, true},
    {3, "CGXSetCountryEvent", 28, true},
    {6, "CGXSetOptionsEvent", 64, true},
    {2, "CGXSetScenarioEvent", 156, true},
    {5, "CGXSetVictoryEvent", 32, true},
    {39, "CGXSiegeResultEvent", 32, true},
    {4, "CGXSpeechEvent", 24, false},
    {231, "CGXSplitWarEvent", 80, true},
    {224, "CGXTickResourceEvent", 20, true},
    {22, "CGXTimerEvent", 20, true},
    {277, "CGXToleranceEvent", 32, true},
    {255, "CGXTradeEvent", 24, true},
    {124, "CGXTransferLeaderEvent", 40, true},
    {109, "CGXTransferTroopsEvent", 36, true},
    {20, "CGXTwoCountryEvent", 24, true},
    {48, "CGXUnitEvent", 24, true},
    {75, "CGXUnitFinishedEvent", 20, true},
    {54, "CGXUnitLossesEvent", 32, true},
    {76, "CGXUnitMergeEvent", 32, true},
    {52, "CGXUnitMoveAddDestEvent", 32, true},
    {47, "CGXUnitMoveDateEvent", 24, true},
    {43, "CGXUnitMoveEvent", 28, true},
    {51, "CGXUnitMovePathEvent", 24, true},
    {59, "CGXUnitServerMoveUpdateEvent", 28, true},
    {382, "CGXUnitSizeLossesEvent", 40, true},
    {379, "CGXVpEvent", 24, true},
    {232, "CGXWarEvent", 48, true},
    {369, "CGXWhitePeaceEvent", 24, true},
    {82, "CGXWinnerEvent", 20, true},
};

// Linear search by name, for the class that carries no type and so cannot be reached through
// FindEventClass. Returns null if the name is not in the catalogue.
const CGXEventClassInfo* ClassByName(const char* name)
{
    int count = 0;
    const CGXEventClassInfo* all = GetEventClasses(&count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(all[i].className, name) == 0)
            return &all[i];
    return nullptr;
}

// Captures the log lines written while a test runs.
std::vector<std::string> gLines;
void Capture(const char* line) { gLines.emplace_back(line); }

class CaptureLog {
public:
    CaptureLog()
    {
        gLines.clear();
        Hollin::setLogSink(&Capture);
    }
    ~CaptureLog() { Hollin::setLogSink(nullptr); }
    bool Contains(const std::string& text) const
    {
        for (const auto& l : gLines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// A received network event holding `n` record bytes copied from `record`.
std::unique_ptr<CGXNetEvent> NetFromBytes(const std::vector<unsigned char>& record)
{
    // Layout of the block: a 16-bit size, two bytes left zero, then the record from byte 4. The
    // size counts the record plus 2, so 24 record bytes are announced as 26.
    std::vector<unsigned char> block(4 + record.size());
    const uint16_t size = static_cast<uint16_t>(record.size() + 2);
    std::memcpy(block.data(), &size, 2);
    std::memcpy(block.data() + 4, record.data(), record.size());
    auto net = std::make_unique<CGXNetEvent>();
    // The block dies when this function returns, so callers rely on the event holding its own copy
    // of the bytes.
    EXPECT_EQ(net->ConvertFrom(reinterpret_cast<CGXNetEventData*>(block.data())), 1);
    return net;
}

// A sound record of the class for `type`: one item for a variable-size one.
std::vector<unsigned char> SoundRecord(const CGXEventClassInfo& info, int type)
{
    uint32_t n = info.recordSize;
    if (info.variableSize)
        n = info.variable.DataSize(1);
    std::vector<unsigned char> r(n, 0);
    const uint16_t t = static_cast<uint16_t>(type);
    std::memcpy(r.data(), &t, 2);
    const CGXID receiver(3, 12);
    std::memcpy(r.data() + 8, &receiver, sizeof receiver);
    // Marks the first byte after the header; the rebuild test compares 17 bytes in order to
    // include it. A generic event ends at 16 and has no such byte.
    if (n > 16)
        r[16] = 0x5A;
    if (info.variableSize) {
        const uint16_t one = 1;
        std::memcpy(r.data() + info.variable.countOffset, &one, 2);
        // A text item is its closing NUL; other items carry a mark.
        r[info.variable.itemsOffset] = info.variable.nulTerminated ? 0 : 0x77;
    }
    return r;
}

}  // namespace

TEST(EventCatalogue, EveryClassCarriesItsTypesWithItsRecordSize)
{
    int count = 0;
    GetEventClasses(&count);
    // The loop below walks only the table, so a class missing from it would go unnoticed without
    // these two counts.
    EXPECT_EQ(count, 114);
    EXPECT_EQ(sizeof(kClassRows) / sizeof(kClassRows[0]), 114u);
    for (const ClassRow& row : kClassRows) {
        SCOPED_TRACE(row.className);
        // The row with type -1 has to be found by name. Its network lookup further down gives
        // null, which agrees with networked being false.
        const CGXEventClassInfo* info = row.type >= 0 ? FindEventClass(row.type) : ClassByName(row.className);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->className, row.className);
        EXPECT_EQ(info->recordSize, row.recordSize);
        EXPECT_EQ(info->networked, row.networked);
        EXPECT_EQ(FindNetEventClass(row.type) != nullptr, row.networked);
    }
}

TEST(EventCatalogue, TypesWithoutNetworkFormHaveNoNetworkClass)
{
    // Types inside 0..382 that have no network class. The walk runs from -2 to 384 to cover both
    // edges of the range.
    const std::vector<int> local = {4, 7, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 45, 83, 195, 196, 216, 254, 274, 350, 370, 371};
    for (int t = -2; t <= 384; ++t) {
        const bool isLocal = std::find(local.begin(), local.end(), t) != local.end();
        const bool inRange = t >= 0 && t <= 382;
        EXPECT_EQ(FindNetEventClass(t) != nullptr, inRange && !isLocal) << t;
    }
    // Local-only types still have their class on this machine.
    EXPECT_STREQ(FindEventClass(216)->className, "CGXIntEvent");
    EXPECT_STREQ(FindEventClass(350)->className, "CGXGenericEvent");
    EXPECT_STREQ(FindEventClass(13)->className, "CGXInputEvent");
    EXPECT_STREQ(FindEventClass(25)->className, "CGXAnimTickEvent");
    EXPECT_STREQ(FindEventClass(4)->className, "CGXSpeechEvent");
    // 16 and 370 have no class on this machine either, so a caller must be ready for null even
    // when the type is in range.
    EXPECT_EQ(FindEventClass(16), nullptr);
    EXPECT_EQ(FindEventClass(370), nullptr);
}

TEST(EventObject, NewEventIsLocalOnlyWithZeroDate)
{
    // A new event is flagged for this machine and not for the network. Its 24 bytes are the
    // 16-byte header and 8 bytes of fields; the generic event below is the header alone.
    CGXMoneyEvent e(95, CGXID(3, 7));
    EXPECT_EQ(e.GetNetworkFlag(), 0);
    EXPECT_EQ(e.GetLocalFlag(), 1);
    EXPECT_EQ(e.GetDate(), CDate(0, 0, 0));
    EXPECT_EQ(e.GetReceiver(), CGXID(3, 7));
    EXPECT_EQ(e.GetType(), 95u);
    EXPECT_EQ(e.GetDataSize(), 24u);
    EXPECT_EQ(e.IsArray(), 0);
    CGXGenericEvent g(80, ALLID);
    EXPECT_EQ(g.GetDataSize(), 16u);
}

TEST(EventObject, VariableSizesFollowTheirCounts)
{
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        uint32_t size;
    };
    const int states[3] = {1, 0, 7};
    const uint16_t path[5] = {10, 11, 12, 13, 14};
    const int32_t provinces[2] = {100, 200};
    const int32_t owners[2] = {5, 6};
    std::vector<Case> cases;
    // A size is the part before the items plus count times item size, not rounded up. Chat counts
    // the closing NUL, so hello gives 26 + 6 = 32 and an empty text 27. Speech has no NUL: 26 + 3
    // = 29. Options take 4 bytes each (26 + 12 = 38), path steps 2 (26 + 10 = 36), peace offer
    // items 8 (102 + 16 = 118), and the items of the battle and country records 4 (34 + 12 = 46).
    cases.push_back({"chat 5", std::make_unique<CGXChatEvent>("hello", 2, ALLID), 32});
    cases.push_back({"chat 9", std::make_unique<CGXChatEvent>("123456789", 2, ALLID), 36});
    cases.push_back({"chat empty", std::make_unique<CGXChatEvent>("", -1, ALLID), 27});
    cases.push_back({"speech 3", std::make_unique<CGXSpeechEvent>(reinterpret_cast<const unsigned char*>("abc"), 3, 9, NOID), 29});
    cases.push_back({"options 3", std::make_unique<CGXOptionsEvent>(ALLID, states, 3), 38});
    cases.push_back({"options 0", std::make_unique<CGXOptionsEvent>(ALLID, states, 0), 26});
    cases.push_back({"path 5", std::make_unique<CGXUnitMovePathEvent>(DynamicID(4712, 3), true, path, 5), 36});
    cases.push_back({"path 0", std::make_unique<CGXUnitMovePathEvent>(DynamicID(4712, 3), false, path, 0), 26});
    cases.push_back({"peace 2", std::make_unique<CGXCreatePeaceOfferEvent>(250, DIPLOMACY_SERVER, DynamicID(4712, 1), DynamicID(4712, 2), 3, 4, provinces, 2, owners, 2), 118});
    cases.push_back({"peace 0", std::make_unique<CGXCreatePeaceOfferEvent>(250, DIPLOMACY_SERVER, DynamicID(4712, 1), DynamicID(4712, 2), 3, 4, provinces, 0, owners, 0), 102});
    cases.push_back({"battle won 3", std::make_unique<CGXBattleWonEvent>(143, CGXID(3, 1), 3u), 46});
    cases.push_back({"battle won 0", std::make_unique<CGXBattleWonEvent>(143, CGXID(3, 1), 0u), 34});
    cases.push_back({"create country 3", std::make_unique<CGXCreateCountryEvent>(205, CGXID(3, 1), 3u), 46});
    // A fixed record: the name sits in a field of set length, so a longer or shorter one would not
    // change the 156 bytes.
    cases.push_back({"scenario", std::make_unique<CGXSetScenarioEvent>(1, "europe", 10, 20), 156});
    for (const Case& c : cases)
        EXPECT_EQ(c.event->GetDataSize(), c.size) << c.what;
}

TEST(EventObject, ConstructorsFillTheirRecords)
{
    CGXChatEvent chat("abc", 4, ALLFRONTENDS);
    EXPECT_EQ(chat.GetData()->sender, 4);
    EXPECT_EQ(chat.GetData()->count, 4);
    EXPECT_STREQ(chat.GetText(), "abc");
    EXPECT_EQ(chat.GetReceiver(), ALLFRONTENDS);
    EXPECT_EQ(chat.IsArray(), 1);

    const int32_t provinces[2] = {100, 200};
    const int32_t owners[1] = {5};
    // The province count, not the owner count, sets the number of items.
    CGXCreatePeaceOfferEvent peace(270, ALLID, DynamicID(4712, 1), DynamicID(4712, 2), 3, 4, provinces, 2, owners, 1);
    const CGXPeaceOfferItem* items = peace.GetData()->items;  // count items
    EXPECT_EQ(items[0].province, 100);
    EXPECT_EQ(items[0].country, 5);
    EXPECT_EQ(items[1].province, 200);
    EXPECT_EQ(items[1].country, 0);  // no owner given: country 0, logged
    EXPECT_EQ(peace.GetData()->offer, CGXID(4712, 1));

    CGXLeaderValues v;
    v.rank = 2;
    v.movement = -3;
    v.fire = 4;
    // The name field keeps 31 characters and a NUL. These 36 are cut, for the leader and the
    // monarch alike, while the 31 given further down survive whole.
    v.name = "Abcdefghijklmnopqrstuvwxyz0123456789";  // 36 characters
    v.mil = 7;
    CGXCreateLeaderEvent leader(177, CGXID(3, 9), v);
    EXPECT_EQ(leader.GetData()->movement, -3);
    EXPECT_EQ(std::strlen(leader.GetData()->name), 31u);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(leader.GetData())[87], 0);
    CGXCreateMonarchEvent monarch(183, CGXID(3, 9), v);
    EXPECT_EQ(monarch.GetData()->mil, 7);
    EXPECT_EQ(std::strlen(monarch.GetData()->name), 31u);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(monarch.GetData())[67], 0);
    v.name = "Abcdefghijklmnopqrstuvwxyz01234";  // 31 characters: kept whole
    CGXCreateLeaderEvent exact(177, CGXID(3, 9), v);
    EXPECT_STREQ(exact.GetData()->name, v.name);

    std::string longName(200, 'x');
    // The 200 characters are cut to 127 plus the NUL. The event is addressed to ALLID although no
    // receiver is passed.
    CGXSetScenarioEvent scenario(1, longName.c_str(), 2, 3);
    EXPECT_EQ(std::strlen(scenario.GetData()->name), 127u);
    EXPECT_EQ(scenario.GetReceiver(), ALLID);
}

TEST(EventObject, SendersOfTheClassesThatNameOne)
{
    // The fields are set after construction, so GetSender has to read the record at the time of
    // the call. It turns the country number into an id of type 3: declarer 12 becomes (3, 12).
    CGXWarEvent war(251, DIPLOMACY_SERVER);
    war.GetData()->declarer = 12;
    CGXAnnexationEvent annex(237, DIPLOMACY_SERVER);
    annex.GetData()->annexer = 12;
    CGXAllianceEvent alliance(241, DIPLOMACY_SERVER);
    alliance.GetData()->country2 = 13;
    CGXPeaceOfferEvent peace(248, DIPLOMACY_SERVER);
    peace.GetData()->country2 = 14;
    const uint16_t path[1] = {5};
    CGXUnitMovePathEvent move(DynamicID(4712, 1), false, path, 1);
    CGXMoneyEvent money(95, CGXID(3, 1));
    // The move path answers with UNIT_SERVER, which is not taken from a country field. The money
    // event names no sender and gives NOID.
    struct {
        CGXEvent* event;
        CGXID sender;
    } cases[] = {{&war, CGXID(3, 12)},  {&annex, CGXID(3, 12)}, {&alliance, CGXID(3, 13)},
                 {&peace, CGXID(3, 14)}, {&move, UNIT_SERVER},   {&money, NOID}};
    for (auto& c : cases)
        EXPECT_EQ(c.event->GetSender(), c.sender) << c.event->GetName();
}

TEST(NetworkEvent, ConvertFromAnEventCopiesItsRecord)
{
    CGXMoneyEvent money(95, CGXID(3, 5));
    money.GetData()->amount = 12.5f;
    money.GetData()->reason = 7;
    CGXNetEvent net;
    ASSERT_EQ(net.ConvertFrom(&money), 1);
    // 24 record bytes plus 2; GetDataSize takes the 2 off again.
    EXPECT_EQ(net.GetBuffer()->size, 26);
    EXPECT_EQ(net.GetDataSize(), 24u);
    EXPECT_EQ(std::memcmp(net.GetEventData(), money.GetData(), 24), 0);
    EXPECT_EQ(net.GetType(), 95u);
}

TEST(NetworkEvent, ConvertFromABlockKeepsOddSizesAndRefusesShortBlocks)
{
    // 27 is not a multiple of 4: the size must come back as it went in, without rounding.
    std::vector<unsigned char> record(27, 0);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i + 1);
    auto net = NetFromBytes(record);
    EXPECT_EQ(net->GetDataSize(), 27u);
    EXPECT_EQ(std::memcmp(net->GetEventData(), record.data(), 27), 0);

    CaptureLog log;
    // A size of 6 announces 6 - 2 = 4 record bytes, less than the 16 of the header. The call
    // returns 0 and the event stays empty.
    unsigned char shortBlock[8] = {6, 0, 0, 0, 1, 2, 3, 4};
    CGXNetEvent bad;
    EXPECT_EQ(bad.ConvertFrom(reinterpret_cast<CGXNetEventData*>(shortBlock)), 0);
    EXPECT_EQ(bad.GetDataSize(), 0u);
    EXPECT_TRUE(log.Contains("shorter than an event header"));
}

TEST(NetworkEvent, EveryNetworkedTypeIsRebuiltAsItsClass)
{
    for (int type = 0; type <= 382; ++type) {
        const CGXEventClassInfo* info = FindNetEventClass(type);
        if (!info)
            continue;
        SCOPED_TRACE(type);
        const std::vector<unsigned char> record = SoundRecord(*info, type);
        auto net = NetFromBytes(record);
        // The built event belongs to the caller. Null means that the record was refused.
        std::unique_ptr<CGXEvent> e(BuildEventFromNetEvent(net.get()));
        ASSERT_NE(e, nullptr) << info->className;
        EXPECT_EQ(e->GetType(), static_cast<uint32_t>(type));
        EXPECT_EQ(e->GetDataSize(), record.size());
        EXPECT_EQ(e->GetNetworkFlag(), 0);
        EXPECT_EQ(e->GetLocalFlag(), 1);
        EXPECT_EQ(e->GetReceiver(), CGXID(3, 12));
        EXPECT_EQ(std::memcmp(e->GetEventData(), record.data(), std::min<size_t>(record.size(), 17)), 0);
    }
}

TEST(NetworkEvent, ReceivedMoneyEventIsAnArrayRecord)
{
    CGXMoneyEvent money(95, CGXID(3, 5));
    money.GetData()->amount = 3.0f;
    CGXNetEvent net;
    net.ConvertFrom(&money);
    std::unique_ptr<CGXEvent> e(BuildEventFromNetEvent(&net));
    auto* m = dynamic_cast<CGXMoneyEvent*>(e.get());
    ASSERT_NE(m, nullptr);
    // Class and size are those of the event that was sent, but IsArray is now 1. A fixed record
    // made by its own constructor gives 0, and a variable-size one such as chat gives 1 in that
    // case too.
    EXPECT_EQ(m->IsArray(), 1);
    EXPECT_EQ(m->GetDataSize(), 24u);
    EXPECT_EQ(m->GetData()->amount, 3.0f);
}

TEST(NetworkEvent, GotoFriendlyProvinceMayCarryAnId)
{
    // Type 56 is built as a generic event of 16 bytes, yet 24 are accepted and the last 8 are left
    // out. The money event in the next test has no such leeway: 28 bytes instead of 24 get it
    // dropped.
    std::vector<unsigned char> r(24, 0);
    const uint16_t type = 56;
    std::memcpy(r.data(), &type, 2);
    auto net = NetFromBytes(r);
    std::unique_ptr<CGXEvent> e(BuildEventFromNetEvent(net.get()));
    ASSERT_NE(dynamic_cast<CGXGenericEvent*>(e.get()), nullptr);
    EXPECT_EQ(e->GetDataSize(), 16u);
}

TEST(NetworkEvent, RecordsThatDoNotFitTheirClassAreDropped)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> record;
        std::string logged;
    };
    // Fills n bytes with 0x41, so that no stray zero can pass for a closing NUL. A negative
    // countOffset means that no count is written.
    auto record = [](int type, size_t n, int countOffset = -1, uint16_t count = 0) {
        std::vector<unsigned char> r(n, 0x41);
        const uint16_t t = static_cast<uint16_t>(type);
        std::memcpy(r.data(), &t, 2);
        if (countOffset >= 0)
            std::memcpy(r.data() + countOffset, &count, 2);
        return r;
    };
    // A chat count of 100 needs 126 bytes, not 30. With 65535 the sum is 65561, which cut to 16
    // bits is 25, the very length of that record, so the check has to add in a wider type. A count
    // of 4 does fit 30 bytes, but the last one is 0x41 and not NUL. Three path steps need 32
    // bytes, and one peace offer item needs 110.
    std::vector<Case> cases = {
        {"money too long", record(95, 28), "event 95"},
        {"money too short", record(95, 20), "event 95"},
        {"no network form", record(216, 20), "event 216"},
        {"unknown type", record(400, 20), "event 400"},
        {"chat count beyond record", record(0, 30, 20, 100), "event 0"},
        {"chat count wraps 16 bits", record(0, 25, 20, 65535), "event 0"},
        {"chat text without NUL", record(0, 30, 20, 4), "event 0"},
        {"path size of another count", record(51, 30, 18, 3), "event 51"},
        {"peace offer items beyond record", record(250, 102, 88, 1), "event 250"},
    };
    for (const Case& c : cases) {
        CaptureLog log;
        auto net = NetFromBytes(c.record);
        // The second argument tells where the record came from and must turn up in the log along
        // with the event type.
        std::unique_ptr<CGXEvent> e(BuildEventFromNetEvent(net.get(), "player 3"));
        EXPECT_EQ(e, nullptr) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(log.Contains("player 3")) << c.what;
    }
}

TEST(NetworkEvent, DirectConstructionNeverReachesPastTheCopy)
{
    // Built without the catalogue's check: the count that does not fit is
    // cleared, so the size and the network copy stay within the record.
    std::vector<unsigned char> r(30, 0x41);
    const uint16_t type = 0, count = 500;
    std::memcpy(r.data(), &type, 2);
    std::memcpy(r.data() + 20, &count, 2);
    auto net = NetFromBytes(r);
    CGXChatEvent chat(net.get());
    EXPECT_EQ(chat.GetData()->count, 0);
    EXPECT_EQ(chat.GetText()[0], '\0');
    CGXNetEvent again;
    ASSERT_EQ(again.ConvertFrom(&chat), 1);
    // With the count at 0 only the 26 bytes before the text go out; the other 4 of the 30 received
    // are not passed on.
    EXPECT_EQ(again.GetDataSize(), 26u);

    // A text field of a received fixed record always ends with a NUL.
    std::vector<unsigned char> flag(80, 'x');
    const uint16_t t201 = 201;
    std::memcpy(flag.data(), &t201, 2);
    auto net2 = NetFromBytes(flag);
    CGXFlagNameEvent name(net2.get());
    // The name takes bytes 16 to 79, up to the end of the record, and the input had an x in the
    // last one. That byte must become the NUL, or reading the text would run past the record.
    EXPECT_EQ(std::strlen(name.GetData()->name), 63u);
}

TEST(EventObject, EventFromAnEmptyNetworkEventHasAZeroedRecord)
{
    CGXNetEvent empty;  // no buffer: nothing to copy
    CGXMoneyEvent e(&empty);
    EXPECT_EQ(e.GetType(), 0u);
    EXPECT_EQ(e.IsArray(), 1);
    // The record has the full size of its class even though nothing was received, so its fields
    // exist and can be read.
    EXPECT_EQ(e.GetDataSize(), 24u);
}

TEST(EventNames, NamedUnnamedAndOutOfRangeTypes)
{
    // Names are compared to the letter, leading and trailing spaces included. A type without a
    // name and one outside 0..382 give the same fallback text with the number in it, negative
    // numbers too.
    EXPECT_STREQ(CGXEvent::GetName(22), " _CGXEVT_TIMER_MONTH_ ");
    EXPECT_STREQ(CGXEvent::GetName(0), " APPMSG_CHATSTRING ");
    EXPECT_STREQ(CGXEvent::GetName(10), "_CGXEVT_SESSION_REMOVED_ ");
    EXPECT_STREQ(CGXEvent::GetName(210), "_CGXVT_SET_NATIVES_");
    EXPECT_STREQ(CGXEvent::GetName(299), "newdiplo");
    EXPECT_STREQ(CGXEvent::GetName(382), "_CGXEVT_UNITSIZELOSSES_");
    EXPECT_STREQ(CGXEvent::GetName(4), "Uknown event 4");
    EXPECT_STREQ(CGXEvent::GetName(383), "Uknown event 383");
    EXPECT_STREQ(CGXEvent::GetName(-1), "Uknown event -1");
    // Counts the types whose text is not the fallback: 311 of 383. The 12 characters compared are
    // the fallback up to its number.
    int named = 0;
    for (int t = 0; t <= 382; ++t)
        named += std::strncmp(CGXEvent::GetName(t), "Uknown event", 12) != 0;
    EXPECT_EQ(named, 311);
    CGXTimerEvent month(22, ALLID);
    EXPECT_STREQ(month.GetName(), " _CGXEVT_TIMER_MONTH_ ");
}

TEST(EventNames, HexHelpers)
{
    // The filler shows that an empty input still writes the closing NUL.
    char out[8] = {'z', 'z'};
    CGXEvent::BinToStr(out, "", 0);
    EXPECT_STREQ(out, "");
    // Two hex digits a byte, the high half first, so 0x0A becomes 0A. The output needs twice the
    // length plus one, here 5 characters. The way back must write just two bytes, since the target
    // has room for no more.
    const char bytes[2] = {0x0A, static_cast<char>(0xFF)};
    CGXEvent::BinToStr(out, bytes, 2);
    EXPECT_STREQ(out, "0AFF");
    char back[2] = {};
    CGXEvent::StrToBin(back, "0AFF");
    EXPECT_EQ(back[0], 0x0A);
    // Where char is signed, 0xFF reads as -1, and the comparison would fail without the cast.
    EXPECT_EQ(static_cast<unsigned char>(back[1]), 0xFF);
}

namespace {
CGXEvent* gSeen = nullptr;
class Receiver : public CGXDynamicObject {
public:
    // Notes the event and answers 3, which cannot be mistaken for the 0 that UpdateObject gives
    // for the other kinds of object.
    int Update(CGXEvent* e) override
    {
        gSeen = e;
        return 3;
    }
};
}  // namespace

TEST(EventObject, UpdateObjectHandsTheEventToTheReceiver)
{
    CGXUnitEvent e(53, CGXID(4712, 1));
    Receiver r;
    gSeen = nullptr;
    // The receiver object was never given an id, so delivery follows the pointer passed in and not
    // the id stored in the event. The return value is the one from Update.
    EXPECT_EQ(e.UpdateObject(static_cast<CGXDynamicObject*>(&r)), 3);
    EXPECT_EQ(gSeen, &e);
    CIdentity plain;
    CGXStaticObject country;
    EXPECT_EQ(e.UpdateObject(&plain), 0);
    EXPECT_EQ(e.UpdateObject(&country), 0);
}

TEST(EventObject, AnimationTickAndInputGoToTheirOwnHandlers)
{
    CGXAnimTickEvent tick(25, ALLID);
    CGXInputEvent input(13, ALLID);
    EXPECT_EQ(tick.Process(), 0);  // no display list: not taken
    // The hooks answer 3 only for the type they expect, so an event handed to the wrong one would
    // show up as 0. Process passes the answer on.
    SessionHooks::SetAnimTickHook([](CGXEvent* e) { return e->GetType() == 25 ? 3 : 0; });
    SessionHooks::SetInputHook([](CGXEvent* e) { return e->GetType() == 13 ? 3 : 0; });
    EXPECT_EQ(tick.Process(), 3);
    EXPECT_EQ(input.Process(), 3);
    // Hooks are shared state, and this suite has no fixture that clears them.
    SessionHooks::ResetAll();
}

TEST(EventObject, OverlongListsAreCutToWhatTheNetworkBlockHolds)
{
    // The block size is a 16-bit number. 65535 - 2 leaves 65533 bytes for the record, and less the
    // 26 before the text 65507 characters with the NUL, so 65506 of the 70000 letters remain.
    const std::string text(70000, 'a');
    CGXChatEvent chat(text.c_str(), 0, ALLID);
    EXPECT_EQ(chat.GetData()->count, 65507);
    EXPECT_EQ(std::strlen(chat.GetText()), 65506u);
    EXPECT_EQ(chat.GetDataSize(), 65533u);
    CGXNetEvent net;
    ASSERT_EQ(net.ConvertFrom(&chat), 1);
    EXPECT_EQ(net.GetBuffer()->size, 65535);

    // A negative length has to count as empty; taken as unsigned it would be huge.
    CGXSpeechEvent speech(reinterpret_cast<const unsigned char*>("x"), -4, 1, NOID);
    EXPECT_EQ(speech.GetData()->count, 0);
}

TEST(EventObject, ListConstructors)
{
    CParseOption a, b;
    a.status = 1;
    b.status = 0;
    CList<CParseOption*> options;
    options.Append(&a);
    options.Append(&b);
    // Stores the status of the list entries in list order, 4 bytes apiece: 26 + 2 * 4 = 34.
    CGXOptionsEvent opt(ALLID, options);
    ASSERT_EQ(opt.GetData()->count, 2);
    const GXBool32* states = opt.GetData()->options;
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 0);
    EXPECT_EQ(opt.GetDataSize(), 34u);

    CList<int32_t> provinces, owners;
    provinces.Append(7);
    provinces.Append(8);
    owners.Append(3);
    owners.Append(4);
    // The two lists are read side by side, so item 1 joins province 8 with owner 4.
    CGXCreatePeaceOfferEvent peace(250, DIPLOMACY_SERVER, DynamicID(4712, 1), DynamicID(4712, 2), 3, 4, provinces,
                                   owners);
    const CGXPeaceOfferItem* items = peace.GetData()->items;
    EXPECT_EQ(items[1].province, 8);
    EXPECT_EQ(items[1].country, 4);
    EXPECT_EQ(peace.GetDataSize(), 118u);
}

TEST(EventObject, VariableRecordsBuiltWithoutACountHoldTheirWholeSize)
{
    // A variable-size event made by the plain (type, receiver) constructor
    // holds no items; its network copy must stay within its allocation.
    std::vector<std::unique_ptr<CGXEvent>> events;
    events.push_back(std::make_unique<CGXBattleWonEvent>(143, CGXID(3, 1)));
    events.push_back(std::make_unique<CGXCreateCountryEvent>(205, CGXID(3, 1)));
    // Without a count a chat event measures 26 bytes. One made from an empty text has 27, because
    // its NUL counts as an item.
    events.push_back(std::make_unique<CGXChatEvent>(0, ALLID));
    events.push_back(std::make_unique<CGXSpeechEvent>(4, NOID));
    events.push_back(std::make_unique<CGXOptionsEvent>(381, ALLID));
    events.push_back(std::make_unique<CGXUnitMovePathEvent>(51, CGXID(4712, 1)));
    events.push_back(std::make_unique<CGXCreatePeaceOfferEvent>(250, DIPLOMACY_SERVER));
    // In the order of the events pushed above; the two lists must be changed together.
    const uint32_t sizes[] = {34, 34, 26, 26, 26, 26, 102};
    for (size_t i = 0; i < events.size(); ++i) {
        CGXEvent* e = events[i].get();
        SCOPED_TRACE(e->GetType());
        EXPECT_EQ(e->GetDataSize(), sizes[i]);
        CGXNetEvent net;
        ASSERT_EQ(net.ConvertFrom(e), 1);
        EXPECT_EQ(net.GetDataSize(), sizes[i]);
        // Compares the 16 header bytes, the part that these classes have in common.
        EXPECT_EQ(std::memcmp(net.GetEventData(), e->GetEventData(), 16), 0);
    }
}
