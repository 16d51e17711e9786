// The Win32 function table: fixed answers and the string and number helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "Elements/Logging.h"
#include "WindowsCompat/Win32Functions.h"
#include "WindowsCompat/WinGdi.h"

namespace W = Windows;

TEST(Win32Table, MemoryStatusReportsHalfAGigabyteAndNothingElse) {
  W::MEMORYSTATUS status;
  // Each byte starts as 0x5A, so a field the call left alone would not read 0. The zeros expected
  // below show that the call writes those fields.
  std::memset(&status, 0x5A, sizeof(status));
  W::GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwTotalPhys, 0x20000000u);
  EXPECT_EQ(status.dwAvailPhys, 0x20000000u);
  EXPECT_EQ(status.dwLength, 0u);
  EXPECT_EQ(status.dwMemoryLoad, 0u);
  EXPECT_EQ(status.dwTotalPageFile, 0u);
  EXPECT_EQ(status.dwAvailVirtual, 0u);
}

TEST(Win32Table, FixedAnswers) {
  EXPECT_EQ(W::GetFocus(), reinterpret_cast<W::HWND>(static_cast<intptr_t>(-1)));
  EXPECT_EQ(W::LoadImageA(nullptr, "icon", 1, 0, 0, 0), reinterpret_cast<W::HANDLE>(static_cast<intptr_t>(-1)));
  EXPECT_EQ(W::GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(W::WaitForSingleObject(nullptr, W::INFINITE), W::WAIT_OBJECT_0);
  EXPECT_EQ(W::MapVirtualKeyExA(0x41, 2, nullptr), 0x41u);
  EXPECT_STREQ(W::GetCommandLineA(), "game.app");
  EXPECT_EQ(W::CoInitialize(nullptr), 0);
  // The buffer starts with a known word because the call is expected to return 0 and leave it
  // unchanged; an emptied string would fail the second check.
  char folder[8] = "keep";
  EXPECT_EQ(W::GetCurrentDirectoryA(sizeof(folder), folder), 0u);
  EXPECT_STREQ(folder, "keep");
  W::POINT p{3, 4};
  EXPECT_EQ(W::ScreenToClient(nullptr, &p), 0);
  EXPECT_EQ(p.x, 3);
  W::WSADATA data;
  // The fill gives the checks below their meaning: version 0x0101 must be written even though
  // 0x0202 is asked for, and the description must be made empty.
  std::memset(&data, 0x77, sizeof(data));
  EXPECT_EQ(W::WSAStartup(0x0202, &data), 0);
  EXPECT_EQ(data.wVersion, 0x0101);
  EXPECT_EQ(data.szDescription[0], 0);
}

TEST(Win32Table, ModuleNameAndStringResourceAreCutToTheBuffer) {
  char buffer[6];
  std::memset(buffer, 'x', sizeof(buffer));
  // The two functions count differently. GetModuleFileNameA answers 10 although only five
  // characters and the terminator fit in six bytes, while LoadStringA below answers the characters
  // it stored: 4 in five bytes, 8 in the large buffer.
  EXPECT_EQ(W::GetModuleFileNameA(nullptr, buffer, sizeof(buffer)), 10u);
  EXPECT_STREQ(buffer, ".\\gam");
  EXPECT_EQ(W::GetModuleFileNameA(reinterpret_cast<W::HMODULE>(1), buffer, sizeof(buffer)), 0u);
  char text[5];
  EXPECT_EQ(W::LoadStringA(nullptr, 7, text, sizeof(text)), 4);
  EXPECT_STREQ(text, "mac_");
  char big[32];
  EXPECT_EQ(W::LoadStringA(nullptr, 7, big, sizeof(big)), 8);
  EXPECT_STREQ(big, "mac_stub");
}

TEST(Win32Table, TruncatingCopiesAlwaysTerminate) {
  char dst[8];
  std::memset(dst, 'x', sizeof(dst));
  // The size counts the terminator: eight bytes take seven letters, and a size of 1 leaves room
  // for the terminator alone.
  W::lstrcpynA(dst, "abcdefghijkl", sizeof(dst));
  EXPECT_STREQ(dst, "abcdefg");
  W::lstrcpynA(dst, "ab", sizeof(dst));
  EXPECT_STREQ(dst, "ab");
  char one[1] = {'x'};
  W::lstrcpynA(one, "abc", 1);
  EXPECT_EQ(one[0], 0);

  std::string huge(5000, 'q');
  // Larger than the 1024 bytes wsprintfA may fill, so the 'z' at index 1024 can show that nothing
  // was written after the terminator at 1023.
  char out[1100];
  std::memset(out, 'z', sizeof(out));
  EXPECT_EQ(W::wsprintfA(out, "%s", huge.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  EXPECT_EQ(out[1024], 'z');
  EXPECT_EQ(W::wsprintfA(out, "%d-%s", 42, "x"), 4);
  EXPECT_STREQ(out, "42-x");
}

TEST(Win32Table, NumbersAndCase) {
  // The quotient is cut toward zero: 30 / 4 = 7.5 gives 7, and -7.5 gives -7. A zero divisor gives
  // -1 instead of a division fault.
  EXPECT_EQ(W::MulDiv(10, 3, 4), 7);
  EXPECT_EQ(W::MulDiv(-10, 3, 4), -7);
  EXPECT_EQ(W::MulDiv(5, 5, 0), -1);
  char buffer[16];
  EXPECT_STREQ(W::itoa(255, buffer, 16), "ff");
  EXPECT_STREQ(W::itoa(-12, buffer, 10), "-12");
  EXPECT_THROW(W::itoa(5, buffer, 8), std::logic_error);
  EXPECT_EQ(W::strnicmp("ABCx", "abcy", 3), 0);
  EXPECT_EQ(W::strnicmp("abc", "abd", 3), -1);
  // Case is folded before comparing, so 'd' against 'C' is decided as 'd' against 'c'. In the next
  // check the shorter text sorts first, and a count of 0 compares nothing.
  EXPECT_EQ(W::strnicmp("abd", "ABC", 5), 1);
  EXPECT_EQ(W::strnicmp("ab", "abc", 5), -1);
  EXPECT_EQ(W::strnicmp("x", "y", 0), 0);
  char word[] = "Mixed 9 Case";
  EXPECT_STREQ(W::strupr(word), "MIXED 9 CASE");
  EXPECT_STREQ(W::strlwr(word), "mixed 9 case");
}

TEST(Win32Table, CharacterConversionsStayInsideTheirBuffers) {
  const char16_t wide[] = u"h\u00e9llo";
  char out[8];
  std::memset(out, 'z', sizeof(out));
  EXPECT_EQ(W::WideCharToMultiByte(0, 0, wide, -1, out, sizeof(out), nullptr, nullptr), 6);
  EXPECT_STREQ(out, "h?llo");
  char small[3];
  std::memset(small, 'z', sizeof(small));
  // The answer is the length needed, 5, even though three bytes cannot hold it, so a caller must
  // compare it with the buffer's size to learn whether anything was written.
  EXPECT_EQ(W::WideCharToMultiByte(0, 0, wide, 5, small, sizeof(small), nullptr, nullptr), 5);
  EXPECT_EQ(std::string(small, 3), "zzz") << "a result that does not fit writes nothing";

  char16_t back[8];
  EXPECT_EQ(W::MultiByteToWideChar(0, 0, "ab\xe9", -1, back, 8), 4);
  EXPECT_EQ(back[2], u'?');
  EXPECT_EQ(back[3], 0);
  char16_t tiny[3] = {u'z', u'z', u'z'};
  EXPECT_EQ(W::MultiByteToWideChar(0, 0, "abc", 3, tiny, 3), 3);
  EXPECT_EQ(tiny[0], u'z') << "no room for the terminator: nothing written";
  EXPECT_EQ(W::MultiByteToWideChar(0, 0, "abc", 2, nullptr, 0), 6);
}

TEST(Win32Table, DebugTextIsNotAFormat) {
  std::vector<std::string> lines;
  // Static, so that the lambda can use it without a capture and still convert to a plain function
  // pointer. It points at a local, so the sink must be reset before the test returns.
  static std::vector<std::string>* sink;
  sink = &lines;
  Hollin::setLogSink([](const char* line) { sink->emplace_back(line); });
  W::OutputDebugStringA("%s%s%n");
  Hollin::setLogSink(nullptr);
  for (const auto& l : lines) EXPECT_NE(l.find("%s%s%n"), std::string::npos);
}

TEST(Win32Table, WebAddressesGetTheHttpSchemeUnlessTheyHaveOne) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
  } cases[] = {
      {"example.org/page", true, "http://example.org/page"},
      {"https://example.org", true, "https://example.org"},
      {"HTTP://example.org", true, "HTTP://example.org"},
      {"file:///etc/passwd", true, "http://file:///etc/passwd"},
      {"", false, ""},
      {"two words", false, ""},
      {"line\nbreak", false, ""},
  };
  for (const Case& c : cases) {
    std::string address;
    EXPECT_EQ(Hollin::webAddressFor(c.text, &address), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(address, c.address);
    }
  }
  EXPECT_FALSE(Hollin::OpenURLInBrowser(nullptr));
}

TEST(Gdi, SelectAndDeleteReachTheObjectAndTheRestDrawsNothing) {
  struct Brush : W::GdiObject {
    W::HDC selectedInto = nullptr;
    // Points outside the object, so the destructor's mark can still be read once the object is
    // gone.
    bool* deleted;
    explicit Brush(bool* d) : deleted(d) {}
    void SelectInto(W::HDC dc) override { selectedInto = dc; }
    ~Brush() override { *deleted = true; }
  };
  bool deleted = false;
  auto* brush = new Brush(&deleted);
  // Only the address of this int matters: Brush stores the handle and does not read through it.
  int dcStandIn = 0;
  EXPECT_EQ(W::SelectObject(&dcStandIn, brush), brush);
  EXPECT_EQ(brush->selectedInto, &dcStandIn);
  EXPECT_EQ(W::SelectObject(nullptr, brush), nullptr);
  EXPECT_EQ(W::DeleteObject(nullptr), 0);
  // Frees the brush, so this has to come after the last check that reads it.
  EXPECT_EQ(W::DeleteObject(brush), 1);
  EXPECT_TRUE(deleted);
  W::RECT r{0, 0, 0, 0};
  EXPECT_EQ(W::SetRect(&r, 1, 2, 3, 4), 1);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(W::InflateRect(&r, 5, 5), 0);
  EXPECT_EQ(r.left, 1) << "rectangle helpers change nothing";
  W::SIZE size{7, 7};
  EXPECT_EQ(W::GetTextExtentPoint32A(nullptr, "text", 4, &size), 0);
  EXPECT_EQ(size.cx, 7);
}
