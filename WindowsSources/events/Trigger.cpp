/*
 * Builds a condition tree from a trigger block of an event file and later tests that tree for one
 * country. Reading goes statement by statement: the keyword is looked up in a table, a node is
 * made and appended to its parent, and the node then reads its own block or takes its single
 * value. Tags, religion words and numbers are turned into stored values at this point, so
 * evaluation touches only those and the current game state. Evaluation runs from the root down:
 * logical nodes combine their children's answers, and leaves return 1 or 0. Many leaves also
 * report through EventFeedBack why they failed.
 */
#include "events/Trigger.h"

#include <cstring>

#include "nations/AIFlags.h"
#include "events/EventDatabase.h"
#include "events/EventFeedback.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "military/Leader.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "nations/Diplomacy.h"
#include "nations/DomesticPolicy.h"
#include "nations/Preferences.h"
#include "session/GlobalHelpers.h"
#include "world/COT.h"
#include "world/DipRelation.h"
#include "session/Timer.h"
#include "world/Divisions.h"
#include "world/Global.h"
#include "world/LeaderServer.h"
#include "world/Monarch.h"
#include "world/Province.h"

namespace {

// Provinces an event file may name: 0 to 2019.
constexpr int kLastEventProvince = 2019;

// The range test comes before the lookup, so a number below 0 or above 2019 gives null. Callers
// have to test the result.
CProvince* EventProvince(int id)
{
    return id >= 0 && id <= kLastEventProvince ? CProvince::GetProvince(id) : nullptr;
}

// Both overloads turn a missing object into an empty string, because the results go straight into
// %s of the feedback lines.
const char* NameOf(const CGXCountry* c) { return c ? c->GetName() : ""; }
const char* NameOf(const CProvince* p) { return p && p->GetName() ? p->GetName() : ""; }

// Decides by token type, not by text, so any token other than the yes keyword counts as no.
bool IsYes(const CToken& token) { return token.type == TOK_YES; }

// The yes/no leaves: "yes" asks that the fact holds, anything else that it
// does not.
int YesNo(int32_t wanted, bool fact) { return (wanted ? fact : !fact) ? 1 : 0; }

// A province datum: a country tag, else a culture name, else a number.
int32_t ProvinceDatum(const CToken& token)
{
    // The order sets the precedence: a country tag wins over a culture name spelled the same, and
    // a number is tried last. In both lookups a result of 0 means no match and falls through to
    // the next step.
    if (int id = CCountryDB::TagToID(token.text))
        return id;
    if (int culture = CGXCulture::Which(token.text))
        return culture;
    return ScriptTextToInt(token.text);
}

// One keyword of the trigger language: whether a block must follow the equals sign, and the
// function that makes its node.
struct TriggerRow {
    int keyword;
    bool block;
    CTrigger* (*make)();
};

// Gives each node class a plain function with the same signature, so the table can hold it as a
// constant. The caller owns the new node.
template <class T>
CTrigger* Make()
{
    return new T;
}

// The 36 trigger keywords: the three logical nodes, then the 33 leaves.
constexpr TriggerRow kTriggers[] = {
    {TOK_AND, true, &Make<CAndTrigger>},
    {TOK_OR, true, &Make<COrTrigger>},
    {TOK_NOT, true, &Make<CNotTrigger>},
    {TOK_FLAG, false, &Make<CFlagTrigger>},
    {TOK_LEADER, false, &Make<CLeaderExistTrigger>},
    {TOK_EVENT, false, &Make<CEventOccurredTrigger>},
    {TOK_YEAR, false, &Make<CYearTrigger>},
    {TOK_MONARCH, false, &Make<CMonarchTrigger>},
    {TOK_CONTINENT, false, &Make<CContinentTrigger>},
    {TOK_EXISTS, false, &Make<CCountryExistTrigger>},
    {TOK_ATWAR, false, &Make<CAtWarTrigger>},
    {TOK_EMPEROR, false, &Make<CEmperorTrigger>},
    {TOK_ELECTOR, false, &Make<CElectorTrigger>},
    {TOK_AI, false, &Make<CAITrigger>},
    {TOK_RELIGION, false, &Make<CReligionTrigger>},
    {TOK_STABILITY, false, &Make<CStabilityTrigger>},
    {TOK_LAND, false, &Make<CLandTrigger>},
    {TOK_NAVAL, false, &Make<CNavalTrigger>},
    {TOK_INFRA, false, &Make<CInfraTrigger>},
    {TOK_TRADE, false, &Make<CTradeTrigger>},
    {TOK_DISCOVERED, false, &Make<CDiscoveredTrigger>},
    {TOK_COT, false, &Make<CCotTrigger>},
    {TOK_BADBOY, false, &Make<CBadBoyTrigger>},
    {TOK_NEIGHBOUR, false, &Make<CNeighbourTrigger>},
    {TOK_COUNTRYSIZE, false, &Make<CCountrySizeTrigger>},
    {TOK_RELATION, true, &Make<CRelationTrigger>},
    {TOK_DOMESTIC, true, &Make<CDomesticTrigger>},
    {TOK_ALLIANCE, true, &Make<CAlliedTrigger>},
    {TOK_WAR, true, &Make<CWarTrigger>},
    {TOK_DYNASTIC, true, &Make<CDynasticTrigger>},
    {TOK_VASSAL, true, &Make<CVassalTrigger>},
    {TOK_OWNED, true, &Make<COwnedTrigger>},
    {TOK_CONTROL, true, &Make<CControlTrigger>},
    {TOK_CORE, true, &Make<CCoreTrigger>},
    {TOK_PROVINCERELIGION, true, &Make<CProvinceReligionTrigger>},
    {TOK_PROVINCECULTURE, true, &Make<CProvinceCultureTrigger>},
};
// Stops the build when a row is added or dropped without changing the count. It does not notice a
// keyword entered twice; RowOf would then use the first row.
static_assert(sizeof kTriggers / sizeof kTriggers[0] == 36);

// Null means the word is no trigger keyword; ParseFields turns that into a parse error.
const TriggerRow* RowOf(int keyword)
{
    for (const TriggerRow& r : kTriggers)
        if (r.keyword == keyword)
            return &r;
    return nullptr;
}

// The position in this array is the religion number: TOK_PROTESTANT is 0, TOK_CATHOLIC 3,
// TOK_HINDUISM 10. The triggers compare it directly with GetReligion() of countries and provinces,
// so the order must stay in step with that numbering.
constexpr int kReligionWords[] = {
    TOK_PROTESTANT, TOK_REFORMED, TOK_COUNTERREFORM, TOK_CATHOLIC, TOK_ORTHODOX, TOK_SUNNI,
    TOK_SHIITE,     TOK_PAGAN,    TOK_CONFUCIANISM,  TOK_BUDDHISM, TOK_HINDUISM,
};

// A religion word, or the fatal error naming file and line.
int32_t ReadReligion(CGXParser& parser, const CToken& token)
{
    const int religion = TriggerReligionOfKeyword(token.type);
    if (religion < 0)
        parser.ParseError("Unknown ReligionType in Event ");
    return religion;
}

}  // namespace

// Returns the keyword's index in kReligionWords, or -1 for a word that is no religion.
int TriggerReligionOfKeyword(int keyword)
{
    for (int i = 0; i < static_cast<int>(sizeof kReligionWords / sizeof kReligionWords[0]); ++i)
        if (kReligionWords[i] == keyword)
            return i;
    return -1;
}

// --- The tree -----------------------------------------------------------

CTrigger::~CTrigger()
{
    // A node owns its children, so deleting the root frees the whole tree, each child deleting its
    // own children in turn. RemoveAll then drops the list entries that still point at deleted
    // nodes.
    for (CTrigger* child : *this)
        delete child;
    RemoveAll();
}

// Returns a new node that the caller must own, or null for an unknown keyword.
CTrigger* CTrigger::Create(int keyword)
{
    const TriggerRow* r = RowOf(keyword);
    return r ? r->make() : nullptr;
}

// An unknown keyword also answers false, so this cannot tell it from a keyword that takes a value.
// ParseFields therefore checks RowOf first.
bool CTrigger::TakesBlock(int keyword)
{
    const TriggerRow* r = RowOf(keyword);
    return r && r->block;
}

// Reads statements until the parser reports no further one and appends one node for each. The call
// on the new node dispatches by its class: two-country, province, relation and domestic nodes read
// their blocks with their own versions, which do not add to the depth count.
int CTrigger::ParseFields(CGXParser& parser)
{
    // Each nested block is one level of recursion here and in Evaluate: a
    // file may not nest deeper than the stack allows.
    static int s_depth = 0;
    // The counter is static and so shared by all nested calls. Tying the decrement to a destructor
    // lowers it again on every way out, including the return in the loop; otherwise later triggers
    // would start at a depth that is too high.
    struct Level {
        Level() { ++s_depth; }
        ~Level() { --s_depth; }
    } level;
    // The count is raised before this test, so the outermost block is depth 1 and exactly
    // kMaxDepth nested levels are accepted.
    if (s_depth > kMaxDepth)
        parser.ParseError("Trigger nested too deeply");
    for (;;) {
        if (parser.NextBlockStatement() != 1)
            return 0;
        const int keyword = parser.GetLhs().type;
        const CToken& rhs = parser.GetRhs();
        if (!RowOf(keyword))
            parser.ParseError("Unknown Trigger Type");
        // A block where a value belongs, or a value where a block belongs,
        // would read the rest of the file out of step.
        const bool block = TakesBlock(keyword);
        // Both sides are booleans that have to agree. For "year = {" block is false but a brace
        // follows, which gives "Unexpected block in trigger"; for "relation = 5" block is true
        // without a brace, which gives "No left curly".
        if (block != (rhs.type == TOK_LBRACE))
            parser.ParseError(block ? "No left curly" : "Unexpected block in trigger");
        // The result is dropped; only the error matters here. Assign has no parser to report file
        // and line with, and would store an unknown word as religion 0.
        if (keyword == TOK_RELIGION)
            ReadReligion(parser, rhs);
        // Cannot be null, since the keyword was found in the table above.
        CTrigger* node = Create(keyword);
        // Appending before the node reads its contents gives it an owner at once, so it is freed
        // with the tree even if reading stops halfway.
        Append(node);
        if (block)
            node->ParseFields(parser);
        else
            node->Assign(rhs);
    }
}

// Stops at the first child that fails, so later children are not evaluated and give no feedback.
// An empty block holds.
int CAndTrigger::Evaluate(CGXCountry* country)
{
    for (CTrigger* child : *this)
        if (!child->Evaluate(country))
            return 0;
    return 1;
}

// Stops at the first child that holds; children that failed before it have already given their
// feedback. An empty block fails.
int COrTrigger::Evaluate(CGXCountry* country)
{
    for (CTrigger* child : *this)
        if (child->Evaluate(country))
            return 1;
    return 0;
}

// Holds only when none of the children holds. Children answering 0 and 0 give 1, while 0 and 1
// give 0, so two conditions in one block are not the negation of their conjunction. An empty block
// holds. A leaf that fails because it has no country to test counts as not holding, and so lets
// this node pass.
int CNotTrigger::Evaluate(CGXCountry* country)
{
    for (CTrigger* child : *this)
        if (child->Evaluate(country))
            return 0;
    return 1;
}

// --- Intermediate classes -----------------------------------------------

void CLevelTrigger::Assign(const CToken& token) { level = ScriptTextToInt(token.text); }

// Countries are told apart by order alone: the first country line sets first, each later one sets
// second. Lines A, B, C leave first = A and second = C. Other statements are skipped.
int CTwoCountryTrigger::ParseFields(CGXParser& parser)
{
    bool firstRead = false;
    while (parser.NextBlockStatement() == 1) {
        if (parser.GetLhs().type != TOK_COUNTRY)
            continue;
        const CGXCountryID id = CCountryDB::TagToID(parser.GetRhs().text);
        if (!firstRead) {
            first = id;
            firstRead = true;
        } else {
            second = id;
        }
    }
    return 0;
}

// The leaves below call this before they dereference AtSlot(first). It reports the first missing
// country and stops there.
bool CTwoCountryTrigger::DoesBothExist() const
{
    for (CGXCountryID id : {first, second})
        if (!CGXCountry::AtSlot(id)) {
            EventFeedBack("Country %s does not exist.", CCountryDB::IDToTag(id));
            return false;
        }
    return true;
}

// The two statements may come in either order, and a repeated one overwrites the earlier value.
// The meaning of data depends on the leaf: a country for owned, control and core, a culture number
// for the culture leaf.
int CProvinceTrigger::ParseFields(CGXParser& parser)
{
    while (parser.NextBlockStatement() == 1) {
        if (parser.GetLhs().type == TOK_PROVINCE)
            province = ScriptTextToInt(parser.GetRhs().text);
        else if (parser.GetLhs().type == TOK_DATA)
            data = ProvinceDatum(parser.GetRhs());
    }
    return 0;
}

// Null when the stored number lies outside the range events may name.
CProvince* CProvinceTrigger::GetProvince() const { return EventProvince(province); }

// --- Levels -------------------------------------------------------------

int CStabilityTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // The level is a minimum: a stability of 2 meets level 2 and fails level 3.
    if (static_cast<float>(country->GetStability()) >= static_cast<float>(level))
        return 1;
    EventFeedBack("Stability is lower than %d.", level);
    return 0;
}

int CLandTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // Equality is enough: land level 10 satisfies a wanted level of 10. The naval, infra and trade
    // leaves work the same way on their own tech.
    if (country->GetLandTech().GetCurrentLevel() >= level)
        return 1;
    EventFeedBack("Landtech is lower than %d.", level);
    return 0;
}

int CNavalTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->GetNavalTech().GetCurrentLevel() >= level)
        return 1;
    EventFeedBack("Naval Tech is lower than %d.", level);
    return 0;
}

int CInfraTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->GetInfraTech().GetCurrentLevel() >= level)
        return 1;
    EventFeedBack("Infra Tech is lower than %d.", level);
    return 0;
}

int CTradeTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->GetTradeTech().GetCurrentLevel() >= level)
        return 1;
    EventFeedBack("Trade Tech is lower than %d.", level);
    return 0;
}

// --- yes/no -------------------------------------------------------------

void CAITrigger::Assign(const CToken& token) { value = IsYes(token) ? 1 : 0; }

int CAITrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // The control value every machine holds, so all reach one verdict.
    const CGXCountryID id = country->GetCountryID();
    // Control value 0 marks a country run by the computer. An id outside the slots counts as not
    // run by it, so "ai = no" holds for such a country.
    const bool computer = id >= 0 && id < kCountrySlots && gCountryControl[id] == 0;
    return YesNo(value, computer);
}

int CAtWarTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // With a wanted value of 0 the answer is turned round: a country at peace gives 1, one at war
    // gives 0. The yes/no leaves give no feedback when they fail.
    return YesNo(value, country->AmIAtWar());
}

int CEmperorTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // Compares pointers. The country is not null here, so a null emperor matches nobody and the
    // "no" form holds.
    return YesNo(value, gGlobal.GetEmperor() == country);
}

int CElectorTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    const CGXCountryID id = country->GetCountryID();
    // Elector status comes from the country database entry, not from the country object; the id is
    // bounded first because it indexes that table.
    const bool elector = id >= 0 && id < CCountryDB::kCountries && DBCountries[id].empire > 0;
    return YesNo(value, elector);
}

// --- Numbers ------------------------------------------------------------

void CYearTrigger::Assign(const CToken& token) { value = ScriptTextToInt(token.text); }

// Ignores the country. With a value of 1500 it fails through 1499 and holds from the start of 1500
// onwards.
int CYearTrigger::Evaluate(CGXCountry*) { return Today().year >= value ? 1 : 0; }

int CLeaderExistTrigger::Evaluate(CGXCountry*)
{
    CGXLeader* leader = nullptr;
    // The bound is checked while the value is still signed; cast to unsigned, -1 would become a
    // huge leader number.
    if (value >= 0 && value < static_cast<int32_t>(CGXLeaderServer::kTableSize))
        leader = CGXLeader::GetLeader(CGXID(kIdTypeLeader, static_cast<uint32_t>(value)));
    if (!leader) {
        EventFeedBack("Leader %d does not exist.", value);
        return 0;
    }
    if (!leader->IsAlive()) {
        EventFeedBack("Leader %d is not alive.", value);
        return 0;
    }
    return 1;
}

int CEventOccurredTrigger::Evaluate(CGXCountry*)
{
    // HasEventHappened is a hook that may not be set yet; in that case no event counts as having
    // occurred.
    if (gEventDatabase.HasEventHappened && gEventDatabase.HasEventHappened(value))
        return 1;
    EventFeedBack("Event %d has not occurred.", value);
    return 0;
}

int CDiscoveredTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    const CProvince* p = EventProvince(value);
    const CGXCountryID id = country->GetCountryID();
    // The country id indexes the province's discovery flags, so it is bounded before the read.
    if (p && id >= 0 && id < CProvince::kCountries && p->discoveredBy[id])
        return 1;
    EventFeedBack("%d is not discovered by %s.", value, NameOf(country));
    return 0;
}

int CCotTrigger::Evaluate(CGXCountry*)
{
    const CProvince* p = EventProvince(value);
    // Having a cot pointer is not enough: the centre has to be located in this very province. A
    // province 100 whose cot lies at 120 fails.
    if (p && p->cot && p->cot->GetLocation() == value)
        return 1;
    EventFeedBack("No CoT at %d.", value);
    return 0;
}

int CCountrySizeTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // Counts owned provinces only, whoever controls them. A country with exactly the wanted number
    // passes.
    if (country->m_ownedProvinces.GetSize() >= value)
        return 1;
    EventFeedBack("%s has fewer than %d provinces", NameOf(country), value);
    return 0;
}

// The continent name is resolved once while reading; evaluation compares numbers.
void CContinentTrigger::Assign(const CToken& token) { continent = CGXAreaDB::WhichContinent(token.text); }

int CContinentTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // Only the capital decides where a country lies. A country without one fails.
    const CProvince* capital = country->GetCapitalProvince();
    if (capital && capital->continent == continent)
        return 1;
    EventFeedBack("The capital of %s is not in desired continent.", NameOf(country));
    return 0;
}

// --- Tags ---------------------------------------------------------------

void CCountryExistTrigger::Assign(const CToken& token) { target = CCountryDB::TagToID(token.text); }

// Asks about the named country and ignores the one being evaluated.
int CCountryExistTrigger::Evaluate(CGXCountry*)
{
    if (CGXCountry::AtSlot(target))
        return 1;
    EventFeedBack("Country %s does not exist.", CCountryDB::IDToTag(target));
    return 0;
}

int CNeighbourTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    // Reads the evaluated country's own neighbour flags. The bound keeps a tag that gave an
    // unusable slot number from indexing outside the array.
    if (target >= 0 && target < CGXCountry::kSlots && country->m_abNeighbour[target])
        return 1;
    EventFeedBack("Neighbour trigger failed");
    return 0;
}

// --- Other values -------------------------------------------------------

void CReligionTrigger::Assign(const CToken& token)
{
    // ParseFields has already refused unknown words, so the fallback to 0 matters only to a caller
    // that comes another way. Without it -1 would be stored.
    const int r = TriggerReligionOfKeyword(token.type);
    religion = r < 0 ? 0 : r;
}

int CReligionTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->GetReligion() == religion)
        return 1;
    EventFeedBack("Religion in %s is not %d", NameOf(country), religion);
    return 0;
}

void CBadBoyTrigger::Assign(const CToken& token) { value = qln_atof(token.text); }

int CBadBoyTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->m_fBadBoy >= value)
        return 1;
    // The comparison uses the fractional value, but the message drops the fraction: a limit of 4.5
    // is shown as 4.
    EventFeedBack("%s has a badboy lower than %d", NameOf(country), static_cast<int>(value));
    return 0;
}

void CFlagTrigger::Assign(const CToken& token)
{
    std::strncpy(name, token.text, kNameSize - 1);
    // strncpy writes no terminator when the text fills the space, so it is set by hand. Longer
    // flag names are kept cut to kNameSize - 1 characters.
    name[kNameSize - 1] = '\0';
}

int CFlagTrigger::Evaluate(CGXCountry* country)
{
    // The flags live in the country's AI preferences; without that object no flag can be set, and
    // the leaf fails without feedback.
    if (!country || !country->m_pAIPrefs)
        return 0;
    return country->m_pAIPrefs->GetFlags().IsFlagSet(name) ? 1 : 0;
}

void CMonarchTrigger::Assign(const CToken& token) { idNumber = ScriptTextToInt(token.text); }

int CMonarchTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    const CGXMonarch* m = country->GetMonarch();
    // Only historical monarchs can match. A negative number is refused here because the cast below
    // would turn -1 into 4294967295.
    if (!m || !m->IsHistorical() || idNumber < 0)
        return 0;
    const CGXID& id = m->GetMonarchID();
    // Type and number must both match; the number alone does not identify the monarch.
    return id.type == idType && id.number == static_cast<uint32_t>(idNumber) ? 1 : 0;
}

// --- Blocks -------------------------------------------------------------

int CRelationTrigger::ParseFields(CGXParser& parser)
{
    // The wanted relation is read as a decimal, unlike the whole number of the level leaves. A
    // repeated statement overwrites the earlier one.
    while (parser.NextBlockStatement() == 1) {
        if (parser.GetLhs().type == TOK_COUNTRY)
            target = CCountryDB::TagToID(parser.GetRhs().text);
        else if (parser.GetLhs().type == TOK_DATA)
            data = qln_atof(parser.GetRhs().text);
    }
    return 0;
}

int CRelationTrigger::Evaluate(CGXCountry* country)
{
    CGXCountry* other = CGXCountry::AtSlot(target);
    if (!country || !other)
        return 0;
    const CProvince* capital = other->GetCapitalProvince();
    const CGXCountryID id = country->GetCountryID();
    // The country must have discovered the other one's capital. Until then the leaf fails, however
    // good the relation is, and does so without feedback.
    if (!capital || id < 0 || id >= CProvince::kCountries || !capital->discoveredBy[id])
        return 0;
    // Uses the relation as held by the evaluated country. The wanted value is a minimum, so 100
    // meets 100.
    if (country->m_pDiplomacy->GetRelation(target).GetValue() >= data)
        return 1;
    EventFeedBack("relation trigger failed");
    return 0;
}

int CDomesticTrigger::ParseFields(CGXParser& parser)
{
    while (parser.NextBlockStatement() == 1) {
        // The policy is chosen by the token's type, since policy names are keywords, while the
        // value is converted from text.
        if (parser.GetLhs().type == TOK_TYPE)
            policy = CGXDomesticPolicy::GetPolicyFromTag(parser.GetRhs().type);
        else if (parser.GetLhs().type == TOK_VALUE)
            value = ScriptTextToInt(parser.GetRhs().text);
    }
    return 0;
}

int CDomesticTrigger::Evaluate(CGXCountry* country)
{
    if (!country)
        return 0;
    if (country->GetPolicy(policy) >= value)
        return 1;
    // The right-hand name may be null, and the %s below needs a string.
    const char* right = CGXDomesticPolicy::GetRightName(policy);
    EventFeedBack("%s has not at least %d in %s", NameOf(country), value, right ? right : "");
    return 0;
}

int CAlliedTrigger::Evaluate(CGXCountry*)
{
    if (!DoesBothExist())
        return 0;
    // Reads the record that first keeps about second; DoesBothExist has made sure that first is
    // there. The war and dynastic leaves read their flags from the same record.
    if (CGXCountry::AtSlot(first)->m_pDiplomacy->GetRelation(second).militaryAlliance)
        return 1;
    EventFeedBack("%s and %s are not allied..", CCountryDB::IDToTag(first), CCountryDB::IDToTag(second));
    return 0;
}

int CWarTrigger::Evaluate(CGXCountry*)
{
    if (!DoesBothExist())
        return 0;
    if (CGXCountry::AtSlot(first)->m_pDiplomacy->GetRelation(second).atWar)
        return 1;
    EventFeedBack("%s and %s are not at war..", CCountryDB::IDToTag(first), CCountryDB::IDToTag(second));
    return 0;
}

int CDynasticTrigger::Evaluate(CGXCountry*)
{
    if (!DoesBothExist())
        return 0;
    if (CGXCountry::AtSlot(first)->m_pDiplomacy->GetRelation(second).dynastic)
        return 1;
    EventFeedBack("%s and %s do not have a royal marriage..", CCountryDB::IDToTag(first),
                  CCountryDB::IDToTag(second));
    return 0;
}

// Here the order of the two country lines matters: first is the overlord and second the vassal.
// Country lines A then B ask whether B is a vassal of A.
int CVassalTrigger::Evaluate(CGXCountry*)
{
    if (!DoesBothExist())
        return 0;
    if (CGXCountry::AtSlot(first)->m_pDiplomacy->IsOurVassal(second))
        return 1;
    EventFeedBack("%s is not a vassal of %s..", CCountryDB::IDToTag(second), CCountryDB::IDToTag(first));
    return 0;
}

namespace {

// The subject of owned, control and core: the country `data` names, or the
// evaluated country. Null (with the feedback line) when the province has no
// owner or the subject slot holds no country.
CGXCountry* ProvinceSubject(const CProvinceTrigger& t, CGXCountry* country, const CProvince* p, const char* what)
{
    // A data value of 0 or less means that no country was named, so the evaluated country is the
    // subject. A named country replaces it, which lets an event ask about somebody else's
    // provinces.
    CGXCountry* subject = t.data > 0 ? CGXCountry::AtSlot(t.data) : country;
    // An owner is required even for control and core, so a province without one fails all three
    // leaves before their own test.
    if (!p || !p->owner || !subject) {
        EventFeedBack("Invalid arguments in %s.", what);
        return nullptr;
    }
    return subject;
}

}  // namespace

int COwnedTrigger::Evaluate(CGXCountry* country)
{
    const CProvince* p = GetProvince();
    CGXCountry* subject = ProvinceSubject(*this, country, p, "owned");
    if (!subject)
        return 0;
    // p can be read here because ProvinceSubject returns null for a missing province. The control
    // and core leaves rely on the same guarantee.
    if (p->owner == subject)
        return 1;
    EventFeedBack("Province %s is not owned by %s", NameOf(p), NameOf(subject));
    return 0;
}

int CControlTrigger::Evaluate(CGXCountry* country)
{
    const CProvince* p = GetProvince();
    CGXCountry* subject = ProvinceSubject(*this, country, p, "control");
    if (!subject)
        return 0;
    // Tests the controller, which is kept apart from the owner, so a country can own the province
    // and still fail here.
    if (p->controller == subject)
        return 1;
    EventFeedBack("Province %s is not controlled by %s", NameOf(p), NameOf(subject));
    return 0;
}

int CCoreTrigger::Evaluate(CGXCountry* country)
{
    const CProvince* p = GetProvince();
    CGXCountry* subject = ProvinceSubject(*this, country, p, "core");
    if (!subject)
        return 0;
    // Core status is asked of the province itself, so a country can pass without owning or
    // controlling it.
    if (p->IsNational(*subject))
        return 1;
    EventFeedBack("Province %s is not a core province of%s", NameOf(p), NameOf(subject));
    return 0;
}

// Differs from the general province reader only in data, which has to be a religion word here. The
// general reader would try it as a tag, a culture or a number; this one stops with a parse error
// on an unknown word.
int CProvinceReligionTrigger::ParseFields(CGXParser& parser)
{
    while (parser.NextBlockStatement() == 1) {
        if (parser.GetLhs().type == TOK_PROVINCE)
            province = ScriptTextToInt(parser.GetRhs().text);
        else if (parser.GetLhs().type == TOK_DATA)
            data = ReadReligion(parser, parser.GetRhs());
    }
    return 0;
}

int CProvinceReligionTrigger::Evaluate(CGXCountry*)
{
    const CProvince* p = GetProvince();
    // No owner is needed, unlike for owned, control and core; a missing province fails and is
    // reported with an empty name.
    if (p && p->GetReligion() == data)
        return 1;
    EventFeedBack("Province religion in %s trigger failed", NameOf(p));
    return 0;
}

int CProvinceCultureTrigger::Evaluate(CGXCountry*)
{
    const CProvince* p = GetProvince();
    // data comes from the general province reader, which tries tags before cultures, so it holds a
    // culture number only when the word is not also a country tag.
    if (p && p->culture == data)
        return 1;
    EventFeedBack("Province culture in %s trigger failed", NameOf(p));
    return 0;
}
