// How revolts may create a country: one record per slot, read from
// "DB/revolt.txt" by the global state.
#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/List.h"

class CGXParser;
using CGXCountryID = int32_t;

class CGXCountryCreationInfo {
public:
    virtual ~CGXCountryCreationInfo() = default;
    // Resets culture, religion, personality file and revolt flag, then reads
    // the record's statements up to the closing brace. Province ids lie in
    // 1..2019 and the personality file name must be a safe game path of at
    // most 255 characters; anything else, an unknown key or the end of the
    // file inside the record is a parse error.
    virtual int ParseFields(CGXParser& parser);

    CDate date;        // the record applies after it
    CDate expiryDate;  // and no longer from it on
    CList<int> minimum;
    CList<int> extra;
    int32_t capital = 0;
    int32_t group = 0;   // 0 latin, 1 orthodox, 2 muslim, 3 china, 4 exotic
    int32_t revolt = 1;  // enabled for revolts
    CGXCountryID no = 0;  // a country that must not exist, 0 for none
    char ai[256] = "default.ai";
    int32_t culture = 0;   // 0: the capital province's
    int32_t religion = 11;  // 11: the capital province's
};
