/*
 * Builds a readable name list in two passes: the first drops skipped and empty slots, the second
 * joins what is left. A null list leaves the text untouched.
 */
#include "nations/CountryNames.h"

#include <vector>

#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "nations/CountryList.h"

int AddCountryNames(std::string& out, const CGXCountryList* list, CGXCountryID skip1, CGXCountryID skip2)
{
    if (!list)
        return 0;
    int result = 0;
    std::vector<int> named;
    for (auto it = list->Begin(); !it.IsEnd(); it = it.Next()) {
        const int c = *it;
        if (c == skip1 || c == skip2) {
            result = 1;
            continue;
        }
        if (c >= 0 && c < CGXCountry::kSlots && CGXCountry::_pCountry[c])
            named.push_back(c);
    }
    const int n = static_cast<int>(named.size());
    // With three names, ", " follows the first, the "INVAND" text the second and nothing the last.
    for (int i = 0; i < n; ++i) {
        out += CCountryDB::IDToName(named[i]);
        if (i < n - 2)
            out += ", ";
        else if (i == n - 2)
            out += TextStrings.GetString("INVAND");
    }
    return result;
}
