// CGXParser: the reader (and the writing primitives) of the shared script
// syntax used by scenarios, saved games, event files and other data.
//
// A file is a sequence of statements key = value; a value that is an opening
// brace starts a block, read by the reader responsible for the key. Readers
// decide by keyword number, never by text, and follow one block rule, which
// NextBlockStatement applies (a statement without '=' is dropped on the way):
//
//   for (;;) {
//       int r = parser.NextBlockStatement();
//       if (r != 1) return r;  // 0 block done (brace consumed), -1 end of file
//       act on parser.GetLhs().type / GetRhs();
//   }
//
// Script errors are fatal: ParseError builds
// "ERROR : (%s) '%s %s %s' Line = %d file = %s" and raises it through
// _AssertRelease.
//
// The top level (ParseTopLevelObj) hands each object block to the class that
// owns it. Those classes live in later parts of the game and install their
// readers in gParserHooks (foundation/ParserHooks.h); a key whose reader is
// not installed is refused with a parse error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/List.h"
#include "foundation/Token.h"

class CLexer;
class CLScript;
class CGXCountry;
struct CGXID;
class CDate;

// A country slot, 0 to 339.
using CGXCountryID = int32_t;

// An element of dated id lists.
struct CGXTimeID;

class CGXParser {
public:
    // Texts of the top-level readers' own errors.
    static constexpr int kMessageSize = 1024;
    // Longest file name of an include or event statement.
    static constexpr int kMaxFileName = 255;
    // Deepest nesting of included files.
    static constexpr int kMaxIncludeDepth = 16;

    // No lexer: a reader supplies one with SetLexer.
    CGXParser();
    // Opens `name` (backslashes become slashes; mod folder first) with the
    // stream mode: "r" reads, a write mode makes a writer. A file found
    // nowhere is the fatal error "Couldn't open file:%s\n".
    CGXParser(const char* name, const char* mode);
    ~CGXParser();
    CGXParser(const CGXParser&) = delete;
    CGXParser& operator=(const CGXParser&) = delete;

    // --- Reading ---------------------------------------------------------

    // One statement into lhs, operator and rhs: 1 read; 0 a closing brace is
    // next (not consumed); -1 the end of the file. A second token that is
    // not '=' is the fatal parse error "statement without '='" (never
    // answered: readers that still test for -2 never see it).
    int ParseSimpleStatement();

    // The next statement of the block being read, by the block rule: 1 a
    // statement was read (GetLhs/GetRhs); 0 the block's closing brace, now
    // consumed; -1 the end of the file.
    int NextBlockStatement();

    // List readers, called after "key = {" (the brace already consumed).
    // Each consumes the closing brace and answers 0, or answers -2 at a
    // token it does not accept (also the end of the file).
    int ParseListValues(CList<int>& list);
    int ParseListValues(CList<float>& list);
    // The same numbers appended to a vector: long lists of values (the
    // report's graphs) without a list node each.
    int ParseListValues(std::vector<float>& list);
    int ParseCountryListValues(CList<CGXCountryID>& list);
    int ParseIDList(unsigned long type, CList<CGXID>& list);
    // Pairs "{ date block } number"; the date carries over between entries.
    int ParseTimeIDList(unsigned long type, CList<CGXTimeID>& list);

    // One top-level object: 0 go on, -1 the end of the file, -2 stop (or
    // the result of the block's reader where the key's reader gives one).
    int ParseTopLevelObj();
    // Every top-level object of the file; answers 0.
    int Parse();
    // The first top-level object only (the header of a scenario file).
    int ParseOnlyHeader();
    // A whole scenario or saved game. Unlike Parse, a game file must be
    // complete: an empty file, one that does not begin with its header, one
    // that ends inside a block or statement, or one whose rest cannot be
    // read is a parse error naming the file and line (fatal, like every
    // parse error), so a damaged file never loads as a partial game.
    int ParseGameFile();

    // The top-level block readers.
    int ParseCountry();
    int ParseProvince();
    int ParseMission();
    int ParseInterface();
    int ParseEYR();

    // The fatal parse error naming the last statement, the line and the
    // file. Does not return.
    [[noreturn]] void ParseError(const char* message);
    // The same naming the given line.
    [[noreturn]] void ParseErrorAt(const char* message, int line);

    // Consumes the closing brace that ParseSimpleStatement reported (0).
    void ConsumeClosingBrace();
    // The next record "<key> = {" of a table of such records: 1 when one
    // opens (the parser then stands inside it), 0 at the table's closing
    // brace (consumed) or at the input's end. Any other statement is a fatal
    // error saying `unexpected`.
    int NextRecord(int key, const char* unexpected);
    // Reads past the rest of a block whose opening brace is consumed, nested
    // blocks and plain value lists included: 0 after its closing brace, -1
    // at the end of the file.
    int SkipBlock();

    // --- Writing (the parser opened with a write mode) -------------------
    // Each answers 0, or -2 when there is no output stream or a print failed.

    // Prints the token's text: quote, string text, line end, indent and blank
    // bare; every other type followed by one blank.
    int Write(const CToken& token);
    // Write(token) count times (0 prints nothing).
    int WriteMany(const CToken& token, int count);
    // The text followed by one blank.
    int Write(const char (&text)[256]);
    // The bytes as they are (text already laid out by the caller).
    int WriteText(const char* text, size_t length);
    // Asks the tree to write itself at indent 0.
    int WriteScript(CLScript* tree);
    // The fixed text of a token type (keyword text for a keyword), null for
    // the others.
    const char* GetTokenString(int type);

    // --- State -----------------------------------------------------------

    CLexer* GetLexer() { return m_pLexer; }
    // Gives a parser made without a file its lexer (owned from now on).
    void SetLexer(CLexer* lexer);

    const CToken& GetLhs() const { return m_lhs; }
    const CToken& GetOperator() const { return m_op; }
    const CToken& GetRhs() const { return m_rhs; }

    // The country whose block is being read (set by the country reader).
    CGXCountry* GetObject() const { return m_pObject; }
    void SetObject(CGXCountry* country) { m_pObject = country; }

    // The lexer's line count plus one (what messages print); 1 without lexer.
    int GetLine() const;
    // The path the lexer opened ("" without lexer).
    const char* GetPath() const;

    // Include depth of this parser (0 for a file opened by the game).
    int GetIncludeDepth() const { return m_nIncludeDepth; }
    // A reader of included files of its own (the event files) sets the
    // depth of the file it opened.
    void SetIncludeDepth(int depth) { m_nIncludeDepth = depth; }

    // The file name of the statement just read (its value) into name (size
    // bytes): backslashes become slashes, and a name too long or leaving
    // the data and mod folders is a fatal parse error ("include ..." or
    // "event ..." by what).
    int ReadFileNameValue(char* name, int size, const char* what);

    // The text of the last parse error (the class-wide message buffer).
    static const char* GetErrorText() { return s_szMessage; }

    // The innermost parser now reading a file (null when none is), so that
    // an error found below a reader (an id clash) can name the place.
    static CGXParser* Reading() { return s_pReading; }
    // The fatal error with the text, followed by " Line = %d file = %s" of
    // the parser reading when there is one. Does not return.
    [[noreturn]] static void FatalWhereReading(const char* text);

private:
    [[noreturn]] void RefuseMissingReader();
    // Hands the parser to an installed block reader (a missing one is
    // refused); ReadBlockObject first requires the value to open a block.
    template <class... Args>
    int CallReader(int (*reader)(CGXParser&, Args...), Args... args);
    int ReadBlockObject(bool brace, int (*reader)(CGXParser&));

    CLexer* m_pLexer = nullptr;
    CToken m_lhs;
    CToken m_op;
    CToken m_rhs;
    CGXCountry* m_pObject = nullptr;
    int32_t m_nIncludeDepth = 0;

    static char s_szMessage[kMessageSize];
    static CGXParser* s_pReading;
    CGXParser* m_pOuterReading = nullptr;
    bool m_bReading = false;
};

// Integer value of a number text as the readers take it: the standard
// decimal conversion, kept within the 32-bit range.
int32_t ScriptTextToInt(const char* text);
