/*
 * Keeps text preferences in a per-user property-list file and falls back to a read-only defaults
 * file, then derives graphics-extension switches from them. Both files pass size and nesting
 * checks before the property-list library parses them, and the trees stay in memory. A read asks
 * the user store first, then the defaults, then the caller's default. A write changes the tree in
 * memory and rewrites the whole file at once. CardSettings reads through the shared Prefs object,
 * in a section chosen by the version text, so setVersionText has to come before any extension
 * check.
 */
#include "Elements/Prefs.h"

#include <plist/plist.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "Elements/Logging.h"
#include "Elements/LoggingPrefs.h"
#include "Elements/Paths.h"

namespace Hollin {

HX_FILE_LOGGER(log);
static Logging theLog("CardSettings", "info", Logging::kInfo);

// Null until the first thePrefs() call creates the object.
Prefs* myPrefs = nullptr;
// A plist_t held outside the Prefs object; setDefaultsFilename frees the old tree and puts the new
// one here.
void* gDefaultsProfile = nullptr;
CardSettings* myCardSettings = nullptr;

namespace {

const char* kAppFolder = "vastmark-tolvane-2";

// Preference files are small; anything larger is not ours.
constexpr size_t kMaxPlistBytes = 1 << 20;
// Our files nest four levels (plist, dict, section dict, value); the
// property-list library frees nested containers recursively, so a crafted
// file nested a million levels deep would overflow the stack.
constexpr int kMaxPlistDepth = 32;

// Shifts the bytes in from the most significant end: 01 02 gives 1 * 256 + 2 = 258. `n` may be at
// most 8, or the leading bytes would be shifted out.
std::uint64_t bigEndian(const unsigned char* p, size_t n) {
  std::uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Nesting of an XML property list: every element that is not self-closing
// counts, comments, declarations and processing instructions do not.
bool xmlDepthIsSane(const std::string& data, std::string* why) {
  // `<plist><dict><key>` counts 1, 2, 3 and `</key>` goes back to 2; the 33rd level open at once
  // is refused.
  int depth = 0;
  for (size_t i = data.find('<'); i != std::string::npos; i = data.find('<', i + 1)) {
    if (data.compare(i, 4, "<!--") == 0) {
      size_t end = data.find("-->", i + 4);
      if (end == std::string::npos) break;
      // Jumping to the end mark keeps any '<' inside the comment text from being counted as an
      // element.
      i = end;
      continue;
    }
    size_t close = data.find('>', i);
    // A tag that is cut off ends the count without an error here; the parser then decides about
    // the text.
    if (close == std::string::npos) break;
    char next = i + 1 < data.size() ? data[i + 1] : '\0';
    if (next == '/') {
      --depth;
    } else if (next != '?' && next != '!' && data[close - 1] != '/') {
      if (++depth > kMaxPlistDepth) {
        *why = "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels";
        return false;
      }
    }
    i = close;
  }
  return true;
}

// Nesting of a binary property list, walked through its object table
// without the library (arrays, sets and dictionaries hold object numbers).
bool binaryDepthIsSane(const std::string& data, std::string* why) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t size = data.size();
  // An 8-byte header and a 32-byte trailer are the least a binary list can have; the trailer is
  // read from the end of the data next, so a shorter file has to be turned away first.
  if (size < 8 + 32) {
    *why = "a damaged binary property list";
    return false;
  }
  const unsigned char* trailer = bytes + size - 32;
  const size_t offsetSize = trailer[6], refSize = trailer[7];
  const std::uint64_t count = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8),
                      table = bigEndian(trailer + 24, 8);
  // Everything later trusts these limits: number sizes of 1 to 8 bytes fit bigEndian, and the
  // offset table lies within the data. Dividing the space left, instead of multiplying `count`,
  // avoids an overflow with a huge count.
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count ||
      table >= size || count > (size - table) / offsetSize) {
    *why = "a damaged binary property list";
    return false;
  }
  // Turns an object number into its byte offset. False for a number outside the table or an offset
  // that does not lie before the table.
  auto objectAt = [&](std::uint64_t ref, std::uint64_t* offset) {
    if (ref >= count) return false;
    *offset = bigEndian(bytes + table + ref * offsetSize, offsetSize);
    return *offset < table;
  };
  struct Item {
    std::uint64_t ref;
    int depth;
  };
  // An explicit work list replaces recursion, so deep nesting in the file costs no call stack
  // here. The top object starts at depth 1.
  std::vector<Item> work{{top, 1}};
  std::uint64_t visits = 0;
  while (!work.empty()) {
    Item item = work.back();
    work.pop_back();
    // This also ends a container that refers back to itself, because the depth grows with every
    // round.
    if (item.depth > kMaxPlistDepth) {
      *why = "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels";
      return false;
    }
    // An object shared by several containers is visited once per reference, and nested sharing can
    // multiply the work. The cap bounds it: with 10 objects the walk gives up after 56 visits.
    if (++visits > 4 * count + 16) {
      *why = "a damaged binary property list";
      return false;
    }
    std::uint64_t offset;
    if (!objectAt(item.ref, &offset)) {
      *why = "a damaged binary property list";
      return false;
    }
    const unsigned char marker = bytes[offset];
    // The high half of the marker is the kind, the low half the count: 0xD2 is a dictionary with 2
    // entries, so 4 references follow, a key and a value for each.
    const int kind = marker >> 4;
    // Other kinds refer to no further objects, so this branch of the walk ends.
    if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
    std::uint64_t items = marker & 0x0F;
    std::uint64_t refs = offset + 1;
    if (items == 0x0F) {
      // The count follows as an integer object: 0x1n, then 2^n bytes.
      if (refs >= table || (bytes[refs] >> 4) != 0x1 || (bytes[refs] & 0x0F) > 3) {
        *why = "a damaged binary property list";
        return false;
      }
      // For the bytes 11 01 00, `n` is 2 and the count is 256; the references then start 3 bytes
      // further on.
      const size_t n = size_t(1) << (bytes[refs] & 0x0F);
      if (refs + 1 + n > table) {
        *why = "a damaged binary property list";
        return false;
      }
      items = bigEndian(bytes + refs + 1, n);
      refs += 1 + n;
    }
    const std::uint64_t total = kind == 0xD ? 2 * items : items;
    if (total > (table - refs) / refSize) {
      *why = "a damaged binary property list";
      return false;
    }
    for (std::uint64_t k = 0; k < total; ++k)
      work.push_back({bigEndian(bytes + refs + k * refSize, refSize), item.depth + 1});
  }
  return true;
}

// Reads a property-list file (XML or binary); null when it cannot be read or
// is not a dictionary. A file that is too large, nested too deeply or of
// another kind is refused before the library sees it, and left as it is.
plist_t readPlistDict(const std::string& path) {
  std::string data, why;
  struct stat st;
  // A missing file is an ordinary case, such as before the first preference is saved, so it gives
  // null without a log entry. So does an empty file below.
  if (stat(path.c_str(), &st) != 0) return nullptr;
  if (!readRegularFile(path.c_str(), data, kMaxPlistBytes, &why)) {
    log.error("%s: %s; it is not used", path.c_str(), why.c_str());
    return nullptr;
  }
  if (data.empty()) return nullptr;
  bool sane;
  if (data.compare(0, 6, "bplist") == 0) {
    sane = binaryDepthIsSane(data, &why);
  } else if (data.find("<plist") != std::string::npos) {
    sane = xmlDepthIsSane(data, &why);
  } else {
    sane = false;
    why = "not a property list";
  }
  if (!sane) {
    log.error("%s: %s; it is not used", path.c_str(), why.c_str());
    return nullptr;
  }
  plist_t root = nullptr;
  // The size limit above keeps the length well inside 32 bits. `root` stays null when parsing
  // fails. On success the caller owns the tree and has to release it with plist_free.
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (root != nullptr && plist_get_node_type(root) != PLIST_DICT) {
    plist_free(root);
    root = nullptr;
  }
  if (root == nullptr) log.error("%s: not a property-list dictionary", path.c_str());
  return root;
}

// Throws and catches on the spot, so that the logger receives an exception object; the caller
// carries on with its default.
void reportMissing() {
  try {
    throw RegException();
  } catch (const RegException& e) {
    if (log.isEnabled(Logging::kWarning)) log.message("WARNING", e);
  }
}

// The text of (section, key) in a dictionary of dictionaries.
bool lookupIn(plist_t root, const char* section, const char* key, std::string* value) {
  // A store that was never loaded is a null root and simply counts as "not found".
  if (root == nullptr || section == nullptr || key == nullptr) return false;
  plist_t dict = plist_dict_get_item(root, section);
  if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return false;
  plist_t item = plist_dict_get_item(dict, key);
  if (item == nullptr) return false;
  // The false result lets lookup go on to the defaults when the user's entry has the wrong type.
  if (plist_get_node_type(item) != PLIST_STRING) {
    // Values are stored as text; anything else is not understood.
    log.error("preference %s/%s is not a text value; ignored", section, key);
    return false;
  }
  uint64_t length = 0;
  // The pointer belongs to the tree, so the text is copied while the caller still holds the lock.
  const char* text = plist_get_string_ptr(item, &length);
  value->assign(text ? text : "", text ? static_cast<size_t>(length) : 0);
  return true;
}

// Copies what fits and always terminates: with capacity 5, "abcdef" becomes "abcd". A null buffer
// or a capacity of 0 or less writes nothing.
void copyCut(char* buffer, int capacity, const std::string& text) {
  if (buffer == nullptr || capacity <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace

Prefs::Prefs() {
  setDefaultsFilename((std::string(resourcesPath()) + "defaults.plist").c_str());
  loadStore();
}

Prefs::~Prefs() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mStore) plist_free(static_cast<plist_t>(mStore));
  mStore = nullptr;
}

// A relative XDG_CONFIG_HOME is ignored in favour of HOME: with HOME=/home/u the result is
// /home/u/.config/vastmark-tolvane-2/preferences.plist. An empty result means there is no place to
// store anything, and callers must check for it.
std::string Prefs::storePath() {
  std::string base;
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::string();
    base = std::string(home) + "/.config";
  }
  return base + "/" + kAppFolder + "/preferences.plist";
}

// Replaces the tree in memory by what the file holds. `mStore` stays null when there is no usable
// file; the first write then creates an empty dictionary.
void Prefs::loadStore() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mStore) plist_free(static_cast<plist_t>(mStore));
  mStore = nullptr;
  std::string path = storePath();
  if (!path.empty()) mStore = readPlistDict(path);
}

// A null path, or a file that cannot be used, leaves no defaults loaded.
void Prefs::setDefaultsFilename(const char* path) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (gDefaultsProfile) plist_free(static_cast<plist_t>(gDefaultsProfile));
  gDefaultsProfile = path ? readPlistDict(path) : nullptr;
}

bool Prefs::hasDefaults() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return gDefaultsProfile != nullptr;
}

// `value` is left alone when neither tree has the key, which the callers rely on to keep their
// default.
bool Prefs::lookup(const char* section, const char* key, std::string* value, bool* fromUser, bool useDefaults) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (lookupIn(static_cast<plist_t>(mStore), section, key, value)) {
    *fromUser = true;
    return true;
  }
  *fromUser = false;
  return useDefaults && lookupIn(static_cast<plist_t>(gDefaultsProfile), section, key, value);
}

// Returns true when the value did not come from the user's store, so a hit in the defaults file
// also gives true. `length` is the capacity on entry and the full text length on return: with
// capacity 20 and a text of 25 characters, 19 are copied and `length` becomes 25.
bool Prefs::get(const char* section, const char* key, char* buffer, int* length, const char* defaultText,
                bool useDefaults) {
  int capacity = length ? *length : 0;
  std::string value;
  bool fromUser = false;
  // The lock is not held while reporting: the report may set up a logger,
  // which reads this store again.
  if (lookup(section, key, &value, &fromUser, useDefaults)) {
    copyCut(buffer, capacity, value);
    if (length) *length = static_cast<int>(value.size());
    return !fromUser;
  }
  reportMissing();
  // Without a default text, buffer and length stay exactly as the caller set them; the number
  // overloads depend on this.
  if (defaultText != nullptr) {
    copyCut(buffer, capacity, defaultText);
    if (length) *length = static_cast<int>(strlen(defaultText));
  }
  return true;
}

bool Prefs::get(const char* section, const char* key, int* value, int defaultValue, bool useDefaults) {
  char buffer[20];
  // The default is written into the buffer beforehand and survives a failed lookup, so one atoi
  // covers both cases. Stored text that does not start with a number gives 0.
  snprintf(buffer, sizeof(buffer), "%d", defaultValue);
  int length = sizeof(buffer);
  bool result = get(section, key, buffer, &length, nullptr, useDefaults);
  *value = atoi(buffer);
  return result;
}

bool Prefs::get(const char* section, const char* key, float* value, float defaultValue, bool useDefaults) {
  char buffer[20];
  snprintf(buffer, sizeof(buffer), "%f", defaultValue);
  int length = sizeof(buffer);
  bool result = get(section, key, buffer, &length, nullptr, useDefaults);
  *value = static_cast<float>(atof(buffer));
  return result;
}

bool Prefs::get(const char* section, const char* key, std::string* value, const std::string& defaultValue,
                bool useDefaults) {
  // The buffer limits the result to 499 characters, for stored texts and the default alike.
  char buffer[500];
  buffer[0] = '\0';
  int length = sizeof(buffer);
  bool result = get(section, key, buffer, &length, defaultValue.c_str(), useDefaults);
  *value = buffer;
  return result;
}

// A null value is stored as an empty text. False means nothing was written to the file, though the
// tree in memory may already hold the new value.
bool Prefs::set(const char* section, const char* key, const char* value) {
  try {
    if (section == nullptr || key == nullptr) HX_THROW_OS("create target dictionary", 0);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Checked before the tree is touched, so without a storage place the memory copy does not
    // change either.
    if (storePath().empty()) HX_THROW_OS("create target dictionary", 0);
    if (mStore == nullptr) mStore = plist_new_dict();
    plist_t root = static_cast<plist_t>(mStore);
    plist_t dict = plist_dict_get_item(root, section);
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) {
      // An entry of another type under the section name is replaced by an empty dictionary. The
      // root takes ownership of the new node, so it is not freed here.
      plist_dict_set_item(root, section, plist_new_dict());
      dict = plist_dict_get_item(root, section);
    }
    plist_dict_set_item(dict, key, plist_new_string(value ? value : ""));
    writeStore();
    return true;
  } catch (const osExcept& e) {
    if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
    return false;
  }
}

// Takes no lock itself: the caller must hold `mMutex`. Failures leave as an osExcept, which set
// and setValue turn into false.
void Prefs::writeStore() {
  std::string path = storePath();
  if (path.empty() || mStore == nullptr) HX_THROW_OS("create target dictionary", 0);
  plist_t root = static_cast<plist_t>(mStore);
  // Written through at once, via a temporary file so that a failed write
  // never leaves a damaged store behind.
  std::string folder = path.substr(0, path.rfind('/'));
  // The result is not needed, since a missing folder makes the fopen below fail and is reported
  // there.
  CreatePathIfNeeded(folder.c_str());
  char* xml = nullptr;
  uint32_t size = 0;
  plist_to_xml(root, &xml, &size);
  if (xml == nullptr) HX_THROW_OS("create target dictionary", 0);
  // The temporary file is in the same folder as the store, so rename stays on one file system and
  // replaces the old file in one step.
  std::string temp = path + ".tmp";
  FILE* file = fopen(temp.c_str(), "wb");
  bool ok = file != nullptr && fwrite(xml, 1, size, file) == size;
  // Buffered data may reach the disk only at fclose, so its failure counts as a failed write.
  if (file != nullptr && fclose(file) != 0) ok = false;
  plist_to_xml_free(xml);
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    // Saved before remove and the logger can overwrite errno; EIO stands in when no reason was
    // set.
    const int reason = errno ? errno : EIO;
    remove(temp.c_str());
    log.error("Could not write the preferences to %s: %s", path.c_str(), strerror(reason));
    HX_THROW_OS("write preferences", static_cast<unsigned>(reason));
  }
}

// Reads a top-level entry of the user's store only, never the defaults. The result is a copy that
// the caller must free with plist_free; it stays valid when the store changes.
void* Prefs::copyValue(const char* name) {
  if (name == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mStore == nullptr) return nullptr;
  plist_t item = plist_dict_get_item(static_cast<plist_t>(mStore), name);
  return item ? plist_copy(item) : nullptr;
}

// `value` must be a property-list node. The store takes a copy, so the caller keeps ownership of
// its own.
bool Prefs::setValue(const char* name, const void* value) {
  try {
    if (name == nullptr || value == nullptr) HX_THROW_OS("create target dictionary", 0);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (storePath().empty()) HX_THROW_OS("create target dictionary", 0);
    if (mStore == nullptr) mStore = plist_new_dict();
    plist_dict_set_item(static_cast<plist_t>(mStore), name, plist_copy(const_cast<void*>(value)));
    writeStore();
    return true;
  } catch (const osExcept& e) {
    if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
    return false;
  }
}

// Entries that are not text are skipped, so the result can be shorter than the array. No defaults,
// no such key or another type gives an empty list.
std::vector<std::string> Prefs::defaultsArray(const char* key) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::vector<std::string> result;
  plist_t root = static_cast<plist_t>(gDefaultsProfile);
  if (root == nullptr) return result;
  plist_t array = plist_dict_get_item(root, key);
  if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY) return result;
  uint32_t count = plist_array_get_size(array);
  for (uint32_t i = 0; i < count; ++i) {
    plist_t item = plist_array_get_item(array, i);
    if (item == nullptr || plist_get_node_type(item) != PLIST_STRING) continue;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(item, &length);
    if (text) result.emplace_back(text, static_cast<size_t>(length));
  }
  return result;
}

Prefs& thePrefs() {
  if (myPrefs == nullptr) myPrefs = new Prefs();
  return *myPrefs;
}

namespace {
int readLoggingPref(const char* key, int defaultValue) {
  int value = defaultValue;
  thePrefs().get("logging", key, &value, defaultValue, true);
  return value;
}
}  // namespace

// Connects logging to the preferences: its settings are then looked up in the "logging" section,
// including the defaults file.
void installPrefsLoggingReader() { setLoggingPrefReader(&readLoggingPref); }

// ---------------------------------------------------------------------------

CardSettings::CardSettings() : section("CardSettings#default") {}

// Skips the leading version number and blanks, then takes the first run of letters in lower case:
// "4.6.0 Abc-12" gives "CardSettings#abc". Null, or a text with no letters at that place, gives
// "CardSettings#".
std::string CardSettings::sectionForVersion(const char* versionText) {
  std::string word;
  const char* p = versionText ? versionText : "";
  while (*p && (isdigit(static_cast<unsigned char>(*p)) || *p == '.')) ++p;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  while (*p && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
    word.push_back(static_cast<char>(tolower(static_cast<unsigned char>(*p++))));
  return "CardSettings#" + word;
}

void CardSettings::setVersionText(const char* versionText) {
  hasContext = true;
  // Earlier results were worked out with the old section's switches and no longer hold.
  cache.clear();
  section = sectionForVersion(versionText);
  theLog.info("Key: %s", section.c_str());
}

// 0 stands for "not set" as well as a stored 0; _checkExtension treats both as no override.
int CardSettings::getRaw(const char* key) {
  int value = 0;
  thePrefs().get(section.c_str(), key, &value, 0, true);
  return value;
}

bool CardSettings::_checkExtension(const char* name) {
  if (!hasContext || name == nullptr) return false;
  // Without an extension list from the driver nothing counts as detected;
  // the preferences still switch an extension on or off.
  bool detected = false;
  size_t n = strlen(name);
  // An empty name is kept out because strstr would match it at once and `p` would never advance.
  for (const char* p = extensions; p != nullptr && n != 0 && (p = strstr(p, name)) != nullptr; p += n) {
    // Only whole words count: "GL_foo" is not accepted inside "GL_foobar", and the search goes on
    // behind that hit to find a separate "GL_foo" later in the list.
    bool startOk = p == extensions || p[-1] == ' ';
    bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) {
      detected = true;
      break;
    }
  }
  // The preference overrides the driver's list: -1 switches the extension off, 1 switches it on,
  // and any other number keeps the detected state.
  int forced = getRaw(name);
  bool result = forced == -1 ? false : forced == 1 ? true : detected;
  cache[name] = result;
  return result;
}

}  // namespace Hollin
