/*
 * Presents a province as a target for colonists and traders, with time, chance and cost for each
 * in its own column, and sends the one whose button is pressed. Update offers an event to the back
 * button, the two send buttons, the map and the base window in that order. Draw fills the window
 * for ShownProvince, which need not be chosen yet, while the send buttons and the rollovers work
 * on picked alone. Sending ends in STATE_NONE, as the back button does.
 */
#include "windows/ColonistWindow.h"

#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Goods.h"
#include "world/MinorCountries.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kEscape = 14;
constexpr int kColonisationMapMode = 10;
// The goods type for which PriceKey ignores the price it is given.
constexpr int kGold = 2;

// Turns a tint into the 16-bit colour the fonts print with. kBase has no case of its own and comes
// out of the default as the yellow of the captions.
unsigned short Colour(CColonistWindow::Tint t)
{
    switch (t) {
    case CColonistWindow::kGrey:
        return CVideo::TrueToHigh(128, 128, 128);
    case CColonistWindow::kRed:
        return CVideo::TrueToHigh(224, 0, 0);
    case CColonistWindow::kGreen:
        return CVideo::TrueToHigh(0, 224, 0);
    default:
        return CVideo::TrueToHigh(255, 192, 0);
    }
}

}  // namespace

// release() hands the buttons over to raw members, so the destructor has to delete them along with
// the sprites.
CColonistWindow::CColonistWindow(CGXPlayer* owner) : CProvincePickWindow(owner, "GFX/Interface/iw_Colonist.bmp")
{
    backButton = CaptionButton(TextStrings.GetString("COWBACK"), kBold, kEscape).release();
    colonistButton = CaptionButton(TextStrings.GetString("COWSENDOL"), kBold, 0).release();
    traderButton = CaptionButton(TextStrings.GetString("COWSENDTRA"), kBold, 0).release();
    goods = new CSprite("GFX/Interface/PIW/buildings/resource.bmp");
    // Draw picks the frame by the goods type, so the types have to stay within 0 to 20.
    goods->SetTotalFrames(21);
    goods->SetLocalPalette(CPalette::FindPalette("resource.bmp"));
    religionMark = new CSprite("GFX/Interface/religions.bmp");
    religionMark->SetTotalFrames(11);
    native = new CSprite("GFX/Interface/PIW/buildings/native.bmp");
    // NativeFrame answers 0 to 5, which these six frames cover.
    native->SetTotalFrames(6);
    native->SetLocalPalette(CPalette::FindPalette("piw.bmp"));
}

CColonistWindow::~CColonistWindow()
{
    delete backButton;
    delete colonistButton;
    delete traderButton;
    delete goods;
    delete religionMark;
    delete native;
}

// Centres each button on a fixed x inside the window by taking off half its width: a colonist
// button 60 pixels wide starts 158 - 30 = 128 from the left edge. Draw calls this each time, so
// the buttons follow the window when it moves.
void CColonistWindow::PlaceButtons()
{
    const CPoint at = GetPosition();
    colonistButton->MoveTo(at.x + 158 - colonistButton->GetWidth() / 2, at.y + 298);
    traderButton->MoveTo(at.x + 66 - traderButton->GetWidth() / 2, at.y + 298);
    backButton->MoveTo(at.x + 112 - backButton->GetWidth() / 2, at.y + 319);
}

void CColonistWindow::InitState()
{
    StartPicking(kColonisationMapMode);
    if (player)
        PlaceButtons();
}

void CColonistWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

// One of the two uses is enough. A province open to traders alone still counts, and Update settles
// for each button whether it may be pressed.
bool CColonistWindow::IsDestination(int province)
{
    return player && province > 0 &&
           (player->IsPossibleColonistDestination(province) || player->IsPossibleTraderDestination(province));
}

// Without a player or a chosen province nothing is sent and the state stays. The order goes out
// before the switch, so picked is read while the choice still stands.
void CColonistWindow::SendColonist()
{
    if (!player || picked <= 0)
        return;
    player->SendColonist(picked);
    player->SwitchState(STATE_NONE);
}

// Keeps the guards and the order of SendColonist. Whether a trader may go is not tested here; the
// caller checks the button's disabled flag first, as Update does.
void CColonistWindow::SendTrader()
{
    if (!player || picked <= 0)
        return;
    player->SendTrader(picked);
    player->SwitchState(STATE_NONE);
}

int CColonistWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    const int back = backButton->Update(event);
    // Leaving is handled first, so the window can be closed with or without a chosen province.
    if (back && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return 3;
    }
    int taken = back;
    if (picked > 0) {
        // Each event sets both buttons afresh, since the answers can change while the window is
        // open. Without the Enable a button once disabled would stay so.
        colonistButton->Enable();
        if (!player->CanWeSendColonists(picked))
            colonistButton->Disable();
        traderButton->Enable();
        if (!player->CanWeSendTraders(picked))
            traderButton->Disable();
        // A back button that took the event without firing ends the handling only now, after both
        // send buttons have their new state.
        if (back)
            return back;
        taken = colonistButton->Update(event);
        // A press on a disabled button sends nobody, but the event still counts as taken and goes
        // no further.
        if (taken && colonistButton->fired && !colonistButton->disabled) {
            SendColonist();
            return taken;
        }
        if (!taken) {
            taken = traderButton->Update(event);
            if (taken && traderButton->fired && !traderButton->disabled) {
                SendTrader();
                return taken;
            }
        }
    }
    // The map gets the event only if no button took it; otherwise a click on a button could also
    // pick a province.
    if (!taken)
        taken = PickOnMap(event);
    return taken ? taken : CInformationWindow::Update(event);
}

// Red up to 20, green from 61 and the plain tint between: 20 is red, 21 and 60 are plain, 61 is
// green.
CColonistWindow::Tint CColonistWindow::ChanceTint(int chance, bool enabled)
{
    // 50 lies between both limits, so a disabled column ends up grey whatever its real chance; a
    // disabled 90 is not green.
    if (!enabled)
        chance = 50;
    if (chance <= 20)
        return kRed;
    if (chance >= 61)
        return kGreen;
    return enabled ? kBase : kGrey;
}

// Only years and months count. With twelve months to the year, 1 year and 3 months give 12 + 3 =
// 15.
int CColonistWindow::Months(const CDate& time) { return time.year * CDate::_nMonthsPerYear + time.month; }

// The price is cut to a whole number first, which closes the gaps between the ranges: 6.9 becomes
// 6 and is still CWLOW, 14.5 becomes 14 and is CWMEDIUM. A price below 3 matches no range and
// falls to CWVLOW.
const char* CColonistWindow::PriceKey(int goodsType, float price)
{
    // Gold counts as 21 at any price, which lands it in CWVHIGH.
    const int p = goodsType == kGold ? 21 : static_cast<int>(price);
    if (p >= 3 && p <= 6)
        return "CWLOW";
    if (p >= 7 && p <= 14)
        return "CWMEDIUM";
    if (p >= 15 && p <= 19)
        return "CWHIGH";
    if (p > 19)
        return "CWVHIGH";
    return "CWVLOW";
}

// Two values share a word up to 6, then 7 and 8 have their own and all above share the last. Zero
// and negative values match no test and end in CWNNONE.
const char* CColonistWindow::ToleranceKey(int t)
{
    if (t == 1 || t == 2)
        return "CWNVLOW";
    if (t == 3 || t == 4)
        return "CWNLOW";
    if (t == 5 || t == 6)
        return "CWNMEDIUM";
    if (t == 7)
        return "CWNHIGH";
    if (t == 8)
        return "CWNVHIGH";
    return t > 8 ? "CWNEHIGH" : "CWNNONE";
}

// Several native types share a picture, as 0 and 1 do with frame 3. A type outside 0 to 8 gets
// frame 5.
int CColonistWindow::NativeFrame(int type)
{
    switch (type) {
    case 0:
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 2;
    case 4:
    case 5:
    case 8:
        return 0;
    case 6:
    case 7:
        return 1;
    default:
        return 5;
    }
}

// Prints one column of three rows. x is the column's centre, counted from the window's left edge,
// and the rows lie at the heights of the captions that Draw prints.
void CColonistWindow::ShowData(int x, CDate time, int cost, int chance, bool enabled)
{
    CImage* back = CVideo::pBackBuffer;
    CFont* plain = InterfaceFont(kPlain);
    if (!back || !plain)
        return;
    const CPoint at = GetPosition();
    const unsigned short base = Colour(enabled ? kBase : kGrey);
    char text[64];
    std::snprintf(text, sizeof text, "%d", Months(time));
    plain->PrintDropCenter(text, at.x + x, at.y + 110, back, base);
    std::snprintf(text, sizeof text, "%d\\%%", chance);
    const Tint tint = ChanceTint(chance, enabled);
    // Only red and green replace the column's colour; the other two tints already equal base.
    plain->PrintDropCenter(text, at.x + x, at.y + 125, back, tint == kRed || tint == kGreen ? Colour(tint) : base);
    std::snprintf(text, sizeof text, "%d $", cost);
    plain->PrintDropCenter(text, at.x + x, at.y + 140, back, base);
}

int CColonistWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    if (!player)
        return 0;
    const int id = ShownProvince();
    CProvince* p = CGXPlayer::ProvinceAt(id);
    player->SetHeader(TextStrings.GetString("HEAD_COLP"), p ? p->GetName() : "");
    const CPoint at = GetPosition();
    PlaceButtons();
    backButton->SetDestinationImage(back);
    // Without a province that can take a colonist or a trader, only the placement picture, if
    // there is one, and the back button are drawn. Returning here also keeps the code below from
    // using a null p.
    if (!p || !IsDestination(id)) {
        if (placementBox1) {
            placementBox1->SetDestinationImage(back);
            placementBox1->MoveTo(at.x, at.y);
            placementBox1->Draw(type);
        }
        backButton->Draw(type);
        return 0;
    }
    // The base window is drawn first, because the text and the sprites lie on top of it.
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    const unsigned short yellow = Colour(kBase);
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    // The text needs all three fonts; the sprites and buttons further down are drawn even if one
    // is lacking.
    if (back && plain && bold && large) {
        char text[256];
        plain->PrintDropCenter(TextStrings.GetString("CWSENDC"), at.x + 112, at.y + 11, back, yellow);
        large->PrintDropCenter(p->GetName(), at.x + 112, at.y + 25, back, white);
        FormatLocalised(text, sizeof text, "CWMAXTAX", {static_cast<int>(p->income)});
        plain->PrintDrop(text, at.x + 76, at.y + 55, back, yellow);
        // A city goes before a trading post, and the natives decide the line only when there is
        // neither.
        if (p->city)
            FormatLocalised(text, sizeof text, "CWCITY", {static_cast<int>(p->GetCityPopulation())});
        else if (p->tradingPost)
            FormatLocalised(text, sizeof text, "CWTP", {static_cast<int>(p->GetTradingPostLevel())});
        else
            std::snprintf(text, sizeof text, "%s", TextStrings.GetString(p->natives > 0 ? "CWNATIVEVILL" : "CWNOSET"));
        plain->PrintDrop(text, at.x + 76, at.y + 67, back, yellow);
        plain->PrintDrop(TextStrings.GetString("CWTIME"), at.x + 28, at.y + 110, back, yellow);
        plain->PrintDrop(TextStrings.GetString("CWCHANCE"), at.x + 28, at.y + 125, back, yellow);
        plain->PrintDrop(TextStrings.GetString("CWCOST"), at.x + 28, at.y + 140, back, yellow);
        plain->PrintDropCenter(TextStrings.GetString("CWCOLONIST"), at.x + 178, at.y + 92, back, yellow);
        plain->PrintDropCenter(TextStrings.GetString("CWTRADER"), at.x + 136, at.y + 92, back, yellow);
        ShowData(178, player->GetColonialTime(id), static_cast<int>(player->GetColonialCost(id)),
                 player->GetColonialChance(id), true);
        // A city or a lacking technology closes the province to traders. Their column is still
        // printed, but in grey.
        const bool traders = !p->city && player->m_pTechnology->MayPlaceTrader();
        ShowData(136, player->GetTPostTime(id), static_cast<int>(player->GetTPostCost(id)),
                 player->GetTPostChance(id), traders);
        bold->PrintDropCenter(TextStrings.GetString("CWNATIVE"), at.x + 130, at.y + 174, back, yellow);
        plain->PrintDrop(TextStrings.GetString("CWNATIVESTR"), at.x + 24, at.y + 198, back, yellow);
        // natives is held in hundreds: 5 is shown as 500.
        std::snprintf(text, sizeof text, "%d", p->natives * 100);
        plain->PrintDropRight(text, at.x + 192, at.y + 198, back, yellow);
        plain->PrintDrop(TextStrings.GetString("CWNATIVETOL"), at.x + 24, at.y + 212, back, yellow);
        plain->PrintDropRight(TextStrings.GetString(ToleranceKey(p->tolerance)), at.x + 192, at.y + 212, back, yellow);
        if (const CGoods* g = p->goods) {
            char upper[256];
            toupperstring(TextStrings.GetString(g->GetKey()), upper);
            bold->PrintDropCenter(upper, at.x + 136, at.y + 238, back, yellow);
            plain->PrintDropCenter(TextStrings.GetString("CWPRO"), at.x + 136, at.y + 259, back, yellow);
            plain->PrintDropCenter(TextStrings.GetString(PriceKey(g->type, g->price)), at.x + 136, at.y + 276, back,
                                   yellow);
        }
    }
    religionMark->SetFrame(p->GetReligion());
    religionMark->MoveTo(at.x + 74, at.y + 163);
    native->SetFrame(NativeFrame(CGXNativeServer::GetNativeType(id)));
    native->MoveTo(at.x + 24, at.y + 161);
    goods->SetFrame(p->goods ? p->goods->type : 0);
    goods->MoveTo(at.x + 24, at.y + 238);
    for (CSprite* s : {religionMark, native, goods}) {
        s->SetDestinationImage(back);
        s->Draw(type);
    }
    // The send buttons appear only after a choice, in step with Update, which offers them no
    // events before it.
    if (picked > 0)
        for (CGXGenericButton* b : {colonistButton, traderButton}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
    backButton->Draw(type);
    return 0;
}

// The text lies in the rollover member, which GetDelayedRollover fills as well, so the next call
// of either may overwrite it.
char* CColonistWindow::GetInstantRollover(int x, int y)
{
    if (!player || picked <= 0)
        return nullptr;
    CProvince* p = CGXPlayer::ProvinceAt(picked);
    if (!p)
        return nullptr;
    // An enabled button tells what a colonist would do there, a disabled one the first reason that
    // applies. If no reason is found, the areas below are still tried.
    if (colonistButton->Within(x, y)) {
        if (!colonistButton->disabled) {
            if (p->city)
                return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "CCWEXPAND", {p->GetName()}));
            if (p->tradingPost) {
                std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("CCWTP"));
                return rollover;
            }
            return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "CCWEMPTY", {p->GetName()}));
        }
        const char* key = nullptr;
        if (player->m_fColonists < 0)
            key = "CCWCOLONISTS";
        else if (player->GetColonialCost(picked) > player->m_fTreasury)
            key = "CCWCOLONISTSMONEY";
        else if (!p->coastal) {
            // An inland province needs a neighbour owned by the player. Neighbours that cannot be
            // looked up are passed over, and without a list there are none.
            bool neighbour = false;
            for (int i = 0; i < p->neighborCount && p->neighbors; ++i)
                if (CProvince* n = CGXPlayer::ProvinceAt(p->neighbors[i].id); n && n->owner == player)
                    neighbour = true;
            if (!neighbour)
                key = "CCWCOASTAL";
        }
        if (key) {
            std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(key));
            return rollover;
        }
    }
    if (traderButton->Within(x, y)) {
        if (!traderButton->disabled)
            return const_cast<char*>(FormatLocalised(rollover, sizeof rollover,
                                                     p->city || p->tradingPost ? "CCWEXPANDTP" : "CCWEMPTYTP",
                                                     {p->GetName()}));
        // The order decides which reason is told when several apply: a lacking technology hides a
        // city, and a city hides a lack of money.
        const char* key = nullptr;
        if (!player->m_pTechnology->MayPlaceTrader())
            key = "CCWTPLEVEL";
        else if (p->city)
            key = "CCWCITY";
        else if (p->GetTradingPostLevel() > 5)
            key = "CCWTPMAXXX";
        else if (player->m_fColonists < 0)
            key = "CCWCOLONISTS";
        else if (player->GetTPostCost(picked) > player->m_fTreasury)
            key = "CCWTPMONEY";
        if (key) {
            std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(key));
            return rollover;
        }
    }
    if (goods->Within(x, y) && p->goods) {
        const CGoods* g = p->goods;
        // The factors are fractions shown as percentages, so 0.5 gives 50. The base price is cut
        // to a whole number, while the current price is passed on uncut.
        return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "CCWROLLGOOD",
                                                 {static_cast<int>(g->basePrice),
                                                  static_cast<int>(g->supplyFactor * 100.0f), "%",
                                                  static_cast<int>(g->demandFactor * 100.0f), "%", g->price}));
    }
    if (native->Within(x, y)) {
        std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("CCWNATIVEROLLER"));
        return rollover;
    }
    return nullptr;
}

// Only enabled buttons have a longer text. A province that cannot be found reads like one without
// a city.
char* CColonistWindow::GetDelayedRollover(int x, int y)
{
    if (!player || picked <= 0)
        return nullptr;
    CProvince* p = CGXPlayer::ProvinceAt(picked);
    const char* key = nullptr;
    if (colonistButton->Within(x, y) && !colonistButton->disabled)
        key = p && p->city ? "CCWEXPAND2" : "CCWEMPTY2";
    else if (traderButton->Within(x, y) && !traderButton->disabled)
        key = p && p->city ? "CCWEXPANDTP2" : "CCWEMPTYTP2";
    if (!key)
        return nullptr;
    std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(key));
    return rollover;
}
