// The directory's answers as the lobby client reads them: the first byte
// chooses the lookup answer or the channel list, the rest is the answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LobbyMemorySource.h"
#include "multiplayer/ChannelDirectoryClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    vt2fuzz::MemorySource source(data + 1, size - 1);
    if (data[0] & 1) {
        const Lobby::ChannelAddress answer = Lobby::ChannelDirectoryClient::readLookupAnswer(source);
        if (answer.getIP().size() > 99) std::abort();
    } else {
        std::vector<std::string> names;
        const int result = Lobby::ChannelDirectoryClient::readListAnswer(source, names);
        if (result != 0 && result != 1) std::abort();
        if (names.size() > size_t(Lobby::ChannelDirectoryClient::kMaximumChannels)) std::abort();
        for (const std::string& name : names)
            if (name.size() > 99) std::abort();
    }
    return 0;
}
