// Lines about what one sender was refused: at most a few a second for each
// key (a sender), so that a sender repeating a
// refused message cannot fill the log or starve the lines of others. The
// lines left out are counted and told with the next one written for the key.
// Only the log depends on its clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Hollin {

class LogLimiter {
public:
    static constexpr uint32_t kLinesPerSecond = 3;
    static constexpr size_t kKeys = 64;

    // Whether a line for `key` may be written now; `*leftOut` gets how many
    // were left out for it since the last one written.
    bool Allow(uint64_t key, uint32_t* leftOut)
    {
        const auto now = std::chrono::steady_clock::now();
        Entry* entry = nullptr;
        for (Entry& e : mEntries)
            if (e.key == key)
                entry = &e;
        if (!entry) {
            if (mEntries.size() < kKeys) {
                mEntries.push_back({key, now, 0, 0});
                entry = &mEntries.back();
            } else {
                // The key whose second began longest ago makes room.
                entry = &mEntries.front();
                for (Entry& e : mEntries)
                    if (e.start < entry->start)
                        entry = &e;
                *entry = {key, now, 0, 0};
            }
        }
        if (now - entry->start >= std::chrono::seconds(1)) {
            entry->start = now;
            entry->written = 0;
        }
        if (entry->written >= kLinesPerSecond) {
            ++entry->leftOut;
            return false;
        }
        ++entry->written;
        if (leftOut)
            *leftOut = entry->leftOut;
        entry->leftOut = 0;
        return true;
    }

private:
    struct Entry {
        uint64_t key;
        std::chrono::steady_clock::time_point start;
        uint32_t written;
        uint32_t leftOut;
    };
    std::vector<Entry> mEntries;
};

// The key of a sender's slot: its refusals share their lines, whatever it
// sent, so that rotating what it sends gains it no more lines.
inline uint64_t SenderKey(int senderSlot) { return static_cast<uint32_t>(senderSlot); }

}  // namespace Hollin
