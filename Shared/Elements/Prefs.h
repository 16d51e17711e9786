// The platform layer's settings store: named sections of key -> text values.
// A value is looked up in the user's preferences (a property-list file under
// $XDG_CONFIG_HOME/vastmark-tolvane-2/), then in the "defaults.plist" shipped
// beside the program, then the caller's default is used.
#pragma once

#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Hollin {

// A preferences item that must exist is missing.
class RegException : public std::exception {
 public:
  const char* what() const noexcept override { return "Registry missing item"; }
};

class Prefs {
 public:
  // Loads the defaults file: the resources folder plus "defaults.plist".
  Prefs();
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // Replaces the defaults by the file at `path` (taken as given).
  void setDefaultsFilename(const char* path);

  // On entry *length is the buffer's capacity. The value is copied cut to
  // capacity - 1 characters and terminated; *length becomes the value's full
  // length. Answers false when the value came from the user's preferences,
  // true otherwise (defaults file, caller's default, or nothing at all).
  bool get(const char* section, const char* key, char* buffer, int* length, const char* defaultText,
           bool useDefaults);
  bool get(const char* section, const char* key, int* value, int defaultValue, bool useDefaults);
  bool get(const char* section, const char* key, float* value, float defaultValue, bool useDefaults);
  bool get(const char* section, const char* key, std::string* value, const std::string& defaultValue,
           bool useDefaults);

  // Stores the value and writes the user's preferences to disk at once.
  // False when the store cannot be written.
  bool set(const char* section, const char* key, const char* value);
  // A top-level value of any property-list kind (the registry keeps each of
  // its roots as one dictionary): a deep copy owned by the caller (free it
  // with plist_free), or null when there is none.
  void* copyValue(const char* name);
  // Stores a deep copy of the value under `name` and writes the store at
  // once. False when it cannot be written.
  bool setValue(const char* name, const void* value);

  // The texts of the array `key` at the top of the defaults file (the
  // launch reads "dataDirs" this way); empty when there is none.
  std::vector<std::string> defaultsArray(const char* key);

  // Whether a defaults file was read.
  bool hasDefaults();

  // The user's preference file.
  static std::string storePath();

 private:
  void loadStore();
  // Writes the user's store through a temporary file; throws on failure.
  void writeStore();
  bool lookup(const char* section, const char* key, std::string* value, bool* fromUser, bool useDefaults);

  std::recursive_mutex mMutex;
  void* mStore = nullptr;  // plist dictionary of the user's preferences
};

// The one preferences object; null until first needed. Users create it with
// thePrefs() when it is null.
extern Prefs* myPrefs;
Prefs& thePrefs();

// The loaded defaults file (a property-list dictionary), or null when it
// could not be read.
extern void* gDefaultsProfile;

// Makes the loggers read their enabled levels from the section "logging".
void installPrefsLoggingReader();

// Per-driver OpenGL switches: the section "CardSettings#" plus the driver's
// word from the OpenGL version text. Without a context the section stays
// "CardSettings#default".
class CardSettings {
 public:
  CardSettings();

  // The driver section of an OpenGL version text: its leading digits and
  // dots, then blanks, are skipped and the following run of ASCII letters,
  // in lower case, is the driver word (possibly empty).
  static std::string sectionForVersion(const char* versionText);
  // Sets the section from a version text, clears the extension cache and
  // logs "Key: <section>" at the info level. The context object of the
  // OpenGL layer calls this when it gives the card settings a context.
  void setVersionText(const char* versionText);

  // The integer preference (section, key) with default 0, defaults included.
  int getRaw(const char* key);
  // The answer of an extension check, -1 in the preferences forcing it off
  // and 1 forcing it on. Without a context it is false; with a context but
  // no extension list yet only the preferences can make it true.
  bool _checkExtension(const char* name);

  std::string section;
  const char* extensions = nullptr;
  std::map<std::string, bool> cache;
  bool hasContext = false;
};

extern CardSettings* myCardSettings;

}  // namespace Hollin
