// The data records of the events. Every record begins with the 16-byte
// header CGXEventData; its own fields follow at their natural alignment. The
// network copy takes a record byte for byte and the frame codec packs it
// field by field, so these layouts are shared by every machine of a game and
// are checked below, field by field.
//
// A bool32 field is a 32-bit truth value that travels in one byte. A field
// declared [1] after a count is the first of `count` items that follow the
// fixed part in a record allocated as a byte array (the variable-size
// records, described by kVariable).
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/Date.h"
#include "session/Identity.h"

using GXBool32 = int32_t;

// The common header: type, date, receiver.
struct CGXEventData {
    // Decides which class a received record is rebuilt as, so it must be set correctly before the
    // record is sent. One class can carry several types, as the created peace offer does with 250
    // and 270.
    uint16_t type;      // the CGXEvtType number, 0 to 382
    // Takes bytes 2 to 5. CDate is four bytes long but needs only two-byte alignment, so it
    // follows type directly; bytes 6 and 7 are then padding in front of receiver.
    CDate date;         // due date of a scheduled event; the send date on the network
    CGXID receiver;     // at byte 8: u16 type, 2 bytes padding, u32 number
};

// How a variable-size record is laid out and how large it is:
//   size = (sizeBase + itemSize x count) cut to 16 bits, and to an even
//   number when evenSize is set. nulTerminated: the items are a text whose
//   count includes its closing NUL.
struct GXVariableLayout {
    // Offsets count from the start of the record, header included. They repeat by hand what
    // offsetof gives for the fields, so a change to a variable record must be made both in its
    // struct and in its kVariable.
    int countOffset;   // the u16 count
    // Not always countOffset + 2: items of four-byte alignment leave a gap after the count. In
    // CGXBattleWonEventData the count ends at 26 and the first item starts at 28.
    int itemsOffset;   // the first item
    // MaxCount() divides by this, so it must not be zero. The zeroed layout that a fixed-size
    // class has in the catalogue must therefore not be asked for a maximum.
    int itemSize;
    // In the records below this is sizeof the struct plus 2, for example 34 for a 32-byte struct.
    // It exceeds itemsOffset, so a record with no items still covers the whole struct, the
    // declared first item included.
    int sizeBase;
    // Where this is set below, sizeBase and itemSize are already even, so clearing the low bit
    // changes nothing. It would begin to matter if a record of odd-sized items set it.
    bool evenSize;
    // Set for the chat record only. Such a text has a count of at least 1, since an empty line
    // still carries its NUL.
    bool nulTerminated;

    // Three losers in CGXBattleWonEventData give 34 + 4 x 3 = 46 bytes. Sender and receiver must
    // agree on this formula, because a received size is compared with the one that the count
    // gives.
    constexpr uint32_t DataSize(uint32_t count) const
    {
        // The cut to 16 bits wraps without notice: 16384 items of four bytes on a base of 34 make
        // 65570, which becomes 34. Counts have to be held to MaxCount() before they get here.
        uint32_t n = (static_cast<uint32_t>(sizeBase) + static_cast<uint32_t>(itemSize) * count) & 0xFFFFu;
        return evenSize ? (n & ~1u) : n;
    }

    // The largest count whose record size still fits the 16-bit size field of
    // the network block (record size + 2).
    constexpr uint32_t MaxCount() const
    {
        // With a base of 34 and four-byte items this is (65535 - 2 - 34) / 4 = 16374, rounded
        // down. The record is then 65530 bytes and the block 65532, while one more item would make
        // 65536 and no longer fit.
        return (0xFFFFu - 2u - static_cast<uint32_t>(sizeBase)) / static_cast<uint32_t>(itemSize);
    }
};

// A fixed text field of a record: always ends with a NUL in its last byte
// once the record has come from another machine.
struct GXTextField {
    // Measured from the start of the record, header included, and kept by hand beside the struct.
    // When a field in front of the text changes, the record's kText has to change with it.
    int offset;
    // Counts the NUL, so a field of 32 holds at most 31 characters.
    int size;
};

// One province that changes hands in a peace offer, and its new owner.
struct CGXPeaceOfferItem {
    // The two fields fill eight bytes without padding, which is the itemSize given in
    // CGXCreatePeaceOfferEventData::kVariable. Another field here would change the size of every
    // item and needs that number changed as well.
    int32_t province;
    // The peace offer constructor writes 0 here for a province whose new owner was not supplied,
    // so 0 can mean either country 0 or no owner given.
    int32_t country;
};

struct CGXActivateLeaderEventData : CGXEventData {
    CGXID unit;
    CGXID leader;
};

struct CGXAllianceEventData : CGXEventData {
    int32_t country1;
    // A CGXID is eight bytes long but needs only four-byte alignment, because its widest member is
    // 32 bits. That is why it can start at 20 here without padding before it.
    CGXID alliance;
    // CGXAllianceEvent::GetSender() makes the sender from this slot and not from country1.
    // Swapping the two when filling the record would change who the event appears to come from.
    int32_t country2;
    GXBool32 flag;  // bool32, one byte on the network
};

struct CGXAnimTickEventData : CGXEventData {
    int32_t ticks;
};

struct CGXAnnexationEventData : CGXEventData {
    // CGXAnnexationEvent::GetSender() answers the country in this slot. It has to be filled in
    // before the sender is asked for, since a zeroed record names country 0.
    int32_t annexer;
    int32_t annexed;
    GXBool32 annexFlag;  // bool32, one byte on the network
};

struct CGXBattleLostEventData : CGXEventData {
    int32_t province;
    // Ends at 22, and two bytes of tail padding bring the record to 24. The record size used for a
    // received event is the full 24, not the sum of the fields.
    uint16_t combatValue;
};

struct CGXBattleWonEventData : CGXEventData {
    int32_t province;
    uint16_t combatValue;
    // Holds count at offset 24. Without this field count would move up to 22 and no longer match
    // the countOffset in kVariable.
    uint16_t pad0;
    uint16_t count;
    // Indexing past the first item is valid only up to count, and only in a record allocated for
    // that many. A CGXBattleWonEventData declared as a plain variable has room for one.
    int32_t losers[1];  // count items follow
    static constexpr GXVariableLayout kVariable{24, 28, 4, 34, true, false};
};

struct CGXBoostEventData : CGXEventData {
    float amount;
    int32_t field;
    int32_t country;
};

struct CGXBootUpEventData : CGXEventData {
    int32_t player;
    int32_t value;
};

struct CGXBuildArmyEventData : CGXEventData {
    int32_t province;
    float amount;
    CDate date1;
    // CDate fills exactly four bytes, so the two dates sit at 24 and 28 and unit follows at 32
    // without a gap.
    CDate orderDate;
    // This id and the three below, construction, leader and agent, are each an eight-byte type and
    // number pair. They refer to objects by identity, since a pointer would mean nothing on
    // another machine.
    CGXID unit;
    int32_t infantry;
    int32_t cavalry;
    int32_t artillery;
    CGXID construction;
    CGXID leader;
    CGXID agent;
};

struct CGXBuildEventData : CGXEventData {
    int32_t province;
    float amount;
    CDate date;
};

struct CGXBuildFacilityEventData : CGXEventData {
    int32_t province;
    float cost;
    CDate readyDate;
    int32_t facility;
    CGXID construction;
    int32_t country;
};

struct CGXBuildFleetEventData : CGXEventData {
    int32_t province;
    float amount;
    CDate date1;
    CDate orderDate;
    CGXID unit;
    uint16_t warships;
    uint16_t galleys;
    // The three 16-bit numbers take bytes 40 to 45, and two bytes of padding follow before leader.
    // Widening them to 32 bits, as the army record has its troop numbers, would move every field
    // after them.
    uint16_t transports;
    CGXID leader;
    // The order of leader and construction is the reverse of that in CGXBuildArmyEventData, so the
    // tail of one record cannot be copied over the other as a block.
    CGXID construction;
    CGXID agent;
};

struct CGXCOTData : CGXEventData {
    int32_t province;
};

struct CGXCasusBelliEventData : CGXEventData {
    int32_t value;
    CDate expiry;
    CGXID target;
    // Takes four bytes in memory and one on the network, so the memory size of 40 is not the
    // number of bytes that travel. Only the truth of the value should be relied on after the trip.
    GXBool32 temporary;  // bool32, one byte on the network
    GXBool32 extra;  // bool32, one byte on the network
};

struct CGXChangeModifierEventData : CGXEventData {
    int32_t value;
    CDate duration;
};

struct CGXChangeReligionEventData : CGXEventData {
    int32_t country;
    int32_t religion;
    GXBool32 flag;  // bool32, one byte on the network
};

struct CGXChangeReligionProvinceData : CGXEventData {
    int32_t religion;
};

struct CGXChatEventData : CGXEventData {
    // Both names share bytes 16 to 19, so writing one replaces the other. CGXChatEvent stores its
    // sender argument here.
    union {
        int32_t sender;  // the sending player's slot, or -1 for a notice
        int32_t colour;
    };
    // Includes the closing NUL: "Hello" is stored with count 6, and an empty line with count 1.
    uint16_t count;
    // A char needs no alignment, so the text starts at 22, directly after the count, with no gap.
    char text[1];  // count items follow
    // "Hello" gives 26 + 6 = 32 bytes, of which the text uses 22 to 27. The size is not made even,
    // so a four-letter word with count 5 gives 31. MaxCount() is 65533 - 26 = 65507.
    static constexpr GXVariableLayout kVariable{20, 22, 1, 26, false, true};
};

struct CGXCityEventData : CGXEventData {
    int32_t province;
    float population;
    float fortressLevel;
    int32_t manufactory;
};

struct CGXColonisationEventData : CGXEventData {
    int32_t province;
    float cost;
    CDate arrival;
    GXBool32 success;  // bool32, one byte on the network
    CGXID construction;
};

struct CGXCombatEventData : CGXEventData {
    int32_t combatType;
    CGXID combat;
    CDate date;
};

struct CGXCombatResultEventData : CGXEventData {
    CGXID combat;
    // fire and attacker are single bytes, unlike the bool32 attacker of CGXCombatUnitEventData.
    // They share one four-byte slot with two bytes of padding, which puts result1 at 28.
    uint8_t fire;
    uint8_t attacker;
    float result1;
    float result2;
};

struct CGXCombatUnitEventData : CGXEventData {
    CGXID combat;
    CGXID unit;
    GXBool32 attacker;  // bool32, one byte on the network
};

struct CGXCompetitionEventData : CGXEventData {
    int32_t province;
    float amount;
    CDate date;
    int32_t country;
    int32_t competitor;
};

struct CGXConstructionSpriteEventData : CGXEventData {
    CGXID construction;
    int32_t province;
};

// A request one country makes of a computer country (kinds 0 to 7: declare
// war on, offer peace to, leave alone an area, leave alone a country, hold
// an area, refuse trade with, lend money, share discoveries). No event type
// carries it.
struct CGXDipRequestEventData : CGXEventData {
    int32_t kind;
    int32_t target;
    int32_t area;
    int32_t requester;
};
struct CGXCountryEventData : CGXEventData {
    int32_t country;
    GXBool32 flag;  // bool32, one byte on the network
};

struct CGXCreateAllianceEventData : CGXEventData {
    int32_t value;
    CGXID alliance;
    int32_t founder;
    GXBool32 flag;  // bool32, one byte on the network
    CDate date;
    int32_t kind;
};

// Close to CGXBuildArmyEventData but with a single date, so unit is at 28 here and at 32 there.
// The two records must not be cast or copied into each other.
struct CGXCreateArmyOnFleetEventData : CGXEventData {
    int32_t province;
    float amount;
    CDate date;
    CGXID unit;
    CGXID fleet;
    CGXID construction;
    int32_t infantry;
    int32_t cavalry;
    int32_t artillery;
};

struct CGXCreateCountryEventData : CGXEventData {
    int32_t country;
    int32_t from;
    // Bytes 26 and 27 after the count are padding, because the 32-bit province numbers have to
    // start at a multiple of four.
    uint16_t count;
    int32_t provinces[1];  // count items follow
    // The numbers equal those of CGXBattleWonEventData because eight bytes of fixed fields stand
    // before the count in both. Five provinces give 34 + 4 x 5 = 54 bytes.
    static constexpr GXVariableLayout kVariable{24, 28, 4, 34, true, false};
};

struct CGXCreateFortressUnitEventData : CGXEventData {
    CGXID combat;
    int32_t ticks;
    CGXID unit;
    CGXID leader;
    int32_t infantry;
    int32_t cavalry;
    int32_t artillery;
};

struct CGXCreateLeaderEventData : CGXEventData {
    int32_t rank;
    // Filled from an 8-bit value that is widened with its sign, so -1 stays -1 here. The monarch
    // record keeps the same value in an unsigned byte.
    int32_t movement;
    // Not written by the constructor that takes CGXLeaderValues. It holds its place so that fire
    // stays at 28; removing it would shift every later field and break the layout shared between
    // machines.
    int32_t unused1;
    int32_t fire;
    int32_t shock;
    int32_t siege;
    // Keeps leaderType at 44 in the same way, and is also left unwritten by that constructor.
    int32_t unused2;
    int32_t leaderType;
    CGXID id;
    // At most 31 characters and a NUL. CopyName cuts longer names, and code that fills the field
    // directly has to keep the last byte for the NUL.
    char name[32];
    CDate deathDate;
    CDate startDate;
    // The name covers bytes 56 to 87, and deathDate follows at 88.
    static constexpr GXTextField kText{56, 32};
};

// Holds much the same values as the leader record but with the abilities as single bytes, so
// neither the offsets nor the size agree. Both are filled from a CGXLeaderValues.
struct CGXCreateMonarchEventData : CGXEventData {
    uint8_t rank;
    uint8_t movement;
    // Takes the place that unused1 has in the leader record and keeps fire at 19. The constructor
    // does not write it.
    uint8_t reserved1;
    uint8_t fire;
    uint8_t shock;
    uint8_t siege;
    // Sits at 22. One more byte of padding follows, because leaderType needs a multiple of four
    // and starts at 24.
    uint8_t reserved2;
    int32_t leaderType;
    CGXID id;
    char name[32];
    CDate deathDate;
    CDate startDate;
    // The order here is mil, dip, adm, while CGXMinisterData has adm, mil, dip. Fill both by field
    // name and do not copy one over the other.
    uint8_t mil;
    uint8_t dip;
    uint8_t adm;
    // Needs its own offset of 36, because the byte-sized abilities put the name 20 bytes earlier
    // than in the leader record.
    static constexpr GXTextField kText{36, 32};
};

struct CGXCreatePeaceOfferEventData : CGXEventData {
    // Not written by the constructors that take provinces. It keeps the zero of a new record until
    // the caller sets it, and 0 is also a usable country number.
    int32_t country;
    CGXID offer;
    CGXID war;
    // from and to are the two parties and are plain 32-bit country values, while offer and war
    // above them are full ids.
    int32_t from;
    int32_t to;
    // From here down to access the constructors write nothing. A term that the caller leaves alone
    // stays zero, which for the bool32 fields means false.
    GXBool32 demanding;  // bool32, one byte on the network
    float cash;
    int32_t value;
    int32_t score;
    // This begins a run of seven bool32 fields that take 28 bytes in memory and 7 on the network.
    GXBool32 separateFrom;  // bool32, one byte on the network
    GXBool32 separateTo;  // bool32, one byte on the network
    GXBool32 isBetter;  // bool32, one byte on the network
    GXBool32 annexation;  // bool32, one byte on the network
    GXBool32 religion;  // bool32, one byte on the network
    GXBool32 vassalisation;  // bool32, one byte on the network
    GXBool32 access;  // bool32, one byte on the network
    // The constructor bounds this at 8178, the most items of eight bytes that fit. Loops over
    // items should run to this value and not to the number of provinces that was asked for.
    uint16_t count;
    CGXPeaceOfferItem items[1];  // count items follow
    // Three provinces give 102 + 8 x 3 = 126 bytes, with the items in bytes 92 to 115. At the
    // maximum of 8178 items the record is 65526 bytes.
    static constexpr GXVariableLayout kVariable{88, 92, 8, 102, true, false};
};

struct CGXDateEventData : CGXEventData {
    // Separate from the date of the header. Both can be named date, and this one hides the other,
    // so the header's has to be written as CGXEventData::date.
    CDate date;
};

struct CGXDetoriateWarscoreEventData : CGXEventData {
    int32_t value;
};

struct CGXDynMissionEventData : CGXEventData {
    CGXID mission;
    // The arguments are stored in the order 3, 4, 2, 1. Assign them by name, since filling the
    // record in numeric order would mix them up.
    int32_t arg3;
    int32_t arg4;
    int32_t arg2;
    int32_t arg1;
    int32_t kind;
    CDate date;
};

struct CGXEconomicBoomEventData : CGXEventData {
    int32_t goods;
};

struct CGXEfficiencyData : CGXEventData {
    float value;
};

struct CGXExpandFortressEventData : CGXEventData {
    int32_t province;
    CGXID construction;
    int32_t country;
};

struct CGXFlagData : CGXEventData {
    int32_t value;
    // A plain int32_t and not a GXBool32, so nothing here limits it to a truth value.
    int32_t flag;
};

struct CGXFlagNameEventData : CGXEventData {
    // Room for 63 characters and the NUL. The field ends the record, so its last byte is also the
    // record's last byte, at 79.
    char name[64];
    static constexpr GXTextField kText{16, 64};
};

struct CGXGameEventEventData : CGXEventData {
    CGXID event;
    CGXID country;
    int32_t seed;
};

struct CGXGiftEventData : CGXEventData {
    float amount;
    int32_t giver;
};

struct CGXHonorAllianceEventData : CGXEventData {
    int32_t country;
    CGXID alliance;
    CGXID side;
    CGXID war;
    int32_t enemy;
    int32_t caller;
};

struct CGXIdentityEventData : CGXEventData {
    CGXID object;
};

struct CGXImprovementEventData : CGXEventData {
    int32_t province;
    int32_t improvement;
    CGXID construction;
    int32_t country;
};

struct CGXInflationEventData : CGXEventData {
    float amount;
};

struct CGXInitPacketData : CGXEventData {
    int32_t player;
    int32_t size;
};

struct CGXInputEventData : CGXEventData {
    int32_t key;
    int32_t modifier;
    int32_t x;
    int32_t y;
};

// Several other records, such as CGXCOTData and CGXProvEventData, also have one 32-bit field and
// 20 bytes. The size cannot tell them apart; the type in the header does.
struct CGXIntData : CGXEventData {
    int32_t value;
};

struct CGXInvestmentEventData : CGXEventData {
    int32_t country;
    float share1;
    float share2;
    float share3;
    float share4;
    float share5;
};

struct CGXLeaderEventData : CGXEventData {
    CGXID leader;
};

struct CGXLevelEventData : CGXEventData {
    float damage;
};

struct CGXLoanEventData : CGXEventData {
    CGXID loan;
    CGXID lender;
    float amount;
    int32_t interest;
    CDate date;
    int32_t owner;
};

struct CGXMaintenanceEventData : CGXEventData {
    int32_t country;
    float land;
    float naval;
};

struct CGXMercenaryEventData : CGXEventData {
    CGXID id;
    int32_t country;
    int32_t value;
};

struct CGXMerchantEventData : CGXEventData {
    int32_t province;
    float cost;
    CDate arrival;
    // Unnamed in use but still part of the layout: it occupies bytes 28 to 31, keeps construction
    // at 32, and costs its one byte on the network.
    GXBool32 reserved;  // bool32, one byte on the network
    CGXID construction;
    uint8_t success;
    // A value from 0 to 255, not the count of a variable-size record. There is no kVariable here
    // and the record is always 48 bytes.
    uint8_t count;
    int32_t country;
};

struct CGXMinisterData : CGXEventData {
    GXBool32 checkMonarch;  // bool32, one byte on the network
    CGXID monarch;
    // Stands in the middle of the record, so changing its length would move adm, mil and dip as
    // well as kText.
    char name[64];
    int32_t adm;
    int32_t mil;
    int32_t dip;
    static constexpr GXTextField kText{28, 64};
};

struct CGXMissionEventData : CGXEventData {
    CGXID mission;
    CGXID country;
};

struct CGXMissionTypeEventData : CGXEventData {
    int32_t kind;
};

struct CGXMonarchEventData : CGXEventData {
    CGXID monarch;
    int32_t country;
};

struct CGXMonarchNameEventData : CGXEventData {
    char name[64];
    static constexpr GXTextField kText{16, 64};
};

struct CGXMoneyEventData : CGXEventData {
    float amount;
    int32_t reason;
};

struct CGXNativesEventData : CGXEventData {
    int32_t natives;
};

struct CGXOptionsEventData : CGXEventData {
    // Two bytes of padding follow, so the first option is at 20. The constructor gives an option
    // list that is null a count of 0.
    uint16_t count;
    // Each option takes four bytes in this record even though it travels in one, so step through
    // the array by index and not by network position.
    GXBool32 options[1];  // bool32, one byte each on the network
    // Three options give 26 + 4 x 3 = 38 bytes in memory. The maximum is 65507 / 4 = 16376
    // options.
    static constexpr GXVariableLayout kVariable{16, 20, 4, 26, true, false};
};

struct CGXPacketData : CGXEventData {
    // The buffer is part of the fixed record: there is no kVariable, so the record takes 2072
    // bytes however little of the buffer is filled.
    uint8_t data[2048];
    int32_t player;
    int32_t size;
};

struct CGXPatrolEventData : CGXEventData {
    CGXID unit;
    GXBool32 flag;  // bool32, one byte on the network
};

struct CGXPauseEventData : CGXEventData {
    int32_t player;
};

struct CGXPeaceOfferEventData : CGXEventData {
    int32_t country1;
    CGXID offer;
    // CGXPeaceOfferEvent::GetSender() answers this country, so country2 is the side that the event
    // comes from.
    int32_t country2;
};

struct CGXPolicyEventData : CGXEventData {
    int32_t policy;
    int32_t value;
    int32_t country;
    GXBool32 byEvent;  // bool32, one byte on the network
};

struct CGXProductionFacilityData : CGXEventData {
    int32_t facility;
};

struct CGXProvEventData : CGXEventData {
    int32_t province;
};

struct CGXProvinceIncomeData : CGXEventData {
    float change;
};

struct CGXQuestionData : CGXEventData {
    int32_t answer;
};

struct CGXRelationEventData : CGXEventData {
    float change;
    float value;
    // One byte, followed by one byte of padding so that country1 starts at an even offset.
    uint8_t action;
    // Only 16 bits wide, while most records hold a country in 32. A slot of -1 stored here reads
    // back as 65535, so it must not be compared with -1.
    uint16_t country1;
    uint16_t country2;
};

struct CGXRemovePlayerEventData : CGXEventData {
    int32_t player;
};

struct CGXRenameObjectEventData : CGXEventData {
    CGXID object;
    // Half the length of the 64-byte name fields elsewhere, so a name copied from one of those has
    // to be cut to 31 characters.
    char name[32];
    static constexpr GXTextField kText{24, 32};
};

struct CGXRequestLeaderEventData : CGXEventData {
    int32_t country;
    CGXID unit;
};

struct CGXRequestReplacementLeaderEventData : CGXEventData {
    int32_t country;
    CGXID unit;
    CGXID leader;
};

struct CGXRequestSplitWarEventData : CGXEventData {
    CGXID war;
    int32_t country1;
    int32_t country2;
};

struct CGXRetreatEventData : CGXEventData {
    CGXID combat;
    int32_t province;
    GXBool32 attacker;  // bool32, one byte on the network
};

struct CGXRetreatMoraleEventData : CGXEventData {
    float morale;
};

struct CGXSendPlayerEventData : CGXEventData {
    int32_t player;
    int32_t playerId;
    int32_t value2;
    // Starts at 28, after three 32-bit fields, and ends at 91. The three fields after it depend on
    // its length.
    char name[64];
    int32_t value3;
    int32_t country;
    int32_t value5;
    static constexpr GXTextField kText{28, 64};
};

struct CGXSendStatusEventData : CGXEventData {
    int32_t country;
    GXBool32 flag1;  // bool32, one byte on the network
    GXBool32 flag2;  // bool32, one byte on the network
    GXBool32 flag3;  // bool32, one byte on the network
};

struct CGXSetAllowedToSendDateEventData : CGXEventData {
    int32_t country;
    CDate date;
};

struct CGXSetCountryEventData : CGXEventData {
    int32_t player;
    int32_t country;
    GXBool32 isHost;  // bool32, one byte on the network
};

struct CGXSetOptionsEventData : CGXEventData {
    // A fixed set of twelve with no count, so the record is always the same size.
    // CGXOptionsEventData is the variable-size one and stores its options as bool32.
    int32_t options[12];
};

struct CGXSetScenarioEventData : CGXEventData {
    int32_t seed;
    // CGXSetScenarioEvent cuts the name to 127 characters. The cut is not logged there, so a
    // longer name arrives shortened without a trace.
    char name[128];
    int32_t size;
    int32_t checksum;
    // The text takes bytes 20 to 147, and size follows directly at 148.
    static constexpr GXTextField kText{20, 128};
};

struct CGXSetVictoryEventData : CGXEventData {
    int32_t gameType;
    int32_t standardValue;
    int32_t supremacyValue;
    int32_t deathmatchValue;
};

struct CGXSiegeResultEventData : CGXEventData {
    CGXID combat;
    int32_t roll;
    int32_t value;
};

struct CGXSpeechEventData : CGXEventData {
    int32_t value;
    // May be 0, unlike the count of a chat line: null bytes or a length of zero or less give an
    // empty block.
    uint16_t count;
    // Raw bytes without a terminator, so they must not be read as a string; count is the only
    // thing that tells where they end.
    uint8_t data[1];  // count items follow
    // The same numbers as the chat record except that nulTerminated is false. Ten bytes give a
    // record of 26 + 10 = 36.
    static constexpr GXVariableLayout kVariable{20, 22, 1, 26, false, false};
};

// The old war and the two that replace it are given by id, each new one with its own attackers and
// defenders. All seven ids come first and the two 32-bit countries last.
struct CGXSplitWarEventData : CGXEventData {
    CGXID war;
    CGXID war1;
    CGXID war2;
    CGXID attackers1;
    CGXID attackers2;
    CGXID defenders1;
    CGXID defenders2;
    int32_t country1;
    int32_t country2;
};

struct CGXTickResourceEventData : CGXEventData {
    int32_t resource;
};

struct CGXTimerEventData : CGXEventData {
    CDate date;
};

struct CGXToleranceEventData : CGXEventData {
    int32_t country;
    // Signed bytes, so each value lies between -128 and 127. Eleven of them end at 31, and one
    // byte of tail padding completes the record.
    int8_t tolerance[11];
};

struct CGXTradeEventData : CGXEventData {
    int32_t country;
    int32_t other;
};

struct CGXTransferLeaderEventData : CGXEventData {
    CGXID from;
    CGXID to;
    CGXID leader;
};

struct CGXTransferTroopsEventData : CGXEventData {
    CGXID from;
    CGXID to;
    int32_t amount;
};

struct CGXTwoCountryEventData : CGXEventData {
    int32_t country1;
    int32_t country2;
};

struct CGXUnitEventData : CGXEventData {
    CGXID unit;
};

struct CGXUnitFinishedEventData : CGXEventData {
    GXBool32 immediate;  // bool32, one byte on the network
};

struct CGXUnitLossesEventData : CGXEventData {
    CGXID unit;
    float amount;
    // A single byte, while CGXUnitSizeLossesData has its kind in 32 bits. Three bytes of tail
    // padding follow.
    uint8_t kind;
};

struct CGXUnitMergeEventData : CGXEventData {
    CGXID unit1;
    CGXID unit2;
};

struct CGXUnitMoveAddDestEventData : CGXEventData {
    CGXID unit;
    uint16_t province;
    // A bool32 here but a 16-bit number in CGXUnitMovePathEventData, so the two have different
    // widths under one name.
    GXBool32 newDestination;  // bool32, one byte on the network
};

struct CGXUnitMoveDateEventData : CGXEventData {
    CDate startDate;
    CDate arrivalDate;
};

struct CGXUnitMoveEventData : CGXEventData {
    // Two bytes of padding follow the 16-bit number, since fleet needs a multiple of four.
    uint16_t province;
    CGXID fleet;
};

struct CGXUnitMovePathEventData : CGXEventData {
    // The constructor stores exactly 0 or 1. It is 16 bits wide and not a GXBool32, which leaves
    // count at 18.
    uint16_t newDestination;
    uint16_t count;
    // Province numbers are 16 bits wide here, so 65535 is the highest. They start directly after
    // the count, as both need only two-byte alignment.
    uint16_t path[1];  // count items follow
    // A path of four provinces gives 26 + 2 x 4 = 34 bytes. The maximum is 65507 / 2 = 32753
    // provinces, a record of 65532 bytes; a longer path is cut to its first provinces.
    static constexpr GXVariableLayout kVariable{18, 20, 2, 26, true, false};
};

struct CGXUnitServerMoveUpdateEventData : CGXEventData {
    CGXID unit;
    uint16_t province;
};

struct CGXUnitSizeLossesData : CGXEventData {
    CGXID unit;
    float loss1;
    float loss2;
    float loss3;
    int32_t kind;
};

struct CGXVpData : CGXEventData {
    float points;
    int32_t source;
};

struct CGXWarEventData : CGXEventData {
    CGXID war;
    CGXID attackerAlliance;
    CGXID defenderAlliance;
    // CGXWarEvent::GetSender() builds the sender from this slot, so the declaration appears to
    // come from the declarer and not from the target.
    int32_t declarer;
    int32_t target;
};

struct CGXWhitePeaceEventData : CGXEventData {
    CGXID war;
};

struct CGXWinnerEventData : CGXEventData {
    int32_t country;
};

// ------------------------------------------------------------- layout checks
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(sizeof(CGXEventData) == 16);
static_assert(offsetof(CGXEventData, type) == 0);
// Proves the two-byte alignment of CDate. If it ever needed four, the date would move to 4 and
// this check would stop the build.
static_assert(offsetof(CGXEventData, date) == 2);
static_assert(offsetof(CGXEventData, receiver) == 8);
static_assert(offsetof(CGXActivateLeaderEventData, unit) == 16);
static_assert(offsetof(CGXActivateLeaderEventData, leader) == 24);
static_assert(sizeof(CGXActivateLeaderEventData) == 32);
static_assert(offsetof(CGXAllianceEventData, country1) == 16);
static_assert(offsetof(CGXAllianceEventData, alliance) == 20);
static_assert(offsetof(CGXAllianceEventData, country2) == 28);
static_assert(offsetof(CGXAllianceEventData, flag) == 32);
static_assert(sizeof(CGXAllianceEventData) == 36);
static_assert(offsetof(CGXAnimTickEventData, ticks) == 16);
static_assert(sizeof(CGXAnimTickEventData) == 20);
static_assert(offsetof(CGXAnnexationEventData, annexer) == 16);
static_assert(offsetof(CGXAnnexationEventData, annexed) == 20);
static_assert(offsetof(CGXAnnexationEventData, annexFlag) == 24);
static_assert(sizeof(CGXAnnexationEventData) == 28);
static_assert(offsetof(CGXBattleLostEventData, province) == 16);
static_assert(offsetof(CGXBattleLostEventData, combatValue) == 20);
static_assert(sizeof(CGXBattleLostEventData) == 24);
static_assert(offsetof(CGXBattleWonEventData, province) == 16);
static_assert(offsetof(CGXBattleWonEventData, combatValue) == 20);
// Must equal the first number of the record's kVariable, and the next check the second. These
// checks look at the struct alone, so compare kVariable by eye when one of them changes.
static_assert(offsetof(CGXBattleWonEventData, count) == 24);
static_assert(offsetof(CGXBattleWonEventData, losers) == 28);
static_assert(sizeof(CGXBattleWonEventData) == 32);
static_assert(offsetof(CGXBoostEventData, amount) == 16);
static_assert(offsetof(CGXBoostEventData, field) == 20);
static_assert(offsetof(CGXBoostEventData, country) == 24);
static_assert(sizeof(CGXBoostEventData) == 28);
static_assert(offsetof(CGXBootUpEventData, player) == 16);
static_assert(offsetof(CGXBootUpEventData, value) == 20);
static_assert(sizeof(CGXBootUpEventData) == 24);
static_assert(offsetof(CGXBuildArmyEventData, province) == 16);
static_assert(offsetof(CGXBuildArmyEventData, amount) == 20);
static_assert(offsetof(CGXBuildArmyEventData, date1) == 24);
static_assert(offsetof(CGXBuildArmyEventData, orderDate) == 28);
static_assert(offsetof(CGXBuildArmyEventData, unit) == 32);
static_assert(offsetof(CGXBuildArmyEventData, infantry) == 40);
static_assert(offsetof(CGXBuildArmyEventData, cavalry) == 44);
static_assert(offsetof(CGXBuildArmyEventData, artillery) == 48);
static_assert(offsetof(CGXBuildArmyEventData, construction) == 52);
static_assert(offsetof(CGXBuildArmyEventData, leader) == 60);
static_assert(offsetof(CGXBuildArmyEventData, agent) == 68);
static_assert(sizeof(CGXBuildArmyEventData) == 76);
static_assert(offsetof(CGXBuildEventData, province) == 16);
static_assert(offsetof(CGXBuildEventData, amount) == 20);
static_assert(offsetof(CGXBuildEventData, date) == 24);
static_assert(sizeof(CGXBuildEventData) == 28);
static_assert(offsetof(CGXBuildFacilityEventData, province) == 16);
static_assert(offsetof(CGXBuildFacilityEventData, cost) == 20);
static_assert(offsetof(CGXBuildFacilityEventData, readyDate) == 24);
static_assert(offsetof(CGXBuildFacilityEventData, facility) == 28);
static_assert(offsetof(CGXBuildFacilityEventData, construction) == 32);
static_assert(offsetof(CGXBuildFacilityEventData, country) == 40);
static_assert(sizeof(CGXBuildFacilityEventData) == 44);
static_assert(offsetof(CGXBuildFleetEventData, province) == 16);
static_assert(offsetof(CGXBuildFleetEventData, amount) == 20);
static_assert(offsetof(CGXBuildFleetEventData, date1) == 24);
static_assert(offsetof(CGXBuildFleetEventData, orderDate) == 28);
static_assert(offsetof(CGXBuildFleetEventData, unit) == 32);
static_assert(offsetof(CGXBuildFleetEventData, warships) == 40);
static_assert(offsetof(CGXBuildFleetEventData, galleys) == 42);
static_assert(offsetof(CGXBuildFleetEventData, transports) == 44);
static_assert(offsetof(CGXBuildFleetEventData, leader) == 48);
static_assert(offsetof(CGXBuildFleetEventData, construction) == 56);
static_assert(offsetof(CGXBuildFleetEventData, agent) == 64);
static_assert(sizeof(CGXBuildFleetEventData) == 72);
static_assert(offsetof(CGXCOTData, province) == 16);
static_assert(sizeof(CGXCOTData) == 20);
static_assert(offsetof(CGXCasusBelliEventData, value) == 16);
static_assert(offsetof(CGXCasusBelliEventData, expiry) == 20);
static_assert(offsetof(CGXCasusBelliEventData, target) == 24);
static_assert(offsetof(CGXCasusBelliEventData, temporary) == 32);
static_assert(offsetof(CGXCasusBelliEventData, extra) == 36);
static_assert(sizeof(CGXCasusBelliEventData) == 40);
static_assert(offsetof(CGXChangeModifierEventData, value) == 16);
static_assert(offsetof(CGXChangeModifierEventData, duration) == 20);
static_assert(sizeof(CGXChangeModifierEventData) == 24);
static_assert(offsetof(CGXChangeReligionEventData, country) == 16);
static_assert(offsetof(CGXChangeReligionEventData, religion) == 20);
static_assert(offsetof(CGXChangeReligionEventData, flag) == 24);
static_assert(sizeof(CGXChangeReligionEventData) == 28);
static_assert(offsetof(CGXChangeReligionProvinceData, religion) == 16);
static_assert(sizeof(CGXChangeReligionProvinceData) == 20);
static_assert(offsetof(CGXChatEventData, sender) == 16);
static_assert(offsetof(CGXChatEventData, count) == 20);
static_assert(offsetof(CGXChatEventData, text) == 22);
// The one declared character ends at 23 and the struct is rounded up to 24. Size a chat record
// with DataSize() and not with sizeof.
static_assert(sizeof(CGXChatEventData) == 24);
static_assert(offsetof(CGXCityEventData, province) == 16);
static_assert(offsetof(CGXCityEventData, population) == 20);
static_assert(offsetof(CGXCityEventData, fortressLevel) == 24);
static_assert(offsetof(CGXCityEventData, manufactory) == 28);
static_assert(sizeof(CGXCityEventData) == 32);
static_assert(offsetof(CGXColonisationEventData, province) == 16);
static_assert(offsetof(CGXColonisationEventData, cost) == 20);
static_assert(offsetof(CGXColonisationEventData, arrival) == 24);
static_assert(offsetof(CGXColonisationEventData, success) == 28);
static_assert(offsetof(CGXColonisationEventData, construction) == 32);
static_assert(sizeof(CGXColonisationEventData) == 40);
static_assert(offsetof(CGXCombatEventData, combatType) == 16);
static_assert(offsetof(CGXCombatEventData, combat) == 20);
static_assert(offsetof(CGXCombatEventData, date) == 28);
static_assert(sizeof(CGXCombatEventData) == 32);
static_assert(offsetof(CGXCombatResultEventData, combat) == 16);
static_assert(offsetof(CGXCombatResultEventData, fire) == 24);
static_assert(offsetof(CGXCombatResultEventData, attacker) == 25);
// 24 plus two single bytes is 26, rounded up to 28 for the float.
static_assert(offsetof(CGXCombatResultEventData, result1) == 28);
static_assert(offsetof(CGXCombatResultEventData, result2) == 32);
static_assert(sizeof(CGXCombatResultEventData) == 36);
static_assert(offsetof(CGXCombatUnitEventData, combat) == 16);
static_assert(offsetof(CGXCombatUnitEventData, unit) == 24);
static_assert(offsetof(CGXCombatUnitEventData, attacker) == 32);
static_assert(sizeof(CGXCombatUnitEventData) == 36);
static_assert(offsetof(CGXCompetitionEventData, province) == 16);
static_assert(offsetof(CGXCompetitionEventData, amount) == 20);
static_assert(offsetof(CGXCompetitionEventData, date) == 24);
static_assert(offsetof(CGXCompetitionEventData, country) == 28);
static_assert(offsetof(CGXCompetitionEventData, competitor) == 32);
static_assert(sizeof(CGXCompetitionEventData) == 36);
static_assert(offsetof(CGXConstructionSpriteEventData, construction) == 16);
static_assert(offsetof(CGXConstructionSpriteEventData, province) == 24);
static_assert(sizeof(CGXConstructionSpriteEventData) == 28);
static_assert(offsetof(CGXCountryEventData, country) == 16);
static_assert(offsetof(CGXCountryEventData, flag) == 20);
static_assert(sizeof(CGXCountryEventData) == 24);
static_assert(offsetof(CGXCreateAllianceEventData, value) == 16);
static_assert(offsetof(CGXCreateAllianceEventData, alliance) == 20);
static_assert(offsetof(CGXCreateAllianceEventData, founder) == 28);
static_assert(offsetof(CGXCreateAllianceEventData, flag) == 32);
static_assert(offsetof(CGXCreateAllianceEventData, date) == 36);
static_assert(offsetof(CGXCreateAllianceEventData, kind) == 40);
static_assert(sizeof(CGXCreateAllianceEventData) == 44);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, province) == 16);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, amount) == 20);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, date) == 24);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, unit) == 28);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, fleet) == 36);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, construction) == 44);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, infantry) == 52);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, cavalry) == 56);
static_assert(offsetof(CGXCreateArmyOnFleetEventData, artillery) == 60);
// Six 32-bit values, one date and three ids after the header: 16 + 24 + 4 + 24 = 68 would be
// wrong, as there are five such values: 16 + 20 + 4 + 24 = 64.
static_assert(sizeof(CGXCreateArmyOnFleetEventData) == 64);
static_assert(offsetof(CGXCreateCountryEventData, country) == 16);
static_assert(offsetof(CGXCreateCountryEventData, from) == 20);
static_assert(offsetof(CGXCreateCountryEventData, count) == 24);
static_assert(offsetof(CGXCreateCountryEventData, provinces) == 28);
static_assert(sizeof(CGXCreateCountryEventData) == 32);
static_assert(offsetof(CGXCreateFortressUnitEventData, combat) == 16);
static_assert(offsetof(CGXCreateFortressUnitEventData, ticks) == 24);
static_assert(offsetof(CGXCreateFortressUnitEventData, unit) == 28);
static_assert(offsetof(CGXCreateFortressUnitEventData, leader) == 36);
static_assert(offsetof(CGXCreateFortressUnitEventData, infantry) == 44);
static_assert(offsetof(CGXCreateFortressUnitEventData, cavalry) == 48);
static_assert(offsetof(CGXCreateFortressUnitEventData, artillery) == 52);
static_assert(sizeof(CGXCreateFortressUnitEventData) == 56);
static_assert(offsetof(CGXCreateLeaderEventData, rank) == 16);
static_assert(offsetof(CGXCreateLeaderEventData, movement) == 20);
static_assert(offsetof(CGXCreateLeaderEventData, unused1) == 24);
static_assert(offsetof(CGXCreateLeaderEventData, fire) == 28);
static_assert(offsetof(CGXCreateLeaderEventData, shock) == 32);
static_assert(offsetof(CGXCreateLeaderEventData, siege) == 36);
static_assert(offsetof(CGXCreateLeaderEventData, unused2) == 40);
static_assert(offsetof(CGXCreateLeaderEventData, leaderType) == 44);
static_assert(offsetof(CGXCreateLeaderEventData, id) == 48);
static_assert(offsetof(CGXCreateLeaderEventData, name) == 56);
static_assert(offsetof(CGXCreateLeaderEventData, deathDate) == 88);
static_assert(offsetof(CGXCreateLeaderEventData, startDate) == 92);
static_assert(sizeof(CGXCreateLeaderEventData) == 96);
static_assert(offsetof(CGXCreateMonarchEventData, rank) == 16);
static_assert(offsetof(CGXCreateMonarchEventData, movement) == 17);
static_assert(offsetof(CGXCreateMonarchEventData, reserved1) == 18);
static_assert(offsetof(CGXCreateMonarchEventData, fire) == 19);
static_assert(offsetof(CGXCreateMonarchEventData, shock) == 20);
static_assert(offsetof(CGXCreateMonarchEventData, siege) == 21);
static_assert(offsetof(CGXCreateMonarchEventData, reserved2) == 22);
static_assert(offsetof(CGXCreateMonarchEventData, leaderType) == 24);
static_assert(offsetof(CGXCreateMonarchEventData, id) == 28);
static_assert(offsetof(CGXCreateMonarchEventData, name) == 36);
static_assert(offsetof(CGXCreateMonarchEventData, deathDate) == 68);
static_assert(offsetof(CGXCreateMonarchEventData, startDate) == 72);
static_assert(offsetof(CGXCreateMonarchEventData, mil) == 76);
static_assert(offsetof(CGXCreateMonarchEventData, dip) == 77);
static_assert(offsetof(CGXCreateMonarchEventData, adm) == 78);
// The three ability bytes end at 79, and one byte of tail padding makes the size a multiple of
// four.
static_assert(sizeof(CGXCreateMonarchEventData) == 80);
static_assert(offsetof(CGXCreatePeaceOfferEventData, country) == 16);
static_assert(offsetof(CGXCreatePeaceOfferEventData, offer) == 20);
static_assert(offsetof(CGXCreatePeaceOfferEventData, war) == 28);
static_assert(offsetof(CGXCreatePeaceOfferEventData, from) == 36);
static_assert(offsetof(CGXCreatePeaceOfferEventData, to) == 40);
static_assert(offsetof(CGXCreatePeaceOfferEventData, demanding) == 44);
static_assert(offsetof(CGXCreatePeaceOfferEventData, cash) == 48);
static_assert(offsetof(CGXCreatePeaceOfferEventData, value) == 52);
static_assert(offsetof(CGXCreatePeaceOfferEventData, score) == 56);
static_assert(offsetof(CGXCreatePeaceOfferEventData, separateFrom) == 60);
static_assert(offsetof(CGXCreatePeaceOfferEventData, separateTo) == 64);
static_assert(offsetof(CGXCreatePeaceOfferEventData, isBetter) == 68);
static_assert(offsetof(CGXCreatePeaceOfferEventData, annexation) == 72);
static_assert(offsetof(CGXCreatePeaceOfferEventData, religion) == 76);
static_assert(offsetof(CGXCreatePeaceOfferEventData, vassalisation) == 80);
static_assert(offsetof(CGXCreatePeaceOfferEventData, access) == 84);
// Seven bool32 fields from 60 on end at 60 + 7 x 4 = 88.
static_assert(offsetof(CGXCreatePeaceOfferEventData, count) == 88);
static_assert(offsetof(CGXCreatePeaceOfferEventData, items) == 92);
// The fixed part up to 92 and one item of eight bytes. sizeBase is 2 more than this.
static_assert(sizeof(CGXCreatePeaceOfferEventData) == 100);
static_assert(offsetof(CGXDateEventData, date) == 16);
static_assert(sizeof(CGXDateEventData) == 20);
static_assert(offsetof(CGXDetoriateWarscoreEventData, value) == 16);
static_assert(sizeof(CGXDetoriateWarscoreEventData) == 20);
static_assert(offsetof(CGXDynMissionEventData, mission) == 16);
static_assert(offsetof(CGXDynMissionEventData, arg3) == 24);
static_assert(offsetof(CGXDynMissionEventData, arg4) == 28);
static_assert(offsetof(CGXDynMissionEventData, arg2) == 32);
static_assert(offsetof(CGXDynMissionEventData, arg1) == 36);
static_assert(offsetof(CGXDynMissionEventData, kind) == 40);
static_assert(offsetof(CGXDynMissionEventData, date) == 44);
static_assert(sizeof(CGXDynMissionEventData) == 48);
static_assert(offsetof(CGXEconomicBoomEventData, goods) == 16);
static_assert(sizeof(CGXEconomicBoomEventData) == 20);
static_assert(offsetof(CGXEfficiencyData, value) == 16);
static_assert(sizeof(CGXEfficiencyData) == 20);
static_assert(offsetof(CGXExpandFortressEventData, province) == 16);
static_assert(offsetof(CGXExpandFortressEventData, construction) == 20);
static_assert(offsetof(CGXExpandFortressEventData, country) == 28);
static_assert(sizeof(CGXExpandFortressEventData) == 32);
static_assert(offsetof(CGXFlagData, value) == 16);
static_assert(offsetof(CGXFlagData, flag) == 20);
static_assert(sizeof(CGXFlagData) == 24);
static_assert(offsetof(CGXFlagNameEventData, name) == 16);
static_assert(sizeof(CGXFlagNameEventData) == 80);
static_assert(offsetof(CGXGameEventEventData, event) == 16);
static_assert(offsetof(CGXGameEventEventData, country) == 24);
static_assert(offsetof(CGXGameEventEventData, seed) == 32);
static_assert(sizeof(CGXGameEventEventData) == 36);
static_assert(offsetof(CGXGiftEventData, amount) == 16);
static_assert(offsetof(CGXGiftEventData, giver) == 20);
static_assert(sizeof(CGXGiftEventData) == 24);
static_assert(offsetof(CGXHonorAllianceEventData, country) == 16);
static_assert(offsetof(CGXHonorAllianceEventData, alliance) == 20);
static_assert(offsetof(CGXHonorAllianceEventData, side) == 28);
static_assert(offsetof(CGXHonorAllianceEventData, war) == 36);
static_assert(offsetof(CGXHonorAllianceEventData, enemy) == 44);
static_assert(offsetof(CGXHonorAllianceEventData, caller) == 48);
static_assert(sizeof(CGXHonorAllianceEventData) == 52);
static_assert(offsetof(CGXIdentityEventData, object) == 16);
static_assert(sizeof(CGXIdentityEventData) == 24);
static_assert(offsetof(CGXImprovementEventData, province) == 16);
static_assert(offsetof(CGXImprovementEventData, improvement) == 20);
static_assert(offsetof(CGXImprovementEventData, construction) == 24);
static_assert(offsetof(CGXImprovementEventData, country) == 32);
static_assert(sizeof(CGXImprovementEventData) == 36);
static_assert(offsetof(CGXInflationEventData, amount) == 16);
static_assert(sizeof(CGXInflationEventData) == 20);
static_assert(offsetof(CGXInitPacketData, player) == 16);
static_assert(offsetof(CGXInitPacketData, size) == 20);
static_assert(sizeof(CGXInitPacketData) == 24);
static_assert(offsetof(CGXInputEventData, key) == 16);
static_assert(offsetof(CGXInputEventData, modifier) == 20);
static_assert(offsetof(CGXInputEventData, x) == 24);
static_assert(offsetof(CGXInputEventData, y) == 28);
static_assert(sizeof(CGXInputEventData) == 32);
static_assert(offsetof(CGXIntData, value) == 16);
static_assert(sizeof(CGXIntData) == 20);
static_assert(offsetof(CGXInvestmentEventData, country) == 16);
static_assert(offsetof(CGXInvestmentEventData, share1) == 20);
static_assert(offsetof(CGXInvestmentEventData, share2) == 24);
static_assert(offsetof(CGXInvestmentEventData, share3) == 28);
static_assert(offsetof(CGXInvestmentEventData, share4) == 32);
static_assert(offsetof(CGXInvestmentEventData, share5) == 36);
static_assert(sizeof(CGXInvestmentEventData) == 40);
static_assert(offsetof(CGXLeaderEventData, leader) == 16);
static_assert(sizeof(CGXLeaderEventData) == 24);
static_assert(offsetof(CGXLevelEventData, damage) == 16);
static_assert(sizeof(CGXLevelEventData) == 20);
static_assert(offsetof(CGXLoanEventData, loan) == 16);
static_assert(offsetof(CGXLoanEventData, lender) == 24);
static_assert(offsetof(CGXLoanEventData, amount) == 32);
static_assert(offsetof(CGXLoanEventData, interest) == 36);
static_assert(offsetof(CGXLoanEventData, date) == 40);
static_assert(offsetof(CGXLoanEventData, owner) == 44);
static_assert(sizeof(CGXLoanEventData) == 48);
static_assert(offsetof(CGXMaintenanceEventData, country) == 16);
static_assert(offsetof(CGXMaintenanceEventData, land) == 20);
static_assert(offsetof(CGXMaintenanceEventData, naval) == 24);
static_assert(sizeof(CGXMaintenanceEventData) == 28);
static_assert(offsetof(CGXMercenaryEventData, id) == 16);
static_assert(offsetof(CGXMercenaryEventData, country) == 24);
static_assert(offsetof(CGXMercenaryEventData, value) == 28);
static_assert(sizeof(CGXMercenaryEventData) == 32);
static_assert(offsetof(CGXMerchantEventData, province) == 16);
static_assert(offsetof(CGXMerchantEventData, cost) == 20);
static_assert(offsetof(CGXMerchantEventData, arrival) == 24);
static_assert(offsetof(CGXMerchantEventData, reserved) == 28);
static_assert(offsetof(CGXMerchantEventData, construction) == 32);
static_assert(offsetof(CGXMerchantEventData, success) == 40);
static_assert(offsetof(CGXMerchantEventData, count) == 41);
// success and count end at 42, so two bytes of padding come before country.
static_assert(offsetof(CGXMerchantEventData, country) == 44);
static_assert(sizeof(CGXMerchantEventData) == 48);
static_assert(offsetof(CGXMinisterData, checkMonarch) == 16);
static_assert(offsetof(CGXMinisterData, monarch) == 20);
static_assert(offsetof(CGXMinisterData, name) == 28);
static_assert(offsetof(CGXMinisterData, adm) == 92);
static_assert(offsetof(CGXMinisterData, mil) == 96);
static_assert(offsetof(CGXMinisterData, dip) == 100);
static_assert(sizeof(CGXMinisterData) == 104);
static_assert(offsetof(CGXMissionEventData, mission) == 16);
static_assert(offsetof(CGXMissionEventData, country) == 24);
static_assert(sizeof(CGXMissionEventData) == 32);
static_assert(offsetof(CGXMissionTypeEventData, kind) == 16);
static_assert(sizeof(CGXMissionTypeEventData) == 20);
static_assert(offsetof(CGXMonarchEventData, monarch) == 16);
static_assert(offsetof(CGXMonarchEventData, country) == 24);
static_assert(sizeof(CGXMonarchEventData) == 28);
static_assert(offsetof(CGXMonarchNameEventData, name) == 16);
static_assert(sizeof(CGXMonarchNameEventData) == 80);
static_assert(offsetof(CGXMoneyEventData, amount) == 16);
static_assert(offsetof(CGXMoneyEventData, reason) == 20);
static_assert(sizeof(CGXMoneyEventData) == 24);
static_assert(offsetof(CGXNativesEventData, natives) == 16);
static_assert(sizeof(CGXNativesEventData) == 20);
static_assert(offsetof(CGXOptionsEventData, count) == 16);
static_assert(offsetof(CGXOptionsEventData, options) == 20);
static_assert(sizeof(CGXOptionsEventData) == 24);
static_assert(offsetof(CGXPacketData, data) == 16);
// The header and the buffer: 16 + 2048 = 2064. A change to the buffer length shows up here first.
static_assert(offsetof(CGXPacketData, player) == 2064);
static_assert(offsetof(CGXPacketData, size) == 2068);
static_assert(sizeof(CGXPacketData) == 2072);
static_assert(offsetof(CGXPatrolEventData, unit) == 16);
static_assert(offsetof(CGXPatrolEventData, flag) == 24);
static_assert(sizeof(CGXPatrolEventData) == 28);
static_assert(offsetof(CGXPauseEventData, player) == 16);
static_assert(sizeof(CGXPauseEventData) == 20);
static_assert(offsetof(CGXPeaceOfferEventData, country1) == 16);
static_assert(offsetof(CGXPeaceOfferEventData, offer) == 20);
static_assert(offsetof(CGXPeaceOfferEventData, country2) == 28);
static_assert(sizeof(CGXPeaceOfferEventData) == 32);
static_assert(offsetof(CGXPolicyEventData, policy) == 16);
static_assert(offsetof(CGXPolicyEventData, value) == 20);
static_assert(offsetof(CGXPolicyEventData, country) == 24);
static_assert(offsetof(CGXPolicyEventData, byEvent) == 28);
static_assert(sizeof(CGXPolicyEventData) == 32);
static_assert(offsetof(CGXProductionFacilityData, facility) == 16);
static_assert(sizeof(CGXProductionFacilityData) == 20);
static_assert(offsetof(CGXProvEventData, province) == 16);
static_assert(sizeof(CGXProvEventData) == 20);
static_assert(offsetof(CGXProvinceIncomeData, change) == 16);
static_assert(sizeof(CGXProvinceIncomeData) == 20);
static_assert(offsetof(CGXQuestionData, answer) == 16);
static_assert(sizeof(CGXQuestionData) == 20);
static_assert(offsetof(CGXRelationEventData, change) == 16);
static_assert(offsetof(CGXRelationEventData, value) == 20);
static_assert(offsetof(CGXRelationEventData, action) == 24);
static_assert(offsetof(CGXRelationEventData, country1) == 26);
static_assert(offsetof(CGXRelationEventData, country2) == 28);
static_assert(sizeof(CGXRelationEventData) == 32);
static_assert(offsetof(CGXRemovePlayerEventData, player) == 16);
static_assert(sizeof(CGXRemovePlayerEventData) == 20);
static_assert(offsetof(CGXRenameObjectEventData, object) == 16);
static_assert(offsetof(CGXRenameObjectEventData, name) == 24);
static_assert(sizeof(CGXRenameObjectEventData) == 56);
static_assert(offsetof(CGXRequestLeaderEventData, country) == 16);
static_assert(offsetof(CGXRequestLeaderEventData, unit) == 20);
static_assert(sizeof(CGXRequestLeaderEventData) == 28);
static_assert(offsetof(CGXRequestReplacementLeaderEventData, country) == 16);
static_assert(offsetof(CGXRequestReplacementLeaderEventData, unit) == 20);
static_assert(offsetof(CGXRequestReplacementLeaderEventData, leader) == 28);
static_assert(sizeof(CGXRequestReplacementLeaderEventData) == 36);
static_assert(offsetof(CGXRequestSplitWarEventData, war) == 16);
static_assert(offsetof(CGXRequestSplitWarEventData, country1) == 24);
static_assert(offsetof(CGXRequestSplitWarEventData, country2) == 28);
static_assert(sizeof(CGXRequestSplitWarEventData) == 32);
static_assert(offsetof(CGXRetreatEventData, combat) == 16);
static_assert(offsetof(CGXRetreatEventData, province) == 24);
static_assert(offsetof(CGXRetreatEventData, attacker) == 28);
static_assert(sizeof(CGXRetreatEventData) == 32);
static_assert(offsetof(CGXRetreatMoraleEventData, morale) == 16);
static_assert(sizeof(CGXRetreatMoraleEventData) == 20);
static_assert(offsetof(CGXSendPlayerEventData, player) == 16);
static_assert(offsetof(CGXSendPlayerEventData, playerId) == 20);
static_assert(offsetof(CGXSendPlayerEventData, value2) == 24);
static_assert(offsetof(CGXSendPlayerEventData, name) == 28);
static_assert(offsetof(CGXSendPlayerEventData, value3) == 92);
static_assert(offsetof(CGXSendPlayerEventData, country) == 96);
static_assert(offsetof(CGXSendPlayerEventData, value5) == 100);
static_assert(sizeof(CGXSendPlayerEventData) == 104);
static_assert(offsetof(CGXSendStatusEventData, country) == 16);
static_assert(offsetof(CGXSendStatusEventData, flag1) == 20);
static_assert(offsetof(CGXSendStatusEventData, flag2) == 24);
static_assert(offsetof(CGXSendStatusEventData, flag3) == 28);
static_assert(sizeof(CGXSendStatusEventData) == 32);
static_assert(offsetof(CGXSetAllowedToSendDateEventData, country) == 16);
static_assert(offsetof(CGXSetAllowedToSendDateEventData, date) == 20);
static_assert(sizeof(CGXSetAllowedToSendDateEventData) == 24);
static_assert(offsetof(CGXSetCountryEventData, player) == 16);
static_assert(offsetof(CGXSetCountryEventData, country) == 20);
static_assert(offsetof(CGXSetCountryEventData, isHost) == 24);
static_assert(sizeof(CGXSetCountryEventData) == 28);
static_assert(offsetof(CGXSetOptionsEventData, options) == 16);
// 16 + 12 x 4 = 64.
static_assert(sizeof(CGXSetOptionsEventData) == 64);
static_assert(offsetof(CGXSetScenarioEventData, seed) == 16);
static_assert(offsetof(CGXSetScenarioEventData, name) == 20);
static_assert(offsetof(CGXSetScenarioEventData, size) == 148);
static_assert(offsetof(CGXSetScenarioEventData, checksum) == 152);
static_assert(sizeof(CGXSetScenarioEventData) == 156);
static_assert(offsetof(CGXSetVictoryEventData, gameType) == 16);
static_assert(offsetof(CGXSetVictoryEventData, standardValue) == 20);
static_assert(offsetof(CGXSetVictoryEventData, supremacyValue) == 24);
static_assert(offsetof(CGXSetVictoryEventData, deathmatchValue) == 28);
static_assert(sizeof(CGXSetVictoryEventData) == 32);
static_assert(offsetof(CGXSiegeResultEventData, combat) == 16);
static_assert(offsetof(CGXSiegeResultEventData, roll) == 24);
static_assert(offsetof(CGXSiegeResultEventData, value) == 28);
static_assert(sizeof(CGXSiegeResultEventData) == 32);
static_assert(offsetof(CGXSpeechEventData, value) == 16);
static_assert(offsetof(CGXSpeechEventData, count) == 20);
static_assert(offsetof(CGXSpeechEventData, data) == 22);
static_assert(sizeof(CGXSpeechEventData) == 24);
static_assert(offsetof(CGXSplitWarEventData, war) == 16);
static_assert(offsetof(CGXSplitWarEventData, war1) == 24);
static_assert(offsetof(CGXSplitWarEventData, war2) == 32);
static_assert(offsetof(CGXSplitWarEventData, attackers1) == 40);
static_assert(offsetof(CGXSplitWarEventData, attackers2) == 48);
static_assert(offsetof(CGXSplitWarEventData, defenders1) == 56);
static_assert(offsetof(CGXSplitWarEventData, defenders2) == 64);
// Seven ids of eight bytes after the header: 16 + 56 = 72.
static_assert(offsetof(CGXSplitWarEventData, country1) == 72);
static_assert(offsetof(CGXSplitWarEventData, country2) == 76);
static_assert(sizeof(CGXSplitWarEventData) == 80);
static_assert(offsetof(CGXTickResourceEventData, resource) == 16);
static_assert(sizeof(CGXTickResourceEventData) == 20);
static_assert(offsetof(CGXTimerEventData, date) == 16);
static_assert(sizeof(CGXTimerEventData) == 20);
static_assert(offsetof(CGXToleranceEventData, country) == 16);
static_assert(offsetof(CGXToleranceEventData, tolerance) == 20);
static_assert(sizeof(CGXToleranceEventData) == 32);
static_assert(offsetof(CGXTradeEventData, country) == 16);
static_assert(offsetof(CGXTradeEventData, other) == 20);
static_assert(sizeof(CGXTradeEventData) == 24);
static_assert(offsetof(CGXTransferLeaderEventData, from) == 16);
static_assert(offsetof(CGXTransferLeaderEventData, to) == 24);
static_assert(offsetof(CGXTransferLeaderEventData, leader) == 32);
static_assert(sizeof(CGXTransferLeaderEventData) == 40);
static_assert(offsetof(CGXTransferTroopsEventData, from) == 16);
static_assert(offsetof(CGXTransferTroopsEventData, to) == 24);
static_assert(offsetof(CGXTransferTroopsEventData, amount) == 32);
static_assert(sizeof(CGXTransferTroopsEventData) == 36);
static_assert(offsetof(CGXTwoCountryEventData, country1) == 16);
static_assert(offsetof(CGXTwoCountryEventData, country2) == 20);
static_assert(sizeof(CGXTwoCountryEventData) == 24);
static_assert(offsetof(CGXUnitEventData, unit) == 16);
static_assert(sizeof(CGXUnitEventData) == 24);
static_assert(offsetof(CGXUnitFinishedEventData, immediate) == 16);
static_assert(sizeof(CGXUnitFinishedEventData) == 20);
static_assert(offsetof(CGXUnitLossesEventData, unit) == 16);
static_assert(offsetof(CGXUnitLossesEventData, amount) == 24);
static_assert(offsetof(CGXUnitLossesEventData, kind) == 28);
static_assert(sizeof(CGXUnitLossesEventData) == 32);
static_assert(offsetof(CGXUnitMergeEventData, unit1) == 16);
static_assert(offsetof(CGXUnitMergeEventData, unit2) == 24);
static_assert(sizeof(CGXUnitMergeEventData) == 32);
static_assert(offsetof(CGXUnitMoveAddDestEventData, unit) == 16);
static_assert(offsetof(CGXUnitMoveAddDestEventData, province) == 24);
// The 16-bit province ends at 26, and the bool32 is aligned up to 28.
static_assert(offsetof(CGXUnitMoveAddDestEventData, newDestination) == 28);
static_assert(sizeof(CGXUnitMoveAddDestEventData) == 32);
static_assert(offsetof(CGXUnitMoveDateEventData, startDate) == 16);
static_assert(offsetof(CGXUnitMoveDateEventData, arrivalDate) == 20);
static_assert(sizeof(CGXUnitMoveDateEventData) == 24);
static_assert(offsetof(CGXUnitMoveEventData, province) == 16);
static_assert(offsetof(CGXUnitMoveEventData, fleet) == 20);
static_assert(sizeof(CGXUnitMoveEventData) == 28);
static_assert(offsetof(CGXUnitMovePathEventData, newDestination) == 16);
static_assert(offsetof(CGXUnitMovePathEventData, count) == 18);
static_assert(offsetof(CGXUnitMovePathEventData, path) == 20);
// The one declared province ends at 22 and the struct is rounded up to 24, because receiver in the
// header needs four-byte alignment.
static_assert(sizeof(CGXUnitMovePathEventData) == 24);
static_assert(offsetof(CGXUnitServerMoveUpdateEventData, unit) == 16);
static_assert(offsetof(CGXUnitServerMoveUpdateEventData, province) == 24);
static_assert(sizeof(CGXUnitServerMoveUpdateEventData) == 28);
static_assert(offsetof(CGXUnitSizeLossesData, unit) == 16);
static_assert(offsetof(CGXUnitSizeLossesData, loss1) == 24);
static_assert(offsetof(CGXUnitSizeLossesData, loss2) == 28);
static_assert(offsetof(CGXUnitSizeLossesData, loss3) == 32);
static_assert(offsetof(CGXUnitSizeLossesData, kind) == 36);
static_assert(sizeof(CGXUnitSizeLossesData) == 40);
static_assert(offsetof(CGXVpData, points) == 16);
static_assert(offsetof(CGXVpData, source) == 20);
static_assert(sizeof(CGXVpData) == 24);
static_assert(offsetof(CGXWarEventData, war) == 16);
static_assert(offsetof(CGXWarEventData, attackerAlliance) == 24);
static_assert(offsetof(CGXWarEventData, defenderAlliance) == 32);
// Three ids after the header: 16 + 3 x 8 = 40.
static_assert(offsetof(CGXWarEventData, declarer) == 40);
static_assert(offsetof(CGXWarEventData, target) == 44);
static_assert(sizeof(CGXWarEventData) == 48);
static_assert(offsetof(CGXWhitePeaceEventData, war) == 16);
static_assert(sizeof(CGXWhitePeaceEventData) == 24);
static_assert(offsetof(CGXWinnerEventData, country) == 16);
static_assert(sizeof(CGXWinnerEventData) == 20);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
