/*
 * Shows the selected sea and lets the player raise pirates in it. InitState places the hire button
 * and picks the weather picture; Update then decides at each event whether a hire is possible and,
 * once the button has fired, hands over to HirePrivateers, which works by posting events for the
 * fleet, its cost and the diplomatic damage. Draw and the rollover look the sea up again from the
 * map's selection, so none is kept between calls. Draw also leaves the width of a coastal shield
 * in shieldWidth, from which the rollover works out the shield under the pointer.
 */
#include "windows/SeaWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "graphics/Font.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_sea.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kImpassable = 6;
// Draw and GetInstantRollover both stop at this number, so a country whose shield did not fit gets
// no rollover either.
constexpr int kShownShields = 10;
// Limits the row of pictures, not the number in the caption: with 11 warships eight shields are
// drawn and the text still says 11.
constexpr int kPirateShields = 8;
constexpr int kGiftExpense = 15;
constexpr int kBadBoyEvent = 328;
constexpr int kPrivateerRelationReason = 19;

uint16_t Yellow() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 189, 0)); }
uint16_t White() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255)); }
const char* Text(const char* key) { return TextStrings.GetString(key); }

CGXCountry* Pirates() { return CGXCountry::AtSlot(CGXCountry::kPirates); }

const char* WeatherKey(CSeaWindow::Weather w)
{
    return w == CSeaWindow::kIcy ? "SEA_ICEY" : w == CSeaWindow::kStormy ? "SEA_STORMY" : "SEA_CLEAR";
}

// One sprite serves a whole row of shields, its bitmap being exchanged before each drawing. Its
// width must therefore be read after this call.
void LoadShield(CSprite& shield, CGXCountryID id)
{
    shield.SetBitmap(CGXCountry::GetSmallShieldName(id));
    shield.SetTotalFrames(4);
    shield.SetFrame(0);
    if (CPalette* p = CPalette::FindPalette("shield palette.bmp"))
        shield.SetLocalPalette(p);
}

}  // namespace

CSeaWindow::CSeaWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    weather = new CSprite("GFX/Interface/good.bmp");
    // The window takes the button over from the smart pointer here and deletes it in the
    // destructor.
    privateers = CaptionButton(Text("SEA_PIRB"), kBold, 0).release();
}

CSeaWindow::~CSeaWindow()
{
    delete weather;
    delete privateers;
}

// Read from the map's selection at each call, so the window follows a new selection without being
// told. The result can be null, which the callers test.
CProvince* CSeaWindow::Sea() const { return CGXPlayer::ProvinceAt(CGameMapProvince::nSelected); }

CSeaWindow::Weather CSeaWindow::WeatherOf(const CProvince& sea)
{
    // Ice goes before storm, but counts only in winter conditions: a sea with both is icy in
    // winter and stormy for the rest of the year.
    if (sea.ice && sea.IsWinterConditions())
        return kIcy;
    return sea.storm ? kStormy : kClear;
}

// Neighbours with the owners A, B, none, A give the list A, B. Draw and the rollover pass the same
// arguments, so that the nth shield and the nth name belong to the same country.
void CSeaWindow::CoastOwners(const CProvince& sea, CGXCountryList& list, CGXCountryID own, bool withOwn)
{
    for (int i = 0; i < sea.neighborCount; ++i) {
        CProvince* coast = CGXPlayer::ProvinceAt(sea.neighbors[i].id);
        CGXCountry* owner = coast ? coast->owner : nullptr;
        if (!owner)
            continue;
        const CGXCountryID id = owner->GetCountryID();
        if ((withOwn || id != own) && !list.Contains(id))
            list.Append(id);
    }
}

int CSeaWindow::PirateWarships(const CProvince& sea)
{
    int total = 0;
    if (!sea.units)
        return 0;
    // The rounding is done before the adding: fleets of 1.2 and 2.5 warships count as 2 + 3 = 5,
    // where their sum of 3.7 would give 4. A pirate unit that is no fleet adds nothing.
    for (CGXUnit* u : *sea.units)
        if (u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == CGXCountry::kPirates)
            if (CGXNavalUnit* fleet = u->GetFleet())
                total += static_cast<int>(std::ceil(fleet->GetWarships()));
    return total;
}

// Any pirate unit that is not deleted counts, whatever its warships, so this can be 1 while
// PirateWarships gives 0.
int CSeaWindow::HasPirateAlready() const
{
    CProvince* sea = Sea();
    if (!sea || !sea->units || !Pirates())
        return 0;
    for (CGXUnit* u : *sea->units)
        if (u && !u->IsDeleted() && u->GetCountry() == Pirates())
            return 1;
    return 0;
}

void CSeaWindow::SetCorrectWeather()
{
    CProvince* sea = Sea();
    const Weather w = sea ? WeatherOf(*sea) : kClear;
    weather->SetBitmap(w == kIcy    ? "GFX/Interface/seaice.bmp"
                       : w == kStormy ? "GFX/Interface/bad.bmp"
                                      : "GFX/Interface/good.bmp");
}

void CSeaWindow::InitState()
{
    // The player's own button commands work on actionProvince, so it has to name the sea shown
    // here.
    if (player)
        player->actionProvince = CGameMapProvince::nSelected;
    const CPoint at = GetPosition();
    privateers->MoveTo(at.x + 112 - privateers->GetWidth() / 2, at.y + 319);
    SetCorrectWeather();
}

// Tests only that the player, the sea and the pirates' country exist. The price, the coastal city
// and the rule of one pirate presence in a sea are kept by Update, which disables the button; a
// new caller has to check them first.
void CSeaWindow::HirePrivateers()
{
    CProvince* sea = Sea();
    CGXCountry* pirates = Pirates();
    if (!player || !sea || !pirates)
        return;
    const DynamicID fleetId = CGXDynamicObject::GetUniqueDynamicID();
    const DynamicID further = CGXDynamicObject::GetUniqueDynamicID();
    const CDate today = CGXGame::GetCurrentDate();
    // Addressed to the pirates' country and not to the player's; the player appears only in the
    // events that follow.
    auto* fleet = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, pirates->GetID());
    auto* d = fleet->GetData();
    d->province = sea->id;
    d->unit = fleetId;
    d->date1 = today;
    d->orderDate = today;
    // Two rolls of 0 to 2 plus one give 1 to 5 warships. Three is the likeliest with 3 chances in
    // 9, while 1 and 5 have one chance each.
    const int first = GameRand() % 3;
    const int second = GameRand() % 3;
    d->warships = static_cast<uint16_t>(first + second + 1);
    d->galleys = d->transports = 0;
    d->leader = NOID;
    d->agent = NOID;
    d->construction = further;
    PostGlobalEvent(fleet);

    auto* pay = new CGXMoneyEvent(_CGXEVT_LOSEMONEY_, player->GetID());
    pay->GetData()->amount = static_cast<float>(player->GetPrivateersCost());
    pay->GetData()->reason = kGiftExpense;
    PostGlobalEvent(pay);

    // The rolls 0 to 9 out of 0 to 99 pass, which is one hire in ten on average.
    if (GameRand() % 100 <= 9) {
        auto* badBoy = new CGXIntEvent(kBadBoyEvent, player->GetID());
        badBoy->GetData()->value = 1;
        PostGlobalEvent(badBoy);
    }

    // Keeps a country with several coastal provinces from being offended more than once. The first
    // of them in adjacency order is the one whose continent is compared below.
    CGXCountryList seen;
    const CGXCountryID own = player->GetCountryID();
    for (int i = 0; i < sea->neighborCount; ++i) {
        CProvince* coast = CGXPlayer::ProvinceAt(sea->neighbors[i].id);
        CGXCountry* owner = coast ? coast->owner : nullptr;
        if (!owner || owner == player || seen.Contains(owner->GetCountryID()))
            continue;
        seen.Append(owner->GetCountryID());
        CProvince* capital = owner->GetCapitalProvince();
        auto* relation = new CGXRelationEvent(_CGXEVT_EXEC_RELATION_, player->GetID());
        // The loss is 50 when the coast lies on the continent of its owner's capital, and 25 when
        // it lies elsewhere or the owner has no capital province.
        relation->GetData()->change = capital && capital->continent == coast->continent ? -50.0f : -25.0f;
        relation->GetData()->value = -10.0f;  // nothing paid, no message
        relation->GetData()->action = kPrivateerRelationReason;
        relation->GetData()->country1 = static_cast<uint16_t>(own);
        relation->GetData()->country2 = static_cast<uint16_t>(owner->GetCountryID());
        PostGlobalEvent(relation);

        // This one goes to the offended country, with the player as its target, and runs out three
        // months after the current date.
        auto* cb = new CGXCasusBelliEvent(_CGXEVT_GIVECB_, owner->GetID());
        CDate expiry = today;
        expiry.AddMonths(3);
        cb->GetData()->value = 0;
        cb->GetData()->expiry = expiry;
        cb->GetData()->target = player->GetID();
        cb->GetData()->temporary = 1;
        cb->GetData()->extra = 0;
        PostGlobalEvent(cb);
    }
}

int CSeaWindow::Update(CGXEvent* event)
{
    CProvince* sea = Sea();
    // An impassable sea has nothing to show, so the window gives way before the event is used for
    // anything else.
    if (player && sea && sea->terrain == kImpassable) {
        player->SwitchState(STATE_NONE);
        return 0;
    }
    if (event && event->GetType() == _CGXEVT_TIMER_MONTH_)
        SetCorrectWeather();
    if (!Pirates() || !player || !sea)
        return CInformationWindow::Update(event);
    // Enabled afresh each time, so the button comes back once the obstacle is gone. A treasury
    // exactly equal to the price is enough.
    privateers->Enable();
    if (player->m_fTreasury < static_cast<float>(player->GetPrivateersCost()) || HasPirateAlready() ||
        player->m_nCoastalCities == 0)
        privateers->Disable();
    const int answer = privateers->Update(event);
    if (privateers->fired) {
        // Cleared before the hire, so that one press raises one fleet.
        privateers->fired = 0;
        HirePrivateers();
    }
    // An answer from the button ends the matter, and the base class does not see the event.
    return answer ? answer : CInformationWindow::Update(event);
}

int CSeaWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    CInformationWindow::Draw(type);
    CImage* back = CVideo::pBackBuffer;
    CProvince* sea = Sea();
    if (!back || !sea || !player)
        return 0;
    const CPoint at = GetPosition();
    const int centre = at.x + 112;
    weather->SetDestinationImage(back);
    weather->MoveTo(at.x + 20, at.y + 54);
    weather->Draw(type);
    privateers->SetDestinationImage(back);
    privateers->Draw(0);
    const char* name = sea->GetName() ? sea->GetName() : "";
    if (CFont* large = InterfaceFont(kLarge))
        large->PrintDropCenter(name, centre, at.y + 20, back, White());
    CFont* bold = InterfaceFont(kBold);
    const char* weatherText = Text(WeatherKey(WeatherOf(*sea)));
    char text[256];
    if (bold) {
        bold->PrintDropCenter(weatherText, centre, at.y + 165, back, Yellow());
        // The text gets five times the sea's weather value, so 3 is shown as 15.
        bold->PrintDropCenter(FormatLocalised(text, sizeof text, "SEA_WIND", {sea->weather * 5}), centre, at.y + 180,
                              back, Yellow());
    }
    CGXCountryList coast;
    CoastOwners(*sea, coast, player->GetCountryID(), true);
    CSprite shield;
    int n = 0;
    for (CGXCountryID id : coast) {
        if (n == kShownShields)
            break;
        LoadShield(shield, id);
        const int w = shield.GetWidth();
        shield.SetDestinationImage(back);
        shield.MoveTo(at.x + 16 + n * w, at.y + 230);
        shield.Draw(0);
        // Kept for GetInstantRollover, which has no sprite of its own to measure.
        shieldWidth = w;
        ++n;
    }
    if (bold)
        bold->PrintDropCenter(Text("SEA_NATIONAL"), centre, at.y + 220, back, Yellow());
    if (HasPirateAlready()) {
        const int total = PirateWarships(*sea);
        LoadShield(shield, CGXCountry::kPirates);
        const int w = shield.GetWidth();
        shield.SetDestinationImage(back);
        for (int i = 0; i < std::min(total, kPirateShields); ++i) {
            shield.MoveTo(at.x + 16 + i * w, at.y + 282);
            shield.Draw(0);
        }
        if (bold)
            bold->PrintDropCenter(FormatLocalised(text, sizeof text, "SEA_PIRATES", {total}), centre, at.y + 268, back,
                                  Yellow());
    } else if (bold) {
        bold->PrintDropCenter(Text("SEA_NOPIRATES"), centre, at.y + 284, back, Yellow());
    }
    player->SetHeader(name, weatherText);
    return 0;
}

char* CSeaWindow::GetInstantRollover(int x, int y)
{
    // Static because the caller receives a pointer to it; the next call overwrites the text.
    static char buffer[2048];
    CProvince* sea = Sea();
    if (!player || !sea)
        return nullptr;
    if (privateers->Within(x, y)) {
        // The first obstacle that applies is the one explained. A treasury that is too small has
        // no text of its own: the price is shown, as it is when the hire is possible.
        if (player->m_nCoastalCities == 0)
            std::snprintf(buffer, sizeof buffer, "%s", Text("SEA_NOTNAVAL"));
        else if (HasPirateAlready())
            std::snprintf(buffer, sizeof buffer, "%s", Text("SEA_ALREADY"));
        else
            FormatLocalised(buffer, sizeof buffer, "SEA_PRIV", {player->GetPrivateersCost()});
        return buffer;
    }
    const int top = GetPosition().y;
    // The shields are drawn 230 below the window's top. Until Draw has shown one, shieldWidth is 0
    // and there is nothing to point at.
    if (y <= top + 230 || y >= top + 260 || shieldWidth <= 0)
        return nullptr;
    CGXCountryList coast;
    CoastOwners(*sea, coast, player->GetCountryID(), true);
    int n = 0;
    for (CGXCountryID id : coast) {
        if (n == kShownShields)
            break;
        if (x > 16 + n * shieldWidth && x < 16 + (n + 1) * shieldWidth) {
            std::snprintf(buffer, sizeof buffer, "%s", CCountryDB::IDToName(id) ? CCountryDB::IDToName(id) : "");
            return buffer;
        }
        ++n;
    }
    return nullptr;
}
