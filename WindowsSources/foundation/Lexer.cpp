#include "foundation/Lexer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/ParseOptions.h"

HX_FILE_LOGGER(s_log);

CText CLexer::_TokenTree;

namespace {

// One directive line; shared by all lexers but used only inside one getTok.
char g_directive[CLexer::kDirectiveSize];

constexpr int kDirectiveMarker = 0xA4;

inline bool IsWhite(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Bytes that end a word without being white space; they begin the next token.
inline bool EndsWord(int c)
{
    switch (c) {
    case '=': case '{': case '}': case '(': case ')': case ',':
    case ';': case '#': case '!': case '"': case kDirectiveMarker:
        return true;
    default:
        return false;
    }
}

// Digits, '.' and '-': a word of these only is a number.
inline bool IsNumberChar(int c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

inline int NextByte(FILE* stream)
{
    return getc_unlocked(stream);
}

} // namespace

CLexer::CLexer(const char* name, const char* mode)
{
    m_pStream = OpenGameFile(name, mode, m_szPath, sizeof m_szPath);
    if (!m_pStream)
        _AssertRelease("Couldn't open file:%s\n", name ? name : "");
}

CLexer::~CLexer()
{
    if (m_pStream)
        fclose(m_pStream);
}

void CLexer::InitTokens()
{
    if (!_TokenTree.IsEmpty())
        return;
    // Insert middle first over the texts in sorted order, so the search tree
    // is balanced: every word of every script is looked up here.
    std::vector<const CTokDescriptor*> sorted;
    sorted.reserve(TOK_KEYWORD_COUNT);
    for (const CTokDescriptor& d : tokDescriptor)
        sorted.push_back(&d);
    std::sort(sorted.begin(), sorted.end(), [](const CTokDescriptor* a, const CTokDescriptor* b) {
        return Windows::stricmp(a->text, b->text) < 0;
    });
    struct Range {
        int lo, hi;
    };
    std::vector<Range> work{{0, static_cast<int>(sorted.size())}};
    // Breadth-first, so each level is inserted before the next one.
    for (size_t k = 0; k < work.size(); ++k) {
        Range r = work[k];
        if (r.lo >= r.hi)
            continue;
        int mid = r.lo + (r.hi - r.lo) / 2;
        _TokenTree.Insert(sorted[mid]->text, sorted[mid]->text, sorted[mid]->id);
        work.push_back({r.lo, mid});
        work.push_back({mid + 1, r.hi});
    }
}

void CLexer::KillTokens()
{
    _TokenTree.Clear();
}

int CLexer::getTok()
{
    if (m_bPending) {
        m_bPending = 0;
        return m_nLastResult;
    }
    int r = ReadToken();
    if (r) {
        if (m_token.type == TOK_LBRACE)
            ++m_nBraceDepth;
        else if (m_token.type == TOK_RBRACE && m_nBraceDepth > 0)
            --m_nBraceDepth;
    }
    return r;
}

CToken* CLexer::peek()
{
    if (!m_bPending) {
        m_nLastResult = getTok();
        if (m_nLastResult == 0)
            m_token.type = TOK_EOF;
        m_bPending = 1;
    }
    return &m_token;
}

int CLexer::ReadToken()
{
    if (m_bEnded || !m_pStream)
        return 0;
    for (;;) {
        int c = NextByte(m_pStream);
        if (c == EOF)
            return 0;
        if (IsWhite(c)) {
            if (c == '\n')
                ++m_nLineCount;
            continue;
        }
        m_token.text[0] = static_cast<char>(c);
        m_token.text[1] = '\0';
        switch (c) {
        case '=':
        case '{':
        case '}':
        case '(':
        case ')':
        case ',':
            m_token.type = static_cast<CGXTokenType>(isSingleCharTok(static_cast<char>(c)));
            return 1;
        case '#':
        case ';':
        case '!':
            for (;;) {
                c = NextByte(m_pStream);
                if (c == EOF)
                    return 0;
                if (c == '\n') {
                    ++m_nLineCount;
                    break;
                }
            }
            continue;
        case '"':
            return ReadQuoted();
        case kDirectiveMarker:
            if (!HandleDirective())
                return 0;
            continue;
        default:
            return ReadWord(c);
        }
    }
}

int CLexer::ReadQuoted()
{
    // No escapes; line feeds stay in the text and are not counted.
    int n = 0;
    for (;;) {
        int c = NextByte(m_pStream);
        if (c == EOF || c == '"')
            break;
        if (n >= CToken::kTextSize - 1)
            TooLong("Quoted string", CToken::kTextSize - 1);
        m_token.text[n++] = static_cast<char>(c);
    }
    m_token.text[n] = '\0';
    m_token.type = TOK_STRING;
    return 1;
}

int CLexer::ReadWord(int first)
{
    // The word is gathered in a local buffer: stores into the token could
    // alias the stream's buffer pointers and make every byte reload them.
    // Whether it is made of number characters only is noted on the way.
    FILE* const stream = m_pStream;
    char word[CToken::kTextSize];
    int n = 0;
    word[n++] = static_cast<char>(first);
    bool numeric = IsNumberChar(first);
    for (;;) {
        int c = NextByte(stream);
        if (c == EOF)
            break; // the last word of a file is delivered; the next read reports the end
        if (IsWhite(c)) {
            if (c == '\n')
                ++m_nLineCount;
            break;
        }
        if (EndsWord(c)) {
            ungetc(c, stream);
            break;
        }
        if (n >= CToken::kTextSize - 1)
            TooLong("Word", CToken::kTextSize - 1);
        word[n++] = static_cast<char>(c);
        numeric = numeric && IsNumberChar(c);
    }
    word[n] = '\0';
    std::memcpy(m_token.text, word, static_cast<size_t>(n) + 1);
    m_token.type = static_cast<CGXTokenType>(TypeOfWord(numeric));
    return 1;
}

namespace {

// Reads the rest of the line up to the line feed (consumed, not stored).
// Stores the bytes in buf when one is given. Answers false when the file
// ends first; *length receives the number of bytes before the line feed, or
// -1 when buf is full.
bool ReadRestOfLine(FILE* stream, char* buf, int size, int* length)
{
    int n = 0;
    for (;;) {
        int c = NextByte(stream);
        if (c == EOF) {
            if (buf)
                buf[n < size ? n : size - 1] = '\0';
            *length = n;
            return false;
        }
        if (c == '\n')
            break;
        if (buf) {
            if (n >= size - 1) {
                buf[size - 1] = '\0';
                *length = -1;
                return true;
            }
            buf[n] = static_cast<char>(c);
        }
        ++n;
    }
    if (buf)
        buf[n] = '\0';
    *length = n;
    return true;
}

} // namespace

int CLexer::HandleDirective()
{
    const int line = m_nLineCount + 1;
    int length = 0;
    if (!ReadRestOfLine(m_pStream, g_directive, kDirectiveSize, &length))
        return EndReading("directive line ends with the file");
    if (length < 0)
        TooLong("Directive line", kDirectiveSize - 1);
    if (length < 2)
        return EndReading("directive line shorter than two characters");
    ++m_nLineCount;

    if (g_directive[0] == 'I') {
        const char* blank = strchr(g_directive, ' ');
        if (!blank) {
            s_log.error("IF without an option name at line %d of %s", line, m_szPath);
            m_bEnded = 1;
            return 0;
        }
        const char* name = blank;
        while (*name == ' ')
            ++name;
        m_bSkipping = QueryParseOption(name) ? 0 : 1;
    } else if (g_directive[0] == 'E' && g_directive[1] == 'L') {
        m_bSkipping = !m_bSkipping;
    }
    // Any other directive ends a conditional block and changes nothing.

    if (m_bSkipping)
        return SkipConditionalBlock();
    return 1;
}

int CLexer::SkipConditionalBlock()
{
    // Conditional blocks do not nest: the next directive line ends the
    // switched-off lines, whatever it says.
    const int start = m_nLineCount;
    for (;;) {
        int c = NextByte(m_pStream);
        if (c == EOF) {
            s_log.warn("conditional block from line %d of %s runs to the end of the file", start, m_szPath);
            return 0;
        }
        if (c == '\n')
            ++m_nLineCount;
        else if (c == kDirectiveMarker)
            break;
    }
    int length = 0;
    if (!ReadRestOfLine(m_pStream, nullptr, 0, &length))
        return EndReading("directive line ends with the file");
    if (length < 2)
        return EndReading("directive line shorter than two characters");
    m_bSkipping = 0;
    ++m_nLineCount;
    return 1;
}

int CLexer::EndReading(const char* why)
{
    s_log.error("%s at line %d of %s: reading ends", why, m_nLineCount + 1, m_szPath);
    m_bEnded = 1;
    return 0;
}

void CLexer::TooLong(const char* what, int limit)
{
    _AssertRelease("%s longer than %d characters Line = %d file = %s", what, limit, m_nLineCount + 1, m_szPath);
}

const char* CLexer::GetString(int type)
{
    switch (type) {
    case TOK_EQUALS: return "=";
    case TOK_QUOTE: return "\"";
    case TOK_LBRACE: return "{";
    case TOK_RBRACE: return "}";
    case TOK_LPAREN: return "(";
    case TOK_RPAREN: return ")";
    case TOK_COMMA: return ",";
    case TOK_COMMENT: return "#";
    case TOK_DIRECTIVE: return "\xA4";
    case TOK_LINEBREAK: return "\n";
    case TOK_INDENT: return "    ";
    case TOK_BLANK: return " ";
    default: return KeywordText(type);
    }
}

int CLexer::isSingleCharTok(char c)
{
    switch (static_cast<unsigned char>(c)) {
    case '=': return TOK_EQUALS;
    case '"': return TOK_QUOTE;
    case '{': return TOK_LBRACE;
    case '}': return TOK_RBRACE;
    case '(': return TOK_LPAREN;
    case ')': return TOK_RPAREN;
    case ',': return TOK_COMMA;
    case '#': case ';': case '!': return TOK_COMMENT;
    case kDirectiveMarker: return TOK_DIRECTIVE;
    default: return TOK_NONE;
    }
}

int CLexer::isMultiCharTok()
{
    bool numeric = true;
    for (const char* p = m_token.text; *p; ++p)
        numeric = numeric && IsNumberChar(static_cast<unsigned char>(*p));
    return TypeOfWord(numeric);
}

int CLexer::TypeOfWord(bool numeric)
{
    // Every keyword begins with a letter, so a word that begins with a digit,
    // '.' or '-' (most often a number) needs no search of the keyword tree.
    const char first = m_token.text[0];
    const bool numberStart = (first >= '0' && first <= '9') || first == '.' || first == '-';
    if (!numberStart) {
        int id = _TokenTree.GetID(m_token.text);
        if (id != -1)
            return id;
    }
    return numeric ? TOK_NUMBER : TOK_STRING;
}
