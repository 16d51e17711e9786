// CMissionaryWindow: the player picks one of the country's provinces on
// the map as a missionary's target; the window shows its religion,
// population, culture and the missionary's chance, time and cost, and a
// button sends the missionary. Until a pick the figures follow the mouse;
// the map shows religions meanwhile.
#pragma once

#include "interface/InformationWindow.h"

class CGXGenericButton;
class CProvince;
class CSprite;

class CMissionaryWindow : public CInformationWindow {
public:
    explicit CMissionaryWindow(CGXPlayer* player);
    ~CMissionaryWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;

    // The province the figures are about: the target, else the one under
    // the mouse right of the window, else 0.
    int ShownProvince();
    // The population figure ("--" without a city).
    static void PopulationText(char* out, int size, const CProvince* province);

    int target = 0;
    CGXGenericButton* backButton = nullptr;
    CGXGenericButton* sendButton = nullptr;
    CSprite* religionIcons = nullptr;
    CSprite* ornaments[2] = {};
};
