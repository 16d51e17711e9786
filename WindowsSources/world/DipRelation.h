// Relations between countries: every country keeps one CGXDipRelation per
// country slot inside its CGXDiplomacy. A record holds the value (how much
// the country likes the other, -200..+200), the agreements, warnings and
// guarantees, the casus belli held against the other, and flags recomputed
// from the global alliance, war and peace-offer lists (SetFlags) so that the
// rule queries read one byte.
#pragma once

#include <cstdint>

#include "foundation/GXID.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "world/CasusBelli.h"
#include "world/ObjectList.h"

class CGXParser;
class CGXCountry;
class CGXEvent;
class CGXWar;
class CGXAlliance;

using CGXCountryID = int32_t;

class CGXDipRelation : public CLScripter {
public:
    static constexpr float kMin = -200.0f;
    static constexpr float kMax = 200.0f;

    CGXDipRelation() = default;
    ~CGXDipRelation() override = default;
    CGXDipRelation(const CGXDipRelation&) = delete;
    // Copies refuse trade, value, trade, access, the two dates and the
    // country, and appends a copy of every casus belli of the source (this
    // record's own list is kept). Owner and computed flags stay.
    CGXDipRelation& operator=(const CGXDipRelation& other);

    static float Clamp(float v) { return v < kMin ? kMin : (v > kMax ? kMax : v); }
    // Within -200..+200 and strictly between -1 and +1.
    static bool IsUnset(float v) { return v >= kMin && v <= kMax && static_cast<int>(v) == 0; }

    void Init(CGXCountryID other)
    {
        country = other;
        value = 0.0f;
    }
    float GetValue() const { return Clamp(value); }
    void SetValue(float v) { value = Clamp(v); }
    void Reset();
    bool AmIGuaranteeing() const;
    bool AmIWarned() const;
    float GetReligionModifier() const;
    bool CheckPermanentCB();
    bool PrecalcPermanentCB();
    void ClearFlags();
    void Fix();
    void RemoveExpiredCBs();
    void UseTemporaryCasusBellis();
    // Takes ownership of the casus belli.
    void AddCasusBelli(CGXCasusBelli* cb) { casusBelli.Append(cb); }
    bool HasAnyCasusBelli() const { return !casusBelli.IsEmpty(); }

    // Recomputes the flags of every relation of every country.
    static void SetFlags();

    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override { return static_cast<const CGXDipRelation*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    CGXObjectList casusBelli;  // CGXCasusBelli, owned
    CGXCountryID country = 0;
    CDate warned;
    CDate guaranteed;
    CGXCountry* owner = nullptr;
    float value = 0.0f;
    uint8_t atWar = 0;
    uint8_t nationalProvinceHeld = 0;
    uint8_t declaringWar = 0;
    uint8_t refuseTrade = 0;
    uint8_t offeringAlliance = 0;
    uint8_t dynastic = 0;
    uint8_t militaryAlliance = 0;
    uint8_t warAllies = 0;
    uint8_t peaceOffer = 0;
    uint8_t permanentCB = 0;
    uint8_t trade = 0;
    uint8_t access = 0;
};

// The starting opinion of one country of another.
class CGXOpinion {
public:
    static float GetHistorical(CGXCountryID a, CGXCountryID b);
};

// A country's relations: record k concerns country k.
class CGXDiplomacy {
public:
    static constexpr int kSlots = 340;

    explicit CGXDiplomacy(CGXCountry* owner);
    CGXDiplomacy(const CGXDiplomacy&) = delete;
    CGXDiplomacy& operator=(const CGXDiplomacy&) = delete;

    CGXDipRelation& GetRelation(CGXCountryID id) { return relation[id]; }
    const CGXDipRelation& GetRelation(CGXCountryID id) const { return relation[id]; }

    // The "diplomacy" block: each "relation" block is read into the slot its
    // tag names; any other statement is a parse error.
    int ParseFields(CGXParser& parser);
    // Every relation that differs from a fresh one, in slot order.
    CLScript* GetScript() const;

    // The monthly upkeep: expired casus belli go, the permanent test is
    // stored, and the relation with itself is +200.
    void MonthlyUpdate();
    // Events the country hands on; the relations take none of them yet.
    int Update(CGXEvent*) { return 0; }
    void FixRelations();
    bool DoWeHavePermanentCBAgainst(CGXCountryID id) const;
    bool IsOurVassal(CGXCountryID id) const;
    bool AmIRefusedTrade(CGXCountryID id) const;
    // seam: diplomatic state -- the alliance and war questions the month
    // step asks (world/DiplomaticStateSeam.cpp)
    bool AmIAVassal() const;
    CGXCountry* GetLordCountry() const;
    bool DoWeHaveAMilitaryAlliance() const;
    DynamicID GetMilitaryAllianceID() const;
    // seam: diplomatic state -- what the war, alliance and treaty handlers
    // ask and change (world/DiplomaticStateSeam.cpp): the at-war flag (kept
    // in the owner's m_bAtWar), warnings and guarantees, the war or military
    // alliance shared with a country, and the cancellation of the alliances
    // held with a country.
    void Validate();
    bool AmIWarnedBy(CGXCountryID id) const;
    bool AmIGuaranteeing(CGXCountryID id) const;
    CGXWar* GetWarWith(CGXCountryID id) const;
    DynamicID GetWarID(CGXCountryID id) const;
    CGXAlliance* GetMilitaryAllianceWith(CGXCountryID id) const;
    void CancelDynasticAlliance(CGXCountryID id);
    void CancelAlliances(CGXCountryID id);

    CGXCountry* owner;
    CGXDipRelation relation[kSlots];
};
