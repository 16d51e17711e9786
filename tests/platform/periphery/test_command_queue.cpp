// The main-thread command queue: order, entries appended while it drains,
// and its timer on the main loop.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Elements/CommandQueue/CommandQueue.h"
#include "WindowsCompat/EventLoop.h"

using namespace Hollin;

namespace {

struct Target {
  std::vector<std::string> log;
  CommandQueue_Lockable* queue = nullptr;
  // Receives its text as an integer-sized argument that the command turns back into a pointer; the
  // callers pass string literals, which stay valid until the entry runs.
  int note(const char* text) {
    log.push_back(text);
    return 1;
  }
  void scale(float f) { log.push_back(std::to_string(f)); }
  void count(int n) { log.push_back(std::to_string(n)); }
  // Pushes while the queue is draining, so run() must accept a push from inside an entry without
  // blocking. The queue member has to be set first.
  int addMore() {
    log.push_back("more");
    queue->push(makeCommand(this, &Target::note, reinterpret_cast<std::uintptr_t>("appended by an entry")));
    return 1;
  }
  int plain() {
    log.push_back("plain");
    return 1;
  }
};

struct CountingQueue : CommandQueue_MainThread {
  int idles = 0;
  void idle() override { ++idles; }
};

}  // namespace

TEST(CommandQueue, EntriesRunInOrderAndEntriesAddedMeanwhileRunInTheSameDrain) {
  CommandQueue_Lockable queue;
  Target t;
  t.queue = &queue;
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_FALSE(queue.run()) << "an empty drain";
  queue.push(makeCommand(&t, &Target::note, reinterpret_cast<std::uintptr_t>("first")));
  // The float travels as its bit pattern. A plain conversion to an integer would turn 0.5 into 0.
  queue.push(makeCommand(&t, &Target::scale, std::uintptr_t{std::bit_cast<std::uint32_t>(0.5f)}));
  queue.push(makeCommand(&t, &Target::addMore));
  queue.push(makeCommand(&t, &Target::count, std::uintptr_t{7}));
  queue.push(makeCommand(&t, &Target::plain));
  EXPECT_FALSE(queue.isEmpty());
  EXPECT_TRUE(queue.run());
  EXPECT_TRUE(queue.isEmpty());
  // The entry added by "more" goes behind "7" and "plain", which were queued before it, yet still
  // runs in the same drain.
  const std::vector<std::string> expected = {"first", std::to_string(0.5f), "more", "7", "plain",
                                             "appended by an entry"};
  EXPECT_EQ(t.log, expected);
  EXPECT_FALSE(queue.run());

  CommandQueue plainQueue;
  EXPECT_TRUE(plainQueue.isEmpty());
  EXPECT_FALSE(plainQueue.run());
}

TEST(CommandQueue, ProducersOnOtherThreadsAppendUnderTheLock) {
  CommandQueue_Lockable queue;
  struct Counter {
    int n = 0;
    void add(int k) { n += k; }
  } counter;
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p)
    producers.emplace_back([&] {
      // The threads only append; add() runs later on this thread, so the counter needs no lock. 4
      // * 500 = 2000, and a lost push would leave the sum short.
      for (int i = 0; i < 500; ++i) queue.push(makeCommand(&counter, &Counter::add, std::uintptr_t{1}));
    });
  for (auto& th : producers) th.join();
  EXPECT_TRUE(queue.run());
  EXPECT_EQ(counter.n, 2000);
}

TEST(CommandQueue, TheFirstActivationWithAMainLoopMakesTheTwoSecondTimer) {
  // The main loop is a global shared with other tests, so it is put back at the end, after the
  // inner block has destroyed the queue.
  EventLoopRef saved = gRunLoopCF;
  gRunLoopCF = nullptr;
  {
    CountingQueue queue;
    Target t;
    queue.append(makeCommand(&t, &Target::plain));
    EXPECT_EQ(queue.timer(), nullptr) << "no main loop known yet";
    EXPECT_EQ(queue.active(), 1);
    gRunLoopCF = GetMainEventLoop();
    const int before = eventLoopTimerCount();
    // Even switching off creates the timer, since this is the first call made while a main loop is
    // known.
    queue.setActive(false);
    ASSERT_NE(queue.timer(), nullptr);
    EXPECT_EQ(queue.active(), 0);
    EXPECT_FLOAT_EQ(queue.interval(), 2.0f);
    EXPECT_EQ(eventLoopTimerCount(), before + 1);
    EventLoopTimerRef timer = queue.timer();
    queue.setActive(true);
    EXPECT_EQ(queue.timer(), timer) << "one timer for the queue's life";
    // Not due before two seconds.
    fireDueEventLoopTimers(eventLoopMs() + 1000);
    EXPECT_TRUE(t.log.empty());
    // Fires the timer by hand, so the test need not wait two seconds.
    FireEventLoopTimer(timer);
    EXPECT_EQ(t.log, std::vector<std::string>{"plain"});
    EXPECT_EQ(queue.idles, 1);
    FireEventLoopTimer(timer);
    EXPECT_EQ(queue.idles, 2) << "an empty firing only idles";
    // A call without a queue as its context must do nothing.
    CommandQueue_MainThread::TimerProc(timer, nullptr);
  }
  gRunLoopCF = saved;
}
