// The country record's settlements and province lists, and the country
// queries the settlements, discovery, predicates and owner areas ask.
#include <cmath>
#include <cstdio>
#include <memory>

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/countrydb.h"
#include "windows/PlayerStandIns.h"
#include "world/WorldStandIns.h"
#include "world/City.h"
#include "world/TradingPost.h"

CGXCountryID CGXCountry::GetCityNationality() const
{
    // The id indexes DBCountries, so one outside 0 to kSlots - 1 gives 0 instead of reading past
    // the table.
    const CGXCountryID id = GetCountryID();
    return id >= 0 && id < kSlots ? DBCountries[id].cityNationality : 0;
}

float CGXCountry::GetDistance(int a, int b)
{
    if (a == b)
        return 0.0f;
    const CPoint pa = CGameMap::GetCenterPoint(a);
    const CPoint pb = CGameMap::GetCenterPoint(b);
    int dx = std::abs(pa.x - pb.x);
    // The map joins at its left and right edges, so the shorter way round counts. On a map 1000
    // wide, x 50 and x 950 are 900 apart directly, which becomes 100. The vertical distance does
    // not wrap.
    if (dx > CGameMap::kWidth / 2)
        dx = CGameMap::kWidth - dx;
    const double dy = pa.y - pb.y;
    // The result is in hundreds of map units: dx 300 and dy 400 give 500, returned as 5. The cast
    // to double comes before the multiplication, so the square cannot overflow an int.
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + dy * dy) / 100.0);
}

// Only the address is stored, so the area must outlive its entry in this list.
void CGXCountry::AddLandArea(CGXLandArea& area) { m_landAreas.Append(&area); }

void CGXCountry::RemoveLandArea(CGXLandArea& area) { m_landAreas.Remove(m_landAreas.Find(&area)); }

namespace {

// Reads "{ id id ... }" into ids, each in 1..2019.
void ReadProvinceIds(CGXParser& parser, CList<int>& ids)
{
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No Left curly");
    if (parser.ParseListValues(ids) != 0)
        parser.ParseError("Illegal province list");
    // The ids are checked here because the callers turn them into province references with no
    // check of their own.
    for (int id : ids)
        if (!CProvince::IsMapProvince(id)) {
            char message[64];
            std::snprintf(message, sizeof message, "Illegal province ID  %d", id);
            parser.ParseError(message);
        }
}

// Moves the province's city and trading post from the old owner's lists to the new one's. It must
// run before SetOwner, since it finds the old owner through p.owner, which it does not change.
// Without an old owner, or with the same one, nothing happens.
void TakeSettlements(CProvince& p, CGXCountry& to)
{
    CGXCountry* from = p.owner;
    if (!from || from == &to)
        return;
    if (p.city) {
        // The capital mark is cleared on both city and province, so a captured capital does not
        // become a capital of its new country.
        p.city->SetNotCapital();
        p.isCapital = 0;
        from->m_cities.Remove(from->m_cities.Find(p.city));
        // The list owns its cities, so a city must not stand in it twice.
        if (!to.m_cities.Contains(p.city))
            to.m_cities.Append(p.city);
    }
    if (p.tradingPost) {
        from->m_tradingPosts.Remove(from->m_tradingPosts.Find(p.tradingPost));
        if (!to.m_tradingPosts.Contains(p.tradingPost))
            to.m_tradingPosts.Append(p.tradingPost);
    }
}

void WrongNation(CGXParser& parser, const char* kind, int province, const CGXCountry& country, CGXCountry* owner)
{
    char message[512];
    // A province without an owner is reported as "none", and snprintf cuts a message too long for
    // the buffer.
    std::snprintf(message, sizeof message, "%s for #%d is defined in the wrong nation(%s), should be in %s", kind,
                  province, country.GetName(), owner ? owner->GetName() : "none");
    parser.ParseError(message);
}

CLSList* ProvinceListScript(const CList<int>& ids)
{
    auto* list = new CLSList;
    for (int id : ids)
        list->Append(new CLInteger(id));
    return list;
}

}  // namespace

// Returns -1 only when a city or trading post record fails to parse; an unknown key gives 0. The
// owned provinces must be read before the settlements, because each settlement's province is
// checked for this country as owner.
int CGXCountry::ParseSettlementField(CGXParser& parser, int key)
{
    switch (key) {
    case TOK_OWNEDPROVINCES: {
        CList<int> ids;
        ReadProvinceIds(parser, ids);
        for (int id : ids) {
            CProvince& p = *CProvince::GetProvince(id);
            if (!p.IsLand()) {
                char message[512];
                std::snprintf(message, sizeof message,
                              "Assigning #%d - %s to be owned by %s when its not a landprovince.", id,
                              p.GetName() ? p.GetName() : "", GetName());
                parser.ParseError(message);
            }
            TakeSettlements(p, *this);
            if (p.owner != this) {
                p.SetOwner(this);
                p.SetDiscovered(GetCountryID());
            }
            // Guards against an id that is already listed: { 12 12 } adds 12 once.
            if (!m_ownedProvinces.Contains(id))
                m_ownedProvinces.Append(id);
        }
        return 0;
    }
    case TOK_CONTROLLEDPROVINCES: {
        CList<int> ids;
        ReadProvinceIds(parser, ids);
        for (int id : ids) {
            CProvince& p = *CProvince::GetProvince(id);
            if (p.controller == this)
                continue;
            p.InitController(this);
            p.SetDiscovered(GetCountryID());
        }
        return 0;
    }
    case TOK_CITY: {
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No Left curly");
        // The country's list owns the city as soon as it exists, so a fatal
        // error inside its record frees it with the country.
        auto* city = new CGXCity;
        m_cities.Append(city);
        if (city->ParseFields(parser) == -1)
            return -1;
        // The province is known only after the record is parsed, so the owner check and SetCapital
        // have to wait until here.
        CProvince* p = city->GetProvincePtr();
        if (!p || p->owner != this)
            WrongNation(parser, "City", city->location, *this, p ? p->owner : nullptr);
        if (city->capital)
            city->SetCapital();
        return 0;
    }
    case TOK_TRADINGPOST: {
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No Left curly");
        auto* post = new CGXTradingPost;
        // As with the city, the list holds the post before its record is read, so a failed parse
        // leaves it with the country.
        m_tradingPosts.Append(post);
        if (post->ParseFields(parser) == -1)
            return -1;
        CProvince* p = post->GetProvincePtr();
        if (!p || p->owner != this)
            WrongNation(parser, "Tradingpost", post->location, *this, p ? p->owner : nullptr);
        return 0;
    }
    default:
        return 0;
    }
}

// The order matters for reading back: with the owned provinces first, ParseSettlementField finds
// this country as owner when it reaches the cities and trading posts. Empty province lists are
// left out entirely.
void CGXCountry::AppendSettlementScript(CLSList* list) const
{
    if (!m_ownedProvinces.IsEmpty())
        list->Append(new CLSymbol(TOK_OWNEDPROVINCES, ProvinceListScript(m_ownedProvinces)));
    if (!m_controlledProvinces.IsEmpty())
        list->Append(new CLSymbol(TOK_CONTROLLEDPROVINCES, ProvinceListScript(m_controlledProvinces)));
    for (CGXCity* city : m_cities)
        list->Append(new CLSymbol(TOK_CITY, city->GetScript()));
    for (CGXTradingPost* post : m_tradingPosts)
        list->Append(new CLSymbol(TOK_TRADINGPOST, post->GetScript()));
}
