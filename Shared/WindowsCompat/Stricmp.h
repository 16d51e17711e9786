// Case-insensitive comparison of zero-terminated texts.
#pragma once

namespace Windows {

// Compares after tolower, byte by byte; answers exactly -1 (a sorts first,
// including a being a proper prefix of b), 0 (equal) or 1.
int stricmp(const char* a, const char* b);

}  // namespace Windows
