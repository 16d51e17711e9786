// Stand-in for the player-message table of the interface: only the three
// display words per message type that the settings record mirrors. The
// interface's message system replaces it with the real table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMessageHandler {
public:
    static constexpr int kTypes = 179;

    // Copies the shown, box and pause words of every type from the table into
    // the settings record of gpSettings (nothing when there is none).
    static void UpdateSettings();
    // Copies them back from gpSettings's record into the table.
    static void InitMessages();

    // The table (array 0 shown, 1 as box, 2 pauses). Defaults: every type
    // shown, no box, no pause.
    static int32_t Get(int array, int type);
    static void Set(int array, int type, int32_t value);
    static void ResetDefaults();

    // Stand-in for the player messages until their issue: every call is
    // recorded (type, country, the three texts, the player state; -1 for
    // none) and nothing is shown.
    struct Shown {
        int type;
        int32_t country;
        std::string text[3];
        int state;
    };
    static void ShowMessage(int type, int32_t country, const char* a, const char* b, const char* c, int state);
    static void ShowMessage(int type, int32_t country, int state);
    static std::vector<Shown>& ShownMessages();
};
