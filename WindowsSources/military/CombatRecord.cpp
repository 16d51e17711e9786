// The "combat" record of a saved game: a running combat with its identity,
// type, start date and morale, the units of both sides by id and, for the
// siege kinds, the garrison and the siege values.
//
// The record is read on every machine from the same saved game; only the host
// joins the units again and restarts the combat, through the same events a
// new combat uses, so the other machines follow the host.
#include "military/Combat.h"

#include <cmath>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "military/LandUnit.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "nations/Country.h"
#include "military/CombatServer.h"
#include "world/City.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_recordLog);

namespace {

constexpr int kFirstProvince = 1, kLastProvince = 2019;

const CGXTokenType kTypeWords[] = {TOK_LAND, TOK_NAVAL, TOK_COVER, TOK_SIEGE, TOK_ASSAULT};

CLSList* IdBlocks(CGXUnitList* units)
{
    auto* list = new CLSList;
    if (units)
        for (CGXUnit* u : *units)
            if (u && !u->IsDeleted())
                list->Append(u->GetID().GetScript());
    return list;
}

bool IsNumberToken(const CToken& t) { return t.type == TOK_NUMBER; }

// "{ { id block } ... }" after the list's opening brace: each id names a
// living unit or an empty entry (null). False for anything that is no id
// block.
bool ReadUnitList(CGXParser& parser, std::vector<CGXUnit*>& units)
{
    CLexer* lexer = parser.GetLexer();
    for (;;) {
        CToken* next = lexer ? lexer->peek() : nullptr;
        if (!next || next->type == TOK_EOF)
            return false;
        if (next->type == TOK_RBRACE) {
            lexer->getTok();
            return true;
        }
        if (next->type != TOK_LBRACE)
            return false;
        lexer->getTok();
        CGXID id;
        if (id.ParseFields(parser) != 0)
            return false;
        auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
        units.push_back(u && !u->IsDeleted() ? u : nullptr);
    }
}

// The units of both sides stand in this province; a siege's defenders are
// its garrison, which the siege raises itself, so a record of a siege lists
// none (the writer writes none).
void CheckSides(CGXParser& parser, int kind, int where, const std::vector<CGXUnit*>& attackers,
                const std::vector<CGXUnit*>& defenders)
{
    // An entry naming no living unit stands for one disbanded since; a side
    // left empty drops the combat once read, on every machine.
    if (IsSiegeLikeCombat(kind) && !defenders.empty())
        parser.ParseError("combat : a siege lists defenders (its garrison is the fortress block)");
    for (const auto* side : {&attackers, &defenders})
        for (const CGXUnit* u : *side)
            if (u && u->GetLocation() != where)
                parser.ParseError("combat : unit of another province");
}

constexpr int32_t kMostGarrison = 1000000;

// "{ inf = n cav = n art = n }" after the opening brace.
bool ReadFortress(CGXParser& parser, CGXSiegeRecord& siege)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == 0)
            return true;
        if (r != 1 || !IsNumberToken(parser.GetRhs()))
            return false;
        const int32_t v = ScriptTextToInt(parser.GetRhs().text);
        // The garrison is an army: beyond an army's largest strength its
        // sums of men and costs overflow.
        if (v < 0 || v > kMostGarrison)
            parser.ParseError("combat : fortress strength out of range");
        switch (parser.GetLhs().type) {
        case TOK_INF:
        case TOK_INFANTRY:
            siege.infantry = v;
            break;
        case TOK_CAV:
        case TOK_CAVALRY:
            siege.cavalry = v;
            break;
        case TOK_ART:
        case TOK_ARTILLERY:
            siege.artillery = v;
            break;
        default:
            return false;
        }
    }
}

}  // namespace

CLScript* CGXCombat::GetScript()
{
    if (type < kCombatLand || type > kCombatAssault) {
        s_recordLog.error("Unsupported Combat Type: %d", type);
        return nullptr;
    }
    const float attackerMorale = m_pAttacker->GetCurrentMorale();
    const float defenderMorale = m_pDefender->GetCurrentMorale();
    if (!std::isfinite(attackerMorale) || !std::isfinite(defenderMorale)) {
        s_recordLog.error("%s: a morale that is no number cannot be saved", GetName());
        return nullptr;
    }
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_TYPE, new CLIdentifier(kTypeWords[type - 1])));
    list->Append(new CLSymbol(TOK_PROVINCE, new CLInteger(province)));
    list->Append(new CLSymbol(TOK_DATE, startDate.GetScript()));
    auto* morale = new CLSList;
    morale->Append(new CLFloat(attackerMorale));
    morale->Append(new CLFloat(defenderMorale));
    list->Append(new CLSymbol(TOK_MORALE, morale));
    list->Append(new CLSymbol(TOK_ATTACKERS, IdBlocks(m_pAttacker->GetUnits())));
    if (!IsSiegeLikeCombat(type)) {
        list->Append(new CLSymbol(TOK_DEFENDERS, IdBlocks(m_pDefender->GetUnits())));
        return list;
    }
    CGXUnitList* garrison = m_pDefender->GetUnits();
    auto* fortress = new CLSList;
    fortress->Append(new CLSymbol(TOK_INF, new CLInteger(garrison ? garrison->GetInf() : 0)));
    fortress->Append(new CLSymbol(TOK_CAV, new CLInteger(garrison ? garrison->GetCav() : 0)));
    fortress->Append(new CLSymbol(TOK_ART, new CLInteger(garrison ? garrison->GetArt() : 0)));
    list->Append(new CLSymbol(TOK_FORTRESS, fortress));
    const CGXCity* city = m_pProvince ? m_pProvince->city : nullptr;
    list->Append(new CLSymbol(TOK_SIEGE_P, new CLInteger(city ? city->GetP() : 0)));
    list->Append(new CLSymbol(TOK_SIEGE_D, new CLFloat(city && std::isfinite(city->GetD()) ? city->GetD() : 0.0f)));
    list->Append(new CLSymbol(TOK_SIEGE_BREACHES, new CLInteger(city ? city->GetBreaches() : 0)));
    return list;
}

int CGXCombat::ParseCombat(CGXParser& parser)
{
    CGXID id;
    bool haveId = false;
    CDate date;
    int kind = kCombatNone;
    int where = 0;
    float morale[2] = {0.0f, 0.0f};
    bool haveMorale = false;
    std::vector<CGXUnit*> attackers, defenders;
    CGXSiegeRecord siege;
    bool haveFortress = false;
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == 0)
            break;
        if (r != 1)
            parser.ParseError("combat : the file ends inside the record");
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_ID:
            if (value.type != TOK_LBRACE || id.ParseFields(parser) != 0)
                parser.ParseError("combat : id is no id block");
            haveId = true;
            break;
        case TOK_DATE:
            if (value.type != TOK_LBRACE || date.ParseFields(parser) != 0)
                parser.ParseError("combat : date is no date block");
            break;
        case TOK_TYPE:
            for (int i = 0; i < 5; ++i)
                if (value.type == kTypeWords[i])
                    kind = i + 1;
            break;
        case TOK_PROVINCE:
            if (!IsNumberToken(value))
                parser.ParseError("combat : province is no number");
            where = ScriptTextToInt(value.text);
            break;
        case TOK_SIEGE_P:
            if (!IsNumberToken(value))
                parser.ParseError("combat : siege value is no number");
            siege.P = ScriptTextToInt(value.text);
            break;
        case TOK_SIEGE_BREACHES:
            if (!IsNumberToken(value))
                parser.ParseError("combat : siege value is no number");
            siege.breaches = ScriptTextToInt(value.text);
            break;
        case TOK_SIEGE_D:
            if (!IsNumberToken(value))
                parser.ParseError("combat : siege value is no number");
            siege.D = qln_atof(value.text);
            if (!std::isfinite(siege.D))
                parser.ParseError("combat : siege value is no number");
            break;
        case TOK_MORALE: {
            CList<float> values;
            if (value.type != TOK_LBRACE || parser.ParseListValues(values) != 0 || values.GetSize() != 2)
                parser.ParseError("combat : morale is no pair of numbers");
            morale[0] = *values.Begin();
            morale[1] = *values.Begin().Next();
            haveMorale = true;
            break;
        }
        case TOK_ATTACKERS:
            if (value.type != TOK_LBRACE || !ReadUnitList(parser, attackers))
                parser.ParseError("combat : attackers is no list of unit ids");
            break;
        case TOK_DEFENDERS:
            if (value.type != TOK_LBRACE || !ReadUnitList(parser, defenders))
                parser.ParseError("combat : defenders is no list of unit ids");
            break;
        case TOK_FORTRESS:
            if (value.type != TOK_LBRACE || !ReadFortress(parser, siege))
                parser.ParseError("combat : fortress is no block of inf, cav and art");
            haveFortress = true;
            break;
        default:
            parser.ParseError("combat : Unexpected field");
        }
    }
    // The identity must be a run-time id, the province a real one.
    if (!haveId || id.type <= 4711)
        parser.ParseError("combat : no run-time id");
    if (where < kFirstProvince || where > kLastProvince || !CProvince::GetProvince(where))
        parser.ParseError("combat : province out of range");
    if (kind == kCombatNone)
        parser.ParseError("combat : unknown type");
    if (haveMorale && (!std::isfinite(morale[0]) || !std::isfinite(morale[1])))
        parser.ParseError("combat : morale is no number");
    CProvince* p = CProvince::GetProvince(where);
    CheckSides(parser, kind, where, attackers, defenders);
    // A siege of any mode comes back covering: the besiegers must earn the
    // siege again when they rejoin.
    const int created = IsSiegeLikeCombat(kind) ? kCombatCover : kind;
    DynamicID combatId(id);
    if (CGXDynamicObject::GetObjectFromID(combatId))
        parser.ParseError("combat : id already used");
    // The siege's construction raises the garrison with the saved numbers
    // on the host, and its event 40 gives every other machine the same one.
    s_pLoadingSiege = IsSiegeLikeCombat(kind) && haveFortress ? &siege : nullptr;
    CGXCombat* combat = p->CombatStarted(date, created, combatId);
    s_pLoadingSiege = nullptr;
    if (!combat)
        parser.ParseError("combat : the province takes no combat of this type");
    if (IsSiegeLikeCombat(kind)) {
        CGXUnitList* garrison = combat->m_pDefender->GetUnits();
        CGXUnit* first = garrison && !garrison->IsEmpty() ? *garrison->Begin() : nullptr;
        if (haveFortress && first && first->GetArmy())
            first->GetArmy()->SetTroops(static_cast<float>(siege.infantry), static_cast<float>(siege.cavalry),
                                        static_cast<float>(siege.artillery));
        if (p->city) {
            p->city->SetP(siege.P);
            p->city->SetD(siege.D);
            p->city->SetBreaches(siege.breaches);
        }
    }
    if (haveMorale) {
        combat->m_bLoadedMorale = true;
        combat->m_loadedMorale[0] = morale[0];
        combat->m_loadedMorale[1] = morale[1];
    }
    // Every machine reads the same record and joins its units at once, so
    // that what the start of the game computes (a besieged province's
    // income, supply) is alike everywhere before the host's first events.
    {
        struct Rejoining {
            Rejoining() { s_bRejoiningSavedCombat = true; }
            ~Rejoining() { s_bRejoiningSavedCombat = false; }
        } rejoining;
        for (CGXUnit* u : attackers)
            if (u && !u->IsDeleted())
                combat->AddUnit(u, true);
        for (CGXUnit* u : defenders)
            if (u && !u->IsDeleted())
                combat->AddUnit(u, false);
    }
    if (CGXGame::IsHost()) {
        const CGXUnitList* a = combat->m_pAttacker->GetUnits();
        const CGXUnitList* d = combat->m_pDefender->GetUnits();
        if (!a || a->IsEmpty() || !d || d->IsEmpty()) {
            // Dropped on every machine, as an ended combat is.
            CGXCombatServer::EndCombat(combat);
            return 1;
        }
        auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_STARTED_, combat->GetID());
        e->GetData()->combatType = combat->type;
        e->GetData()->combat = combat->GetID();
        e->GetData()->date = date;
        ProcessGlobalEvent(e);
    }
    if (haveMorale) {
        combat->m_pAttacker->SetCurrentMorale(morale[0]);
        combat->m_pDefender->SetCurrentMorale(morale[1]);
    }
    return 1;
}
