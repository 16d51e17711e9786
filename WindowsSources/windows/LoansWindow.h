// CLoansWindow: the side-bar window in which the player offers a loan to
// the target country: the amount (at most half the treasury), the yearly
// rate (1 to 10 percent) and the length (1 to 300 months), each set with
// arrow buttons; the offer button sends it and returns to the diplomacy
// window.
#pragma once

#include <cstdint>

#include "interface/InformationWindow.h"

class CGXBtn;
class CGXBackButton;
class CSprite;

class CLoansWindow : public CInformationWindow {
public:
    enum Value : int { kAmount = 0, kRate = 1, kLength = 2, kValues = 3 };
    static constexpr int kValueFrames = 6;
    static constexpr int kGlassFrames = 12;

    explicit CLoansWindow(CGXPlayer* player);
    ~CLoansWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;

    // The frames of the two value pictures and the hourglass.
    int AmountFrame() const;
    int RateFrame() const;
    int LengthFrame() const;
    // Whether the offer button may send now (a diplomat, an amount the
    // treasury holds).
    bool CanOffer() const;

    CGXBackButton* backButton = nullptr;
    CGXBtn* up[kValues] = {};
    CGXBtn* down[kValues] = {};
    int32_t values[kValues] = {100, 20, 36};
    int32_t maxima[kValues] = {1, 10, 300};
    int32_t steps[kValues] = {10, 1, 1};
    CSprite* valuePicture = nullptr;
    CSprite* hourglass = nullptr;

private:
    void Leave();
};
