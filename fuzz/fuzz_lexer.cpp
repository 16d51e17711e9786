// The script lexer over arbitrary bytes: tokens, look-ahead, comments,
// quoted strings and conditional directive lines.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/Lexer.h"
#include "foundation/ParseOptions.h"

namespace {

// Options whose name has an even length are on.
int OptionQuery(const char* name) { return (strlen(name) % 2) == 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    SetParseOptionQuery(OptionQuery);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::WriteInput("fuzz.txt", data, size);
    try {
        CLexer lexer("fuzz.txt", "r");
        size_t steps = 0;
        for (;;) {
            // Peek every third token first, to mix look-ahead in.
            if (steps % 3 == 0) {
                CToken* t = lexer.peek();
                if (t->type == TOK_EOF) {
                    if (lexer.getTok() != 0 || lexer.peek()->type != TOK_EOF)
                        __builtin_trap();
                    break;
                }
            }
            if (!lexer.getTok())
                break;
            const CToken& t = lexer.GetToken();
            if (strlen(t.text) >= sizeof t.text)
                __builtin_trap();
            lexer.isMultiCharTok();
            if (++steps > size + 2)  // every token consumes at least one byte
                __builtin_trap();
        }
    } catch (const CFatalError&) {
        // Input the lexer refuses (a token over its limits) ends the reading
        // with the game's fatal error: the expected outcome.
    }
    return 0;
}
