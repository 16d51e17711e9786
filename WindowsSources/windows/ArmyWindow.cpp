// The army state's window: the unit window with the army's pictures and
// transfer requests, and the kill-natives order.
#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "interface/ButtonDB.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "windows/UnitWindow.h"
#include "world/Province.h"

namespace {

// Offsets from the window's top left corner to the button's centre, not to its corner: Draw takes
// off half the button's size, so a button 40 wide starts at x 92.
constexpr int kSpecialCentreX = 112;
constexpr int kSpecialCentreY = 299;

void PostTransfer(int type, const CGXID& from, const CGXID& to, int amount)
{
    // The data has to be filled in before the event is posted; nothing here touches the event
    // afterwards.
    auto* e = new CGXTransferTroopsEvent(type, ALLSERVER);
    auto* d = e->GetData();
    d->from = from;
    d->to = to;
    d->amount = amount;
    PostGlobalEvent(e);
}

const char* TextOrUnknown(const char* key)
{
    const char* t = TextStrings.GetString(key);
    return t ? t : "UNKNOWN STRING WANTED\n";
}

}  // namespace

// The request of one arrow step and the overload fix after it: a transfer
// between two fleets, or between two armies aboard fleets, may leave a
// fleet carrying more than it can.
void PostTroopTransfer(const TroopTransfer& kind, CGXUnit* from, CGXUnit* to, int amount, bool fleets)
{
    if (!from || !to || kind.eventType == 0)
        return;
    // The amount counts arrow steps and perStep turns it into the quantity asked for: 3 steps at
    // 100 each request 300.
    PostTransfer(kind.eventType, from->GetID(), to->GetID(), amount * kind.perStep);
    if (fleets) {
        PostTransfer(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_, from->GetID(), to->GetID(), 0);
        return;
    }
    // With armies the fix names the carrying fleets, not the armies. When either army is ashore no
    // fix is posted.
    CGXNavalUnit* a = from->GetCarryingFleet();
    CGXNavalUnit* b = to->GetCarryingFleet();
    if (a && b)
        PostTransfer(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_, a->GetID(), b->GetID(), 0);
}

CArmyWindow::CArmyWindow(CGXPlayer* owner) : CUnitWindow(owner, "GFX/Interface/iw_army.bmp") {}

void CArmyWindow::SetTroopTypes()
{
    // The cap here and the std::max below keep the number in the file name within 1 to 3: level 5
    // loads infantry3.bmp and level 0 loads infantry1.bmp.
    const int level = player ? std::min(player->GetLandSpriteLevel(), 3) : 1;
    static const char* const kFiles[3] = {"GFX/Interface/reorganisation/infantry%d.bmp",
                                          "GFX/Interface/reorganisation/cavalry%d.bmp",
                                          "GFX/Interface/reorganisation/artillery%d.bmp"};
    for (int t = 0; t < 3; ++t) {
        char file[96];
        std::snprintf(file, sizeof file, kFiles[t], std::max(level, 1));
        troopTypes[t]->SetBitmap(file);
    }
}

const char* CArmyWindow::GetTroopTypeName(int troopType)
{
    static const char* const kKeys[3] = {"ANWINFANTRY", "ANWCAVALRY", "ANWARTILLERY"};
    // Null means a type outside 0 to 2; a missing text still gives a printable string.
    return troopType >= 0 && troopType < 3 ? TextOrUnknown(kKeys[troopType]) : nullptr;
}

void CArmyWindow::Transfer(CGXUnit* from, CGXUnit* to, int amount, int troopType)
{
    PostTroopTransfer(ArmyTransfer(troopType), from, to, amount, false);
}

int CArmyWindow::Update(CGXEvent* event)
{
    if (CGXInterfaceBaseBtn* kill = Button(BUTTON_KILL_NATIVES)) {
        // The button is enabled afresh on each update and then disabled again if the order is
        // impossible, so an earlier refusal does not stick.
        kill->Enable();
        if (CGXUnit* t = TopUnit())
            if (player && !player->CanWeKillNatives(t) && displayMode != kReorganise && player->selection &&
                player->selection->InSameProvince()) {
                // A button held down is raised first, so that it does not stay pressed while
                // disabled.
                if (kill->isDown())
                    kill->Up();
                kill->SetDisableFrame();
                kill->disabled = 1;
            }
    }
    return CUnitWindow::Update(event);
}

int CArmyWindow::Draw(CGXDrawType type)
{
    CUnitWindow::Draw(type);
    CGXUnit* t = TopUnit();
    if (!t || !player)
        return 0;
    // An army aboard takes the header's province from its fleet. The natives test further down
    // asks the army's own province instead.
    CGXUnit* placed = t->GetCarryingFleet() ? static_cast<CGXUnit*>(t->GetCarryingFleet()) : t;
    CProvince* p = placed->GetProvince();
    player->SetHeader(t->GetName(), p && p->GetName() ? p->GetName() : "");
    if (CGXInterfaceBaseBtn* kill = Button(BUTTON_KILL_NATIVES)) {
        CProvince* here = t->GetProvince();
        if (!here || here->natives < 1) {
            // Without natives the button is parked far off the screen; the next draw with natives
            // brings it back.
            kill->MoveTo(-1000, -1000);
        } else {
            const CPoint at = GetPosition();
            kill->MoveTo(at.x + kSpecialCentreX - kill->GetWidth() / 2, at.y + kSpecialCentreY - kill->GetHeight() / 2);
        }
        kill->handler = this;
    }
    return 0;
}

void CArmyWindow::HandleButtonPressed(int id)
{
    // This order is dealt with completely here and does not reach the base class, even when there
    // is no action unit.
    if (id == BUTTON_KILL_NATIVES) {
        if (player)
            if (CGXUnit* action = player->GetActionUnit())
                player->KillNatives(action);
        return;
    }
    CUnitWindow::HandleButtonPressed(id);
}
