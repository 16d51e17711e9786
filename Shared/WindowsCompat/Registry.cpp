/*
 * Serves registry calls from libplist dictionaries held in memory and loaded from the preferences.
 * A handle goes through RegistryAddress::cast, which yields a root or an open key object; values()
 * then finds that key's dictionary inside its root's tree. Changes are made in that tree, and
 * writeRoot() stores the whole root. The private-profile functions use no handles or trees: they
 * build a section name and go straight to the preferences.
 */
#include "WindowsCompat/Registry.h"

#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Elements/Prefs.h"

namespace Hollin {

RegistryAddress* RegistryAddress::gTopLevel[7] = {};
// Indexed by the handle's offset from 0x80000000, so the order must match the HKEY constants:
// HKEY_CURRENT_USER, 0x80000001, is entry 1, "RegUser".
const char* const RegistryAddress::gTopNames[7] = {"RegRoot",        "RegUser",   "RegLocalMachine", "RegAllUsers",
                                                   "RegPerformance", "RegConfig", "RegDynData"};
// Every key object that exists, roots included; the constructor and destructor keep it current so
// that cast() can test a handle.
std::set<RegistryAddress*> RegistryAddress::sLive;

RegistryAddress::RegistryAddress(RegistryAddress* parentKey, const std::string& name)
    : parent(parentKey), keyName(name) {
  sLive.insert(this);
}

// Deletes the open subkeys first. Each one erases itself from `children` through its own parent
// pointer, which is what ends the loop. Only the objects go; a subkey's stored dictionary stays in
// its root's tree.
RegistryAddress::~RegistryAddress() {
  while (!children.empty()) delete children.begin()->second;
  if (parent != nullptr) parent->children.erase(keyName);
  if (mRootValues != nullptr) plist_free(static_cast<plist_t>(mRootValues));
  sLive.erase(this);
}

RegistryAddress* RegistryAddress::cast(Windows::HKEY key) {
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  if (value >= 0x80000000u && value <= 0x80000006u) {
    const int index = static_cast<int>(value - 0x80000000u);
    if (gTopLevel[index] == nullptr) {
      auto* rootKey = new RegistryAddress(nullptr, gTopNames[index]);
      plist_t stored = static_cast<plist_t>(thePrefs().copyValue(gTopNames[index]));
      // A missing preference, or one that holds something other than a dictionary, starts as an
      // empty tree. The preference itself is not touched until the first writeRoot().
      if (stored == nullptr || plist_get_node_type(stored) != PLIST_DICT) {
        if (stored) plist_free(stored);
        stored = plist_new_dict();
      }
      rootKey->mRootValues = stored;
      gTopLevel[index] = rootKey;
    }
    return gTopLevel[index];
  }
  // Only key objects this layer handed out and has not destroyed.
  auto* object = reinterpret_cast<RegistryAddress*>(key);
  // The set is searched by address alone, so a stale or made-up handle is never dereferenced.
  return sLive.count(object) ? object : nullptr;
}

// Looks the dictionary up by name from the root down at each call and keeps no node pointer, so a
// key whose entry has vanished or become a plain value gives null instead of a dangling node.
void* RegistryAddress::values() {
  if (parent == nullptr) return mRootValues;
  plist_t up = static_cast<plist_t>(parent->values());
  if (up == nullptr) return nullptr;
  plist_t mine = plist_dict_get_item(up, keyName.c_str());
  return mine != nullptr && plist_get_node_type(mine) == PLIST_DICT ? mine : nullptr;
}

RegistryAddress* RegistryAddress::root() {
  RegistryAddress* r = this;
  while (r->parent) r = r->parent;
  return r;
}

// The root is the unit of storage: changing one value deep in the tree writes the whole tree
// again.
bool RegistryAddress::writeRoot() {
  RegistryAddress* r = root();
  return r->mRootValues != nullptr && thePrefs().setValue(r->keyName.c_str(), r->mRootValues);
}

void RegistryAddress::resetForTest() {
  // A root takes its open subkeys with it; the cleared slot makes the next cast() load the
  // preference anew.
  for (RegistryAddress*& r : gTopLevel) {
    delete r;
    r = nullptr;
  }
  while (!sLive.empty()) delete *sLive.begin();
}

// "C:\Game\setup.ini" with section "Video" gives "setup.ini#Video". A backslash counts as a
// separator only when the path has no slash.
std::string makeKeyNameForProfileReq(const char* file, const char* section) {
  std::string name = file ? file : "";
  size_t cut = name.rfind('/');
  if (cut == std::string::npos) cut = name.rfind('\\');
  if (cut != std::string::npos) name = name.substr(cut + 1);
  return name + "#" + (section ? section : "");
}

void* makeMutable(const void* object) { return object ? plist_copy(const_cast<void*>(object)) : nullptr; }

}  // namespace Hollin

namespace Windows {

using Hollin::RegistryAddress;

namespace {

constexpr LONG kFailure = -2020;

LONG openOrCreate(HKEY key, const char* subKey, PHKEY result, bool create, DWORD* disposition) {
  // Cleared before any check, so a failed call leaves a null handle.
  if (result) *result = nullptr;
  RegistryAddress* parent = RegistryAddress::cast(key);
  if (parent == nullptr || subKey == nullptr || *subKey == 0 || result == nullptr) return kFailure;
  plist_t dict = static_cast<plist_t>(parent->values());
  if (dict == nullptr) return kFailure;
  // The name is one level, backslashes and all.
  plist_t entry = plist_dict_get_item(dict, subKey);
  bool made = false;
  if (entry == nullptr) {
    if (!create) return kFailure;
    // The parent dictionary takes ownership of the new node, which therefore is not freed here.
    plist_dict_set_item(dict, subKey, plist_new_dict());
    parent->created = 1;
    made = true;
    parent->writeRoot();
  } else if (plist_get_node_type(entry) != PLIST_DICT) {
    return kFailure;  // a value of that name, not a key
  }
  RegistryAddress* child;
  // A child has at most one object under its parent, so opening the same key twice gives the same
  // handle.
  auto open = parent->children.find(subKey);
  if (open != parent->children.end()) {
    child = open->second;
  } else {
    child = new RegistryAddress(parent, subKey);
    parent->children[subKey] = child;
  }
  if (disposition) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = reinterpret_cast<HKEY>(child);
  return 0;
}

}  // namespace

LONG RegOpenKeyA(HKEY key, const char* subKey, PHKEY result) {
  return openOrCreate(key, subKey, result, false, nullptr);
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, DWORD, PHKEY result) {
  return openOrCreate(key, subKey, result, false, nullptr);
}

LONG RegCreateKeyA(HKEY key, const char* subKey, PHKEY result) {
  return openOrCreate(key, subKey, result, true, nullptr);
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, DWORD, void*, PHKEY result,
                     DWORD* disposition) {
  return openOrCreate(key, subKey, result, true, disposition);
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD length) {
  RegistryAddress* address = RegistryAddress::cast(key);
  if (address == nullptr) return kFailure;
  plist_t dict = static_cast<plist_t>(address->values());
  if (dict == nullptr) return kFailure;
  plist_t value = nullptr;
  switch (type) {
    case REG_SZ: {
      if (data == nullptr) return kFailure;
      // The text up to its terminator, never past the given length.
      const char* text = reinterpret_cast<const char*>(data);
      // A length of 0 means the text is zero-terminated; otherwise length 3 of "abcd" stores
      // "abc".
      const size_t n = length ? strnlen(text, length) : std::strlen(text);
      // The std::string copy supplies the terminator that plist_new_string needs and the caller's
      // bytes may lack.
      value = plist_new_string(std::string(text, n).c_str());
      break;
    }
    case REG_DWORD: {
      if (data == nullptr || length < 4) return kFailure;
      std::int32_t number;
      std::memcpy(&number, data, 4);
      // Kept as the 64-bit pattern of the signed number.
      value = plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(number)));
      break;
    }
    case REG_BINARY:
      if (data == nullptr && length != 0) return kFailure;
      value = plist_new_data(reinterpret_cast<const char*>(data), length);
      break;
    default:
      return kFailure;
  }
  // Replaces an earlier value of that name and hands `value` over to the dictionary. A null name
  // is stored under the empty key, where RegQueryValueExA looks for it too.
  plist_dict_set_item(dict, valueName ? valueName : "", value);
  return address->writeRoot() ? 0 : kFailure;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD*, BYTE* data, DWORD* length) {
  RegistryAddress* address = RegistryAddress::cast(key);
  if (address == nullptr) return kFailure;
  plist_t dict = static_cast<plist_t>(address->values());
  if (dict == nullptr) return kFailure;
  plist_t value = plist_dict_get_item(dict, valueName ? valueName : "");
  if (value == nullptr) return kFailure;
  switch (plist_get_node_type(value)) {
    case PLIST_STRING: {
      uint64_t n = 0;
      const char* text = plist_get_string_ptr(value, &n);
      // With neither length nor buffer, the call just tells whether the value exists.
      if (length == nullptr) return data == nullptr ? 0 : kFailure;
      const DWORD capacity = *length;
      *length = static_cast<DWORD>(n);
      if (data == nullptr) return 0;
      // The reported length leaves out the terminator, but the buffer needs room for it: "abc"
      // reports 3 and needs a capacity of 4.
      if (n + 1 > capacity) return kFailure;
      std::memcpy(data, text, n);
      data[n] = 0;
      return 0;
    }
    case PLIST_UINT: {
      if (data == nullptr) return 0;
      // A caller that states a capacity gets nothing written past it.
      if (length != nullptr && *length < 4) return kFailure;
      uint64_t n = 0;
      plist_get_uint_val(value, &n);
      // The low 32 bits bring the signed number back: -1 is stored as 64 set bits and comes out as
      // -1.
      const std::int32_t number = static_cast<std::int32_t>(n);
      std::memcpy(data, &number, 4);
      return 0;
    }
    case PLIST_DATA: {
      if (length == nullptr) return kFailure;
      uint64_t n = 0;
      const char* bytes = plist_get_data_ptr(value, &n);
      const DWORD capacity = *length;
      *length = static_cast<DWORD>(n);
      if (data == nullptr) return 0;
      // Binary data has no terminator, so a buffer of exactly n bytes is enough.
      if (n > capacity) return kFailure;
      if (n) std::memcpy(data, bytes, n);
      return 0;
    }
    // A subkey lives in the same dictionary as the values; asking for its name as a value ends
    // here.
    default:
      return kFailure;
  }
}

LONG RegCloseKey(HKEY key) {
  RegistryAddress* address = RegistryAddress::cast(key);
  // Every change is already on disk: the preferences are written through.
  if (address == nullptr) return kFailure;
  // Roots stay loaded for later calls. Deleting a subkey's object also ends the handles opened
  // beneath it.
  if (!address->isRoot()) delete address;
  return 0;
}

LONG RegDeleteKeyA(HKEY, const char*) { return 0; }

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText, char* buffer,
                               DWORD size, const char* file) {
  if (buffer == nullptr || size == 0) return 0;
  const std::string name = Hollin::makeKeyNameForProfileReq(file, section);
  // The preferences take the capacity as an int, so a larger DWORD is held to the int maximum
  // instead of turning negative.
  int length = static_cast<int>(size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
  Hollin::thePrefs().get(name.c_str(), key ? key : "", buffer, &length, defaultText ? defaultText : "", true);
  // The characters in the buffer (the value may have been cut).
  return static_cast<DWORD>(std::strlen(buffer));
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file) {
  char defaultText[16];
  // The default travels as text and is parsed like a stored value; the longest, "-2147483648",
  // takes 12 of the 16 bytes.
  std::snprintf(defaultText, sizeof(defaultText), "%d", defaultValue);
  char buffer[250];
  GetPrivateProfileStringA(section, key, defaultText, buffer, sizeof(buffer), file);
  // Parsing stops at the first character that is not a digit: "12abc" gives 12, and text without a
  // leading number gives 0, not the default.
  return static_cast<UINT>(std::strtol(buffer, nullptr, 10));
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  // Built the same way as for the reads, so a written value is found again under the same file and
  // section.
  const std::string name = Hollin::makeKeyNameForProfileReq(file, section);
  return Hollin::thePrefs().set(name.c_str(), key ? key : "", value) ? 1 : 0;
}

}  // namespace Windows
