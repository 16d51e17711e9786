// CGXAlliance: countries bound by one tie — a dynastic alliance, a
// vassalization, a military alliance, or one side of a war. The first three
// live in the global alliance list; war sides are owned by their war. The
// participants are kept leader first; the honorers are the countries called
// to honour the alliance that have not answered yet.
#pragma once

#include <cstdint>
#include <vector>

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
    // An ordinary alliance left with one member and no pending offer binds
    // nobody. Inline: a battle asks it of every war for each of its
    // countries.
    bool IsParticipant(CGXCountryID id) const
    {
        if (type != kWar && pendingOffers <= 0 && participants.GetSize() < 2)
            return false;
        return participants.Contains(id);
    }
    bool IsHonorer(CGXCountryID id) const;
    bool IsWar() const { return type == kWar; }
    void CalculateNewLeader();
    void DestroyAlliance();
    // The day's upkeep, at the date event that ends the day (CGXGlobal::
    // DayEnds): drops vanished members and ends the alliance (answer 1: the
    // list deletes it) when it is empty or has expired.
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

// The global list of dynastic alliances, vassalizations and military
// alliances. The rule queries ask it for the alliances of one type all the
// time (is k our vassal, who is our lord, which alliance binds us to k):
// it keeps the live alliances of each of the three types in list order,
// gathered again after any change of the list. Every element added grows
// the list and every element taken out or marked passes Remove or
// RemoveAll, so the two counts tell a changed list. An alliance's type is
// set before anything asks the list (a loaded one is read right after it
// is appended) and never changes; its participants are read through the
// alliance itself, so their changes need no new gathering.
class CGXAllianceList final : public CGXObjectList {
public:
    using CGXObjectList::Remove;
    int Remove(Iterator it) override
    {
        ++m_removals;
        return CGXObjectList::Remove(it);
    }
    void RemoveAll() override
    {
        ++m_removals;
        CGXObjectList::RemoveAll();
    }
    // The live alliances of type kDynastic, kVassal or kMilitary, in list
    // order; null for any other type. Inline: the vassal and alliance
    // queries ask it some 170,000 times a year, and the list is nearly
    // always unchanged since the last gathering.
    const std::vector<CGXAlliance*>* OfType(int32_t type)
    {
        std::vector<CGXAlliance*>* kind = type == CGXAlliance::kDynastic ? &m_dynastic
                                          : type == CGXAlliance::kVassal ? &m_vassal
                                          : type == CGXAlliance::kMilitary ? &m_military
                                                                           : nullptr;
        if (!kind)
            return nullptr;
        if (m_gatheredRemovals != m_removals || m_gatheredSize != GetSize())
            Gather();
        return kind;
    }

private:
    void Gather();

    uint64_t m_removals = 0;
    uint64_t m_gatheredRemovals = ~uint64_t{0};
    int m_gatheredSize = -1;
    std::vector<CGXAlliance*> m_dynastic;
    std::vector<CGXAlliance*> m_vassal;
    std::vector<CGXAlliance*> m_military;
};
