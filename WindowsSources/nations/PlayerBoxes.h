// The plain text box the countries' own checks put before the local player.
// The interface installs it (InstallMessageInterface); unset, as on a
// machine without a screen, the text is not shown.
#pragma once

struct PlayerBoxes {
    // Opens a box of the text that closes itself after the seconds.
    static inline void (*ShowText)(const char* text, int seconds) = nullptr;
};
