#include "world/DrawStandIns.h"

#include <cmath>

#include <cstdio>
#include <cstring>

#include "foundation/Text.h"
#include "session/PlayerStandIns.h"

CSpriteWorld::CSpriteWorld(const char* name) { SetBitmap(name); }

void CSpriteWorld::SetBitmap(const char* name) { CopyText(bitmap, sizeof bitmap, name ? name : ""); }

int CUnitSprite::GetDirection(int ax, int ay, int bx, int by)
{
    const double angle = std::atan2(static_cast<double>(bx - ax), static_cast<double>(ay - by));
    int octant = static_cast<int>(std::lround(angle / (3.14159265358979 / 4.0)));
    return (octant + 8) % 8;
}

void CUnitSprite::SetPosition(int province)
{
    CPoint p = CGameMap::GetCenterPoint(province);
    MoveTo(p.x, p.y);
}

void CTerrainSprite::SetType(int t, int v)
{
    static const char* const kKinds[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};
    terrain = t;
    variant = v;
    if (t < 0 || t > 5)
        return;
    char name[128];
    std::snprintf(name, sizeof name, "GFX/Map/Landscape/%s%d.bmp", kKinds[t], v);
    SetBitmap(name);
    SetLocalPalette(CPalette::FindPalette("landscape_palette.bmp"));
}

