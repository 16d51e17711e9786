// The interface button file over an arbitrary script: blocks, keys, up
// lists, shortcuts and ids. Parse errors end in the game's fatal error, the
// expected outcome for a bad file; nothing may stay behind or be read out of
// bounds either way.
#include <cstddef>
#include <cstdint>

#include "FuzzCommon.h"
#include "foundation/Fatal.h"
#include "interface/ButtonDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt2fuzz::Init();
    vt2fuzz::WriteInput("buttons.txt", data, size);
    try {
        CGXButtonDB db("buttons.txt");
        for (int id = 0; id < _BUTTON_NUMOF_; ++id)
            if (CGXInterfaceBaseBtn* b = db.GetButton(id))
                b->upList.GetSize();
    } catch (const CFatalError&) {
    }
    return 0;
}
