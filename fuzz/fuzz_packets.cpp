// The ENet packet handler fed sequences of packets, connections and
// departures from up to four fake peers, as host and as client, with the
// local player's own calls mixed in; no sockets. Whatever arrives, the slots
// stay consistent and everything sent fits the packet limit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <enet/enet.h>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

using namespace Hollin;
using namespace Windows;

namespace {

class CountingWire : public PeerWire {
 public:
    // An outgoing packet must hold at least one byte, fit kMaxPacket and open with 0 or 2 to 6;
    // the size test comes first, so data[0] exists when it is read.
    void Send(ENetPeer*, const uint8_t* data, size_t size) override {
        if (size == 0 || size > kMaxPacket) __builtin_trap();
        if (data[0] > 6 || data[0] == 1) __builtin_trap();
    }
    void Disconnect(ENetPeer*) override {}
};

// Runs after each step of the input. On a host a player's ServerIndex must equal its slot. On
// either side ids must be unique, while a ServerIndex of 32 or more may repeat. Comparing only
// with later slots still covers each pair once.
void checkSlots(const IDirectPlayImp4& object) {
    for (int i = 0; i < 32; ++i) {
        const PlayerData* a = object.PlayerAt(i);
        if (!a) continue;
        if (object.IsHost() && a->ServerIndex != uint32_t(i)) __builtin_trap();
        for (int j = i + 1; j < 32; ++j) {
            const PlayerData* b = object.PlayerAt(j);
            if (b && b->ServerIndex == a->ServerIndex && a->ServerIndex < 32) __builtin_trap();
            if (b && b->id == a->id) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Hollin::setLogSink([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ENetPeer peers[4]{};
    for (int i = 0; i < 4; ++i) peers[i].address.port = uint16_t(i + 1);
    // Declared before the object that holds its address, so it is destroyed after it.
    CountingWire wire;
    IDirectPlayImp4 object;
    object.SetWire(&wire);
    bool isHost = data[0] & 1;
    DPSESSIONDESC2 desc{};
    // Gives 0 to 33, so the limit can be zero or lie just past the 32 slots.
    desc.dwMaxPlayers = data[1] % 34;
    desc.dwFlags = (data[0] & 2) ? DPSESSION_JOINDISABLED : 0;
    object.SetSessionDesc(&desc, 0);
    if (isHost)
        object.BecomeHostForTest();
    else
        object.BecomeClientForTest(&peers[0]);
    // Each step is an op byte, a length of two bytes, low byte first, and that many payload bytes.
    // Op 0x42 is peer 2, case 0, channel 1.
    size_t at = 2;
    while (at + 3 <= size) {
        uint8_t op = data[at];
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        // The loop condition keeps at within size here, so the subtraction cannot wrap; a length
        // that is too long takes what is left.
        if (length > size - at) length = size - at;
        ENetPeer* peer = &peers[op & 3];
        switch ((op >> 2) & 3) {
            case 0:
                object.HandlePacket(peer, (op & 0x40) ? 1 : 0, data + at, length);
                break;
            case 1:
                object.HandleConnect(peer);
                break;
            case 2:
                object.HandleDisconnect(peer);
                break;
            default: {
                // An empty payload reads as 0: a host then creates a player, a client drains its
                // messages.
                uint8_t what = length ? data[at] : 0;
                DPID id = length > 1 ? data[at + 1] % 40 : 0;
                if (isHost && (what & 3) == 0) {
                    DPID made = 0;
                    char name[] = "L";
                    DPNAME dpName{16, 0, name, nullptr};
                    object.CreatePlayer(&made, &dpName, nullptr, nullptr, 0, 0);
                } else if ((what & 3) == 1) {
                    uint8_t payload[16] = {};
                    // Here what is odd, so the payload has a first byte to read.
                    object.Send(id, (what & 4) ? 0 : DPID(data[at] % 40), DPSEND_GUARANTEED, payload, sizeof payload);
                } else if ((what & 3) == 2) {
                    object.DestroyPlayer(id);
                } else {
                    uint8_t buffer[9000];
                    // The bound matters when peeking, since a peeked message stays queued and
                    // would be returned again without end.
                    for (int n = 0; n < 64; ++n) {
                        DWORD bufferSize = (what & 4) ? 4 : sizeof buffer;
                        DPID from = 0, to = 0;
                        if (object.Receive(&from, &to, DPRECEIVE_ALL | ((what & 8) ? DPRECEIVE_PEEK : 0), buffer,
                                           &bufferSize) != DP_OK)
                            break;
                    }
                }
                break;
            }
        }
        at += length;
        checkSlots(object);
    }
    object.BecomeClientForTest(nullptr);
    return 0;
}
