#include "Elements/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Elements/Logging.h"

HX_FILE_LOGGER(ourlog);

namespace Hollin {

namespace {

const char* const kUserFolderName = "vastmark-tolvane-2";
const mode_t kFolderMode = 0755;
const mode_t kFileMode = 0644;

char gBundlePath[kBundlePathSize];

std::mutex gPathsMutex;
char* gResourcesPath = nullptr;
char* gUserDataPath = nullptr;
char* gCacheDataPath = nullptr;

// The shared result buffer of the G functions and res_path; every call
// overwrites the previous result.
char* gTempPath = nullptr;
int gTempPathLen = 0;

const char* toTempPath(const char* text) {
    size_t needed = std::strlen(text) + 1;
    if (needed > size_t(gTempPathLen)) {
        if (needed + 10 > size_t(INT_MAX)) throw std::length_error("path too long");
        char* grown = static_cast<char*>(std::realloc(gTempPath, needed + 10));
        if (!grown) throw std::bad_alloc();
        gTempPath = grown;
        gTempPathLen = int(needed + 10);
    }
    // The text may itself be a result held in this buffer.
    std::memmove(gTempPath, text, needed);
    return gTempPath;
}

bool pathExists(const char* path) {
    struct stat status;
    return ::stat(path, &status) == 0;
}

char* copyWithSlash(const std::string& folder) {
    std::string text = folder;
    while (text.size() > 1 && text[text.size() - 1] == '/' && text[text.size() - 2] == '/')
        text.pop_back();
    if (text.empty() || text.back() != '/') text += '/';
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    throw std::runtime_error("no home folder for the user data folder");
}

// $<variable>/vastmark-tolvane-2, or ~/<fallback>/vastmark-tolvane-2. Only an
// absolute variable counts (relative values are ignored as the XDG rules say).
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* base = std::getenv(variable);
    std::string folder = (base && base[0] == '/') ? std::string(base) : homeFolder() + "/" + fallback;
    if (folder.back() != '/') folder += '/';
    return folder + kUserFolderName;
}

const char* cachedUserFolder(char*& cache, const char* variable, const char* fallback) {
    std::lock_guard<std::mutex> lock(gPathsMutex);
    if (!cache) {
        std::string folder = xdgFolder(variable, fallback);
        CreatePathIfNeeded(folder.c_str());
        cache = copyWithSlash(folder);
    }
    return cache;
}

}  // namespace

const char* bundlePath() {
    char exe[kBundlePathSize];
    ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0 || length >= ssize_t(sizeof exe - 1)) {
        // Unknown or too long for the buffer: the working folder stands in.
        std::strcpy(gBundlePath, "./");
        return gBundlePath;
    }
    exe[length] = '\0';
    char* slash = std::strrchr(exe, '/');
    if (!slash) {
        std::strcpy(gBundlePath, "./");
        return gBundlePath;
    }
    slash[1] = '\0';
    std::memcpy(gBundlePath, exe, size_t(slash - exe) + 2);
    return gBundlePath;
}

const char* resourcesPath() {
    std::string folder = std::string(bundlePath()) + "Resources";
    std::lock_guard<std::mutex> lock(gPathsMutex);
    if (!gResourcesPath) gResourcesPath = copyWithSlash(folder);
    return gResourcesPath;
}

const char* userDataPath() { return cachedUserFolder(gUserDataPath, "XDG_DATA_HOME", ".local/share"); }

const char* cacheDataPath() { return cachedUserFolder(gCacheDataPath, "XDG_CACHE_HOME", ".cache"); }

void resetCachedPaths() {
    std::lock_guard<std::mutex> lock(gPathsMutex);
    for (char** cache : {&gResourcesPath, &gUserDataPath, &gCacheDataPath}) {
        std::free(*cache);
        *cache = nullptr;
    }
}

bool CreatePathIfNeeded(const char* path) { return CreatePathIfNeeded(path, nullptr); }

bool CreatePathIfNeeded(const char* path, std::string* error) {
    if (!path || !*path) return false;
    if (pathExists(path)) return true;
    std::string text = path;
    std::string::size_type position = 0;
    while (position != std::string::npos) {
        position = text.find('/', position + 1);
        std::string prefix = text.substr(0, position);
        if (prefix.empty() || pathExists(prefix.c_str())) continue;
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            if (error) *error = std::strerror(errno);
            break;
        }
    }
    bool made = pathExists(path);
    if (!made && error && error->empty()) *error = "not a folder";
    return made;
}

FILE* openRegularFile(const char* path, const char* mode, std::string* error) {
    if (!path || !mode) {
        if (error) *error = "no file name";
        return nullptr;
    }
    // Opened without waiting, so a named pipe with no writer cannot hang us;
    // the type is then checked on the open file itself.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, mode);
    if (!f) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

bool readRegularFile(const char* path, std::string& text, size_t maxBytes, std::string* error) {
    text.clear();
    FILE* f = openRegularFile(path, "rb", error);
    if (!f) return false;
    char buffer[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (text.size() + n > maxBytes) {
            if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        text.append(buffer, n);
    }
    if (ok && std::ferror(f)) {
        if (error) *error = std::strerror(errno);
        ok = false;
    }
    std::fclose(f);
    if (!ok) text.clear();
    return ok;
}

char* winToMacPath(char* path) {
    if (path)
        for (char* c = path; *c; ++c)
            if (*c == '\\') *c = '/';
    return path;
}

char* macToWinPath(char* path) {
    if (path)
        for (char* c = path; *c; ++c)
            if (*c == '/') *c = '\\';
    return path;
}

const char* winToMacPathG(const char* path) {
    if (!path) return nullptr;
    toTempPath(path);
    return winToMacPath(gTempPath);
}

const char* macToWinPathG(const char* path) {
    if (!path) return nullptr;
    toTempPath(path);
    return macToWinPath(gTempPath);
}

static void forceTrailing(char* path, int capacity, char separator) {
    if (!path) return;
    size_t length = std::strlen(path);
    if (length > 0 && path[length - 1] == separator) return;
    if (capacity < 0 || length + 2 > size_t(capacity)) return;
    path[length] = separator;
    path[length + 1] = '\0';
}

void forceTrailingSlashOnWinPath(char* path, int capacity) { forceTrailing(path, capacity, '\\'); }
void forceTrailingSlashOnMacPath(char* path, int capacity) { forceTrailing(path, capacity, '/'); }

char* getFilenamePartFromWinPath(char* path) {
    if (!path) return nullptr;
    if (char* back = std::strrchr(path, '\\')) return back + 1;
    if (char* slash = std::strrchr(path, '/')) return slash + 1;
    return nullptr;
}

std::string _res_path(const char* path) {
    if (!path) return std::string();
    if (path[0] == '/') return path;
    std::string inResources = std::string(resourcesPath()) + path;
    if (!pathExists(inResources.c_str())) return path;
    if (!pathExists(path)) return inResources;
    return path;
}

int res_stat(const char* path, struct stat* status) {
    return ::stat(_res_path(path).c_str(), status);
}

FILE* res_fopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0)
        return openRegularFile(_res_path(path).c_str(), mode);
    return std::fopen(path, mode);
}

const char* res_path(const char* path) { return toTempPath(_res_path(path).c_str()); }

long filelength(FILE* file) {
    if (!file) return -1;
    long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return length;
}

long filelength(int descriptor) {
    off_t position = ::lseek(descriptor, 0, SEEK_CUR);
    if (position < 0) return -1;
    off_t length = ::lseek(descriptor, 0, SEEK_END);
    ::lseek(descriptor, position, SEEK_SET);
    return long(length);
}

// ---------------------------------------------------------------------------
// Directory search

FileSearch::FileSearch(bool wantChange, bool wantModify)
    : wantChangeTime(wantChange),
      wantModifyTime(wantModify),
      dir(nullptr),
      folder(nullptr),
      prefix(nullptr),
      suffix(nullptr),
      pathBuffer(nullptr),
      pathBufferLength(0) {}

FileSearch::~FileSearch() {
    if (dir) ::closedir(dir);
    std::free(folder);
    std::free(pathBuffer);
}

void FileSearch::start(const char* pattern) {
    if (!pattern) throw std::invalid_argument("no search pattern");
    if (dir) {
        ::closedir(dir);
        dir = nullptr;
    }
    std::free(folder);
    size_t length = std::strlen(pattern);
    // Room for "./" in front.
    folder = static_cast<char*>(std::malloc(length + 3));
    if (!folder) throw std::bad_alloc();
    std::memcpy(folder, pattern, length + 1);
    prefix = getFilenamePartFromWinPath(folder);
    if (!prefix) {
        std::memcpy(folder, "./", 2);
        std::memcpy(folder + 2, pattern, length + 1);
        prefix = folder + 2;
    }
    prefix[-1] = '\0';
    if (std::strcmp(prefix, "*.*") == 0) prefix[1] = '\0';
    suffix = nullptr;
    if (char* star = std::strchr(prefix, '*')) {
        *star = '\0';
        suffix = star + 1;
    }
    winToMacPath(folder);
    // A pattern directly below the root leaves an empty folder name.
    dir = ::opendir(folder[0] ? folder : "/");
    if (!dir) throw std::runtime_error(std::string("cannot open folder ") + folder);
}

const char* FileSearch::fullMacPath(const char* name) {
    const char* base = folder[0] ? folder : "/";
    size_t baseLength = std::strlen(base);
    bool slash = baseLength > 0 && base[baseLength - 1] == '/';
    size_t needed = baseLength + (slash ? 0 : 1) + std::strlen(name) + 1;
    if (needed > size_t(pathBufferLength)) {
        char* grown = static_cast<char*>(std::realloc(pathBuffer, needed + 10));
        if (!grown) throw std::bad_alloc();
        pathBuffer = grown;
        pathBufferLength = int(needed + 10);
    }
    std::snprintf(pathBuffer, size_t(pathBufferLength), "%s%s%s", base, slash ? "" : "/", name);
    return pathBuffer;
}

bool FileSearch::next(FileSearchResult* result) {
    if (!result) throw std::invalid_argument("no search result record");
    std::memset(result, 0, sizeof *result);
    if (!dir) return false;
    size_t prefixLength = std::strlen(prefix);
    size_t suffixLength = suffix ? std::strlen(suffix) : 0;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) throw std::runtime_error("cannot read folder");
            return false;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && name[1] != '\0') continue;
        if (std::strncmp(name, prefix, prefixLength) != 0) continue;
        if (suffix) {
            size_t rest = std::strlen(name + prefixLength);
            if (rest < suffixLength || std::strcmp(name + prefixLength + rest - suffixLength, suffix) != 0)
                continue;
        }
        std::snprintf(result->name, sizeof result->name, "%s", name);
        bool needStat = wantChangeTime || wantModifyTime || entry->d_type == DT_UNKNOWN;
        struct stat status;
        bool haveStat = needStat && ::stat(fullMacPath(name), &status) == 0;
        if (entry->d_type == DT_UNKNOWN)
            result->isDirectory = haveStat && S_ISDIR(status.st_mode);
        else
            result->isDirectory = entry->d_type == DT_DIR;
        if (haveStat) {
            if (wantChangeTime) result->changeTime = int(status.st_ctime);
            if (wantModifyTime) result->modifyTime = int(status.st_mtime);
        }
        return true;
    }
}

}  // namespace Hollin

// ---------------------------------------------------------------------------
// Win32 and C-runtime file functions

namespace Windows {

using Hollin::FileSearch;
using Hollin::FileSearchResult;

void winToMacPathCW(std::string& path) {
    for (char& c : path)
        if (c == '\\') c = '/';
}

void macToWinPathCW(std::string&) { ourlog.error("%s", "Not done"); }

char* forceTrailingSlashOnWinPath(char* path) {
    if (!path) return path;
    size_t length = std::strlen(path);
    if (length > 0 && path[length - 1] == '\\') return path;
    char* grown = static_cast<char*>(std::realloc(path, length + 2));
    if (!grown) throw std::bad_alloc();
    grown[length] = '\\';
    grown[length + 1] = '\0';
    return grown;
}

void forceTrailingSlashOnWinPath(char* path, int capacity) {
    if (!path) return;
    size_t length = std::strlen(path);
    if (length > 0 && path[length - 1] == '\\') return;
    if (capacity < 0 || length + 2 > size_t(capacity))
        throw std::length_error(std::string("couldn't expand:") + path);
    path[length] = '\\';
    path[length + 1] = '\0';
}

int _open(const char* path, int flags, ...) {
    if (!path) return -1;
    std::string copy = path;
    Windows::winToMacPathCW(copy);
    return ::open(copy.c_str(), flags, Hollin::kFileMode);
}

static int makeFolder(const char* path) {
    if (!path) return -1;
    std::string copy = path;
    Windows::winToMacPathCW(copy);
    return ::mkdir(copy.c_str(), Hollin::kFolderMode);
}

int mkdir(const char* path, ...) { return makeFolder(path); }
int _mkdir(const char* path, ...) { return makeFolder(path); }

int _access(const char* path, int mode) { return path ? ::access(path, mode) : -1; }

long _filelength(int descriptor) { return Hollin::filelength(descriptor); }

static void fillFindData(const FileSearchResult& result, WIN32_FIND_DATAA* data) {
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", result.name);
    if (result.isDirectory) data->dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Plain POSIX seconds, not Windows file times.
    data->ftCreationTime.dwLowDateTime = DWORD(result.changeTime);
    data->ftLastWriteTime.dwLowDateTime = DWORD(result.modifyTime);
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!data) return INVALID_HANDLE_VALUE;
    std::memset(data, 0, sizeof *data);
    FileSearch* search = new (std::nothrow) FileSearch(true, true);
    if (!search) return INVALID_HANDLE_VALUE;
    try {
        search->start(pattern);
        FileSearchResult result;
        if (search->next(&result)) {
            fillFindData(result, data);
            return search;
        }
    } catch (const std::exception&) {
    }
    delete search;
    return INVALID_HANDLE_VALUE;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    if (!handle || handle == INVALID_HANDLE_VALUE || !data) return 0;
    std::memset(data, 0, sizeof *data);
    try {
        FileSearchResult result;
        if (!static_cast<FileSearch*>(handle)->next(&result)) return 0;
        fillFindData(result, data);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

BOOL FindClose(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
    delete static_cast<FileSearch*>(handle);
    return 1;
}

DWORD GetFullPathNameA(const char* name, DWORD length, char* buffer, char** filePart) {
    if (filePart) *filePart = nullptr;
    if (buffer && length > 0) buffer[0] = '\0';
    try {
        if (!name) throw std::invalid_argument("no file name");
        std::string copy = name;
        if (copy == "." || copy == "..") copy += '\\';
        if (copy.find_first_of("\\/") == std::string::npos) copy = ".\\" + copy;
        for (char& c : copy)
            if (c == '/') c = '\\';
        // The file part is what follows the last separator of the result.
        size_t part = copy.rfind('\\') + 1;
        if (buffer && length > 0) {
            size_t stored = copy.size() < length ? copy.size() : size_t(length) - 1;
            std::memcpy(buffer, copy.data(), stored);
            buffer[stored] = '\0';
            if (copy.size() < length && filePart) *filePart = buffer + part;
        }
        return DWORD(copy.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 0;
    }
}

}  // namespace Windows
