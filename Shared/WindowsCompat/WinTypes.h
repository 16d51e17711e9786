// Basic Win32 types and records with their published layouts (32-bit DWORD,
// as the game's code expects).
#pragma once

#include <cstdint>

namespace Windows {

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t UINT;
typedef std::uintptr_t ULONG_PTR;
typedef std::intptr_t LONG_PTR;
typedef void* HANDLE;
typedef void* LPVOID;
typedef char CHAR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The cast goes through LONG_PTR so that -1 is widened to pointer size before it becomes a handle.
// The names are fully qualified because the macro is also expanded outside this namespace.
#define INVALID_HANDLE_VALUE ((::Windows::HANDLE)(::Windows::LONG_PTR)-1)

constexpr int MAX_PATH = 260;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Two views of the same eight bytes. On a little-endian machine a QuadPart of 0x100000002 shows as
// LowPart 2 and HighPart 1.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    std::int64_t QuadPart;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The file size is split in two: high * 2^32 + low, so high 1 and low 5 mean 4294967301 bytes.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

static_assert(sizeof(SYSTEMTIME) == 16, "published layout");
// The members take 4 + 24 + 16 + 260 + 14 = 318 bytes, and the 4-byte alignment of DWORD rounds
// that up to 320.
static_assert(sizeof(WIN32_FIND_DATAA) == 320, "published layout");

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

struct RTL_CRITICAL_SECTION_DEBUG;
struct RTL_CRITICAL_SECTION {
    RTL_CRITICAL_SECTION_DEBUG* DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;  // the only field used: holds the lock object
    ULONG_PTR SpinCount;
};
typedef RTL_CRITICAL_SECTION CRITICAL_SECTION;
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

}  // namespace Windows
