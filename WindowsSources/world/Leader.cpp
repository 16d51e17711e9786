/*
 * Holds what all leaders share: their skills, the values of a generated leader, and the record
 * they are saved to and read from. A country's table reads its historical leaders one record at a
 * time through ParseLeaderFields and offers each to the leader server before keeping him. The
 * record must be complete by then, country included, because the server schedules the leader's
 * arrival and death from it. Skills are stored raw for historical leaders, and the country's
 * policy is added whenever they are asked for.
 */
#include "world/Leader.h"

#include <cstring>

#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "session/EventData.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/LeaderServer.h"

namespace {

// Without a timer this is a default date.
CDate Today() { return gpTimer ? gpTimer->GetDate() : CDate(); }

// Cuts the fraction off before the floor applies: 2.7 gives 2, and both -0.4 and -1.5 give 0.
int AtLeastZero(float v)
{
    const int i = static_cast<int>(v);
    return i < 0 ? 0 : i;
}

}  // namespace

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
    case GXLEADER_MONARCH:
        return TOK_MONARCH;
    // Privateers come here, and so does any value outside the enum.
    default:
        return TOK_PRIVATEER;
    }
}

CGXLeader::CGXLeader() { ++_nLeaders; }

CGXLeader::~CGXLeader() { --_nLeaders; }

// Keeps countryId in step with the pointer; no country gives id 0.
void CGXLeader::SetCountry(CGXCountry* c)
{
    country = c;
    countryId = c ? c->GetCountryID() : 0;
}

CGXLeader* CGXLeader::GetLeader(const CGXID& id)
{
    // The cast also answers null when the id belongs to an object that is not a leader.
    return dynamic_cast<CGXLeader*>(CIdentity::GetObjectFromID(id));
}

void CGXLeader::SetLeaderName(const char* text)
{
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
    // at most 63 characters are kept. A null text empties the name.
    std::strncpy(name, text ? text : "", kNameSize - 1);
    name[kNameSize - 1] = '\0';
}

// The modifier is added on each call and never stored, so a change of policy shows at once. A
// stored fire of 3 with a modifier of -0.5 answers 2.
int CGXLeader::GetFire() const { return AtLeastZero(fire + (country ? country->m_pPolicy->GetFireModifier() : 0.0f)); }
int CGXLeader::GetShock() const { return AtLeastZero(shock + (country ? country->m_pPolicy->GetShockModifier() : 0.0f)); }
int CGXLeader::GetSiege() const { return AtLeastZero(siege + (country ? country->m_pPolicy->GetSiegeModifier() : 0.0f)); }

// Randomize has already put the policy into a generated leader's stored skills. Starting again
// from the bare 2 or 0 keeps the modifier from counting twice.
int CGXRandomLeader::GetFire() const { return AtLeastZero(2.0f + (country ? country->m_pPolicy->GetFireModifier() : 0.0f)); }
int CGXRandomLeader::GetShock() const { return AtLeastZero(2.0f + (country ? country->m_pPolicy->GetShockModifier() : 0.0f)); }
int CGXRandomLeader::GetSiege() const { return AtLeastZero(0.0f + (country ? country->m_pPolicy->GetSiegeModifier() : 0.0f)); }

// The leader's type must be set before this call, as movement and siege depend on it. The policy
// is found through the id and not the country field, so SetCountry may follow later.
void CGXLeader::Randomize(CGXCountryID id)
{
    rank = 25;
    movement = 2;
    // An id out of range or an empty slot leaves the plain values 2, 2 and 0.
    const CGXCountry* c = id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
    fire = shock = 2;
    siege = 0;
    if (c) {
        fire = static_cast<uint8_t>(AtLeastZero(2.0f + c->m_pPolicy->GetFireModifier()));
        shock = static_cast<uint8_t>(AtLeastZero(2.0f + c->m_pPolicy->GetShockModifier()));
        siege = static_cast<uint8_t>(AtLeastZero(0.0f + c->m_pPolicy->GetSiegeModifier()));
    }
    if (leaderType == GXLEADER_CONQUISTADOR || leaderType == GXLEADER_EXPLORER)
        movement = 3;
    // This has to follow the policy block, which may have given these types a siege skill.
    if (leaderType == GXLEADER_ADMIRAL || leaderType == GXLEADER_EXPLORER)
        siege = 0;
    startDate = Today();
    deathDate = Today() + CDate(0, 0, 15);
}

// Writes the stored skills, not the answers of GetFire and its kind, so the policy of the day is
// not added to them in the save. Location, fire, shock, siege and movement are left out at 0, the
// value a new leader starts with before his record is read.
void CGXLeader::AppendLeaderScript(CLSList* list) const
{
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
    list->Append(new CLSymbol(TOK_CATEGORY, new CLIdentifier(static_cast<CGXTokenType>(LeaderCategoryToken(leaderType)))));
    if (location != 0)
        list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    if (rank != 0)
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

// Sets everything but the country, which the caller has to give with SetCountry before the policy
// modifiers can count.
void CGXRandomLeader::Init(const CGXCreateLeaderEventData* d)
{
    leaderType = static_cast<CGXLeaderType>(d->leaderType);
    rank = d->rank;
    movement = static_cast<uint8_t>(d->movement);
    fire = static_cast<uint8_t>(d->fire);
    shock = static_cast<uint8_t>(d->shock);
    siege = static_cast<uint8_t>(d->siege);
    startDate = d->startDate;
    deathDate = d->deathDate;
    // One zeroed byte more than the event's field, so that a name filling the field completely
    // still ends.
    char text[sizeof d->name + 1] = {};
    std::memcpy(text, d->name, sizeof d->name);
    SetLeaderName(text);
    // The event data is const, so Create is handed a copy of the id.
    CGXID id = d->id;
    Create(id);
}

// ------------------------------------------------------------ the record

namespace {

// Leaves the target as it was when the value is not a number, so the field keeps its default.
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
    // Counts open braces: for { a = { b = 1 } c = 2 } the depth goes 1, 2, 1, 0. Stopping at the
    // first closing brace would leave the rest to be read as leader fields.
    for (int depth = 1; depth > 0;) {
        const int s = parser.ParseSimpleStatement();
        if (s == -1)
            return -1;
        if (s == 0) {
            parser.ConsumeClosingBrace();
            --depth;
        } else if (s == 1 && parser.GetRhs().type == TOK_LBRACE) {
            ++depth;
        }
    }
    return 1;
}

}  // namespace

// Statements may come in any order, and a repeated field overwrites the earlier one. The
// corrections after the loop need the whole record, so they run just when the closing brace was
// reached.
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
            // Asked before Create gives this leader the id, since afterwards the lookup could find
            // the leader himself.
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
            if (TakeNumber(parser, n))
                location = static_cast<int16_t>(n);
            break;
        case TOK_STARTDATE:
        case TOK_DEATHDATE:
        case TOK_ENDDATE: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            // "enddate" is a second word for the death date.
            CDate& d = parser.GetLhs().type == TOK_STARTDATE ? startDate : deathDate;
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_FIRE:
            if (TakeNumber(parser, n))
                fire = static_cast<uint8_t>(n);
            break;
        case TOK_SHOCK:
            if (TakeNumber(parser, n))
                shock = static_cast<uint8_t>(n);
            break;
        case TOK_SIEGE:
            if (TakeNumber(parser, n))
                siege = static_cast<uint8_t>(n);
            break;
        // Both spellings set the same field; the writer uses "movement".
        case TOK_MANUEVER:
        case TOK_MOVEMENT:
            if (TakeNumber(parser, n))
                movement = static_cast<uint8_t>(n);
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
            case TOK_PRIVATEER:
                leaderType = GXLEADER_EXPLORER;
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
    // A historical leader is left without an id here: the server files him by the number in his
    // data, and a made-up one would put him in a foreign slot.
    if (!IsHistorical() && GetID() == NOID) {
        CGXID id = CGXDynamicObject::GetUniqueDynamicID();
        Create(id);
    }
    // Only the year moves: a start in 1520 with a death in 1510 becomes 1509, day and month
    // unchanged.
    if (startDate > deathDate)
        startDate.year = static_cast<decltype(startDate.year)>(deathDate.year - 1);
    SetCountry(parser.GetObject());
    return 0;
}

// ------------------------------------------------------------- the table

CGXLeaderTable::~CGXLeaderTable() { DeleteAll(); }

void CGXLeaderTable::DeleteAll()
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    // The nodes still point at the deleted leaders until this empties the list.
    RemoveAll();
}

int CGXLeaderTable::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int s = parser.ParseSimpleStatement();
        if (s == 0) {
            parser.ConsumeClosingBrace();
            return 0;
        }
        // The end of the input between two records is a normal end; inside a record it answers -1.
        if (s == -1)
            return 0;
        if (s != 1)
            continue;
        if (parser.GetLhs().type != TOK_HISTORICALLEADER)
            parser.ParseError("LeaderTable : unexpected field");
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No left curly");
        auto* l = new CGXHistoricalLeader;
        if (l->ParseLeaderFields(parser) == -1) {
            delete l;
            return -1;
        }
        CGXLeaderServer* server = CGXLeaderServer::Get();
        // Reported here because AddLeader merely answers 0 for such a number, and the leader would
        // vanish without a word.
        if (server && l->GetID().number >= CGXLeaderServer::kTableSize)
            parser.ParseError("LeaderTable : leader id out of range");
        // A refused leader is in no list yet, so he must be deleted here. Without a server every
        // record read is kept.
        if (server && !server->AddLeader(l)) {
            delete l;
            continue;
        }
        Append(l);
    }
}

// Writes the same "historicalleader" blocks that ParseFields reads, in list order.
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
