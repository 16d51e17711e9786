// The Win32 registry and private-profile (INI file) functions over the
// user's preferences. Each predefined root key is one preference holding a
// tree of dictionaries; each INI file and section is one preference section
// "<file base name>#<section>".
#pragma once

#include <map>
#include <set>
#include <string>

#include "WindowsCompat/WinTypes.h"

namespace Windows {

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT ((::Windows::HKEY)(std::uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((::Windows::HKEY)(std::uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((::Windows::HKEY)(std::uintptr_t)0x80000002u)
#define HKEY_USERS ((::Windows::HKEY)(std::uintptr_t)0x80000003u)
#define HKEY_PERFORMANCE_DATA ((::Windows::HKEY)(std::uintptr_t)0x80000004u)
#define HKEY_CURRENT_CONFIG ((::Windows::HKEY)(std::uintptr_t)0x80000005u)
#define HKEY_DYN_DATA ((::Windows::HKEY)(std::uintptr_t)0x80000006u)

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LONG RegOpenKeyA(HKEY key, const char* subKey, PHKEY result);
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, PHKEY result);
LONG RegCreateKeyA(HKEY key, const char* subKey, PHKEY result);
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* className, DWORD options, DWORD access,
                     void* security, PHKEY result, DWORD* disposition);
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD length);
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* length);
LONG RegCloseKey(HKEY key);
LONG RegDeleteKeyA(HKEY key, const char* subKey);

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText, char* buffer,
                               DWORD size, const char* file);
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file);
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);

}  // namespace Windows

namespace Hollin {

class RegistryAddress {
 public:
  RegistryAddress(RegistryAddress* parent, const std::string& keyName);
  ~RegistryAddress();

  // The key object behind a handle: a root (made on first use) or a live
  // key object; null for anything else.
  static RegistryAddress* cast(Windows::HKEY key);
  // This key's dictionary (a plist node), or null when it is gone.
  void* values();
  // Writes the root dictionary of this key to its preference.
  bool writeRoot();
  RegistryAddress* root();
  bool isRoot() const { return parent == nullptr; }

  int created = 0;
  RegistryAddress* parent;
  std::string keyName;
  std::map<std::string, RegistryAddress*> children;

  static RegistryAddress* gTopLevel[7];
  static const char* const gTopNames[7];
  // Drops the roots and every open key (tests start over).
  static void resetForTest();

 private:
  void* mRootValues = nullptr;  // owned by a root
  static std::set<RegistryAddress*> sLive;
};

// The preference section of a profile request.
std::string makeKeyNameForProfileReq(const char* file, const char* section);
// A deep copy of a property-list value, owned by the caller.
void* makeMutable(const void* object);

}  // namespace Hollin
