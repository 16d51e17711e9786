// A computer personality file (as under "AI/") over arbitrary text: the
// keys, the lists of areas, regions, continents and countries, the named
// flags and the two weight blocks, read with the shipped country table and
// texts. A bad file ends in the game's fatal error, the expected outcome
// for bad input. A file that reads is written back as a saved game's "ai"
// block; that block must read, and written again give the same text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "nations/Preferences.h"

namespace {

// Reads the file into the personality; a saved block opens with "ai = {".
bool Read(CGXPreferences& prefs, const char* name, bool block)
{
    try {
        CGXParser parser(name, "r");
        if (block && parser.ParseSimpleStatement() != 1)
            return false;
        prefs.ParseFields(parser);
    } catch (const CFatalError&) {
        return false;
    }
    return true;
}

std::string Write(CGXPreferences& prefs, const char* name)
{
    {
        CGXParser writer(name, "w");
        CLSymbol* block = new CLSymbol(TOK_AI, prefs.GetScript());
        block->AddRef();
        if (block->Write(writer, 0) != 0)
            __builtin_trap();
        CLScript::Release(block);
    }
    std::ifstream in(vt2fuzz::Folder() + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    vt2fuzz::InitShippedTables(VT2_FUZZ_DATA_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz.ai", data, size);
    CGXPreferences prefs;
    if (!Read(prefs, "fuzz.ai", false))
        return 0;
    const std::string written = Write(prefs, "fuzz_out.ai");
    CGXPreferences again;
    if (!Read(again, "fuzz_out.ai", true))
        __builtin_trap();
    if (Write(again, "fuzz_out2.ai") != written)
        __builtin_trap();
    CLScript::Cleanup();
    return 0;
}
