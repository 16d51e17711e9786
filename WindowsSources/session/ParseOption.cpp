/*
 * Fills an option from its parsed block: the left-hand token of each statement picks the field,
 * the right-hand token supplies its value, and unknown keys are skipped.
 */
#include "session/Settings.h"

#include <cstring>

#include "foundation/NewText.h"
#include "foundation/Parser.h"

void CParseOption::ParseFields(CGXParser& parser)
{
    while (parser.NextBlockStatement() == 1) {
        const CToken& key = parser.GetLhs();
        const CToken& value = parser.GetRhs();
        switch (key.type) {
        case TOK_TAG:
            SetName(value.text);
            break;
        case TOK_NAME: {
            // A null answer and the table's placeholder text both count as untranslated; the
            // option then shows the token's own text.
            const char* localised = TextStrings.GetString(value.text);
            if (localised && std::strcmp(localised, "UNKNOWN STRING WANTED\n") != 0)
                SetText(localised);
            else
                SetText(value.text);
            break;
        }
        case TOK_STATUS:
            status = value.type == TOK_YES ? 1 : 0;
            break;
        default:
            break;
        }
    }
}

