// The map modes: each gives every province a colour slot (its texture word)
// and a light, and sets the flag word that tells the rest of the map what to
// draw in the mode (terrain symbols, borders between groups, pictures).
#include <vector>

#include "Elements/Logging.h"
#include "foundation/countrydb.h"
#include "map/GameMap.h"
#include "map/MapCodec.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "session/Timer.h"
#include "world/Cheats.h"
#include "world/COT.h"
#include "world/DipRelation.h"
#include "world/Province.h"

// Turns game state into the light, colour slot and snow line of each province, which the block
// painter reads back when it draws. SetColorCoding is the way in: it checks its arguments, records
// the mode, resets the shared light and snow values, runs one mode's colouring, then sets the
// border entries and the selected province. The helpers mostly write just what differs from that
// reset, so they rely on it having run first. The painter subtracts a light from the shade as it
// does a fade, so a larger light paints darker.
HX_FILE_LOGGER(s_log);

namespace {

constexpr int kModes = 11;
constexpr int kSlotSea = 23;
// Not reserved for "no data": plains in the terrain mode and the middle band of relations use this
// slot too.
constexpr int kSlotNeutral = 2;
constexpr int kSlotHighlight = 1;

bool IsSea(const CProvince& p) { return p.terrain == 5 || p.terrain == 6; }

// -1 stands for no owner; CountryColour's range check turns it into the neutral slot.
CGXCountryID OwnerId(const CProvince& p) { return p.owner ? p.owner->GetCountryID() : -1; }

int CountryColour(CGXCountryID id)
{
    if (id < 0 || id >= CCountryDB::kCountries)
        return kSlotNeutral;
    // The fantasy setting picks which of the two colours in the country table is used; a colour
    // outside 0..31 falls back to neutral.
    const int c = CGXCheats::_isFantasy ? DBCountries[id].fantasyColor : DBCountries[id].color;
    return c >= 0 && c < 32 ? c : kSlotNeutral;
}

// Where winter holds, the snow lies first on the high ground and in the cold
// north: the province keeps its ground's colour slot and gets a snow line, and the
// painter whitens each of its pixels whose latitude and relief lie beyond
// that line. The line is the latitude above which flat open ground is white
// in the month (the heart of winter lowest), less the province's ground: a
// mountain province is white about seven degrees further south, a desert
// five degrees less far. South of the equator the seasons are turned.
int SnowLine(const CProvince& p, int month)
{
    static const int kLatitude[12] = {44, 46, 52, 60, 66, 70, 70, 70, 66, 60, 54, 48};
    static const int kGround[5] = {0, 6, 40, -30, 0};  // plains, forest, mountain, desert, marsh
    // Adding the box's two y values and comparing with twice the equator tests its middle without
    // a division. Climate 8 counts as south wherever the box lies.
    const bool south = p.climate == 8 || p.boundingBox[1] + p.boundingBox[3] > 2 * CGameMapCodec::kEquatorY;
    // The southern shift is half a year: month 0 becomes 6 and reads 70 where the north reads 44.
    // The second remainder brings a negative month back into 0..11.
    const int m = ((south ? month + 6 : month) % 12 + 12) % 12;
    const int ground = p.terrain >= 0 && p.terrain <= 4 ? kGround[p.terrain] : 0;
    // A larger result means more snow, so mountains add and deserts subtract. The painter takes a
    // line of 0 or less as no snow at all, so the bias must outweigh the latitude term.
    return CGameMapCodec::kSnowLineBias - CGameMapCodec::kSnowPerDegree * kLatitude[m] + ground;
}

void Terrain(CProvince& p)
{
    // Indexed by terrain. Both sea terrains, 5 and 6, share slot 23, and the -1 makes terrain 7
    // rejected like an index outside the table; a rejected province keeps the slot it had.
    static const int kSlots[9] = {2, 1, 22, 7, 17, 23, 23, -1, 0};
    if (p.terrain < 0 || p.terrain > 8 || kSlots[p.terrain] < 0) {
        s_log.debug("Invalid terrain type!");
        return;
    }
    p.SetTexture(kSlots[p.terrain]);
}

int RelationSlot(float value)
{
    // The cast drops the fraction toward zero before the bands are tested: 149.9 becomes 149 and
    // gets slot 17, while -74.9 becomes -74 and still counts as neutral.
    const int v = static_cast<int>(value);
    if (v >= 150)
        return 11;
    if (v >= 76)
        return 17;
    if (v >= -74)
        return 2;
    if (v >= -148)
        return 16;
    return 21;
}

void Diplomacy(CProvince& p, CGXCountry* country)
{
    p.SetTexture(kSlotNeutral);
    p.SetLight(0);
    if (!p.owner || !country)
        return;
    // The highlight slot is set ahead of the tests, so the friendly branches below need change
    // only the light. Hostile ones replace it with 16, and the last branch puts neutral back.
    p.SetTexture(kSlotHighlight);
    const CGXCountryID owner = OwnerId(p);
    const CGXCountryID us = country->GetCountryID();
    if (owner == us) {
        p.SetLight(0);
        return;
    }
    // Both directions are fetched because either side's record can decide: r is the viewing
    // country's relation to the owner, q the owner's to the viewing country.
    const CGXDipRelation& r = country->m_pDiplomacy->GetRelation(owner);
    const CGXDipRelation& q = p.owner->m_pDiplomacy->GetRelation(us);
    // The first match wins, so the order is the ranking: war hides any alliance, and a casus belli
    // held by the owner (light 12) outranks a military alliance, which in turn outranks one held
    // by us (light 18).
    if (r.atWar || q.atWar) {
        p.SetTexture(16);
        p.SetLight(0);
    } else if (r.warAllies || q.warAllies) {
        p.SetLight(6);
    } else if (country->IsOurVassal(owner) || p.owner->IsOurVassal(us)) {
        p.SetLight(12);
    } else if (q.permanentCB || q.HasAnyCasusBelli()) {
        p.SetTexture(16);
        p.SetLight(12);
    } else if (r.militaryAlliance || q.militaryAlliance) {
        p.SetLight(18);
    } else if (r.permanentCB || r.HasAnyCasusBelli()) {
        p.SetTexture(16);
        p.SetLight(18);
    } else if (r.dynastic || q.dynastic) {
        p.SetLight(24);
    } else {
        p.SetTexture(kSlotNeutral);
    }
}

void Religion(CProvince& p)
{
    if (IsSea(p)) {
        p.SetTexture(kSlotSea);
        return;
    }
    if (!p.owner) {
        p.SetTexture(kSlotNeutral);
        return;
    }
    const int risk = p.GetRevoltRisk();
    // Revolt risk brightens the province: risk 0 gives 16, risk 3 gives 10, and from risk 8 up the
    // light stays at 0. Sea and unowned provinces returned earlier and keep the reset light.
    p.SetLight(16 - 2 * risk < 0 ? 0 : 16 - 2 * risk);
    static const int kSlots[11] = {3, 12, 14, 8, 19, 1, 17, 2, 16, 7, 22};
    const int r = p.owner->GetReligion();
    p.SetTexture(r >= 0 && r <= 10 ? kSlots[r] : kSlotNeutral);
}

void MarkTarget(CProvince& p)
{
    p.SetTexture(kSlotHighlight);
    // 15 is the light SetColorCoding gives before the mode runs, so a first mark yields 5. Other
    // lights are halved, so a province listed twice goes from 15 to 5 to 2.
    p.SetLight(p.light == 15 ? 5 : p.light / 2);
}

void Missions(CGXCountry* country)
{
    CProvince* all = CGameMapProvince::Province;
    // This base is painted even with no country or no mission callback, so no slots from the
    // previous mode remain on these provinces.
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        all[id].SetTexture(IsSea(all[id]) ? kSlotSea : kSlotNeutral);
    if (!country || !CGameMapView::Questions.mission)
        return;
    const CGXCountryID us = country->GetCountryID();
    std::vector<int> targets;
    const int kind = CGameMapView::Questions.mission(us, targets);
    // The kind decides what the targets mean: province ids for 0, 1, 2 and 8, country ids for 3.
    // The other kinds ignore the list and test the provinces themselves.
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 8:
        for (int t : targets)
            if (CProvince::IsMapProvince(t))
                MarkTarget(all[t]);
        break;
    case 3:
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            for (int t : targets)
                if (all[id].owner && OwnerId(all[id]) == t)
                    all[id].SetTexture(kSlotHighlight);
        break;
    case 4:
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            if (all[id].HasCOT())
                all[id].SetTexture(kSlotHighlight);
        break;
    case 5:
    case 6:
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            auto ask = kind == 5 ? CGameMapView::Questions.colonistDestination
                                 : CGameMapView::Questions.traderDestination;
            // An unset callback highlights nothing.
            if (ask && ask(us, id))
                all[id].SetTexture(kSlotHighlight);
        }
        break;
    case 7: {
        const int own = country->GetReligion();
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            if (!all[id].owner)
                continue;
            const int r = all[id].owner->GetReligion();
            // A country of religion 0 to 4 sees provinces whose owner has religion 0 or 1; one of
            // a higher number sees owners of religion 6.
            if (own <= 4 ? (r == 0 || r == 1) : r == 6)
                all[id].SetTexture(kSlotHighlight);
        }
        break;
    }
    default:
        break;
    }
}

void Colonisation(CProvince& p, CGXCountryID us)
{
    if (IsSea(p)) {
        p.SetTexture(kSlotSea);
        return;
    }
    p.SetTexture(kSlotNeutral);
    const auto& q = CGameMapView::Questions;
    // Either a colonist or a trader destination is enough, and an unset callback counts as no.
    const bool possible = (q.colonistDestination && q.colonistDestination(us, p.id)) ||
                          (q.traderDestination && q.traderDestination(us, p.id));
    if (!possible)
        return;
    p.SetTexture(17);
    // The trading post is tested before the city, so it decides the light when both are set.
    // Cities paint brightest, empty provinces darkest.
    if (p.hasTradingPost)
        p.SetLight(15);
    else if (p.hasCity)
        p.SetLight(0);
    else
        p.SetLight(31);
}

}  // namespace

void CGameMapView::SetColorCoding(CGXCountryID country, int mode)
{
    if (country < 0 || country >= CProvince::kCountries || mode < 0 || mode >= kModes) {
        s_log.warn("colour mode %d for country %d is outside the tables", mode, static_cast<int>(country));
        return;
    }
    // An empty country slot is coloured for the local player.
    if (!CGXCountry::_pCountry[country] && gpPlayer)
        country = gpPlayer->GetCountryID();
    // Cleared on each change because only mode 7 sets it; otherwise it would outlast the religion
    // map.
    CProvince::_isHREMode = 0;
    MapMode.mode = mode;
    MapMode.country = country;
    InvalidateMap();
    CProvince* all = CGameMapProvince::Province;
    if (!all)
        return;
    // The painter reads snow lines whatever the mode, so without this reset the terrain mode's
    // winter would show through on the other maps.
    for (int id = 0; id < kSaved; ++id) {
        all[id].SetLight(15);
        CGameMapCodec::SnowLines[id] = 0;
    }
    // This may be null; modes 5, 6 and 8 each handle that, and mode 10 passes on the id instead.
    CGXCountry* us = CGXCountry::AtSlot(country);

    switch (mode) {
    case 0:
        MapMode.flags = 0x443FC;
        for (int id = 1; id < kSaved; ++id) {
            CProvince& p = all[id];
            p.SetTexture(IsSea(p) ? kSlotSea : p.owner ? CountryColour(OwnerId(p)) : kSlotNeutral);
        }
        break;
    case 1:
        MapMode.flags = 0x243FF;
        for (int id = 0; id < kSaved; ++id) {
            Terrain(all[id]);
            // Without a timer the month is 0, where the northern snow line reaches furthest south.
            if (all[id].IsLand() && all[id].IsWinterConditions())
                CGameMapCodec::SnowLines[id] = SnowLine(all[id], gpTimer ? gpTimer->GetDate().month : 0);
        }
        break;
    case 2: {
        MapMode.flags = 0x0800;
        // With no valid selection, province 0's goods are what the others are compared with.
        const CGoods* goods = all[nSelected > 0 && nSelected < kSaved ? nSelected : 0].goods;
        for (int id = 0; id < kSaved; ++id) {
            CProvince& p = all[id];
            p.SetTexture(IsSea(p) ? kSlotSea : p.goods == goods ? 17 : kSlotNeutral);
        }
        break;
    }
    case 3:
        MapMode.flags = 0x0800;
        for (int id = 0; id < kSaved; ++id) {
            CProvince& p = all[id];
            if (IsSea(p)) {
                p.SetTexture(kSlotSea);
                continue;
            }
            const int income = static_cast<int>(p.GetYearlyIncome());
            // Income is capped at 50 for the scale: 0 gives light 31, 25 gives 25 * 31 / 50 = 15,
            // and 50 or more gives 0, the brightest.
            const int i = income < 51 ? 50 - income : 0;
            p.SetTexture(17);
            p.SetLight(i * 31 / 50);
        }
        break;
    case 4:
        MapMode.flags = 0x2000;
        for (int id = 1; id < kSaved; ++id) {
            CProvince& p = all[id];
            if (IsSea(p)) {
                p.SetTexture(kSlotSea);
            } else if (!p.cot) {
                p.SetTexture(kSlotNeutral);
            } else {
                const int rest = p.cot->index % 22;
                // Slots run from 1 to 22, which stays clear of the sea's 23. Remainder 1 would
                // land on the neutral slot 2 and look like a province without a centre, so it
                // takes 16.
                p.SetTexture(rest == 1 ? 16 : rest + 1);
            }
        }
        break;
    case 5:
        MapMode.flags = 0x5000;
        for (int id = 1; id < kSaved; ++id) {
            CProvince& p = all[id];
            if (IsSea(p))
                p.SetTexture(kSlotSea);
            else
                Diplomacy(p, us);
        }
        break;
    case 6:
        MapMode.flags = 0x5000;
        for (int id = 0; id < kSaved; ++id) {
            CProvince& p = all[id];
            // Unowned land takes slot 0 rather than neutral, as slot 2 here means a relation
            // between -74 and 75.
            if (!p.owner)
                p.SetTexture(IsSea(p) ? kSlotSea : 0);
            else if (us)
                p.SetTexture(RelationSlot(us->m_pDiplomacy->GetRelation(OwnerId(p)).GetValue()));
            else
                p.SetTexture(kSlotNeutral);
        }
        break;
    case 7:
        MapMode.flags = 0x14000;
        CProvince::_isHREMode = 1;
        for (int id = 1; id < kSaved; ++id)
            Religion(all[id]);
        break;
    case 8:
        MapMode.flags = 0x4000;
        Missions(us);
        break;
    case 10:
        MapMode.flags = 0xA0810;
        for (int id = 1; id < kSaved; ++id)
            Colonisation(all[id], country);
        break;
    default:
        // Mode 9 ends up here: it passes the range check but has no case, so the flags and slots
        // of the previous mode stay.
        s_log.debug("Illegal color code!");
        break;
    }

    // The border pseudo-provinces.
    for (int id = 2020; id < CGameMapProvince::kProvinces; ++id) {
        CProvince& p = all[id];
        p.SetViewable(id == 2020 || id == 2021);
        p.SetTexture(id == 2020 || id == 2022 ? 24 : 25);
        p.SetLight(31);
    }
    all[0].SetViewable(false);
    // Done last because it is relative to the light the mode chose, and a mode that sets lights
    // would overwrite it. For example, a dynastic tie's 24 in mode 5 is lowered by 16, so the
    // selection stands out brighter.
    if (nSelected > 0 && nSelected < kSaved && mode != 4)
        all[nSelected].SetLightRelative(-16);
}
