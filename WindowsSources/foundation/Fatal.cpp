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
    va_list args;
    va_start(args, format);
    vsnprintf(g_fatalText, sizeof g_fatalText, format, args);
    va_end(args);
    throw CFatalError(g_fatalText);
}

const char* GetFatalErrorText()
{
    return g_fatalText;
}
