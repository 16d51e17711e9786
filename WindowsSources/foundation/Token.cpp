#include "foundation/Token.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

CToken::CToken(int value)
{
    type = TOK_NUMBER;
    snprintf(text, sizeof text, "%d", value);
}

namespace {

// "%.3f" of a float without the general formatter. A float has 24 bits of
// mantissa and 1000 needs 10, so value * 1000 is exact in a double;
// rounding that to an integer, ties to even, rounds the exact binary value
// as printf does. Answers false where the integer would not fit (huge
// values, infinities, not-a-number): those take the general path.
bool FormatThreeDecimals(float value, char* out, size_t size)
{
    const double scaled = static_cast<double>(value) * 1000.0;
    if (!(std::fabs(scaled) < 9.0e18))
        return false;
    const double rounded = std::nearbyint(scaled);
    uint64_t thousandths = static_cast<uint64_t>(std::fabs(rounded));
    char digits[32];
    int n = 0;
    // The three decimals, then the whole part (at least one digit).
    for (int i = 0; i < 3; ++i) {
        digits[n++] = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    }
    digits[n++] = '.';
    do {
        digits[n++] = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    } while (thousandths);
    // The sign of the float itself: -0.0001 and -0 print "-0.000".
    if (std::signbit(value))
        digits[n++] = '-';
    if (static_cast<size_t>(n) + 1 > size)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
    return true;
}

}  // namespace

CToken::CToken(float value)
{
    type = TOK_FLOAT;
    // Saves write hundreds of thousands of these (the report's graphs).
    if (FormatThreeDecimals(value, text, sizeof text))
        return;
    // to_chars gives the digits "%.3f" gives (both round the exact binary
    // value) without printf's format machinery.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, static_cast<double>(value),
                                   std::chars_format::fixed, 3);
    if (ec != std::errc())
        snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    else
        *end = '\0';
}

CToken::CToken(bool value)
{
    Init(TOK_BOOL, value ? "yes" : "no");
}

CToken::CToken(const char (&source)[256])
{
    // The array may be full without a terminator: never read past it.
    type = TOK_STRING;
    size_t n = strnlen(source, sizeof source);
    memcpy(text, source, n); // at most 256 of the 1023 characters
    text[n] = '\0';
}

void CToken::Init(CGXTokenType newType, const char* source)
{
    type = newType;
    snprintf(text, sizeof text, "%s", source ? source : "");
}
