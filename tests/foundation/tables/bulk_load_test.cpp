// The localisation table is loaded in bulk: the queued rows must enter the
// tree in the balanced order of their keys (equal keys in file order),
// whatever order the file has them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowsCompat/Stricmp.h"
#include "foundation/Ternary.h"

namespace {

using Tree = CTernary<const char*>;

void Shape(const Tree::Node* n, std::string& out)
{
    if (!n) {
        out += '.';
        return;
    }
    out += '(';
    out += n->split;
    if (n->value)
        out += n->value;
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

TEST(BulkLoad, ShuffledKeysWithRepeatsEnterInBalancedOrder)
{
    // Keys in a scrambled order, several given more than once in different
    // letter case; each value names its position in the input.
    std::vector<std::string> keys, values;
    for (int i = 0; i < 300; ++i) {
        int k = (i * 37) % 101;
        std::string key = "K" + std::to_string(k);
        if (i % 3 == 0)
            key[0] = 'k';
        keys.push_back(key);
        values.push_back("v" + std::to_string(i));
    }

    // The reference: the queue as a list kept in key order by walking it
    // from the head on every addition (equal keys after each other), then
    // inserted middle first.
    std::vector<int> queue;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        auto at = std::find_if(queue.begin(), queue.end(), [&](int q) {
            return Windows::stricmp(keys[q].c_str(), keys[i].c_str()) > 0;
        });
        queue.insert(at, i);
    }
    const int n = static_cast<int>(queue.size());
    std::vector<bool> done(n);
    Tree expected;
    auto put = [&](int pos) {
        if (done[pos])
            return;
        done[pos] = true;
        expected.Add(keys[queue[pos]].c_str(), values[queue[pos]].c_str());
    };
    int start = n / 2, step = (n + 1) / 2;
    while (step > 0) {
        for (int i = start; i < n; i += step)
            put(i);
        start /= 2;
        step = step <= 2 ? step / 2 : (step + 1) / 2;
    }
    for (int i = 0; i < n; ++i)
        put(i);

    Tree bulk;
    bulk.Lock();
    for (size_t i = 0; i < keys.size(); ++i)
        bulk.Add(keys[i].c_str(), values[i].c_str());
    bulk.Unlock();
    EXPECT_EQ(ShapeOf(expected), ShapeOf(bulk));
    EXPECT_EQ(n, bulk.GetCount());
}

} // namespace
