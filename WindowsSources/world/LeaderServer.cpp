/*
 * Brings leaders and monarchs into the game and takes them out again by events. Historical ones
 * are filed in a table under their id number, and the host schedules their arrival or crowning.
 * When such an event falls due, Update passes it to its handler: an arriving leader is given a
 * unit by GetUnit and put in charge by ActivateLeader, and a ruling monarch who dies is followed
 * by a random one. Generated leaders and monarchs are announced to the other machines by event.
 * Their names come from lists that ParseRandomLeaderNames must have filled beforehand.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "world/LeaderServer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "world/GameMap.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/Notices.h"
#include "world/Monarch.h"

// One list for each country id from 0 to 339, shared by all instances.
CGXNameBase CGXLeaderServer::_NameBase[340];

namespace {

CGXID NewDynamicId() { return CGXDynamicObject::GetUniqueDynamicID(); }

// The skills are taken through the getters, so they include the country's policy and differ from
// the stored bytes. Set the leader's country before calling this.
CGXLeaderValues ValuesOf(CGXLeader& l)
{
    CGXLeaderValues v;
    v.rank = l.rank;
    v.movement = static_cast<int8_t>(l.movement);
    v.fire = l.GetFire();
    v.shock = l.GetShock();
    v.siege = l.GetSiege();
    v.category = l.leaderType;
    v.id = l.GetID();
    v.name = l.name;
    v.deathDate = l.deathDate;
    v.startDate = l.startDate;
    return v;
}

// Day 0 of month 0 means "some day of the year": the host draws it. The draw
// never gives day 0 of month 0 again, or the game read back from a save would
// draw the day anew and no longer be the game that was saved.
void RandomiseUnsetDay(CDate& d)
{
    if (d.day == 0 && d.month == 0) {
        // A date that is unset takes two draws from the game's generator, giving day 0 to 29 and
        // month 0 to 11; any other date takes none.
        d.day = GameRand() % 30;
        d.month = GameRand() % 12;
        if (d.day == 0 && d.month == 0)
            d.day = 1;
    }
}

bool HasPort(const CProvince& p) { return p.port != nullptr; }
bool HasCity(const CProvince& p) { return p.hasCity != 0; }
bool IsWater(const CProvince& p) { return p.terrain >= 5; }

// Handed to the session as a plain function. It looks the server up on each call and answers null
// while there is none.
CIdentity* LookupSlot(uint32_t number)
{
    CGXLeaderServer* s = CGXLeaderServer::Get();
    return s ? s->GetSlot(number) : nullptr;
}

void ClearSlot(uint32_t number)
{
    if (CGXLeaderServer* s = CGXLeaderServer::Get())
        s->ClearSlot(number);
}

}  // namespace

// --------------------------------------------------------------- name lists

CGXNameBase::CGXNameBase(int cap) : items(new char*[cap]()), capacity(cap) {}

CGXNameBase::~CGXNameBase()
{
    Clear();
    delete[] items;
}

// The list keeps its own copy, so the caller's buffer may be reused. A full list answers false and
// the name is lost. The name must not be null.
bool CGXNameBase::Add(const char* name)
{
    if (count >= capacity)
        return false;
    const size_t n = std::strlen(name);
    items[count] = new char[n + 1];
    std::memcpy(items[count], name, n + 1);
    ++count;
    return true;
}

// The array itself stays, so the list can be filled again up to the same capacity.
void CGXNameBase::Clear()
{
    for (int i = 0; i < count; ++i) {
        delete[] items[i];
        items[i] = nullptr;
    }
    count = 0;
}

const char* CGXNameBase::Get(int i) const
{
    // An index outside the array falls back to the first name; an unused place within it gives an
    // empty string.
    if (i < 0 || i >= capacity)
        i = 0;
    return items[i] ? items[i] : "";
}

// Copied with strdup, hence the free and not delete[] in the destructor.
CGXCityName::CGXCityName(const char* n, int32_t where) : name(strdup(n ? n : "")), location(where) {}

CGXCityName::~CGXCityName() { std::free(name); }

CGXCityNameBase::CGXCityNameBase(int cap) : items(new CGXCityName*[cap]()), capacity(cap) {}

CGXCityNameBase::~CGXCityNameBase()
{
    Clear();
    delete[] items;
}

// A null name is stored as an empty one; a full list answers false.
bool CGXCityNameBase::Append(const char* name, int32_t location)
{
    if (count >= capacity)
        return false;
    items[count++] = new CGXCityName(name, location);
    return true;
}

void CGXCityNameBase::Clear()
{
    for (int i = 0; i < count; ++i) {
        delete items[i];
        items[i] = nullptr;
    }
    count = 0;
}

// Checks against the count rather than the capacity. A bad index gives the first entry, and an
// empty list gives a shared blank entry, so the reference is always valid to read until the next
// Clear.
const CGXCityName& CGXCityNameBase::operator[](int i) const
{
    static const CGXCityName none("", 0);
    if (i < 0 || i >= count)
        i = 0;
    return count > 0 && items[i] ? *items[i] : none;
}

void CGXLeaderServer::ParseRandomLeaderNames()
{
    // Emptied first, so reading the file a second time doesn't double the names. If the file can't
    // be opened the lists stay empty and leaders are named after their country.
    for (CGXNameBase& b : _NameBase)
        b.Clear();
    CExcelParse table("DB/leaders/randomleaders.csv");
    if (!table.IsOpen())
        return;
    const int rows = table.CountRows();
    for (int i = 0; i < rows; ++i) {
        char tag[256] = {};
        char name[256] = {};
        // The first row lacking a tag or a name ends the reading; the names before it are kept.
        if (!table.parse_string(tag) || !table.parse_string(name))
            break;
        const int id = CCountryDB::TagToID(tag);
        _NameBase[id].Add(name);
    }
}

// The country database may point a country at another one's list, and an id out of range uses list
// 0. With seed 7 and five names the answer is number 2. Seed 0 draws from the game's generator,
// which moves it on; an empty list returns before any draw.
const char* CGXLeaderServer::GetRandomLeaderName(CGXCountryID country, int seed)
{
    const int listId = country >= 0 && country < 340 ? DBCountries[country].leaderCountry : 0;
    const CGXNameBase& list = _NameBase[listId >= 0 && listId < 340 ? listId : 0];
    if (list.count == 0)
        return CCountryDB::IDToName(country);
    const int i = seed != 0 ? seed % list.count : GameRand() % list.count;
    return list.Get(i);
}

// ------------------------------------------------------------------ server

CGXLeaderServer::CGXLeaderServer() : m_pTable(new CIdentity*[kTableSize]())
{
    // The server is an identity itself, which lets events be addressed to it as LEADER_SERVER.
    CGXID id = LEADER_SERVER;
    Create(id);
}

CGXLeaderServer::~CGXLeaderServer()
{
    // Each registered object clears its own slot as it goes.
    // Monarchs belong to their countries, which clear their slots.
    for (uint32_t n = 0; n < kTableSize; ++n) {
        CIdentity* object = m_pTable[n];
        // Emptied before the delete, so the object's teardown finds nothing left in its slot. The
        // table may be freed only after the loop, as those teardowns can still reach it.
        m_pTable[n] = nullptr;
        if (object && !dynamic_cast<CGXMonarch*>(object))
            delete object;
    }
    delete[] m_pTable;
    m_pTable = nullptr;
}

CGXLeaderServer* CGXLeaderServer::Get() { return gGlobal.m_pLeaderServer; }

// Answers 1 when the leader is filed and 0 when his number lies beyond the table; in that case he
// stays with the caller. The country and both dates must already be set, since the events below
// are made from them.
int CGXLeaderServer::AddLeader(CGXHistoricalLeader* leader)
{
    const uint32_t n = leader->GetID().number;
    if (n > kTableSize - 1)
        return 0;
    if (m_pTable[n]) {
        char text[128];
        std::snprintf(text, sizeof text, "Attempting to create a leader with a leader-id(%d) that is already used.",
                      static_cast<int>(n));
        CGXParser::FatalWhereReading(text);
    }
    // Done before the host test, so each machine that files the leader mixes the same number into
    // its checksum.
    if (gpGame)
        gpGame->ModifyChecksum(static_cast<int32_t>(n));
    m_pTable[n] = leader;
    // Arrival and death are scheduled on the host alone; the other machines just file the leader.
    if (!CGXGame::IsHost())
        return 1;
    // A leader already dead today, one scheduled before, or a dormant one gets no arrival.
    if (leader->deathDate > Today() && !leader->arrivalScheduled && !leader->dormant) {
        auto* arrive = new CGXLeaderEvent(_CGXEVT_ARRIVE_LEADER_, LEADER_SERVER);
        arrive->GetData()->leader = leader->GetID();
        ScheduleLocalEvent(arrive, leader->startDate);
        leader->arrivalScheduled = 1;
        // Must come before the death event below, which is scheduled on this date.
        RandomiseUnsetDay(leader->deathDate);
    }
    // Scheduled even if no arrival was. Despite the event's name, its handler brings no successor:
    // it has the leader killed.
    auto* death = new CGXRequestReplacementLeaderEvent(_CGXEVT_REQUEST_REPLACEMENT_LEADER_, LEADER_SERVER);
    death->GetData()->country = leader->countryId;
    death->GetData()->unit = NOID;
    death->GetData()->leader = leader->GetID();
    ScheduleLocalEvent(death, leader->deathDate);
    return 1;
}

// Unlike AddLeader this ignores a number beyond the table without telling the caller.
void CGXLeaderServer::AddMonarch(CGXHistoricalMonarch* monarch)
{
    const uint32_t n = monarch->GetID().number;
    if (n >= kTableSize)
        return;
    if (m_pTable[n]) {
        char text[128];
        std::snprintf(text, sizeof text, "Attempting to create a monarch with a leader-id(%d) that is already used.",
                      static_cast<int>(n));
        CGXParser::FatalWhereReading(text);
    }
    m_pTable[n] = monarch;
    if (gpGame)
        gpGame->ModifyChecksum(static_cast<int32_t>(n));
    // A monarch whose death date is today already counts as dead. One without a country can't be
    // crowned, as the event is addressed to his country.
    if (Today() >= monarch->deathDate || monarch->arrivalScheduled || monarch->monarchDormant || !monarch->country)
        return;
    // Set on every machine, ahead of the host test, so the flag agrees everywhere.
    monarch->arrivalScheduled = 1;
    // The host crowns him on his day and the other machines with it, where
    // the crowning stands among the host's events of that day: crowned by
    // each machine's own schedule, they took him only after all the host's
    // events of the day, while the host's events after the crowning already
    // read his skills (a garrison raised that day takes its morale from its
    // lord's military skill).
    if (!CGXGame::IsHost())
        return;
    auto* crown = new CGXMonarchEvent(_CGXEVT_ACTIVATE_MONARCH_, CGXID(kIdTypeCountry, static_cast<uint32_t>(monarch->countryId)));
    crown->GetData()->country = monarch->countryId;
    crown->GetData()->monarch = monarch->GetID();
    ScheduleGlobalEvent(crown, monarch->startDate);
}

void CGXLeaderServer::ActivateLeader(CGXLeader* leader, const CGXID& unit)
{
    // Lets callers pass on the answer of CreateRandomLeader unchecked, which is null when nobody
    // could be created.
    if (!leader)
        return;
    auto* e = new CGXActivateLeaderEvent(_CGXEVT_ACTIVATE_LEADER_, CGXID(kIdTypeCountry, static_cast<uint32_t>(leader->countryId)));
    e->GetData()->unit = unit;
    e->GetData()->leader = leader->GetID();
    ProcessGlobalEvent(e);
}

CGXLeader* CGXLeaderServer::CreateRandomLeader(CGXCountryID id, const CGXID& unit, int kind)
{
    // NOID asks for a new id and seed 0 for a drawn name.
    return CreateRandomLeader(id, unit, kind, NOID, 0);
}

// Answers null, with nothing created or drawn, if the country's slot is empty or the wished id is
// taken. Otherwise the new leader joins the country's list and is announced to the other machines.
CGXLeader* CGXLeaderServer::CreateRandomLeader(CGXCountryID id, const CGXID& unit, int kind, const CGXID& leaderId,
                                               int nameSeed)
{
    CGXCountry* country = CGXCountry::AtSlot(id);
    if (!country)
        return nullptr;
    if (leaderId != NOID && CIdentity::GetObjectFromID(leaderId))
        return nullptr;
    auto* l = new CGXRandomLeader;
    // The name is drawn as for every random leader, so that the game's
    // generator runs on the same; a seeded leader then takes the name at
    // its seed instead.
    l->SetLeaderName(GetRandomLeaderName(id, 0));
    if (nameSeed != 0)
        l->SetLeaderName(GetRandomLeaderName(id, nameSeed));
    if (leaderId != NOID) {
        CGXID given = leaderId;
        l->Create(given);
    } else {
        l->Create();
    }
    // Kind -1 lets the unit decide: a naval one gets an admiral, any other a general. A unit
    // missing from the country's list is looked for among the dynamic objects, and if it isn't
    // found there either the leader is a general.
    if (kind == -1) {
        CGXUnit* u = country->FindUnit(unit);
        if (!u)
            if (auto* d = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(unit))))
                u = d;
        l->leaderType = u && u->isNaval() ? GXLEADER_ADMIRAL : GXLEADER_GENERAL;
    } else {
        l->leaderType = static_cast<CGXLeaderType>(kind);
    }
    // The order counts: Randomize needs the type set above, and ValuesOf below reads the skills
    // through the country's policy, so SetCountry has to come before it.
    l->Randomize(id);
    l->SetCountry(country);
    country->m_leaders.Append(l);
    PostExternalEvent(new CGXCreateLeaderEvent(_CGXEVT_CREATE_LEADER_, CGXID(kIdTypeCountry, static_cast<uint32_t>(id)), ValuesOf(*l)));
    return l;
}

void CGXLeaderServer::CreateRandomMonarch(CGXCountry* country)
{
    // Monarchs are drawn on the host alone; the others take the host's from
    // the create-monarch event.
    if (!country || !CGXGame::IsHost())
        return;
    auto* m = new CGXRandomMonarch;
    m->SetName(GetRandomLeaderName(country->GetCountryID(), 0));
    m->Create();
    m->leaderType = GXLEADER_MONARCH;
    m->CreateRandom();
    m->SetCountry(country);
    // Taken after SetCountry, so the skills include the policy. The three ruler skills are not
    // part of ValuesOf and are added by hand.
    CGXLeaderValues v = ValuesOf(*m);
    v.mil = m->GetMIL();
    v.dip = m->GetDIP();
    v.adm = m->GetADM();
    PostExternalEvent(new CGXCreateMonarchEvent(_CGXEVT_CREATE_MONARCH_, country->GetID(), v));
    country->SetMonarch(m);
    // The day must be settled before the replacement is scheduled on it.
    RandomiseUnsetDay(m->deathDate);
    // His death asks for the next monarch, who schedules his own in turn, so the line of rulers
    // goes on.
    auto* replace = new CGXMonarchEvent(_CGXEVT_REQUEST_REPLACEMENT_MONARCH_, LEADER_SERVER);
    replace->GetData()->country = country->GetCountryID();
    replace->GetData()->monarch = m->GetID();
    ScheduleLocalEvent(replace, m->deathDate);
}

// Finds where a leader can really appear. A water province, or a land province with a city under
// the country's control, is taken as it is. Otherwise it tries the neighbours, then the same area,
// then the nearest controlled city, and last the capital.
int CGXLeaderServer::GetFinalLocation(CGXLeader* leader, int id)
{
    CGXCountry* k = leader->country;
    if (!k || !CProvince::IsValidSlot(id))
        return id;
    const CProvince& p = *CProvince::GetProvince(id);
    if (IsWater(p))
        return id;
    auto mineWithCity = [k](int q) {
        if (!CProvince::IsValidSlot(q))
            return false;
        const CProvince& c = *CProvince::GetProvince(q);
        // Control counts here, not ownership: a city held by an enemy is no use to the leader,
        // while an occupied one is.
        return c.controller == k && HasCity(c);
    };
    if (mineWithCity(id))
        return id;
    for (int i = 0; i < p.neighborTotal; ++i)
        if (mineWithCity(p.neighbors[i].id))
            return p.neighbors[i].id;
    // The lowest province id in the area wins. Area 0 is never matched, as provinces sharing it
    // need not lie near each other.
    for (int q = 1; q < 2024; ++q)
        if (CProvince::GetProvince(q)->area == p.area && p.area != 0 && mineWithCity(q))
            return q;
    const CPoint from = CGameMap::GetCenterPoint(id);
    int best = 0;
    int bestDistance = 12345678;
    for (auto it = k->m_controlledProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        if (!mineWithCity(*it))
            continue;
        const CPoint to = CGameMap::GetCenterPoint(*it);
        int dx = std::abs(to.x - from.x);
        // The map joins at its sides and is 18944 wide, so no two points are more than half of
        // that apart: a difference of 18000 is really 944.
        if (dx > 9472)
            dx = 18944 - dx;
        const int dy = to.y - from.y;
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // Strictly smaller, so the first of two equally distant provinces stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = *it;
        }
    }
    return best ? best : k->m_nCapital;
}

namespace {

// Builds a unit through the country's own creation event, at once on every
// machine.
CGXID CreateUnit(CGXCountry& k, int p, bool fleet, int a, int b, int c, const CGXID& leader)
{
    // The ids are drawn here and travel in the event, so all machines build the unit under the
    // same id and the caller can be told it at once.
    const CGXID unit = NewDynamicId();
    const CGXID further = NewDynamicId();
    if (fleet) {
        auto* e = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, k.GetID());
        auto* d = e->GetData();
        d->province = p;
        d->orderDate = Today();
        d->unit = unit;
        d->warships = static_cast<uint16_t>(a);
        d->galleys = static_cast<uint16_t>(b);
        d->transports = static_cast<uint16_t>(c);
        d->leader = leader;
        d->construction = further;
        d->agent = NOID;
        ProcessGlobalEvent(e);
    } else {
        auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, k.GetID());
        auto* d = e->GetData();
        d->province = p;
        d->orderDate = Today();
        d->unit = unit;
        d->infantry = a;
        d->cavalry = b;
        d->artillery = c;
        d->construction = further;
        d->leader = leader;
        d->agent = NOID;
        ProcessGlobalEvent(e);
    }
    return unit;
}

// Picks the largest army or fleet but marks down those already led: the size is divided by the
// square of the number of leaders plus one. A size of 20000 counts as 10000 with one leader and
// 4000 with two. A unit scoring 0 is never chosen, and NOID means there was none.
CGXID BestUnit(CGXCountry& k, bool fleets)
{
    CGXUnit* best = nullptr;
    int bestScore = 0;
    for (auto it = k.m_units.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXUnit* u = *it;
        if (u->isNaval() != fleets)
            continue;
        int score = u->GetTotalSize();
        const int leaders = u->GetLeaders().GetSize();
        if (leaders > 0)
            score /= leaders * leaders + 1;
        if (score > bestScore) {
            bestScore = score;
            best = u;
        }
    }
    return best ? best->GetID() : NOID;
}

bool PortOrWater(int p)
{
    if (!CProvince::IsValidSlot(p))
        return false;
    const CProvince& q = *CProvince::GetProvince(p);
    return HasPort(q) || IsWater(q);
}

}  // namespace

// Finds or builds the unit a leader is to command; NOID means he gets none. A leader without a
// location starts from the capital.
CGXID CGXLeaderServer::GetUnit(CGXLeader* leader)
{
    CGXCountry* k = leader->country;
    if (!k)
        return NOID;
    int p = leader->location ? GetFinalLocation(leader, leader->location) : k->m_nCapital;
    // Changes p itself. The capital, an invalid province and one without a port are all exchanged
    // for the country's own choice of port.
    auto findPort = [&]() {
        if (p == k->m_nCapital || !CProvince::IsValidSlot(p) || !HasPort(*CProvince::GetProvince(p)))
            p = k->GetGoodPort();
    };
    switch (leader->leaderType) {
    case GXLEADER_GENERAL:
    case GXLEADER_ADMIRAL:
    case GXLEADER_MONARCH: {
        // These join an existing unit if they can; just when there is none does the code after the
        // switch build one.
        const CGXID u = BestUnit(*k, leader->leaderType == GXLEADER_ADMIRAL);
        if (u != NOID)
            return u;
        break;
    }
    case GXLEADER_EXPLORER:
    case GXLEADER_PRIVATEER: {
        findPort();
        // An explorer or privateer gets a new fleet of three warships even if the country has
        // fleets already. The best army is the second choice, used when there is no port.
        if (p > 0 && PortOrWater(p))
            return CreateUnit(*k, p, true, 3, 0, 0, leader->GetID());
        const CGXID u = BestUnit(*k, false);
        if (u != NOID)
            return u;
        // Neither port nor army: like an admiral, he gets no unit.
        return NOID;
    }
    case GXLEADER_CONQUISTADOR:
        // A conquistador doesn't join an army: he brings 1000 infantry of his own.
        if (p < 1)
            return NOID;
        return CreateUnit(*k, p, false, 1000, 0, 0, leader->GetID());
    default:
        break;
    }
    // An admiral whose country has no fleet gets a single warship, provided a port can be found.
    if (leader->leaderType == GXLEADER_ADMIRAL) {
        findPort();
        if (p < 1 || !PortOrWater(p))
            return NOID;
        return CreateUnit(*k, p, true, 1, 0, 0, leader->GetID());
    }
    // No army is ever built in province 0.
    if (p < 1)
        return NOID;
    return CreateUnit(*k, p, false, 1000, 0, 0, leader->GetID());
}

void CGXLeaderServer::handleArrive(const CGXID& id)
{
    CGXLeader* leader = CGXLeader::GetLeader(id);
    // The event was scheduled long ago, so the leader may be gone or dormant by now.
    if (!leader || leader->dormant)
        return;
    CGXCountry* k = CGXCountry::AtSlot(leader->countryId);
    if (!k)
        return;
    // GetUnit works from the country pointer, which is set anew from the id here.
    leader->SetCountry(k);
    const CGXID unit = GetUnit(leader);
    // Without a unit he is neither activated nor announced, and nothing here tries again.
    if (unit == NOID)
        return;
    ActivateLeader(leader, unit);
    CGXNotices::NotifyLeaderArrived(*k, static_cast<CGXLeaderType>(leader->leaderType));
}

void CGXLeaderServer::handleRequestNew(CGXCountryID country, const CGXID& unit, int kind)
{
    ActivateLeader(CreateRandomLeader(country, unit, kind), unit);
}

// Does nothing if the leader is already gone. The unit is not used: the kill goes to all machines,
// and no new leader is made.
void CGXLeaderServer::handleRequestReplacement(CGXCountryID country, const CGXID&, const CGXID& leader)
{
    if (!CGXLeader::GetLeader(leader))
        return;
    auto* kill = new CGXLeaderEvent(_CGXEVT_KILL_LEADER_, CGXID(kIdTypeCountry, static_cast<uint32_t>(country)));
    kill->GetData()->leader = leader;
    ProcessGlobalEvent(kill);
}

void CGXLeaderServer::handleRequestNewMonarch(CGXCountryID country, const CGXID& monarch)
{
    CGXCountry* k = CGXCountry::AtSlot(country);
    // Acts only if the dead monarch still rules. The event may outlive his reign, and without this
    // check it would unseat his successor.
    if (k && k->GetMonarch() && k->GetMonarch()->GetMonarchID() == monarch)
        CreateRandomMonarch(k);
}

// Runs on the host alone; elsewhere the events are ignored and the results arrive from the host.
int CGXLeaderServer::Update(CGXEvent* event)
{
    if (!event || !CGXGame::IsHost())
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_REQUEST_NEW_LEADER_: {
        const auto* d = static_cast<CGXRequestLeaderEvent*>(event)->GetData();
        CGXCountry* k = CGXCountry::AtSlot(d->country);
        CGXUnit* u = k ? k->FindUnit(d->unit) : nullptr;
        // Looked at when the event is handled, not when it was sent, so two requests for the same
        // unit give it one leader.
        if (u && u->GetLeaders().IsEmpty())
            ActivateLeader(CreateRandomLeader(d->country, d->unit, -1), d->unit);
        break;
    }
    case _CGXEVT_REQUEST_REPLACEMENT_LEADER_: {
        const auto* d = static_cast<CGXRequestReplacementLeaderEvent*>(event)->GetData();
        handleRequestReplacement(d->country, d->unit, d->leader);
        break;
    }
    case _CGXEVT_ARRIVE_LEADER_:
        handleArrive(static_cast<CGXLeaderEvent*>(event)->GetData()->leader);
        break;
    case _CGXEVT_REQUEST_REPLACEMENT_MONARCH_: {
        const auto* d = static_cast<CGXMonarchEvent*>(event)->GetData();
        handleRequestNewMonarch(d->country, d->monarch);
        break;
    }
    default:
        break;
    }
    return 0;
}

// ------------------------------------------------------------ authority

const GXSenderRow kLeaderServerSenderRows[4] = {
    {_CGXEVT_REQUEST_REPLACEMENT_LEADER_, GXSenderRule::HostQueueOnly},
    {_CGXEVT_REQUEST_NEW_LEADER_, GXSenderRule::HostQueueOnly},
    {_CGXEVT_ARRIVE_LEADER_, GXSenderRule::HostQueueOnly},
    {_CGXEVT_REQUEST_REPLACEMENT_MONARCH_, GXSenderRule::HostQueueOnly},
};

// Ties the identity lookup to the leader table. The functions handed over ask for the server when
// called, so this can run before a server exists.
void InstallLeaderServerHooks()
{
    SessionHooks::SetLeaderLookup(LookupSlot);
    SessionHooks::SetLeaderClear(ClearSlot);
    // The server's own queue never takes these from another machine: they
    // become host-only rows of the host's sender gate.
    for (const GXSenderRow& row : kLeaderServerSenderRows) {
        GXGateRow gate;
        gate.type = row.type;
        gate.actor = GXActor::HostOnly;
        CGXSenderGate::RegisterRow(gate);
    }
    // Comes after the rows are registered.
    CGXSenderGate::Install();
}
