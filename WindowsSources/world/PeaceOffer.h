// CGXPeaceOffer: the terms one party of a war proposes to the other —
// provinces with their receivers, cash, annexation, conversion, vassalisation,
// access and separate peace — and the score that prices them against the war
// score. CGXPeaceSide is one party: a whole side of the war or one of its
// countries.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Identity.h"
#include "world/ObjectList.h"

class CGXParser;
class CGXAlliance;
class CGXWar;
class CGXWarScoreDB;
class CProvince;

using CGXCountryID = int32_t;

struct CGXPeaceSide {
    CGXAlliance* alliance = nullptr;
    CGXWarScoreDB* scoreTable = nullptr;
    int32_t separate = 0;  // 0 the whole side, 1 its single country
    CGXCountryID country = 0;

    // Takes the side of the war the country belongs to: true for the
    // attacking side.
    bool updateSideFromWar(CGXWar* war);
};

class CGXPeaceOffer : public CGXObj, public CGXDynamicObject, public CLScripter {
public:
    static constexpr int kMaxProvinces = 2020;
    static constexpr int kMaxSideCash = 5000;

    CGXPeaceOffer() = default;
    ~CGXPeaceOffer() override = default;

    void CalculateScore();
    bool IsWhitePeace() const { return score == 0 && cash < 1.0f; }
    bool IsForced() const;
    static CGXCountryID GetPotentialNewOwner(const CGXPeaceSide& side, const CProvince& province);
    static int GetMaxCashFromPeaceSide(const CGXPeaceSide& side);
    // The provinces the taker may demand of the giver, in the order of the
    // giver's province list; the caller owns the list.
    CList<int>* GetEligibleProvinces(const CGXPeaceSide& taker, const CGXPeaceSide& giver) const;
    // Appends a province with its receiver; false when the record is full.
    bool AddProvince(int province, CGXCountryID newOwner);

    int ParseFields(CGXParser& parser) override;
    int ParseProvinceList(CGXParser& parser);
    int ParseNewOwners(CGXParser& parser);
    CLScript* GetScript() override { return static_cast<const CGXPeaceOffer*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    CGXID war;
    CGXCountryID from = 0;
    CGXCountryID to = 0;
    int32_t value = 0;
    int32_t score = 0;
    int32_t provinceCount = 0;
    int32_t numberOfColonies = 0;
    int32_t provinces[kMaxProvinces] = {};
    CGXCountryID newOwners[kMaxProvinces] = {};
    float cash = 0.0f;
    int32_t demanding = 0;
    int32_t separateFrom = 0;
    int32_t separateTo = 0;
    int32_t isBetter = 0;
    int32_t vassalisation = 0;
    int32_t access = 0;
    int32_t annexation = 0;
    int32_t religion = 0;
    // How many countries received the offer, accepted and declined it (not
    // saved: a saved game holds no offers under way).
    int32_t offered = 0;
    int32_t accepted = 0;
    int32_t declined = 0;

private:
    int32_t ownersRead = 0;  // new owners read so far by the record reader
};
