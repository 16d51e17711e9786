// CPopupDialog: the base of the answer pop-ups with which the player
// answers another country's offer (a loan, an alliance, peace, access ...).
// While it lives it stands in the player's list of open pop-ups.
//
// seam: answer pop-ups -- the pop-ups themselves (their boxes, shields and
// answers) come with their own windows; until then the base only joins and
// leaves the player's list, shows nothing and takes no event.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"

class CGXPlayer;
using CGXCountryID = int32_t;

class CPopupDialog : public CDrawable {
public:
    CPopupDialog(CGXPlayer* player, int messageType, CGXCountryID country);
    ~CPopupDialog() override;
    CPopupDialog(const CPopupDialog&) = delete;
    CPopupDialog& operator=(const CPopupDialog&) = delete;

    // Whether the pop-up's small form lies at the point; its rollover text.
    // (Virtual, so that tests can stand a pop-up's small form somewhere.)
    virtual bool WithinSmall(int, int) const { return false; }
    virtual const char* GetRollover() const { return nullptr; }

    CGXPlayer* player;
    int32_t messageType;
    CGXCountryID country;
};
