// The point block { x = N y = N } of saved games.
#include "foundation/Point.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"

CLScript* CPoint::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_X, new CLInteger(x)));
    list->Append(new CLSymbol(TOK_Y, new CLInteger(y)));
    return list;
}

int CPoint::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        int key = parser.GetLhs().type;
        int v = ScriptTextToInt(parser.GetRhs().text);
        if (key == TOK_X)
            x = v;
        else if (key == TOK_Y)
            y = v;
        // Another key is only traced and skipped.
    }
    return r;
}
