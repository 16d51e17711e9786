/*
 * Runs several session objects, bare ENet peers and plain UDP sockets in one process over the
 * loopback interface, on a clock that stands still until a test moves it. SetUp points the
 * networking globals at free ports and installs the clock, the wait hook and the log capture;
 * TearDown removes them after releasing the objects. Progress comes from step, which advances the
 * clock by a millisecond, ticks the objects and pumps the raw peers, while run repeats it until a
 * condition holds. The wait hook calls step too, so an object that waits for an answer keeps the
 * others moving. The packet builders at the end lay out messages byte by byte.
 */
#include "Harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Elements/Logging.h"

namespace dplaytest {

using namespace Hollin;
using namespace Windows;

namespace {
uint32_t gNow = 100000;
std::vector<std::string> gLines;
// Held while a line is added and while logged searches, so a line may arrive from another thread
// during a search.
std::mutex gLinesMutex;
void captureLine(const char* line) {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    // Stores a copy, so the logger's buffer only has to last for the call.
    gLines.push_back(line);
}
uint32_t clockNow() { return gNow; }
}  // namespace

uint32_t fakeNow() { return gNow; }
void advance(uint32_t ms) { gNow += ms; }
std::vector<std::string>& logLines() { return gLines; }
bool logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    for (const auto& line : gLines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

bool readable(int fd, int limitMs) {
    pollfd one{fd, POLLIN, 0};
    // A socket that reports only an error or a hang-up does not count as readable. A limit of 0
    // looks without waiting, and a negative one waits without end.
    return ::poll(&one, 1, limitMs) == 1 && (one.revents & POLLIN);
}

// Binding to port 0 lets the system pick a free port, and getsockname then tells which. The socket
// is closed before returning, so the number is not reserved and callers have to cope with a bind
// that fails.
uint16_t freeUdpPort() {
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

std::vector<uint16_t> freeUdpPorts(int count) {
    std::vector<int> held;
    std::vector<uint16_t> ports;
    for (int i = 0; i < count; ++i) {
        int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
        held.push_back(s);
        ports.push_back(ntohs(a.sin_port));
    }
    // The sockets stay open until all ports are picked, which makes the numbers distinct. Closing
    // each at once could give the same port twice.
    for (int s : held) ::close(s);
    return ports;
}

// ---- raw peers ----------------------------------------------------------------

RawEnetPeer::RawEnetPeer(int lastByte) {
    const std::string ip = "127.0.0." + std::to_string(lastByte);
    // The port may be taken between the lookup and the bind inside enet_host_create, so a failure
    // tries another. After 20 failures host stays null, which pump and the destructor allow for.
    for (int attempt = 0; attempt < 20 && !host; ++attempt) {
        mPort = freeUdpPort();
        ENetAddress address{};
        enet_address_set_host(&address, ip.c_str());
        address.port = mPort;
        host = enet_host_create(&address, 1, 1, 0, 0);
    }
}

RawEnetPeer::~RawEnetPeer() {
    if (host) enet_host_destroy(host);
}

ENetPeer* RawEnetPeer::startConnect(uint16_t hostPort) {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = hostPort;
    // Only begins the handshake. It completes during later pump calls, which set connected when
    // the answer arrives.
    peer = enet_host_connect(host, &address, 1, 0);
    return peer;
}

void RawEnetPeer::pump() {
    if (!host) return;
    ENetEvent event;
    // A timeout of 0 handles what has already arrived and never waits, so one thread can serve all
    // the peers in turn.
    while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            connected = true;
            // Without a startConnect call the connection came from the other side, and its peer is
            // kept so that send can answer.
            if (!peer) peer = event.peer;
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // The bytes are copied out first, because a received packet belongs to the receiver
            // and is destroyed on the next line. The callback gets the copy, a reference that
            // holds until received grows again.
            received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            if (onPacket) onPacket(*this, received.back());
        }
    }
}

// Needs a peer from startConnect or an incoming connection. The flush sends the packet now, not at
// the next pump.
void RawEnetPeer::send(const std::vector<uint8_t>& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(peer, 0, packet);
    enet_host_flush(host);
}

RawUdp::RawUdp(int lastByte, uint16_t port) {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // receiveAll reads until recv fails, so a blocking socket would hang there once the queue is
    // empty.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The last byte is merged into the loopback network number, so 5 gives 0x7F000005 and peers
    // can appear as different machines.
    a.sin_addr.s_addr = htonl(0x7F000000u | uint32_t(lastByte));
    a.sin_port = htons(port);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    // Read back from the socket because a port of 0 asks the system to choose one.
    mPort = ntohs(a.sin_port);
}

RawUdp::~RawUdp() {
    if (fd >= 0) ::close(fd);
}

void RawUdp::sendTo(const std::vector<uint8_t>& bytes, uint16_t port, const char* address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    a.sin_port = htons(port);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

std::vector<std::vector<uint8_t>> RawUdp::receiveAll() {
    std::vector<std::vector<uint8_t>> all;
    uint8_t buffer[9000];
    for (;;) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // An empty datagram returns 0 and is kept as an empty entry; only a negative result ends
        // the loop.
        if (got < 0) break;
        all.emplace_back(buffer, buffer + got);
    }
    return all;
}

// ---- the harness ----------------------------------------------------------------

void Loopback::SetUp() {
    // Comes first so that the ports, address and game name assigned below replace whatever it
    // loads.
    LoadNetworkSettings();
    const std::vector<uint16_t> ports = freeUdpPorts(3);
    gEnumerationPort = ports[0];
    gEnumerationTargetPort = ports[1];
    gServerPort = ports[2];
    std::strcpy(gBroadcastAddress, "127.0.0.1");
    std::strcpy(gGameName, "GXII");
    gNow = 100000;
    gLines.clear();
    SetNetClock(&clockNow);
    // Has to stay installed until the objects are released in TearDown, since closing a client
    // waits and the hook is what lets its host answer.
    SetNetWaitHook([this] { step(); });
    setLogSink(&captureLine);
}

void Loopback::TearDown() {
    // Clients leave first (their Close waits on the host), hosts last.
    std::vector<IDirectPlayImp4*> order;
    // The test compares before it decrements, so the unsigned index runs down to 0 without
    // wrapping. Within each group the newest object goes first.
    for (size_t i = objects.size(); i-- > 0;)
        if (!objects[i]->IsHost()) order.push_back(objects[i]);
    for (size_t i = objects.size(); i-- > 0;)
        if (objects[i]->IsHost()) order.push_back(objects[i]);
    for (IDirectPlayImp4* object : order) {
        // Taken off the list before the release, because a wait inside it runs step, which would
        // otherwise tick an object that is being destroyed. The objects still listed go on
        // ticking.
        objects.erase(std::find(objects.begin(), objects.end(), object));
        object->Release();
    }
    rawPeers.clear();
    // The events were handed to the players, so they are deleted only after the objects that hold
    // those players are gone.
    for (MPEventID event : events) MPDeleteEvent(event);
    SetNetWaitHook(nullptr);
    SetNetClock(nullptr);
    setLogSink(nullptr);
}

IDirectPlayImp4* Loopback::make() {
    // From here on step ticks the object and TearDown releases it, so a test must not release it
    // itself.
    objects.push_back(new IDirectPlayImp4);
    return objects.back();
}

RawEnetPeer* Loopback::makeRawPeer(int lastByte) {
    rawPeers.push_back(std::make_unique<RawEnetPeer>(lastByte));
    return rawPeers.back().get();
}

void Loopback::step() {
    // A Tick that waits calls back into step through the hook. The nested call returns at once, so
    // objects are not ticked inside one another, and the clock does not move either.
    if (stepping) return;
    stepping = true;
    advance(1);
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->Tick();
    for (auto& raw : rawPeers) raw->pump();
    stepping = false;
}

// The condition is tested before each step and once more after the last, so with 0 steps it is
// still checked once. Each step costs one millisecond of test time.
bool Loopback::run(const std::function<bool()>& condition, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

IDirectPlayImp4* Loopback::host(DWORD maxPlayers, DWORD flags) {
    IDirectPlayImp4* object = make();
    static char name[] = "Alpha";
    DPSESSIONDESC2 desc{};
    desc.dwSize = 80;
    desc.dwFlags = flags;
    desc.dwMaxPlayers = maxPlayers;
    desc.lpszSessionNameA = name;
    desc.dwUser1 = 1234;
    desc.dwUser2 = 7;
    // The free ports were only free when they were looked up: a program
    // beside this one may have taken one since. A host that cannot bind its
    // session port fails to open; one that cannot bind its discovery port
    // opens without answering searches. Either tries other ports.
    HRESULT opened = object->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS);
    for (int tries = 0; (opened != DP_OK || object->EnumerationSocket() < 0) && tries < 5; ++tries) {
        // A session that opened without its discovery socket has to be closed before it is opened
        // again; one that failed to open has nothing to close.
        if (opened == DP_OK) object->Close();
        const std::vector<uint16_t> ports = freeUdpPorts(2);
        // The new numbers replace the globals, so a later join, which reads gServerPort, finds the
        // port that finally worked.
        gServerPort = ports[0];
        gEnumerationTargetPort = ports[1];
        opened = object->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS);
    }
    EXPECT_EQ(opened, DP_OK);
    EXPECT_GE(object->EnumerationSocket(), 0);
    return object;
}

HRESULT Loopback::join(IDirectPlayImp4* client) {
    DPSESSIONDESC2 desc{};
    desc.dwSize = 80;
    // The instance identifier carries the host's whereabouts: the address in network byte order
    // and the port as a plain number. No search for sessions is needed before joining.
    desc.guidInstance.Data1 = htonl(INADDR_LOOPBACK);
    desc.guidInstance.Data2 = gServerPort;
    return client->Open(&desc, DPOPEN_JOIN);
}

HRESULT Loopback::player(IDirectPlayImp4* object, DPID* id, const char* name) {
    MPEventID event = nullptr;
    MPCreateEvent(&event);
    // Kept for TearDown, since the player goes on using the event after this call returns.
    events.push_back(event);
    DPNAME dpName{16, 0, const_cast<char*>(name), const_cast<char*>(name)};
    return object->CreatePlayer(id, &dpName, event, nullptr, 0, 0);
}

DWORD Loopback::Message::type() const {
    // Gives 0 for a message from a player and for one too short to hold a type. The bytes are
    // copied out because the buffer need not be aligned for a DWORD.
    if (from != DPID_SYSMSG || bytes.size() < 4) return 0;
    DWORD type;
    std::memcpy(&type, bytes.data(), 4);
    return type;
}

std::vector<Loopback::Message> Loopback::drain(IDirectPlayImp4* object) {
    std::vector<Message> all;
    for (;;) {
        uint8_t buffer[9000];
        // Set anew for each message, since Receive replaces it with the length it delivered. Any
        // result other than DP_OK ends the loop, not just an empty queue.
        DWORD size = sizeof buffer;
        DPID from = 0, to = 0;
        if (object->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size) != DP_OK) break;
        Message message{from, to, std::vector<uint8_t>(buffer, buffer + size), {}};
        const DPNAME* name = nullptr;
        if (message.type() == DPSYS_CREATEPLAYERORGROUP)
            name = &reinterpret_cast<const DPMSG_CREATEPLAYERORGROUP*>(buffer)->dpnName;
        if (message.type() == DPSYS_DESTROYPLAYERORGROUP)
            name = &reinterpret_cast<const DPMSG_DESTROYPLAYERORGROUP*>(buffer)->dpnName;
        // The name pointer is only used while the buffer is alive, so the text is copied into the
        // message here.
        if (name && name->lpszShortNameA) message.name = name->lpszShortNameA;
        all.push_back(std::move(message));
    }
    return all;
}

int Loopback::countPlayers(const IDirectPlayImp4* object) const {
    int count = 0;
    for (int i = 0; i < 32; ++i)
        if (object->PlayerAt(i)) ++count;
    return count;
}

bool Loopback::allKnow(std::initializer_list<const IDirectPlayImp4*> these, int count) const {
    for (const IDirectPlayImp4* object : these)
        if (countPlayers(object) != count) return false;
    return true;
}

bool Loopback::allHoldMessages(std::initializer_list<const IDirectPlayImp4*> these) {
    // Looks at the queue lengths without taking anything out, so drain still finds the messages
    // afterwards.
    for (const IDirectPlayImp4* object : these)
        if (object->QueuedMessages() == 0) return false;
    return true;
}

// ---- packets ----------------------------------------------------------------

std::vector<uint8_t> le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    // The left side is passed by value, so pieces can be chained without changing the caller's
    // vectors.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> dataPacket(uint32_t from, uint32_t to, const std::vector<uint8_t>& payload) {
    // A type byte of 0, then sender, receiver and payload length as little-endian words, then the
    // payload. Three payload bytes make 1 + 4 + 4 + 4 + 3 = 16.
    return std::vector<uint8_t>{0} + le32(from) + le32(to) + le32(uint32_t(payload.size())) + payload;
}

std::vector<uint8_t> createPacket(const std::string& shortName, const std::string& longName, uint32_t flags,
                                  uint32_t serverIndex) {
    // A type byte of 4, both names with their closing zeros, then the two words. The names "Al"
    // and "Bo" give 1 + 3 + 3 + 4 + 4 = 15 bytes, and an empty name still takes its zero.
    std::vector<uint8_t> p{4};
    p.insert(p.end(), shortName.begin(), shortName.end());
    p.push_back(0);
    p.insert(p.end(), longName.begin(), longName.end());
    p.push_back(0);
    return p + le32(flags) + le32(serverIndex);
}

}  // namespace dplaytest
