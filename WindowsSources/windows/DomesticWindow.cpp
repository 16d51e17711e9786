/*
 * Shows the player's eight policy values and turns button clicks into requests for a change. The
 * constructor builds the widgets and prints the side names once into the window's own picture.
 * InitState then places the widgets on the screen and copies the player's values into the sliders,
 * so it has to run again after a value or the window's position changes. Update refreshes the
 * buttons' enabled state before it offers them an event, and a fired button calls the player's
 * ChangePolicy and then InitState. Both rollover methods write into one shared buffer, so a
 * returned text lasts only until the next rollover is made.
 */
#include "windows/DomesticWindow.h"

#include <cstdio>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/InterfaceFont.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "nations/DomesticPolicy.h"
#include "session/EventTypes.h"
#include "session/MessageHandler.h"
#include "windows/Player.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_domestic.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";

}  // namespace

CDomesticWindow::CDomesticWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    for (int r = 0; r < kRows; ++r) {
        sliders[r] = new CSlider(0, 10, 5, 1, "GFX/empty.bmp", "GFX/empty.bmp", "GFX/Interface/button area/btn_slider.bmp",
                                 "GFX/Interface/sprite_slider.bmp");
        minus[r] = new CGXBtn("GFX/Interface/button area/btn_minus.bmp", 0, 0);
        plus[r] = new CGXBtn("GFX/Interface/button area/btn_plus.bmp", 0, 0);
    }
    Individualize();
    CImage* picture = GetImage();
    CFont* font = InterfaceFont(kPlain);
    // Without a picture or a font the names are left out, but the widgets above exist in either
    // case, so the other methods use them without a null test.
    if (picture && font)
        for (int r = 0; r < kRows; ++r) {
            const char* left = CGXDomesticPolicy::GetLeftName(r);
            const char* right = CGXDomesticPolicy::GetRightName(r);
            font->PrintDrop(left ? left : "", 16, 16 + kRowStep * r, picture, 0xFFFF);
            font->PrintDropRight(right ? right : "", GetWidth() - 16, 16 + kRowStep * r, picture, 0xFFFF);
        }
}

CDomesticWindow::~CDomesticWindow()
{
    for (int r = 0; r < kRows; ++r) {
        delete sliders[r];
        delete minus[r];
        delete plus[r];
    }
}

void CDomesticWindow::InitState()
{
    if (!player)
        return;
    const CPoint at = GetPosition();
    for (int r = 0; r < kRows; ++r) {
        // Rows are 36 pixels apart: row 0 lies 34 below the window's top and row 7 lies 34 + 252 =
        // 286 below it.
        const int y = at.y + 34 + kRowStep * r;
        sliders[r]->value = static_cast<float>(player->GetPolicy(r));
        sliders[r]->Limit();
        sliders[r]->moving = 1;
        // Free for the move, so that the knob goes to the value and not back
        // to where a lock left it.
        sliders[r]->knob->Enable();
        sliders[r]->MoveTo(at.x + 46, y);
        // The minus button's width is subtracted so that its right edge ends two pixels before the
        // slider at 46. The plus button starts two pixels after the slider's right edge.
        minus[r]->MoveTo(at.x + 44 - minus[r]->GetWidth(), y);
        plus[r]->MoveTo(at.x + 48 + sliders[r]->GetWidth(), y);
        // The knobs only show the values: a policy moves by its buttons.
        sliders[r]->knob->Disable();
    }
    player->SetHeader(player->GetName(), TextStrings.GetString("HEAD_DOMESTIC"));
}

void CDomesticWindow::KeepButtons(int r)
{
    const int value = player->GetPolicy(r);
    const bool waiting = !player->m_pPolicy->CanBoost();
    // Each button is enabled first because its state is left over from the previous call. At value
    // 0 with no wait only minus ends up disabled, at 10 only plus, and during a wait both.
    minus[r]->Enable();
    if (value < 1 || waiting)
        minus[r]->Disable();
    plus[r]->Enable();
    if (value > 9 || waiting)
        plus[r]->Disable();
}

int CDomesticWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    int answer = 0;
    for (int r = 0; r < kRows; ++r) {
        KeepButtons(r);
        // Sliders receive timer ticks and no other event.
        if (event->GetType() == _CGXEVT_TIMER_TICK_LOOP_)
            sliders[r]->Update(event);
        // Once a button has answered, the loop still runs on, so that the remaining rows get their
        // button state and slider tick, but no further button sees the event.
        if (answer)
            continue;
        const int value = player->GetPolicy(r);
        answer = minus[r]->Update(event);
        // The disabled test keeps the request in range: KeepButtons has just disabled minus below
        // 1 and plus above 9, so the value asked for stays within 0 to 10.
        if (answer && minus[r]->fired && !minus[r]->disabled) {
            player->ChangePolicy(r, value - 1);
            InitState();
            continue;
        }
        if (answer)
            continue;
        answer = plus[r]->Update(event);
        if (answer && plus[r]->fired && !plus[r]->disabled) {
            player->ChangePolicy(r, value + 1);
            InitState();
        }
    }
    return answer ? answer : CInformationWindow::Update(event);
}

void CDomesticWindow::HandleButtonPressed(int) {}

int CDomesticWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    for (int r = 0; r < kRows; ++r) {
        sliders[r]->SetDestinationImage(back);
        sliders[r]->Draw(type);
        minus[r]->SetDestinationImage(back);
        minus[r]->Draw(type);
        plus[r]->SetDestinationImage(back);
        plus[r]->Draw(type);
    }
    return 0;
}

int CDomesticWindow::RowAt(int y)
{
    const int top = GetPosition().y;
    // The first band is 52 pixels high, the other seven 36, together 304. An offset of 51 gives
    // row 0, 52 gives row 1, 303 gives 1 + 251 / 36 = 7, and 304 gives -1.
    if (y < top || y >= top + 52 + kRowStep * (kRows - 1))
        return -1;
    return y < top + 52 ? 0 : 1 + (y - top - 52) / kRowStep;
}

char* CDomesticWindow::GetInstantRollover(int x, int y)
{
    if (!player || y < GetPosition().y)
        return nullptr;
    CGXDomesticPolicy& policy = *player->m_pPolicy;
    for (int r = 0; r < kRows; ++r) {
        const int value = policy.GetPolicy(r);
        const bool overMinus = minus[r]->Within(x, y), overPlus = plus[r]->Within(x, y);
        // Both buttons of a row are disabled together only during the wait, since no value is
        // below 1 and above 9 at once. The delay text therefore never appears for a value that is
        // merely at its limit.
        if (minus[r]->disabled && plus[r]->disabled && (overMinus || overPlus)) {
            CDate from = policy.nextBoost;
            from.AddYears(9);
            char date[128];
            ConvertToLocaleTime(date, sizeof date, from);
            FormatLocalised(rollover, sizeof rollover, "DOMW_DELAY", {date});
            return rollover;
        }
        // The value tests keep value + step within 0 to 10, because the step is really written to
        // the policy below. With no step the row's ordinary text is used.
        const int step = !minus[r]->disabled && overMinus && value > 0  ? -1
                         : !plus[r]->disabled && overPlus && value <= 9 ? 1
                                                                         : 0;
        if (step != 0) {
            char head[512];
            FormatLocalised(head, sizeof head, "DOMW_MODIFY",
                            {step < 0 ? CGXDomesticPolicy::GetLeftName(r) : CGXDomesticPolicy::GetRightName(r)});
            // The effects one step further: the value is moved for the text
            // only and set back at once.
            policy.SetPolicy(r, value + step);
            std::snprintf(rollover, sizeof rollover, "%s%s", head, policy.GetPolicyEffectsDesc(r));
            policy.SetPolicy(r, value);
            return rollover;
        }
        // Only y counts here, so the text appears across the whole width of the band.
        if (RowAt(y) == r) {
            std::snprintf(rollover, sizeof rollover, "%s", policy.GetPolicyEffectsDesc(r));
            return rollover;
        }
    }
    return nullptr;
}

char* CDomesticWindow::GetDelayedRollover(int, int y)
{
    const int row = RowAt(y);
    if (row < 0)
        return nullptr;
    std::snprintf(rollover, sizeof rollover, "%s", CGXDomesticPolicy::GetPolicyDescription(row));
    return rollover;
}
