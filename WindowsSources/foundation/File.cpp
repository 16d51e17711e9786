/*
 * Wraps one binary stream and turns failures into two lasting flags, one in the object and one
 * shared by the class. The opening calls end in OpenResolved, which picks the real path, opens it
 * and lets MeasureSize find the length and clear the object's flag. Read and Write refuse to work
 * while that flag is set, so a caller can make a run of calls and test once at the end. Failures
 * on an open file go through Fail, which records the message and sets both flags. m_position is
 * counted beside the stream, so code that moves the stream has to update it too.
 */
#include "foundation/File.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "Elements/Paths.h"
#include "foundation/GamePaths.h"
#include "foundation/History.h"

int32_t CFile::GlobalFileError = 0;
int32_t CFile::_nFiles = 0;

CFile::CFile() = default;

// A constructor cannot answer the error flag, so the caller has to ask IsOpen or ErrorFlag
// afterwards.
CFile::CFile(const char* path)
{
    Open(path);
}

CFile::CFile(const char* path, const char* mode)
{
    Open(path, mode);
}

// Objects that never opened a file are counted too, while a Close by hand or a reopening is not.
CFile::~CFile()
{
    Close();
    ++_nFiles;
    DrawLoading(_nFiles);
}

void CFile::Close()
{
    if (m_stream) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    // Later reads and writes are refused, but GlobalFileError stays as it is because closing is no
    // failure. Name and size remain readable.
    m_error = 1;
}

// The format needs one %s without detail and two with it, the name first. The stream stays open,
// so work can go on once ErrorFlag has cleared the flag.
void CFile::Fail(const char* format, const char* detail)
{
    // The formats are this file's own constants; the name and the system's
    // error text are arguments.
    if (detail)
        snprintf(m_message, sizeof m_message, format, m_name, detail);
    else
        snprintf(m_message, sizeof m_message, format, m_name);
    m_error = 1;
    GlobalFileError = 1;
    // Passed as an argument because a file name may contain a percent sign.
    mydebug("%s", m_message);
}

int CFile::Open(const char* path)
{
    return Open(path, "rb");
}

int CFile::Open(const char* path, const char* mode)
{
    return OpenResolved(path, mode, false);
}

int CFile::OpenNative(const char* path, const char* mode)
{
    return OpenResolved(path, mode, true);
}

// The old stream and state are dropped before the new path is looked at, so a failed open leaves
// no earlier file in use. path must not be this object's own GetName(), which is emptied before
// path is read.
int CFile::OpenResolved(const char* path, const char* mode, bool native)
{
    if (m_stream) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    // Set in advance, so each failure below can simply return m_error; MeasureSize clears it after
    // a successful open.
    m_error = 1;
    m_size = 0;
    m_position = 0;
    m_name[0] = '\0';

    std::string full;
    std::string name;
    bool nameFits = true;
    bool refused = false;
    if (native) {
        if (path && mode)
            full = path;
        name = path ? path : "";
    } else {
        // "r+b" counts as writing because of its plus sign, and so takes its path from
        // GameFileWritePath.
        const bool writing = mode && strpbrk(mode, "wa+") != nullptr;
        if (writing) {
            // GameFileWritePath reports a refused name itself.
            refused = !IsSafeGamePath(path);
            if (GameFileWritePath(path, full)) {
                std::string rel(path);
                // Changes only the name that is kept, so "maps\a.dat" is remembered as
                // "maps/a.dat"; full is already built.
                for (char& c : rel)
                    if (c == '\\')
                        c = '/';
                name = rel;
            } else {
                name = path ? path : "";
            }
        } else {
            GameFileLocation loc;
            LocateGameFile(path, loc, &refused);
            if (loc.where != GameFileWhere::None)
                full = loc.fullPath;
            name = loc.gameName;
        }
    }
    if (name.size() >= sizeof m_name) {
        // A longer name cannot be kept; refuse rather than open a file under
        // a name that no longer says which one it is.
        nameFits = false;
        // An empty full is what prevents the open below. A name of 99 characters still fits m_name
        // with its terminator; one of 100 ends here.
        full.clear();
    }
    snprintf(m_name, sizeof m_name, "%s", name.c_str());

    const bool reading = mode && strpbrk(mode, "wa+") == nullptr;
    std::string why;
    if (!full.empty() && mode) {
        // A named pipe or a device in place of a game file would block or
        // never end: only regular files are read.
        m_stream = reading ? Hollin::openRegularFile(full.c_str(), mode, &why) : fopen(full.c_str(), mode);
    }
    if (!m_stream) {
        // Depends on the exact text that openRegularFile puts into why; with other wording the
        // general message would appear. A name both refused and too long is reported as refused.
        if (reading && why == "not a regular file")
            snprintf(m_message, sizeof m_message, "Couldn't open file:%s (not a regular file)\n", m_name);
        else if (refused)
            snprintf(m_message, sizeof m_message, "Refused file name (outside the game folders): %s\n", m_name);
        else if (!nameFits)
            snprintf(m_message, sizeof m_message, "File name too long: %.150s\n", name.c_str());
        else
            snprintf(m_message, sizeof m_message, "Couldn't open file:%s\n", m_name);
        GlobalFileError = 1;
        mydebug("%s", m_message);
        return m_error;
    }
    MeasureSize();
    return m_error;
}

void CFile::MeasureSize()
{
    // Cleared first, so that a Fail in the steps below can set it again and reach the caller
    // through OpenResolved.
    m_error = 0;
    m_position = 0;
    bool seekFailed = false;
    if (fseek(m_stream, 0, SEEK_END) != 0) {
        Fail(" Error seeking in file %s!\n");
        seekFailed = true;
    }
    long size = seekFailed ? -1 : ftell(m_stream);
    // A file above 2147483647 bytes does not fit m_size: it gets size -1 and the error flag,
    // though its stream stays open.
    if (size < 0 || size > INT32_MAX) {
        if (!seekFailed)
            Fail("Could not return current file position in file %s!\n");
        m_size = -1;
    } else {
        m_size = static_cast<int32_t>(size);
    }
    if (fseek(m_stream, 0, SEEK_SET) != 0)
        Fail(" Error seeking in file %s!\n");
    m_position = 0;
}

int CFile::Read(void* buffer, int n)
{
    if (m_error || !m_stream)
        return 0;
    if (n < 0 || (n > 0 && !buffer)) {
        Fail("CFile::Read(void,int) Error reading file %s (%s)!\n", "invalid length");
        return 0;
    }
    if (n == 0)
        return 1;
    size_t got = fread(buffer, 1, static_cast<size_t>(n), m_stream);
    // All or nothing: with 5 bytes left, a read of 8 puts 5 into buffer but answers 0, sets the
    // flag and leaves m_position alone.
    if (got == static_cast<size_t>(n)) {
        m_position += static_cast<uint32_t>(n);
        return 1;
    }
    if (feof(m_stream))
        Fail("CFile::Read(void,int) Premature end of file %s!\n");
    else
        Fail("CFile::Read(void,int) Error reading file %s (%s)!\n", strerror(errno));
    return 0;
}

int CFile::Read(void* buffer, int size, int count)
{
    // Multiplied in 64 bits, since 65536 * 65536 would not fit an int. The signs are tested
    // separately because -2 * -3 gives a harmless-looking 6.
    long long total = static_cast<long long>(size) * count;
    if (size < 0 || count < 0 || total > INT_MAX) {
        // Reports only on a file that was valid until now, so the message of an earlier failure is
        // not overwritten.
        if (!m_error && m_stream)
            Fail("CFile::Read(void,int) Error reading file %s (%s)!\n", "invalid length");
        return 0;
    }
    return Read(buffer, static_cast<int>(total));
}

int CFile::Write(const void* buffer, int n)
{
    if (m_error || !m_stream) {
        mydebug("CFile::Write(void,length) No valid file: %s\n", m_name);
        return 0;
    }
    if (n < 0 || (n > 0 && !buffer)) {
        Fail(" Error writing file %s!\n");
        return 0;
    }
    if (n == 0)
        return 1;
    if (fwrite(buffer, 1, static_cast<size_t>(n), m_stream) != static_cast<size_t>(n)) {
        Fail(" Error writing file %s!\n");
        return 0;
    }
    m_position += static_cast<uint32_t>(n);
    return 1;
}

int CFile::Write(const void* buffer, int size, int count)
{
    long long total = static_cast<long long>(size) * count;
    if (size < 0 || count < 0 || total > INT_MAX) {
        if (!m_error && m_stream)
            Fail(" Error writing file %s!\n");
        return 0;
    }
    return Write(buffer, static_cast<int>(total));
}

int CFile::SeekStart(int offset)
{
    // Unlike Read and Write, the seeks are tried even while the error flag is set, and success
    // does not clear it.
    if (!m_stream || fseek(m_stream, offset, SEEK_SET) != 0) {
        Fail(" Error seeking in file %s!\n");
        return 0;
    }
    m_position = static_cast<uint32_t>(offset);
    return 1;
}

int CFile::SeekCurrent(int offset)
{
    if (!m_stream || fseek(m_stream, offset, SEEK_CUR) != 0) {
        Fail(" Error seeking in file %s!\n");
        return 0;
    }
    // A negative offset works through unsigned wrap-around: at 10, an offset of -4 adds 4294967292
    // and gives 6.
    m_position += static_cast<uint32_t>(offset);
    return 1;
}

int CFile::SeekEnd(int offset)
{
    if (!m_stream || fseek(m_stream, offset, SEEK_END) != 0) {
        Fail(" Error seeking in file %s!\n");
        return 0;
    }
    m_position = static_cast<uint32_t>(m_size + offset);
    return 1;
}

int CFile::GetPosition()
{
    if (m_error || !m_stream) {
        mydebug("CFile::GetPosition() No valid file: %s\n", m_name);
        return -1;
    }
    long pos = ftell(m_stream);
    if (pos < 0 || pos > INT_MAX) {
        Fail("Could not return current file position in file %s!\n");
        return -1;
    }
    return static_cast<int>(pos);
}

int CFile::ReadText(char* buffer, int bufferSize, bool lineEnds)
{
    int count = 0;
    int kept = 0;
    for (;;) {
        char c;
        // Counted before the read, so the failed attempt at the end of the file is included: "ab"
        // gives 3 with or without a zero byte behind it, and only the error flag differs. That
        // failed read also sets GlobalFileError, so reading to the end leaves it set.
        ++count;
        if (!Read(&c, 1))
            break;
        if (c == '\0' || (lineEnds && (c == '\n' || c == '\r')))
            break;
        if (buffer && kept + 1 < bufferSize)
            buffer[kept++] = c;
    }
    if (buffer && bufferSize > 0)
        buffer[kept] = '\0';
    return count;
}

int CFile::ReadString(char* buffer, int bufferSize) { return ReadText(buffer, bufferSize, false); }

int CFile::ReadLine(char* buffer, int bufferSize) { return ReadText(buffer, bufferSize, true); }

int CFile::Exists(const char* path)
{
    GameFileLocation loc;
    if (!LocateGameFileNoMod(path, loc))
        return 0;
    // Opening proves that the file can be read, which finding its path does not. No CFile is
    // involved, so a missing file leaves GlobalFileError and _nFiles untouched.
    FILE* f = Hollin::openRegularFile(loc.fullPath.c_str(), "rb");
    if (!f)
        return 0;
    fclose(f);
    return 1;
}

// The caller must delete[] the copy, which stays valid after the object is gone. A name remains
// here after a failed open too.
char* CFile::GetRealFileName() const
{
    if (!m_name[0])
        return nullptr;
    size_t n = strlen(m_name) + 1;
    char* copy = new char[n];
    memcpy(copy, m_name, n);
    return copy;
}

// A second call answers 0 unless something failed in between. Clearing the flag of an object
// without a stream does not make it usable, because Read and Write test m_stream as well.
int CFile::ErrorFlag()
{
    if (m_error) {
        m_error = 0;
        return 1;
    }
    return 0;
}

int CFile::GlobalErrorFlag()
{
    // Separate from the objects' flags: clearing this one leaves a failed file refusing reads
    // until its own ErrorFlag is called.
    if (GlobalFileError) {
        GlobalFileError = 0;
        return 1;
    }
    return 0;
}
