// The trading post: the lighter settlement a country founds in a province
// it does not colonise, a level from 0 to 6 and no population.
#pragma once

#include "world/Settlement.h"

class CGXTradingPost : public CGXLevelBase, public CGXSettlement {
public:
    CGXTradingPost();
    ~CGXTradingPost() override;

    int ParseFields(CGXParser& parser) override;
    CLScript* GetScript() override;
    void SetScript(CLScript*) override {}
    float GetProductionLevel() const override { return level * 0.1f + 0.4f; }
    // Takes no event: a country's pass over its plain trading posts skips them.
    int Update(CGXEvent*) override { return 0; }
    virtual void SetInProvince(int province);
};
