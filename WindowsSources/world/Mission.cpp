/*
 * Creates, judges, saves and reloads the missions a country can be given. A new mission gets the
 * class that fits its type and is then filled from a historical row valid this year or, failing
 * that, by Randomize, which scores candidates and keeps the best. CheckCompletion gives the
 * verdict used throughout: 0 open, 1 failed, 2 completed. That verdict decides whether a
 * historical row may still be taken, and later which event UpdateStatus sends. The historical
 * table is filled by Init and must be loaded before its rows can be offered. GetScript and
 * CreateAndParse are the two halves of saving, and both depend on the type coming first.
 */
#include "world/Mission.h"

#include <memory>

#include <cstring>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/ExcelParse.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/Alliance.h"
#include "world/Divisions.h"
#include "world/MinorCountries.h"

// Indexed by country id. These lists own their rows, which Shutdown deletes.
CList<CGXHistoricalMission*> CGXHistoricalMissionDB::_Database[340];
// Shared scratch list of borrowed pointers into _Database; every GetPotentialMissions call
// overwrites it, so nobody may delete through it or keep it.
CList<CGXHistoricalMission*> CGXHistoricalMissionDB::_Result;

HX_FILE_LOGGER(s_log);

namespace {

// Indexed by mission type, 0 to 10, so the order must match the type numbers and kLetter.
constexpr float kPoints[CGXMission::kTypes] = {30, 20, 20, 30, 15, 50, 5, 5, 5, 10, 2};
// The letter that ends the text key of each type. The order is not alphabetical: type 0 uses F and
// type 5 uses A.
constexpr char kLetter[CGXMission::kTypes] = {'F', 'G', 'B', 'C', 'H', 'A', 'I', 'J', 'K', 'D', 'E'};

// Types that aim at a country alone. Type 5 is left out because it also needs a region and has its
// own classes; the remaining types aim at a province.
bool IsCountryType(GXDynamicMissionType t) { return t == 2 || t == 3 || t == 9 || t == 10; }

// Gives null for an id outside the slots or while no province table exists, so callers can pass
// raw neighbour and capital ids and need only test the result.
CProvince* ProvinceOf(int id) { return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

int Income(const CProvince& p) { return static_cast<int>(p.GetYearlyIncome()); }

int Relation(CGXCountry& k, CGXCountryID to)
{
    return static_cast<int>(k.m_pDiplomacy->GetRelation(to).GetValue());
}

// A negative b asks for any alliance of that kind that a belongs to, whoever the partner is.
// Marked entries and list objects that are not alliances are passed over.
bool HasAlliance(CGXCountryID a, CGXCountryID b, int kind)
{
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* al = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (!al || al->type != kind || !al->participants.Contains(a))
            continue;
        if (b < 0 || al->participants.Contains(b))
            return true;
    }
    return false;
}

// Vassalage is asked of the overlord's diplomacy, so finding out whether a country has any
// overlord means asking every other country.
bool IsVassal(CGXCountryID id)
{
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c && c->GetCountryID() != id && c->m_pDiplomacy->IsOurVassal(id))
            return true;
    return false;
}

// Walks the provinces k owns and looks one step outwards; a single neighbour owned by the other
// country is enough.
bool Borders(CGXCountry& k, CGXCountryID other)
{
    for (auto it = k.m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        const CProvince* p = ProvinceOf(*it);
        if (!p)
            continue;
        for (int i = 0; i < p->neighborTotal; ++i) {
            const CProvince* n = ProvinceOf(p->neighbors[i].id);
            if (n && n->owner && n->owner->GetCountryID() == other)
                return true;
        }
    }
    return false;
}

// A country without a valid capital counts as undiscovered, which keeps it from being picked as a
// random target.
bool CapitalDiscovered(CGXCountry& k, CGXCountry& c)
{
    const CProvince* p = ProvinceOf(c.m_nCapital);
    return p && p->discoveredBy[k.GetCountryID()] != 0;
}

// Joins prefix and type letter into the text key: "MISSION_DESC_" with type 1 gives
// MISSION_DESC_G. The type must lie within 0 to 10, as it indexes kLetter directly.
void Title(char* out, size_t size, const char* prefix, GXDynamicMissionType type, std::initializer_list<TextArg> args)
{
    char key[32];
    std::snprintf(key, sizeof key, "%s%c", prefix, kLetter[type]);
    FormatLocalised(out, size, key, args);
}

}  // namespace

// ------------------------------------------------------ historical table

void CGXHistoricalMission::Parse(CExcelParse& table)
{
    // The two years come first in every row; ParseData then reads the columns that differ by row
    // class.
    table.parse_int(&firstYear);
    table.parse_int(&lastYear);
    ParseData(table);
    // Skips leftover columns, but only if the last field did not already end the row. Skipping
    // regardless would swallow the next mission.
    if (!table.LastFieldEndedRow())
        table.skip_rows(1);
}

void CGXHistoricalProvinceMission::ParseData(CExcelParse& table) { table.parse_int(&province); }

void CGXHistoricalCountryMission::ParseData(CExcelParse& table)
{
    char tag[256] = {};
    table.parse_string(tag);
    country = CCountryDB::TagToID(tag);
}

void CGXHistoricalCountryAreaMission::ParseData(CExcelParse& table)
{
    // The tag column stands before the region name, so the country part has to be read first.
    CGXHistoricalCountryMission::ParseData(table);
    char name[256] = {};
    table.parse_string(name);
    region = CGXAreaDB::WhichRegion(name);
}

void CGXHistoricalMissionDB::Init()
{
    // Clears the earlier rows first, so loading again neither doubles the missions nor leaks them.
    Shutdown();
    CExcelParse table("DB/missions.csv");
    if (!table.IsOpen())
        return;
    // The first row is passed over unread; data begins on the second.
    table.skip_rows(1);
    for (;;) {
        char tag[256] = {};
        if (!table.parse_string(tag)) {
            // The table was cut short: the missions it lost are not offered.
            s_log.error("%s ends at line %d without its END row: the missions after it are missing", table.GetPath(),
                        table.GetLine());
            break;
        }
        // Zero means no country. The closing END row also ends up here and stops the loop quietly,
        // while another unknown tag stops it with an error.
        const int id = CCountryDB::TagToID(tag);
        if (id == 0) {
            if (Windows::stricmp(tag, "END") != 0)
                s_log.error("%s line %d: '%s' is no country tag; the rows from there on are not read",
                            table.GetPath(), table.GetLine(), tag);
            break;
        }
        int type = 0;
        table.parse_int(&type);
        CGXHistoricalMission* row;
        // The row class chosen here must agree with ConstructMission, because each mission's Init
        // casts the row to the class it expects and refuses it otherwise.
        if (IsCountryType(type))
            row = new CGXHistoricalCountryMission;
        else if (type == 5)
            row = new CGXHistoricalCountryAreaMission;
        else
            row = new CGXHistoricalProvinceMission;
        row->type = type;
        row->Parse(table);
        _Database[id].Append(row);
    }
}

void CGXHistoricalMissionDB::Shutdown()
{
    // The scratch list goes first, since it may still point at rows that are about to be deleted.
    _Result.RemoveAll();
    for (auto& list : _Database) {
        for (auto it = list.Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        list.RemoveAll();
    }
}

// Both years are inclusive: a row for 1500 to 1520 is still offered in 1520 but not in 1521. A
// country id out of range gives an empty list, not null. The result holds only until the next
// call.
CList<CGXHistoricalMission*>* CGXHistoricalMissionDB::GetPotentialMissions(CGXCountryID country, GXDynamicMissionType type)
{
    const int y = Today().year;
    _Result.RemoveAll();
    if (country < 0 || country >= 340)
        return &_Result;
    for (auto it = _Database[country].Begin(); !it.IsEnd(); it = it.Next()) {
        CGXHistoricalMission* row = *it;
        if (row->type == type && row->firstYear <= y && y <= row->lastYear)
            _Result.Append(row);
    }
    return &_Result;
}

// --------------------------------------------------------------- missions

CGXMission::CGXMission(GXDynamicMissionType t) : type(t) { date = CDate(0, 0, 5); }

CGXMission::CGXMission(GXDynamicMissionType t, const DynamicID& id) : CGXMission(t) { Create(id); }

int CGXMission::PointsWon(GXDynamicMissionType t) { return t >= 0 && t < kTypes ? static_cast<int>(kPoints[t]) : 0; }

// Two thirds of the reward, roughly, with the fraction cut off: type 0 wins 30 and loses 19
// (19.8), type 10 wins 2 and loses 1 (1.32). An unknown type costs nothing.
int CGXMission::PointsLost(GXDynamicMissionType t)
{
    if (t < 0 || t >= kTypes)
        return 0;
    const float lost = kPoints[t] * 0.66f;
    return static_cast<int>(lost);
}

void CGXMission::Init()
{
    title[0] = description[0] = '\0';
    valid = 1;
    country = nullptr;
    pointsWon = pointsLost = 0;
}

// Resets points and date from the current type. It leaves valid and the target alone, so the
// callers set those themselves.
void CGXMission::InitData()
{
    pointsWon = PointsWon(type);
    pointsLost = PointsLost(type);
    date = CDate(0, 0, 5);
}

// Strictly later: on the date itself the mission is not yet due.
bool CGXMission::IsDue() const { return Today() > date; }

CGXMission* CGXMission::ConstructMission(GXDynamicMissionType t)
{
    if (IsCountryType(t))
        return new CGXCountryMission(t);
    if (t == 5)
        return new CGXCountryAreaMission(t);
    return new CGXProvinceMission(t);
}

// Returns a new mission that the caller must take over. It is not null even when no target was
// found; in that case Randomize has left valid at 0, which the caller has to check.
CGXMission* CGXMission::CreateMission(CGXCountry* k, GXDynamicMissionType t)
{
    CGXMission* m = ConstructMission(t);
    // Set before Init or Randomize, as both judge candidates from this country's point of view.
    m->country = k;
    m->Create();
    CList<CGXHistoricalMission*>* rows = CGXHistoricalMissionDB::GetPotentialMissions(k->GetCountryID(), t);
    const int count = rows->GetSize();
    if (count > 0) {
        // Only one row is drawn. If it turns out to be already decided, the mission is randomised
        // instead of trying the other rows.
        int i = GameRand() % count;
        auto it = rows->Begin();
        while (i-- > 0)
            it = it.Next();
        if (!m->Init(*it))
            m->Randomize();
        // Empties the scratch list only; the rows stay in the database.
        rows->RemoveAll();
    } else {
        m->Randomize();
    }
    return m;
}

// Rebuilds a mission from known values, keeping the given id, date and points instead of choosing
// new ones. x is the province or the target country depending on the class, and y is the region,
// used by area missions alone.
CGXMission* CGXMission::CreateMission(CGXCountry* k, const DynamicID& id, GXDynamicMissionType t, const CDate& d,
                                      int won, int lost, int x, int y)
{
    CGXMission* m = ConstructMission(t);
    m->country = k;
    m->Create(id);
    m->date = d;
    m->pointsWon = won;
    m->pointsLost = lost;
    if (auto* p = dynamic_cast<CGXProvinceMission*>(m))
        p->province = x;
    if (auto* c = dynamic_cast<CGXCountryMission*>(m))
        c->target = x;
    // An area mission is also a country mission, so both casts succeed for it: x has already
    // become the target and y now becomes the region.
    if (auto* a = dynamic_cast<CGXCountryAreaMission*>(m))
        a->region = y;
    return m;
}

// Sends the verdict as an event and changes nothing on the mission itself. An open mission, or one
// without a country, sends nothing.
void CGXMission::UpdateStatus()
{
    const int r = CheckCompletion();
    if (r == 0 || !country)
        return;
    auto* e = new CGXMissionEvent(r == 1 ? _CGXEVT_MISSION_FAILED_ : _CGXEVT_MISSION_COMPLETED_, country->GetID());
    e->GetData()->mission = GetID();
    e->GetData()->country = country->GetID();
    ProcessGlobalEvent(e);
}

CGXMission* CGXMission::CreateAndParse(CGXCountry* k, CGXParser& parser)
{
    // Reads up to the first real statement. A block that ends before one (0) has its closing brace
    // consumed and yields no mission; a failed read (-1) yields none either.
    for (;;) {
        const int s = parser.ParseSimpleStatement();
        if (s == 0) {
            parser.ConsumeClosingBrace();
            return nullptr;
        }
        if (s == -1)
            return nullptr;
        if (s == 1)
            break;
    }
    // The type decides which class to construct, so no other field can be read before it.
    if (parser.GetLhs().type != TOK_TYPE || parser.GetRhs().type != TOK_NUMBER)
        parser.ParseError("type HAS to be first in mission");
    // A fatal parse error unwinds through here: the half-read mission must
    // not outlive it.
    std::unique_ptr<CGXMission> m(ConstructMission(ScriptTextToInt(parser.GetRhs().text)));
    m->country = k;
    if (m->ParseFields(parser) == -1)
        return nullptr;
    // From here the caller owns the mission; on the failed path above, the unique_ptr frees it.
    return m.release();
}

// Offers each field to the common fields first, then to the subclass; a field neither knows is an
// error. The last result of NextBlockStatement is handed back, so a -1 from the parser reaches
// CreateAndParse.
int CGXMission::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int key = parser.GetLhs().type;
        const int c = ParseCommonField(parser, key);
        if (c == -1)
            return -1;
        if (c == 0 && !ParseOwnField(parser, key))
            parser.ParseError("Mission: unexpected field");
    }
    return r;
}

// Returns 1 when the field was taken, 0 when it is not a common one, and -1 when a nested block
// could not be read.
int CGXMission::ParseCommonField(CGXParser& parser, int key)
{
    const CToken& v = parser.GetRhs();
    switch (key) {
    case TOK_DATE:
        if (v.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        return date.ParseFields(parser) == -1 ? -1 : 1;
    case TOK_VPVALUE:
        pointsWon = ScriptTextToInt(v.text);
        return 1;
    case TOK_PENVALUE:
        pointsLost = ScriptTextToInt(v.text);
        return 1;
    case TOK_ID: {
        if (v.type != TOK_LBRACE)
            parser.ParseError("No left curly");
        CGXID id;
        if (id.ParseFields(parser) == -1)
            return -1;
        // Takes over the saved id, so the reloaded mission keeps its identity.
        Create(DynamicID(id));
        return 1;
    }
    default:
        return 0;
    }
}

// Run by each Init after the target is set. A mission that is already decided, such as a type 6
// province the country has discovered, is refused, and CreateMission then falls back on Randomize.
bool CGXMission::TakeIfOpen()
{
    if (CheckCompletion() != 0)
        return false;
    ConstructStrings();
    return true;
}

void CGXMission::AppendCommonScript(CLSList* list) const
{
    // Must remain the first entry, because CreateAndParse rejects a mission whose first field is
    // not the type.
    list->Append(new CLSymbol(TOK_TYPE, new CLInteger(type)));
    list->Append(new CLSymbol(TOK_ID, GetID().GetScript()));
    list->Append(new CLSymbol(TOK_DATE, date.GetScript()));
    list->Append(new CLSymbol(TOK_VPVALUE, new CLInteger(pointsWon)));
    list->Append(new CLSymbol(TOK_PENVALUE, new CLInteger(pointsLost)));
}

// The object returned is really a CLSList; the subclasses rely on that when they cast it back to
// append their own fields.
CLScript* CGXMission::GetScript() const
{
    auto* list = new CLSList;
    AppendCommonScript(list);
    return list;
}

// ------------------------------------------------------ province missions

bool CGXProvinceMission::ParseOwnField(CGXParser& parser, int key)
{
    if (key != TOK_PROVINCE)
        return false;
    province = ScriptTextToInt(parser.GetRhs().text);
    if (!CProvince::IsValidSlot(province))
        parser.ParseError("Mission: province out of range");
    return true;
}

CLScript* CGXProvinceMission::GetScript() const
{
    auto* list = static_cast<CLSList*>(CGXMission::GetScript());
    list->Append(new CLSymbol(TOK_PROVINCE, new CLInteger(province)));
    return list;
}

bool CGXProvinceMission::Init(CGXHistoricalMission* row)
{
    auto* h = dynamic_cast<CGXHistoricalProvinceMission*>(row);
    if (!h || !CProvince::IsValidSlot(h->province))
        return false;
    // Points are worked out before the row's type is copied. That gives the right values because
    // GetPotentialMissions only returns rows of the type this mission already has.
    InitData();
    type = h->type;
    province = h->province;
    return TakeIfOpen();
}

void CGXProvinceMission::Randomize()
{
    InitData();
    // Stays 0 until a candidate is accepted, which marks a mission with nothing to aim at.
    valid = 0;
    CGXCountry* k = country;
    if (!k || !CGameMapProvince::Province)
        return;
    const CGXCountryID kid = k->GetCountryID();
    province = k->m_nCapital;
    int best = -1000;
    // Keeps the highest score above -1000. The comparison is strict, so on a tie the candidate
    // offered first stays.
    auto offer = [&](int id, int score) {
        if (score > best) {
            best = score;
            province = id;
            valid = 1;
        }
    };
    switch (type) {
    // Prefers the richest foreign province bordering the country, leaving out provinces that hold
    // a capital.
    case 0:
        for (auto it = k->m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
            const CProvince* p = ProvinceOf(*it);
            if (!p)
                continue;
            for (int i = 0; i < p->neighborTotal; ++i) {
                const CProvince* n = ProvinceOf(p->neighbors[i].id);
                if (n && n->owner && n->owner != k && !n->HasCapital())
                    offer(p->neighbors[i].id, Income(*n));
            }
        }
        // Still the starting value, so no neighbour was accepted: widen the search to discovered
        // foreign provinces. Income is weighted by bad relations: income 10 scores 2500 at
        // relation -50 but only 500 at relation 150.
        if (province == k->m_nCapital)
            for (int id = 0; id < 2020; ++id) {
                const CProvince* p = ProvinceOf(id);
                if (p && p->discoveredBy[kid] && p->owner && p->owner != k && !p->HasCapital())
                    offer(id, p->income * (200 - Relation(*k, p->owner->GetCountryID())));
            }
        break;
    case 1:
        for (auto it = k->m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
            const CProvince* p = ProvinceOf(*it);
            if (!p)
                continue;
            // Income doubles for each neighbour the country does not own, unowned ones included:
            // income 6 with three such neighbours scores 6 * 2 * 2 * 2 = 48. Rich, exposed
            // provinces therefore win.
            int score = Income(*p);
            for (int i = 0; i < p->neighborTotal; ++i) {
                const CProvince* n = ProvinceOf(p->neighbors[i].id);
                if (n && n->owner != k)
                    score *= 2;
            }
            offer(*it, score);
        }
        break;
    case 4:
        // Without the technology no candidate is offered, and the mission stays invalid.
        if (!k->m_pTechnology->MayBuildShipyards())
            break;
        for (auto it = k->m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
            const CProvince* p = ProvinceOf(*it);
            if (p && p->port && !p->HasShipyard())
                offer(*it, Income(*p));
        }
        break;
    case 6:
        // Looks for undiscovered provinces, starting at 1 so that province 0 is never chosen. A
        // random 0 to 9 varies the choice and coastal provinces count four times: income 5 with a
        // roll of 3 scores 8 inland and 32 on the coast.
        for (int id = 1; id < 2020; ++id) {
            const CProvince* p = ProvinceOf(id);
            if (!p || p->discoveredBy[kid] || p->terrain == 6)
                continue;
            int score = p->income + GameRand() % 10;
            if (p->coastal)
                score *= 4;
            offer(id, score);
        }
        break;
    case 7:
    case 8:
        // Both types draw from the same pool, discovered provinces without an owner; they differ
        // only in what CheckCompletion wants built there.
        for (int id = 0; id < 2020; ++id) {
            const CProvince* p = ProvinceOf(id);
            if (p && p->discoveredBy[kid] && !p->owner && p->terrain <= 4)
                offer(id, p->income + GameRand() % 10);
        }
        break;
    default:
        break;
    }
    if (valid)
        ConstructStrings();
}

void CGXProvinceMission::ConstructStrings()
{
    // Texts are written once from the state at this moment, so the owner named for type 0 is the
    // one who holds the province now.
    const CProvince* p = ProvinceOf(province);
    if (!valid || !p)
        return;
    const char* name = p->GetName();
    switch (type) {
    case 0:
        Title(title, kTitleSize, "MISSION_TITLE_", type, {name});
        Title(description, kDescriptionSize, "MISSION_DESC_", type, {name, p->owner ? p->owner->GetName() : ""});
        break;
    case 1:
    case 4:
        Title(title, kTitleSize, "MISSION_TITLE_", type, {name});
        Title(description, kDescriptionSize, "MISSION_DESC_", type, {name});
        break;
    case 6:
    case 7:
    case 8:
        Title(title, kTitleSize, "MISSION_TITLE_", type, {name});
        Title(description, kDescriptionSize, "MISSION_DESC_", type, {name, CGXAreaDB::GetRegionName(p->region)});
        break;
    default:
        break;
    }
}

int CGXProvinceMission::CheckCompletion()
{
    const CProvince* p = ProvinceOf(province);
    CGXCountry* k = country;
    if (!p || !k)
        return 0;
    // Passing the date matters only while the mission is active; one that is merely on offer does
    // not fail by time.
    const bool active = IsActive();
    const bool due = IsDue();
    const bool discovered = p->discoveredBy[k->GetCountryID()] != 0;
    const bool mine = p->owner == k;
    switch (type) {
    case 0:
        // An active mission of this type is judged only after its date and needs both ownership
        // and control. Before it is active, already owning the province makes it void.
        if (!p->owner || !discovered)
            return 1;
        if (active)
            return !due ? 0 : (mine && p->controller == k ? 2 : 1);
        return mine ? 1 : 0;
    case 1:
        // Losing the province for a while does no harm to an active mission; only the state after
        // the date counts. While inactive, losing ownership ends it at once.
        if (active)
            return !due ? 0 : (mine && p->controller == k ? 2 : 1);
        return mine ? 0 : 1;
    case 4:
        if (!p->port)
            return 1;
        if (p->HasShipyard())
            return 2;
        return due && active ? 1 : 0;
    case 6:
        if (discovered)
            return 2;
        return due && active ? 1 : 0;
    case 7:
        // Success is tested before the date, so a city found at the first check after the deadline
        // still counts.
        if (p->hasCity && mine)
            return 2;
        if (due && active)
            return 1;
        if (!discovered)
            return 1;
        if (mine)
            return 0;
        // Another owner has it: failed; nobody yet: still open.
        return p->owner ? 1 : 0;
    case 8:
        // Has to come before the owner test: the country's own trading post also gives the
        // province an owner, which the next line takes as failure.
        if (p->hasTradingPost && mine)
            return 2;
        if (p->owner)
            return 1;
        if (due && active)
            return 1;
        if (!discovered)
            return 1;
        return 0;
    default:
        return 0;
    }
}

// ------------------------------------------------------- country missions

bool CGXCountryMission::ParseOwnField(CGXParser& parser, int key)
{
    if (key != TOK_TAG)
        return false;
    // The save holds the country's tag, written by IDToTag, so it is turned back into an id here.
    target = CCountryDB::TagToID(parser.GetRhs().text);
    return true;
}

CLScript* CGXCountryMission::GetScript() const
{
    auto* list = static_cast<CLSList*>(CGXMission::GetScript());
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(target))));
    return list;
}

bool CGXCountryMission::Init(CGXHistoricalMission* row)
{
    auto* h = dynamic_cast<CGXHistoricalCountryMission*>(row);
    if (!h)
        return false;
    InitData();
    type = h->type;
    target = h->country;
    return TakeIfOpen();
}

void CGXCountryMission::Randomize()
{
    InitData();
    valid = 0;
    CGXCountry* k = country;
    if (!k || !IsCountryType(type))
        return;
    const CGXCountryID kid = k->GetCountryID();
    const int w = k->m_nCityIncome;  // the yearly incomes of its provinces, summed monthly
    int best = -1000;
    for (CGXCountryID id = 0; id < CGXCountry::kSlots; ++id) {
        CGXCountry* c = CGXCountry::AtSlot(id);
        // Only real, foreign countries whose capital this country has discovered can become
        // targets.
        if (!c || c == k || !CGXCountry::IsRealCountry(id) || !CapitalDiscovered(*k, *c))
            continue;
        const int r = Relation(*k, id);
        // Kept apart because types 3 and 9 accept the country's own vassals but not those of
        // another overlord.
        const bool vassal = IsVassal(id);
        const bool ourVassal = k->m_pDiplomacy->IsOurVassal(id);
        const bool sameReligion = c->GetReligion() == k->GetReligion();
        // Lies below the starting best of -1000, so a country that fails its type's conditions can
        // never be chosen.
        int score = -1500;
        switch (type) {
        case 2:
            if (!c->m_bMajor && !vassal && sameReligion) {
                score = r - w + GameRand() % 50;
                if (Borders(*k, id))
                    score *= 2;
            }
            break;
        case 3:
            if (!c->m_bMajor && (!vassal || ourVassal) && Borders(*k, id))
                score = (r - w + GameRand() % 50) * 10;
            break;
        case 9:
            if (!HasAlliance(kid, id, CGXAlliance::kMilitary) && (!vassal || ourVassal))
                score = r + GameRand() % 50 + w;
            break;
        // Type 10 alone gets here, since the check at the top lets through only 2, 3, 9 and 10.
        default:
            if (!vassal && !HasAlliance(kid, id, CGXAlliance::kDynastic) && sameReligion)
                score = r + GameRand() % 50 + w;
            break;
        }
        if (score > best) {
            best = score;
            target = id;
            valid = 1;
        }
    }
    if (valid)
        ConstructStrings();
}

void CGXCountryMission::ConstructStrings()
{
    CGXCountry* t = CGXCountry::AtSlot(target);
    if (!t || !valid)
        return;
    Title(title, kTitleSize, "MISSION_TITLE_", type, {t->GetName()});
    Title(description, kDescriptionSize, "MISSION_DESC_", type, {t->GetName()});
}

int CGXCountryMission::CheckCompletion()
{
    CGXCountry* k = country;
    // A target that no longer exists completes the mission, whatever its type.
    if (!CGXCountry::AtSlot(target))
        return 2;
    if (!k)
        return 0;
    const CGXCountryID kid = k->GetCountryID();
    const bool late = IsDue() && IsActive();
    switch (type) {
    case 2:
        if (k->m_pDiplomacy->IsOurVassal(target))
            return 2;
        return late ? 1 : 0;
    // While the target exists this can only stay open or run out of time; completion comes from
    // the empty slot test above.
    case 3:
        return late ? 1 : 0;
    case 9:
        // Tested first, because an alliance with this country would also match the next test,
        // which fails the mission when the target has any military alliance.
        if (HasAlliance(kid, target, CGXAlliance::kMilitary))
            return 2;
        if (HasAlliance(target, -1, CGXAlliance::kMilitary))
            return 1;
        if (IsVassal(kid) && !k->m_pDiplomacy->IsOurVassal(target))
            return 1;
        return late ? 1 : 0;
    case 10:
        // Judged only once the date has passed, so an alliance that ended before then does not
        // count.
        if (!late)
            return 0;
        return HasAlliance(kid, target, CGXAlliance::kDynastic) ? 2 : 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------- area missions

bool CGXCountryAreaMission::ParseOwnField(CGXParser& parser, int key)
{
    if (key == TOK_REGION) {
        region = ScriptTextToInt(parser.GetRhs().text);
        // The region later indexes CGXAreaDB::_Region directly, so a bad value must be stopped
        // here.
        if (region < 0 || region >= CGXAreaDB::kRegions)
            parser.ParseError("Mission: region out of range");
        return true;
    }
    return CGXCountryMission::ParseOwnField(parser, key);
}

CLScript* CGXCountryAreaMission::GetScript() const
{
    auto* list = static_cast<CLSList*>(CGXCountryMission::GetScript());
    list->Append(new CLSymbol(TOK_REGION, new CLInteger(region)));
    return list;
}

bool CGXCountryAreaMission::Init(CGXHistoricalMission* row)
{
    auto* h = dynamic_cast<CGXHistoricalCountryAreaMission*>(row);
    // Region names in the table are looked up when it is loaded; a lookup that gave no usable
    // region makes the row unusable, and a random mission takes its place.
    if (!h || h->region < 0 || h->region >= CGXAreaDB::kRegions)
        return false;
    InitData();
    type = h->type;
    target = h->country;
    region = h->region;
    return TakeIfOpen();
}

void CGXCountryAreaMission::Randomize()
{
    InitData();
    valid = 0;
    CGXCountry* k = country;
    if (!k || type != 5)
        return;
    int best = -10000;
    for (int r = 0; r <= 25; ++r) {
        const int count = CGXAreaDB::_Region[r].GetSize();
        for (auto it = CGXAreaDB::_Region[r].Begin(); !it.IsEnd(); it = it.Next()) {
            const CProvince* p = *it;
            CGXCountry* o = p->owner;
            // Only foreign major countries are wanted, and below, the region holding their capital
            // is ruled out.
            if (!o || o == k || !o->m_bMajor)
                continue;
            const CProvince* capital = ProvinceOf(o->m_nCapital);
            if (capital && capital->region == r)
                continue;
            // Bad relations raise the score and large regions lower it: relation -50 in a region
            // of 12 provinces gives 250 - 24 = 226. An owner with several provinces in a region
            // scores the same each time, so repeats change nothing.
            const int score =
                static_cast<int>(200.0f - k->m_pDiplomacy->GetRelation(o->GetCountryID()).GetValue() + 0.0f) - 2 * count;
            if (score > best) {
                best = score;
                region = r;
                target = o->GetCountryID();
                valid = 1;
            }
        }
    }
    if (valid)
        ConstructStrings();
}

void CGXCountryAreaMission::ConstructStrings()
{
    CGXCountry* t = CGXCountry::AtSlot(target);
    if (!t || !valid || type != 5)
        return;
    Title(title, kTitleSize, "MISSION_TITLE_", type, {t->GetName(), CGXAreaDB::GetRegionName(region)});
    Title(description, kDescriptionSize, "MISSION_DESC_", type, {t->GetName(), CGXAreaDB::GetRegionName(region)});
}

// Decided only after the date and while active. One province of the region still owned by the
// target is a failure; having driven it out earlier does not end the mission ahead of time.
int CGXCountryAreaMission::CheckCompletion()
{
    if (!CGXCountry::AtSlot(target))
        return 2;
    if (!IsDue() || !IsActive())
        return 0;
    for (auto it = CGXAreaDB::_Region[region].Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->owner && (*it)->owner->GetCountryID() == target)
            return 1;
    return 2;
}
