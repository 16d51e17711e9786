#include "foundation/Token.h"

#include <charconv>
#include <cstdio>
#include <cstring>

CToken::CToken(int value)
{
    type = TOK_NUMBER;
    snprintf(text, sizeof text, "%d", value);
}

CToken::CToken(float value)
{
    type = TOK_FLOAT;
    // Saves write thousands of these: to_chars gives the digits "%.3f" gives
    // (both round the exact binary value) without printf's format machinery.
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
