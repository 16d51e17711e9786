#include "foundation/Fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
char g_fatalText[CFatalError::kMaxMessage + 1];
}

CFatalError::CFatalError(const char* message)
{
    snprintf(m_message, sizeof m_message, "%s", message ? message : "");
}

void _AssertRelease(const char* format, ...)
{
    // Formatted aside first: an argument may be the text of the previous
    // fatal error, which lives in the buffer being written.
    char text[sizeof g_fatalText];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    memcpy(g_fatalText, text, sizeof g_fatalText);
    throw CFatalError(g_fatalText);
}

const char* GetFatalErrorText()
{
    return g_fatalText;
}
