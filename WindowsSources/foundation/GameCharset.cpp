/*
 * Converts text between Windows-1252 bytes and UTF-8 around one table, kHigh, which is indexed by
 * byte in one direction and searched by code point in the other. Both conversions clear out before
 * they read, so text must not point into out, and clear it again on failure, so no partial result
 * is left. A null text counts as empty and succeeds.
 */
#include "foundation/GameCharset.h"

#include <cstdint>

namespace {

// The code points of the bytes 0x80 to 0x9F; 0 where the byte is unassigned.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point, or -1.
int ByteOf(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    // Code points 0x80 to 0x9F end here too, since kHigh holds none of them.
    return -1;
}

void PutUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Three bytes are enough, as the largest code point in kHigh is 0x2122. The euro sign
        // 0x20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

bool GameTextToUtf8(const char* text, std::string& out)
{
    out.clear();
    if (!text)
        return true;
    // Read as unsigned, so that a byte from 0x80 up gives a table index and not a negative number.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        uint32_t cp = *p;
        if (cp >= 0x80 && cp < 0xA0) {
            cp = kHigh[cp - 0x80];
            if (cp == 0) {
                out.clear();
                return false;
            }
        }
        PutUtf8(cp, out);
    }
    return true;
}

bool Utf8ToGameText(const char* text, std::string& out)
{
    out.clear();
    if (!text)
        return true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t cp = 0;
        int more = 0;
        // The smallest code point that needs this sequence length; a lower result is an overlong
        // form, such as C0 80 for 0, and is refused below.
        uint32_t least = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            more = 1;
            least = 0x80;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            more = 2;
            least = 0x800;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            more = 3;
            least = 0x10000;
        } else {
            out.clear();
            return false;
        }
        ++p;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {  // also stops at the terminator
                out.clear();
                return false;
            }
            cp = (cp << 6) | (*p & 0x3F);
        }
        const int byte = cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? -1 : ByteOf(cp);
        if (byte <= 0) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}
