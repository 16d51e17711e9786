// CBzip: the bzip2 packing of a scenario or saved game for its transfer to
// the other players. For a base name B (a game path without extension) the
// game file is "B.gxg" and the packed file "B.bz2". Both are game paths:
// reading goes through the game folders' lookup, writing into the user
// folder only (Elements/GamePaths.h).
//
// Neither operation ever leaves a half-written file under the final name:
// the output is written to a temporary file beside it and renamed over the
// final name only once it is complete. Unpacking is bounded (a peer's small
// stream may expand without end) and a damaged stream is a failure, not an
// early end of the data. A file of several streams one after the other (as
// the bzip2 tool makes of concatenated input) unpacks to all of them; bytes
// after the last stream that start no other are refused. Data that does not start with a bzip2 stream
// header is the sender's unpacked fallback and is taken as the game file
// itself, under the same bound.
#pragma once

#include <cstdint>

class CBzip {
public:
    static constexpr int kNameSize = 260;
    // The largest game file that unpacking writes, unless a setting says
    // otherwise ("network" section, "maxScenarioBytes").
    static constexpr int64_t kDefaultMaxBytes = 64LL * 1024 * 1024;

    CBzip() = default;
    virtual ~CBzip() = default;

    void InternalInit() { m_nBlockSize = 9; }

    // Writes B.bz2 from B.gxg; 1 on success (or when an existing B.bz2 is at
    // least as new as B.gxg and onlyWhenNewer is set), 0 on failure.
    int CompressFile(const char* base, bool onlyWhenNewer);
    // Writes B.gxg from B.bz2 and deletes B.bz2; 1 on success, 0 on failure
    // (then B.bz2 is deleted too and an existing B.gxg is left as it was).
    int DecompressFile(const char* base);
    // A new text of the name followed by ".bz2" (the caller frees it with
    // delete[]); null when the result would not fit the name buffers.
    static char* PatchPackedFileName(const char* name);
    // 1 when both game files exist and the first is not older than the
    // second (to the file system's full time resolution).
    static int SameFile(const char* first, const char* second, int unused = 0);

    // The bound on an unpacked file; tests lower it.
    static void SetMaxBytes(int64_t bytes);
    static int64_t MaxBytes();

    int32_t m_nBlockSize = 9;
};
