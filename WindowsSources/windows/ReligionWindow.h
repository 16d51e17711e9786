// CReligionWindow: the state religion and the religious policy: a radio
// list of the religions the country may convert to with a convert button
// (confirmed first), the defender-of-the-faith button and one tolerance
// slider per religion group, coupled to a total of 0. The tolerances go to
// the country when the window closes; the map shows religions meanwhile.
#pragma once

#include <vector>

#include "interface/InformationWindow.h"
#include "interface/Slider.h"

class CGXGenericButton;

class CReligionWindow : public CInformationWindow {
public:
    static constexpr int kReligions = 11;

    explicit CReligionWindow(CGXPlayer* player);
    ~CReligionWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    // The religions with a tolerance row for state religion s (s first).
    static std::vector<int> RowsFor(int s);
    // The label of a row's religion i under state religion s.
    static const char* RowLabel(int s, int i);
    // Copies the values of the religions that follow another's slider
    // under state religion s.
    static void Follow(int s, float t[kReligions]);
    CSlider* SliderOf(int religion) const;

    int religionAtOpening = 0;
    CGXGenericButton* convertButton = nullptr;
    CGXGenericButton* closeButton = nullptr;
    CGXGenericButton* defenderButton = nullptr;
    CRadioSlider coupled;
    CNewRadioButton* religionList = nullptr;
    std::vector<int> shownRows;
    char rollover[2048] = {};
};
