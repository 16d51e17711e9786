/*
 * Copies the path, opens the file and walks its RIFF chunks, keeping the format fields and the
 * place of the sample data. The constructor does this and sets m_bValid only when LoadHeader
 * succeeds. GetWAVFileData later seeks from the stored offset and needs the file open, so a loader
 * made with keepOpen false must call OpenWAVFileData first. Closing twice does no harm, and the
 * destructor closes too.
 */
#include "sound/WAVLoader.h"

#include <cstdio>
#include <cstring>

#include "Elements/Logging.h"
#include "Elements/Paths.h"

namespace {

// The top byte is widened before its shift, since 128 << 24 does not fit a signed 32-bit int.
// Bytes 44 AC 00 00 (hex) give 172 * 256 + 68 = 44100.
uint32_t Le32(const unsigned char* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }

// The sample rates a sound file may have.
constexpr uint32_t kLeastRate = 1000, kMostRate = 384000;

uint16_t Le16(const unsigned char* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

bool ReadExactly(FILE* f, void* into, size_t n) { return std::fread(into, 1, n, f) == n; }

}  // namespace

WAVLoader::WAVLoader(const char* file, bool keepOpen)
{
    if (!file)
        return;
    const size_t n = std::strlen(file);
    m_szFileName = new char[n + 1];
    std::memcpy(m_szFileName, file, n + 1);
    mFilePtr = Hollin::openRegularFile(m_szFileName, "rb");
    if (!mFilePtr)
        return;
    if (LoadHeader())
        m_bValid = 1;
    if (!keepOpen)
        CloseSampleData();
}

WAVLoader::~WAVLoader()
{
    CloseSampleData();
    delete[] m_szFileName;
}

int WAVLoader::LoadHeader()
{
    FILE* f = mFilePtr;
    if (!f || std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    const long length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0)
        return 0;
    unsigned char head[12];
    if (!ReadExactly(f, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return 0;
    const uint64_t riffSize = Le32(head + 4);
    // A file of 1044 bytes must state 1036. The 64-bit sum cannot wrap for a stated size near 4
    // GB.
    if (riffSize + 8 != static_cast<uint64_t>(length) || riffSize < 4)
        return 0;
    uint64_t left = riffSize - 4;
    if (left < 8)
        return 0;
    bool sawFormat = false, sawData = false;
    for (;;) {
        unsigned char chunk[8];
        if (!ReadExactly(f, chunk, sizeof chunk))
            return 0;
        left -= 8;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t rounded = size + (size & 1);
        if (rounded > left)
            return 0;
        const long start = std::ftell(f);
        if (start < 0)
            return 0;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !ReadExactly(f, fmt, sizeof fmt))
                return 0;
            const uint16_t tag = Le16(fmt), channels = Le16(fmt + 2), bits = Le16(fmt + 14);
            // A rate of 0 divides by zero where lengths are timed; one far
            // beyond any sound card's is damage.
            const uint32_t rate = Le32(fmt + 4);
            if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < kLeastRate ||
                rate > kMostRate)
                return 0;
            // Fields are stored as chunks are met, so a failure further on leaves them set, and a
            // repeated chunk overwrites the earlier one.
            m_nChannels = channels;
            m_nSampleRate = rate;
            m_nBitsPerSample = bits;
            sawFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            m_nDataOffset = static_cast<uint32_t>(start);
            m_nDataSize = static_cast<uint32_t>(size);
            sawData = true;
        }
        if (std::fseek(f, start + static_cast<long>(rounded), SEEK_SET) != 0)
            return 0;
        left -= rounded;
        if (left == 0)
            break;
        // One to seven leftover bytes cannot hold a chunk header, and taking 8 from them would
        // wrap the unsigned count.
        if (left < 8)
            return 0;
    }
    return sawFormat && sawData ? 1 : 0;
}

int WAVLoader::OpenWAVFileData()
{
    if (mFilePtr)
        return 1;
    if (!m_szFileName)
        return 0;
    mFilePtr = Hollin::openRegularFile(m_szFileName, "rb");
    return mFilePtr ? 1 : 0;
}

void WAVLoader::CloseSampleData()
{
    if (mFilePtr)
        std::fclose(mFilePtr);
    mFilePtr = nullptr;
}

int WAVLoader::GetWAVFileData(unsigned char* buffer, unsigned long offset, unsigned long count)
{
    if (!mFilePtr) {
        HX_assert_failed("mFilePtr", __FILE__, __LINE__);
        return 0;
    }
    // The sum is taken in 64 bits because unsigned long may have only 32 and wrap past the check.
    // A count of 0 within the data succeeds.
    if (!buffer || static_cast<uint64_t>(offset) + count > m_nDataSize)
        return 0;
    if (std::fseek(mFilePtr, static_cast<long>(m_nDataOffset + static_cast<uint64_t>(offset)), SEEK_SET) != 0)
        return 0;
    if (!ReadExactly(mFilePtr, buffer, count))
        return 0;
    // Pairs are counted from offset, so an odd offset would join halves of two samples. An odd
    // last byte stays as read.
    if (m_nBitsPerSample == 16 && count >= 2)
        for (unsigned long i = 0; i + 1 < count; i += 2) {
            const int16_t v = static_cast<int16_t>(Le16(buffer + i));
            std::memcpy(buffer + i, &v, 2);
        }
    return 1;
}
