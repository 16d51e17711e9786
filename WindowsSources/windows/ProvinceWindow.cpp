/*
 * Shows the selected province as a picture of its town, whose buildings are partly plain sprites
 * and partly buttons borrowed from the player's button table. InitState prepares the style,
 * landscape and button pictures for a province and has to run before Draw shows it. Draw sets the
 * frames and hands over to DrawTown, which lists the pieces and either copies the town kept from
 * an earlier frame or paints it anew. Update and the rollovers walk the same town entries from
 * last to first, so that the piece on top answers first. While the manufactory panel is open it
 * takes the place of the town for input and rollovers.
 */
#include "windows/ProvinceWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
#include "interface/ConfirmDialog.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "map/GameMap.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/Goods.h"
#include "world/MinorCountries.h"
#include "world/PiwCity.h"
#include "world/Province.h"
#include "world/TradingPost.h"

// The folder of each style's building pictures. The index is the one GetFlavor answers, and
// _PaletteNames has to keep the same order.
const char* const CProvinceWindow::_PathNames[kStyles] = {"Latin", "Muslim", "Orthodox", "Aztec",
                                                          "China", "Hindu",  "Africa",   "Indian"};
// The palette that goes with the folder of the same index; styles 0 to 2 share one.
const char* const CProvinceWindow::_PaletteNames[kStyles] = {
    "piw.bmp",         "piw.bmp",          "piw.bmp",          "PIW_aztekpalette.bmp", "piw_china_palette.bmp",
    "hindu_palette.bmp", "african_palette.bmp", "piw_indianpalette.bmp"};

namespace {

constexpr const char* kPicture = "GFX/Interface/iw_province.bmp";
constexpr const char* kPiwPalette = "piw.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr int kEscape = 14;

// The layout's entry kinds.
enum : int {
    kChurch = 0,
    // The house kinds 1 to 4 also serve as numbers: kind - 1 picks the house sprite, and the kind
    // itself picks the tree that stands in for a house not shown.
    kHouse1 = 1,
    kHouse4 = 4,
    // The kinds from here to kResource, 5 to 11, are all buttons to EntryButton, the unnamed ones
    // between them included.
    kFort = 5,
    kResource = 11,
    kBlockade = 12,
    kSiege = 13,
    kTree = 14,
    kTrading = 15,
    kNative = 16,
    kBuiltFortress = 17,
};

// Where the window's own pieces stand, relative to its corner.
const CPoint kCrestAt{52, 0};
const CPoint kGoodsAt{82, 4};
const CPoint kShieldAt{168, 6};
const CPoint kControllerAt{168, 308};
const CPoint kCityControllerAt{128, 260};
const CPoint kIncomeAt{74, 18};
const CPoint kTradeAt{153, 18};
const CPoint kLockRightAt{152, 30};
const CPoint kLockLeftAt{54, 30};
// Unlike its neighbours this is a point of the screen: Draw uses it without adding the window's
// corner.
const CPoint kBannerScreenAt{0, 417};
const CPoint kPanelAt{38, 68};
// Counted from the window's corner, not from the panel's; the entry k belongs to the manufactory
// kind k + 1.
const CPoint kFacilityAt[CProvinceWindow::kFacilityKinds] = {{46, 83}, {46, 125}, {46, 161}, {46, 198}, {46, 238}};
// Measured from the panel's top edge: with kPanelAt.y at 68 the button stands 68 + 207 = 275 below
// the window's corner.
constexpr int kCancelBelowPanel = 207;

// In the order of the manufactory kinds 1 to 5, like kFacilityAt, kFacilityNames and
// kFacilityRolls. Changing one order means changing them all.
constexpr const char* kFacilityButtons[CProvinceWindow::kFacilityKinds] = {
    "GFX/Interface/btn_arts.bmp", "GFX/Interface/btn_weapons.bmp", "GFX/Interface/btn_naval.bmp",
    "GFX/Interface/btn_refinery.bmp", "GFX/Interface/btn_manufgoods.bmp"};

// The panel's labels: key, y (all at x 46).
constexpr struct {
    const char* key;
    // Counted within the panel's own picture, since the constructor prints the labels into that
    // picture and not onto the screen.
    int y;
} kPanelLabels[] = {{"MANARTS1", 27},  {"MANARTS2", 38},  {"MANWEAP1", 70},  {"MANWEAP2", 81},
                    {"MANNAV1", 101},  {"MANNAV2", 112},  {"MANREF1", 145},  {"MANREF2", 156},
                    {"MANGOOD1", 180}, {"MANGOOD2", 191}};

// The rollover keys of a manufactory kind 1..5.
constexpr const char* kFacilityNames[] = {"PIWFACILITY_LUXURYGOODS", "PIWFACILITY_WEAPONS",
                                          "PIWFACILITY_NAVALEQUIPMENTS", "PIWFACILITY_REFINERY",
                                          "PIWFACILITY_MANUFACTUREDGOODS"};
// These keys serve the delayed texts as they stand; PanelInstant adds "_COST" or "_ERR" to them,
// so each needs three entries among the localised texts.
constexpr const char* kFacilityRolls[] = {"MANROLLARTS", "MANROLLWEAP", "MANROLLNAVAL", "MANROLLREF", "MANROLLGOOD"};

// The building buttons the window is the handler of.
constexpr GXButtonID kBuildingButtons[] = {BUTTON_BUILD_ARMY,        BUTTON_BUILD_NAVY,       BUTTON_EXPAND_FORTRESS,
                                           BUTTON_BUILD_MANUFACTORY, BUTTON_BUILD_BAILIFF,    BUTTON_BUILD_CITYRIGHTS,
                                           BUTTON_BUILD_COURTHOUSE,  BUTTON_CHURCH};

// The kinds of improvement as CanBuildImprovement takes them; they are not button ids.
constexpr int kImproveBailiff = 2;
constexpr int kImproveCityRights = 3;
constexpr int kImproveCourthouse = 4;

// The caller owns the sprite. With a null palette no local palette is set.
CSprite* Load(const char* file, int frames, const char* palette)
{
    auto* s = new CSprite(file);
    s->SetTotalFrames(frames);
    if (palette)
        s->SetLocalPalette(CPalette::FindPalette(palette));
    return s;
}

uint16_t Gold() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 192, 0)); }
uint16_t PanelGold() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 189, 0)); }

// Draws a sprite into the back buffer at a screen point.
void Put(CSprite* s, int x, int y)
{
    if (!s || !CVideo::pBackBuffer)
        return;
    s->SetDestinationImage(CVideo::pBackBuffer);
    s->MoveTo(x, y);
    s->Draw(kDrawPassMap);
}

bool HasTradingPost(const CProvince& p) { return p.tradingPost != nullptr; }
const CGXCity* CityOf(const CProvince& p) { return p.city; }

int FortressLevel(const CGXCity& city) { return static_cast<int>(city.fortress.GetLevel()); }

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    // All four edges belong to the rectangle, so 63 to 85 covers 23 columns.
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Appends the localised format filled with the arguments, cut at the end of
// the buffer.
void Append(char* buffer, size_t size, const char* key, std::initializer_list<TextArg> args = {})
{
    // The buffer must already hold a terminated string; the income texts set their first character
    // to zero for this.
    const size_t n = std::strlen(buffer);
    // With room for the terminator alone nothing can be added, and the text stays as it is.
    if (n + 1 >= size)
        return;
    FormatLocalised(buffer + n, size - n, key, args);
}

void AppendText(char* buffer, size_t size, const char* text)
{
    const size_t n = std::strlen(buffer);
    // The text goes through "%s", so that a percent sign in it is not taken for a format. A null
    // text adds nothing.
    if (text && n + 1 < size)
        std::snprintf(buffer + n, size - n, "%s", text);
}

}  // namespace

// ---------------------------------------------------------------- building

CProvinceWindow::CProvinceWindow(CGXPlayer* owner) : CInformationWindow(owner, kPicture)
{
    Individualize();
    bold = InterfaceFont(kBold);
    plain = InterfaceFont(kPlain);
    char path[256];
    for (int s = 0; s < kStyles; ++s)
        for (int h = 0; h < 4; ++h) {
            // Style 0 and h 0 give "Latin/house1.bmp". The three frames are the 0 to 2 that
            // HouseFrame answers.
            std::snprintf(path, sizeof path, "GFX/Interface/PIW/buildings/%s/house%d.bmp", _PathNames[s], h + 1);
            houses[s][h] = Load(path, 3, _PaletteNames[s]);
        }
    for (int t = 0; t < kTrees; ++t) {
        std::snprintf(path, sizeof path, "GFX/Interface/PIW/buildings/tree%d.bmp", t + 1);
        // Two frames: Draw shows the second in the winter states it tests for.
        trees[t] = Load(path, 2, kPiwPalette);
    }
    // Six frames, for the answers 0 to 5 of NativeFrame.
    natives = Load("GFX/Interface/PIW/buildings/native.bmp", 6, kPiwPalette);
    // Seven frames, one for each fortress level from 0 to 6.
    builtFortress = Load("GFX/Interface/PIW/buildings/Fortutbyggd.bmp", 7, kPiwPalette);
    blockade = Load("GFX/Interface/PIW/buildings/blockade.bmp", 1, nullptr);
    siege = Load("GFX/Interface/PIW/buildings/siege.bmp", 1, nullptr);
    // Both shields start without a picture, as it depends on a country; DrawTown and ShowShield
    // load it when they know which.
    shield = new CSprite();
    smallShield = new CSprite();
    crest = Load("GFX/Interface/crest.bmp", 1, "crest_palette.bmp");
    goods = Load("GFX/Interface/PIW/buildings/resource.bmp", 21, "resource.bmp");
    pulse = Load("GFX/Interface/anim_puls.bmp", 16, "anim_puls_palette.bmp");
    pulse->SetFrame(0);
    pulse->period = 5;
    banner = new CSprite("GFX/Interface/sidebar_banner2.bmp");
    emptyBox = new CSprite("GFX/Interface/msgbox_empty_province.bmp");
    // Texts are printed into this picture further down, so it is made the sprite's own first. The
    // same goes for the panel.
    emptyBox->Individualize();
    lockRight = Load("GFX/Interface/piw_lock_right.bmp", 1, kPiwPalette);
    lockLeft = Load("GFX/Interface/piw_lock_left.bmp", 1, kPiwPalette);
    panel = new CSprite("GFX/Interface/bg_buildmanufact.bmp");
    panel->Individualize();
    for (int k = 0; k < kFacilityKinds; ++k)
        facilityButtons[k] = new CGXBtn(kFacilityButtons[k], 0, -1);
    cancelButton = new CGXCancelButton(TextStrings.GetString("CANCEL"), bold, 0);
    cancelButton->shortcut = kEscape;

    // These buttons belong to the player's table and not to the window. Taking over their handler
    // is what brings their presses to HandleButtonPressed.
    if (player && player->buttonDB)
        for (GXButtonID id : kBuildingButtons)
            if (CGXInterfaceBaseBtn* b = Button(id))
                b->handler = this;

    // The panel's labels and the empty province's texts are printed once.
    if (CImage* image = panel->GetImage(); image && bold)
        for (const auto& l : kPanelLabels)
            bold->PrintDrop(TextStrings.GetString(l.key), 46, l.y, image, PanelGold());
    if (CImage* image = emptyBox->GetImage(); image && bold && plain) {
        const int w = emptyBox->GetWidth();
        auto centred = [&](CFont* f, const char* key, int y) {
            const char* t = TextStrings.GetString(key);
            // Half of the space left over goes before the text: a text 60 wide in a box 200 wide
            // starts at 70.
            f->Print(t, (w - f->Length(t)) / 2, y, image, Gold());
        };
        centred(bold, "PIWEMPTYT", 20);
        // The three plain lines follow each other by the font's cell height, so another font keeps
        // them apart.
        const int line = plain->GetCellHeight();
        centred(plain, "PIWEMPTY1", 40);
        centred(plain, "PIWEMPTY2", 40 + line);
        centred(plain, "PIWEMPTY3", 40 + 2 * line);
    }
}

// Deletes what the constructor made. The building buttons stay alive in the player's table and
// merely lose this window as their handler.
CProvinceWindow::~CProvinceWindow()
{
    for (auto& style : houses)
        for (CSprite*& h : style)
            delete h;
    for (CSprite* t : trees)
        delete t;
    for (CSprite* s : {natives, builtFortress, blockade, siege, shield, smallShield, crest, goods, pulse, banner,
                       emptyBox, lockRight, lockLeft, panel})
        delete s;
    for (CGXBtn* b : facilityButtons)
        delete b;
    delete cancelButton;
    // A handler that is no longer this window is left alone: another window may have taken the
    // button over since. Without the reset a button would keep a pointer to a deleted window.
    if (player && player->buttonDB)
        for (GXButtonID id : kBuildingButtons)
            if (CGXInterfaceBaseBtn* b = Button(id); b && b->handler == this)
                b->handler = nullptr;
}

// Answers null for an id outside the table, such as the -1 of an entry without a button, and when
// there is no player or table. A slot's own value is passed on unchecked, so callers test the
// result.
CGXInterfaceBaseBtn* CProvinceWindow::Button(int id) const
{
    if (!player || !player->buttonDB || id < 0 || id >= _BUTTON_NUMOF_)
        return nullptr;
    return player->buttonDB->buttons[id];
}

// Looked up anew at each call, so that it follows the selection on the map. The methods here treat
// null as a normal answer.
CProvince* CProvinceWindow::Province() const { return CGXPlayer::ProvinceAt(CGameMapProvince::nSelected); }

// ---------------------------------------------------------------- the rules

int CProvinceWindow::GetFlavor() const
{
    CProvince* p = Province();
    if (!p || !p->owner)
        return 0;
    // The answer indexes _PathNames and _PaletteNames: 64 gives 5, the "Hindu" folder, and 335
    // gives 1, the "Muslim" one. Religion is asked only for nationalities without a case of their
    // own, and without a province or an owner the style is 0.
    switch (p->owner->GetCityNationality()) {
    case 64: return 5;
    case 44: return 7;
    case 62:
    case 63: return 4;
    case 76: return 6;
    case 335: return 1;
    case 65: return 3;
    default: return p->owner->GetReligion() == 4 ? 2 : 0;
    }
}

// Decides which button entries of the town picture exist for the player. Drawing, presses and
// rollovers all come here through EntryButton, so a hidden button can be neither seen nor pressed.
bool CProvinceWindow::ShouldShow(int id) const
{
    if (id == -1)
        return false;
    CProvince* p = Province();
    // A trading post leaves a single button, the church's, for which InitState loads the trading
    // post's picture.
    if (p && HasTradingPost(*p))
        return id == BUTTON_CHURCH;
    switch (id) {
    case BUTTON_BUILD_MANUFACTORY:
    case BUTTON_BUILD_BAILIFF:
    case BUTTON_BUILD_CITYRIGHTS:
    case BUTTON_BUILD_COURTHOUSE:
        // These four need a city that has grown beyond a colony; the other buttons are shown
        // without this condition.
        return p && p->city && !p->city->isColony();
    default:
        return true;
    }
}

// Picks one of the six frames of the natives' sprite. Several types share a frame, and a type
// without a case, negative ones included, gets frame 5.
int CProvinceWindow::NativeFrame(int type)
{
    switch (type) {
    case 0:
    case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    case 4:
    case 5:
    case 8: return 0;
    case 6:
    case 7: return 1;
    default: return 5;
    }
}

// The steps are uneven: 1 and 2, 3 and 4, 5 and 6 share a text, 7 and 8 have their own, and
// everything from 9 up has the last one.
const char* CProvinceWindow::AggressivenessKey(int a)
{
    if (a <= 0)
        return "CWNNONE";
    if (a <= 2)
        return "CWNVLOW";
    if (a <= 4)
        return "CWNLOW";
    if (a <= 6)
        return "CWNMEDIUM";
    if (a == 7)
        return "CWNHIGH";
    if (a == 8)
        return "CWNVHIGH";
    return "CWNEHIGH";
}

// One strip of frames covers colony and city: a colony climbs through 0 to 3 and reaches 4 from
// level 6, a colonial city stays at 4, and other cities go on from there.
int CProvinceWindow::ChurchFrame(const CProvince& p)
{
    const CGXCity* city = CityOf(p);
    if (!city)
        return 0;
    if (!city->isColony())
        return city->isColonialCity() ? 4 : city->cityLevel + 4;
    switch (city->colonyLevel) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 3;
    // Here the level is either 6 and up, or below 1, which is drawn like level 1.
    default: return city->colonyLevel >= 6 ? 4 : 0;
    }
}

// Finds the frame from the town's level alone. For kind 2 the steps are 9 and 11: level 8 gives
// frame 0, levels 9 and 10 give 1, and 11 or more gives 2.
int CProvinceWindow::HouseFrame(int kind, int level)
{
    // The levels from which a house shows its second and third frame.
    static constexpr int kSteps[4][2] = {{3, 6}, {9, 11}, {12, 14}, {14, 15}};
    // The kind is the entry kind 1 to 4, one more than the index into the steps.
    if (kind < 1 || kind > 4)
        return 0;
    const auto& s = kSteps[kind - 1];
    return level >= s[1] ? 2 : (level >= s[0] ? 1 : 0);
}

// The button's frames are not in the order of the kinds, hence the table. Frame 0 stands for no
// manufactory.
int CProvinceWindow::ManufactoryFrame(int kind)
{
    switch (kind) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 1;
    case 4: return 4;
    case 5: return 2;
    default: return 0;
    }
}

// Takes a point relative to the panel's corner and answers the manufactory kind 1 to 5, or 0. The
// rows have gaps between them: dy 56 is row 1, dy 57 is none, dy 58 is row 2.
int CProvinceWindow::PanelRowAt(int dx, int dy)
{
    if (dx < 9 || dx > 135)
        return 0;
    static constexpr int kRows[5][2] = {{16, 56}, {58, 92}, {94, 129}, {131, 169}, {171, 206}};
    for (int r = 0; r < 5; ++r)
        if (dy >= kRows[r][0] && dy <= kRows[r][1])
            return r + 1;
    return 0;
}

// ---------------------------------------------------------------- the state

void CProvinceWindow::InitState()
{
    // The window's picture and the buildings' pictures are made anew.
    ForgetTown();
    CProvince* p = Province();
    // Fixed until the next call: the houses Draw shows and the pictures loaded below must be of
    // the same style, so Draw reads this member and does not ask GetFlavor again.
    style = GetFlavor();
    if (player) {
        if (p) {
            char name[256];
            toupperstring(p->GetName() ? p->GetName() : "", name);
            player->SetHeader(name, player->GetInfoText(*p));
        }
        // The button actions, the panel and its costs work on this province, while Province()
        // follows the map's selection.
        player->actionProvince = CGameMapProvince::nSelected;
    }
    // Row 1 and not 0, because PanelInstant and PanelDelayed use panelRow - 1 as an index.
    panelRow = 1;
    panelOpen = 0;
    const CPoint at = GetPosition();
    // Panel, facility buttons and cancel button hold screen positions, so they are placed anew
    // from the window's corner.
    panel->MoveTo(at.x + kPanelAt.x, at.y + kPanelAt.y);
    for (int k = 0; k < kFacilityKinds; ++k)
        facilityButtons[k]->MoveTo(at.x + kFacilityAt[k].x, at.y + kFacilityAt[k].y);
    cancelButton->MoveTo(at.x + kPanelAt.x + (panel->GetWidth() - cancelButton->GetWidth()) / 2,
                         at.y + kPanelAt.y + kCancelBelowPanel);

    // A fresh copy of the window's picture takes the landscape.
    AllocateBitmap(kPicture);
    // The landscape is printed straight into this picture, so it has to be loaded and made the
    // window's own before printInto runs. The reload also clears away the landscape of the
    // province shown before.
    Individualize();
    // Without a province the window is left with its bare frame, and the buttons keep the pictures
    // they had.
    if (!p)
        return;
    const char* background = "piwbg_plains";
    // The order is the precedence: a looted province shows it in winter too, and winter hides the
    // terrain. Terrains without a case keep the plains.
    if (p->looted)
        background = "piwbg_loot";
    else if (p->IsWinterConditions())
        background = "piwbg_winter";
    else
        switch (p->terrain) {
        case 1: background = "piwbg_forest1"; break;
        case 2: background = "piwbg_mountain"; break;
        case 3: background = "piwbg_desert"; break;
        case 4: background = "piwbg_marsh"; break;
        default: break;
        }
    char path[256];
    std::snprintf(path, sizeof path, "GFX/Interface/PIW/backgrounds/%s.bmp", background);
    // Draws into the window's picture and not the screen, so x and y count from the picture's
    // corner. The landscape thereby becomes part of the window's picture and costs nothing extra
    // per frame.
    auto printInto = [&](const char* file, int x, int y) {
        CSprite s(file);
        s.SetLocalPalette(CPalette::FindPalette("piwbg_palette.bmp"));
        s.SetDestinationImage(GetImage());
        s.MoveTo(x, y);
        s.Draw(kDrawPassMap);
    };
    printInto(path, 4, 0);
    // Printed after the background, as the coast lies over its lower part.
    if (p->portSeaZone > 0)
        printInto("GFX/Interface/PIW/backgrounds/coast.bmp", 4, 224);

    const char* folder = _PathNames[style];
    const char* palette = _PaletteNames[style];
    // Gives a button its frame count and palette. A null file keeps the picture it has, which is
    // the case for the four buttons that look alike in every style.
    auto frames = [&](int id, int n, const char* file, const char* pal) {
        CGXInterfaceBaseBtn* b = Button(id);
        if (!b)
            return;
        if (file)
            b->AllocateBitmap(file);
        b->SetTotalFrames(n);
        b->SetLocalPalette(CPalette::FindPalette(pal));
    };
    frames(BUTTON_BUILD_ARMY, 2, nullptr, kPiwPalette);
    frames(BUTTON_BUILD_NAVY, 3, nullptr, kPiwPalette);
    frames(BUTTON_EXPAND_FORTRESS, 7, nullptr, kPiwPalette);
    frames(BUTTON_BUILD_MANUFACTORY, 6, nullptr, kPiwPalette);
    // The church button has two roles. With a trading post it gets the six frames of that picture,
    // otherwise the eleven of the style's church, so it must be loaded anew for each province.
    if (!HasTradingPost(*p)) {
        auto styled = [&](int id, const char* name, int n) {
            char file[256];
            std::snprintf(file, sizeof file, "GFX/Interface/PIW/buildings/%s/%s.bmp", folder, name);
            frames(id, n, file, palette);
        };
        styled(BUTTON_BUILD_BAILIFF, "bailiff", 2);
        styled(BUTTON_BUILD_CITYRIGHTS, "mayor", 2);
        styled(BUTTON_BUILD_COURTHOUSE, "sheriff", 2);
        styled(BUTTON_CHURCH, "church", 11);
    } else {
        frames(BUTTON_CHURCH, 6, "GFX/Interface/PIW/buildings/trading.bmp", kPiwPalette);
    }

    // Nothing of the town draws over the window's wooden edge.
    CRect clip(at.x + 4, at.y, at.x + GetWidth() - 4, at.y + GetHeight());
    // The houses of the current style suffice, since DrawTown takes none from another one.
    for (CSprite* h : houses[style])
        h->SetClippingArea(&clip);
    blockade->SetClippingArea(&clip);
    siege->SetClippingArea(&clip);
    if (p->cityPicture)
        for (CPiwEntry* e : *p->cityPicture) {
            if (e->kind == kTree && e->tree >= 1 && e->tree <= kTrees)
                trees[e->tree - 1]->SetClippingArea(&clip);
            if (ShouldShow(e->button))
                if (CGXInterfaceBaseBtn* b = Button(e->button))
                    b->SetClippingArea(&clip);
        }
    for (CSprite* t : trees)
        t->SetClippingArea(&clip);
}

// ---------------------------------------------------------------- drawing

void CProvinceWindow::ShowShield(CGXCountry* country, const CPoint& at)
{
    // Callers may pass a null controller; nothing is drawn then, not even the pulse.
    if (!country)
        return;
    // The pulse goes first so that the shield lies on top of it.
    Put(pulse, at.x, at.y);
    // Loaded at each call, because one sprite serves both the controller of the province and that
    // of the city, and the two may differ within a frame.
    smallShield->AllocateBitmap(CGXCountry::GetSmallShieldName(country->GetCountryID()));
    smallShield->SetTotalFrames(4);
    smallShield->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
    Put(smallShield, at.x - 2, at.y + 2);
}

void CProvinceWindow::ShowNative(int x, int y)
{
    CProvince* p = Province();
    if (!p || p->natives <= 0)
        return;
    natives->SetFrame(NativeFrame(CGXNativeServer::GetNativeType(p->id)));
    Put(natives, x, y);
}

// Tree numbers start at 1. A number outside 1 to kTrees adds nothing, which guards the array
// against odd layout entries.
void CProvinceWindow::TownTree(int number, int x, int y)
{
    if (number >= 1 && number <= kTrees)
        placements.push_back({trees[number - 1], x, y, false});
}

// The one place that says whether a town entry acts as a button here, used for drawing, presses
// and rollovers alike. Null means that it does not, or that the button is missing from the table.
CGXInterfaceBaseBtn* CProvinceWindow::EntryButton(const CPiwEntry& e, const CProvince& p) const
{
    const bool buttonKind = e.kind == kChurch || (e.kind >= kFort && e.kind <= kResource);
    if (!buttonKind || !ShouldShow(e.button))
        return nullptr;
    // Land without a city or a trading post has no buildings, although its layout may list them.
    if (!p.city && !HasTradingPost(p))
        return nullptr;
    return Button(e.button);
}

// Turns one layout entry into at most one placement. The order of the calls is the order of
// drawing, so later entries cover earlier ones. Nothing is drawn here.
void CProvinceWindow::TownEntry(const CPiwEntry& e, const CProvince& p, int x, int y)
{
    const CGXCity* city = CityOf(p);
    if (CGXInterfaceBaseBtn* b = EntryButton(e, p)) {
        placements.push_back({b, x, y, true});
        return;
    }
    if (e.kind >= kHouse1 && e.kind <= kHouse4) {
        // Without a city the place of a house is taken by the tree of the same number.
        if (!city) {
            TownTree(e.kind, x, y);
            return;
        }
        const int level = city->GetPIWLevel();
        // The level from which a house replaces its tree, indexed by kind. At level 9 kind 3 is
        // still tree 3, at level 10 it is house 3; kind 1 has its house from level 0.
        static constexpr int kTreeBelow[5] = {0, 0, 4, 10, 13};
        if (level < kTreeBelow[e.kind])
            TownTree(e.kind, x, y);
        else
            placements.push_back({houses[style][e.kind - 1], x, y, false});
        return;
    }
    switch (e.kind) {
    case kTree: TownTree(e.tree, x, y); break;
    case kNative:
        if (p.natives > 0) {
            // Setting the frame while listing is possible because all native entries of a province
            // show the same type, so a later entry does not change an earlier one.
            natives->SetFrame(NativeFrame(CGXNativeServer::GetNativeType(p.id)));
            placements.push_back({natives, x, y, false});
        }
        break;
    case kBlockade:
        if (city)
            placements.push_back({blockade, x, y, false});
        break;
    case kSiege:
        // Asked at each draw, so the picture comes and goes with the siege without a new
        // InitState.
        if (city && city->UnderSiege())
            placements.push_back({siege, x, y, false});
        break;
    case kBuiltFortress:
        // Its frame, the fortress level, was set by Draw before the listing began.
        if (city)
            placements.push_back({builtFortress, x, y, false});
        break;
    default: break;
    }
}

// Records what decides the pixels a sprite will write, so that two frames can be compared without
// drawing. The position is a parameter because a borrowed button still stands elsewhere when the
// list is made.
CProvinceWindow::TownPiece CProvinceWindow::PieceOf(const CSprite& s, CPoint position)
{
    TownPiece k;
    k.sprite = &s;
    // The pointer is part of the record, so two sprites that look alike still count as different.
    k.destination = s.destination;
    k.hidden = s.hidden;
    k.light = s.light;
    k.opacity = s.opacity;
    k.scale = s.scaleShift;
    // Where the frame's corner lands: position 100, origin 10 and offset 2 give 92.
    k.at = CPoint(position.x - s.origin.x + s.offset.x, position.y - s.origin.y + s.offset.y);
    k.frame = s.frameRect;
    k.clip = s.clip;
    // A sprite without a picture keeps the record's default values here; DrawTown passes over such
    // pieces.
    if (const CImageNode* n = s.picture) {
        k.picture = n;
        k.pixels = n->pixels;
        k.palette = n->palette;
        k.rle = n->rle;
        k.type = static_cast<int>(n->type);
        k.transparent = n->hasTransparency;
        k.width = n->width;
        k.height = n->height;
        // A picture freed and another loaded in its place may come back at
        // the same addresses: its file name tells them apart.
        uint32_t h = 2166136261u;
        // An FNV-1a hash, exclusive or first and then the multiplication, over the bytes of the
        // name. The cast keeps characters above 127 from being sign-extended.
        for (const char* c = n->name; *c; ++c)
            h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
        k.name = h;
    }
    return k;
}

namespace {

// The rectangle of the picture drawn into that a draw may write: the
// frame at its point, both on the even columns the blits keep, within the
// sprite's clipping and the picture.
CRect Reach(const CRect& frame, int scale, CPoint at, const CRect& clip, const CImage& into)
{
    // The width is evened before it is scaled: a frame from 3 to 48 counts from 2, so 46 columns,
    // or 23 at scale 1. A point at x 101 is taken as 100. The result can be empty when the piece
    // lies outside its clipping or the picture.
    const int x = at.x & ~1, w = ((frame.right & ~1) - (frame.left & ~1)) >> scale, h = frame.Height() >> scale;
    return CRect(std::max({x, clip.left & ~1, 0}), std::max({at.y, clip.top, 0}),
                 std::min({x + w, clip.right, into.width}), std::min({at.y + h, clip.bottom, into.height}));
}

}  // namespace

// Needs townKey and townRect of the current town, so DrawTown calls it after storing both. The
// first piece of the key is the window itself.
void CProvinceWindow::FindSeeThrough(const CImage* back)
{
    // The runs of the town's rectangle, in its own coordinates (row, first
    // column, end), where the window's picture leaves the back buffer to
    // show: its transparent pixels when it is a plain 16-bit copy on even
    // columns (it then writes every other pixel of the rectangle), the
    // whole rectangle for any other kind of picture.
    townSeeThrough.clear();
    const TownPiece& window = townKey.front();
    const CImageNode* n = window.picture;
    const CRect& r = townRect;
    const auto even = [](int v) { return (v & 1) == 0; };
    // Each of these conditions keeps picture columns and screen columns in step. If one fails, the
    // pixels cannot be matched one to one and every row is taken as open, which costs copies but
    // shows no stale pixels.
    const bool plain = n && n->bytesPerPixel == 2 && !n->rle && window.scale == 0 && n->type == IMAGE_SYSTEM &&
                       back->type == IMAGE_SYSTEM && n->pixels && even(window.at.x) && even(window.frame.left) &&
                       even(window.frame.right) && even(window.clip.left) && even(window.clip.right) &&
                       even(r.right);
    const int dx = window.at.x & ~1, sx = window.frame.left & ~1;
    for (int y = 0; y < r.Height(); ++y) {
        if (!plain) {
            townSeeThrough.insert(townSeeThrough.end(), {y, 0, r.Width()});
            continue;
        }
        // The row of the picture that lands on row y of the rectangle: with the window and the
        // rectangle both at 20 and the frame from 0, y 5 reads row 5.
        const int sy = window.frame.top + (r.top + y - window.at.y);
        const int from = r.left - dx + sx;
        // A row that would reach beyond the picture cannot be read, so it too counts as open over
        // its whole width.
        if (sy < 0 || sy >= n->height || from < 0 || from + r.Width() > n->width) {
            townSeeThrough.insert(townSeeThrough.end(), {y, 0, r.Width()});
            continue;
        }
        // The pitch is in bytes and is applied before the cast; from counts pixels and is added
        // after it.
        const auto* row = reinterpret_cast<const uint16_t*>(n->pixels + static_cast<ptrdiff_t>(sy) * n->pitch) + from;
        const auto key = static_cast<uint16_t>(CImageBase::Transparent16Bit);
        // The loop moves x itself. With K for the key colour, a row K K o K gives the runs 0 to 2
        // and 3 to 4, the end not included.
        for (int x = 0; x < r.Width();) {
            if (row[x] != key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < r.Width() && row[x] == key)
                ++x;
            townSeeThrough.insert(townSeeThrough.end(), {y, start, x});
        }
    }
}

// Lists the pieces, then takes the cheapest way that gives the same picture: copy just the
// overwritten cells of the kept town, copy all of it, or paint it and keep the result for the next
// frame.
void CProvinceWindow::DrawTown(const CProvince& p, const CPoint& at)
{
    CImage* back = CVideo::pBackBuffer;
    placements.clear();
    // The window comes first in the list and is the one piece whose place is not from the layout.
    // The loops that move and draw the pieces start at 1, as the base class draws it.
    placements.push_back({this, position.x, position.y, false});
    if (p.cityPicture)
        for (CPiwEntry* e : *p.cityPicture) {
            const int x = at.x + e->x, y = at.y + e->y;
            if (p.city) {
                TownEntry(*e, p, x, y);
                continue;
            }
            // Without a city only the land, its trees and natives show, and a
            // trading post's buildings.
            if ((e->kind >= kHouse1 && e->kind <= kHouse4) || e->kind == kTree || e->kind == kNative)
                TownEntry(*e, p, x, y);
            else if (HasTradingPost(p) && EntryButton(*e, p))
                TownEntry(*e, p, x, y);
        }
    // Over the town: the crest, the trade good and the owner's shield.
    placements.push_back({crest, at.x + kCrestAt.x, at.y + kCrestAt.y, false});
    // Frame 0 also stands for a province without a trade good.
    goods->SetFrame(p.goods ? p.goods->type : 0);
    placements.push_back({goods, at.x + kGoodsAt.x, at.y + kGoodsAt.y, false});
    if (p.owner) {
        const int id = p.owner->GetCountryID();
        // The owner's shield is loaded again only when the owner shown changes, which spares the
        // loading at each draw.
        if (id != shownShield) {
            shield->AllocateBitmap(CGXCountry::GetShieldName(id));
            shield->SetTotalFrames(4);
            shield->SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
            shownShield = id;
        }
        placements.push_back({shield, at.x + kShieldAt.x, at.y + kShieldAt.y, false});
    }

    // The pieces as they will be drawn; the town is copied only when all of
    // them stay inside the window's rectangle, so that the copy holds every
    // pixel they write.
    // A picture stays where it was drawn last (a building button goes back
    // after its draw), copied or not.
    for (size_t i = 1; back && i < placements.size(); ++i)
        if (!placements[i].button) {
            placements[i].sprite->SetDestinationImage(back);
            placements[i].sprite->MoveTo(placements[i].x, placements[i].y);
        }
    // Rebuilds pieces from the placements. It runs once before the comparison and once after
    // painting.
    auto key = [&] {
        pieces.clear();
        for (size_t i = 0; i < placements.size(); ++i) {
            const TownPlacement& t = placements[i];
            pieces.push_back(PieceOf(*t.sprite, i == 0 ? t.sprite->position : CPoint(t.x, t.y)));
            // A button not yet drawn this frame may have another destination; all pieces are
            // compared as if set to the back buffer.
            pieces.back().destination = back;
        }
    };
    key();
    // A reference into pieces, which key() empties and fills again: it must not be used after the
    // second call near the end.
    const TownPiece& window = pieces.front();
    CRect rect;
    // The copying counts two bytes to a pixel and uses plain buffer coordinates, so it needs a
    // 16-bit, unscrolled buffer and a window that is really drawn.
    bool copied = back && back->bytesPerPixel == 2 && back->scrollX == 0 && back->scrollY == 0 && !window.hidden &&
                  window.picture;
    if (copied) {
        rect = Reach(window.frame, window.scale, window.at, window.clip, *back);
        copied = !rect.IsEmpty();
    }
    for (const TownPiece& k : pieces) {
        if (!copied)
            break;
        // Such a piece writes nothing, so it cannot reach outside either.
        if (k.hidden || !k.picture)
            continue;
        const CRect r = Reach(k.frame, k.scale, k.at, k.clip, *back);
        // One piece beyond the rectangle is enough to give up the copy: with the right edge at
        // 188, a piece reaching 190 would lose two columns.
        if (!r.IsEmpty() && (r.left < rect.left || r.top < rect.top || r.right > rect.right || r.bottom > rect.bottom))
            copied = false;
    }

    const int w = rect.Width(), h = rect.Height();
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    // The base is the first pixel of the whole buffer and not of the rectangle; pitch and
    // rect.left * 2 are bytes.
    auto rowOf = [&](unsigned char* base, int y) { return base + static_cast<ptrdiff_t>(y) * back->pitch + rect.left * 2; };
    townKept = 0;
    // What the side bar's watch saw written over the town since its last
    // draw; the town's own writes below are no news to it.
    const bool told = copied && gpInterface && townReader.Begin(&gpInterface->sidePictures, back, rect);
    // Closes the reading on every way out, the early returns of the copies included. Begin may
    // have run and answered false, so begun repeats the condition under which it was called
    // instead of taking told.
    struct EndReader {
        CKeptPictures::Reader& reader;
        bool begun;
        ~EndReader()
        {
            if (begun)
                reader.End();
        }
    } endReader{townReader, copied && gpInterface};
    // The kept town is usable only if place, pieces and the transparent colour are all unchanged;
    // an emptied key never matches, as pieces holds at least the window.
    if (copied && rect == townRect && pieces == townKey && CImageBase::Transparent16Bit == townKeyColour) {
        // What shows through the window's picture must be what showed last
        // time; where it is opaque the pixels under it are never read.
        bool same = true;
        // With an opaque window there is nothing to compare and the buffer need not be locked.
        if (!townSeeThrough.empty()) {
            unsigned char* under = back->LockToRead(rect);
            // If the buffer cannot be locked the comparison fails, and the town is painted.
            same = under != nullptr;
            // Each run takes three numbers: row, first column, end.
            for (size_t k = 0; same && k < townSeeThrough.size(); k += 3) {
                const int y = townSeeThrough[k], from = townSeeThrough[k + 1], to = townSeeThrough[k + 2];
                // townUnder counts in pixels, the buffer in bytes. In a rectangle 200 wide the run
                // 3, 10, 14 compares 8 bytes, starting at element 610.
                same = std::memcmp(rowOf(under, rect.top + y) + from * 2,
                                   townUnder.data() + static_cast<size_t>(y) * w + from,
                                   static_cast<size_t>(to - from) * 2) == 0;
            }
            if (under)
                back->Unlock();
        }
        if (same) {
            // Copies a part of the kept town back. The part is in buffer coordinates and is
            // shifted by the rectangle's corner to find its pixels in townPixels; the second
            // argument is not used.
            auto copy = [&](const CRect& part, int) {
                if (unsigned char* bp = back->LockToOverwrite(part)) {
                    const size_t bytes = static_cast<size_t>(part.Width()) * 2;
                    for (int y = part.top; y < part.bottom; ++y)
                        std::memcpy(bp + static_cast<ptrdiff_t>(y) * back->pitch + part.left * 2,
                                    townPixels.data() + static_cast<size_t>(y - rect.top) * w + (part.left - rect.left),
                                    bytes);
                    back->Unlock();
                }
            };
            // Under an opaque window the cells nothing wrote over hold the
            // copy already. The drawn area hears of the whole town as of a
            // copy, so that the map's next copy treats its place alike.
            if (!told || !townSeeThrough.empty()) {
                // Without word of what was overwritten, or with the background showing through,
                // single cells cannot be trusted to hold the town, so all of it is copied.
                copy(rect, 0);
                return;
            }
            if (CDrawnArea* drawn = back->GetDrawnArea())
                drawn->Add(rect);
            // Rounded up so that a last, partial row of cells counts: 600 lines in cells of 16
            // would make 38 rows.
            const int rows = (back->height + CKeptPictures::kCellHeight - 1) / CKeptPictures::kCellHeight;
            townWritten.resize(static_cast<size_t>(rows));
            for (int row = 0; row < rows; ++row)
                townWritten[static_cast<size_t>(row)] = townReader.Written(row);
            // Calls copy for the parts that have to be restored; the answer is kept in townKept,
            // which the other ways leave at 0.
            townKept = CKeptPictures::KeepUnwritten(back, rect, townWritten.data(), rows, copy);
            return;
        }
    }

    // The window's own picture in the same place lets the same pixels show
    // through: a change of the town alone need not look for them again.
    const bool sameWindow = !townKey.empty() && rect == townRect && pieces.front() == townKey.front() &&
                            CImageBase::Transparent16Bit == townKeyColour;
    // Emptied before painting, and after sameWindow has read it. If a save below fails the key
    // stays empty, and the next draw paints again instead of copying a half-kept town.
    townKey.clear();
    // Keeps the rectangle's pixels without gaps, w to a row. Answers false when the buffer cannot
    // be locked.
    auto save = [&](std::vector<uint16_t>& into) {
        unsigned char* bp = back->LockToRead(rect);
        if (!bp)
            return false;
        into.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(into.data() + static_cast<size_t>(y) * w, rowOf(bp, rect.top + y), rowBytes);
        back->Unlock();
        return true;
    };
    // The background has to be saved now, as the painting below writes over it. If that fails the
    // town is still painted, but not kept.
    if (copied)
        copied = save(townUnder);
    ++townPaints;
    CInformationWindow::Draw(kDrawPassMap);
    for (size_t i = 1; i < placements.size(); ++i) {
        const TownPlacement& t = placements[i];
        if (!t.button) {
            if (back) {
                // Moved again right before the draw: one sprite, such as a tree, can be in the
                // list several times, and the earlier loop left it at its last place.
                t.sprite->MoveTo(t.x, t.y);
                t.sprite->Draw(kDrawPassMap);
            }
            continue;
        }
        CSprite* b = t.sprite;
        // The button is lent by the player's table, so its place is noted and restored after the
        // draw.
        const CPoint was = b->GetPosition();
        b->SetDestinationImage(back);
        // The qualified calls run the sprite's own move and draw and bypass any override in the
        // button's class.
        b->CSprite::MoveTo(t.x, t.y);
        b->CSprite::Draw(kDrawPassMap);
        b->CSprite::MoveTo(was.x, was.y);
    }
    if (copied && save(townPixels)) {
        // The draws leave their marks on what they read (an evened clipping,
        // a run-length picture's kind): the key is what the next frame finds.
        key();
        // Key and rectangle are stored before FindSeeThrough, which reads both.
        townKey = pieces;
        townRect = rect;
        if (!sameWindow)
            FindSeeThrough(back);
        townKeyColour = CImageBase::Transparent16Bit;
    }
}

// Sets all frames first, lets DrawTown show the town, and then adds what changes often or lies on
// top: controllers' shields, figures, locks, banner and panel. These are drawn at each call and
// are not part of the kept town.
int CProvinceWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    CProvince* p = Province();
    if (!p) {
        CInformationWindow::Draw(type);
        return 0;
    }
    if (player) {
        char name[256];
        toupperstring(p->GetName() ? p->GetName() : "", name);
        player->SetHeader(name, player->GetInfoText(*p));
    }
    const CPoint at = GetPosition();
    const CGXCity* city = CityOf(*p);
    auto frame = [&](int id, int f) {
        if (CGXInterfaceBaseBtn* b = Button(id))
            b->SetFrame(f);
    };
    // Trading post levels start at 1 and frames at 0.
    if (HasTradingPost(*p))
        frame(BUTTON_CHURCH, static_cast<int>(p->tradingPost->GetLevel()) - 1);
    if (city) {
        frame(BUTTON_EXPAND_FORTRESS, FortressLevel(*city));
        builtFortress->SetFrame(FortressLevel(*city));
        frame(BUTTON_CHURCH, ChurchFrame(*p));
        frame(BUTTON_BUILD_ARMY, p->HasBarrack() ? 1 : 0);
        // A shipyard shows frame 2, none shows frame 0; frame 1 is not chosen here.
        frame(BUTTON_BUILD_NAVY, p->HasShipyard() ? 2 : 0);
        frame(BUTTON_BUILD_BAILIFF, p->HasBailiff() ? 1 : 0);
        frame(BUTTON_BUILD_CITYRIGHTS, p->HasCityRights() ? 1 : 0);
        frame(BUTTON_BUILD_COURTHOUSE, p->HasCourthouse() ? 1 : 0);
        const int level = city->GetPIWLevel();
        // All four houses get a frame, also those for which a tree will stand; TownEntry decides
        // that from the same level.
        for (int h = 0; h < 4; ++h)
            houses[style][h]->SetFrame(HouseFrame(h + 1, level));
    }
    const int treeFrame = p->winter == 1 || p->winter == 4 || p->winter == 6 ? 1 : 0;
    for (CSprite* t : trees)
        t->SetFrame(treeFrame);

    // The frames set above are part of what DrawTown compares, so setting one after this call
    // would show it a frame late.
    DrawTown(*p, at);

    if (p->controller && p->controller != p->owner)
        ShowShield(p->controller, CPoint(at.x + kControllerAt.x, at.y + kControllerAt.y));
    // The city can be held by someone other than the province's controller, so it has a shield and
    // a place of its own.
    if (city && city->GetController() != p->owner)
        ShowShield(city->GetController(), CPoint(at.x + kCityControllerAt.x, at.y + kCityControllerAt.y));

    if (bold && CVideo::pBackBuffer) {
        char number[32];
        // The trade value is multiplied by 12 and the fraction cut off: 2.3 gives 27.
        std::snprintf(number, sizeof number, "%d", static_cast<int>(p->GetTradeValue() * 12.0f));
        bold->PrintDropCenter(number, at.x + kTradeAt.x, at.y + kTradeAt.y, CVideo::pBackBuffer, Gold());
        std::snprintf(number, sizeof number, "%d", static_cast<int>(p->GetYearlyIncome()));
        bold->PrintDropCenter(number, at.x + kIncomeAt.x, at.y + kIncomeAt.y, CVideo::pBackBuffer, Gold());
    }
    if (city && p->blockade) {
        Put(lockRight, at.x + kLockRightAt.x, at.y + kLockRightAt.y);
        Put(lockLeft, at.x + kLockLeftAt.x, at.y + kLockLeftAt.y);
    }
    Put(banner, kBannerScreenAt.x, kBannerScreenAt.y);
    // Centred over the window, above everything of the town.
    if (!p->GetSettlement())
        Put(emptyBox, at.x + (GetWidth() - emptyBox->GetWidth()) / 2, at.y + (GetHeight() - emptyBox->GetHeight()) / 2);
    // Drawn last, so that the panel covers the town and the empty province's box.
    if (panelOpen) {
        Put(panel, at.x + kPanelAt.x, at.y + kPanelAt.y);
        for (CGXBtn* b : facilityButtons) {
            b->SetDestinationImage(CVideo::pBackBuffer);
            b->Draw(type);
        }
        cancelButton->SetDestinationImage(CVideo::pBackBuffer);
        cancelButton->Draw(type);
    }
    return 0;
}

// ---------------------------------------------------------------- buttons

void CProvinceWindow::EnableButtons()
{
    CProvince* p = Province();
    if (!p || !p->GetSettlement() || !player)
        return;
    const int id = p->id;
    const CGXCity* city = CityOf(*p);
    // Set even if the button is disabled below, so that an existing manufactory stays
    // recognisable.
    if (CGXInterfaceBaseBtn* b = Button(BUTTON_BUILD_MANUFACTORY))
        b->SetFrame(city ? ManufactoryFrame(city->facility) : 0);

    // Brings one button to its state from scratch: it is enabled first, so that a reason that has
    // gone leaves no trace, and disabled again if one still holds.
    auto rule = [&](int buttonId, bool disabledWhen, bool built) {
        CGXInterfaceBaseBtn* b = Button(buttonId);
        if (!b)
            return;
        b->Enable();
        if (!disabledWhen)
            return;
        // A button disabled while held down is released first, or it would stay pressed with no
        // event to let it up.
        if (b->isDown())
            b->Up();
        b->SetDisableFrame();
        b->disabled = 1;
        // A work already done stays at full brightness.
        if (built)
            b->light = 0;
    };
    CGXPlayer& c = *player;
    // Level 6 is the highest one with a picture, so from there the fortress counts as finished and
    // keeps its brightness.
    rule(BUTTON_EXPAND_FORTRESS, !c.CanExpandFortress(id), city && FortressLevel(*city) > 5);
    // Blocked when the city allows no manufactory, when something is being improved there, when a
    // first manufactory is under construction, or in a colony. Any one of them is enough.
    const bool facilityBlocked = (!c.IsPotentialFacility(id) && city) || CGXCountry::IsImprovingCity(id) ||
                                 (city && city->facilityUnderConstruction && !city->facility) ||
                                 (city && city->isColony());
    rule(BUTTON_BUILD_MANUFACTORY, facilityBlocked, city && city->facility);
    rule(BUTTON_BUILD_ARMY, !c.CanBuildArmy(id, 0, 0, 0), false);
    rule(BUTTON_BUILD_NAVY, !c.CanBuildFleet(id, 0, 0, 0), false);
    rule(BUTTON_BUILD_COURTHOUSE, !c.CanBuildImprovement(id, kImproveCourthouse), p->HasCourthouse());
    rule(BUTTON_BUILD_BAILIFF, !c.CanBuildImprovement(id, kImproveBailiff), p->HasBailiff());
    rule(BUTTON_BUILD_CITYRIGHTS, !c.CanBuildImprovement(id, kImproveCityRights), p->HasCityRights());
}

// Receives the presses of the building buttons through the handler set in the constructor. Apart
// from the church, each first selects the action's province on the map, then switches the state,
// and then opens what belongs to the work.
void CProvinceWindow::HandleButtonPressed(int id)
{
    if (!player) {
        CInformationWindow::HandleButtonPressed(id);
        return;
    }
    auto select = [&] {
        // Without a map the selection is skipped and the action goes on.
        if (gpMap)
            gpMap->Select(player->actionProvince);
    };
    switch (id) {
    case BUTTON_BUILD_ARMY:
        select();
        player->SwitchState(STATE_PURCHASE_ARMY);
        break;
    case BUTTON_BUILD_NAVY:
        select();
        player->SwitchState(STATE_PURCHASE_NAVY);
        break;
    case BUTTON_EXPAND_FORTRESS:
        select();
        player->SwitchState(STATE_PROVINCE);
        player->ConfirmAction(CGXPlayer::kConfirmFortress);
        break;
    case BUTTON_BUILD_MANUFACTORY:
        select();
        player->SwitchState(STATE_PROVINCE);
        // Set after the state switch, because InitState closes the panel.
        panelOpen = 1;
        break;
    case BUTTON_BUILD_BAILIFF:
        select();
        player->SwitchState(STATE_PROVINCE);
        player->ConfirmAction(CGXPlayer::kConfirmBailiff);
        break;
    case BUTTON_BUILD_CITYRIGHTS:
        select();
        player->SwitchState(STATE_PROVINCE);
        player->ConfirmAction(CGXPlayer::kConfirmCityRights);
        break;
    case BUTTON_BUILD_COURTHOUSE:
        select();
        player->SwitchState(STATE_PROVINCE);
        player->ConfirmAction(CGXPlayer::kConfirmCourthouse);
        break;
    case BUTTON_CHURCH:
        // The church button leads to another view of the province; it selects nothing and asks for
        // no confirmation.
        player->SwitchState(STATE_HPROVINCE);
        break;
    default:
        CInformationWindow::HandleButtonPressed(id);
        break;
    }
}

// ---------------------------------------------------------------- input

int CProvinceWindow::Update(CGXEvent* event)
{
    CProvince* p = Province();
    // Without a province, an event or a player the base class handles the call alone.
    if (!p || !event || !player)
        return CInformationWindow::Update(event);
    // The checks for leaving this window come first and in order: siege, terrain, foreign control.
    // Each hands over to another state and answers 0 before any button sees the event.
    if (p->city && p->city->UnderSiege()) {
        // Selected units are let go before the siege view takes over.
        if (player->selection && player->selection->GetSize() > 0)
            player->selection->DeSelectAll();
        player->SwitchState(STATE_SIEGE);
        return 0;
    }
    if (p->terrain == 6) {
        player->SwitchState(STATE_NONE);
        return 0;
    }
    // A province without a controller stays in this window.
    if (p->controller && p->controller != player) {
        player->SwitchState(STATE_HPROVINCE);
        return 0;
    }
    const int type = static_cast<int>(event->GetType());
    const bool mouse = type == _CGXEVT_MOUSEMOVE_ || type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSELBDOWN_ ||
                       type == _CGXEVT_MOUSELBDOUBLECLICK_;
    CPoint mousePoint;
    if (mouse) {
        // The event's data is read as input data for mouse events alone; for the others mousePoint
        // keeps its default and is not used.
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        mousePoint = CPoint(d->x, d->y);
    }
    const CPoint at = GetPosition();

    if (!panelOpen) {
        if (type == _CGXEVT_MOUSELBUP_) {
            // Within tests the sprite where it stands, so it is first put where DrawTown shows it.
            goods->MoveTo(at.x + kGoodsAt.x, at.y + kGoodsAt.y);
            if (goods->Within(mousePoint.x, mousePoint.y)) {
                player->SwitchState(STATE_RESOURCE);
                return 3;
            }
        }
        // Done at each event and before the buttons see it, so that a press is judged by the
        // present state of treasury and city.
        EnableButtons();
        pulse->Update(event);
        // Tested before the town's buttons, so a double click anywhere opens the recruiting when
        // an army can be built.
        if (type == _CGXEVT_MOUSELBDOUBLECLICK_ && player->CanBuildArmy(p->id, 0, 0, 0)) {
            player->SwitchState(STATE_PURCHASE_ARMY);
            return 3;
        }
        if (p->GetSettlement() && p->cityPicture) {
            // From last to first, against the order of drawing, so that of two overlapping buttons
            // the one on top gets the event.
            for (auto it = p->cityPicture->Last(); !it.IsEnd(); it = it.Prev()) {
                const CPiwEntry& e = **it;
                CGXInterfaceBaseBtn* b = EntryButton(e, *p);
                if (!b)
                    continue;
                const CPoint was = b->GetPosition();
                // The button is moved to its place in the town just for this event, since its own
                // position belongs to its other uses.
                b->CSprite::MoveTo(at.x + e.x, at.y + e.y);
                const int r = b->Update(event);
                // The press may have switched the window; the button goes
                // back where it stood either way.
                b->CSprite::MoveTo(was.x, was.y);
                // A button that took the event ends the search, and those beneath it do not hear
                // of it.
                if (r != 0)
                    return r;
            }
        }
        return CInformationWindow::Update(event);
    }

    // The open panel replaces the town: its buttons are updated here, and the building buttons get
    // no events until it closes.
    for (int k = 0; k < kFacilityKinds; ++k) {
        CGXBtn* b = facilityButtons[k];
        b->Enable();
        // Checked at each event, as the means to build may change while the panel is open. The
        // pressed state is released first, as in EnableButtons.
        if (!player->CanBuildFacility(player->actionProvince, k + 1)) {
            if (b->isDown())
                b->Up();
            b->SetDisableFrame();
            b->disabled = 1;
        }
        const int r = b->Update(event);
        if (b->fired) {
            panelOpen = 0;
            // Stored before the confirmation is asked for, which has nothing else from here to say
            // which kind is meant.
            player->chosenManufactory = k + 1;
            player->ConfirmAction(CGXPlayer::kConfirmManufactory);
        }
        if (r == 3)
            return 3;
    }
    const int r = cancelButton->Update(event);
    if (cancelButton->fired)
        panelOpen = 0;
    if (r == 3)
        return 3;
    if (mouse) {
        // With the window at 0, 0 a pointer at 60, 110 is at 22, 42 in the panel, which is row 1.
        // Between rows the last row stays chosen, so its text does not flicker away.
        const int row = PanelRowAt(mousePoint.x - (at.x + kPanelAt.x), mousePoint.y - (at.y + kPanelAt.y));
        if (row != 0)
            panelRow = row;
    }
    return CInformationWindow::Update(event);
}

// ---------------------------------------------------------------- rollovers

int CProvinceWindow::SafeManufactories() const
{
    if (!player)
        return 0;
    // Held at 0 from below: a maximum of 3 with 5 owned gives 0 and not -2.
    const int safe = player->GetMaximumSafeManufacturies() - player->m_nManufactories;
    return safe < 0 ? 0 : safe;
}

// Builds the text piece by piece in incomeText, which IncomeDelayed uses as well: the answer holds
// until either is called again. What does not fit is cut off.
char* CProvinceWindow::IncomeInstant(const CProvince& p)
{
    incomeText[0] = '\0';
    const size_t n = sizeof incomeText;
    // Without a city or a trading post one line says so and the sums are not looked at.
    if (!p.city && !HasTradingPost(p)) {
        Append(incomeText, n, "PIWINC_NONE");
        return incomeText;
    }
    if (HasTradingPost(p))
        Append(incomeText, n, "PIWINC_TPBASEETAX", {static_cast<int>(p.income)});
    if (p.city) {
        Append(incomeText, n, "PIWINC_TAX", {p.GetProvinceTax(), static_cast<int>(p.income)});
        Append(incomeText, n, "PIWINC_PROD", {p.GetProductionIncome() * 12.0f});
    }
    if (p.GetExportDuties() > 0.0f)
        Append(incomeText, n, "PIWINC_EXP", {p.GetExportDuties()});
    const float harbour = p.GetHarborFees(p.owner);
    // The amount is shown as a whole number, so a fee of 0.8 is left out instead of being listed
    // as 0.
    if (static_cast<int>(harbour) > 0)
        Append(incomeText, n, "PIWINC_HARB", {static_cast<int>(harbour)});
    if (p.city && static_cast<int>(p.GetManufacturyIncome()) > 0)
        Append(incomeText, n, "PIWINC_MANU", {static_cast<int>(p.GetManufacturyIncome())});
    // Pirates are listed when no fortress guards the place, which includes a province without a
    // city.
    if (p.piracy && (!p.city || FortressLevel(*p.city) == 0))
        Append(incomeText, n, "PIWINC_PIRATES", {p.piracy / 2});
    AppendText(incomeText, n, p.GetProvinceTaxString());
    return incomeText;
}

// Explains the kinds of income that apply, one text for each that is above zero, and mentions a
// blockade last.
char* CProvinceWindow::IncomeDelayed(const CProvince& p)
{
    incomeText[0] = '\0';
    const size_t n = sizeof incomeText;
    if (p.GetProvinceTax() > 0.0f)
        Append(incomeText, n, "PIWINC_DELAYED1");
    if (p.GetProductionIncome() > 0.0f)
        Append(incomeText, n, "PIWINC_DELAYED2");
    if (p.GetExportDuties() > 0.0f)
        Append(incomeText, n, "PIWINC_DELAYED3");
    if (p.GetHarborFees(p.owner) > 0.0f)
        Append(incomeText, n, "PIWINC_DELAYED4");
    if (p.blockade)
        Append(incomeText, n, "PIWINC_DELAYED5");
    return incomeText;
}

// Needs a player and a city: GetInstantRollover checks the first, and RolloverAt names a button
// only when the province has a city. The answer lies in the shared member text.
char* CProvinceWindow::ButtonInstant(int id, const CProvince& p)
{
    CGXPlayer& c = *player;
    const CGXCity& city = *p.city;
    const int province = p.id;
    auto fill = [&](const char* key, std::initializer_list<TextArg> args = {}) {
        FormatLocalised(text, sizeof text, key, args);
        return text;
    };
    // Shared by the three offices. The cases run from built over possible to the reasons against
    // it, and the first that fits is told.
    auto improvement = [&](int kind, bool built, float price, bool techAllows, const char* i0, const char* i1,
                           const char* i2, const char* i3, const char* noBailiff) {
        if (built)
            return fill(i0);
        if (c.CanBuildImprovement(province, kind))
            return fill(i2, {static_cast<int>(price)});
        if (CGXCountry::IsImprovingCity(province))
            return fill("PIW_ISIMPROVING");
        // Passed for the courthouse alone; a null key leaves this reason out.
        if (noBailiff && !p.HasBailiff())
            return fill(noBailiff);
        // The price is named only if money is what is lacking: at a price of 100, a treasury of 60
        // and the technology at hand the answer is i3 with 100. Otherwise i1 is told.
        if (price <= c.m_fTreasury || !techAllows)
            return fill(i1);
        return fill(i3, {static_cast<int>(price)});
    };
    switch (id) {
    case BUTTON_EXPAND_FORTRESS: {
        const int level = FortressLevel(city);
        // The following tests only look for the reason of a refusal. Several may hold at once, and
        // the earlier one is shown.
        if (c.CanExpandFortress(province))
            return level == 0 ? fill("PIWEXPANDFORT_NONE") : fill("PIWEXPANDFORT", {level});
        if (level >= 6)
            return fill("PIWEXPANDFORTERR7");
        if (city.isColony())
            return fill("PIWEXPANDFORTERR5");
        if (city.UnderSiege())
            return fill("PIWEXPANDFORTERR1");
        if (CGXCountry::IsImprovingCity(province))
            return fill("PIWEXPANDFORTERR6");
        if (level >= c.GetMaxFortressLevel())
            return fill("PIWEXPANDFORTERR3", {c.GetMaxFortressLevel()});
        if (c.m_fTreasury < c.GetFortressCost(province))
            return fill("PIWEXPANDFORTERR2", {static_cast<int>(c.GetFortressCost(province))});
        // The fortress level is also held against the province's income: level 3 with an income of
        // 3 is refused here.
        if (level >= p.income)
            return fill("PIWEXPANDFORTERR8", {static_cast<int>(p.income)});
        // Reached when none of the reasons above explains the refusal.
        return fill("PIWEXPANDFORTERR4");
    }
    case BUTTON_BUILD_MANUFACTORY:
        // The range is checked because the kind less one indexes the names; 0 means no
        // manufactory.
        if (city.facility >= 1 && city.facility <= kFacilityKinds)
            return fill(kFacilityNames[city.facility - 1]);
        if (city.facilityUnderConstruction)
            return fill("PIWBUILDMANUFACTORYERR3");
        return fill("PIWBUILDMANUFACTORYERR2");
    case BUTTON_BUILD_ARMY:
        if (city.isColony())
            return fill("PIWBUILDTROOPS_COL");
        // A limit below 1000 gets a text of its own, here and for ships.
        if (c.GetProvincialLimit(province) < 1000)
            return fill("PIWBUILDTROOPS_NOTAX");
        return fill("PIWBUILDTROOPS");
    case BUTTON_BUILD_NAVY:
        if (city.isColony())
            return fill("PIWBUILDSHIPS_COL");
        if (c.GetProvincialLimit(province) < 1000)
            return fill("PIWBUILDSHIPS_NOTAX");
        return fill("PIWBUILDSHIPS");
    case BUTTON_CHURCH:
        return fill("PIWPROVINFO");
    case BUTTON_BUILD_BAILIFF:
        return improvement(kImproveBailiff, p.HasBailiff(), c.GetBailiffPrice(),
                           c.m_pTechnology->MayBuildBailiff(), "PIWBAILIFF_I0", "PIWBAILIFF_I1", "PIWBAILIFF_I2",
                           "PIWBAILIFF_I3", nullptr);
    case BUTTON_BUILD_CITYRIGHTS:
        return improvement(kImproveCityRights, p.HasCityRights(), c.GetCityRightPrice(),
                           c.m_pTechnology->MayBuildCityRights(), "PIWCITYRIGHTS_I0", "PIWCITYRIGHTS_I1",
                           "PIWCITYRIGHTS_I2", "PIWCITYRIGHTS_I3", nullptr);
    case BUTTON_BUILD_COURTHOUSE:
        return improvement(kImproveCourthouse, p.HasCourthouse(), c.GetCourthousePrice(),
                           c.m_pTechnology->MayBuildCourthouse(), "PIWCOURTHOUSE_I0", "PIWCOURTHOUSE_I1",
                           "PIWCOURTHOUSE_I2", "PIWCOURTHOUSE_I3", "PIWCOURTHOUSE_I4");
    default:
        return nullptr;
    }
}

// The longer text for the same button, with the same needs as ButtonInstant. It writes into the
// same member text and so replaces the instant one.
char* CProvinceWindow::ButtonDelayed(int id, const CProvince& p)
{
    CGXPlayer& c = *player;
    const CGXCity& city = *p.city;
    auto fill = [&](const char* key, std::initializer_list<TextArg> args = {}) {
        FormatLocalised(text, sizeof text, key, args);
        return text;
    };
    // Three cases suffice here: built, possible, or not possible; the reasons are left to the
    // instant text.
    auto improvement = [&](int kind, bool built, const char* d0, const char* d1, const char* d2) {
        if (built)
            return fill(d0);
        return c.CanBuildImprovement(p.id, kind) ? fill(d2) : fill(d1);
    };
    switch (id) {
    case BUTTON_EXPAND_FORTRESS:
        return fill("PIWEXPANDFORT_DRO");
    case BUTTON_BUILD_MANUFACTORY:
        // Keeps the index below within the five keys and covers a city without a manufactory.
        if (city.facility < 1 || city.facility > kFacilityKinds)
            return fill("PIWBUILDMANU_DELAYED");
        return fill(kFacilityRolls[city.facility - 1],
                    {12, SafeManufactories(), static_cast<int>(c.GetManufactoryCost(p.id, city.facility))});
    case BUTTON_BUILD_BAILIFF:
        return improvement(kImproveBailiff, p.HasBailiff(), "PIWBAILIFF_D0", "PIWBAILIFF_D1", "PIWBAILIFF_D2");
    case BUTTON_BUILD_CITYRIGHTS:
        return improvement(kImproveCityRights, p.HasCityRights(), "PIWCITYRIGHTS_D0", "PIWCITYRIGHTS_D1",
                           "PIWCITYRIGHTS_D2");
    case BUTTON_BUILD_COURTHOUSE:
        return improvement(kImproveCourthouse, p.HasCourthouse(), "PIWCOURTHOUSE_D0", "PIWCOURTHOUSE_D1",
                           "PIWCOURTHOUSE_D2");
    default:
        return nullptr;
    }
}

// Speaks of the row under the pointer. RolloverAt has made sure that panelRow is 1 to 5; for row 2
// the key is "MANROLLWEAP_COST" or "MANROLLWEAP_ERR".
char* CProvinceWindow::PanelInstant()
{
    const int kind = panelRow;
    const int cost = static_cast<int>(player->GetManufactoryCost(player->actionProvince, kind));
    char key[64];
    std::snprintf(key, sizeof key, "%s%s", kFacilityRolls[kind - 1],
                  player->CanBuildFacility(player->actionProvince, kind) ? "_COST" : "_ERR");
    FormatLocalised(text, sizeof text, key, {cost});
    return text;
}

// The same row's longer text, under the plain key, with the number of manufactories still allowed
// and the cost.
char* CProvinceWindow::PanelDelayed()
{
    const int kind = panelRow;
    const int cost = static_cast<int>(player->GetManufactoryCost(player->actionProvince, kind));
    FormatLocalised(text, sizeof text, kFacilityRolls[kind - 1], {12, SafeManufactories(), cost});
    return text;
}

// Finds what lies under a screen point; both rollovers ask it, so their texts always concern the
// same thing. It tests the fixed figures first, then the crest, then the town's entries.
CProvinceWindow::RolloverTarget CProvinceWindow::RolloverAt(int x, int y, const CProvince& p)
{
    using Kind = RolloverTarget::Kind;
    const CPoint at = GetPosition();
    if (panelOpen) {
        // Only the panel answers, and nothing outside it.
        panel->MoveTo(at.x + kPanelAt.x, at.y + kPanelAt.y);
        // The right and bottom edges are excluded here, unlike in Inside.
        const bool over = x >= at.x + kPanelAt.x && x < at.x + kPanelAt.x + panel->GetWidth() &&
                          y >= at.y + kPanelAt.y && y < at.y + kPanelAt.y + panel->GetHeight();
        // The row is the one Update last noted and is not worked out from x and y again.
        return {over && panelRow >= 1 && panelRow <= kFacilityKinds ? Kind::kPanel : Kind::kNothing};
    }
    // The two figures have fixed places in the window, so the point is made relative to its
    // corner.
    const int lx = x - at.x, ly = y - at.y;
    if (Inside(lx, ly, 63, 14, 85, 31))
        return {Kind::kIncome};
    if (Inside(lx, ly, 146, 19, 160, 31))
        return {Kind::kTrade};
    crest->MoveTo(at.x + kCrestAt.x, at.y + kCrestAt.y);
    if (crest->Within(x, y))
        return {Kind::kCrest};
    if (!p.cityPicture)
        return {};
    // The picture's last entries are drawn on top: they answer first.
    for (auto it = p.cityPicture->Last(); !it.IsEnd(); it = it.Prev()) {
        const CPiwEntry& e = **it;
        // Natives answer without a city as well, so they are tested before the city is asked for.
        // A miss goes on to the entries beneath.
        if (e.kind == kNative && p.natives > 0) {
            natives->MoveTo(at.x + e.x, at.y + e.y);
            if (natives->Within(x, y))
                return {Kind::kNatives};
            continue;
        }
        // Leaves a trading post without button texts, and it is what allows ButtonInstant and
        // ButtonDelayed to use the city without a test.
        if (!p.city)
            continue;
        CGXInterfaceBaseBtn* b = EntryButton(e, p);
        if (!b)
            continue;
        const CPoint was = b->GetPosition();
        // Moved for the test and put back at once, as in Update, because Within goes by the
        // button's present position.
        b->CSprite::MoveTo(at.x + e.x, at.y + e.y);
        const bool over = b->Within(x, y);
        b->CSprite::MoveTo(was.x, was.y);
        if (over)
            return {Kind::kButton, e.button};
    }
    return {};
}

// The answer points into a buffer of the window and holds until the next rollover is asked for.
// Null means that there is nothing to show.
char* CProvinceWindow::GetInstantRollover(int x, int y)
{
    CProvince* p = Province();
    if (!p || !player)
        return nullptr;
    const RolloverTarget target = RolloverAt(x, y, *p);
    switch (target.kind) {
    case RolloverTarget::kPanel: return PanelInstant();
    case RolloverTarget::kIncome: return IncomeInstant(*p);
    case RolloverTarget::kTrade: std::snprintf(text, sizeof text, "%s", p->GetTradeIncomeIRO()); return text;
    case RolloverTarget::kCrest:
        // A province without a trade good gives an empty text and not null.
        std::snprintf(text, sizeof text, "%s", p->goods ? TextStrings.GetString(p->goods->GetKey()) : "");
        return text;
    case RolloverTarget::kNatives:
        // The natives are counted in hundreds: 12 is shown as 1200. The tolerance is given both as
        // a word and as a number.
        FormatLocalised(text, sizeof text, "PIWNATIVE",
                        {p->natives * 100, TextStrings.GetString(AggressivenessKey(p->tolerance)), p->tolerance});
        return text;
    case RolloverTarget::kButton: return ButtonInstant(target.button, *p);
    case RolloverTarget::kNothing: break;
    }
    return nullptr;
}

// Mirrors GetInstantRollover and reuses its buffers, so an instant text still needed must be
// copied before this call.
char* CProvinceWindow::GetDelayedRollover(int x, int y)
{
    CProvince* p = Province();
    if (!p || !player)
        return nullptr;
    const RolloverTarget target = RolloverAt(x, y, *p);
    switch (target.kind) {
    case RolloverTarget::kPanel: return PanelDelayed();
    case RolloverTarget::kIncome: return IncomeDelayed(*p);
    case RolloverTarget::kTrade: std::snprintf(text, sizeof text, "%s", p->GetTradeIncomeDRO()); return text;
    case RolloverTarget::kButton: return ButtonDelayed(target.button, *p);
    // The goods and the natives have their name only.
    case RolloverTarget::kCrest:
    case RolloverTarget::kNatives:
    case RolloverTarget::kNothing: break;
    }
    return nullptr;
}
