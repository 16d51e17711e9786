// Session discovery on loopback: a real host object or a raw socket playing
// the other side.
#include <arpa/inet.h>

#include <cstring>

#include "Harness.h"

using namespace dplaytest;
using namespace Hollin;
using namespace Windows;

namespace {

// Checks how searchers and hosts find each other by UDP datagrams, mostly on the harness's fake
// clock. Searchers are driven through EnumSessions or InitializeConnection, and what they report
// reaches Found through the collect callback. Raw sockets play the other side: one bound to
// gEnumerationTargetPort receives a searcher's requests and sends its answers to gEnumerationPort,
// while others send requests to a real host. A fake host has to be bound before the search starts,
// because the requests leave at once and their cookie is needed to build an answer that will be
// accepted.
struct Found {
    std::vector<DPSESSIONDESC2> sessions;
    std::vector<std::string> names;
    int timeOutCalls = 0;
};

// Serves as the EnumSessions callback, with a Found as its context. A null description is the
// time-out notice, which is counted and adds no session.
BOOL collect(const DPSESSIONDESC2* desc, DWORD*, DWORD flags, void* context) {
    Found* found = static_cast<Found*>(context);
    if (!desc) {
        EXPECT_EQ(flags, DPESC_TIMEDOUT);
        ++found->timeOutCalls;
        return 0;
    }
    found->sessions.push_back(*desc);
    // The copied description holds only a pointer to the name, so the text itself is kept
    // separately.
    found->names.push_back(desc->lpszSessionNameA);
    return 1;
}

constexpr DWORD kAsync = DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_RETURNSTATUS;

// Lays out a request: 'E', the game name with its zero, a kind byte of 0, then the cookie in four
// bytes, low byte first. "GXII" gives 1 + 4 + 1 + 1 + 4 = 11 bytes.
std::vector<uint8_t> request(const std::string& game, uint32_t cookie) {
    std::vector<uint8_t> r{'E'};
    r.insert(r.end(), game.begin(), game.end());
    r.push_back(0);
    r.push_back(0);
    return r + le32(cookie);
}

// Lays out an answer: 'E', the game name with its zero, a kind byte of 1, the echoed cookie, a
// word, the port, the session name with its zero, and seven words. That is 42 bytes plus the two
// names' lengths. The cookie is passed as raw bytes, so a test can return exactly what it received
// or a changed copy.
std::vector<uint8_t> answer(const std::string& game, const std::vector<uint8_t>& cookie, uint16_t port,
                            const std::string& session, uint32_t user1 = 0) {
    std::vector<uint8_t> a{'E'};
    a.insert(a.end(), game.begin(), game.end());
    a.push_back(0);
    a.push_back(1);
    a = a + cookie + le32(0);
    // Low byte first: port 3000, 0x0BB8, goes out as B8 0B.
    a.push_back(uint8_t(port));
    a.push_back(uint8_t(port >> 8));
    a.insert(a.end(), session.begin(), session.end());
    a.push_back(0);
    return a + le32(0) + le32(user1) + le32(0) + le32(0) + le32(0) + le32(8) + le32(1);
}

// The cookie bytes of the last request a raw "host" socket received.
std::vector<uint8_t> cookieOf(const std::vector<uint8_t>& req) {
    // The cookie ends the request, so it is found without parsing the game name. The request must
    // hold at least four bytes.
    return std::vector<uint8_t>(req.end() - 4, req.end());
}

}  // namespace

using Discovery = Loopback;

TEST_F(Discovery, HostIsFoundOnceInArrivalOrderAndOnlyFromTheSecondCall) {
    host();
    IDirectPlayImp4* searcher = make();
    Found found;
    DPSESSIONDESC2 filter{};
    // The application id is expected back in the reported description, as the value 77 checked
    // below.
    filter.guidApplication.Data1 = 77;
    ASSERT_EQ(searcher->EnumSessions(&filter, 0, collect, &found, kAsync), DP_OK);
    ASSERT_TRUE(run([&] { return searcher->FoundHostCount() >= 1; }));
    runFor(200);  // all three copies answered by now
    EXPECT_TRUE(found.sessions.empty());  // the first call reports nothing
    EXPECT_EQ(searcher->FoundHostCount(), 1);  // three answers collapse
    searcher->EnumSessions(&filter, 0, collect, &found, kAsync);
    // The second of these two calls must not report the host again, so one session is expected
    // after both.
    searcher->EnumSessions(&filter, 0, collect, &found, kAsync);
    ASSERT_EQ(found.sessions.size(), 1u);
    const DPSESSIONDESC2& s = found.sessions[0];
    EXPECT_EQ(s.dwSize, 80u);
    // The instance GUID carries the host's address in network byte order in Data1 and its ENet
    // port in Data2.
    EXPECT_EQ(s.guidInstance.Data1, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(s.guidInstance.Data2, gServerPort);
    EXPECT_EQ(s.guidApplication.Data1, 77u);
    EXPECT_EQ(found.names[0], "Alpha");
    EXPECT_EQ(s.dwUser1, 1234u);
    EXPECT_EQ(s.dwUser2, 7u);
    EXPECT_EQ(s.dwMaxPlayers, 32u);
    EXPECT_EQ(found.timeOutCalls, 0);
    // Stopping reports the time-out call once, then discovery is finished.
    searcher->EnumSessions(&filter, 0, collect, &found, kAsync | DPENUMSESSIONS_STOPASYNC);
    EXPECT_EQ(found.timeOutCalls, 1);
    EXPECT_EQ(searcher->EnumerationSocket(), -1);
    searcher->EnumSessions(&filter, 0, collect, &found, kAsync);
    EXPECT_EQ(found.timeOutCalls, 1);
}

// The local network page searches for as long as it is shown, asking each
// frame: a host opened after the search began is found by a later request.
TEST_F(Discovery, AnOpenEndedSearchFindsAHostThatOpensAfterItBegan) {
    IDirectPlayImp4* searcher = make();
    Found found;
    ASSERT_EQ(searcher->EnumSessions(nullptr, 0, collect, &found, kAsync), DP_OK);
    // Half a second of fake time passes with no host open, so the first request finds nobody.
    runFor(500);
    searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);
    EXPECT_EQ(searcher->FoundHostCount(), 0);
    host();
    EXPECT_TRUE(run([&] {
        // Asking belongs inside the condition: run() only ticks the objects, while the callback is
        // reached through EnumSessions.
        searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);
        return !found.names.empty();
    }, 5000));
    ASSERT_FALSE(found.names.empty());
    EXPECT_EQ(found.names[0], "Alpha");
}

TEST_F(Discovery, AnswersAreCollectedByAddressAndPortAndCheckedAgainstTheRequest) {
    // Bound before the search begins, so that the requests wait in its socket.
    RawUdp fakeHost(1, gEnumerationTargetPort);
    IDirectPlayImp4* searcher = make();
    Found found;
    searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);  // empty address: broadcast
    std::vector<std::vector<uint8_t>> requests = fakeHost.receiveAll();
    ASSERT_EQ(requests.size(), 3u);  // a request always goes out three times
    EXPECT_EQ(requests[0].size(), 4 + 7u);
    // The copies are identical, cookie included, so an answer to whichever copy arrives is valid.
    EXPECT_EQ(requests[0], requests[2]);
    std::vector<uint8_t> cookie = cookieOf(requests[0]);
    std::vector<uint8_t> stale = cookie;
    // One flipped bit keeps the datagram well formed and makes only the cookie wrong.
    stale[0] ^= 1;

    // The cases build on each other, so their order matters: foundAfter is the running total, not
    // what one datagram adds. A host is told apart by address and port together, which is why port
    // 3001 raises the total to 2 while a second answer from port 3000 leaves it at 1.
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        int foundAfter;
    } cases[] = {
        {"first answer", answer("GXII", cookie, 3000, "One"), 1},
        {"same address and port again", answer("GXII", cookie, 3000, "Changed"), 1},
        {"same address, other port", answer("GXII", cookie, 3001, "Two"), 2},
        {"earlier request's cookie", answer("GXII", stale, 3002, "Stale"), 2},
        {"game name in other letter case", answer("gxii", cookie, 3003, "Case"), 2},
        {"a request at a searcher", request("GXII", 5), 2},
        {"ENet port 0", answer("GXII", cookie, 0, "Zero"), 2},
        {"third host", answer("GXII", cookie, 3004, "Three"), 3},
    };
    for (const Case& c : cases) {
        fakeHost.sendTo(c.datagram, gEnumerationPort);
        runFor(2);
        EXPECT_EQ(searcher->FoundHostCount(), c.foundAfter) << c.what;
    }
    searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);
    ASSERT_EQ(found.names.size(), 3u);
    EXPECT_EQ(found.names[0], "One");  // the first answer stays
    EXPECT_EQ(found.names[1], "Two");
    EXPECT_EQ(found.names[2], "Three");
    EXPECT_EQ(found.sessions[1].guidInstance.Data2, 3001);
}

TEST_F(Discovery, MalformedAnswersAreDroppedAndLoggedWithTheSource) {
    RawUdp fakeHost(1, gEnumerationTargetPort);
    IDirectPlayImp4* searcher = make();
    Found found;
    searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);
    std::vector<uint8_t> cookie = cookieOf(fakeHost.receiveAll().at(0));
    std::vector<uint8_t> good = answer("GXII", cookie, 3000, "One");
    std::vector<uint8_t> unterminated = good;
    unterminated.resize(4 + 14 + 3);  // ends inside the session name
    // Complete in every field; only the 256 character session name is beyond what is accepted.
    std::vector<uint8_t> longName = answer("GXII", cookie, 3000, std::string(256, 'n'));
    std::vector<uint8_t> tooLong = good + std::vector<uint8_t>{0};
    std::vector<uint8_t> tooShort(good.begin(), good.end() - 1);
    std::vector<uint8_t> noGameEnd{'E', 'G', 'X'};
    for (const auto& bad : {unterminated, longName, tooLong, tooShort, noGameEnd, std::vector<uint8_t>{'E'}}) {
        // Cleared each time, so a line logged for an earlier datagram cannot satisfy the check for
        // this one.
        logLines().clear();
        advance(1000);  // each in a second of its own: refusals are logged a few a second
        fakeHost.sendTo(bad, gEnumerationPort);
        runFor(2);
        EXPECT_EQ(searcher->FoundHostCount(), 0);
        EXPECT_TRUE(logged("127.0.0.1:" + std::to_string(gEnumerationTargetPort))) << bad.size();
    }
    // The same search still takes a proper answer, so the refusals have not ended it or changed
    // its cookie.
    fakeHost.sendTo(good, gEnumerationPort);
    runFor(2);
    EXPECT_EQ(searcher->FoundHostCount(), 1);
}

TEST_F(Discovery, AFloodOfMalformedDatagramsLeavesTheLogBoundedAndCountsWhatItDropped) {
    host();
    // Different loopback addresses count as different sources, so each sender here has its own log
    // allowance.
    RawUdp flooder(3);
    RawUdp other(4);
    logLines().clear();
    // In batches the socket's buffer holds, all within one second.
    for (int batch = 0; batch < 20; ++batch) {
        for (int i = 0; i < 50; ++i) flooder.sendTo({'E', 'x'}, gEnumerationTargetPort);  // no game name end
        runFor(1);
    }
    other.sendTo({'E', 'y'}, gEnumerationTargetPort);
    runFor(20);
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    const auto count = [](const std::string& what) {
        size_t n = 0;
        for (const std::string& line : logLines()) n += line.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("from 127.0.0.3:"), kRefusalLogsPerSourcePerSecond);
    // Another sender is still heard.
    EXPECT_EQ(count("from 127.0.0.4:"), 1u);
    EXPECT_LE(logLines().size(), 10u);
    // When the second ends, the dropped ones are told as a count.
    advance(1000);
    runFor(2);
    EXPECT_EQ(count("997 more refused discovery datagrams from 127.0.0.3 not logged"), 1u);
    // And the host still answers a real request.
    RawUdp asker(5);
    asker.sendTo(request("GXII", 7), gEnumerationTargetPort);
    runFor(5);
    EXPECT_EQ(asker.receiveAll().size(), 1u);
}

TEST_F(Discovery, TheFoundListKeepsAtMost64Hosts) {
    RawUdp fakeHost(1, gEnumerationTargetPort);
    IDirectPlayImp4* searcher = make();
    // The null context is fine only because this is the sole call: the first one reports nothing,
    // so collect never runs and never dereferences it.
    searcher->EnumSessions(nullptr, 0, collect, nullptr, kAsync);
    std::vector<uint8_t> cookie = cookieOf(fakeHost.receiveAll().at(0));
    // Ports start at 1 because an answer with port 0 is refused. Each port makes a separate host,
    // so 70 are offered and 6 find no room.
    for (int port = 1; port <= 70; ++port) fakeHost.sendTo(answer("GXII", cookie, uint16_t(port), "S"), gEnumerationPort);
    runFor(5);
    EXPECT_EQ(searcher->FoundHostCount(), 64);
}

TEST_F(Discovery, HostAnswersItsOwnGameOnlyAndCapsItsAnswers) {
    host();
    RawUdp asker(2);
    asker.sendTo(request("GXII", 0xA1B2C3D4), gEnumerationTargetPort);
    asker.sendTo(request("gxii", 1), gEnumerationTargetPort);
    asker.sendTo(request("GXII", 2) + std::vector<uint8_t>{0}, gEnumerationTargetPort);  // one byte too long
    runFor(60);
    auto answers = asker.receiveAll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].size(), 4 + 5 + 42u);  // "GXII", "Alpha"
    // The cookie begins at byte 7, after 'E', the four letters of the game name, its zero and the
    // kind byte. It comes back unchanged, as D4 C3 B2 A1.
    EXPECT_EQ(std::vector<uint8_t>(answers[0].begin() + 7, answers[0].begin() + 11), le32(0xA1B2C3D4));
    EXPECT_TRUE(logged("127.0.0.2:" + std::to_string(asker.port())));

    // A flood from one source gets 8 answers a second; from many, 64 in all.
    advance(1000);
    for (int i = 0; i < 50; ++i) asker.sendTo(request("GXII", uint32_t(i)), gEnumerationTargetPort);
    runFor(5);
    EXPECT_EQ(asker.receiveAll().size(), 8u);
    advance(1000);
    std::vector<std::unique_ptr<RawUdp>> sources;
    // Twelve sources with 10 requests each send 120. The limit of 8 per source alone would let 96
    // through, so a total of 64 shows that the overall limit works as well.
    for (int i = 0; i < 12; ++i) sources.push_back(std::make_unique<RawUdp>(10 + i));
    for (auto& s : sources)
        for (int i = 0; i < 10; ++i) s->sendTo(request("GXII", uint32_t(i)), gEnumerationTargetPort);
    runFor(5);
    size_t total = 0;
    for (auto& s : sources) total += s->receiveAll().size();
    EXPECT_EQ(total, 64u);
    // A new second answers again.
    advance(1000);
    asker.sendTo(request("GXII", 9), gEnumerationTargetPort);
    runFor(5);
    EXPECT_EQ(asker.receiveAll().size(), 1u);
}

TEST_F(Discovery, AddressTextNamesTheHostAndMaybeThePort) {
    RawUdp fakeHost(1, gEnumerationTargetPort);
    IDirectPlayImp4* searcher = make();
    char empty[] = "";
    // An empty address is accepted but starts nothing: no socket is opened and no request leaves.
    EXPECT_EQ(searcher->InitializeConnection(empty, 0), DP_OK);
    EXPECT_EQ(searcher->EnumerationSocket(), -1);  // idle
    EXPECT_TRUE(fakeHost.receiveAll().empty());

    // A colon with no digits after it names the host and leaves the port to the default.
    std::string named = "127.0.0.1:";
    EXPECT_EQ(searcher->InitializeConnection(named.data(), 0), DP_OK);
    EXPECT_EQ(fakeHost.receiveAll().size(), 3u);  // sent to the named host at once
    // Discovery is already running: EnumSessions only collects.
    Found found;
    searcher->EnumSessions(nullptr, 0, collect, &found, kAsync);
    EXPECT_TRUE(fakeHost.receiveAll().empty());

    // A host named with a trailing colon binds the default ENet port; with a
    // port, that port.
    IDirectPlayImp4* a = make();
    a->InitializeConnection(named.data(), 0);
    DPSESSIONDESC2 desc{};
    desc.dwMaxPlayers = 4;
    ASSERT_EQ(a->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS), DP_OK);
    // ENet keeps the port of an address in host byte order, so it compares directly with the
    // setting.
    EXPECT_EQ(a->OurHost()->address.port, gServerPort);
    IDirectPlayImp4* b = make();
    uint16_t other = freeUdpPort();
    gEnumerationTargetPort = freeUdpPort();  // the first host holds the discovery port
    std::string withPort = "127.0.0.1:" + std::to_string(other);
    b->InitializeConnection(withPort.data(), 0);
    ASSERT_EQ(b->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS), DP_OK);
    EXPECT_EQ(b->OurHost()->address.port, other);
}

TEST_F(Discovery, OverlongAddressTextsAreRefusedNotCut) {
    IDirectPlayImp4* searcher = make();
    // One text is too long in its host part, the other in its port part with 12 digits. Both must
    // fail before any socket is opened, which the -1 below confirms.
    std::string longHost(256, 'h');
    std::string longPort = "127.0.0.1:" + std::string(12, '1');
    EXPECT_EQ(searcher->InitializeConnection(longHost.data(), 0), DPERR_GENERIC_FAILURE);
    EXPECT_EQ(searcher->InitializeConnection(longPort.data(), 0), DPERR_GENERIC_FAILURE);
    EXPECT_EQ(searcher->EnumerationSocket(), -1);
    EXPECT_TRUE(logged("refused"));
}

TEST_F(Discovery, ParsersTakeExactSizes) {
    uint8_t buffer[400];
    size_t size = BuildEnumerationRequest("GXII", 42, buffer, sizeof buffer);
    ASSERT_EQ(size, 11u);
    uint32_t cookie = 0;
    EXPECT_TRUE(ParseEnumerationRequest(buffer, size, "GXII", &cookie));
    EXPECT_EQ(cookie, 42u);
    // Tries each shorter length from 0 to 10 bytes, so a request cut at any point is refused.
    for (size_t cut = 0; cut < size; ++cut) EXPECT_FALSE(ParseEnumerationRequest(buffer, cut, "GXII", &cookie));
    EnumerationWords words;
    words.dwUser4 = 9;
    size = BuildEnumerationAnswer("GXII", 42, 0, 5000, "Beta", words, buffer, sizeof buffer);
    // The two names have 4 letters each and the rest of an answer takes 42 bytes, 50 in all.
    ASSERT_EQ(size, 4 + 4 + 42u);
    FoundHost host;
    EXPECT_TRUE(ParseEnumerationAnswer(buffer, size, "GXII", 42, &host));
    EXPECT_EQ(host.port, 5000);
    EXPECT_STREQ(host.sessionName, "Beta");
    EXPECT_EQ(host.dwUser4, 9u);
    for (size_t cut = 0; cut < size; ++cut) EXPECT_FALSE(ParseEnumerationAnswer(buffer, cut, "GXII", 42, &host));
    // The bytes are the ones accepted above; only the expected cookie differs, 43 instead of 42.
    EXPECT_FALSE(ParseEnumerationAnswer(buffer, size, "GXII", 43, &host));
    // The answer would take 4 + 256 + 42 = 302 bytes and fit the 400 byte buffer, so the result 0
    // comes from the length of the name, not from a lack of room.
    EXPECT_EQ(BuildEnumerationAnswer("GXII", 1, 0, 1, std::string(256, 'x').c_str(), words, buffer, sizeof buffer), 0u);
}

TEST_F(Discovery, StartUpObjectsWorkWithoutANetwork) {
    IDirectPlayImp4* object = make();
    object->Tick();
    // The callback captures nothing, so that it can be passed as a plain function pointer; its
    // results travel through the context pointer into this struct.
    struct Seen {
        int calls = 0;
        std::string connection, shortName;
        DWORD size = 0;
        bool tcp = false;
    } seen;
    object->EnumConnections(nullptr,
                            [](const GUID* sp, void* data, DWORD size, const DPNAME* name, DWORD, void* context) -> BOOL {
                                Seen* s = static_cast<Seen*>(context);
                                ++s->calls;
                                // Compares addresses, not contents: the provider must be passed as
                                // the global GUID itself, and an equal copy would not pass.
                                s->tcp = sp == &DPSPGUID_TCPIP;
                                s->connection = static_cast<const char*>(data);
                                s->size = size;
                                s->shortName = name->lpszShortNameA;
                                return 1;
                            },
                            &seen, 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.tcp);
    EXPECT_EQ(seen.connection, "Open the TCP, sesame");
    // The size counts the terminating zero: 20 characters and 1 more.
    EXPECT_EQ(seen.size, 21u);
    EXPECT_EQ(seen.shortName, "DPTCPIPFaker");
    DPID id = 0;
    EXPECT_EQ(player(object, &id), DPERR_GENERIC_FAILURE);  // no session yet
    // Closing an object that never opened a session succeeds.
    EXPECT_EQ(object->Close(), DP_OK);
    EXPECT_STREQ(gGameName, "GXII");
}
