// A country's domestic policy: eight sliders, each 0 to 10 with 5 the
// neutral middle, the modifiers that prices, efficiencies, envoy rates,
// morale, leaders' skills and stability costs derive from them, the text
// that explains a slider, and the waiting time between two changes.
#pragma once

#include <cstdint>

#include "foundation/Keywords.h"
#include "world/Technology.h"

class CGXParser;
class CLScript;

class CGXDomesticPolicy : public CBoostable {
public:
    enum GXPolicy : int32_t {
        kAristocracy = 0, kCentralization, kInnovative, kMercantilism, kOffensive, kLand, kQuality, kSerfdom,
        kSliders
    };
    static constexpr int32_t kMin = 0, kMax = 10;
    static int32_t Clamp(int32_t v) { return v < kMin ? kMin : v > kMax ? kMax : v; }

    // "date" (the boostable date), then the eight slider keys in index order.
    CLScript* GetScript() const override;
    void SetScript(CLScript*) override {}
    // True while the console's free-policy switch is on; otherwise from nine
    // years after the boostable date on (a change stores today plus one
    // year, so changes lie ten years apart).
    bool CanBoost() const override;
    // Reads statements up to the closing brace; a slider's value is clamped
    // to 0..10. Any other key is fatal.
    virtual int ParseFields(CGXParser& parser);

    int GetPolicy(int p) const { return p >= 0 && p < kSliders ? slider[p] : 0; }
    // Stores a value clamped to 0..10; an index outside the table changes
    // nothing.
    void SetPolicy(int p, int32_t v)
    {
        if (p >= 0 && p < kSliders)
            slider[p] = Clamp(v);
    }

    // The record key of a slider; null outside 0..7.
    static const char* GetKey(int p);
    static CGXTokenType GetToken(int p);
    // The localised names of a slider's two ends; null outside 0..7.
    static const char* GetLeftName(int p);
    static const char* GetRightName(int p);
    // The localised text of "POLICYDESC_<index>".
    static const char* GetPolicyDescription(int p);
    // The slider an event-file keyword names; 5 for any other keyword.
    static int GetPolicyFromTag(CGXTokenType tag);
    // One slider's effect lines in a static buffer emptied at every call
    // (callers copy it); empty outside 0..7.
    const char* GetPolicyEffectsDesc(int p) const;

    // The modifiers, each a pure function of the sliders.
    float GetInfantryPriceModifier() const { return 9.0f - 0.6f * D(kLand) + 0.4f * D(kQuality) - 0.4f * D(kSerfdom); }
    float GetCavalryPriceModifier() const { return 21.0f - 1.4f * D(kAristocracy) - D(kLand) + 0.4f * D(kQuality); }
    float GetArtilleryPriceModifier() const { return 30.0f + 2.0f * D(kOffensive); }
    float GetWarshipsPriceModifier() const { return 50.0f + 2.0f * D(kAristocracy) + 2.0f * D(kLand); }
    float GetGalleysPriceModifier() const { return 10.0f + 0.6f * D(kLand); }
    float GetTransportsPriceModifier() const { return 15.0f + D(kLand); }
    float GetDIPModifier() const { return 0.4f * D(kAristocracy); }
    float GetTEModifier() const { return -D(kAristocracy) - D(kLand); }
    float GetPEModifier() const { return -D(kAristocracy) + 2.0f * D(kCentralization) + D(kLand) - 2.0f * D(kSerfdom); }
    float GetRebelDelay() const { return 1.2f * D(kCentralization); }
    float GetStabilityCostModifier() const { return 1.0f + 0.05f * D(kInnovative) - 0.1f * D(kSerfdom); }
    float GetWarExhaustionMax() const { return 10.0f + 0.4f * D(kCentralization) + 0.4f * D(kInnovative); }
    float GetTechCostModifier() const { return 1.0f - 0.02f * D(kCentralization) - 0.03f * D(kInnovative); }
    float GetMissionariesModifier() const { return -0.4f * D(kInnovative); }
    float GetManPowerModifier() const { return 0.05f * D(kLand) - 0.05f * D(kQuality); }
    // The land slider's share: a naval policy adds colonists, a land policy
    // takes away only half as many.
    float LandColonists() const
    {
        const float a = -0.4f * D(kLand);
        return a < 0.0f ? a / 2.0f : a;
    }
    float GetColonistsModifier() const { return LandColonists() - 0.4f * D(kInnovative) - 0.2f * D(kMercantilism); }
    float GetMerchantsModifier() const { return -0.4f * D(kMercantilism); }
    float GetTradeRefusalDamageModifier() const { return 2.0f * D(kMercantilism); }
    float GetMerchantCostModifier() const { return 1.0f - 0.1f * D(kMercantilism); }
    float GetShockModifier() const { return 0.25f * D(kOffensive); }
    float GetFireModifier() const { return 0.25f * D(kQuality); }
    float GetSiegeModifier() const { return -0.25f * D(kOffensive); }
    // The fortress price change in percent: the raw offensive slider, not
    // its distance from the middle.
    float GetFortressCostModifier() const { return 5.0f * static_cast<float>(slider[kOffensive]); }
    float GetLandMoraleModifier() const
    {
        return 0.04f * D(kOffensive) + (D(kLand) > 0.0f ? 0.1f * D(kLand) : 0.0f) + 0.05f * D(kQuality) -
               0.05f * D(kSerfdom);
    }
    float GetNavalMoraleModifier() const { return D(kLand) < 0.0f ? -0.1f * D(kLand) : 0.0f; }
    float GetNonAdjacentModifier() const { return 2.0f * D(kLand); }
    float GetCOTBoost() const { return static_cast<float>(10 - slider[kMercantilism]) / 20.0f; }

    int32_t slider[kSliders] = {5, 5, 5, 5, 5, 5, 5, 5};

private:
    float D(int p) const { return static_cast<float>(slider[p] - 5); }
};
