/*
 * Packs a game file "<base>.gxg" into "<base>.bz2" for transfer and turns a received "<base>.bz2"
 * back into the game file. Both directions stream in 4096-byte pieces into a temporary file that
 * takes the final name only when everything has succeeded, so a failure leaves an existing target
 * as it was. Unpacking accepts bzip2 data or a plain copy and stops at the byte limit from
 * MaxBytes. Helpers report failure as false, which the public calls turn into 0.
 */
#include "multiplayer/session/Bzip.h"

#include <bzlib.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "Elements/Prefs.h"

HX_FILE_LOGGER(bzipLog);

namespace {

constexpr int kChunk = 4096;
constexpr const char* kGameExtension = ".gxg";
constexpr const char* kPackedExtension = ".bz2";
constexpr const char* kTemporaryEnding = ".part";

// 0 until read from the preferences or set by a test.
int64_t gMaxBytes = 0;

// "<base><extension>" when it fits the 260-byte name buffers.
bool MakeName(const char* base, const char* extension, std::string& name)
{
    // The 5 stands for a four-character extension and the closing NUL: with 260 bytes, a base of
    // 255 characters still fits and 256 is refused. A longer extension would need a larger
    // reserve.
    if (!base || std::strlen(base) > CBzip::kNameSize - 5)
        return false;
    name = std::string(base) + extension;
    return true;
}

bool ModifiedAt(const char* gamePath, struct timespec& when)
{
    // The path is looked up as a game file first, so false means that it was not found or that its
    // times could not be read.
    GameFileLocation loc;
    if (!LocateGameFile(gamePath, loc))
        return false;
    struct stat info {};
    if (stat(loc.fullPath.c_str(), &info) != 0)
        return false;
    when = info.st_mtim;
    return true;
}

bool NotEarlier(const struct timespec& a, const struct timespec& b)
{
    // Equal times count as not earlier. Nanoseconds decide only within the same second: 10 s 500
    // ns is not earlier than 10 s 200 ns, but 10 s 900 ns is earlier than 11 s 100 ns.
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// The user-folder file of a game path, removed when it is there.
void RemoveUserFile(const std::string& gamePath)
{
    std::string full;
    if (GameFileWritePath(gamePath.c_str(), full))
        std::remove(full.c_str());
}

// A file written beside its final name and renamed over it when complete.
class TemporaryFile {
public:
    bool Open(const std::string& gamePath)
    {
        if (!GameFileWritePath(gamePath.c_str(), m_final))
            return false;
        // The temporary name is in the same folder as the final one, so the rename needs no copy
        // between file systems.
        m_temporary = m_final + kTemporaryEnding;
        m_file = std::fopen(m_temporary.c_str(), "wb");
        if (!m_file)
            bzipLog.error("can't open [%s] reason: %s", m_temporary.c_str(), std::strerror(errno));
        return m_file != nullptr;
    }
    FILE* Stream() const { return m_file; }
    // Call it only after Open succeeded. Closing writes out buffered data, so a full disk may show
    // up only here; that is why the result of fclose decides whether the rename happens.
    bool Commit()
    {
        const bool closed = std::fclose(m_file) == 0;
        // Cleared at once so that the destructor does not close the stream a second time.
        m_file = nullptr;
        if (!closed || std::rename(m_temporary.c_str(), m_final.c_str()) != 0) {
            bzipLog.error("can't finish [%s] reason: %s", m_final.c_str(), std::strerror(errno));
            std::remove(m_temporary.c_str());
            return false;
        }
        return true;
    }
    // A stream still open here means Commit did not run, so the partial output is thrown away.
    ~TemporaryFile()
    {
        if (m_file) {
            std::fclose(m_file);
            std::remove(m_temporary.c_str());
        }
    }

private:
    FILE* m_file = nullptr;
    std::string m_final;
    std::string m_temporary;
};

// An empty input still gives a valid bzip2 stream with no content. The caller keeps ownership of
// both files.
bool Pack(FILE* in, FILE* out, int blockSize)
{
    int error = BZ_OK;
    BZFILE* packed = BZ2_bzWriteOpen(&error, out, blockSize, 0, 0);
    if (error != BZ_OK) {
        bzipLog.error("can't bz2openstream");
        return false;
    }
    char buffer[kChunk];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0) {
            BZ2_bzWrite(&error, packed, buffer, static_cast<int>(n));
            if (error != BZ_OK) {
                ok = false;
                break;
            }
        }
        // A short read means the end or an error, and ferror tells which. A 10000-byte file comes
        // as 4096, 4096 and 1808 bytes; one of 8192 needs a third read that returns 0.
        if (n < sizeof buffer) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    // Closing writes the compressed data still held back, so its error counts too. After a failure
    // the 1 tells the library to abandon the stream without finishing it.
    BZ2_bzWriteClose(&error, packed, ok ? 0 : 1, nullptr, nullptr);
    return ok && error == BZ_OK;
}

// A bzip2 stream starts "BZh" and the block size digit.
bool LooksLikeStreamHeader(const unsigned char* head)
{
    return head[0] == 'B' && head[1] == 'Z' && head[2] == 'h' && head[3] >= '1' && head[3] <= '9';
}

// Every stream of the file, one after the other, as the bzip2 tool unpacks
// concatenated streams: the file ends with the end of a stream, and anything
// after the last one that is not another stream is refused.
bool Unpack(FILE* in, FILE* out, int64_t limit, const char* name)
{
    // What the last stream read past its end: the start of the next one.
    unsigned char carried[BZ_MAX_UNUSED + 4];
    int carriedSize = 0;
    int64_t written = 0;
    for (int stream = 1;; ++stream) {
        int error = BZ_OK;
        // The library copies the carried bytes into its own buffer, so the array can be refilled
        // when this stream ends.
        BZFILE* packed = BZ2_bzReadOpen(&error, in, 0, 0, carriedSize ? carried : nullptr, carriedSize);
        if (error != BZ_OK) {
            bzipLog.error("can't bz2openstream");
            return false;
        }
        char buffer[kChunk];
        bool ok = true;
        for (;;) {
            const int n = BZ2_bzRead(&error, packed, buffer, sizeof buffer);
            // The last read can return data together with BZ_STREAM_END, so the bytes are handled
            // before the end is tested.
            if ((error == BZ_OK || error == BZ_STREAM_END) && n > 0) {
                written += n;
                // The total runs across all streams and is tested before writing, so the output
                // does not grow past the limit. With a limit of 10000, two streams of 6000 bytes
                // fail during the second.
                if (written > limit) {
                    bzipLog.error("[%s] unpacks to more than %lld bytes; refused", name,
                                  static_cast<long long>(limit));
                    ok = false;
                    break;
                }
                if (std::fwrite(buffer, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
                    ok = false;
                    break;
                }
            }
            if (error == BZ_STREAM_END)
                break;
            // A file cut off in the middle of a stream ends here, as the library reports an
            // unexpected end.
            if (error != BZ_OK) {
                bzipLog.error("[%s] is not a sound bzip2 stream (stream %d, error %d)", name, stream, error);
                ok = false;
                break;
            }
        }
        if (ok) {
            void* unused = nullptr;
            int unusedSize = 0;
            // The library allows this only after the end of a stream, which is the one way to
            // leave the loop with ok still true.
            BZ2_bzReadGetUnused(&error, packed, &unused, &unusedSize);
            if (error != BZ_OK || unusedSize < 0 || unusedSize > BZ_MAX_UNUSED) {
                ok = false;
            } else {
                // The unused bytes lie inside the library's handle, so they are copied before
                // BZ2_bzReadClose frees it.
                std::memcpy(carried, unused, static_cast<size_t>(unusedSize));
                carriedSize = unusedSize;
            }
        }
        BZ2_bzReadClose(&error, packed);
        if (!ok)
            return false;
        // Enough bytes to tell a stream header from the file's end or junk.
        while (carriedSize < 4) {
            const int c = std::fgetc(in);
            if (c == EOF)
                break;
            carried[carriedSize++] = static_cast<unsigned char>(c);
        }
        // Nothing left means the file ended exactly with the stream, which is success unless the
        // read itself failed.
        if (carriedSize == 0)
            return !std::ferror(in);
        // Three leftover bytes are refused, while "BZh9" starts another round with all carried
        // bytes handed to the next open.
        if (carriedSize < 4 || !LooksLikeStreamHeader(carried)) {
            bzipLog.error("[%s] has data after the end of its bzip2 stream %d; refused", name, stream);
            return false;
        }
    }
}

bool CopyBounded(FILE* in, FILE* out, int64_t limit, const char* name)
{
    char buffer[kChunk];
    int64_t written = 0;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        written += static_cast<int64_t>(n);
        // Tested before the write: a file of exactly the limit passes, and one byte more is
        // refused.
        if (written > limit) {
            bzipLog.error("[%s] is larger than %lld bytes; refused", name, static_cast<long long>(limit));
            return false;
        }
        if (n > 0 && std::fwrite(buffer, 1, n, out) != n)
            return false;
        if (n < sizeof buffer)
            return !std::ferror(in);
    }
}

bool StartsAsBzip2(FILE* in)
{
    unsigned char head[4] = {};
    const size_t n = std::fread(head, 1, sizeof head, in);
    // Puts the bytes back for the real reader and clears the end-of-file state that a file shorter
    // than 4 bytes leaves. Such a short file counts as plain data.
    std::rewind(in);
    return n == 4 && LooksLikeStreamHeader(head);
}

}  // namespace

// A value of 0 or less makes the next MaxBytes call read the preference again.
void CBzip::SetMaxBytes(int64_t bytes) { gMaxBytes = bytes; }

int64_t CBzip::MaxBytes()
{
    // The preference is read once and kept, so a later change to it has no effect on this process.
    // A preference of 0 or below gives the default.
    if (gMaxBytes <= 0) {
        int value = 0;
        Hollin::thePrefs().get("network", "maxTransferBytes", &value, static_cast<int>(kDefaultMaxBytes), true);
        gMaxBytes = value > 0 ? value : kDefaultMaxBytes;
    }
    return gMaxBytes;
}

int CBzip::CompressFile(const char* base, bool onlyWhenNewer)
{
    std::string game, packed;
    if (!MakeName(base, kGameExtension, game) || !MakeName(base, kPackedExtension, packed)) {
        bzipLog.error("can't pack [%s]: the name is too long", base ? base : "");
        return 0;
    }
    if (onlyWhenNewer) {
        struct timespec packedAt {}, gameAt {};
        // An archive as old as the game file counts as current. If either file is missing, the
        // test fails and packing goes ahead.
        if (ModifiedAt(packed.c_str(), packedAt) && ModifiedAt(game.c_str(), gameAt) && NotEarlier(packedAt, gameAt))
            return 1;
        // The outdated archive goes first, so a failed packing cannot leave it to be taken for a
        // current one.
        RemoveUserFile(packed);
    }
    FILE* in = OpenGameFile(game.c_str(), "rb");
    if (!in) {
        bzipLog.error("can't open [%s] reason: %s", game.c_str(), std::strerror(errno));
        return 0;
    }
    TemporaryFile out;
    bool ok = out.Open(packed) && Pack(in, out.Stream(), m_nBlockSize);
    std::fclose(in);
    // Commit is skipped after a failure, and the destructor of out then removes the partial file.
    ok = ok && out.Commit();
    return ok ? 1 : 0;
}

int CBzip::DecompressFile(const char* base)
{
    std::string game, packed;
    if (!MakeName(base, kGameExtension, game) || !MakeName(base, kPackedExtension, packed)) {
        bzipLog.error("can't unpack [%s]: the name is too long", base ? base : "");
        return 0;
    }
    FILE* in = OpenGameFile(packed.c_str(), "rb");
    if (!in) {
        bzipLog.error("can't open [%s] reason: %s", packed.c_str(), std::strerror(errno));
        return 0;
    }
    TemporaryFile out;
    bool ok = out.Open(game);
    if (ok) {
        // Without a bzip2 header the data is the sender's unpacked file.
        ok = StartsAsBzip2(in) ? Unpack(in, out.Stream(), MaxBytes(), packed.c_str())
                               : CopyBounded(in, out.Stream(), MaxBytes(), packed.c_str());
    }
    std::fclose(in);
    ok = ok && out.Commit();
    // The received archive is removed whether or not unpacking worked, so another attempt needs a
    // new transfer. It stays only when the function returned earlier.
    RemoveUserFile(packed);
    return ok ? 1 : 0;
}

// The caller owns the result and frees it with delete[]. "duel" gives "duel.bz2"; a null or too
// long name gives null.
char* CBzip::PatchPackedFileName(const char* name)
{
    std::string packed;
    if (!MakeName(name, kPackedExtension, packed))
        return nullptr;
    char* text = new char[packed.size() + 1];
    std::memcpy(text, packed.c_str(), packed.size() + 1);
    return text;
}

// Compares modification times only, not contents or sizes: 1 means the first file is at least as
// new as the second. The order of the arguments therefore matters, a missing file gives 0, and the
// last argument is ignored.
int CBzip::SameFile(const char* first, const char* second, int)
{
    struct timespec a {}, b {};
    return ModifiedAt(first, a) && ModifiedAt(second, b) && NotEarlier(a, b) ? 1 : 0;
}
