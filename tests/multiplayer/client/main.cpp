// A lobby client driven line by line over standard input; every command
// answers exactly one line on standard output.
//
//   connect HOST PORT GAME CHANNEL   -> "connect <result>"
//   start                            -> "start <1|0>"
//   wait                             -> "wait <1|0>"   (waitForID)
//   login NAME | join ID | leave | remove | launch      -> "ok"
//   host NAME VERSION MAX EXTRA      -> "ok"
//   hostv NAME MAX VERSION...        -> "ok" (the rest of the line is the
//                                       version text, sent as the extra too)
//   chat TEXT...                     -> "chat <line as sent>"
//   await KIND VALUE MS              -> "await <1|0> k:v k:v ..." (pops until the pair)
//   pop                              -> "pop k:v ..." (everything queued)
//   mirror                           -> the mirror's lines joined by '|'
//   chatbox                          -> "chatbox <new> <line>"
//   launchaddress                    -> "launchaddress <address>"
//   channels HOST PORT GAME          -> "channels <result> name,name"
//   quit                             -> "bye", then the client is destroyed
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "multiplayer/ClientLobby.h"

using namespace Lobby;

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--timeout") setLobbyTimeoutMilliseconds(std::atoi(argv[2]));
    CQNIdentity::TotalInit(QNCID::QNNOID);
    CRPC::TotalInit();
    auto* client = new ClientLobby(10000);
    std::string line;
    auto say = [](const std::string& text) {
        std::cout << text << std::endl;  // flushed: the test reads line by line
    };
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "connect") {
            std::string host, game, channel;
            unsigned port = 0;
            in >> host >> port >> game >> channel;
            say("connect " + std::to_string(client->connect(host, port, game, channel)));
        } else if (command == "start") {
            say("start " + std::to_string(client->rpc.start()));
        } else if (command == "wait") {
            say(std::string("wait ") + (client->waitForID() ? "1" : "0"));
        } else if (command == "login") {
            std::string name;
            in >> name;
            client->login(name.c_str());
            say("ok");
        } else if (command == "host") {
            std::string name, version, extra;
            unsigned maximum = 0;
            in >> name >> version >> maximum >> extra;
            client->host(name.c_str(), version.c_str(), maximum, extra.c_str());
            say("ok");
        } else if (command == "hostv") {
            std::string name, version;
            unsigned maximum = 0;
            in >> name >> maximum;
            std::getline(in >> std::ws, version);
            client->host(name.c_str(), version.c_str(), maximum, version.c_str());
            say("ok");
        } else if (command == "join") {
            unsigned id = 0;
            in >> id;
            client->join(id);
            say("ok");
        } else if (command == "leave") {
            client->leave();
            say("ok");
        } else if (command == "remove") {
            client->remove();
            say("ok");
        } else if (command == "launch") {
            client->launch();
            say("ok");
        } else if (command == "chat") {
            std::string text = line.size() > 5 ? line.substr(5) : "";
            client->sendChatMessage(text, 0, "", "");
            say("chat " + text);
        } else if (command == "await" || command == "pop") {
            int kind = -2, value = -2, milliseconds = 0;
            if (command == "await") in >> kind >> value >> milliseconds;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            std::string seen;
            bool found = false;
            for (;;) {
                const auto message = client->popMessage();
                if (message.kind == -1) {
                    if (command == "pop" || std::chrono::steady_clock::now() >= deadline) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                seen += " " + std::to_string(message.kind) + ":" + std::to_string(message.value);
                if (message.kind == kind && message.value == value) {
                    found = true;
                    break;
                }
            }
            say(command == "pop" ? "pop" + seen : std::string("await ") + (found ? "1" : "0") + seen);
        } else if (command == "mirror") {
            MutexHolder hold(client->gameProvider.mutex);
            std::string text = client->gameProvider.describe();
            for (char& c : text)
                if (c == '\n') c = '|';
            say("mirror " + text);
        } else if (command == "chatbox") {
            MutexHolder hold(client->gameProvider.mutex);
            say("chatbox " + std::to_string(client->newChatMessage) + " " + client->chatMessage);
            client->newChatMessage = 0;
        } else if (command == "launchaddress") {
            MutexHolder hold(client->gameProvider.mutex);
            say("launchaddress " + client->launchAddress);
        } else if (command == "channels") {
            std::string host, game;
            unsigned port = 0;
            in >> host >> port >> game;
            const int result = client->getChannelList(host, port, game);
            std::string names;
            for (const auto& name : client->returnChannelList()) names += (names.empty() ? "" : ",") + name;
            say("channels " + std::to_string(result) + " " + names);
        } else if (command == "quit") {
            delete client;
            client = nullptr;
            say("bye");
            break;
        } else {
            say("unknown");
        }
    }
    delete client;
    CRPC::TotalCleanup();
    CQNIdentity::TotalCleanup();
    return 0;
}
