// The navy state's window: the unit window with the ships' pictures and
// transfer requests, and unloading the armies aboard.
#include <vector>

#include "foundation/NewText.h"
#include "interface/ButtonDB.h"
#include "interface/MessageBoxes.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "sound/Sound.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "windows/UnitWindow.h"
#include "world/Province.h"

// Declared here by hand, so the parameter types must match the definition exactly or the program
// will not link.
void PostTroopTransfer(const TroopTransfer& kind, CGXUnit* from, CGXUnit* to, int amount, bool fleets);

namespace {

constexpr int kSoundUnload = 7;
constexpr int kMessageSeconds = 666;

// A missing text gives a visible placeholder in place of null, so callers can print the result
// directly.
const char* TextOrUnknown(const char* key)
{
    const char* t = TextStrings.GetString(key);
    return t ? t : "UNKNOWN STRING WANTED\n";
}

// One army with a path is enough for true; a fleet without a list of units aboard gives false.
// Update withholds the unload button while this holds.
bool AnyArmyMoving(CGXNavalUnit& fleet)
{
    if (CGXUnitList* aboard = fleet.GetUnitsOnBoardList())
        for (CGXUnit* a : *aboard)
            if (a && a->HasPath())
                return true;
    return false;
}

}  // namespace

CNavyWindow::CNavyWindow(CGXPlayer* owner) : CUnitWindow(owner, "GFX/Interface/iw_navy.bmp") {}

void CNavyWindow::SetTroopTypes()
{
    troopTypes[0]->SetBitmap("GFX/Interface/reorganisation/warships.bmp");
    troopTypes[1]->SetBitmap("GFX/Interface/reorganisation/galleys.bmp");
    troopTypes[2]->SetBitmap("GFX/Interface/reorganisation/transports.bmp");
}

const char* CNavyWindow::GetTroopTypeName(int troopType)
{
    static const char* const kKeys[3] = {"ANWWARSHIPS", "ANWGALLEYS", "ANWTRANSPORTS"};
    // The keys follow the order of the pictures in SetTroopTypes. A type outside 0 to 2 gives
    // null, not the placeholder.
    return troopType >= 0 && troopType < 3 ? TextOrUnknown(kKeys[troopType]) : nullptr;
}

void CNavyWindow::Transfer(CGXUnit* from, CGXUnit* to, int amount, int troopType)
{
    // The troop type selects the kind of transfer, and the final true marks the units as fleets.
    PostTroopTransfer(NavyTransfer(troopType), from, to, amount, true);
}

void CNavyWindow::InitState()
{
    CUnitWindow::InitState();
    // Presses of this button are directed to this window, whose HandleButtonPressed starts the
    // unloading.
    if (CGXInterfaceBaseBtn* unload = Button(BUTTON_UNLOAD_ARMY))
        unload->handler = this;
}

int CNavyWindow::Update(CGXEvent* event)
{
    if (CGXInterfaceBaseBtn* unload = Button(BUTTON_UNLOAD_ARMY)) {
        unload->Enable();
        CGXUnit* t = TopUnit();
        CGXNavalUnit* fleet = t ? t->GetFleet() : nullptr;
        if (fleet) {
            // The button is offered only with troops aboard, a fleet that can unload, and no army
            // aboard already under way.
            if (fleet->HasTroopsOn() && fleet->CanUnload() && !AnyArmyMoving(*fleet)) {
                const CPoint at = GetPosition();
                // Centres the button on (112, 299): one 40 by 20 goes to (92, 289) within the
                // window.
                unload->MoveTo(at.x + 112 - unload->GetWidth() / 2, at.y + 299 - unload->GetHeight() / 2);
            } else {
                unload->SetDisableFrame();
                unload->disabled = 1;
                // Besides being disabled, the button is moved far off the screen so that it is
                // neither seen nor hit. The next event enables it again and decides anew.
                unload->MoveTo(-1000, -1000);
            }
        }
    }
    return CUnitWindow::Update(event);
}

int CNavyWindow::Draw(CGXDrawType type)
{
    CUnitWindow::Draw(type);
    if (CGXUnit* t = TopUnit(); t && player) {
        CProvince* p = t->GetProvince();
        player->SetHeader(t->GetName(), p && p->GetName() ? p->GetName() : "");
    }
    return 0;
}

void CNavyWindow::HandleButtonPressed(int id)
{
    if (id == BUTTON_UNLOAD_ARMY) {
        Unload();
        return;
    }
    CUnitWindow::HandleButtonPressed(id);
}

void CNavyWindow::Unload()
{
    CGXUnit* action = player ? player->GetActionUnit() : nullptr;
    CGXNavalUnit* fleet = action ? action->GetFleet() : nullptr;
    if (!fleet || !fleet->CanUnload())
        return;
    // At least one neighbouring province must accept the landing. The count serves only to tell
    // none from some; with none the player gets a message and the fleet keeps its armies.
    CProvince* here = fleet->GetProvince();
    int landings = 0;
    if (here)
        for (int i = 0; i < here->neighborCount; ++i)
            if (CProvince* p = CProvince::GetProvince(here->neighbors[i].id); p && fleet->CanUnload(*p))
                ++landings;
    if (landings == 0) {
        new CMessageBox(TextStrings.GetString("NOUNLOADSPACE"), kMessageSeconds);
        return;
    }
    CGXSelectedUnitList* list = player->actionUnitList ? player->actionUnitList : player->selection;
    // Each pass unloads the first fleet it finds and then starts over, because selecting and
    // deselecting can change the very list being walked. Two fleets take three passes: two that
    // unload and a last one that finds none and ends the loop.
    for (bool found = true; found && list;) {
        found = false;
        for (CGXUnit* u : *list) {
            CGXNavalUnit* f = u ? u->GetFleet() : nullptr;
            if (!f)
                continue;
            found = true;
            // The armies are taken first: selecting them changes the list
            // they stand in no more than deselecting the fleet does.
            std::vector<CGXUnit*> armies;
            if (CGXUnitList* aboard = f->GetUnitsOnBoardList())
                for (CGXUnit* a : *aboard)
                    if (a)
                        armies.push_back(a);
            const CPoint at = f->sprite ? f->sprite->GetPosition() : CPoint();
            for (CGXUnit* a : armies) {
                // Armies with a map sprite appear beside the fleet, 16 to the right and 6 up.
                // Those without one are still selected.
                if (a->sprite && a->sprite->GetMapSprite())
                    a->sprite->MoveTo(at.x + 16, at.y - 6);
                player->selection->SelectUnit(a);
            }
            player->selection->DeSelectUnit(f);
            // A separate action list must lose the fleet too, or the next pass would find it again
            // and the loop would not end.
            if (list != player->selection)
                list->Remove(f);
            break;
        }
    }
    if (!player->selection->IsEmpty()) {
        PlaySoundSlot(kSoundUnload);
        // The selection now holds the landed armies, so its naval marks are cleared before the
        // army state takes over. If nothing is selected, the state stays as it is.
        player->selection->naval = 0;
        player->selection->portSearch = 0;
        player->SwitchState(STATE_ARMY);
    }
}
