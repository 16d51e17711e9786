#include "Machines.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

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
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

std::string Entry(const char* key, const std::string& value)
{
    return "\t\t<key>" + std::string(key) + "</key>\n\t\t<string>" + value + "</string>\n";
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
    do
        ports.server = FreeUdpPort();
    while (ports.server == ports.enumerationTarget);
    return ports;
}

Machine::Machine(const std::string& name, const NetworkPorts& ports)
    : name_(name), session_(std::make_unique<PlayerSession>(name))
{
    std::filesystem::create_directories(session_->PreferencesFolder());
    std::ofstream(session_->PreferencesFolder() / "preferences.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "\t<key>network</key>\n\t<dict>\n"
        << Entry("broadcastAddress", "127.0.0.1") << Entry("enumerationPort", std::to_string(FreeUdpPort()))
        << Entry("enumerationTargetPort", std::to_string(ports.enumerationTarget))
        << Entry("serverPort", std::to_string(ports.server)) << "\t</dict>\n"
        << "\t<key>logging</key>\n\t<dict>\n"
        << Entry("FrontEndNetPages.cpp", "2") << Entry("FrontEndClientNet.cpp", "2")
        << Entry("FrontEndHostNet.cpp", "2") << Entry("FrontEndHost.cpp", "2") << Entry("FrontFile.cpp", "2") << Entry("WinMain.cpp", "2")
        << Entry("FrontEndSession.cpp", "2") << Entry("PauseHandler.cpp", "2") << Entry("GameBoxes.cpp", "2") << Entry("PlayerSlots.cpp", "2") << Entry("MessageLog.cpp", "2") << Entry("Discovery.cpp", "2") << Entry("IDirectPlayImp4.cpp", "2") << "\t</dict>\n</dict>\n</plist>\n";
}

::testing::AssertionResult Machine::Launch()
{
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
    for (Machine* m : machines)
        if (auto r = m->Launch(); !r)
            return r;
    for (Machine* m : machines)
        if (auto r = m->WaitForMainMenu(); !r)
            return r;
    return ::testing::AssertionSuccess();
}

int Machine::Count(const std::string& line) const
{
    const std::string output = session_->ProgramOutput();
    int n = 0;
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + line.size()))
        ++n;
    return n;
}

::testing::AssertionResult Machine::WaitForLine(const std::string& line, Seconds limit, int times)
{
    const auto start = std::chrono::steady_clock::now();
    while (Count(line) < times) {
        if (std::chrono::steady_clock::now() - start > limit)
            return ::testing::AssertionFailure() << name_ << " did not log \"" << line << "\" " << times
                                                 << " time(s) within " << limit.count() << " s:\n"
                                                 << session_->ProgramOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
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
    // A page just opened drops the player's clicks for its first updates,
    // and lists its players before that: the first click waits for the page.
    if (auto r = WaitForLine("the host page takes the player's input"); !r)
        return r;
    const int chosen = Count(kScenarioChosen);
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
    if (auto r = session_->Click(246 + 12 + 64 * shield, 27 + 14); !r)
        return r;
    return session_->MoveMouse(kRestX, kRestY);
}

}  // namespace player
