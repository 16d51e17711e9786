// The loopback harness of the session transport: objects in one process
// ticked in turn on a fake millisecond clock, a raw ENet peer and a raw UDP
// socket that send crafted bytes, all on 127.0.0.0/8 and free ports.
#pragma once

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"

namespace dplaytest {

// A UDP port that was free a moment ago on 127.0.0.1.
uint16_t freeUdpPort();
// `count` different UDP ports that were free a moment ago: ports looked up one
// by one may come back the same, as each is let go before the next.
std::vector<uint16_t> freeUdpPorts(int count);

// Whether a datagram waits on `fd`, waiting up to `limitMs` of real time for
// one: the loopback device may hand a datagram over later on a busy machine,
// and the fake clock does not wait for it.
bool readable(int fd, int limitMs = 10000);

// The fake clock of the transport.
uint32_t fakeNow();
void advance(uint32_t ms);

// Log lines captured while a harness lives.
std::vector<std::string>& logLines();
bool logged(const std::string& part);

// A raw ENet peer bound to 127.0.0.1 at a port of its own.
class RawEnetPeer {
 public:
    // Bound to 127.0.0.<lastByte>.
    explicit RawEnetPeer(int lastByte = 1);
    ~RawEnetPeer();
    uint16_t port() const { return mPort; }
    ENetPeer* startConnect(uint16_t hostPort);
    // Services the ENet host without waiting; collects packets and notes events.
    void pump();
    void send(const std::vector<uint8_t>& bytes);
    bool connected = false;
    bool disconnected = false;
    std::vector<std::vector<uint8_t>> received;
    // Called for each packet as it arrives (a scripted other side).
    std::function<void(RawEnetPeer&, const std::vector<uint8_t>&)> onPacket;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;

 private:
    uint16_t mPort = 0;
};

// A raw UDP socket on 127.0.0.<lastByte>, at a port of its own or `port`.
class RawUdp {
 public:
    explicit RawUdp(int lastByte = 1, uint16_t port = 0);
    ~RawUdp();
    void sendTo(const std::vector<uint8_t>& bytes, uint16_t port, const char* address = "127.0.0.1");
    // Every datagram waiting now.
    std::vector<std::vector<uint8_t>> receiveAll();
    uint16_t port() const { return mPort; }
    int fd = -1;

 private:
    uint16_t mPort = 0;
};

// The in-process harness: objects made here are ticked in turn by run() and
// by the objects' own waits; the clock advances 1 ms per step.
class Loopback : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;

    Hollin::IDirectPlayImp4* make();
    RawEnetPeer* makeRawPeer(int lastByte = 1);
    // One step: the clock advances 1 ms, every object and raw peer is serviced.
    void step();
    // Steps until `condition` holds (true) or `steps` run out (false).
    bool run(const std::function<bool()>& condition, int steps = 20000);
    // Steps the clock by `ms`, ticking everything on the way.
    void runFor(uint32_t ms) { for (uint32_t i = 0; i < ms; ++i) step(); }

    // Hosts a session named "Alpha" on the harness's ENet port.
    Hollin::IDirectPlayImp4* host(Windows::DWORD maxPlayers = 32, Windows::DWORD flags = Windows::DPSESSION_KEEPALIVE);
    // Joins the host; answers Open's result.
    Windows::HRESULT join(Hollin::IDirectPlayImp4* client);
    // A player with its own event; answers CreatePlayer's result.
    Windows::HRESULT player(Hollin::IDirectPlayImp4* object, Windows::DPID* id, const char* name = "P");

    struct Message {
        Windows::DPID from, to;
        std::vector<uint8_t> bytes;
        std::string name;  // a create or destroy message's short name, copied while valid
        Windows::DWORD type() const;  // a system message's type, 0 otherwise
    };
    // Every message waiting for `object` (Receive with DPRECEIVE_ALL).
    std::vector<Message> drain(Hollin::IDirectPlayImp4* object);
    int countPlayers(const Hollin::IDirectPlayImp4* object) const;
    // Whether every one of `these` knows `count` players.
    bool allKnow(std::initializer_list<const Hollin::IDirectPlayImp4*> these, int count) const;
    // Whether every one of `these` holds a message.
    static bool allHoldMessages(std::initializer_list<const Hollin::IDirectPlayImp4*> these);

    std::vector<Hollin::IDirectPlayImp4*> objects;
    std::vector<std::unique_ptr<RawEnetPeer>> rawPeers;
    std::vector<Windows::MPEventID> events;
    bool stepping = false;
};

// A wire that records what leaves instead of sending it.
class RecordingWire : public Hollin::PeerWire {
 public:
    struct Sent {
        ENetPeer* peer;
        std::vector<uint8_t> bytes;
    };
    void Send(ENetPeer* peer, const uint8_t* data, size_t size) override {
        sent.push_back({peer, std::vector<uint8_t>(data, data + size)});
    }
    void Disconnect(ENetPeer* peer) override { disconnected.push_back(peer); }
    std::vector<Sent> sent;
    std::vector<ENetPeer*> disconnected;
};

// Packet builders.
std::vector<uint8_t> le32(uint32_t v);
std::vector<uint8_t> dataPacket(uint32_t from, uint32_t to, const std::vector<uint8_t>& payload);
std::vector<uint8_t> createPacket(const std::string& shortName, const std::string& longName, uint32_t flags,
                                  uint32_t serverIndex);
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);

}  // namespace dplaytest
