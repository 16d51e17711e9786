// The way into a network game as a player meets it: 'm' on the main menu
// opens the connection-type page, 'i' the TCP/IP page; an address that is
// not four numbers from 0 to 255 gives the failure box at once, without
// any network traffic.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// The entry fields' blinking cursors.
const std::vector<Rect> kNameField = {{326, 532, 456, 566}};
const std::vector<Rect> kAddressField = {{326, 492, 456, 526}};

TEST(MultiplayerPages, TheTcpIpPageRefusesAMalformedAddressWithItsBox)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("m"));
    ASSERT_TRUE(session.ExpectGolden("connection_page", kNameField));
    ASSERT_TRUE(session.Key("i"));
    ASSERT_TRUE(session.ExpectGolden("tcpip_page", kAddressField));
    for (const char* key : {"1", "period", "2", "period", "3"})
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.Key("j"));
    ASSERT_TRUE(session.ExpectGolden("tcpip_bad_address", kAddressField));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
