/*
 * Saving goes through CSafeFileWriter: the constructor opens a uniquely named temporary file
 * beside the target, the caller writes to Stream(), and Commit() renames it into place, or
 * Abandon() discards it. SafeWriteFile() runs that sequence for a buffer in memory, and
 * SafeWriteUserFile() first turns a game path into a full one. Creating a writer also sweeps the
 * target's folder for leftovers of dead processes. Reading is separate: ReadWholeGameFile()
 * collects a file in blocks up to a limit.
 */
#include "session/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Elements/Paths.h"
#include "Elements/Logging.h"
#include "foundation/GamePaths.h"

HX_FILE_LOGGER(gLog);

namespace {

SafeWriteFailHook gFailHook = nullptr;

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

void SetSafeWriteFailHook(SafeWriteFailHook hook) { gFailHook = hook; }
SafeWriteFailHook GetSafeWriteFailHook() { return gFailHook; }

std::string UserFilePath(const char* relative)
{
    std::string full;
    if (!relative || !GameFileWritePath(relative, full))
        return std::string();
    return full;
}

std::string NextTempSuffix()
{
    // One atomic counter serves the whole process, so writers on different threads get different
    // names. The first suffix in process 4711 is ".tmp4711_1".
    static std::atomic<unsigned> serial{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp%d_%u", static_cast<int>(getpid()), ++serial);
    return suffix;
}

std::string LastErrorText(int error)
{
    char buf[256];
    // The GNU form answers a pointer that may or may not be buf.
    return std::string(strerror_r(error, buf, sizeof buf));
}

namespace {

// The process id of a temporary file name "<name>.tmp<pid>_<n>", or 0.
pid_t TempFileOwner(const char* name)
{
    // The last ".tmp" counts, because the target's own name may contain one: "a.tmp.sav.tmp4711_2"
    // answers 4711.
    const char* tmp = nullptr;
    for (const char* p = std::strstr(name, ".tmp"); p; p = std::strstr(p + 1, ".tmp"))
        tmp = p;
    if (!tmp || tmp == name)
        return 0;
    const char* p = tmp + 4;
    long long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && pid < 1000000000)
        pid = pid * 10 + (*p++ - '0');
    // Digits must stand on both sides of the underscore and nothing may follow them, so "x.tmp12",
    // "x.tmp_3" and "x.tmp12_3.bak" all answer 0 and are left alone.
    if (p == digits || *p != '_' || !p[1])
        return 0;
    for (++p; *p; ++p)
        if (*p < '0' || *p > '9')
            return 0;
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int RemoveDeadTempFiles(const std::string& folder)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        pid_t owner = TempFileOwner(entry->d_name);
        // Zero must not reach kill() below, where it would mean the caller's whole process group.
        // Files of this process may belong to a writer that is still open.
        if (owner <= 0 || owner == getpid())
            continue;
        // Only a process that certainly no longer exists gives up its file;
        // one we may not signal (another user's) still runs.
        if (kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat st;
        // lstat() examines the name itself, so a symbolic link or a folder with a matching name is
        // not removed.
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

CSafeFileWriter::CSafeFileWriter(const std::string& target) : m_target(target), m_stream(nullptr)
{
    if (target.empty()) {
        m_error = "no file name";
        return;
    }
    std::string folder = FolderOf(target);
    Hollin::CreatePathIfNeeded(folder.c_str());
    RemoveDeadTempFiles(folder);
    // A new name in the target's folder, so the rename stays on one file
    // system and never replaces the target with a half-written file. The
    // name carries the process id, so what a killed program leaves behind
    // can be recognised and removed by the next save.
    std::string temp = target + NextTempSuffix();
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
    // file mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666 & ~mask);
    if (fd < 0) {
        m_error = LastErrorText(errno);
        return;
    }
    // Set only once the file exists, so Abandon() never unlinks a name this writer did not create.
    m_temp = temp;
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        m_error = LastErrorText(errno);
        close(fd);
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

CSafeFileWriter::~CSafeFileWriter() { Abandon(); }

void CSafeFileWriter::Abandon()
{
    // After Commit() both members are already cleared, so the destructor's call does nothing;
    // calling this twice is harmless too.
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool CSafeFileWriter::Commit()
{
    if (!m_stream)
        return false;
    int error = 0;
    // Keeps the reason of the first failure only. The later steps still run, so the stream is
    // closed even when flushing failed. EIO stands in when a step failed without setting errno.
    auto step = [&](bool ok) {
        if (!ok && !error)
            error = errno ? errno : EIO;
    };
    errno = 0;
    step(std::ferror(m_stream) == 0);
    step(std::fflush(m_stream) == 0);
    // fflush() only hands the data to the system; fsync() pushes it to the disk before the rename,
    // so the target's name does not move to content that is still unwritten.
    step(fsync(fileno(m_stream)) == 0);
    step(std::fclose(m_stream) == 0);
    m_stream = nullptr;
    if (!error)
        step(std::rename(m_temp.c_str(), m_target.c_str()) == 0);
    if (error) {
        m_error = LastErrorText(error);
        unlink(m_temp.c_str());
    }
    m_temp.clear();
    return !error;
}

bool SafeWriteFile(const std::string& path, const void* data, size_t size, std::string* error)
{
    CSafeFileWriter w(path);
    bool ok = w.Stream() != nullptr;
    std::string why = w.Error();
    // Asked once, with the full size, before the first byte is written; a refusal is reported as a
    // full disk.
    if (ok && gFailHook && !gFailHook(size)) {
        why = LastErrorText(ENOSPC);
        ok = false;
    }
    // Size zero skips the write, so `data` may then be null and an empty file is committed.
    if (ok && size && std::fwrite(data, 1, size, w.Stream()) != size) {
        why = LastErrorText(errno ? errno : EIO);
        ok = false;
    }
    if (ok) {
        ok = w.Commit();
        why = w.Error();
    } else {
        w.Abandon();
    }
    if (!ok && error)
        *error = why.empty() ? std::string("unknown error") : why;
    return ok;
}

bool SafeWriteUserFile(const char* relative, const void* data, size_t size, std::string* error)
{
    std::string full = UserFilePath(relative);
    if (full.empty()) {
        if (error)
            *error = "the name is not allowed or its folder cannot be made";
        return false;
    }
    return SafeWriteFile(full, data, size, error);
}

bool ReadWholeGameFile(const char* relative, std::string& text, size_t maxBytes)
{
    text.clear();
    FILE* f = OpenGameFile(relative, "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so `text` never grows past the limit. With maxBytes 5000, a
        // file of 5000 bytes arrives as 4096 + 904 and passes; one byte more is refused and `text`
        // ends up empty.
        if (text.size() + n > maxBytes) {
            gLog.error("Cannot read \"%s\": larger than %zu bytes", relative, maxBytes);
            ok = false;
            break;
        }
        text.append(buf, n);
    }
    std::fclose(f);
    if (!ok)
        text.clear();
    return ok;
}
