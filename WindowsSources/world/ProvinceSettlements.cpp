// The province's links to its city, trading post and port.
#include "nations/Country.h"
#include "world/Province.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/TradingPost.h"

void CProvince::SetCity(CGXCity* newCity)
{
    // A new city absorbs the trading post: the post leaves the owner's list while it still exists,
    // and its level is turned into population, so level 3 adds 30. Clearing the city with null
    // leaves the post alone.
    if (newCity && tradingPost) {
        CGXTradingPost* post = tradingPost;
        if (owner)
            owner->m_tradingPosts.Remove(owner->m_tradingPosts.Find(post));
        newCity->SetPopulation(newCity->GetPopulation() + 10.0f * post->level);
        delete post;  // unlinks itself
    }
    city = newCity;
    // These flags repeat what the pointer says and go stale if city is changed without this
    // method. The previous city is not deleted here.
    hasCity = city ? 1 : 0;
    isColony = city && city->isColony() ? 1 : 0;
    isCapital = city && city->capital ? 1 : 0;
}

void CProvince::SetTradingPost(CGXTradingPost* post)
{
    tradingPost = post;
    hasTradingPost = post ? 1 : 0;
}

void CProvince::SetPortA(CGXPort* p)
{
    port = p;
    // Null just drops the link; otherwise the port takes over this province's id, sea zone and
    // port position.
    if (!p)
        return;
    p->ships.animatedProvince = id;
    WakeAnimation(id);
    p->seaZone = portSeaZone;
    p->MoveTo(portX, portY);
}

CGXSettlement* CProvince::GetSettlementPtr() const
{
    if (city)
        return city;
    if (tradingPost)
        return tradingPost;
    return nullptr;
}

void CProvince::SetCityPopulation(float p)
{
    if (city)
        city->SetPopulation(p);
}

float CProvince::GetCityPopulation() const { return city ? city->GetPopulation() : 0.0f; }

int CProvince::GetManufacturyType() const { return city ? city->facility : 0; }

float CProvince::GetCOTDistance() const { return cot ? cot->GetDistanceTo(id) : 0.0f; }

void CProvince::SetTradingPostLevel(float level)
{
    if (tradingPost)
        tradingPost->SetLevel(level);
}
