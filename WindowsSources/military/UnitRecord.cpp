// The unit records inside a country's record: what an army or fleet writes
// (with its leaders, the armies aboard and a move in progress) and how it is
// made again from its record on every machine.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "military/UnitRecord.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "military/UnitServer.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kUnitIdType = 4712;
constexpr int kMoveUpdate = 59;

int DayNumber(const CDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

bool IsNumber(const CToken& t) { return t.type == TOK_NUMBER; }

// Beyond the float range a number reads as infinite (a plain conversion
// would be undefined), which the strength checks then refuse.
float NumberOf(const CToken& t)
{
    const double v = qln_atof(t.text);
    if (std::isnan(v) || std::fabs(v) <= std::numeric_limits<float>::max())
        return static_cast<float>(v);
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// A strength that is no number once read as 0: an army of nobody.
float StrengthOf(CGXParser& parser)
{
    if (!IsNumber(parser.GetRhs()))
        parser.ParseError("Unit : strength is not a number");
    return NumberOf(parser.GetRhs());
}

void RequireBrace(CGXParser& parser)
{
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No left curly");
}

bool IsUnitId(const CGXID& id) { return id.type >= kIdTypeFirstDynamic && id.type < kIdTypeDestroyed; }

}  // namespace

// ------------------------------------------------------------ writing

CLScript* CGXUnit::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_ID, CGXID(GetID()).GetScript()));
    list->Append(new CLSymbol(TOK_NAME, new CLString(GetName() ? GetName() : "")));
    list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    list->Append(new CLSymbol(TOK_DATE, m_date.GetScript()));
    list->Append(new CLSymbol(TOK_DEVELOPMENT, new CLBool(m_bUnderDevelopment != 0)));
    list->Append(new CLSymbol(TOK_MORALE, new CLFloat(m_fMorale)));
    // Where the unit came from: a retreat goes back there.
    if (m_previousProvince != 0)
        list->Append(new CLSymbol(TOK_FROM, new CLInteger(m_previousProvince)));
    for (CGXLeader* l : m_leaders) {
        auto* record = new CLSList;
        l->AppendLeaderScript(record);
        list->Append(new CLSymbol(l->IsHistorical() ? TOK_HISTORICALLEADER : TOK_LEADER, record));
    }
    if (!m_path.IsEmpty()) {
        const int days = DayNumber(m_arrivalDate) - DayNumber(CGXGame::GetCurrentDate());
        list->Append(new CLSymbol(TOK_MOVETIME, new CLInteger(days)));
        // When the running leg began: an interrupted leg counts its days
        // from there, so the loaded game must not restart it at the load.
        list->Append(new CLSymbol(TOK_STARTDATE, m_moveStartDate.GetScript()));
        auto* ids = new CLSList;
        for (int id : m_path)
            ids->Append(new CLInteger(id));
        list->Append(new CLSymbol(TOK_MOVEMENT, ids));
        if (m_bRetreating)
            list->Append(new CLSymbol(TOK_RETREAT, new CLBool(true)));
    }
    return list;
}

CLScript* CGXLandUnit::GetScript()
{
    auto* list = static_cast<CLSList*>(CGXUnit::GetScript());
    list->Append(new CLSymbol(TOK_INF, new CLFloat(infantry)));
    list->Append(new CLSymbol(TOK_CAV, new CLFloat(cavalry)));
    list->Append(new CLSymbol(TOK_ART, new CLFloat(artillery)));
    return list;
}

CLScript* CGXNavalUnit::GetScript()
{
    auto* list = static_cast<CLSList*>(CGXUnit::GetScript());
    list->Append(new CLSymbol(TOK_WARSHIPS, new CLFloat(warships)));
    list->Append(new CLSymbol(TOK_GALLEYS, new CLFloat(galleys)));
    list->Append(new CLSymbol(TOK_TRANSPORTS, new CLFloat(transports)));
    if (m_bPatrol)
        list->Append(new CLSymbol(TOK_PATROL, new CLBool(true)));
    // A fleet read without its last port date has none until the game
    // starts (the country then gives it the day): its months at sea are no
    // months, and it is written again without one, as it was read.
    if (IsMonthsAtSeaInitialized() && GetMonthsAtSea() > 0)
        list->Append(new CLSymbol(TOK_PORT, m_lastPort.GetScript()));
    for (CGXUnit* u : *m_pOnBoard)
        if (u && u->isLand())
            list->Append(new CLSymbol(TOK_LANDUNIT, u->GetScript()));
    return list;
}

// ------------------------------------------------------------ reading

int CGXUnit::ParseFields(CGXParser& parser)
{
    RecordState state;
    m_bUnderDevelopment = 0;
    int r;
    while ((r = parser.NextBlockStatement()) == 1)
        if (!ParseUnitField(parser, state))
            ParseKindField(parser);
    return EndRecord(parser, state, r);
}

bool CGXUnit::ParseUnitField(CGXParser& parser, RecordState& state)
{
    const CToken& v = parser.GetRhs();
    switch (parser.GetLhs().type) {
    case TOK_ID: {
        RequireBrace(parser);
        CGXID id;
        if (id.ParseFields(parser) == -1)
            parser.ParseError("Unit : the file ends inside the id");
        if (!IsUnitId(id))
            parser.ParseError("Unit : id out of range");
        if (CGXDynamicObject::GetObjectFromID(DynamicID(id)))
            parser.ParseError("Unit : id already used");
        Create(DynamicID(id));
        // The unit's own leader's name follows the id, which the unit has
        // only now: named after the id it was built under, an army's general
        // changed his name at every load.
        if (m_pOwner)
            NameOwnLeader();
        return true;
    }
    case TOK_NAME:
        if (v.type == TOK_STRING)
            SetName(v.text);
        return true;
    case TOK_LOCATION:
        if (IsNumber(v)) {
            const int id = ScriptTextToInt(v.text);
            if (id != 0 && !CProvince::IsMapProvince(id))
                parser.ParseError("Unit : location out of range");
            state.location = id;
        }
        return true;
    case TOK_DATE:
        RequireBrace(parser);
        if (m_date.ParseFields(parser) == -1)
            parser.ParseError("Unit : the file ends inside the date");
        return true;
    case TOK_DEVELOPMENT:
        if (v.type == TOK_YES)
            m_bUnderDevelopment = 1;
        else if (v.type != TOK_NO)
            parser.ParseError("Illegal Argument");
        return true;
    case TOK_MORALE:
        m_fMorale = NumberOf(v);
        return true;
    case TOK_HISTORICALLEADER: {
        RequireBrace(parser);
        auto l = std::make_unique<CGXHistoricalLeader>();
        if (l->ParseLeaderFields(parser) != 0)
            parser.ParseError("Unit : the file ends inside a leader");
        l->SetCountry(parser.GetObject());
        // The unit has him already: the leader server schedules no arrival.
        l->arrivalScheduled = 1;
        CGXLeaderServer* server = CGXLeaderServer::Get();
        if (!server || !server->AddLeader(l.get()))
            return true;  // refused: he is not the unit's
        AdoptLeader(l.release());
        return true;
    }
    case TOK_LEADER: {
        RequireBrace(parser);
        auto l = std::make_unique<CGXRandomLeader>();
        if (l->ParseLeaderFields(parser) != 0)
            parser.ParseError("Unit : the file ends inside a leader");
        CGXCountry* country = parser.GetObject();
        l->SetCountry(country);
        CGXLeader* leader = l.release();
        AdoptLeader(leader);
        if (country) {
            auto* death = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, country->GetID());
            death->GetData()->leader = leader->GetID();
            ScheduleLocalEvent(death, leader->deathDate);
        }
        return true;
    }
    case TOK_MOVETIME:
        if (IsNumber(v)) {
            m_moveStartDate = CGXGame::GetCurrentDate();
            m_arrivalDate = m_moveStartDate;
            m_arrivalDate.AddDays(ScriptTextToInt(v.text));
        }
        return true;
    case TOK_STARTDATE: {
        // Written after "movetime", whose start it replaces.
        RequireBrace(parser);
        CDate start;
        if (start.ParseFields(parser) == -1)
            parser.ParseError("Unit : the file ends inside the start date");
        m_moveStartDate = start;
        return true;
    }
    case TOK_FROM:
        if (IsNumber(v)) {
            const int id = ScriptTextToInt(v.text);
            if (id != 0 && !CProvince::IsMapProvince(id))
                parser.ParseError("Unit : from out of range");
            state.from = id;
        }
        return true;
    case TOK_MOVEMENT: {
        RequireBrace(parser);
        state.path.RemoveAll();
        if (parser.ParseListValues(state.path) != 0)
            parser.ParseError("Unit : movement is no list of provinces");
        for (int id : state.path)
            if (!CProvince::IsMapProvince(id))
                parser.ParseError("Unit : movement province out of range");
        return true;
    }
    case TOK_RETREAT:
        if (v.type == TOK_YES)
            state.retreat = true;
        return true;
    default:
        return false;
    }
}

void CGXUnit::AdoptLeader(CGXLeader* leader)
{
    // In the order the record lists them: the first is the one in command,
    // also among leaders of one rank, as it was when the unit was saved.
    leader->SetCountry(m_pOwner);
    leader->unit = GetID();
    if (!m_leaders.Contains(leader))
        m_leaders.Append(leader);
}

namespace {

// Strengths beyond these are no army or fleet: they would overflow the
// sums of sizes, costs and strengths.
constexpr float kMostMen = 1000000.0f, kMostShips = 10000.0f;

bool Fits(float v, float most) { return std::isfinite(v) && v >= 0.0f && v <= most; }

// A unit's strengths and morale, checked once its record is complete,
// before anything counts with them.
void CheckStrengths(CGXParser& parser, CGXUnit& unit)
{
    if (!std::isfinite(unit.GetMorale()))
        parser.ParseError("Unit : morale is not a number");
    if (CGXLandUnit* army = unit.GetArmy()) {
        if (!Fits(army->GetInfantry(), kMostMen) || !Fits(army->GetCavalry(), kMostMen) ||
            !Fits(army->GetArtillery(), kMostMen))
            parser.ParseError("Unit : strength out of range");
    } else if (CGXNavalUnit* fleet = unit.GetFleet()) {
        if (!Fits(fleet->GetWarships(), kMostShips) || !Fits(fleet->GetGalleys(), kMostShips) ||
            !Fits(fleet->GetTransports(), kMostShips))
            parser.ParseError("Unit : strength out of range");
    }
}

// A unit read from a game file must stand where it can be: an army on land,
// a fleet at sea or on a coast.
void CheckReadUnit(CGXParser& parser, CGXUnit& unit)
{
    if (unit.IsUnderDevelopment())
        return;
    const int where = unit.GetLocation();
    const CProvince* p = CProvince::IsMapProvince(where) ? CProvince::GetProvince(where) : nullptr;
    if (!p)
        return;
    if (unit.GetArmy() && !p->IsLand())
        parser.ParseError("Unit : army at sea");
    if (unit.GetFleet() && p->IsLand() && p->portSeaZone == 0)
        parser.ParseError("Unit : fleet on land");
}

}  // namespace

int CGXUnit::EndRecord(CGXParser& parser, RecordState& state, int r)
{
    if (r == -1)
        parser.ParseError("Unit : the file ends inside the record");
    CheckStrengths(parser, *this);
    if (GetID() == NOID) {
        DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        id.type = kUnitIdType;
        Create(id);
    }
    // The construction finishes on its date everywhere; only the host
    // schedules it. Done here, once the unit's id is known whatever the
    // order of the keys.
    if (m_bUnderDevelopment && CGXGame::IsHost()) {
        auto* finish = new CGXUnitFinishedEvent(_CGXEVT_UNIT_FINISH_, GetID());
        finish->GetData()->immediate = 0;
        ScheduleGlobalEvent(finish, m_date);
    }
    RefreshStatusBar();
    SetLocation(state.location);
    m_previousProvince = state.from;
    if (!state.path.IsEmpty()) {
        if (state.retreat)
            Retreat();
        handleUnitMovePathEvent(true, state.path);
        if (CGXGame::IsHost()) {
            auto* arrive = new CGXUnitServerMoveUpdateEvent(kMoveUpdate, UNIT_SERVER);
            arrive->GetData()->unit = GetID();
            arrive->GetData()->province = static_cast<uint16_t>(*m_path.Begin());
            SetPendingMoveUpdate(arrive, m_arrivalDate);
            ScheduleLocalEvent(arrive, m_arrivalDate);
        }
    }
    return 0;
}

void CGXLandUnit::ParseKindField(CGXParser& parser)
{
    switch (parser.GetLhs().type) {
    case TOK_INF:
    case TOK_INFANTRY:
        infantry = StrengthOf(parser);
        break;
    case TOK_CAV:
    case TOK_CAVALRY:
        cavalry = StrengthOf(parser);
        break;
    case TOK_ART:
    case TOK_ARTILLERY:
        artillery = StrengthOf(parser);
        break;
    default:
        SkipValue(parser);
    }
}

void CGXNavalUnit::ParseKindField(CGXParser& parser)
{
    const CToken& v = parser.GetRhs();
    switch (parser.GetLhs().type) {
    case TOK_WARSHIPS:
        warships = StrengthOf(parser);
        break;
    case TOK_GALLEYS:
        galleys = StrengthOf(parser);
        break;
    case TOK_TRANSPORTS:
        transports = StrengthOf(parser);
        break;
    case TOK_PATROL:
        if (v.type == TOK_YES)
            m_bPatrol = 1;
        break;
    case TOK_PORT:
        RequireBrace(parser);
        if (m_lastPort.ParseFields(parser) == -1)
            parser.ParseError("Unit : the file ends inside the port date");
        break;
    case TOK_LANDUNIT: {
        RequireBrace(parser);
        // The owner's list holds the army at once, so that a parse error
        // inside it frees it with the country.
        auto* army = new CGXLandUnit(m_pOwner);
        army->SetCountry(m_pOwner);
        army->SetNotUnderDevelopment();
        if (m_pOwner)
            m_pOwner->m_units.Append(army);
        army->ParseFields(parser);
        army->SetNotUnderDevelopment();
        LoadArmy(*army);
        army->IncrementCountryCounts();
        break;
    }
    default:
        SkipValue(parser);
    }
}

void CGXUnit::SkipValue(CGXParser& parser)
{
    // Keys the record does not know are skipped, a block with them.
    if (parser.GetRhs().type != TOK_LBRACE)
        return;
    // Token by token: a skipped block may hold plain value lists.
    if (parser.SkipBlock() == -1)
        parser.ParseError("Unit : the file ends inside the record");
}

// ------------------------------------------------------------ the country's units


namespace {

// A fleet read in a land province whose port is not there yet: the city
// that makes the port belongs to a country whose record may come later.
struct WaitingFleet {
    DynamicID id;
    int from;
    float warships, galleys, transports;
};

std::vector<WaitingFleet>& WaitingFleets()
{
    static std::vector<WaitingFleet> fleets;
    return fleets;
}

bool AwaitsPort(int location)
{
    const CProvince* p = CProvince::IsValidSlot(location) ? CProvince::GetProvince(location) : nullptr;
    return p && p->terrain < 5 && !p->port;
}

}  // namespace

void ForgetFleetsAwaitingPorts() { WaitingFleets().clear(); }

void PlaceFleetsAwaitingPorts()
{
    std::vector<WaitingFleet> waiting;
    waiting.swap(WaitingFleets());
    for (const WaitingFleet& w : waiting) {
        auto* fleet = dynamic_cast<CGXNavalUnit*>(CGXDynamicObject::GetObjectFromID(w.id));
        if (!fleet || fleet->IsDeleted())
            continue;
        fleet->SetInProvince(fleet->GetLocation());
        fleet->SetShips(w.warships, w.galleys, w.transports);
        fleet->SetPreviousProvince(w.from);
    }
}

CGXUnit* ReadCountryUnit(CGXParser& parser, CGXCountry& country, bool naval)
{
    RequireBrace(parser);
    CGXUnit* unit = naval ? static_cast<CGXUnit*>(new CGXNavalUnit(&country))
                          : static_cast<CGXUnit*>(new CGXLandUnit(&country));
    unit->SetCountry(&country);
    // The owner's list holds it from the start, so that a parse error frees it.
    country.m_units.Append(unit);
    unit->ParseFields(parser);
    CheckReadUnit(parser, *unit);
    if (unit->IsUnderDevelopment()) {
        country.m_units.Remove(unit);
        country.m_unitsUnderDevelopment.Append(unit);
        return unit;
    }
    unit->SetNotUnderDevelopment();
    // Placing the unit marks where it stands as where it came from; the
    // record's own "from" is kept.
    const int from = unit->GetPreviousProvince();
    if (CGXLandUnit* army = unit->GetArmy()) {
        army->SetInProvince(unit->GetLocation(), nullptr);
    } else if (CGXNavalUnit* fleet = unit->GetFleet()) {
        // A fleet that enters a port has its ships made whole; one read where
        // it already stood keeps the ships it was saved with.
        const float warships = fleet->GetWarships(), galleys = fleet->GetGalleys(),
                    transports = fleet->GetTransports();
        if (AwaitsPort(unit->GetLocation()))
            WaitingFleets().push_back({unit->GetID(), from, warships, galleys, transports});
        fleet->SetInProvince(unit->GetLocation());
        fleet->SetShips(warships, galleys, transports);
    } else {
        unit->SetInProvince(unit->GetLocation());
    }
    unit->SetPreviousProvince(from);
    unit->IncrementCountryCounts();
    return unit;
}

void AppendCountryUnits(const CGXCountry& country, CLSList& record)
{
    for (const CGXUnitList* list : {&country.m_units, &country.m_unitsUnderDevelopment})
        for (CGXUnit* u : *list) {
            if (!u || u->IsDeleted())
                continue;
            if (u->isNaval())
                record.Append(new CLSymbol(TOK_NAVALUNIT, u->GetScript()));
            else if (!u->GetCarryingFleet())
                record.Append(new CLSymbol(TOK_LANDUNIT, u->GetScript()));
        }
}
