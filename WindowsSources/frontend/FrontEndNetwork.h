// What the front end's pages ask of the multiplayer session: resetting the
// 32 player slots, the country of this machine's slot, and announcing it.
// The network's part of the game's assembly (program/NetworkAssembly.cpp)
// installs the entries with the network facade: ClearPlayers is
// CNetwork::ClearPlayers, LocalPlayerCountry and SetLocalPlayerCountry read
// and write the country of the session object's local slot, SendCountry is
// CNetwork::SendCountry. An entry left null does what the session does when
// it is absent: no slot is reset, the local slot has no country (-1) and
// nothing is announced.
#pragma once

#include <cstdint>

struct FrontEndNetwork {
    void (*ClearPlayers)() = nullptr;
    int32_t (*LocalPlayerCountry)() = nullptr;
    void (*SetLocalPlayerCountry)(int32_t country) = nullptr;
    void (*SendCountry)() = nullptr;

    void ClearAllPlayers() const
    {
        if (ClearPlayers)
            ClearPlayers();
    }
    int32_t LocalCountry() const { return LocalPlayerCountry ? LocalPlayerCountry() : -1; }
    void SetLocalCountry(int32_t country) const
    {
        if (SetLocalPlayerCountry)
            SetLocalPlayerCountry(country);
    }
    void AnnounceCountry() const
    {
        if (SendCountry)
            SendCountry();
    }
};

extern FrontEndNetwork gFrontEndNetwork;
