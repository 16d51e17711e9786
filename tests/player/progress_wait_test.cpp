// The wait of a long run (a network game played for weeks of game time
// before it saves): it lasts while the run's progress lines keep coming and
// fails once they stop, after a generous whole, or when the program ends.
// The runs here are made up and their clock is the test's own: one second
// passes at each of the wait's pauses.
#include "PlayerSession.h"

namespace player {
namespace {

struct MadeUpRun {
    const char* what;
    double progressEvery;  // a progress line every so many seconds (0: none)
    double progressUntil;  // ... until then
    double doneAt;         // the awaited line (negative: never)
    double endsAt;         // the program ends (negative: never)
    bool passes;
    const char* why;  // the failure's reason
};

std::string OutputAt(const MadeUpRun& run, double t)
{
    std::string out = "the game starts\n";
    if (run.progressEvery > 0)
        for (double at = run.progressEvery; at <= std::min(t, run.progressUntil); at += run.progressEvery)
            out += "netgame: day " + std::to_string(static_cast<int>(at / run.progressEvery)) + " of 70\n";
    if (run.doneAt >= 0 && t >= run.doneAt)
        out += "netsave: day 70 at 1492.3.12, written\n";
    return out;
}

::testing::AssertionResult Wait(const MadeUpRun& run, ProgressLimits limits, double* waited)
{
    Seconds t{0};
    auto r = WaitWhileProgressing([&] { return OutputAt(run, t.count()); },
                                  [&] { return run.endsAt < 0 || t.count() < run.endsAt; }, "netsave: ",
                                  "netgame: day ", limits, [&] { return t; }, [&] { t += Seconds(1); });
    *waited = t.count();
    return r;
}

TEST(ProgressWait, LastsWhileTheRunProgressesAndFailsOnceItStops)
{
    const ProgressLimits limits{Seconds(120), Seconds(600)};
    const MadeUpRun runs[] = {
        {"a busy machine: a day every 5 s, saved after 350 s", 5, 1e9, 350, -1, true, ""},
        {"a quick run", 1, 1e9, 20, -1, true, ""},
        {"days until 50 s, then stuck", 5, 50, -1, -1, false, "no progress came"},
        {"stuck before its first day", 0, 0, -1, -1, false, "no progress came"},
        {"days forever, never saved", 5, 1e9, -1, -1, false, "the whole time passed"},
        {"the program ends at 30 s", 5, 1e9, -1, 30, false, "the program ended"},
        {"the save is the program's last line", 5, 1e9, 40, 40, true, ""},
    };
    for (const MadeUpRun& run : runs) {
        SCOPED_TRACE(run.what);
        double waited = 0;
        const ::testing::AssertionResult r = Wait(run, limits, &waited);
        EXPECT_EQ(static_cast<bool>(r), run.passes) << r.message();
        if (!run.passes) {
            EXPECT_NE(std::string(r.message()).find(run.why), std::string::npos) << r.message();
            EXPECT_LE(waited, limits.total.count() + 2) << "no wait outlasts the whole";
        }
    }
    // A stuck run fails one stall after its last day, not at the whole.
    double waited = 0;
    EXPECT_FALSE(Wait(runs[2], limits, &waited));
    EXPECT_NEAR(waited, 50 + 120, 2);
    // The busy machine's save came after 350 s: a wait of 120 s in all, as
    // the four machines' test had, failed it though its days kept coming.
    EXPECT_FALSE(Wait(runs[0], {Seconds(120), Seconds(120)}, &waited));
}

}  // namespace
}  // namespace player
