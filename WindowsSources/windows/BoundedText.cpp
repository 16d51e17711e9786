#include "windows/BoundedText.h"

#include <cstring>
#include <vector>

#include "foundation/NewText.h"

namespace boundedtext {

namespace {

// Room for any one filled format: widths are at most 999 and the texts put
// into formats are names and other lines of the game.
constexpr size_t kFormatRoom = 16384;

std::string Fill(const char* key, const char* format, std::initializer_list<TextArg> args)
{
    static std::vector<char> out(kFormatRoom);
    FormatWith(out.data(), out.size(), key, format, args);
    return out.data();
}

}  // namespace

void CopyLines(char* out, size_t size, const char* text)
{
    if (!out || size == 0)
        return;
    out[0] = '\0';
    if (!text)
        return;
    const size_t n = std::strlen(text);
    size_t keep = n;
    if (n > size - 1) {
        keep = size - 1;
        // The last line end within the room; the line end itself is kept.
        size_t end = keep;
        while (end > 0 && text[end - 1] != '\n')
            --end;
        if (end > 0)
            keep = end;
    }
    std::memcpy(out, text, keep);
    out[keep] = '\0';
}

std::string Format(const char* key, std::initializer_list<TextArg> args)
{
    return Fill(key, TextStrings.GetString(key), args);
}

std::string FormatText(const char* name, const char* format, std::initializer_list<TextArg> args)
{
    if (!format)
        return std::string();
    if (FormatMatches(format, args))
        return Fill(name, format, args);
    return Fill(name, format, {});
}

}  // namespace boundedtext
