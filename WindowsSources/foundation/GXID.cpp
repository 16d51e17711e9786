#include "foundation/GXID.h"

#include <cstdlib>

#include "foundation/History.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"

int CGXID::ParseFields(CGXParser& parser)
{
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const CToken& key = parser.GetLhs();
        const char* value = parser.GetRhs().GetText();
        if (key.GetType() == TOK_TYPE) {
            type = static_cast<uint16_t>(ScriptTextToInt(value));
        } else if (key.GetType() == TOK_ID) {
            number = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        } else {
            mydebug("unexpected field %s found in an id at about line %d\n", key.GetText(), parser.GetLine());
            return -2;
        }
    }
}

CLScript* CGXID::GetScript() const { return new CLID(*this); }
