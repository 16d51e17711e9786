// The world's program state (tables, texts, clock, settings, messages) for
// the country tests, on the host unless a test becomes a client.
#pragma once

#include "../world/economy/WorldFixture.h"
#include "session/Game.h"
#include "session/Scheduler.h"

namespace nationstest {

class CountryFixture : public worldtest::WorldFixture {
protected:
    CountryFixture() { gEventScheduler.Erase(); }
    ~CountryFixture() override
    {
        gEventScheduler.Erase();  // the refreshes the handlers posted
        gGameHooks.SessionObjectExists = nullptr;
        gGameHooks.SessionActive = nullptr;
        gGameHooks.SessionIsHost = nullptr;
    }
    // A client of a running session.
    static void BecomeClient()
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }
};

}  // namespace nationstest
