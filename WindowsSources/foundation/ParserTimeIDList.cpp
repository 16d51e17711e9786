// The dated id list reader of the script parser. It lives beside the date
// block, which it reads through CDate::ParseFields.
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/TimeID.h"

int CGXParser::ParseTimeIDList(unsigned long type, CList<CGXTimeID>& list)
{
    CLexer* lexer = GetLexer();
    if (!lexer)
        return -2;
    // One date carries over between entries: a field an entry leaves out
    // keeps the previous entry's value.
    CDate date;
    for (;;) {
        CToken* t = lexer->peek();
        if (t->type == TOK_RBRACE) {
            lexer->getTok();
            return 0;
        }
        // Each entry begins with its date block.
        if (t->type != TOK_LBRACE)
            return -2;
        lexer->getTok();
        int r = date.ParseFields(*this);
        if (r != 0)
            return r;
        if (lexer->peek()->type != TOK_NUMBER)
            return -2;
        lexer->getTok();
        int32_t number = ScriptTextToInt(lexer->GetToken().text);
        if (number < 0)
            return -2;
        list.Append(CGXTimeID{date, CGXID(type, static_cast<unsigned long>(number))});
        if (lexer->peek()->type == TOK_COMMA)
            lexer->getTok();
    }
}
