#include "WindowsCompat/Stricmp.h"

#include <cctype>

namespace Windows {

int stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ua = static_cast<unsigned char>(*a);
        unsigned char ub = static_cast<unsigned char>(*b);
        // tolower only sees values it is defined for; bytes from 0x80 up
        // stay as they are and keep their signed-char order (before ASCII).
        signed char ca = static_cast<signed char>(ua < 0x80 ? std::tolower(ua) : ua);
        signed char cb = static_cast<signed char>(ub < 0x80 ? std::tolower(ub) : ub);
        if (ca != cb) {
            if (ua == 0) return -1;
            if (ub == 0) return 1;
            return ca < cb ? -1 : 1;
        }
        if (ua == 0) return 0;
    }
}

}  // namespace Windows
