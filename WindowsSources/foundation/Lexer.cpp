#include "foundation/Lexer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/ParseOptions.h"
#include "foundation/Text.h"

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

// What each byte is to a word: white space and the bytes that end a word
// without being white space (they begin the next token) stop it; digits,
// '.' and '-' are number characters (a word of these only is a number).
enum : uint8_t { kWhite = 1, kEndsWord = 2, kNumberChar = 4 };

constexpr auto kByteKinds = [] {
    struct Table {
        uint8_t kind[256] = {};
    } t;
    for (char c : std::string_view(" \t\n\v\f\r"))
        t.kind[static_cast<unsigned char>(c)] = kWhite;
    for (char c : std::string_view("={}(),;#!\"\xA4"))
        t.kind[static_cast<unsigned char>(c)] = kEndsWord;
    for (int c = '0'; c <= '9'; ++c)
        t.kind[c] = kNumberChar;
    t.kind[static_cast<int>('.')] = kNumberChar;
    t.kind[static_cast<int>('-')] = kNumberChar;
    return t;
}();

inline bool IsNumberChar(int c)
{
    return (kByteKinds.kind[c & 0xFF] & kNumberChar) != 0;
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

bool CLexer::Fill()
{
    if (!m_pStream)
        return false;
    if (!m_pBlock)
        m_pBlock = std::make_unique<unsigned char[]>(kBlockSize);
    const size_t n = fread(m_pBlock.get(), 1, kBlockSize, m_pStream);
    m_pNext = m_pBlock.get();
    m_pEnd = m_pNext + n;
    return n > 0;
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
        int c = NextByte();
        if (c == EOF)
            return 0;
        if (IsWhite(c)) {
            if (c == '\n')
                ++m_nLineCount;
            continue;
        }
        m_nTokenLine = m_nLineCount + 1;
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
            // A comment runs to the end of its line.
            for (;;) {
                if (m_pNext == m_pEnd && !Fill())
                    return 0;
                const void* lf = std::memchr(m_pNext, '\n', static_cast<size_t>(m_pEnd - m_pNext));
                if (lf) {
                    m_pNext = static_cast<const unsigned char*>(lf) + 1;
                    ++m_nLineCount;
                    break;
                }
                m_pNext = m_pEnd;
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
        int c = NextByte();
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
    // The word is read straight from the block into the token; the block's
    // bounds are held in locals while it is, since byte stores into the
    // token could alias them. Whether the word is made of number characters
    // only is noted on the way.
    char* const word = m_token.text;
    int n = 0;
    word[n++] = static_cast<char>(first);
    bool numeric = IsNumberChar(first);
    for (;;) {
        const unsigned char* p = m_pNext;
        const unsigned char* const end = m_pEnd;
        uint8_t kinds = kNumberChar;
        while (p != end) {
            const uint8_t kind = kByteKinds.kind[*p];
            if (kind & (kWhite | kEndsWord))
                break;
            if (n >= CToken::kTextSize - 1) {
                m_pNext = p;
                word[n] = '\0';
                TooLong("Word", CToken::kTextSize - 1);
            }
            kinds &= kind;
            word[n++] = static_cast<char>(*p++);
        }
        numeric = numeric && kinds != 0;
        m_pNext = p;
        if (p == end) {
            if (!Fill())
                break; // the last word of a file is delivered; the next read reports the end
            continue;
        }
        // White space is consumed with the word; a byte that ends it begins
        // the next token.
        if (kByteKinds.kind[*p] & kWhite) {
            if (*p == '\n')
                ++m_nLineCount;
            ++m_pNext;
        }
        break;
    }
    word[n] = '\0';
    m_token.type = static_cast<CGXTokenType>(TypeOfWord(numeric));
    return 1;
}

int CLexer::ReadPlainNumbers(std::vector<float>& out)
{
    if (m_bPending || m_bEnded || !m_pStream)
        return 0;
    int taken = 0;
    for (;;) {
        const unsigned char* p = m_pNext;
        const unsigned char* const end = m_pEnd;
        // White space and commas: the lines are counted, nothing else
        // changes.
        while (p != end) {
            if (kByteKinds.kind[*p] & kWhite) {
                if (*p == '\n')
                    ++m_nLineCount;
            } else if (*p != ',') {
                break;
            }
            ++p;
        }
        m_pNext = p;
        if (p == end) {
            if (!Fill())
                return taken;
            continue;
        }
        // A word of number characters only, in the form qln_atof reads
        // itself, ending inside this block.
        const unsigned char* w = p;
        const bool negative = *w == '-';
        if (negative)
            ++w;
        uint64_t digits = 0;
        const unsigned char* const first = w;
        for (unsigned d; w != end && (d = static_cast<unsigned>(*w) - '0') < 10; ++w)
            digits = digits * 10 + d;
        int count = static_cast<int>(w - first);
        int decimals = 0;
        if (w != end && *w == '.') {
            const unsigned char* const point = ++w;
            for (unsigned d; w != end && (d = static_cast<unsigned>(*w) - '0') < 10; ++w)
                digits = digits * 10 + d;
            decimals = static_cast<int>(w - point);
            count += decimals;
        }
        if (w == end || count < 1 || count > 15)
            return taken;
        const uint8_t kind = kByteKinds.kind[*w];
        if (!(kind & (kWhite | kEndsWord)))
            return taken;
        // White space after a word is consumed with it.
        if (kind & kWhite) {
            if (*w == '\n')
                ++m_nLineCount;
            ++w;
        }
        m_pNext = w;
        out.push_back(PlainDecimalValue(digits, decimals, negative));
        ++taken;
    }
}

bool CLexer::ReadRestOfLine(char* buf, int size, int* length)
{
    int n = 0;
    for (;;) {
        int c = NextByte();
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

int CLexer::HandleDirective()
{
    const int line = m_nLineCount + 1;
    int length = 0;
    if (!ReadRestOfLine(g_directive, kDirectiveSize, &length))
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
        int c = NextByte();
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
    if (!ReadRestOfLine(nullptr, 0, &length))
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
