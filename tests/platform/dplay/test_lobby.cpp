// The lobby object makes the connection text that InitializeConnection takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DirectXCompat/dplay/IDirectPlayLobbyImp3.h"

using namespace Hollin;
using namespace Windows;

namespace {

// What the second, filling call gave back: its result, the text up to the first zero byte, and the
// size it reported.
struct Built {
    HRESULT result;
    std::string text;
    DWORD size;
};

// Calls CreateCompoundAddress the way a caller has to, once without a buffer to learn the size and
// once to fill it.
Built build(IDirectPlayLobbyImp3& lobby, const char* address, DWORD dataSize, bool withProvider = true) {
    DPCOMPOUNDADDRESSELEMENT elements[2] = {
        {DPAID_ServiceProvider, 16, const_cast<GUID*>(&DPSPGUID_TCPIP)},
        {DPAID_INet, dataSize, const_cast<char*>(address)},
    };
    DWORD size = 0;
    EXPECT_EQ(lobby.CreateCompoundAddress(elements, 2, nullptr, &size), DP_OK);
    EXPECT_EQ(size, 1024u);
    // The 16 extra bytes are filled with a marker, so a write past the 1024 announced bytes shows
    // up at index 1024.
    std::string buffer(size + 16, '\x7f');
    HRESULT result = lobby.CreateCompoundAddress(withProvider ? elements : elements + 1, withProvider ? 2 : 1,
                                                 buffer.data(), &size);
    EXPECT_EQ(buffer[1024], '\x7f');  // nothing written past the buffer
    return {result, std::string(buffer.c_str()), size};
}

}  // namespace

TEST(Lobby, AddressElementBecomesTheConnectionText) {
    IDirectPlayLobbyImp3* lobby = new IDirectPlayLobbyImp3;
    // The data size counts the terminating zero: 13 characters and 1 make 14.
    EXPECT_EQ(build(*lobby, "10.1.2.3:4000", 14).text, "10.1.2.3:4000");
    EXPECT_EQ(build(*lobby, "", 1).text, "");
    // Of the 2000 characters 1024 are offered, and the last place goes to the terminator, which
    // leaves 1023.
    Built longest = build(*lobby, std::string(2000, 'a').c_str(), 1024);
    EXPECT_EQ(longest.text.size(), 1023u);  // cut, terminated
    EXPECT_EQ(longest.size, 1024u);
    lobby->Release();
}

TEST(Lobby, OtherElementsLeaveTheBufferUntouched) {
    IDirectPlayLobbyImp3 lobby;
    GUID other{1, 2, 3, {4}};
    DPCOMPOUNDADDRESSELEMENT element{other, 5, const_cast<char*>("nope")};
    char buffer[1024];
    std::memset(buffer, 'z', sizeof buffer);
    DWORD size = 1024;
    lobby.CreateCompoundAddress(&element, 1, buffer, &size);
    // A GUID that is neither a provider nor an address writes nothing, not even a terminator.
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(lobby.Connect(0, nullptr, nullptr), DP_OK);
    EXPECT_EQ(lobby.RegisterApplication(0, nullptr), DP_OK);
}

TEST(LobbyDeathTest, AnotherServiceProviderEndsTheProgram) {
    IDirectPlayLobbyImp3 lobby;
    static const GUID copy = DPSPGUID_TCPIP;  // the same value at another address
    DPCOMPOUNDADDRESSELEMENT element{DPAID_ServiceProvider, 16, const_cast<GUID*>(&copy)};
    char buffer[1024];
    DWORD size = 1024;
    // The call runs in a child process, so the exit with code 1 doesn't end the test program
    // itself.
    EXPECT_EXIT(lobby.CreateCompoundAddress(&element, 1, buffer, &size), ::testing::ExitedWithCode(1), "");
}
