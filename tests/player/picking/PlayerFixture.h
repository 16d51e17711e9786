// The world fixture with a local player on slot K, provinces the tests lay
// out themselves (terrain, neighbours, a rectangle of the map each) and
// pictures with plain rectangular hit areas at chosen places, so that what
// lies under a point is exactly what the test put there.
#pragma once

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "../../military/UnitMaker.h"
#include "../../world/rulers/RulersFixture.h"
#include "world/Cheats.h"
#include "nations/Construction.h"
#include "sprites/GameMapBase.h"
#include "sprites/SpriteWorld.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace playertest {

class PlayerFixture : public worldtest::RulersFixture {
protected:
    static constexpr int K = 7;  // the player's slot

    PlayerFixture()
    {
        savedHooks = CGameMap::hooks;
        savedMode = CGameMapBase::MapMode;
        CGameMap::hooks.getId = &IdAt;
        CGameMap::hooks.getCenterPoint = &CentreOf;
        Boxes().clear();
        CGameMapBase::nZoomLevel = 0;
        CGameMapBase::SetFocus(1400, 700);
        CGameMapBase::MapMode.mode = 1;
        CGameMapBase::MapMode.flags = 0x1 | 0x4 | 0x10;
        delete CGXCountry::_pCountry[K];
        player = new CGXPlayer(K);
        CGXCountry::_pCountry[K] = player;
        InstallPlayerHooks();
        gpPlayer = player;
    }
    ~PlayerFixture() override
    {
        for (const auto& [id, box] : Boxes()) {
            CProvince* p = CProvince::GetProvince(id);
            p->owner = p->controller = nullptr;
            p->viewable = 0;
            p->blockade = 0;
            p->coastal = 0;
            for (CGXConstruction* c : p->constructions)
                delete c;
            p->constructions.RemoveAll();
        }
        CGameMap::hooks = savedHooks;
        CGameMapBase::MapMode = savedMode;
        Boxes().clear();
        gpPlayer = nullptr;
    }

    // --- the map ---------------------------------------------------------
    // The province covers the world rectangle (both ends included).
    CProvince* Land(int id, CRect box, CGXCountry* owner = nullptr, int terrain = kTerrainPlains)
    {
        CProvince* p = Prov(id);
        p->terrain = terrain;
        p->owner = p->controller = owner;
        p->area = 1;
        p->discoveredBy[K] = 1;
        p->viewable = 1;
        p->boundingBox[0] = box.left;
        p->boundingBox[1] = box.top;
        p->boundingBox[2] = box.right;
        p->boundingBox[3] = box.bottom;
        // The stack and the harbour stand in the middle; the tests place
        // the pictures themselves within the province.
        const CPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        p->SetUnitPoint(middle.x, middle.y);
        p->SetPortPoint(middle.x, middle.y);
        Boxes()[id] = box;
        touchedHere.push_back(id);
        return p;
    }
    CProvince* Sea(int id, CRect box, bool openSea = true)
    {
        CProvince* p = Land(id, box, nullptr, kTerrainSea);
        p->area = openSea ? CGXAreaDB::kAreaSea : 140;
        return p;
    }
    // Neighbours both ways, passable.
    static void Link(CProvince* a, CProvince* b)
    {
        Add(a, b->id);
        Add(b, a->id);
    }
    static void Add(CProvince* p, int id) { p->AddNeighbor(Adjacent{id, kCrossBorder, 0}); }

    // The screen point of a world point.
    static CPoint Screen(CPoint world) { return CGameMapBase::WorldToScreen(world); }
    static CPoint Screen(int x, int y) { return Screen(CPoint(x, y)); }

    // --- pictures ----------------------------------------------------------
    // A 10 x 10 picture whose every pixel hits, its hot spot at the
    // top-left corner, at the world point.
    static CSpriteWorld* Plain(CPoint world)
    {
        auto* s = new CSpriteWorld(10, 10, 16);
        s->rectangleHit = 1;
        s->SetOrgin(0, 0);
        s->MoveTo(world.x, world.y);
        return s;
    }
    static void Place(CUnitSprite* sprite, CPoint world)
    {
        delete sprite->mapSprite;
        sprite->mapSprite = Plain(world);
    }
    // The unit's picture and its status bar at the world points; bars of
    // units the test does not place lie far off.
    static void Place(CGXUnit* u, CPoint picture, CPoint bar = CPoint(-5000, -5000))
    {
        Place(u->sprite, picture);
        CGXUnitStatusBar* b = u->GetStatusBar();
        b->rectangleHit = 1;
        b->SetOrgin(0, 0);
        b->MoveTo(bar.x, bar.y);
        delete b->icon;
        b->icon = Plain(CPoint(-5000, -5000));
    }

    CGXCountry* Other(int id)
    {
        CGXCountry* c = Country(id);
        return c;
    }

    static std::map<int, CRect>& Boxes()
    {
        static std::map<int, CRect> boxes;
        return boxes;
    }
    static int IdAt(const CPoint& w)
    {
        for (const auto& [id, r] : Boxes())
            if (w.x >= r.left && w.x <= r.right && w.y >= r.top && w.y <= r.bottom)
                return id;
        return 0;
    }
    static CPoint CentreOf(int id)
    {
        auto it = Boxes().find(id);
        if (it == Boxes().end())
            return CPoint();
        return CPoint((it->second.left + it->second.right) / 2, (it->second.top + it->second.bottom) / 2);
    }

    CGXPlayer* player = nullptr;
    uint32_t number = 0;
    GameMapHooks savedHooks;
    MapModeWords savedMode;
};

}  // namespace playertest
