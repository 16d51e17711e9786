// What the triggers and commands ask of the event server (the database of
// the game's events). The event server installs the hooks when it is made;
// while one is unset, no event exists and none has happened.
#pragma once

#include <cstdint>

struct CGXEventDatabaseHooks {
    // The province (-1 for none) and country slot (0 for none) of event
    // number `id`; false when no event carries the number.
    bool (*FindEvent)(int id, int32_t* province, int32_t* country) = nullptr;
    // Puts event `id` to sleep and remembers it (sleep and happened lists);
    // false when no event carries the number.
    bool (*SleepEvent)(int id) = nullptr;
    // The event server's HasEventHappened: false for a sleeping event.
    bool (*HasEventHappened)(int id) = nullptr;
};
extern CGXEventDatabaseHooks gEventDatabase;
