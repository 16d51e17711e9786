// CGXAlliance: countries bound by one tie — a dynastic alliance, a
// vassalization, a military alliance, or one side of a war. The first three
// live in the global alliance list; war sides are owned by their war. The
// participants are kept leader first; the honorers are the countries called
// to honour the alliance that have not answered yet.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Script.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/ObjectList.h"

class CGXParser;
class CGXEvent;

using CGXCountryID = int32_t;
#include "nations/CountryList.h"

class CGXAlliance : public CGXObj, public CGXDynamicObject, public CLScripter {
public:
    enum : int32_t { kDynastic = 1, kVassal = 2, kMilitary = 4, kWar = 6 };

    CGXAlliance() = default;
    ~CGXAlliance() override = default;
    CGXAlliance* AsAlliance() override { return this; }

    // Empty lists, no pending offer, started today. The creator sets the
    // type, the expiry date and the id.
    void Init();
    bool IsValid() const;
    bool IsParticipant(CGXCountryID id) const;
    bool IsHonorer(CGXCountryID id) const;
    bool IsWar() const { return type == kWar; }
    void CalculateNewLeader();
    void DestroyAlliance();
    // The tick-loop upkeep: drops vanished members and ends the alliance
    // (answer 1: the list deletes it) when it is empty or has expired.
    int Update(CGXEvent* event) override;

    int ParseFields(CGXParser& parser) override;
    int ParseParticipantList(CGXParser& parser);
    CLScript* GetScript() override { return static_cast<const CGXAlliance*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}

    int32_t pendingOffers = 0;
    CGXCountryList participants;
    CGXCountryList honorers;
    int32_t type = 0;
    CDate expiryDate;
    CDate startDate;
};

