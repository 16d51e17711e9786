// The client of the lobby's directory server: which channels a game has, and
// where one channel is served. Each question is one exchange over a fresh
// connection, closed when the answer has been read; connecting and each
// exchange are bounded by the lobby time-out.
//
// Wire: integers are 4 bytes big-endian; a text is the decimal digits of
// (length + 1), a NUL, then the text and a NUL. A received text holds at most
// 99 characters; a channel list at most kMaximumChannels names.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/LobbyThreads.h"

namespace Lobby {

class Bsocket;

class ChannelAddress {
public:
    ChannelAddress() = default;
    ChannelAddress(std::string ip, int32_t port_, int32_t status_) : IP(std::move(ip)), port(port_), status(status_) {}

    const std::string& getIP() const { return IP; }
    int32_t getPort() const { return port; }

    std::string IP;
    int32_t port = 0;
    // 0 found; 1 directory unreachable; 2 server timed out; 3 exchange broken
    // or malformed; 4 no such game; 5 no such channel; others passed through.
    int32_t status = 1;
};

class ChannelDirectoryClient {
public:
    static constexpr int kMaximumChannels = 1000;
    static constexpr int kMaximumText = 100;  // length part, NUL included

    static ChannelAddress lookup(const std::string& host, unsigned int port, const std::string& game,
                                 const std::string& channel);
    // 0 complete, 1 failed; the list keeps what arrived before a fault.
    static int listChannels(const std::string& host, unsigned int port, const std::string& game,
                            std::vector<std::string>& channels);

    // The answer readers, over anything with Bsocket's readUntil and
    // readExactly (the fuzz targets read from memory).
    template <class Source>
    static bool receiveInteger(Source& source, uint32_t& value);
    template <class Source>
    static bool receiveText(Source& source, std::string& text);
    template <class Source>
    static ChannelAddress readLookupAnswer(Source& source);
    template <class Source>
    static int readListAnswer(Source& source, std::vector<std::string>& channels);
};

template <class Source>
bool ChannelDirectoryClient::receiveInteger(Source& source, uint32_t& value) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    const bool whole = source.readExactly(reinterpret_cast<char*>(bytes), 4) == 4;
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return whole;
}

template <class Source>
bool ChannelDirectoryClient::receiveText(Source& source, std::string& text) {
    char lengthText[32] = {};
    if (source.readUntil(lengthText, 32, '\0') <= 0) return false;
    const int length = parseLengthText(lengthText, kMaximumText);  // 1 to 100, else -1
    if (length < 1) return false;
    char body[kMaximumText];
    if (source.readExactly(body, static_cast<unsigned int>(length)) != length) return false;
    if (body[length - 1] != '\0') return false;
    text.assign(body);
    return true;
}

template <class Source>
ChannelAddress ChannelDirectoryClient::readLookupAnswer(Source& source) {
    uint32_t status = 0, port = 0;
    std::string ip;
    bool ok = receiveInteger(source, status);
    ok = receiveText(source, ip) && ok;
    ok = receiveInteger(source, port) && ok;
    if (!ok) return ChannelAddress("", 0, 3);
    return ChannelAddress(ip, static_cast<int32_t>(port), static_cast<int32_t>(status));
}

template <class Source>
int ChannelDirectoryClient::readListAnswer(Source& source, std::vector<std::string>& channels) {
    uint32_t status = 0, count = 0;
    const bool statusRead = receiveInteger(source, status);
    if (!receiveInteger(source, count)) return 1;
    // A negative count is no list: malformed (it once read as no names).
    if (count > uint32_t(INT32_MAX)) return 1;
    const int32_t names = static_cast<int32_t>(count);
    for (int32_t i = 0; i < names; ++i) {
        if (i == kMaximumChannels) return 1;  // the first names are kept
        std::string name;
        if (!receiveText(source, name)) return 1;
        channels.push_back(name);
    }
    return statusRead ? 0 : 1;
}

}  // namespace Lobby
