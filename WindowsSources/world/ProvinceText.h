// The bounded text buffers of the province's tooltips: every line is a
// localised format filled through the typed formatter, appended and cut at
// the buffer's end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/TextFormat.h"

namespace provtext {

constexpr size_t kSize = 4096;

inline void Append(char* buffer, const char* key, std::initializer_list<TextArg> args = {})
{
    char line[1024];
    FormatLocalised(line, sizeof line, key, args);
    const size_t n = std::strlen(buffer);
    if (n + 1 < kSize)
        std::snprintf(buffer + n, kSize - n, "%s", line);
}

inline void AppendText(char* buffer, const char* text)
{
    const size_t n = std::strlen(buffer);
    if (text && n + 1 < kSize)
        std::snprintf(buffer + n, kSize - n, "%s", text);
}

}  // namespace provtext
