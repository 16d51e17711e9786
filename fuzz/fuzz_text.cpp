// The localisation table over arbitrary bytes: loading one language column
// and looking texts up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int language = data[0] % 11;  // 10 is no language
    vt2fuzz::WriteInput("text.csv", data + 1, size - 1);
    try {
        CNewText table;
        table.InitFrom("text.csv", static_cast<GXLanguageType>(language));
        // Look up a few keys taken from the input itself.
        std::string key;
        for (size_t i = 1; i < size && i < 200; ++i) {
            char ch = static_cast<char>(data[i]);
            if (ch == ';' || ch == '\r' || ch == '\n') {
                table.GetString(key.c_str());
                key.clear();
            } else {
                key += ch;
            }
        }
        table.GetString("");
        table.GetString("INIT_SCENARIO");
    } catch (const CFatalError&) {
        // A broken table ends in the game's fatal error, as it must.
    }
    return 0;
}
