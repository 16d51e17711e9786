// The saved game's end-of-year report section over arbitrary text:
// "eyr = { ... }" blocks read into a report of the shipped texts. A bad
// section ends in the game's fatal error, the expected outcome for bad
// input. A section that reads is written back and read again into a fresh
// report, which must give the same history lines: a section the game wrote
// must read, and its lines come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "ScriptWalker.h"
#include "foundation/Fatal.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "report/EndOfYearReport.h"

namespace {

CGXEndOfYearReport* g_report = nullptr;

bool Read(const char* name)
{
    try {
        CGXParser parser(name, "r");
        parser.Parse();
    } catch (const CFatalError&) {
        return false;
    }
    return true;
}

std::vector<std::string> Lines(const CGXEndOfYearReport& report)
{
    std::vector<std::string> out;
    if (const CGXEYRHistoryPage* page = report.GetHistoryPage())
        for (const CGXTextPage::Line& line : page->GetLines())
            out.push_back(line.text);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    // Only the report's section is the real reader.
    vt2fuzz::StepOverTopLevelObjects();
    gParserHooks.ReadEYR = [](CGXParser& parser) { return g_report->ParseEYR(parser); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    std::vector<std::string> first;
    bool read;
    {
        CGXEndOfYearReport report;
        g_report = &report;
        read = Read("fuzz.txt");
        if (read) {
            first = Lines(report);
            CGXParser writer("fuzz_out.txt", "w");
            CLSymbol* section = new CLSymbol(TOK_EYR, report.GetEYRScript());
            section->AddRef();
            if (section->Write(writer, 0) != 0)
                __builtin_trap();
            CLScript::Release(section);
        }
        g_report = nullptr;
    }
    CLScript::Cleanup();
    if (read) {
        CGXEndOfYearReport again;
        g_report = &again;
        if (!Read("fuzz_out.txt") || Lines(again) != first)
            __builtin_trap();
        g_report = nullptr;
        CLScript::Cleanup();
    }
    return 0;
}
