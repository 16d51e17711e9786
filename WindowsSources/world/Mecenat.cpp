/*
 * Moves envoys along a dated route across the map, draws them, and saves and restores them. Init
 * plans the route and hands the envoy to the local player's list, which from then on updates,
 * draws and deletes it. Update interpolates the position between two way-points and returns 1 once
 * no leg is left, at which the list removes the envoy. Way-points are not saved: a loaded envoy is
 * planned afresh from the province it had reached, with the time it has left.
 */
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "world/Mecenat.h"

#include <cmath>
#include <memory>

#include "foundation/Parser.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "nations/LocalPlayer.h"
#include "world/GameMap.h"
#include "sprites/GameMapBase.h"
#include "world/Province.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "military/Path.h"

namespace {

// A way-point's spot: a land province's city position, else the centre of
// its map shape.
void PointOf(int id, int32_t& x, int32_t& y)
{
    // Without a map or a valid slot the spot falls back to the map origin.
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(id)) {
        x = y = 0;
        return;
    }
    const CProvince& p = *CProvince::GetProvince(id);
    if (p.terrain < kTerrainSea) {
        x = p.cityX;
        y = p.cityY;
    } else {
        const CPoint c = CGameMap::GetCenterPoint(id);
        x = c.x;
        y = c.y;
    }
}

bool IsLandProvince(int id)
{
    return CGameMapProvince::Province && CProvince::IsMapProvince(id) &&
           CProvince::GetProvince(id)->terrain <= kTerrainMarsh;
}

}  // namespace

CGXMovingMecenat::CGXMovingMecenat(CGXCountry* country, int source, int destination, CDate travel, bool success,
                                   bool traders)
    : success(success ? 1 : 0), traders(traders ? 1 : 0)
{
    Init(country, source, destination, travel);
}

CGXMovingMecenat::~CGXMovingMecenat()
{
    for (CGXPathEntry* e : route)
        delete e;
    route.RemoveAll();
}

// Call this once per envoy: each call appends the envoy to the list, which deletes what it holds.
void CGXMovingMecenat::Init(CGXCountry* who, int source, int target, CDate travel)
{
    country = who;
    destination = target;
    currentProvince = source;
    province = source;
    // The travel date is a time span counted in months of 30 days: 2 months and 10 days give 70
    // days.
    const int days = (travel.year * 12 + travel.month) * 30 + travel.day;
    const CDate today = Today();
    arrival = today;
    arrival.AddDays(days);

    for (CGXPathEntry* e : route)
        delete e;
    route.RemoveAll();
    SetAll(0, 13, 18, 2, 1);

    // The envoy's own map first; without a route there, any route at all.
    CGXMecenatPath envoyPath;
    envoyPath.country = who ? who->GetCountryID() : 0;
    CGXCOTPath anyPath;
    CGXPath* path = &envoyPath;
    if (CGameMapProvince::Province && CProvince::IsValidSlot(source) && CProvince::IsValidSlot(target)) {
        CProvince& from = *CProvince::GetProvince(source);
        CProvince& to = *CProvince::GetProvince(target);
        // The second search runs only when the first fails. If both fail, path stays on envoyPath.
        if (!envoyPath.Find(nullptr, from, to) && anyPath.Find(nullptr, from, to))
            path = &anyPath;
    }
    const int n = path->GetSize();
    if (n >= 1) {
        // The start is a way-point of its own, dated today, so n steps give n + 1 entries and n
        // legs.
        auto* first = new CGXPathEntry{0, 0, today};
        PointOf(source, first->x, first->y);
        route.Append(first);
        int i = 0;
        for (CProvince* p : *path) {
            const int id = p->id;
            ++i;
            CDate when = today;
            // Spreads the days evenly over the steps, rounded down: 70 days over 4 steps fall on
            // days 17, 35, 52 and 70, so the last entry matches the arrival.
            when.AddDays(static_cast<int>((static_cast<float>(i) / static_cast<float>(n)) * static_cast<float>(days)));
            auto* e = new CGXPathEntry{0, 0, when};
            PointOf(id, e->x, e->y);
            route.Append(e);
        }
    }
    // Keeps the envoy off the map until the first Update works out a position.
    x = y = -1000;
    // Must follow the filling of the route. On an empty route the iterator is at its end and the
    // first Update reports the envoy as finished.
    current = route.Begin();
    if (CGXMovingMecenatList* envoys = LocalPlayer::TravellingEnvoys())
        envoys->Append(this);
}

int CGXMovingMecenat::Update(CGXEvent* event)
{
    // A leg needs two way-points. Once current has moved on to the last one, the next call ends
    // the journey.
    if (current.IsEnd() || current.Next().IsEnd())
        return 1;
    const CGXPathEntry& a = **current;
    const CGXPathEntry& b = **current.Next();
    const int dir = GetDirection(CPoint(a.x, a.y), CPoint(b.x, b.y));
    if (dir != direction)
        SetDirection(dir);
    const int dA = a.date.GetDayOrdinal();
    const int dB = b.date.GetDayOrdinal();
    const int span = dB - dA;
    // On short trips several way-points share a day: 2 days over 5 steps fall on days 0, 0, 1, 1
    // and 2. Such a leg is jumped, which also avoids a division by zero.
    if (span <= 0) {
        x = b.x;
        y = b.y;
    } else {
        const float fraction = gpTimer ? gpTimer->m_fDayFraction : 0.0f;
        // The day fraction keeps the movement smooth within a day: on a leg from day 100 to 104,
        // midday of day 101 gives 1.5 / 4 = 0.375.
        float t = (static_cast<float>(Today().GetDayOrdinal() - dA) + fraction) / static_cast<float>(span);
        if (std::isnan(t) || t < 0.0f)
            t = 0.0f;
        if (t > 1.0f)
            t = 1.0f;
        x = a.x + static_cast<int32_t>(t * static_cast<float>(b.x - a.x));
        y = a.y + static_cast<int32_t>(t * static_cast<float>(b.y - a.y));
    }
    // Moves on by one leg per call, so an envoy that is behind catches up over several updates.
    if (Today() >= b.date)
        current = current.Next();
    CPoint here;
    here.x = x;
    here.y = y;
    // Judged by the map under the current position, not by the way-points, so the action can
    // change in the middle of a leg.
    const int action = IsLandProvince(CGameMap::GetId(here)) ? 18 : 17;
    if (action != this->action)
        SetAction(action);
    return CProvinceSprite::Update(event);
}

int CGXMovingMecenat::Draw(CGXDrawType type)
{
    if (!(CGameMapBase::MapMode.flags & 1))
        return 0;
    CPoint here;
    here.x = x;
    here.y = y;
    // Refreshed here and not in Update, so Within and GetScript see the province of the last draw.
    currentProvince = CGameMap::GetId(here);
    province = currentProvince;
    MoveTo(x, y);
    CProvinceSprite::Draw(type);
    return 0;
}

bool CGXMovingMecenat::Within(int px, int py) const
{
    if (!CUnitSprite::Within(px, py))
        return false;
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(currentProvince))
        return false;
    const CProvince& p = *CProvince::GetProvince(currentProvince);
    // A hit on the sprite counts only where the player can see the province, or knows it while the
    // map mode that shows envoys is on.
    return p.viewable || ((CGameMapBase::MapMode.flags & 1) && p.knownToPlayer);
}

CLScript* CGXMovingMecenat::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(country ? country->GetCountryID() : 0))));
    // The current province is written as the source, so a loaded envoy goes on from there and not
    // from its first starting point.
    list->Append(new CLSymbol(TOK_SOURCE, new CLInteger(currentProvince)));
    list->Append(new CLSymbol(TOK_DESTINATION, new CLInteger(destination)));
    list->Append(new CLSymbol(TOK_SUCCESS, new CLBool(success != 0)));
    list->Append(new CLSymbol(TOK_TRADERS, new CLBool(traders != 0)));
    list->Append(new CLSymbol(TOK_DATE, arrival.GetScript()));
    return list;
}

int CGXMovingMecenat::ParseFields(CGXParser& parser)
{
    // A record without a tag belongs to the local player's country.
    CGXCountry* who = LocalPlayer::Country();
    int source = 0, target = 0;
    CDate when;
    auto readProvince = [&](const CToken& v) {
        const int id = ScriptTextToInt(v.text);
        if (v.type != TOK_NUMBER || !CProvince::IsMapProvince(id))
            parser.ParseError("Mecenat : illegal province");
        return id;
    };
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TAG: {
            const int id = CCountryDB::TagToID(value.text);
            who = id > 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
            if (!who)
                parser.ParseError("Mecenat : unknown country");
            break;
        }
        case TOK_SOURCE:
            source = readProvince(value);
            break;
        case TOK_DESTINATION:
            target = readProvince(value);
            break;
        case TOK_SUCCESS:
            success = value.type == TOK_YES ? 1 : 0;
            break;
        case TOK_TRADERS:
            traders = value.type == TOK_YES ? 1 : 0;
            break;
        case TOK_DATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (when.ParseFields(parser) == -1)
                return -1;
            break;
        default:
            parser.ParseError("Mecenat : Unexpected field");
        }
    }
    // The saved date is absolute while Init expects a span, hence the difference from today.
    Init(who, source, target, when - Today());
    // Only the host schedules the outcome, or each machine would add its own global event. This
    // has to follow Init, which sets arrival.
    if (CGXGame::IsHost() && who) {
        uint32_t type;
        if (traders)
            type = success ? _CGXEVT_TRADER_ARRIVED_ : _CGXEVT_ESTABLISH_TRADEPOST_FAILED_;
        else
            type = success ? _CGXEVT_COLONIST_ARRIVED_ : _CGXEVT_COLONISATION_FAILED_;
        auto* e = new CGXColonisationEvent(type, who->GetID());
        e->GetData()->province = target;
        e->GetData()->construction = NOID;
        ScheduleGlobalEvent(e, arrival);
    }
    return r;
}

// ---------------------------------------------------------------- list

CGXMovingMecenatList::~CGXMovingMecenatList() { DestroyAll(); }

void CGXMovingMecenatList::DestroyAll()
{
    // The list holds plain pointers, so the envoys are deleted before it is emptied.
    for (CGXMovingMecenat* m : static_cast<CList<CGXMovingMecenat*>&>(*this))
        delete m;
    RemoveAll();
}

int CGXMovingMecenatList::Update(CGXEvent* event)
{
    for (auto it = Begin(); !it.IsEnd();) {
        // Fetched before the removal below, which takes away the entry that the iterator stands
        // on.
        auto next = it.Next();
        CGXMovingMecenat* m = *it;
        if (m->Update(event) == 1) {
            Remove(it);
            delete m;
        }
        it = next;
    }
    return 0;
}

int CGXMovingMecenatList::Draw(CGXDrawType type)
{
    for (CGXMovingMecenat* m : static_cast<CList<CGXMovingMecenat*>&>(*this))
        m->Draw(type);
    return 0;
}

const char* CGXMovingMecenatList::GetInstantRollover(int px, int py)
{
    // The returned text lives in this one buffer: it is overwritten by the next hit, and the
    // caller must not free it.
    static char rollover[256];
    for (CGXMovingMecenat* m : static_cast<CList<CGXMovingMecenat*>&>(*this)) {
        if (!m->Within(px, py))
            continue;
        const char* countryName = m->country ? m->country->GetName() : "";
        const char* provinceName = "";
        if (CGameMapProvince::Province && CProvince::IsValidSlot(m->destination))
            provinceName = CProvince::GetProvince(m->destination)->GetName();
        return FormatLocalised(rollover, sizeof rollover, "MECENATROLLOVER", {countryName, provinceName});
    }
    return nullptr;
}

void CGXMovingMecenatList::DestroyMecenat(CGXCountry* who, int target)
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next()) {
        CGXMovingMecenat* m = *it;
        if (m->country == who && m->destination == target) {
            Remove(it);
            delete m;
            // The loop must not go on, since its iterator stood on the removed entry.
            return;
        }
    }
}

int ReadMecenatRecord(CGXParser& parser)
{
    // The envoy joins the local player's list in Init; until then this
    // reader owns it, so a fatal error in the record frees it.
    std::unique_ptr<CGXMovingMecenat> envoy(new CGXMovingMecenat);
    const int r = envoy->ParseFields(parser);
    // Membership in the list shows who owns the envoy. If Init was not reached, or there is no
    // list to join, the envoy is deleted on return.
    if (CGXMovingMecenatList* envoys = LocalPlayer::TravellingEnvoys(); envoys && envoys->Contains(envoy.get()))
        envoy.release();
    return r == -1 ? -1 : 0;
}
