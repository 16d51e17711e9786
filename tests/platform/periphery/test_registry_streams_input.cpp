// Registry and profile functions over the preferences, the byte streams and
// the DirectInput keyboard.
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "DirectXCompat/dinput/DirectInputImp.h"
#include "Elements/Prefs.h"
#include "Elements/Streams.h"
#include "WindowsCompat/Registry.h"

using namespace Windows;
using Hollin::RegistryAddress;

namespace {

// A fresh preferences object over the test's own user folder.
struct RegistryTest : ::testing::Test {
  void SetUp() override {
    RegistryAddress::resetForTest();
    // Deleting the object makes the next thePrefs() build a new one, and removing the store file
    // keeps values of an earlier test from being loaded into it.
    delete Hollin::myPrefs;
    Hollin::myPrefs = nullptr;
    std::remove(Hollin::Prefs::storePath().c_str());
  }
  // Only the registry addresses are dropped here; the preferences object stays until the next
  // SetUp deletes it.
  void TearDown() override { RegistryAddress::resetForTest(); }
};

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

}  // namespace

TEST_F(RegistryTest, ABackslashNameIsOneLevelAndANumberRoundTripsThroughTheStore) {
  HKEY key = nullptr;
  // A failed open leaves the key null, so callers can tell that they have none.
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Game", &key), -2020);
  EXPECT_EQ(key, nullptr);
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, nullptr, 0, 0, nullptr, &key, &disposition), 0);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const std::int32_t five = 5;
  ASSERT_EQ(RegSetValueExA(key, "Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&five), 4), 0);
  const char text[] = "hello";
  // sizeof includes the terminator, so 6 bytes go in for a name of 5 letters.
  ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)), 0);
  const unsigned char bytes[3] = {1, 0, 255};
  ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_BINARY, bytes, 3), 0);
  // The type is checked, and one that the registry does not store is refused.
  EXPECT_EQ(RegSetValueExA(key, "Odd", 0, 7, bytes, 3), -2020);
  EXPECT_EQ(RegCloseKey(key), 0);
  EXPECT_EQ(RegCloseKey(key), -2020) << "a closed key is no key";

  // Stored as one entry of the full name, read back by a fresh process.
  RegistryAddress::resetForTest();
  // Throws away everything held in memory, so what follows can only come from the store, as after
  // a restart.
  delete Hollin::myPrefs;
  Hollin::myPrefs = nullptr;
  // The copy belongs to the caller and is freed below; the entries fetched from it are only
  // borrowed and must not be used after that.
  plist_t root = static_cast<plist_t>(Hollin::thePrefs().copyValue("RegUser"));
  ASSERT_NE(root, nullptr);
  // One entry shows that the backslash did not split the name into nested levels.
  EXPECT_EQ(plist_dict_get_size(root), 1u);
  plist_t game = plist_dict_get_item(root, "Software\\Game");
  ASSERT_NE(game, nullptr);
  uint64_t stored = 0;
  plist_get_uint_val(plist_dict_get_item(game, "Level"), &stored);
  EXPECT_EQ(stored, 5u);
  plist_free(root);

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, 0, &key), 0);
  std::int32_t number = 0;
  DWORD length = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Level", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &length), 0);
  EXPECT_EQ(number, 5);
  char small[4] = {'x', 'x', 'x', 'x'};
  // The length goes in as the buffer's size and comes out as the size of the value, on failure
  // too.
  length = sizeof(small);
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &length), -2020);
  // The terminator is not counted in the 5, but it is written when there is room: the 6-byte
  // buffer below starts uninitialised and still reads as "hello".
  EXPECT_EQ(length, 5u) << "the length needed";
  EXPECT_EQ(std::memcmp(small, "xxxx", 4), 0) << "nothing written into a small buffer";
  char fits[6];
  length = sizeof(fits);
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(fits), &length), 0);
  EXPECT_STREQ(fits, "hello");
  unsigned char raw[3] = {};
  length = 2;
  EXPECT_EQ(RegQueryValueExA(key, "Raw", nullptr, nullptr, raw, &length), -2020);
  EXPECT_EQ(length, 3u);
  // Needs no new length, because the refused call just before has set it to the 3 bytes required.
  EXPECT_EQ(RegQueryValueExA(key, "Raw", nullptr, nullptr, raw, &length), 0);
  // The value has a zero in the middle, so a copy that stopped there, as for text, would miss this
  // last byte.
  EXPECT_EQ(raw[2], 255);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, raw, &length), -2020);
  // A value is not a key.
  HKEY notAKey = nullptr;
  EXPECT_EQ(RegOpenKeyA(key, "Level", &notAKey), -2020);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Game", 0, nullptr, 0, 0, nullptr, &key, &disposition), 0);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Closing a predefined root succeeds but does not end it: the delete below still uses it.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), 0);
  EXPECT_EQ(RegOpenKeyA(reinterpret_cast<HKEY>(std::uintptr_t{0x80000007}), "x", &key), -2020);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Game"), 0);
}

TEST_F(RegistryTest, ProfileFunctionsUseTheFileBaseNameAndSection) {
  // Only the part after the last slash of either kind is kept, so a value written under the full
  // path is found again under plain "game.ini".
  EXPECT_EQ(Hollin::makeKeyNameForProfileReq("C:\\Game\\game.ini", "Options"), "game.ini#Options");
  EXPECT_EQ(Hollin::makeKeyNameForProfileReq("dir/sub/x.ini", "S"), "x.ini#S");
  EXPECT_EQ(WritePrivateProfileStringA("Options", "Volume", "75", "C:\\Game\\game.ini"), 1);
  std::string stored;
  Hollin::thePrefs().get("game.ini#Options", "Volume", &stored, "", false);
  EXPECT_EQ(stored, "75");
  EXPECT_EQ(GetPrivateProfileIntA("Options", "Volume", 3, "game.ini"), 75u);
  // The caller's default comes back when the name is absent.
  EXPECT_EQ(GetPrivateProfileIntA("Options", "Missing", 3, "game.ini"), 3u);
  WritePrivateProfileStringA("Options", "Long", "0123456789", "game.ini");
  char buffer[5] = {};
  char guard = 'G';
  // Five bytes hold four characters and the terminator. The text is cut to fit, and the result
  // counts only the characters copied.
  EXPECT_EQ(GetPrivateProfileStringA("Options", "Long", "", buffer, sizeof(buffer), "game.ini"), 4u);
  EXPECT_STREQ(buffer, "0123");
  EXPECT_EQ(guard, 'G');
  EXPECT_EQ(GetPrivateProfileStringA("Options", "Nope", "dflt", buffer, sizeof(buffer), "game.ini"), 4u);
  EXPECT_STREQ(buffer, "dflt");
}

TEST(Streams, ScryIsDetectedShortFilesStayPlainAndModeXHasNoFile) {
  // A header of 4 bytes and 7 of content. The converter's size leaves the header out, which is why
  // 7 is expected and not 11.
  writeFile("crypt.bin", std::string("scry") + "payload");
  writeFile("plain.bin", "plain data");
  writeFile("short.bin", "scr");
  {
    Hollin::SStream* s = Hollin::SOpen("crypt.bin", 'r', true);
    auto* converter = dynamic_cast<Hollin::SimpleStreamCrypt*>(s);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(s->size(), 7);
    EXPECT_EQ(converter->inner->tell(), 4) << "the header is skipped";
    char buffer[8];
    // The encrypted stream can be recognised and measured, but reading it is refused with an
    // exception.
    EXPECT_THROW(s->read(buffer, 7, nullptr), Hollin::notSupported);
    delete s;
  }
  {
    // Without detection the same file opens as a plain one from its first byte, header included.
    Hollin::SStream* s = Hollin::SOpen("crypt.bin", 'r', false);
    EXPECT_NE(dynamic_cast<Hollin::SFile*>(s), nullptr);
    EXPECT_EQ(s->tell(), 0);
    delete s;
  }
  // Detection has to read the start of the file, so it must go back to 0 when no header is found,
  // also when the file is shorter than the header.
  for (const char* name : {"plain.bin", "short.bin"}) {
    Hollin::SStream* s = Hollin::SOpen(name, 'r', true);
    ASSERT_NE(dynamic_cast<Hollin::SFile*>(s), nullptr) << name;
    EXPECT_EQ(s->tell(), 0);
    void* memory = nullptr;
    int length = 0;
    s->readToMemory(&memory, &length, 1);
    EXPECT_EQ(length, static_cast<int>(std::strlen(name[0] == 'p' ? "plain data" : "scr")));
    // readToMemory hands over the block; the caller frees it as an array of unsigned char.
    delete[] static_cast<unsigned char*>(memory);
    delete s;
  }
  // Opening in this mode succeeds without a file, and the failure comes only with the first read.
  Hollin::SStream* x = Hollin::SOpen("plain.bin", 'x', true);
  char c;
  EXPECT_THROW(x->read(&c, 1, nullptr), Hollin::noStream);
  delete x;
  EXPECT_THROW(Hollin::SOpen("missing.bin", 'r', true), Hollin::openFailure);
  ::mkdir("adir", 0755);
  // The C library can open a folder for reading on some systems, Linux among them, so a folder
  // needs a check of its own.
  EXPECT_THROW(Hollin::SOpen("adir", 'r', true), Hollin::openFailure);
  EXPECT_THROW(Hollin::SOpen("adir", 'w', false), Hollin::openFailure);
  Hollin::SStream* w = Hollin::SOpen("out.bin", 'w', false);
  EXPECT_EQ(w->writeMode, 1);
  EXPECT_EQ(w->write("abc", 3, nullptr), 3);
  delete w;
  Hollin::SStream base;
  EXPECT_THROW(base.size(), Hollin::notSupported);
}

TEST(DirectInput, OnlyTheKeyboardWithAllKeysUp) {
  void* out = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, 0x800, IID_IDirectInput8A, &out, nullptr), 0);
  auto* input = static_cast<IDirectInput8A*>(out);
  IDirectInputDevice8A* device = nullptr;
  EXPECT_EQ(input->CreateDevice(GUID_SysMouse, &device, nullptr), -2020);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), 0);
  EXPECT_EQ(Hollin::IDirectInputKeyboardDeviceImp::gKeyboard, device);
  unsigned char keys[256];
  // Filled with a value other than 0, so the loop below proves that all 256 entries were written.
  std::memset(keys, 0xAB, sizeof(keys));
  EXPECT_EQ(device->GetDeviceState(sizeof(keys), keys), 0);
  for (unsigned char k : keys) ASSERT_EQ(k, 0);
  DIDEVCAPS caps;
  std::memset(&caps, 0xFF, sizeof(caps));
  EXPECT_EQ(device->GetCapabilities(&caps), 0);
  EXPECT_EQ(caps.dwFlags, DIDC_POLLEDDATAFORMAT);
  // The structure is overwritten as a whole, its size field included; a caller must not rely on a
  // size set beforehand.
  EXPECT_EQ(caps.dwSize, 0u);
  struct Seen {
    int calls = 0;
    bool joystick = false;
  } seen;
  // The callback is a plain function pointer, so the lambda captures nothing and reaches its
  // counters through the context pointer.
  input->EnumDevices(
      0,
      [](const DIDEVICEINSTANCEA* i, void* context) -> BOOL {
        auto* s = static_cast<Seen*>(context);
        ++s->calls;
        s->joystick = i->guidInstance == GUID_Joystick && i->dwSize == 0;
        // Asks for further devices, so the single call shows that the list has one entry and was
        // not cut short.
        return 1;
      },
      &seen, 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_TRUE(seen.joystick);
  delete static_cast<Hollin::IDirectInputKeyboardDeviceImp*>(device);
  // The destructor clears the shared pointer, so it does not dangle after the device is gone.
  EXPECT_EQ(Hollin::IDirectInputKeyboardDeviceImp::gKeyboard, nullptr);
  EXPECT_EQ(input->Release(), 0u);
}
