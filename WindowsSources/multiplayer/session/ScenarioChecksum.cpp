/*
 * Sums a game file in 64 KiB pieces: ScenarioFileChecksum hands each piece and the running sum to
 * AddChecksumBytes, so the split does not affect the result. The outputs are written only on
 * success, and either may be null.
 */
#include "multiplayer/session/ScenarioChecksum.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "Elements/GamePaths.h"

uint32_t AddChecksumBytes(uint32_t sum, const unsigned char* bytes, size_t count)
{
    // A byte of 0xFF counts as -1, so a sum of 5 becomes 4.
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(bytes[i])));
    return sum;
}

bool ScenarioFileChecksum(const char* gamePath, int32_t seed, int32_t* size, int32_t* checksum)
{
    FILE* file = OpenGameFile(gamePath, "rb");
    if (!file)
        return false;
    std::vector<unsigned char> buffer(64 * 1024);
    uint32_t sum = static_cast<uint32_t>(seed);
    int64_t total = 0;
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
        sum = AddChecksumBytes(sum, buffer.data(), n);
        total += static_cast<int64_t>(n);
        if (total > std::numeric_limits<int32_t>::max()) {
            ok = false;
            break;
        }
        // A short read means end or error; ferror tells which.
        if (n < buffer.size()) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        return false;
    if (size)
        *size = static_cast<int32_t>(total);
    if (checksum)
        *checksum = static_cast<int32_t>(sum);
    return true;
}
