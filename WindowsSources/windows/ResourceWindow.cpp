/*
 * Shows the good produced in the selected province: its prices, the country's production and trade
 * in it, and the income from both. The selection is the map's global one, and Good looks it up
 * anew each time. DrawInfo prints the figures into the window's picture, so it has to run again
 * when the selection changes; InitState does this on opening and Update after a click on a good's
 * symbol on the map. The two rollover methods find the row under the pointer by fixed heights that
 * match the rows DrawInfo prints. InitState pushes the map mode and EndState pops it.
 */
#include "windows/ResourceWindow.h"

#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "sprites/SpriteWorld.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Goods.h"
#include "world/Ledger.h"
#include "world/Province.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_Resource.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kSingleGoodMode = 2, kResourcesMode = 3;

unsigned short Yellow() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }

const char* Text(const char* key) { return TextStrings.GetString(key); }

// A key followed by a suffix ("GRAINDESC"), looked up.
const char* Suffixed(const char* key, const char* suffix)
{
    char full[300];
    std::snprintf(full, sizeof full, "%s%s", key, suffix);
    return TextStrings.GetString(full);
}

}  // namespace

// The window takes over the button from CaptionButton by release and deletes it, with the picture,
// in its destructor.
CResourceWindow::CResourceWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    backButton = CaptionButton(Text("RWBACK"), kBold, 0).release();
    goodsPicture = new CSprite();
}

CResourceWindow::~CResourceWindow()
{
    delete backButton;
    delete goodsPicture;
}

void CResourceWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

// Null when there is no selected province or it produces nothing; callers have to test for both
// through this one result.
CGoods* CResourceWindow::Good() const
{
    const CProvince* p = CGXPlayer::ProvinceAt(CGameMapProvince::nSelected);
    return p ? p->GetGoodsProduced() : nullptr;
}

// The limits belong to the lower word: 15 is still high, 10 medium and 5 low, while 16 is very
// high.
const char* CResourceWindow::PriceWordKey(int basic)
{
    return basic > 15 ? "RW_I_PRICE_VH" : basic > 10 ? "RW_I_PRICE_H" : basic > 5 ? "RW_I_PRICE_M" : "RW_I_PRICE_L";
}

void CResourceWindow::InitState()
{
    if (!player)
        return;
    const CPoint at = GetPosition();
    // 112 is the x on which the button, the goods picture and the two section headings are
    // centred.
    backButton->MoveTo(at.x + 112 - backButton->GetWidth() / 2, at.y + 319);
    DrawInfo();
    // Saved before the colours change, so that EndState brings back the mode the player had.
    player->PushCurrentMapMode();
    CGameMap::SetColorCoding(player->GetCountryID(), kSingleGoodMode);
    player->GenerateFogOfWar();
}

void CResourceWindow::EndState()
{
    if (player)
        player->PopCurrentMapMode();
}

// The figures are a snapshot taken when this runs; Draw only shows the finished picture. Without a
// good it returns before touching anything, so the previous picture stays.
void CResourceWindow::DrawInfo()
{
    CGoods* g = Good();
    if (!player || !g)
        return;
    const int id = g->type;
    const bool gold = id == kGold;
    player->SetHeader(Text("HEAD_RES"), Text(g->GetKey()));
    // The picture uses the same image file as the good's map symbol, split into one frame per
    // type, with the good's type as the frame number.
    if (g->resourcePicture && g->resourcePicture->GetImage()) {
        goodsPicture->SetBitmap(g->resourcePicture->GetFileName());
        goodsPicture->SetTotalFrames(CGoods::kTypes);
        goodsPicture->SetFrame(id);
    }
    // Starts from the plain background, as the new figures would otherwise be printed over those
    // of the good shown before.
    SetBitmap(kBackground);
    Individualize();
    CImage* picture = GetImage();
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    if (!picture || !plain || !bold || !large)
        return;
    char text[128];
    // Labels start at x 26 and values end at x 194, so numbers of different lengths line up on the
    // right.
    auto row = [&](int y, const char* key, const char* value) {
        plain->PrintDrop(Text(key), 26, y, picture, Yellow());
        plain->PrintDropRight(value, 194, y, picture, White());
    };
    // Every number is written into the one text buffer, which works because a row is printed
    // before the next is formatted. Two calls within a single row would show the same text twice.
    auto number = [&](const char* format, auto v) {
        std::snprintf(text, sizeof text, format, v);
        return text;
    };
    char upper[256];
    toupperstring(Text(g->GetKey()), upper);
    large->PrintDropCenter(upper, GetWidth() / 2, 19, picture, Yellow());
    const char* na = Text("RW_NA");
    row(90, "RWBASIC", gold ? na : number("%d$", static_cast<int>(g->basePrice)));
    // Factors are fractions shown as whole percent with the rest cut off: 0.75 gives 75. The
    // doubled percent sign prints one, and the backslash before it stays in the text handed to the
    // font.
    row(104, "RWSUPPLY", gold ? na : number("%d\\%%", static_cast<int>(g->supplyFactor * 100.0f)));
    row(118, "RWDEMAND", gold ? na : number("%d\\%%", static_cast<int>(g->demandFactor * 100.0f)));
    row(132, "RWCURRENT", gold ? na : number("%.2f$", static_cast<double>(g->price)));
    bold->PrintDropCenter(Text("RWPROD"), 112, 166, picture, White());
    const float produced = player->m_anGoodsProduced[0][id];
    const float traded = player->m_anGoodsProduced[1][id];
    const float pe = player->GetProdEfficiency();
    const float te = player->GetTradeEfficiency();
    // Amounts are shown in hundredths, cut to a whole number, so 0.25 reads as 25 units.
    row(180, "RWOURP", FormatLocalised(text, sizeof text, "RWUNITS", {static_cast<int>(produced * 100.0f)}));
    row(194, "RWPE", number("%d\\%%", static_cast<int>(pe * 100.0f)));
    // Gold's income comes from the ledger, last month's entry times 12 for a yearly figure;
    // without a ledger it is 0.
    const float goldIncome = player->m_pLedger ? player->m_pLedger->lastMonthIncome[4] * 12.0f : 0.0f;
    // For other goods the income is efficiency times amount times current price: 0.5 * 2.0 * 10
    // gives 10.0$. The trade income below is reckoned the same way from the traded amount.
    row(208, "RWPINC", number("%.1f$", static_cast<double>(gold ? goldIncome : pe * produced * g->price)));
    // There may be no leading producer, in which case the row says so instead of reading a name
    // through null.
    CGXCountry* leader = CGoodsList::LeadingProducer(id);
    row(222, "RWLEADING", leader ? leader->GetName() : Text("RWNONE"));
    bold->PrintDropCenter(Text("RWTRADE"), 112, 254, picture, White());
    row(269, "RWOURT", gold ? na : FormatLocalised(text, sizeof text, "RWUNITS", {static_cast<int>(traded * 100.0f)}));
    row(283, "RWTE", gold ? na : number("%d\\%%", static_cast<int>(te * 100.0f)));
    row(297, "RWTINC", gold ? na : number("%.1f$", static_cast<double>(te * traded * g->price)));
}

int CResourceWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    const int back = backButton->Update(event);
    if (back && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return back;
    }
    const int mode = CGameMapBase::MapMode.mode;
    // Map clicks count on release of the left button, and only in the two map modes that concern
    // goods.
    if (!back && (mode == kSingleGoodMode || mode == kResourcesMode) && event->GetType() == _CGXEVT_MOUSELBUP_) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        const CPoint at(d->x, d->y);
        // The side bar lies over the map, so a click on it must not select the province beneath.
        if (!player->IsOverSideBar(at)) {
            const int id = CGameMap::GetId(CGameMapBase::ScreenToWorld(at));
            CProvince* p = CGXPlayer::ProvinceAt(id);
            // The province must exist, have a terrain below 5 and be discovered by the player's
            // country; otherwise the selection and the window stay as they are.
            if (p && id >= 1 && id < CGameMapProvince::kProvinces && p->terrain < 5 &&
                p->discoveredBy[player->GetCountryID()]) {
                // Set before DrawInfo and before the switch of state, since DrawInfo finds its
                // good through this selection.
                CGameMapProvince::nSelected = id;
                bool onSymbol = false;
                if (CGoods* g = p->GetGoodsProduced(); g && g->resourcePicture) {
                    // The map's own symbol of the good, as the map draws it
                    // (its frame is the good's type; the window's goods
                    // picture counts differently).
                    CSpriteWorld* symbol = g->resourcePicture;
                    const CPoint centre = CGameMap::GetCenterPoint(id);
                    // The symbol belongs to the good and is shared by the provinces that produce
                    // it, so it is moved to the clicked province before the pointer is tested
                    // against it.
                    symbol->MoveTo(centre.x, centre.y);
                    onSymbol = symbol->Within(at.x, at.y);
                }
                if (onSymbol) {
                    // A click on the symbol keeps the window open and shows the new good; a click
                    // elsewhere in the province goes to the province's own window.
                    CGameMap::SetColorCoding(player->GetCountryID(), kSingleGoodMode);
                    DrawInfo();
                } else {
                    // Leaving the window restores the map mode it found, so
                    // the resources mode is set after the switch.
                    player->SwitchState(STATE_HPROVINCE);
                    CGameMap::SetColorCoding(player->GetCountryID(), kResourcesMode);
                }
            }
        }
    }
    // A map click is not reported as taken here: the base window still gets the event and its
    // answer is returned.
    return back ? back : CInformationWindow::Update(event);
}

int CResourceWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    backButton->SetDestinationImage(back);
    backButton->Draw(type);
    goodsPicture->SetDestinationImage(back);
    goodsPicture->Draw(type);
    const CPoint at = GetPosition();
    goodsPicture->MoveTo(at.x + 112 - goodsPicture->GetWidth() / 2, at.y + 37);
    return 0;
}

// The text lives in the window's buffer and lasts until the next rollover call, instant or
// delayed.
char* CResourceWindow::GetInstantRollover(int x, int y)
{
    CGoods* g = Good();
    if (!player || !g)
        return nullptr;
    const char* name = Text(g->GetKey());
    // Tested before the heights below, because the picture sits above 90, where they answer null.
    if (goodsPicture->Within(x, y)) {
        std::snprintf(rollover, sizeof rollover, "%s", Suffixed(g->GetKey(), "DESC"));
        return rollover;
    }
    const CPoint at = GetPosition();
    const int dx = x - at.x, dy = y - at.y;
    // The first row is printed at 90. Each limit from here on is the last pixel before the next
    // row or gap, so moving a row in DrawInfo means moving its limits in both rollover methods.
    if (dx > GetWidth() || dy <= 89)
        return nullptr;
    auto copy = [&](const char* text) {
        std::snprintf(rollover, sizeof rollover, "%s", text);
        return rollover;
    };
    // Most of gold's rows carry no figures, so a single text serves the whole area from 90 to 318.
    if (g->type == kGold)
        return dy <= 318 ? copy(Text("RW_I_GOLD")) : nullptr;
    auto with = [&](const char* key, std::initializer_list<TextArg> args) {
        FormatLocalised(rollover, sizeof rollover, key, args);
        return rollover;
    };
    // Heights 90 to 103 are the base price, whose number is turned into a word: 12 picks the text
    // for a high price.
    if (dy <= 103)
        return with("RW_I_BASICPRICE", {name, Text(PriceWordKey(g->basePrice))});
    if (dy <= 117)
        return with("RW_I_SUPPLY", {name});
    if (dy <= 131)
        return copy(Suffixed(g->GetKey(), "DEMAND"));
    if (dy <= 159)
        return copy(Text("RW_I_MAIN"));
    // 160 to 165 is the gap above the production heading; the band after it covers both that
    // heading at 166 and the row at 180.
    if (dy <= 165)
        return nullptr;
    if (dy <= 193)
        return with("RW_I_PROD", {name});
    if (dy <= 207)
        return with("RW_I_INFRA", {static_cast<int>(player->GetProdEfficiency() * 100.0f)});
    if (dy <= 221)
        return with("RW_I_OURPI", {name});
    if (dy <= 235)
        return with("RW_I_LEADER", {name});
    if (dy <= 253)
        return nullptr;
    if (dy <= 282)
        return copy(Text("RW_I_OTRADE"));
    if (dy <= 296)
        return with("RW_I_TRADE", {static_cast<int>(player->GetTradeEfficiency() * 100.0f)});
    if (dy <= 310)
        return with("RW_I_OURTI", {name});
    return nullptr;
}

// Uses the same bands as the instant text, but rows with nothing more to tell, such as the base
// price, demand and current price, answer null.
char* CResourceWindow::GetDelayedRollover(int x, int y)
{
    CGoods* g = Good();
    if (!player || !g)
        return nullptr;
    const CPoint at = GetPosition();
    const int dx = x - at.x, dy = y - at.y;
    if (dx > GetWidth() || dy <= 89)
        return nullptr;
    auto copy = [&](const char* text) {
        std::snprintf(rollover, sizeof rollover, "%s", text);
        return rollover;
    };
    if (g->type == kGold)
        return dy <= 318 ? copy(Text("RW_D_GOLD")) : nullptr;
    if (dy <= 103)
        return nullptr;
    // The supply row, 104 to 117, tells how many cities produce the good.
    if (dy <= 117) {
        FormatLocalised(rollover, sizeof rollover, "RW_D_SUPPLY", {static_cast<int>(g->citiesProducing), Text(g->GetKey())});
        return rollover;
    }
    if (dy <= 165)
        return nullptr;
    if (dy <= 193)
        return copy(Text("RW_D_PROD"));
    if (dy <= 207)
        return copy(Text("RW_D_INFRA"));
    if (dy <= 221)
        return copy(Text("RW_D_OURPI"));
    if (dy <= 235) {
        FormatLocalised(rollover, sizeof rollover, "RW_D_LEADER", {0});
        return rollover;
    }
    if (dy <= 253)
        return nullptr;
    if (dy <= 282)
        return copy(Text("RW_D_OTRADE"));
    if (dy <= 296)
        return copy(Text("RW_D_TRADE"));
    if (dy <= 310)
        return copy(Text("RW_D_OURTI"));
    return nullptr;
}
