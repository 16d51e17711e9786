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
    // The live trading posts of a kind made from this one (0 in the game):
    // while there are none a country's pass skips its posts at once.
    static int OtherKinds() { return s_otherKinds; }

protected:
    // The only constructor a kind made from the post may use.
    struct OtherKind {};
    explicit CGXTradingPost(OtherKind);

private:
    bool m_otherKind = false;
    static inline int s_otherKinds = 0;
};
