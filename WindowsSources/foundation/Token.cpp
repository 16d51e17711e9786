#include "foundation/Token.h"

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
    snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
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
