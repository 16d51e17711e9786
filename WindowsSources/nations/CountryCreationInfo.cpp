/*
 * Reads one revolt record from the parser into the object's fields, a statement at a time. The
 * type of the left-hand token picks the field, and the right-hand token supplies the value, either
 * directly or as the opening brace of a nested date or province list. Keys may come in any order.
 */
#include "nations/CountryCreationInfo.h"

#include <cstring>
#include <strings.h>

#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "nations/Culture.h"

namespace {

// Values go through a local list first, so ids gains entries only once the whole list has been
// read. It appends and never clears: a second minimum or extra statement adds to the first.
void ReadProvinceList(CGXParser& parser, CList<int>& ids)
{
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError("No Left Curly");
    CList<int> read;
    if (parser.ParseListValues(read) != 0)
        parser.ParseError("Illegal province list");
    for (int id : read) {
        if (!CGXCountry::IsValidProvince(id))
            parser.ParseError("illegal province id");
        ids.Append(id);
    }
}

}  // namespace

int CGXCountryCreationInfo::ParseFields(CGXParser& parser)
{
    // Only these four fields go back to their defaults. Dates, province lists, capital, group and
    // no keep what the object held before if the record doesn't mention them.
    culture = 0;
    religion = 11;
    CopyText(ai, sizeof ai, "default.ai");
    revolt = 1;
    // The position in the array is the number that gets stored, so the order must not change:
    // "muslim" gives group 2 and "hinduism" gives religion 10, one below the default 11 that
    // matches no name.
    static const char* const kGroups[] = {"latin", "orthodox", "muslim", "china", "exotic"};
    static const char* const kReligions[] = {"protestant", "reformed", "counterreform", "catholic",
                                             "orthodox", "sunni", "shiite", "pagan",
                                             "confucianism", "buddhism", "hinduism"};
    for (;;) {
        const int r = parser.NextBlockStatement();
        if (r == -1)
            parser.ParseError("revolt record : the file ends inside the record");
        // 1 means another statement is ready; any other result ends the record and goes back to
        // the caller.
        if (r != 1)
            return r;
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_DATE:
        case TOK_EXPIRYDATE: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            CDate& d = parser.GetLhs().type == TOK_DATE ? date : expiryDate;
            if (d.ParseFields(parser) == -1)
                parser.ParseError("revolt record : the file ends inside the record");
            break;
        }
        case TOK_MINIMUM:
            ReadProvinceList(parser, minimum);
            break;
        case TOK_EXTRA:
            ReadProvinceList(parser, extra);
            break;
        case TOK_CAPITAL: {
            const int32_t id = ScriptTextToInt(value.text);
            if (!CGXCountry::IsValidProvince(id))
                parser.ParseError("illegal province id");
            capital = id;
            break;
        }
        case TOK_GROUP: {
            int g = -1;
            for (int i = 0; i < 5; ++i)
                if (strcasecmp(value.text, kGroups[i]) == 0)
                    g = i;
            if (g < 0)
                parser.ParseError("Illegal tech group");
            group = g;
            break;
        }
        case TOK_REVOLT:
            // Any token other than yes switches the flag off; no value is rejected here.
            revolt = value.type == TOK_YES ? 1 : 0;
            break;
        case TOK_NO:
            no = CCountryDB::TagToID(value.text);
            break;
        case TOK_AI:
            // The name is opened below "AI/" on the host: it must fit and
            // stay inside the game's folders.
            if (std::strlen(value.text) >= sizeof ai)
                parser.ParseError("ai file name too long");
            if (!IsSafeGamePath(value.text))
                parser.ParseError("illegal ai file name");
            CopyText(ai, sizeof ai, value.text);
            ConvertBackslashToSlash(ai);
            break;
        case TOK_CULTURE:
            culture = CGXCulture::Which(value.text);
            break;
        case TOK_RELIGION:
            // An unknown name raises no error, unlike an unknown tech group: religion just keeps
            // the value it had.
            for (int i = 0; i < 11; ++i)
                if (strcasecmp(value.text, kReligions[i]) == 0)
                    religion = i;
            break;
        default:
            parser.ParseError("Unknown statement.");
        }
    }
}
