/*
 * Names, looks up and links the map's areas, regions and continents. Each kind of division has two
 * parallel tables, script names and text keys, in which an entry's position is the division's
 * number. The Which lookups turn a script name into that number, and the Get functions turn the
 * number back into a name or display text. The static lists are shared state: Reset empties them,
 * CalculateNeighbors fills the neighbour areas from the loaded provinces, and ContainProvinceFor
 * searches the provinces of one area.
 */
#include "world/Divisions.h"

#include "foundation/NewText.h"
#include "world/NameIndex.h"
#include "world/Province.h"
#include "nations/Country.h"

// The order is fixed, since the position is the number a province holds as its area, and kAreaSea
// (148) and kAreaLake (149) name the last two entries. The omitted bound is taken from the class
// declaration: one entry too many fails to compile, while one too few leaves a null pointer at the
// end.
const char* const CGXAreaDB::szArea[] = {
    "-", "Alaska", "Oregon", "California", "Sonora", "Nevada", "Azteca", "Costa Rica", "Panama", "Texas",
    "Louisiane", "Georgia", "Florida", "Kansas", "Illinois", "America", "Ohio", "Grand Lacs", "Plaines",
    "Maine", "Quebec", "Acadie", "Newfoundland", "Labrador", "Hudson Bay", "Cuba", "Haiti", "Antilles",
    "Orenoque", "Ecuador", "Inca", "Chili", "Guiana", "Amazonia", "Belem", "Recife", "Bahia", "Rio",
    "La Plata", "Paraguay", "Patagonia", "Falklands", "Ireland", "Scotland", "England", "Sweden", "Norway",
    "Finland", "Russia", "Baltic", "Poland", "Germany", "Ukraine", "Denmark", "Danube", "Balkans",
    "Low Countries", "Italy", "France", "Iberia", "Caucasus", "Anatolia", "Mediterranean", "Levant", "Nefud",
    "Aden", "Oman", "Sibir", "Kazakhstan", "Persia", "Bahk", "Lahore", "Punjab", "Delhi", "Gujarat",
    "Malabar", "Hyderabad", "Mahratti", "Oudh", "Bengal", "Orissa", "Carnatic", "Mysore", "Ceylon", "Omsk",
    "Jenisej", "Lena", "Baikal", "Amur", "Kamchatka", "Manchuria", "Korea", "Peking", "Shanghai", "Canton",
    "Annam", "Siam", "Malaya", "Ajeh", "Sumatra", "Nippon", "Formosa", "Lucon", "Borneo", "Java", "Surabaya",
    "Celebes", "Amboina", "Ternate", "Papua", "Kanguru", "Botany", "Maori", "Tasmania", "Maghreb", "Egypt",
    "Sudan", "Ethiopia", "Sofala", "Tanganyika", "Mozambicque", "The Cape", "Namibia", "Angola", "Congo",
    "Gabon", "Cameroon", "Ivory", "Gold", "Senegal", "Mauritania", "Madagascar", "The Mascarenes",
    "Seychelles", "Hawaii", "Polynesia", "Fiji", "Cape Verde", "St Helena", "Ob", "Afghanistan", "Bermuda",
    "Greenland", "Himalaya", "Chengdu", "Yunnan", "Sha Anxi", "Timbuktu", "Sea", "Lake",
};

// Must keep the order of szArea. The keys follow no strict rule that would derive them from the
// names ("Sha Anxi" has AREA_SHA_ANXHI), so a new area needs an entry in both tables.
const char* const CGXAreaDB::szTransArea[] = {
    "AREA_-", "AREA_Alaska", "AREA_Oregon", "AREA_California", "AREA_Sonora", "AREA_Nevada", "AREA_Azteca",
    "AREA_Costa_rica", "AREA_Panama", "AREA_Texas", "AREA_Louisiane", "AREA_Georgia", "AREA_Florida",
    "AREA_Kansas", "AREA_Illinois", "AREA_America", "AREA_Ohio", "AREA_Grand_Lacs", "AREA_Plaines",
    "AREA_Maine", "AREA_Quebec", "AREA_Acadie", "AREA_Newfoundland", "AREA_Labrador", "AREA_Hudson_Bay",
    "AREA_Cuba", "AREA_Haiti", "AREA_Antilles", "AREA_Orenoque", "AREA_Ecuador", "AREA_Inca", "AREA_Chili",
    "AREA_Guiana", "AREA_Amazonia", "AREA_Belem", "AREA_Recife", "AREA_Bahia", "AREA_Rio", "AREA_La_Plata",
    "AREA_Paraguay", "AREA_Patagonia", "AREA_Falklands", "AREA_Ireland", "AREA_Scotland", "AREA_England",
    "AREA_Sweden", "AREA_Norway", "AREA_Finland", "AREA_Russia", "AREA_Baltic", "AREA_Poland", "AREA_Germany",
    "AREA_Ukraine", "AREA_Denmark", "AREA_Danube", "AREA_Balkans", "AREA_Low_Countries", "AREA_Italy",
    "AREA_France", "AREA_Iberia", "AREA_Caucasus", "AREA_Anatolia", "AREA_Mediterranean", "AREA_Levant",
    "AREA_Nefud", "AREA_Aden", "AREA_Oman", "AREA_Sibir", "AREA_Kazakhstan", "AREA_Persia", "AREA_Bahk",
    "AREA_Lahore", "AREA_Punjab", "AREA_Delhi", "AREA_Gujarat", "AREA_Malabar", "AREA_Hyderabad",
    "AREA_Mahratti", "AREA_Oudh", "AREA_Bengal", "AREA_Orissa", "AREA_Carnatic", "AREA_Mysore", "AREA_Ceylon",
    "AREA_Omsk", "AREA_Jenisej", "AREA_Lena", "AREA_Baikal", "AREA_Amur", "AREA_Kamchatka", "AREA_Manchuria",
    "AREA_Korea", "AREA_Peking", "AREA_Shanghai", "AREA_Canton", "AREA_Annam", "AREA_Siam", "AREA_Malaya",
    "AREA_Ajeh", "AREA_Sumatra", "AREA_Nippon", "AREA_Formosa", "AREA_Lucon", "AREA_Borneo", "AREA_Java",
    "AREA_Surabaya", "AREA_Celebes", "AREA_Amboina", "AREA_Ternate", "AREA_Papua", "AREA_Kanguru",
    "AREA_Botany", "AREA_Maori", "AREA_Tasmania", "AREA_Maghreb", "AREA_Egypt", "AREA_Sudan", "AREA_Ethiopia",
    "AREA_Sofala", "AREA_Tanganyika", "AREA_Mozambicque", "AREA_The_Cape", "AREA_Namibia", "AREA_Angola",
    "AREA_Congo", "AREA_Gabon", "AREA_Cameroon", "AREA_Ivory", "AREA_Gold", "AREA_Senegal", "AREA_Mauritania",
    "AREA_Madagascar", "AREA_The_Mascarenes", "AREA_Seychelles", "AREA_Hawaii", "AREA_Polynesia", "AREA_Fiji",
    "AREA_Cape_Verde", "AREA_St_Helena", "AREA_OB", "AREA_AFGHANISTAN", "AREA_BERMUDA", "AREA_GREENLAND",
    "AREA_HIMALAYA", "AREA_CHENGDU", "AREA_YUNNAN", "AREA_SHA_ANXHI", "AREA_TIMBUKTU", "AREA_Sea",
    "AREA_Lake",
};

// The sea regions must stay together from 26 (AlaskaSea) to 59 (NWPacificSea), with Lake at 60, to
// agree with kFirstSeaRegion, kLastSeaRegion and kRegionLake.
const char* const CGXAreaDB::szRegion[] = {
    "-", "North America", "Central America", "Carribean", "South America", "British Isles", "Scandinavia",
    "Eastern Europe", "HRE", "Central Europe", "Western Europe", "Southern Europe", "Middle East", "Siberia",
    "India", "China", "Indochina", "Indonesia", "Japan", "Australia", "North Africa", "East Africa",
    "West Africa", "Central Asia", "Pacific", "Caucasus", "AlaskaSea", "EPacificSea", "SWPacificSea",
    "SEPacificSea", "HudsonBaySea", "ENACoastSea", "CarribeanSea", "WCAtlanticSea", "SWAtlanticSea",
    "NCAtlanticSea", "SEAtlanticSea", "ECAtlanticSea", "TagoSea", "NAtlanticSea", "ArcticSeaSea",
    "ScandinaviaSea", "BiscaySea", "NorthSeaSea", "WMedSea", "EMedSea", "RedSeaSea", "GulfSea", "SWIndianSea",
    "NWIndianSea", "SEIndianSea", "NEIndianSea", "ThaiSea", "OceaniaSea", "BarrierReefSea", "WPacificSea",
    "ChinaSea", "JapanSea", "KamtchatkaSea", "NWPacificSea", "Lake",
};

const char* const CGXAreaDB::szTransRegion[] = {
    "REG", "REG_North_America", "REG_Central_America", "REG_Carribean", "REG_South_America",
    "REG_British_Isles", "REG_Scandinavia", "REG_Eastern_Europe", "REG_HRE", "REG_Central_Europe",
    "REG_Western_Europe", "REG_Southern_Europe", "REG_Middle_East", "REG_Siberia", "REG_India", "REG_China",
    "REG_Indochina", "REG_Indonesia", "REG_Japan", "REG_Australia", "REG_North_Africa", "REG_East_Africa",
    "REG_West_Africa", "REG_Central_Asia", "REG_Pacific", "REG_Caucasus", "REG_AlaskaSea", "REG_EPacificSea",
    "REG_SWPacificSea", "REG_SEPacificSea", "REG_HudsonBaySea", "REG_ENACoastSea", "REG_CarribeanSea",
    "REG_WCAtlanticSea", "REG_SWAtlanticSea", "REG_NCAtlanticSea", "REG_SEAtlanticSea", "REG_ECAtlanticSea",
    "REG_TagoSea", "REG_NAtlanticSea", "REG_ArcticSeaSea", "REG_ScandinaviaSea", "REG_BiscaySea",
    "REG_NorthSeaSea", "REG_WMedSea", "REG_EMedSea", "REG_RedSeaSea", "REG_GulfSea", "REG_SWIndianSea",
    "REG_NWIndianSea", "REG_SEIndianSea", "REG_NEIndianSea", "REG_ThaiSea", "REG_OceaniaSea",
    "REG_BarrierReefSea", "REG_WPacificSea", "REG_ChinaSea", "REG_JapanSea", "REG_KamtchatkaSea",
    "REG_NWPacificSea", "REG_Lake",
};

const char* const CGXAreaDB::szContinent[] = {
    "-", "America", "Europe", "Asia", "Oceania", "Africa",
};

const char* const CGXAreaDB::szTransContinent[] = {
    "CON_-", "CON_America", "CON_Europe", "CON_Asia", "CON_Oceania", "CON_Africa",
};

CList<CProvince*> CGXAreaDB::_Areas[CGXAreaDB::kAreas];
CList<CProvince*> CGXAreaDB::_Region[CGXAreaDB::kRegions];
CList<CProvince*> CGXAreaDB::_Continent[CGXAreaDB::kContinents];
// Indexed by an area's number; CalculateNeighbors enters each bordering area once and never the
// area itself.
CList<GXArea> CGXAreaDB::_NeighborAreas[CGXAreaDB::kAreas];

namespace {

// Numbers outside the table, negative ones included, fall back to entry 0: area 150 or -1 gives
// "-".
const char* Entry(const char* const* table, int count, int index) { return table[(index >= 0 && index < count) ? index : 0]; }

}  // namespace

// Each table's index is made on first use.
GXArea CGXAreaDB::WhichArea(const char* name)
{
    // Built once from a constant table, so it can't go stale. The divisions need separate indexes
    // because they share names: "Caucasus" is area 60 but region 25, and "America" is area 15 but
    // continent 1.
    static const CNameIndex index(szArea, kAreas);
    return index.Find(name);
}

GXRegion CGXAreaDB::WhichRegion(const char* name)
{
    static const CNameIndex index(szRegion, kRegions);
    return index.Find(name);
}

GXContinent CGXAreaDB::WhichContinent(const char* name)
{
    static const CNameIndex index(szContinent, kContinents);
    return index.Find(name);
}

const char* CGXAreaDB::GetAreaTag(GXArea a) { return Entry(szArea, kAreas, a); }
const char* CGXAreaDB::GetRegionTag(GXRegion r) { return Entry(szRegion, kRegions, r); }
const char* CGXAreaDB::GetContinentTag(GXContinent c) { return Entry(szContinent, kContinents, c); }

// The text key, not the script name, goes to the text lookup; area 150 asks for the text of
// AREA_-.
const char* CGXAreaDB::GetAreaName(GXArea a) { return TextStrings.GetString(Entry(szTransArea, kAreas, a)); }
const char* CGXAreaDB::GetRegionName(GXRegion r) { return TextStrings.GetString(Entry(szTransRegion, kRegions, r)); }
const char* CGXAreaDB::GetContinentName(GXContinent c)
{
    return TextStrings.GetString(Entry(szTransContinent, kContinents, c));
}

void CGXAreaDB::Reset()
{
    for (auto& l : _Areas)
        l.RemoveAll();
    // The borders must go too, because CalculateNeighbors only adds and would keep those found for
    // earlier province data.
    for (auto& l : _NeighborAreas)
        l.RemoveAll();
    for (auto& l : _Region)
        l.RemoveAll();
    for (auto& l : _Continent)
        l.RemoveAll();
}

// Needs the province table loaded, since each province is dereferenced at once. It walks provinces
// rather than areas, so an area's list grows in the order its borders are met. Running it again
// without Reset adds no duplicates but keeps old entries.
void CGXAreaDB::CalculateNeighbors()
{
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        if (p.terrain >= 5 || p.area == 0 || p.area == kAreaSea || p.neighborCount <= 0)
            continue;
        // The area becomes an array index below, so it must lie within 0..149; the test above has
        // already dropped 0 and 148.
        if (p.area < 0 || p.area >= kAreas)
            continue;
        for (int k = 0; k < p.neighborCount; ++k) {
            const int n = p.neighbors[k].id;
            // This limit differs from the outer loop's: province 0, which that loop skips, is
            // accepted here as a neighbour.
            if (n < 0 || n >= CGameMapProvince::kProvinces)
                continue;
            const CProvince& q = *CProvince::GetProvince(n);
            // Only the list of p's area grows; the reverse entry comes when the loop reaches a
            // province that lists the border from the other side. If a province of Iberia (59)
            // touches one of France (58), list 59 gains 58, and a second Iberian province on that
            // border finds 58 present and adds nothing.
            if (q.terrain < 5 && q.area != p.area && !_NeighborAreas[p.area].Contains(q.area))
                _NeighborAreas[p.area].Append(q.area);
        }
    }
}

// Compares addresses, so the country must be the very object the provinces point to. A province
// owned by one country and controlled by another makes the answer true for both. An area with an
// empty list gives false, as does a number outside the table.
bool CGXAreaDB::ContainProvinceFor(GXArea area, CGXCountry& country)
{
    if (area < 0 || area >= kAreas)
        return false;
    for (auto it = _Areas[area].Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->owner == &country || (*it)->controller == &country)
            return true;
    return false;
}
