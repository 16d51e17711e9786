/*
 * Holds the network layer's ports, game name and broadcast address, its replaceable clock and
 * wait, and a small event object built on a mutex and condition variable. LoadNetworkSettings
 * overwrites the built-in defaults from the preferences, keeping a default when the stored value
 * fails its check. NetNow and NetWait use an installed clock or hook and otherwise fall back to
 * the Windows layer. Events gather flag bits from setters until one wait takes them all.
 */
#include "DirectXCompat/dplay/NetSettings.h"

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Elements/Logging.h"
#include "Elements/Prefs.h"
#include "WindowsCompat/Time.h"

HX_FILE_LOGGER(netlog);

namespace Hollin {

char gGameName[kGameNameSize] = "DEFAULT_GAMENAME";
uint16_t gEnumerationPort = 25711;
uint16_t gEnumerationTargetPort = 25713;
uint16_t gServerPort = 25712;
char gBroadcastAddress[64] = "255.255.255.255";

namespace {

NetClock gClock = nullptr;
// A function-local static is built on first use, so the hook can be set even during static
// initialization elsewhere.
std::function<void()>& waitHook() {
    static std::function<void()> hook;
    return hook;
}

void readPort(const char* key, uint16_t* port) {
    // Read as int so the range check sees the full value: 70000 narrowed first would pass as port
    // 4464.
    int value = *port;
    thePrefs().get("network", key, &value, *port, true);
    if (value <= 0 || value > 65535) {
        netlog.error("network setting %s = %d is not a port; keeping %u", key, value, *port);
        return;
    }
    *port = static_cast<uint16_t>(value);
}

}  // namespace

void LoadNetworkSettings() {
    static std::once_flag once;
    // Runs once per process; preferences changed later are not picked up.
    std::call_once(once, [] {
        readPort("enumerationPort", &gEnumerationPort);
        readPort("enumerationTargetPort", &gEnumerationTargetPort);
        readPort("serverPort", &gServerPort);
        std::string address;
        thePrefs().get("network", "broadcastAddress", &address, gBroadcastAddress, true);
        in_addr parsed{};
        // The strict size comparison leaves room for the terminating zero that the copy includes.
        if (address.size() < sizeof(gBroadcastAddress) && inet_pton(AF_INET, address.c_str(), &parsed) == 1)
            std::memcpy(gBroadcastAddress, address.c_str(), address.size() + 1);
        else
            netlog.error("network setting broadcastAddress \"%s\" is not an IPv4 address; keeping %s",
                         escapeLogText(address.c_str()).c_str(), gBroadcastAddress);
    });
}

void SetNetClock(NetClock clock) { gClock = clock; }

uint32_t NetNow() { return gClock ? gClock() : Windows::GetTickCount(); }

void SetNetWaitHook(std::function<void()> hook) { waitHook() = std::move(hook); }

void NetWait() {
    if (waitHook()) {
        waitHook()();
        return;
    }
    Windows::Sleep(1);
}

}  // namespace Hollin

namespace Windows {

struct OpaqueMPEventID {
    std::mutex mutex;
    std::condition_variable changed;
    MPEventFlags flags = 0;
};

int MPCreateEvent(MPEventID* event) {
    if (!event) return kMPInvalidIDErr;
    *event = new OpaqueMPEventID;
    return noErr;
}

int MPDeleteEvent(MPEventID event) {
    if (!event) return kMPInvalidIDErr;
    delete event;
    return noErr;
}

int MPSetEvent(MPEventID event, MPEventFlags flags) {
    if (!event) return kMPInvalidIDErr;
    {
        std::lock_guard<std::mutex> lock(event->mutex);
        // Bits accumulate: setting 1 and then 4 before a wait delivers 5.
        event->flags |= flags;
    }
    event->changed.notify_all();
    return noErr;
}

int MPWaitForEvent(MPEventID event, MPEventFlags* flags, long timeout) {
    if (!event) return kMPInvalidIDErr;
    std::unique_lock<std::mutex> lock(event->mutex);
    // The predicate returns at once if flags are already set and ignores spurious wakeups. A
    // timeout of zero or less only polls.
    if (timeout > 0)
        event->changed.wait_for(lock, std::chrono::milliseconds(timeout), [&] { return event->flags != 0; });
    if (event->flags == 0) return kMPTimeoutErr;
    if (flags) *flags = event->flags;
    // Clears every bit under the lock, so one waiter consumes the event.
    event->flags = 0;
    return noErr;
}

}  // namespace Windows
