// Writing the player's files without ever destroying a good one.
//
// Files the game writes (the settings record, saved games and their option
// files) go to the user's folder. They are written to a temporary file in the
// target's folder and renamed over the target only when the whole content
// has been written and flushed, so a failed or interrupted write leaves the
// previous file as it was.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The full path in the user's folder of a game path (folders created); empty
// when the path is refused (absolute, or leaving the game's folders).
std::string UserFilePath(const char* relative);

// Writes `size` bytes to `relative` (see above), creating missing folders.
// False when anything failed; the target is then unchanged and `error`, when
// given, holds the reason.
bool SafeWriteUserFile(const char* relative, const void* data, size_t size, std::string* error = nullptr);

// The same for a path that is already absolute.
bool SafeWriteFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// An open temporary file beside a target; Commit() renames it over the
// target, the destructor removes it when it was not committed.
class CSafeFileWriter {
public:
    explicit CSafeFileWriter(const std::string& target);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // The stream to write to; null when the temporary file could not be made.
    std::FILE* Stream() { return m_stream; }
    const std::string& TempPath() const { return m_temp; }
    // Why the last step failed (the system's reason), empty when nothing did.
    const std::string& Error() const { return m_error; }
    // Flushes, closes and renames. False (target unchanged) when the stream
    // reported an error, or flushing, closing or renaming failed.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();

private:
    std::string m_target;
    std::string m_temp;
    std::string m_error;
    std::FILE* m_stream;
};

// The suffix of the next temporary file of this process: ".tmp<pid>_<n>".
std::string NextTempSuffix();

// Removes the temporary files ("<name>.tmp<pid>_<n>") that processes which
// no longer run left in `folder` (a program killed during a save). Files of
// running processes, this one included, are kept. Answers the number removed.
int RemoveDeadTempFiles(const std::string& folder);

// The reason of the last failed system call, for messages.
std::string LastErrorText(int error);

// Reads a whole game file through the file layer's search order; false when
// it is found nowhere, is not a regular file, or is larger than `maxBytes`
// (the largest the reader can use; then nothing past it is read and the
// refusal is logged naming the file).
bool ReadWholeGameFile(const char* relative, std::string& text, size_t maxBytes = static_cast<size_t>(-1));

// Test hook: when set, called with the number of bytes about to be written
// by CSafeFileWriter-based writers; answering false makes that write fail
// (simulates a full disk half-way through a save).
using SafeWriteFailHook = bool (*)(size_t bytesSoFar);
void SetSafeWriteFailHook(SafeWriteFailHook hook);
SafeWriteFailHook GetSafeWriteFailHook();
