// CMissionaryWindow: the player picks one of the country's provinces on
// the map as a missionary's target; the window shows its religion,
// population, culture and the missionary's chance, time and cost, and a
// button sends the missionary. Until a pick the figures follow the mouse;
// the map shows religions meanwhile.
#pragma once

#include "windows/ProvincePickWindow.h"

class CGXGenericButton;
class CProvince;
class CSprite;

class CMissionaryWindow : public CProvincePickWindow {
public:
    explicit CMissionaryWindow(CGXPlayer* player);
    ~CMissionaryWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    bool IsDestination(int province) override;

    // The population figure ("--" without a city).
    static void PopulationText(char* out, int size, const CProvince* province);

    CGXGenericButton* backButton = nullptr;
    CGXGenericButton* sendButton = nullptr;
    CSprite* religionIcons = nullptr;
    CSprite* ornaments[2] = {};
};
