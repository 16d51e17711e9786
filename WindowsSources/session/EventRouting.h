#pragma once
// Event routing: where an event goes and when.
//
// Each routing operation takes ownership of the event, sets its two flags
// (network: a copy goes to the other machines when it is processed; local:
// it is delivered here) and queues it on the scheduler (now-queue or date
// heap) or processes it at once and deletes it.
//
//   operation                  network           local             where
//   PostLocalEvent             unchanged         unchanged         now-queue
//   ScheduleLocalEvent(e)      0                 1                 now-queue
//   ScheduleLocalEvent(e, d)   0                 1                 date heap
//   ScheduleGlobalEvent(e, d)  1                 1                 date heap
//   ScheduleToHostEvent(e, d)  host 0, client 1  host 1, client 0  date heap
//   PostGlobalEvent            1                 1                 now-queue
//   PostToHostEvent            host 0, client 1  host 1, client 0  now-queue
//   ProcessLocalEvent          unchanged         unchanged         at once
//   ProcessGlobalEvent         1                 1                 at once
//   ProcessToHostEvent         host 0, client 1  host 1, client 0  at once
//   PostExternalEvent          1                 0                 at once (copy only)
//
// The date heap takes an event only when its date lies after the zero date;
// otherwise it joins the end of the now-queue.

#include <cstdint>

#include "session/Date.h"

class CGXEvent;
class CGXNetEvent;

void PostLocalEvent(CGXEvent* event);
void ScheduleLocalEvent(CGXEvent* event);
void ScheduleLocalEvent(CGXEvent* event, const CDate& date);
void ScheduleGlobalEvent(CGXEvent* event, const CDate& date);
void ScheduleToHostEvent(CGXEvent* event, const CDate& date);
void PostGlobalEvent(CGXEvent* event);
void PostToHostEvent(CGXEvent* event);
int ProcessLocalEvent(CGXEvent* event);
int ProcessGlobalEvent(CGXEvent* event);
int ProcessToHostEvent(CGXEvent* event);
void PostExternalEvent(CGXEvent* event);

// While one stands, ProcessToHostEvent queues as PostToHostEvent (and
// answers 0): what this machine asks of the host is carried out after the
// event being applied, in the order asked. The host's computer players hear
// of each change in the middle of the event that makes it and may ask for
// something there and then; every other machine applies the whole event
// first and their requests' outcome after it, from the host's frames. An
// event whose later steps read what such a request would change holds the
// requests for its length, so that the host reads what every machine reads.
class CGXRequestsAfterEvent {
public:
    CGXRequestsAfterEvent();
    ~CGXRequestsAfterEvent();
    CGXRequestsAfterEvent(const CGXRequestsAfterEvent&) = delete;
    CGXRequestsAfterEvent& operator=(const CGXRequestsAfterEvent&) = delete;
};

// An event rebuilt from a frame that the player in `senderSlot` sent. The
// authority check (RoutingHooks::SetSenderCheck) decides whether it is
// taken; a refused event is logged and deleted, a taken one is posted with
// PostLocalEvent.
void PostReceivedEvent(CGXEvent* event, int senderSlot);

// Tells the log that an event from the player in `senderSlot` was refused
// (`peer` names the sender; null: "player <slot>"). Each refusal is told
// once, wherever it was judged, and each sender gets at most a few lines a
// second whatever it sends; the lines left out are counted and told with the
// sender's next one.
void LogRefusedEvent(CGXEvent* event, int senderSlot, const char* peer = nullptr);

// Stamps the current game date into a network copy and hands it to the
// network layer (its Process). Answers Process's result.
int SendEvent(CGXNetEvent* event);

// The delivery of one event on this machine: the body of CGXEvent::Process.
// Answers the receiver's result (0 not taken, 3 consumed).
int RouteEvent(CGXEvent* event);

// What the delivery to everybody needs of the running session. RouteEvent
// takes it from CGXGame and gpGame; tests pass their own.
struct EverybodySession {
    bool inGame;                // CGXGame::InGame()
    bool started;               // the session's started flag
    int (*update)(CGXEvent*);   // the session's Update, or null
    int32_t* waitingForTimer;   // the session's waiting-for-the-clock flag, or null
    // The session's started flag itself, when there is a session: read after
    // the session's Update, which sets it for the game-started event, so
    // that this event reaches the map, the global state and the game list.
    const int32_t* startedFlag = nullptr;
};
int RouteEvent(CGXEvent* event, const EverybodySession& session);

// Makes CGXEvent::Process deliver through RouteEvent. Done once at program
// start; tests that reset the session's hooks call it again.
void InstallEventRouting();
