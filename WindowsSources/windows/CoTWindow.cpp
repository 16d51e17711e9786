/*
 * Shows a trade centre to the player and lets merchants be sent to it. SetCOT paints the centre's
 * names, values, merchants under way and country shields into the window's own picture, and Draw
 * then lays the level pictures, buttons and toggle over it. Both windows share centreProvince: the
 * centre is looked up from it again at each use, so the rollovers read current values while the
 * picture dates from the last SetCOT. CMerchantWindow reuses this as a preview that follows the
 * pointer over the map, and a click there passes the province on through the player's
 * tradeProvince to STATE_COT.
 */
#include "windows/CoTWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/COT.h"
#include "world/GameMap.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_cot.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond20bold.bmp";
constexpr int kEscape = 14;
constexpr int kTradeMapMode = 4;
// The three tables hold window-relative heights with the lowest level or first merchant at the
// bottom. kIconY has six entries, which bounds the icons SetCOT may draw; kRowY has five, because
// level 6 has a fixed place instead of a row.
constexpr int kLevelAt[CCoTWindow::kLevels] = {266, 225, 179, 137, 95, 47};
constexpr int kIconY[6] = {273, 231, 189, 147, 106, 56};
constexpr int kRowY[5] = {270, 228, 186, 145, 102};

unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }

CGXCountry* SlotCountry(int id) { return id > 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr; }

// Twelve times the trade value with the fraction dropped, so 2.55 gives 30, and 0 for a province
// that does not exist. TopProvinces sorts by this whole number, so 30.6 and 30.1 count as equal
// there.
int YearlyTrade(int province)
{
    const CProvince* p = CGXPlayer::ProvinceAt(province);
    return p ? static_cast<int>(p->GetTradeValue() * 12.0f) : 0;
}

int ProvinceAtScreen(CPoint at) { return CGameMap::GetId(CGameMapBase::ScreenToWorld(at)); }

// Returns the buffer it filled, so a caller can copy a text and return it in one expression; a
// text longer than the buffer is cut.
const char* Copy(char* out, size_t size, const char* key)
{
    std::snprintf(out, size, "%s", TextStrings.GetString(key));
    return out;
}

}  // namespace

CCoTWindow::CCoTWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    for (int l = 0; l < kLevels; ++l) {
        char file[64];
        std::snprintf(file, sizeof file, "GFX/Interface/cotlevel%d.bmp", l + 1);
        levelPictures[l] = new CSprite(file);
    }
    // release() hands the buttons over to raw members, which the destructor deletes.
    backButton = CaptionButton(TextStrings.GetString("COTIWBACK"), kBold, kEscape).release();
    sendButton = CaptionButton(TextStrings.GetString("COTIWSEND"), kBold, 0).release();
    merchantIcon = new CSprite("GFX/Interface/merchant.bmp");
    autoToggle = new CGXBtn("GFX/settings/btn_radio.bmp", 0, 0);
    autoToggle->popsUp = 0;
}

CCoTWindow::~CCoTWindow()
{
    for (CSprite* s : levelPictures)
        delete s;
    delete backButton;
    delete sendButton;
    delete merchantIcon;
    delete autoToggle;
}

// The centre is found through its province instead of a kept pointer, so the result is null once
// the province has none. Callers must test it.
CGXCOT* CCoTWindow::Shown() const
{
    const CProvince* p = CGXPlayer::ProvinceAt(centreProvince);
    return p ? p->cot : nullptr;
}

// The step in pixels between shields of one row. Up to five stand 20 apart; more are squeezed into
// the same width, so 6 stand 15 apart and 10 stand 9 apart and overlap.
int CCoTWindow::Spacing(int count) { return count > 5 ? 92 / count : 20; }

// The whole level, so 4.7 counts as 4. A country without a merchant entry gets 0 and lands in no
// row, since the rows start at level 1.
int CCoTWindow::LevelOf(const CGXCOT& centre, CGXCountryID country)
{
    const CGXCOTMerchant* m = centre.GetMerchant(country);
    return m ? static_cast<int>(m->GetLevel()) : 0;
}

// Scans the whole map for provinces that trade through this centre and sorts only as many as are
// listed. Equal values go to the lower id.
std::vector<int> CCoTWindow::TopProvinces(const CGXCOT& centre)
{
    struct Entry {
        int value, id;
    };
    std::vector<Entry> all;
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id)
        if (const CProvince* p = CGXPlayer::ProvinceAt(id); p && p->cot == &centre)
            all.push_back({YearlyTrade(id), id});
    // A total order, so that every machine lists the same provinces.
    const auto first = [](const Entry& a, const Entry& b) {
        return a.value != b.value ? a.value > b.value : a.id < b.id;
    };
    const size_t n = std::min<size_t>(all.size(), kListedProvinces);
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(), first);
    std::vector<int> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(all[i].id);
    return out;
}

// Writes one line per top province, highest trade first. The buffer must have room for at least
// the terminator, which is written first so that a centre without provinces gives an empty text.
void CCoTWindow::ProvinceList(const CGXCOT& centre, char* out, size_t size)
{
    out[0] = '\0';
    size_t used = 0;
    for (int id : TopProvinces(centre)) {
        const CProvince* p = CGXPlayer::ProvinceAt(id);
        const char* goods = p && p->goods ? TextStrings.GetString(p->goods->GetKey()) : "";
        const int n = std::snprintf(out + used, size - used, "%d$ %s (%s)\n", YearlyTrade(id), p ? p->GetName() : "",
                                    goods);
        // snprintf returns the length the line would need, so a result that reaches the room left
        // means it was cut. Ending the text at `used` drops that partial line: with 90 of 100
        // bytes used, a line of 9 still fits and one of 10 does not.
        if (n < 0 || used + static_cast<size_t>(n) >= size) {
            out[used] = '\0';
            break;
        }
        used += static_cast<size_t>(n);
    }
}

// Called on opening and again at every Draw, so the parts stay with the window when it moves. The
// buttons are centred on x 66 and 158 whatever the width of their localised captions.
void CCoTWindow::PlaceParts()
{
    const CPoint at = GetPosition();
    backButton->MoveTo(at.x + 66 - backButton->GetWidth() / 2, at.y + 319);
    sendButton->MoveTo(at.x + 158 - sendButton->GetWidth() / 2, at.y + 319);
    for (int l = 0; l < kLevels; ++l)
        levelPictures[l]->MoveTo(at.x + 14, at.y + kLevelAt[l]);
    autoToggle->MoveTo(at.x + 20, at.y + 305);
}

// Takes any province that trades through a centre, not just the one where it stands;
// centreProvince becomes the centre's own location. A province without a centre changes nothing
// but the shield list, which is emptied first.
void CCoTWindow::SetCOT(int province)
{
    shields.clear();
    const CProvince* given = CGXPlayer::ProvinceAt(province);
    if (!given || !given->cot || !player)
        return;
    const CGXCOT& centre = *given->cot;
    centreProvince = centre.GetLocation();
    const CProvince* home = CGXPlayer::ProvinceAt(centreProvince);
    // Everything below is painted into the window's picture, so the background is allocated again
    // for each centre; otherwise the previous centre's text and shields would stay underneath.
    // GetImage() comes after both calls so that the pointer is to the new picture.
    AllocateBitmap(kBackground);
    Individualize();
    CImage* picture = GetImage();
    int income = 0;
    if (const CGXCOTMerchant* own = centre.GetMerchant(player->GetCountryID())) {
        income = static_cast<int>(own->value);
        const int underWay = std::min(own->enRoute.GetSize(), 6);
        for (int i = 0; i < underWay && picture; ++i) {
            merchantIcon->SetDestinationImage(picture);
            merchantIcon->MoveTo(198, kIconY[i]);
            merchantIcon->Draw(kDrawPassMap);
        }
    }
    const char* name = home ? home->GetName() : "";
    player->SetHeader(name, TextStrings.GetString("HEAD_COT"));
    centreValue = centre.value;
    // Worked out from the truncated income: 12 out of a centre worth 80 gives 15 percent. A centre
    // without value gives 0 instead of a division by zero.
    playerShare = centre.value > 0.0f ? static_cast<float>(income) * 100.0f / centre.value : 0.0f;
    CFont* large = InterfaceFont(kLarge);
    CFont* bold = InterfaceFont(kBold);
    if (picture && large && bold) {
        char text[64];
        large->PrintDropCenter(name, 80, 15, picture, White());
        bold->PrintDropCenter(home && home->owner ? home->owner->GetName() : "", 80, 31, picture, Gold());
        std::snprintf(text, sizeof text, "%d", static_cast<int>(centre.value));
        large->PrintDropRight(text, 176, 15, picture, White());
        std::snprintf(text, sizeof text, "(%d$)", income);
        bold->PrintDropCenter(text, 176, 30, picture, Gold());
    }
    const CPoint at = GetPosition();
    CSprite shield;
    // Two passes over the countries for each level: the first counts the shields, because the
    // spacing of the second depends on that count. One sprite is reused for all of them; what
    // remains afterwards is the painted picture and the rectangles in `shields`.
    for (int level = 1; level <= kLevels; ++level) {
        int count = 0;
        for (CGXCountryID id = 0; id < CGXCOT::kCountries; ++id)
            count += LevelOf(centre, id) == level ? 1 : 0;
        const int spacing = Spacing(count);
        int x = 82;
        for (CGXCountryID id = 0; id < CGXCOT::kCountries; ++id) {
            if (LevelOf(centre, id) != level)
                continue;
            const int sx = level == kLevels ? 160 : x;
            const int sy = level == kLevels ? 53 : kRowY[level - 1];
            x += spacing;
            shield.AllocateBitmap(CGXCountry::GetSmallShieldName(id));
            shield.SetTotalFrames(4);
            shield.SetLocalPalette(CPalette::FindPalette("shield palette.bmp"));
            // Frame 3 marks a country with which the owner of the centre's province refuses to
            // trade.
            const bool refused = home && home->owner && home->owner->AmIRefusingTrade(id);
            shield.SetFrame(refused ? 3 : 0);
            if (picture) {
                shield.SetDestinationImage(picture);
                shield.MoveTo(sx, sy);
                shield.Draw(kDrawPassMap);
            }
            // Kept in screen coordinates, since the rollovers compare it with the pointer
            // directly. The country id is stored, not its merchant, which is looked up again when
            // the pointer is over the shield.
            shields.push_back({at.x + sx, at.y + sy, at.x + sx + 20, at.y + sy + shield.GetHeight(), id});
        }
    }
}

void CCoTWindow::InitState()
{
    if (!player)
        return;
    // Must come before the colour coding changes, so that the mode saved is the one the player
    // had. EndState pops it, and each InitState needs its EndState to keep the stack level.
    player->PushCurrentMapMode();
    // The toggle has to match the player's setting before the first event arrives: Update copies
    // the toggle back into merchantToggle at every event and would overwrite the setting with a
    // stale position.
    autoToggle->Up();
    if (player->merchantToggle)
        autoToggle->Down();
    CGameMap::SetColorCoding(player->GetCountryID(), kTradeMapMode);
    player->GenerateFogOfWar();
    PlaceParts();
    // Opens on the player's tradeProvince, or on the capital when that has no centre. If the
    // capital has none either there is nothing to show, and the state is left before SetCOT.
    const CProvince* trade = CGXPlayer::ProvinceAt(player->tradeProvince);
    if (!trade || !trade->cot)
        player->tradeProvince = player->m_nCapital;
    trade = CGXPlayer::ProvinceAt(player->tradeProvince);
    if (!trade || !trade->cot) {
        player->SwitchState(STATE_NONE);
        return;
    }
    SetCOT(player->tradeProvince);
}

void CCoTWindow::EndState()
{
    if (player)
        player->PopCurrentMapMode();
}

void CCoTWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

// The part of event handling both windows share: a refresh event paints the shown centre anew, and
// the base window then gets the event.
int CCoTWindow::CentreUpdate(CGXEvent* event)
{
    if (event->GetType() == _CGXEVT_REFRESHWINDOWS_ && centreProvince > 0)
        SetCOT(centreProvince);
    return CInformationWindow::Update(event);
}

// Offers the event to the back button, the toggle, the send button and the map in that order, and
// the first to take it ends the handling. A nonzero result means the event was taken.
int CCoTWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    if (player->currentState != STATE_COT)
        return CentreUpdate(event);
    int taken = backButton->Update(event);
    if (taken && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return taken;
    }
    if (!taken)
        taken = autoToggle->Update(event);
    player->merchantToggle = autoToggle->isDown() ? 1 : 0;
    if (taken)
        return taken;
    // Whether a merchant may go is asked again at each event that gets this far, so the button
    // follows changes in the game while the window is open.
    sendButton->Enable();
    if (!player->CanWeSendMerchants(centreProvince))
        sendButton->Disable();
    taken = sendButton->Update(event);
    if (taken) {
        // A click on the disabled button is still taken, so it does not fall through to the map
        // below, but it sends nothing.
        if (sendButton->fired && !sendButton->disabled)
            player->SendMerchant(centreProvince);
        return taken;
    }
    if (event->GetType() == _CGXEVT_MOUSELBUP_) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        const CPoint at(d->x, d->y);
        if (!player->IsOverSideBar(at)) {
            const int id = ProvinceAtScreen(at);
            // A click on any province with a centre switches the window to that centre in place.
            // The player's tradeProvince is left as it was; centreProvince alone follows the
            // click.
            if (const CProvince* p = CGXPlayer::ProvinceAt(id); p && p->cot) {
                InterfaceHooks::PlaySound(0);
                SetCOT(id);
                return 3;
            }
        }
    }
    return CentreUpdate(event);
}

int CCoTWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    if (!player)
        return 0;
    PlaceParts();
    // CMerchantWindow draws through this method too, in its own state, where these two buttons
    // take no events and its cancel button stands instead.
    if (player->currentState == STATE_COT)
        for (CGXGenericButton* b : {backButton, sendButton}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
    for (CSprite* s : levelPictures) {
        s->SetDestinationImage(back);
        s->Draw(type);
    }
    autoToggle->SetDestinationImage(back);
    autoToggle->Draw(type);
    if (back)
        if (CFont* plain = InterfaceFont(kPlain)) {
            const CPoint at = GetPosition();
            plain->PrintDrop(TextStrings.GetString("COT_AUTO"), at.x + 40, at.y + 305, back, Gold());
        }
    return 0;
}

// Fills in why no merchant can be sent, or returns null when no reason is found. Several reasons
// may hold at once and the first one is told, so the order of the checks decides what the player
// reads. The player must not be null; the caller checks that.
const char* CCoTWindow::SendRefusal(char* out, size_t size)
{
    const CProvince* home = CGXPlayer::ProvinceAt(centreProvince);
    const CGXCOT* centre = Shown();
    if (!home || !centre)
        return nullptr;
    const CGXCountryID self = player->GetCountryID();
    const CGXCOTMerchant* own = centre->GetMerchant(self);
    const float level = own ? own->GetLevel() : 0.0f;
    const CProvince* capital = player->GetCapitalProvince();
    const CGXCountry* owner = home->owner;
    const float cost = player->GetMerchantCost(centreProvince);
    if (!home->discoveredBy[self])
        return FormatLocalised(out, size, "COTIWSENDERR8_I", {home->GetName()});
    if (!player->m_pTechnology->MayPlaceMerchant())
        return Copy(out, size, "COTIWSENDERR4_I");
    // A country without coastal cities reaches centres in its own provinces and on its capital's
    // continent. Without a capital, just its own provinces remain.
    if (player->m_nCoastalCities == 0 && owner != player && (!capital || capital->continent != home->continent))
        return Copy(out, size, "COTIWSENDERR9_I");
    if (level > 4.0f && !player->m_pTechnology->MayMonopoly())
        return Copy(out, size, "COTIWSENDERR5_I");
    // Level 5.5 in a centre whose levels total 6 is refused here, while a total of 7 goes on to
    // the next checks.
    if (level > 5.0f && centre->totalLevel <= 6)
        return Copy(out, size, "COTIWSENDERR6_I");
    if (player->m_fMerchants < 1.0f)
        return Copy(out, size, "COTIWSENDERR1_I");
    if (owner && owner->AmIRefusingTrade(self))
        return FormatLocalised(out, size, "COTIWSENDERR2_I", {owner->GetName()});
    if (cost > player->m_fTreasury)
        return FormatLocalised(out, size, "COTIWSENDERR3_I", {static_cast<int>(cost)});
    // The sixth merchant under way is the last one allowed, which matches the six icon places in
    // the picture.
    if (own && own->enRoute.GetSize() > 5)
        return Copy(out, size, "COTIWSENDERR7_I");
    return nullptr;
}

// Tests the send button, the level pictures, the shields and last the heading, and the first hit
// gives the text. The result points into `rollover`, which the next call overwrites and which the
// delayed rollover uses as well.
char* CCoTWindow::GetInstantRollover(int x, int y)
{
    const CGXCOT* centre = Shown();
    const CProvince* home = CGXPlayer::ProvinceAt(centreProvince);
    if (!player || !centre || !home)
        return nullptr;
    const char* name = home->GetName();
    const char* ownerName = home->owner ? home->owner->GetName() : "";
    if (sendButton->Within(x, y)) {
        if (!sendButton->disabled)
            return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIWSENDOK_I",
                                                     {name, static_cast<int>(player->GetMerchantCost(centreProvince))}));
        // When no reason is found, the search goes on with the parts below instead of showing an
        // empty text.
        if (SendRefusal(rollover, sizeof rollover))
            return rollover;
    }
    for (int l = 0; l < kLevels; ++l)
        if (levelPictures[l]->Within(x, y)) {
            if (l < kLevels - 1)
                FormatLocalised(rollover, sizeof rollover, "COTIWROLLOVER", {l + 1});
            else
                Copy(rollover, sizeof rollover, "COTIWROLLOVER2");
            return rollover;
        }
    for (const Shield& s : shields) {
        const CGXCOTMerchant* m = centre->GetMerchant(s.country);
        if (!m || x <= s.left || x >= s.right || y <= s.top || y >= s.bottom)
            continue;
        const CGXCountry* c = SlotCountry(s.country);
        if (m->GetLevel() >= 6.0f)
            Copy(rollover, sizeof rollover, "COTIWMONOPOLYD");
        else
            FormatLocalised(rollover, sizeof rollover, "COTIWSHIELD_D",
                            {c ? c->GetName() : "", static_cast<int>(m->GetLevel()), m->value});
        // The refusal is appended behind the shield's text, limited to the room that text has
        // left.
        if (home->owner && home->owner->AmIRefusingTrade(s.country)) {
            char refused[256];
            FormatLocalised(refused, sizeof refused, "COTIW_REFUSED", {ownerName});
            const size_t used = std::strlen(rollover);
            std::snprintf(rollover + used, sizeof rollover - used, "%s", refused);
        }
        return rollover;
    }
    const CPoint at = GetPosition();
    // The heading is split as SetCOT printed it, narrowest area first: offset (160, 35) is the
    // player's income, (160, 20) the centre's value, and what lies further left the name and
    // owner.
    if (y >= at.y + 16 && y <= at.y + 41 && x < at.x + GetWidth()) {
        const CGXCOTMerchant* own = centre->GetMerchant(player->GetCountryID());
        const float mine = own ? own->value : 0.0f;
        if (x > at.x + 154 && y > at.y + 30)
            return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIWINC_I", {mine, name}));
        if (x > at.x + 154)
            return const_cast<char*>(
                FormatLocalised(rollover, sizeof rollover, "COTIWNUMBERS_I", {static_cast<int>(centreValue), mine}));
        return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIWCENTER_I", {name, ownerName}));
    }
    return nullptr;
}

char* CCoTWindow::GetDelayedRollover(int x, int y)
{
    const CGXCOT* centre = Shown();
    const CProvince* home = CGXPlayer::ProvinceAt(centreProvince);
    if (!player || !centre || !home)
        return nullptr;
    const char* name = home->GetName();
    const char* ownerName = home->owner ? home->owner->GetName() : "";
    if (sendButton->Within(x, y)) {
        if (!sendButton->disabled)
            return const_cast<char*>(Copy(rollover, sizeof rollover, "COTIWSENDOK_D"));
        // Only a lack of merchants and a refusal by the owner have a longer text here; for any
        // other reason the search goes on below.
        if (player->m_fMerchants < 1.0f)
            return const_cast<char*>(Copy(rollover, sizeof rollover, "COTIWSENDERR1_D"));
        if (home->owner && home->owner->AmIRefusingTrade(player->GetCountryID()))
            return const_cast<char*>(Copy(rollover, sizeof rollover, "COTIWSENDERR2_D"));
    }
    for (const Shield& s : shields) {
        const CGXCOTMerchant* m = centre->GetMerchant(s.country);
        if (!m || x <= s.left || x >= s.right || y <= s.top || y >= s.bottom)
            continue;
        CGXCountry* c = SlotCountry(s.country);
        const char* cname = c ? c->GetName() : "";
        int level = static_cast<int>(m->GetLevel());
        // At level 6 the number shown depends on the centre's total instead: a total of 20 gives
        // 6, a total of 15 gives 11.
        if (level == 6)
            level = 26 - centre->totalLevel;
        return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIW_DRO",
                                                 {static_cast<int>(centreValue), level, cname,
                                                  c ? c->GetTradeEfficiency() : 0.0f, cname, m->value, cname}));
    }
    const CPoint at = GetPosition();
    // Overlaps the heading area tested next between offsets 16 and 30. It comes first, so the
    // province list wins there. The list has its own buffer, apart from `rollover`.
    if (y >= at.y + 6 && y <= at.y + 30 && x > at.x + 155) {
        ProvinceList(*centre, provinceList, sizeof provinceList);
        return provinceList;
    }
    if (y >= at.y + 16 && y <= at.y + 41 && x < at.x + GetWidth()) {
        if (x > at.x + 154 && y > at.y + 30)
            return const_cast<char*>(Copy(rollover, sizeof rollover, "COTIWINC_D"));
        if (x > at.x + 154)
            return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIWNUMBERS_D",
                                                     {static_cast<int>(centreValue), static_cast<int>(playerShare)}));
        return const_cast<char*>(FormatLocalised(rollover, sizeof rollover, "COTIWCENTER_D", {name, ownerName}));
    }
    return nullptr;
}

// ---------------------------------------------------------------- merchants

CMerchantWindow::CMerchantWindow(CGXPlayer* owner) : CCoTWindow(owner)
{
    cancelButton = new CGXCancelButton(TextStrings.GetString("CANCEL"), InterfaceFont(kBold), 0);
    cancelButton->shortcut = kEscape;
}

CMerchantWindow::~CMerchantWindow() { delete cancelButton; }

void CMerchantWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

void CMerchantWindow::InitState()
{
    // The base may have found no centre and switched the state away, so the state is checked
    // before anything more is set up.
    CCoTWindow::InitState();
    if (!player || player->currentState != STATE_MERCHANT)
        return;
    // The trade colouring stays on the map, but the stack keeps a single
    // entry for the window, which EndState takes back.
    CGameMap::SetColorCoding(player->GetCountryID(), kTradeMapMode);
    player->GenerateFogOfWar();
    const CPoint at = GetPosition();
    cancelButton->MoveTo(at.x, at.y + GetHeight() - cancelButton->GetHeight());
}

void CMerchantWindow::EndState()
{
    CCoTWindow::EndState();
    // The map keeps the trade colouring after the window: a colour coding,
    // not another saved mode.
    if (player)
        CGameMap::SetColorCoding(player->GetCountryID(), kTradeMapMode);
}

int CMerchantWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    cancelButton->Update(event);
    // Acts as soon as the button is down. It is raised before the state changes, or the next
    // Update after reopening would find it still down and leave at once.
    if (cancelButton->isDown()) {
        cancelButton->Up();
        player->SwitchState(STATE_NONE);
        return 3;
    }
    if (event->GetType() == _CGXEVT_REFRESHWINDOWS_)
        CCoTWindow::EndState();
    // Goes to the shared part and not to CCoTWindow::Update, so the back and send buttons, the
    // toggle and the base's map click take no events in this window.
    const int taken = CentreUpdate(event);
    if (taken)
        return taken;
    const int type = static_cast<int>(event->GetType());
    if (type != _CGXEVT_MOUSELBUP_ && type != _CGXEVT_MOUSEMOVE_)
        return 0;
    auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
    const CPoint at(d->x, d->y);
    const int id = ProvinceAtScreen(at);
    if (type == _CGXEVT_MOUSELBUP_) {
        if (player->IsOverSideBar(at)) {
            if (player->CanWeSendMerchants(id)) {
                CGameMapProvince::nSelected = id;
                player->actionProvince = id;
                player->ConfirmAction(CGXPlayer::kConfirmMerchant);
            }
        } else if (player->CanWeSendMerchants(id)) {
            // Set before the switch, because CCoTWindow::InitState reads tradeProvince to choose
            // the centre it opens on.
            player->tradeProvince = id;
            player->SwitchState(STATE_COT);
        }
        return 3;
    }
    const CProvince* p = CGXPlayer::ProvinceAt(id);
    // Moving the pointer over a province of another centre shows that centre. The comparison with
    // Shown() keeps the window from being rebuilt at every move within the same centre's
    // provinces.
    if (!player->IsOverSideBar(at) && p && p->cot && p->cot != Shown()) {
        const int invalid = CGameMapBase::InvalidMap;
        const int zoom = CGameMapBase::nZoomLevel;
        // Closing and reopening keeps the map mode stack level, one pop and one push. The redraw
        // flag and zoom level saved above are put back afterwards, so that following the pointer
        // leaves both as they were.
        EndState();
        player->tradeProvince = id;
        InitState();
        CGameMapBase::InvalidMap = invalid;
        CGameMapBase::SetZoomLevel(zoom);
    }
    return 0;
}

int CMerchantWindow::Draw(CGXDrawType type)
{
    CCoTWindow::Draw(type);
    const CPoint at = GetPosition();
    cancelButton->MoveTo(at.x, at.y + GetHeight() - cancelButton->GetHeight());
    cancelButton->SetDestinationImage(CVideo::pBackBuffer);
    cancelButton->Draw(type);
    return 0;
}
