/*
 * Copies a casus belli and moves it to and from script text. Reading and writing use the same two
 * keys, the kind and the expiry date, so a record written by GetScript can be read back by
 * ParseFields.
 */
#include "world/CasusBelli.h"

#include "foundation/Parser.h"

CGXCasusBelli& CGXCasusBelli::operator=(const CGXCasusBelli& other)
{
    if (this != &other) {
        SetName(other.GetName());
        temporary = other.temporary;
        further = other.further;
        expiryDate = other.expiryDate;
    }
    return *this;
}

// A missing key leaves its field as it was. Returns -1 when the input breaks off in a block or
// date, otherwise 0.
int CGXCasusBelli::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TYPE:
            if (value.type == TOK_PERMANENT)
                temporary = 0;
            else if (value.type == TOK_TEMPORARY)
                temporary = 1;
            else
                parser.ParseError("illegal argument");
            break;
        case TOK_EXPIRYDATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            if (expiryDate.ParseFields(parser) == -1)
                return -1;
            break;
        default:
            // Unknown keys are ignored; a block under one is skipped whole.
            if (value.type == TOK_LBRACE) {
                // Token by token: a skipped block may hold plain value lists.
                if (parser.SkipBlock() == -1)
                    return -1;
            }
            break;
        }
    }
    return r == -1 ? -1 : 0;
}

// Builds a new tree for the caller. The name and further are not written; only assignment carries
// them over.
CLScript* CGXCasusBelli::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TYPE, new CLIdentifier(temporary ? TOK_TEMPORARY : TOK_PERMANENT)));
    list->Append(new CLSymbol(TOK_EXPIRYDATE, expiryDate.GetScript()));
    return list;
}
