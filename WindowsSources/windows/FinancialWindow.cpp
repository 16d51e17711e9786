/*
 * Turns the player's ledger, investment shares and efficiencies into a list of text lines and
 * paints them over a bitmap. Report does the arithmetic and formatting, while Draw calls it on
 * each frame and places the lines in three columns, so no figures are kept between frames. The
 * constructor makes the close button, InitState places it, and Update lets it see an event before
 * the base window does. Without a player or a ledger the report is empty and just the background
 * and the button are drawn.
 */
#include "windows/FinancialWindow.h"

#include <cstdio>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "windows/Player.h"
#include "world/Ledger.h"

namespace {

constexpr const char* kBackground = "GFX/Interface/iw_Budget.bmp";
constexpr const char* kPlain = "GFX/fonts/garamond14.bmp";
constexpr const char* kBold = "GFX/fonts/garamond14bold.bmp";
constexpr int kEscape = 14;

// Gold has no case of its own: it comes from the default branch, so a value added to Colour shows
// as gold until it gets a case.
unsigned short HighColour(CFinancialWindow::Colour c)
{
    switch (c) {
    case CFinancialWindow::kWhite:
        return CVideo::TrueToHigh(255, 255, 255);
    case CFinancialWindow::kRed:
        return CVideo::TrueToHigh(255, 0, 0);
    case CFinancialWindow::kGreen:
        return CVideo::TrueToHigh(0, 255, 0);
    default:
        return CVideo::TrueToHigh(255, 189, 0);
    }
}

// What a line would bring at full efficiency; 0 where the efficiency is 0
// (the line then brings nothing either way).
int Undivided(float amount, float efficiency)
{
    // The cast drops the fraction: 10.0 at an efficiency of 0.75 is 13.33 and shows as 13.
    return efficiency != 0.0f ? static_cast<int>(amount / efficiency) : 0;
}

}  // namespace

CFinancialWindow::CFinancialWindow(CGXPlayer* owner) : CInformationWindow(owner, kBackground)
{
    // release() hands the button over to the raw member, which is why the destructor deletes it.
    closeButton = CaptionButton(TextStrings.GetString("CLOSE"), kBold, kEscape).release();
}

CFinancialWindow::~CFinancialWindow() { delete closeButton; }

void CFinancialWindow::InitState()
{
    const CPoint at = GetPosition();
    closeButton->MoveTo(at.x + GetWidth() / 2 - closeButton->GetWidth() / 2, at.y + 319);
}

int CFinancialWindow::Update(CGXEvent* event)
{
    const int answer = closeButton->Update(event);
    if (closeButton->fired && player) {
        // The press ends the handling here: the base window does not see the event, and nothing of
        // this window is read after SwitchState. The result is nonzero either way, 3 standing in
        // when the button itself answered 0.
        player->SwitchState(STATE_NONE);
        return answer ? answer : 3;
    }
    return answer ? answer : CInformationWindow::Update(event);
}

void CFinancialWindow::HandleButtonPressed(int id) { CInformationWindow::HandleButtonPressed(id); }

std::vector<CFinancialWindow::Line> CFinancialWindow::Report() const
{
    std::vector<Line> lines;
    if (!player || !player->m_pLedger)
        return lines;
    const CLedger& book = *player->m_pLedger;
    const float* in = book.lastMonthIncome;
    const float* out = book.lastMonthExpense;
    const float tax = in[0], trade = in[1], production = in[2], manufactory = in[3], gold = in[4], vassal = in[5],
                duties = in[10], harbour = in[11];
    const float army = out[0], fleet = out[1], interest = out[14];
    const float estimation = player->m_fEstimation;
    const float* share = player->m_afInvestment;
    // Passing 1.0 yields the bare stability factor, used below both as the "x" figure and as the
    // divisor of the taxation line.
    const float stability = player->ModifyWithStability(1.0f);
    const float pe = player->GetProdEfficiency();
    const float te = player->GetTradeEfficiency();

    const float taxation = tax + vassal + duties + harbour;
    const float total = taxation + production + manufactory + gold + trade;
    const float maintenance = army + fleet;
    const float fixed = maintenance + interest;
    // The treasury's share is kept back and the rest counts as spent: an estimation of 200 with a
    // treasury share of 0.25 gives a budget of 150.
    const float budget = (1.0f - share[CGXCountry::kShareTreasury]) * estimation;
    const float balance = total - fixed - budget;
    // Just the manufactory part loses its fraction: 12.7 with a production of 3.5 shows as 15.5,
    // while the total above adds the full 16.2.
    const float madeGoods = static_cast<float>(static_cast<int>(manufactory)) + production;

    // The reference points into the vector and the next add may reallocate it, so each line must
    // be filled before another is added.
    auto add = [&](int y, const char* caption, bool bold, Colour captionColour) -> Line& {
        Line l;
        l.y = y;
        l.caption = caption;
        l.bold = bold;
        l.captionColour = captionColour;
        lines.push_back(l);
        return lines.back();
    };
    auto value = [](Line& l, float v, Colour c) {
        std::snprintf(l.value, sizeof l.value, "%.1f", v);
        l.valueColour = c;
    };
    add(16, "IWBINCOME", true, kWhite);
    Line& taxLine = add(32, "IWBTAXATION", false, kGold);
    std::snprintf(taxLine.middle, sizeof taxLine.middle, "%d (x%.2f)", Undivided(taxation, stability), stability);
    value(taxLine, taxation, kGold);
    Line& prod = add(46, "IWBPRODUCTION", false, kGold);
    // The format leaves a backslash before the percent sign, the font's escaped form: an
    // efficiency of 0.5 prints as 50\%.
    std::snprintf(prod.middle, sizeof prod.middle, "%d (%d\\%%)", Undivided(madeGoods, pe),
                  static_cast<int>(pe * 100.0f));
    value(prod, madeGoods, kGold);
    Line& tradeLine = add(60, "IWBTRADE", false, kGold);
    std::snprintf(tradeLine.middle, sizeof tradeLine.middle, "%d (%d\\%%)", Undivided(trade, te),
                  static_cast<int>(te * 100.0f));
    value(tradeLine, trade, kGold);
    value(add(74, "IWBGOLD", false, kGold), gold, kGold);
    value(add(88, "IWBTOTAL", true, kGold), total, kGreen);
    add(110, "IWBFEXPENSE", true, kWhite);
    value(add(126, "IWBMAINTEN", false, kGold), -maintenance, kGold);
    value(add(140, "IWBINTEREST", false, kGold), -interest, kGold);
    // Expenses are kept positive and negated for display, so the colour test looks at the positive
    // sum.
    value(add(154, "IWBTOTAL", true, kGold), -fixed, fixed > 0.0f ? kRed : kGold);
    add(171, "IWBBEXP", true, kWhite);
    value(add(187, "IWBLTECH", false, kGold), estimation * share[CGXCountry::kShareLand], kGold);
    value(add(201, "IWBNTECH", false, kGold), estimation * share[CGXCountry::kShareNaval], kGold);
    value(add(215, "IWBSTB", false, kGold), estimation * share[CGXCountry::kShareStability], kGold);
    value(add(229, "IWBPE", false, kGold), estimation * share[CGXCountry::kShareProduction], kGold);
    value(add(243, "IWBTE", false, kGold), estimation * share[CGXCountry::kShareTrade], kGold);
    value(add(257, "IWBTOTAL", true, kGold), -budget, budget < 0.0f ? kRed : kGold);
    // A balance of exactly 0 is shown in red, since green needs more than 0.
    value(add(281, "IWBMONTHLY", false, kWhite), balance, balance > 0.0f ? kGreen : kRed);
    Line& inflation = add(305, "IWBINFLATION", false, kWhite);
    std::snprintf(inflation.value, sizeof inflation.value, "%.1f\\%%", player->GetInflation() * 100.0f);
    inflation.valueColour = kWhite;
    return lines;
}

int CFinancialWindow::Draw(CGXDrawType type)
{
    CImage* back = CVideo::pBackBuffer;
    if (player)
        player->SetHeader(player->GetName(), TextStrings.GetString("HEAD_FIN"));
    SetDestinationImage(back);
    CInformationWindow::Draw(type);
    closeButton->SetDestinationImage(back);
    closeButton->Draw(type);
    // Without a back buffer there is nothing to print on, so the report is not even computed.
    if (!back)
        return 0;
    const CPoint at = GetPosition();
    CFont* plain = InterfaceFont(kPlain);
    CFont* bold = InterfaceFont(kBold);
    for (const Line& l : Report()) {
        CFont* captionFont = l.bold ? bold : plain;
        if (captionFont)
            captionFont->PrintDrop(TextStrings.GetString(l.caption), at.x + 25, at.y + l.y, back,
                                   HighColour(l.captionColour));
        if (plain && l.middle[0])
            plain->PrintDropCenter(l.middle, at.x + 152, at.y + l.y, back, HighColour(kWhite));
        // The value shares the caption's font, which makes the totals bold, and ends at x + 200 so
        // the decimals line up. The middle column stays plain even in a bold line.
        if (l.value[0] && captionFont)
            captionFont->PrintDropRight(l.value, at.x + 200, at.y + l.y, back, HighColour(l.valueColour));
    }
    return 0;
}
