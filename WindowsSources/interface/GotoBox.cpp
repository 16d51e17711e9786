/*
 * Turns typed text into a map position through a box that is either closed, waiting for its
 * opening key, or open, handing events to its edit field first. Return in the field leads to Find:
 * a hit moves the map focus and closes the box, a miss changes the caption and leaves it open. The
 * time stop taken on opening is tracked by holdsTime, and both Close and the destructor give it
 * back.
 */
#include "interface/GotoBox.h"

#include "foundation/NewText.h"
#include "WindowsCompat/Stricmp.h"
#include "graphics/Font.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {
const char kFont[] = "GFX/fonts/garamond14bold.bmp";
}

CGXGotoBox::CGXGotoBox()
{
    panel = new CSprite("GFX/Interface/searchpanel.bmp");
    field = new CEditBox(0, 0, 550, 100, InterfaceFont(kFont), CVideo::pBackBuffer, nullptr, false);
    field->SetColor("%777");
}

CGXGotoBox::~CGXGotoBox()
{
    // A box destroyed while open gives its time stop back.
    if (holdsTime && gpPlayer)
        gpPlayer->ReleaseTimeStop();
    delete field;
    delete panel;
}

// Names must match whole, ignoring case. Provinces are tried before countries, so a name borne by
// both gives the province.
int CGXGotoBox::Find(const char* text)
{
    if (CGameMapProvince::Province) {
        for (int id = 0; id <= 2019; ++id) {
            const CProvince* p = CProvince::GetProvince(id);
            const char* name = static_cast<const CGXObj*>(p)->GetName();
            if (name && *name && Windows::stricmp(name, text) == 0)
                return id;
        }
    }
    for (int c = 0; c < CGXCountry::kSlots; ++c) {
        const CGXCountry* country = CGXCountry::_pCountry[c];
        if (!country)
            continue;
        const char* name = country->GetName();
        if (name && *name && Windows::stricmp(name, text) == 0) {
            const CProvince* capital = country->GetCapitalProvince();
            // The pointer difference is the capital's index in the province array. A matching
            // country without a capital ends the search with -1, which Update treats as a miss.
            return capital ? static_cast<int>(capital - CGameMapProvince::Province) : -1;
        }
    }
    return -1;
}

void CGXGotoBox::Close()
{
    shown = 0;
    if (holdsTime && gpPlayer)
        gpPlayer->ReleaseTimeStop();
    // Cleared so that closing again, or destruction, does not release the same stop twice.
    holdsTime = 0;
}

int CGXGotoBox::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    if (!shown) {
        if (type != _CGXEVT_KEYUP_)
            return 0;
        const int key = static_cast<CGXInputEventData*>(event->GetEventData())->key;
        if (key != GXKEY_SECTION && key != '?')
            return 0;
        // A successful search closes the box with entered still set; without this reset the first
        // event after reopening would start a search.
        field->entered = 0;
        field->ClearString();
        caption = TextStrings.GetString("GOTOBOX");
        shown = 1;
        if (!CGXGame::IsMultiPlayer() && gpPlayer && !holdsTime) {
            gpPlayer->HoldTimeStop();
            holdsTime = 1;
        }
        return 3;
    }
    int r = field->Update(event);
    if (field->entered) {
        const int province = Find(field->GetString());
        if (province >= 0) {
            const CPoint centre = CGameMap::GetCenterPoint(province);
            CGameMapBase::SetFocus(centre.x, centre.y);
            CGameMapBase::InvalidateMap();
            Close();
            return r;
        }
        // Otherwise the next event, of whatever type, would repeat the failed lookup.
        field->entered = 0;
        caption = TextStrings.GetString("GOTOBOX_FAIL");
    }
    if (type == _CGXEVT_KEYUP_ && static_cast<CGXInputEventData*>(event->GetEventData())->key == GXKEY_ESCAPE) {
        Close();
        return 3;
    }
    return r;
}

int CGXGotoBox::Draw(CGXDrawType)
{
    if (!shown)
        return 0;
    const int W = CVideo::GetBackBufferWidth(), H = CVideo::GetBackBufferHeight();
    panel->SetDestinationImage(CVideo::pBackBuffer);
    // Placed anew at each draw from the current screen size: at 1024 wide the panel starts at 212,
    // the caption at 222 and the field at 262.
    panel->MoveTo(W / 2 - 300, H / 2 - 32);
    panel->Draw(kDrawPassMap);
    field->SetDestinationImage(CVideo::pBackBuffer);
    field->MoveTo(W / 2 - 250, H / 2);
    field->Draw(kDrawPassMap);
    if (caption)
        InterfaceFont(kFont)->PrintDrop(caption, W / 2 - 290, H / 2 - 21, CVideo::pBackBuffer,
                                         CVideo::TrueToHigh(255, 189, 0));
    return 0;
}
