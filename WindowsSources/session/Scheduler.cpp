/*
 * Holds events until they are processed. Push() puts immediate or undated events in the mNow queue
 * and dated ones in a heap keyed by date; Pop() serves the queue first, then heap events whose
 * date the clock has reached. Input events and outgoing network events wait in lists of their own,
 * drained by ProcessInput() and EmptyExternalList(). The removal functions hand their criteria to
 * RemoveEventCallback() through static members, so a filter must not start another removal.
 */
#include "session/Scheduler.h"

#include "foundation/History.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "session/Timer.h"

CScheduler gEventScheduler;

CScheduler::Filter CScheduler::sAlwaysCallback = &CScheduler::Always;
CGXID* CScheduler::_pRemoveReceiver = nullptr;
uint32_t CScheduler::_RemoveType = 0;
CScheduler::Filter CScheduler::_pDataCallbackFunction = nullptr;
uint32_t CScheduler::_RemoveCounter = 0;

CScheduler::CScheduler()
{
    if (!_pRemoveReceiver)
        _pRemoveReceiver = new CGXID();
}

CScheduler::~CScheduler()
{
    EmptyInputList();
    delete _pRemoveReceiver;
    _pRemoveReceiver = nullptr;
    // The nodes of the other collections are freed by their own destructors;
    // their events are not deleted here (other singletons may already be gone).
}

bool CScheduler::Always(CGXEvent*) { return true; }

void CScheduler::Push(CGXEvent* event, bool now)
{
    if (!event)
        return;
    // A day ordinal of zero or less counts as undated, so such an event is queued as immediate
    // even when `now` is false.
    if (!now && event->GetDate().GetDayOrdinal() > 0)
        CDynamicHeap<CGXEvent>::Push(event);
    else
        mNow.Push(event);
}

CGXEvent* CScheduler::Pop()
{
    if (!mNow.IsEmpty()) {
        CGXEvent* head = *mNow.Begin();
        mNow.Remove(mNow.Begin());
        return head;
    }
    // mHeld holds back the heap only; the immediate queue above is served regardless.
    if (mCount == 0 || mHeld)
        return nullptr;
    // Without a clock nothing scheduled is due.
    // The root's key orders as its date does, so the clock is compared with
    // the key kept in the heap rather than with the event itself.
    if (!gpTimer || CDynamicHeapKey<CGXEvent>::DateKey(gpTimer->m_Date) < mKeys[1])
        return nullptr;
    // Reached when the clock's key equals or passes the root's: with a root key of 100, a clock at
    // 99 has answered null above, and a clock at 100 takes the event.
    return CDynamicHeap<CGXEvent>::Pop();
}

CGXEvent* CScheduler::Peek() const
{
    // Neither the clock nor mHeld is consulted, so this can show an event that Pop() would still
    // hold back.
    if (!mNow.IsEmpty())
        return *mNow.Begin();
    return PeekHeap();
}

CGXEvent* CScheduler::PeekHeap() const { return CDynamicHeap<CGXEvent>::Peek(); }

// Events in the input and external lists are not counted here, nor seen by IsEmpty().
uint32_t CScheduler::GetSize() const { return mCount + static_cast<uint32_t>(mNow.GetSize()); }

bool CScheduler::IsEmpty() const { return mCount == 0 && mNow.IsEmpty(); }

bool CScheduler::IsQueueEmpty() const { return mNow.IsEmpty(); }

void CScheduler::ForEach(Function function)
{
    if (!function)
        return;
    mNow.Visit([function](CGXEvent* e) { function(e); });
    CDynamicHeap<CGXEvent>::ForEach(function);
}

void CScheduler::Erase()
{
    mNow.Visit([](CGXEvent* e) { delete e; });
    mNow.RemoveAll();
    // Pop() would answer null for an event not yet due and this loop would not end, so entries are
    // taken off the tail whatever their date. The input list is not touched here; EmptyInputList()
    // clears it.
    while (mCount > 0)
        delete PopTail();
    mExternal.Visit([](CGXNetEvent* e) { delete e; });
    mExternal.RemoveAll();
    mHeld = false;
}

void CScheduler::ProcessAll()
{
    // An event pushed during processing is handled in this same loop if it is already due.
    while (CGXEvent* event = Pop())
        ProcessLocalEvent(event);
}

int CScheduler::ProcessNext()
{
    CGXEvent* event = Pop();
    if (!event)
        return 0;
    ProcessLocalEvent(event);
    return 1;
}

void CScheduler::ProcessInput()
{
    // Taken from the head one at a time, so that an input event posted while
    // the step runs is processed in this step rather than lost.
    while (!mInput.IsEmpty()) {
        CGXInputEvent* event = *mInput.Begin();
        // Unlinked before it is processed, so a handler that calls EmptyInputList() cannot delete
        // the event in hand.
        mInput.Remove(mInput.Begin());
        if (event)
            ProcessLocalEvent(event);
    }
}

void CScheduler::AddInputEvent(CGXInputEvent* event)
{
    if (event)
        mInput.Append(event);
}

void CScheduler::EmptyInputList()
{
    mInput.Visit([](CGXInputEvent* e) { delete e; });
    mInput.RemoveAll();
}

void CScheduler::AddExternalEvent(CGXNetEvent* event)
{
    if (event)
        mExternal.Append(event);
}

void CScheduler::EmptyExternalList()
{
    while (!mExternal.IsEmpty()) {
        CGXNetEvent* event = *mExternal.Begin();
        mExternal.Remove(mExternal.Begin());
        if (!event)
            continue;
        // Without an open session the event is deleted unsent, which keeps it from going out in a
        // session opened later.
        if (RoutingHooks::IsSessionOpen())
            SendEvent(event);
        delete event;
    }
}

uint32_t CScheduler::RemoveEvents(uint32_t type, const CGXID& receiver, Filter filter)
{
    // The destructor deletes this shared object, so it is made again when needed.
    if (!_pRemoveReceiver)
        _pRemoveReceiver = new CGXID();
    _RemoveCounter = 0;
    _RemoveType = type;
    *_pRemoveReceiver = receiver;
    _pDataCallbackFunction = filter;
    ForEach(&CScheduler::RemoveEventCallback);
    return _RemoveCounter;
}

uint32_t CScheduler::RemoveEventsDatedUntil(uint32_t type, const CGXID& receiver, Filter filter,
                                            const CDate& latest)
{
    if (!_pRemoveReceiver)
        _pRemoveReceiver = new CGXID();
    _RemoveCounter = 0;
    _RemoveType = type;
    *_pRemoveReceiver = receiver;
    _pDataCallbackFunction = filter;
    // The immediate queue is walked in full, whatever the dates of its events; `latest` limits
    // only the heap walk.
    mNow.Visit([](CGXEvent* e) { RemoveEventCallback(e); });
    ForEachUntil(&CScheduler::RemoveEventCallback, CDynamicHeapKey<CGXEvent>::DateKey(latest));
    return _RemoveCounter;
}

uint32_t CScheduler::RemoveWaitingEvent(const CGXEvent* which, uint32_t type, const CGXID& receiver, Filter filter,
                                        const CDate& latest)
{
    if (!which)
        return 0;
    // `which` is only compared with the waiting events and never read through, so it may point to
    // an event that has already left the scheduler.
    CGXEvent* found = nullptr;
    mNow.Visit([&](CGXEvent* e) {
        if (e == which)
            found = e;
    });
    if (!found) {
        // The dated walk looks at no event after `latest`: neither does this.
        const int32_t last = CDynamicHeapKey<CGXEvent>::DateKey(latest);
        // Heap slots run from 1 to mCount. The day of `latest` itself is included: with `last` at
        // 100, a key of 100 is accepted, while 101 leaves `found` null and the answer 0.
        for (uint32_t p = 1; p <= mCount; ++p)
            if (mElements[p] == which) {
                if (mKeys[p] <= last)
                    found = mElements[p];
                break;
            }
    }
    if (!_pRemoveReceiver)
        _pRemoveReceiver = new CGXID();
    _RemoveCounter = 0;
    _RemoveType = type;
    *_pRemoveReceiver = receiver;
    _pDataCallbackFunction = filter;
    if (found)
        RemoveEventCallback(found);
    return _RemoveCounter;
}

void CScheduler::RemoveEventCallback(CGXEvent* event)
{
    if (!event || !event->GetEventData() || event->GetType() != _RemoveType)
        return;
    CGXID receiver = event->GetReceiver();
    if (receiver.number != _pRemoveReceiver->number || receiver.type != _pRemoveReceiver->type)
        return;
    // A null filter accepts every event whose type and receiver match.
    if (_pDataCallbackFunction && !_pDataCallbackFunction(event))
        return;
    CDate date = event->GetDate();
    mydebug("Scheduler: Event removed! (%s, Receiver %d.%d, Timestamp %d-%d-%d\n", event->GetName(),
            static_cast<int>(receiver.type), static_cast<int>(receiver.number), static_cast<int>(date.year),
            static_cast<int>(date.month), static_cast<int>(date.day));
    // The event stays in its queue and still counts in GetSize(). Changing only the receiver
    // leaves nodes and keys in place while ForEach() is walking them, and a later removal for the
    // old receiver no longer matches this event.
    event->SetReceiver(NOID);
    ++_RemoveCounter;
}

void PostInputEvent(CGXInputEvent* event) { gEventScheduler.AddInputEvent(event); }
