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
enum GXButtonID : int32_t { BUTTON_OK = 10, BUTTON_CANCEL = 11, BUTTON_PAUSE = 94 };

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

class CGXInterfaceLightedButton : public CGXInterfaceBaseBtn {
public:
    explicit CGXInterfaceLightedButton(CGXButtonDB* db) : CGXInterfaceBaseBtn(db) {}
    bool IsLighted() const override { return true; }
    void SetUpFrame() override { SetFrame(0); }
    void SetDownFrame() override { SetFrame(2); }
    void SetOverFrame() override { SetFrame(2); }
    void SetDisableFrame() override { SetFrame(1); }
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
