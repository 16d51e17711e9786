/*
 * Runs the budget panel: it turns the country's investment fractions into six percentage sliders
 * and back. InitState loads the fractions and places the controls, Update feeds events to the
 * sliders and rebalances them, and EndState hands the result to the player. KeepButtons renews the
 * action buttons on timer ticks, and their presses arrive in HandleButtonPressed. Bars and
 * rollovers are worked out on demand from the slider values, the research lines and the ledger.
 * The sliders and action buttons belong to the player, so both must outlive their use here, while
 * the frame, close button and help dots are the window's own.
 */
#include "windows/TreasuryWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/Ledger.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_treasury.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kEmpty = "GFX/empty.bmp";
constexpr const char* kKnob = "GFX/Interface/button area/btn_slider.bmp";
constexpr const char* kBar = "GFX/Interface/sprite_slider.bmp";
constexpr int kEscape = 14;

// Indexed by Row, like the tables below, so a change in the order of that enum must be carried
// through all of them.
constexpr const char* kLabels[CTreasuryWindow::kRows] = {"TWLANDTECH", "TWNAVALTECH",  "TWSTABILITY",
                                                         "TWTRADE",    "TWPRODUCTION", "TWTREASURY"};
constexpr const char* kHelpKeys[CTreasuryWindow::kTechRows] = {"LTLEVEL_LTIW", "NTLEVEL_NTIW", "STABLEVEL_STABIW",
                                                               "TRADELEVEL_TRADEIW", "INFLEVEL_INFIW"};
// Rollover texts for a row that gets no money; the table after it serves rows with a forecast
// date.
constexpr const char* kBadKeys[CTreasuryWindow::kTechRows] = {"TWRLANDBAD", "TWRNAVALBAD", "TWRSTABBAD",
                                                              "TWRTRADEBAD", "TWRINFRABAD"};
constexpr const char* kOkKeys[CTreasuryWindow::kTechRows] = {"TWRLANDOK", "TWRNAVALOK", "TWRSTABOK", "TWRTRADEOK",
                                                             "TWRINFRAOK"};
// Index 0 is January, so a date's month is used here without subtracting one.
constexpr const char* kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The boost button of each technology row.
constexpr int kBoostButtons[CTreasuryWindow::kTechRows] = {BUTTON_LAND_TECHNOLOGY, BUTTON_NAVAL_TECHNOLOGY,
                                                           BUTTON_INVEST_IN_STABILITY,
                                                           BUTTON_INVEST_IN_TRADE_EFFICIENCY,
                                                           BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY};
// The order in which the tick places and checks the buttons.
constexpr int kUpkeepOrder[] = {BUTTON_INVEST_IN_STABILITY,
                                BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY,
                                BUTTON_INVEST_IN_TRADE_EFFICIENCY,
                                BUTTON_NAVAL_TECHNOLOGY,
                                BUTTON_LAND_TECHNOLOGY,
                                BUTTON_RAISE_WAR_TAXES,
                                BUTTON_TAKE_BANK_LOAN};

// The country's share of each row, by its place in the country's table.
constexpr int kRowShare[CTreasuryWindow::kRows] = {CGXCountry::kShareLand,      CGXCountry::kShareNaval,
                                                   CGXCountry::kShareStability, CGXCountry::kShareTrade,
                                                   CGXCountry::kShareProduction, CGXCountry::kShareTreasury};

// Leaves the button in its up frame, whatever it showed before; a caller that wants the disabled
// look must set it afterwards.
void DressButton(CGXBtn* b, const char* file)
{
    b->SetBitmap(file);
    b->SetTotalFrames(4);
    b->SetUpFrame();
}

// Gives null without a player or a button table. Callers test the result too, so an absent button
// is skipped.
CGXInterfaceBaseBtn* DbButton(CGXPlayer* player, int id)
{
    return player && player->buttonDB ? player->buttonDB->buttons[id] : nullptr;
}

}  // namespace

// Builds what lasts as long as the window. Values and positions are left to InitState, because
// they depend on the country and on where the window stands.
CTreasuryWindow::CTreasuryWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    progressFrame = new CSprite("GFX/Interface/progress.bmp");
    // The release hands ownership to the raw pointer, which the destructor deletes.
    closeButton = CaptionButton(TextStrings.GetString("CLOSE"), kBold, kEscape).release();
    for (CSprite*& dot : helpDots)
        dot = new CSprite("GFX/Interface/help_dot.bmp");
    // The sum that the balancing restores across the sliders appended below.
    balance.total = 100.0f;
    for (int r = 0; r < kRows; ++r) {
        CSlider* s = SliderOf(r);
        // Without a player there are no sliders, and the balance stays empty.
        if (!s)
            continue;
        s->minimum = 0.0f;
        s->maximum = 100.0f;
        s->value = 50.0f;
        s->step = 1.0f;
        s->SetBitmap(kBar);
        // The arrow buttons at both ends get the empty picture, which leaves the knob as the
        // visible control.
        DressButton(s->left, kEmpty);
        DressButton(s->right, kEmpty);
        // The lock is read before dressing, since dressing puts the knob in its up frame; a locked
        // knob then gets its disabled frame back.
        const bool locked = s->knob->IsLocked();
        DressButton(s->knob, kKnob);
        if (locked)
            s->knob->SetDisableFrame();
        balance.Append(s);
    }
    // The row labels never change: they go once into the window's own copy
    // of the picture.
    Individualize();
    if (CImage* picture = GetImage())
        if (CFont* font = InterfaceFont(kPlain))
            for (int r = 0; r < kRows; ++r)
                font->PrintDrop(TextStrings.GetString(kLabels[r]), 20, 16 + kRowStep * r, picture, 0xFFFF);
    // The war-tax and bank-loan buttons become text buttons of their own
    // caption here; the button file gives them a picture label elsewhere.
    for (int id : {BUTTON_RAISE_WAR_TAXES, BUTTON_TAKE_BANK_LOAN})
        if (CGXInterfaceBaseBtn* b = DbButton(player, id)) {
            // The position is noted before the button is rebuilt and put back afterwards through
            // the plain sprite move, not the button's own MoveTo.
            const CPoint at = b->GetPosition();
            b->Reconstruct(TextStrings.GetString(id == BUTTON_RAISE_WAR_TAXES ? "TWWARTAX" : "TWBANKLOAN"),
                           InterfaceFont(kPlain), 88, nullptr);
            b->CSprite::MoveTo(at.x, at.y);
            if (b->label)
                b->label->AllocateBitmap("GFX/Interface/button area/empty.bmp");
        }
    // Presses of these shared buttons are directed to this window, where HandleButtonPressed sorts
    // them by id.
    for (int id : kUpkeepOrder)
        if (CGXInterfaceBaseBtn* b = DbButton(player, id))
            b->handler = this;
}

// Deletes only what the constructor created. The sliders lie inside the player and must not be
// deleted here.
CTreasuryWindow::~CTreasuryWindow()
{
    delete progressFrame;
    delete closeButton;
    for (CSprite* dot : helpDots)
        delete dot;
}

// Translates a window row into the country's share index, as the two orders need not agree. The
// result points into the player's own array. It is null without a player or for a row outside the
// range, so code that has checked both may use it untested.
CSlider* CTreasuryWindow::SliderOf(int row) const
{
    return player && row >= 0 && row < kRows ? &player->treasurySliders[kRowShare[row]] : nullptr;
}

// Callers take null to mean that there is nothing to research, which covers the treasury row as
// well as a country without technology data.
CGXTechnology* CTreasuryWindow::LineOf(int row) const
{
    if (!player || !player->m_pTechnology)
        return nullptr;
    switch (row) {
    case kLand:
        return &player->GetLandTech();
    case kNaval:
        return &player->GetNavalTech();
    case kStability:
        return &player->m_pTechnology->stability;
    case kTrade:
        return &player->GetTradeTech();
    case kInfra:
        return &player->GetInfraTech();
    default:
        return nullptr;
    }
}

// Must run before the values are used: it replaces the constructor's 50s with the country's real
// split. A stored fraction of 0.25 becomes a slider value of 25.
void CTreasuryWindow::InitState()
{
    if (!player)
        return;
    const CPoint at = GetPosition();
    for (int r = 0; r < kRows; ++r) {
        CSlider* s = SliderOf(r);
        s->value = player->m_afInvestment[kRowShare[r]] * 100.0f;
        s->Limit();
        s->moving = 1;
        // Placed after the value, so that the knob stands right at once.
        s->MoveTo(at.x + 62, at.y + 30 + kRowStep * r);
    }
    // Half the window's width less half the button's own centres the button.
    closeButton->MoveTo(at.x + GetWidth() / 2 - closeButton->GetWidth() / 2, at.y + 319);
    // The dots share their height with the progress bars in Draw; move both together.
    for (int r = 0; r < kTechRows; ++r)
        helpDots[r]->MoveTo(at.x + 194, at.y + 39 + kRowStep * r);
    player->SetHeader(player->GetName(), TextStrings.GetString("HEAD_BUD"));
}

// The counterpart of InitState: a slider at 25 goes back as 0.25. Until this runs, dragging
// changes only the sliders and not the country's investment.
void CTreasuryWindow::EndState()
{
    if (!player)
        return;
    auto share = [&](int row) { return SliderOf(row)->value / 100.0f; };
    // The arguments do not follow the row order: trade and infrastructure come before stability.
    // All are plain numbers, so a swap would compile unnoticed.
    player->ChangeInvestment(share(kLand), share(kNaval), share(kTrade), share(kInfra), share(kStability),
                             share(kTreasury));
}

// Places each button, asks the player whether its action is open, and sets state and rollover to
// match. The player's answers can change while the window is open, so this is repeated on timer
// ticks.
void CTreasuryWindow::KeepButtons()
{
    const CPoint at = GetPosition();
    for (int id : kUpkeepOrder) {
        CGXInterfaceBaseBtn* b = DbButton(player, id);
        if (!b)
            continue;
        bool allowed = false;
        int x = 0, y = 0;
        switch (id) {
        case BUTTON_LAND_TECHNOLOGY:
            allowed = player->CanWeBoostLandTechnology() != 0;
            break;
        case BUTTON_NAVAL_TECHNOLOGY:
            allowed = player->CanWeBoostNavalTechnology() != 0;
            break;
        case BUTTON_INVEST_IN_STABILITY:
            allowed = player->CanWeBoostStability();
            break;
        case BUTTON_INVEST_IN_TRADE_EFFICIENCY:
            allowed = player->CanWeBoostTradeTechnology() != 0;
            break;
        case BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY:
            allowed = player->CanWeBoostInfraTechnology() != 0;
            break;
        case BUTTON_TAKE_BANK_LOAN:
            allowed = player->CanTakeBankLoan() != 0;
            break;
        case BUTTON_RAISE_WAR_TAXES:
            allowed = player->CanWeRaiseExceptionalTaxes();
            break;
        default:
            break;
        }
        if (id == BUTTON_RAISE_WAR_TAXES || id == BUTTON_TAKE_BANK_LOAN) {
            // The offsets 66 and 158 are centres, hence the half width taken off. Buttons 88 wide
            // start at 22 and 114 and leave a gap of 4 pixels.
            x = at.x + (id == BUTTON_RAISE_WAR_TAXES ? 66 : 158) - b->GetWidth() / 2;
            y = at.y + 299;
        } else {
            // The place in the boost table is the row, since the upkeep order differs from it. The
            // trade button is found at 3, so it stands at 27 + 47 * 3 = 168 below the window's
            // top.
            const int row = static_cast<int>(std::find(std::begin(kBoostButtons), std::end(kBoostButtons), id) -
                                             std::begin(kBoostButtons));
            x = at.x + 26;
            y = at.y + 27 + kRowStep * row;
        }
        b->MoveTo(x, y);
        // Enabling first clears the last tick's verdict; a refused button is then disabled again.
        // One held down is let up before that, so that it does not stay pressed.
        b->Enable();
        if (!allowed) {
            if (b->isDown())
                b->Up();
            b->SetDisableFrame();
            b->disabled = 1;
        }
    }
    // Reads the disabled flag set in the loop above, so it has to follow it. An open loan shows
    // its size, a refused one the reason.
    if (CGXInterfaceBaseBtn* loan = DbButton(player, BUTTON_TAKE_BANK_LOAN)) {
        if (!loan->disabled)
            FormatLocalised(loanText, sizeof loanText, "TWR_TAKELOAN", {static_cast<int>(player->GetLoanSize())});
        else
            std::snprintf(loanText, sizeof loanText, "%s", TextStrings.GetString("TWR_5LOANS"));
        loan->SetTexts(loanText, "");
    }
    if (CGXInterfaceBaseBtn* tax = DbButton(player, BUTTON_RAISE_WAR_TAXES)) {
        const char* key = "TWR_WT";
        // The first matching reason wins: low stability is named even when a tax is already
        // running. The limit of -2.99 lets a float slightly above -3 still count as -3.
        if (tax->disabled)
            key = player->GetStability() < -2.99f ? "TWR_WARTAX3" : player->m_nTax > 0 ? "TWR_WARTAX1" : "TWR_WARTAX2";
        tax->SetTexts(TextStrings.GetString(key), "");
    }
}

// Without a player or an event only the base window is served. Otherwise the sliders come first,
// then the balancing, the close button and finally the base window.
int CTreasuryWindow::Update(CGXEvent* event)
{
    if (!player || !event)
        return CInformationWindow::Update(event);
    if (event->GetType() == _CGXEVT_TIMER_TICK_LOOP_)
        KeepButtons();
    int answer = 0;
    // The first slider to answer ends the round, so one event is not taken by two rows. Balancing
    // still follows before the answer is returned.
    for (int r = 0; r < kRows && !answer; ++r)
        answer = SliderOf(r)->Update(event);
    // The dragged slider is moving and left alone; the others share what the
    // total misses. A slider that cannot take its part leaves the rest for
    // the next event, which computes the difference anew.
    balance.AlignSliders();
    if (answer)
        return answer;
    answer = closeButton->Update(event);
    // Closing takes the same path as BUTTON_OK. If the button gave no answer of its own, 3 is
    // returned, so the event does not go on to the base window.
    if (closeButton->fired) {
        HandleButtonPressed(BUTTON_OK);
        return answer ? answer : 3;
    }
    return answer ? answer : CInformationWindow::Update(event);
}

float CTreasuryWindow::ModifySlider(CSlider* slider, float amount) { return balance.ModifySlider(slider, amount); }

// Carries out a press by id. Ids not listed go to the base window.
void CTreasuryWindow::HandleButtonPressed(int id)
{
    if (!player)
        return;
    switch (id) {
    case BUTTON_OK:
    case BUTTON_CANCEL:
        // Goes back to the province view only if the player came from there and a province is
        // still selected; otherwise no state is left open. The split is not stored here but in
        // EndState.
        if (player->previousState == STATE_PROVINCE && CGameMapProvince::nSelected > 0)
            player->SwitchState(STATE_PROVINCE);
        else
            player->SwitchState(STATE_NONE);
        break;
    case BUTTON_LAND_TECHNOLOGY:
        player->BoostLandTechnology();
        break;
    case BUTTON_NAVAL_TECHNOLOGY:
        player->BoostNavalTechnology();
        break;
    case BUTTON_INVEST_IN_STABILITY:
        player->BoostStability();
        break;
    case BUTTON_INVEST_IN_TRADE_EFFICIENCY:
        player->BoostTradeTechnology();
        break;
    case BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY:
        player->BoostInfraTechnology();
        break;
    case BUTTON_TAKE_BANK_LOAN:
        player->TakeBankLoan();
        break;
    case BUTTON_RAISE_WAR_TAXES:
        player->RaiseExceptionalTaxes();
        break;
    default:
        CInformationWindow::HandleButtonPressed(id);
    }
}

// A plain ratio: 150 paid of 600 gives 0.25. It is not limited here and may pass 1;
// DrawProgressBar clamps it.
float CTreasuryWindow::GetInvestmentPosition(int row)
{
    CGXTechnology* line = LineOf(row);
    if (!line)
        return 0.0f;
    const int cost = line->GetCost();
    // A line without a price for its next level shows no progress rather
    // than an endless bar.
    return cost > 0 ? static_cast<float>(line->GetCurrentInvestment()) / static_cast<float>(cost) : 0.0f;
}

// Adds the row's bonus to its slider's part of the estimated income. The part is cut to whole
// money: an estimate of 130 with the slider at 25 gives 32.5, counted as 32, and a bonus of 5
// makes 37. The treasury row gives 0.
float CTreasuryWindow::GetInvestmentSpeed(int row)
{
    if (!player || row < 0 || row >= kTechRows)
        return 0.0f;
    int bonus = 0;
    switch (row) {
    case kLand:
        bonus = player->GetLandResearchBonus();
        break;
    case kNaval:
        bonus = player->GetNavalResearchBonus();
        break;
    case kStability:
        bonus = player->GetStabilityResearchBonus();
        break;
    case kTrade:
        bonus = player->GetTradeResearchBonus();
        break;
    default:
        bonus = player->GetInfraResearchBonus();
        break;
    }
    return static_cast<float>(bonus + static_cast<int>(player->m_fEstimation * 0.01f * SliderOf(row)->value));
}

// Draws the frame, then fills it from the left. The y is a screen row, so the caller adds the
// window's position. A speed of 0 still gets the green fill; only a negative one turns it red.
void CTreasuryWindow::DrawProgressBar(int y, float position, float speed)
{
    CImage* back = CVideo::pBackBuffer;
    const float p = std::clamp(position, 0.0f, 1.0f);
    progressFrame->SetDestinationImage(back);
    progressFrame->MoveTo(62, y);
    progressFrame->Draw(kDrawPassMap);
    if (!back)
        return;
    const uint16_t colour = speed >= 0 ? CVideo::TrueToHigh(31, 98, 22) : CVideo::TrueToHigh(155, 16, 16);
    // The 8 leaves 4 pixels free at either end, which is why the fill starts at 66 and the frame
    // at 62. A frame 108 wide at 0.25 gets 25 pixels.
    int width = static_cast<int>(p * static_cast<float>(progressFrame->GetWidth() - 8));
    // Keeps the fill inside the right edge of the buffer, as the pixels are written directly. The
    // 16-bit writes also demand two bytes per pixel.
    width = std::min(width, back->width - 66);
    if (width <= 0 || back->bytesPerPixel != 2)
        return;
    for (int row = y + 2; row <= y + 8; ++row) {
        if (row < 0 || row >= back->height)
            continue;
        auto* px = reinterpret_cast<uint16_t*>(back->Lock(66, row));
        // A row that could not be locked is skipped without an unlock, which keeps the two calls
        // paired.
        if (!px)
            continue;
        std::fill(px, px + width, colour);
        back->Unlock();
    }
}

// Paints from back to front: the window picture first, then its controls. The back buffer is
// handed to every part at each call, so none keeps drawing to an earlier one.
int CTreasuryWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    if (!player)
        return 0;
    const CPoint at = GetPosition();
    closeButton->SetDestinationImage(back);
    closeButton->Draw(type);
    for (int r = 0; r < kTechRows; ++r)
        DrawProgressBar(at.y + 39 + kRowStep * r, GetInvestmentPosition(r), GetInvestmentSpeed(r));
    for (int r = 0; r < kRows; ++r) {
        SliderOf(r)->SetDestinationImage(back);
        SliderOf(r)->Draw(type);
    }
    for (CSprite* dot : helpDots) {
        dot->SetDestinationImage(back);
        dot->Draw(type);
    }
    return 0;
}

// Only the height counts, not x. Everything from the window's top down to the first limit belongs
// to row 0.
int CTreasuryWindow::RowAt(int y)
{
    const int top = GetPosition().y;
    if (y < top)
        return -1;
    // Lower limits of the bands, each exclusive: an offset of 62 is row 0 and 63 is row 1. The
    // first five lie one row step apart; the last reaches further, to 320.
    constexpr int kBands[kRows] = {63, 110, 157, 204, 251, 320};
    for (int r = 0; r < kRows; ++r)
        if (y < top + kBands[r])
            return r;
    return -1;
}

long long CTreasuryWindow::ForecastDays(double remaining, double speed)
{
    // Written as a negation so that a NaN speed lands here too, along with zero and negative ones.
    if (!(speed > 0.0))
        return kMaxForecastDays;
    // A month counts as 30 days: 500 remaining at 40 a month is 12.5 months, or 375 days. The cap
    // is tested while the value is still a double, before a conversion that could overflow.
    const double days = std::floor(remaining / speed * 30.0);
    if (!(days < static_cast<double>(kMaxForecastDays)))
        return kMaxForecastDays;
    // A line already paid beyond its cost has a negative remainder and is due at once.
    return days < 0.0 ? 0 : static_cast<long long>(days);
}

// Chooses between three texts: nothing left to research, no money coming in, or the month and year
// in which the next level is reached.
void CTreasuryWindow::SetRollover(int row, const char* badKey, const char* okKey)
{
    CGXTechnology* line = LineOf(row);
    if (!line || !line->CanResearch()) {
        std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("TWR_END_I"));
        return;
    }
    const int remaining = line->GetCost() - line->GetCurrentInvestment();
    const float speed = GetInvestmentSpeed(row);
    // Speed is a whole number held in a float, so this catches zero and below. They have no date
    // to show.
    if (speed <= 0.001f) {
        FormatLocalised(rollover, sizeof rollover, badKey, {line->GetNextName()});
        return;
    }
    const CDate& today = CGXGame::GetCurrentDate();
    CDate date = today;
    date.AddDays(static_cast<int32_t>(ForecastDays(remaining, speed)));
    // The forecast never names a day before today.
    if (today > date)
        date = today;
    // The double remainder keeps the index within 0 to 11 even for a negative month: -1 becomes
    // 11, where a single one would read before the table.
    FormatLocalised(rollover, sizeof rollover, okKey,
                    {line->GetNextName(), TextStrings.GetString(kMonths[((date.month % 12) + 12) % 12]),
                     static_cast<int>(date.year)});
}

// Combines last month's ledger with the slider as it stands now, so the figure follows a drag.
// Income of 200, expenses of 60 and an estimate of 150 with the treasury at 40 give 200 - 60 - 90
// = 50.
float CTreasuryWindow::MonthlyCashBalance() const
{
    if (!player || !player->m_pLedger)
        return 0.0f;
    const CLedger& book = *player->m_pLedger;
    float income = 0.0f;
    // Only these ledger entries count towards the balance; a new kind of income has to be added
    // here to show up.
    for (int type : {0, 1, 2, 3, 4, 5, 10, 11})
        income += book.lastMonthIncome[type];
    const float expense = book.lastMonthExpense[0] + book.lastMonthExpense[1] + book.lastMonthExpense[14];
    // The last term is the part of the estimate that goes to research instead of the treasury.
    return income - expense - player->m_fEstimation * (1.0f - SliderOf(kTreasury)->value / 100.0f);
}

// The text lies in the window's one rollover buffer, which the delayed rollover uses as well, so
// it holds only until the next call of either. Null means that there is nothing to show at this
// point.
char* CTreasuryWindow::GetInstantRollover(int x, int y)
{
    if (!player)
        return nullptr;
    // The dots lie inside the row bands, so they are tested first; otherwise the row's forecast
    // would hide their help text.
    for (int r = 0; r < kTechRows; ++r)
        if (helpDots[r]->Within(x, y)) {
            std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString(kHelpKeys[r]));
            return rollover;
        }
    const int row = RowAt(y);
    if (row < 0)
        return nullptr;
    if (row < kTechRows)
        SetRollover(row, kBadKeys[row], kOkKeys[row]);
    else
        FormatLocalised(rollover, sizeof rollover, "TWRCASH", {MonthlyCashBalance()});
    return rollover;
}

void CTreasuryWindow::SetDelayedRollover(const char* bonusText, int row, float sliderValue)
{
    CGXTechnology* line = LineOf(row);
    if (!line || !line->CanResearch()) {
        std::snprintf(rollover, sizeof rollover, "%s", TextStrings.GetString("TWR_END_D"));
        return;
    }
    // In tenths: a small country's share is often below one ducat a month,
    // and "+0" said that the slider did nothing.
    const float amount = sliderValue * player->m_fEstimation * 0.01f;
    // The sign is printed on its own and the amount without one, so that a plus also appears. With
    // the slider at 3 and an estimate of 24 the line reads +0.7, where GetInvestmentSpeed would
    // count 0.
    std::snprintf(rollover, sizeof rollover, "(%d$ / %d$)\n%c%.1f %s\n%s", line->GetCurrentInvestment(),
                  line->GetCost(), amount >= 0 ? '+' : '-', std::fabs(amount), TextStrings.GetString("TWBUDGET"),
                  bonusText ? bonusText : "");
}

// Picks the bonus text that belongs to the row and leaves the layout to SetDelayedRollover. The
// treasury row has no line and gets an inflation summary instead.
char* CTreasuryWindow::GetDelayedRollover(int, int y)
{
    if (!player)
        return nullptr;
    const int row = RowAt(y);
    if (row < 0)
        return nullptr;
    const float value = SliderOf(row)->value;
    switch (row) {
    case kLand:
        SetDelayedRollover(player->GetLandResearchBonusString(), row, value);
        break;
    case kNaval:
        SetDelayedRollover(player->GetNavalResearchBonusString(), row, value);
        break;
    case kStability:
        SetDelayedRollover(player->GetStabilityResearchBonusString(), row, value);
        break;
    case kTrade:
        SetDelayedRollover(player->GetTradeResearchBonusString(), row, value);
        break;
    case kInfra:
        SetDelayedRollover(player->GetInfraResearchBonusString(), row, value);
        break;
    default: {
        // The treasury share adds a hundredth of its percentage: a slider at 40 gives 0.4. With
        // gold inflation at 2.0 and deflation at 0.1 the total shown first is 2.3, followed by its
        // three parts.
        const float g = player->GetGoldInflation() * 100.0f;
        const float t = value * 0.01f;
        const float d = player->GetDeflationProgress();
        FormatLocalised(rollover, sizeof rollover, "TWRINFLATION", {g + t - d, t, g, d});
        break;
    }
    }
    return rollover;
}
