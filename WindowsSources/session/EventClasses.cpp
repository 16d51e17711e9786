/*
 * Builds the events whose records are filled from source data such as a text, an array or a
 * leader's values. For a variable-size event the constructor hands a bounded item count to the
 * template base, which makes the record, and then writes the fields through GetData(). The copies
 * run to the count stored in the record and not to the caller's count, so they stay inside what
 * was made. The list overloads flatten their lists into temporary arrays and delegate to the array
 * constructors.
 */
#include "session/EventClasses.h"

#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "session/Settings.h"

HX_FILE_LOGGER(gLog);

namespace {

// Copies text into a fixed field of `size` bytes: at most size - 1
// characters, always terminated.
void CopyName(char* field, size_t size, const char* text)
{
    if (!text)
        text = "";
    // The scan stops at size - 1: a 40-character name in a 32-byte field gives n = 31, and the NUL
    // goes into field[31]. size must be at least 1, or size - 1 wraps.
    const size_t n = strnlen(text, size - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

uint32_t BoundedCount(int count, const GXVariableLayout& v)
{
    // The sign is tested before the cast: -1 would become 4294967295 and come out as MaxCount()
    // instead of 0.
    if (count <= 0)
        return 0;
    return std::min<uint32_t>(static_cast<uint32_t>(count), v.MaxCount());
}

}  // namespace

CGXChatEvent::CGXChatEvent(const char* text, int sender, const CGXID& receiver)
    : CGXEventTemplate(0, receiver,
                       std::min<uint32_t>(static_cast<uint32_t>(std::strlen(text ? text : "")) + 1,
                                          CGXChatEventData::kVariable.MaxCount()))
{
    CGXChatEventData* d = GetData();
    d->sender = sender;
    const uint32_t count = d->count;  // characters and NUL, cut to what fits
    // A text of 65510 characters wants 65511 items but gets 65507, so 65506 characters survive. A
    // null text wants 1 and has 1, so the strlen(text) below is not reached with null.
    if (count < static_cast<uint32_t>(std::strlen(text ? text : "")) + 1)
        gLog.warn("chat line of %zu characters cut to %u", std::strlen(text), count - 1);
    if (text && count > 1)
        std::memcpy(d->text, text, count - 1);
    // count is at least 1 even for a null or empty text, so the index stays valid.
    d->text[count - 1] = '\0';
}

CGXSpeechEvent::CGXSpeechEvent(const unsigned char* bytes, int length, int number, const CGXID& receiver)
    : CGXEventTemplate(4, receiver, BoundedCount(bytes ? length : 0, CGXSpeechEventData::kVariable))
{
    CGXSpeechEventData* d = GetData();
    d->value = number;
    // Null bytes gave count 0 above, so the copy is skipped for them.
    if (d->count)
        std::memcpy(d->data, bytes, d->count);
}

CGXSetScenarioEvent::CGXSetScenarioEvent(int seed, const char* name, int fileSize, int checksum)
    : CGXEventTemplate(2, ALLID)
{
    CGXSetScenarioEventData* d = GetData();
    d->seed = seed;
    CopyName(d->name, sizeof d->name, name);
    d->size = fileSize;
    d->checksum = checksum;
}

CGXOptionsEvent::CGXOptionsEvent(const CGXID& receiver, const int* states, int count)
    : CGXEventTemplate(381, receiver, BoundedCount(states ? count : 0, CGXOptionsEventData::kVariable))
{
    CGXOptionsEventData* d = GetData();
    // Any non-zero state, 2 for example, is stored as 1, because the field carries only a truth
    // value.
    for (uint32_t i = 0; i < d->count; ++i)
        d->options[i] = states[i] ? 1 : 0;
}

namespace {

std::vector<int32_t> ToVector(const CList<int32_t>& list)
{
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(list.GetSize()));
    for (int32_t v : list)
        out.push_back(v);
    return out;
}

std::vector<int> OptionStates(CList<CParseOption*>& options)
{
    std::vector<int> out;
    // A null entry still adds a 0, which keeps the array as long as the list that the delegating
    // constructor takes its count from.
    for (CParseOption* o : options)
        out.push_back(o ? o->status : 0);
    return out;
}

}  // namespace

// The temporary array lives until the delegated constructor returns, when the states are already
// in the record.
CGXOptionsEvent::CGXOptionsEvent(const CGXID& receiver, CList<CParseOption*>& options)
    : CGXOptionsEvent(receiver, OptionStates(options).data(), options.GetSize())
{
}

CGXUnitMovePathEvent::CGXUnitMovePathEvent(const DynamicID& unit, bool flag, const uint16_t* provinces, int count)
    : CGXEventTemplate(51, unit, BoundedCount(provinces ? count : 0, CGXUnitMovePathEventData::kVariable))
{
    CGXUnitMovePathEventData* d = GetData();
    d->newDestination = flag ? 1 : 0;
    for (uint32_t i = 0; i < d->count; ++i)
        d->path[i] = provinces[i];
}

CGXCreatePeaceOfferEvent::CGXCreatePeaceOfferEvent(int type, const CGXID& receiver, const DynamicID& offer,
                                                   const DynamicID& war, int32_t from, int32_t to,
                                                   const int32_t* provinces, int provinceCount,
                                                   const int32_t* countries, int countryCount)
    : CGXEventTemplate(type, receiver,
                       BoundedCount(provinces ? provinceCount : 0, CGXCreatePeaceOfferEventData::kVariable))
{
    CGXCreatePeaceOfferEventData* d = GetData();
    d->offer = offer;
    d->war = war;
    d->from = from;
    d->to = to;
    // Compared with the stored count, so provinces already cut off are not reported. With 3
    // provinces and 2 countries, item 2 gets country 0.
    if (countryCount < static_cast<int>(d->count))
        gLog.error("peace offer of %u provinces has only %d new owners; the rest go to country 0", d->count,
                   countryCount);
    for (uint32_t i = 0; i < d->count; ++i) {
        d->items[i].province = provinces[i];
        d->items[i].country = (countries && static_cast<int>(i) < countryCount) ? countries[i] : 0;
    }
}

CGXCreateLeaderEvent::CGXCreateLeaderEvent(int type, const StaticID& receiver, const CGXLeaderValues& l)
    : CGXEventTemplate(type, receiver)
{
    CGXCreateLeaderEventData* d = GetData();
    d->rank = l.rank;
    d->movement = l.movement;  // the leader's 8-bit value, sign-extended
    d->fire = l.fire;
    d->shock = l.shock;
    d->siege = l.siege;
    d->leaderType = l.category;
    d->id = l.id;
    CopyName(d->name, sizeof d->name, l.name);
    d->deathDate = l.deathDate;
    d->startDate = l.startDate;
}

CGXCreateMonarchEvent::CGXCreateMonarchEvent(int type, const StaticID& receiver, const CGXLeaderValues& m)
    : CGXEventTemplate(type, receiver)
{
    CGXCreateMonarchEventData* d = GetData();
    // The byte fields keep the low eight bits: 300 would be stored as 44, and a movement of -1 as
    // 255.
    d->rank = static_cast<uint8_t>(m.rank);
    d->movement = static_cast<uint8_t>(m.movement);
    d->fire = static_cast<uint8_t>(m.fire);
    d->shock = static_cast<uint8_t>(m.shock);
    d->siege = static_cast<uint8_t>(m.siege);
    d->leaderType = m.category;
    d->id = m.id;
    CopyName(d->name, sizeof d->name, m.name);
    d->deathDate = m.deathDate;
    d->startDate = m.startDate;
    d->mil = static_cast<uint8_t>(m.mil);
    d->dip = static_cast<uint8_t>(m.dip);
    d->adm = static_cast<uint8_t>(m.adm);
}

CGXCreatePeaceOfferEvent::CGXCreatePeaceOfferEvent(int type, const CGXID& receiver, const DynamicID& offer,
                                                   const DynamicID& war, int32_t from, int32_t to,
                                                   const CList<int32_t>& provinces, const CList<int32_t>& countries)
    : CGXCreatePeaceOfferEvent(type, receiver, offer, war, from, to, ToVector(provinces).data(),
                               provinces.GetSize(), ToVector(countries).data(), countries.GetSize())
{
}
