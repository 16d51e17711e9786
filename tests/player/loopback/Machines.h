// Several programs of this tree meeting on 127.0.0.1, each in a
// PlayerSession of its own (its own Xvfb display, folders and settings).
// Every machine gets free ports of its own for the session search and the
// host's ports of the test, the broadcast address 127.0.0.1, and the
// network pages' log lines (chat, players, countries, transfers, the game's
// start with its seed), which the waits below read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PlayerSession.h"

namespace player {

struct NetworkPorts {
    int enumerationTarget = 0;
    int server = 0;
};

// Free UDP ports on the loopback address (the session layer's transport is
// UDP); each asked for once.
NetworkPorts FreeNetworkPorts();

class Machine {
public:
    Machine(const std::string& name, const NetworkPorts& ports);

    PlayerSession& session() { return *session_; }
    const std::string& name() const { return name_; }

    // Starts the program and waits for its window; then for the main menu.
    ::testing::AssertionResult Launch();
    ::testing::AssertionResult WaitForMainMenu();
    // Until the program's output holds `line` (a part of one of its lines)
    // `times` times or more.
    ::testing::AssertionResult WaitForLine(const std::string& line, Seconds limit = kStepLimit, int times = 1);
    // Until the output holds `line`, while `progress` lines keep coming.
    ::testing::AssertionResult WaitForLineWhileProgressing(const std::string& line, const std::string& progress,
                                                           ProgressLimits limits);
    // How often `line` appears in the output so far.
    int Count(const std::string& line) const;

    // From the main menu: 'm' and the player's name typed into the
    // connection page's field.
    ::testing::AssertionResult EnterName();
    // From the main menu: 'm', the name, the TCP/IP button, then 'h' (host) or the address and 'j'.
    ::testing::AssertionResult OpenTcpIpPage();
    ::testing::AssertionResult Host();
    ::testing::AssertionResult Join(const std::string& address);
    // Types a chat line into the host or join page's chat field and sends it.
    ::testing::AssertionResult Chat(const std::string& text);
    // The host page: the row of the scenario list (0 = first) and a
    // country's shield of the chosen scenario (0 = first).
    ::testing::AssertionResult ChooseScenarioRow(int row);
    ::testing::AssertionResult ChooseShield(int shield);
    // Types text as keys (letters, digits, '.', ' ').
    ::testing::AssertionResult Type(const std::string& text);

private:
    std::string name_;
    std::unique_ptr<PlayerSession> session_;
};

// Launches every machine's program, then waits for every main menu: the
// programs start up side by side.
::testing::AssertionResult StartAll(const std::vector<Machine*>& machines);

}  // namespace player
