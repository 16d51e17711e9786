// The costly actions the player is asked to confirm: a manufactory, a
// fortress level, a merchant, disbanding, a new state religion and the five
// city improvements. The dialog names the price; only its OK asks the
// country, whose requests check the rules again and leave the decision to
// the host.
#include "windows/Player.h"

#include <vector>

#include "interface/ConfirmDialog.h"
#include "interface/InterfaceHooks.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "windows/BoundedText.h"
#include "world/COT.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

// The improvement kinds the city improvements ask for.
constexpr GXCityImprovement kShipyard = 0;
constexpr GXCityImprovement kBarracks = 1;
constexpr GXCityImprovement kBailiff = 2;
constexpr GXCityImprovement kCityRights = 3;
constexpr GXCityImprovement kCourthouse = 4;

// The disband sounds, army and fleet.
constexpr int kSoundDisbandArmy = 14;
constexpr int kSoundDisbandNavy = 15;

const char* NameOf(const CProvince* p)
{
    const char* name = p ? p->GetName() : nullptr;
    return name ? name : "";
}

int Whole(float value) { return static_cast<int>(value); }

}  // namespace

const char* CGXPlayer::ConfirmationText(int action)
{
    static char text[kConfirmTextSize];
    text[0] = '\0';
    CProvince* p = ProvinceAt(actionProvince);
    const char* name = NameOf(p);
    std::string filled;
    switch (action) {
    case kConfirmManufactory: {
        const CDate time = GetManufactoryTime(actionProvince);
        filled = boundedtext::Format("CONFIRMMAN",
                                     {name, Whole(GetManufactoryCost(actionProvince, chosenManufactory)),
                                      time.year * CDate::_nMonthsPerYear + time.month});
        break;
    }
    case kConfirmFortress:
        fortressProvince = actionProvince;
        filled = boundedtext::Format("CONFIRMFORT", {name, Whole(GetFortressCost(actionProvince))});
        break;
    case kConfirmMerchant: {
        // The centre the action province trades with; a province of no
        // centre names itself (the request then refuses).
        int centre = actionProvince;
        if (p && p->cot)
            centre = p->cot->GetLocation();
        filled = boundedtext::Format("CONFIRMMERCHANT", {NameOf(ProvinceAt(centre)), Whole(GetMerchantCost(centre))});
        break;
    }
    case kConfirmDisband: {
        // A unit that is gone, or one led by no one of name, is disbanded
        // without naming anybody.
        CGXUnit* unit = GetActionUnit();
        CGXLeader* leader = unit && unit->NumLeaders() > 0 ? unit->GetHighestRanking() : nullptr;
        if (leader && leader->IsHistorical())
            filled = boundedtext::Format("CONFIRMDISBANDHIS", {leader->GetLeaderName()});
        else
            filled = boundedtext::Format("CONFIRMDISBAND");
        break;
    }
    case kConfirmReligion: {
        const char* current = CGXReligion::GetName(GetReligion());
        filled = boundedtext::Format("CONFIRMRELIGION", {current, CGXReligion::GetName(chosenReligion), current});
        break;
    }
    case kConfirmBailiff:
        filled = boundedtext::Format("CONFIRMBAILIFF", {name, Whole(GetBailiffPrice())});
        break;
    case kConfirmCourthouse:
        filled = boundedtext::Format("CONFIRMCOURTHOUSE", {name, Whole(GetCourthousePrice())});
        break;
    case kConfirmCityRights:
        filled = boundedtext::Format("CONFIRMCITYRIGHTS", {name, Whole(GetCityRightPrice())});
        break;
    case kConfirmBarracks:
        filled = boundedtext::Format("CONFIRMBARRACKS", {name, Whole(GetBarrackPrice())});
        break;
    case kConfirmShipyard:
        filled = boundedtext::Format("CONFIRMSHIPYARD", {name, Whole(GetShipyardPrice())});
        break;
    default:
        return nullptr;
    }
    boundedtext::CopyLines(text, sizeof text, filled);
    return text;
}

void CGXPlayer::ConfirmAction(int action)
{
    instantHelp[0] = '\0';
    delayedHelp[0] = '\0';
    // One at a time. While a dialog is open it takes every event, so a
    // second ask can only come from inside its own OK, which is not the
    // moment to delete it.
    if (confirmDialog)
        return;
    const char* text = ConfirmationText(action);
    if (!text)
        return;
    confirmDialog = new CConfirmDialog(text, action, this);
}

void CGXPlayer::PerformConfirmedAction(int action)
{
    switch (action) {
    case kConfirmManufactory:
        BuildFacility(actionProvince, chosenManufactory);
        break;
    case kConfirmFortress:
        ExpandFortress(fortressProvince);
        break;
    case kConfirmMerchant:
        SendMerchant(actionProvince);
        break;
    case kConfirmDisband: {
        if (CGXUnit* unit = GetActionUnit())
            InterfaceHooks::PlaySound(unit->isNaval() ? kSoundDisbandNavy : kSoundDisbandArmy);
        // Taken first: a disbanded unit may leave the list it came from.
        std::vector<DynamicID> chosen;
        if (actionUnitList)
            for (CGXUnit* u : *actionUnitList)
                if (u && u->IsSelected())
                    chosen.push_back(u->GetID());
        for (const DynamicID& id : chosen)
            if (auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(id)))
                DemobilizeUnit(u);
        if (selection)
            selection->DeSelectAll();
        SwitchState(STATE_NONE);
        break;
    }
    case kConfirmReligion:
        ChangeReligion(chosenReligion, false);
        SwitchState(STATE_NONE);
        break;
    case kConfirmBailiff:
        BuildImprovement(actionProvince, kBailiff);
        break;
    case kConfirmCourthouse:
        BuildImprovement(actionProvince, kCourthouse);
        break;
    case kConfirmCityRights:
        BuildImprovement(actionProvince, kCityRights);
        break;
    case kConfirmBarracks:
        BuildImprovement(actionProvince, kBarracks);
        break;
    case kConfirmShipyard:
        BuildImprovement(actionProvince, kShipyard);
        break;
    default:
        break;
    }
}
