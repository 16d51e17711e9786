// The game-event transport: events leave as network frames through the
// session, with per-type traffic statistics written once to "traffic.csv";
// received frames come back as typed events. On the host a client's frame
// is relayed to the other clients only when the sender gate takes it.
#include "multiplayer/session/DirectPlay.h"
#include "multiplayer/session/Network.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "WindowsCompat/MessageBuffer.h"
#include "WindowsCompat/Threads.h"
#include "session/Event.h"
#include "session/EventCatalogue.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/NetFrame.h"
#include "session/RoutingHooks.h"

HX_FILE_LOGGER(transportLog);

using namespace Windows;

int32_t tot_sent[384] = {};
int32_t num_sent[384] = {};
int32_t total_sent = 0;
int32_t over100k = 0;

CRITICAL_SECTION _NetLogMutex = {};

namespace {

constexpr int kCountedTypes = 384;
constexpr int32_t kTrafficThreshold = 1000000;
constexpr const char* kTrafficFile = "traffic.csv";
bool gMutexMade = false;

// Holds the lock for a scope; without a lock made (tests that never start
// the program) the transport runs unlocked, as everything is on one thread.
class NetLogLock {
public:
    NetLogLock()
    {
        if (gMutexMade)
            EnterCriticalSection(&_NetLogMutex);
    }
    ~NetLogLock()
    {
        if (gMutexMade)
            LeaveCriticalSection(&_NetLogMutex);
    }
    NetLogLock(const NetLogLock&) = delete;
    NetLogLock& operator=(const NetLogLock&) = delete;
};

// The gate asks the session it belongs to (is this machine the host, which
// country plays the sender's slot): the relay runs inside the host's own
// servicing, so the facade's session is made this one while it judges.
class SessionScope {
public:
    explicit SessionScope(CDirectPlay* session) : mSaved(CNetwork::pDP) { CNetwork::pDP = session; }
    ~SessionScope() { CNetwork::pDP = mSaved; }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    CDirectPlay* mSaved;
};

void WriteTraffic()
{
    FILE* file = OpenGameFile(kTrafficFile, "ab");
    if (!file) {
        transportLog.error("\"%s\" cannot be opened: the traffic statistics are not written", kTrafficFile);
        return;
    }
    for (int type = 0; type < kCountedTypes; ++type)
        std::fprintf(file, "%s;%d;%d\r\n", CGXEvent::GetName(type), tot_sent[type], num_sent[type]);
    if (std::fclose(file) != 0)
        transportLog.error("\"%s\" could not be written to its end", kTrafficFile);
}

}  // namespace

void CreateNetLogMutex()
{
    if (gMutexMade)
        return;
    InitializeCriticalSection(&_NetLogMutex);
    gMutexMade = true;
}

void DeleteNetLogMutex()
{
    if (!gMutexMade)
        return;
    DeleteCriticalSection(&_NetLogMutex);
    gMutexMade = false;
}

void netlog(const char*, ...) {}

void ResetTrafficStatistics()
{
    std::memset(tot_sent, 0, sizeof tot_sent);
    std::memset(num_sent, 0, sizeof num_sent);
    total_sent = 0;
    over100k = 0;
}

void CDirectPlay::SendEvent(CGXNetEvent* event) { SendFrame(event, false, 0); }

void CDirectPlay::SendEvent(CGXNetEvent* event, unsigned long playerId) { SendFrame(event, true, playerId); }

void CDirectPlay::SendFrame(CGXNetEvent* event, bool toOne, unsigned long playerId)
{
    if (!event || !event->GetBuffer())
        return;
    NetLogLock lock;
    const int type = static_cast<int>(event->GetType());
    if (CGXGame::InFrontEnd()) {
        netlog("Sending %d (%s)\n", type, CGXEvent::GetName(type));
    } else {
        const CDate& d = CGXGame::GetCurrentDate();
        netlog("%d-%02d-%02d : Sending %d (%s)\n", d.year, d.month, d.day, type, CGXEvent::GetName(type));
    }
    MessageBuffer buffer(NetFrame::kMaxFrameLength);
    if (!PackNetEvent(buffer, event->GetBuffer())) {
        // Never past the buffer: a frame that does not fit is not sent.
        std::fprintf(stderr,
                     "Message bigger than BIG_ENOUGH!!! Size = %d. You're probably writing over some memory right "
                     "now.\n",
                     static_cast<int>(event->GetDataSize()));
        transportLog.error("event %d (%s) of %u bytes does not fit a frame: not sent", type, CGXEvent::GetName(type),
                           event->GetDataSize());
        return;
    }
    const int length = static_cast<int>(buffer.GetPosition());
    if (toOne)
        SendData(static_cast<unsigned long>(length), buffer.GetData(), playerId);
    else
        SendData(static_cast<unsigned long>(length), buffer.GetData());
    if (type < 0 || type >= kCountedTypes)
        return;
    total_sent += length;
    tot_sent[type] += length;
    num_sent[type] += 1;
    if (total_sent > kTrafficThreshold && !over100k) {
        if (!toOne)
            WriteTraffic();
        over100k = 1;
    }
}

CGXEvent* CDirectPlay::HandleNetEvents(CGXNetEvent* event)
{
    if (!event)
        return nullptr;
    NetLogLock lock;
    const int type = static_cast<int>(event->GetType());
    CGXEvent* built = BuildEventFromNetEvent(event, "a session player");
    if (!built) {
        // The catalogue logged why; a peer cannot stop this machine.
        if (type != 4)
            netlog("Recieved unsupported event %d, go blame someone else..\n", type);
        return nullptr;
    }
    built->SetFlags(0, 1);
    if (CGXGame::InFrontEnd()) {
        netlog("Recieved %d (%s)\n", type, CGXEvent::GetName(type));
    } else {
        const CDate& d = CGXGame::GetCurrentDate();
        netlog("%d-%02d-%02d : Recieved %d (%s)\n", d.year, d.month, d.day, type, CGXEvent::GetName(type));
    }
    return built;
}

// ------------------------------------------------------------ the relay gate

void CDirectPlay::InstallRelayCheck()
{
    if (Hollin::IDirectPlayImp4* platform = Platform())
        platform->SetRelayCheck([this](uint32_t serverIndex, const uint8_t* payload, uint32_t size) {
            return RelayAllowed(serverIndex, payload, size);
        });
}

bool CDirectPlay::RelayAllowed(uint32_t serverIndex, const uint8_t* payload, uint32_t size)
{
    Hollin::IDirectPlayImp4* platform = Platform();
    if (!platform)
        return false;
    const int index = platform->GetIndexFromServerIndex(serverIndex);
    const Hollin::PlayerData* player = platform->PlayerAt(index);
    const int slot = player ? GetPlayerNum(player->id) : -1;
    char peer[64];
    std::snprintf(peer, sizeof peer, "player %d (server index %u)", slot, serverIndex);
    CGXNetEventData* block = UnpackNetEvent(payload, size, peer);
    if (!block)
        return false;
    CGXNetEvent net;
    const int converted = net.ConvertFrom(block);
    NetFrame::FreeBlock(block);
    if (!converted)
        return false;
    CGXEvent* event = BuildEventFromNetEvent(&net, peer);
    if (!event)
        return false;
    bool allowed = true;
    if (RoutingHooks::SenderCheck check = RoutingHooks::GetSenderCheck()) {
        SessionScope scope(this);
        allowed = check(event, slot);
    }
    if (!allowed)
        LogRefusedEvent(event, slot, peer);
    delete event;
    return allowed;
}
