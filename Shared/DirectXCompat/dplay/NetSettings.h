// The session transport's globals: the game name every discovery datagram
// carries, the ports and broadcast address (settings of the "network"
// preference section), the transport's millisecond clock and the player event
// that tells the session layer a message is waiting.
#pragma once

#include <cstdint>
#include <functional>

#include "WindowsCompat/WinTypes.h"

namespace Hollin {

// Name of the game in every discovery datagram; start-up copies its own
// name in before any network use.
constexpr size_t kGameNameSize = 32;
extern char gGameName[kGameNameSize];

extern uint16_t gEnumerationPort;        // a searcher binds it (25711)
extern uint16_t gEnumerationTargetPort;  // a host binds it; requests go there (25713)
extern uint16_t gServerPort;             // ENet port of a hosted session (25712)
extern char gBroadcastAddress[64];       // where a search is broadcast (255.255.255.255)

// Reads the "network" section of the preferences ("broadcastAddress",
// "enumerationPort", "enumerationTargetPort", "serverPort") once per
// process; values that are not a port or an IPv4 address are logged and the
// defaults kept. Later calls do nothing.
void LoadNetworkSettings();

// The transport's clock in milliseconds: GetTickCount unless a test
// installs its own (pass nullptr to restore).
using NetClock = uint32_t (*)();
void SetNetClock(NetClock clock);
uint32_t NetNow();

// What the blocking waits (a joining Open, a client's CreatePlayer) do
// between two Ticks: sleep 1 ms unless replaced. The in-process harness
// installs a hook that services the other objects and advances its clock.
void SetNetWaitHook(std::function<void()> hook);
void NetWait();

}  // namespace Hollin

namespace Windows {

// The player event: a set of 32 flag bits. MPSetEvent ors bits in;
// MPWaitForEvent takes and clears them, waiting at most `timeout`
// milliseconds (0: not at all). Results: noErr (0), kMPTimeoutErr when no bit
// was set in time, kMPInvalidIDErr for a missing event.
typedef struct OpaqueMPEventID* MPEventID;
typedef uint32_t MPEventFlags;
constexpr int noErr = 0;
constexpr int kMPTimeoutErr = -29296;
constexpr int kMPInvalidIDErr = -29299;

int MPCreateEvent(MPEventID* event);
int MPDeleteEvent(MPEventID event);
int MPSetEvent(MPEventID event, MPEventFlags flags);
int MPWaitForEvent(MPEventID event, MPEventFlags* flags, long timeout);

}  // namespace Windows
