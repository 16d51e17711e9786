// The scheduler: what comes out when, and the same order on every machine.
#include <cstdint>
#include <memory>
#include <random>
#include <set>

#include "SchedulerFixture.h"

using namespace schedtest;

namespace {

// Pops until the scheduler gives null, which happens when nothing is due and not only when it is
// empty, so future events may remain. Pop hands the event over: the tag is read first, then the
// event is deleted here.
std::vector<int> Drain(CScheduler& s)
{
    std::vector<int> out;
    while (CGXEvent* e = s.Pop()) {
        out.push_back(TagOf(e));
        delete e;
    }
    return out;
}

// The date is set before the event is handed to Push, because Push with false places the event by
// that date.
CGXEvent* Dated(int tag, const CDate& date)
{
    CGXEvent* e = Tagged(tag);
    e->SetDate(date);
    return e;
}

using SchedulerOrder = SchedulerTest;

TEST_F(SchedulerOrder, NowQueueFirstThenDueHeapEventsByTheHeapRules)
{
    CScheduler s;
    // Four due heap events: three of one date, then an earlier one.
    s.Push(Dated(1, CDate(5, 1, 1500)), false);
    s.Push(Dated(2, CDate(5, 1, 1500)), false);
    s.Push(Dated(3, CDate(5, 1, 1500)), false);
    s.Push(Dated(4, CDate(3, 1, 1500)), false);
    s.Push(Tagged(10), true);
    s.Push(Dated(11, CDate()), false);         // zero date: end of the now-queue
    s.Push(Dated(12, CDate(0, 0, -1)), false); // before the zero date: likewise
    s.Push(Tagged(13), true);
    EXPECT_EQ(s.GetSize(), 8u);
    EXPECT_FALSE(s.IsQueueEmpty());
    // Peek and PeekHeap remove nothing, so the full drain below still sees all eight events.
    EXPECT_EQ(TagOf(s.Peek()), 10);
    EXPECT_EQ(TagOf(s.PeekHeap()), 4);
    // The now-queue is first in, first out. In the heap, event 4 climbs past 2 and 1, leaving 4,
    // 1, 3, 2. Popping 4 puts the last event, 2, at the root, where it stays because an equal date
    // does not move it down; then 3 replaces 2 in the same way, and 1 comes last. Events of one
    // date therefore do not leave in the order they were pushed, but the order is fixed.
    EXPECT_EQ(Drain(s), (std::vector<int>{10, 11, 12, 13, 4, 2, 3, 1}));
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(SchedulerOrder, FutureEventsWaitForTheClock)
{
    CScheduler s;
    s.Push(Dated(1, CDate(11, 3, 1500)), false);  // tomorrow
    s.Push(Dated(2, CDate(0, 0, 1400)), false);   // long overdue
    EXPECT_EQ(Drain(s), (std::vector<int>{2}));
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(TagOf(s.PeekHeap()), 1);
    // With the now-queue empty, Peek shows the top of the heap even though it is not yet due. A
    // result from Peek does not promise one from Pop.
    EXPECT_EQ(TagOf(s.Peek()), 1);
    clock.m_Date.AddDays(1);
    EXPECT_EQ(Drain(s), (std::vector<int>{1}));
}

TEST_F(SchedulerOrder, WithoutAClockNothingScheduledIsDue)
{
    CScheduler s;
    s.Push(Dated(1, CDate(0, 0, 1400)), false);
    // Without a clock even a date a century past is not due: Pop gives null and the event stays
    // counted.
    gpTimer = nullptr;
    EXPECT_EQ(s.Pop(), nullptr);
    EXPECT_EQ(s.GetSize(), 1u);
    s.Erase();
}

TEST_F(SchedulerOrder, EventsPostedDuringProcessingComeBeforeTheNextHeapEvent)
{
    // The client, on getting 1, posts 100.
    class Poster : public Probe {
    public:
        // Event 100 is posted while 1 is being handled and 2 is already due in the heap. The
        // now-queue is looked at again before the next heap event, so 100 overtakes 2.
        int Update(CGXEvent* e) override
        {
            Probe::Update(e);
            if (TagOf(e) == 1)
                PostLocalEvent(Tagged(100));
            return 3;
        }
    } poster;
    // The hook is given the address of a local object, which has to live until ProcessAll has
    // returned.
    RoutingHooks::SetClient(&poster);
    ScheduleLocalEvent(Tagged(1), CDate(1, 1, 1500));
    ScheduleLocalEvent(Tagged(2), CDate(2, 1, 1500));
    gEventScheduler.ProcessAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"client:1", "client:100", "client:2"}));
}

TEST_F(SchedulerOrder, ProcessNextAndProcessAllStopAtTheFirstFutureEvent)
{
    ScheduleLocalEvent(Tagged(1), CDate(11, 3, 1500));
    PostLocalEvent(Tagged(2));
    // ProcessNext returns 1 when it handled an event and 0 when nothing is due, even though the
    // future event still waits.
    EXPECT_EQ(gEventScheduler.ProcessNext(), 1);
    EXPECT_EQ(gEventScheduler.ProcessNext(), 0);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"client:2"}));
    EXPECT_EQ(gEventScheduler.GetSize(), 1u);
}

TEST_F(SchedulerOrder, RemoveEventsMarksMatchesWhichAreThenDropped)
{
    const CGXID country{3, 7};
    const CGXID sameNumberOtherType{4, 7};
    PostLocalEvent(Tagged(1, country, 31));
    ScheduleLocalEvent(Tagged(2, country, 31), CDate(1, 1, 1500));
    ScheduleLocalEvent(Tagged(3, sameNumberOtherType, 31), CDate(1, 1, 1500));
    PostLocalEvent(Tagged(4, country, 32));
    // Type and receiver both fit event 3, but the callback refuses it, so nothing is marked: all
    // three conditions must hold.
    EXPECT_EQ(gEventScheduler.RemoveEvents(31, sameNumberOtherType, [](CGXEvent*) { return false; }), 0u);
    // Only 1 and 2 match: 3 has another receiver and 4 another event type. Now-queue and heap are
    // both searched.
    EXPECT_EQ(gEventScheduler.RemoveEvents(31, country, CScheduler::sAlwaysCallback), 2u);
    static std::vector<int> receivers;
    receivers.clear();
    // A marked event stays in its place with its receiver set to NOID, and ForEach still visits
    // it: the now-queue first (1 marked, 4), then the heap (2 marked, 3). The list is static so
    // that the lambda can reach it without a capture.
    gEventScheduler.ForEach([](CGXEvent* e) { receivers.push_back(e->GetReceiver() == NOID ? 0 : TagOf(e)); });
    EXPECT_EQ(receivers, (std::vector<int>{0, 4, 0, 3}));

    class Country : public CGXStaticObject {
    public:
        int Update(CGXEvent* e) override
        {
            Log().push_back("country:" + std::to_string(TagOf(e)));
            return 3;
        }
    };
    static Country theCountry;
    // The lookup knows number 7 only. Events 1 and 2 no longer name a receiver, and 3 is addressed
    // to another type with the same number, so the country hears of 4 alone. All four still leave
    // the scheduler.
    SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return n == 7 ? &theCountry : nullptr; });
    gEventScheduler.ProcessAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"country:4"}));
    EXPECT_TRUE(gEventScheduler.IsEmpty());
}

TEST_F(SchedulerOrder, ExternalListIsSentOnlyWhileASessionIsOpen)
{
    static std::vector<CDate> sent;
    sent.clear();
    SessionHooks::SetSendHook([](CGXNetEvent* e) {
        sent.push_back(e->GetDate());
        return 0;
    });
    ProcessGlobalEvent(Tagged(1));
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 1);
    // With no session open the list is emptied all the same, but the send hook is not called.
    gEventScheduler.EmptyExternalList();
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);
    EXPECT_TRUE(sent.empty());

    BeHost();
    ProcessGlobalEvent(Tagged(2));
    ProcessGlobalEvent(Tagged(3));
    gEventScheduler.EmptyExternalList();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], clock.m_Date);  // stamped with the date of sending
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);
}

TEST_F(SchedulerOrder, InputListIsItsOwnStepAndSurvivesErase)
{
    gEventScheduler.ProcessInput();  // empty: nothing happens
    static int got;
    got = 0;
    SessionHooks::SetInputHook([](CGXEvent* e) {
        Log().push_back("input:" + std::to_string(reinterpret_cast<CGXInputEventData*>(e->GetEventData())->key));
        // The first input posts a second one while the list is being worked through. The counter
        // limits this to one, since an input that always posted another would keep the list from
        // running empty.
        if (++got == 1)
            PostInputEvent(new CGXInputEvent(14, NOID));
        return 3;
    });
    auto* a = new CGXInputEvent(13, NOID);
    a->GetData()->key = 65;
    PostInputEvent(a);
    PostLocalEvent(Tagged(1));
    ScheduleLocalEvent(Tagged(2), CDate(1, 1, 1600));
    PostExternalEvent(Tagged(3));
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 1);
    gEventScheduler.Erase();  // every waiting event is deleted, input aside
    EXPECT_TRUE(gEventScheduler.IsEmpty());
    EXPECT_EQ(gEventScheduler.GetExternalCount(), 0);
    EXPECT_EQ(gEventScheduler.GetInputCount(), 1);
    gEventScheduler.ProcessInput();
    // One call to ProcessInput also handles the input posted during it. That one had no key set,
    // hence the 0.
    EXPECT_EQ(Log(), (std::vector<std::string>{"input:65", "input:0"}));
    EXPECT_EQ(gEventScheduler.GetInputCount(), 0);
}

// Every machine must pop the same events in the same order from the same
// operations. Two schedulers are fed one script of pushes, pops and clock
// steps (equal dates, the zero date, overdue dates); their events are
// allocated in opposite orders so that no address order can agree by luck.
TEST_F(SchedulerOrder, TwoSchedulersFedTheSameOperationsPopTheSameSequence)
{
    struct Op {
        int kind;  // 0 push now, 1 push dated, 2 pop, 3 clock +1 day
        CDate date;
    };
    std::vector<Op> script;
    // A xorshift generator: each step mixes the state with shifted copies of itself. The seed must
    // not be zero, because zero would yield only zeros.
    uint32_t x = 2463534242u;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (int i = 0; i < 6000; ++i) {
        // Of twenty values, 3 push now, 8 push dated, 8 pop and 1 steps the clock. Pushes
        // outnumber pops 11 to 8, so the scheduler tends to fill up and the heap gets deep.
        uint32_t r = next() % 20;
        if (r < 3)
            script.push_back({0, CDate()});
        else if (r < 11) {
            uint32_t d = next() % 8;
            // The dates are few, so ties are common. 1 and 2 give days in 1499, overdue from the
            // start; 3 to 7 give days 9, 12, 15, 18 and 21 of 1500. For example 5 gives CDate(15,
            // 3, 1500), due five clock steps after the starting day 10.
            CDate date = d == 0 ? CDate() : CDate(static_cast<int>(d * 3 % 30), 3, d < 3 ? 1499 : 1500);
            script.push_back({1, date});
        } else if (r < 19)
            script.push_back({2, CDate()});
        else
            script.push_back({3, CDate()});
    }
    // Kinds 0 and 1 are the pushes, and each needs one event made in advance.
    int pushes = 0;
    for (const Op& op : script)
        pushes += op.kind < 2;

    std::vector<std::unique_ptr<CGXEvent>> forA(pushes), forB(pushes);
    for (int i = 0; i < pushes; ++i)
        forA[i].reset(Tagged(i));
    for (int i = pushes - 1; i >= 0; --i)
        forB[i].reset(Tagged(i));

    // Plays the script on a fresh scheduler. The clock is shared by both runs, so it is set back
    // first; otherwise the second run would start with later events already due.
    auto run = [&](std::vector<std::unique_ptr<CGXEvent>>& events) {
        CScheduler s;
        clock.m_Date = CDate(10, 3, 1500);
        std::vector<int> popped;
        int n = 0;
        for (const Op& op : script) {
            if (op.kind == 0 || op.kind == 1) {
                // Events are used in index order, so the nth push has tag n in both runs.
                // Releasing the pointer passes ownership on, and the event is deleted once popped.
                CGXEvent* e = events[n++].release();
                e->SetDate(op.date);
                s.Push(e, op.kind == 0);
            } else if (op.kind == 2) {
                if (CGXEvent* e = s.Pop()) {
                    popped.push_back(TagOf(e));
                    delete e;
                }
            } else {
                clock.m_Date.AddDays(1);
            }
        }
        // Past every date in the script, so the loop below empties the scheduler and the number
        // popped must equal the number pushed.
        clock.m_Date = CDate(0, 0, 1600);
        while (CGXEvent* e = s.Pop()) {
            popped.push_back(TagOf(e));
            delete e;
        }
        return popped;
    };
    std::vector<int> a = run(forA);
    std::vector<int> b = run(forB);
    EXPECT_EQ(static_cast<int>(a.size()), pushes);
    EXPECT_EQ(a, b);
}

// The heap compares packed keys in place of dates: the keys must order every
// pair of dates exactly as the dates' own comparison does, fields outside
// their usual ranges included.
TEST(EventHeapKey, OrdersEveryPairOfDatesAsTheDatesDo)
{
    // Besides ordinary dates the list holds the limits of a signed 8-bit day and month and of a
    // signed 16-bit year, where a packed key would overflow or let one field spill into the next.
    const std::vector<CDate> dates = {
        CDate(0, 0, 0),        CDate(0, 0, 1419),    CDate(29, 11, 1419),  CDate(0, 0, 1420),
        CDate(1, 0, 1420),     CDate(0, 1, 1420),    CDate(-1, 0, 1420),   CDate(0, -1, 1420),
        CDate(-128, 0, 1420),  CDate(127, 0, 1420),  CDate(0, -128, 1420), CDate(0, 127, 1420),
        CDate(127, 127, 1419), CDate(-128, -128, 1420), CDate(5, 3, -1),   CDate(0, 0, -32768),
        CDate(127, 127, 32767), CDate(-128, -128, -32768), CDate(29, 11, 32767), CDate(5, 3, 1500),
    };
    for (const CDate& a : dates)
        for (const CDate& b : dates) {
            const int32_t ka = CDynamicHeapKey<CGXEvent>::DateKey(a), kb = CDynamicHeapKey<CGXEvent>::DateKey(b);
            EXPECT_EQ(ka < kb, static_cast<bool>(b > a))
                << a.year << "-" << int(a.month) << "-" << int(a.day) << " vs " << b.year << "-" << int(b.month)
                << "-" << int(b.day);
            // Equality matters as much as order: two different dates sharing a key would be
            // treated as a tie and could leave the heap in another order.
            EXPECT_EQ(ka == kb, a == b);
        }
}

// The event heap against the sift rules written out on an array with the
// dates' own comparison, over many operations on few dates (ties the rule).
TEST(EventHeapKey, EventHeapPopsWhatTheDateRulesPop)
{
    std::mt19937 rng(4711);
    std::vector<std::unique_ptr<CGXEvent>> events;
    for (int i = 0; i < 3000; ++i) {
        auto* e = Tagged(i);
        // Nine dates for 3000 events, so that most comparisons are decided among many ties.
        const int pick = static_cast<int>(rng() % 9);
        // Mostly days of one month, some with fields out of range.
        e->SetDate(pick < 7 ? CDate(pick, 2, 1500) : CDate(pick == 7 ? -3 : 40, 2, 1500));
        events.emplace_back(e);
    }
    // Slot 0 is never an event. The root is at 1, the children of p are at 2p and 2p + 1, and a
    // size of 1 means empty.
    std::vector<CGXEvent*> model{nullptr};
    // Strictly earlier: equal dates give false both ways, and every tie rule below rests on that.
    auto earlier = [](CGXEvent* a, CGXEvent* b) { return static_cast<bool>(b->GetDate() > a->GetDate()); };
    auto modelPop = [&]() -> CGXEvent* {
        if (model.size() <= 1)
            return nullptr;
        // The last event is taken out and a hole opened at the root. Earlier children move up into
        // the hole until the last event fits there.
        CGXEvent* last = model.back();
        model.pop_back();
        if (model.size() == 1)
            return last;
        CGXEvent* top = model[1];
        size_t p = 1;
        for (;;) {
            size_t l = 2 * p, r = 2 * p + 1, c = 0;
            // The right child is chosen only when strictly earlier, so a tie goes to the left. A c
            // of 0 means no child, which works because slot 0 holds no event.
            if (r < model.size())
                c = earlier(model[r], model[l]) ? r : l;
            else if (l < model.size())
                c = l;
            // A child equal to the last event does not move up, so the last event settles above
            // it.
            if (!c || !earlier(model[c], last))
                break;
            model[p] = model[c];
            p = c;
        }
        model[p] = last;
        return top;
    };
    CDynamicHeap<CGXEvent> heap;
    size_t next = 0;
    for (int step = 0; step < 7000; ++step) {
        // About two steps in three push while events remain, and an empty heap forces a push. Once
        // all 3000 are in, the other 4000 steps are pops, so at least 1000 of them meet an empty
        // heap and both sides must give null.
        if (next < events.size() && (rng() % 3 != 0 || heap.IsEmpty())) {
            CGXEvent* e = events[next++].get();
            heap.Push(e);
            model.push_back(e);
            // Sifts the new event up. The loop does not stop at the first step without a swap, but
            // the levels above are in order by then, so it changes nothing more.
            for (size_t p = model.size() - 1; p > 1; p /= 2)
                if (earlier(model[p], model[p / 2]))
                    std::swap(model[p], model[p / 2]);
        } else {
            // Compares the events themselves and not their dates, so a different choice among
            // equal dates fails too.
            ASSERT_EQ(heap.Pop(), modelPop()) << "step " << step;
        }
    }
    while (!heap.IsEmpty())
        ASSERT_EQ(heap.Pop(), modelPop());
    EXPECT_EQ(modelPop(), nullptr);
}

// Looking only at the heap's events up to a date marks what the full scan
// marks, when nothing the filter accepts is dated later.
TEST_F(SchedulerOrder, RemoveEventsDatedUntilMarksWhatTheFullScanMarks)
{
    struct Case {
        const char* why;
        std::set<int> accepted;  // tags the filter accepts
        uint32_t marked;
    };
    const std::vector<Case> cases = {
        {"one event among many of its date", {17}, 1},
        {"several of different dates, one of another type", {3, 40, 41, 77}, 3},
        {"one in the now-queue and one in the heap", {100, 56}, 2},
        {"one addressed to another receiver", {4}, 0},
        {"none", {}, 0},
    };
    // Static because the filter has to read it without capturing anything; it is set anew for each
    // case.
    static std::set<int> accepted;
    auto filter = [](CGXEvent* e) { return accepted.count(TagOf(e)) != 0; };
    const CGXID receiver{3, 7};
    auto fill = [&](CScheduler& s) {
        // Seeded afresh on every call, so each scheduler filled gets the same tags, dates and
        // order in its own copies of the events.
        std::mt19937 rng(99);
        for (int tag = 0; tag < 100; ++tag) {
            // Every fifth tag has another receiver and every seventh another type. Tag 4 has the
            // wrong receiver; 41 leaves 6 when divided by 7 and has type 32, which is why only
            // three of 3, 40, 41 and 77 are marked.
            CGXEvent* e = Tagged(tag, tag % 5 == 4 ? CGXID{3, 8} : receiver, tag % 7 == 6 ? 32 : 31);
            e->SetDate(CDate(static_cast<int>(rng() % 30), static_cast<int>(rng() % 3), 1501));
            s.Push(e, false);
        }
        s.Push(Tagged(100, receiver, 31), true);
    };
    // The list is static and shared by the calls, but returned by copy, so two calls can be
    // compared in one expression.
    auto marks = [](CScheduler& s) {
        static std::vector<int> out;
        out.clear();
        s.ForEach([](CGXEvent* e) {
            if (e->GetReceiver() == NOID)
                out.push_back(TagOf(e));
        });
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScheduler full, bounded;
        fill(full);
        fill(bounded);
        accepted = c.accepted;
        // The latest date among the accepted events.
        static CDate latest;
        // The earliest date fill can give, which stands as the limit when the filter accepts
        // nothing.
        latest = CDate(0, 0, 1501);
        bounded.ForEach([](CGXEvent* e) {
            if (accepted.count(TagOf(e)) && e->GetDate() > latest)
                latest = e->GetDate();
        });
        const uint32_t n = full.RemoveEvents(31, receiver, filter);
        // The full scan is held to the hand-written count first; only then does it serve as the
        // measure for the bounded one.
        EXPECT_EQ(n, c.marked);
        EXPECT_EQ(bounded.RemoveEventsDatedUntil(31, receiver, filter, latest), n);
        EXPECT_EQ(marks(bounded), marks(full));
        full.Erase();
        bounded.Erase();
    }
}

// Looking for one event by its address marks what the dated walk with a
// filter for that event alone marks: for every waiting event (now-queue and
// heap, any receiver and type), with the limit on, before and after its
// date, and for an event that is not waiting.
TEST_F(SchedulerOrder, RemoveWaitingEventMarksWhatTheDatedWalkForItMarks)
{
    static const CGXEvent* wanted;
    auto filter = [](CGXEvent* e) { return e == wanted; };
    const CGXID receiver{3, 7};
    auto fill = [&](CScheduler& s) {
        std::mt19937 rng(7);
        for (int tag = 0; tag < 60; ++tag) {
            CGXEvent* e = Tagged(tag, tag % 5 == 4 ? CGXID{3, 8} : receiver, tag % 7 == 6 ? 32 : 31);
            e->SetDate(CDate(static_cast<int>(rng() % 30), static_cast<int>(rng() % 3), 1501));
            s.Push(e, false);
        }
        s.Push(Tagged(60, receiver, 31), true);
        s.Push(Tagged(61, receiver, 31), true);
    };
    auto marks = [](CScheduler& s) {
        static std::vector<int> out;
        out.clear();
        s.ForEach([](CGXEvent* e) {
            if (e->GetReceiver() == NOID)
                out.push_back(TagOf(e));
        });
        return out;
    };
    // Filled only to learn the tag and date of each event. Since fill repeats itself exactly, they
    // hold for the schedulers made below.
    CScheduler probe;
    fill(probe);
    static std::vector<std::pair<int, CDate>> dated;  // tag and date of every waiting event
    dated.clear();
    probe.ForEach([](CGXEvent* e) { dated.emplace_back(TagOf(e), e->GetDate()); });
    probe.Erase();
    ASSERT_EQ(dated.size(), 62u);
    dated.emplace_back(-1, CDate(10, 1, 1501));  // not waiting
    int marked = 0;
    for (const auto& [tag, date] : dated)
        for (int shift : {-1, 0, 1}) {
            SCOPED_TRACE("event " + std::to_string(tag) + ", limit " + std::to_string(shift) + " day(s) off its date");
            CScheduler walked, looked;
            fill(walked);
            fill(looked);
            CDate latest = date;
            latest.AddDays(shift);
            static int wantedTag;
            wantedTag = tag;
            static const CGXEvent* inWalked;
            static const CGXEvent* inLooked;
            // Cleared for each case because the searches below keep the old value when no tag
            // matches; for tag -1 both stay null.
            inWalked = inLooked = nullptr;
            walked.ForEach([](CGXEvent* e) { inWalked = TagOf(e) == wantedTag ? e : inWalked; });
            looked.ForEach([](CGXEvent* e) { inLooked = TagOf(e) == wantedTag ? e : inLooked; });
            // A real event with a matching receiver and type that neither scheduler holds, so only
            // its absence can keep it from being marked.
            std::unique_ptr<CGXEvent> absent(tag < 0 ? Tagged(-1, receiver, 31) : nullptr);
            wanted = tag < 0 ? absent.get() : inWalked;
            const uint32_t n = walked.RemoveEventsDatedUntil(31, receiver, filter, latest);
            // Each scheduler has its own copy of the event at its own address, so the wanted
            // pointer must be changed between the two calls. The filter reads it too.
            wanted = tag < 0 ? absent.get() : inLooked;
            EXPECT_EQ(looked.RemoveWaitingEvent(wanted, 31, receiver, filter, latest), n);
            EXPECT_EQ(marks(looked), marks(walked));
            marked += static_cast<int>(n);
            walked.Erase();
            looked.Erase();
        }
    // Guards against both ways agreeing by marking nothing. Of the 60 dated events 12 have another
    // receiver and 8 another type, with tag 34 in both groups, which leaves 41 that can be marked.
    EXPECT_GT(marked, 40);  // the cases that mark are many
}

TEST_F(SchedulerOrder, RemoveEventsDatedUntilLeavesLaterEventsAlone)
{
    const CGXID receiver{3, 7};
    ScheduleLocalEvent(Tagged(1, receiver, 31), CDate(1, 1, 1501));
    ScheduleLocalEvent(Tagged(2, receiver, 31), CDate(2, 1, 1501));
    ScheduleLocalEvent(Tagged(3, receiver, 31), CDate(1, 1, 1501));
    // The limit includes its own day: 1 and 3 are dated on it and are marked, while 2, one day
    // later, keeps its receiver.
    EXPECT_EQ(gEventScheduler.RemoveEventsDatedUntil(31, receiver, CScheduler::sAlwaysCallback, CDate(1, 1, 1501)),
              2u);
    static std::vector<int> alive;
    alive.clear();
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetReceiver() != NOID)
            alive.push_back(TagOf(e));
    });
    EXPECT_EQ(alive, (std::vector<int>{2}));
}

}  // namespace
