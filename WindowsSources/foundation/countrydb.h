// The built-in country table: 340 slots by country id, each with its tag and
// the data read from "DB/country.csv" (map colours, culture group, the
// countries whose leader names and pictures it borrows, the domestic-policy
// start values and its membership of the empire).
//
// The layout of an entry is fixed (81 32-bit words: the 256-byte tag, then
// 17 numbers); other code reads the entries by word.
#pragma once

#include <cstdint>

class CCountryDB {
public:
    static constexpr int kCountries = 340;
    static constexpr int kTagSize = 256;
    static constexpr int kPolicies = 8;
    static constexpr const char* kFileName = "DB/country.csv";

    // Culture groups; the group becomes the country's technology group.
    enum CultureGroup : int32_t {
        kLatin = 0,
        kOrthodox = 1,
        kMuslim = 2,
        kChina = 3,
        kExotic = 4,
    };
    // The colour a name outside the colour table gives (light orange).
    static constexpr int kFallbackColor = 18;

    // Copies tag and id and sets every other field to its default.
    constexpr CCountryDB(const char* countryTag, int countryId)
    {
        int i = 0;
        for (; countryTag && countryTag[i] && i < kTagSize - 1; ++i)
            tag[i] = countryTag[i];
        tag[i] = '\0';
        id = countryId;
    }

    // Reads "DB/country.csv" into the table: 1 when the table was read up to
    // its END row. An unknown tag is the fatal error "Error in DB" (the file
    // and line are logged just before it).
    static int Init();
    // The same from another table (tests).
    static int InitFrom(const char* path);
    // Every data field back to its default; tags and ids stay.
    static void ResetData();

    // The colour index of a colour name, ignoring case; 18 for any other.
    static int GetColor(const char* name);
    // The id of the entry with this tag (ignoring case); 0 when none.
    static int TagToID(const char* tag);
    // The tag of this id; "MIN" when no entry has it (id 0, or outside
    // 0 to 339).
    static const char* IDToTag(int id);
    // The localised text whose key is the country's tag; for an id without
    // a tag the text of "MIN".
    static const char* IDToName(int id);

    char tag[kTagSize] = {};
    int32_t id = 0;
    int32_t color = 0;
    int32_t fantasyColor = 0;
    int32_t leaderCountry = 1;   // the country whose random leader names it uses
    int32_t culture = kExotic;
    int32_t unitNationality = 0; // whose army pictures it uses
    int32_t shipNationality = 0; // whose fleet pictures it uses
    int32_t cityNationality = 0; // whose city pictures it uses
    int32_t policy[kPolicies] = {};
    int32_t empire = 0;          // above 0: member; multiplies its imperial vote
};

static_assert(sizeof(CCountryDB) == 81 * 4, "a country entry is 81 words");

extern CCountryDB DBCountries[CCountryDB::kCountries];
