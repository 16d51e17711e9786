// The Win32, COM, multimedia, shell, socket and C-runtime functions the game
// calls that have no meaning here or a fixed answer. Kept apart from POSIX
// headers: several names (closesocket, Sleep, mkdir, _open) would collide
// with them outside the namespace.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "WindowsCompat/Unknwn.h"
#include "WindowsCompat/WinGdi.h"
#include "WindowsCompat/WinUser.h"

namespace Windows {

typedef std::size_t SIZE_T;
typedef char16_t WCHAR;
typedef std::uintptr_t SOCKET;
typedef std::uintptr_t DWORD_PTR;
typedef std::uintptr_t UINT_PTR;
typedef void* HMODULE;
typedef void* HKL;
typedef void* HMIXER;
typedef void* HMIDIOUT;
typedef void* HMENU;

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
struct MEMORYSTATUSEX;

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};

struct ICONINFO;
struct PROCESS_INFORMATION;
struct STARTUPINFOA;
struct JOYINFO;
struct MIXERCAPSA;
struct MIXERLINEA;
struct MIXERLINECONTROLSA;
struct MIXERCONTROLDETAILS;
struct MIDIOUTCAPSA;
struct MEMORYSTATUSEX;
struct WIN32_FIND_DATAA;

// ---- window, menu, dialog and cursor (no callers: stubs) -------------------
HCURSOR SetCursor(HCURSOR cursor);
BOOL ClipCursor(const RECT* rect);
HMENU GetMenu(HWND window);
BOOL DestroyMenu(HMENU menu);
BOOL SetWindowTextA(HWND window, LPCSTR text);
LONG_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, void* procedure, LPARAM parameter);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int button);
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT key);
BOOL UnregisterHotKey(HWND window, int id);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// The point is left unchanged.
BOOL ScreenToClient(HWND window, POINT* point);
// The message is not delivered.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);
// Answers -1.
HWND GetFocus();
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The mouse pointer is not moved.
BOOL SetCursorPos(int x, int y);

// ---- keyboard, joystick and clipboard ----------------------------------------
short GetAsyncKeyState(int key);
HKL GetKeyboardLayout(DWORD thread);
int ToAsciiEx(UINT key, UINT scanCode, const BYTE* state, WORD* out, UINT flags, HKL layout);
UINT joyGetNumDevs();
UINT joyGetPos(UINT id, JOYINFO* info);
BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
HANDLE GetClipboardData(UINT format);
// Answers the code unchanged.
UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL layout);
void InitCommonControls();

// ---- processes, threads, events and handles ------------------------------------
BOOL SetThreadPriority(HANDLE thread, int priority);
// Handles are never released.
BOOL CloseHandle(HANDLE handle);
DWORD GetLastError();
// WAIT_OBJECT_0 at once.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD mask);
BOOL PostThreadMessageA(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam);
HANDLE CreateEventA(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, SECURITY_ATTRIBUTES* process,
                    SECURITY_ATTRIBUTES* thread, BOOL inherit, DWORD flags, void* environment, LPCSTR folder,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* info);
BOOL GetExitCodeProcess(HANDLE process, DWORD* code);
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
HANDLE GetCurrentProcess();

// ---- multimedia (the CD-audio player sees success and plays nothing) -----------
DWORD mciSendCommandA(UINT device, UINT message, DWORD_PTR flags, DWORD_PTR parameter);
UINT mixerOpen(HMIXER* mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
UINT mixerClose(HMIXER mixer);
UINT mixerGetNumDevs();
UINT mixerGetDevCapsA(UINT_PTR id, MIXERCAPSA* caps, UINT size);
UINT mixerGetLineInfoA(HMIXER mixer, MIXERLINEA* line, DWORD flags);
UINT mixerGetLineControlsA(HMIXER mixer, MIXERLINECONTROLSA* controls, DWORD flags);
UINT mixerSetControlDetails(HMIXER mixer, MIXERCONTROLDETAILS* details, DWORD flags);
UINT midiOutGetNumDevs();
UINT midiOutGetDevCapsA(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size);
UINT midiOutSetVolume(HMIDIOUT device, DWORD volume);
BOOL Beep(DWORD frequency, DWORD duration);

// ---- system, modules and COM -----------------------------------------------------
// 512 MB of total and available physical memory, every other field 0.
void GlobalMemoryStatus(MEMORYSTATUS* status);
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
UINT GetOEMCP();
UINT GetDriveTypeA(LPCSTR root);
DWORD GetLogicalDrives();
DWORD FormatMessageA(DWORD flags, const void* source, DWORD id, DWORD language, LPSTR buffer, DWORD size,
                     va_list* arguments);
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, LPCSTR name);
DWORD GetFileAttributesA(LPCSTR name);
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
HANDLE LocalFree(HANDLE memory);
// No current directory is reported; the buffer is untouched.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
HMODULE GetModuleHandleA(LPCSTR name);
// An icon resource the program registered (WindowsCompat/Icons.h) answers
// its handle, or null when its picture cannot be loaded; everything else -1.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
LPSTR GetCommandLineA();
// ".\game.exe" cut to the buffer (always terminated) for the null module;
// answers 10. Any other module answers 0.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// "mac_stub" cut to size - 1 characters and terminated; the length stored.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const GUID& iid, void** out);
// Logged as it is, never used as a format.
void OutputDebugStringA(LPCSTR text);
// UTF-16 to ASCII ('?' for anything else); writes only when the whole
// result fits `outSize`. A count of -1 reads up to and including the
// terminator.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault);
// ASCII to UTF-16 ('?' for bytes above 127); writes (with a terminator) only
// when the text is shorter than `wideSize`. Answers the characters, one more
// when the terminator lay within `count`; without a buffer twice the length
// plus 2.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, WCHAR* wide, int wideSize);
void wstrdate(wchar_t* out);

// ---- files (no callers) -----------------------------------------------------------
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
BOOL DeleteFileA(LPCSTR name);
BOOL SetFileAttributesA(LPCSTR name, DWORD attributes);
BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists);

// ---- strings and numbers --------------------------------------------------------------
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
LPSTR lstrcatA(LPSTR dst, LPCSTR src);
int lstrlenA(LPCSTR text);
int lstrcmpA(LPCSTR a, LPCSTR b);
// Copies at most n - 1 characters and always terminates (n > 0).
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int n);
// Write at most 1024 bytes, terminator included; answer the length written.
int wsprintfA(LPSTR dst, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
int wvsprintfA(LPSTR dst, LPCSTR format, va_list arguments) __attribute__((format(printf, 2, 0)));
constexpr int kWsprintfLimit = 1024;
// a x b / divisor in single precision, truncated; -1 for a divisor of 0.
int MulDiv(int a, int b, int divisor);
// Case-insensitive over at most n characters: -1, 0 or 1; 0 when n is 0.
int strnicmp(const char* a, const char* b, std::size_t n);
char* strupr(char* text);
char* strlwr(char* text);
// Radix 10 or 16 ("%x"); any other radix throws std::logic_error.
char* itoa(int value, char* dst, int radix);

// ---- sockets ----------------------------------------------------------------------------
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
int closesocket(SOCKET s);
int ioctlsocket(SOCKET s, long request, unsigned long* argument);
int WSAGetLastError();

// ---- shell --------------------------------------------------------------------------------
// "open" opens `file` as a web address; anything else does nothing. Answers 0.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR folder, int show);

}  // namespace Windows

namespace Hollin {
// The web address the browser is given for a text: unchanged when it starts
// with "http://" or "https://", else "http://" in front. False when no
// address can be made (empty text, blanks or control characters).
bool webAddressFor(const char* text, std::string* address);
// Hands the address to the desktop's browser (never through a shell).
bool OpenURLInBrowser(const char* address);
}  // namespace Hollin
