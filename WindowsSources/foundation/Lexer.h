// CLexer: the tokeniser of the shared script syntax. One lexer reads one
// file and delivers CToken values: punctuation, quoted strings, keywords
// (matched ignoring case), numbers and plain words. It skips comments (# ; !
// to the end of the line), switches groups of lines on or off by the
// scenario's parse options (directive lines begun by the byte 0xA4), gives
// one token of look-ahead and counts lines for error messages.
//
// The writer opens a lexer with a write mode and writes to its stream; it
// asks GetString for the fixed text of a token type.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/Keywords.h"
#include "foundation/NewText.h"
#include "foundation/Token.h"

class CLexer {
public:
    static constexpr int kPathSize = 1024;
    // A directive line holds at most 8191 characters.
    static constexpr int kDirectiveSize = 8192;

    // Opens `name` with the standard stream mode `mode`, the mod folder's
    // copy ("%s/%s") first. A file found nowhere is the fatal error
    // "Couldn't open file:%s\n".
    CLexer(const char* name, const char* mode);
    virtual ~CLexer();
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // Fills the keyword tree from tokDescriptor. Called once at start-up,
    // before any script is read; further calls do nothing.
    static void InitTokens();
    // Empties the keyword tree (program end, tests).
    static void KillTokens();

    // Makes the next token the current token: 1 when a token was read, 0 at
    // the end of the file (or when a malformed directive line ended the
    // reading).
    int getTok();
    // The next token without consuming it; its type is TOK_EOF (576) at the
    // end of the file.
    CToken* peek();

    // Reads on from here through white space, commas and plain decimals (at
    // most 15 digits, an optional '-' and one point), appending each number
    // as qln_atof reads it: what reading those tokens one by one gives, for
    // the long lists of numbers of saved games. Stops before the first other
    // token, and wherever the token reader must decide (a word that goes on
    // into the next block, a peeked token, a reading that ended); answers
    // how many numbers it appended.
    int ReadPlainNumbers(std::vector<float>& out);

    // The fixed text of a token type for writing, the keyword's text for a
    // keyword number, null for every other type.
    virtual const char* GetString(int type);

    // The token type of a character that stands alone (0 for a character
    // that begins a word).
    static int isSingleCharTok(char c);
    // The type of the current text taken as a word: keyword number, 569 when
    // it is made of digits, '.' and '-' only (also when empty), else 572.
    int isMultiCharTok();

    // What the parser reads.
    CToken& GetToken() { return m_token; }
    const CToken& GetToken() const { return m_token; }
    int GetLineCount() const { return m_nLineCount; }
    // The line (1-based) on which the current token began; reading a token
    // may consume the line end after it, which GetLineCount then counts.
    int GetTokenLine() const { return m_nTokenLine; }
    const char* GetPath() const { return m_szPath; }
    FILE* GetStream() { return m_pStream; }
    // Opening braces read (peeked ones included) minus closing braces: above
    // 0 at the end of the file when the file ends inside a block.
    int GetBraceDepth() const { return m_nBraceDepth; }

    // The keyword tree: keyword text to number, ignoring case.
    static CText _TokenTree;

    // Fields, in the order the parser and the writer know them.
    int32_t m_nLastResult = 0;   // what peek's read answered
    FILE* m_pStream = nullptr;   // owned
    CToken m_token;              // the current token
    int32_t m_bPending = 0;      // set by peek, cleared by getTok
    int32_t m_bSkipping = 0;     // lines of a conditional block switched off
    int32_t m_nLineCount = 0;    // line feeds consumed so far
    int32_t m_nTokenLine = 1;    // where the current token began
    char m_szPath[kPathSize] = {};

private:
    // The input is read in blocks: the tokeniser looks at every byte of
    // files of several megabytes (saved games), and a stream call per byte
    // was most of a load's time.
    static constexpr int kBlockSize = 64 * 1024;
    // The next byte, or EOF.
    int NextByte()
    {
        if (m_pNext == m_pEnd && !Fill())
            return EOF;
        return *m_pNext++;
    }
    // Reads the next block when every byte of this one is used: false at the
    // end of the file (or on a read error, which ends the reading as the end
    // does).
    bool Fill();
    // Reads the rest of the line up to the line feed (consumed, not stored),
    // keeping the bytes in buf when one is given: false when the file ends
    // first. *length gets the bytes before the line feed, or -1 when buf is
    // full.
    bool ReadRestOfLine(char* buf, int size, int* length);

    int ReadToken();
    int ReadWord(int first);
    // isMultiCharTok's answer for the current text, told whether the text
    // is made of digits, '.' and '-' only.
    int TypeOfWord(bool numeric);
    int ReadQuoted();
    int HandleDirective();
    int SkipConditionalBlock();
    int EndReading(const char* why);
    [[noreturn]] void TooLong(const char* what, int limit);

    // Set once a malformed directive line has ended the reading: every
    // further read reports the end of the file.
    int32_t m_bEnded = 0;
    int32_t m_nBraceDepth = 0;
    std::unique_ptr<unsigned char[]> m_pBlock;  // made at the first read
    const unsigned char* m_pNext = nullptr;
    const unsigned char* m_pEnd = nullptr;
};
