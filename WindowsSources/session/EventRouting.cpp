/*
 * Carries an event from the call that raises it to whatever acts on it here, and to the network
 * queue. The posting and scheduling functions settle the event's flags and date and give it to
 * gEventScheduler; the processing ones run Process at once and then delete it. Process comes back
 * through the installed hook to RouteEvent, which queues a network copy first and then delivers
 * locally, either along a fixed chain of receivers or to the one object the receiver id names.
 * Throughout, 0 means not taken and 3 consumed.
 */
#include "session/EventRouting.h"

#include <cstdio>
#include <mutex>

#include "Elements/LogLimiter.h"
#include "Elements/Logging.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Identity.h"
#include "session/GameAssembly.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"

HX_FILE_LOGGER(log);

namespace {

constexpr uint32_t kTypeGameWinner = 82;
constexpr uint32_t kTypeGameStarted = 80;
constexpr uint32_t kTypeKill = 217;
constexpr uint32_t kTypeStartGameTimer = 366;

// Routing is installed before main runs; whatever links the routing
// operations or the scheduler gets it.
[[maybe_unused]] const bool gInstalled = (InstallEventRouting(), true);

void SetFlagsAndQueue(CGXEvent* event, int network, int local, bool now)
{
    event->SetFlags(network, local);
    gEventScheduler.Push(event, now);
}

// IsHost also answers 1 when no session is open, so a request in a game played alone is delivered
// here and makes no network copy.
void ToHostFlags(CGXEvent* event)
{
    if (CGXGame::IsHost())
        event->SetFlags(0, 1);
    else
        event->SetFlags(1, 0);
}

// A receiver that is not set answers 0, just like one that did not take the event, so callers can
// go down the chain without asking first.
int Offer(RoutingHooks::Target target, CGXEvent* event)
{
    RoutingHooks::Receiver r = RoutingHooks::GetReceiver(target);
    return r ? r(event) : 0;
}

bool Exists(RoutingHooks::Target target) { return RoutingHooks::GetReceiver(target) != nullptr; }

// Steps for the everybody id. Answers true when the result is final.
bool DeliverToEverybody(CGXEvent* event, const EverybodySession& session, int& result)
{
    const uint32_t type = event->GetType();
    if (Exists(RoutingHooks::Target::InGameMenu)) {
        int r = Offer(RoutingHooks::Target::InGameMenu, event);
        if (r != 0) {
            result = r;
            return true;
        }
    }
    // The winner goes to the local player alone and is final, in or out of a game; the timer, the
    // session and the map never see it here.
    if (type == kTypeGameWinner) {
        result = LocalPlayerExists() && gLocalPlayer.Update ? gLocalPlayer.Update(event) : 0;
        return true;
    }
    // Outside a game the front end hears the event only when the menu answers 0, and nothing
    // further down is reached.
    if (!session.inGame) {
        int r = Offer(RoutingHooks::Target::InGameMenu, event);
        if (r == 0)
            r = Offer(RoutingHooks::Target::FrontEnd, event);
        result = r;
        return false;
    }
    // The timer comes before the session, whose Update may read the current date from it. The
    // answers of timer, session and server are dropped, so none of them can stop the event.
    if (gpTimer)
        gpTimer->Update(event);
    if (session.update)
        session.update(event);
    if (CGXStaticObject* server = SessionHooks::FindServer())
        event->UpdateObject(server);
    // Only 3 stops the chain here, whereas any answer but 0 from the menu above does.
    if (Offer(RoutingHooks::Target::DirectPlay, event) == 3) {
        result = 3;
        return true;
    }
    // Read only now, through the pointer: for the game-started event session.started still holds
    // the 0 copied before Update, while the flag itself is already 1. The copy counts only when no
    // pointer is given.
    if (session.startedFlag ? *session.startedFlag != 0 : session.started) {
        Offer(RoutingHooks::Target::Map, event);
        Offer(RoutingHooks::Target::Global, event);
        result = Offer(RoutingHooks::Target::Interface, event);
        if (result == 0)
            result = Offer(RoutingHooks::Target::ObjectList, event);
    }
    if (type == kTypeStartGameTimer && gpTimer && gpTimer->m_pTimer) {
        if (session.waitingForTimer)
            *session.waitingForTimer = 0;
        gpTimer->RestartTimer();
        result = 3;
        return true;
    }
    return false;
}

// Deletes a run-time object on the word of an event (type 217).
template <class T>
int Kill(T* object)
{
    delete object;
    return 3;
}

int DeliverToOne(CGXEvent* event, const CGXID& r)
{
    const uint32_t type = event->GetType();
    const uint32_t k = r.type;
    // Type 4711 itself still takes the branches below, where type 217 is passed to UpdateObject
    // like any other event and deletes nothing.
    if (k > 4711) {
        // Run-time objects: the only ones an event may delete.
        if (CGXDynamicObject* object = CGXDynamicObject::GetObjectFromID(DynamicID(r)))
            return type == kTypeKill ? Kill(object) : event->UpdateObject(object);
        if (CIdentity* object = CIdentity::GetObjectFromID(r))
            return type == kTypeKill ? Kill(object) : event->UpdateObject(object);
        return 0;
    }
    // The front end's id: the session's notices to the pages (the session
    // went away) reach the front end as its events for everybody do.
    if (r == ALLFRONTENDS)
        return Offer(RoutingHooks::Target::FrontEnd, event);
    // Every number of the client type, and the server's id too, leads to this machine's one client
    // object; before it exists the answer is 0.
    if (k == kIdTypeClient || r == EVENT_SERVER) {
        CIdentity* client = RoutingHooks::GetClient();
        return client ? event->UpdateObject(client) : 0;
    }
    if (k == kIdTypeProvince) {
        // Ids come from other machines: a number outside the province array
        // names nothing.
        if (r.number >= kProvinceIdCount)
            return 0;
        CIdentity* object = CIdentity::GetObjectFromID(r);
        return object ? event->UpdateObject(object) : 0;
    }
    if (k == kIdTypeGameEvent) {
        CIdentity* object = CIdentity::GetObjectFromID(r);
        return object ? event->UpdateObject(object) : 0;
    }
    if (k == kIdTypeCountry && r.number >= kCountrySlotCount)
        return 0;
    CGXStaticObject* object = CGXStaticObject::GetObjectFromID(r);
    return object ? event->UpdateObject(object) : 0;
}

}  // namespace

void InstallEventRouting() { SessionHooks::SetProcessHook(&RouteEvent); }

int RouteEvent(CGXEvent* event)
{
    EverybodySession session{CGXGame::InGame() != 0, gpGame && gpGame->m_bStarted, nullptr,
                             gpGame ? &gpGame->m_bWaitingForTimer : nullptr,
                             gpGame ? &gpGame->m_bStarted : nullptr};
    // The lambda captures nothing, as update is a plain function pointer, so it looks up gpGame
    // again when called.
    if (gpGame)
        session.update = [](CGXEvent* e) { return gpGame ? gpGame->Update(e) : 0; };
    return RouteEvent(event, session);
}

int RouteEvent(CGXEvent* event, const EverybodySession& session)
{
    if (!event || !event->GetEventData())
        return 0;

    const CGXID r = event->GetReceiver();
    if (r == NOID)
        return 0;

    // Converted before local delivery, so the copy shows the event as it was before any receiver
    // here handled it. A failed conversion drops only the copy; local delivery goes on.
    if (event->GetNetworkFlag()) {
        auto* copy = new CGXNetEvent();
        copy->SetFlags(0, 1);
        if (copy->ConvertFrom(event))
            gEventScheduler.AddExternalEvent(copy);
        else
            delete copy;
    }
    if (!event->GetLocalFlag())
        return 0;

    int result = 0;
    if (r == ALLID) {
        if (DeliverToEverybody(event, session, result))
            return result;
    } else {
        result = DeliverToOne(event, r);
    }

    // Told after delivery, so the session's started flag is set before the computer players act. A
    // final result from the everybody steps returns earlier and skips this.
    if (event->GetType() == kTypeGameStarted && CGXGame::IsHost())
        RoutingHooks::NotifyAIGameStarted();
    return result;
}

void PostLocalEvent(CGXEvent* event) { gEventScheduler.Push(event, true); }

void ScheduleLocalEvent(CGXEvent* event)
{
    if (event)
        SetFlagsAndQueue(event, 0, 1, true);
}

void ScheduleLocalEvent(CGXEvent* event, const CDate& date)
{
    if (!event)
        return;
    // The date must be set before the push, because the scheduler places the event by it.
    event->SetDate(date);
    SetFlagsAndQueue(event, 0, 1, false);
}

void ScheduleGlobalEvent(CGXEvent* event, const CDate& date)
{
    if (!event)
        return;
    event->SetDate(date);
    SetFlagsAndQueue(event, 1, 1, false);
}

void ScheduleToHostEvent(CGXEvent* event, const CDate& date)
{
    if (!event)
        return;
    event->SetDate(date);
    ToHostFlags(event);
    gEventScheduler.Push(event, false);
}

void PostGlobalEvent(CGXEvent* event)
{
    if (event)
        SetFlagsAndQueue(event, 1, 1, true);
}

void PostToHostEvent(CGXEvent* event)
{
    if (!event)
        return;
    ToHostFlags(event);
    gEventScheduler.Push(event, true);
}

// The event is gone when this returns, so callers must keep only the result.
int ProcessLocalEvent(CGXEvent* event)
{
    if (!event)
        return 0;
    int result = event->Process();
    delete event;
    return result;
}

int ProcessGlobalEvent(CGXEvent* event)
{
    if (!event)
        return 0;
    event->SetFlags(1, 1);
    return ProcessLocalEvent(event);
}

namespace {
// A count, not a flag, so that holders can nest: with two standing, the end of the inner one
// leaves 1 and requests are still held.
int gRequestsAfterEvent = 0;
}  // namespace

CGXRequestsAfterEvent::CGXRequestsAfterEvent() { ++gRequestsAfterEvent; }
CGXRequestsAfterEvent::~CGXRequestsAfterEvent() { --gRequestsAfterEvent; }

int ProcessToHostEvent(CGXEvent* event)
{
    if (!event)
        return 0;
    // The 0 means only that the request is queued; its real result never reaches the caller.
    if (gRequestsAfterEvent > 0) {
        PostToHostEvent(event);
        return 0;
    }
    ToHostFlags(event);
    return ProcessLocalEvent(event);
}

void PostExternalEvent(CGXEvent* event)
{
    if (!event)
        return;
    event->SetFlags(1, 0);
    ProcessLocalEvent(event);
}

void PostReceivedEvent(CGXEvent* event, int senderSlot)
{
    if (!event)
        return;
    RoutingHooks::SenderCheck check = RoutingHooks::GetSenderCheck();
    if (check && !check(event, senderSlot)) {
        // Logged before the delete, since the log line reads the event's type and name.
        LogRefusedEvent(event, senderSlot);
        delete event;
        return;
    }
    PostLocalEvent(event);
}

void LogRefusedEvent(CGXEvent* event, int senderSlot, const char* peer)
{
    static std::mutex lock;
    static Hollin::LogLimiter refusals;
    char named[32];
    if (!peer) {
        std::snprintf(named, sizeof named, "player %d", senderSlot);
        peer = named;
    }
    // Guards the shared limiter and keeps a sender's two lines together: after 40 silent refusals,
    // the next one allowed first reports "40 more events", then itself.
    std::lock_guard<std::mutex> hold(lock);
    uint32_t leftOut = 0;
    // By sender alone: a sender rotating through types is still one sender.
    if (!refusals.Allow(Hollin::SenderKey(senderSlot), &leftOut))
        return;
    if (leftOut)
        log.error("%u more events from %s refused and not told", leftOut, peer);
    log.error("Event %u (%s) from %s refused: not allowed to send it", event->GetType(), event->GetName(), peer);
}

// Unlike the routing operations, this does not delete the event; it stays with the caller.
int SendEvent(CGXNetEvent* event)
{
    if (!event || !event->GetEventData())
        return 0;
    event->SetDate(CGXGame::GetCurrentDate());
    return event->Process();
}
