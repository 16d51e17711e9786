#include "nations/Preferences.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"

int CGXPreferences::ParseFields(CGXParser& parser)
{
    int r = parser.NextBlockStatement();
    if (r == 1)
        parser.ParseError("Preferences : Unexpected field");
    return r;
}

CLScript* CGXPreferences::GetScript() const { return new CLSList; }
