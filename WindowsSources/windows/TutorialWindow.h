// CTutorialWindow: the tutorial's floating box, a title and a body text on
// a tiled frame, for the local player's country. It holds the clock while
// it is open (alone, not in a network game) and stays until the tutorial
// closes it.
#pragma once

#include <cstdint>
#include <string>

#include "interface/MessageBoxes.h"

class CTutorialWindow : public CInterfaceWindow {
public:
    static constexpr int kWidth = 384;

    // The texts are copied.
    CTutorialWindow(const char* title, const char* body);
    ~CTutorialWindow() override;
    void Init() override;

    std::string title, body;
    int32_t tookHold = 0;
    int32_t titleHeight = 0;
    int32_t bodyY = 0;
};
