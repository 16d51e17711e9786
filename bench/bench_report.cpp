// The report book: sorting a table of 2,000 province rows by a value column,
// and writing and reading the graph blocks of a saved game's "eyr" section
// with 402 values per line for 32 countries. Reports only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "report/Graph.h"
#include "report/Table.h"

namespace {

namespace fs = std::filesystem;

class ProvinceRows : public CGXTable {
public:
    ProvinceRows() : CGXTable("provinces", 300)
    {
        for (const char* title : {"Province", "Tax", "Manpower", "Production", "Goods"})
            AddColumn(title, 60);
    }
    void Fill()
    {
        // Values spread by a fixed pattern, many equal keys.
        for (int i = 0; i < 2000; ++i) {
            CGXTableEntry* row = NewRow();
            char name[32];
            std::snprintf(name, sizeof name, "Province %04d", (i * 7919) % 2000);
            row->Add(new CGXStringColumn(name));
            row->Add(new CGXMoneyColumn(static_cast<float>((i * 37) % 401) / 4.0f));
            row->Add(new CGXNumericalColumn(static_cast<float>((i * 13) % 50)));
            row->Add(new CGXMoneyColumn(static_cast<float>((i * 101) % 997)));
            row->Add(new CGXSymbolColumn(1 + i % 20));
        }
    }
};

void BM_SortProvinceRows(benchmark::State& state)
{
    ProvinceRows table;
    table.Fill();
    int column = 1;
    for (auto _ : state) {
        table.Sort(column);
        column = column == 1 ? 3 : 1;  // never sorted input twice
    }
}
BENCHMARK(BM_SortProvinceRows)->Unit(benchmark::kMillisecond);

// Ten graphs of 32 lines of 402 values each: the "eyr" section's graphs.
struct Graphs {
    static constexpr int kGraphs = 10, kLines = 32, kValues = 402;
    Graphs()
    {
        folder = fs::temp_directory_path() / "vt2_bench_report";
        fs::create_directories(folder);
        SetGameFoldersForTest(folder.c_str(), folder.c_str());
        CLexer::InitTokens();
        for (int g = 0; g < kGraphs; ++g) {
            graphs.push_back(std::make_unique<CGXGraph>("graph"));
            for (int l = 0; l < kLines; ++l) {
                auto* line = new CGXLine(0, ("L" + std::to_string(l)).c_str());
                for (int v = 0; v < kValues; ++v)
                    line->AddEntry(static_cast<float>((v * 31 + l * 7 + g) % 10007) / 3.0f);
                graphs.back()->AddLine(line);
            }
        }
    }
    ~Graphs() { fs::remove_all(folder); }
    fs::path folder;
    std::vector<std::unique_ptr<CGXGraph>> graphs;
};

void BM_SaveAndLoadGraphs(benchmark::State& state)
{
    static Graphs g;
    for (auto _ : state) {
        // A save writes a file of a new name (a temporary one, renamed when
        // complete). Writing over the last round's file instead would time
        // the file system: truncating a file just written waits for the
        // disk to take the pages it began writing out at the file's close.
        state.PauseTiming();
        fs::remove(g.folder / "eyr.txt");
        state.ResumeTiming();
        {
            CGXParser writer("eyr.txt", "w");
            auto* list = new CLSList;
            for (auto& graph : g.graphs)
                list->Append(new CLSymbol(TOK_WEALTH, graph->GetScript()));
            CLSymbol top(TOK_EYR, list);
            top.Write(writer, 0);
        }
        CGXParser reader("eyr.txt", "r");
        reader.NextBlockStatement();  // eyr = {
        for (int i = 0; i < Graphs::kGraphs; ++i) {
            reader.NextBlockStatement();
            CGXGraph into("read");
            for (int l = 0; l < Graphs::kLines; ++l)
                into.AddLine(new CGXLine(0, ("L" + std::to_string(l)).c_str()));
            into.ParseFields(reader);
            benchmark::DoNotOptimize(into.GetLines().back()->GetCount());
        }
    }
}
BENCHMARK(BM_SaveAndLoadGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
