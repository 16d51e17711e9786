/*
 * Reads, writes and updates a country's ruler, his minister and the monarchs waiting in its table.
 * A country record enters through ParseRulerField, ReadDefaultMonarchTable can fill a table still
 * empty afterwards, and AppendRulerScript writes the same statements back. Both kinds of monarch
 * share one reader and one writer, told apart by whether a dormant flag is passed. The leader part
 * of a monarch takes its country from the parser's object, so that object must be set before
 * reading starts. Readers pass 0 upward for a finished block and -1 for input that broke off.
 */
#include "world/Monarch.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Random.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"

namespace {

// Caps only from above and only the answer: a stored 12 is answered as 9 but stays 12, and a
// negative value passes unchanged.
int Capped(int v) { return v > 9 ? 9 : v; }

// The skill rule of one skill: back to the restore value from the restore
// date on (for good), at most 9.
int Skill(int32_t& value, int32_t restore, const CDate& restoreDate)
{
    // A restore value of -1 means that none is set; without this test the -1 itself would be
    // copied into the skill. The copy goes into the monarch's own field, which is why the getters
    // cannot be const.
    if (Today() >= restoreDate && restore != -1)
        value = restore;
    return Capped(value);
}

// Skips the rest of a value that opened a block, so that ignored keys may
// carry anything.
int SkipValue(CGXParser& parser)
{
    // A plain value has already been consumed with its statement, so there is nothing left to
    // skip. For a block the parser must move past the closing brace, or its contents would be
    // taken for the monarch's own statements.
    if (parser.GetRhs().type != TOK_LBRACE)
        return 1;
    // Token by token: a skipped block may hold plain value lists.
    if (parser.SkipBlock() == -1)
        return -1;
    return 1;
}

// Guards the numeric fields: a value of another kind is passed over and the field keeps what it
// had, such as -1 for a restore skill.
bool IsNumber(const CToken& t) { return t.type == TOK_NUMBER; }

// A random monarch read without an id gets a dynamic id of type 4712 that
// every machine gives alike. Its number is taken from the top of the range,
// far from the counter that numbers saved objects, so that it cannot meet
// an id read from the same file before or after it.
void CreateForcedId(CIdentity& identity)
{
    uint32_t n = 0xFFFFFFFEu;
    // Walks downward to the first free number: with 0xFFFFFFFE taken, the next one tried is
    // 0xFFFFFFFD. The result depends on which ids exist at this moment, so machines agree only if
    // they read the same records in the same order.
    while (CIdentity::GetObjectFromID(CGXID(kIdTypeFirstDynamic, n)))
        --n;
    CGXID id(kIdTypeFirstDynamic, n);
    identity.Create(id);
}

// The statements common to both kinds of monarch. Answers the block rule's
// result; `historical` allows "dormant".
int ParseMonarch(CGXParser& parser, CGXMonarch& m, CGXLeader& l, int32_t* dormant)
{
    // The default must be set before the loop, so that a category statement in the block can
    // replace it.
    l.leaderType = GXLEADER_MONARCH;
    m.eventToStart = 0;
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_MIL:
            if (IsNumber(v))
                m.MIL = ScriptTextToInt(v.text);
            break;
        case TOK_DIP:
            if (IsNumber(v))
                m.DIP = ScriptTextToInt(v.text);
            break;
        case TOK_ADM:
            if (IsNumber(v))
                m.ADM = ScriptTextToInt(v.text);
            break;
        // The three restore skills belong with the completion date: the skill fields hold the
        // present values, these hold the ones that return on that date. A skill without such a
        // statement keeps -1 and is left alone when the date comes.
        case TOK_OMIL:
            if (IsNumber(v))
                m.restoreMIL = ScriptTextToInt(v.text);
            break;
        case TOK_ODIP:
            if (IsNumber(v))
                m.restoreDIP = ScriptTextToInt(v.text);
            break;
        case TOK_OADM:
            if (IsNumber(v))
                m.restoreADM = ScriptTextToInt(v.text);
            break;
        case TOK_NAME:
            if (v.type == TOK_STRING)
                m.SetName(v.text);
            break;
        // These keys are accepted but their values are not kept; a block behind them is skipped
        // whole.
        case TOK_LOCATION:
        case TOK_SPECIAL:
        case TOK_REMARK:
            if (SkipValue(parser) == -1)
                return -1;
            break;
        // Only a block is read as a date. A plain value is ignored and the restore date stays as
        // it was.
        case TOK_DATECOMPLETED:
            if (v.type == TOK_LBRACE && m.restoreDate.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_DEATHDATE:
        case TOK_ENDDATE:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (l.deathDate.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_STARTDATE:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (l.startDate.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_RANK:
            if (IsNumber(v))
                l.rank = ScriptTextToInt(v.text);
            break;
        // Two spellings fill the same field, so the later one in the block wins. Here and in the
        // next three skills the cast keeps eight bits: 255 is the largest value that survives, and
        // 260 would become 4.
        case TOK_MANUEVER:
        case TOK_MOVEMENT:
            if (IsNumber(v))
                l.movement = static_cast<uint8_t>(ScriptTextToInt(v.text));
            break;
        case TOK_FIRE:
            if (IsNumber(v))
                l.fire = static_cast<uint8_t>(ScriptTextToInt(v.text));
            break;
        case TOK_SHOCK:
            if (IsNumber(v))
                l.shock = static_cast<uint8_t>(ScriptTextToInt(v.text));
            break;
        case TOK_SIEGE:
            if (IsNumber(v))
                l.siege = static_cast<uint8_t>(ScriptTextToInt(v.text));
            break;
        case TOK_CATEGORY:
            switch (v.type) {
            case TOK_GENERAL:
                l.leaderType = GXLEADER_GENERAL;
                break;
            case TOK_ADMIRAL:
                l.leaderType = GXLEADER_ADMIRAL;
                break;
            case TOK_CONQUISTADOR:
                l.leaderType = GXLEADER_CONQUISTADOR;
                break;
            case TOK_EXPLORER:
                l.leaderType = GXLEADER_EXPLORER;
                break;
            case TOK_MONARCH:
                l.leaderType = GXLEADER_MONARCH;
                break;
            default:
                parser.ParseError("unknown leader type");
            }
            break;
        // Only "yes" changes the flag; "no" leaves it as it stands and does not clear it.
        case TOK_SCHEDULED:
            if (v.type == TOK_YES)
                l.arrivalScheduled = 1;
            else if (v.type != TOK_NO)
                parser.ParseError("Illegal Arugemnt");
            break;
        case TOK_EVENT2START:
            if (IsNumber(v))
                m.eventToStart = ScriptTextToInt(v.text);
            break;
        // A null pointer marks the random kind, which has no such flag. For the historical kind
        // only "yes" writes it, so a missing statement leaves 0.
        case TOK_DORMANT:
            if (!dormant)
                parser.ParseError("Monarch : Unexpected field");
            if (v.type == TOK_YES)
                *dormant = 1;
            break;
        case TOK_ID: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            // A historical monarch is found by his id number in the leader
            // server's table: only the leader id type may name him there.
            if (dormant && id.type != kIdTypeLeader)
                parser.ParseError("Monarch : id type must be 6");
            l.Create(id);
            break;
        }
        default:
            parser.ParseError("Monarch : Unexpected field");
        }
    }
    // The country is attached only when the block closed properly; after a failed read the
    // leader's country is not set here.
    if (r == 0)
        l.SetCountry(parser.GetObject());
    return r;
}

// Writes the stored skills, not the capped answers of the getters, so a 12 is saved as 12. The
// dormant flag is written only when set, since the reader starts from 0.
void AppendMonarchScript(const CGXMonarch& m, const CGXLeader& l, CLSList* list, const int32_t* dormant)
{
    l.AppendLeaderScript(list);
    list->Append(new CLSymbol(TOK_ADM, new CLInteger(m.ADM)));
    list->Append(new CLSymbol(TOK_DIP, new CLInteger(m.DIP)));
    list->Append(new CLSymbol(TOK_MIL, new CLInteger(m.MIL)));
    if (dormant && *dormant)
        list->Append(new CLSymbol(TOK_DORMANT, new CLBool(true)));
    // A restore period matters only while its end lies ahead. Each restore value is written only
    // where it differs: with MIL 4 now and 7 to return, omil = 7 is saved; with 7 and 7 it is left
    // out, and the -1 found after loading leaves the 7 in place just the same.
    if (m.restoreDate > Today()) {
        list->Append(new CLSymbol(TOK_DATECOMPLETED, m.restoreDate.GetScript()));
        if (m.restoreADM != m.ADM)
            list->Append(new CLSymbol(TOK_OADM, new CLInteger(m.restoreADM)));
        if (m.restoreDIP != m.DIP)
            list->Append(new CLSymbol(TOK_ODIP, new CLInteger(m.restoreDIP)));
        if (m.restoreMIL != m.MIL)
            list->Append(new CLSymbol(TOK_OMIL, new CLInteger(m.restoreMIL)));
    }
}

}  // namespace

// ---------------------------------------------------------------- monarchs

int CGXMonarch::GetADM() { return Skill(ADM, restoreADM, restoreDate); }
int CGXMonarch::GetDIP() { return Skill(DIP, restoreDIP, restoreDate); }
int CGXMonarch::GetMIL() { return Skill(MIL, restoreMIL, restoreDate); }

// Call this before changing the skills, because the present values are noted as the ones to return
// to. With MIL 7, a call followed by setting MIL to 4 makes GetMIL answer 4 until the date and 7
// from then on. A second call can only move the date later; values already noted are kept, so a
// skill changed twice still returns to 7.
void CGXMonarch::SetOrigDate(const CDate& date)
{
    if (date > restoreDate)
        restoreDate = date;
    if (restoreMIL == -1)
        restoreMIL = MIL;
    if (restoreDIP == -1)
        restoreDIP = DIP;
    if (restoreADM == -1)
        restoreADM = ADM;
}

// The object is passed twice, once as its monarch base for the skills and once as its leader base
// for dates, rank and id. The flag's address also makes the reader insist on a leader id.
int CGXHistoricalMonarch::ParseFields(CGXParser& parser) { return ParseMonarch(parser, *this, *this, &monarchDormant); }

CLScript* CGXHistoricalMonarch::GetScript() const
{
    auto* list = new CLSList;
    AppendMonarchScript(*this, *this, list, &monarchDormant);
    return list;
}

int CGXRandomMonarch::ParseFields(CGXParser& parser)
{
    const int r = ParseMonarch(parser, *this, *this, nullptr);
    // An id statement may stand anywhere in the block, so its absence is certain only once the
    // block has closed. A monarch whose read failed gets no id.
    if (r == 0 && GetID() == NOID)
        CreateForcedId(*this);
    return r;
}

CLScript* CGXRandomMonarch::GetScript() const
{
    auto* list = new CLSList;
    AppendMonarchScript(*this, *this, list, nullptr);
    return list;
}

void CGXRandomMonarch::CreateRandom()
{
    startDate = Today();
    // The remainder runs from 0 to 39, so the term is 5 years at the least and 44 at the most.
    deathDate = Today() + CDate(0, 0, GameRand() % 40 + 5);
    MIL = DIP = ADM = 7;
}

void CGXRandomMonarch::Init(const CGXCreateMonarchEventData* d)
{
    leaderType = static_cast<CGXLeaderType>(d->leaderType);
    rank = d->rank;
    movement = d->movement;
    fire = d->fire;
    shock = d->shock;
    siege = d->siege;
    startDate = d->startDate;
    deathDate = d->deathDate;
    MIL = d->mil;
    DIP = d->dip;
    ADM = d->adm;
    // The name in the event fills a fixed field that may lack a terminator; the extra zeroed byte
    // ends the text even when the field is full.
    char text[sizeof d->name + 1] = {};
    std::memcpy(text, d->name, sizeof d->name);
    SetName(text);
    CGXID id = d->id;
    Create(id);
}

// ------------------------------------------------------------- the table

int CGXMonarchTable::ParseFields(CGXParser& parser)
{
    while (parser.NextRecord(TOK_HISTORICALMONARCH, "Monarchtable : Unexpected field") == 1) {
        auto* m = new CGXHistoricalMonarch;
        // Appended before it is read, so the table already owns the monarch if the read fails. The
        // leader server hears of him only after a complete read, when his id is known.
        Append(m);
        if (m->ParseFields(parser) == -1)
            return -1;
        if (CGXLeaderServer* server = CGXLeaderServer::Get())
            server->AddMonarch(m);
    }
    // The closing brace of an inline table and the end of a table file both count as a normal end;
    // only a record that breaks off gives -1.
    return 0;
}

CLScript* CGXMonarchTable::GetScript() const
{
    auto* list = new CLSList;
    // The list holds the common base, which has no GetScript, so each entry must be cast; one that
    // is not historical is left out.
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if (auto* h = dynamic_cast<CGXHistoricalMonarch*>(*it))
            list->Append(new CLSymbol(TOK_HISTORICALMONARCH, h->GetScript()));
    return list;
}

// --------------------------------------------------------------- minister

void CGXMinister::SetName(const char* text)
{
    // Null becomes an empty name and longer texts are cut to 255 characters. strncpy adds no
    // terminator when the text fills the space, so the last byte is set by hand.
    std::strncpy(name, text ? text : "", kNameSize - 1);
    name[kNameSize - 1] = '\0';
}

// A minister counts only for the monarch whose id he carries, so a change of ruler ends his office
// without any further step. The argument must not be null; GetMonarch tests that first.
bool CGXMinister::IsValid(CGXMonarch* monarch) const { return monarchId == monarch->GetMonarchID(); }

CGXMonarch* CGXMinister::GetMonarch(CGXMonarch* monarch)
{
    if (!monarch)
        return nullptr;
    // The minister is himself a monarch, so callers can read skills from the answer without
    // knowing which of the two they got. It may be this object, so the caller must not delete it.
    return IsValid(monarch) ? this : monarch;
}

int CGXMinister::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (event->GetType() == _CGXEVT_SET_MINISTER_) {
        const CGXMinisterData* d = static_cast<CGXMinisterEvent*>(event)->GetData();
        // A conditional set is accepted only for the monarch already served. The test comes before
        // the first assignment, so a refused event changes nothing.
        if (d->checkMonarch && d->monarch != monarchId)
            return 3;
        monarchId = d->monarch;
        ADM = d->adm;
        MIL = d->mil;
        DIP = d->dip;
        char text[sizeof d->name + 1] = {};
        std::memcpy(text, d->name, sizeof d->name);
        SetName(text);
        return 0;
    }
    // Removal clears only the id. Name and skills stay behind, but they no longer count for a
    // monarch with an id of his own.
    if (event->GetType() == _CGXEVT_REMOVE_MINISTER_)
        monarchId = NOID;
    return 0;
}

int CGXMinister::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_ADM:
            if (IsNumber(v))
                ADM = ScriptTextToInt(v.text);
            break;
        case TOK_DIP:
            if (IsNumber(v))
                DIP = ScriptTextToInt(v.text);
            break;
        case TOK_MIL:
            if (IsNumber(v))
                MIL = ScriptTextToInt(v.text);
            break;
        case TOK_NAME:
            if (v.type == TOK_STRING)
                SetName(v.text);
            break;
        // This is the id of the monarch served, not one of the minister's own, so it is only
        // stored and no identity is created from it.
        case TOK_ID:
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (monarchId.ParseFields(parser) == -1)
                return -1;
            break;
        default:
            parser.ParseError("Mnister : Unexpected field");
        }
    }
    return r;
}

CLScript* CGXMinister::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_NAME, new CLString(name)));
    list->Append(new CLSymbol(TOK_ID, monarchId.GetScript()));
    list->Append(new CLSymbol(TOK_ADM, new CLInteger(ADM)));
    list->Append(new CLSymbol(TOK_DIP, new CLInteger(DIP)));
    list->Append(new CLSymbol(TOK_MIL, new CLInteger(MIL)));
    return list;
}

// ------------------------------------------------------ the country record

namespace {

// Reads a table file into the country's table; the name must be a game path
// inside the data or mod folder. A missing default file is no error.
int ReadTableFile(CGXCountry& country, const char* name, CGXParser* from)
{
    if (!IsSafeGamePath(name)) {
        // Without a calling parser nothing is reported, which keeps the default table optional.
        // Both early exits answer 0, so the country record can be read on.
        if (from)
            from->ParseError("monarchtable file name must be a game path inside the data folder");
        return 0;
    }
    GameFileLocation loc;
    if (!LocateGameFile(name, loc)) {
        if (from)
            from->ParseError("No such monarchtable file");
        return 0;
    }
    CGXParser file(name, "r");
    // The table file has a parser of its own, which must be given the country too, or its monarchs
    // would not be attached to it.
    file.SetObject(&country);
    const int r = country.m_pMonarchTable->ParseFields(file);
    // As the leader table: a table cut inside a record is refused.
    if (r == -1)
        file.ParseError("the file ends inside a record");
    return r;
}

}  // namespace

int ParseRulerField(CGXCountry& country, CGXParser& parser, int key, bool& tableGiven)
{
    const CToken& v = parser.GetRhs();
    switch (key) {
    case TOK_MONARCH: {
        if (v.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        auto* m = new CGXRandomMonarch;
        // The country receives the monarch before he is read, so he is already in its hands if the
        // read fails. The historical case below does the same.
        country.SetMonarch(m);
        return m->ParseFields(parser);
    }
    case TOK_HISTORICALMONARCH: {
        if (v.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        auto* m = new CGXHistoricalMonarch;
        country.SetMonarch(m);
        if (m->ParseFields(parser) == -1)
            return -1;
        // Marked before the leader server receives him, whatever the record said about it.
        m->arrivalScheduled = 1;
        if (CGXLeaderServer* server = CGXLeaderServer::Get())
            server->AddMonarch(m);
        return 0;
    }
    case TOK_MINISTER:
        if (v.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        return country.m_minister.ParseFields(parser);
    case TOK_MONARCHTABLE:
        // Set before the table is read, so that even an empty table or an unusable file name
        // counts as given.
        tableGiven = true;
        if (v.type == TOK_LBRACE)
            return country.m_pMonarchTable->ParseFields(parser);
        if (v.type != TOK_STRING)
            parser.ParseError("No filename");
        return ReadTableFile(country, v.text, &parser) == -1 ? -1 : 0;
    default:
        return 0;
    }
}

void ReadDefaultMonarchTable(CGXCountry& country)
{
    // An empty table does not tell whether the record named one; only the caller's tableGiven
    // does, so the caller has to decide whether this function is called.
    if (!country.m_pMonarchTable->IsEmpty())
        return;
    char name[64];
    // The fixed part takes 21 characters of the 63 available, which leaves 42 for the tag; a
    // longer one would be cut.
    std::snprintf(name, sizeof name, "DB/monarchs/monarchs.%s", country.GetTag());
    ReadTableFile(country, name, nullptr);
}

void AppendRulerScript(const CGXCountry& country, CLSList* list)
{
    if (CGXMonarch* m = country.GetMonarch()) {
        // The kind decides the keyword, and with it which class reads the record back.
        if (auto* h = dynamic_cast<CGXHistoricalMonarch*>(m))
            list->Append(new CLSymbol(TOK_HISTORICALMONARCH, h->GetScript()));
        else if (auto* r = dynamic_cast<CGXRandomMonarch*>(m))
            list->Append(new CLSymbol(TOK_MONARCH, r->GetScript()));
        // Written only while he serves this monarch, so a minister left over from an earlier ruler
        // is not saved.
        if (country.m_minister.IsValid(m))
            list->Append(new CLSymbol(TOK_MINISTER, country.m_minister.GetScript()));
    }
    if (!country.m_pMonarchTable->IsEmpty())
        list->Append(new CLSymbol(TOK_MONARCHTABLE, country.m_pMonarchTable->GetScript()));
}
