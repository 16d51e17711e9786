// CTreasuryWindow: the side-bar window in which the player divides the
// monthly income over land, naval, stability, trade and infrastructure
// research and the treasury. Six sliders hold the shares as percentages
// kept at 100; the split goes to the country when the window closes.
// Progress bars and rollovers forecast each line, and buttons beside the
// rows buy a boost, raise war taxes or take a bank loan.
#pragma once

#include <cstdint>

#include "interface/InformationWindow.h"
#include "interface/Slider.h"

class CGXGenericButton;
class CGXTechnology;
class CSlider;
class CSprite;

class CTreasuryWindow : public CInformationWindow {
public:
    enum Row : int { kLand = 0, kNaval, kStability, kTrade, kInfra, kTreasury, kRows };
    static constexpr int kTechRows = 5;
    // The band of every row is 47 pixels high.
    static constexpr int kRowStep = 47;
    // The treasury forecast stops counting here: ten thousand years ahead
    // still fits a date's year.
    static constexpr long long kMaxForecastDays = 3600000;

    explicit CTreasuryWindow(CGXPlayer* player);
    ~CTreasuryWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    // How far the row's line has come towards its next level (0 for the
    // treasury row), and the money it gets a month.
    float GetInvestmentPosition(int row);
    float GetInvestmentSpeed(int row);
    // Moves one slider by amount as the balancing does; the change made.
    float ModifySlider(CSlider* slider, float amount);
    void DrawProgressBar(int y, float position, float speed);

    // The slider of a row: the player keeps them, so that a saved game
    // holds their knob locks.
    CSlider* SliderOf(int row) const;
    // The row whose band holds y (relative to the screen), or -1.
    int RowAt(int y);
    // The line researched by a technology row; null for the treasury row.
    CGXTechnology* LineOf(int row) const;
    // The day count of a forecast: remaining money over a monthly speed,
    // in whole days, capped so that no date overflows.
    static long long ForecastDays(double remaining, double speed);
    // The month's cash balance the treasury row's rollover shows.
    float MonthlyCashBalance() const;

    CSprite* progressFrame = nullptr;
    CGXGenericButton* closeButton = nullptr;
    CSprite* helpDots[kTechRows] = {};
    CRadioSlider balance;
    char rollover[1024] = {};
    char loanText[256] = {};

private:
    void KeepButtons();
    void SetRollover(int row, const char* badKey, const char* okKey);
    void SetDelayedRollover(const char* bonusText, int row, float sliderValue);
};
