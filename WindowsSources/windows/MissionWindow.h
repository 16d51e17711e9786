// CMissionWindow: the country's current missions and the missions it is
// offered. A selected mission shows its details on the player's extra
// picture; an offered one is accepted while fewer than three are current.
// Leaving without accepting gives each offer a small chance of being
// replaced by a new offer of its kind.
#pragma once

#include "foundation/Date.h"
#include "interface/InformationWindow.h"

class CGXBackButton;
class CGXGenericButton;
class CGXMission;
class CNewListBox;
struct CGXID;

class CMissionWindow : public CInformationWindow {
public:
    // In a hundred: the chance that an offer is replaced on leaving.
    static constexpr int kReplaceChance = 7;

    explicit CMissionWindow(CGXPlayer* player);
    ~CMissionWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;

    void RefreshInfo(CGXMission* mission);
    static CGXMission* MissionOf(const CGXID& id);
    // The date a deadline stands for: years of 999 or less count from today.
    static CDate DeadlineDate(const CDate& deadline, const CDate& today);
    bool DetailsShown() const { return titleBox != nullptr; }

    CNewListBox* currentList = nullptr;
    CNewListBox* availableList = nullptr;
    CNewListBox* descriptionBox = nullptr;
    CNewListBox* titleBox = nullptr;
    CGXGenericButton* closeButton = nullptr;
    CGXGenericButton* acceptButton = nullptr;
    CGXBackButton* backButton = nullptr;
    int successPoints = 0;
    int failurePoints = 0;
    CDate deadline;

private:
    CGXMission* SelectedOf(CNewListBox* list) const;
    void PlaceDetailButtons();
};
