// Text helpers: upper-casing of interface texts, bounded copies, the two
// conversion points between the game's 8-bit text and the platform's text,
// and the number reader of the script readers.
//
// Every target is bounded: the size is passed, or taken from the array.
#pragma once

#include <cstddef>
#include <cstdint>

// The upper-case form of one byte of the game's 8-bit text.
unsigned char ToUpperGameChar(unsigned char c);

// Copies source into target upper-cased (at most targetSize - 1 bytes),
// always terminated.
void toupperstring(const char* source, char* target, size_t targetSize);
template <size_t N>
void toupperstring(const char* source, char (&target)[N])
{
    toupperstring(source, target, N);
}

// Copies src into dst (at most dstSize - 1 bytes), always terminated; a null
// src gives the empty text. False when the text was cut.
bool CopyText(char* dst, size_t dstSize, const char* src);

// Text stays 8-bit everywhere: both copy the text unchanged (bounded) and
// answer target.
char* ConvertToUnicode(const char* source, char* target, size_t targetSize);
char* ConvertFromUnicode(const char* source, char* target, size_t targetSize);
template <size_t N>
char* ConvertToUnicode(const char* source, char (&target)[N])
{
    return ConvertToUnicode(source, target, N);
}
template <size_t N>
char* ConvertFromUnicode(const char* source, char (&target)[N])
{
    return ConvertFromUnicode(source, target, N);
}

// The text read as a double by the standard conversion (leading blanks,
// sign, digits, point, exponent), rounded to float; 0 for an empty or null
// text.
float qln_atof(const char* text);

// The value qln_atof reads from a plain decimal of 1 to 15 digits (an
// optional '-', digits, at most one point): the digits as one integer and
// how many of them follow the point. With so few digits the integer is
// exact and one division by an exact power of ten rounds correctly, which
// is the standard conversion's value.
inline float PlainDecimalValue(uint64_t digits, int decimals, bool negative)
{
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = static_cast<double>(digits) / kTens[decimals];
    return static_cast<float>(negative ? -magnitude : magnitude);
}
