// CDiplomacyWindow: the side-bar window of the diplomacy state. The player
// chooses a foreign country (a map click, or a diplomatic entry of the map's
// right-click menu) and carries out every diplomatic action towards it; the
// actions needing thought (war, alliances, trade refusal, maps) ask first in
// a confirmation pop-up. The window reads the world and sends requests
// through the player's country only.
//
// Under the header stands the information list of the map's active country:
// its alliances, casus belli and trade refusals (alliances view) or every
// country it knows with its relation towards it (relations view). When a
// country is chosen, the player's extra panel to the right holds the list of
// actions towards it (CDRW).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Point.h"
#include "interface/InformationWindow.h"
#include "interface/ListBox.h"
#include "session/Identity.h"

class CAllianceMenu;
class CFont;
class CGXCountry;
class CGXGenericButton;
class CGXOKButton;
class CGXCancelButton;
class CNewRadioButton;
class CImage;
class CDiplomacyWindow;

using CGXCountryID = int32_t;

enum GXDipAction : int32_t {
    DIP_OFFER_DYNASTIC = 0,
    DIP_BREAK_DYNASTIC = 1,
    DIP_OFFER_VASSAL = 2,
    DIP_RELEASE_VASSAL = 3,
    DIP_CANCEL_VASSAL = 4,
    DIP_ANNEX = 5,
    DIP_WAR = 6,
    DIP_PEACE = 7,
    DIP_INVITE = 8,
    DIP_OFFER_MILITARY = 9,
    DIP_JOIN = 10,
    DIP_BAN = 11,
    DIP_LEAVE_MILITARY = 12,
    DIP_EXCHANGE = 13,
    DIP_STATUS = 14,
    DIP_ALLOW_TRADE = 15,
    DIP_REFUSE_TRADE = 16,
    DIP_LOAN = 17,
    DIP_STATE_GIFT = 18,
    DIP_PERSONAL_GIFT = 19,
    DIP_INTRODUCTION = 20,
    DIP_WARNING = 21,
    DIP_INSULT = 22,
    DIP_CLAIM = 23,
    DIP_GUARANTEE = 24,
    DIP_ASK_ACCESS = 25,
    DIP_REVOKE_ACCESS = 26,
    DIP_CANCEL_ACCESS = 27,
    DIP_CANCEL_TRADE = 28,
    DIP_OFFER_TRADE = 29,
    DIP_NONE = -1,
};

enum GXDipMode : int32_t { DIPMODE_NORMAL = 0, DIPMODE_CONFIRM = 1 };

// One row of the relations view: a relation value in the colour of its band
// and a country's name (gold for a major power).
class CGXIWRelationEntry : public CNewListBoxEntry {
public:
    CGXIWRelationEntry(const char* name, int relation, bool major);
    int Update(CGXEvent*) override { return 0; }
    int Draw(CGXDrawType type) override;
    int GetHeight() override;
    int GetWidth() override { return 158; }
    const char* GetString() override { return name; }

    // The band colour (r, g, b packed 0xRRGGBB) of a shown relation value.
    static uint32_t BandColour(int relation);

    CFont* font = nullptr;
    char name[256] = {};
    int32_t relation = 0;
    int32_t major = 0;
};

// One entry of the action list: gold, white under the mouse, grey when the
// action is not possible now.
class CDiplomaticAction : public CNewListBoxEntry {
public:
    CDiplomaticAction(GXDipAction action, const char* text, bool enabled);
    int Draw(CGXDrawType type) override;
    int GetHeight() override;
    int GetWidth() override { return 148; }
    const char* GetString() override { return text.c_str(); }

    GXDipAction action;
    int32_t enabled;
    std::string text;
    CFont* font = nullptr;
};

// The list of actions towards the target; a left release on an enabled
// action carries it out. The action often leaves the window's state, which
// deletes this list: so the release only marks the action, and the window
// carries it out once the list is done with the event (TakePicked).
class CDRW : public CNewListBox {
public:
    CDRW(int width, int height, CDiplomacyWindow* window, CGXCountry* target);
    void OnSelected(CNewListBoxEntry* row) override;
    // The action a release picked since the last call, if any; the mark is
    // cleared.
    bool TakePicked(GXDipAction* action);

    CDiplomacyWindow* window;
    CGXCountry* target;

private:
    bool picked = false;
    GXDipAction pickedAction{};
};

class CDiplomacyWindow : public CInformationWindow {
public:
    static constexpr int kExplanationSize = 1024;
    static constexpr int kRolloverSize = 256;
    static constexpr int kConfirmSize = 10000;
    static constexpr int kPartSize = 1024;
    static constexpr int kViewAlliances = 0;
    static constexpr int kViewRelations = 1;

    explicit CDiplomacyWindow(CGXPlayer* player);
    ~CDiplomacyWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    void SelectCountry(CGXCountry* country);
    int CheckForCountrySelection(CGXEvent* event);
    int ModeDefault(CGXEvent* event);
    void InitDRW(CGXCountry* country);
    void ReInitDRW(CGXCountry* country);
    void RefreshInfoBox();
    void ChangeMode(GXDipMode mode);
    void ShowConfirmText();
    void DoDiplomaticAction(CGXCountry* target, GXDipAction action);
    int DoDiplomaticActionFromNormal(CGXCountry* target, GXDipAction action);
    int DoDiplomaticActionFromConfirm(CGXCountry* target, GXDipAction action);
    static void ShowCountryHeader(CGXCountryID country, CPoint at, CImage* image, const char* above,
                                  const char* below);
    // The explanation of an action towards the target, or null.
    const char* GetCurrentRollover(GXDipAction action);
    // The confirmation text of the current action (composed, not drawn).
    const char* ComposeConfirmText();
    // The stability a declaration of war on the target would cost, and the
    // keys of its reasons in order.
    static int WarStabilityLoss(CGXCountry* player, CGXCountry* target, std::vector<const char*>* reasons);
    // The join test: could the target invite the player (its need of a
    // diplomat waived) while the player can send one.
    bool JoinTest(CGXCountry* target) const;
    // The ids of the relations view for the active country in the order of
    // the comparator chosen (by name or by relation, up or down).
    static std::vector<CGXCountryID> RelationOrder(CGXCountry* active, bool byName, bool up);
    // The badboy standing key (BADBOY0..9) of a value against its limit.
    static const char* StandingKey(float badBoy, int limit);

    int view() const;
    bool IsOverPopup(CPoint point) const;

    CNewRadioButton* viewSelector = nullptr;
    CDRW* actionList = nullptr;
    CNewListBox* infoList = nullptr;
    CGXGenericButton* relationSort = nullptr;
    CGXGenericButton* nameSort = nullptr;
    int32_t sortFlag = 1;
    int32_t lastSortByName = 0;
    CGXOKButton* okButton = nullptr;
    CGXCancelButton* cancelButton = nullptr;
    CGXGenericButton* backButton = nullptr;
    CGXGenericButton* gotoButton = nullptr;
    CSprite* popup = nullptr;
    CGXCountry* target = nullptr;
    GXDipAction action = DIP_NONE;
    GXDipMode mode = DIPMODE_NORMAL;
    DynamicID alliance;
    int32_t pending = 0;
    int32_t lastView = 0;

private:
    bool FindAlliance(GXDipAction action);
    void SetColourCoding();
    char explanation[kExplanationSize] = {};
    char countryNames[kExplanationSize] = {};
    char rolloverText[kRolloverSize] = {};
    char confirmText[kConfirmSize] = {};
};
