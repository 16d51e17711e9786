// The WAV reader over arbitrary bytes: the header's chunk walk, then reads
// of the sample data at offsets and counts the input chooses, into a
// buffer just as large as the count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "sound/WAVLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    // The first eight bytes choose a read: offset and count into the data.
    uint32_t offset, count;
    std::memcpy(&offset, data, 4);
    std::memcpy(&count, data + 4, 4);
    vt2fuzz::WriteInput("fuzz.wav", data + 8, size - 8);
    WAVLoader wav((vt2fuzz::Folder() + "fuzz.wav").c_str(), true);
    if (!wav.m_bValid)
        return 0;
    count %= 1u << 16;
    std::vector<unsigned char> buffer(count ? count : 1);
    wav.GetWAVFileData(buffer.data(), offset % (wav.m_nDataSize + 1u), count);
    wav.GetWAVFileData(buffer.data(), 0, count);
    return 0;
}
