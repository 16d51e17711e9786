#include "WindowsCompat/Stricmp.h"

namespace Windows {

int stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ua = static_cast<unsigned char>(*a);
        unsigned char ub = static_cast<unsigned char>(*b);
        // Equal bytes are equal folded: the common case of long equal
        // prefixes (picture paths) skips the folding.
        if (ua == ub) {
            if (ua == 0) return 0;
            continue;
        }
        // Only ASCII capitals fold (the "C" locale's tolower, without its
        // call: the script lexer compares every word of every file here);
        // bytes from 0x80 up stay as they are and keep their signed-char
        // order (before ASCII).
        signed char ca = static_cast<signed char>(ua >= 'A' && ua <= 'Z' ? ua + ('a' - 'A') : ua);
        signed char cb = static_cast<signed char>(ub >= 'A' && ub <= 'Z' ? ub + ('a' - 'A') : ub);
        if (ca != cb) {
            if (ua == 0) return -1;
            if (ub == 0) return 1;
            return ca < cb ? -1 : 1;
        }
        if (ua == 0) return 0;
    }
}

}  // namespace Windows
