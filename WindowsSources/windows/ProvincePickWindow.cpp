/*
 * Keeps the choice of a map province for a derived window, which says through IsDestination what
 * may be chosen. StartPicking pushes the player's map mode and EndState pops it, so the two calls
 * have to pair up.
 */
#include "windows/ProvincePickWindow.h"

#include "interface/Input.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/GameMap.h"

namespace {

int ProvinceAtScreen(int x, int y) { return CGameMap::GetId(CGameMapBase::ScreenToWorld(CPoint(x, y))); }

}  // namespace

void CProvincePickWindow::StartPicking(int mapMode)
{
    picked = 0;
    if (!player)
        return;
    // Pushed before the new colour coding is set, so that the mode kept is the player's.
    player->PushCurrentMapMode();
    CGameMap::SetColorCoding(player->GetCountryID(), mapMode);
    player->RefreshFogOfWar();
}

void CProvincePickWindow::EndState()
{
    if (player)
        player->PopCurrentMapMode();
}

int CProvincePickWindow::ShownProvince()
{
    if (picked > 0)
        return picked;
    const CPoint mouse = CInput::MousePosition();
    return mouse.x > GetPosition().x + GetWidth() ? ProvinceAtScreen(mouse.x, mouse.y) : 0;
}

int CProvincePickWindow::PickOnMap(CGXEvent* event)
{
    if (event->GetType() != _CGXEVT_MOUSELBUP_)
        return 0;
    auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
    // The column at the window's right edge still belongs to the window, as in ShownProvince.
    if (d->x <= GetPosition().x + GetWidth())
        return 0;
    const int id = ProvinceAtScreen(d->x, d->y);
    if (IsDestination(id))
        picked = id;
    return 3;
}
