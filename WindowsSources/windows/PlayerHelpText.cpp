// The help box's two texts for whatever lies under the mouse: the instant
// text shows at once, the delayed one once the mouse has rested. The first
// rule that applies decides: the report, the status bar, the in-game menu
// (which silences help), the floating windows, the interface buttons, the
// minimap, the side bar's window, the answer pop-ups, the travelling envoys,
// and last the map by what the picking found there and the map mode.
#include "windows/Player.h"

#include <cmath>
#include <string>

#include "foundation/NewText.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "interface/ButtonDB.h"
#include "interface/InformationWindow.h"
#include "interface/Interface.h"
#include "interface/Window.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "military/Leader.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "session/RoutingHooks.h"
#include "sprites/SpriteWorld.h"
#include "sprites/UnitSprite.h"
#include "windows/BoundedText.h"
#include "windows/PlayerPicking.h"
#include "windows/PopupDialog.h"
#include "world/COT.h"
#include "world/Fortress.h"
#include "world/GameMap.h"
#include "world/Goods.h"
#include "world/Ledger.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"

using namespace playerpicking;
using boundedtext::Format;
using boundedtext::FormatText;

namespace {

// The map modes (colour codings) whose province texts differ.
constexpr int kModePolitical = 0;
// A mode value without a constant here falls to the default case of ProvinceHelp, so provinces
// show no text of their own in it.
constexpr int kModeNormal = 1;
constexpr int kModeSingleGood = 2;
constexpr int kModeResources = 3;
constexpr int kModeTrade = 4;
constexpr int kModeDiplomacy = 5;
constexpr int kModeDiplomacyOther = 6;
constexpr int kModeReligion = 7;
constexpr int kModeColonisation = 10;

// The flag-word bits that show ports, centres and their shields.
constexpr int32_t kFlagPorts = 0x80;

// The ledger kinds of the monthly cash balance.
constexpr int kCashIncomes[] = {0, 1, 2, 3, 4, 5, 10, 11};
constexpr int kCashExpenses[] = {0, 1, 14};

// A null province and a null name both give an empty string, so the result can go straight into a
// std::string or a list of format values without a test. Both overloads keep this rule, and
// callers below pass possibly null pointers because of it.
const char* NameOf(const CProvince* p)
{
    const char* name = p ? p->GetName() : nullptr;
    return name ? name : "";
}

const char* NameOf(const CGXCountry* c)
{
    const char* name = c ? c->GetName() : nullptr;
    return name ? name : "";
}

// Rounds towards the larger whole number, so a remnant of 0.2 still shows as 1 and a unit that
// exists never reads as none.
int Up(float value) { return static_cast<int>(std::ceil(value)); }

// The word for the natives' aggressiveness.
const char* AggressivenessKey(int level)
{
    // The steps are tested upwards, so each upper bound alone is enough: 5 passes the first three
    // tests and stops at "CWNMEDIUM". Zero and negative levels share the first word, 7 and 8 have
    // a word each, and 9 or more takes the last.
    if (level <= 0)
        return "CWNNONE";
    if (level <= 2)
        return "CWNVLOW";
    if (level <= 4)
        return "CWNLOW";
    if (level <= 6)
        return "CWNMEDIUM";
    if (level == 7)
        return "CWNHIGH";
    if (level == 8)
        return "CWNVHIGH";
    return "CWNEHIGH";
}

// The leader a stack is named by: its first one.
const char* FirstLeaderName(CGXUnit& unit)
{
    // The count is tested first because Begin() of an empty list must not be dereferenced. Null
    // means that there is no name to show, and callers then leave the leader line out.
    if (unit.NumLeaders() == 0)
        return nullptr;
    CGXLeader* leader = *unit.GetLeaders().Begin();
    return leader ? leader->GetLeaderName() : nullptr;
}

}  // namespace

// The sign and the whole part of the stability as the status bar's help
// gives them: -0.5 is "-" and 0, 0 is "+" and 0.
static void StabilityParts(float stability, int& sign, int& whole)
{
    sign = stability < 0.0f ? '-' : '+';
    whole = static_cast<int>(std::fabs(stability));
}

// Country 0 means no shield. It clears only the country to show and keeps the loaded picture, so
// the reset at the start of each SetHelpText followed by the same country again costs no reload.
void CGXPlayer::SetHelpShield(CGXCountryID country)
{
    helpShieldCountry = country;
    if (country == 0 || !helpShield || helpShieldLoaded == country)
        return;
    // The picture is loaded once per country shown, not once per frame.
    helpShieldLoaded = country;
    helpShield->AllocateBitmap(GetSmallShieldName(country));
    helpShield->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    helpShield->SetTotalFrames(4);
}

namespace {

// The texts are built here at any length and reach the fixed buffers of the player only through
// the final copy in SetHelpText.
struct HelpTexts {
    std::string instant, delayed;
};

// The floating windows' rollovers at the point, each only when it exists.
void WindowRollovers(CPoint point, HelpTexts& out)
{
    if (!gpInterface)
        return;
    if (const char* t = gpInterface->GetWindowInstantRollover(point))
        out.instant = t;
    if (const char* t = gpInterface->GetWindowDelayedRollover(point))
        out.delayed = t;
}

// Last month's listed incomes less its listed expenses, then less the part of m_fEstimation that
// does not go to the treasury share. With an estimate of 100 and a treasury share of 0.25, 75 is
// taken off. Without a ledger the sum starts at zero and only that last deduction remains.
float CashBalance(const CGXCountry& c)
{
    float balance = 0.0f;
    if (const CLedger* ledger = c.m_pLedger) {
        for (int kind : kCashIncomes)
            balance += ledger->lastMonthIncome[kind];
        for (int kind : kCashExpenses)
            balance -= ledger->lastMonthExpense[kind];
    }
    return balance - c.m_fEstimation * (1.0f - c.m_afInvestment[CGXCountry::kShareTreasury]);
}

}  // namespace

// Does the picking itself, for callers that have no selection kind at hand.
void CGXPlayer::SetHelpText()
{
    const CPoint mouse = CInput::MousePosition();
    SetHelpText(GetSelectionAt(mouse.x, mouse.y));
}

// The kind must belong to the present mouse position and to the province, unit and centre
// remembered as under the mouse, because MapHelp reads those members together with it.
void CGXPlayer::SetHelpText(int kind)
{
    const CPoint mouse = CInput::MousePosition();
    const int x = mouse.x, y = mouse.y;
    // Texts and shield are cleared before any rule runs, so a path that finds nothing, or returns
    // early, cannot leave the help of the previous spot on screen.
    instantHelp[0] = '\0';
    delayedHelp[0] = '\0';
    SetHelpShield(0);

    HelpTexts texts;
    // Every exit that may have found a text has to go through this, since the rules write only to
    // the local strings. The in-game menu's return skips it on purpose of silence: both buffers
    // are already empty.
    auto finish = [&] {
        boundedtext::CopyLines(instantHelp, sizeof instantHelp, texts.instant);
        boundedtext::CopyLines(delayedHelp, sizeof delayedHelp, texts.delayed);
    };

    // While the report is shown it takes the whole screen for help: apart from a window lying over
    // it, nothing below this block is asked, not even the status bar, which DrawTopLayer does not
    // draw then either.
    if (_isShown) {
        if (gpInterface && gpInterface->IsWindowAt(x, y)) {
            WindowRollovers(mouse, texts);
        } else {
            if (const char* t = CGXEndOfYearReport::GetInstantRollover(x, y))
                texts.instant = t;
            if (const char* t = CGXEndOfYearReport::GetDelayedRollover(x, y))
                texts.delayed = t;
        }
        return finish();
    }

    // The return stands outside the icon tests, so a gap between two icons gives empty help
    // instead of the text of the map behind the bar.
    if (statusBarFrame && statusBarFrame->isWithin(x, y)) {
        StatusBarHelp(mouse, texts.instant, texts.delayed);
        return finish();
    }

    // The in-game menu covers the screen's meaning: no help while it is open.
    if (RoutingHooks::GetReceiver(RoutingHooks::Target::InGameMenu))
        return;

    if (gpInterface && gpInterface->IsWindowAt(x, y)) {
        WindowRollovers(mouse, texts);
        return finish();
    }

    if (gpInterface && buttonDB) {
        const int id = gpInterface->GetButtonIDAt(x, y);
        // Only -1, no button here, lets the search go on to the minimap and the map. An id for
        // which the database has no button still ends it, with empty texts.
        if (id != -1) {
            if (CGXInterfaceBaseBtn* button = buttonDB->GetButton(id)) {
                // The id is checked against the table before it indexes ButtonDefs, and an id
                // outside it gets a general name. The button's own data fills the placeholders of
                // both its texts.
                const char* name = id >= 0 && id < _BUTTON_NUMOF_ ? ButtonDefs[id].name : "button";
                char instant[256], delayed[256];
                boundedtext::CopyLines(instant, sizeof instant, FormatText(name, button->upperText, {button->data}));
                boundedtext::CopyLines(delayed, sizeof delayed, FormatText(name, button->lowerText, {button->data}));
                texts.instant = instant;
                texts.delayed = delayed;
            }
            return finish();
        }
    }

    if (CMiniMap* minimap = CGameMapView::MiniMap; minimap && minimap->Within(x, y)) {
        texts.delayed = Format("MINIMAP_DRO");
        return finish();
    }

    // The side bar hides the map, so the search ends here even when the current state has no
    // window to ask.
    if (IsOverSideBar(mouse)) {
        if (CInformationWindow* shown = GetWindow(currentState)) {
            if (const char* t = shown->GetInstantRollover(x, y))
                texts.instant = t;
            if (const char* t = shown->GetDelayedRollover(x, y))
                texts.delayed = t;
        }
        return finish();
    }

    // A pop-up's small form names its offer; the map's own text below may
    // still take its place.
    for (CDrawable* d : popups)
        if (auto* popup = dynamic_cast<CPopupDialog*>(d); popup && popup->WithinSmall(x, y))
            if (const char* t = popup->GetRollover())
                texts.instant = t;

    // Unlike a pop-up's text, this one is final: it replaces what a pop-up set above and the map
    // is not asked.
    if (const char* t = mecenats.GetInstantRollover(x, y)) {
        texts.instant = t;
        return finish();
    }

    // MapHelp gets the strings as they stand. Where it writes no instant text, as over a sea
    // province in trade mode, the pop-up's text set above survives.
    MapHelp(kind, mouse, texts.instant, texts.delayed);
    finish();
}

// The tests are not exclusive: should two pictures overlap at the mouse, the later one in this
// order replaces both texts, with the pause button last.
void CGXPlayer::StatusBarHelp(CPoint mouse, std::string& instant, std::string& delayed)
{
    const int x = mouse.x, y = mouse.y;
    // The icons are tested at the position DrawStatusBar last moved them to, so this function
    // needs no layout numbers of its own.
    auto over = [x, y](CSprite* s) { return s && s->Within(x, y); };
    if (over(smallFlag)) {
        int sign = '+', whole = 0;
        StabilityParts(static_cast<float>(GetStability()), sign, whole);
        instant = Format("BAR_FLAG_I", {sign, whole});
        delayed = Format("BAR_FLAG_D");
    }
    if (over(soldierIcon)) {
        // The maximum is doubled before it is truncated, so 40.5 shows as 81 here while the
        // delayed text gives 40.
        instant = Format("BAR_SOLDIER_I",
                         {static_cast<int>(m_fManpower), static_cast<int>(2.0f * m_fMaxManpower)});
        delayed = Format("BAR_SOLDIER_D", {static_cast<int>(m_fMaxManpower)});
    }
    if (over(colonistIcon)) {
        instant = Format("BAR_COLONIST_I", {static_cast<int>(m_fColonists), GetYearlyColonists()});
        delayed = GetYearlyColonistsString();
    }
    if (over(missionaryIcon)) {
        instant = Format("BAR_MISSIONARY_I", {static_cast<int>(m_fMissionaries), GetYearlyMissionaries()});
        delayed = GetYearlyMissionariesString();
    }
    if (over(diplomatIcon)) {
        instant = Format("BAR_DIPLOMAT_I", {static_cast<int>(m_fDiplomats), GetYearlyDiplomats()});
        delayed = GetYearlyDiplomatsString();
    }
    if (over(merchantIcon)) {
        instant = Format("BAR_MERCHANT_I", {static_cast<int>(m_fMerchants), GetYearlyMerchants()});
        delayed = GetYearlyMerchantsString();
    }
    if (over(treasuryIcon)) {
        // The treasury is cut to a whole number, but the balance is handed over as a float, so the
        // text behind this key has to take one.
        instant = Format("BAR_TREASURY_I", {static_cast<int>(m_fTreasury), CashBalance(*this)});
        delayed = Format("BAR_TREASURY_D");
    }
    if (buttonDB)
        if (CGXInterfaceBaseBtn* pause = buttonDB->GetButton(BUTTON_PAUSE); pause && pause->Within(x, y)) {
            instant = pause->upperText;
            delayed = pause->lowerText;
        }
}

// The selection kind decides first; the map mode matters mainly for provinces, which go on to
// ProvinceHelp. A case that has nothing to say leaves both strings untouched.
void CGXPlayer::MapHelp(int kind, CPoint mouse, std::string& instant, std::string& delayed)
{
    const int x = mouse.x, y = mouse.y;
    const int mode = CGameMapBase::MapMode.mode;
    const int32_t flags = CGameMapBase::MapMode.flags;
    // Either pointer may be null whatever the kind says, so each case tests the one it uses before
    // reading it.
    CProvince* p = MapProvince(provinceUnderMouse);
    CGXUnit* u = unitUnderMouse;

    switch (kind) {
    case SELECTION_NOTHING:
    case SELECTION_UNDISCOVERED: {
        // Beyond the last province lies the world's border.
        const int raw = CGameMap::GetId(CGameMapBase::ScreenToWorld(mouse));
        // The raw map id is read afresh because the border has no province to name. Ids above the
        // last province count as border in every mode, while undiscovered land stays without a
        // text in the single good mode.
        if (raw > kLastProvince)
            instant = Format("BORDER");
        else if (mode != kModeSingleGood)
            instant = Format("TERRAINCOGNITA");
        return;
    }
    // Pointing at a unit's entry in the status bar also highlights it in its province's stack. The
    // help itself is the same as for the unit on the map, hence the fall through.
    case SELECTION_OWN_STATUSBAR:
        if (u)
            if (CGXUnitList* stack = u->GetProvinceUnitList())
                stack->SetHighlighted(u);
        [[fallthrough]];
    case SELECTION_OWN_UNIT:
    case SELECTION_UNLOAD: {
        if (!u)
            return;
        if (CGXLandUnit* army = u->GetArmy()) {
            // Each arm is rounded up on its own: 1.2 infantry, no cavalry and 0.1 artillery read
            // "(2/0/1)".
            delayed = FormatText("army strength", "(%d/%d/%d)",
                                 {Up(army->GetInfantry()), Up(army->GetCavalry()), Up(army->GetArtillery())});
        } else if (CGXNavalUnit* fleet = u->GetFleet()) {
            // The bracketed number is worked out from the rounded counts, with a transport
            // counting twice. Three warships, one galley and four transports give 3 + 1 + 2 * 4 =
            // 12, so with 5 in use the second line reads "5[12]".
            const int w = Up(fleet->GetWarships()), g = Up(fleet->GetGalleys()), t = Up(fleet->GetTransports());
            delayed = FormatText("fleet strength", "(%d/%d/%d)\n%d[%d]", {w, g, t, fleet->GetUsedTPC(), w + g + 2 * t});
            if (CProvince* at = u->GetProvince(); at && at->port)
                at->port->highlighted = 1;
        }
        if (const char* leader = FirstLeaderName(*u))
            delayed += FormatText("leader", "\n(%s)", {leader});
        instant = u->GetName() ? u->GetName() : "";
        if (u->GetCountry())
            SetHelpShield(u->GetCountry()->GetCountryID());
        return;
    }
    case SELECTION_FOREIGN_UNIT:
    case SELECTION_FOREIGN_STATUSBAR: {
        if (!u)
            return;
        // A foreign stack is told only as one total of all its units, not split by arm as the
        // player's own are. Without a stack the total is 0.
        CGXUnitList* stack = u->GetProvinceUnitList();
        if (u->isNaval())
            delayed = Format("RPSHIP", {stack ? stack->GetWarships() + stack->GetGalleys() + stack->GetTransports() : 0});
        else
            delayed = Format("RPMEN", {stack ? stack->GetInf() + stack->GetCav() + stack->GetArt() : 0});
        if (const char* leader = FirstLeaderName(*u))
            delayed += FormatText("leader", "\n(%s)", {leader});
        if (stack) {
            // Each country is named once, in the order its first unit comes in the stack: units of
            // countries 5, 5 and 9 add two lines. The range test must come before the array is
            // read, and it also passes over units without a country, which get -1.
            bool named[CGXCountry::kSlots] = {};
            for (CGXUnit* each : *stack) {
                CGXCountry* c = each ? each->GetCountry() : nullptr;
                const int k = c ? c->GetCountryID() : -1;
                if (k < 0 || k >= CGXCountry::kSlots || named[k])
                    continue;
                named[k] = true;
                delayed += "\n";
                delayed += NameOf(c);
            }
        }
        return;
    }
    case SELECTION_OWN_TRADING_POST:
    case SELECTION_OWN_CITY:
    case SELECTION_OWN_PROVINCE:
    case SELECTION_NO_OWNER:
    case SELECTION_FOREIGN_PROVINCE:
        if (p)
            ProvinceHelp(*p, mode, mouse, instant, delayed);
        return;
    case SELECTION_PORT:
        // A port answers only while the map mode shows ports. Its highlight is kept for the
        // player's own ports, but the name is given for anyone's.
        if (p && (flags & kFlagPorts)) {
            if (p->owner == this && p->port)
                p->port->highlighted = 1;
            instant = FormatText("port", "%s %s", {TextStrings.GetString("RPPORT"), NameOf(p)});
        }
        return;
    case SELECTION_SEA:
        if (p && (mode == kModePolitical || mode == kModeNormal))
            instant = NameOf(p);
        return;
    case SELECTION_COT:
    case SELECTION_COT_SHIELD: {
        // The picking names the centre's own province.
        CProvince* centre = MapProvince(cotUnderMouse);
        if (!centre)
            return;
        // Both the picture and the shield answer only when their flag is set. Otherwise the case
        // returns before the owner's shield is set, so no shield appears without a text.
        if (kind == SELECTION_COT && (flags & kModeCentres) && centre->cot)
            instant = Format("RPCOT", {NameOf(MapProvince(centre->cot->GetLocation()))});
        else if (kind == SELECTION_COT_SHIELD && (flags & kModeCentreShields))
            instant = Format("RPCLICKCOT", {NameOf(centre)});
        else
            return;
        if (centre->owner)
            SetHelpShield(centre->owner->GetCountryID());
        return;
    }
    case SELECTION_CAPITAL:
        if (p && p->owner) {
            CGXCountry* owner = p->owner;
            instant = Format("RPSTABILITYICON_I", {NameOf(owner), owner->GetStability(),
                                                   owner->GetLandTech().GetCurrentLevel(),
                                                   owner->GetNavalTech().GetCurrentLevel()});
            delayed = Format("RPSTABILITYICON_D");
        }
        return;
    case SELECTION_CONSTRUCTION: {
        if (!p)
            return;
        // The construction under the mouse may belong to a neighbour of the province found there,
        // so the neighbours are asked in turn when the province itself has no text. The first hit
        // ends the loop.
        const char* t = p->constructions.GetInstantRollover(x, y);
        for (int i = 0; !t && i < p->neighborCount; ++i)
            if (CProvince* n = MapProvince(p->neighbors[i].id))
                t = n->constructions.GetInstantRollover(x, y);
        if (t)
            instant = t;
        return;
    }
    default:
        return;
    }
}

// The texts depend on the map mode, and the province may be without an owner. Within a mode, a
// picture under the mouse goes before the province's own name.
void CGXPlayer::ProvinceHelp(CProvince& p, int mode, CPoint mouse, std::string& instant, std::string& delayed)
{
    CGXCountry* owner = p.owner;
    switch (mode) {
    case kModePolitical:
    case kModeDiplomacy:
    case kModeDiplomacyOther:
        // The province's name stays only on land without an owner; otherwise the alliances text
        // takes its place.
        delayed = NameOf(&p);
        if (owner) {
            instant = NameOf(owner);
            delayed = GetAlliancesRollover(CGameMap::_pActiveCountry, owner);
        }
        return;
    case kModeNormal:
        // The natives' text needs the mouse on the village picture itself; elsewhere in the
        // province the usual text follows. The tolerance serves twice, as word and as number: 12
        // natives with tolerance 5 show 1200, the word for "CWNMEDIUM" and 5.
        if (p.natives > 0) {
            CSpriteWorld* village = p.nativesSprite.GetMapSprite();
            if (village && village->Within(mouse.x, mouse.y)) {
                instant = Format("PIWNATIVE",
                                 {p.natives * 100, TextStrings.GetString(AggressivenessKey(p.tolerance)), p.tolerance});
                return;
            }
        }
        if (owner) {
            delayed = GetInfoText(p);
            delayed += "\n";
            // A province without a controller counts as held by its owner, so the second name
            // appears only when somebody else holds it.
            if (!p.controller || p.controller == owner)
                delayed += Format("ROWN", {NameOf(owner)});
            else
                delayed += Format("ROWNCON", {NameOf(owner), NameOf(p.controller)});
        }
        instant = Format("RINFO", {NameOf(&p)});
        return;
    case kModeSingleGood:
    case kModeResources: {
        CGoods* goods = p.GetGoodsProduced();
        // The picture belongs to the goods and not to the province, so it may still stand where
        // another province put it. It has to be moved here before the hit test means anything.
        CSpriteWorld* symbol = goods ? goods->resourcePicture : nullptr;
        if (owner && symbol) {
            // Where the map draws it (ProvinceDrawing.cpp).
            symbol->MoveTo(p.constructionX, p.constructionY);
            if (symbol->Within(mouse.x, mouse.y)) {
                instant = Format("RINFO", {goods->description ? goods->description : ""});
                return;
            }
        }
        instant = Format("RINFO", {NameOf(&p)});
        return;
    }
    case kModeTrade: {
        CProvince* centre = p.cot ? MapProvince(p.cot->GetLocation()) : nullptr;
        if (owner && p.cot && owner->AmIRefusingTrade(GetCountryID()))
            instant = Format("ROLLREFTRADE", {NameOf(owner)});
        if (owner) {
            CGoods* goods = p.GetGoodsProduced();
            delayed = Format("RCOTTR", {NameOf(&p), goods && goods->description ? goods->description : ""});
        }
        // While a merchant is being placed, the text quotes the price for the centre of trade, not
        // for the province under the mouse, cut to a whole number as ConfirmationText does.
        if (currentState == STATE_MERCHANT) {
            if (!centre)
                instant = Format("CANTSENDMER");
            else
                instant = Format("SNDMERCHANT", {NameOf(centre), static_cast<int>(GetMerchantCost(centre->id))});
        } else if (centre) {
            instant = Format("RINFO", {NameOf(centre)});
        }
        return;
    }
    case kModeReligion:
        if (owner) {
            instant = FormatText("religions", "%s: %s \n%s: %s",
                                 {NameOf(owner), CGXReligion::GetName(owner->GetReligion()), NameOf(&p),
                                  CGXReligion::GetName(p.GetReligion())});
            // The three notes are independent of each other and are appended, so one province can
            // show all of them.
            if (owner->IsEmperor())
                delayed += Format("ROL_EMP");
            if (owner->IsHeiligesReich())
                delayed += Format("ROL_ELEC");
            if (p.empire)
                delayed += Format("ROL_HRE");
        }
        return;
    case kModeColonisation:
        if (owner && owner != this) {
            instant = Format("CANTSENDCOLONIST1", {NameOf(owner)});
            return;
        }
        // Running colonial work is reported before a lack of money. The money text needs the
        // treasury to fall short of both prices: with 50 in hand, a colony at 80 and a trading
        // post at 40, nothing is said, since one of the two can be paid.
        if (p.constructions.IsColonial())
            instant = Format("CANTSENDCOLONIST3");
        else if (m_fTreasury < GetColonialCost(p.id) && m_fTreasury < GetTPostCost(p.id))
            instant = Format("CANTSENDCOLONIST2");
        return;
    default:
        return;
    }
}
