// The network frame decoder over arbitrary bytes: a received frame is either
// dropped or becomes a block that packs back into the same record and that
// the event classes take as their own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Elements/Logging.h"
#include "WindowsCompat/MessageBuffer.h"
#include "session/Event.h"
#include "session/EventCatalogue.h"
#include "session/NetFrame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every dropped frame is logged; the fuzzer drops millions.
    Hollin::setLogSink([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t used = 0;
    uint8_t* block = NetFrame::Decode(data, size, nullptr, &used);
    if (!block)
        return 0;
    uint16_t blockSize;
    std::memcpy(&blockSize, block, 2);
    if (blockSize < 18 || used > size)
        __builtin_trap();

    // Packing the decoded record and decoding it again gives the same record
    // (a frame that fitted the message buffer is never cut).
    if (used <= NetFrame::kMaxFrameLength) {
        MessageBuffer buffer;
        if (!PackNetEvent(buffer, reinterpret_cast<CGXNetEventData*>(block)))
            __builtin_trap();
        uint8_t* again = NetFrame::Decode(buffer.GetData(), buffer.GetSize());
        if (!again || std::memcmp(again, block, blockSize + 2u) != 0)
            __builtin_trap();
        NetFrame::FreeBlock(again);
    }

    CGXNetEvent net;
    if (net.ConvertFrom(reinterpret_cast<CGXNetEventData*>(block))) {
        std::unique_ptr<CGXEvent> typed(BuildEventFromNetEvent(&net, "fuzz"));
        if (typed)
            typed->GetDataSize();
    }
    NetFrame::FreeBlock(block);
    return 0;
}
