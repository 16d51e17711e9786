#include "session/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Elements/Paths.h"
#include "foundation/GamePaths.h"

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

CSafeFileWriter::CSafeFileWriter(const std::string& target) : m_target(target), m_stream(nullptr)
{
    if (target.empty())
        return;
    std::string folder = FolderOf(target);
    Hollin::CreatePathIfNeeded(folder.c_str());
    // A unique name in the target's folder, so the rename stays on one file
    // system and never replaces the target with a half-written file.
    std::string pattern = target + ".tmpXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0)
        return;
    m_temp = buf.data();
    // mkstemp makes the file private; saved files are ordinary user files.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        close(fd);
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

CSafeFileWriter::~CSafeFileWriter() { Abandon(); }

void CSafeFileWriter::Abandon()
{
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
    bool ok = std::ferror(m_stream) == 0;
    ok = std::fflush(m_stream) == 0 && ok;
    ok = fsync(fileno(m_stream)) == 0 && ok;
    ok = std::fclose(m_stream) == 0 && ok;
    m_stream = nullptr;
    if (ok)
        ok = std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        unlink(m_temp.c_str());
    }
    m_temp.clear();
    return ok;
}

bool SafeWriteFile(const std::string& path, const void* data, size_t size)
{
    CSafeFileWriter w(path);
    if (!w.Stream())
        return false;
    if (gFailHook && !gFailHook(size)) {
        w.Abandon();
        return false;
    }
    if (size && std::fwrite(data, 1, size, w.Stream()) != size) {
        w.Abandon();
        return false;
    }
    return w.Commit();
}

bool SafeWriteUserFile(const char* relative, const void* data, size_t size)
{
    std::string full = UserFilePath(relative);
    if (full.empty())
        return false;
    return SafeWriteFile(full, data, size);
}

bool ReadWholeGameFile(const char* relative, std::string& text)
{
    text.clear();
    FILE* f = OpenGameFile(relative, "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return true;
}
