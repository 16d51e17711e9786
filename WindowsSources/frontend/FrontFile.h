// The scenario transfer from the host to one joining machine, and the ban
// notice.
//
// CFrontFileHost (one per receiving player, owned by the host page) packs
// the scenario with bzip2, announces its size to the receiver (376) and
// sends one chunk of at most 2048 bytes (377) for every 378 the receiver
// answers; after the last chunk it posts the local event 7, on which the
// host page announces the scenario again. CFrontFileClient (embedded in the
// join page) writes the chunks into "<name>.bz2" and unpacks it when the
// last one has arrived.
//
// What a receiver gets is outside input. The announced name becomes a local
// path: it must name a file directly inside "scenarios" or "Scenarios/save
// games"; a header is taken only while this machine has asked for the file
// and only up to the size bound; chunks must fit the announced size. A
// refused event is logged with its values and changes nothing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "multiplayer/session/Bzip.h"

class CGXEvent;
class CMessageBox;

class CFrontFile {
public:
    static constexpr int kChunkBytes = 2048;
    static constexpr int kNameSize = 512;

    int32_t m_nTotal = 0;
    int32_t m_nDone = 0;
    CBzip m_Packer;
    char m_szFileName[kNameSize] = {};
};

class CFrontFileHost : public CFrontFile {
public:
    // `scenario` is the host page's scenario path without extension.
    CFrontFileHost(const char* scenario, int slot, bool compress);
    virtual ~CFrontFileHost();
    CFrontFileHost(const CFrontFileHost&) = delete;
    CFrontFileHost& operator=(const CFrontFileHost&) = delete;

    // 378 from the transfer's player: the next chunk (3), or the end (1).
    virtual int Update(CGXEvent* event);
    int CompressFile(const char* path);
    void DeleteAndRemoveMessageBox();
    // Whether the file could be opened; a transfer without one sent no
    // header and ends at the first 378.
    bool IsOpen() const { return m_pFile != nullptr; }

    int32_t m_bCompressed = 0;
    int32_t m_nSlot = 0;
    FILE* m_pFile = nullptr;
    CMessageBox* m_pBox = nullptr;
};

class CFrontFileClient : public CFrontFile {
public:
    CFrontFileClient() = default;
    virtual ~CFrontFileClient();
    CFrontFileClient(const CFrontFileClient&) = delete;
    CFrontFileClient& operator=(const CFrontFileClient&) = delete;

    // 376 and 377: 3 (taken, also when meant for another machine), else 0.
    virtual int Update(CGXEvent* event);
    int DecompressFile(const char* base);
    void DeleteAndRemoveMessageBox();
    static char* RemoveFileNameEnd(const char* name);
    static char* PatchPackedFileName(const char* name);

    // The join page asked for the file (375) and waits for its header.
    void ExpectFile() { m_bExpecting = 1; }
    bool Expecting() const { return m_bExpecting != 0; }
    // The transfer ended: 1 with a new game file, 0 after a failure.
    // Cleared by the join page when it reads it.
    int32_t m_nFinished = -1;

    FILE* m_pFile = nullptr;
    CMessageBox* m_pBox = nullptr;
    int32_t m_bExpecting = 0;
    // The game path of the packed file being written.
    char m_szPacked[kNameSize] = {};

private:
    void DropFile();
    // The last byte arrived: unpack, and note how it went.
    void Finish();
};

// True when a name announced by a host may become a local path: "scenarios/"
// or "Scenarios/save games/" (any letter case) followed by a bare file name
// of at most 255 characters (no "..", no '/', no '\\', not empty).
bool IsAnnouncedScenarioName(const char* name);

class CBanMsg;
// Shows the ban notice ("BAN_HEADER" / "BAN_TEXT"); the interface owns it.
CBanMsg* ShowBanNotice();
