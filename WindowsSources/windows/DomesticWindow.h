// CDomesticWindow: the country's eight domestic-policy sliders, each moved
// a step at a time by its minus and plus buttons. A click asks the host for
// the step; after a change every button waits ten years, and the rollover
// names the date from which a change is allowed again.
#pragma once

#include "interface/InformationWindow.h"

class CGXBtn;
class CSlider;

class CDomesticWindow : public CInformationWindow {
public:
    static constexpr int kRows = 8;
    static constexpr int kRowStep = 36;

    explicit CDomesticWindow(CGXPlayer* player);
    ~CDomesticWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    // The row whose band holds the screen y, or -1.
    int RowAt(int y);

    CSlider* sliders[kRows] = {};
    CGXBtn* minus[kRows] = {};
    CGXBtn* plus[kRows] = {};
    char rollover[1024] = {};

private:
    // Enables a row's buttons, then disables those the value or the
    // waiting time forbids.
    void KeepButtons(int row);
};
