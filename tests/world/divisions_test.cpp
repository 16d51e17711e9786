// Areas, regions and continents: names, lookups and text keys.
#include <gtest/gtest.h>

#include "world/Divisions.h"

namespace {

TEST(Divisions, LookupsIgnoreCaseAndAnswerZeroForUnknownNames)
{
    // The three lookups share one signature, so a plain function pointer lets one table drive
    // them. Ids count per table: "Lake" is area 149 but region 60. The "-" that names slot 0
    // answers 0 just like an unknown name or null.
    struct Case {
        int (*which)(const char*);
        const char* name;
        int expected;
    } cases[] = {
        {CGXAreaDB::WhichArea, "sea", 148},
        {CGXAreaDB::WhichArea, "LAKE", 149},
        {CGXAreaDB::WhichArea, "low countries", 56},
        {CGXAreaDB::WhichArea, "Atlantis", 0},
        {CGXAreaDB::WhichArea, "-", 0},
        {CGXAreaDB::WhichArea, nullptr, 0},
        {CGXAreaDB::WhichRegion, "hre", 8},
        {CGXAreaDB::WhichRegion, "Lake", 60},
        {CGXAreaDB::WhichRegion, "WMedSea", 44},
        {CGXAreaDB::WhichRegion, "Mordor", 0},
        {CGXAreaDB::WhichContinent, "Oceania", 4},
        {CGXAreaDB::WhichContinent, "AFRICA", 5},
        {CGXAreaDB::WhichContinent, "Antarctica", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.which(c.name), c.expected) << (c.name ? c.name : "null");
}

TEST(Divisions, TextKeysFollowTheNamesWithTheirExceptions)
{
    EXPECT_STREQ(CGXAreaDB::szTransArea[7], "AREA_Costa_rica");
    EXPECT_STREQ(CGXAreaDB::szTransArea[24], "AREA_Hudson_Bay");
    EXPECT_STREQ(CGXAreaDB::szTransArea[0], "AREA_-");
    // Area 146 has a key that can't be derived from its name: the tag stays "Sha Anxi" while the
    // key reads SHA_ANXHI. Deriving keys by swapping spaces for underscores, as for Costa_rica,
    // would lose it.
    EXPECT_STREQ(CGXAreaDB::szTransArea[146], "AREA_SHA_ANXHI");
    EXPECT_STREQ(CGXAreaDB::szTransArea[139], "AREA_OB");
    EXPECT_STREQ(CGXAreaDB::szTransArea[148], "AREA_Sea");
    EXPECT_STREQ(CGXAreaDB::szTransRegion[0], "REG");
    EXPECT_STREQ(CGXAreaDB::szTransRegion[1], "REG_North_America");
    EXPECT_STREQ(CGXAreaDB::szTransRegion[26], "REG_AlaskaSea");
    EXPECT_STREQ(CGXAreaDB::szTransContinent[5], "CON_Africa");
    EXPECT_STREQ(CGXAreaDB::GetAreaTag(146), "Sha Anxi");
    // Ids past either end of the tables answer "-" instead of being used as an index.
    EXPECT_STREQ(CGXAreaDB::GetRegionTag(500), "-");
    EXPECT_STREQ(CGXAreaDB::GetContinentTag(-1), "-");
    // Every sea region ends in "Sea"; no land region does.
    for (int r = 1; r < CGXAreaDB::kRegions - 1; ++r) {
        const std::string name = CGXAreaDB::szRegion[r];
        // The size test must come first: for a shorter name, size() - 3 wraps round and compare
        // throws.
        const bool sea = name.size() > 3 && name.compare(name.size() - 3, 3, "Sea") == 0;
        EXPECT_EQ(sea, r >= CGXAreaDB::kFirstSeaRegion && r <= CGXAreaDB::kLastSeaRegion) << name;
    }
}

}  // namespace
