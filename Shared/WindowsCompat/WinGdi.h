// GDI as the game reaches it: the entry points exist, but text and shapes
// are drawn by nothing. A surface's device context is a Hollin::HDCImp.
#pragma once

#include "WindowsCompat/WinUser.h"

namespace Windows {

// These handles are all plain void pointers, so the compiler accepts one kind where another is
// expected. Check the argument order by eye.
typedef void* HDC;
typedef void* HFONT;
typedef void* HBITMAP;
typedef void* HACCEL;
// Fixed at 32 bits, whatever the width of long on the platform.
typedef std::uint32_t COLORREF;

struct SIZE {
  LONG cx;
  LONG cy;
};

// Declared without members, which is enough for passing pointers. Code that needs their size or
// fields must have a full definition.
struct PAINTSTRUCT;
struct BITMAPINFO;
struct TEXTMETRICA;

// An object that can be selected into a device context and deleted through
// DeleteObject.
class GdiObject {
 public:
  // SelectObject calls this with a device context that is never null.
  virtual void SelectInto(HDC dc) = 0;
  // Virtual because DeleteObject destroys derived objects through this base.
  virtual ~GdiObject() = default;
};

// Stores the edges as given, without sorting them. Answers 0 for a null rectangle, else 1.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
// Answers the object passed in, or null when either argument is null. Ownership stays with the
// caller.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Takes ownership: the object must come from new and its handle must not be used again. Null
// answers 0.
BOOL DeleteObject(HGDIOBJ object);

HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HGDIOBJ GetStockObject(int object);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetMapMode(HDC dc, int mode);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);
UINT SetTextAlign(HDC dc, UINT align);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int GetDeviceCaps(HDC dc, int index);
HDC CreateCompatibleDC(HDC dc);
// Answers 0 and leaves the size unwritten.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL DeleteDC(HDC dc);
int GetObjectA(HGDIOBJ object, int size, void* out);
// Answers null, and the pointer behind bits is not set.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
BOOL SetRectEmpty(RECT* rect);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* out, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);

}  // namespace Windows
