// CGXLightedButton: a button that keeps the frame it was given (a
// building's level, a trade good) and shows its state by the picture's light
// instead: plain when up, half bright when disabled, bright when down or
// under the mouse. The light works on pictures with a palette.
#pragma once

#include "interface/Button.h"

class CGXLightedButton : public CGXBtn {
public:
    static constexpr int kLightUp = 0;
    static constexpr int kLightDisabled = 1;
    static constexpr int kLightDown = 2;

    using CGXBtn::CGXBtn;
    void SetUpFrame() override { light = kLightUp; }
    void SetDownFrame() override { light = kLightDown; }
    void SetOverFrame() override { light = kLightDown; }
    void SetDisableFrame() override { light = kLightDisabled; }
};
