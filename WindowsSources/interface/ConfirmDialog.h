// CConfirmDialog: the small modal box that asks before a costly action:
// a title, the explaining text, two lines asking whether the player is
// sure, OK (Return) and Cancel (Escape). The player owns it, passes it the
// events, draws it and deletes it when it answers 1; OK performs the
// action.
#pragma once

#include <cstdint>

#include "interface/GenericButton.h"

class CWindow;
class CGXPlayer;
class CGXEvent;

class CGXOKButton : public CGXGenericButton {
public:
    using CGXGenericButton::CGXGenericButton;
};

class CGXCancelButton : public CGXGenericButton {
public:
    using CGXGenericButton::CGXGenericButton;
};

class CConfirmDialog {
public:
    CConfirmDialog(const char* text, int action, CGXPlayer* player);
    virtual ~CConfirmDialog();
    CConfirmDialog(const CConfirmDialog&) = delete;
    CConfirmDialog& operator=(const CConfirmDialog&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);

    int32_t x = 0;
    int32_t y = 0;
    CWindow* frame = nullptr;
    int32_t action = 0;
    CGXPlayer* player = nullptr;
    CGXOKButton* okButton = nullptr;
    CGXCancelButton* cancelButton = nullptr;
    // The height of the laid-out text.
    int32_t textHeight = 0;
};

// The named colours of the palette code, in table order.
enum ColorType : int32_t { COLOR_TRANSPARENT, COLOR_BLACK, COLOR_WHITE, COLOR_RED, COLOR_GREEN, COLOR_BLUE };
// The low 8 bits of the colour's palette index; 0 for a type outside the
// table.
int GetColor(ColorType type);
void FindColors();
