// The layer's folders, path conversion, resource paths, directory search and
// the Win32 / C-runtime file functions of the game code.
#pragma once

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "WindowsCompat/WinTypes.h"

namespace Hollin {

// Capacity of the bundlePath buffer.
constexpr int kBundlePathSize = 1024;

// The folder that holds the program (the executable's folder), ending with
// "/". The data folder "GXII Data Files" is its sub-folder.
const char* bundlePath();
// The program's resources folder (where "defaults.plist" lives), ending with
// exactly one "/"; computed once.
const char* resourcesPath();
// $XDG_DATA_HOME/vastmark-tolvane-2/ (default ~/.local/share/vastmark-tolvane-2/),
// created on demand, ending with exactly one "/"; computed once. Settings,
// logs, history, screenshots and saved games go there. Throws
// std::runtime_error when no such folder can be named.
const char* userDataPath();
// $XDG_CACHE_HOME/vastmark-tolvane-2/ (default ~/.cache/...), created on demand.
const char* cacheDataPath();
// Forgets the cached folder paths (tests change XDG_DATA_HOME).
void resetCachedPaths();

// Creates every missing folder of `path` (mode 0755); stops silently at the
// first folder that cannot be created. True when the path exists afterwards.
bool CreatePathIfNeeded(const char* path);
// The same; when the path cannot be made, `error` receives the system's
// reason for the first folder that failed.
bool CreatePathIfNeeded(const char* path, std::string* error);

// Opens a file for reading only when it is a regular file: a named pipe, a
// device or a folder is refused with "not a regular file" (never waited on,
// never read from). Null on failure, with the reason in `error` when given.
FILE* openRegularFile(const char* path, const char* mode, std::string* error = nullptr);
// Reads a whole regular file of at most `maxBytes` bytes into `text`. A
// larger file is refused ("larger than N bytes"); nothing is read past the
// limit. False with the reason in `error` when given.
bool readRegularFile(const char* path, std::string& text, size_t maxBytes, std::string* error = nullptr);

// In place: every '\' becomes '/', respectively every '/' becomes '\'.
char* winToMacPath(char* path);
char* macToWinPath(char* path);
// The same on a copy in the shared temporary buffer (overwritten by the next
// call of any function with a G ending and by res_path).
const char* winToMacPathG(const char* path);
const char* macToWinPathG(const char* path);

// Append '\' respectively '/' unless the path ends with it; only when the
// separator and the terminator fit into `capacity` characters.
void forceTrailingSlashOnWinPath(char* path, int capacity);
void forceTrailingSlashOnMacPath(char* path, int capacity);

// The part after the last '\'; without one the part after the last '/';
// null when there is neither, or for a null path.
char* getFilenamePartFromWinPath(char* path);

// Resource paths: an absolute path as given; otherwise the resources folder
// + path when that exists and the path as given does not.
std::string _res_path(const char* path);
int res_stat(const char* path, struct stat* status);
FILE* res_fopen(const char* path, const char* mode);
const char* res_path(const char* path);  // shared temporary buffer

// Length of an open file; the position is kept.
long filelength(FILE* file);
long filelength(int descriptor);

struct FileSearchResult {
    char name[257];
    int isDirectory;
    int changeTime;
    int modifyTime;
};

// Directory search with one '*' wildcard ("data\*.txt"; "*.*" matches every
// name). Throws std::runtime_error when the folder cannot be opened or read.
class FileSearch {
public:
    FileSearch(bool wantChangeTime, bool wantModifyTime);
    ~FileSearch();
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    void start(const char* pattern);
    // False at the end of the folder.
    bool next(FileSearchResult* result);

private:
    const char* fullMacPath(const char* name);

    int wantChangeTime;
    int wantModifyTime;
    DIR* dir;
    char* folder;
    char* prefix;
    char* suffix;
    char* pathBuffer;
    int pathBufferLength;
};

}  // namespace Hollin

namespace Windows {

void winToMacPathCW(std::string& path);
// Not supported: reports "Not done" and leaves the text unchanged.
void macToWinPathCW(std::string& path);

// Grows the heap block (realloc) by one character when '\' must be appended;
// answers the possibly moved block; throws std::bad_alloc when it cannot grow.
char* forceTrailingSlashOnWinPath(char* path);
// Throws std::length_error("couldn't expand:<path>") when it does not fit.
void forceTrailingSlashOnWinPath(char* path, int capacity);

// Open and create with '\' converted to '/'; files 0644, folders 0755.
int _open(const char* path, int flags, ...);
int mkdir(const char* path, ...);
int _mkdir(const char* path, ...);
int _access(const char* path, int mode);
long _filelength(int descriptor);

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE search);

// Not made absolute: all separators become '\', a name without folder gets
// ".\" in front. Writes at most `length` characters, always terminated
// (a result that does not fit is cut); answers the full result length.
DWORD GetFullPathNameA(const char* name, DWORD length, char* buffer, char** filePart);

}  // namespace Windows
