// CGXClient: the addressable object that stands for "this machine"
// (BASIC_CLIENT). It applies the host's date steps, pings, the end of the
// game, historical-event executions and the seven event flags of the running
// game, which change on every machine only through a global event.
//
// CSystem / CWindowsSystem: drives and memory; CCycleCounter: a time span in
// ticks of 1/60 second.
#pragma once

#include <cstdint>

#include "WindowsCompat/EventLoop.h"
#include "session/Identity.h"

class CGXEvent;

enum CGXEventFlagType : int32_t {
    GXFLAG_TORDESILLAS = 0,
    GXFLAG_REFORMATION = 1,
    GXFLAG_REFORMED = 2,
    GXFLAG_TRENT = 3,
    GXFLAG_FIFTH = 4,
    GXFLAG_FREE5 = 5,
    GXFLAG_FREE6 = 6,
};

class CGXClient : public CIdentity {
public:
    static constexpr int kFlags = 7;

    CGXClient();
    ~CGXClient() override;

    int Update(CGXEvent* event) override;
    int GetEventFlag(int flag) const;
    static void NotifyEventFlag(int flag, bool value);

    int32_t m_EventFlags[kFlags] = {};
    float m_Progress[kFlags] = {};
};

extern CGXClient* gpClient;

class CSystem {
public:
    CSystem() = default;
    virtual ~CSystem();
    virtual const char* GetHardDriveLetter(int index) = 0;
    virtual int GetNumberOfHardDrives() = 0;
    virtual uint64_t GetFreeHardDriveSpace(int index) = 0;
    virtual uint64_t GetTotalHardDriveSpace(int index) = 0;
    virtual const char* GetCDROMDriveLetter(int index) = 0;
    virtual int GetNumberOfCDROMDrives() = 0;
    virtual uint64_t GetFreePhysicalMemory() = 0;
    virtual uint64_t GetTotalPhysicalMemory() = 0;
    virtual uint64_t GetFreeVirtualMemory() = 0;
    virtual uint64_t GetTotalVirtualMemory() = 0;
    virtual int GetPercentOfMemoryInUse() = 0;

protected:
    int32_t m_nHardDrives = 0;
    char* m_pHardDrives[32] = {};
    int32_t m_nCDROMDrives = 0;
    char* m_pCDROMDrives[32] = {};
};

class CWindowsSystem : public CSystem {
public:
    CWindowsSystem();
    ~CWindowsSystem() override;
    const char* GetHardDriveLetter(int index) override;
    int GetNumberOfHardDrives() override { return m_nHardDrives; }
    uint64_t GetFreeHardDriveSpace(int) override { return 0; }
    uint64_t GetTotalHardDriveSpace(int) override { return 0; }
    const char* GetCDROMDriveLetter(int index) override;
    int GetNumberOfCDROMDrives() override { return m_nCDROMDrives; }
    uint64_t GetFreePhysicalMemory() override;
    uint64_t GetTotalPhysicalMemory() override;
    uint64_t GetFreeVirtualMemory() override;
    uint64_t GetTotalVirtualMemory() override;
    int GetPercentOfMemoryInUse() override;
};

extern CSystem* gpSystem;

// TickCount(): the platform clock in ticks of 1/60 second; tests set their
// own source with SetTickCountSource.

class CCycleCounter {
public:
    virtual ~CCycleCounter() = default;
    void Start() { m_nValue = TickCount(); }
    void Stop() { m_nValue = TickCount() - m_nValue; }
    uint32_t Report() const { return m_nValue; }

private:
    uint32_t m_nValue = 0;
};
