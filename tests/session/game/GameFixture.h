// A program state as start-up leaves it (see ProgramState.h), with the data
// folder of the build and a private user folder; the local player plays
// England.
#pragma once

#include <gtest/gtest.h>

#include "ProgramState.h"
#include "TestHelpers.h"
#include "session/Client.h"

namespace sessiontest {

class GameFixture : public ::testing::Test, protected ProgramState {
protected:
    GameFixture() : ProgramState(std::filesystem::current_path() / UniqueName("game"))
    {
        gCountryControl[1] = 1;  // the local player plays England
    }
};

constexpr const char* kScenario = "Scenarios/discovery.gxg";

}  // namespace sessiontest
