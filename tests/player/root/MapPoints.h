// Where on the screen the player clicks to reach a province: on the map, a
// point whose picking finds the province itself, or on the minimap, a pixel
// that stands for the province.
#pragma once

#include <gtest/gtest.h>

#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "world/GameMap.h"

namespace mappoints {

// A point of the province where picking finds the province itself as
// `kind` (no picture over it), and `room` pixels to each side too, searched
// from the province's middle outwards over the map above the log band; the
// test fails when there is none.
inline CPoint ProvincePoint(CGXPlayer* player, int id, int kind, int room = 0)
{
    auto picks = [&](CPoint s) {
        return s.x >= 240 && s.x <= 790 && s.y >= 40 && s.y <= 490 &&
               CGameMap::GetId(CGameMapBase::ScreenToWorld(s)) == id && player->GetSelectionAt(s.x, s.y) == kind &&
               player->provinceUnderMouse == id;
    };
    const CPoint middle = CGameMapBase::WorldToScreen(CGameMap::GetCenterPoint(id));
    for (int r = 0; r < 200; r += 4)
        for (int dy = -r; dy <= r; dy += 4)
            for (int dx = -r; dx <= r; dx += 4) {
                const CPoint s(middle.x + dx, middle.y + dy);
                if (picks(s) && picks(CPoint(s.x - room, s.y - room)) && picks(CPoint(s.x + room, s.y - room)) &&
                    picks(CPoint(s.x - room, s.y + room)) && picks(CPoint(s.x + room, s.y + room)))
                    return s;
            }
    ADD_FAILURE() << "no point of province " << id << " picks as kind " << kind;
    return middle;
}

// A pixel of the minimap in the side bar that stands for the province; the
// test fails when there is none.
inline CPoint MinimapPoint(CGXPlayer* player, int id)
{
    CMiniMap* minimap = CGameMapView::MiniMap;
    auto stands = [&](int x, int y) {
        return minimap->Within(x, y) && player->IsOverSideBar(CPoint(x, y)) &&
               CGameMap::GetId(CGameMap::MinimapToWorld(x, y)) == id;
    };
    if (minimap)
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (stands(x, y))
                    return CPoint(x, y);
    ADD_FAILURE() << "no pixel of the minimap stands for province " << id;
    return CPoint();
}

}  // namespace mappoints
