#include "WindowsCompat/RowBands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

namespace Hollin {

namespace {

// The band counter of a job holds the job's number in its high half and the
// next band to take in its low half: a worker still looking for a band of a
// finished job can never take one of the next job, whose number differs.
constexpr int kJobShift = 32;
constexpr std::uint64_t kBandMask = (std::uint64_t{1} << kJobShift) - 1;

// How long the caller, out of bands, watches for the workers' last bands to
// end before it sleeps: a band of the map's copy into the back buffer takes
// 30 to 40 us; a longer job's caller sleeps after this.
constexpr std::chrono::microseconds kWatchBeforeSleeping{100};

// How long a worker, out of bands, watches for the next job before it
// sleeps. A frame that scrolls the map paints the new blocks on the pool and
// calls for the map's copy into the back buffer 7 to 25 us after the paint
// ends, and a worker may end its last band of the paint a band (20 to 40 us)
// before that: watching, the workers start the copy within a microsecond
// instead of 10 to 50 us after it is called. After a frame's last job the
// watch takes cores from the present's threads for nothing, so it covers
// that gap and little more.
constexpr int kDefaultWorkerWatchUs = 50;

// A moment's wait in a loop that watches another thread's store.
inline void pauseAMoment()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// One part of a job: its rows in `bands` bands of `work`.
struct Part {
    int rows = 0, bands = 0;
    const RowBandWork* work = nullptr;
};

// A job's parts, in the order their bands are taken: the bands of `first`
// and `beside` in turn while both have some (so that the threads work on
// both at once), the rest of the longer, then those of `after`, each of
// which starts once every band of `first` has ended.
struct Job {
    Part first, beside, after;
    int Bands() const { return first.bands + beside.bands + after.bands; }
    // Band k of the job as its part and its band in it.
    const Part& Locate(int k, int* band) const
    {
        const int both = std::min(first.bands, beside.bands);
        if (k < 2 * both) {
            *band = k >> 1;
            return (k & 1) ? beside : first;
        }
        if (k < first.bands + beside.bands) {
            *band = k - both;
            return first.bands > beside.bands ? first : beside;
        }
        *band = k - first.bands - beside.bands;
        return after;
    }
};

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;      // workers: a new job, or stop
    std::condition_variable finished;  // the caller: the last band ended
    std::vector<std::thread> workers;
    int wanted = -1;  // workers to start; negative: from the hardware
    // Written under the mutex; read also without it by a watching worker.
    std::atomic<bool> stop{false};
    // The job, written under the mutex, its number last: a watching worker
    // reads the number without the mutex, then the rest under it.
    std::atomic<std::uint32_t> job{0};
    Job parts;
    std::atomic<std::uint64_t> next{0};
    std::atomic<int> left{0};       // bands not yet ended
    std::atomic<int> firstLeft{0};  // bands of the first part not yet ended
    // The number of the last job whose bands have all ended: written under
    // the mutex, read by the caller also without it while it watches.
    std::atomic<std::uint32_t> ended{0};
    // Held by the one caller whose job runs on the pool (and by a start or
    // stop); a caller that finds it taken works alone.
    std::atomic<bool> busy{false};
    std::atomic<int> watchUs{kDefaultWorkerWatchUs};
    // What the idle workers do, for the tests.
    std::atomic<int> watching{0}, asleep{0};
    std::atomic<std::int64_t> sleeps{0};
};

Pool* gPool = new Pool;  // never freed: a forked child leaves its parent's behind

int defaultWorkers()
{
    // VT2_ROW_BAND_WORKERS=<n> chooses the number, to measure one against
    // another in the same build.
    if (const char* asked = std::getenv("VT2_ROW_BAND_WORKERS"); asked && *asked)
        return std::clamp(std::atoi(asked), 0, kMaxRowBandWorkers);
    const unsigned hardware = std::thread::hardware_concurrency();
    // With one or two hardware threads a worker only takes the caller's core.
    if (hardware <= 2)
        return 0;
    return std::min(static_cast<int>(hardware) - 1, kMaxRowBandWorkers);
}

// Takes the next band of job `job`, or answers -1 when none is left.
int takeBand(Pool& pool, std::uint32_t job, int bands)
{
    std::uint64_t v = pool.next.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<std::uint32_t>(v >> kJobShift) != job || static_cast<int>(v & kBandMask) >= bands)
            return -1;
        if (pool.next.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel))
            return static_cast<int>(v & kBandMask);
    }
}

// Waits for the first part's bands to end. Every one of them was taken
// before any band of the after part, by a thread that runs it now: the wait
// is for the rest of a band at most. It watches, then gives its core away
// while a thread of the first part is held up.
void waitForFirstPart(const Pool& pool)
{
    if (pool.firstLeft.load(std::memory_order_acquire) == 0)
        return;
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    while (pool.firstLeft.load(std::memory_order_acquire) != 0) {
        if (std::chrono::steady_clock::now() < until)
            pauseAMoment();
        else
            std::this_thread::yield();
    }
}

void runBand(Pool& pool, const Job& parts, std::uint32_t job, int k)
{
    int band = 0;
    const Part& part = parts.Locate(k, &band);
    if (&part == &parts.after)
        waitForFirstPart(pool);
    const int first = static_cast<int>(static_cast<int64_t>(part.rows) * band / part.bands);
    const int last = static_cast<int>(static_cast<int64_t>(part.rows) * (band + 1) / part.bands);
    (*part.work)(first, last);
    if (&part == &parts.first)
        pool.firstLeft.fetch_sub(1, std::memory_order_acq_rel);
    if (pool.left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.ended.store(job, std::memory_order_release);
        pool.finished.notify_one();
    }
}

bool jobOrStop(const Pool& pool, std::uint32_t seen)
{
    return pool.stop.load(std::memory_order_relaxed) || pool.job.load(std::memory_order_relaxed) != seen;
}

// Watches for a job after `seen`, or a stop, for the pool's watch at most.
void watchForNextJob(Pool& pool, std::uint32_t seen)
{
    const int us = pool.watchUs.load(std::memory_order_relaxed);
    if (us <= 0)
        return;
    pool.watching.fetch_add(1, std::memory_order_relaxed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (!jobOrStop(pool, seen) && std::chrono::steady_clock::now() < until)
        pauseAMoment();
    pool.watching.fetch_sub(1, std::memory_order_relaxed);
}

// The bands of one job after another, watching for a while after each job,
// then asleep till the next.
void workerMain(Pool* pool)
{
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t job;
        Job parts;
        {
            std::unique_lock<std::mutex> lock(pool->mutex);
            if (!jobOrStop(*pool, seen)) {
                pool->asleep.fetch_add(1, std::memory_order_relaxed);
                pool->sleeps.fetch_add(1, std::memory_order_relaxed);
                pool->wake.wait(lock, [&] { return jobOrStop(*pool, seen); });
                pool->asleep.fetch_sub(1, std::memory_order_relaxed);
            }
            if (pool->stop.load(std::memory_order_relaxed))
                return;
            seen = job = pool->job.load(std::memory_order_relaxed);
            parts = pool->parts;
        }
        for (int band; (band = takeBand(*pool, job, parts.Bands())) >= 0;)
            runBand(*pool, parts, job, band);
        watchForNextJob(*pool, seen);
    }
}

// Waits for the pool to be free, then holds it.
void hold(Pool& pool)
{
    while (pool.busy.exchange(true, std::memory_order_acquire))
        std::this_thread::yield();
}

void stopWorkers(Pool& pool)
{
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.stop.store(true, std::memory_order_relaxed);
    }
    pool.wake.notify_all();
    for (std::thread& worker : pool.workers)
        worker.join();
    pool.workers.clear();
    pool.stop.store(false, std::memory_order_relaxed);
}

void startWorkers(Pool& pool)
{
    // The machine's default is worked out once (the environment and the
    // processor count are read, a file on some systems): with none to start,
    // this runs at every large copy.
    if (pool.wanted < 0)
        pool.wanted = defaultWorkers();
    const int count = std::min(pool.wanted, kMaxRowBandWorkers);
    for (int i = 0; i < count; ++i) {
        try {
            pool.workers.emplace_back(workerMain, &pool);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer workers serve as well
        }
    }
}

void forgetParentPool() { gPool = new Pool; }

// Stops the workers before the process's other statics go.
struct StopAtExit {
    StopAtExit() { pthread_atfork(nullptr, nullptr, forgetParentPool); }
    ~StopAtExit() { StopRowBandWorkers(); }
} gStopAtExit;

// The threads a job may have, the caller's among them, once the pool is
// held: 1 when it runs on the caller alone.
int threadsAtHand(Pool& pool)
{
    if (pool.workers.empty())
        startWorkers(pool);
    return static_cast<int>(pool.workers.size()) + 1;
}

// A part of `rows` rows for at most `threads` threads with minRows rows a
// thread at the least: kBandsAThread bands a thread, one band for a part of
// fewer than 2 * minRows rows, none for no rows.
Part partFor(int rows, int minRows, const RowBandWork* work, int threads)
{
    if (rows <= 0)
        return {};
    const int t = std::min(threads, rows / std::max(minRows, 1));
    return {rows, t < 2 ? 1 : std::min(t * kBandsAThread, rows), work};
}

// Runs the job's bands on the held pool and its workers, and lets go of the
// pool once every band has ended.
void runJob(Pool& pool, const Job& parts)
{
    const int bands = parts.Bands();
    std::uint32_t job;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        job = pool.job.load(std::memory_order_relaxed) + 1;
        if (job == 0)
            job = 1;  // 0 is the number a worker has seen before any job
        pool.parts = parts;
        pool.left.store(bands, std::memory_order_relaxed);
        pool.firstLeft.store(parts.first.bands, std::memory_order_relaxed);
        pool.next.store(static_cast<std::uint64_t>(job) << kJobShift, std::memory_order_release);
        pool.job.store(job, std::memory_order_relaxed);
    }
    pool.wake.notify_all();
    for (int band; (band = takeBand(pool, job, bands)) >= 0;)
        runBand(pool, parts, job, band);
    // Out of bands, the caller waits for those the workers run now. Put to
    // sleep it wakes 30 to 100 us after the last one ends on a busy machine,
    // more than a band of a copy takes: it watches for a while first.
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    while (pool.ended.load(std::memory_order_acquire) != job && std::chrono::steady_clock::now() < until)
        pauseAMoment();
    if (pool.ended.load(std::memory_order_acquire) != job) {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.finished.wait(lock, [&] { return pool.ended.load(std::memory_order_acquire) == job; });
    }
    pool.busy.store(false, std::memory_order_release);
}

}  // namespace

void RunRowBands(int rows, int minRows, RowBandWork work)
{
    if (rows <= 0)
        return;
    minRows = std::max(minRows, 1);
    Pool& pool = *gPool;
    if (rows < 2 * minRows || pool.busy.exchange(true, std::memory_order_acquire)) {
        work(0, rows);
        return;
    }
    Job parts;
    parts.first = partFor(rows, minRows, &work, threadsAtHand(pool));
    if (parts.first.bands < 2) {
        pool.busy.store(false, std::memory_order_release);
        work(0, rows);
        return;
    }
    runJob(pool, parts);
}

void RunRowBandsBeside(const RowBandPart& first, const RowBandPart& beside, const RowBandPart& after)
{
    auto alone = [&] {
        for (const RowBandPart* part : {&first, &beside, &after})
            if (part->rows > 0)
                part->work(0, part->rows);
    };
    Pool& pool = *gPool;
    if (pool.busy.exchange(true, std::memory_order_acquire)) {
        alone();
        return;
    }
    const int threads = threadsAtHand(pool);
    if (threads < 2) {
        pool.busy.store(false, std::memory_order_release);
        alone();
        return;
    }
    Job parts;
    parts.first = partFor(first.rows, first.minRows, &first.work, threads);
    parts.beside = partFor(beside.rows, beside.minRows, &beside.work, threads);
    parts.after = partFor(after.rows, after.minRows, &after.work, threads);
    if (parts.Bands() == 0) {
        pool.busy.store(false, std::memory_order_release);
        return;
    }
    runJob(pool, parts);
}

int RowBandWorkersAtHand()
{
    Pool& pool = *gPool;
    hold(pool);
    if (pool.wanted < 0)
        pool.wanted = defaultWorkers();
    const int workers = pool.workers.empty() ? std::min(pool.wanted, kMaxRowBandWorkers)
                                             : static_cast<int>(pool.workers.size());
    pool.busy.store(false, std::memory_order_release);
    return workers;
}

void SetRowBandWorkers(int count)
{
    Pool& pool = *gPool;
    hold(pool);
    stopWorkers(pool);
    pool.wanted = count;
    pool.busy.store(false, std::memory_order_release);
}

int RowBandWorkersRunning()
{
    Pool& pool = *gPool;
    hold(pool);
    const int running = static_cast<int>(pool.workers.size());
    pool.busy.store(false, std::memory_order_release);
    return running;
}

void SetRowBandWatch(int microseconds)
{
    gPool->watchUs.store(microseconds < 0 ? kDefaultWorkerWatchUs : microseconds, std::memory_order_relaxed);
}

RowBandIdle RowBandWorkersIdle()
{
    const Pool& pool = *gPool;
    return {pool.watching.load(std::memory_order_relaxed), pool.asleep.load(std::memory_order_relaxed),
            pool.sleeps.load(std::memory_order_relaxed)};
}

void StopRowBandWorkers()
{
    Pool& pool = *gPool;
    hold(pool);
    stopWorkers(pool);
    pool.busy.store(false, std::memory_order_release);
}

}  // namespace Hollin
