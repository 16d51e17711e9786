/*
 * Drives several instances of the program on one computer, so that a test can play a network game
 * between them over the loopback address. Ports are picked first and handed to each Machine, which
 * writes them as preferences before its session starts; StartAll then launches the programs and
 * waits for their main menus. From there Host or Join goes through the name and TCP/IP pages by
 * clicks and keys, checking each page's golden before the next input. Failures are passed up as
 * assertion results, many with the machine's name added.
 */
#include "Machines.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace player {

namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// The host page's line once it has taken a scenario.
constexpr const char* kScenarioChosen = "the host page chose the scenario ";

int FreeUdpPort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, so the system picks a free one at bind, and getsockname
    // reads back which it was.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    // The socket is closed so that the program can bind the port itself later.
    close(s);
    return ntohs(a.sin_port);
}

// The X key name of a character typed.
std::string KeyName(char c)
{
    switch (c) {
    case '.': return "period";
    case ' ': return "space";
    case '!': return "exclam";
    case ',': return "comma";
    default: return std::string(1, c);
    }
}

}  // namespace

NetworkPorts FreeNetworkPorts()
{
    NetworkPorts ports;
    ports.enumerationTarget = FreeUdpPort();
    // The first probe's socket is already closed, so the system may hand out the same number
    // again; it is drawn anew until the two ports differ.
    do
        ports.server = FreeUdpPort();
    while (ports.server == ports.enumerationTarget);
    return ports;
}

Machine::Machine(const std::string& name, const NetworkPorts& ports)
    : name_(name), session_(std::make_unique<PlayerSession>(name))
{
    session_->SetPreference("network", "broadcastAddress", "127.0.0.1");
    // This port is drawn afresh for each machine, as programs on one computer would otherwise
    // compete for it; the target and server ports come from the shared argument, so that machines
    // given the same ports can find each other.
    session_->SetPreference("network", "enumerationPort", std::to_string(FreeUdpPort()));
    session_->SetPreference("network", "enumerationTargetPort", std::to_string(ports.enumerationTarget));
    session_->SetPreference("network", "serverPort", std::to_string(ports.server));
    for (const char* file : {"FrontEndNetPages.cpp", "FrontEndClientNet.cpp", "FrontEndHostNet.cpp", "FrontEndHost.cpp",
                             "FrontFile.cpp", "WinMain.cpp", "FrontEndSession.cpp", "PauseHandler.cpp", "GameBoxes.cpp",
                             "PlayerSlots.cpp", "MessageLog.cpp", "Discovery.cpp", "IDirectPlayImp4.cpp",
                             "LagMessage.cpp", "Game.cpp"})
        session_->SetPreference("logging", file, "2");
}

::testing::AssertionResult Machine::Launch()
{
    // With several programs running, the name tells which of them failed.
    if (auto r = session_->Start(kRestX, kRestY); !r)
        return r << " (" << name_ << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Machine::WaitForMainMenu()
{
    if (auto r = session_->ExpectGolden("main_menu", kStartLimit); !r)
        return r << " (" << name_ << "'s main menu)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StartAll(const std::vector<Machine*>& machines)
{
    // Every program is launched before the first menu is waited for, so their loading times
    // overlap instead of adding up.
    for (Machine* m : machines)
        if (auto r = m->Launch(); !r)
            return r;
    for (Machine* m : machines)
        if (auto r = m->WaitForMainMenu(); !r)
            return r;
    return ::testing::AssertionSuccess();
}

int Machine::Count(const std::string& line) const { return session_->Count(line); }

::testing::AssertionResult Machine::WaitForLineWhileProgressing(const std::string& line, const std::string& progress,
                                                                ProgressLimits limits)
{
    if (auto r = session_->WaitForLineWhileProgressing(line, progress, limits); !r)
        return r << " (" << name_ << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Machine::WaitForLine(const std::string& line, Seconds limit, int times)
{
    if (auto r = session_->WaitForLine(line, limit, times); !r)
        return r << " (" << name_ << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Machine::Type(const std::string& text)
{
    for (char c : text)
        if (auto r = session_->Key(KeyName(c)); !r)
            return r;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Machine::EnterName()
{
    if (auto r = session_->Key("m"); !r)
        return r;
    // The connection page's name field takes keys once clicked; Return
    // takes the name.
    if (auto r = session_->ExpectGolden("connection_page", {{326, 532, 456, 566}}); !r)
        return r << " (" << name_ << ")";
    if (auto r = session_->Click(390, 548); !r)
        return r;
    // The field holds the last name (a first start: "Player").
    for (const char* key : {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                            "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"})
        if (auto r = session_->Key(key); !r)
            return r;
    // Twelve BackSpaces from the end clear a name of up to twelve characters, such as the six of
    // "Player"; what is left of a longer one would stand before the new name.
    if (auto r = Type(name_); !r)
        return r;
    return session_->Key("Return");
}

::testing::AssertionResult Machine::OpenTcpIpPage()
{
    if (auto r = EnterName(); !r)
        return r;
    if (auto r = session_->Click(400, 434); !r)
        return r;
    // The pointer goes back to its resting place so that the page's golden, compared next by Host
    // and Join, is not taken with it over the button.
    return session_->MoveMouse(kRestX, kRestY);
}

::testing::AssertionResult Machine::Host()
{
    if (auto r = OpenTcpIpPage(); !r)
        return r;
    if (auto r = session_->ExpectGolden("tcpip_page", {{326, 492, 456, 526}}); !r)
        return r << " (" << name_ << ")";
    return session_->Key("h");
}

::testing::AssertionResult Machine::Join(const std::string& address)
{
    if (auto r = OpenTcpIpPage(); !r)
        return r;
    if (auto r = session_->ExpectGolden("tcpip_page", {{326, 492, 456, 526}}); !r)
        return r << " (" << name_ << ")";
    if (auto r = Type(address); !r)
        return r;
    return session_->Key("j");
}

::testing::AssertionResult Machine::Chat(const std::string& text)
{
    if (auto r = session_->Click(400, 572); !r)
        return r;
    if (auto r = Type(text); !r)
        return r;
    if (auto r = session_->Key("Return"); !r)
        return r;
    return session_->MoveMouse(kRestX, kRestY);
}

::testing::AssertionResult Machine::ChooseScenarioRow(int row)
{
    // A click is only sent, not taken: a slow program may take it late, and
    // a host that has not chosen announces no scenario to the joiners. The
    // host page says when it has chosen.
    // A page just opened drops the player's clicks for its first updates:
    // the first click waits until the host page takes them.
    if (auto r = session_->WaitForPageInput(7); !r)
        return r << " (" << name_ << "'s host page)";
    // Counted before the click: an earlier choice may have logged the line already, and with one
    // such line the wait below is for the second. Counted afterwards, the new line could be
    // included and the wait would run to its limit.
    const int chosen = Count(kScenarioChosen);
    // Rows count from 0 and are 14 pixels high from y = 110; the 7 aims at the row's middle, so
    // row 2 is clicked at y = 145.
    if (auto r = session_->Click(80, 110 + 14 * row + 7); !r)
        return r;
    if (auto r = session_->MoveMouse(kRestX, kRestY); !r)
        return r;
    if (auto r = WaitForLine(kScenarioChosen, kStepLimit, chosen + 1); !r)
        return r << " (row " << row << " of the host's scenario list)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Machine::ChooseShield(int shield)
{
    // Shields count from 0 and stand 64 pixels apart: shield 0 is clicked at (258, 41), shield 3
    // at (450, 41).
    if (auto r = session_->Click(246 + 12 + 64 * shield, 27 + 14); !r)
        return r;
    return session_->MoveMouse(kRestX, kRestY);
}

}  // namespace player
