// The ';' table reader over arbitrary bytes: fields of every kind, row and
// field skipping, and counting.
#include <cstddef>
#include <cstdint>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "foundation/ExcelParse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the order of field kinds; the rest is the table.
    const uint8_t plan = data[0];
    vt2fuzz::WriteInput("fuzz.csv", data + 1, size - 1);
    try {
        CExcelParse table("fuzz.csv");
        table.CountRows();
        table.skip_rows(plan & 3);
        char text[64];
        char wide[1024];
        int i;
        short s;
        char c;
        double d;
        float f;
        for (int field = 0; field < 100000; ++field) {
            int r = 0;
            switch (((plan >> 2) + field) % 8) {
            case 0: r = table.parse_string(text); break;
            case 1: r = table.parse_int(&i); break;
            case 2: r = table.parse_short_int(&s); break;
            case 3: r = table.parse_(&c); break;
            case 4: r = table.parse_double(&d); break;
            case 5: r = table.parse_float(&f); break;
            case 6: r = table.parse_string(wide); break;
            default: r = table.skip_entries(1); break;
            }
            if (!r)
                break;
        }
        table.Reset();
        table.skip_rows(1000);
    } catch (const CFatalError&) {
        // A broken table ends in the game's fatal error, as it must.
    }
    return 0;
}
