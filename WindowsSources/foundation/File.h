// CFile: binary file object over the standard file streams, opened by game
// path (see GamePaths.h: user folder, then mod folder, then data folder for
// reading; the user folder for writing).
//
// An object is "not valid" (error flag 1) from construction until an open
// succeeds and after any failure; only a successful open or ErrorFlag()
// clears the flag. Every failure records a message, sets the object's flag
// and the class-wide CFile::GlobalFileError.
#pragma once

#include <cstdint>
#include <cstdio>

class CFile {
public:
    static constexpr int kNameSize = 100;
    static constexpr int kMessageSize = 200;

    // Set by every failure of any file; read and cleared by GlobalErrorFlag().
    static int32_t GlobalFileError;
    // Files closed so far (raised by every destructor).
    static int32_t _nFiles;

    CFile();
    explicit CFile(const char* path);
    CFile(const char* path, const char* mode);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes the current stream, then opens the game path for binary
    // reading. Answers the error flag: 0 on success, 1 on failure.
    int Open(const char* path);
    // The same with any standard open mode ("rb", "wb", ...).
    int Open(const char* path, const char* mode);
    // Opens a file system path as it is, outside the game folders (only for
    // paths the program builds itself, never for names read from data).
    int OpenNative(const char* path, const char* mode);
    void Close();

    // Exactly n bytes, or 0 (see the class comment). A not-valid object
    // answers 0 at once.
    int Read(void* buffer, int n);
    int Read(void* buffer, int size, int count);
    int Write(const void* buffer, int n);
    int Write(const void* buffer, int size, int count);

    int SeekStart(int offset);
    int SeekCurrent(int offset);
    int SeekEnd(int offset);
    // The stream's own offset; -1 on failure or when not valid.
    int GetPosition();

    // Reads up to and including a zero byte; answers the number of read
    // attempts, the zero byte included. At most bufferSize - 1 bytes are
    // kept (the rest of a longer string is read and dropped); the buffer is
    // always terminated. A null buffer skips the string.
    int ReadString(char* buffer, int bufferSize);
    template <int N>
    int ReadString(char (&buffer)[N]) { return ReadString(buffer, N); }

    // Reads one line: CR and LF each end a line (so CR LF text yields an
    // empty line after each line). Answers the read attempts, the ending
    // byte included; at the end of the file the error flag is set, which
    // tells the end from an empty line. Bounded like ReadString.
    int ReadLine(char* buffer, int bufferSize);
    template <int N>
    int ReadLine(char (&buffer)[N]) { return ReadLine(buffer, N); }

    // 1 when the game path exists for reading in the user or data folder
    // (the mod folder is not looked at).
    static int Exists(const char* path);

    // A new[] copy of the name under which the file was last opened (the
    // "<mod>/<path>" form when found in the mod folder); null when empty.
    char* GetRealFileName() const;
    const char* GetName() const { return m_name; }
    const char* GetMessage() const { return m_message; }
    int32_t GetSize() const { return m_size; }
    uint32_t GetCountedPosition() const { return m_position; }
    bool IsOpen() const { return m_stream != nullptr; }

    // Read-and-clear of the object's error flag.
    int ErrorFlag();
    // Read-and-clear of GlobalFileError.
    static int GlobalErrorFlag();

private:
    int OpenResolved(const char* path, const char* mode, bool native);
    void Fail(const char* format, const char* detail = nullptr);
    // Reads up to a zero byte (or, with lineEnds, CR or LF too); what
    // ReadString and ReadLine answer.
    int ReadText(char* buffer, int bufferSize, bool lineEnds);
    void MeasureSize();

    uint32_t m_position = 0;
    char m_name[kNameSize] = {};
    FILE* m_stream = nullptr;
    char m_message[kMessageSize] = {};
    int32_t m_size = 0;
    int32_t m_error = 1;
};

// Called with the running count each time a CFile is destroyed, so the
// platform can deliver a pending window message during long loads.
void DrawLoading(int count);
// Where DrawLoading goes until the loading display is built (tests count
// calls through it); null does nothing.
void SetDrawLoadingHook(void (*hook)(int count));
