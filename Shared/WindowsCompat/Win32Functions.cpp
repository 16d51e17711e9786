/*
 * Gives the game's Win32 calls a body on a POSIX system with SDL. Many are fixed answers that
 * ignore their arguments and leave output pointers unwritten, so no window, device or handle
 * stands behind them. The text, number and memory-status functions do real work on the caller's
 * buffers, and the socket calls pass to POSIX, which reports failures through errno. ShellExecuteA
 * leads out of the Windows namespace to OpenURLInBrowser, which has webAddressFor check and
 * complete the text before SDL gets it.
 */
#include "WindowsCompat/Win32Functions.h"

#include <SDL.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <stdexcept>

#include "Elements/Logging.h"

namespace Windows {

namespace {
HX_FILE_LOGGER(win32log);
}

HCURSOR SetCursor(HCURSOR) { return nullptr; }
BOOL ClipCursor(const RECT*) { return 0; }
HMENU GetMenu(HWND) { return nullptr; }
BOOL DestroyMenu(HMENU) { return 0; }
BOOL SetWindowTextA(HWND, LPCSTR) { return 0; }
LONG_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, void*, LPARAM) { return 0; }
BOOL CheckRadioButton(HWND, int, int, int) { return 0; }
UINT IsDlgButtonChecked(HWND, int) { return 0; }
BOOL RegisterHotKey(HWND, int, UINT, UINT) { return 0; }
BOOL UnregisterHotKey(HWND, int) { return 0; }
BOOL GetIconInfo(HICON, ICONINFO*) { return 0; }
BOOL ScreenToClient(HWND, POINT*) { return 0; }
LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) { return 0; }
int TranslateAcceleratorA(HWND, HACCEL, MSG*) { return 0; }
// The value is not null, so a caller's null test passes, but it points at nothing and must not be
// dereferenced.
HWND GetFocus() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }
HDC GetDC(HWND) { return nullptr; }
int ReleaseDC(HWND, HDC) { return 0; }
BOOL SetCursorPos(int, int) { return 0; }

short GetAsyncKeyState(int) { return 0; }
HKL GetKeyboardLayout(DWORD) { return nullptr; }
int ToAsciiEx(UINT, UINT, const BYTE*, WORD*, UINT, HKL) { return 0; }
UINT joyGetNumDevs() { return 0; }
UINT joyGetPos(UINT, JOYINFO*) { return 0; }
BOOL OpenClipboard(HWND) { return 0; }
BOOL CloseClipboard() { return 0; }
HANDLE GetClipboardData(UINT) { return nullptr; }
UINT MapVirtualKeyExA(UINT code, UINT, HKL) { return code; }
void InitCommonControls() {}

BOOL SetThreadPriority(HANDLE, int) { return 0; }
BOOL CloseHandle(HANDLE) { return 0; }
DWORD GetLastError() { return 0; }
// Events here are null handles that nobody signals, so reporting them signalled is what keeps a
// waiting caller from blocking.
DWORD WaitForSingleObject(HANDLE, DWORD) { return WAIT_OBJECT_0; }
DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD, DWORD) { return 0; }
BOOL PostThreadMessageA(DWORD, UINT, WPARAM, LPARAM) { return 0; }
BOOL PostThreadMessageW(DWORD, UINT, WPARAM, LPARAM) { return 0; }
HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL, BOOL, LPCSTR) { return nullptr; }
BOOL SetEvent(HANDLE) { return 0; }
BOOL CreateProcessA(LPCSTR, LPSTR, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL, DWORD, void*, LPCSTR,
                    STARTUPINFOA*, PROCESS_INFORMATION*) {
  return 0;
}
BOOL GetExitCodeProcess(HANDLE, DWORD*) { return 0; }
BOOL SetPriorityClass(HANDLE, DWORD) { return 0; }
HANDLE GetCurrentProcess() { return nullptr; }

DWORD mciSendCommandA(UINT, UINT, DWORD_PTR, DWORD_PTR) { return 0; }
UINT mixerOpen(HMIXER*, UINT, DWORD_PTR, DWORD_PTR, DWORD) { return 0; }
UINT mixerClose(HMIXER) { return 0; }
UINT mixerGetNumDevs() { return 0; }
UINT mixerGetDevCapsA(UINT_PTR, MIXERCAPSA*, UINT) { return 0; }
UINT mixerGetLineInfoA(HMIXER, MIXERLINEA*, DWORD) { return 0; }
UINT mixerGetLineControlsA(HMIXER, MIXERLINECONTROLSA*, DWORD) { return 0; }
UINT mixerSetControlDetails(HMIXER, MIXERCONTROLDETAILS*, DWORD) { return 0; }
UINT midiOutGetNumDevs() { return 0; }
UINT midiOutGetDevCapsA(UINT_PTR, MIDIOUTCAPSA*, UINT) { return 0; }
UINT midiOutSetVolume(HMIDIOUT, DWORD) { return 0; }
BOOL Beep(DWORD, DWORD) { return 0; }

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (status == nullptr) return;
  // This clears dwLength too, even if the caller filled it in, so the two sizes have to be set
  // afterwards.
  std::memset(status, 0, sizeof(*status));
  status->dwTotalPhys = 0x20000000;
  status->dwAvailPhys = 0x20000000;
}
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX*) { return 0; }
UINT GetOEMCP() { return 0; }
UINT GetDriveTypeA(LPCSTR) { return 0; }
DWORD GetLogicalDrives() { return 0; }
DWORD FormatMessageA(DWORD, const void*, DWORD, DWORD, LPSTR, DWORD, va_list*) { return 0; }
HMODULE LoadLibraryA(LPCSTR) { return nullptr; }
BOOL FreeLibrary(HMODULE) { return 0; }
void* GetProcAddress(HMODULE, LPCSTR) { return nullptr; }
DWORD GetFileAttributesA(LPCSTR) { return 0; }
HANDLE CreateFileA(LPCSTR, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) { return nullptr; }
HANDLE LocalFree(HANDLE) { return nullptr; }
DWORD GetCurrentDirectoryA(DWORD, LPSTR) { return 0; }
HMODULE GetModuleHandleA(LPCSTR) { return nullptr; }

LPSTR GetCommandLineA() {
  // A writable array, because the return type lets callers modify the text. They all share this
  // one copy, so a change made by one is seen by the next.
  static char line[] = "game.app";
  return line;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module != nullptr) return 0;
  static const char kName[] = ".\\game.exe";
  if (buffer != nullptr && size > 0) {
    // size - 1 is unsigned and would wrap for a size of 0, which the test above excludes. With
    // size 5 the buffer gets four characters and a terminator, yet the answer is still the full
    // length of 10.
    DWORD n = std::min<DWORD>(size - 1, sizeof(kName) - 1);
    std::memcpy(buffer, kName, n);
    buffer[n] = 0;
  }
  return sizeof(kName) - 1;
}

int LoadStringA(HINSTANCE, UINT, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  static const char kText[] = "mac_stub";
  // Unlike GetModuleFileNameA, the cut length is what gets returned: size 5 stores "mac_" and
  // answers 4.
  int n = std::min<int>(size - 1, sizeof(kText) - 1);
  std::memcpy(buffer, kText, n);
  buffer[n] = 0;
  return n;
}

HRESULT CoInitialize(void*) { return 0; }
void CoUninitialize() {}
HRESULT CoCreateInstance(const GUID&, IUnknown*, DWORD, const GUID&, void**) { return 0; }

// Null text is logged as an empty string, since "%s" needs a valid pointer.
void OutputDebugStringA(LPCSTR text) { win32log.debug("%s", text ? text : ""); }

// The answer is the length needed, whether or not anything was written. "Hi" with a count of -1
// gives n = 3: an outSize of 3 receives both letters and the terminator, an outSize of 2 receives
// nothing, and both calls answer 3. With an explicit count no terminator is added unless it lies
// within that count.
int WideCharToMultiByte(UINT, DWORD, const WCHAR* wide, int count, LPSTR out, int outSize, LPCSTR, BOOL*) {
  if (wide == nullptr) return 0;
  int n = count;
  if (n < 0) {
    n = 0;
    while (wide[n] != 0) ++n;
    ++n;  // the terminator is converted too
  }
  if (out != nullptr && outSize >= 0 && n <= outSize) {
    for (int i = 0; i < n; ++i) out[i] = wide[i] < 128 ? static_cast<char>(wide[i]) : '?';
  }
  return n;
}

// "abc" with a count of -1 has length 3: it answers 8 without a buffer, and 4 with one. A wideSize
// of 4 is just enough for the text and its terminator; with 3 nothing is written, though the
// answer stays 4.
int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int count, WCHAR* wide, int wideSize) {
  if (text == nullptr) return 0;
  int length = 0;
  bool terminatorWithin = false;
  if (count < 0) {
    length = static_cast<int>(std::strlen(text));
    terminatorWithin = true;
  } else {
    while (length < count && text[length] != 0) ++length;
    // With an explicit count the scan stops at the count or at the first zero, so the text need
    // not be terminated. "abc" with count 3 answers 3, with count 4 it answers 4.
    terminatorWithin = length < count;
  }
  if (wide == nullptr) return 2 * length + 2;
  if (length < wideSize) {
    for (int i = 0; i < length; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      wide[i] = c < 128 ? c : u'?';
    }
    wide[length] = 0;
  }
  return length + (terminatorWithin ? 1 : 0);
}

void wstrdate(wchar_t* out) {
  if (out) out[0] = 0;
}

DWORD GetShortPathNameA(LPCSTR, LPSTR, DWORD) { return 0; }
LONG CompareFileTime(const FILETIME*, const FILETIME*) { return 0; }
BOOL DeleteFileA(LPCSTR) { return 0; }
BOOL SetFileAttributesA(LPCSTR, DWORD) { return 0; }
BOOL CopyFileA(LPCSTR, LPCSTR, BOOL) { return 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) { return std::strcpy(dst, src); }
LPSTR lstrcatA(LPSTR dst, LPCSTR src) { return std::strcat(dst, src); }
// Null counts as empty here, whereas lstrcpyA, lstrcatA and lstrcmpA hand their pointers straight
// to the C library and need valid strings.
int lstrlenA(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
int lstrcmpA(LPCSTR a, LPCSTR b) { return std::strcmp(a, b); }

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int n) {
  if (dst == nullptr || n <= 0) return dst;
  int i = 0;
  // Stopping at n - 1 keeps a place for the terminator: n = 4 turns "hello" into "hel". A null
  // source gives an empty string.
  for (; i < n - 1 && src && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

int wvsprintfA(LPSTR dst, LPCSTR format, va_list arguments) {
  if (dst == nullptr || format == nullptr) return 0;
  // The limit is fixed and says nothing of the real size of dst, so the caller must provide room
  // for the whole result, up to 1024 bytes.
  int n = std::vsnprintf(dst, kWsprintfLimit, format, arguments);
  if (n < 0) {
    dst[0] = 0;
    return 0;
  }
  // vsnprintf answers the length the full text would have had. A text of 2000 characters is cut to
  // 1023, and that is the number returned.
  return std::min(n, kWsprintfLimit - 1);
}

int wsprintfA(LPSTR dst, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(dst, format, args);
  va_end(args);
  return n;
}

int MulDiv(int a, int b, int divisor) {
  if (divisor == 0) return -1;
  // Multiplying as floats avoids integer overflow: 100000 x 100000 / 50000 gives 200000, though
  // the product does not fit an int. A fraction is dropped, so 7 x 3 / 2 gives 10.
  float r = static_cast<float>(a) * static_cast<float>(b) / static_cast<float>(divisor);
  // Converting a float outside the int range is undefined, so such results answer -1, as does a
  // result equal to either bound.
  if (!(r > -2147483648.0f && r < 2147483648.0f)) return -1;
  return static_cast<int>(r);
}

int strnicmp(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // tolower is undefined for negative values other than EOF, so bytes above 127 must become
    // unsigned first.
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both strings end here, as the characters are equal. Going on would read past the terminators
    // when n is larger than the text.
    if (ca == 0) return 0;
  }
  return 0;
}

// Changes the text in place, so it must not be a string literal; null is returned as it came.
// Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41), and the isalpha test keeps digits and
// punctuation from being altered by the same mask.
char* strupr(char* text) {
  for (char* p = text; p && *p; ++p)
    if (std::isalpha(static_cast<unsigned char>(*p))) *p = static_cast<char>(*p & ~0x20);
  return text;
}

char* strlwr(char* text) {
  for (char* p = text; p && *p; ++p)
    if (std::isalpha(static_cast<unsigned char>(*p))) *p = static_cast<char>(*p | 0x20);
  return text;
}

char* itoa(int value, char* dst, int radix) {
  if (radix == 10) {
    std::sprintf(dst, "%d", value);
  } else if (radix == 16) {
    // The cast prints negative values as their 32-bit pattern: -1 becomes "ffffffff". dst needs 9
    // bytes here and 12 for the longest decimal, "-2147483648".
    std::sprintf(dst, "%x", static_cast<unsigned>(value));
  } else {
    throw std::logic_error("Unknown base value.");
  }
  return dst;
}

int WSAStartup(WORD, WSADATA* data) {
  if (data) {
    std::memset(data, 0, sizeof(*data));
    // Version 1.1 is reported whatever version the caller asked for.
    data->wVersion = 0x0101;
  }
  return 0;
}
int WSACleanup() { return 0; }
// A SOCKET holds a POSIX file descriptor, hence the narrowing to int. Failure is -1, with the
// reason left in errno.
int closesocket(SOCKET s) { return ::close(static_cast<int>(s)); }
int ioctlsocket(SOCKET s, long request, unsigned long* argument) {
  return ::ioctl(static_cast<int>(s), static_cast<unsigned long>(request), argument);
}
// These are POSIX errno values. Read them right after the failing call, since a later library call
// may overwrite errno.
int WSAGetLastError() { return errno; }

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int) {
  // The comparison is exact, so "Open" or a null operation does nothing. Whether the browser
  // started is not passed on.
  if (operation != nullptr && std::strcmp(operation, "open") == 0) Hollin::OpenURLInBrowser(file);
  return nullptr;
}

}  // namespace Windows

namespace Hollin {

// On failure the output string is left as it was; a null address only runs the check.
bool webAddressFor(const char* text, std::string* address) {
  if (text == nullptr || *text == 0) return false;
  for (const char* p = text; *p; ++p) {
    // As a signed char, a byte above 127 would be negative and be refused as a control character;
    // unsigned, UTF-8 text passes.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == 0x7F) return false;
  }
  auto startsWith = [text](const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; };
  std::string result = startsWith("http://") || startsWith("https://") ? text : std::string("http://") + text;
  if (address) *address = result;
  return true;
}

bool OpenURLInBrowser(const char* text) {
  std::string address;
  if (!webAddressFor(text, &address)) return false;
  // SDL answers 0 for success. False therefore means either a refused text or a failed launch.
  return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace Hollin
