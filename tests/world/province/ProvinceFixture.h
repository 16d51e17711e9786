// Province rules on hand-built provinces: countries, cities, trading posts,
// centres of trade, neighbours and units placed by each test.
#pragma once

#include "../../ai/AIRecorder.h"
#include <list>
#include <vector>

#include "../../military/UnitMaker.h"
#include "../settlements/SettlementFixture.h"
#include "session/EventTypes.h"
#include "ai/Router.h"
#include "world/COT.h"
#include "../../military/CombatMaker.h"
#include "world/Fortress.h"
#include "world/Goods.h"
#include "world/OwnerAreas.h"
#include "world/Religion.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {

// Sets up the global province table for one test and clears it again afterwards. Call Own before
// City or Post, because both look up the province's owner to decide where the new settlement is
// kept.
class ProvinceFixture : public SettlementFixture {
public:
    // Every notification the computer players are sent.
    AIRecorder ai;

protected:
    ProvinceFixture()
    {
        // The tax array is shared by all tests, so a rate set in one would otherwise carry over
        // into the next.
        for (float& t : CGXReligion::_vTax)
            t = 0.0f;
    }
    ~ProvinceFixture() override
    {
        CGXOwnerArea::CleanupAllOwnerAreas();
        // Provinces outlive the test, so their pointers are dropped before the units, goods and
        // centres behind them are freed. Clearing the port does not delete it; a test that creates
        // one deletes it itself.
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            CProvince& p = P(id);
            p.units->RemoveAll();
            p.DeleteCombatList();
            p.cot = nullptr;
            p.goods = nullptr;
            p.port = nullptr;
        }
        for (CGXUnit* u : units)
            delete u;
        for (CGoods* g : goodsMade)
            delete g;
        for (CGXCity* c : loose)
            delete c;
    }

    // A country whose stability modifier is exactly 1.0, its capital in the
    // given province.
    CGXCountry* Nation(int id, int capital = 0)
    {
        CGXCountry* c = Country(id);
        // Takes the lowest stability whose modifier is exactly 1.0; if none matches, the country
        // stays at 3. Tests that depend on the level read it back with GetStability.
        for (int s = -3; s <= 3; ++s) {
            c->SetStability(s);
            if (c->ModifyWithStability(1.0f) == 1.0f)
                break;
        }
        c->m_nCapital = capital;
        return c;
    }

    // Without a controller the owner holds the province itself; pass another country to make it
    // occupied.
    static void Own(int id, CGXCountry* owner, CGXCountry* controller = nullptr)
    {
        P(id).SetOwner(owner);
        P(id).InitController(controller ? controller : owner);
    }

    CGXCity* City(int id, float population)
    {
        auto* city = new CGXCity;
        city->SetPopulation(population);
        city->SetInProvince(id);
        // An owned province's city goes into its country's list, while one without an owner is
        // kept in loose for the destructor to delete.
        if (P(id).owner)
            P(id).owner->m_cities.Append(city);
        else
            loose.push_back(city);
        return city;
    }

    // Needs an owned province, since only the owner's list records the post.
    CGXTradingPost* Post(int id, float level)
    {
        auto* post = new CGXTradingPost;
        post->SetLevel(level);
        post->SetInProvince(id);
        if (P(id).owner)
            P(id).owner->m_tradingPosts.Append(post);
        return post;
    }

    CGoods* Goods(int id, const char* key, int basePrice, float price)
    {
        auto* g = new CGoods(key, basePrice);
        // The current price is set apart from the base price so that the two can differ, as with
        // 24 and 30.0f.
        g->price = price;
        goodsMade.push_back(g);
        P(id).goods = g;
        return g;
    }

    CGXCOT* Centre(int id)
    {
        // A list keeps its elements in place as it grows, so the pointer in the province and the
        // one returned stay valid when more centres are added.
        CGXCOT& cot = cots.emplace_back();
        cot.location = id;
        P(id).cot = &cot;
        return &cot;
    }

    // AddNeighbor changes one side only, hence the two calls. Set terrains first, because the
    // coastal and sea flags are worked out when a neighbour is added.
    static void Link(int a, int b, int kind = kCrossBorder)
    {
        P(a).AddNeighbor({b, kind, 0});
        P(b).AddNeighbor({a, kind, 0});
    }

    // An army of `size` infantry, or a fleet of the given ships, standing in
    // the province; the fixture destroys it.
    CGXUnit* Unit(CGXCountry* owner, int province, bool naval = false, float warships = 0, float galleys = 0,
                  int size = 1000)
    {
        // A fleet ignores size, and an army ignores the ship counts. The number is raised before
        // use, so the first unit gets 9001 and no two in a test share one.
        CGXUnit* u = naval ? static_cast<CGXUnit*>(MakeFleet(owner, province, ++unitNumber, warships, galleys, 0.0f, false))
                           : MakeArmy(owner, province, ++unitNumber, static_cast<float>(size), 0.0f, 0.0f, false);
        units.push_back(u);
        return u;
    }
    uint32_t unitNumber = 9000;

    std::vector<CGXUnit*> units;
    std::list<CGXCOT> cots;  // deleted as themselves
    std::vector<CGoods*> goodsMade;
    std::vector<CGXCity*> loose;
};

}  // namespace worldtest
