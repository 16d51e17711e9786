// The military technology windows of the land and naval military states:
// the technology level with its description and research, three ratings as
// one to five marks, troop totals, supported men or ships, and the
// maintenance slider with the projected monthly cost. Leaving the state
// sends the chosen maintenance level.
#pragma once

#include "interface/InformationWindow.h"

class CGXGenericButton;
class CNewListBox;
class CSlider;

class CMilitaryWindow : public CInformationWindow {
public:
    explicit CMilitaryWindow(CGXPlayer* player);
    ~CMilitaryWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override { CInformationWindow::HandleButtonPressed(id); }

    void ShowTech(const char* levelName, const char* levelText, float shock, float morale, float fire);

    // The projected monthly maintenance at `chosen` of the `current` level's
    // `total`; a current level of 0 projects 0 (nothing to scale from).
    static float ProjectedCost(float total, float chosen, float current);
    // The troop-type band of a window-relative dx: 0, 1 or 2.
    static int TroopBand(int dx) { return dx <= 109 ? 0 : dx <= 151 ? 1 : 2; }

    CGXGenericButton* closeButton = nullptr;
    CSlider* slider = nullptr;
    CNewListBox* description = nullptr;

protected:
    // The live figures of Draw: the three totals, the supported count, the
    // maintenance total at the current level, that level, and the research.
    void DrawFigures(const int totals[3], int supported, float maintenance, float level, bool canResearch,
                     int invested, int cost);
    void PrintTitles(const char* title, const char* supportedKey);
    // The slider at the country's maintenance level, clamped to its span.
    void TakeMaintenance(float level);
    // The instant rollover over the figures: the supported count's text, or
    // over a troop total its key's text with that type's core and extra
    // maintenance.
    char* FiguresRollover(int x, int y, const char* supported, const char* const keys[3], const float costs[3][2]);
};

class CLandMilitaryWindow : public CMilitaryWindow {
public:
    using CMilitaryWindow::CMilitaryWindow;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    char* GetInstantRollover(int x, int y) override;
};

class CNavalMilitaryWindow : public CMilitaryWindow {
public:
    using CMilitaryWindow::CMilitaryWindow;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    char* GetInstantRollover(int x, int y) override;
};
