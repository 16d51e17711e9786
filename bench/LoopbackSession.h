// A session of the transport on loopback for the benchmarks: a host and
// `clients` joined machines in one process, each serviced by its own Tick
// behind the real 51 ms gate; a waiting object (a join, a new player) keeps
// the others serviced. Made once, it lives to the end of the program.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

namespace benchloop {

inline uint16_t FreePort()
{
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

struct LoopbackSession {
    Hollin::IDirectPlayImp4* host = nullptr;
    std::vector<Hollin::IDirectPlayImp4*> clients;
    Windows::DPID hostId = 0;
    std::vector<Windows::DPID> ids;  // the clients' players
    bool ready = false;

    void TickAll()
    {
        host->Tick();
        for (auto* c : clients)
            c->Tick();
    }

    explicit LoopbackSession(int clientCount)
    {
        using namespace Hollin;
        using namespace Windows;
        setLogSink([](const char*) {});
        LoadNetworkSettings();
        gEnumerationPort = FreePort();
        gEnumerationTargetPort = FreePort();
        gServerPort = FreePort();
        std::strcpy(gBroadcastAddress, "127.0.0.1");
        std::strcpy(gGameName, "GXII");
        SetNetWaitHook([this] {
            TickAll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        host = new IDirectPlayImp4;
        static char name[] = "Bench";
        DPSESSIONDESC2 desc{};
        desc.dwFlags = DPSESSION_KEEPALIVE;
        desc.dwMaxPlayers = 32;
        desc.lpszSessionNameA = name;
        if (host->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS) != DP_OK)
            return;
        DPNAME dpName{16, 0, name, name};
        if (host->CreatePlayer(&hostId, &dpName, nullptr, nullptr, 0, 0) != DP_OK)
            return;
        for (int i = 0; i < clientCount; ++i) {
            clients.push_back(new IDirectPlayImp4);
            DPSESSIONDESC2 join{};
            join.guidInstance.Data1 = htonl(INADDR_LOOPBACK);
            join.guidInstance.Data2 = gServerPort;
            if (clients.back()->Open(&join, DPOPEN_JOIN) != DP_OK)
                return;
            ids.push_back(0);
            if (clients.back()->CreatePlayer(&ids.back(), &dpName, nullptr, nullptr, 0, 0) != DP_OK)
                return;
        }
        for (int i = 0; i < 2000; ++i)
            TickAll();
        Drain(host);
        for (auto* c : clients)
            Drain(c);
        ready = true;
    }

    // Messages of other players taken from the object's queue.
    static int Drain(Hollin::IDirectPlayImp4* object)
    {
        static uint8_t buffer[9000];
        int count = 0;
        for (;;) {
            Windows::DWORD size = sizeof buffer;
            Windows::DPID from = 0, to = 0;
            if (object->Receive(&from, &to, Windows::DPRECEIVE_ALL, buffer, &size) != Windows::DP_OK)
                return count;
            if (from != Windows::DPID_SYSMSG)
                ++count;
        }
    }
};

}  // namespace benchloop
