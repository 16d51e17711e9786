// CPeaceOfferWindow: the side-bar window in which the player proposes the
// end of a war with the chosen enemy: a white peace, terms offered or terms
// demanded (or, where the rules allow, the annexation of the enemy). It
// shows the war score between the two sides on a meter and sends the
// finished offer through the player's country.
#pragma once

#include <cstdint>
#include <memory>

#include "interface/InformationWindow.h"
#include "interface/ListBox.h"
#include "session/Identity.h"
#include "world/PeaceOffer.h"

class CGXAlliance;
class CGXBtn;
class CGXCancelButton;
class CGXGenericButton;
class CGXWar;

enum GXPeaceOfferMode : int32_t { PEACEMODE_CHOICE = 0, PEACEMODE_TERMS = 1, PEACEMODE_ANNEXATION = 2 };

// A row of the eligible provinces: the name, the price and the receiver.
class CGXSpoil : public CSelectableListBoxString {
public:
    CGXSpoil(CFont* font, const char* province, const char* receiver, int price, int width, int id,
             unsigned short colour);
    int Update(CGXEvent*) override { return 0; }
    int Draw(CGXDrawType type) override;
    unsigned short rowColour;
    const char* receiver;  // not owned
    int32_t price;
};

class CPeaceOfferWindow : public CInformationWindow {
public:
    static constexpr int kCashStep = 25;
    static constexpr int kCashCeiling = 2500;
    static constexpr int kRolloverSize = 256;

    explicit CPeaceOfferWindow(CGXPlayer* player);
    ~CPeaceOfferWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int, int) override { return nullptr; }

    void RefreshData();
    void RefreshSides();
    void RefreshListBoxes();
    void AddEligibleProvinces(CNewListBox* list);
    void SendOffer();
    int ShowWarScore(CGXCountryID from, CGXCountryID to);
    CGXCountryID GetFrom() const;
    CGXCountryID GetTo() const;
    int GetUsedSpoils();
    void RemoveProvince(int index);
    void ClearPeaceOffer();
    void ChangeMode(GXPeaceOfferMode mode);
    CGXWar* War() const;
    // The paying side's most cash (the giving side: the enemy's when
    // demanding, ours when offering).
    int MaxCash() const;

    CGXCountryID enemy = 0;
    int32_t warScore = 0;
    DynamicID war;
    CGXAlliance* ownAlliance = nullptr;
    CGXAlliance* enemyAlliance = nullptr;
    std::unique_ptr<CGXPeaceOffer> offer;
    CGXCountryID newOwners[CGXPeaceOffer::kMaxProvinces] = {};
    CNewListBox* eligible = nullptr;
    CGXBtn* plus = nullptr;
    CGXBtn* minus = nullptr;
    CGXGenericButton* annexButton = nullptr;
    CGXCancelButton* cancelButton = nullptr;
    CGXGenericButton* sendButton = nullptr;
    CNewListBox* annexText = nullptr;
    CNewListBox* chosen = nullptr;
    CGXBtn* vassalBox = nullptr;
    CGXBtn* religionBox = nullptr;
    CGXBtn* accessBox = nullptr;
    CGXBtn* ownShield = nullptr;
    CGXBtn* enemyShield = nullptr;
    CSprite* meter = nullptr;
    CSprite* marker = nullptr;
    GXPeaceOfferMode mode = PEACEMODE_CHOICE;
    int32_t demanding = 0;
    CGXBtn* offerButton = nullptr;
    CGXBtn* whiteButton = nullptr;
    CGXBtn* demandButton = nullptr;

private:
    void Leave();
    void EnterTerms(bool demand);
    CGXPeaceSide Side(bool receiving) const;
    char peaceroll[kRolloverSize] = {};
};
