// The two smaller parts of a city: the port of a coastal city (its harbour
// picture and the fleets lying in it) and the fortress (a level 0 to 6 that
// is raised over time).
#pragma once

#include <cstdint>

#include "foundation/Script.h"
#include "session/Date.h"
#include "world/DrawStandIns.h"
#include "world/Settlement.h"
#include "world/ProvinceHoldings.h"

class CGXParser;

class CGXPort : public CUnitSprite {
public:
    CGXPort();
    ~CGXPort() override;

    // A fleet arrives: it lies at the front of the list; the picture shows
    // the harbour in use.
    void Enter(CGXUnit* unit);
    // A fleet leaves; the last one leaving empties the harbour picture.
    void Leave(CGXUnit* unit);
    int Draw(CGXDrawType type) override;

    CGXUnitList ships;  // not owned
    int32_t seaZone = 0;
    int32_t province = 0;
    int32_t highlighted = 0;
    int32_t shown = 1;
};

class CGXFortress : public CGXLevelBase, public CLScripter {
public:
    // Bounded to 0..6.
    void SetLevel(float v) override;
    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}

    int32_t increase = 0;
    CDate increaseDate;
};
