#include "GameWrapper/ShellStrings.h"

#include <cstring>

namespace Hollin {

namespace {
struct Entry {
  const char* table;
  const char* key;
  const char* text;
};
const Entry kStrings[] = {
    {"GameWrapper", "windTitle", "Vastmark Tolvane 2"},
    // Control-key shortcuts that stay with the desktop: Q quits the program.
    {"GameWrapper", "passthroughCommands", "q"},
    {"GameWrapper", "yes", "Yes"},
    {"GameWrapper", "no", "No"},
    {"GameWrapper", "cancel", "Cancel"},
    {"GameWrapper", "ok", "OK"},
    {"GameWrapper", "settingsTitle", "Vastmark Tolvane 2 Settings"},
    {"GameWrapper", "aboutTitle", "About Vastmark Tolvane 2"},
};
}  // namespace

const char* localizedString(const char* table, const char* key, const char* defaultValue) {
  if (table && key)
    for (const Entry& e : kStrings)
      if (strcmp(e.table, table) == 0 && strcmp(e.key, key) == 0) return e.text;
  return defaultValue;
}

}  // namespace Hollin
