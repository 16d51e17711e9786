#include "foundation/Text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

unsigned char ToUpperGameChar(unsigned char c)
{
    if (c >= 0x61 && c <= 0x7A)
        return c - 0x20;
    if (c >= 0xE0)
        return c - 0x20;
    switch (c) {
    case 0x8A: return 0x7A;
    case 0x8C: return 0x7C;
    case 0x9C: return 0x8C;
    case 0x9F: return 0x8F;
    case 0xB3: return 0xA3;
    case 0xB9: return 0xA5;
    case 0xBF: return 0xAF;
    default: return c;
    }
}

void toupperstring(const char* source, char* target, size_t targetSize)
{
    if (!target || targetSize == 0)
        return;
    size_t i = 0;
    if (source)
        for (; source[i] && i + 1 < targetSize; ++i)
            target[i] = static_cast<char>(ToUpperGameChar(static_cast<unsigned char>(source[i])));
    target[i] = '\0';
}

bool CopyText(char* dst, size_t dstSize, const char* src)
{
    if (!dst || dstSize == 0)
        return false;
    if (!src) {
        dst[0] = '\0';
        return true;
    }
    size_t len = strlen(src);
    size_t n = len < dstSize ? len : dstSize - 1;
    memmove(dst, src, n);
    dst[n] = '\0';
    return n == len;
}

char* ConvertToUnicode(const char* source, char* target, size_t targetSize)
{
    CopyText(target, targetSize, source);
    return target;
}

char* ConvertFromUnicode(const char* source, char* target, size_t targetSize)
{
    CopyText(target, targetSize, source);
    return target;
}

float qln_atof(const char* text)
{
    if (!text)
        return 0.0f;
    // Plain decimals, nearly every number a save or table holds, go through
    // from_chars, which reads the same digits to the same value as strtod
    // without its locale and slow paths. Signs, spaces, hexadecimal, words
    // and out-of-range values are left to strtod.
    const char* p = text[0] == '-' ? text + 1 : text;
    // The commonest form, digits with a few decimals ("3335.667"), read
    // without the general reader.
    {
        // Whole digits, then decimals after one point.
        uint64_t digits = 0;
        const char* q = p;
        for (unsigned d; (d = static_cast<unsigned>(*q) - '0') < 10; ++q)
            digits = digits * 10 + d;
        const char* point = q;
        int decimals = 0;
        if (*q == '.') {
            for (unsigned d; (d = static_cast<unsigned>(*++q) - '0') < 10;)
                digits = digits * 10 + d;
            decimals = static_cast<int>(q - point - 1);
        }
        const int count = static_cast<int>(point - p) + decimals;
        if (*q == '\0' && count > 0 && count <= 15)
            return PlainDecimalValue(digits, decimals, p != text);
    }
    bool plain = (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
    if (plain && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        plain = false;
    if (plain) {
        double value = 0.0;
        auto [end, ec] = std::from_chars(text, text + strlen(text), value);
        if (ec == std::errc())
            return static_cast<float>(value);
    }
    return static_cast<float>(strtod(text, nullptr));
}
