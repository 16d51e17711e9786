#include "Elements/Prefs.h"

#include <plist/plist.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Elements/Logging.h"
#include "Elements/LoggingPrefs.h"
#include "Elements/Paths.h"

namespace Hollin {

HX_FILE_LOGGER(log);
static Logging theLog("CardSettings", "info", Logging::kInfo);

Prefs* myPrefs = nullptr;
void* gDefaultsProfile = nullptr;
CardSettings* myCardSettings = nullptr;

namespace {

const char* kAppFolder = "vastmark-tolvane-2";

// Reads a property-list file (XML or binary); null when it cannot be read or
// is not a dictionary.
plist_t readPlistDict(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string data = buffer.str();
  if (data.empty() || data.size() > 0x7FFFFFFF) return nullptr;
  plist_t root = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (root != nullptr && plist_get_node_type(root) != PLIST_DICT) {
    plist_free(root);
    root = nullptr;
  }
  if (root == nullptr) log.error("%s: not a property-list dictionary", path.c_str());
  return root;
}

void reportMissing() {
  try {
    throw RegException();
  } catch (const RegException& e) {
    if (log.isEnabled(Logging::kWarning)) log.message("WARNING", e);
  }
}

// The text of (section, key) in a dictionary of dictionaries.
bool lookupIn(plist_t root, const char* section, const char* key, std::string* value) {
  if (root == nullptr || section == nullptr || key == nullptr) return false;
  plist_t dict = plist_dict_get_item(root, section);
  if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return false;
  plist_t item = plist_dict_get_item(dict, key);
  if (item == nullptr) return false;
  if (plist_get_node_type(item) != PLIST_STRING) {
    // Values are stored as text; anything else is not understood.
    log.error("preference %s/%s is not a text value; ignored", section, key);
    return false;
  }
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(item, &length);
  value->assign(text ? text : "", text ? static_cast<size_t>(length) : 0);
  return true;
}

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

void Prefs::loadStore() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mStore) plist_free(static_cast<plist_t>(mStore));
  mStore = nullptr;
  std::string path = storePath();
  if (!path.empty()) mStore = readPlistDict(path);
}

void Prefs::setDefaultsFilename(const char* path) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (gDefaultsProfile) plist_free(static_cast<plist_t>(gDefaultsProfile));
  gDefaultsProfile = path ? readPlistDict(path) : nullptr;
}

bool Prefs::hasDefaults() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return gDefaultsProfile != nullptr;
}

bool Prefs::lookup(const char* section, const char* key, std::string* value, bool* fromUser, bool useDefaults) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (lookupIn(static_cast<plist_t>(mStore), section, key, value)) {
    *fromUser = true;
    return true;
  }
  *fromUser = false;
  return useDefaults && lookupIn(static_cast<plist_t>(gDefaultsProfile), section, key, value);
}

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
  if (defaultText != nullptr) {
    copyCut(buffer, capacity, defaultText);
    if (length) *length = static_cast<int>(strlen(defaultText));
  }
  return true;
}

bool Prefs::get(const char* section, const char* key, int* value, int defaultValue, bool useDefaults) {
  char buffer[20];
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
  char buffer[500];
  buffer[0] = '\0';
  int length = sizeof(buffer);
  bool result = get(section, key, buffer, &length, defaultValue.c_str(), useDefaults);
  *value = buffer;
  return result;
}

bool Prefs::set(const char* section, const char* key, const char* value) {
  try {
    if (section == nullptr || key == nullptr) HX_THROW_OS("create target dictionary", 0);
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::string path = storePath();
    if (path.empty()) HX_THROW_OS("create target dictionary", 0);
    if (mStore == nullptr) mStore = plist_new_dict();
    plist_t root = static_cast<plist_t>(mStore);
    plist_t dict = plist_dict_get_item(root, section);
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) {
      plist_dict_set_item(root, section, plist_new_dict());
      dict = plist_dict_get_item(root, section);
    }
    plist_dict_set_item(dict, key, plist_new_string(value ? value : ""));

    // Written through at once, via a temporary file so that a failed write
    // never leaves a damaged store behind.
    std::string folder = path.substr(0, path.rfind('/'));
    CreatePathIfNeeded(folder.c_str());
    char* xml = nullptr;
    uint32_t size = 0;
    plist_to_xml(root, &xml, &size);
    if (xml == nullptr) HX_THROW_OS("create target dictionary", 0);
    std::string temp = path + ".tmp";
    FILE* file = fopen(temp.c_str(), "wb");
    bool ok = file != nullptr && fwrite(xml, 1, size, file) == size;
    if (file != nullptr && fclose(file) != 0) ok = false;
    plist_to_xml_free(xml);
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
      remove(temp.c_str());
      HX_THROW_OS("write preferences", static_cast<unsigned>(errno));
    }
    return true;
  } catch (const osExcept& e) {
    if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
    return false;
  }
}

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

void installPrefsLoggingReader() { setLoggingPrefReader(&readLoggingPref); }

// ---------------------------------------------------------------------------

CardSettings::CardSettings() : section("CardSettings#default") {}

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
  cache.clear();
  section = sectionForVersion(versionText);
  theLog.info("Key: %s", section.c_str());
}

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
  for (const char* p = extensions; p != nullptr && n != 0 && (p = strstr(p, name)) != nullptr; p += n) {
    bool startOk = p == extensions || p[-1] == ' ';
    bool endOk = p[n] == '\0' || p[n] == ' ';
    if (startOk && endOk) {
      detected = true;
      break;
    }
  }
  int forced = getRaw(name);
  bool result = forced == -1 ? false : forced == 1 ? true : detected;
  cache[name] = result;
  return result;
}

}  // namespace Hollin
