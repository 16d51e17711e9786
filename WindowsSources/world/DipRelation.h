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

// SetFlags keeps what it computed and, when it runs again, recomputes only
// the records whose inputs or results were written since. The fields it
// computes or reads of a record are therefore written through these
// wrappers, which note each write; reading one reads the plain value.
namespace dipnotes {
// A flag or refuse-trade byte of a record was written.
void NoteRecord(const void* field);
// An owner or country of a record was written: the next pass is whole.
void NoteLayout();
}  // namespace dipnotes

class CGXRelationFlag {
public:
    CGXRelationFlag() = default;
    CGXRelationFlag& operator=(uint8_t v)
    {
        v_ = v;
        dipnotes::NoteRecord(this);
        return *this;
    }
    CGXRelationFlag& operator=(const CGXRelationFlag& other) { return *this = other.v_; }
    operator uint8_t() const { return v_; }
    // For the pass that computes the flag and so knows what it wrote.
    void SetUnnoted(uint8_t v) { v_ = v; }

private:
    uint8_t v_ = 0;
};

template <typename T>
class CGXRelationKey {
public:
    CGXRelationKey() = default;
    explicit CGXRelationKey(T v) : v_(v) {}
    CGXRelationKey& operator=(T v)
    {
        v_ = v;
        dipnotes::NoteLayout();
        return *this;
    }
    CGXRelationKey& operator=(const CGXRelationKey& other) { return *this = other.v_; }
    operator T() const { return v_; }
    T operator->() const { return v_; }

private:
    T v_{};
};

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
    // The month of a table: every record's expired casus belli removed,
    // then its permanent one worked out, in one walk.
    static void MonthlyCasusBelli(CGXDipRelation* records, size_t count);
    void ClearFlags();
    void Fix();
    // Every month asks it of every record, and nearly all hold none: the
    // question is answered here, without a call.
    void RemoveExpiredCBs()
    {
        if (!casusBelli.Begin().IsEnd())
            RemoveExpiredCBsOfTheList();
    }
    void RemoveExpiredCBsOfTheList();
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
    CGXRelationKey<CGXCountryID> country{0};
    CDate warned;
    CDate guaranteed;
    CGXRelationKey<CGXCountry*> owner{nullptr};
    float value = 0.0f;
    CGXRelationFlag atWar;
    CGXRelationFlag nationalProvinceHeld;
    uint8_t declaringWar = 0;
    CGXRelationFlag refuseTrade;
    uint8_t offeringAlliance = 0;
    CGXRelationFlag dynastic;
    CGXRelationFlag militaryAlliance;
    CGXRelationFlag warAllies;
    CGXRelationFlag peaceOffer;
    CGXRelationFlag permanentCB;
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
