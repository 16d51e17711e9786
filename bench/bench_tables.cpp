// Lexing throughput on a generated script of about 5 MB, and loading a
// localisation table of 10,000 rows, bulk loads of the search tree. Reports
// only; asserts nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/Ternary.h"

namespace {

// Times the lexer, the text table and the search tree on generated input. Folder makes a temporary
// data and user folder once and points the game at them. MakeScript and MakeTextTable write their
// files through it, so calling them also sets the folders that the lexer and the table then read
// from. Their static results mean a file is written once per run, however often a benchmark
// function is entered. The bulk load of the tree works in memory and needs no files.
std::filesystem::path Folder()
{
    static std::filesystem::path root = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "vt2_bench_tables";
        std::filesystem::create_directories(p / "data" / "Config");
        std::filesystem::create_directories(p / "user");
        SetGameFoldersForTest((p / "data").c_str(), (p / "user").c_str());
        return p;
    }();
    return root;
}

// A script in the shape of a saved game: country and province blocks with
// keywords, numbers, quoted names, dates and comments.
size_t MakeScript()
{
    static size_t size = [] {
        std::string s;
        s.reserve(5u << 20);
        char buf[512];
        for (int i = 0; s.size() < (5u << 20); ++i) {
            // Block 1000 gets a treasury of 7000 % 5000 = 2000 and 000 after the point, capital
            // 1001, year 1419 + 200 = 1619, day 10 and owned provinces 1000 to 1005.
            snprintf(buf, sizeof buf,
                     "# country %d\ncountry = {\n    tag = T%02d\n    treasury = %d.%03d\n"
                     "    capital = %d\n    name = \"Realm number %d\"\n"
                     "    date = { year = %d month = march day = %d }\n"
                     "    landunit = { id = { type = 4712 id = %d } location = %d infantry = %d cavalry = %d }\n"
                     "    ownedprovinces = { %d %d %d %d %d %d }\n}\n",
                     i, i % 100, i * 7 % 5000, i % 1000, i % 2019 + 1, i, 1419 + i % 400, i % 30, i,
                     i % 2019 + 1, i % 50000, i % 9000, i % 2019, (i + 1) % 2019, (i + 2) % 2019,
                     (i + 3) % 2019, (i + 4) % 2019, (i + 5) % 2019);
            s += buf;
        }
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // lexer opens it. Binary mode keeps its length equal to s.size(), which the throughput is
        // computed from.
        std::ofstream(Folder() / "data" / "big.gxg", std::ios::binary) << s;
        return s.size();
    }();
    return size;
}

void BM_LexScript(benchmark::State& state)
{
    CLexer::InitTokens();
    const size_t bytes = MakeScript();
    size_t tokens = 0;
    for (auto _ : state) {
        // Made anew for each pass, since a lexer reads the file through once. Opening and closing
        // are therefore part of the time.
        CLexer lexer("big.gxg", "r");
        while (lexer.getTok())
            ++tokens;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    // The count runs over all passes, and kIsRate divides it by the elapsed time to give tokens
    // per second.
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexScript)->Unit(benchmark::kMillisecond);

void MakeTextTable()
{
    static bool done = [] {
        std::string s = "#Key;English;;;;;;;;;;\r\n";
        char buf[256];
        for (int i = 0; i < 10000; ++i) {
            // 7919 shares no factor with 10000, so the 10,000 keys each occur once but out of
            // order: 00000, 07919, 05838. The doubled backslash writes a backslash and an n into
            // the cell, not a line break that would split the row.
            snprintf(buf, sizeof buf, "KEY_%05d;Text number %d with a line\\nbreak;Zwei;;Quatre;;;;;;;\r\n", (i * 7919) % 10000,
                     i);
            s += buf;
        }
        s += "#EOF;;;;;;;;;;;\r\n";
        std::ofstream(Folder() / "data" / "Config" / "text.csv", std::ios::binary) << s;
        return true;
    }();
    (void)done;
}

void BM_LoadTextTable(benchmark::State& state)
{
    MakeTextTable();
    for (auto _ : state) {
        // A fresh table per pass, so loading starts from empty and the table's destruction is
        // timed as well.
        CNewText text;
        benchmark::DoNotOptimize(text.Init(GXLANGUAGE_0));
    }
    state.counters["rows"] = benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadTextTable)->Unit(benchmark::kMillisecond);

void BM_TextLookup(benchmark::State& state)
{
    MakeTextTable();
    CNewText text;
    text.Init(GXLANGUAGE_0);
    char key[32];
    int i = 0;
    for (auto _ : state) {
        // Walks the 10,000 key numbers in order and starts over. Formatting the key is timed along
        // with the lookup.
        snprintf(key, sizeof key, "key_%05d", i++ % 10000);
        benchmark::DoNotOptimize(text.GetString(key));
    }
}
BENCHMARK(BM_TextLookup);

// A bulk load of n keys in scrambled order: queued while locked, balanced on
// Unlock. Should grow as n log n.
void BM_TernaryBulkLoad(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    keys.reserve(n);
    char buf[32];
    for (int i = 0; i < n; ++i) {
        // The sizes run are powers of two and 7919 is odd, so no key repeats. For n = 1024 the
        // numbers begin 0, 751, 478.
        snprintf(buf, sizeof buf, "KEY_%07d", static_cast<int>((i * 7919LL) % n));
        keys.emplace_back(buf);
    }
    for (auto _ : state) {
        CTernary<const char*> tree;
        tree.Lock();
        for (const std::string& k : keys)
            tree.Add(k.c_str(), k.c_str());
        tree.Unlock();
        benchmark::DoNotOptimize(tree.GetRoot());
    }
    // Gives Complexity() the size to fit the measured times against.
    state.SetComplexityN(n);
}
BENCHMARK(BM_TernaryBulkLoad)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
