// The lobby's thread objects, semaphore, message reader and blocking socket.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "LobbyTestSupport.h"
#include "multiplayer/Bsocket.h"
#include "multiplayer/LobbyThreads.h"
#include "multiplayer/PThreadClient.h"

using namespace Lobby;
using namespace lobbytest;

namespace {

struct Work {
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    void* run() {
        while (!release.load()) std::this_thread::sleep_for(1ms);
        runs.fetch_add(1);
        return nullptr;
    }
};

}  // namespace

TEST(LobbyThreads, JoinAnswersWhetherItWaitedForARunningThread) {
    Work work;
    PThread<Work> neverStarted(&work, "Noname Thread", 0);
    EXPECT_FALSE(neverStarted.join());
    EXPECT_EQ(neverStarted.state(), 1);

    PThread<Work> running(&work, "Noname Thread", 0);
    ASSERT_TRUE(running.start());
    EXPECT_EQ(running.state(), 4);
    std::thread releaser([&] {
        std::this_thread::sleep_for(30ms);
        work.release = true;
    });
    EXPECT_TRUE(running.join());
    EXPECT_EQ(running.state(), 8);
    releaser.join();

    PThread<Work> ended(&work, "Noname Thread", 0);
    ASSERT_TRUE(ended.start());
    ASSERT_TRUE(eventually([&] { return !ended.isRunning(); }));
    EXPECT_FALSE(ended.join()) << "its work had already returned";
    EXPECT_EQ(ended.state(), 4);
    EXPECT_EQ(work.runs.load(), 2);
}

TEST(LobbyThreads, AStartTheSystemRefusesLeavesTheObjectAsItWas) {
    Work work;
    work.release = true;
    PThread<Work> thread(&work, "Noname Thread", 0);
    Windows::FailThreadStart(0);
    EXPECT_FALSE(thread.start());
    EXPECT_EQ(thread.state(), 1);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.join()) << "nothing to wait for";
    EXPECT_EQ(thread.state(), 1);
    // The object can be started again once the system gives a thread.
    ASSERT_TRUE(thread.start());
    thread.join();
    ASSERT_FALSE(thread.isRunning());
    EXPECT_EQ(work.runs.load(), 1);
}

TEST(LobbyThreads, AnEndedThreadIsGivenBackWhenItsObjectGoes) {
    Work work;
    work.release = true;
    {
        // A first thread: a sanitizer starts its own helper thread with it.
        PThread<Work> first(&work, "Noname Thread", 0);
        ASSERT_TRUE(first.start());
        first.join();
    }
    std::this_thread::sleep_for(20ms);
    const int before = threadCount();
    const int objects = PThreadBase::objects();
    for (int i = 0; i < 20; ++i) {
        PThread<Work> thread(&work, "Noname Thread", 0);
        ASSERT_TRUE(thread.start());
        thread.join();
    }
    EXPECT_EQ(PThreadBase::objects(), objects);
    EXPECT_TRUE(eventually([&] { return threadCount() == before; })) << threadCount() << " threads, " << before
                                                                      << " before";
}

TEST(LobbyThreads, SemaphoreCountsPostsAndWakesAWaiter) {
    PSemaphore semaphore;
    for (int i = 0; i < 3; ++i) semaphore.post();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(semaphore.waitFor(0));
    EXPECT_FALSE(semaphore.waitFor(10)) << "a fourth wait must wait";

    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.wait();
        woke = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(woke.load());
    semaphore.post();
    waiter.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(semaphore.value(), 0);
}

TEST(LobbyThreads, SemaphoreListHandsEveryElementToExactlyOneConsumer) {
    PSemaphoreList<int32_t> list;
    std::atomic<int64_t> sum{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < 4; ++c) {
        consumers.emplace_back([&] {
            for (;;) {
                list.wait();
                list.lock();
                const int32_t value = list.front();
                list.pop_front();
                list.release();
                if (value < 0) return;
                sum += value;
            }
        });
    }
    for (int32_t i = 1; i <= 1000; ++i) {
        list.lock();
        list.push_back(i);
        list.release();
        list.post();
    }
    for (int c = 0; c < 4; ++c) {
        list.lock();
        list.push_back(-1);
        list.release();
        list.post();
    }
    for (auto& consumer : consumers) consumer.join();
    EXPECT_EQ(sum.load(), 500500);
}

TEST(LobbyThreads, LengthTextsAreReadAsDecimalNumbersWithinTheMaximum) {
    struct Case {
        const char* why;
        std::string bytes;
        bool accepted;
        int32_t size;
    };
    const std::string body(10000, 'x');
    const Case cases[] = {
        {"plain length", std::string("3\0abc", 5), true, 3},
        {"leading zeros", std::string("0000000003\0abc", 14), true, 3},
        {"the maximum itself", std::string("10000\0", 6) + body, true, 10000},
        {"one above the maximum", std::string("10001\0", 6) + body + "x", false, 0},
        {"zero", std::string("0\0", 2), false, 0},
        {"negative", std::string("-5\0abcde", 8), false, 0},
        {"no number", std::string("abc\0", 4), false, 0},
        {"29 digits are still read", std::string(28, '0') + std::string("1\0x", 3), true, 1},
        {"30 characters stop the reader", std::string(29, '0') + std::string("1\0x", 3), false, 0},
        {"cut short", std::string("8\0abc", 5), false, 0},
        {"huge number", std::string("99999999999999999999\0", 21), false, 0},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes);
        char* data = nullptr;
        int32_t size = 0;
        const bool accepted = NetworkReader<MemorySource>::readMessage(source, 10000, data, size);
        EXPECT_EQ(accepted, c.accepted) << c.why;
        if (accepted) {
            EXPECT_EQ(size, c.size) << c.why;
        }
        delete[] data;
    }
}

TEST(LobbyThreads, NetworkReaderQueuesWholeMessagesAndFreesWhatIsLeft) {
    const std::string bytes = std::string("2\0ab3\0cde4\0fg", 13);  // the third is cut short
    MemorySource source(bytes);
    NetworkReader<MemorySource> reader(100, source);
    reader.run();
    reader.received.lock();
    ASSERT_EQ(reader.received.size(), 2u);
    EXPECT_EQ(std::string(reader.received.front()->data, 2), "ab");
    reader.received.release();
    // The destructor frees both buffers (the leak checker would report them).
}

// ------------------------------------------------------------------ socket

namespace {

// A listening socket on 127.0.0.1 and one accepted connection to it.
struct Loopback {
    Bsocket listener{0, true, 10000};
    Bsocket client{0, true, 10000};
    int server = -1;

    Loopback() {
        EXPECT_EQ(listener.listensOn("127.0.0.1", 0, 4), 1);
        EXPECT_EQ(client.connects(listener.boundPort(), "127.0.0.1"), 1);
        server = listener.accepts();
        EXPECT_GE(server, 0);
    }
    ~Loopback() {
        if (server >= 0) close(server);
    }
    void serverSends(const std::string& bytes) { ASSERT_EQ(send(server, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
    void serverCloses() {
        close(server);
        server = -1;
    }
};

}  // namespace

TEST(LobbySocket, ReadUntilNeverTakesTheByteAtSizeMinusTwo) {
    {
        Loopback loop;
        loop.serverSends(std::string("12\0", 3));
        char buffer[32] = {};
        EXPECT_EQ(loop.client.readUntil(buffer, 32, '\0'), 3);
    }
    {
        Loopback loop;
        loop.serverSends(std::string(29, '7') + std::string("\0", 1));  // terminator at index 29
        char buffer[32] = {};
        EXPECT_EQ(loop.client.readUntil(buffer, 32, '\0'), 30);
    }
    {
        Loopback loop;
        loop.serverSends(std::string(30, '7') + std::string("\0", 1));  // terminator at index 30
        char buffer[32] = {};
        EXPECT_EQ(loop.client.readUntil(buffer, 32, '\0'), -1);
    }
    {
        Loopback loop;
        char tiny[1] = {'x'};
        EXPECT_EQ(loop.client.readUntil(tiny, 1, '\0'), -1) << "a buffer below 2 bytes is refused";
        EXPECT_EQ(tiny[0], 'x');
    }
}

TEST(LobbySocket, ReadUntilAMarker) {
    Loopback loop;
    loop.serverSends("HELLO END rest");
    char buffer[64];
    EXPECT_EQ(loop.client.readUntil(buffer, 64u, std::string("END")), 9);
    EXPECT_STREQ(buffer, "HELLO END");
}

TEST(LobbySocket, ShortExactReadAndEmptyWrite) {
    Loopback loop;
    loop.serverSends("abc");
    loop.serverCloses();
    char buffer[8];
    EXPECT_EQ(loop.client.readExactly(buffer, 8), 3);
    EXPECT_EQ(loop.client.readExactly(buffer, 0), 0);
    EXPECT_EQ(loop.client.writeExactly("x", 0), 0);
}

TEST(LobbySocket, ChunkedReadsGrowByTheCapacity) {
    {
        Loopback loop;
        loop.client.setCapacity(4);
        loop.serverSends("12345678");
        loop.serverCloses();
        std::this_thread::sleep_for(20ms);
        char* data = nullptr;
        EXPECT_EQ(loop.client.reads(data), 8);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data, 8), "12345678");
        delete[] data;
    }
    {
        Loopback loop;
        loop.client.setCapacity(4);
        loop.serverCloses();
        char* data = reinterpret_cast<char*>(1);
        EXPECT_EQ(loop.client.reads(data), 0);
        EXPECT_EQ(data, nullptr);
    }
}

TEST(LobbySocket, ClosesTwiceAndNeverOpened) {
    Bsocket fresh(0, true, 10000);
    EXPECT_EQ(fresh.closes(), -1);
    EXPECT_EQ(fresh.getState(), Bsocket::kConstructed);

    Loopback loop;
    EXPECT_EQ(loop.client.closes(), 0);
    EXPECT_EQ(loop.client.getState(), Bsocket::kClosed);
    EXPECT_EQ(loop.client.getSocket(), -1);
    EXPECT_EQ(loop.client.closes(), -1);
}

TEST(LobbySocket, ClosingWakesAReadBlockedOnAnotherThread) {
    Loopback loop;
    std::atomic<int> result{99};
    std::thread reader([&] {
        char buffer[32] = {};
        result = loop.client.readUntil(buffer, 32, '\0');
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result.load(), 99) << "the read must block first";
    EXPECT_EQ(loop.client.closes(), 0);
    reader.join();
    EXPECT_EQ(result.load(), -1);
}

TEST(LobbySocket, WritingToAClosedPeerAnswersMinusOneWithoutASignal) {
    Loopback loop;
    loop.serverCloses();
    std::this_thread::sleep_for(20ms);
    const std::string block(65536, 'x');
    int result = 0;
    for (int i = 0; i < 50 && result >= 0; ++i) result = loop.client.writes(block.data(), unsigned(block.size()));
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(loop.client.lastError() == EPIPE || loop.client.lastError() == ECONNRESET) << loop.client.lastError();
}

TEST(LobbySocket, FailedConnectsReportMinusOne) {
    Bsocket refused(0, true, 10000);
    Bsocket probe(0, true, 10000);
    ASSERT_EQ(probe.listensOn("127.0.0.1", 0, 1), 1);
    const int port = probe.boundPort();
    probe.closes();
    EXPECT_EQ(refused.connects(port, "127.0.0.1"), -1);
    EXPECT_EQ(refused.lastError(), ECONNREFUSED);
    EXPECT_EQ(refused.getState(), Bsocket::kCreated);

    Bsocket unresolved(0, true, 10000);
    EXPECT_EQ(unresolved.connects(80, "bad host"), -1);
    EXPECT_NE(unresolved.lastError(), -12345);

    Bsocket noHost(0, true, 10000);
    EXPECT_EQ(noHost.connects(std::string()), -1);
}

TEST(LobbySocket, ReconnectClosesTheLiveConnectionFirst) {
    Loopback loop;
    EXPECT_EQ(loop.client.reconnects(loop.listener.boundPort(), "127.0.0.1"), 1);
    const int second = loop.listener.accepts();
    ASSERT_GE(second, 0);
    char byte;
    EXPECT_EQ(recv(loop.server, &byte, 1, 0), 0) << "the first connection was closed";
    close(second);
}

TEST(LobbySocket, PThreadClientOwnsItsSocketAndCountsItself) {
    struct Connection : PThreadClient {
        void* run() override { return nullptr; }
    };
    const int before = PThreadClient::liveObjects();
    {
        Connection connection;
        EXPECT_EQ(connection.objects(), before + 1);
        EXPECT_EQ(connection.state(), 2);
        ASSERT_TRUE(connection.start());
        connection.join();
    }
    EXPECT_EQ(PThreadClient::liveObjects(), before);
}
