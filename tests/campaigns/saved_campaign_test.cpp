// A saved game of the grand campaign, loaded again, plays on as it did the
// first time: the player's France saved in October 1419 is loaded several
// times with the same seed and played to the end of the year with no input,
// the machine running one frame a day, several frames a day (normal speed)
// or one frame in two days (the fastest speed on a slow machine), and the
// saved games at the end are compared record by record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "Replay.h"
#include "WorldChecks.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace {

constexpr int32_t kSeed = 4711;
constexpr const char* kSave = "Scenarios/Save Games/France_Oct_1419.gxg";

class SavedCampaign : public sessiontest::GameFixture {
protected:
    SavedCampaign()
    {
        ClearCountryControl();
        gCountryControl[CCountryDB::TagToID("FRA")] = 1;
        CGXGame::_nEndYear = 1820;
    }

    static void Start(const std::string& file, int32_t seed)
    {
        try {
            new CGXGame(file.c_str(), seed);
        } catch (const CFatalError& e) {
            FAIL() << file << ": " << e.what();
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    static void Frame()
    {
        ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    static void Date()
    {
        auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
        date->GetData()->value = 1;
        PostGlobalEvent(date);
        gEventScheduler.ProcessAll();
    }

    // With VT2_REPLAY_DUMP set to a folder, the state and the saved game at
    // the end are written there as <label>.state and <label>.gxg, for
    // comparing the runs of two processes.
    //
    // The save loaded and played to `until` at speed `speed`, the game's
    // clock polled once a frame. Each frame the game ticks of `days` pass (a
    // list used round and round: a day a frame, several days in a slow
    // frame, none in a quick one); `framesPerPoll` tick loops follow each
    // poll. Its state at the end.
    static replay::State PlayOn(const std::string& label, int32_t seed, const CDate& until, int speed,
                                const std::vector<double>& days, int framesPerPoll = 1)
    {
        Start(kSave, seed);
        if (!gpGame || !gpSettings)
            return {};
        gpSettings->SetWord(CSettings::kWordGameSpeed, speed);
        for (size_t frame = 0; !(gpTimer->GetDate() >= until); ++frame) {
            if (frame > 5000) {
                ADD_FAILURE() << label << ": the clock stands at " << gpTimer->GetDate().day + 1 << "."
                              << gpTimer->GetDate().month + 1 << "." << gpTimer->GetDate().year;
                break;
            }
            gpTimer->m_nAnimTicks += 1;
            gpTimer->m_nGameTicks += static_cast<uint32_t>(days[frame % days.size()] * GameSpeed[speed] + 0.5);
            gpTimer->Poll();
            gEventScheduler.ProcessAll();
            for (int f = 0; f < framesPerPoll; ++f)
                Frame();
        }
        replay::State state = replay::CaptureState();
        std::printf("%s: played to %d.%d.%d, %zu records\n", label.c_str(), gpTimer->GetDate().day + 1,
                    gpTimer->GetDate().month + 1, gpTimer->GetDate().year, state.size());
        if (const char* folder = std::getenv("VT2_REPLAY_DUMP")) {
            std::ofstream out(std::string(folder) + "/" + label + ".state");
            for (const replay::StateRecord& r : state)
                out << "### " << r.name << "\n" << r.text;
            std::string saved;
            if (GameFileWritePath("Scenarios/Save Games/replay.gxg", saved))
                std::filesystem::copy_file(saved, std::string(folder) + "/" + label + ".gxg",
                                           std::filesystem::copy_options::overwrite_existing);
        }
        delete gpGame;
        gpGame = nullptr;
        return state;
    }
};

TEST_F(SavedCampaign, LoadedAgainWithTheSameSeedItPlaysOnTheSameWayAtAnySpeed)
{
    const std::string campaign = worldchecks::Campaigns().front().file;
    Start(campaign, kSeed);
    ASSERT_NE(gpGame, nullptr);
    while (gpTimer->GetDate().month < 9)  // to the first of October 1419
        Date(), Frame();
    ASSERT_EQ(gpGame->SaveAs(kSave), 1);
    delete gpGame;
    gpGame = nullptr;

    // The first play: a date event and a frame a day, into the new year.
    Start(kSave, kSeed);
    ASSERT_NE(gpGame, nullptr);
    for (int day = 0; day < 92; ++day)
        Date(), Frame();
    const CDate until = gpTimer->GetDate();
    const replay::State first = replay::CaptureState();
    delete gpGame;
    gpGame = nullptr;
    ASSERT_FALSE(first.empty());

    constexpr int kNormal = 3, kFastest = 7;  // speed indices
    struct Case {
        const char* what;
        const char* label;
        int speed;
        std::vector<double> days;  // per frame
        int framesPerPoll;
    } const cases[] = {
        {"loaded again, a day a frame", "again", kNormal, {1.0}, 1},
        {"normal speed, a day over four frames", "four_frames", kNormal, {0.25}, 1},
        {"four tick loops a frame", "four_loops", kNormal, {1.0}, 4},
        {"the fastest speed, three days in each slow frame", "slow_frames", kFastest, {3.0}, 1},
        {"the fastest speed, frames slow and quick", "uneven_frames", kFastest, {0.5, 0.0, 7.0, 1.0, 0.0, 0.0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(replay::Compare(first, PlayOn(c.label, kSeed, until, c.speed, c.days, c.framesPerPoll)), "");
    }
    // A load takes the seed it is given: the single-player page draws a new
    // one each time it is shown, so a load from there plays on differently.
    const std::string other = replay::Compare(first, PlayOn("other_seed", kSeed + 1, until, kNormal, {1.0}));
    std::printf("loaded with another seed: %s\n", other.empty() ? "the same game" : other.c_str());
}

}  // namespace
