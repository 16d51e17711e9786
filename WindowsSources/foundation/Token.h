// CToken: one token of the script syntax, its type and its text. A plain
// value: the parser copies tokens whole, and the writer builds them.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "foundation/Keywords.h"

class CToken {
public:
    // Capacity of the text, terminator included: a token holds at most 1023
    // characters.
    static constexpr int kTextSize = 1024;

    // Only the terminator is set: the bytes after it are never read, and
    // clearing the whole 1 KB for every token written was most of a save's
    // time.
    CToken() { text[0] = '\0'; }
    // Copies carry the text up to its terminator only: statements copy
    // three tokens each, and whole 1 KB buffers made that the reader's
    // largest cost.
    CToken(const CToken& other) : type(other.type) { CopyTextOf(other); }
    CToken& operator=(const CToken& other)
    {
        if (this != &other) {
            type = other.type;
            CopyTextOf(other);
        }
        return *this;
    }
    // Number (569), printed as "%d".
    explicit CToken(int value);
    // Float (570), printed with three decimals ("%.3f": 0.5 gives 0.500).
    explicit CToken(float value);
    // That text of a float into out (size bytes, terminated): its length.
    static int FormatFloat(float value, char* out, size_t size);
    // Bool (571): "yes" or "no".
    explicit CToken(bool value);
    // String (572), the text copied (cut at 1023 characters). The pointer
    // form is a template so that a 256-byte array picks the array form (the
    // two would be equally good matches otherwise).
    template <class P, std::enable_if_t<std::is_same_v<P, const char*> || std::is_same_v<P, char*>, int> = 0>
    explicit CToken(P source)
    {
        Init(TOK_STRING, source);
    }
    // Copies at most the array's 256 bytes: the array need not be terminated.
    explicit CToken(const char (&text)[256]);

    // Sets the type and copies the text (cut at 1023 characters; a null text
    // gives the empty text).
    void Init(CGXTokenType type, const char* text);

    CGXTokenType GetType() const { return type; }
    const char* GetText() const { return text; }

    CGXTokenType type = TOK_NONE;
    char text[kTextSize];

private:
    void CopyTextOf(const CToken& other)
    {
        size_t n = 0;
        while (n < kTextSize - 1 && other.text[n])
            ++n;
        std::memcpy(text, other.text, n);
        text[n] = '\0';
    }
};
