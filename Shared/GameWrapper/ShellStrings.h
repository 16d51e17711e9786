// The shell's own resource strings (window title, message-box buttons,
// alert texts), looked up by table and key.
#pragma once

namespace Hollin {
// The text of `key` in `table`, or `defaultValue` when there is none.
const char* localizedString(const char* table, const char* key, const char* defaultValue);
}
