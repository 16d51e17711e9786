/*
 * Exercises the foundation containers through their public calls and compares what they return
 * with literal sequences, a plain walk or a second container fed the same input. The list, queue
 * and ternary tree tests turn on locking: a locked list or queue marks removed nodes and drops
 * them at Unlock, while a locked tree holds added records back until Unlock. The heap tests run
 * two heaps side by side and expect the same pop order, ties included. Callbacks passed to ForEach
 * are plain functions, so they report through globals that a test has to reset before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/HashTable.h"
#include "foundation/Heap.h"
#include "foundation/IdList.h"
#include "foundation/List.h"
#include "foundation/Queue.h"
#include "foundation/Stack.h"
#include "foundation/Ternary.h"

namespace {

// Copies a walk from Begin to the end into a vector so that order and content can be compared in
// one step. Nodes marked under a lock are still walked, so the tests call this on unlocked lists.
std::vector<int> Values(const CList<int>& l)
{
    std::vector<int> v;
    for (auto it = l.Begin(); !it.IsEnd(); it = it.Next())
        v.push_back(*it);
    return v;
}

// ---- CList --------------------------------------------------------------

TEST(ListTest, LockedWalkSurvivesRemovalsAndUnlockPurges)
{
    CList<int> l;
    for (int i = 1; i <= 5; ++i)
        l.Append(i);

    // A walk whose action removes its own element and a later one.
    l.Lock();
    std::vector<int> visited;
    for (auto it = l.Begin(); !it.IsEnd();) {
        // The successor is fetched before the removal, so the walk does not depend on what Remove
        // does to the current node.
        auto next = it.Next();
        visited.push_back(*it);
        if (*it == 2) {
            EXPECT_EQ(1, l.Remove(it));
            EXPECT_EQ(1, l.Remove(4)); // ahead of the walk
        }
        it = next;
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), visited); // marked nodes still visited
    // Both removals returned 1, yet the size still counts the two marked nodes. It falls to 3 when
    // Unlock purges them.
    EXPECT_EQ(5, l.GetSize());
    EXPECT_TRUE(l.Contains(2));

    l.Unlock();
    EXPECT_FALSE(l.IsLocked());
    EXPECT_EQ(3, l.GetSize());
    EXPECT_EQ((std::vector<int>{1, 3, 5}), Values(l));
    EXPECT_EQ(1, *l.Begin());
    EXPECT_EQ(5, *l.Last());
    EXPECT_TRUE(l.Last().Next().IsEnd());
}

// Each of the two calls under the lock finds the first 7 and returns 1, but both mark the same
// node. Unlock therefore purges one node and the second 7 stays, so a sum of return values can
// exceed the number of nodes that go.
TEST(ListTest, DoubleRemovalWhileLockedMarksOneNode)
{
    CList<int> l;
    l.Append(7);
    l.Append(7);
    l.Lock();
    EXPECT_EQ(1, l.Remove(7));
    EXPECT_EQ(1, l.Remove(7)); // Find does not skip the marked node
    l.Unlock();
    EXPECT_EQ(1, l.GetSize());
    EXPECT_EQ(0, l.Remove(42));
    EXPECT_EQ(1, l.GetSize());
}

// Purging the first and last nodes has to move both ends of the list: from 1, 2, 3 only 2 remains,
// and it is then Begin and Last at once with nothing before it. Removing that one as well has to
// leave both ends empty.
TEST(ListTest, PurgeAtHeadAndTailKeepsEndsRight)
{
    CList<int> l;
    for (int i = 1; i <= 3; ++i)
        l.Append(i);
    l.Lock();
    l.Remove(1);
    l.Remove(3);
    l.Unlock();
    EXPECT_EQ((std::vector<int>{2}), Values(l));
    EXPECT_EQ(l.Begin(), l.Last());
    EXPECT_TRUE(l.Begin().Prev().IsEnd());
    l.Lock();
    l.Remove(2);
    l.Unlock();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_TRUE(l.Begin().IsEnd());
    EXPECT_TRUE(l.Last().IsEnd());
    l.Append(9); // a purged list is usable again
    EXPECT_EQ((std::vector<int>{9}), Values(l));
}

TEST(ListTest, RemoveAllOnLockedListFreesAtOnceAndKeepsFlag)
{
    CList<int> l;
    l.Append(1);
    l.Append(2);
    l.Lock();
    l.Remove(1);
    // Unlike Remove, this does not wait for Unlock: the marked 1 and the unmarked 2 go together
    // and the size is 0 while the lock is held. The later Unlock then has nothing to purge.
    l.RemoveAll();
    EXPECT_EQ(0, l.GetSize());
    EXPECT_TRUE(l.IsLocked());
    l.Unlock();
    EXPECT_EQ(0, l.GetSize());
}

TEST(ListTest, AppendDuringLockedWalkIsReachedAndInsertBefore)
{
    CList<int> l;
    l.Append(1);
    l.Lock();
    std::vector<int> seen;
    // Next is read after the body has run, so an element appended at the tail is seen by the same
    // walk: 1 appends 2, 2 appends 3, and 3 appends nothing, which ends the loop.
    for (auto it = l.Begin(); !it.IsEnd(); it = it.Next()) {
        seen.push_back(*it);
        if (*it < 3)
            l.Append(*it + 1);
    }
    l.Unlock();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), seen);

    CList<int> m;
    m.InsertBefore(5, m.End()); // empty list: acts as Prepend
    m.InsertBefore(3, m.Begin());
    m.InsertBefore(4, m.Last());
    m.InsertBefore(6, m.End()); // end of a non-empty list: appends
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6}), Values(m));
    auto it = m.Find(4);
    EXPECT_EQ(it, m.FindNext(it, 4)); // FindNext includes its start
    // Starting one past the 4 leaves 5 and 6 to search, so the result is the end. To look for
    // further matches, a caller has to step forward first or it gets the same element again.
    EXPECT_TRUE(m.FindNext(it.Next(), 4).IsEnd());
}

int g_deleted = 0;
// Counts destructor calls, so a delete made by a container shows up as a number.
struct Counted {
    ~Counted() { ++g_deleted; }
};

CList<int>* g_forEachList = nullptr;
std::vector<int> g_forEachSeen;
// Removes by value from inside ForEach. The callback receives just the value, hence the list
// pointer in a global.
void RemoveSelf(int v)
{
    g_forEachSeen.push_back(v);
    g_forEachList->Remove(v);
}

TEST(ListTest, ForEachMayRemoveItsElementAndValuesAreNeverDeleted)
{
    CList<int> l;
    for (int i = 1; i <= 4; ++i)
        l.Append(i);
    g_forEachList = &l;
    g_forEachSeen.clear();
    l.ForEach(RemoveSelf);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), g_forEachSeen);
    EXPECT_TRUE(l.IsEmpty());

    g_deleted = 0;
    // Both objects outlive the inner list and are still alive at the final check, so a nonzero
    // count there could come only from the list deleting its pointers in Remove, Erase or its
    // destructor.
    Counted a, b;
    {
        CList<Counted*> p;
        p.Append(&a);
        p.Append(&b);
        p.Remove(&a);
        p.Erase();
        p.Append(&b);
    }
    EXPECT_EQ(0, g_deleted);
}

struct Province {
    int id;
    int other;
};
} // namespace

// A specialization must stand in a namespace that encloses its primary template, so the unnamed
// namespace is closed around it. It also has to precede the first use of a list of Province
// references, which would otherwise instantiate the general form.
template <>
struct CListEqual<Province&> {
    static bool Equal(const Province& a, const Province& b) { return a.id == b.id; }
};

namespace {
TEST(ListTest, ReferenceElementsCompareByOwnEquality)
{
    // p1 and p2 share id 12 but differ in the other field, so a match between them shows that the
    // specialized equality is in use. Find(p2) then yields the address of p1, because the list
    // refers to the object that was appended.
    Province p1{12, 0}, p2{12, 1}, p3{13, 0};
    CList<Province&> l;
    l.Append(p1);
    EXPECT_TRUE(l.Contains(p2));
    EXPECT_FALSE(l.Contains(p3));
    EXPECT_EQ(&p1, &*l.Find(p2));
}

// After every kind of change, each id's answer is the walk's answer and the
// entries stand in the order they were added.
TEST(IdListTest, ContainsFollowsEveryChangeAsAWalkOfTheListWould)
{
    CIdList l;
    // Mixes ids that get appended with ones that stay absent. For instance, 65536 cut to 16 bits
    // would be 0, which is appended, so a lookup that narrowed its argument would disagree with
    // the walk.
    const std::vector<int> probes = {-5, -1, 0, 1, 7, 8, 2019, 70000, 65535, 65536};
    // Works out the expected answer afresh from the list's elements for each probe, so the check
    // holds after a change of any kind without a table of expected results. The step name and id
    // identify a mismatch.
    auto expectAsWalk = [&](const char* step) {
        for (int id : probes) {
            bool walked = false;
            for (int v : l)
                walked = walked || v == id;
            EXPECT_EQ(l.Contains(id), walked) << step << ", id " << id;
        }
    };
    expectAsWalk("empty");
    for (int id : {7, 0, 2019, -5, 70000, 7})  // 7 twice, ids outside the counted range
        l.Append(id);
    expectAsWalk("appended");
    EXPECT_EQ(l.GetSize(), 6);
    std::vector<int> order;
    for (auto it = l.Begin(); !it.IsEnd(); it = it.Next())
        order.push_back(*it);
    EXPECT_EQ(order, (std::vector<int>{7, 0, 2019, -5, 70000, 7}));
    EXPECT_EQ(l.Remove(7), 1);  // one of the two 7s: still there
    expectAsWalk("one duplicate removed");
    EXPECT_TRUE(l.Contains(7));
    EXPECT_EQ(l.Remove(7), 1);
    EXPECT_EQ(l.Remove(7), 0);  // none left: nothing counted down
    EXPECT_EQ(l.Remove(8), 0);
    EXPECT_EQ(l.Remove(-5), 1);
    EXPECT_EQ(l.Remove(70000), 1);
    expectAsWalk("removed");
    l.Append(8);
    // The list holds 0, 2019 and 8 here. Whatever Contains consults has to be emptied along with
    // the elements, or these probes would still be reported as present.
    l.RemoveAll();
    expectAsWalk("emptied");
    EXPECT_TRUE(l.IsEmpty());
    l.Append(0);
    expectAsWalk("appended after emptying");
    EXPECT_EQ(l.List().GetSize(), 1);
}

// ---- CQueue / CStack ------------------------------------------------------

TEST(QueueStackTest, OrderEmptyAndLockedPop)
{
    // The same three values go into both containers: the queue gives 1 first, the stack 3.
    CQueue<int> q;
    CStack<int> s;
    for (int v : {1, 2, 3}) {
        q.Push(v);
        s.Push(v);
    }
    EXPECT_EQ(1, *q.Pop());
    EXPECT_EQ(3, s.Pop());
    q.Lock();
    EXPECT_EQ(2, *q.Pop());
    EXPECT_EQ(2, *q.Pop()); // the front is only marked while locked
    EXPECT_EQ(2, q.GetSize());
    // Two pops under the lock returned the same front element, so a single node is purged here and
    // 3 is what remains.
    q.Unlock();
    EXPECT_EQ(1, q.GetSize());
    EXPECT_EQ(3, *q.Pop());
    EXPECT_EQ(nullptr, q.Pop());
    EXPECT_TRUE(q.Peek().IsEnd());
    EXPECT_EQ(2, s.Pop());
    EXPECT_EQ(1, s.Pop());
    // An empty stack returns a value, which cannot be told apart from a stored 0, whereas the
    // empty queue's result compares equal to nullptr. A caller that may store 0 has to ask for the
    // size first.
    EXPECT_EQ(0, s.Pop()); // default value
    EXPECT_EQ(0, s.GetSize());
}

// ---- CTernary -------------------------------------------------------------

using Tree = CTernary<const char*>;

// The tree's shape as text: split char, value marker, then children.
void Shape(const Tree::Node* n, std::string& out)
{
    // Missing children are written out as well, so two trees with the same characters in different
    // places give different texts. A lone node 'a' with a value becomes "(a*...)".
    if (!n) {
        out += '.';
        return;
    }
    out += '(';
    out += n->split;
    out += n->value ? "*" : "";
    Shape(n->lower, out);
    Shape(n->equal, out);
    Shape(n->higher, out);
    out += ')';
}

std::string ShapeOf(const Tree& t)
{
    std::string s;
    Shape(t.GetRoot(), s);
    return s;
}

TEST(TernaryTest, LockedBulkLoadInsertsMiddleFirst)
{
    struct Case {
        int n;
        std::vector<int> order; // positions in sorted order, as inserted
    };
    // The expected order starts in the middle and spreads out. With ten keys, position 5 comes
    // first, then 2 and 8 at three to either side, then 1, 3, 7 and 9 next to those, and last the
    // leftovers 0, 4 and 6.
    const Case cases[] = {
        {7, {3, 1, 5, 0, 2, 4, 6}},
        {10, {5, 2, 8, 1, 3, 7, 9, 0, 4, 6}},
        {2, {1, 0}},
        {1, {0}},
    };
    // Ascending when letter case is ignored, which lets an index serve as the sorted position. A
    // case-sensitive sort would put "C" before "b" and give the bulk tree another shape.
    static const char* keys[] = {"Ab", "b", "C", "d", "E", "f", "g", "H", "i", "j"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Tree expected; // unlocked: inserted in exactly the given order
        for (int pos : c.order)
            expected.Add(keys[pos], keys[pos]);

        Tree bulk;
        bulk.Lock();
        for (int i = c.n - 1; i >= 0; --i) // any order: the queue sorts
            bulk.Add(keys[i], keys[i]);
        EXPECT_EQ(nullptr, bulk.Get(keys[0])); // not in the tree before Unlock
        EXPECT_EQ(c.n, bulk.GetPendingCount());
        bulk.Unlock();
        EXPECT_EQ(ShapeOf(expected), ShapeOf(bulk));
        EXPECT_EQ(c.n, bulk.GetCount());
        EXPECT_EQ(0, bulk.GetPendingCount());
        for (int i = 0; i < c.n; ++i)
            EXPECT_STREQ(keys[i], bulk.Get(keys[i]));
    }
    // Ascending keys without the lock degenerate into a chain; with it the
    // root is the middle key.
    Tree chain;
    for (int i = 0; i < 7; ++i)
        chain.Add(keys[i], keys[i]);
    // The first key added stays at the root, and the node keeps the letter case of that key
    // although lookups ignore case.
    EXPECT_EQ('A', chain.GetRoot()->split);
}

TEST(TernaryTest, EqualKeysInBulkKeepFirstAddedAndLookupIsCaseInsensitive)
{
    Tree t;
    t.Lock();
    t.Add("Key", "first");
    t.Add("KEY", "second");
    // The second record goes in first and the first one after it, replacing the value under the
    // shared key; that is how "first" wins. The count is 2 because it follows the records added,
    // not the distinct keys.
    t.Unlock(); // n = 2 inserts the second record first
    EXPECT_STREQ("first", t.Get("kEy"));
    EXPECT_EQ(2, t.GetCount());

    t.Add("AB", "ab");
    t.Add("ABC", "abc");
    EXPECT_STREQ("ab", t.Get("ab"));
    EXPECT_STREQ("abc", t.Get("aBc"));
    // "A" is just the beginning of stored keys. Its node exists but carries no value, so the
    // lookup fails as for an absent key.
    EXPECT_EQ(nullptr, t.Get("A"));
    EXPECT_EQ(nullptr, t.Get(""));
    t.Add("", "ignored");
    EXPECT_EQ(nullptr, t.Get(""));
}

std::vector<std::string> g_walk;
void Collect(const char* v)
{
    g_walk.push_back(v);
}

TEST(TernaryTest, ForEachInKeyOrderAndEmptying)
{
    Tree t;
    for (const char* k : {"beta", "Alpha", "al", "b", "Gamma"})
        t.Add(k, k);
    g_walk.clear();
    t.ForEach(Collect);
    // A node's own value comes before those of longer keys below it, so "al" precedes "Alpha", and
    // the capital letters do not affect the order.
    EXPECT_EQ((std::vector<std::string>{"al", "Alpha", "b", "beta", "Gamma"}), g_walk);

    struct Owned : CTernary<int*> {
        int deleted = 0;
        // The tree hands over each stored value through this hook when DeleteAll runs, so the
        // override decides what freeing means and can count the calls.
        void DeleteData(int* v) override
        {
            ++deleted;
            delete v;
        }
    } owned;
    owned.Add("x", new int(1));
    owned.Add("y", new int(2));
    owned.Lock();
    // The null value means nothing leaks when the record is dropped. The expected count of 2 also
    // shows that DeleteData is not called for pending records, since a call with null would still
    // be counted.
    owned.Add("z", nullptr); // pending records are dropped, not inserted
    owned.DeleteAll();
    EXPECT_EQ(2, owned.deleted);
    EXPECT_EQ(nullptr, owned.Get("x"));
    EXPECT_EQ(0, owned.GetPendingCount());
    EXPECT_EQ(0, owned.GetCount());

    int keep = 5;
    CTernary<int*> plain;
    plain.Add("k", &keep);
    plain.Erase(); // values stay alive (a delete of &keep would be caught)
    EXPECT_EQ(nullptr, plain.Get("k"));
}

// ---- CHashTable ------------------------------------------------------------

struct TestId {
    uint16_t type;
    uint32_t number;
    // A key type supplies its own bucket index for a given bucket count, plus equality. Keys that
    // compare equal must give the same index, or Find would search the wrong bucket.
    unsigned long GetHashValue(unsigned long buckets) const { return HashIdPair(type, number, buckets); }
    bool operator==(const TestId& o) const { return type == o.type && number == o.number; }
};

struct TestObject {
    TestId id;
    TestId GetHashKey() const { return id; }
};

TEST(HashTableTest, BucketsNewestFirstAndRemove)
{
    CHashTable<TestId, TestObject> table(8191);
    // The type is shifted up by 16 bits and the number added: 3 * 65536 + 5 = 196613, and 196613 -
    // 24 * 8191 = 29.
    EXPECT_EQ(29u, table.BucketOf(TestId{3, 5}));
    // The sum wraps at 32 bits to 0xFFFEFFFF, which gives bucket 55. Computed in 64 bits without
    // the wrap, the remainder would be 119.
    EXPECT_EQ((uint32_t)((0xFFFFu << 16) + 0xFFFFFFFFu) % 8191u, table.BucketOf(TestId{0xFFFF, 0xFFFFFFFFu}));

    TestObject a{{3, 5}}, b{{3, 5}}, c{{4, 5}};
    table.Add(&a);
    table.Add(&b);
    table.Add(&c);
    EXPECT_EQ(3, table.GetCount());
    EXPECT_EQ(&b, table.Find(TestId{3, 5})); // the later one first
    EXPECT_EQ(&c, table.Find(TestId{4, 5}));
    EXPECT_EQ(nullptr, table.Find(TestId{3, 6}));
    EXPECT_EQ(&b, table.GetBucket(29)->object);

    // Two objects share this key and one call takes out one of them, the newer b at the front of
    // the bucket, which uncovers a.
    table.Remove(TestId{3, 5});
    EXPECT_EQ(2, table.GetCount());
    EXPECT_EQ(&a, table.Find(TestId{3, 5}));
    table.Remove(TestId{9, 9}); // absent: nothing happens
    EXPECT_EQ(2, table.GetCount());
    table.RemoveObject(&c);
    EXPECT_EQ(nullptr, table.Find(TestId{4, 5}));
    table.RemoveAll();
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(nullptr, table.Find(TestId{3, 5}));
    EXPECT_EQ(3, a.id.type); // objects untouched
}

// ---- CHeap -----------------------------------------------------------------

struct Node {
    float total;
};

struct PathHeap : CHeap<Node*> {
    using CHeap<Node*>::CHeap;
    // Reverses the default order, in which the largest element leaves first, so that the lowest
    // total is popped first.
    bool HasPriority(Node* a, Node* b) override { return a->total < b->total; }
};

TEST(HeapTest, TemplateOrderAndPathFinderMinOrder)
{
    CHeap<int> h(4);
    for (int v : {5, 3, 8, 1})
        h.Push(v);
    std::vector<int> out;
    while (!h.IsEmpty())
        out.push_back(h.Pop());
    EXPECT_EQ((std::vector<int>{8, 5, 3, 1}), out);

    h.Push(42);
    EXPECT_EQ(42, h.Pop());
    EXPECT_EQ(0, h.GetCount());

    // Many elements with ties: the min-heap yields a non-decreasing sequence
    // and every element exactly once.
    std::vector<Node> nodes;
    // Filled completely before addresses are taken, because a growing vector may move its elements
    // and leave the heap with dangling pointers. The 200 totals take just 23 different values,
    // which guarantees ties.
    for (int i = 0; i < 200; ++i)
        nodes.push_back(Node{static_cast<float>((i * 37) % 23)});
    PathHeap ph(2020);
    for (Node& n : nodes)
        ph.Push(&n);
    float last = -1;
    std::vector<Node*> seen;
    while (ph.GetCount() > 0) {
        Node* n = ph.Pop();
        EXPECT_GE(n->total, last);
        last = n->total;
        seen.push_back(n);
    }
    // Sorting brings equal pointers together for unique, so the count is of distinct nodes. A node
    // popped twice in place of another would leave fewer than 200.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(nodes.size(), static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin()));
}

// A comparator heap takes the same places as a heap asking its virtual
// HasPriority, ties included: the path finder's routes rely on the order in
// which equal estimates leave the open set.
struct LowerTotal {
    bool operator()(const Node* a, const Node* b) const { return a->total < b->total; }
};

TEST(HeapTest, AComparatorOrdersAsTheVirtualPriorityDoes)
{
    std::vector<Node> nodes;
    for (int i = 0; i < 300; ++i)
        nodes.push_back(Node{static_cast<float>((i * 53) % 17)});
    PathHeap asked(2020);
    CHeap<Node*, LowerTotal> inlined(2020);
    std::vector<Node*> fromAsked, fromInlined;
    // Pushes and pops interleaved, as a search does.
    for (size_t i = 0; i < nodes.size(); ++i) {
        asked.Push(&nodes[i]);
        inlined.Push(&nodes[i]);
        // One pop follows every third push, so 100 of the 300 nodes leave during the loop and 200
        // are drained afterwards. Comparing pointers rather than totals makes the order among ties
        // count.
        if (i % 3 == 2) {
            fromAsked.push_back(asked.Pop());
            fromInlined.push_back(inlined.Pop());
        }
    }
    while (!asked.IsEmpty())
        fromAsked.push_back(asked.Pop());
    while (!inlined.IsEmpty())
        fromInlined.push_back(inlined.Pop());
    EXPECT_EQ(fromAsked, fromInlined);
    EXPECT_EQ(nodes.size(), fromInlined.size());

    CHeap<Node*, LowerTotal> one(1);
    one.Push(&nodes[0]);
    EXPECT_THROW(one.Push(&nodes[1]), CFatalError);
    // The refused push left the heap as it was: the first node is still there and still comes out.
    EXPECT_EQ(&nodes[0], one.Pop());
    EXPECT_THROW(one.Pop(), CFatalError);
}

// The id heap pops as a CHeap of ids over the keys as they are now, key
// for key: ties, keys that fall while their id waits in the heap (which
// breaks the heap's order, as the path finder's open set does), negative
// keys, -0 beside 0, infinity, and a heap filled to its capacity.
struct LowerKey {
    // Static so that the comparator inside the heap and the test see the same keys. A write here
    // takes effect at the heap's next comparison, without the heap being told.
    static inline std::vector<float> keys;
    bool operator()(int32_t a, int32_t b) const { return keys[a] < keys[b]; }
};

TEST(HeapTest, TheIdHeapPopsAsTheHeapOverTheKeysAsTheyAreNow)
{
    constexpr int kIds = 300;
    const float pool[] = {0.0f, -0.0f, 1.0f, 1.0f, 2.5f, -3.0f, 7.0f, 7.0f, 1e30f,
                          std::numeric_limits<float>::infinity(), 0.25f, 12.0f};
    struct Run {
        const char* name;
        int pushesPerPop;  // in every fourth round, a tenth of the waiting ids fall
        bool fromPool;
    } runs[] = {{"ties from a few keys", 2, true}, {"spread keys", 2, false}, {"to the capacity", 1000, false}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // The fixed seed restarts for each run, so a failing pop number can be reproduced.
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(pool)) - 1);
        std::uniform_real_distribution<float> spread(0.0f, 100.0f);
        auto key = [&] { return run.fromPool ? pool[pick(gen)] : spread(gen); };
        LowerKey::keys.assign(kIds, 0.0f);
        CHeap<int32_t, LowerKey> plain(kIds);
        CIdHeap ids(kIds);
        // Each id is in exactly one of these two vectors. That keeps the heaps within kIds entries
        // and prevents an id from being pushed while it is still waiting, which the id heap
        // refuses.
        std::vector<int32_t> waiting, outside;
        for (int32_t id = 0; id < kIds; ++id)
            outside.push_back(id);
        std::shuffle(outside.begin(), outside.end(), gen);
        int pops = 0, falls = 0;
        for (int round = 0; round < 2000 && (!outside.empty() || !waiting.empty()); ++round) {
            for (int k = 0; k < run.pushesPerPop && !outside.empty(); ++k) {
                const int32_t id = outside.back();
                outside.pop_back();
                // The key has to be stored before plain.Push, whose comparisons read it from the
                // array; the id heap receives it as an argument.
                LowerKey::keys[id] = key();
                plain.Push(id);
                ids.Push(id, LowerKey::keys[id]);
                waiting.push_back(id);
            }
            if (round % 4 == 3)
                for (size_t w = 0; w < waiting.size(); w += 10) {
                    float& k = LowerKey::keys[waiting[w]];
                    // Either branch can lower the key or leave it, but not raise it. The plain
                    // heap is not reordered afterwards, so a SetKey that moved the id could make
                    // the two pop orders part.
                    k = run.fromPool ? std::min(k, pool[pick(gen)]) : k - spread(gen);
                    ids.SetKey(waiting[w], k);
                    ++falls;
                }
            // Skipping the pop in every third round lets the heaps grow while ids remain outside.
            // Once none do, each round pops, so the loop drains both heaps.
            if (waiting.empty() || (round % 3 == 2 && !outside.empty()))
                continue;
            ASSERT_EQ(plain.GetCount(), ids.GetCount());
            const int32_t expected = plain.Pop();
            // Stops the test at the first difference, since the heaps would no longer hold the
            // same ids and later comparisons would mean nothing.
            ASSERT_EQ(expected, ids.Pop()) << "pop " << pops;
            ++pops;
            waiting.erase(std::find(waiting.begin(), waiting.end(), expected));
            // New ids are taken from the back, so one put in front returns after the others have
            // had their turn. These repeats are what lifts the number of pops above kIds.
            if (round % 5 == 0)
                outside.insert(outside.begin(), expected);  // pushed again later
        }
        EXPECT_TRUE(ids.IsEmpty() && plain.IsEmpty());
        EXPECT_GT(pops, kIds);
        EXPECT_GT(falls, 100);
    }
}

TEST(HeapTest, TheIdHeapRefusesWhatItCannotHold)
{
    CIdHeap ids(2);
    EXPECT_THROW(ids.Pop(), CFatalError);
    // The capacity also bounds the ids: with 2, just 0 and 1 are accepted.
    EXPECT_THROW(ids.Push(2, 1.0f), CFatalError);
    EXPECT_THROW(ids.Push(-1, 1.0f), CFatalError);
    ids.Push(1, 2.0f);
    ids.Push(0, 3.0f);
    // An id already in the heap is refused and its key stays 3. Had the new key 1 been taken over,
    // the next pop would give 0 instead of 1.
    EXPECT_THROW(ids.Push(0, 1.0f), CFatalError);
    EXPECT_EQ(1, ids.Pop());
    // Id 0 is still waiting here. Clear has to forget that it was in the heap, or pushing it again
    // below would be refused as a duplicate.
    ids.Clear();
    EXPECT_TRUE(ids.IsEmpty());
    // A cleared heap starts afresh.
    ids.Push(0, 5.0f);
    ids.Push(1, 4.0f);
    EXPECT_EQ(1, ids.Pop());
    EXPECT_EQ(0, ids.Pop());
    EXPECT_TRUE(ids.IsEmpty());
}

TEST(HeapTest, OverfullPushAndEmptyPopAreFatal)
{
    CHeap<int> h(1);
    h.Push(1);
    EXPECT_THROW(h.Push(2), CFatalError);
    EXPECT_EQ(1, h.Pop());
    EXPECT_THROW(h.Pop(), CFatalError);
}

} // namespace
