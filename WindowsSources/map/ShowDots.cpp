/*
 * Keeps a list of provinces packed together with a colour and paints one small sprite on the
 * minimap for each. SetMode throws the old list away and, for modes 1 to 8, refills it from the
 * player's country; the other modes start empty and are filled through AddProvinceID or the Show
 * methods. Draw walks that list, except in mode 0, where it ignores the list and examines the
 * province table afresh on each call. The list is a snapshot: a unit that moves later keeps its
 * old dot until SetMode runs again.
 */
#include "map/ShowDots.h"

#include "military/NavalUnit.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/TradingPost.h"
#include "world/ProvinceHoldings.h"

namespace {

// Puts the colour above the province number in one int: pink (1) on province 300 is stored as 300
// + 65536 = 65836, and Draw gets back 65836 % 65536 = 300 and 65836 / 65536 = 1. This needs
// province ids below 65536.
constexpr int kColourShift = 65536;
constexpr int kLeaderConquistador = 2;
constexpr int kLeaderExplorer = 3;
constexpr int kDaysShown = 10;

// Also false while there is no province table, so a caller that passes this test may index it.
bool InWorld(int province) { return CGameMapProvince::Province && province >= 0 && province < CGameMapProvince::kSaved; }

}  // namespace

CShowDots::CShowDots(CGXPlayer* p)
    : player(p),
      redDot(new CSprite("GFX/Interface/dot_red.bmp")),
      pinkDot(new CSprite("GFX/Interface/dot_pink.bmp"))
{
    // dots is null until here; this call gives it the list that Draw, AddProvinceID and GetDots
    // dereference.
    SetMode(kModeWar);
}

CShowDots::~CShowDots()
{
    delete redDot;
    delete pinkDot;
    delete dots;
}

bool CShowDots::Discovered(int province) const
{
    if (!player || !InWorld(province))
        return false;
    // The country id is checked as well, because it indexes discoveredBy.
    const CGXCountryID id = player->GetCountryID();
    return id >= 0 && id < CProvince::kCountries && CGameMapProvince::Province[province].discoveredBy[id] != 0;
}

// Does no discovery check of its own: the Show methods make it before they call, while SetMode
// passes only the player's own units.
void CShowDots::AddUnit(const CGXUnit* unit, ShowDotsColor colour)
{
    if (unit)
        AddProvinceID(unit->GetLocation(), colour);
}

void CShowDots::SetMode(CGXShowDotsMode m)
{
    mode = m;
    // The new list is made before the early return below, so dots is valid even without a player.
    // A reference taken from GetDots earlier is dead after this.
    delete dots;
    dots = new CList<int>;
    if (!player)
        return;
    CGXCountry& country = *player;
    switch (mode) {
        // The country's unit list holds its armies and its fleets alike.
        case 1:
            // One entry is added per unit, so two armies in a province give two entries at the
            // same spot.
            for (CGXUnit* u : country.m_units)
                if (u && (u->GetArmy() || (u->GetFleet() && u->GetFleet()->HasTroopsOn())))
                    AddUnit(u, kDotRed);
            break;
        case 2:
            for (CGXUnit* u : country.m_units)
                if (u && u->GetFleet())
                    AddUnit(u, kDotRed);
            break;
        case 3:
        case 4: {
            const int wanted = mode == 3 ? kLeaderConquistador : kLeaderExplorer;
            for (CGXUnit* u : country.m_units)
                if (u && static_cast<int>(u->GetHighestRanking()->leaderType) == wanted)
                    AddUnit(u, kDotRed);
            break;
        }
        case 5:
            // Only the entries of m_cities that are not yet cities get a dot.
            for (CGXCity* c : country.m_cities)
                if (c && !c->isCity())
                    AddProvinceID(c->GetLocation(), kDotRed);
            break;
        case 6:
            for (CGXTradingPost* t : country.m_tradingPosts)
                if (t)
                    AddProvinceID(t->GetLocation(), kDotRed);
            break;
        case 7:
        case 8: {
            // The query is a hook that may be unset; the mode then shows no dots.
            auto query = mode == 7 ? ShowDotsQueries::CanWeSendColonists : ShowDotsQueries::CanWeSendTraders;
            if (!query)
                break;
            // Discovery is tested first, so the query is put only for provinces the player knows.
            for (int id = 0; id < CGameMapProvince::kSaved; ++id)
                if (Discovered(id) && query(country, id))
                    AddProvinceID(id, kDotRed);
            break;
        }
        default:
            break;
    }
}

void CShowDots::AddProvinceID(int province, ShowDotsColor colour)
{
    // Only what Draw can take apart again: a map province and one of the
    // two dot colours.
    if (province < 0 || province >= CGameMapProvince::kSaved || (colour != kDotRed && colour != kDotPink))
        return;
    dots->Append(province + kColourShift * colour);
}

// Leaves the mode and the dots as they are; they change only when the player handles the event.
void CShowDots::ShowNothingSoon()
{
    if (!player)
        return;
    CDate date = CGXGame::GetCurrentDate();
    date.AddDays(kDaysShown);
    ScheduleLocalEvent(new CGXGenericEvent(kEventShowNothing, player->GetID()), date);
}

// Adds to the current list without clearing it or changing the mode. Units in provinces the player
// has not discovered are left out. In mode 0 the added entries are not drawn.
void CShowDots::ShowArmies(CGXUnitList* list, ShowDotsColor colour)
{
    if (!list)
        return;
    for (CGXUnit* u : *list)
        if (u && u->isLand() && Discovered(u->GetLocation()))
            AddUnit(u, colour);
}

void CShowDots::ShowNavies(CGXUnitList* list, ShowDotsColor colour)
{
    if (!list)
        return;
    for (CGXUnit* u : *list)
        if (u && u->isNaval() && Discovered(u->GetLocation()))
            AddUnit(u, colour);
}

void CShowDots::ShowTransports(CGXUnitList* list, ShowDotsColor colour)
{
    if (!list)
        return;
    for (CGXUnit* u : *list)
        if (u && u->isNaval() && u->GetFleet() && u->GetFleet()->HasTroopsOn() && Discovered(u->GetLocation()))
            AddUnit(u, colour);
}

// Works only after SetMode(kModeNeighbours), which also clears the neighbours shown before.
void CShowDots::ShowNeighbors(int province)
{
    if (mode != kModeNeighbours || !InWorld(province))
        return;
    const CProvince& p = CGameMapProvince::Province[province];
    // Testing the array in the loop condition makes a province without one yield no dots, whatever
    // its count says.
    for (int i = 0; i < p.neighborCount && p.neighbors; ++i)
        AddProvinceID(p.neighbors[i].id, kDotRed);
}

// Takes world coordinates and converts them itself. A colour other than the two known ones draws
// nothing.
void CShowDots::DrawDot(int x, int y, ShowDotsColor colour)
{
    CSprite* dot = colour == kDotPink ? pinkDot : (colour == kDotRed ? redDot : nullptr);
    if (!dot)
        return;
    const CPoint at = CGameMap::WorldToMinimap(x, y);
    // Into the back buffer of this frame: a new display mode replaces it.
    dot->SetDestinationImage(pBackBuffer);
    dot->SetClippingArea(0, 0, GetBackBufferWidth(), GetBackBufferHeight());
    dot->MoveTo(at.x, at.y);
    dot->Draw(kDrawPassMap);
}

int CShowDots::Draw(CGXDrawType)
{
    if (mode != kModeWar) {
        for (int entry : *dots) {
            // Entry 0 is province 0 in red, and it gets no dot.
            if (entry == 0)
                continue;
            const CPoint centre = CGameMap::GetCenterPoint(entry % kColourShift);
            DrawDot(centre.x, centre.y, static_cast<ShowDotsColor>(entry / kColourShift));
        }
        return 0;
    }
    if (!player || !player->AmIAtWar() || !CGameMapProvince::Province)
        return 0;
    const CGXCountry* us = player;
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        const CProvince& p = CGameMapProvince::Province[id];
        // Either role is enough: our province held by another country counts, and so does a
        // foreign one that we hold.
        if (p.owner != us && p.controller != us)
            continue;
        // Differing owner and controller mean occupation and earn a dot at once; a province with
        // one and the same holder needs a combat or a siege.
        if (p.owner == p.controller && !p.HasCombat() && !p.UnderSiege())
            continue;
        if (!Discovered(id))
            continue;
        const CPoint centre = CGameMap::GetCenterPoint(id);
        DrawDot(centre.x, centre.y, kDotRed);
    }
    return 0;
}
