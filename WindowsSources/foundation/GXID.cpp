#include "foundation/GXID.h"

#include <cstdlib>

#include "foundation/History.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"

int CGXID::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& key = parser.GetLhs();
        const char* value = parser.GetRhs().GetText();
        if (key.GetType() == TOK_TYPE) {
            type = static_cast<uint16_t>(ScriptTextToInt(value));
        } else if (key.GetType() == TOK_ID) {
            number = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        } else {
            mydebug("unexpected field %s found in an id at about line %d\n", key.GetText(), parser.GetLine());
            r = -2;
            break;
        }
    }
    // Country ids are written as their tags, never as a block: an object
    // read under one could be saved, but the save would not read back.
    if (type == kIdTypeCountry)
        parser.ParseError("Id : a country is named by its tag");
    return r;
}

CLScript* CGXID::GetScript() const { return new CLID(*this); }
