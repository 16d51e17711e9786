// Work split into bands of rows over the worker threads: every row done
// once, bands as promised, a held worker's bands taken by the others, the
// pool's starts and stops, calls that meet, jobs that find the workers
// watching or asleep, and copies that give the same bytes as one copy on one
// thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "WindowsCompat/RowBands.h"

using Hollin::kBandsAThread;
using Hollin::RunRowBands;

namespace {

// The bands one RunRowBands made, in row order, and the threads that ran them.
struct Bands {
    std::mutex mutex;
    std::vector<std::pair<int, int>> bands;
    std::vector<std::thread::id> threads;
    std::vector<std::atomic<int>> rows;
    explicit Bands(int count) : rows(static_cast<size_t>(count)) {}
    void Run(int rowsToRun, int minRows)
    {
        RunRowBands(rowsToRun, minRows, [this](int first, int last) {
            for (int r = first; r < last; ++r)
                rows[static_cast<size_t>(r)].fetch_add(1);
            std::lock_guard<std::mutex> lock(mutex);
            bands.emplace_back(first, last);
            threads.push_back(std::this_thread::get_id());
        });
        std::sort(bands.begin(), bands.end());
    }
};

class RowBands : public ::testing::Test {
protected:
    void TearDown() override
    {
        Hollin::SetRowBandWatch(-1);
        Hollin::SetRowBandWorkers(-1);
    }
};

// Waits for `done` to hold, five seconds at most; answers whether it held.
template <typename Done>
bool WaitUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// A job whose calling thread holds its bands until a worker has run one of
// the job's bands (five seconds at most): a job that reached no worker ends
// with none run by one. Answers the bands the workers ran; every row must
// have run once.
int WorkerBandsOfAJob(int rows)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> workerBands{0};
    std::vector<std::atomic<int>> ran(static_cast<size_t>(rows));
    RunRowBands(rows, 1, [&](int first, int last) {
        for (int r = first; r < last; ++r)
            ran[static_cast<size_t>(r)].fetch_add(1);
        if (std::this_thread::get_id() != caller)
            workerBands.fetch_add(1);
        else
            WaitUntil([&] { return workerBands.load() > 0; });
    });
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(ran[static_cast<size_t>(r)].load(), 1) << "row " << r;
    return workerBands.load();
}

constexpr int kLongWatchUs = 20'000'000;  // longer than any test waits

TEST_F(RowBands, EveryRowRunsOnceInConsecutiveBandsOfNearlyEqualSize)
{
    struct Case {
        const char* why;
        int workers, rows, minRows;
        int bands;  // expected
    } cases[] = {
        {"an odd number of rows over every thread", 3, 1001, 1, 4 * kBandsAThread},
        {"the least rows a thread limits the threads", 3, 1001, 400, 2 * kBandsAThread},
        {"fewer rows than bands: a band a row", 3, 3, 1, 3},
        {"one row stays on the calling thread", 3, 1, 1, 1},
        {"fewer than twice the least rows stay on the calling thread", 3, 9, 5, 1},
        {"a least of 0 rows counts as 1", 2, 7, 0, 7},
        {"no workers: all on the calling thread", 0, 1001, 1, 1},
        {"no rows: nothing runs", 3, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Hollin::SetRowBandWorkers(c.workers);
        Bands seen(c.rows);
        seen.Run(c.rows, c.minRows);
        ASSERT_EQ(static_cast<int>(seen.bands.size()), c.bands) << c.why;
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(seen.rows[static_cast<size_t>(r)].load(), 1) << c.why << ": row " << r;
        int next = 0;
        for (const auto& [first, last] : seen.bands) {
            EXPECT_EQ(first, next) << c.why;
            EXPECT_GE(last - first, c.rows / std::max(c.bands, 1)) << c.why;
            EXPECT_LE(last - first, (c.rows + c.bands - 1) / std::max(c.bands, 1)) << c.why;
            next = last;
        }
        if (c.bands == 1) {
            EXPECT_EQ(seen.threads[0], std::this_thread::get_id()) << c.why;
        }
    }
}

TEST_F(RowBands, TheWorkersStartAtTheFirstUseAndStopAndStartAgain)
{
    Hollin::SetRowBandWorkers(2);
    EXPECT_EQ(Hollin::RowBandWorkersRunning(), 0);
    Bands first(64);
    first.Run(64, 1);
    EXPECT_EQ(Hollin::RowBandWorkersRunning(), 2);
    EXPECT_EQ(first.bands.size(), 3u * kBandsAThread);
    Hollin::StopRowBandWorkers();
    EXPECT_EQ(Hollin::RowBandWorkersRunning(), 0);
    // A program started again in the same process gets workers again.
    Bands again(64);
    again.Run(64, 1);
    EXPECT_EQ(Hollin::RowBandWorkersRunning(), 2);
    EXPECT_EQ(again.bands.size(), 3u * kBandsAThread);
    for (int r = 0; r < 64; ++r)
        EXPECT_EQ(again.rows[static_cast<size_t>(r)].load(), 1);
}

// Workers held in their first band until the calling thread has run more
// than a thread's share: the bands they have not reached go to the caller
// instead of waiting for them. (Bounded: a pool that left them waiting
// fails after the limit instead of hanging.)
TEST_F(RowBands, TheBandsOfAWorkerThatIsHeldGoToTheOtherThreads)
{
    Hollin::SetRowBandWorkers(3);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable callerRan;
    int callerBands = 0, workerBands = 0;
    RunRowBands(1000, 1, [&](int, int) {
        std::unique_lock<std::mutex> lock(mutex);
        if (std::this_thread::get_id() == caller) {
            ++callerBands;
            callerRan.notify_all();
            return;
        }
        ++workerBands;
        callerRan.wait_for(lock, std::chrono::seconds(5), [&] { return callerBands > kBandsAThread; });
    });
    EXPECT_GT(callerBands, kBandsAThread);
    EXPECT_EQ(callerBands + workerBands, 4 * kBandsAThread);
}

TEST_F(RowBands, ACallFromInsideABandRunsAloneOnItsThread)
{
    Hollin::SetRowBandWorkers(3);
    std::atomic<int> inner{0}, innerCalls{0};
    RunRowBands(4, 1, [&](int first, int last) {
        const std::thread::id outer = std::this_thread::get_id();
        RunRowBands(100, 1, [&](int f, int l) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            inner.fetch_add(l - f);
            innerCalls.fetch_add(1);
        });
    });
    EXPECT_EQ(inner.load(), 4 * 100);
    EXPECT_EQ(innerCalls.load(), 4);
}

TEST_F(RowBands, CallsFromSeveralThreadsAtOnceEachDoAllTheirRows)
{
    Hollin::SetRowBandWorkers(3);
    constexpr int kCallers = 4, kCalls = 200, kRows = 37;
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kCallers; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) {
                Bands seen(kRows);
                seen.Run(kRows, 1);
                for (int r = 0; r < kRows; ++r)
                    wrong += seen.rows[static_cast<size_t>(r)].load() != 1;
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A ring of rows, as a scrolled picture keeps them: destination row r comes
// from source row (start + r) % rows, copied in bands over the threads.
TEST_F(RowBands, ABandedCopyOfAWrappedRingGivesTheBytesOfOneCopy)
{
    struct Case {
        const char* why;
        int workers, rows, start;
    } cases[] = {
        {"the ring's turn inside a band", 3, 333, 100},
        {"the ring's turn at a band's edge", 1, 300, 150},
        {"no turn", 3, 333, 0},
        {"the last row first", 2, 333, 332},
        {"fewer rows than threads", 3, 2, 1},
    };
    constexpr int kRowBytes = 1283;  // odd: rows start anywhere in a word
    for (const Case& c : cases) {
        Hollin::SetRowBandWorkers(c.workers);
        std::vector<uint8_t> source(static_cast<size_t>(c.rows) * kRowBytes);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        std::vector<uint8_t> banded(source.size(), 0xAA), whole(source.size(), 0xAA);
        auto copy = [&](std::vector<uint8_t>& into, int first, int last) {
            for (int r = first; r < last; ++r)
                std::memcpy(&into[static_cast<size_t>(r) * kRowBytes],
                            &source[static_cast<size_t>((c.start + r) % c.rows) * kRowBytes], kRowBytes);
        };
        RunRowBands(c.rows, 1, [&](int first, int last) { copy(banded, first, last); });
        copy(whole, 0, c.rows);
        EXPECT_TRUE(banded == whole) << c.why;
    }
}

TEST_F(RowBands, JobsThatComeWhileTheWorkersWatchStartWithoutWakingThem)
{
    Hollin::SetRowBandWatch(kLongWatchUs);
    Hollin::SetRowBandWorkers(3);
    EXPECT_GT(WorkerBandsOfAJob(64), 0);
    ASSERT_TRUE(WaitUntil([] { return Hollin::RowBandWorkersIdle().watching == 3; }));
    const std::int64_t sleeps = Hollin::RowBandWorkersIdle().sleeps;
    for (int i = 0; i < 50; ++i)
        ASSERT_GT(WorkerBandsOfAJob(64), 0) << "job " << i;
    // Every worker took each job from its watch: none went to sleep.
    EXPECT_EQ(Hollin::RowBandWorkersIdle().sleeps, sleeps);
    EXPECT_EQ(Hollin::RowBandWorkersIdle().asleep, 0);
}

TEST_F(RowBands, AJobThatComesAfterTheWorkersSleptWakesThem)
{
    Hollin::SetRowBandWatch(1000);
    Hollin::SetRowBandWorkers(3);
    EXPECT_GT(WorkerBandsOfAJob(64), 0);
    ASSERT_TRUE(WaitUntil([] {
        const Hollin::RowBandIdle idle = Hollin::RowBandWorkersIdle();
        return idle.asleep == 3 && idle.watching == 0;
    }));
    EXPECT_GT(WorkerBandsOfAJob(64), 0);
    // The same with no watch at all: straight to sleep after each job.
    Hollin::SetRowBandWatch(0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WaitUntil([] { return Hollin::RowBandWorkersIdle().asleep == 3; }));
        EXPECT_EQ(Hollin::RowBandWorkersIdle().watching, 0);
        EXPECT_GT(WorkerBandsOfAJob(64), 0) << "job " << i;
    }
}

// A stop that the watching workers missed would wait out their watch, far
// longer than the test waits.
TEST_F(RowBands, AStopWhileTheWorkersWatchEndsTheirWatch)
{
    Hollin::SetRowBandWatch(kLongWatchUs);
    Hollin::SetRowBandWorkers(3);
    EXPECT_GT(WorkerBandsOfAJob(64), 0);
    ASSERT_TRUE(WaitUntil([] { return Hollin::RowBandWorkersIdle().watching == 3; }));
    auto stopped = std::async(std::launch::async, [] { Hollin::StopRowBandWorkers(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(Hollin::RowBandWorkersRunning(), 0);
    EXPECT_EQ(Hollin::RowBandWorkersIdle().watching, 0);
    // Started again, the workers watch again.
    EXPECT_GT(WorkerBandsOfAJob(64), 0);
    EXPECT_TRUE(WaitUntil([] { return Hollin::RowBandWorkersIdle().watching == 3; }));
}

// Jobs one after another as fast as the caller can make them, each of a
// different size: the workers come to each one from the watch, from sleep,
// or still looking for a band of the one before.
TEST_F(RowBands, ManyJobsInARowEachRunEveryRowOnce)
{
    struct Case {
        const char* why;
        int watchUs;
    } cases[] = {
        {"no watch: asleep between jobs", 0},
        {"the default watch", -1},
        {"a watch that outlasts every gap", kLongWatchUs},
        {"a watch that ends about the next job's start", 2},
    };
    for (const Case& c : cases) {
        Hollin::SetRowBandWatch(c.watchUs);
        Hollin::SetRowBandWorkers(3);
        int wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            const int rows = 1 + i * 37 % 300;
            Bands seen(rows);
            seen.Run(rows, 1 + i % 3);
            for (int r = 0; r < rows; ++r)
                wrong += seen.rows[static_cast<size_t>(r)].load() != 1;
        }
        EXPECT_EQ(wrong, 0) << c.why;
    }
}

}  // namespace

namespace {

// The three parts of a RunRowBandsBeside: each part's rows, bands and
// threads, and whether a band of the after part began before every row of
// the first part had ended.
struct BesideParts {
    static constexpr int kParts = 3;  // first, beside, after
    std::mutex mutex;
    std::vector<std::pair<int, int>> bands[kParts];
    std::vector<int> order;  // the parts of the bands, as they ended
    std::vector<std::atomic<int>> rows[kParts];
    std::atomic<int> firstRowsEnded{0};
    std::atomic<int> afterTooSoon{0};
    int firstRows = 0;

    BesideParts(int first, int beside, int after)
        : rows{std::vector<std::atomic<int>>(static_cast<size_t>(first)),
               std::vector<std::atomic<int>>(static_cast<size_t>(beside)),
               std::vector<std::atomic<int>>(static_cast<size_t>(after))},
          firstRows(first)
    {
    }
    void Ran(int part, int first, int last)
    {
        for (int r = first; r < last; ++r)
            rows[part][static_cast<size_t>(r)].fetch_add(1);
        std::lock_guard<std::mutex> lock(mutex);
        bands[part].emplace_back(first, last);
        order.push_back(part);
    }
    void Run(int minRows)
    {
        auto first = [&](int f, int l) {
            // Long enough that a thread may reach the after part meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            Ran(0, f, l);
            firstRowsEnded.fetch_add(l - f);
        };
        auto beside = [&](int f, int l) { Ran(1, f, l); };
        auto after = [&](int f, int l) {
            afterTooSoon += firstRowsEnded.load() != firstRows;
            Ran(2, f, l);
        };
        Hollin::RunRowBandsBeside({static_cast<int>(rows[0].size()), minRows, first},
                                  {static_cast<int>(rows[1].size()), minRows, beside},
                                  {static_cast<int>(rows[2].size()), minRows, after});
    }
};

}  // namespace

TEST_F(RowBands, ThreePartsBesideEachOtherRunEveryRowOnceAndTheAfterPartWaitsForTheFirst)
{
    struct Case {
        const char* why;
        int workers, first, beside, after, minRows;
        int bands[3];  // expected for each part
    } cases[] = {
        {"a paint beside a copy over every thread", 3, 33, 928, 928, 8, {16, 16, 16}},
        {"a part's least rows limits its threads", 3, 33, 928, 100, 40, {1, 4 * kBandsAThread, 2 * kBandsAThread}},
        {"fewer rows than bands: a band a row", 2, 5, 3, 7, 1, {5, 3, 7}},
        {"no beside part", 2, 100, 0, 100, 1, {3 * kBandsAThread, 0, 3 * kBandsAThread}},
        {"no after part", 2, 100, 100, 0, 1, {3 * kBandsAThread, 3 * kBandsAThread, 0}},
        {"no first part: the after part waits for nothing", 3, 0, 100, 100, 1, {0, 16, 16}},
        {"no rows at all", 3, 0, 0, 0, 1, {0, 0, 0}},
        {"no workers: the parts in turn on the calling thread", 0, 33, 928, 928, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Hollin::SetRowBandWorkers(c.workers);
        BesideParts seen(c.first, c.beside, c.after);
        seen.Run(c.minRows);
        for (int part = 0; part < BesideParts::kParts; ++part) {
            std::vector<std::pair<int, int>>& bands = seen.bands[part];
            EXPECT_EQ(static_cast<int>(bands.size()), c.bands[part]) << "part " << part;
            for (size_t r = 0; r < seen.rows[part].size(); ++r)
                ASSERT_EQ(seen.rows[part][r].load(), 1) << "part " << part << ", row " << r;
            std::sort(bands.begin(), bands.end());
            int next = 0;
            for (const auto& [first, last] : bands) {
                EXPECT_EQ(first, next) << "part " << part;
                next = last;
            }
        }
        EXPECT_EQ(seen.afterTooSoon.load(), 0);
        if (c.workers == 0) {
            const std::vector<int> inTurn = {0, 1, 2};
            EXPECT_EQ(seen.order, inTurn);
        }
    }
}

// The first part's bands and the beside part's are taken in turn: a band
// of the first part held until a band beside it has ended (five seconds at
// most) ends at once. Were the first part's bands all taken before the
// others, the two threads would both be held in one.
TEST_F(RowBands, TheFirstAndTheBesideBandsRunAtOnce)
{
    Hollin::SetRowBandWorkers(1);
    std::atomic<int> besideEnded{0};
    std::atomic<int> heldInVain{0};
    auto first = [&](int, int) { heldInVain += !WaitUntil([&] { return besideEnded.load() > 0; }); };
    auto beside = [&](int, int) { besideEnded.fetch_add(1); };
    auto after = [&](int, int) {};
    Hollin::RunRowBandsBeside({8, 1, first}, {8, 1, beside}, {0, 1, after});
    EXPECT_EQ(heldInVain.load(), 0);
    EXPECT_EQ(besideEnded.load(), 2 * kBandsAThread);
}

// While another job holds the pool, the three parts run on the calling
// thread in turn, as with no workers.
TEST_F(RowBands, ThreePartsCalledFromInsideABandRunAloneInTurn)
{
    Hollin::SetRowBandWorkers(3);
    std::atomic<int> wrong{0}, calls{0};
    RunRowBands(4, 1, [&](int, int) {
        const std::thread::id outer = std::this_thread::get_id();
        std::vector<int> order;
        auto part = [&](int which, int rows) {
            return [&, which, rows](int f, int l) {
                wrong += std::this_thread::get_id() != outer || f != 0 || l != rows;
                order.push_back(which);
            };
        };
        auto first = part(0, 10), beside = part(1, 20), after = part(2, 30);
        Hollin::RunRowBandsBeside({10, 1, first}, {20, 1, beside}, {30, 1, after});
        wrong += order != std::vector<int>{0, 1, 2};
        calls.fetch_add(1);
    });
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(calls.load(), 4);
}

TEST_F(RowBands, TheWorkersAtHandAreThoseAskedForOrRunning)
{
    Hollin::SetRowBandWorkers(2);
    EXPECT_EQ(Hollin::RowBandWorkersAtHand(), 2);  // before they start
    Bands seen(64);
    seen.Run(64, 1);
    EXPECT_EQ(Hollin::RowBandWorkersAtHand(), 2);
    Hollin::SetRowBandWorkers(0);
    EXPECT_EQ(Hollin::RowBandWorkersAtHand(), 0);
}
