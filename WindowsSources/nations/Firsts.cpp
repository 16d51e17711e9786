/*
 * Decides which geographic discovery or first settlement a province earns a country, marks it as
 * taken and books the points. The claim methods call a check method, which walks the numbers
 * upward past the flags already set and asks a predicate about the province; the first match is
 * flagged and its number goes back to choose the reward. The same flags are read from and written
 * to the save as yes/no fields, one keyword per number. Number, keyword, predicate case and
 * discovery table row all share one order, so a change to one must be made in all of them.
 */
#include "nations/Firsts.h"

#include <cstdio>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Parser.h"
#include "foundation/TextFormat.h"
#include "nations/Country.h"
#include "session/MessageHandler.h"
#include "world/Divisions.h"
#include "world/Province.h"

namespace {

// "america" .. "australia" and "colonyamerica" .. "tpjapan" are consecutive
// keywords, in number order.
constexpr int kFirstDiscoveryKey = TOK_AMERICA;
constexpr int kFirstEstablishmentKey = TOK_COLONYAMERICA;
// Seventeen discoveries span sixteen steps from first keyword to last, hence kCount - 2 with slot
// 0 left out. A keyword inserted in or dropped from either run stops the build here instead of
// shifting the meaning of saved flags.
static_assert(TOK_AUSTRALIA - TOK_AMERICA == CGXDiscoveries::kCount - 2);
static_assert(TOK_TPJAPAN - TOK_COLONYAMERICA == CGXEstablishments::kCount - 2);

constexpr int kExploreSpecialMessage = 176;

constexpr GXContinent kAmerica = 1, kAsia = 3, kOceania = 4, kAfrica = 5;
constexpr GXArea kAlaska = 1, kCalifornia = 3, kGrandLacs = 17, kQuebec = 20, kAmazonia = 33, kKamchatka = 89,
                 kManchuria = 90;
constexpr GXRegion kSiberia = 13, kIndia = 14, kChina = 15, kJapan = 18, kPacific = 24;

struct Discovery {
    const char* textKey;
    int points;
};
// Indexed by discovery number. The blank row 0 keeps number and index equal, and the getters
// refuse 0 before they look here.
const Discovery kDiscoveries[CGXDiscoveries::kCount] = {
    {"", 0},
    {"SPEC_AMERICA", 50},   {"SPEC_ASIA", 25},        {"SPEC_QUEBEC", 5},      {"SPEC_GREATLAKE", 10},
    {"SPEC_CAPEHORN", 10},  {"SPEC_GOODHOPE", 10},    {"SPEC_HUDSONBAY", 10},  {"SPEC_ALASKA", 5},
    {"SPEC_PANAMA", 5},     {"SPEC_INLANDCHINA", 20}, {"SPEC_AMAZONEZ", 10},   {"SPEC_NORTHAM", 20},
    {"SPEC_INDIA", 25},     {"SPEC_KAMTCHATSKA", 10}, {"SPEC_CALIFORNIA", 10}, {"SPEC_PACIFIC", 10},
    {"SPEC_AUSTRALIA", 5},
};

// Whether the province makes discovery n for the country.
bool MakesDiscovery(int n, CGXCountryID country, const CProvince& p)
{
    const bool land = p.IsLand();
    switch (n) {
    case 1: return land && p.continent == kAmerica;
    case 2: return land && p.continent == kAsia;
    case 3: return land && p.area == kQuebec;
    // No land test here, so a water province of the area counts as well; the same holds for the
    // cases that go by province id.
    case 4: return p.area == kGrandLacs;
    case 5: return p.id == 1240;
    case 6: return p.id == 1252;
    case 7: return p.id == 829;
    case 8: return p.area == kAlaska;
    case 9: return p.id == 39;
    // The area is compared first, so the walk over the whole Siberian region runs only for a
    // province in area 90.
    case 10: return p.area == kManchuria && CGXDiscoveries::HaveDiscoveredEntireRegion(country, kSiberia);
    case 11: return land && p.area == kAmazonia;
    case 12: return false;  // set only by a record
    case 13: return land && p.region == kIndia;
    case 14: return land && p.area == kKamchatka;
    case 15: return land && p.area == kCalifornia;
    // The one case that demands a sea province: land in the Pacific region does not make it.
    case 16: return !land && p.region == kPacific;
    case 17: return p.id >= 720 && p.id <= 726;
    default: return false;
    }
}

// Reads the province's city and trading post marks, so they must be set before a settlement is
// claimed. A province holding both can match cases of either kind.
bool MakesEstablishment(int n, const CProvince& p)
{
    const bool city = p.hasCity != 0, post = p.hasTradingPost != 0;
    switch (n) {
    case 1: return city && p.continent == kAmerica;
    case 2: return city && p.continent == kAfrica;
    case 3: return city && p.region == kSiberia;
    case 4: return city && p.continent == kOceania;
    case 5: return post && p.region == kIndia;
    case 6: return post && p.region == kChina;
    case 7: return post && p.region == kJapan;
    default: return false;
    }
}

// Fills flags from one block and returns the parser's last result, the first that is not 1. The
// keyword's distance from firstKey gives the slot: the first keyword lands in slot 1,
// TOK_AUSTRALIA in slot 17. A key given twice keeps its last value, and one left out keeps what
// the slot held.
int ParseFlagRecord(CGXParser& parser, int32_t* flags, int count, int firstKey, const char* message)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int index = parser.GetLhs().type - firstKey + 1;
        if (index < 1 || index >= count)
            parser.ParseError(message);
        flags[index] = parser.GetRhs().type == TOK_YES ? 1 : 0;
    }
    return r;
}

// Writes each slot from 1 up, unclaimed ones as a false value too, under the keyword
// ParseFlagRecord maps back to the same slot. The list is newly allocated and passes to the
// caller.
CLScript* FlagRecordScript(const int32_t* flags, int count, int firstKey)
{
    auto* list = new CLSList;
    for (int i = 1; i < count; ++i)
        list->Append(new CLSymbol(static_cast<CGXTokenType>(firstKey + i - 1), new CLBool(flags[i] != 0)));
    return list;
}

// Stops at the first province the country has not discovered. An empty list counts as covered; a
// country number outside the discoveredBy table covers nothing.
bool CoversAll(const CList<CProvince*>& provinces, CGXCountryID country)
{
    if (country < 0 || country >= CProvince::kCountries)
        return false;
    for (auto it = provinces.Begin(); !it.IsEnd(); it = it.Next())
        if (!(*it)->discoveredBy[country])
            return false;
    return true;
}

}  // namespace

// ------------------------------------------------------------ discoveries

int CGXDiscoveries::ParseFields(CGXParser& parser)
{
    return ParseFlagRecord(parser, flag, kCount, kFirstDiscoveryKey, "Discoveries : Unexpected field");
}

CLScript* CGXDiscoveries::GetScript() const { return FlagRecordScript(flag, kCount, kFirstDiscoveryKey); }

int CGXDiscoveries::CheckForDiscoveries(CGXCountryID country, CProvince& province)
{
    int found = 0;
    // One call claims one discovery at most. A land province with continent 1 and area 20 fits
    // both 1 and 3: the first call takes 1, and 3 waits for a later call.
    for (int n = 1; n < kCount && !found; ++n)
        if (!flag[n] && MakesDiscovery(n, country, province))
            found = n;
    // With nothing found this writes slot 0, which the search and the script writer both skip.
    flag[found] = 1;
    return found;
}

bool CGXDiscoveries::HaveDiscoveredEntireRegion(CGXCountryID country, GXRegion region)
{
    return region >= 0 && region < CGXAreaDB::kRegions && CoversAll(CGXAreaDB::_Region[region], country);
}

bool CGXDiscoveries::HaveDiscoveredEntireArea(CGXCountryID country, GXArea area)
{
    return area >= 0 && area < CGXAreaDB::kAreas && CoversAll(CGXAreaDB::_Areas[area], country);
}

const char* CGXDiscoveries::GetKey(int number)
{
    return number >= 1 && number < kCount ? KeywordText(static_cast<CGXTokenType>(kFirstDiscoveryKey + number - 1))
                                          : "";
}

const char* CGXDiscoveries::GetTextKey(int number) { return number >= 1 && number < kCount ? kDiscoveries[number].textKey : ""; }

int CGXDiscoveries::GetPoints(int number) { return number >= 1 && number < kCount ? kDiscoveries[number].points : 0; }

int CGXDiscoveries::Claim(CGXCountry& country, CProvince& province)
{
    // The claim is made before the victory point setting is looked at, so a discovery is used up
    // even in a game that gives no points for it.
    const int n = CheckForDiscoveries(country.GetCountryID(), province);
    if (n == 0 || !CGXBaseVP::IsOn())
        return n;
    country.m_baseVP.Add(BVP_DISC, static_cast<float>(GetPoints(n)));
    if (country.IsLocal()) {
        char text[256];
        char points[16];
        FormatLocalised(text, sizeof text, GetTextKey(n), {GetPoints(n)});
        std::snprintf(points, sizeof points, "%d", GetPoints(n));
        gMessageHandler.ShowMessage(kExploreSpecialMessage, country.GetCountryID(), "", text, points, province.id);
    }
    return n;
}

// ------------------------------------------------------- first settlements

int CGXEstablishments::ParseFields(CGXParser& parser)
{
    return ParseFlagRecord(parser, flag, kCount, kFirstEstablishmentKey, "Establishments : Unexpected field");
}

CLScript* CGXEstablishments::GetScript() const { return FlagRecordScript(flag, kCount, kFirstEstablishmentKey); }

// The country plays no part in the match; only the province and the flags decide.
int CGXEstablishments::CheckForEstablishments(CGXCountryID, CProvince& province)
{
    int found = 0;
    for (int n = 1; n < kCount && !found; ++n)
        if (!flag[n] && MakesEstablishment(n, province))
            found = n;
    flag[found] = 1;
    return found;
}

const char* CGXEstablishments::GetKey(int number)
{
    return number >= 1 && number < kCount
               ? KeywordText(static_cast<CGXTokenType>(kFirstEstablishmentKey + number - 1))
               : "";
}

int CGXEstablishments::ClaimColony(CGXCountry& country, CProvince& province)
{
    // The colony's own 0.8 is booked whatever the check finds. A first among 1..4 adds 5, making
    // 5.8; a number above 4, possible where the province also has a trading post, is marked
    // claimed but adds nothing.
    country.m_baseVP.Add(BVP_EST, kColonyPoints);
    const int n = CheckForEstablishments(country.GetCountryID(), province);
    if (n >= 1 && n <= kLastColony)
        country.m_baseVP.Add(BVP_EST, kFirstPoints);
    return n;
}

int CGXEstablishments::ClaimTradingPost(CGXCountry& country, CProvince& province)
{
    country.m_baseVP.Add(BVP_EST, kTradingPostPoints);
    const int n = CheckForEstablishments(country.GetCountryID(), province);
    // The mirror of ClaimColony: only 5..7 pay here, for 5.4 in all, and the 0 of no claim fails
    // the test as well.
    if (n > kLastColony)
        country.m_baseVP.Add(BVP_EST, kFirstPoints);
    return n;
}
