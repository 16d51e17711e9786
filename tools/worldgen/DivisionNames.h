// The division names as the province table writes them.
#pragma once

namespace worldgen {

// Fixed tables that turn a division's number into its name, for areas, regions, open seas and
// continents. The position in a table is the number, so inserting, removing or reordering an entry
// shifts the meaning of those after it. The first three of these kinds differ in use: area and
// region names keep the province table's spelling, while open sea names are meant for players. No
// table has an end marker, so a loop has to take its length from the array.
const char* const kAreaNames[] = {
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

// Entry 0 is "-", so the first named region, "North America", is 1. Land regions run up to
// "Caucasus" at 25, the seas from "AlaskaSea" at 26 to "NWPacificSea" at 59, and "Lake" closes the
// table at 60. "Caucasus" and "Lake" are area names as well, so a name alone does not tell which
// table it came from.
const char* const kRegionNames[] = {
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

// What an open sea zone (one with no land beside it) is named after, by
// region: the region's name is an identifier ("NCAtlanticSea"), not a name
// a player reads. Land regions and the lakes keep their own names.
const char* const kOpenSeaNames[] = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "Alaskan", "East Pacific", "Southwest Pacific", "Southeast Pacific", "Hudson Bay", "Northwest Atlantic",
    "Caribbean", "Sargasso", "Southwest Atlantic", "Mid-Atlantic", "Southeast Atlantic",
    "East Atlantic", "Tagus", "North Atlantic", "Arctic", "Baltic", "Biscay", "North Sea",
    "West Mediterranean", "East Mediterranean", "Red Sea", "Persian Gulf", "Southwest Indian",
    "Northwest Indian", "Southeast Indian", "Northeast Indian", "Siam", "Banda", "Coral Sea",
    "West Pacific", "China Sea", "Japan Sea", "Kamchatka", "Northwest Pacific", "",
};
// Both arrays hold pointers of one type, so equal sizes mean equal counts, and a region added to
// one table alone stops the build. The order is not checked: entry 35 must be "NCAtlanticSea" in
// one and "Mid-Atlantic" in the other, and a swap in either would still compile.
static_assert(sizeof kOpenSeaNames == sizeof kRegionNames);

// Numbered like the others, with "-" at 0 and "America" at 1 up to "Africa" at 5. America is a
// single entry here, and there is none for seas or lakes.
const char* const kContinentNames[] = {
    "-", "America", "Europe", "Asia", "Oceania", "Africa",
};

}  // namespace worldgen
