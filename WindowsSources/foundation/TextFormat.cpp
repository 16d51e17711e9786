/*
 * Fills a format from a list of typed values, after checking the whole format against them.
 * FormatLocalised fetches the format and passes it to FormatWith, which writes from it only when
 * FormatMatches accepts it; otherwise Refuse puts the key in the buffer. The check and the writing
 * both split the format with ReadConversion, so they agree on where each conversion ends and which
 * value it takes. The set of keys already logged is kept between calls.
 */
#include "foundation/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Elements/Logging.h"
#include "foundation/NewText.h"

HX_FILE_LOGGER(s_log);

namespace {

std::set<std::string>& LoggedKeys()
{
    static std::set<std::string> keys;
    return keys;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Conv { kLiteral, kInt, kChar, kFloat, kText, kBad };

// One piece of the format after a percent sign: what it converts, how many
// bytes it spans (percent sign included) and the conversion without length
// letters.
struct Conversion {
    Conv conv = Conv::kBad;
    size_t length = 0;
    char text[64] = {};
};

// Each return before the last, other than the two for literals, leaves kBad with length 0, so a
// caller that stepped on by it would never advance.
Conversion ReadConversion(const char* p)
{
    Conversion conversion;
    // p points at '%'.
    if (p[1] == '%') {
        conversion.conv = Conv::kLiteral;
        conversion.length = 2;
        return conversion;
    }
    // Three octal digits can also be a width: "%100d" is an integer 100 wide, while "%100" before
    // a space is a colour code. The end of the text is tested apart because strchr also finds the
    // terminator.
    if (IsOctal(p[1]) && IsOctal(p[2]) && IsOctal(p[3])) {
        char next = p[4];
        if (next == '\0' || (!strchr("diuxXcfFeEgGs.hl", next) && !IsDigit(next))) {
            conversion.conv = Conv::kLiteral;
            conversion.length = 4;
            return conversion;
        }
    }
    size_t i = 1;
    size_t out = 0;
    conversion.text[out++] = '%';
    bool overflow = false;
    auto keep = [&](char c) {
        // Four bytes stay free for the two length letters, the conversion letter and the
        // terminator added below. Flags may repeat without limit, so a long run of them sets
        // overflow and the format is refused.
        if (out + 4 < sizeof conversion.text)
            conversion.text[out++] = c;
        else
            overflow = true;
    };
    while (p[i] && strchr("-+ #0", p[i]))
        keep(p[i++]);
    for (int n = 0; IsDigit(p[i]); ++n) {
        if (n >= 3)
            return conversion;  // widths above 999 are no format of ours
        keep(p[i++]);
    }
    if (p[i] == '.') {
        keep(p[i++]);
        for (int n = 0; IsDigit(p[i]); ++n) {
            if (n >= 2)
                return conversion;
            keep(p[i++]);
        }
    }
    bool lengthGiven = false;
    if (p[i] == 'h') {
        lengthGiven = true;
        ++i;
        if (p[i] == 'h')
            ++i;
    } else if (p[i] == 'l') {
        lengthGiven = true;
        ++i;
        if (p[i] == 'l')
            ++i;
    }
    char c = p[i];
    if (c == '\0')
        return conversion;
    Conv conv = Conv::kBad;
    if (strchr("diuxX", c))
        conv = Conv::kInt;
    else if (c == 'c' && !lengthGiven)
        conv = Conv::kChar;
    else if (strchr("fFeEgG", c) && !lengthGiven)
        conv = Conv::kFloat;
    else if (c == 's' && !lengthGiven)
        conv = Conv::kText;
    if (conv == Conv::kBad || overflow)
        return conversion;
    // The format's own length letters were skipped, not kept: "%hd" and "%ld" both become "%lld",
    // since TextArg holds its integers as long long.
    if (conv == Conv::kInt) {
        conversion.text[out++] = 'l';
        conversion.text[out++] = 'l';
    }
    conversion.text[out++] = c;
    conversion.text[out] = '\0';
    conversion.conv = conv;
    conversion.length = i + 1;
    return conversion;
}

// Kinds are not converted into each other: "%f" with an int value does not fit, as snprintf would
// then read an argument of the wrong type.
bool KindFits(Conv conv, TextArg::Kind kind)
{
    switch (conv) {
    case Conv::kInt:
    case Conv::kChar:
        return kind == TextArg::kInt;
    case Conv::kFloat:
        return kind == TextArg::kFloat;
    case Conv::kText:
        return kind == TextArg::kText;
    default:
        return false;
    }
}

void Refuse(char* out, size_t size, const char* key, const char* why)
{
    const char* name = key ? key : "";
    std::string folded(name);
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    // The set holds the key with A to Z lowered, so spellings that differ only in case share one
    // log line.
    if (LoggedKeys().insert(folded).second)
        s_log.error("text %s: %s; the key is shown instead", name, why);
    // The key goes in as a value, not as the format, so percent signs in it come out as they are.
    snprintf(out, size, "%s", name);
}

}  // namespace

bool FormatMatches(const char* format, std::initializer_list<TextArg> args)
{
    if (!format)
        return false;
    auto arg = args.begin();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            ++p;
            continue;
        }
        Conversion conversion = ReadConversion(p);
        if (conversion.conv == Conv::kBad)
            return false;
        if (conversion.conv != Conv::kLiteral) {
            if (arg == args.end() || !KindFits(conversion.conv, arg->kind))
                return false;
            ++arg;
        }
        p += conversion.length;
    }
    // Values left over refuse the format too: "%d" with two values is no match.
    return arg == args.end();
}

const char* FormatWith(char* out, size_t size, const char* key, const char* format,
                       std::initializer_list<TextArg> args)
{
    if (!out || size == 0)
        return out;
    out[0] = '\0';
    if (!FormatMatches(format, args)) {
        Refuse(out, size, key, format ? "its format does not fit the values given" : "no format");
        return out;
    }
    size_t pos = 0;
    // snprintf answers the length it would have written, so pos is clamped to the last byte: size
    // 8, pos 5 and 10 written give 7, which ends the loop.
    auto put = [&](int written) {
        if (written > 0)
            pos += static_cast<size_t>(written);
        if (pos > size - 1)
            pos = size - 1;
    };
    // The bare "%d" and "%s" of nearly every text are written without
    // snprintf reading the conversion again: the same characters, cut where
    // it would cut them (put's clamp), as the texts are filled every frame.
    auto putBytes = [&](const char* bytes, size_t n) {
        std::memcpy(out + pos, bytes, std::min(n, size - 1 - pos));
        put(static_cast<int>(std::min<size_t>(n, size)));
    };
    // The check above proved that each conversion has a value of its kind, so arg is read without
    // testing for the end, and kBad, whose zero length would stall the loop, cannot come up.
    auto arg = args.begin();
    for (const char* p = format; *p && pos < size - 1;) {
        if (*p != '%') {
            out[pos++] = *p++;
            continue;
        }
        Conversion conversion = ReadConversion(p);
        switch (conversion.conv) {
        case Conv::kLiteral:
            if (conversion.length == 2)
                out[pos++] = '%';
            else
                put(snprintf(out + pos, size - pos, "%.4s", p));
            break;
        case Conv::kInt:
            // Only a bare "%d" or "%i" goes this way. The longest long long takes 20 characters,
            // so to_chars cannot run out of room in 24.
            if (conversion.length == 2 && p[1] != 'u' && p[1] != 'x' && p[1] != 'X') {
                char digits[24];
                char* end = std::to_chars(digits, digits + sizeof digits, arg->i).ptr;
                putBytes(digits, static_cast<size_t>(end - digits));
            } else {
                put(snprintf(out + pos, size - pos, conversion.text, arg->i));
            }
            ++arg;
            break;
        case Conv::kChar:
            put(snprintf(out + pos, size - pos, conversion.text, static_cast<int>(arg->i)));
            ++arg;
            break;
        case Conv::kFloat:
            put(snprintf(out + pos, size - pos, conversion.text, arg->f));
            ++arg;
            break;
        case Conv::kText:
            if (conversion.length == 2)
                putBytes(arg->s, std::strlen(arg->s));
            else
                put(snprintf(out + pos, size - pos, conversion.text, arg->s));
            ++arg;
            break;
        case Conv::kBad:
            break;
        }
        p += conversion.length;
    }
    // putBytes and the single characters write no terminator, so the text is closed here.
    out[pos < size ? pos : size - 1] = '\0';
    return out;
}

const char* FormatLocalised(char* out, size_t size, const char* key, std::initializer_list<TextArg> args)
{
    return FormatWith(out, size, key, TextStrings.GetString(key), args);
}

void ResetFormatLog() { LoggedKeys().clear(); }
