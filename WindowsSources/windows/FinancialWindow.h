// CFinancialWindow: the side-bar report of the player's money: last
// month's income by kind, the fixed expenses, this month's budget over the
// research lines, the monthly balance and the inflation. It reads the
// ledger afresh every frame and changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "interface/InformationWindow.h"

class CGXGenericButton;

class CFinancialWindow : public CInformationWindow {
public:
    enum Colour : int { kGold, kWhite, kRed, kGreen };
    // One line of the report: the caption's key, the middle column (may be
    // empty) and the value, at y below the window's top.
    struct Line {
        int y = 0;
        const char* caption = "";
        bool bold = false;
        Colour captionColour = kGold;
        char middle[64] = {};
        char value[64] = {};
        Colour valueColour = kGold;
    };

    explicit CFinancialWindow(CGXPlayer* player);
    ~CFinancialWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;

    // The report as it stands now.
    std::vector<Line> Report() const;

    CGXGenericButton* closeButton = nullptr;
};
