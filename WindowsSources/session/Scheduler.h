#pragma once
// The scheduler: every event that has not been processed yet, and the order
// in which this machine processes them.
//
// Order: the now-queue first, in arrival order; then, only while the
// now-queue is empty, the date heap's earliest event, once the clock's date
// has reached it. Equal dates leave the heap by the heap's own rules
// (foundation/DynamicHeap.h), the same on every machine.
//
// The scheduler owns the events in its collections: an event leaves it by
// being handed to the caller (Pop) or by being deleted.

#include <cstdint>

#include "foundation/DynamicHeap.h"
#include "foundation/List.h"
#include "foundation/Queue.h"
#include "session/Event.h"

class CGXInputEvent;

// Events are keyed by the date in their record: year, then month, then day,
// each signed, packed so that one comparison of keys is one of dates.
template <>
struct CDynamicHeapKey<CGXEvent> {
    static int32_t KeyOf(const CGXEvent* e) { return DateKey(e->GetDate()); }
    static int32_t DateKey(const CDate& d)
    {
        return static_cast<int32_t>(d.year) * 65536 + (static_cast<int32_t>(d.month) + 128) * 256 +
               (static_cast<int32_t>(d.day) + 128);
    }
};

class CScheduler : public CDynamicHeap<CGXEvent> {
public:
    using Filter = bool (*)(CGXEvent* event);
    using Function = void (*)(CGXEvent* event);

    CScheduler();
    ~CScheduler() override;

    // now = true: the now-queue. now = false: the date heap when the event's
    // date lies after the zero date, else the end of the now-queue.
    virtual void Push(CGXEvent* event, bool now);

    // The next event to process, or none when nothing is due. Heap events
    // are not due while no clock exists.
    CGXEvent* Pop() override;
    // The now-queue's head, else the heap's root (due or not), else none.
    CGXEvent* Peek() const override;
    // The heap's root (due or not), or none.
    virtual CGXEvent* PeekHeap() const;
    // Heap and now-queue together.
    uint32_t GetSize() const override;
    bool IsEmpty() const override;
    virtual bool IsQueueEmpty() const;

    // Now-queue from head to tail, then the heap in pre-order. The function
    // may change an event's fields but not its date, and adds or removes
    // nothing. The external and input lists are not visited.
    void ForEach(Function function) override;
    // Deletes every waiting event (now-queue, heap, external list); the input
    // list is left alone.
    void Erase() override;

    // Once the game's end is named, the dated events still due wait: the
    // world stays as the end box ranks it (the news, points and moves of
    // the end day would otherwise come after the ranking, and the winner's
    // page would show other points than the box). Input and the events
    // posted now (the box's own, chat, the session's) still run. Erase, at
    // the game's end or before a new one, lets them go again.
    void HoldDatedEvents() { mHeld = true; }
    bool DatedEventsHeld() const { return mHeld; }

    // Processes events until none is due.
    void ProcessAll();
    // Processes at most one event; 1 when it did.
    int ProcessNext();

    // The frame's input step: processes the input events in arrival order
    // (also those posted while it runs) and empties the list.
    void ProcessInput();
    void AddInputEvent(CGXInputEvent* event);
    void EmptyInputList();

    // Network copies waiting for the end of the frame.
    void AddExternalEvent(CGXNetEvent* event);
    // Sends (while a session is open) and deletes every queued network copy.
    void EmptyExternalList();

    // Marks every waiting event (now-queue and heap) of this type, addressed
    // to this receiver, that the filter accepts: its receiver becomes NOID, so
    // it is dropped when it comes up. Answers the number marked.
    uint32_t RemoveEvents(uint32_t type, const CGXID& receiver, Filter filter);
    // RemoveEvents for a caller that knows every event its filter accepts is
    // dated no later than latest: the heap's events dated after it are not
    // looked at. Marks the same events.
    uint32_t RemoveEventsDatedUntil(uint32_t type, const CGXID& receiver, Filter filter, const CDate& latest);
    // RemoveEventsDatedUntil for a filter that accepts no event but `which`
    // (and `which` only when it is still waiting): the event is looked for by
    // its address, never touched before it is found among the waiting ones.
    // Marks the same event and answers the same count.
    uint32_t RemoveWaitingEvent(const CGXEvent* which, uint32_t type, const CGXID& receiver, Filter filter,
                                const CDate& latest);
    static void RemoveEventCallback(CGXEvent* event);
    static bool Always(CGXEvent* event);

    static Filter sAlwaysCallback;
    static CGXID* _pRemoveReceiver;
    static uint32_t _RemoveType;
    static Filter _pDataCallbackFunction;
    static uint32_t _RemoveCounter;

    int GetExternalCount() const { return mExternal.GetSize(); }
    int GetInputCount() const { return mInput.GetSize(); }

private:
    CQueue<CGXEvent*> mNow;
    bool mHeld = false;
    CList<CGXNetEvent*> mExternal;
    CList<CGXInputEvent*> mInput;
};

// The one scheduler, alive for the whole program.
extern CScheduler gEventScheduler;

// Appends an input event to the scheduler's input list.
void PostInputEvent(CGXInputEvent* event);
