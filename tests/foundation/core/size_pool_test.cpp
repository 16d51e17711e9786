/*
 * Exercises the block pool through Take, Give and Waiting. A block given back waits on the calling
 * thread's list for its size class, and the next Take of that class on that thread returns it;
 * sizes above the pooled range bypass the lists. Counts on the main thread are compared with an
 * earlier reading, since previous tests leave blocks waiting there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "foundation/SizePool.h"

namespace {

TEST(SizePool, ABlockGivenBackIsTheNextTakenOfItsSizeClass)
{
    struct Case {
        std::size_t given, taken;
        bool same;
    } cases[] = {
        {24, 24, true},    // the same size
        {17, 32, true},    // one class: 17 to 32 bytes
        {32, 33, false},   // the next class
        {256, 256, true},  // the largest pooled size
        {1, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        void* a = sizepool::Take(c.given);
        std::memset(a, 0xAB, c.given);
        // Read after Take, which may itself have removed a waiting block.
        const std::size_t before = sizepool::Waiting(c.given);
        sizepool::Give(a, c.given);
        EXPECT_EQ(sizepool::Waiting(c.given), before + 1);
        void* b = sizepool::Take(c.taken);
        EXPECT_EQ(a == b, c.same);
        std::memset(b, 0xCD, c.taken);  // the block holds the whole class
        sizepool::Give(b, c.taken);
        if (!c.same)
            sizepool::Give(sizepool::Take(c.given), c.given);
    }
}

TEST(SizePool, TheListGivesBlocksOutLastInFirstOutAndNeverTwiceAtOnce)
{
    std::vector<void*> taken;
    for (int i = 0; i < 100; ++i)
        taken.push_back(sizepool::Take(48));
    // A set drops duplicates, so equal sizes mean that all 100 held blocks have different
    // addresses.
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (void* p : taken) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        sizepool::Give(p, 48);
    }
    // The blocks went back in forward order, so they must come out in reverse.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        EXPECT_EQ(sizepool::Take(48), *it);
    for (void* p : taken)
        sizepool::Give(p, 48);
}

TEST(SizePool, LargerBlocksGoToTheGeneralAllocator)
{
    const std::size_t before = sizepool::Waiting(1000);
    void* p = sizepool::Take(1000);
    std::memset(p, 1, 1000);
    sizepool::Give(p, 1000);
    EXPECT_EQ(sizepool::Waiting(1000), before);
    EXPECT_EQ(sizepool::Waiting(sizepool::kLargest + 1), 0u);
    sizepool::Give(nullptr, 24);
}

TEST(SizePool, ABlockGivenBackOnAnotherThreadJoinsThatThreadsList)
{
    void* p = sizepool::Take(64);
    const std::size_t here = sizepool::Waiting(64);
    std::size_t there = 0;
    void* again = nullptr;
    std::thread other([&] {
        sizepool::Give(p, 64);
        there = sizepool::Waiting(64);
        again = sizepool::Take(64);
    });
    // The join must come before the checks: it orders the thread's writes to there and again
    // before these reads.
    other.join();
    // A new thread starts with an empty list, so the count is exactly one.
    EXPECT_EQ(there, 1u);
    EXPECT_EQ(again, p);
    EXPECT_EQ(sizepool::Waiting(64), here);
    sizepool::Give(again, 64);
    EXPECT_EQ(sizepool::Waiting(64), here + 1);
}

}  // namespace
