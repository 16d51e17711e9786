// The one way to fill a localised format: the text table is data that a mod
// replaces, so its formats are outside input. A format is used only when its
// conversions match the kinds and the count of the arguments given;
// otherwise the result is the key itself (each such key logged once).
//
// Accepted conversions: %d %i %u %x %X %c (integers), %f %F %e %E %g %G
// (floats), %s (texts), each with the flags "-+ #0", a width and a
// precision written as digits, and the length letters h, l and ll for
// integers. "%%" is a literal percent sign, and so is a colour code (a
// percent sign and three digits 0 to 7, "%777") when no conversion letter
// follows its digits. Everything else after a percent sign ("%n", "%p",
// '*' widths, "%1$d") refuses the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct TextArg {
    enum Kind { kInt, kFloat, kText };
    TextArg(int v) : kind(kInt), i(v) {}
    TextArg(long v) : kind(kInt), i(v) {}
    TextArg(unsigned v) : kind(kInt), i(v) {}
    TextArg(float v) : kind(kFloat), f(v) {}
    TextArg(double v) : kind(kFloat), f(v) {}
    TextArg(const char* v) : kind(kText), s(v ? v : "") {}
    Kind kind;
    long long i = 0;
    double f = 0.0;
    const char* s = "";
};

// Looks key up in TextStrings and fills out (size bytes, always terminated;
// a longer result is cut) from its format and the arguments. Answers out.
const char* FormatLocalised(char* out, size_t size, const char* key, std::initializer_list<TextArg> args);

// The same with a format text already at hand; key names it in the log and
// is the result when the format does not match.
const char* FormatWith(char* out, size_t size, const char* key, const char* format,
                       std::initializer_list<TextArg> args);

// Whether a format's conversions match the argument kinds, in order and in
// number.
bool FormatMatches(const char* format, std::initializer_list<TextArg> args);

// Forgets which keys were logged (tests).
void ResetFormatLog();
