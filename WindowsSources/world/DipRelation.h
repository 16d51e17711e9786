// Relations between countries: every country keeps one CGXDipRelation per
// country slot inside its CGXDiplomacy. A record holds the value (how much
// the country likes the other, -200..+200), the agreements, warnings and
// guarantees, the casus belli held against the other, and flags recomputed
// from the global alliance, war and peace-offer lists (SetFlags) so that the
// rule queries read one byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/GXID.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "world/CasusBelli.h"
#include "world/ObjectList.h"

class CGXParser;
class CGXCountry;
class CGXEvent;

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
    // PrecalcPermanentCB over the records of one country's table, with what
    // is the same for all of them (who holds the owner's national provinces,
    // the bad-boy rule) found once.
    static void PrecalcPermanentCBs(CGXDipRelation* records, size_t count);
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

// The country's diplomatic part, which holds one record per slot.
#include "nations/Diplomacy.h"
