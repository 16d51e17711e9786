/*
 * Runs the loan offer from three numbers held in values, with maxima and steps as parallel arrays
 * under the same index. InitState places the buttons, makes this window the offer button's handler
 * and resets the numbers. Update then applies the arrow buttons, brings the numbers back within
 * their limits and switches the offer button on or off through CanOffer. A press arrives in
 * HandleButtonPressed, which tests CanOffer again, sends the offer and leaves; Draw only reads the
 * numbers to choose texts and sprite frames.
 */
#include "windows/LoansWindow.h"

#include <algorithm>
#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "nations/Country.h"
#include "windows/Player.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_loans.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kLarge = "GFX/fonts/garamond24bold.bmp";
constexpr int kEscape = 14;
constexpr int kValueY[3] = {65, 131, 199};
constexpr int kLabelY[3] = {106, 174, 244};
constexpr int kUpAt[3][2] = {{180, 58}, {180, 124}, {180, 192}};
constexpr int kDownAt[3][2] = {{180, 80}, {180, 146}, {180, 216}};
constexpr const char* kLabels[3] = {"LWAMOUNT", "LWRATE", "LWLENGTH"};

// Keeps a computed frame inside the sprite's range 0 to frames - 1, since the scaled values below
// reach `frames` itself at the top of their range.
int Frame(int value, int frames)
{
    return std::clamp(value, 0, frames - 1);
}

}  // namespace

CLoansWindow::CLoansWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    // The window owns the back button, the arrows and both sprites, and frees them in its
    // destructor. The offer button comes from the player's buttonDB and is not deleted here.
    backButton = new CGXBackButton(TextStrings.GetString("BACK"), InterfaceFont(kBold), 0);
    backButton->shortcut = kEscape;
    for (int v = 0; v < kValues; ++v) {
        up[v] = new CGXBtn("GFX/Interface/reorganisation/btn_pil_upp.bmp", 0, 0);
        down[v] = new CGXBtn("GFX/Interface/reorganisation/btn_pil_ner.bmp", 0, 0);
    }
    valuePicture = new CSprite("GFX/Interface/anim_value.bmp");
    valuePicture->SetTotalFrames(kValueFrames);
    hourglass = new CSprite("GFX/Interface/timglas.bmp");
    hourglass->SetTotalFrames(kGlassFrames);
}

CLoansWindow::~CLoansWindow()
{
    delete backButton;
    for (int v = 0; v < kValues; ++v) {
        delete up[v];
        delete down[v];
    }
    delete valuePicture;
    delete hourglass;
}

// One frame per full 50 of the sum: 100 gives frame 2, and 250 or more stays on the last frame, 5.
int CLoansWindow::AmountFrame() const { return Frame(values[kAmount] / 50, kValueFrames); }
// Multiplying before dividing keeps the integer division from losing the fraction: a rate of 4
// gives 6 * 4 / 10 = 2, while a rate of 10 gives 6 and is held at 5.
int CLoansWindow::RateFrame() const { return Frame(kValueFrames * values[kRate] / 10, kValueFrames); }
// A length of 36 months gives 12 * 36 / 300 = 1; the full 300 gives 12 and is held at 11.
int CLoansWindow::LengthFrame() const { return Frame(kGlassFrames * values[kLength] / 300, kGlassFrames); }

bool CLoansWindow::CanOffer() const
{
    // The lender's machine books the sum at once, and the host drops an offer
    // the treasury does not cover: an amount above the treasury is not sent.
    return player && player->m_fDiplomats >= 1.0f && static_cast<float>(values[kAmount]) <= player->m_fTreasury;
}

void CLoansWindow::InitState()
{
    if (!player)
        return;
    player->SetHeader(TextStrings.GetString("HEAD_LOA"), "");
    const CPoint at = GetPosition();
    // The offer button is shared through buttonDB and may be absent, so both the database and the
    // entry are tested before use.
    if (player->buttonDB)
        if (CGXInterfaceBaseBtn* offer = player->buttonDB->buttons[BUTTON_OFFER_LOAN]) {
            offer->handler = this;
            offer->MoveTo(at.x + 112 - offer->GetWidth() / 2, at.y + 272);
            offer->Enable();
        }
    backButton->MoveTo(at.x + GetWidth() / 2 - backButton->GetWidth() / 2, at.y + 302);
    for (int v = 0; v < kValues; ++v) {
        up[v]->MoveTo(at.x + kUpAt[v][0], at.y + kUpAt[v][1]);
        down[v]->MoveTo(at.x + kDownAt[v][0], at.y + kDownAt[v][1]);
        up[v]->Up();
        down[v]->Up();
    }
    // These starting values are not checked against maxima here. The next Update with a player and
    // an event does that, so a rate of 20 comes down to 10 and the sum to half the treasury if
    // that is less.
    values[kAmount] = 100;
    values[kRate] = 20;
    values[kLength] = 36;
}

void CLoansWindow::Leave()
{
    if (player)
        player->SwitchState(player->menuOpenAtSwitch ? STATE_NONE : STATE_DIPLOMACY);
}

int CLoansWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    // Worked out on each event because the treasury can change while the window is open. The cast
    // drops the fraction first: 301.8 becomes 301 and the limit 150.
    maxima[kAmount] = static_cast<int>(player->m_fTreasury) / 2;
    int taken = backButton->Update(event);
    if (taken && backButton->isDown()) {
        Leave();
        return taken;
    }
    // Once a button has taken the event, the remaining arrows are not offered it, but the loop
    // still runs on so that all three values are held to their limits.
    for (int v = 0; v < kValues; ++v) {
        if (!taken) {
            taken = up[v]->Update(event);
            // The step depends on repeatDue and not on what Update returned, so the value changes
            // when the button says a step is due.
            if (up[v]->repeatDue)
                values[v] += steps[v];
            if (!taken) {
                taken = down[v]->Update(event);
                if (down[v]->repeatDue)
                    values[v] -= steps[v];
            }
        }
        // The upper limit comes first and the floor of 1 second, so the floor wins. With a
        // treasury of 1 the limit is 0, the value drops to 0 and is then raised to 1.
        if (values[v] > maxima[v])
            values[v] = maxima[v];
        if (values[v] <= 0)
            values[v] = 1;
    }
    if (player->buttonDB)
        if (CGXInterfaceBaseBtn* offer = player->buttonDB->buttons[BUTTON_OFFER_LOAN]) {
            // Enabled first and disabled again if needed, so the button recovers by itself once
            // CanOffer holds. A button still held down is released before it takes the disabled
            // frame.
            offer->Enable();
            if (!CanOffer()) {
                if (offer->isDown())
                    offer->Up();
                offer->SetDisableFrame();
                offer->disabled = 1;
            }
        }
    return taken ? taken : CInformationWindow::Update(event);
}

void CLoansWindow::HandleButtonPressed(int id)
{
    if (id != BUTTON_OFFER_LOAN || !player) {
        CInformationWindow::HandleButtonPressed(id);
        return;
    }
    // Conditions are tested again at the press because the treasury or the target may have changed
    // since the last Update. If the offer cannot be made, the window stays open and nothing is
    // sent.
    if (!CanOffer() || !player->targetCountry || player->targetCountry == player)
        return;
    // The length travels as a CDate used as a span: the chosen months are added to a
    // default-constructed date, not to the current game date.
    CDate duration;
    duration.AddMonths(values[kLength]);
    player->OfferLoan(player->targetCountry->GetCountryID(), static_cast<float>(values[kAmount]), values[kRate],
                      duration);
    Leave();
}

int CLoansWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    if (!back || !player)
        return 0;
    const CPoint at = GetPosition();
    const uint16_t white = 0xFFFF;
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    CFont* large = InterfaceFont(kLarge);
    if (plain)
        plain->PrintDropCenter(TextStrings.GetString("LWTITLE"), 112, at.y + 11, back, white);
    if (large && plain) {
        CGXCountry* to = player->targetCountry;
        large->PrintDropCenter(to ? to->GetName() : "", 112, at.y + 8 + plain->GetCellHeight(), back, white);
    }
    char text[64];
    for (int v = 0; v < kValues; ++v) {
        if (bold)
            bold->PrintDropCenter(TextStrings.GetString(kLabels[v]), at.x + 136, at.y + kLabelY[v], back, white);
        if (v == kAmount)
            std::snprintf(text, sizeof text, "%d", values[v]);
        else if (v == kRate)
            std::snprintf(text, sizeof text, "%d \\%%", values[v]);
        else
            std::snprintf(text, sizeof text, "%d %s", values[v], TextStrings.GetString("LWMONTHS"));
        if (large)
            large->PrintDropCenter(text, at.x + 136, at.y + kValueY[v], back, white);
    }
    for (int v = 0; v < kValues; ++v)
        for (CGXBtn* b : {up[v], down[v]}) {
            b->SetDestinationImage(back);
            b->Draw(type);
        }
    backButton->SetDestinationImage(back);
    backButton->Draw(type);
    // One sprite serves both the sum and the rate, so its frame and position must be set again
    // before each Draw.
    valuePicture->SetDestinationImage(back);
    valuePicture->SetFrame(AmountFrame());
    valuePicture->MoveTo(at.x + 20, at.y + 58);
    valuePicture->Draw(type);
    valuePicture->SetFrame(RateFrame());
    valuePicture->MoveTo(at.x + 20, at.y + 124);
    valuePicture->Draw(type);
    hourglass->SetDestinationImage(back);
    hourglass->SetFrame(LengthFrame());
    hourglass->MoveTo(at.x + 34, at.y + 187);
    hourglass->Draw(type);
    return 0;
}
