// Work split into bands of rows and run at once by a small pool of worker
// threads beside the calling thread: the copies of whole pictures, which one
// core's memory bandwidth bounds, go faster over a few cores.
//
// RunRowBands returns once every band is done, so a caller sees nothing but
// the finished work. The pool starts at its first use with up to
// kMaxRowBandWorkers workers (none on a machine with one or two hardware
// threads; VT2_ROW_BAND_WORKERS=<n> in the environment asks for n), its
// workers watch for a next job for a short while after one, then sleep
// until it comes, and StopRowBandWorkers (the
// program's shutdown, and the end of the process) stops and joins them; the
// next use starts them again. Only one job runs on the pool at a time: a
// call made while another runs (from another thread, or from inside a band)
// does its work alone on its own thread. A child process made by fork()
// inherits no worker and starts its own.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Hollin {

constexpr int kMaxRowBandWorkers = 3;

// The work of rows first to last - 1; called once for each band, from any
// of the pool's threads.
class RowBandWork {
public:
    // Refers to `work`, which outlives the call of RunRowBands it is passed
    // to (a lambda written in the call lives to the end of the call).
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, RowBandWork>>>
    RowBandWork(F&& work)  // NOLINT(google-explicit-constructor): a lambda passes as it is
        : object_(const_cast<void*>(static_cast<const void*>(&work))),
          call_([](void* o, int first, int last) { (*static_cast<std::remove_reference_t<F>*>(o))(first, last); }) {}
    void operator()(int first, int last) const { call_(object_, first, last); }

private:
    void* object_;
    void (*call_)(void*, int, int);
};

// The bands each thread of a job gets on average. A worker asleep between
// jobs starts 30 to 100 us after the call on a busy machine: with one band a
// thread the caller, done with its own, waited for the late ones' whole
// bands (the map's copy into the back buffer took 270 to 330 us, of which
// the caller waited 130); with four, the threads that start first take the
// bands the late ones have not reached.
constexpr int kBandsAThread = 4;

// Rows 0 to rows - 1 split into consecutive bands of nearly equal size,
// which the calling thread and the pool's workers take in turn as each
// comes free; work runs once for each band, and every band has ended when
// this returns. minRows is the least share of rows worth another thread:
// the job is for as many threads as the rows give minRows each (at most the
// workers and the caller), in kBandsAThread bands for each of them, a row at
// least a band. Fewer than 2 * minRows rows run on the calling thread in
// one call of work (none for no rows).
void RunRowBands(int rows, int minRows, RowBandWork work);

// A part of a job of RunRowBandsBeside: rows 0 to rows - 1 of `work`, split
// as RunRowBands splits them with the same minRows.
struct RowBandPart {
    int rows;
    int minRows;
    RowBandWork work;
};

// Three parts as one job of the pool: the bands of `first` and of `beside`,
// neither of which touches what the other reads or writes, taken in turn so
// that the threads work on both at once (a paint bound by instructions
// beside a copy bound by memory), then those of `after`, each of which
// starts once every band of `first` has ended: `after` may read what
// `first` writes. Returns once every band has ended. Without a worker to be
// had, or while another job holds the pool, the three run on the calling
// thread one after the other, each in one call (none for no rows).
void RunRowBandsBeside(const RowBandPart& first, const RowBandPart& beside, const RowBandPart& after);

// The workers a job has beside its calling thread: those running, or the
// number the next job starts (0: every job runs on its calling thread).
int RowBandWorkersAtHand();

// The workers the pool starts with: `count` (0 to kMaxRowBandWorkers), or
// with a negative count the default for this machine's hardware threads.
// Stops the running workers first; the next RunRowBands starts the new
// number. For tests and measurements.
void SetRowBandWorkers(int count);
// The workers running now (0 before the first use and after a stop).
int RowBandWorkersRunning();
// How long a worker, out of bands, watches for the next job before it
// sleeps: `microseconds`, 0 for none, negative for the default. A job that
// comes within the watch starts without waking a worker. For tests and
// measurements.
void SetRowBandWatch(int microseconds);
// What the workers out of work do now: watching for a job, or asleep; and
// the times any of them went to sleep since the program started.
struct RowBandIdle {
    int watching, asleep;
    std::int64_t sleeps;
};
RowBandIdle RowBandWorkersIdle();
// Stops and joins the workers; the next RunRowBands starts them again.
void StopRowBandWorkers();

}  // namespace Hollin
