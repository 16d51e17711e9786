#include "foundation/Token.h"

#include <algorithm>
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

// "00" to "99".
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// "%.3f" of a float without the general formatter. A float has 24 bits of
// mantissa and 1000 needs 10, so value * 1000 is exact in a double;
// rounding that to an integer, ties to even, rounds the exact binary value
// as printf does. Answers 0 where the integer would not fit (huge values,
// infinities, not-a-number): those take the general path.
int FormatThreeDecimals(float value, char* out, size_t size)
{
    const double scaled = std::fabs(static_cast<double>(value) * 1000.0);
    if (!(scaled < 9.0e18))
        return 0;
    // Ties to even by hand: the library's rounding functions are calls that
    // save and restore the floating-point state, once per value written.
    uint64_t thousandths = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(thousandths);  // exact
    if (fraction > 0.5 || (fraction == 0.5 && (thousandths & 1) != 0))
        ++thousandths;
    const uint64_t whole = thousandths / 1000;
    const uint32_t decimals = static_cast<uint32_t>(thousandths % 1000);
    int wholeDigits = 1;
    for (uint64_t ten = 10; wholeDigits < 19 && whole >= ten; ten *= 10)
        ++wholeDigits;
    const bool negative = std::signbit(value);  // -0.0001 and -0 print "-0.000"
    const int n = (negative ? 1 : 0) + wholeDigits + 4;
    if (static_cast<size_t>(n) + 1 > size)
        return 0;
    // Written from the end, two digits at a time.
    char* p = out + n;
    *p = '\0';
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (decimals % 100), 2);
    *--p = static_cast<char>('0' + decimals / 100);
    *--p = '.';
    uint64_t rest = whole;
    while (rest >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    if (rest >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * rest, 2);
    } else {
        *--p = static_cast<char>('0' + rest);
    }
    if (negative)
        *--p = '-';
    return n;
}

}  // namespace

int CToken::FormatFloat(float value, char* out, size_t size)
{
    if (size == 0)
        return 0;
    // Saves write hundreds of thousands of these (the report's graphs).
    if (const int n = FormatThreeDecimals(value, out, size))
        return n;
    // to_chars gives the digits "%.3f" gives (both round the exact binary
    // value) without printf's format machinery.
    auto [end, ec] = std::to_chars(out, out + size - 1, static_cast<double>(value), std::chars_format::fixed, 3);
    if (ec == std::errc()) {
        *end = '\0';
        return static_cast<int>(end - out);
    }
    const int n = snprintf(out, size, "%.3f", static_cast<double>(value));
    return n < 0 ? 0 : std::min(n, static_cast<int>(size) - 1);
}

CToken::CToken(float value)
{
    type = TOK_FLOAT;
    FormatFloat(value, text, sizeof text);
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
