/*
 * Animates and draws sprites tied to a province, according to what the local player knows and sees
 * there. The fading kind does its own work first and then hands over to the plain kind, which
 * hands over to CUnitSprite. An Update result of 1 means the sprite is finished, and in the front
 * end that is the immediate answer.
 */
#include "world/ProvinceSprite.h"

#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Province.h"
#include "world/WorldStandIns.h"

namespace {

CProvince* ProvinceOf(int id) { return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

bool GameRunning() { return gpGame && !gpGame->m_bEnded; }

}  // namespace

int CProvinceSprite::Update(CGXEvent* event)
{
    if (CGXGame::InFrontEnd())
        return 1;
    return CUnitSprite::Update(event);
}

int CProvinceSprite::Draw(CGXDrawType pass)
{
    if (!GameRunning())
        return 0;
    CProvince* p = ProvinceOf(province);
    mapSprite->light = p && p->viewable ? 0 : 1;
    // Unless IsStraits is true, bit 0 of the map mode's flags must be set as well.
    if (p && p->knownToPlayer && ((CGameMapBase::MapMode.flags & 1) || IsStraits()))
        CUnitSprite::Draw(pass);
    return 0;
}

CFadingProvinceSprite::CFadingProvinceSprite(int id, int ticks) : duration(ticks) { province = id; }

int CFadingProvinceSprite::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_TICK_ANIMATIONS_) {
        auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
        if (data && event->GetDataSize() >= sizeof(CGXAnimTickEventData)) {
            elapsed += data->ticks;
            // A duration of 0 (or less) has nothing to fade: gone at once.
            if (duration <= 0 || elapsed >= duration) {
                mapSprite->opacity = 0;
                return 1;
            }
            // Opacity falls from 32 towards 0: with a duration of 40 and 10 ticks elapsed, 32 - 8
            // gives 24.
            int o = 32 - static_cast<int>(static_cast<float>(elapsed) * 32.0f / static_cast<float>(duration));
            mapSprite->opacity = o < 0 ? 0 : (o > 32 ? 32 : o);
        }
    }
    return CProvinceSprite::Update(event);
}

int CFadingProvinceSprite::Draw(CGXDrawType pass)
{
    CProvince* p = ProvinceOf(province);
    if (!p || !p->viewable)
        return 0;
    return CProvinceSprite::Draw(pass);
}
