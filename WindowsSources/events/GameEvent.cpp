/*
 * Carries a scripted game event from its parsed block to its effects. Update takes two messages: a
 * fire message, whose seed drives the drawing of targets, and a selection message, whose seed
 * field holds the chosen action. Firing sets m_pCountry first, because the draws and validity
 * tests read it, then draws, validates, and shows the event or posts a choice. The selection is
 * validated again before the host executes the command list; of those commands, other machines
 * follow just the sleep ones. m_bRandom decides whether an unfit command blocks the event or is
 * dropped from it.
 */
#include "events/GameEvent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "events/EventFeedback.h"
#include "events/GameEventServer.h"
#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "nations/LocalPlayer.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "session/MessageLog.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Global.h"
#include "world/Goods.h"
#include "world/LeaderServer.h"
#include "world/Monarch.h"
#include "military/Leader.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"

// The last target RandomizeData drew, either a province id or a country slot, since both draws
// write it. A command whose which is -3 reuses it, so that command has to come after the one that
// draws.
int32_t LastRandomProv = -1;

// One generator shared by its callers and built on the first call. HandleFire reseeds it from the
// message, so machines handling the same message start from the same state; an extra draw on one
// machine would shift its later results.
CRandomGenerator& EventSelectionRandom()
{
    static CRandomGenerator generator;
    return generator;
}

namespace {

// SetSelection posts this message type and Update matches it, so both must use the same constant.
constexpr int kSelectionType = 154;
constexpr int kMessageEventOther = 7;
constexpr int kMessageEventOthers = 8;
constexpr int kMaxEventId = 999999999;

// The caller owns the copy and must release it with delete[]. Null text gives an empty string, not
// null.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text ? text : "");
    char* copy = new char[n + 1];
    std::memcpy(copy, text ? text : "", n + 1);
    return copy;
}

// A text of the file: the text table's entry for the key, or the key itself.
char* LookedUp(const char* key)
{
    const char* text = TextStrings.GetString(key);
    if (!text || strcasecmp(text, "UNKNOWN STRING WANTED\n") == 0)
        text = key;
    return CopyText(text);
}

// Accepts any int, so the negative placeholders in a command's which, or an id above kMaxProvince,
// give null instead of reaching GetProvince.
CProvince* ProvinceAt(int id) { return id >= 0 && id <= CGXGameEvent::kMaxProvince ? CProvince::GetProvince(id) : nullptr; }

CGXCountry* CountryAt(int slot) { return CGXCountry::AtSlot(slot); }

bool HasLandUnitOf(const CProvince& p, const CGXCountry* c)
{
    if (!p.units || !c)
        return false;
    for (auto it = p.units->Begin(); !it.IsEnd(); it = it.Next())
        if (*it && (*it)->isLand() && (*it)->GetCountry() == c)
            return true;
    return false;
}

// False for a province without a city, so callers that need a city test for it separately.
bool CityIsColony(const CProvince& p) { return p.city && p.city->isColony(); }

// The manufactory kind the goods of a province ask for; 0 for none.
int ManufactoryForGoods(int goods)
{
    switch (goods) {
    case 0: case 5: case 6: case 7: case 8: case 9: case 12: case 13: return 2;
    case 1: case 3: case 16: case 18: case 19: case 20: return 5;
    case 2: case 10: case 14: return 1;
    case 4: case 11: return 3;
    case 15: case 17: return 4;
    default: return 0;
    }
}

// An empty slot fails because dynamic_cast of null gives null. The second cast keeps monarchs out,
// so a monarch's id is not accepted where a leader is required.
bool IsHistoricalLeader(int id)
{
    CGXLeaderServer* server = CGXLeaderServer::Get();
    if (!server || id < 0 || id >= CGXCommand::kMaxLeaderId)
        return false;
    CIdentity* slot = server->GetSlot(static_cast<uint32_t>(id));
    return dynamic_cast<CGXHistoricalLeader*>(slot) && !dynamic_cast<CGXHistoricalMonarch*>(slot);
}

bool IsHistoricalMonarch(int id)
{
    CGXLeaderServer* server = CGXLeaderServer::Get();
    if (!server || id < 0 || id >= CGXCommand::kMaxLeaderId)
        return false;
    return dynamic_cast<CGXHistoricalMonarch*>(server->GetSlot(static_cast<uint32_t>(id))) != nullptr;
}

}  // namespace

// --------------------------------------------------------------- lifetime

CGXGameEvent::CGXGameEvent() : CGXObj("event") {}

CGXGameEvent::CGXGameEvent(int id) : CGXObj("event") { Init(id); }

// The event owns the commands in its action lists and both texts; the texts are new[] copies made
// by CopyText.
CGXGameEvent::~CGXGameEvent()
{
    for (CGXCommandList& list : m_Actions)
        list.DeleteAll();
    delete[] m_szDescription;
    delete[] m_szName;
}

void CGXGameEvent::Init(int id) { CIdentity::Create(kIdTypeGameEvent, static_cast<unsigned long>(id)); }

// Draws targets for the four lists in order A to D. LastRandomProv carries over between lists, so
// a -3 at the start of B takes the last target drawn in A.
void CGXGameEvent::Init()
{
    for (CGXCommandList& list : m_Actions)
        RandomizeData(list);
}

void CGXGameEvent::InitAll()
{
    if (CGXGameEventServer* server = CGXGameEventServer::Get())
        server->InitAll();
}

// --------------------------------------------------------------- reading

int CGXGameEvent::ParseFields(CGXParser& parser)
{
    // Texts from an earlier parse are freed and nulled first, so the fallback after the loop can
    // tell whether this block supplied them.
    delete[] m_szDescription;
    delete[] m_szName;
    m_szDescription = m_szName = nullptr;
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            break;
        const CToken& rhs = parser.GetRhs();
        const bool block = rhs.type == TOK_LBRACE;
        switch (parser.GetLhs().type) {
        case TOK_ID: {
            const int32_t id = ScriptTextToInt(rhs.text);
            if (rhs.type != TOK_NUMBER || id < 0 || id > kMaxEventId)
                parser.ParseError("event id out of range");
            Init(id);
            break;
        }
        case TOK_TRIGGER:
            if (!block)
                parser.ParseError("unknown lhs in game-event");
            m_Trigger.ParseFields(parser);
            break;
        case TOK_RANDOM:
            m_bRandom = rhs.type == TOK_YES ? 1 : 0;
            break;
        case TOK_COUNTRY:
            m_nCountry = CCountryDB::TagToID(rhs.text);
            break;
        case TOK_PROVINCE:
            m_nProvince = ScriptTextToInt(rhs.text);
            break;
        case TOK_NAME:
            delete[] m_szName;
            m_szName = LookedUp(rhs.text);
            // Compares the raw key from the file, not the looked-up text, so the test does not
            // depend on what the text table holds.
            m_bAIOnly = strcmp(rhs.text, "AI_EVENT") == 0 ? 1 : 0;
            break;
        case TOK_DESC:
            delete[] m_szDescription;
            m_szDescription = LookedUp(rhs.text);
            break;
        case TOK_STYLE:
            m_nStyle = ScriptTextToInt(rhs.text);
            break;
        case TOK_DATE:
            if (!block)
                parser.ParseError("unknown lhs in game-event");
            m_Date.ParseFields(parser);
            break;
        case TOK_OFFSET:
            m_nOffset = ScriptTextToInt(rhs.text);
            break;
        case TOK_DEATHDATE:
            if (!block)
                parser.ParseError("unknown lhs in game-event");
            m_DeathDate.ParseFields(parser);
            break;
        case TOK_ACTION_A:
        case TOK_ACTION_B:
        case TOK_ACTION_C:
        case TOK_ACTION_D:
            if (!block)
                parser.ParseError("unknown lhs in game-event");
            // Relies on TOK_ACTION_A to TOK_ACTION_D being consecutive: TOK_ACTION_C gives index
            // 2. Reordering these tokens would send commands to the wrong action.
            m_Actions[parser.GetLhs().type - TOK_ACTION_A].ParseFields(parser);
            break;
        default:
            parser.ParseError("unknown lhs in game-event");
        }
    }
    // Both texts are non-null after parsing. An empty one tells FormatStrings to look up the
    // default by event number.
    if (!m_szName)
        m_szName = CopyText("");
    if (!m_szDescription)
        m_szDescription = CopyText("");
    // The number goes in after the whole block is read, because the id statement may stand
    // anywhere in it.
    if (gpGame)
        gpGame->ModifyChecksum(GetEventNumber());
    return 0;
}

// Moves the date by 0 to m_nOffset - 1 days: an offset of 30 adds at most 29. With an offset of
// zero or less, no random number is consumed. The shift is made on m_Date itself, so a second call
// would add to the first.
void CGXGameEvent::RandomizeHistoricalDate()
{
    // A negative offset would make the draw's modulus meaningless.
    if (m_nOffset > 0)
        m_Date.AddDays(GameRand() % m_nOffset);
}

// A death date later than the start date wins; otherwise the window ends m_nOffset days after the
// start. The sum is made on a copy, leaving m_Date unchanged.
CDate CGXGameEvent::GetLastDate() const
{
    if (m_DeathDate > m_Date)
        return m_DeathDate;
    CDate last = m_Date;
    last.AddDays(m_nOffset);
    return last;
}

bool CGXGameEvent::IsReCheck() const { return (m_DeathDate > CGXGame::GetCurrentDate()) != 0; }

// Reads the owner at the moment of the call, so the result changes when the province changes
// hands. It is null for no province or no owner.
CGXCountry* CGXGameEvent::GetProvinceTarget() const
{
    CProvince* p = ProvinceAt(m_nProvince);
    return p ? p->owner : nullptr;
}

// Falls back to a text key built from event number and letter: action 1 of event 3012 looks up
// EVENTACT3012B. The fallback is returned in m_szLabel, which the next such call overwrites, so a
// caller that keeps the text must copy it.
const char* CGXGameEvent::GetButtonName(int action)
{
    if (action < 0 || action >= kActions)
        return "";
    const char* name = m_Actions[action].GetName();
    if (name && *name)
        return name;
    char key[32];
    std::snprintf(key, sizeof key, "EVENTACT%d%c", GetEventNumber(), 'A' + action);
    std::snprintf(m_szLabel, sizeof m_szLabel, "%s", TextStrings.GetString(key));
    return m_szLabel;
}

// --------------------------------------------------------------- validity

int CGXGameEvent::MaxFortressLevel() const
{
    // Tests run from the highest level down, so the first permission found is the maximum. Without
    // a country or technology the answer is 1.
    const CGXTechnologyBase* t = m_pCountry ? m_pCountry->m_pTechnology : nullptr;
    if (!t)
        return 1;
    if (t->MayBuildFortressLevel6())
        return 6;
    if (t->MayBuildFortressLevel5())
        return 5;
    if (t->MayBuildFortressLevel4())
        return 4;
    if (t->MayBuildFortressLevel3())
        return 3;
    if (t->MayBuildFortressLevel2())
        return 2;
    return 1;
}

// Filters the candidates for a random province draw; IsCommandValid later judges the chosen target
// by its own rules. Types not listed here yield no candidates, which is how country commands with
// which -1 pass on to the country draw.
bool CGXGameEvent::ProvinceSuits(const CGXCommand& cmd, int id, int maxFortress, bool colonies) const
{
    const CProvince* pp = ProvinceAt(id);
    const CGXCountry* c = m_pCountry;
    if (!pp || !c)
        return false;
    const CProvince& p = *pp;
    const bool city = p.city != nullptr;
    switch (cmd.type) {
    case CMD_REVOLT:
    case CMD_INF:
    case CMD_CAV:
    case CMD_ART:
    case CMD_PROVINCE_REVOLTRISK:
        return p.controller == c;
    case CMD_RELIGIOUSREVOLT:
    case CMD_CONVERSION:
        return p.GetReligion() != c->GetReligion();
    case CMD_COLONIALREVOLT:
        return p.IsColony();
    case CMD_HERETIC: {
        const int heretic = CGXReligion::GetHeretic(p.GetReligion());
        return CGXReligion::DoesReligionExist(heretic) && heretic != p.GetReligion();
    }
    case CMD_PROVINCERELIGION:
        return p.GetReligion() != cmd.value;
    case CMD_CONQUISTADOR:
        return true;
    case CMD_EXPLORER:
    case CMD_WARSHIPS:
    case CMD_GALLEYS:
    case CMD_TRANSPORTS:
        return p.controller == c && p.port != nullptr;
    case CMD_GAINMANUFACTORY:
        return city && p.city->CanBuildProductionFacility() && !CityIsColony(p);
    case CMD_LOSEMANUFACTORY:
        return city && p.city->facility != 0;
    case CMD_GAINBUILDING:
        return cmd.value >= 0 && cmd.value < kCityImprovements && c->CanGetImprovement(id, cmd.value) && city &&
               !CityIsColony(p);
    case CMD_LOSEBUILDING:
        return city && p.city->HasImprovement(cmd.value);
    case CMD_DESERTION:
        return HasLandUnitOf(p, c);
    case CMD_FORTRESS:
        // Colonies count only when the command asked for them with -4. maxFortress is computed
        // once per list by RandomizeData, not once per province.
        return city && static_cast<int>(p.city->fortress.GetLevel()) < maxFortress && (colonies || !CityIsColony(p));
    case CMD_POPULATION:
        // The result must stay strictly above 1000: a city of 5000 with a change of -4000 ends at
        // exactly 1000 and is left out.
        return city && p.city->GetPopulation() + static_cast<float>(cmd.value) > 1000.0f && !CityIsColony(p);
    case CMD_PROVINCETAX:
        // The remaining income must exceed 1, so income 3 with a change of -2 does not qualify,
        // while a change of -1 does.
        return city && p.income + cmd.value > 1 && !CityIsColony(p);
    case CMD_PROVINCEMANPOWER:
        return city && static_cast<float>(p.manpower + cmd.value) > 1.0f && !CityIsColony(p);
    case CMD_MINE:
        return city && p.mine != 0 && p.mine + cmd.value > 1;
    case CMD_NATIVES:
        return p.natives > 0 && p.natives + cmd.value > 1;
    case CMD_PROVINCECULTURE:
        // An original value of -1 stands for the country's primary culture; any other value is
        // compared as it is. A province already of that culture is no candidate.
        return p.culture != (cmd.origValue == -1 ? c->GetPrimaryCulture() : cmd.value);
    case CMD_REMOVECOT:
        return p.cot && p.cot->location == id;
    default:
        return false;
    }
}

// The country counterpart of ProvinceSuits. k indexes the per-slot arrays of m_pCountry, and
// CountryAt must find a country there first.
bool CGXGameEvent::CountrySuits(const CGXCommand& cmd, int k) const
{
    const CGXCountry* c = m_pCountry;
    const CGXCountry* other = CountryAt(k);
    if (!c || !other)
        return false;
    switch (cmd.type) {
    case CMD_DYNASTIC:
    case CMD_VASSAL:
    case CMD_RELATION:
    case CMD_CASUSBELLI:
        // Any neighbour qualifies; a country that is no neighbour must be at a distance below 6.
        return c->m_abNeighbour[k] != 0 || c->m_afDistance[k] < 6.0f;
    case CMD_BREAKDYNASTIC:
        return c->m_pDiplomacy && c->m_pDiplomacy->GetRelation(k).dynastic != 0;
    case CMD_BREAKVASSAL:
        return c->m_pDiplomacy && c->m_pDiplomacy->IsOurVassal(k);
    case CMD_ALLIANCE:
        return other->m_pDiplomacy && !other->m_pDiplomacy->DoWeHaveAMilitaryAlliance();
    case CMD_INHERIT:
        // The other country needs strictly fewer owned provinces and a dynastic tie with ours;
        // equal sizes do not qualify.
        return other->m_ownedProvinces.GetSize() < c->m_ownedProvinces.GetSize() && c->m_pDiplomacy &&
               c->m_pDiplomacy->GetRelation(k).dynastic != 0;
    default:
        return false;
    }
}

// Replaces the placeholders in which with real targets: -2 the capital, -3 the last draw, -1 or -4
// a drawn owned province, -6 the emperor. A -1 still unresolved then tries a country draw. What
// finds no target stays negative, and IsCommandValid rejects it.
void CGXGameEvent::RandomizeData(CGXCommandList& list, CRandomGenerator& draws)
{
    const int maxFortress = MaxFortressLevel();
    CGXCountry* c = m_pCountry;
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXCommand* cmd = *it;
        if (!cmd)
            continue;
        // The steps below overwrite which and value with their results, so the targets are reset
        // before the placeholders are read.
        cmd->ResetTargets();
        // For these three, which is a signed change of skill. A change of -2 would otherwise be
        // taken for the capital placeholder.
        if (cmd->type == CMD_ADM || cmd->type == CMD_DIP || cmd->type == CMD_MIL)
            continue;
        if (cmd->which == -2) {
            if (c)
                cmd->which = c->m_nCapital;
        } else if (cmd->which == -3) {
            cmd->which = LastRandomProv;
        } else if ((cmd->which == -1 || cmd->which == -4) && c) {
            const bool colonies = cmd->which == -4;
            std::vector<int> suits;
            for (auto p = c->m_ownedProvinces.Begin(); !p.IsEnd(); p = p.Next()) {
                const CProvince* province = ProvinceAt(*p);
                if (!province)
                    continue;
                // For -4 a province must be a colony or lie on continent 1; either is enough.
                if (colonies && !province->IsColony() && province->continent != 1)
                    continue;
                if (ProvinceSuits(*cmd, *p, maxFortress, colonies))
                    suits.push_back(*p);
            }
            if (!suits.empty()) {
                // With candidates 12, 40 and 77 and a raw draw of 10, 10 % 3 is 1 and province 40
                // is taken. The result depends on the order of the owned list, and an empty
                // candidate list consumes no draw.
                const int drawn = draws.Next() % static_cast<int>(suits.size());
                LastRandomProv = suits[static_cast<size_t>(drawn)];
                cmd->which = LastRandomProv;
            }
        }
        // Has to follow the province draw, because the kind depends on the chosen province's
        // goods: goods 4 gives kind 3. A value the command already sets to zero or more is kept.
        if (cmd->type == CMD_GAINMANUFACTORY && cmd->which >= 0 && cmd->value < 0) {
            const CProvince* p = ProvinceAt(cmd->which);
            const CGoods* goods = p ? p->GetGoodsProduced() : nullptr;
            if (goods)
                if (const int kind = ManufactoryForGoods(goods->type))
                    cmd->value = kind;
        }
        // With no emperor this becomes -1, so the command goes on to the country draw below.
        if (cmd->which == -6) {
            CGXCountry* emperor = gGlobal.GetEmperor();
            cmd->which = emperor ? emperor->GetCountryID() : -1;
        }
        // Reached by country commands, and by province commands that found no candidate.
        // CountrySuits refuses the latter, so they stay at -1.
        if (cmd->which == -1 && c) {
            std::vector<int> suits;
            for (int k = 0; k < CGXCountry::kSlots; ++k) {
                const CGXCountry* other = CountryAt(k);
                if (!other || other == c || !CGXCountry::IsRealCountry(k))
                    continue;
                const CProvince* capital = ProvinceAt(other->m_nCapital);
                // Only countries whose capital our country has discovered take part in the draw.
                if (!capital || !capital->discoveredBy[c->GetCountryID()])
                    continue;
                if (CountrySuits(*cmd, k))
                    suits.push_back(k);
            }
            if (!suits.empty()) {
                const int drawn = draws.Next() % static_cast<int>(suits.size());
                LastRandomProv = suits[static_cast<size_t>(drawn)];
                cmd->which = LastRandomProv;
            }
        }
    }
}

// Judges a command with its target already resolved, so RandomizeData must run first. It changes
// nothing itself; dropping commands is left to IsCommandListValid.
bool CGXGameEvent::IsCommandValid(const CGXCommand* cmd) const
{
    if (!cmd)
        return false;
    const int type = cmd->type;
    const int which = cmd->which;
    // Rejects unresolved placeholders and also guards the uses of which as an index below. The
    // skill commands are exempt because a negative which is their normal loss.
    if (which < 0 && type != CMD_ADM && type != CMD_DIP && type != CMD_MIL)
        return false;
    if (type >= CMD_COUNT)
        return true;
    CGXCountry* c = m_pCountry;
    const CProvince* p = ProvinceAt(which);
    CGXCountry* k = CountryAt(which);
    const bool owned = p && p->owner && p->owner == c;
    switch (type) {
    case CMD_REVOLT:
    case CMD_RELIGIOUSREVOLT:
    case CMD_COLONIALREVOLT:
    case CMD_HERETIC:
    case CMD_CONVERSION:
    case CMD_PROVINCERELIGION:
    case CMD_GAINMANUFACTORY:
    case CMD_LOSEMANUFACTORY:
    case CMD_POPULATION:
    case CMD_PROVINCETAX:
    case CMD_PROVINCEMANPOWER:
    case CMD_MINE:
    case CMD_PROVINCECULTURE:
        return owned && p->city;
    case CMD_ADM:
    case CMD_DIP:
    case CMD_MIL: {
        // Without a monarch there is no skill to change.
        CGXMonarch* monarch = c ? c->GetMonarch() : nullptr;
        if (!monarch)
            return false;
        const int skill = type == CMD_ADM ? c->GetADM() : type == CMD_DIP ? c->GetDIP() : c->GetMIL();
        // The skill is capped at 9 before the change: a skill of 11 with -9 gives 0 and passes,
        // while -10 gives -1 and fails.
        return std::min(skill, 9) + which >= 0;
    }
    case CMD_DYNASTIC:
        return k && c && c->m_pDiplomacy && c->m_pDiplomacy->GetDynasticAllianceWith(which) == NOID;
    case CMD_VASSAL:
        return k && k->m_pDiplomacy && !k->m_pDiplomacy->AmIAVassal();
    case CMD_BREAKDYNASTIC:
    case CMD_BREAKVASSAL:
    case CMD_RELATION:
    case CMD_CASUSBELLI:
        return k != nullptr;
    case CMD_ALLIANCE:
        return k && k->m_pDiplomacy && !k->m_pDiplomacy->DoWeHaveAMilitaryAlliance();
    case CMD_INHERIT:
        // The control value every machine holds, so every machine reaches
        // the same verdict.
        return k && gCountryControl[which] == 0;
    case CMD_CONQUISTADOR:
    case CMD_EXPLORER:
        return p && p->owner;
    case CMD_LEADER:
    case CMD_SLEEPLEADER:
        return IsHistoricalLeader(which);
    case CMD_MONARCH:
    case CMD_SLEEPMONARCH:
        return IsHistoricalMonarch(which);
    case CMD_COUNTRY:
    case CMD_INDEPENDENCE:
        // These need a slot within range that holds no country yet, the reverse of the diplomatic
        // commands above.
        return which < CGXCountry::kSlots && !k;
    case CMD_GAINBUILDING:
        return c && p && p->owner && cmd->value >= 0 && cmd->value < kCityImprovements &&
               c->CanGetImprovement(which, cmd->value);
    case CMD_LOSEBUILDING:
        return p && p->owner && p->city && p->city->HasImprovement(cmd->value);
    case CMD_DESERTION:
        return p && HasLandUnitOf(*p, c);
    case CMD_FORTRESS:
    case CMD_PROVINCE_REVOLTRISK:
        return owned && p->city;
    case CMD_INF:
    case CMD_CAV:
    case CMD_ART:
    case CMD_WARSHIPS:
    case CMD_GALLEYS:
    case CMD_TRANSPORTS:
        return cmd->value >= 1 && owned && p->city;
    case CMD_CAPITAL:
        return owned && p->city;
    case CMD_COT:
        return p && p->cot && p->cot->location != which && p->city && p->owner;
    case CMD_REMOVECOT:
        return p && (!p->cot || p->cot->location == which) && p->city && p->owner;
    // Here which is the country slot and value the province, which must still belong to the
    // event's country.
    case CMD_SECEDEPROVINCE: {
        const CProvince* seceding = ProvinceAt(cmd->value);
        return seceding && seceding->owner && seceding->owner == c && k;
    }
    case CMD_MISSION:
        // Never valid, so it blocks a random event and is dropped from a historical one.
        return false;
    case CMD_WAR: {
        if (!k || !c)
            return false;
        // Must stay alive until CanWeDeclareWar has answered; the braces of this case end it right
        // after.
        CGXCountry::EnvoyWaiver waiver(*c);
        return c->CanWeDeclareWar(which) != 0;
    }
    default:
        return true;
    }
}

// This check can edit the list. For a historical event it removes and deletes unfit commands and
// then returns true; for a random event the first unfit command fails the list and nothing is
// removed. An empty list is valid.
bool CGXGameEvent::IsCommandListValid(CGXCommandList& list)
{
    for (auto it = list.Begin(); !it.IsEnd();) {
        // Taken before the current element may be removed, so the walk does not step from a
        // removed one.
        auto next = it.Next();
        CGXCommand* cmd = *it;
        if (!IsCommandValid(cmd)) {
            if (m_bRandom)
                return false;
            // A historical event drops what does not fit, for good.
            list.Remove(it);
            delete cmd;
        }
        it = next;
    }
    return true;
}

// Tests the four lists, not just the action that will be chosen: one unfit command in D blocks a
// random event even if A would be picked.
bool CGXGameEvent::IsValid()
{
    for (int i = 0; i < kActions; ++i) {
        if (!IsCommandListValid(m_Actions[i])) {
            EventFeedBack("CommandList %c is currently Invalid", 'A' + i);
            return false;
        }
    }
    return true;
}

// --------------------------------------------------------------- texts

const char* CGXGameEvent::FormatStrings()
{
    if (!IsValid())
        return nullptr;
    if (!m_szName || !*m_szName) {
        char key[32];
        std::snprintf(key, sizeof key, "EVENTNAME%d", GetEventNumber());
        // A new copy: the looked-up text may be longer than the old one.
        char* name = CopyText(TextStrings.GetString(key));
        delete[] m_szName;
        m_szName = name;
    }
    if (!m_szDescription || !*m_szDescription) {
        char key[32];
        std::snprintf(key, sizeof key, "EVENTDESC%d", GetEventNumber());
        // Works on a string of its own because InsertTitle edits the text; the table's entry stays
        // as it was.
        std::string text = TextStrings.GetString(key);
        CMessageHandler::InsertTitle(text);
        char* description = CopyText(text.c_str());
        delete[] m_szDescription;
        m_szDescription = description;
    }
    return m_szName;
}

// --------------------------------------------------------------- firing

int CGXGameEvent::ChooseAction(CRandomGenerator& draws) const
{
    int bound = 90;
    if (m_Actions[1].GetSize() == 0)
        bound = 85;
    if (m_Actions[2].GetSize() > 0)
        bound = 95;
    if (m_Actions[3].GetSize() > 0)
        bound = 100;
    const int r = draws.Next() % bound;
    if (r < 85)
        return 0;
    if (r < 90)
        return 1;
    if (r > 94)
        return 3;
    return 2;
}

// Does not run the action but posts it as a message, with the action index in the seed field where
// HandleSelection reads it. Country number 0 stands for no country.
void CGXGameEvent::SetSelection(int action)
{
    auto* e = new CGXGameEventEvent(kSelectionType, GetID());
    auto* d = e->GetData();
    d->event = GetID();
    d->country = m_pCountry ? m_pCountry->GetID() : CGXID(kIdTypeCountry, 0);
    d->seed = action;
    PostGlobalEvent(e);
}

namespace {
void (*gLocalWindowOpener)(CGXGameEvent*) = nullptr;
}

void CGXGameEvent::SetLocalWindowOpener(void (*open)(CGXGameEvent*)) { gLocalWindowOpener = open; }

void CGXGameEvent::ShowToLocalPlayer()
{
    FormatStrings();
    // Runs without an interface (the world's headless runs) choose as the
    // hands-off switch does: action A at once.
    if (gLocalWindowOpener)
        gLocalWindowOpener(this);
    else
        SetSelection(0);
}

// Order matters: the country is set before Init and IsValid use it, and the seed before targets
// are drawn. The returned value is 3 on every path.
int CGXGameEvent::HandleFire(const CGXGameEventEvent* message)
{
    const CGXGameEventEventData* d = message->GetData();
    m_pCountry = d->country.type == kIdTypeCountry ? CountryAt(static_cast<int>(d->country.number)) : nullptr;
    // Every machine keeps the same lists (a save carries them): a fired
    // historical event has happened on each, not on the host alone. One the
    // console fires (only in a game alone) is shown, and still comes at its
    // date.
    if (!m_bRandom)
        if (CGXGameEventServer* server = CGXGameEventServer::Get();
            server && !server->FiringFromConsole() && !server->history.Contains(GetID()))
            server->RememberEvent(this);
    CRandomGenerator& draws = EventSelectionRandom();
    draws.Seed(static_cast<uint32_t>(d->seed));
    Init();
    if (!IsValid())
        return 3;
    // Stays set until a selection reaches ExecuteSelection, which clears it.
    m_bWaiting = 1;
    if (m_pCountry && LocalPlayer::Is(m_pCountry)) {
        ShowToLocalPlayer();
        return 3;
    }
    const bool nobodyInParticular = m_nCountry == 0 && !GetProvinceTarget() && !m_bRandom;
    if (nobodyInParticular) {
        // Alone, the player chooses in the window. In a network game every
        // machine would show it and each player's choice would run the
        // action once more: there the host alone chooses, so that one
        // choice travels.
        if (!CGXGame::IsMultiPlayer() && CGXGame::IsHost()) {
            ShowToLocalPlayer();
            return 3;
        }
        FormatStrings();
        if (CGXGame::IsHost())
            SetSelection(0);
        return 3;
    }
    // Only the host answers for computer-run countries, so one selection is posted. A human's
    // country is left to that player's own machine, which took the local branch above.
    if (!CGXGame::IsHost() || !m_pCountry || !m_pCountry->IsAI())
        return 3;
    // Continues the generator seeded above, after the target draws have used it.
    SetSelection(ChooseAction(draws));
    return 3;
}

int CGXGameEvent::HandleSelection(const CGXGameEventEvent* message)
{
    const CGXGameEventEventData* d = message->GetData();
    m_pCountry = d->country.type == kIdTypeCountry ? CountryAt(static_cast<int>(d->country.number)) : nullptr;
    ExecuteSelection(d->seed);
    return 3;
}

// Tells the local player only if that player's country has discovered the capital of the event's
// country. The chosen label is shown when both A and B hold commands; otherwise there was no
// choice to report.
void CGXGameEvent::AnnounceToOthers(int action, const char* label)
{
    (void)action;
    CGXCountry* local = LocalPlayer::Country();
    if (!local || !m_pCountry || m_bAIOnly)
        return;
    const CProvince* capital = ProvinceAt(m_pCountry->m_nCapital);
    if (!capital || !capital->discoveredBy[local->GetCountryID()])
        return;
    const char* countryName = m_pCountry->GetName();
    if (m_Actions[0].GetSize() > 0 && m_Actions[1].GetSize() > 0)
        gMessageHandler.ShowMessage(kMessageEventOthers, m_pCountry->GetCountryID(), "", countryName, label,
                                    GetEventName());
    else
        gMessageHandler.ShowMessage(kMessageEventOther, m_pCountry->GetCountryID(), "", countryName, GetEventName());
}

void CGXGameEvent::LogForLocalPlayer(int action, const char* label)
{
    (void)action;
    if (!gpLogHistory)
        return;
    char date[128];
    ConvertToLocaleTime(date, sizeof date, CGXGame::GetCurrentDate());
    char line[1024];
    if (m_Actions[0].GetSize() > 0 && m_Actions[1].GetSize() > 0)
        FormatLocalised(line, sizeof line, "EVENT_SELECTION", {date, label, GetEventName()});
    else
        FormatLocalised(line, sizeof line, "EVENT_SIMPLE", {date, GetEventName()});
    gpLogHistory->LogText(new CHistoryLog(line), -1);
}

// Validates again because the world may have changed since the event was shown: a random event
// that no longer fits does nothing. The waiting mark is cleared before the early returns, so a
// refused selection does not leave it set.
void CGXGameEvent::ExecuteSelection(int action)
{
    m_bWaiting = 0;
    if (!IsValid())
        return;
    if (action < 0 || action >= kActions)
        return;
    CGXCommandList& list = m_Actions[action];
    char label[256];
    // Copied because GetButtonName may return the shared m_szLabel buffer.
    std::snprintf(label, sizeof label, "%s", GetButtonName(action));
    const bool local = m_pCountry && LocalPlayer::Is(m_pCountry);
    if (!local && (m_nCountry != 0 || ProvinceAt(m_nProvince)) && !m_bRandom)
        AnnounceToOthers(action, label);
    if (local)
        LogForLocalPlayer(action, label);
    if (CGXGame::IsHost()) {
        if (m_pCountry)
            list.Execute(*m_pCountry, CGXGameEventSink::Game());
        return;
    }
    // The event lists travel with saves on every machine: the host's sleep
    // commands are followed here (they change nothing else).
    for (const CGXCommand* cmd : list)
        if (cmd && cmd->type == CMD_SLEEPEVENT && gEventDatabase.SleepEvent)
            gEventDatabase.SleepEvent(cmd->which);
}

int CGXGameEvent::Update(CGXEvent* event)
{
    // The size test comes before the cast, so the handlers do not read fields beyond a shorter
    // message. Other message types are ignored with the same return value.
    if (!event || event->GetDataSize() < sizeof(CGXGameEventEventData))
        return 3;
    auto* message = static_cast<CGXGameEventEvent*>(event);
    if (event->GetType() == _CGXEVT_EXECUTE_EVENT_)
        return HandleFire(message);
    if (event->GetType() == kSelectionType)
        return HandleSelection(message);
    return 3;
}
