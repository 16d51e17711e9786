/*
 * Shows a province's figures and sends a missionary to the province picked on the map. InitState
 * starts the picking; after that Update offers an event to the back button first, then, once there
 * is a pick, to the send button, then to the map, and last to the base window. Draw takes its
 * province from ShownProvince and places the buttons anew each time, because the back button
 * stands alone in the middle when there are no figures to show. The inherited picked joins the
 * two: above zero it brings up the send button and names the province the missionary goes to.
 */
#include "windows/MissionaryWindow.h"

#include <cstdio>

#include "foundation/Date.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "nations/Culture.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kEscape = 14;
constexpr int kReligionMapMode = 7;

unsigned short Yellow() { return CVideo::TrueToHigh(255, 189, 0); }
unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }

}  // namespace

CMissionaryWindow::CMissionaryWindow(CGXPlayer* owner) : CProvincePickWindow(owner, "GFX/Interface/iw_Missionary.bmp")
{
    // release() gives up the returned pointer's ownership, so the raw members are the owners and
    // the destructor has to delete both buttons.
    backButton = CaptionButton(TextStrings.GetString("MSWBAC"), kBold, kEscape).release();
    sendButton = CaptionButton(TextStrings.GetString("MSWSEN"), kBold, 0).release();
    religionIcons = new CSprite("GFX/Interface/religions.bmp");
    // Draw uses the province's religion number directly as the frame, so the pictures in the strip
    // must stand in the order of those numbers.
    religionIcons->SetTotalFrames(11);
    ornaments[0] = new CSprite("GFX/Interface/missionaries_strip_left.bmp");
    ornaments[1] = new CSprite("GFX/Interface/missionaries_strip_right.bmp");
    for (CSprite* s : ornaments) {
        s->SetTotalFrames(4);
        s->SetFrame(0);
    }
}

CMissionaryWindow::~CMissionaryWindow()
{
    delete backButton;
    delete sendButton;
    delete religionIcons;
    for (CSprite* s : ornaments)
        delete s;
}

void CMissionaryWindow::InitState()
{
    StartPicking(kReligionMapMode);
    if (!player)
        return;
    const CPoint at = GetPosition();
    // Each button is centred on its own column: one 60 wide starts at 66 - 30 = 36 from the
    // window's left edge.
    backButton->MoveTo(at.x + 66 - backButton->GetWidth() / 2, at.y + 319);
    sendButton->MoveTo(at.x + 158 - sendButton->GetWidth() / 2, at.y + 319);
}

bool CMissionaryWindow::IsDestination(int province)
{
    // Zero and negative ids are refused here, before the player is asked about the province.
    return player && province > 0 && player->IsPossibleMissionaryDestination(province);
}

void CMissionaryWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

int CMissionaryWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    const int back = backButton->Update(event);
    // A non-zero result only says that the button took the event; fired is what tells that it was
    // pressed.
    if (back && backButton->fired) {
        player->SwitchState(STATE_NONE);
        return 3;
    }
    int taken = back;
    if (picked > 0) {
        // The state is worked out afresh for each event, so a button disabled earlier comes back
        // as soon as CanWeSendMissionary agrees.
        sendButton->Enable();
        if (!player->CanWeSendMissionary(picked))
            sendButton->Disable();
        // An event the back button took without firing ends here, so the send button does not see
        // it as well.
        if (back)
            return back;
        taken = sendButton->Update(event);
        // The disabled flag is tested beside fired, so that no missionary leaves from a button
        // that was just switched off above.
        if (taken && sendButton->fired && !sendButton->disabled) {
            player->SendMissionary(picked);
            player->SwitchState(STATE_NONE);
            return taken;
        }
    }
    // The map is asked only when neither button took the event; otherwise a click on a button
    // could also pick the province beneath it.
    if (!taken)
        taken = PickOnMap(event);
    return taken ? taken : CInformationWindow::Update(event);
}

void CMissionaryWindow::PopulationText(char* out, int size, const CProvince* province)
{
    // A null province is treated like one without a city. The cast drops any fraction of the
    // population.
    if (province && province->city)
        std::snprintf(out, static_cast<size_t>(size), "%d", static_cast<int>(province->GetCityPopulation()));
    else
        std::snprintf(out, static_cast<size_t>(size), "--");
}

int CMissionaryWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    if (!player)
        return 0;
    const int id = ShownProvince();
    // Written at each draw, so the map's selection stays on the pick; before a pick the selection
    // is left alone.
    if (picked > 0)
        CGameMapProvince::nSelected = picked;
    CProvince* p = CGXPlayer::ProvinceAt(id);
    player->SetHeader(TextStrings.GetString("HEAD_MSW"), p ? p->GetName() : "");
    const CPoint at = GetPosition();
    backButton->SetDestinationImage(back);
    // Without an owner, or before the player's country has discovered the province, only the plain
    // box and the back button appear. The button then stands at 112, halfway between the usual
    // columns 66 and 158.
    if (!p || !p->owner || !p->discoveredBy[player->GetCountryID()]) {
        if (placementBox2) {
            placementBox2->SetDestinationImage(back);
            placementBox2->MoveTo(at.x, at.y);
            placementBox2->Draw(type);
        }
        backButton->MoveTo(at.x + 112 - backButton->GetWidth() / 2, at.y + 319);
        backButton->Draw(type);
        return 0;
    }
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    ornaments[0]->MoveTo(at.x + 10, at.y + 16);
    ornaments[1]->MoveTo(at.x + 154, at.y + 16);
    for (CSprite* s : ornaments) {
        s->SetDestinationImage(back);
        s->Draw(type);
    }
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    const int religion = p->GetReligion();
    religionIcons->SetFrame(religion);
    religionIcons->SetDestinationImage(back);
    religionIcons->MoveTo(at.x + 112 - religionIcons->GetWidth() / 2, at.y + 128);
    religionIcons->Draw(type);
    if (back && plain && bold && large) {
        bold->PrintDropCenter(TextStrings.GetString("MSW_SEND"), at.x + 112, at.y + 40, back, Yellow());
        large->PrintDropCenter(p->GetName(), at.x + 112, at.y + 67, back, White());
        bold->PrintDropCenter(TextStrings.GetString("MSW_REL"), at.x + 112, at.y + 112, back, Yellow());
        bold->PrintDropCenter(CGXReligion::GetName(religion), at.x + 112, at.y + 160, back, White());
        char text[128];
        // Labels start at 24 and values end at 200. A null value prints the label alone, as the
        // MSW_TIME heading does. The rows share one text buffer, so each must be printed before
        // the next is formatted.
        auto row = [&](const char* key, const char* value, int y) {
            plain->PrintDrop(TextStrings.GetString(key), at.x + 24, at.y + y, back, Yellow());
            if (value)
                plain->PrintDropRight(value, at.x + 200, at.y + y, back, White());
        };
        PopulationText(text, sizeof text, p);
        row("MSW_POP", text, 195);
        row("MSW_CUL", CGXCulture::GetName(p->culture), 213);
        std::snprintf(text, sizeof text, "%d\\%%", player->GetMissionaryChance(id));
        row("MSW_SUC", text, 232);
        row("MSW_TIME", nullptr, 250);
        const CDate time = player->GetMissionaryTime(id);
        // The date is used as a length of time and turned into months: with twelve months to the
        // year, 1 year and 6 months give 18. Days are left out.
        FormatLocalised(text, sizeof text, "MSW_TIME3", {time.year * CDate::_nMonthsPerYear + time.month});
        row("MSW_TIME2", text, 264);
        // The cost is rounded to a whole number with the sign after it: 249.6 prints as 250$.
        std::snprintf(text, sizeof text, "%.f$", player->GetMissionaryCost(id));
        row("MSW_COST", text, 284);
    }
    // Drawn under the same condition under which Update gives the button its events, so it is
    // never visible without reacting.
    if (picked > 0) {
        sendButton->SetDestinationImage(back);
        sendButton->MoveTo(at.x + 158 - sendButton->GetWidth() / 2, at.y + 319);
        sendButton->Draw(type);
    }
    // The place has to be set again here, because the branch without figures moves the button to
    // the middle.
    backButton->MoveTo(at.x + 66 - backButton->GetWidth() / 2, at.y + 319);
    backButton->Draw(type);
    return 0;
}
