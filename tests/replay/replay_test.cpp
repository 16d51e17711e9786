// Replays of the sample world: what the host sends brings a client to the
// host's state, and the harness notices when it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Replay.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "world/BaseVp.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "nations/Country.h"
#include "foundation/countrydb.h"
#include "session/Game.h"
#include "world/Province.h"

namespace {

TEST(Replay, AYearOfTheSampleWorld)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 360;
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_EQ(std::count_if(r.frames.begin(), r.frames.end(),
                            [](const replay::Frame& f) { return f.type == _CGXEVT_TIMER_MONTH_; }),
              12);
    EXPECT_FALSE(r.clientGeneratorMoved);
    EXPECT_TRUE(r.clientFrames.empty());
}

// England's rebels hold two of its three provinces, so the host breaks it up
// in its first month: every country after England in the month's walk must
// see England as the client does, which applies the break-up after its walk.
// The client's game starts in the process where the host's ran, so it also
// shows a province keeping what the host's game left (Norurum's control date).
TEST(Replay, ACountryBrokenUpInTheMonthIsSeenAlikeByTheCountriesAfterIt)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 40;
    s.compareEachDay = true;
    s.prepare = [](replay::Role) {
        CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
        CGXCountry* rebels = CGXCountry::AtSlot(CGXCountry::kRebels);
        ASSERT_NE(england, nullptr);
        ASSERT_NE(rebels, nullptr);
        for (int id : {137, 138}) {
            CProvince* p = CProvince::GetProvince(id);
            ASSERT_EQ(p->controller, england);
            england->m_controlledProvinces.Remove(id);
            rebels->m_controlledProvinces.Append(id);
            p->controller = rebels;
            p->controlDate = CGXGame::GetCurrentDate();
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_TRUE(std::any_of(r.frames.begin(), r.frames.end(),
                            [](const replay::Frame& f) { return f.type == _CGXEVT_COUNTRY_BROKEN_; }))
        << "England broke up";
}

// With missions on, the client's player asks the host for missions and
// takes them up: the requests reach the host a day later, and both end
// alike.
TEST(Replay, TheClientsOwnRequestsReachTheHost)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 360;
    s.prepare = [](replay::Role) { gpSettings->SetWord(CSettings::kWordMissions, 1); };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientFrames.empty());
    EXPECT_GE(r.passes, 2);
}

// A computer country earns mission points in its month on the host; the
// client books them too. The generator is set so that France's month draws
// a win (below 2 in 1000 earns points at any difficulty).
TEST(Replay, AComputerCountrysMissionPointsAreBookedOnEveryMachine)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 2;
    s.prepare = [](replay::Role) {
        gpSettings->SetWord(CSettings::kWordMissions, 1);
        gpSettings->SetWord(CSettings::kWordBaseVp, 1);
    };
    s.orders = [](const replay::Day& day) {
        if (day.number != 1)
            return;
        day.Host([] {
            auto* france = dynamic_cast<CGXAI*>(CGXCountry::AtSlot(CCountryDB::TagToID("FRA")));
            ASSERT_NE(france, nullptr);
            for (uint32_t seed = 1;; ++seed) {
                CRandomGenerator next(seed);
                if (next.Next() % 1000 < 2) {
                    GameRandom().Seed(seed);
                    break;
                }
            }
            const float before = france->m_baseVP.values[BVP_MISS];
            france->MonthlyInitiatives();
            ASSERT_GT(france->m_baseVP.values[BVP_MISS], before) << "the draw earns France points";
        });
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
}

// A player whose country ends leaves its machine's game, while the other
// machine removes the country: the difference that follows first says so.
// France annexes it on the host alone, which is enough to end it there.
TEST(Replay, APlayersEndIsNamedBeforeTheDifference)
{
    for (const char* victim : {"SPA", "POR"}) {
        SCOPED_TRACE(victim);
        replay::Scenario s = replay::TwoPlayerSample();
        s.days = 4;
        s.orders = [victim](const replay::Day& day) {
            if (day.number == 2)
                day.Host([victim] {
                    CGXCountry::AtSlot(CCountryDB::TagToID("FRA"))->Annex(CCountryDB::TagToID(victim), false);
                });
        };
        const replay::Result r = replay::Replay(s);
        const std::string whose = victim == std::string("SPA") ? "the host's" : "the client's";
        const std::string named = "the country of " + whose + " player (" + victim + ") ended on host day 2;";
        EXPECT_FALSE(r.Equal());
        EXPECT_EQ(r.difference.rfind(named, 0), 0u) << r.difference;
    }
}

// One frame lost on the way: the client's state shows it, by name.
TEST(Replay, ADroppedFrameIsCaught)
{
    struct Case {
        const char* what;
        uint32_t type;
        const char* named;  // what the difference names
    };
    const Case cases[] = {
        {"a day: the client's clock lags", _CGXEVT_TIMER_DATE_, "was applied on the client's"},
        {"a fleet's creation: its upkeep is missing from the books", _CGXEVT_CREATE_FLEET_, "record \"country POR\""},
        {"a monarch: the country keeps none", _CGXEVT_CREATE_MONARCH_, "record \"country "},
        {"the month: the books are not closed", _CGXEVT_TIMER_MONTH_, "record \""},
    };
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 40;
    replay::State hostState;
    const std::vector<replay::Frame> frames = replay::RunHost(s, &hostState);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<replay::Frame> lossy = frames;
        auto it = std::find_if(lossy.begin(), lossy.end(), [&](const replay::Frame& f) { return f.type == c.type; });
        ASSERT_NE(it, lossy.end()) << "the host sent no event " << c.type;
        lossy.erase(it);
        replay::Result r;
        replay::RunClient(s, lossy, r);
        if (r.difference.empty())
            r.difference = replay::Compare(hostState, r.client);
        EXPECT_NE(r.difference.find(c.named), std::string::npos) << r.difference;
    }
    // And the whole recording brings the client to the host's state.
    replay::Result r;
    replay::RunClient(s, frames, r);
    EXPECT_TRUE(r.Equal() && replay::Compare(hostState, r.client).empty())
        << r.difference << replay::Compare(hostState, r.client);
}

}  // namespace
