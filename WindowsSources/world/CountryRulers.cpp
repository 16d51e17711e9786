// The country's rulers, leaders, units and missions: what the monarchs, the
// leader server, the missions and the special countries need of a country
// until the nations' and the military's parts build the country and its
// units whole.
#include <cstring>

#include "foundation/Keywords.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "nations/ExpansionServer.h"
#include "world/LeaderServer.h"
#include "world/Mission.h"
#include "world/Monarch.h"
#include "world/MinorCountries.h"

namespace {

// Gives null for NOID and, through the dynamic_cast, for an id whose object is not a mission.
// Callers that use the result test it; the deletes need no test, as deleting null does nothing.
CGXMission* MissionOf(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

// Gives null while the province array does not exist or when the id is no valid slot, so a caller
// needs just one null test.
CProvince* ProvinceOf(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- country

void CGXCountry::SetMonarch(CGXMonarch* monarch)
{
    // Setting the current monarch again has to stop here: the delete below would otherwise free
    // the very object that is then stored.
    if (m_pMonarch == monarch)
        return;
    delete m_pMonarch;
    m_pMonarch = monarch;
    hasMonarch = monarch ? 1 : 0;
}

// Empties the country of everything it owns here, but leaves the country itself alive. Units,
// dying ones included, go before the leaders, because a unit keeps a list of leaders.
// m_pMonarchTable must exist when this is called, while m_pMissions may be null.
void CGXCountry::DeleteRulersAndUnits()
{
    delete m_pMonarch;
    m_pMonarch = nullptr;
    m_pMonarchTable->DeleteAll();
    // Deleted units still waiting for their kill event name this country
    // (and its leaders' list): they go before it does; their kill events
    // then find nothing.
    CGXUnitList dying;
    // The dying units are moved to a local list and the member list is cleared first, so the
    // deletes neither walk the member list nor leave freed pointers in it.
    for (CGXUnit* u : m_dyingUnits)
        dying.Append(u);
    m_dyingUnits.RemoveAll();
    for (auto it = dying.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    dying.RemoveAll();
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_units.RemoveAll();
    for (auto it = m_unitsUnderDevelopment.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_unitsUnderDevelopment.RemoveAll();
    for (auto it = m_leaders.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    m_leaders.RemoveAll();
    // The slots hold ids, not pointers. An empty slot resolves to null and deletes nothing, and
    // each slot ends as NOID, ready for reuse.
    for (CGXID& id : m_aActiveMissions) {
        delete MissionOf(id);
        id = NOID;
    }
    if (m_pMissions) {
        for (auto it = m_pMissions->Begin(); !it.IsEnd(); it = it.Next())
            delete MissionOf(*it);
        m_pMissions->RemoveAll();
    }
}

bool CGXCountry::IsRulerKey(int key)
{
    return key == TOK_MONARCH || key == TOK_HISTORICALMONARCH || key == TOK_MINISTER || key == TOK_MONARCHTABLE ||
           key == TOK_MISSION;
}

// Keys other than TOK_MISSION go on to ParseRulerField with tableGiven, and its result is
// returned. A mission block gives 0 whether the mission was stored, dropped or not created.
int CGXCountry::ParseRulerOrMission(CGXParser& parser, int key, bool& tableGiven)
{
    if (key != TOK_MISSION)
        return ParseRulerField(*this, parser, key, tableGiven);
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No left curly");
    m_bHasMission = 1;
    CGXMission* m = CGXMission::CreateAndParse(this, parser);
    if (!m)
        return 0;
    // The first slot equal to NOID takes the id. With the first slot filled and the second empty,
    // the second is used and the loop ends, so one mission never fills two slots.
    for (CGXID& slot : m_aActiveMissions)
        if (slot == NOID) {
            slot = m->GetID();
            return 0;
        }
    // A fourth active mission has no slot: it is not kept.
    delete m;
    return 0;
}

// Missions are written under the same key that ParseRulerOrMission reads. Slots that resolve to no
// mission are left out, and the m_pMissions list is not written here.
void CGXCountry::AppendRulersAndMissions(CLSList* list) const
{
    AppendRulerScript(*this, list);
    for (const CGXID& id : m_aActiveMissions)
        if (CGXMission* m = MissionOf(id))
            list->Append(new CLSymbol(TOK_MISSION, m->GetScript()));
}

// Searches m_units alone: a unit still under development or already dying is not found and gives
// null.
CGXUnit* CGXCountry::FindUnit(const CGXID& id) const
{
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetID() == id)
            return *it;
    return nullptr;
}

// Creates no unit itself: it fills an event and posts it. The caller chooses the unit's id, while
// the construction gets a fresh one, and the army starts with neither leader nor agent.
void CGXCountry::CreateArmy(const DynamicID& id, int province, int infantry, int cavalry, int artillery)
{
    auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, GetID());
    auto* d = e->GetData();
    d->province = province;
    d->orderDate = Today();
    d->unit = id;
    d->infantry = infantry;
    d->cavalry = cavalry;
    d->artillery = artillery;
    d->construction = CGXDynamicObject::GetUniqueDynamicID();
    d->leader = NOID;
    d->agent = NOID;
    PostGlobalEvent(e);
}


// Picks the owned province with the highest income that has a port and a city and is controlled by
// this country, or 0 if none qualifies. Starting at -1 lets a port with income 0 win, and the
// strict comparison keeps the first of equals: incomes 0, 12, 12 give the second province.
int CGXCountry::GetGoodPort() const
{
    int best = 0;
    float bestIncome = -1.0f;
    for (auto it = m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        const CProvince* p = ProvinceOf(*it);
        if (!p || !p->port || !p->hasCity || p->controller != this)
            continue;
        const float income = static_cast<float>(p->income);
        if (income > bestIncome) {
            bestIncome = income;
            best = *it;
        }
    }
    return best;
}

int CGXCountry::ReadMissionBlock(CGXParser& parser, int countryId)
{
    // The range test comes before the array access; id 0 is refused like one past the end, and an
    // empty slot gives the same kNoSuchCountry.
    CGXCountry* c = countryId > 0 && countryId < kSlots ? _pCountry[countryId] : nullptr;
    if (!c)
        return CGXParserHooks::kNoSuchCountry;
    return c->ParseMission(parser);
}

// Returns 1 for an event dealt with here, even if its leader, unit or monarch was not found, and 0
// for others. The game start is the exception: it may create a monarch and still returns 0.
int CGXCountry::HandleRulerEvent(CGXEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_GAME_STARTED_:
        if (!m_pMonarch && gGlobal.m_pLeaderServer)
            gGlobal.m_pLeaderServer->CreateRandomMonarch(this);
        return 0;
    case _CGXEVT_ACTIVATE_LEADER_: {
        const auto* d = static_cast<CGXActivateLeaderEvent*>(event)->GetData();
        CGXLeader* l = CGXLeader::GetLeader(d->leader);
        CGXUnit* u = FindUnit(d->unit);
        if (l && u)
            u->AddLeader(l->GetID());
        return 1;
    }
    case _CGXEVT_KILL_LEADER_: {
        CGXLeader* l = CGXLeader::GetLeader(static_cast<CGXLeaderEvent*>(event)->GetData()->leader);
        if (!l)
            return 1;
        // The leader is taken out of the units' lists before the delete, so that none of them
        // keeps a pointer to freed memory. He is deleted only if this country's own list holds
        // him.
        for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
            (*it)->GetLeaders().Remove(l);
        if (m_leaders.Contains(l)) {
            m_leaders.Remove(l);
            delete l;
        }
        return 1;
    }
    case _CGXEVT_CREATE_MONARCH_: {
        auto* m = new CGXRandomMonarch;
        m->Init(static_cast<CGXCreateMonarchEvent*>(event)->GetData());
        // The new monarch is tied to the country before SetMonarch installs him and deletes his
        // predecessor.
        m->SetCountry(this);
        SetMonarch(m);
        return 1;
    }
    case _CGXEVT_ACTIVATE_MONARCH_: {
        const CGXID id = static_cast<CGXMonarchEvent*>(event)->GetData()->monarch;
        for (auto it = m_pMonarchTable->Begin(); !it.IsEnd(); it = it.Next()) {
            CGXMonarch* m = *it;
            auto* h = dynamic_cast<CGXHistoricalMonarch*>(m);
            if (!h || h->GetMonarchID() != id)
                continue;
            // A dormant monarch stays in the table and the current one keeps ruling.
            if (h->monarchDormant)
                return 1;
            // Ownership passes from the table to m_pMonarch. If he stayed in the table,
            // DeleteRulersAndUnits would delete him twice. The return that follows also means the
            // iterator is not used after the removal.
            m_pMonarchTable->Remove(m);
            SetMonarch(m);
            return 1;
        }
        return 1;
    }
    case 329: {  // the date until which changed skills last
        if (m_pMonarch)
            m_pMonarch->SetOrigDate(static_cast<CGXDateEvent*>(event)->GetData()->date);
        return 1;
    }
    case _CGXEVT_SET_MINISTER_:
    case _CGXEVT_REMOVE_MINISTER_:
        m_minister.Update(event);
        return 1;
    default:
        return 0;
    }
}

