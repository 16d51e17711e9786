/*
 * Keeps a province summary in two layers. InitState paints the text, settlement picture, religion,
 * trade and income marks into the window's own image; Draw copies that to the back buffer and adds
 * the goods button, back button, shields and title on top. No member caches the selection:
 * Province() reads CGameMapProvince::nSelected afresh, so these methods follow whatever is
 * selected at that moment. Update places the buttons, turns clicks into state switches and asks
 * for the window's state again on a month tick or refresh event. Both rollover methods write into
 * the one rollover buffer, so a returned text lasts only until the next one is made.
 */
#include "windows/HProvinceWindow.h"

#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/LightedButton.h"
#include "map/GameMap.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/TradingPost.h"

namespace {

constexpr const char* kPicture = "GFX/Interface/iw_hprovince.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr int kEscape = 14;
constexpr int kTerrainImpassable = 6;
// Used for unowned provinces only: a terrain up to 4 goes to STATE_PROVINCE, 6 to STATE_NONE, and
// what remains, such as 5, to STATE_SEA.
constexpr int kLastLandTerrain = 4;

// These offsets count from the window's top left corner. They are used as they stand when painting
// into the window's image, and need GetPosition() added for anything drawn or hit on the screen.
const CPoint kControllerShieldAt{24, 19};
const CPoint kOwnerShieldAt{172, 19};
const CPoint kSettlementCentre{40, 74};
const CPoint kReligionAt{28, 100};
// The mark is painted at y 100, but its mouse area lies two pixels lower.
const CPoint kReligionMouseAt{28, 102};
const CPoint kCotAt{24, 150};
const CPoint kRatingAt{16, 205};
const CPoint kGoodsAt{16, 258};
constexpr int kLabelX = 66, kValueX = 146;
constexpr int kTitleX = 112, kTitleY = 21;
constexpr int kButtonsY = 319;
constexpr int kDataLeft = 67;

uint16_t Gold() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 189, 0)); }

// Leaves the sprite with the new destination and position. A caller that also uses the sprite for
// mouse hits has to move it back to screen coordinates afterwards.
void Put(CSprite* s, int x, int y, CImage* into)
{
    if (!s || !into)
        return;
    s->SetDestinationImage(into);
    s->MoveTo(x, y);
    s->Draw(kDrawPassMap);
}

// A sprite that has no image yet, such as a shield whose country was null, counts as not hit.
bool Over(CSprite* s, int x, int y) { return s && s->GetImage() && s->Within(x, y); }

}  // namespace

CHProvinceWindow::CHProvinceWindow(CGXPlayer* owner) : CInformationWindow(owner, kPicture)
{
    // The fonts come from InterfaceFont and are not deleted by the destructor, unlike the sprites
    // and buttons created below.
    bold = InterfaceFont(kBold);
    plain = InterfaceFont(kPlain);
    religionMark = new CSprite("GFX/Interface/religions.bmp");
    religionMark->SetTotalFrames(11);
    religionMark->LoadPalette();
    valueRating = new CSprite("GFX/Interface/anim_value.bmp");
    valueRating->SetTotalFrames(6);
    cotIcon = new CSprite("GFX/Interface/cot.bmp");
    goodsButton = new CGXLightedButton("GFX/Interface/PIW/buildings\\resource.bmp", 0, -1);
    goodsButton->SetLocalPalette(CPalette::FindPalette("resource.bmp"));
    goodsButton->SetTotalFrames(21);
    backButton = new CGXBackButton(TextStrings.GetString("BACK"), bold, 0);
    backButton->shortcut = kEscape;
    // The shields start without a picture; InitState loads one once the countries are known.
    controllerShield = new CSprite();
    ownerShield = new CSprite();
}

CHProvinceWindow::~CHProvinceWindow()
{
    delete religionMark;
    delete valueRating;
    delete cotIcon;
    delete goodsButton;
    delete backButton;
    delete controllerShield;
    delete ownerShield;
    // The burn button belongs to the player's button table, so it is not deleted, only released.
    // The handler is cleared only if it is still this window: left alone it would point at a
    // destroyed object, and cleared blindly it would cut off another window that had taken the
    // button over.
    if (player && player->buttonDB)
        if (CGXInterfaceBaseBtn* b = player->buttonDB->buttons[BUTTON_BURN_TP]; b && b->handler == this)
            b->handler = nullptr;
}

// May give null, so callers test the result before using it.
CProvince* CHProvinceWindow::Province() const { return CGXPlayer::ProvinceAt(CGameMapProvince::nSelected); }

// ---------------------------------------------------------------- ratings

CHProvinceWindow::Rating CHProvinceWindow::RateIncome(float v)
{
    // The upper limits are exclusive and compared as floats: 5.9 gives HPVLOW with 1, 6.0 gives
    // HPLOW with 2. The value is also the frame of valueRating, so it has to stay within that
    // sprite's six frames, 0 to 5.
    if (v < 1.0f)
        return {"HPNONE", 0};
    if (v < 6.0f)
        return {"HPVLOW", 1};
    if (v < 11.0f)
        return {"HPLOW", 2};
    if (v < 21.0f)
        return {"HPMEDIUM", 3};
    if (v < 51.0f)
        return {"HPHIGH", 4};
    return {"HPVHIGH", 5};
}

// Here the upper limits are inclusive: 6 is still HPLOW and 7 is HPMEDIUM. A negative value counts
// as none.
const char* CHProvinceWindow::RateTrade(int v)
{
    if (v <= 0)
        return "HPNONE";
    if (v <= 2)
        return "HPVLOW";
    if (v <= 6)
        return "HPLOW";
    if (v <= 12)
        return "HPMEDIUM";
    if (v <= 50)
        return "HPHIGH";
    if (v <= 100)
        return "HPVHIGH";
    return "HPEHIGH";
}

const char* CHProvinceWindow::FortressKey(int level)
{
    static const char* const kKeys[] = {"EYRFORT0", "EYRFORT1", "EYRFORT2", "EYRFORT3",
                                        "EYRFORT4", "EYRFORT5", "EYRFORT6"};
    // A level outside 1 to 6 falls back to EYRFORT0, so 7 or -1 can't read beyond the array.
    return level >= 1 && level <= 6 ? kKeys[level] : kKeys[0];
}

CHProvinceWindow::Settled CHProvinceWindow::SettlementNumbers(const CProvince& p)
{
    // The city is asked first, so a trading post counts only where there is no city. A post of
    // level 3 gives {30, 0}, and its fortress 0 then prints as EYRFORT0. With neither, both
    // numbers are 0.
    if (p.city)
        return {static_cast<int>(p.city->GetPopulation()), static_cast<int>(p.city->fortress.GetLevel())};
    if (p.tradingPost)
        return {static_cast<int>(p.tradingPost->GetLevel() * 10.0f), 0};
    return {0, 0};
}

// ---------------------------------------------------------------- the state

void CHProvinceWindow::InitState()
{
    CProvince* p = Province();
    if (player) {
        if (p) {
            char name[256];
            toupperstring(p->GetName() ? p->GetName() : "", name);
            player->SetHeader(name, player->GetInfoText(*p));
        }
        // Takes over the side-bar's burn button so that HandleButtonPressed here answers it; the
        // destructor gives it up again.
        if (player->buttonDB)
            if (CGXInterfaceBaseBtn* burn = player->buttonDB->buttons[BUTTON_BURN_TP])
                burn->handler = this;
        player->actionProvince = CGameMapProvince::nSelected;
        // With nothing selected, the player's capital is selected instead.
        if (CGameMapProvince::nSelected == 0 && gpMap)
            gpMap->Select(player->m_nCapital);
    }
    // Looked up a second time because the selection may just have moved to the capital.
    p = Province();
    if (!p || !player)
        return;
    // An unowned province is passed on to another state and nothing is painted. The code below
    // relies on this return, since it uses p->owner without a test.
    if (!p->owner) {
        if (p->terrain == kTerrainImpassable)
            player->SwitchState(STATE_NONE);
        else if (p->terrain <= kLastLandTerrain)
            player->SwitchState(STATE_PROVINCE);
        else
            player->SwitchState(STATE_SEA);
        return;
    }

    AllocateBitmap(kPicture);
    Individualize();
    CImage* image = GetImage();
    // Where the window lies on the screen. It is added for the shields and mouse areas, but not
    // for what is painted into the image.
    const CPoint at = GetPosition();
    // Draw paints the shields straight onto the back buffer without moving them, so they get
    // screen positions here. A null country leaves its shield as it was.
    auto shieldOf = [&](CSprite* s, CGXCountry* c, CPoint where) {
        if (!c)
            return;
        s->AllocateBitmap(CGXCountry::GetSmallShieldName(c->GetCountryID()));
        s->SetTotalFrames(4);
        s->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
        s->SetFrame(0);
        s->MoveTo(at.x + where.x, at.y + where.y);
    };
    shieldOf(controllerShield, p->controller, kControllerShieldAt);
    shieldOf(ownerShield, p->owner, kOwnerShieldAt);
    // Stands after the shields on purpose: they don't need the window's image or the fonts.
    if (!image || !bold || !plain)
        return;

    char value[256];
    // Prints one row: the label in gold at x 66 and the value at x 146, on the same y. The mouse
    // bands in the rollover methods follow these rows, so a moved row needs its band moved too.
    auto pair = [&](int y, const char* key, const char* text, uint16_t colour) {
        plain->PrintDrop(TextStrings.GetString(key), kLabelX, y, image, Gold());
        plain->PrintDrop(text, kValueX, y, image, colour);
    };
    if (p->GetSettlement()) {
        plain->PrintDropCenter(p->owner->GetName(), kTitleX, kTitleY + bold->GetCellHeight(), image, Gold());
        if (CGXSettlement* settlement = p->GetSettlementPtr(); settlement && settlement->sprite &&
                                                               settlement->sprite->GetMapSprite()) {
            // The map's picture of the settlement, drawn once into the
            // window's picture and put back where the map keeps it.
            CSprite* s = settlement->sprite->GetMapSprite();
            // The sprite is the map's, so its position, origin and destination are saved here and
            // all three restored after the drawing.
            const CPoint was = s->GetPosition();
            const CPoint origin = s->origin;
            CImage* destination = s->GetDestinationImage();
            // With the origin at zero, MoveTo sets the top left corner, which the centring below
            // counts on. A picture of 60 by 40 lands at 40 - 30 = 10 and 74 - 20 = 54.
            s->SetOrgin(0, 0);
            s->SetDestinationImage(image);
            // The CSprite:: prefix calls the base versions directly, bypassing any override in the
            // sprite's own class.
            s->CSprite::MoveTo(kSettlementCentre.x - s->GetWidth() / 2, kSettlementCentre.y - s->GetHeight() / 2);
            s->CSprite::Draw(kDrawPassMap);
            s->CSprite::MoveTo(was.x, was.y);
            s->SetOrgin(origin.x, origin.y);
            s->SetDestinationImage(destination);
        }
        const Settled numbers = SettlementNumbers(*p);
        // The growth loses any fraction, and a backslash is written before the percent sign: 1200
        // people growing by 2.9 print as 1200, then 2, backslash and percent in brackets.
        std::snprintf(value, sizeof value, "%d (%d\\%c)", numbers.population,
                      static_cast<int>(p->GetPopulationGrowth()), '%');
        pair(54, "HPWPOP", value, Gold());
        std::snprintf(value, sizeof value, "%d\\%c", p->GetRevoltRisk(), '%');
        pair(68, "HPWREVOLT", value, Gold());
        std::snprintf(value, sizeof value, "%.1f", static_cast<double>(p->GetManPower()));
        pair(82, "HPWMANPW", value, Gold());
        pair(96, "HPWFORT", TextStrings.GetString(FortressKey(numbers.fortress)), Gold());
    }

    std::snprintf(value, sizeof value, "%d", p->GetSupplyLimit(*player, false));
    // The first match wins: green if the province is itself a supply source for the player, yellow
    // if only a neighbour is one, red otherwise.
    const uint16_t supply = p->IsTrueSupplySource(player)        ? CVideo::TrueToHigh(0, 255, 0)
                            : p->HasAdjacentSupplySource(player) ? CVideo::TrueToHigh(255, 255, 0)
                                                                 : CVideo::TrueToHigh(255, 0, 0);
    pair(110, "HPWSUPPLY", value, supply);
    std::snprintf(value, sizeof value, "%d\\%c", p->GetMaxAttrition(*player, false), '%');
    pair(124, "HPWATTRITION", value, Gold());

    // The religion's number serves directly as the frame, so it has to fit the 11 frames set in
    // the constructor, 0 to 10.
    religionMark->SetFrame(p->GetReligion());
    Put(religionMark, kReligionAt.x, kReligionAt.y, image);
    // The mark is now part of the window's image. From here on the sprite serves only as a mouse
    // area for Over(), so it moves to screen coordinates and lets go of the image. The trade icon
    // and the income rating below are treated the same way.
    religionMark->MoveTo(at.x + kReligionMouseAt.x, at.y + kReligionMouseAt.y);
    religionMark->SetDestinationImage(nullptr);
    plain->Print(CGXCulture::GetName(p->culture), religionMark->GetWidth() / 2 + 16, religionMark->GetHeight() + 100,
                 image, Gold());

    Put(cotIcon, kCotAt.x, kCotAt.y, image);
    cotIcon->MoveTo(at.x + kCotAt.x, at.y + kCotAt.y);
    cotIcon->SetDestinationImage(nullptr);
    bold->PrintDropCenter(TextStrings.GetString("HPWCOT"), 132, 160, image, Gold());
    // Cleared first, so that a 1 from an earlier province doesn't stay when this one names no
    // centre.
    centreShown = 0;
    // A province in no centre of trade names none.
    if (p->cot)
        if (CProvince* centre = CGXPlayer::ProvinceAt(p->cot->GetLocation())) {
            plain->PrintDropCenter(centre->GetName() ? centre->GetName() : "", 132, 177, image, Gold());
            centreShown = 1;
        }

    bold->PrintDropCenter(TextStrings.GetString("HPWTAX"), 132, 216, image, Gold());
    const float income = p->GetYearlyIncome();
    // The rating is taken from the exact income, while the text gets the whole number: 5.9 is
    // rated HPVLOW and passes 5 to the text.
    const Rating r = RateIncome(income);
    rating = r.value;
    FormatLocalised(value, sizeof value, r.key, {static_cast<int>(income)});
    plain->PrintDropCenter(value, 132, 235, image, Gold());
    valueRating->SetFrame(rating);
    Put(valueRating, kRatingAt.x, kRatingAt.y, image);
    valueRating->MoveTo(at.x + kRatingAt.x, at.y + kRatingAt.y);
    valueRating->SetDestinationImage(nullptr);

    bold->PrintDropCenter(TextStrings.GetString("HPWTRA"), 132, 276, image, Gold());
    // Twelve months make the yearly value, and its fraction is dropped before rating: 1.07 a month
    // becomes 12.84, then 12, which is still HPMEDIUM.
    const int trade = static_cast<int>(p->GetTradeValue() * 12.0f);
    FormatLocalised(value, sizeof value, RateTrade(trade), {trade});
    plain->PrintDropCenter(value, 132, 293, image, Gold());
}

// ---------------------------------------------------------------- drawing

int CHProvinceWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    CProvince* p = Province();
    // Without a province the base window has already been drawn, but nothing is laid over it.
    if (!p || !back)
        return 0;
    const CPoint at = GetPosition();
    // A province without goods shows frame 0. The button gets its screen position here, so its
    // mouse area follows the last Draw.
    goodsButton->SetFrame(p->goods ? p->goods->type : 0);
    goodsButton->MoveTo(at.x + kGoodsAt.x, at.y + kGoodsAt.y);
    for (CSprite* s : {static_cast<CSprite*>(goodsButton), static_cast<CSprite*>(backButton), controllerShield,
                       ownerShield}) {
        s->SetDestinationImage(back);
        s->Draw(type);
    }
    if (bold) {
        char title[256];
        // The city's name is the title if there is one and it isn't empty; otherwise the
        // province's name is used.
        const char* name = p->city && p->city->GetName() && *p->city->GetName() ? p->city->GetName() : p->GetName();
        toupperstring(name ? name : "", title);
        bold->PrintDropCenter(title, at.x + kTitleX, at.y + kTitleY, back, Gold());
    }
    return 0;
}

// ---------------------------------------------------------------- input

void CHProvinceWindow::HandleButtonPressed(int id)
{
    // Burning acts on the province selected at the time of the press and then leaves the window.
    // The return keeps the base window from handling the same press.
    if (id == BUTTON_BURN_TP && player) {
        player->DestroyTradingPost(CGameMapProvince::nSelected);
        player->SwitchState(STATE_NONE);
        return;
    }
    CInformationWindow::HandleButtonPressed(id);
}

int CHProvinceWindow::Update(CGXEvent* event)
{
    // Without a player there is nothing to switch or place, so the base window alone handles the
    // event.
    if (!event || !player)
        return CInformationWindow::Update(event);
    const CPoint at = GetPosition();
    CGXInterfaceBaseBtn* burn = player->buttonDB ? player->buttonDB->buttons[BUTTON_BURN_TP] : nullptr;
    // Tested on each event, so the layout follows the player's right to burn the post. If allowed,
    // the two buttons are centred at x 66 and 158: buttons 100 wide start at 16 and 108. If not,
    // the back button is centred between those at 112 and the burn button is parked off the
    // screen, out of reach of the mouse.
    if (player->CanDestroyTradingPost(CGameMapProvince::nSelected)) {
        if (burn)
            burn->MoveTo(at.x + 158 - burn->GetWidth() / 2, at.y + kButtonsY);
        backButton->MoveTo(at.x + 66 - backButton->GetWidth() / 2, at.y + kButtonsY);
    } else {
        if (burn)
            burn->MoveTo(-1000, -1000);
        backButton->MoveTo(at.x + kTitleX - backButton->GetWidth() / 2, at.y + kButtonsY);
    }

    int r = backButton->Update(event);
    if (backButton->fired) {
        player->SwitchState(STATE_NONE);
        return r != 0 ? r : 3;
    }
    // The goods button sees the event only if the back button made nothing of it.
    if (r == 0) {
        r = goodsButton->Update(event);
        if (goodsButton->isDown()) {
            // Released before switching; a button left down would cause the same switch again on
            // the next event.
            goodsButton->Up();
            player->SwitchState(STATE_RESOURCE);
            return 3;
        }
    }
    const int type = static_cast<int>(event->GetType());
    // The figures are painted only in InitState, so redrawing alone would keep showing old ones.
    // Asking for the window's own state again is how they are renewed.
    if (type == _CGXEVT_TIMER_MONTH_ || type == _CGXEVT_REFRESHWINDOWS_) {
        player->SwitchState(STATE_HPROVINCE);
        return r;
    }
    if (type == _CGXEVT_MOUSELBUP_) {
        // This cast fits mouse events only, so it has to stay inside the type test.
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        if (Over(religionMark, d->x, d->y)) {
            player->SwitchState(STATE_RELIGION);
            return 3;
        }
        CProvince* p = Province();
        // The icon is painted even for a province in no centre of trade, hence the test of p->cot
        // before it is used.
        if (Over(cotIcon, d->x, d->y) && p && p->cot) {
            const CPoint centre = CGameMap::GetCenterPoint(p->cot->GetLocation());
            CGameMapBase::SetFocus(centre.x, centre.y);
            CGameMapBase::InvalidateMap();
            return 3;
        }
    }
    return r != 0 ? r : CInformationWindow::Update(event);
}

// ---------------------------------------------------------------- rollovers

char* CHProvinceWindow::GetInstantRollover(int x, int y)
{
    CProvince* p = Province();
    // An owner is required here, so the owner's name can be read below without another test.
    if (!p || !p->owner || !player)
        return nullptr;
    // Writes into the shared rollover member and returns it, so a caller must not free the text or
    // keep it past the next rollover call.
    auto fill = [&](const char* key, std::initializer_list<TextArg> args = {}) {
        FormatLocalised(rollover, sizeof rollover, key, args);
        return rollover;
    };
    auto copy = [&](const char* text) {
        std::snprintf(rollover, sizeof rollover, "%s", text ? text : "");
        return rollover;
    };
    const char* name = p->GetName() ? p->GetName() : "";
    // The sprites are tried before the text rows, and the first hit wins.
    if (p->controller && Over(controllerShield, x, y))
        return fill("HPCONI1", {p->controller->GetName()});
    if (Over(ownerShield, x, y))
        return fill("HPOWNI1", {p->owner->GetName()});
    if (Over(goodsButton, x, y))
        return fill("HPINFOABOUT", {p->goods ? TextStrings.GetString(p->goods->GetKey()) : ""});
    if (Over(valueRating, x, y))
        return fill("HPTAXINFO", {name});
    if (Over(cotIcon, x, y))
        return fill("HPCOTINFO", {name});
    if (Over(religionMark, x, y))
        return fill("HPREL_IRO", {CGXReligion::GetName(p->GetReligion())});
    const CPoint at = GetPosition();
    // Left of x 67 only the sprites above answer the mouse.
    if (x < at.x + kDataLeft || x >= at.x + GetWidth())
        return nullptr;
    const int dy = y - at.y;
    // Each band covers one row printed by InitState: the row at y 54 answers from 55 to 67. The
    // lines between the first rows, 68, 82 and 96, give no text.
    if (dy >= 55 && dy <= 67)
        return fill("HPPOPI1");
    if (dy >= 69 && dy <= 81)
        return fill("HPREVOLT", {name});
    if (dy >= 83 && dy <= 95)
        return fill("HPWMANPW_I");
    if (dy >= 97 && dy <= 111)
        return fill("HPFORTI1");
    if (dy >= 112 && dy <= 124)
        return fill("HPSUPPLY_IRO");
    if (dy >= 125 && dy <= 137)
        return copy(p->GetMaxAttritionString(player, false));
    if (dy >= 206 && dy <= 257)
        return copy(p->GetProvinceIncomeIRO());
    if (dy >= 259 && dy <= 319)
        return copy(p->GetTradeIncomeIRO());
    return nullptr;
}

char* CHProvinceWindow::GetDelayedRollover(int x, int y)
{
    CProvince* p = Province();
    // Unlike the instant text, this one goes on without an owner, so the owner's shield is tested
    // separately below.
    if (!p || !player)
        return nullptr;
    auto fill = [&](const char* key) {
        FormatLocalised(rollover, sizeof rollover, key, {});
        return rollover;
    };
    auto copy = [&](const char* text) {
        std::snprintf(rollover, sizeof rollover, "%s", text ? text : "");
        return rollover;
    };
    if (p->controller && Over(controllerShield, x, y))
        return fill("HPCONI2");
    if (p->owner && Over(ownerShield, x, y))
        return fill("HPOWNI2");
    // These have a short text only. Returning here also keeps the rows below from answering where
    // one of the sprites reaches past x 67.
    if (Over(goodsButton, x, y) || Over(valueRating, x, y) || Over(cotIcon, x, y))
        return nullptr;
    if (Over(religionMark, x, y))
        return fill("HPREL_DRO");
    const CPoint at = GetPosition();
    if (x < at.x + kDataLeft || x >= at.x + GetWidth())
        return nullptr;
    const int dy = y - at.y;
    if (dy >= 55 && dy <= 67) {
        // The long population text needs a city; a trading post gets the short one alone.
        if (!p->city)
            return nullptr;
        fill("HPPOPI2");
        const size_t n = std::strlen(rollover);
        // Appends behind the text just written, within what is left of the buffer: after 48
        // characters, 2000 of the 2048 bytes remain, terminator included.
        std::snprintf(rollover + n, sizeof rollover - n, "%s", p->GetPopulationGrowthString());
        return rollover;
    }
    if (dy >= 69 && dy <= 81)
        return copy(p->GetRevoltRiskString());
    if (dy >= 97 && dy <= 110)
        return fill("HPFORTI2");
    if (dy >= 111 && dy <= 124)
        return copy(p->GetSupplyLimitString(player));
    if (dy >= 206 && dy <= 257)
        return copy(p->GetProvinceIncomeDRO());
    if (dy >= 259 && dy <= 319)
        return copy(p->GetTradeIncomeDRO());
    // The manpower and attrition rows end up here, as they have no long text.
    return nullptr;
}
