/*
 * Implements the GDI entry points, of which only SetRect, SelectObject and DeleteObject act on
 * what they are given. The rest answer null or 0 and leave their output arguments unwritten.
 * Handles from the creating and loading functions are null, and SelectObject and DeleteObject turn
 * null away, so a create, select and delete sequence runs through without effect. Real objects are
 * those that derive from GdiObject.
 */
#include "WindowsCompat/WinGdi.h"

namespace Windows {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return 0;
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
  return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  // The handle is a bare void*, so it must have been made from a GdiObject pointer; a pointer to
  // another base or an unrelated type would break this cast. The object itself decides what
  // selecting means.
  static_cast<GdiObject*>(object)->SelectInto(dc);
  return object;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return 0;
  delete static_cast<GdiObject*>(object);
  return 1;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }
HGDIOBJ GetStockObject(int) { return nullptr; }
HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR) { return nullptr; }
HDC BeginPaint(HWND, PAINTSTRUCT*) { return nullptr; }
BOOL EndPaint(HWND, const PAINTSTRUCT*) { return 0; }
BOOL GetUpdateRect(HWND, RECT*, BOOL) { return 0; }
int SetBkMode(HDC, int) { return 0; }
int GetBkMode(HDC) { return 0; }
HFONT CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR) {
  return nullptr;
}
COLORREF SetBkColor(HDC, COLORREF) { return 0; }
int SetMapMode(HDC, int) { return 0; }
BOOL ExtTextOutA(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const int*) { return 0; }
UINT SetTextAlign(HDC, UINT) { return 0; }
COLORREF SetTextColor(HDC, COLORREF) { return 0; }
int GetDeviceCaps(HDC, int) { return 0; }
HDC CreateCompatibleDC(HDC) { return nullptr; }
BOOL GetTextExtentPoint32A(HDC, LPCSTR, int, SIZE*) { return 0; }
BOOL DeleteDC(HDC) { return 0; }
int GetObjectA(HGDIOBJ, int, void*) { return 0; }
HBITMAP CreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) { return nullptr; }
int GetDIBits(HDC, HBITMAP, UINT, UINT, void*, BITMAPINFO*, UINT) { return 0; }
// From here on the rectangle helpers neither read nor change their rectangles, and the tests
// answer 0 for any input.
BOOL SetRectEmpty(RECT*) { return 0; }
BOOL InflateRect(RECT*, int, int) { return 0; }
BOOL IntersectRect(RECT*, const RECT*, const RECT*) { return 0; }
BOOL UnionRect(RECT*, const RECT*, const RECT*) { return 0; }
BOOL SubtractRect(RECT*, const RECT*, const RECT*) { return 0; }
BOOL OffsetRect(RECT*, int, int) { return 0; }
BOOL IsRectEmpty(const RECT*) { return 0; }
BOOL EqualRect(const RECT*, const RECT*) { return 0; }
BOOL PtInRect(const RECT*, POINT) { return 0; }

}  // namespace Windows
