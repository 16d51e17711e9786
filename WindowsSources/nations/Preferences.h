// The computer personality of a country: how warlike, expansive and
// mercantile it is, what it prefers and whom it opposes, its named flags
// and the weights of its conquests and garrisons. Read from the personality
// files under "AI/" (on the host) and from the "ai" block of scenarios and
// saved games, and written back as that block.
#pragma once

#include <cstdint>

#include "nations/AIFlags.h"
#include "foundation/List.h"
#include "foundation/Script.h"
#include "nations/CountryList.h"

class CGXParser;
class CProvince;

// The weights of the conquer plan's province value.
class CGXConquerPrefs : public CLScripter {
public:
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;

    float enemy = 1.0f, supply = 1.0f, distance = 1.0f, owner = 1.0f, notsupply = 1.0f, base = 1.0f;
};

// The weights of the garrison plan's province value.
class CGXGarrisonPrefs : public CLScripter {
public:
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;

    float fortress = 1.0f, strategic = 1.0f, size = 1.0f, supply = 1.0f, war = 1.0f;
};

class CGXPreferences : public CLScripter {
public:
    CGXPreferences() = default;
    ~CGXPreferences() override = default;
    CGXPreferences(const CGXPreferences&) = delete;
    CGXPreferences& operator=(const CGXPreferences&) = delete;

    // Statements up to the closing brace (0) or the end of the file (-1).
    // Keys not named keep their values; a named list replaces the whole
    // list; an unknown key is a parse error naming the file and line.
    int ParseFields(CGXParser& parser) override;
    // Every key, for saving.
    CLScript* GetScript() override;

    // +50 in a preferred area, +25 in a preferred region, +10 on a
    // preferred continent (the bonuses add up).
    float ModifyToPosition(float value, CProvince& province) const;
    bool IsPreferredArea(int area) const { return areas.Contains(area); }
    bool IsPreferredRegion(int region) const { return regions.Contains(region); }
    bool IsPreferredContinent(int continent) const { return continents.Contains(continent); }

    CAIFlags& GetFlags() { return flags; }

    bool ferocity = false;
    int32_t tradingpost = 0;
    int32_t neighbour = 0;
    int32_t enemies = 0;
    int32_t expansion = 0;
    int32_t traders = 0;
    int32_t monopoly = 0;
    int32_t war = 0;
    bool counterreform = false;
    float base = 1.0f;
    float front = 1.0f;
    CAIFlags flags;
    CGXConquerPrefs conquer;
    CGXGarrisonPrefs garrison;
    CList<int> areas;
    CList<int> regions;
    CList<int> continents;
    CGXCountryList combat;
};
