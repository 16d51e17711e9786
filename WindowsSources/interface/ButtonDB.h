// The interface buttons around the map, read from "Config/buttons.txt":
// blocks of the kinds "lighted", "press", "hold" and "generic", each naming
// its fixed id from ButtonDefs, its face, label, shortcut, rollover texts,
// the buttons it raises when it goes down and whether a shadow covers it
// while disabled. CGXButtonDB builds them, registers them with the
// interface root and gives access by id (0 to 101).
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "interface/GenericButton.h"
#include "foundation/Point.h"

class CGXParser;
class CGXButtonDB;

constexpr int _BUTTON_NUMOF_ = 102;

// The button-name table: each button's name (as the button file and the
// code name it) and its fixed id, in the table's order.
#define VT2_BUTTON_IDS(X) \
    X(BUTTON_LOCATE_ARMIES, 0) \
    X(BUTTON_LOCATE_NAVIES, 1) \
    X(BUTTON_LOCATE_CONQUISTADORS, 2) \
    X(BUTTON_LOCATE_EXPLORERS, 3) \
    X(BUTTON_LOCATE_COLONIES, 4) \
    X(BUTTON_LOCATE_TP, 5) \
    X(BUTTON_ZOOM_IN, 6) \
    X(BUTTON_ZOOM_OUT, 7) \
    X(BUTTON_SHOW_ALL, 8) \
    X(BUTTON_SHOW_OWN, 9) \
    X(BUTTON_SPLIT_ARMY, 12) \
    X(BUTTON_CREATE_DETACHMENT, 13) \
    X(BUTTON_CREATE_UNIT, 14) \
    X(BUTTON_REORGANISE_ARMY, 15) \
    X(BUTTON_DISBAND_ARMY, 16) \
    X(BUTTON_ASSAULT, 17) \
    X(BUTTON_DETACH_SIEGE, 18) \
    X(BUTTON_CREATE_COVER, 19) \
    X(BUTTON_MERGE, 20) \
    X(BUTTON_UNLOAD_ARMY, 21) \
    X(BUTTON_EXPAND_FORTRESS, 22) \
    X(BUTTON_EXPAND_COLONY, 23) \
    X(BUTTON_BUILD_MANUFACTORY, 24) \
    X(BUTTON_BUILD_ARMY, 25) \
    X(BUTTON_BUILD_NAVY, 26) \
    X(BUTTON_LAND_TECHNOLOGY, 27) \
    X(BUTTON_NAVAL_TECHNOLOGY, 28) \
    X(BUTTON_DECLARE_WAR_TEMP_CB, 29) \
    X(BUTTON_DECLARE_WAR_CB, 30) \
    X(BUTTON_DECLARE_WAR_ON_AGAINST, 31) \
    X(BUTTON_DECLARE_WAR, 32) \
    X(BUTTON_OFFER_PEACE, 33) \
    X(BUTTON_BAN_FROM_ALLIANCE, 34) \
    X(BUTTON_DYNASTIC, 35) \
    X(BUTTON_VASSAL, 36) \
    X(BUTTON_MILITARY, 37) \
    X(BUTTON_DISSOLVE_ALLIANCE, 38) \
    X(BUTTON_CANCEL_VASSALIZATION, 39) \
    X(BUTTON_DIPLOMACY_MINISTER, 40) \
    X(BUTTON_DIPLOMAT, 41) \
    X(BUTTON_MERCHANT, 42) \
    X(BUTTON_COLONIST, 43) \
    X(BUTTON_MISSIONARY, 44) \
    X(BUTTON_KILL_NATIVES, 45) \
    X(BUTTON_PLACE_MERCHANT, 46) \
    X(BUTTON_SAVE_GAME, 47) \
    X(BUTTON_LOAD_GAME, 48) \
    X(BUTTON_GAME_SETTING, 49) \
    X(BUTTON_EXIT_VASTMARK, 50) \
    X(BUTTON_INVEST_IN_STABILITY, 51) \
    X(BUTTON_INVEST_IN_TRADE_EFFICIENCY, 52) \
    X(BUTTON_INVEST_IN_PRODUCTION_EFFICIENCY, 53) \
    X(BUTTON_REPAY_LOAN, 54) \
    X(BUTTON_TAKE_BANK_LOAN, 55) \
    X(BUTTON_RAISE_WAR_TAXES, 56) \
    X(BUTTON_OFFER_LOAN, 57) \
    X(BUTTON_GIFT, 58) \
    X(BUTTON_LOANS, 59) \
    X(BUTTON_VIEW_STATISTICS, 60) \
    X(BUTTON_MAPMODE_RESOURCE, 61) \
    X(BUTTON_MAPMODE_POLITICAL, 62) \
    X(BUTTON_MAPMODE_NORMAL, 63) \
    X(BUTTON_CHURCH, 64) \
    X(BUTTON_VP, 65) \
    X(BUTTON_MISSION, 66) \
    X(BUTTON_SET_BUDGET, 67) \
    X(BUTTON_VIEW_FINANCIAL, 68) \
    X(BUTTON_VIEW_LAND, 69) \
    X(BUTTON_VIEW_NAVAL, 70) \
    X(BUTTON_QUICK_SAVE, 72) \
    X(BUTTON_QUICK_LOAD, 73) \
    X(BUTTON_SELECT_ALL, 74) \
    X(BUTTON_REORGANISE, 75) \
    X(BUTTON_VIEW_PROVINCE, 76) \
    X(BUTTON_ENTER_PROVINCE, 77) \
    X(BUTTON_PLACE_COLONIST, 78) \
    X(BUTTON_PLACE_TRADER, 79) \
    X(BUTTON_VIEW_COUNTRY, 80) \
    X(BUTTON_SEND_DIPLOMAT, 81) \
    X(BUTTON_ALLOW_TRADE, 82) \
    X(BUTTON_REFUSE_TRADE, 83) \
    X(BUTTON_VIEW_PORT, 84) \
    X(BUTTON_SEND_MERCHANT, 85) \
    X(BUTTON_VIEW_COT, 86) \
    X(BUTTON_OFFER_A_LOAN, 87) \
    X(BUTTON_CANCEL_CONSTRUCTION, 71) \
    X(BUTTON_PAUSE, 94) \
    X(BUTTON_BURN_TP, 95) \
    X(BUTTON_BUILD_SHIPYARD, 88) \
    X(BUTTON_BUILD_BARRACK, 89) \
    X(BUTTON_BUILD_BAILIFF, 90) \
    X(BUTTON_BUILD_CITYRIGHTS, 91) \
    X(BUTTON_BUILD_COURTHOUSE, 92) \
    X(BUTTON_VIEW_EYR_PAGE, 93) \
    X(BUTTON_EDITOR_CITY, 96) \
    X(BUTTON_EDITOR_PORT, 97) \
    X(BUTTON_EDITOR_UNIT, 98) \
    X(BUTTON_EDITOR_MANUFACTORY, 99) \
    X(BUTTON_EDITOR_TERRAIN, 100) \
    X(BUTTON_EDITOR_DELETE, 101) \
    X(BUTTON_OK, 10) \
    X(BUTTON_CANCEL, 11)

enum GXButtonID : int32_t {
#define VT2_BUTTON_ENUM(name, id) name = id,
    VT2_BUTTON_IDS(VT2_BUTTON_ENUM)
#undef VT2_BUTTON_ENUM
};

struct ButtonDef {
    int32_t id;
    const char* name;
};
extern const ButtonDef ButtonDefs[_BUTTON_NUMOF_];
// The id of a ButtonDefs name (any letter case); -1 when no row has it.
int LookupButtonName(const char* name);

class CGXInterfaceBaseBtn : public CGXGenericButton {
public:
    explicit CGXInterfaceBaseBtn(CGXButtonDB* db);
    ~CGXInterfaceBaseBtn() override;

    int ParseFields(CGXParser& parser) override;
    int Draw(CGXDrawType type) override;
    void MoveTo(int x, int y) override;
    void OnDown() override;
    void Enable() override;
    virtual void SetShowPos(CPoint p) { showPos = p; }
    virtual bool IsGeneric() const { return false; }
    virtual bool IsLighted() const { return false; }

    void SetTexts(const char* upper, const char* lower);
    void Show() { MoveTo(showPos.x, showPos.y); }

    CButtonHandler* handler = nullptr;
    int32_t data = 0;
    char upperText[256] = {};
    char lowerText[256] = {};
    CPoint showPos;
    CList<int> upList;
    CSprite* label = nullptr;
    CGXButtonDB* database;
    int32_t shadow = 0;

private:
    void ReadUpList(CGXParser& parser);
};

// A lighted interface button keeps its frame (the town's buildings show
// their level by it) and shows its state by the light, as CGXLightedButton.
class CGXInterfaceLightedButton : public CGXInterfaceBaseBtn {
public:
    explicit CGXInterfaceLightedButton(CGXButtonDB* db) : CGXInterfaceBaseBtn(db) {}
    bool IsLighted() const override { return true; }
    void SetUpFrame() override { light = 0; }
    void SetDownFrame() override { light = 2; }
    void SetOverFrame() override { light = 2; }
    void SetDisableFrame() override { light = 1; }
};

class CGXInterfacePressButton : public CGXInterfaceBaseBtn {
public:
    using CGXInterfaceBaseBtn::CGXInterfaceBaseBtn;
};

class CGXInterfaceHoldButton : public CGXInterfaceBaseBtn {
public:
    using CGXInterfaceBaseBtn::CGXInterfaceBaseBtn;
    int Update(CGXEvent* event) override;
    int32_t holdCounter = 0;
};

class CGXInterfaceGenericButton : public CGXInterfaceBaseBtn {
public:
    using CGXInterfaceBaseBtn::CGXInterfaceBaseBtn;
    bool IsGeneric() const override { return true; }
};

class CGXButtonDB {
public:
    explicit CGXButtonDB(const char* file);
    ~CGXButtonDB();
    CGXButtonDB(const CGXButtonDB&) = delete;
    CGXButtonDB& operator=(const CGXButtonDB&) = delete;

    // Null where the file defines no button; an id outside 0..101 is
    // reported (assertion) and answers null.
    CGXInterfaceBaseBtn* GetButton(int id);
    void Enable(int id);
    void Disable(int id);
    void Hide(int id);
    void HideAll();
    void Show(int id);
    void Up(int id);
    void SetData(int id, int value);

    CGXInterfaceBaseBtn* buttons[_BUTTON_NUMOF_] = {};
    // Drawn over disabled buttons that ask for a shadow; none is loaded.
    CSprite* shadowSprite = nullptr;

private:
    static bool CheckId(int id);
    void Free();
};
