// Date heap: positions, sift tie rules and the order of equal dates.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/DynamicHeap.h"

namespace {

struct Item {
    int date;  // a day ordinal stands in for the date
    int id;
};

}  // namespace

template <>
struct CDynamicHeapKey<Item> {
    static bool Earlier(const Item* a, const Item* b) { return a->date < b->date; }
};

namespace {

// The same, keyed by a number kept beside each position (as the scheduler's
// events are) instead of compared through the elements.
struct Stamp {
    int date;
    int id;
};

}  // namespace

template <>
struct CDynamicHeapKey<Stamp> {
    static int KeyOf(const Stamp* s) { return s->date; }
};

namespace {

// Where each element sits is read by its position (ElementAt).
using TestHeap = CDynamicHeap<Item>;

// The same rules written plainly (position p at index p, swaps): the
// reference that the heap must agree with, operation by operation.
template <class E>
class ArrayModel {
public:
    void Push(E* x)
    {
        a.push_back(x);
        size_t p = a.size() - 1;
        while (p > 1) {
            size_t parent = p / 2;
            if (a[p]->date < a[parent]->date)
                std::swap(a[p], a[parent]);
            p = parent;
        }
    }
    E* Pop()
    {
        if (a.size() <= 1)
            return nullptr;
        E* last = a.back();
        a.pop_back();
        if (a.size() == 1)
            return last;
        E* top = a[1];
        size_t p = 1;
        for (;;) {
            size_t l = 2 * p, r = 2 * p + 1, c = 0;
            if (r < a.size())
                c = (a[l]->date > a[r]->date) ? r : l;
            else if (l < a.size())
                c = l;
            if (!c || !(a[c]->date < last->date))
                break;
            a[p] = a[c];
            p = c;
        }
        a[p] = last;
        return top;
    }
    std::vector<E*> a{nullptr};
};

TEST(DateHeap, EmptyHeapAnswersNone)
{
    CDynamicHeap<Item> h;
    EXPECT_EQ(h.Pop(), nullptr);
    EXPECT_EQ(h.Peek(), nullptr);
    EXPECT_EQ(h.PopTail(), nullptr);
    h.Erase();
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_EQ(h.GetSize(), 0u);
    EXPECT_EQ(h.GetLevel(), 0u);
}

TEST(DateHeap, PositionsAndLevelFollowTheArrayNumbering)
{
    Item a{5, 1}, b{5, 2}, c{5, 3}, d{5, 4};
    TestHeap h;
    h.Push(&a);
    EXPECT_EQ(h.GetLevel(), 1u);
    h.Push(&b);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(2), &b);
    h.Push(&c);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(3), &c);
    h.Push(&d);
    EXPECT_EQ(h.GetLevel(), 4u);
    EXPECT_EQ(h.ElementAt(4), &d);
    EXPECT_EQ(h.ElementAt(5), nullptr);

    // The last leaf goes first; PopTail never reorders.
    EXPECT_EQ(h.PopTail(), &d);
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.PopTail(), &c);  // count 3: the root's right child
    EXPECT_EQ(h.GetLevel(), 2u);
    EXPECT_EQ(h.ElementAt(3), nullptr);
    EXPECT_EQ(h.PopTail(), &b);  // count 2: the left child, level halves
    EXPECT_EQ(h.GetLevel(), 1u);
    EXPECT_EQ(h.PopTail(), &a);
    EXPECT_EQ(h.GetSize(), 0u);
    EXPECT_EQ(h.GetLevel(), 0u);
    EXPECT_EQ(h.ElementAt(1), nullptr);

    // Starting again makes a fresh root.
    h.Push(&b);
    EXPECT_EQ(h.GetSize(), 1u);
    EXPECT_EQ(h.GetLevel(), 1u);
    EXPECT_EQ(h.Pop(), &b);  // one element: no sift
    EXPECT_TRUE(h.IsEmpty());
}

TEST(DateHeap, EqualDatesFollowTheSiftRulesNotArrival)
{
    // A later push never rises above an equal date already present; on
    // equal children the left one moves up. Pushing A, B, C (all day 5) and
    // D (day 3) therefore pops D, B, C, A.
    Item a{5, 1}, b{5, 2}, c{5, 3}, d{3, 4};
    CDynamicHeap<Item> h;
    for (Item* x : {&a, &b, &c, &d})
        h.Push(x);
    std::vector<int> order;
    while (Item* x = h.Pop())
        order.push_back(x->id);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));

    // Two of the same date: the first stays at the root.
    h.Push(&a);
    h.Push(&b);
    EXPECT_EQ(h.Peek(), &a);
    EXPECT_EQ(h.Pop(), &a);
    EXPECT_EQ(h.Pop(), &b);
}

TEST(DateHeap, LeftChildWinsATieOnTheWayDown)
{
    Item root{1, 0}, l{4, 1}, r{4, 2}, tail{9, 3};
    TestHeap h;
    for (Item* x : {&root, &l, &r, &tail})
        h.Push(x);
    EXPECT_EQ(h.Pop(), &root);
    EXPECT_EQ(h.ElementAt(1), &l);
    EXPECT_EQ(h.ElementAt(3), &r);
}

TEST(DateHeap, ForEachVisitsInPreOrder)
{
    Item it[6];
    TestHeap h;
    for (int i = 0; i < 6; ++i) {
        it[i] = Item{10 + i, i};
        h.Push(&it[i]);
    }
    static std::vector<int> seen;
    seen.clear();
    h.ForEach([](Item* x) { seen.push_back(x->id); });
    // Positions 1, 2, 4, 5, 3, 6.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4, 2, 5}));
}

// Pushes and pops at random on the heap and on the plain model, checking
// every pop and, now and then, every position.
template <class E>
void AgreeWithTheArrayRules(unsigned seed, int dates)
{
    std::mt19937 rng(seed);
    std::vector<E> items(5000);
    for (int i = 0; i < 5000; ++i)
        items[i] = E{static_cast<int>(rng() % static_cast<unsigned>(dates)), i};
    CDynamicHeap<E> h;
    ArrayModel<E> m;
    size_t next = 0;
    for (int step = 0; step < 12000; ++step) {
        if (next < items.size() && (rng() % 3 != 0 || h.IsEmpty())) {
            h.Push(&items[next]);
            m.Push(&items[next]);
            ++next;
        } else {
            ASSERT_EQ(h.Pop(), m.Pop()) << "step " << step;
        }
        ASSERT_EQ(h.GetSize(), m.a.size() - 1);
        // Every element stands where the plain rules put it, so a walk over
        // the positions (ForEach) meets them in the same order too.
        if (step % 97 == 0)
            for (size_t p = 1; p < m.a.size(); ++p)
                ASSERT_EQ(h.ElementAt(static_cast<uint32_t>(p)), m.a[p]) << "step " << step << ", position " << p;
    }
    while (!h.IsEmpty())
        ASSERT_EQ(h.Pop(), m.Pop());
    EXPECT_EQ(m.Pop(), nullptr);
}

TEST(DateHeap, AgreesWithTheArrayRulesOverRandomOperations)
{
    // One date (every comparison a tie), few dates (ties the rule rather
    // than the exception), and many (ties rare); compared through the
    // elements and through kept numbers.
    const struct {
        unsigned seed;
        int dates;
    } rows[] = {{12345, 7}, {777, 1}, {4711, 2}, {2024, 600}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "seed " << row.seed << ", " << row.dates << " dates");
        AgreeWithTheArrayRules<Item>(row.seed, row.dates);
        AgreeWithTheArrayRules<Stamp>(row.seed, row.dates);
    }
}

}  // namespace
