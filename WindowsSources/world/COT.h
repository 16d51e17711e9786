// Centres of trade: per country the merchant record (level 0 to 6, the
// trade value earned, merchants still travelling there), the stagnation,
// the total level and the value of the trade assigned to the centre; and
// the game's chance-of-success roll.
#pragma once

#include "foundation/Random.h"

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "world/Settlement.h"

class CGXParser;
using CGXCountryID = int32_t;

// A merchant travelling to a centre.
class CGXCOTEnRoute : public CLScripter {
public:
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}
    int ParseFields(CGXParser& parser) override;

    int32_t destination = 0;
    CGXCountryID country = 0;
    int32_t success = 0;
    CDate arrival;
};

// One country's merchants in a centre.
class CGXCOTMerchant : public CGXLevelBase, public CLScripter {
public:
    CGXCOTMerchant() = default;
    ~CGXCOTMerchant() override;
    CGXCOTMerchant(const CGXCOTMerchant&) = delete;
    CGXCOTMerchant& operator=(const CGXCOTMerchant&) = delete;

    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}
    void SetCountryID(CGXCountryID id);
    // Removes and deletes the oldest merchant on the way.
    void DelEnRoute();

    CGXCountryID country = 0;
    float value = 0.0f;
    CList<CGXCOTEnRoute*> enRoute;  // owned, oldest first
};

class CGXCOT : public CGXWorldBase {
public:
    static constexpr int kCountries = 340;
    static constexpr float kMaxStagnation = 110.0f;

    CGXCOT();
    ~CGXCOT();
    CGXCOT(const CGXCOT&) = delete;
    CGXCOT& operator=(const CGXCOT&) = delete;

    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}

    // Bounded to 0..110.
    void ChangeStagnation(float d);
    bool HasAMonopoly() const;
    void CalculateTotalLevel();
    void ClearMerchantsValues();
    float GetDistanceTo(int province) const;
    void DeleteLevels();
    CGXCOTMerchant* GetMerchant(CGXCountryID id) const
    {
        return id >= 0 && id < kCountries ? merchants[id] : nullptr;
    }
    // Visits, in slot order, the countries with merchants here, the slot and
    // its merchant each time. Most slots are empty (a province of the centre
    // asks every month), so four are tested at once; each slot is read again
    // just before its visit, so a visit sees what the visits before it left.
    template <class Visit>
    void ForEachMerchant(Visit&& visit) const
    {
        constexpr int kBlock = 4;
        static_assert(kCountries % kBlock == 0);
        for (int first = 0; first < kCountries; first += kBlock) {
            uintptr_t any = 0;
            for (int c = first; c < first + kBlock; ++c)
                any |= reinterpret_cast<uintptr_t>(merchants[c]);
            if (any == 0)
                continue;
            for (int c = first; c < first + kBlock; ++c)
                if (CGXCOTMerchant* m = merchants[c])
                    visit(c, *m);
        }
    }

    float stagnation = 0.0f;
    int32_t index = 0;
    int32_t totalLevel = 0;
    float value = 0.0f;
    CGXCOTMerchant* merchants[kCountries] = {};
};

// The chance-of-success roll: 3 great success, 2 success, 1 failure, 0 great
// failure, drawn from the game generator.
class CGXCoS {
public:
    static int Get(int chance);
    // The same roll from the generator the caller names.
    static int Get(int chance, CRandomGenerator& rand);
};

// The top-level "cot" reader: a new centre reads the block and joins the
// centre-of-trade process.
int ReadCOTRecord(CGXParser& parser);
