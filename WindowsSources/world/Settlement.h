// What cities, trading posts, centres of trade, fortresses and merchant
// records share: a place on the map with its picture, a level from 0 to 6,
// and the settlement base with the controller's flag.
#pragma once

#include <cstdint>

#include "foundation/Script.h"
#include "world/DrawStandIns.h"
#include "world/ObjectList.h"

class CGXCountry;
class CProvince;

// An object standing in one province, owning the picture that shows it.
class CGXWorldBase {
public:
    CGXWorldBase();
    // Not virtual: every derived class declares its own virtual destructor
    // in a later base or in itself.
    ~CGXWorldBase();
    CGXWorldBase(const CGXWorldBase&) = delete;
    CGXWorldBase& operator=(const CGXWorldBase&) = delete;

    virtual void SetLocation(int province) { location = province; }
    int GetLocation() const { return location; }
    // The province slot of the location, null while the location is not a
    // map province.
    CProvince* GetProvincePtr() const;

    int32_t location = 0;
    CUnitSprite* sprite;
};

// A level that can be raised step by step; never above 6 when set here.
class CGXLevelBase {
public:
    virtual ~CGXLevelBase() = default;
    virtual void SetLevel(float v) { level = v > 6.0f ? 6.0f : v; }
    float GetLevel() const { return level; }
    bool CanUpgrade() const { return level < 6.0f; }
    float level = 0.0f;
};

// The city or trading post of a province.
class CGXSettlement : public CGXWorldBase, public CLScripter, public CGXObj {
public:
    CGXSettlement();
    ~CGXSettlement() override;

    CLScript* GetScript() override { return new CLSList; }
    void SetScript(CLScript*) override {}
    virtual bool isCity() const { return false; }
    virtual bool isColony() const { return false; }
    // The monthly goods income for a production level.
    virtual float GetMGI(float level) const;
    virtual float GetProductionLevel() const { return 0.0f; }
    virtual CGXCountry* GetController() const;
    // The flag of the province's controller above the settlement; without a
    // controller the flag keeps what it showed.
    void InitFlag();

    CSpriteWorld* flag;
};
