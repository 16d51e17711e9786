// Names of new settlements. A city or trading post first takes its
// province's name; on the host a proper colonial name is then chosen from
// the founder's name table (DB/colonynames.csv) and every machine renames
// the settlement the next day.
//
// The table file: one row per name, three ';'-separated fields, no header:
// the country tag, the name, and where it may be used: "any" (any province),
// a province id 1..2019, or a region name. A country holds at most 256
// names per kind; names longer than 31 characters are cut.
#pragma once

#include <cstdint>
#include <string>

#include "world/LeaderServer.h"  // CGXCityNameBase

class CGXSettlement;

class CGXColonyNames {
public:
    static constexpr int kCountries = 340;
    static constexpr int kNameLength = 31;  // the renaming event's text holds 31 characters
    static constexpr int kEurope = 2;       // the continent whose provinces lend composed names

    static CGXCityNameBase _ProvinceNameBase[kCountries];
    static CGXCityNameBase _RegionNameBase[kCountries];
    static CGXCityNameBase _AnyNameBase[kCountries];

    // Reads DB/colonynames.csv into the three tables (emptied first); rows
    // that cannot be used are logged with their line and skipped.
    static void ParseCityNames();
    static void ParseCityNames(const char* path);
    static void FreeCityNames();

    // On the host: chooses the settlement's name and schedules its renaming
    // on every machine for tomorrow.
    static void GenerateName(CGXSettlement* settlement);
    // The name GenerateName would choose now (cut to 31 characters); empty
    // when the settlement stands nowhere or belongs to nobody.
    static std::string ChooseName(const CGXSettlement* settlement);
    // Whether a settlement of that name (in any case) stands in provinces
    // 1 to 2019.
    static bool DoNameExist(const char* name);
    // The colonial prefix of a country slot ("New" for most).
    static const char* GetPrefix(int slot);
};
