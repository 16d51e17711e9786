/*
 * Guards two kinds of input: table fields, where a missing or misplaced row end stops the game
 * with file and line, and brace blocks of numbers in script text, which go into a caller's float
 * array.
 */
#include "world/TableRows.h"

#include "foundation/ExcelParse.h"
#include "foundation/Fatal.h"

namespace worldtables {

void Fail(CExcelParse& table, const char* problem)
{
    _AssertRelease("%s line %d: %s", table.GetPath(), table.GetLine(), problem);
}

namespace {

// The field is parsed while the caller's arguments are evaluated, so LastFieldEndedRow already
// speaks of that field here.
void CheckFollowed(CExcelParse& table, int read, const char* what)
{
    if (!read)
        _AssertRelease("%s line %d: the table ends before its %s", table.GetPath(), table.GetLine(), what);
    if (table.LastFieldEndedRow())
        _AssertRelease("%s line %d: the row ends at its %s, which must be followed by ';'", table.GetPath(),
                       table.GetLine(), what);
}

}  // namespace

int ReadInt(CExcelParse& table, const char* what)
{
    int v = 0;
    CheckFollowed(table, table.parse_int(&v), what);
    return v;
}

float ReadFloat(CExcelParse& table, const char* what)
{
    float v = 0.0f;
    CheckFollowed(table, table.parse_float(&v), what);
    return v;
}

// Cannot share CheckFollowed, because the row end forbidden there is required here.
int ReadLastInt(CExcelParse& table, const char* what)
{
    int v = 0;
    if (!table.parse_int(&v))
        _AssertRelease("%s line %d: the table ends before its %s", table.GetPath(), table.GetLine(), what);
    if (!table.LastFieldEndedRow())
        _AssertRelease("%s line %d: the row goes on after its %s", table.GetPath(), table.GetLine(), what);
    return v;
}

}  // namespace worldtables

#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Text.h"

namespace worldrecords {

int ReadNumberBlock(CGXParser& parser, float* values, int n, const char* tooMany, const char* unexpected)
{
    CLexer* lexer = parser.GetLexer();
    if (!lexer)
        return -1;
    int count = 0;
    for (;;) {
        // Peeks first so that the end of the file stays in the lexer for the caller.
        CToken* t = lexer->peek();
        if (t->type == TOK_EOF)
            return -1;
        lexer->getTok();
        const CToken& token = lexer->GetToken();
        if (token.type == TOK_RBRACE)
            return 0;
        // Commas are optional and may trail: "1 2 }" and "1, 2, }" fill the same two entries.
        if (token.type == TOK_COMMA)
            continue;
        if (token.type != TOK_NUMBER)
            parser.ParseError(unexpected);
        if (count >= n)
            parser.ParseError(tooMany);
        values[count++] = qln_atof(token.text);
    }
}

}  // namespace worldrecords
