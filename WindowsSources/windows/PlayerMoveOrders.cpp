// A right-click on the map or the minimap gives the selected units a move
// order, checked here the way the unit server will check it again: the
// order goes to the host as the selection's movement requests; a refused
// one shows a mark, a sound and a message box that says why.
#include "windows/Player.h"

#include "windows/PlayerPicking.h"

#include <vector>

#include "foundation/NewText.h"
#include "windows/BoundedText.h"
#include "graphics/Palette.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "sprites/DisplayList.h"
#include "sprites/SpriteWorld.h"

using namespace playerpicking;

namespace {

// The sound slots of the order's answer.
constexpr int kSoundIllegal = 2;
constexpr int kSoundMoveNavy = 8;
constexpr int kSoundMoveArmy = 63;
constexpr int kSoundMoveCavalry = 64;

// The refusal boxes stay until the player closes them.
constexpr int kRefusalBoxSeconds = 666;

// The mark's place among the map's sprites.
constexpr int kMarkPriority = 401;
constexpr int kMarkFrequency = 4;

void Refuse(const char* key) { new CMessageBox(TextStrings.GetString(key), kRefusalBoxSeconds); }

// A known province the units cannot reach: a land whose owner lets nobody
// of ours pass is named with the owner, every other refusal (no way through,
// a sea for an army without ships) with the place. Without it an order the
// server would refuse looked like a click the game had lost.
void RefuseUnreachable(const CGXCountry& me, const CProvince& p)
{
    const std::string text = p.IsLand() && p.owner && !me.HaveAccess(p.id)
                                 ? boundedtext::Format("MOVENOACCESS", {p.owner->GetName(), p.GetName()})
                                 : boundedtext::Format("MOVENOWAY", {p.GetName()});
    new CMessageBox(text.c_str(), kRefusalBoxSeconds);
}

// The mark of one order. The display list deletes it after its last frame;
// the marks still playing when the game goes are deleted with this file's
// list of them, so none outlives the program.
class CMoveOrderMark : public CSpriteWorld {
public:
    explicit CMoveOrderMark(const char* file) : CSpriteWorld(file) { Live().push_back(this); }
    ~CMoveOrderMark() override { std::erase(Live(), this); }
    // Never destroyed, so that the owner below finds it at exit.
    static std::vector<CMoveOrderMark*>& Live()
    {
        static auto* marks = new std::vector<CMoveOrderMark*>;
        return *marks;
    }
};

// At exit the display list may be gone already: the marks go alone.
struct MarksOwner {
    ~MarksOwner()
    {
        while (!CMoveOrderMark::Live().empty())
            delete CMoveOrderMark::Live().back();
    }
} gMarksOwner;

// The order's mark at the world point: played once, then removed. Without
// a display list nothing shows.
void ShowMark(bool legal, CPoint world)
{
    if (!gpDisplayList)
        return;
    auto* mark = new CMoveOrderMark(legal ? "GFX/Interface/moveorderanim.bmp" : "GFX/Interface/illegalmoveorder.bmp");
    mark->SetTotalFrames(legal ? 21 : 10);
    if (CPalette* palette = CPalette::FindPalette("armypalette 3.bmp"))
        mark->SetLocalPalette(palette);
    mark->MoveTo(world.x, world.y);
    mark->SetFrame(0);
    mark->tickCounter = 0;
    mark->period = kMarkFrequency;
    mark->SetFrequency(kMarkFrequency);
    mark->stopAtEnd = 1;
    mark->deleteWhenFinished = 1;
    gpDisplayList->Add(mark, kMarkPriority, kDrawPassMap);
}

}  // namespace

int playerpicking::MoveOrderMarksShown() { return static_cast<int>(CMoveOrderMark::Live().size()); }

void playerpicking::DeleteMoveOrderMarks()
{
    while (!CMoveOrderMark::Live().empty()) {
        CMoveOrderMark* mark = CMoveOrderMark::Live().back();
        if (gpDisplayList)
            gpDisplayList->RemoveThis(mark);
        delete mark;
    }
}

int CGXPlayer::HandleUnitShortcuts(CGXEvent* event)
{
    if (CGXEndOfYearReport::_isShown || !event || event->GetType() != _CGXEVT_MOUSERBUP_)
        return 0;
    // Only the interface's mouse events carry a point.
    auto* input = dynamic_cast<CGXInputEvent*>(event);
    if (!input || !selection || selection->IsEmpty())
        return 0;
    const CPoint point(input->GetData()->x, input->GetData()->y);
    const CPoint world = CGameMapBase::ScreenToWorld(point);
    if (selection->InAssault())
        return 0;

    if (IsOverSideBar(point)) {
        CMiniMap* minimap = CGameMapView::MiniMap;
        if (!minimap || !minimap->Within(point.x, point.y))
            return 0;
        const int id = CGameMap::GetId(CGameMap::MinimapToWorld(point.x, point.y));
        provinceUnderMouse = CProvince::IsMapProvince(id) ? id : 0;
    } else {
        GetWhichProvince(point);
    }
    const int target = provinceUnderMouse;
    CProvince* p = MapProvince(target);
    CGXUnit* first = *selection->Begin();
    const bool fleets = first->isNaval();

    const bool loading = p && p->units && !p->units->IsEmpty() && InOpenSea(*p) && AllArmies(*selection) &&
                         selection->InSameProvince() && p->units->CanLoadArmies(*selection);

    bool legal;
    CGXNavalUnit* carrier = fleets ? nullptr : first->GetCarryingFleet();
    if (!p) {
        Refuse("RIKTIGTERRA");
        legal = loading;
    } else if (first->CanMoveToForSure(target)) {
        legal = true;
    } else if (carrier) {
        legal = (p->IsLand() && HaveAccess(target)) || (InOpenSea(*p) && target == carrier->GetLocation()) || loading;
    } else if (Discovered(*this, *p)) {
        legal = loading;
        if (!legal)
            RefuseUnreachable(*this, *p);
    } else if (fleets) {
        if (!InOpenSea(*p)) {
            legal = false;
        } else if (m_pTechnology->MayAdmiralsExplore() || selection->HasExplorer()) {
            legal = true;
        } else {
            Refuse("NAVALMORON");
            legal = loading;
        }
    } else {
        if (!p->IsLand()) {
            legal = false;
        } else if (m_pTechnology->MayGeneralsExplore() || selection->HasConquistador() || p->owner) {
            legal = true;
        } else {
            Refuse("LANDMORON");
            legal = loading;
        }
    }

    if (!legal)
        InterfaceHooks::PlaySound(kSoundIllegal);
    else if (fleets)
        InterfaceHooks::PlaySound(kSoundMoveNavy);
    else
        InterfaceHooks::PlaySound(selection->GetInf() < selection->GetCav() ? kSoundMoveCavalry : kSoundMoveArmy);
    ShowMark(legal, world);

    if (legal) {
        if (CInput::_isShift)
            selection->AddMovementTo(target, false);
        else
            selection->MoveUnitsTo(target);
    }
    return 3;
}
