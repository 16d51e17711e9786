/*
 * Reads command blocks from scripts and carries them out on a country. GetWhich turns each operand
 * into a plain number, or into text for a few types, so that Execute can be one switch on the
 * type, in which `which` and `value` mean something different from case to case. Many effects
 * leave as events through the sink handed to Execute, while others are direct calls on the
 * country. CGXCommandList keeps the commands in script order and runs them in that order. In a
 * block of a text type the type has to come before its operands, because GetWhich looks at it.
 */
#include "events/Command.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "WindowsCompat/Stricmp.h"
#include "nations/AIFlags.h"
#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/UnitList.h"
#include "military/UnitServer.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "world/Alliance.h"
#include "session/Timer.h"
#include "world/LeaderServer.h"
#include "world/Monarch.h"
#include "world/Province.h"
#include "world/Religion.h"

// The hooks may be unset. FindEvent and SleepEvent test them before each call and answer false
// when there is none.
CGXEventDatabaseHooks gEventDatabase;

// --- The sink -------------------------------------------------------------

void CGXGameEventSink::PostGlobal(CGXEvent* event) { PostGlobalEvent(event); }
int CGXGameEventSink::ProcessGlobal(CGXEvent* event) { return ProcessGlobalEvent(event); }
void CGXGameEventSink::PostLocal(CGXEvent* event) { PostLocalEvent(event); }
void CGXGameEventSink::ScheduleLocal(CGXEvent* event, const CDate& date) { ScheduleLocalEvent(event, date); }
void CGXGameEventSink::ScheduleGlobal(CGXEvent* event, const CDate& date) { ScheduleGlobalEvent(event, date); }
int CGXGameEventSink::ProcessToHost(CGXEvent* event) { return ProcessToHostEvent(event); }

// The two results are written by the hook alone, so a caller has to preset them with values that
// mean "none", as CMD_TRIGGER does.
bool CGXGameEventSink::FindEvent(int id, int32_t* province, int32_t* country)
{
    return gEventDatabase.FindEvent && gEventDatabase.FindEvent(id, province, country);
}

bool CGXGameEventSink::SleepEvent(int id) { return gEventDatabase.SleepEvent && gEventDatabase.SleepEvent(id); }

// The shared sink is built on the first call and lives until the program ends.
CGXGameEventSink& CGXGameEventSink::Game()
{
    static CGXGameEventSink sink;
    return sink;
}

// --- The keyword table ----------------------------------------------------

namespace {

// One row of the table that is searched both ways, from keyword to type and from type to keyword.
// The first match wins, so the order of rows with the same type matters.
struct CommandWord {
    int keyword;
    int type;
};

// Every `type` word; aliases follow their first spelling.
constexpr CommandWord kCommandWords[] = {
    {TOK_REVOLT, CMD_REVOLT},
    {TOK_RELIGIOUSREVOLT, CMD_RELIGIOUSREVOLT},
    {TOK_COLONIALREVOLT, CMD_COLONIALREVOLT},
    {TOK_HERETIC, CMD_HERETIC},
    {TOK_CONVERSION, CMD_CONVERSION},
    {TOK_PROVINCERELIGION, CMD_PROVINCERELIGION},
    {TOK_ADM, CMD_ADM},
    {TOK_DIP, CMD_DIP},
    {TOK_MIL, CMD_MIL},
    {TOK_DOMESTIC, CMD_DOMESTIC},
    {TOK_RELIGION, CMD_RELIGION},
    {TOK_REVOLTRISK, CMD_REVOLTRISK},
    {TOK_INFLATION, CMD_INFLATION},
    {TOK_DYNASTIC, CMD_DYNASTIC},
    {TOK_VASSAL, CMD_VASSAL},
    {TOK_BREAKDYNASTIC, CMD_BREAKDYNASTIC},
    {TOK_BREAKVASSAL, CMD_BREAKVASSAL},
    {TOK_ALLIANCE, CMD_ALLIANCE},
    {TOK_INHERIT, CMD_INHERIT},
    {TOK_TREASURY, CMD_TREASURY},
    {TOK_CASH, CMD_TREASURY},
    {TOK_MANPOWER, CMD_MANPOWER},
    {TOK_LAND, CMD_LAND},
    {TOK_NAVAL, CMD_NAVAL},
    {TOK_INFRA, CMD_INFRA},
    {TOK_TRADE, CMD_TRADE},
    {TOK_STABILITY, CMD_STABILITY},
    {TOK_DIPLOMATS, CMD_DIPLOMATS},
    {TOK_COLONISTS, CMD_COLONISTS},
    {TOK_MERCHANTS, CMD_MERCHANTS},
    {TOK_MISSIONARIES, CMD_MISSIONARIES},
    {TOK_CONQUISTADOR, CMD_CONQUISTADOR},
    {TOK_EXPLORER, CMD_EXPLORER},
    {TOK_LEADER, CMD_LEADER},
    {TOK_WAKELEADER, CMD_LEADER},
    {TOK_MONARCH, CMD_MONARCH},
    {TOK_WAKEMONARCH, CMD_MONARCH},
    {TOK_COUNTRY, CMD_COUNTRY},
    {TOK_RELATION, CMD_RELATION},
    {TOK_GAINMANUFACTORY, CMD_GAINMANUFACTORY},
    {TOK_LOSEMANUFACTORY, CMD_LOSEMANUFACTORY},
    {TOK_GAINBUILDING, CMD_GAINBUILDING},
    {TOK_LOSEBUILDING, CMD_LOSEBUILDING},
    {TOK_DESERTION, CMD_DESERTION},
    {TOK_FORTRESS, CMD_FORTRESS},
    {TOK_POPULATION, CMD_POPULATION},
    {TOK_INF, CMD_INF},
    {TOK_INFANTRY, CMD_INF},
    {TOK_CAV, CMD_CAV},
    {TOK_CAVALRY, CMD_CAV},
    {TOK_ART, CMD_ART},
    {TOK_ARTILLERY, CMD_ART},
    {TOK_WARSHIPS, CMD_WARSHIPS},
    {TOK_GALLEYS, CMD_GALLEYS},
    {TOK_TRANSPORTS, CMD_TRANSPORTS},
    {TOK_PROVINCETAX, CMD_PROVINCETAX},
    {TOK_PROVINCEMANPOWER, CMD_PROVINCEMANPOWER},
    {TOK_MINE, CMD_MINE},
    {TOK_FLAG, CMD_FLAG},
    {TOK_TRIGGER, CMD_TRIGGER},
    {TOK_VP, CMD_VP},
    {TOK_CASUSBELLI, CMD_CASUSBELLI},
    {TOK_CAPITAL, CMD_CAPITAL},
    {TOK_NATIVES, CMD_NATIVES},
    {TOK_BANK, CMD_BANK},
    {TOK_STOCK, CMD_STOCK},
    {TOK_PROVINCECULTURE, CMD_PROVINCECULTURE},
    {TOK_CULTURE, CMD_PROVINCECULTURE},
    {TOK_ADDCORE, CMD_ADDCORE},
    {TOK_REMOVECORE, CMD_REMOVECORE},
    {TOK_COT, CMD_COT},
    {TOK_SECEDEPROVINCE, CMD_SECEDEPROVINCE},
    {TOK_PROVINCE_REVOLTRISK, CMD_PROVINCE_REVOLTRISK},
    {TOK_SLEEPMONARCH, CMD_SLEEPMONARCH},
    {TOK_SLEEPLEADER, CMD_SLEEPLEADER},
    {TOK_ADD_COUNTRYCULTURE, CMD_ADD_COUNTRYCULTURE},
    {TOK_REMOVE_COUNTRYCULTURE, CMD_REMOVE_COUNTRYCULTURE},
    {TOK_LOANSIZE, CMD_LOANSIZE},
    {TOK_SLEEPEVENT, CMD_SLEEPEVENT},
    {TOK_MISSION, CMD_MISSION},
    {TOK_WAR, CMD_WAR},
    {TOK_TECHNOLOGY, CMD_TECHNOLOGY},
    {TOK_INDEPENDENCE, CMD_INDEPENDENCE},
    {TOK_FLAGNAME, CMD_FLAGNAME},
    {TOK_BADBOY, CMD_BADBOY},
    {TOK_AI, CMD_AI},
    {TOK_SETFLAG, CMD_SETFLAG},
    {TOK_CLRFLAG, CMD_CLRFLAG},
    {TOK_REMOVECOT, CMD_REMOVECOT},
};
// Stops the build when a row is added or lost without the count being brought up to date: 82 + 7 =
// 89.
static_assert(sizeof kCommandWords / sizeof kCommandWords[0] == 89, "82 types and 7 aliases");

// The operand words, kind by kind in the order they are tried.
struct OperandWord {
    // A word that may stand as an operand, and the number it stands for.
    int keyword;
    int number;
};
// The numbers are unique only within one kind: TOK_BARRACK and TOK_REFORMED both give 1. The
// lookup does not check that the kind suits the command. Manufactory kinds start at 1, which
// leaves 0 free for CMD_LOSEMANUFACTORY to send.
constexpr OperandWord kOperandWords[] = {
    // City buildings.
    {TOK_SHIPYARD, 0}, {TOK_BARRACK, 1}, {TOK_BAILIFF, 2}, {TOK_CITYRIGHTS, 3}, {TOK_COURTHOUSE, 4},
    // Manufactory kinds.
    {TOK_LUXURY, 1}, {TOK_WEAPONS, 2}, {TOK_NAVALEQUIPMENT, 3}, {TOK_REFINERY, 4}, {TOK_GOODS, 5},
    // Domestic-policy sliders.
    {TOK_ARISTOCRACY, 0}, {TOK_CENTRALIZATION, 1}, {TOK_INNOVATIVE, 2}, {TOK_MERCANTILISM, 3},
    {TOK_OFFENSIVE, 4}, {TOK_LAND, 5}, {TOK_QUALITY, 6}, {TOK_SERFDOM, 7},
    // Religions.
    {TOK_PROTESTANT, 0}, {TOK_REFORMED, 1}, {TOK_COUNTERREFORM, 2}, {TOK_CATHOLIC, 3}, {TOK_ORTHODOX, 4},
    {TOK_SUNNI, 5}, {TOK_SHIITE, 6}, {TOK_PAGAN, 7}, {TOK_CONFUCIANISM, 8}, {TOK_BUDDHISM, 9},
    {TOK_HINDUISM, 10},
    // Culture groups.
    {TOK_LATIN, 0}, {TOK_TORTHODOX, 1}, {TOK_MUSLIM, 2}, {TOK_CHINA, 3}, {TOK_EXOTIC, 4},
};

// The distance from one end of the stability scale to the other, from -3 to +3.
constexpr int kMaxStabilitySteps = 6;

CGXID CountryId(CGXCountryID slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }
CGXID ProvinceId(int province) { return CGXID(kIdTypeProvince, static_cast<uint32_t>(province)); }

// Provinces a command may name: 0 to 2019.
CProvince* CommandProvince(int id) { return id >= 0 && id <= 2019 ? CProvince::GetProvince(id) : nullptr; }
// Used before a number is taken as a country, and in CMD_INHERIT also before it indexes an array.
bool IsSlot(int id) { return id >= 0 && id < CGXCountry::kSlots; }
bool IsLeaderNumber(int id) { return id >= 0 && id < CGXCommand::kMaxLeaderId; }

// The historical leader (no monarch) or historical monarch the leader
// server holds under an id number.
CGXHistoricalLeader* HistoricalLeader(int id)
{
    // Without a server, or with a number out of range, there is no leader. The cast also gives
    // null for an empty slot or another kind of object, so callers need only one null test.
    CGXLeaderServer* server = CGXLeaderServer::Get();
    if (!server || !IsLeaderNumber(id))
        return nullptr;
    auto* leader = dynamic_cast<CGXHistoricalLeader*>(server->GetSlot(static_cast<uint32_t>(id)));
    // Monarchs are sorted out here, so a leader command that names a monarch's number does
    // nothing.
    return leader && !dynamic_cast<CGXMonarch*>(leader) ? leader : nullptr;
}

CGXHistoricalMonarch* HistoricalMonarch(int id)
{
    CGXLeaderServer* server = CGXLeaderServer::Get();
    if (!server || !IsLeaderNumber(id))
        return nullptr;
    // The counterpart of HistoricalLeader: the cast lets only historical monarchs through, and a
    // leader's number gives null.
    return dynamic_cast<CGXHistoricalMonarch*>(server->GetSlot(static_cast<uint32_t>(id)));
}

// Makes an event addressed to a country. E has to be constructible from an event type and an id.
// The caller fills in the data before it hands the event to the sink.
template <class E>
E* ToCountry(int type, CGXCountryID slot)
{
    return new E(type, CountryId(slot));
}

// The same for an event addressed to a province. The number is not checked here, so callers test
// the province first.
template <class E>
E* ToProvince(int type, int province)
{
    return new E(type, ProvinceId(province));
}

void CopyText(char*& to, const char* from)
{
    // The old buffer goes first, so `from` must not point into it. A null `to` is fine, a null
    // `from` is not. The copy takes the NUL along: "abc" needs 4 bytes.
    delete[] to;
    const size_t n = std::strlen(from);
    to = new char[n + 1];
    std::memcpy(to, from, n + 1);
}

}  // namespace

// --- Reading ----------------------------------------------------------------

CGXCommand::~CGXCommand() { delete[] text; }

// Gives -1 for a word that names no command; GetCommandType turns that into a parse error.
int CGXCommand::CommandTypeOfKeyword(int keyword)
{
    for (const CommandWord& w : kCommandWords)
        if (w.keyword == keyword)
            return w.type;
    return -1;
}

// Returns the first spelling in the table, so CMD_TREASURY gives the word of TOK_TREASURY and not
// that of TOK_CASH. An unknown type gives null.
const char* CGXCommand::KeywordOfType(int type)
{
    for (const CommandWord& w : kCommandWords)
        if (w.type == type)
            return KeywordText(w.keyword);
    return nullptr;
}

bool CGXCommand::IsTextType(int type)
{
    // These types keep their operand as a string in `text`, and Execute reads it from there
    // instead of from `which` or `value`.
    return type == CMD_FLAGNAME || type == CMD_AI || type == CMD_SETFLAG || type == CMD_CLRFLAG;
}

int CGXCommand::GetCommandType(CGXParser& parser, const CToken& token)
{
    const int type = CommandTypeOfKeyword(token.type);
    if (type < 0)
        parser.ParseError("Illegal Command Type");
    return type;
}

// Tries the meanings of an operand in a fixed order: table word, country tag, culture name,
// number. The first that fits decides, so TOK_CATHOLIC gives 3 without a look at tags or cultures.
int CGXCommand::GetWhich(CGXParser& parser, const CToken& token)
{
    // This looks at the type read so far. If `which` came before `type` in the block, a flag name
    // would be looked up as an ordinary operand. When a block has both operands, the later one
    // replaces the text.
    if (IsTextType(type)) {
        CopyText(text, token.text);
        return 0;
    }
    for (const OperandWord& w : kOperandWords)
        if (w.keyword == token.type)
            return w.number;
    // Zero means "not found" for tags, and for cultures below, so the search goes on.
    if (int slot = CCountryDB::TagToID(token.text))
        return slot;
    if (int culture = CGXCulture::Which(token.text))
        return culture;
    if (token.type == TOK_NUMBER)
        return ScriptTextToInt(token.text);
    // No return follows, so ParseError must not come back from this call.
    parser.ParseError("Unrecognisable which or value");
}

int CGXCommand::ParseFields(CGXParser& parser)
{
    // A block without a type stays CMD_NONE, which Execute ignores, and a missing operand counts
    // as 0.
    type = CMD_NONE;
    value = which = origValue = origWhich = 0;
    while (parser.NextBlockStatement() == 1) {
        const CToken& rhs = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TYPE:
            type = GetCommandType(parser, rhs);
            break;
        case TOK_WHICH:
            // origWhich and origValue keep the numbers as they were read; Execute works with
            // `which` and `value` only.
            which = origWhich = GetWhich(parser, rhs);
            break;
        case TOK_VALUE:
            value = origValue = GetWhich(parser, rhs);
            break;
        default:
            parser.ParseError("unknown lhs in command");
        }
    }
    return 0;
}

// --- The action list --------------------------------------------------------

CGXCommandList::~CGXCommandList() { delete[] m_name; }

// A null name is stored as an empty string, because CopyText cannot take null.
void CGXCommandList::SetName(const char* name) { CopyText(m_name, name ? name : ""); }

int CGXCommandList::ParseFields(CGXParser& parser)
{
    while (parser.NextBlockStatement() == 1) {
        const CToken& rhs = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_NAME: {
            // A text key, or the text itself when the table has no such key.
            const char* found = TextStrings.GetString(rhs.text);
            // stricmp gives 0 for equal strings, so the raw text is used when the lookup returned
            // nothing or the marker for an unknown key.
            SetName(!found || !Windows::stricmp(found, kUnknownString) ? rhs.text : found);
            break;
        }
        case TOK_COMMAND: {
            if (rhs.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            // The command joins the list before its fields are read, so the list already holds it
            // if ParseFields meets an error.
            auto* command = new CGXCommand;
            Append(command);
            command->ParseFields(parser);
            break;
        }
        default:
            parser.ParseError("unknown lhs in command");
        }
    }
    return 0;
}

// Commands run in the order of the script, all with the same country and sink.
void CGXCommandList::Execute(CGXCountry& country, CGXGameEventSink& sink) const
{
    for (CGXCommand* c : *this)
        c->Execute(country, sink);
}

// --- Applying ---------------------------------------------------------------

namespace {

// ADM, DIP and MIL: the changed skill holds for `months` months, after
// which the skill reads its original value again.
void ChangeSkill(CGXCountry& country, CGXGameEventSink& sink, int setType, int change, int months)
{
    // A country without a monarch has no skill to change, so neither event is sent.
    CGXMonarch* monarch = country.GetMonarch();
    if (!monarch)
        return;
    // Two events are needed: this one carries the end date, today plus `months`, and the one below
    // carries the new skill. The date is processed before the skill is posted.
    auto* until = ToCountry<CGXDateEvent>(329, country.GetCountryID());
    CDate date = Today();
    date.AddMonths(months);
    until->GetData()->date = date;
    sink.ProcessGlobal(until);
    const int skill = setType == _CGXEVT_SET_ADM_ ? monarch->GetADM()
                      : setType == _CGXEVT_SET_DIP_ ? monarch->GetDIP()
                                                     : monarch->GetMIL();
    auto* set = ToCountry<CGXIntEvent>(setType, country.GetCountryID());
    // The event carries the resulting skill, not the difference: a skill of 5 and a change of -2
    // send 3. No limits are applied here.
    set->GetData()->value = skill + change;
    sink.PostGlobal(set);
}

// A new alliance of `kind` led by the country, joined by `other`.
DynamicID CreateAlliance(CGXCountry& country, CGXGameEventSink& sink, int kind)
{
    // The id is drawn here and returned, so that JoinAlliance can name the alliance in the event
    // that follows. Creation is processed, not posted, before that event is made.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    auto* create = ToCountry<CGXCreateAllianceEvent>(_CGXEVT_CREATE_ALLIANCE_, country.GetCountryID());
    create->GetData()->alliance = id;
    create->GetData()->founder = country.GetCountryID();
    create->GetData()->date = Today();
    create->GetData()->kind = kind;
    sink.ProcessGlobal(create);
    return id;
}

// The event is addressed to the country that leads the alliance; the one that joins travels in
// country2.
void JoinAlliance(CGXCountry& country, CGXGameEventSink& sink, const CGXID& alliance, CGXCountryID joiner)
{
    auto* join = ToCountry<CGXAllianceEvent>(_CGXEVT_EXEC_JOIN_ALLIANCE_, country.GetCountryID());
    join->GetData()->alliance = alliance;
    join->GetData()->country2 = joiner;
    join->GetData()->flag = 0;
    sink.ProcessGlobal(join);
}

void CreateExpedition(CGXCountry& country, int province, bool army)
{
    // Unit and leader are tied by this id: the unit is created under it first, then the leader is
    // made for it and activated with it. Without a leader server the unit goes out alone.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    int kind = GXLEADER_EXPLORER;
    if (army) {
        const CProvince* capital = country.GetCapitalProvince();
        // Infantry to the Americas, cavalry anywhere else.
        if (capital && capital->continent == 1)
            country.CreateArmy(id, province, 500, 0, 0);
        else
            country.CreateArmy(id, province, 0, 500, 0);
        kind = GXLEADER_CONQUISTADOR;
    } else {
        country.CreateFleet(id, province, 1, 0, 0);
    }
    if (CGXLeaderServer* server = CGXLeaderServer::Get())
        server->ActivateLeader(server->CreateRandomLeader(country.GetCountryID(), id, kind), id);
}

// Up to `men` men leave the country's armies in the province, unit by unit
// in the province's order; the armies after the last loss lose nothing.
void Desert(CGXCountry& country, int province, int men)
{
    CProvince* p = CommandProvince(province);
    if (!p || !p->units)
        return;
    // The armies are gathered before any losses are applied, so the province's unit list is not
    // being walked while units shrink.
    std::vector<CGXUnit*> armies;
    for (CGXUnit* u : *p->units)
        if (u && u->GetCountry() == &country && dynamic_cast<CGXLandUnit*>(u))
            armies.push_back(u);
    // A negative number of men counts as none.
    float left = static_cast<float>(std::max(men, 0));
    for (CGXUnit* u : armies) {
        auto* army = static_cast<CGXLandUnit*>(u);
        // Fractions count as whole men, and artillery is left out. With 1500 men to lose, an army
        // of 700.5 infantry and 300 cavalry loses 701 + 300 = 1001, and 499 are left for the next.
        const float most = std::ceil(army->GetInfantry()) + std::ceil(army->GetCavalry());
        const float loss = std::min(left, most);
        left -= loss;
        CGXUnitServer::ApplyLossesToUnit(u, loss);
    }
}

// Null on a client and also when the country has no preferences, so the result has to be tested
// before use.
CGXPreferences* HostPrefs(CGXCountry& country)
{
    // The named flags and the personality are the host's: a client's copy
    // never changes.
    return CGXGame::IsHost() ? country.m_pAIPrefs : nullptr;
}

}  // namespace

void CGXCommand::Execute(CGXCountry& country, CGXGameEventSink& sink) const
{
    const CGXCountryID self = country.GetCountryID();
    // Looked up for each command, though `which` is often a country, a number of months or
    // something else. Only the cases that take a province in `which` may use p; it is null outside
    // 0 to 2019.
    CProvince* p = CommandProvince(which);
    switch (type) {
    // All three kinds of revolt have the same effect here.
    case CMD_REVOLT:
    case CMD_RELIGIOUSREVOLT:
    case CMD_COLONIALREVOLT:
        if (p)
            country.CreateRevolt(which);
        break;
    case CMD_HERETIC:
    case CMD_CONVERSION:
    case CMD_PROVINCERELIGION: {
        if (!p)
            break;
        // CMD_PROVINCERELIGION names the religion in `value`. The other two ignore `value`:
        // CMD_HERETIC derives it from the province's present religion, CMD_CONVERSION takes the
        // country's.
        int religion = value;
        if (type == CMD_HERETIC)
            religion = CGXReligion::GetHeretic(p->GetReligion());
        else if (type == CMD_CONVERSION)
            religion = country.GetReligion();
        // The check comes after the choice, so it covers derived religions as well as those from
        // the script.
        if (religion < 0 || religion >= GXRELIGION_COUNT)
            break;
        auto* e = ToProvince<CGXChangeReligionProvinceEvent>(_CGXEVT_CHANGE_RELIGION_PROVINCE_, which);
        e->GetData()->religion = religion;
        sink.PostGlobal(e);
        break;
    }
    // For the three skill commands `which` is the number of months and `value` the change: 12 and
    // 2 add two points for a year.
    case CMD_ADM:
        ChangeSkill(country, sink, _CGXEVT_SET_ADM_, which, value);
        break;
    case CMD_DIP:
        ChangeSkill(country, sink, _CGXEVT_SET_DIP_, which, value);
        break;
    case CMD_MIL:
        ChangeSkill(country, sink, _CGXEVT_SET_MIL_, which, value);
        break;
    case CMD_DOMESTIC: {
        // Checked before `which` is used to read the slider's present position.
        if (which < 0 || which >= CCountryDB::kPolicies)
            break;
        auto* e = ToCountry<CGXPolicyEvent>(_CGXEVT_EXEC_CHANGE_POLICY_, self);
        e->GetData()->policy = which;
        // The script gives a change but the event wants a position: a slider at 4 with a value of
        // -2 sends 2.
        e->GetData()->value = country.GetPolicy(which) + value;
        e->GetData()->country = self;
        e->GetData()->byEvent = 1;
        sink.PostGlobal(e);
        break;
    }
    case CMD_RELIGION:
        if (which >= 0 && which < GXRELIGION_COUNT)
            country.ChangeReligion(which, true);
        break;
    case CMD_REVOLTRISK: {
        auto* e = ToCountry<CGXChangeModifierEvent>(_CGXEVT_CHANGE_MODIFIER_, self);
        e->GetData()->value = value;
        // This date serves as a length of time: the months are added to a fresh CDate, not to
        // today. With `which` at 0 or below the length is 12 months.
        CDate duration;
        duration.AddMonths(which > 0 ? which : 12);
        e->GetData()->duration = duration;
        sink.PostGlobal(e);
        break;
    }
    case CMD_INFLATION: {
        auto* e = ToCountry<CGXInflationEvent>(_CGXEVT_INFLATION_, self);
        // The script counts in hundredths, so 5 sends 0.05.
        e->GetData()->amount = static_cast<float>(value) / 100.0f;
        sink.PostGlobal(e);
        break;
    }
    // A new alliance is made each time, even if the two countries already share one. The slot is
    // tested first, so that a bad number does not leave an alliance with nobody to join it.
    case CMD_DYNASTIC:
    case CMD_VASSAL:
        if (IsSlot(which))
            JoinAlliance(country, sink,
                         CreateAlliance(country, sink, type == CMD_DYNASTIC ? CGXAlliance::kDynastic : CGXAlliance::kVassal),
                         which);
        break;
    case CMD_BREAKDYNASTIC:
        // Read and checked like the others, but it breaks nothing.
        break;
    case CMD_BREAKVASSAL: {
        if (!IsSlot(which))
            break;
        // NOID means the two countries have no such tie, and then nothing is sent. Otherwise a
        // request to leave is posted locally to the diplomacy server.
        const DynamicID alliance = country.m_pDiplomacy->GetVassalizationWith(which);
        if (alliance == NOID)
            break;
        auto* e = new CGXAllianceEvent(_CGXEVT_REQ_LEAVE_ALLIANCE_, DIPLOMACY_SERVER);
        e->GetData()->alliance = alliance;
        e->GetData()->country2 = self;
        e->GetData()->flag = 0;
        sink.PostLocal(e);
        break;
    }
    case CMD_ALLIANCE: {
        if (!IsSlot(which))
            break;
        // A military alliance the country already has is used again, so the other country joins
        // its present allies. A new one is made only when there is none.
        const DynamicID alliance = country.m_pDiplomacy->DoWeHaveAMilitaryAlliance()
                                       ? country.m_pDiplomacy->GetMilitaryAllianceID()
                                       : CreateAlliance(country, sink, CGXAlliance::kMilitary);
        JoinAlliance(country, sink, alliance, which);
        break;
    }
    // IsSlot is tested first, because it keeps `which` inside gCountryControl.
    case CMD_INHERIT: {
        // Only a computer-played country is inherited, by the control value
        // every machine holds.
        if (!IsSlot(which) || gCountryControl[which] != 0)
            break;
        auto* e = ToCountry<CGXAnnexationEvent>(_CGXEVT_EXEC_SET_ANNEXATION_, self);
        e->GetData()->annexer = self;
        e->GetData()->annexed = which;
        e->GetData()->annexFlag = 1;
        sink.PostGlobal(e);
        break;
    }
    case CMD_TREASURY: {
        // The sign picks the event and the amount is sent without it: -200 becomes a loss of 200.
        // Zero is sent as a loss of 0.
        const bool loss = value <= 0;
        auto* e = ToCountry<CGXMoneyEvent>(loss ? _CGXEVT_LOSEMONEY_ : _CGXEVT_GAINMONEY_, self);
        e->GetData()->amount = static_cast<float>(loss ? -value : value);
        e->GetData()->reason = loss ? 15 : 7;
        sink.PostGlobal(e);
        break;
    }
    // The three differ only in the event number; `value` is passed on unchanged.
    case CMD_MANPOWER:
    case CMD_LAND:
    case CMD_NAVAL: {
        auto* e = ToCountry<CGXIntEvent>(type == CMD_MANPOWER ? 133 : type == CMD_LAND ? 134 : 135, self);
        e->GetData()->value = value;
        sink.PostGlobal(e);
        break;
    }
    // Unlike CMD_INFLATION these send `value` as it stands, without dividing by 100.
    case CMD_INFRA:
    case CMD_TRADE: {
        auto* e = ToCountry<CGXEfficiencyEvent>(type == CMD_INFRA ? _CGXEVT_CHANGE_PE_ : _CGXEVT_CHANGE_TE_, self);
        e->GetData()->value = static_cast<float>(value);
        sink.PostGlobal(e);
        break;
    }
    // One event is sent per step: 10 gives six increases, -4 gives four decreases and 0 gives
    // none. The inner max comes before abs, because the lowest int has no positive counterpart.
    case CMD_STABILITY:
        // The scale runs from -3 to +3: six steps reach either end, and a
        // larger number would only flood every machine with events.
        for (int i = 0; i < std::min(std::abs(std::max(value, -kMaxStabilitySteps)), kMaxStabilitySteps); ++i)
            sink.PostGlobal(ToCountry<CGXGenericEvent>(
                value > 0 ? _CGXEVT_INCREASE_STABILITY_ : _CGXEVT_DECREASE_STABILITY_, self));
        break;
    case CMD_DIPLOMATS:
        country.AddDiplomatsGlobal(value);
        break;
    case CMD_COLONISTS:
        country.AddColonistsGlobal(value);
        break;
    case CMD_MERCHANTS:
        country.AddMerchantsGlobal(value);
        break;
    case CMD_MISSIONARIES:
        country.AddMissionariesGlobal(value);
        break;
    // `which` is the province where the expedition appears; `value` is not used.
    case CMD_CONQUISTADOR:
    case CMD_EXPLORER:
        if (p)
            CreateExpedition(country, which, type == CMD_CONQUISTADOR);
        break;
    case CMD_LEADER:
    case CMD_SLEEPLEADER: {
        CGXHistoricalLeader* leader = HistoricalLeader(which);
        if (!leader)
            break;
        leader->arrivalScheduled = 1;
        // The event is addressed to the leader's own country, which need not be the one the
        // command runs for.
        auto* e = ToCountry<CGXLeaderEvent>(type == CMD_LEADER ? 330 : 332, leader->countryId);
        e->GetData()->leader = leader->GetID();
        sink.ProcessGlobal(e);
        if (type == CMD_LEADER) {
            // Waking a leader takes a second event, scheduled for his start date and sent to the
            // leader server on this machine only. Putting him to sleep has no such step.
            auto* arrive = new CGXLeaderEvent(_CGXEVT_ARRIVE_LEADER_, LEADER_SERVER);
            arrive->GetData()->leader = leader->GetID();
            sink.ScheduleLocal(arrive, leader->startDate);
        }
        break;
    }
    case CMD_MONARCH:
    case CMD_SLEEPMONARCH: {
        CGXHistoricalMonarch* monarch = HistoricalMonarch(which);
        if (!monarch)
            break;
        if (type == CMD_MONARCH)
            monarch->arrivalScheduled = 1;
        // Addressed to the monarch's own country, while the data names the country the command
        // runs for.
        auto* e = ToCountry<CGXMonarchEvent>(type == CMD_MONARCH ? 331 : 333, monarch->countryId);
        e->GetData()->monarch = monarch->GetID();
        e->GetData()->country = self;
        sink.ProcessGlobal(e);
        if (type == CMD_MONARCH) {
            // The crowning waits for the monarch's start date. It is scheduled globally, unlike
            // the arrival of a leader.
            auto* crown = ToCountry<CGXMonarchEvent>(_CGXEVT_ACTIVATE_MONARCH_, monarch->countryId);
            crown->GetData()->monarch = monarch->GetID();
            crown->GetData()->country = self;
            sink.ScheduleGlobal(crown, monarch->startDate);
        }
        break;
    }
    case CMD_COUNTRY: {
        if (!IsSlot(which))
            break;
        auto* e = ToCountry<CGXCountryEvent>(327, self);
        e->GetData()->country = which;
        e->GetData()->flag = 1;
        sink.ProcessGlobal(e);
        break;
    }
    case CMD_RELATION: {
        if (!IsSlot(which))
            break;
        auto* e = ToCountry<CGXRelationEvent>(_CGXEVT_EXEC_RELATION_, self);
        // The script's number is a change in relations, not a new level.
        e->GetData()->change = static_cast<float>(value);
        e->GetData()->value = -10.0f;  // no money changes hands
        e->GetData()->action = 19;
        e->GetData()->country1 = static_cast<uint16_t>(self);
        e->GetData()->country2 = static_cast<uint16_t>(which);
        sink.PostGlobal(e);
        break;
    }
    case CMD_GAINMANUFACTORY:
    case CMD_LOSEMANUFACTORY: {
        if (!p)
            break;
        auto* e = ToProvince<CGXProductionFacilityEvent>(_CGXEVT_CREATE_PRODUCTION_FACILITY_, which);
        // One event serves both commands: a kind from 1 upwards sets that manufactory, and 0 takes
        // the present one away.
        e->GetData()->facility = type == CMD_GAINMANUFACTORY ? value : 0;
        sink.PostGlobal(e);
        break;
    }
    case CMD_GAINBUILDING:
    case CMD_LOSEBUILDING: {
        if (!p)
            break;
        auto* e = ToCountry<CGXImprovementEvent>(type == CMD_GAINBUILDING ? _CGXEVT_FINISH_BUILD_IMPROVEMENT_ : 348, self);
        e->GetData()->province = which;
        e->GetData()->improvement = value;
        // The building appears without having been under construction, so there is no construction
        // to name.
        e->GetData()->construction = NOID;
        e->GetData()->country = self;
        sink.PostGlobal(e);
        break;
    }
    case CMD_DESERTION:
        Desert(country, which, value);
        break;
    case CMD_FORTRESS:
        if (!p)
            break;
        // The sign decides between two different events: -2 sends damage of 2, any positive number
        // expands the fortress, and 0 does nothing.
        if (value < 0) {
            auto* e = ToProvince<CGXLevelEvent>(_CGXEVT_FORTRESS_DAMAGE_, which);
            e->GetData()->damage = static_cast<float>(-value);
            sink.ProcessGlobal(e);
        } else if (value > 0) {
            // One level, whatever the number.
            auto* e = ToCountry<CGXExpandFortressEvent>(_CGXEVT_EXPAND_FORTRESS_, self);
            e->GetData()->province = which;
            e->GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();
            e->GetData()->country = self;
            sink.PostGlobal(e);
        }
        break;
    case CMD_POPULATION: {
        if (!p)
            break;
        // A city shrinks to 1000 at the least, or stays as it is when smaller.
        const float now = p->GetCityPopulation();
        // This event describes the whole city, so the fortress level and the manufactory are sent
        // along with their present values to keep them.
        auto* e = ToProvince<CGXCityEvent>(222, which);
        e->GetData()->province = which;
        // A city of 5000 with -4500 gets max(500, 1000) = 1000. One of 800 with -300 gets max(500,
        // 800) = 800, and the same city with +500 grows to 1300.
        e->GetData()->population = std::max(now + static_cast<float>(value), std::min(now, 1000.0f));
        e->GetData()->fortressLevel = static_cast<float>(p->GetFortressLevel());
        e->GetData()->manufactory = p->GetManufacturyType();
        sink.PostGlobal(e);
        break;
    }
    // Each command makes a new army of a single arm under a fresh id; troops already in the
    // province are not enlarged.
    case CMD_INF:
    case CMD_CAV:
    case CMD_ART:
        if (p)
            country.CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), which, type == CMD_INF ? value : 0,
                               type == CMD_CAV ? value : 0, type == CMD_ART ? value : 0);
        break;
    // The same for fleets: a new one with ships of one class only.
    case CMD_WARSHIPS:
    case CMD_GALLEYS:
    case CMD_TRANSPORTS:
        if (p)
            country.CreateFleet(CGXDynamicObject::GetUniqueDynamicID(), which, type == CMD_WARSHIPS ? value : 0,
                                type == CMD_GALLEYS ? value : 0, type == CMD_TRANSPORTS ? value : 0);
        break;
    case CMD_PROVINCETAX:
    case CMD_PROVINCEMANPOWER:
    case CMD_MINE:
    case CMD_NATIVES:
    case CMD_PROVINCE_REVOLTRISK: {
        if (!p)
            break;
        // All five events have the same data, a change in `value`, and differ only in their type.
        const int t = type == CMD_PROVINCETAX          ? _CGXEVT_CHANGE_INCOME_PROVINCE_
                      : type == CMD_PROVINCEMANPOWER   ? _CGXEVT_CHANGE_MANPOWER_PROVINCE_
                      : type == CMD_MINE               ? _CGXEVT_CHANGE_MINE_PROVINCE_
                      : type == CMD_NATIVES            ? 342
                                                       : 343;
        auto* e = ToProvince<CGXProvinceIncomeEvent>(t, which);
        e->GetData()->change = static_cast<float>(value);
        sink.PostGlobal(e);
        break;
    }
    // Flags are set directly in the client class and do not pass through the sink. The range test
    // keeps `which` inside the kFlags flags.
    case CMD_FLAG:
        if (which >= 0 && which < CGXClient::kFlags)
            CGXClient::NotifyEventFlag(which, true);
        break;
    case CMD_TRIGGER: {
        // These presets hold if the lookup leaves them alone: -1 is no province, so `place`
        // becomes null, and slot 0 then picks the country the command runs for.
        int32_t province = -1;
        int32_t slot = 0;
        if (!sink.FindEvent(which, &province, &slot))
            break;
        // The owner of the event's province; else this country for an event
        // of no country; else the event's own country.
        const CProvince* place = CommandProvince(province);
        CGXCountryID firing = place && place->owner ? place->owner->GetCountryID() : slot == 0 ? self : slot;
        auto* e = new CGXGameEventEvent(_CGXEVT_EXECUTE_EVENT_, EVENT_SERVER);
        e->GetData()->event = CGXID(kIdTypeGameEvent, static_cast<uint32_t>(which));
        e->GetData()->country = CountryId(firing);
        // The random seed is drawn here and travels with the event to the host.
        e->GetData()->seed = GameRand();
        sink.ProcessToHost(e);
        break;
    }
    case CMD_VP: {
        auto* e = ToCountry<CGXVpEvent>(379, self);
        e->GetData()->points = static_cast<float>(value);
        e->GetData()->source = 6;
        sink.PostGlobal(e);
        break;
    }
    case CMD_CASUSBELLI: {
        if (!IsSlot(which))
            break;
        auto* e = ToCountry<CGXCasusBelliEvent>(_CGXEVT_GIVECB_, self);
        // `value` is the number of months the casus belli lasts, counted from today.
        CDate expiry = Today();
        expiry.AddMonths(value);
        e->GetData()->expiry = expiry;
        e->GetData()->target = CountryId(which);
        e->GetData()->temporary = 1;
        e->GetData()->extra = 0;
        sink.ProcessGlobal(e);
        break;
    }
    case CMD_CAPITAL:
        if (p) {
            auto* e = ToProvince<CGXProvEvent>(344, which);
            e->GetData()->province = which;
            sink.PostGlobal(e);
        }
        break;
    // Neither operand is used: the event needs only the country.
    case CMD_BANK:
    case CMD_STOCK:
        sink.PostGlobal(ToCountry<CGXGenericEvent>(type == CMD_BANK ? _CGXEVT_CREATE_BANK_ : _CGXEVT_CREATE_STOCK_, self));
        break;
    case CMD_PROVINCECULTURE: {
        if (!p)
            break;
        auto* e = ToProvince<CGXIntEvent>(284, which);
        // A value of -1 stands for the primary culture of the country the command runs for.
        e->GetData()->value = value == -1 ? country.GetPrimaryCulture() : value;
        sink.PostGlobal(e);
        break;
    }
    // `which` is the province; the country that gains or loses the core is the one the command
    // runs for.
    case CMD_ADDCORE:
    case CMD_REMOVECORE:
        if (p) {
            auto* e = ToCountry<CGXProvEvent>(type == CMD_ADDCORE ? 354 : 355, self);
            e->GetData()->province = which;
            sink.ProcessGlobal(e);
        }
        break;
    case CMD_COT:
    case CMD_REMOVECOT:
        if (p) {
            auto* e = ToCountry<CGXCOTEvent>(type == CMD_COT ? _CGXEVT_CREATE_COT_ : _CGXEVT_REMOVE_COT_, self);
            e->GetData()->province = which;
            sink.ProcessGlobal(e);
        }
        break;
    // Here `which` is the country that receives and `value` the province, so p is of no use and
    // `value` is checked by itself.
    case CMD_SECEDEPROVINCE:
        if (IsSlot(which) && CommandProvince(value))
            for (int t : {_CGXEVT_PROVCHANGECONTROL_, _CGXEVT_PROVCHANGEOWNER_}) {
                // Both events go to the receiving country, control before ownership, and each is
                // processed before the next one is made.
                auto* e = ToCountry<CGXProvEvent>(t, which);
                e->GetData()->province = value;
                sink.ProcessGlobal(e);
            }
        break;
    // These four take their number from `which`; a number given as `value` has no effect.
    case CMD_ADD_COUNTRYCULTURE:
    case CMD_REMOVE_COUNTRYCULTURE:
    case CMD_LOANSIZE:
    case CMD_TECHNOLOGY: {
        const int t = type == CMD_ADD_COUNTRYCULTURE      ? 285
                      : type == CMD_REMOVE_COUNTRYCULTURE ? 286
                      : type == CMD_LOANSIZE              ? 287
                                                          : 187;
        auto* e = ToCountry<CGXIntEvent>(t, self);
        e->GetData()->value = which;
        sink.PostGlobal(e);
        break;
    }
    case CMD_SLEEPEVENT:
        // The answer is ignored, so an event that cannot be put to sleep is passed over silently.
        sink.SleepEvent(which);
        break;
    case CMD_MISSION:
        break;
    case CMD_WAR: {
        if (!IsSlot(which))
            break;
        // The ids of both alliances and of the war are drawn here and sent in one event, so
        // whoever handles it uses the same three.
        const DynamicID first = CGXDynamicObject::GetUniqueDynamicID();
        const DynamicID second = CGXDynamicObject::GetUniqueDynamicID();
        const DynamicID third = CGXDynamicObject::GetUniqueDynamicID();
        auto* e = ToCountry<CGXWarEvent>(_CGXEVT_EXEC_SETUP_WAR_, self);
        e->GetData()->war = third;
        e->GetData()->attackerAlliance = first;
        e->GetData()->defenderAlliance = second;
        e->GetData()->declarer = self;
        e->GetData()->target = which;
        sink.ProcessGlobal(e);
        break;
    }
    case CMD_INDEPENDENCE:
        if (IsSlot(which))
            country.LiberateVassal(which);
        break;
    case CMD_FLAGNAME: {
        auto* e = ToCountry<CGXFlagNameEvent>(201, self);
        // The field holds 63 characters and its NUL: a longer name is cut.
        std::strncpy(e->GetData()->name, text ? text : "", kFlagNameSize - 1);
        // strncpy writes no NUL when the name fills the field, so the last character is set by
        // hand. A command without text sends an empty name.
        e->GetData()->name[kFlagNameSize - 1] = '\0';
        sink.ProcessGlobal(e);
        break;
    }
    case CMD_BADBOY: {
        auto* e = ToCountry<CGXIntEvent>(328, self);
        e->GetData()->value = value;
        sink.PostGlobal(e);
        break;
    }
    case CMD_AI:
        // Only the host changes the preferences, and a command without text leaves them alone.
        if (text && CGXGame::IsHost())
            country.SetAIPrefs(text);
        break;
    case CMD_SETFLAG:
    case CMD_CLRFLAG:
        // Both tests are needed: prefs is null on a client, and text is null when the block had no
        // operand.
        if (CGXPreferences* prefs = HostPrefs(country); prefs && text) {
            if (type == CMD_SETFLAG)
                prefs->GetFlags().SetFlag(text);
            else
                prefs->GetFlags().ClearFlag(text);
        }
        break;
    // CMD_NONE from a block without a type ends here and does nothing.
    default:
        break;
    }
}
