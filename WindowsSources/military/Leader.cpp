/*
 * Keeps a military leader's identity, ratings and life span, picks the best leader from a list,
 * and reads and writes leader records. Ratings are worked out on each request: a base number plus
 * the country's policy modifier, cut off at zero, so a policy change shows at once. Units are held
 * by id and looked up when needed, while the country is held as a pointer together with its id.
 * Records enter through ParseLeaderFields, which gives the leader his id and country, and leave
 * through AppendLeaderScript. The table parser offers each historical leader to the leader server
 * before it takes ownership of him.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Leader.h"

#include <cstring>
#include <memory>

#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

namespace {

// The cast cuts toward zero, so 2.9 gives 2 and -0.5 gives 0 before the lower bound is applied.
int AtLeastZero(float v)
{
    const int i = static_cast<int>(v);
    return i < 0 ? 0 : i;
}

// The modifiers are truncated on their own before they are added.
int Modifier(const CGXCountry* c, float (CGXDomesticPolicy::*get)() const)
{
    // Without a country the modifier is 0. A modifier of 0.9 also adds nothing, and -1.5 takes
    // away 1.
    return c ? static_cast<int>((c->m_pPolicy->*get)()) : 0;
}

constexpr int kEurope = 2;

// Gives null both for NOID and for an id whose object is not a unit, so callers test a single
// result.
CGXUnit* UnitOf(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

}  // namespace

// The inverse of the category switch in ParseLeaderFields; a new leader type needs a case in both,
// or it is saved as a monarch.
int LeaderCategoryToken(CGXLeaderType type)
{
    switch (type) {
    case GXLEADER_GENERAL:
        return TOK_GENERAL;
    case GXLEADER_ADMIRAL:
        return TOK_ADMIRAL;
    case GXLEADER_CONQUISTADOR:
        return TOK_CONQUISTADOR;
    case GXLEADER_EXPLORER:
        return TOK_EXPLORER;
    case GXLEADER_PRIVATEER:
        return TOK_PRIVATEER;
    default:
        return TOK_MONARCH;
    }
}

CGXLeader::CGXLeader() { ++_nLeaders; }

CGXLeader::~CGXLeader() { --_nLeaders; }

// Pointer and id must change together, so set the country through here. No country is stored as id
// 0.
void CGXLeader::SetCountry(CGXCountry* c)
{
    country = c;
    countryId = c ? c->GetCountryID() : 0;
}

CGXLeader* CGXLeader::GetLeader(const CGXID& id)
{
    return dynamic_cast<CGXLeader*>(CIdentity::GetObjectFromID(id));
}

// Null clears the name. Longer text is cut to kNameSize - 1 characters, and the last byte is set
// by hand because strncpy adds no terminator when the text fills its limit.
void CGXLeader::SetLeaderName(const char* text)
{
    std::strncpy(name, text ? text : "", kNameSize - 1);
    name[kNameSize - 1] = '\0';
}

// True just for a conquistador whose unit stands in a province of that continent. With no unit, or
// a unit whose location is not a map province, the answer is false and his ratings stay in force.
bool CGXLeader::InEurope() const
{
    if (leaderType != GXLEADER_CONQUISTADOR)
        return false;
    const CGXUnit* u = UnitOf(unit);
    const int where = u ? u->GetLocation() : 0;
    const CProvince* p = CProvince::IsMapProvince(where) ? CProvince::GetProvince(where) : nullptr;
    return p && p->continent == kEurope;
}

// Base 2 with a modifier of -3 gives -1, which is returned as 0. A conquistador in Europe gets 0
// whatever his base.
int CGXLeader::FireFrom(int base) const
{
    return InEurope() ? 0 : AtLeastZero(static_cast<float>(base + Modifier(country, &CGXDomesticPolicy::GetFireModifier)));
}

int CGXLeader::ShockFrom(int base) const
{
    return InEurope() ? 0 : AtLeastZero(static_cast<float>(base + Modifier(country, &CGXDomesticPolicy::GetShockModifier)));
}

// Unlike fire and shock, siege is not suppressed for a conquistador in Europe.
int CGXLeader::SiegeFrom(int base) const
{
    return AtLeastZero(static_cast<float>(base + Modifier(country, &CGXDomesticPolicy::GetSiegeModifier)));
}

int CGXLeader::GetFire() const { return FireFrom(fire); }
int CGXLeader::GetShock() const { return ShockFrom(shock); }
int CGXLeader::GetSiege() const { return SiegeFrom(siege); }

// These start from the fixed bases 2, 2 and 0, not from the stored fields. Randomize has already
// added the modifiers to those fields, so building on them would count the policy twice.
int CGXRandomLeader::GetFire() const { return FireFrom(2); }
int CGXRandomLeader::GetShock() const { return ShockFrom(2); }
int CGXRandomLeader::GetSiege() const { return SiegeFrom(0); }

bool CGXLeader::IsAlive() const
{
    // Both ends are exclusive: a leader is not yet alive on his start date and no longer alive on
    // his death date. One whom Randomize has just dated from today therefore does not count as
    // alive today.
    const CDate today = Today();
    return today > startDate && deathDate > today && !dormant;
}

void CGXLeader::SetUnit(const CGXUnit* u) { unit = u ? CGXID(u->GetID()) : NOID; }

const char* CGXLeader::GetTypeName() const
{
    // Indexed by leaderType, so the order must follow the enum's values, with the privateer last.
    static const char* const kKeys[] = {"GENERAL", "ADMIRAL", "CONQUISTADOR", "EXPLORER", "MONARCH", "PRIVATEER"};
    if (leaderType < 0 || leaderType > GXLEADER_PRIVATEER)
        return kUnknownString;
    return TextStrings.GetString(kKeys[leaderType]);
}

// Removes nothing itself: it schedules an event dated today that carries the leader's id. A leader
// without a country is left alone, since the event needs the country's id.
void CGXLeader::Kill()
{
    if (!country)
        return;
    auto* kill = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, country->GetID());
    kill->GetData()->leader = GetID();
    ScheduleGlobalEvent(kill, Today());
}

// Draws an index from 0 to 5, with the table entries as percentage weights. With {10, 20, 30, 20,
// 10, 10} a draw of 35 falls to 25, then 5, then -25, and gives 2. If the weights add up to less
// than 100, the remainder goes to 0.
int CGXLeader::GetValue(const int table[6])
{
    int draw = GameRand() % 100;
    for (int i = 0; i < 6; ++i) {
        draw -= table[i];
        if (draw < 0)
            return i;
    }
    return 0;
}

// The lowest rank number wins, and of equals the one nearest the front. The list is changed: ranks
// 3, 1, 1 become 1, 3, 1 with the first of the equals in front, so a repeated call finds the same
// leader. An empty list gives standIn, which is never put into the list.
CGXLeader* TakeHighestRanking(CList<CGXLeader*>& leaders, CGXLeader* standIn)
{
    auto best = leaders.Begin();
    for (auto it = leaders.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->rank < (*best)->rank)
            best = it;
    if (best.IsEnd())
        return standIn;
    // Copied out first, because the iterator must not be read once its entry is removed.
    CGXLeader* found = *best;
    if (best != leaders.Begin()) {
        leaders.Remove(best);
        leaders.Prepend(found);
    }
    return found;
}

// Leaves the list order alone. A listed leader must beat standIn outright, as a tie keeps the
// earlier choice; without a standIn the first leader is taken whatever his siege value.
CGXLeader* BestSiegeLeader(const CList<CGXLeader*>& leaders, CGXLeader* standIn)
{
    CGXLeader* best = standIn;
    int bestSiege = standIn ? standIn->GetSiege() : -1;
    for (auto it = leaders.Begin(); !it.IsEnd(); it = it.Next()) {
        const int s = (*it)->GetSiege();
        if (!best || s > bestSiege) {
            best = *it;
            bestSiege = s;
        }
    }
    return best;
}

// leaderType must be set beforehand, since movement and siege depend on it. An id outside the
// country slots, or an empty slot, leaves the plain ratings 2, 2 and 0.
void CGXLeader::Randomize(CGXCountryID id)
{
    rank = 25;
    movement = 2;
    const CGXCountry* c = id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
    fire = shock = 2;
    siege = 0;
    if (c) {
        fire = static_cast<int8_t>(AtLeastZero(static_cast<float>(2 + Modifier(c, &CGXDomesticPolicy::GetFireModifier))));
        shock = static_cast<int8_t>(AtLeastZero(static_cast<float>(2 + Modifier(c, &CGXDomesticPolicy::GetShockModifier))));
        siege = static_cast<int8_t>(AtLeastZero(static_cast<float>(Modifier(c, &CGXDomesticPolicy::GetSiegeModifier))));
    }
    if (leaderType == GXLEADER_CONQUISTADOR || leaderType == GXLEADER_EXPLORER)
        movement = 3;
    // Must follow the modifier step, which would otherwise give these two a siege value again.
    if (leaderType == GXLEADER_ADMIRAL || leaderType == GXLEADER_EXPLORER)
        siege = 0;
    startDate = Today();
    deathDate = Today() + CDate(0, 0, 15);
}

// Zero ratings, a zero location and an unset dormant flag are left out. Country and unit are not
// written either; on reading, the country comes from the parser's current object.
void CGXLeader::AppendLeaderScript(CLSList* list) const
{
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
    list->Append(new CLSymbol(TOK_CATEGORY, new CLIdentifier(static_cast<CGXTokenType>(LeaderCategoryToken(leaderType)))));
    if (location != 0)
        list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    // Always written: a record without a rank reads back as rank 100.
    list->Append(new CLSymbol(TOK_RANK, new CLInteger(rank)));
    if (fire != 0)
        list->Append(new CLSymbol(TOK_FIRE, new CLInteger(fire)));
    if (shock != 0)
        list->Append(new CLSymbol(TOK_SHOCK, new CLInteger(shock)));
    if (siege != 0)
        list->Append(new CLSymbol(TOK_SIEGE, new CLInteger(siege)));
    if (movement != 0)
        list->Append(new CLSymbol(TOK_MOVEMENT, new CLInteger(movement)));
    if (dormant)
        list->Append(new CLSymbol(TOK_DORMANT, new CLBool(true)));
    list->Append(new CLSymbol(TOK_STARTDATE, startDate.GetScript()));
    list->Append(new CLSymbol(TOK_DEATHDATE, deathDate.GetScript()));
}

CGXHistoricalLeader::~CGXHistoricalLeader()
{
    // The identity's own teardown clears the table slot of a type-6 id.
    SetLeaderName("deleted");
}

CGXRandomLeader::~CGXRandomLeader() { SetLeaderName("deleted"); }

void CGXRandomLeader::Init(const CGXCreateLeaderEventData* d)
{
    leaderType = static_cast<CGXLeaderType>(d->leaderType);
    rank = d->rank;
    movement = static_cast<int8_t>(d->movement);
    fire = static_cast<int8_t>(d->fire);
    shock = static_cast<int8_t>(d->shock);
    siege = static_cast<int8_t>(d->siege);
    startDate = d->startDate;
    deathDate = d->deathDate;
    // One byte longer than the event's name and zeroed, so a name that fills its whole array still
    // ends in a terminator.
    char text[sizeof d->name + 1] = {};
    std::memcpy(text, d->name, sizeof d->name);
    SetLeaderName(text);
    CGXID id = d->id;
    Create(id);
}

// ------------------------------------------------------------ the record

namespace {

// A leader id: one of the leader server's table, or a run-time object's.
bool IsLeaderId(const CGXID& id)
{
    // The number must lie within the server's table. The run-time types form a half-open range:
    // kIdTypeDestroyed itself is refused.
    if (id.type == kIdTypeLeader)
        return id.number < CGXLeaderServer::kTableSize;
    return id.type >= kIdTypeFirstDynamic && id.type < kIdTypeDestroyed;
}

// A value that is not a number leaves the target as it was and raises no error, so the field keeps
// its earlier value.
bool TakeNumber(CGXParser& parser, int32_t& to)
{
    if (parser.GetRhs().type != TOK_NUMBER)
        return false;
    to = ScriptTextToInt(parser.GetRhs().text);
    return true;
}

// Skips a value that opened a block (special and remark may carry anything).
int SkipBlockValue(CGXParser& parser)
{
    if (parser.GetRhs().type != TOK_LBRACE)
        return 1;
    // Token by token: a skipped block may hold plain value lists.
    if (parser.SkipBlock() == -1)
        return -1;
    return 1;
}

}  // namespace

// Returns 0 at the end of the block and -1 when a nested value fails. Fields may come in any
// order, so checks that concern the record as a whole wait until after the loop.
int CGXLeader::ParseLeaderFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        int32_t n = 0;
        switch (parser.GetLhs().type) {
        case TOK_ID: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            if (!IsLeaderId(id))
                parser.ParseError("Leader : id out of range");
            if (IsHistorical() && id.type != kIdTypeLeader)
                parser.ParseError("Leader : a historical leader needs a leader id");
            // A leader id clashes just with another leader, a run-time id with any existing
            // object. The test comes before Create gives this leader the id.
            if (id.type == kIdTypeLeader ? CGXLeader::GetLeader(id) != nullptr
                                         : CIdentity::GetObjectFromID(id) != nullptr)
                parser.ParseError("Leader : id already used");
            Create(id);
            break;
        }
        case TOK_NAME:
            if (v.type == TOK_STRING)
                SetLeaderName(v.text);
            break;
        case TOK_RANK:
            TakeNumber(parser, rank);
            break;
        case TOK_LOCATION:
            if (TakeNumber(parser, n)) {
                // Zero means no location and is accepted without the map check.
                if (n != 0 && !CProvince::IsMapProvince(n))
                    parser.ParseError("Leader : location out of range");
                location = n;
            }
            break;
        case TOK_STARTDATE:
        case TOK_DEATHDATE:
        case TOK_ENDDATE: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            // The target is chosen before ParseFields moves the parser on. Death date and end date
            // fill the same field, so the later one in the record stands.
            CDate& d = parser.GetLhs().type == TOK_STARTDATE ? startDate : deathDate;
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_FIRE:
            // Ratings and movement are stored in eight bits, so values must stay within -128 to
            // 127; rank and location are not narrowed this way.
            if (TakeNumber(parser, n))
                fire = static_cast<int8_t>(n);
            break;
        case TOK_SHOCK:
            if (TakeNumber(parser, n))
                shock = static_cast<int8_t>(n);
            break;
        case TOK_SIEGE:
            if (TakeNumber(parser, n))
                siege = static_cast<int8_t>(n);
            break;
        // Both keywords set the same field; saving uses TOK_MOVEMENT.
        case TOK_MANUEVER:
        case TOK_MOVEMENT:
            if (TakeNumber(parser, n))
                movement = static_cast<int8_t>(n);
            break;
        case TOK_CATEGORY:
            switch (v.type) {
            case TOK_GENERAL:
                leaderType = GXLEADER_GENERAL;
                break;
            case TOK_ADMIRAL:
                leaderType = GXLEADER_ADMIRAL;
                break;
            case TOK_CONQUISTADOR:
                leaderType = GXLEADER_CONQUISTADOR;
                break;
            case TOK_EXPLORER:
                leaderType = GXLEADER_EXPLORER;
                break;
            case TOK_PRIVATEER:
                // Kept as written, so that a saved privateer comes back one.
                leaderType = GXLEADER_PRIVATEER;
                break;
            case TOK_MONARCH:
                leaderType = GXLEADER_MONARCH;
                break;
            default:
                parser.ParseError("unknown leader type");
            }
            break;
        case TOK_DORMANT:
            if (v.type == TOK_YES)
                dormant = 1;
            break;
        case TOK_SPECIAL:
        case TOK_REMARK:
            if (SkipBlockValue(parser) == -1)
                return -1;
            break;
        default:
            parser.ParseError("Leader : unexpected field");
        }
    }
    if (r != 0)
        return r;
    // Catches a historical record with no id field at all, which the check inside the loop never
    // sees.
    if (IsHistorical() && GetID().type != kIdTypeLeader)
        parser.ParseError("Leader : a historical leader needs a leader id");
    // A run-time leader may omit his id and is given a fresh one here.
    if (!IsHistorical() && GetID() == NOID) {
        CGXID id = CGXDynamicObject::GetUniqueDynamicID();
        Create(id);
    }
    // Keeps the start before the death: a start in 1520 with a death in 1500 becomes 1499, month
    // and day unchanged. Otherwise IsAlive could never be true.
    if (startDate > deathDate)
        startDate.year = static_cast<decltype(startDate.year)>(deathDate.year - 1);
    SetCountry(parser.GetObject());
    return 0;
}

// ------------------------------------------------------------- the table

int CGXLeaderTable::ParseFields(CGXParser& parser)
{
    while (parser.NextRecord(TOK_HISTORICALLEADER, "LeaderTable : unexpected field") == 1) {
        // Owned here until the table takes him: a parse error throws.
        auto l = std::make_unique<CGXHistoricalLeader>();
        if (l->ParseLeaderFields(parser) == -1)
            return -1;
        CGXLeaderServer* server = CGXLeaderServer::Get();
        // A leader the server refuses is destroyed at the continue and never reaches the table.
        // Without a server every parsed leader is kept.
        if (server && !server->AddLeader(l.get()))
            continue;
        Append(l.release());
    }
    return 0;
}

// Writes the records in table order, under the same keyword ParseFields looks for.
CLScript* CGXLeaderTable::GetScript() const
{
    auto* list = new CLSList;
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        auto* record = new CLSList;
        (*it)->AppendLeaderScript(record);
        list->Append(new CLSymbol(TOK_HISTORICALLEADER, record));
    }
    return list;
}
