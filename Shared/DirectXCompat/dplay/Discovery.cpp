// Session discovery: the request and answer datagrams and the discovery
// socket of IDirectPlayImp4.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

// Finds sessions over a UDP socket: a searcher sends a request with a random cookie, a host of the
// same game answers with its port, session name and counts, and the searcher collects the answers
// in a linked list. TickEnumerationSocket drains the socket into HandleDatagram, which plays the
// host's or the searcher's part by its isHost argument. EnumSessions carries a search from call to
// call through mEnumStarted and mEnumFinished and reports new entries to a callback. The Build and
// Parse functions share one byte layout and must change in pairs. Per-second limits hold down
// answers sent and refusals logged.
HX_FILE_LOGGER(discoverylog);

namespace Hollin {

namespace {

constexpr size_t kDatagramBuffer = 8192;

// Reads byte by byte, so the value may sit at an odd offset and the result does not depend on the
// machine's byte order: 78 56 34 12 gives 0x12345678. Each byte is widened to uint32_t first,
// because shifting a promoted int by 24 could run into its sign bit.
uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void writeLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Both arguments are in network byte order, as recvfrom delivers them. The text stays "?" if
// inet_ntop fails.
std::string sourceText(uint32_t address, uint16_t port) {
    char text[INET_ADDRSTRLEN] = "?";
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(port));
}

std::string addressText(uint32_t address) {
    char text[INET_ADDRSTRLEN] = "?";
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// The game name at offset 1 must end inside the datagram and equal ours
// exactly. Answers its length, or -1.
int matchGameName(const uint8_t* data, size_t size, const char* gameName) {
    // Two bytes are the least that can hold the tag and the terminator of an empty name, and the
    // check also keeps size - 1 from wrapping for an empty datagram.
    if (size < 2 || data[0] != 'E') return -1;
    const void* end = std::memchr(data + 1, 0, size - 1);
    if (!end) return -1;
    size_t n = static_cast<const uint8_t*>(end) - (data + 1);
    // The strcmp cannot run past the datagram, because memchr has already found a terminator
    // inside it.
    if (n >= kGameNameSize || std::strcmp(reinterpret_cast<const char*>(data + 1), gameName) != 0) return -1;
    return static_cast<int>(n);
}

}  // namespace

// For a name of n characters the layout is 'E', the name with its terminator, the kind byte 0 at n
// + 2 and the cookie at n + 3. The name "ABC" gives 10 bytes, with the kind at offset 5 and the
// cookie at 6 to 9. A name that is too long or a buffer that is too small gives 0, and nothing is
// written.
size_t BuildEnumerationRequest(const char* gameName, uint32_t cookie, uint8_t* out, size_t capacity) {
    size_t n = strnlen(gameName, kGameNameSize);
    if (n >= kGameNameSize || n + 7 > capacity) return 0;
    out[0] = 'E';
    std::memcpy(out + 1, gameName, n + 1);
    out[n + 2] = 0;
    writeLE32(out + n + 3, cookie);
    return n + 7;
}

bool ParseEnumerationRequest(const uint8_t* data, size_t size, const char* gameName, uint32_t* cookie) {
    int n = matchGameName(data, size, gameName);
    // The size must match to the byte, so trailing data is refused as well as a short datagram,
    // and the cookie is written only on success.
    if (n < 0 || size != size_t(n) + 7 || data[n + 2] != 0) return false;
    *cookie = readLE32(data + n + 3);
    return true;
}

// The layout up to the cookie is that of the request, with kind 1. The bind address follows at n +
// 7, the port at n + 11, the session name at n + 13 and seven words at n + m + 14. With n = 3 and
// m = 4 the words begin at 21 and the whole answer is 49 bytes. The order of the words must match
// the reads in ParseEnumerationAnswer.
size_t BuildEnumerationAnswer(const char* gameName, uint32_t cookie, uint32_t bindAddress, uint16_t port,
                              const char* sessionName, const EnumerationWords& w, uint8_t* out, size_t capacity) {
    size_t n = strnlen(gameName, kGameNameSize);
    size_t m = strnlen(sessionName, ENET_STRING_LEN);
    if (n >= kGameNameSize || m >= ENET_STRING_LEN || n + m + 42 > capacity) return 0;
    out[0] = 'E';
    std::memcpy(out + 1, gameName, n + 1);
    out[n + 2] = 1;
    writeLE32(out + n + 3, cookie);
    writeLE32(out + n + 7, bindAddress);
    out[n + 11] = uint8_t(port);
    out[n + 12] = uint8_t(port >> 8);
    std::memcpy(out + n + 13, sessionName, m + 1);
    const uint32_t words[7] = {w.dwFlags, w.dwUser1, w.dwUser2, w.dwUser3, w.dwUser4, w.dwMaxPlayers,
                               w.dwCurrentPlayers};
    for (int i = 0; i < 7; ++i) writeLE32(out + n + m + 14 + 4 * i, words[i]);
    return n + m + 42;
}

// Fills everything in the host entry except its address and link, which HandleDatagram sets. The
// bind address in the datagram is passed over; the address that counts is the one the datagram
// came from. The entry stays untouched until all checks have passed.
bool ParseEnumerationAnswer(const uint8_t* data, size_t size, const char* gameName, uint32_t cookie,
                            FoundHost* host) {
    int n = matchGameName(data, size, gameName);
    // At least n + 14 bytes leave one byte for the session name, so the length given to the memchr
    // below is 1 or more.
    if (n < 0 || size < size_t(n) + 14 || data[n + 2] != 1) return false;
    if (readLE32(data + n + 3) != cookie) return false;
    // The low byte comes first: 0x10 0x27 reads as 0x2710, port 10000. Port 0 is refused because
    // nobody could connect to it.
    uint16_t port = uint16_t(data[n + 11] | data[n + 12] << 8);
    if (port == 0) return false;
    const uint8_t* name = data + n + 13;
    const void* end = std::memchr(name, 0, size - (n + 13));
    if (!end) return false;
    size_t m = static_cast<const uint8_t*>(end) - name;
    if (m >= ENET_STRING_LEN || size != size_t(n) + m + 42) return false;
    host->port = port;
    std::memcpy(host->sessionName, name, m + 1);
    host->password[0] = 0;
    const uint8_t* w = data + n + m + 14;
    host->dwFlags = readLE32(w);
    host->dwUser1 = readLE32(w + 4);
    host->dwUser2 = readLE32(w + 8);
    host->dwUser3 = readLE32(w + 12);
    host->dwUser4 = readLE32(w + 16);
    host->dwMaxPlayers = readLE32(w + 20);
    host->dwCurrentPlayers = readLE32(w + 24);
    return true;
}

// ---- the object's discovery state ------------------------------------------

uint32_t IDirectPlayImp4::NewCookie() {
    // The system's random source: a draw of the game's own generators would
    // shift the game's sequence on one machine only.
    uint32_t cookie = 0;
    // A short or failed draw mixes in the clock, so that the cookie still differs from one search
    // to the next.
    if (getrandom(&cookie, sizeof cookie, 0) != sizeof cookie) {
        discoverylog.error("no system random bytes for the discovery cookie (errno %d)", errno);
        cookie ^= NetNow() * 2654435761u;
    }
    return cookie;
}

// Closes the socket in use first, so a failure leaves mEnumerationSocket at -1 and the sending and
// reading methods then do nothing.
bool IDirectPlayImp4::CreateEnumerationSocket(uint16_t port) {
    DestroyEnumerationSocket();
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    int flags = fcntl(s, F_GETFL, 0);
    // The socket must not block: TickEnumerationSocket reads until recvfrom reports that nothing
    // is left, and on a blocking socket that last read would hang the caller.
    bool blockerr = flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0;
    HX_ASSERT(!blockerr);
    int yes = 1;
    // Without SO_BROADCAST the system refuses a sendto to a broadcast address.
    bool broaderr = setsockopt(s, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) < 0;
    HX_ASSERT(!broaderr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        fprintf(stderr, "Failed to bind host enumeration socket!\n");
        ::close(s);
        return false;
    }
    mEnumerationSocket = s;
    return true;
}

void IDirectPlayImp4::DestroyEnumerationSocket() {
    if (mEnumerationSocket >= 0) ::close(mEnumerationSocket);
    mEnumerationSocket = -1;
}

// Address and port are both in network byte order. A sender taken from recvfrom can be passed on
// as it is, while a configured port needs htons at the call.
void IDirectPlayImp4::SendDatagram(const uint8_t* data, size_t size, uint32_t address, uint16_t port) {
    if (mEnumerationSocket < 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = port;
    ssize_t result = ::sendto(mEnumerationSocket, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    HX_ASSERT(result != -1);
}

// Begins a new search: the new cookie makes answers to earlier requests fail the check, and the
// list is emptied to match. The request goes out three times because UDP may lose a datagram; the
// extra answers this causes are dropped in HandleDatagram as duplicates.
void IDirectPlayImp4::BroadcastEnumerationRequest(uint16_t port) {
    HX_ASSERT(mEnumerationSocket != -1);
    mCookie = NewCookie();
    RemoveFoundHosts();
    uint8_t request[kGameNameSize + 7];
    size_t size = BuildEnumerationRequest(gGameName, mCookie, request, sizeof request);
    in_addr target{};
    // A setting that is not a dotted IPv4 address falls back to the limited broadcast address.
    if (inet_pton(AF_INET, gBroadcastAddress, &target) != 1) target.s_addr = htonl(INADDR_BROADCAST);
    for (int i = 0; i < 3; ++i) SendDatagram(request, size, target.s_addr, htons(port));
    mLastEnumRequest = NetNow();
}

// Keeps the cookie and the found hosts, unlike the first broadcast. Late answers to an earlier
// sending still count, and hosts already listed are not reported again.
void IDirectPlayImp4::RepeatEnumerationRequest(uint16_t port) {
    if (mEnumerationSocket < 0) return;
    uint8_t request[kGameNameSize + 7];
    size_t size = BuildEnumerationRequest(gGameName, mCookie, request, sizeof request);
    in_addr target{};
    if (inet_pton(AF_INET, gBroadcastAddress, &target) != 1) target.s_addr = htonl(INADDR_BROADCAST);
    SendDatagram(request, size, target.s_addr, htons(port));
    mLastEnumRequest = NetNow();
}

void IDirectPlayImp4::SendEnumerationRequestToCertainIP() {
    HX_ASSERT(mEnumerationSocket != -1);
    RemoveFoundHosts();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(mHostText, nullptr, &hints, &found) != 0 || !found) {
        discoverylog.error("cannot resolve the host \"%s\"", escapeLogText(mHostText).c_str());
        return;
    }
    // The address is copied out first, because freeaddrinfo releases the memory that ai_addr
    // points to.
    uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    mCookie = NewCookie();
    uint8_t request[kGameNameSize + 7];
    size_t size = BuildEnumerationRequest(gGameName, mCookie, request, sizeof request);
    for (int i = 0; i < 3; ++i) SendDatagram(request, size, address, htons(gEnumerationTargetPort));
    // Marks the search as running, so the next EnumSessions goes straight to polling. Its own
    // start would broadcast, draw another cookie and so discard the answers to this request.
    mEnumStart = NetNow();
    mEnumFinished = false;
    mEnumStarted = true;
}

// Refreshes what the host advertises; a null desc means mDesc. The texts are copied, so later
// answers do not depend on the caller's strings. A text that does not fit leaves the previous one
// in place, while the numeric words are taken over in either case.
void IDirectPlayImp4::UpdateEnumerationResponseData(bool withNames, const Windows::DPSESSIONDESC2* desc) {
    if (!desc) desc = &mDesc;
    if (withNames) {
        const char* name = desc->lpszSessionNameA ? desc->lpszSessionNameA : "";
        bool nameFits = strnlen(name, ENET_STRING_LEN) < ENET_STRING_LEN;
        HX_ASSERT(nameFits);
        if (nameFits) std::memcpy(mAnswerName, name, std::strlen(name) + 1);
        const char* password = desc->lpszPasswordA ? desc->lpszPasswordA : "";
        bool passwordFits = strnlen(password, ENET_STRING_LEN) < ENET_STRING_LEN;
        HX_ASSERT(passwordFits);
        if (passwordFits) std::memcpy(mAnswerPassword, password, std::strlen(password) + 1);
    }
    mAnswerWords.dwFlags = desc->dwFlags;
    mAnswerWords.dwUser1 = desc->dwUser1;
    mAnswerWords.dwUser2 = desc->dwUser2;
    mAnswerWords.dwUser3 = desc->dwUser3;
    mAnswerWords.dwUser4 = desc->dwUser4;
    mAnswerWords.dwMaxPlayers = desc->dwMaxPlayers;
    mAnswerWords.dwCurrentPlayers = desc->dwCurrentPlayers;
}

// Limits answers by one-second windows, one for all sources together and one for each address. The
// unsigned differences stay right when the clock wraps: 5 - 0xFFFFFFF0 is 21 ms. A true result has
// already counted the answer, so ask once for each answer.
bool IDirectPlayImp4::AnswerAllowed(uint32_t address, uint16_t port) {
    uint32_t now = NetNow();
    if (now - mAnswerWindowStart >= 1000) {
        mAnswerWindowStart = now;
        mAnswersInWindow = 0;
    }
    AnswerSource* source = nullptr;
    // Clears expired windows and looks up this address in one pass. Elements are erased only
    // behind the one that source points to, so the pointer stays good to the end of the loop.
    for (auto it = mAnswerSources.begin(); it != mAnswerSources.end();) {
        if (now - it->windowStart >= 1000) {
            it = mAnswerSources.erase(it);
            continue;
        }
        if (it->address == address) source = &*it;
        ++it;
    }
    // Tested before a new source is added, so a flood over the limit cannot lengthen the list. The
    // count steps past the limit on the first refusal, which makes the equality true once a window
    // and gives one log line.
    if (mAnswersInWindow >= kAnswersPerSecond) {
        if (mAnswersInWindow == kAnswersPerSecond)
            discoverylog.error("discovery request from %s dropped: %u answers this second",
                               sourceText(address, port).c_str(), kAnswersPerSecond);
        ++mAnswersInWindow;
        return false;
    }
    if (!source) {
        mAnswerSources.push_back({address, now, 0, false});
        source = &mAnswerSources.back();
    }
    if (source->count >= kAnswersPerSourcePerSecond) {
        if (!source->logged)
            discoverylog.error("discovery request from %s dropped: %u answers this second to that address",
                               sourceText(address, port).c_str(), kAnswersPerSourcePerSecond);
        source->logged = true;
        return false;
    }
    ++source->count;
    ++mAnswersInWindow;
    return true;
}

void IDirectPlayImp4::TellDroppedDatagrams(uint32_t dropped, const char* from) {
    discoverylog.error("%u more refused discovery datagrams from %s not logged", dropped, from);
}

// Reports and removes the windows that are over, or all of them when all is set. Removing an entry
// is what lets its address have log lines again.
void IDirectPlayImp4::FlushRefusalCounts(RefusalLog& log, uint32_t now, bool all) {
    for (auto it = log.sources.begin(); it != log.sources.end();) {
        if (!all && now - it->windowStart < 1000) {
            ++it;
            continue;
        }
        if (it->dropped) log.tell(it->dropped, addressText(it->address).c_str());
        it = log.sources.erase(it);
    }
    if (log.untracked && (all || now - log.untrackedStart >= 1000)) {
        log.tell(log.untracked, "other addresses");
        log.untracked = 0;
    }
}

// Answers whether the caller may write its log line now; otherwise the refusal is only counted. If
// the limit were 3, ten refusals from one address in a second would give three lines and later a
// summary of 7. Expired windows are flushed first, so an old entry for this address does not hold
// back a new line.
bool IDirectPlayImp4::RefusalLogAllowed(RefusalLog& log, uint32_t address) {
    const uint32_t now = NetNow();
    FlushRefusalCounts(log, now, false);
    RefusalSource* source = nullptr;
    for (RefusalSource& r : log.sources)
        if (r.address == address) source = &r;
    if (!source) {
        // The table has a fixed limit, so a flood from changing addresses cannot make it grow.
        // Those that find no place share one count and one window.
        if (log.sources.size() >= kRefusalSources) {
            if (!log.untracked) log.untrackedStart = now;
            ++log.untracked;
            return false;
        }
        log.sources.push_back({address, now, 0, 0});
        source = &log.sources.back();
    }
    if (source->logged < kRefusalLogsPerSourcePerSecond) {
        ++source->logged;
        return true;
    }
    ++source->dropped;
    return false;
}

// Checks the shape, then the game name, then the kind, and logs what it refuses through the
// per-address limit. A host answers requests and a searcher stores answers; the opposite kind is
// ignored without a log line. If reply is set, the answer goes to it instead of the socket.
void IDirectPlayImp4::HandleDatagram(const uint8_t* data, size_t size, uint32_t address, uint16_t port, bool isHost,
                                     const DatagramReply& reply) {
    if (size < 2 || data[0] != 'E' || !std::memchr(data + 1, 0, size - 1)) {
        if (RefusalLogAllowed(address))
            discoverylog.error("malformed discovery datagram of %zu bytes from %s dropped", size,
                           sourceText(address, port).c_str());
        return;
    }
    if (matchGameName(data, size, gGameName) < 0) {
        if (RefusalLogAllowed(address))
            discoverylog.info("discovery datagram of another game from %s ignored", sourceText(address, port).c_str());
        return;
    }
    size_t n = std::strlen(reinterpret_cast<const char*>(data + 1));
    // A datagram may end right at the name's terminator: with n = 3 and 5 bytes there is no offset
    // 5. The value 0xFF then stands for no kind and fails both parsers.
    uint8_t kind = n + 2 < size ? data[n + 2] : 0xFF;
    if (isHost) {
        uint32_t cookie = 0;
        if (kind == 1) return;  // answers are for searchers
        if (!ParseEnumerationRequest(data, size, gGameName, &cookie)) {
            if (RefusalLogAllowed(address))
                discoverylog.error("malformed discovery request of %zu bytes from %s dropped", size,
                               sourceText(address, port).c_str());
            return;
        }
        // Asked only after the request has parsed, so malformed datagrams do not use up the
        // allowance.
        if (!AnswerAllowed(address, port)) return;
        uint32_t bindAddress = 0;
        uint16_t enetPort = gServerPort;
        // Once the ENet host exists, its own address and port are advertised, which covers a port
        // named by the user. ENet keeps the port in host byte order, as the builder expects.
        if (mOurHost) {
            bindAddress = mOurHost->address.host;
            enetPort = mOurHost->address.port;
        }
        uint8_t answer[kGameNameSize + ENET_STRING_LEN + 42];
        size_t answerSize = BuildEnumerationAnswer(gGameName, 0, bindAddress, enetPort, mAnswerName, mAnswerWords,
                                                   answer, sizeof answer);
        if (!answerSize) return;
        // The answer is built with cookie 0 and the request's four bytes are laid over it. Both
        // datagrams carry the same game name, so the cookie sits at the same offset in each.
        std::memcpy(answer + n + 3, data + n + 3, 4);  // the request's cookie bytes
        if (reply)
            reply(answer, answerSize);
        else
            SendDatagram(answer, answerSize, address, port);
        return;
    }
    if (kind == 0) return;  // requests are for hosts
    FoundHost parsed;
    if (!ParseEnumerationAnswer(data, size, gGameName, mCookie, &parsed)) {
        // Tells an answer to an earlier search, which is normal after a restart, from a malformed
        // one. The size test must come before the read of the cookie.
        bool stale = kind == 1 && size >= n + 7 && readLE32(data + n + 3) != mCookie;
        if (!RefusalLogAllowed(address))
            return;
        if (stale)
            discoverylog.info("discovery answer from %s to an earlier request ignored",
                              sourceText(address, port).c_str());
        else
            discoverylog.error("malformed discovery answer of %zu bytes from %s dropped", size,
                               sourceText(address, port).c_str());
        return;
    }
    // One walk looks for a duplicate and leaves link at the tail. New hosts must go to the end,
    // because mReportCursor counts positions from the front. For a host already listed the first
    // answer stands and its counts are not refreshed.
    FoundHost** link = &mFoundHosts;
    for (FoundHost* h = mFoundHosts; h; h = h->next) {
        if (h->address == address && h->port == parsed.port) return;
        link = &h->next;
    }
    if (mFoundCount >= int(kMaxFoundHosts)) {
        if (RefusalLogAllowed(address))
            discoverylog.error("discovery answer from %s dropped: %zu sessions already found",
                           sourceText(address, port).c_str(), kMaxFoundHosts);
        return;
    }
    FoundHost* host = new FoundHost(parsed);
    host->address = address;
    host->next = nullptr;
    *link = host;
    ++mFoundCount;
}

// Reads until the socket is empty. The buffer is static and shared by all calls, so a handler must
// copy whatever it wants to keep.
void IDirectPlayImp4::TickEnumerationSocket(bool isHost) {
    if (mEnumerationSocket < 0) return;
    static uint8_t buffer[kDatagramBuffer];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        // With MSG_TRUNC Linux returns the real length of the datagram even when it was cut. One
        // of 9000 bytes gives 9000, which exceeds the buffer and is dropped below instead of being
        // parsed in part.
        ssize_t got = ::recvfrom(mEnumerationSocket, buffer, sizeof buffer, MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0) {
            if (errno == EINTR) continue;
            FlushRefusalCounts(NetNow(), false);
            return;  // nothing pending (or a reported send error): try again next tick
        }
        if (size_t(got) > sizeof buffer) {
            if (RefusalLogAllowed(from.sin_addr.s_addr))
                discoverylog.error("discovery datagram of %zd bytes from %s dropped", got,
                               sourceText(from.sin_addr.s_addr, from.sin_port).c_str());
            continue;
        }
        HandleDatagram(buffer, size_t(got), from.sin_addr.s_addr, from.sin_port, isHost);
        if (mEnumerationSocket < 0) return;
    }
}

// Reports each found host once in a search: entries before mReportCursor are skipped, and the
// cursor moves on before the callback runs. The text pointers lead into the list entry and last
// until RemoveFoundHosts. A final call ends with a null descriptor and the timed-out flag.
void IDirectPlayImp4::GiveResultsToCallback(const Windows::GUID& application,
                                            Windows::LPDPENUMSESSIONSCALLBACK2 callback, void* context, bool final,
                                            Windows::DWORD) {
    Windows::DWORD timeOut = 0;
    int index = 0;
    for (FoundHost* h = mFoundHosts; h; h = h->next, ++index) {
        if (index < mReportCursor) continue;
        Windows::DPSESSIONDESC2 desc{};
        desc.dwSize = 80;
        desc.dwFlags = h->dwFlags;
        // Open reads the address and port back from Data1 and Data2 of this id when the game
        // joins, so the two places must agree.
        desc.guidInstance.Data1 = h->address;
        desc.guidInstance.Data2 = h->port;
        desc.guidApplication = application;
        desc.dwMaxPlayers = h->dwMaxPlayers;
        desc.dwCurrentPlayers = h->dwCurrentPlayers;
        desc.lpszSessionNameA = h->sessionName;
        desc.lpszPasswordA = h->password;
        desc.dwReserved1 = h->address;
        desc.dwReserved2 = h->port;
        desc.dwUser1 = h->dwUser1;
        desc.dwUser2 = h->dwUser2;
        desc.dwUser3 = h->dwUser3;
        desc.dwUser4 = h->dwUser4;
        mReportCursor = index + 1;
        if (callback) callback(&desc, &timeOut, 0, context);
    }
    if (final && callback) callback(nullptr, &timeOut, Windows::DPESC_TIMEDOUT, context);
}

// The cursor goes back to 0 together with the list; otherwise the first hosts of the next search
// would be skipped as already reported.
void IDirectPlayImp4::RemoveFoundHosts() {
    while (mFoundHosts) {
        FoundHost* next = mFoundHosts->next;
        delete mFoundHosts;
        mFoundHosts = next;
    }
    mFoundCount = 0;
    mReportCursor = 0;
}

void IDirectPlayImp4::EndEnumeration() {
    RemoveFoundHosts();
    DestroyEnumerationSocket();
    mEnumStarted = false;
}

// Works as a small state machine. The first call sends the request and, if asynchronous, returns
// at once; later calls poll and report. Without the async flag the first call stays here until
// timeOut has passed. After the end, calls return at once until EndEnumeration or ResetSession
// clears mEnumStarted.
Windows::HRESULT IDirectPlayImp4::EnumSessions(Windows::DPSESSIONDESC2* desc, Windows::DWORD timeOut,
                                               Windows::LPDPENUMSESSIONSCALLBACK2 callback, void* context,
                                               Windows::DWORD flags) {
    HX_ASSERT(flags & Windows::DPENUMSESSIONS_RETURNSTATUS);
    Windows::GUID application{};
    if (desc) application = desc->guidApplication;
    if (!mEnumStarted) {
        if (!CreateEnumerationSocket(gEnumerationPort)) fprintf(stderr, "Failed to create eumeration socket!\n");
        BroadcastEnumerationRequest(gEnumerationTargetPort);
        mEnumStart = NetNow();
        if (flags & Windows::DPENUMSESSIONS_ASYNC) {
            mEnumStarted = true;
            mEnumFinished = false;
            return Windows::DP_OK;
        }
        HX_ASSERT(timeOut > 0);
        do {
            for (int i = 0; i < 100; ++i) NetWait();
            TickEnumerationSocket(false);
            GiveResultsToCallback(application, callback, context, false, flags);
        } while (NetNow() - mEnumStart < timeOut);
        mEnumStarted = true;
        mEnumFinished = true;
        DestroyEnumerationSocket();
        return Windows::DP_OK;
    }
    if (mEnumFinished) return Windows::DP_OK;
    // A timeOut of 0 means no limit, so such a search runs until the caller passes the stop flag.
    bool timedOut = timeOut != 0 && NetNow() - mEnumStart > timeOut;
    if (!(flags & Windows::DPENUMSESSIONS_STOPASYNC) && !timedOut) {
        // A search without an end (the local network page's) would otherwise
        // only ever see the hosts that were open when it began.
        constexpr uint32_t kRepeatMs = 1000;
        // A search for a named host is left out, since a repeat would go to the broadcast address
        // instead of that host.
        if (timeOut == 0 && !mHostNamed && NetNow() - mLastEnumRequest >= kRepeatMs)
            RepeatEnumerationRequest(gEnumerationTargetPort);
        TickEnumerationSocket(false);
        GiveResultsToCallback(application, callback, context, false, flags);
        return Windows::DP_OK;
    }
    TickEnumerationSocket(false);
    GiveResultsToCallback(application, callback, context, true, flags);
    mEnumFinished = true;
    DestroyEnumerationSocket();
    return Windows::DP_OK;
}

// Splits "host:port" at the first colon: "myhost:2300" gives lengths 6 and 11 - 6 - 1 = 4. Text
// without a colon is all host, and "myhost:" counts as no port named. Null or empty text changes
// nothing, and an address that is too long is refused before any member is touched. The saved host
// and port also decide where Open binds when this machine hosts.
Windows::HRESULT IDirectPlayImp4::InitializeConnection(void* connection, Windows::DWORD) {
    const char* text = static_cast<const char*>(connection);
    if (!text || !text[0]) return Windows::DP_OK;
    size_t length = strnlen(text, 1024);
    const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
    size_t hostLength = colon ? size_t(colon - text) : length;
    size_t portLength = colon ? length - hostLength - 1 : 0;
    if (hostLength >= sizeof mHostText || portLength >= sizeof mPortText || length >= 1024) {
        discoverylog.error("connection address of %zu characters refused (host at most %zu, port at most %zu)",
                           length, sizeof mHostText - 1, sizeof mPortText - 1);
        return Windows::DPERR_GENERIC_FAILURE;
    }
    mHostNamed = true;
    std::memcpy(mHostText, text, hostLength);
    mHostText[hostLength] = 0;
    mPortNamed = portLength > 0;
    std::memcpy(mPortText, colon ? colon + 1 : "", portLength);
    mPortText[portLength] = 0;
    if (!CreateEnumerationSocket(gEnumerationPort))
        fprintf(stderr, "Couldn't create enumeration socket for asking certain IP\n");
    SendEnumerationRequestToCertainIP();
    return Windows::DP_OK;
}

Windows::HRESULT IDirectPlayImp4::EnumConnections(const Windows::GUID*, Windows::LPDPENUMCONNECTIONSCALLBACK callback,
                                                  void* context, Windows::DWORD) {
    static char connection[] = "Open the TCP, sesame";
    static char shortName[] = "DPTCPIPFaker";
    static char longName[] = "DirectPlay4 TCP/IP Connection Faker";
    Windows::DPNAME name{16, 0, shortName, longName};
    if (callback) callback(&Windows::DPSPGUID_TCPIP, connection, sizeof connection, &name, 0, context);
    return Windows::DP_OK;
}

}  // namespace Hollin
