// The world's two records of firsts: 17 geographic discoveries and 7 first
// settlements. Each can be claimed once per game, by whichever country gets
// there first; the records remember only that it was claimed, not by whom.
// The global state owns one of each and keeps them in its "globaldata"
// block.
#pragma once

#include <cstdint>

#include "foundation/Script.h"

class CGXParser;
class CGXCountry;
class CProvince;
using CGXCountryID = int32_t;
using GXArea = int32_t;
using GXRegion = int32_t;

// Discoveries 1..17; slot 0 is "no discovery" and is never read.
class CGXDiscoveries : public CLScripter {
public:
    static constexpr int kCount = 18;
    CLScript* GetScript() override { return static_cast<const CGXDiscoveries*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}
    int ParseFields(CGXParser& parser) override;

    // The number (1..17) of the first unclaimed discovery, in number order,
    // that this province makes for the country, marked claimed; else 0.
    int CheckForDiscoveries(CGXCountryID country, CProvince& province);
    // Whether the country has discovered every province of the region (of
    // the area).
    static bool HaveDiscoveredEntireRegion(CGXCountryID country, GXRegion region);
    static bool HaveDiscoveredEntireArea(CGXCountryID country, GXArea area);
    // The record key, text key and points of a discovery (1..17).
    static const char* GetKey(int number);
    static const char* GetTextKey(int number);
    static int GetPoints(int number);

    // A discovery made by the country in this province: claims it and, with
    // base victory points on, books its points and tells the local player.
    // Answers the discovery's number or 0.
    int Claim(CGXCountry& country, CProvince& province);

    int32_t flag[kCount] = {};
};

// First settlements: 1..4 a first colony on a continent or in Siberia, 5..7
// a first trading post in India, China or Japan.
class CGXEstablishments : public CLScripter {
public:
    static constexpr int kCount = 8;
    static constexpr int kLastColony = 4;
    static constexpr float kColonyPoints = 0.8f, kTradingPostPoints = 0.4f, kFirstPoints = 5.0f;
    CLScript* GetScript() override { return static_cast<const CGXEstablishments*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}
    int ParseFields(CGXParser& parser) override;

    // The number (1..7) of the first unclaimed settlement, in number order,
    // that this province makes, marked claimed; else 0.
    int CheckForEstablishments(CGXCountryID country, CProvince& province);
    static const char* GetKey(int number);

    // The rewards of a new colony and of a new trading post: the settlement's
    // own points, then the first it claims, whose points count only when it
    // is of the settlement's kind. Answers the number claimed or 0.
    int ClaimColony(CGXCountry& country, CProvince& province);
    int ClaimTradingPost(CGXCountry& country, CProvince& province);

    int32_t flag[kCount] = {};
};
