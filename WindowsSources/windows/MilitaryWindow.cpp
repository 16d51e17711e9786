/*
 * Shows the land or naval technology and lets the player choose a maintenance level on a slider.
 * On entry a derived InitState places the controls, loads the slider, then has ShowTech and
 * PrintTitles print the fixed texts into the window's own picture. Draw shows that picture with
 * the controls and adds the changing figures on the back buffer. The slider alone holds the choice
 * until EndState passes it to ChangeMaintenance.
 */
#include "windows/MilitaryWindow.h"

#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "windows/Player.h"
#include "world/Technology.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_tech.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kEscape = 14;

uint16_t Gold() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 189, 0)); }
uint16_t White() { return static_cast<uint16_t>(CVideo::TrueToHigh(255, 255, 255)); }
const char* Text(const char* key) { return TextStrings.GetString(key); }

}  // namespace

// Maintenance is taken as proportional to its level. A total of 60 at level 0.5 projects to 60 *
// 0.75 / 0.5 = 90 when the slider stands at 0.75.
float CMilitaryWindow::ProjectedCost(float total, float chosen, float current)
{
    return current > 0.0f ? total * chosen / current : 0.0f;
}

CMilitaryWindow::CMilitaryWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    // release hands the button over to a raw pointer, so the destructor has to delete it.
    closeButton = CaptionButton(Text("MILWCLOSE"), kBold, kEscape).release();
    slider = new CSlider(0.5f, 1.0f, 1.0f, 0.01f, "GFX/empty.bmp", "GFX/empty.bmp",
                         "GFX/Interface/button area/btn_slider.bmp", "GFX/Interface/sprite_slider.bmp");
}

CMilitaryWindow::~CMilitaryWindow()
{
    delete closeButton;
    delete slider;
    delete description;
}

// Places only the controls common to both windows. The derived versions call this first and then
// fill in the country's data, which needs a player.
void CMilitaryWindow::InitState()
{
    const CPoint at = GetPosition();
    closeButton->MoveTo(at.x + GetWidth() / 2 - closeButton->GetWidth() / 2, at.y + 319);
    slider->MoveTo(at.x + 48, at.y + 207);
}

void CMilitaryWindow::ShowTech(const char* levelName, const char* levelText, float shock, float morale, float fire)
{
    const CPoint at = GetPosition();
    // A new list box is built on each entry, so the old one is freed first; otherwise each visit
    // would leak one and the texts would pile up.
    delete description;
    description = new CNewListBox(162, 73, LISTBOX_MENU, 0);
    description->font = InterfaceFont(kPlain);
    description->textColour = White();
    description->MoveTo(at.x + 32, at.y + 225);
    description->SetScrollBarPos(at.x + 207);
    description->AddText(levelText ? levelText : "", White());

    // Loading the background again starts from an empty picture, so texts and marks of the
    // previous entry do not show through. Whatever is to be printed into the picture must
    // therefore come after this.
    SetBitmap(kBackground);
    Individualize();
    CImage* picture = GetImage();
    if (!picture)
        return;
    if (marks)
        marks->SetDestinationImage(picture);
    // From here on positions are relative to the picture, unlike the list box above, which is
    // placed on the screen with the window's position added. The three ratings are expected as
    // fractions of 1.
    ShowPlupps(CPoint(54, 85), shock, 1.0f, 0, true);
    ShowPlupps(CPoint(112, 85), morale, 1.0f, 1, true);
    ShowPlupps(CPoint(168, 85), fire, 1.0f, 2, true);
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    if (large)
        large->PrintDropCenter(levelName ? levelName : "", 112, 37, picture, White());
    if (plain) {
        plain->PrintDrop(Text("MILWRESEARCH"), 24, 101, picture, Gold());
        plain->PrintDropCenter(Text("MILWSHOCK"), 54, 70, picture, Gold());
        plain->PrintDropCenter(Text("MILWMORALE"), 112, 70, picture, Gold());
        plain->PrintDropCenter(Text("MILWFIRE"), 168, 70, picture, Gold());
        // These two labels stand at the ends of the slider and must agree with the 0.5 and 1.0 it
        // is constructed with.
        plain->PrintDrop("50\\%", 22, 203, picture, Gold());
        plain->PrintDropRight("100\\%", 210, 203, picture, Gold());
        plain->PrintDrop(Text("MILCOST"), 24, 169, picture, Gold());
        plain->PrintDrop(Text("MILTOTALS"), 24, 150, picture, Gold());
    }
    if (bold)
        bold->PrintDropCenter(Text("MILMAIN"), 112, 189, picture, Gold());
}

// Prints into the same picture as ShowTech and has to follow it, because ShowTech reloads the
// background and would wipe the titles out.
void CMilitaryWindow::PrintTitles(const char* title, const char* supportedKey)
{
    CImage* picture = GetImage();
    if (!picture)
        return;
    if (CFont* bold = InterfaceFont(kBold))
        bold->PrintDropCenter(Text(title), 112, 20, picture, Gold());
    if (CFont* plain = InterfaceFont(kPlain))
        plain->PrintDrop(Text(supportedKey), 24, 131, picture, Gold());
}

int CMilitaryWindow::Update(CGXEvent* event)
{
    const int close = closeButton->Update(event);
    // The press is cleared and the button raised before the state changes, so the same press is
    // not acted on again when the window is next used.
    if (closeButton->fired) {
        closeButton->fired = 0;
        closeButton->Up();
        if (player)
            player->SwitchState(STATE_NONE);
        return 3;
    }
    if (close)
        return close;
    // The event goes to the close button, slider, description and base window in that order, and
    // the first non-zero answer ends the round.
    if (int r = slider->Update(event))
        return r;
    if (description)
        if (int r = description->Update(event))
            return r;
    return CInformationWindow::Update(event);
}

int CMilitaryWindow::Draw(CGXDrawType type)
{
    SetDestinationImage(CVideo::pBackBuffer);
    // The base window goes first because its picture lies under the controls. The derived Draw
    // prints the figures after this returns, so they end up on top.
    CInformationWindow::Draw(type);
    slider->SetDestinationImage(CVideo::pBackBuffer);
    slider->Draw(type);
    if (description) {
        description->SetDestinationImage(CVideo::pBackBuffer);
        description->Draw(type);
    }
    closeButton->SetDestinationImage(CVideo::pBackBuffer);
    closeButton->Draw(type);
    return 0;
}

void CMilitaryWindow::DrawFigures(const int totals[3], int supported, float maintenance, float level,
                                  bool canResearch, int invested, int cost)
{
    CImage* back = CVideo::pBackBuffer;
    CFont* font = InterfaceFont(kPlain);
    if (!back || !font)
        return;
    const CPoint at = GetPosition();
    char text[64];
    // Right edges of the three total columns. TroopBand splits the same row for the rollover at
    // 109 and 151, so moving a column means moving its band too.
    const int xs[3] = {106, 150, 196};
    for (int t = 0; t < 3; ++t) {
        std::snprintf(text, sizeof text, "%d", totals[t]);
        font->PrintDropRight(text, at.x + xs[t], at.y + 150, back, White());
    }
    std::snprintf(text, sizeof text, "%d", supported);
    font->PrintDropRight(text, at.x + 196, at.y + 131, back, White());
    // The slider's live value is used, so the cost follows the slider before anything is sent.
    // With 40 spent at level 1.0, a slider at 0.75 shows 30.0$.
    std::snprintf(text, sizeof text, "%.1f$", static_cast<double>(ProjectedCost(maintenance, slider->value, level)));
    font->PrintDropRight(text, at.x + 198, at.y + 169, back, White());
    if (canResearch)
        std::snprintf(text, sizeof text, "(%d$ / %d$)", invested, cost);
    else
        std::snprintf(text, sizeof text, "---");
    font->PrintDropCenter(text, at.x + 140, at.y + 101, back, White());
}

void CMilitaryWindow::TakeMaintenance(float level)
{
    // A level outside the slider's span is pulled to the nearest end, so 0.3 becomes 0.5. EndState
    // sends the slider's value, hence the pulled-in level is what goes out even if the slider is
    // not touched.
    slider->value = std::clamp(level, slider->minimum, slider->maximum);
    slider->Limit();
    slider->MoveTo(slider->GetPosition().x, slider->GetPosition().y);
}

char* CMilitaryWindow::FiguresRollover(int x, int y, const char* supported, const char* const keys[3],
                                       const float costs[3][2])
{
    // The text lives in one static buffer shared by both windows: a caller must not free it, and
    // the next call that produces a text overwrites it.
    static char buffer[1024];
    const CPoint at = GetPosition();
    const int dx = x - at.x, dy = y - at.y;
    // The two bands follow the rows of DrawFigures, the supported count at 131 and the totals at
    // 150. Only dy is tested for a hit; dx merely picks the column, so a dx of 120 in the totals
    // row gives band 1. Null means there is no text at this spot.
    if (dy >= 131 && dy <= 149) {
        std::snprintf(buffer, sizeof buffer, "%s", supported ? supported : "");
        return buffer;
    }
    if (dy < 150 || dy > 164)
        return nullptr;
    const int band = TroopBand(dx);
    FormatLocalised(buffer, sizeof buffer, keys[band], {costs[band][0], costs[band][1]});
    return buffer;
}

// ------------------------------------------------------------------ land

void CLandMilitaryWindow::InitState()
{
    CMilitaryWindow::InitState();
    if (!player)
        return;
    // Scales the sum toward the 0 to 1 range of the marks, artillery counting a tenth. Infantry
    // 10, cavalry 5 and artillery 100 give 25 / 75.5, about 0.33.
    const float fire =
        (player->GetInfantryFire() + player->GetCavalryFire() + 0.1f * player->GetArtilleryFire()) / 75.5f;
    const float shock =
        (player->GetInfantryShock() + player->GetCavalryShock() + 0.1f * player->GetArtilleryShock()) / 11.0f;
    // A land morale of 5 fills the scale.
    const float morale = player->GetLandMorale() * 0.2f;
    TakeMaintenance(player->m_fLandMaintenance);
    ShowTech(player->GetLandTech().GetName(), Text("LTLEVEL_LTIW"), shock, morale, fire);
    PrintTitles("MILLAND", "MILLANDMA");
    // The side bar's title names this window, not the one opened before it.
    player->SetHeader(player->GetName(), Text("MILLAND"));
}

void CLandMilitaryWindow::EndState()
{
    // Both levels are sent in one call, so the naval one is passed on as it stands and only the
    // land level takes the slider's value.
    if (player)
        player->ChangeMaintenance(slider->value, player->m_fNavalMaintenance);
}

int CLandMilitaryWindow::Draw(CGXDrawType type)
{
    CMilitaryWindow::Draw(type);
    if (!player)
        return 0;
    // The order infantry, cavalry, artillery must match the keys and costs in GetInstantRollover,
    // since the column drawn here selects the entry there.
    const int totals[3] = {player->GetTotalInfantry(), player->GetTotalCavalry(), player->GetTotalArtillery()};
    const float maintenance =
        player->GetInfantryMaintenance() + player->GetCavalryMaintenance() + player->GetArtilleryMaintenance();
    CGXTechnology& tech = player->GetLandTech();
    DrawFigures(totals, player->GetMaxSupportedMen(), maintenance, player->m_fLandMaintenance, tech.CanResearch(),
                tech.GetCurrentInvestment(), tech.GetCost());
    return 0;
}

char* CLandMilitaryWindow::GetInstantRollover(int x, int y)
{
    if (!player)
        return nullptr;
    static const char* const keys[3] = {"MILLAND_INF", "MILLAND_CAV", "MILLAND_ART"};
    // Core costs are scaled up for display, by 1000 for infantry and cavalry but only by 10 for
    // artillery: an infantry cost of 0.002 is shown as 2. The extra maintenance is not scaled.
    const float costs[3][2] = {
        {player->GetInfantryMaintenanceCoreCost() * 1000.0f, player->GetExtraInfantryMaintenance()},
        {player->GetCavalryMaintenanceCoreCost() * 1000.0f, player->GetExtraCavalryMaintenance()},
        {player->GetArtilleryMaintenanceCoreCost() * 10.0f, player->GetExtraArtilleryMaintenance()}};
    return FiguresRollover(x, y, player->GetMaxSupportedMenString(), keys, costs);
}

// ------------------------------------------------------------------ naval

void CNavalMilitaryWindow::InitState()
{
    CMilitaryWindow::InitState();
    if (!player)
        return;
    // Ships use divisors of their own: the fire values of warships and galleys fill the scale at a
    // sum of 3, shock at a sum of 4 and morale at 4.
    const float fire = (player->GetWarshipFire() + player->GetGalleyFire()) / 3.0f;
    const float shock = (player->GetWarshipShock() + player->GetGalleyShock()) * 0.25f;
    const float morale = player->GetNavalMorale() * 0.25f;
    TakeMaintenance(player->m_fNavalMaintenance);
    ShowTech(player->GetNavalTech().GetName(), Text("NTLEVEL_NTIW"), shock, morale, fire);
    PrintTitles("MILNAVAL", "MILNAVALMA");
    player->SetHeader(player->GetName(), Text("MILNAVAL"));
}

void CNavalMilitaryWindow::EndState()
{
    // The mirror of the land window: the land level goes back unchanged and the slider sets the
    // naval one.
    if (player)
        player->ChangeMaintenance(player->m_fLandMaintenance, slider->value);
}

int CNavalMilitaryWindow::Draw(CGXDrawType type)
{
    CMilitaryWindow::Draw(type);
    if (!player)
        return 0;
    const int totals[3] = {player->GetTotalWarships(), player->GetTotalGalleys(), player->GetTotalTransports()};
    const float maintenance =
        player->GetWarshipsMaintenance() + player->GetGalleysMaintenance() + player->GetTransportsMaintenance();
    CGXTechnology& tech = player->GetNavalTech();
    DrawFigures(totals, player->GetMaxSupportedShips(), maintenance, player->m_fNavalMaintenance, tech.CanResearch(),
                tech.GetCurrentInvestment(), tech.GetCost());
    return 0;
}

char* CNavalMilitaryWindow::GetInstantRollover(int x, int y)
{
    if (!player)
        return nullptr;
    static const char* const keys[3] = {"MILNAVAL_WAR", "MILNAVAL_GAL", "MILNAVAL_TRA"};
    // Core costs for ships are passed on without scaling. The rows follow the order of the totals
    // in Draw: warships, galleys, transports.
    const float costs[3][2] = {
        {player->GetWarshipsMaintenanceCoreCost(), player->GetExtraWarshipsMaintenance()},
        {player->GetGalleysMaintenanceCoreCost(), player->GetExtraGalleysMaintenance()},
        {player->GetTransportsMaintenanceCoreCost(), player->GetExtraTransportsMaintenance()}};
    return FiguresRollover(x, y, player->GetMaxSupportedShipsString(), keys, costs);
}
