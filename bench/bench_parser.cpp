// Lexing and top-level parsing of a generated saved-game-like script of about
// 5 MB, read into stand-in readers that keep nothing. Reports only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "../fuzz/ScriptWalker.h"

namespace {

namespace fs = std::filesystem;

// Times two passes over one script file: pulling tokens from a lexer until it returns zero, and
// running the whole parser. Both benchmarks share a fixture built on first use, which generates
// the text, writes it to a temporary folder and installs the reader hooks before anything is
// timed. The fixture also keeps the text's length, from which both passes report bytes per second.
const char* const kTags[] = {"ENG", "FRA", "HAB", "HOL", "POR", "PRU", "RUS", "SPA", "SWE", "TUR"};

// A saved game's shape: many provinces and countries with dates, lists,
// ids and strings, laid out as the writer lays them out.
std::string MakeScript(size_t target)
{
    std::string s;
    // The size is tested only before a round, and a round adds at most two pieces of under 1024
    // bytes each, so the 4096 spare bytes cover the overshoot and the string never reallocates.
    s.reserve(target + 4096);
    s += "header = { name = \"Bench\" startyear = 1419 }\n\n";
    char buf[1024];
    int province = 0;
    while (s.size() < target) {
        snprintf(buf, sizeof buf,
                 "province = { \n    id = %d \n    tax = %d \n    religion = catholic \n"
                 "    name = \"Province %d\" \n    date = { year = %d month = may day = %d } \n"
                 "    values = { 1 2 3 4 5 6 7 8 } \n    efficiency = 0.%03d \n    } \n\n",
                 province % 2020, province % 17, province, 1419 + province % 400, province % 30, province % 1000);
        s += buf;
        // Every sixth province is followed by a country, its tag taken in turn: province 54 gives
        // index 9, TUR, and province 60 wraps to ENG.
        if (province % 6 == 0) {
            snprintf(buf, sizeof buf,
                     "country = { \n    tag = %s \n    treasury = %d.250 \n    nations = { ENG FRA SWE } \n"
                     "    units = { 4712 4713 4714 } \n"
                     "    leader = { id = { type = 4712 id = %d } date = { year = 1500 month = june day = 2 } } \n"
                     "    wardates = { { year = 1500 month = may day = 0 } 12 { day = 3 } 13 } \n    } \n\n",
                     kTags[(province / 6) % 10], province, province);
            s += buf;
        }
        ++province;
    }
    return s;
}

struct Fixture {
    Fixture()
    {
        folder = fs::temp_directory_path() / "vt2_bench_parser";
        fs::create_directories(folder);
        SetGameFoldersForTest(folder.c_str(), folder.c_str());
        CLexer::InitTokens();
        std::string text = MakeScript(5u << 20);
        bytes = text.size();
        FILE* f = fopen((folder / "bench.gxg").c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        // The hooks are global and stay set after the fixture is gone; the lambdas capture
        // nothing, so they hold no reference to it.
        gParserHooks.ReadCountry = [](CGXParser& p, int) { return vt2fuzz::ReadAnyBlock(p); };
        gParserHooks.ReadProvince = [](CGXParser& p, int) { return vt2fuzz::ReadAnyBlock(p); };
        gParserHooks.ReadHeader = [](CGXParser& p) { return vt2fuzz::ReadAnyBlock(p); };
    }
    ~Fixture() { fs::remove_all(folder); }
    fs::path folder;
    size_t bytes = 0;
};

Fixture& GetFixture()
{
    // Built once, by whichever benchmark runs first; the folder is removed at program exit.
    static Fixture f;
    return f;
}

void BM_LexSavedGame(benchmark::State& state)
{
    Fixture& f = GetFixture();
    size_t tokens = 0;
    for (auto _ : state) {
        // A new lexer each iteration starts again at the top of the file, so opening it is part of
        // the measured time.
        CLexer lexer("bench.gxg", "r");
        while (lexer.getTok())
            ++tokens;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
    // The count runs over all iterations, so dividing gives the tokens of one pass.
    state.counters["tokens"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LexSavedGame)->Unit(benchmark::kMillisecond);

void BM_ParseSavedGame(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state) {
        CGXParser parser("bench.gxg", "r");
        benchmark::DoNotOptimize(parser.Parse());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}
BENCHMARK(BM_ParseSavedGame)->Unit(benchmark::kMillisecond);

} // namespace
