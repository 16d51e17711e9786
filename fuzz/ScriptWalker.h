// A block reader for scripts of any content, shared by the parser's fuzz
// target and its benchmark: it knows a few keys of every value kind (number
// lists, country lists, id lists, dated id lists, date and id blocks), hands
// every other block to itself and drops plain values. Nesting deeper than 32
// blocks is a parse error.
#pragma once

#include "foundation/Parser.h"
#include "foundation/TimeID.h"

namespace vt2fuzz {

inline int ReadAnyBlock(CGXParser& p, int depth = 0)
{
    if (depth > 32)
        p.ParseError("fuzz: blocks nested too deeply");
    for (;;) {
        int r = p.NextBlockStatement();
        if (r != 1)
            return r;
        if (p.GetRhs().type != TOK_LBRACE)
            continue;
        int rr = 0;
        switch (p.GetLhs().type) {
        case TOK_VALUES: {
            CList<int> l;
            rr = p.ParseListValues(l);
            break;
        }
        case TOK_LIST: {
            CList<float> l;
            rr = p.ParseListValues(l);
            break;
        }
        case TOK_NATIONS: {
            CList<CGXCountryID> l;
            rr = p.ParseCountryListValues(l);
            break;
        }
        case TOK_UNITS: {
            CList<CGXID> l;
            rr = p.ParseIDList(4712, l);
            break;
        }
        case TOK_WARDATES: {
            CList<CGXTimeID> l;
            rr = p.ParseTimeIDList(4713, l);
            break;
        }
        case TOK_DATE: {
            CDate d;
            rr = d.ParseFields(p);
            break;
        }
        case TOK_ID: {
            CGXID id;
            rr = id.ParseFields(p);
            break;
        }
        default:
            rr = ReadAnyBlock(p, depth + 1);
        }
        if (rr == -1)
            return -1;
    }
}

} // namespace vt2fuzz
