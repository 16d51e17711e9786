// A revolt-risk modifier of a country: its value counts until its date has
// passed. Its record ("revoltrisk" of the country record) holds "date" and
// "value" (nations/CountryRecord.cpp).
#pragma once

#include <cstdint>

#include "session/Date.h"

class CGXParser;
class CLScript;

class CRevoltRiskMods {
public:
    int ParseFields(CGXParser& parser);
    CLScript* GetScript() const;
    CDate date;
    int32_t value = 0;
};
