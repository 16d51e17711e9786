// The script parser over an arbitrary script: the top level with stand-in
// readers for every object kind, which in turn use the statement reader,
// every list reader and the date and id blocks. Script errors end in the
// game's fatal error, the expected outcome for bad input.
//
// A second check writes a text taken from the input as a string value and
// reads it back: whatever a text holds, the written file must read as the
// same statement (quotes become apostrophes).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCommon.h"
#include "ScriptWalker.h"
#include "foundation/Fatal.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "foundation/TimeID.h"

namespace {

// Writes name = "<text>" and checks that it reads back as that statement.
void CheckStringRoundTrip(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size < 1500 ? size : 1500);
    text = text.c_str();  // a text ends at its first zero byte
    {
        CLSymbol* sym = new CLSymbol(TOK_NAME, new CLString(text.c_str()));
        sym->AddRef();
        CGXParser writer("fuzz_out.txt", "w");
        if (sym->Write(writer, 0) != 0)
            __builtin_trap();
        CLScript::Release(sym);
    }
    if (text.size() > 1023)
        text.resize(1023);
    for (char& c : text)
        if (c == '"')
            c = '\'';
    CGXParser reader("fuzz_out.txt", "r");
    if (reader.ParseSimpleStatement() != 1 || reader.GetLhs().type != TOK_NAME ||
        reader.GetRhs().type != TOK_STRING || text != reader.GetRhs().text ||
        reader.ParseSimpleStatement() != -1)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::StepOverTopLevelObjects();
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    try {
        CGXParser parser("fuzz.txt", "r");
        parser.Parse();
    } catch (const CFatalError&) {
        // A script error: the game's fatal error, as it must be.
    }
    vt2fuzz::EventHistory().RemoveAll();
    vt2fuzz::SleepingEvents().RemoveAll();
    CheckStringRoundTrip(data, size);
    return 0;
}
