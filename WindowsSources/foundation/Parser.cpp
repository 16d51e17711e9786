/*
 * Reads key = value scripts by pulling tokens from an owned lexer into three slots (key, operator,
 * value) that the block readers then inspect. Top-level keys are dispatched to functions installed
 * in gParserHooks, which get this same parser back and continue from its current position. Parsers
 * opened by name also form a linked chain, so an error raised elsewhere can name the innermost
 * file. Parse errors do not return, and their text is built from the slots, so the slots must
 * describe the offending statement before one is raised. The writing functions send their output
 * to the same lexer's stream.
 */
#include "foundation/Parser.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/countrydb.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/GXID.h"
#include "foundation/History.h"
#include "foundation/Lexer.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "foundation/Text.h"

// Shared by every parser: each parse error overwrites the text of the one before.
char CGXParser::s_szMessage[CGXParser::kMessageSize];

CGXParserHooks gParserHooks;

// Text without leading digits gives 0, and trailing characters are ignored: "12abc" gives 12.
// Conversion runs in 64 bits so that the clamp can see the overflow: "3000000000" becomes
// 2147483647 instead of wrapping to a negative number.
int32_t ScriptTextToInt(const char* text)
{
    if (!text)
        return 0;
    errno = 0;
    long long v = strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// --- Construction -----------------------------------------------------------

CGXParser::CGXParser() = default;

// The name is copied because the slash conversion edits it in place. The lexer is created before
// the parser joins the chain, so a failed open is reported against the outer file.
CGXParser::CGXParser(const char* name, const char* mode)
{
    char path[kMessageSize];
    CopyText(path, sizeof path, name);
    ConvertBackslashToSlash(path);
    m_pLexer = new CLexer(path, mode);
    m_bReading = true;
    m_pOuterReading = s_pReading;
    s_pReading = this;
}

CGXParser::~CGXParser()
{
    // Only parsers opened by name are in the chain; one built without a file never touches it.
    if (m_bReading) {
        // Parsers end in the reverse order of their making, but an outer one
        // may be freed first by an error path: unlink wherever it stands.
        for (CGXParser** p = &s_pReading; *p; p = &(*p)->m_pOuterReading)
            if (*p == this) {
                *p = m_pOuterReading;
                break;
            }
    }
    delete m_pLexer;
}

CGXParser* CGXParser::s_pReading = nullptr;

// Null text prints as an empty string. The chain's head is the innermost parser, so inside an
// include it is the included file and its line that are named.
void CGXParser::FatalWhereReading(const char* text)
{
    if (s_pReading)
        _AssertRelease("%s Line = %d file = %s", text ? text : "", s_pReading->GetLine(), s_pReading->GetPath());
    _AssertRelease("%s", text ? text : "");
}

void CGXParser::SetLexer(CLexer* lexer)
{
    // Handing back the lexer already owned must not reach the delete, which would leave the parser
    // holding a freed pointer.
    if (lexer == m_pLexer)
        return;
    delete m_pLexer;
    m_pLexer = lexer;
}

int CGXParser::GetLine() const { return (m_pLexer ? m_pLexer->GetLineCount() : 0) + 1; }

const char* CGXParser::GetPath() const { return m_pLexer ? m_pLexer->GetPath() : ""; }

// --- Errors -----------------------------------------------------------------

void CGXParser::ParseError(const char* message) { ParseErrorAt(message, GetLine()); }

void CGXParser::ParseErrorAt(const char* message, int line)
{
    // A longer message is cut at the buffer's end.
    int n = snprintf(s_szMessage, sizeof s_szMessage, "ERROR : (%s) '%s %s %s' Line = %d file = %s",
                     message ? message : "", m_lhs.text, m_op.text, m_rhs.text, line, GetPath());
    if (n < 0)
        s_szMessage[0] = 0;
    // The message holds script text: never a format.
    _AssertRelease("%s", s_szMessage);
}

void CGXParser::RefuseMissingReader() { ParseError("No reader for top level object"); }

// Args is deduced from the reader's signature and from the arguments, so both must agree exactly.
// The refusal does not return, hence a null reader is never called.
template <class... Args>
int CGXParser::CallReader(int (*reader)(CGXParser&, Args...), Args... args)
{
    if (!reader)
        RefuseMissingReader();
    return reader(*this, args...);
}

int CGXParser::ReadBlockObject(bool brace, int (*reader)(CGXParser&))
{
    if (!brace)
        ParseError("No left curly");
    return CallReader(reader);
}

// --- Statements and lists ---------------------------------------------------

int CGXParser::ParseSimpleStatement()
{
    if (!m_pLexer)
        return -1;
    // Peeking leaves a closing brace in the input, so the caller decides whether to consume it;
    // NextBlockStatement and NextRecord do so through ConsumeClosingBrace.
    CToken* next = m_pLexer->peek();
    if (next->type == TOK_RBRACE)
        return 0;
    if (next->type == TOK_EOF)
        return -1;
    if (!m_pLexer->getTok())
        return -1;
    m_lhs = m_pLexer->GetToken();
    // The line of the key: reading it and the token after it may pass
    // line ends.
    const int keyLine = m_pLexer->GetTokenLine();
    if (!m_pLexer->getTok())
        return -1;
    if (m_pLexer->GetToken().type != TOK_EQUALS) {
        // A stray word (a damaged comment, a lost '=') would take the
        // statements after it along if skipped: every reader refuses it.
        m_op = m_pLexer->GetToken();
        // Clears the value left by the previous statement, which the message would otherwise print
        // beside the new key.
        m_rhs.Init(TOK_NONE, "");
        ParseErrorAt("statement without '='", keyLine);
    }
    m_op = m_pLexer->GetToken();
    if (!m_pLexer->getTok())
        return -1;
    m_rhs = m_pLexer->GetToken();
    return 1;
}

void CGXParser::ConsumeClosingBrace()
{
    // The peek makes this a no-op when another token is next, so it cannot swallow part of a
    // following statement.
    if (m_pLexer && m_pLexer->peek()->type == TOK_RBRACE)
        m_pLexer->getTok();
}

int CGXParser::NextRecord(int key, const char* unexpected)
{
    const int s = ParseSimpleStatement();
    if (s == 0) {
        ConsumeClosingBrace();
        return 0;
    }
    // The end of input shares answer 0 with the closing brace, so a caller cannot tell a cut table
    // from a finished one by this result.
    if (s != 1)
        return 0;
    if (m_lhs.type != key)
        ParseError(unexpected);
    if (m_rhs.type != TOK_LBRACE)
        ParseError("No left curly");
    return 1;
}

// Depth starts at 1 for the brace already consumed. For the remaining input "1 { 2 } 3 }" it goes
// to 2, back to 1, then to 0 at the last brace, which is consumed. Tokens are read singly, not as
// statements, since a plain value list has no '='.
int CGXParser::SkipBlock()
{
    if (!m_pLexer)
        return -1;
    for (int depth = 1; depth > 0;) {
        if (!m_pLexer->getTok() || m_pLexer->GetToken().type == TOK_EOF)
            return -1;
        const int type = m_pLexer->GetToken().type;
        if (type == TOK_LBRACE)
            ++depth;
        else if (type == TOK_RBRACE)
            --depth;
    }
    return 0;
}

int CGXParser::NextBlockStatement()
{
    for (;;) {
        int r = ParseSimpleStatement();
        if (r == 0) {
            ConsumeClosingBrace();
            return 0;
        }
        if (r == 1 || r == -1)
            return r;
    }
}

namespace {

// T is deduced from the list and from the value, so a conversion function must return exactly the
// element type.
template <class T>
void Add(CList<T>& list, T value)
{
    list.Append(value);
}

template <class T>
void Add(std::vector<T>& list, T value)
{
    list.push_back(value);
}

// The plain decimals of a long list of floats are taken straight from the
// lexer's input; every other token goes the general way.
template <class List>
void ReadPlainNumbers(CLexer*, List&)
{
}

// As a non-template this overload wins over the empty template for vector<float>; CList<float> and
// CList<int> keep to the token path.
void ReadPlainNumbers(CLexer* lexer, std::vector<float>& list) { lexer->ReadPlainNumbers(list); }

// Numbers, optionally separated by commas, up to the closing brace; each
// number's text becomes an element through `convert`.
template <class List, class Convert>
int ReadNumberList(CLexer* lexer, List& list, Convert convert)
{
    if (!lexer)
        return -2;
    for (;;) {
        // Runs again on each pass, so the direct path resumes after a comma or a number that had
        // to go through the lexer's tokens.
        ReadPlainNumbers(lexer, list);
        CToken* t = lexer->peek();
        if (t->type == TOK_RBRACE) {
            lexer->getTok();
            return 0;
        }
        if (t->type == TOK_NUMBER) {
            lexer->getTok();
            Add(list, convert(lexer->GetToken().text));
        } else if (t->type == TOK_COMMA) {
            // Commas are dropped wherever they stand: "1,,2 }" yields two elements. On a refused
            // token the elements already appended stay in the list, and the token itself is left
            // unread.
            lexer->getTok();
        } else {
            return -2;
        }
    }
}

}  // namespace

int CGXParser::ParseListValues(CList<int>& list) { return ReadNumberList(m_pLexer, list, ScriptTextToInt); }

int CGXParser::ParseListValues(CList<float>& list) { return ReadNumberList(m_pLexer, list, qln_atof); }

int CGXParser::ParseListValues(std::vector<float>& list) { return ReadNumberList(m_pLexer, list, qln_atof); }

// Apart from commas, the closing brace and the end of the file, whatever token comes is looked up
// as a country tag, so tags need no particular token type.
int CGXParser::ParseCountryListValues(CList<CGXCountryID>& list)
{
    if (!m_pLexer)
        return -2;
    for (;;) {
        CToken* t = m_pLexer->peek();
        if (t->type == TOK_RBRACE) {
            m_pLexer->getTok();
            return 0;
        }
        if (t->type == TOK_EOF)
            return -2;
        m_pLexer->getTok();
        if (m_pLexer->GetToken().type == TOK_COMMA)
            continue;
        list.Append(CCountryDB::TagToID(m_pLexer->GetToken().text));
    }
}

int CGXParser::ParseIDList(unsigned long type, CList<CGXID>& list)
{
    if (!m_pLexer)
        return -2;
    for (;;) {
        CToken* t = m_pLexer->peek();
        if (t->type == TOK_RBRACE) {
            m_pLexer->getTok();
            return 0;
        }
        if (t->type != TOK_NUMBER)
            return -2;
        m_pLexer->getTok();
        // A number beyond 32 bits would be clamped onto another id.
        errno = 0;
        // strtoll reports overflow only through errno, which it does not clear on success; hence
        // the reset before the call. "2147483648" fits 64 bits but exceeds INT32_MAX, so it is
        // refused with -2 rather than stored.
        const long long wide = std::strtoll(m_pLexer->GetToken().text, nullptr, 10);
        if (errno == ERANGE || wide < 0 || wide > INT32_MAX)
            return -2;
        const int32_t number = static_cast<int32_t>(wide);
        list.Append(CGXID(type, static_cast<unsigned long>(number)));
        // One comma is accepted, and only after a number: "5, 6 }" reads two ids, while ", 5 }" or
        // "5,, 6 }" answers -2.
        if (m_pLexer->peek()->type == TOK_COMMA)
            m_pLexer->getTok();
    }
}

// --- Top level --------------------------------------------------------------

int CGXParser::ReadFileNameValue(char* name, int size, const char* what)
{
    // Length is checked before the copy because a silently cut name could point to a different
    // file. With a 256-byte buffer, 255 characters pass and 256 are refused. Only the first letter
    // of `what` selects the wording.
    if (strlen(m_rhs.text) > static_cast<size_t>(size - 1))
        ParseError(what[0] == 'i' ? "include file name too long" : "event file name too long");
    CopyText(name, static_cast<size_t>(size), m_rhs.text);
    ConvertBackslashToSlash(name);
    // A name from a script must stay inside the data and mod folders.
    if (!IsSafeGamePath(name))
        ParseError(what[0] == 'i' ? "illegal include file name" : "illegal event file name");
    return 0;
}

int CGXParser::ParseTopLevelObj()
{
    // Both hooks are optional and run once per top-level object, included files' objects too, so
    // they get regular calls during a long load.
    if (gParserHooks.MusicUpdate)
        gParserHooks.MusicUpdate();
    if (gParserHooks.NetworkReceiveTick)
        gParserHooks.NetworkReceiveTick();

    // Drops the country set by the previous block, so a later reader cannot pick it up by mistake.
    m_pObject = nullptr;
    int r = ParseSimpleStatement();
    if (r == -1 || r == -2)
        return r;
    if (r == 0) {
        // A closing brace with no block open: consume it and stop with an
        // error naming it (never read it again, never act on old slots).
        m_pLexer->getTok();
        m_lhs = m_pLexer->GetToken();
        m_op.Init(TOK_NONE, "");
        m_rhs.Init(TOK_NONE, "");
        ParseError("Illegal top level object");
    }

    const bool brace = m_rhs.type == TOK_LBRACE;
    switch (m_lhs.type) {
    case TOK_COUNTRY:
        if (brace)
            ParseCountry();
        if (gParserHooks.AdvanceLoadingBar)
            gParserHooks.AdvanceLoadingBar();
        return 0;

    case TOK_PROVINCE:
        if (brace)
            ParseProvince();
        return 0;

    case TOK_GLOBALDATA:
        return ReadBlockObject(brace, gParserHooks.ReadGlobalData);

    case TOK_EYR:
        return ReadBlockObject(brace, gParserHooks.ReadEYR);

    case TOK_INTERFACE:
        return ReadBlockObject(brace, gParserHooks.ReadInterface);

    case TOK_MECENAT:
        ReadBlockObject(brace, gParserHooks.ReadMecenat);
        return 0;

    case TOK_HEADER:
        return ReadBlockObject(brace, gParserHooks.ReadHeader);

    case TOK_COT:
        ReadBlockObject(brace, gParserHooks.ReadCOT);
        return 0;

    case TOK_COMBAT:
        // The combat reader is called whatever the value is, and its result is turned round:
        // non-zero means go on, 0 stops with -2.
        return CallReader(gParserHooks.ParseCombat) ? 0 : -2;

    case TOK_INCLUDE: {
        char name[kMaxFileName + 1];
        ReadFileNameValue(name, sizeof name, "include");
        // A file opened by the game has depth 0, so depths 0 to 15 may include and a file at depth
        // 16 may not. This also ends a file that includes itself.
        if (m_nIncludeDepth >= kMaxIncludeDepth)
            ParseError("include nested too deeply");
        // Being local to this case, the included parser leaves the chain on return and the outer
        // file becomes the one named in errors again.
        CGXParser included(name, "r");
        included.m_nIncludeDepth = m_nIncludeDepth + 1;
        for (;;) {
            int rr = included.ParseTopLevelObj();
            if (rr == -1)
                break;
            // Giving up on the included file does not stop the outer one, which goes on with its
            // next statement.
            if (rr == -2) {
                mydebug("got a parsing error at line %d\n", included.GetLine());
                break;
            }
        }
        return 0;
    }

    case TOK_EVENT: {
        char name[kMaxFileName + 1];
        ReadFileNameValue(name, sizeof name, "event");
        if (!gParserHooks.ReadEventDatabase)
            RefuseMissingReader();
        gParserHooks.ReadEventDatabase(name);
        return 0;
    }

    case TOK_HISTORY:
    case TOK_SLEEPEVENT: {
        auto getList = m_lhs.type == TOK_HISTORY ? gParserHooks.EventHistoryList : gParserHooks.SleepingEventList;
        CList<CGXID>* list = getList ? getList() : nullptr;
        if (!list)
            RefuseMissingReader();
        // What the list cannot take would otherwise be read on as the next
        // statements, and refused as one that is not in the file.
        if (m_rhs.type != TOK_LBRACE || ParseIDList(kIdTypeGameEvent, *list) != 0)
            ParseError(m_lhs.type == TOK_HISTORY ? "history is no list of event ids"
                                                 : "sleepevent is no list of event ids");
        return 0;
    }

    case TOK_MISSION:
        ParseMission();
        return 0;

    default:
        ParseError("Illegal top level object");
    }
}

// Results other than -1 and -2 continue the loop. A stop at -2 is only logged and still answers 0,
// so callers cannot learn of it here; ParseGameFile makes the same result fatal.
int CGXParser::Parse()
{
    for (;;) {
        int r = ParseTopLevelObj();
        if (r == -1)
            return 0;
        if (r == -2) {
            mydebug("got a parsing error at line %d\n", GetLine());
            return 0;
        }
    }
}

int CGXParser::ParseOnlyHeader() { return ParseTopLevelObj(); }

int CGXParser::ParseGameFile()
{
    if (!m_pLexer)
        return 0;
    // Emptied slots keep the message for an empty file free of leftover tokens.
    m_lhs.Init(TOK_NONE, "");
    m_op.Init(TOK_NONE, "");
    m_rhs.Init(TOK_NONE, "");
    CToken* first = m_pLexer->peek();
    if (first->type == TOK_EOF)
        ParseError("empty game file");
    if (first->type != TOK_HEADER) {
        m_pLexer->getTok();
        m_lhs = m_pLexer->GetToken();
        ParseError("game file does not begin with its header");
    }
    // Every game needs its global data: a file cut between two records must
    // not load as a game without it. (A fantasy game makes its countries.)
    bool globalData = false;
    for (;;) {
        // Peeking between objects separates a clean end from a cut one: the end of the file seen
        // here falls between statements, whereas -1 from ParseTopLevelObj below comes after a key
        // was already present.
        const int key = m_pLexer->peek()->type;
        if (key == TOK_EOF) {
            if (m_pLexer->GetBraceDepth() > 0)
                ParseError("game file ends inside a block");
            if (!globalData)
                ParseError("game file holds no globaldata record");
            return 0;
        }
        // Set from the key before its block is read, and only for records standing in this file
        // itself; one inside an included file does not count.
        globalData = globalData || key == TOK_GLOBALDATA;
        int r = ParseTopLevelObj();
        if (r == -1)
            ParseError(m_pLexer->GetBraceDepth() > 0 ? "game file ends inside a block"
                                                     : "game file ends inside a statement");
        if (r == -2)
            ParseError("game file cannot be read past this statement");
    }
}

// Consumes the tag statement and leaves the parser just behind it, so the installed reader starts
// at the block's second statement. An empty block answers 0 with its brace consumed and no reader
// called.
int CGXParser::ParseCountry()
{
    // The block rule up to its first complete statement.
    int r = NextBlockStatement();
    if (r != 1)
        return r;
    if (m_lhs.type != TOK_TAG)
        ParseError("tag HAS to be first in country");
    int id = CCountryDB::TagToID(m_rhs.text);
    if (id == 0)
        ParseError("unknown tag");
    CallReader(gParserHooks.ReadCountry, id);
    return 0;
}

int CGXParser::ParseProvince()
{
    int r = NextBlockStatement();
    if (r != 1)
        return r;
    if (m_lhs.type != TOK_ID)
        ParseError("id HAS to be first in province");
    if (m_rhs.type != TOK_NUMBER)
        return 0;
    int32_t id = ScriptTextToInt(m_rhs.text);
    // Valid ids run from 0 to 2019. Clamping in ScriptTextToInt keeps oversized numbers out of
    // range, so they are refused here instead of wrapping onto a valid province.
    if (id < 0 || id > 2019)
        ParseError("illegal province id");
    CallReader(gParserHooks.ReadProvince, id);
    return 0;
}

int CGXParser::ParseMission()
{
    if (ParseSimpleStatement() != 1 || m_lhs.type != TOK_TAG)
        ParseError("tag must be first in mission field");
    int id = CCountryDB::TagToID(m_rhs.text);
    // The reader, not this method, finds out whether the country exists, and reports it through
    // the kNoSuchCountry result.
    if (CallReader(gParserHooks.ReadMission, id) == CGXParserHooks::kNoSuchCountry)
        ParseError("mission referring to non existant country ");
    return 0;
}

int CGXParser::ParseInterface() { return CallReader(gParserHooks.ReadInterface); }

int CGXParser::ParseEYR() { return CallReader(gParserHooks.ReadEYR); }

// --- Writing ----------------------------------------------------------------

const char* CGXParser::GetTokenString(int type) { return m_pLexer ? m_pLexer->GetString(type) : nullptr; }

int CGXParser::Write(const CToken& token)
{
    FILE* out = m_pLexer ? m_pLexer->GetStream() : nullptr;
    if (!out)
        return -2;
    // The range test depends on the numbering of the token types: those from TOK_STRING to
    // TOK_BLANK must stay contiguous and be the ones printed without a trailing blank.
    bool bare = token.type == TOK_QUOTE || (token.type >= TOK_STRING && token.type <= TOK_BLANK);
    // The stream belongs to this writer alone: no locking per token.
    if (fputs_unlocked(token.text, out) < 0 || (!bare && putc_unlocked(' ', out) == EOF))
        return -2;
    return 0;
}

// Stops at the first failed write and passes its -2 on; a zero or negative count prints nothing
// and answers 0.
int CGXParser::WriteMany(const CToken& token, int count)
{
    for (int i = 0; i < count; ++i) {
        int r = Write(token);
        if (r)
            return r;
    }
    return 0;
}

int CGXParser::Write(const char (&text)[256])
{
    FILE* out = m_pLexer ? m_pLexer->GetStream() : nullptr;
    if (!out)
        return -2;
    // The precision of 255 bounds the read even if the array holds no terminator; a 256th
    // character would not be printed.
    return fprintf(out, "%.255s ", text) < 0 ? -2 : 0;
}

int CGXParser::WriteText(const char* text, size_t length)
{
    FILE* out = m_pLexer ? m_pLexer->GetStream() : nullptr;
    if (!out)
        return -2;
    // Comes after the stream check, so an empty text still answers -2 when there is no output
    // stream.
    if (length == 0)
        return 0;
    return fwrite_unlocked(text, 1, length, out) == length ? 0 : -2;
}

// A null tree counts as nothing to write and answers 0, even without a stream.
int CGXParser::WriteScript(CLScript* tree)
{
    if (!tree)
        return 0;
    return tree->Write(*this, 0);
}
