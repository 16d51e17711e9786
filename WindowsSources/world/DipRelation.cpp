#include "world/DipRelation.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "session/Client.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Settings.h"
#include "world/Alliance.h"
#include "world/DiplomacyHelpers.h"
#include "world/PeaceOffer.h"
#include "world/Religion.h"
#include "world/War.h"
#include "nations/Country.h"

namespace {

constexpr int kDifficultyWord = 581;
constexpr CGXCountryID kPapacy = 46;
constexpr CGXCountryID kSpain = 8;
constexpr int kRomeProvince = 399;
constexpr int kMonthsOfAGuarantee = 240;

bool IsChristian(int religion) { return religion >= GXRELIGION_PROTESTANT && religion <= GXRELIGION_ORTHODOX; }

// Fewer than 240 whole months since the date (a date to come counts too).
bool WithinTwentyYears(const CDate& since)
{
    const int32_t days = diplo::Today().GetDayOrdinal() - since.GetDayOrdinal();
    return days / CDate::_nDaysPerMonth < kMonthsOfAGuarantee;
}

// What SetFlags left behind, so that its next pass recomputes only what
// changed since. Writes of a record's flags and refuse-trade byte outside the
// pass are noted by the record's wrappers (dipnotes); a write of a record's
// owner or country, a country made or gone, or too many notes make the next
// pass whole.
struct FlagTracker {
    static constexpr size_t kSlots = CGXCountry::kSlots;
    static constexpr size_t kPairs = kSlots * kSlots;
    static constexpr size_t kMostNotes = 1u << 14;

    // Whether the last pass left a state the next may start from.
    bool valid = false;
    // A write of a record's owner or country since the last pass.
    bool layoutChanged = false;
    // More notes than kMostNotes came.
    bool overflow = false;
    std::vector<const void*> notes;
    // The countries and diplomatic parts the last pass saw.
    CGXCountry* countries[kSlots] = {};
    const CGXDiplomacy* diplomacies[kSlots] = {};
    // The records of the pair flags (alliances, wars, offers) the last pass
    // set, as owner * kSlots + other.
    std::vector<uint32_t> marked;
    std::vector<uint8_t> inMarked = std::vector<uint8_t>(kPairs, 0);
    // The records written since the last pass, and the same as a table.
    std::vector<uint32_t> touched;
    std::vector<uint8_t> inTouched = std::vector<uint8_t>(kPairs, 0);
    // Who held each country's national provinces at the last pass: a row
    // of marks per slot, and the owner of each province in the list's order
    // that the marks were made from.
    std::vector<uint8_t> holders = std::vector<uint8_t>(kPairs, 0);
    std::vector<std::vector<std::pair<int, CGXCountryID>>> heldBy =
        std::vector<std::vector<std::pair<int, CGXCountryID>>>(kSlots);
    // The diplomatic tables by address, to find the record of a note.
    std::vector<std::pair<uintptr_t, CGXCountryID>> tables;

    // Never destroyed: a record may be written while the program ends.
    static FlagTracker& Get()
    {
        static FlagTracker& t = *new FlagTracker;
        return t;
    }

    void Mark(CGXCountryID a, CGXCountryID b)
    {
        const uint32_t code = static_cast<uint32_t>(a) * kSlots + static_cast<uint32_t>(b);
        if (!inMarked[code]) {
            inMarked[code] = 1;
            marked.push_back(code);
        }
    }
    void Touch(CGXCountryID a, CGXCountryID b)
    {
        const uint32_t code = static_cast<uint32_t>(a) * kSlots + static_cast<uint32_t>(b);
        if (!inTouched[code]) {
            inTouched[code] = 1;
            touched.push_back(code);
        }
    }
    // Brings the marks of slot k's row up to date with the country's
    // national provinces; whether a mark changed. The marks are made anew
    // only when a province of the list or its owner differs from the last
    // pass's, which a pass seldom finds.
    bool UpdateHolders(const CGXCountry& c, size_t k);
    // The slot whose table holds the address, with the record's index, or
    // -1: a record outside every country's table concerns no pass.
    CGXCountryID TableOf(const void* p, size_t& index) const
    {
        const auto at = reinterpret_cast<uintptr_t>(p);
        auto it = std::upper_bound(tables.begin(), tables.end(), std::pair<uintptr_t, CGXCountryID>(at, kSlots));
        if (it == tables.begin())
            return -1;
        --it;
        const uintptr_t offset = at - it->first;
        if (offset >= sizeof(CGXDipRelation) * kSlots)
            return -1;
        index = offset / sizeof(CGXDipRelation);
        return it->second;
    }
};

// A pair flag set by the pass, so that the next pass clears it.
void SetBoth(CGXCountry* a, CGXCountry* b, CGXRelationFlag CGXDipRelation::*flag)
{
    const CGXCountryID ia = a->GetCountryID();
    const CGXCountryID ib = b->GetCountryID();
    (a->m_pDiplomacy->relation[ib].*flag).SetUnnoted(1);
    (b->m_pDiplomacy->relation[ia].*flag).SetUnnoted(1);
    FlagTracker& t = FlagTracker::Get();
    if (ia >= 0 && ia < CGXCountry::kSlots && ib >= 0 && ib < CGXCountry::kSlots) {
        t.Mark(ia, ib);
        t.Mark(ib, ia);
    } else {
        t.valid = false;
    }
}

// Every ordered pair of distinct existing participants of one list. Each
// pair comes both ways round, so each way sets the flag of its first
// country's record only.
void MarkAllies(const CGXCountryList& list, CGXRelationFlag CGXDipRelation::*flag)
{
    FlagTracker& t = FlagTracker::Get();
    for (auto i = list.Begin(); !i.IsEnd(); i = i.Next()) {
        CGXCountry* a = diplo::Country(*i);
        if (!a)
            continue;
        const CGXCountryID ia = a->GetCountryID();
        CGXDipRelation* records = a->m_pDiplomacy->relation;
        for (auto j = list.Begin(); !j.IsEnd(); j = j.Next()) {
            CGXCountry* b = diplo::Country(*j);
            if (!b || b == a)
                continue;
            const CGXCountryID ib = b->GetCountryID();
            (records[ib].*flag).SetUnnoted(1);
            if (ia >= 0 && ia < CGXCountry::kSlots && ib >= 0 && ib < CGXCountry::kSlots)
                t.Mark(ia, ib);
            else
                t.valid = false;
        }
    }
}

void ClearPairFlags(CGXDipRelation& r)
{
    r.atWar.SetUnnoted(0);
    r.dynastic.SetUnnoted(0);
    r.militaryAlliance.SetUnnoted(0);
    r.warAllies.SetUnnoted(0);
    r.peaceOffer.SetUnnoted(0);
}

}  // namespace

void dipnotes::NoteRecord(const void* field)
{
    FlagTracker& t = FlagTracker::Get();
    if (t.notes.size() < FlagTracker::kMostNotes)
        t.notes.push_back(field);
    else
        t.overflow = true;
}

void dipnotes::NoteLayout() { FlagTracker::Get().layoutChanged = true; }

// ------------------------------------------------------------ the record

CGXDipRelation& CGXDipRelation::operator=(const CGXDipRelation& other)
{
    if (this == &other)
        return *this;
    refuseTrade = other.refuseTrade;
    value = other.value;
    trade = other.trade;
    access = other.access;
    warned = other.warned;
    guaranteed = other.guaranteed;
    country = other.country;
    for (auto it = other.casusBelli.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* source = static_cast<CGXCasusBelli*>(*it);
        auto* copy = new CGXCasusBelli;
        *copy = *source;
        casusBelli.Append(copy);
    }
    return *this;
}

void CGXDipRelation::Reset()
{
    value = 0.0f;
    access = 0;
    refuseTrade = 0;
    trade = 0;
}

bool CGXDipRelation::AmIGuaranteeing() const { return WithinTwentyYears(guaranteed); }

bool CGXDipRelation::AmIWarned() const { return WithinTwentyYears(warned); }

float CGXDipRelation::GetReligionModifier() const
{
    CGXCountry* other = diplo::Country(country);
    if (!owner || !other)
        return 0.0f;
    const int r = other->GetReligion();
    if (r < 0 || r >= CGXReligion::kCount)
        return 0.0f;
    return owner->m_religion.tolerance[r] * 5.0f;
}

namespace {

// Whether a super bad boy played by a person gives everybody a casus belli:
// on the harder difficulties and in a game of several players.
bool BadBoyRuleHolds()
{
    const int difficulty = gpSettings ? gpSettings->GetWord(kDifficultyWord) : 0;
    return difficulty > 2 || CGXGame::IsMultiPlayer();
}

// The slots that hold at least one of the country's national provinces.
void FindHoldersOfNationalProvinces(const CGXCountry& c, std::vector<uint8_t>& held)
{
    held.assign(CGXCountry::kSlots, 0);
    for (auto it = c.m_nationalProvinces.Begin(); !it.IsEnd(); it = it.Next()) {
        const CGXCountryID o = diplo::OwnerOf(diplo::Province(*it));
        if (o >= 0 && o < CGXCountry::kSlots)
            held[o] = 1;
    }
}

std::vector<uint8_t> HoldersOfNationalProvinces(const CGXCountry& c)
{
    std::vector<uint8_t> held;
    FindHoldersOfNationalProvinces(c, held);
    return held;
}

bool FlagTracker::UpdateHolders(const CGXCountry& c, size_t k)
{
    std::vector<std::pair<int, CGXCountryID>>& seen = heldBy[k];
    size_t n = 0;
    bool same = true;
    for (auto it = c.m_nationalProvinces.Begin(); !it.IsEnd(); it = it.Next(), ++n) {
        const int id = *it;
        if (n == seen.size() || seen[n].first != id || seen[n].second != diplo::OwnerOf(diplo::Province(id))) {
            same = false;
            break;
        }
    }
    if (same && n == seen.size())
        return false;
    seen.clear();
    for (auto it = c.m_nationalProvinces.Begin(); !it.IsEnd(); it = it.Next())
        seen.emplace_back(*it, diplo::OwnerOf(diplo::Province(*it)));
    static std::vector<uint8_t> marks;
    FindHoldersOfNationalProvinces(c, marks);
    uint8_t* row = &holders[k * kSlots];
    if (std::memcmp(row, marks.data(), kSlots) == 0)
        return false;
    std::memcpy(row, marks.data(), kSlots);
    return true;
}

// What the permanent casus belli read of the other country of a record.
// A walk over many records finds it once per country: every owner's table
// holds a record towards each of them.
struct OtherSide {
    const CGXCountry* country = nullptr;
    bool superBadBoy = false;  // played by a person, super bad boy, and the rule holds
    bool tradeRestrictions = false;
    bool atWarWithPapacy = false;
    int religion = 0;
};

// The country of slot `id`. Whether it is at war with the Papacy matters
// only to a Catholic owner: the single record does not look otherwise.
OtherSide OtherSideOf(const CGXCountry& b, CGXCountryID id, bool badBoyRule, bool papacyMatters = true)
{
    OtherSide o;
    o.country = &b;
    o.superBadBoy = badBoyRule && (gCountryControl[id] == 1 || gCountryControl[id] == 2) && b.IsSuperBadBoy();
    o.tradeRestrictions = b.m_bTradeRestrictions != 0;
    o.atWarWithPapacy = papacyMatters && b.m_pDiplomacy->relation[kPapacy].atWar != 0;
    o.religion = b.GetReligion();
    return o;
}

// What the permanent casus belli read of the world, the same for every
// record of a walk.
struct WorldSide {
    bool badBoyRule = false;
    bool reformationSettled = false;  // event flag 4
    CGXCountryID romeWithoutPapacy = -1;  // who holds Rome when the Papacy is gone
};

WorldSide WorldSideNow()
{
    WorldSide w;
    w.badBoyRule = BadBoyRuleHolds();
    w.reformationSettled = gpClient && gpClient->GetEventFlag(4);
    if (!diplo::Exists(kPapacy))
        w.romeWithoutPapacy = diplo::OwnerOf(diplo::Province(kRomeProvince));
    return w;
}

// The permanent casus belli of one record, whose other country b exists.
// `holders` tells who holds the owner's national provinces; `refused`
// whether b refuses trade to the owner. A pass over every pair of countries
// asks it some ten thousand times: it is built into its callers. The record's
// national-province flag is written unnoted: a caller outside SetFlags notes
// it.
[[gnu::always_inline]] inline bool PermanentCB(CGXDipRelation& r, const CGXCountry& owner, const OtherSide& b,
                                               const WorldSide& world, const uint8_t* holders, uint8_t refused)
{
    r.nationalProvinceHeld.SetUnnoted(0);
    const CGXCountryID a = owner.GetCountryID();
    if (b.superBadBoy)
        return true;
    if (b.country == &owner)
        return false;
    if (holders[r.country] != 0) {
        r.nationalProvinceHeld.SetUnnoted(1);
        return true;
    }
    if (refused != 0 && !b.tradeRestrictions)
        return true;
    const int ra = owner.GetReligion();
    const int rb = b.religion;
    if (ra == GXRELIGION_COUNTERREFORM && !world.reformationSettled &&
        (rb == GXRELIGION_PROTESTANT || rb == GXRELIGION_REFORMED))
        return true;
    if (ra == GXRELIGION_COUNTERREFORM || ra == GXRELIGION_CATHOLIC) {
        if (world.romeWithoutPapacy == r.country)
            return true;
        if (b.atWarWithPapacy)
            return true;
    }
    if (a == kSpain && (rb == GXRELIGION_SUNNI || rb == GXRELIGION_SHIITE || rb == GXRELIGION_PAGAN))
        return true;
    if (ra == GXRELIGION_SUNNI)
        return rb == GXRELIGION_SHIITE;
    if (ra == GXRELIGION_SHIITE)
        return rb == GXRELIGION_SUNNI;
    return false;
}

// The same for a record on its own: an absent country or owner gives none.
// The monthly pass over each table asks it of every record.
[[gnu::always_inline]] inline bool PermanentCB(CGXDipRelation& r, const WorldSide& world, const std::vector<uint8_t>& holders)
{
    r.nationalProvinceHeld.SetUnnoted(0);
    CGXCountry* b = diplo::Country(r.country);
    if (!b || !r.owner)
        return false;
    const uint8_t refused = b->m_pDiplomacy->relation[r.owner->GetCountryID()].refuseTrade;
    const int ra = r.owner->GetReligion();
    const bool papacyMatters = ra == GXRELIGION_COUNTERREFORM || ra == GXRELIGION_CATHOLIC;
    return PermanentCB(r, *r.owner, OtherSideOf(*b, r.country, world.badBoyRule, papacyMatters), world,
                       holders.data(), refused);
}

}  // namespace

bool CGXDipRelation::CheckPermanentCB()
{
    if (!owner || !diplo::Exists(country)) {
        nationalProvinceHeld = 0;
        return false;
    }
    dipnotes::NoteRecord(&nationalProvinceHeld);
    return PermanentCB(*this, WorldSideNow(), HoldersOfNationalProvinces(*owner));
}

bool CGXDipRelation::PrecalcPermanentCB()
{
    permanentCB = CheckPermanentCB() ? 1 : 0;
    return permanentCB != 0;
}

namespace {

// PrecalcPermanentCBs, with kExpired each record's expired casus belli
// removed first in the same walk (the permanent ones read none).
template <bool kExpired>
void PrecalcTable(CGXDipRelation* records, size_t count)
{
    const WorldSide world = WorldSideNow();
    const CGXCountry* holdersOf = nullptr;
    static std::vector<uint8_t> holders;
    // SetFlags takes a record it was not told of to hold what its own last
    // pass left there. A record that comes out as it was holds that still,
    // so only the records that changed are noted: most of a table comes out
    // as the last month left it.
    for (size_t k = 0; k < count; ++k) {
        CGXDipRelation& r = records[k];
        if constexpr (kExpired)
            r.RemoveExpiredCBs();
        const uint8_t cbBefore = r.permanentCB;
        const uint8_t provinceHeldBefore = r.nationalProvinceHeld;
        // Most records of a table are towards empty slots: they hold none.
        if (!r.owner || !diplo::Exists(r.country)) {
            if (cbBefore != 0 || provinceHeldBefore != 0) {
                r.nationalProvinceHeld.SetUnnoted(0);
                r.permanentCB.SetUnnoted(0);
                dipnotes::NoteRecord(&r.permanentCB);
            }
            continue;
        }
        if (r.owner != holdersOf) {
            FindHoldersOfNationalProvinces(*r.owner, holders);
            holdersOf = r.owner;
        }
        r.permanentCB.SetUnnoted(PermanentCB(r, world, holders) ? 1 : 0);
        if (r.permanentCB != cbBefore || r.nationalProvinceHeld != provinceHeldBefore)
            dipnotes::NoteRecord(&r.permanentCB);
    }
}

}  // namespace

void CGXDipRelation::PrecalcPermanentCBs(CGXDipRelation* records, size_t count) { PrecalcTable<false>(records, count); }

void CGXDipRelation::MonthlyCasusBelli(CGXDipRelation* records, size_t count) { PrecalcTable<true>(records, count); }

void CGXDipRelation::ClearFlags()
{
    dynastic = militaryAlliance = warAllies = peaceOffer = 0;
    PrecalcPermanentCB();
}

void CGXDipRelation::Fix()
{
    CGXCountry* b = diplo::Country(country);
    if (!b || !owner)
        return;
    const CGXCountryID a = owner->GetCountryID();
    CGXDipRelation& mirror = b->m_pDiplomacy->relation[a];
    const float r = Clamp(value);
    const float m = Clamp(mirror.value);
    if (static_cast<int>(r - m) == 0) {
        if (IsUnset(value))
            value = Clamp((CGXOpinion::GetHistorical(a, country) + CGXOpinion::GetHistorical(country, a)) / 2.0f);
    } else if (IsUnset(value)) {
        value = m;
    } else if (IsUnset(mirror.value)) {
        // The mirror takes this value when its own Fix runs.
    } else {
        const float average = Clamp((r + m) / 2.0f);
        value = average;
        mirror.value = average;
    }
}

void CGXDipRelation::RemoveExpiredCBsOfTheList()
{
    const CDate today = diplo::Today();
    casusBelli.Lock();
    for (auto it = casusBelli.Begin(); !it.IsEnd(); it = it.Next()) {
        if (it.IsMarked())
            continue;
        auto* cb = static_cast<CGXCasusBelli*>(*it);
        if (today >= cb->expiryDate)
            casusBelli.Delete(cb);
    }
    casusBelli.Unlock();
}

void CGXDipRelation::UseTemporaryCasusBellis()
{
    casusBelli.Lock();
    for (auto it = casusBelli.Begin(); !it.IsEnd(); it = it.Next()) {
        if (it.IsMarked())
            continue;
        auto* cb = static_cast<CGXCasusBelli*>(*it);
        if (cb->IsTemporary())
            casusBelli.Delete(cb);
    }
    casusBelli.Unlock();
}

namespace {

bool SameSide(const OtherSide& x, const OtherSide& y)
{
    return x.country == y.country && x.superBadBoy == y.superBadBoy && x.tradeRestrictions == y.tradeRestrictions &&
           x.atWarWithPapacy == y.atWarWithPapacy && x.religion == y.religion;
}

bool SameWorld(const WorldSide& x, const WorldSide& y)
{
    return x.badBoyRule == y.badBoyRule && x.reformationSettled == y.reformationSettled &&
           x.romeWithoutPapacy == y.romeWithoutPapacy;
}

// What the permanent casus belli of the last pass read, to find what
// changed since.
struct ReadByTheLastPass {
    std::vector<OtherSide> sides = std::vector<OtherSide>(CGXCountry::kSlots);
    WorldSide world;
};

// Whether the last pass's state still describes the tables: the same
// countries with the same diplomatic parts, no record's owner or country
// written, not too many notes.
bool TrackerStillHolds(const FlagTracker& t)
{
    if (!t.valid || t.layoutChanged || t.overflow)
        return false;
    for (size_t k = 0; k < FlagTracker::kSlots; ++k) {
        CGXCountry* c = CGXCountry::_pCountry[k];
        if (c != t.countries[k] || (c && c->m_pDiplomacy != t.diplomacies[k]))
            return false;
    }
    return true;
}

}  // namespace

void CGXDipRelation::SetFlags()
{
    // The flags are recomputed from the alliance, war and offer lists and
    // the permanent casus belli from what they read; the result is the same
    // as clearing every flag of every existing country and computing every
    // record anew, which the first pass and every pass after a country came
    // or went does. Any other pass clears only the pair flags the last pass
    // set and the records written since (the notes), and computes the
    // permanent casus belli of the records whose inputs changed: the rows of
    // owners whose religion or holders of national provinces changed, the
    // columns of countries whose side changed, and the records the notes
    // name with their mirrors (refuse-trade is read across). Nothing here
    // changes who refuses trade to whom, so the permanent casus belli below
    // read that from the records themselves.
    constexpr size_t kSlots = CGXCountry::kSlots;
    FlagTracker& t = FlagTracker::Get();
    static ReadByTheLastPass last;
    const bool whole = !TrackerStillHolds(t);
    t.layoutChanged = t.overflow = false;
    // A record towards an empty slot keeps none, so below a country whose
    // every record concerns its own slot (`ownSlots`) needs only its records
    // towards the countries that exist.
    static std::vector<uint8_t> ownSlots;
    ownSlots.assign(kSlots, 0);
    bool allOwn = true;
    for (uint32_t code : t.marked)
        t.inMarked[code] = 0;
    if (whole) {
        t.marked.clear();
        for (uint32_t code : t.touched)
            t.inTouched[code] = 0;
        t.touched.clear();
        t.tables.clear();
        for (size_t k = 0; k < kSlots; ++k) {
            CGXCountry* c = CGXCountry::_pCountry[k];
            t.countries[k] = c;
            t.diplomacies[k] = c ? c->m_pDiplomacy : nullptr;
            if (!c)
                continue;
            bool own = true;
            for (size_t x = 0; x < kSlots; ++x) {
                CGXDipRelation& r = c->m_pDiplomacy->relation[x];
                ClearPairFlags(r);
                r.nationalProvinceHeld.SetUnnoted(0);
                r.permanentCB.SetUnnoted(0);
                own = own && r.country == static_cast<CGXCountryID>(x);
            }
            ownSlots[k] = own ? 1 : 0;
            allOwn = allOwn && own && c->GetCountryID() == static_cast<CGXCountryID>(k);
            t.tables.emplace_back(reinterpret_cast<uintptr_t>(c->m_pDiplomacy->relation),
                                  static_cast<CGXCountryID>(k));
        }
        std::sort(t.tables.begin(), t.tables.end());
    } else {
        for (size_t k = 0; k < kSlots; ++k)
            ownSlots[k] = CGXCountry::_pCountry[k] ? 1 : 0;
        for (const void* p : t.notes) {
            size_t x = 0;
            const CGXCountryID a = t.TableOf(p, x);
            if (a < 0)
                continue;
            t.Touch(a, static_cast<CGXCountryID>(x));
            if (CGXCountry::_pCountry[x])
                t.Touch(static_cast<CGXCountryID>(x), a);
        }
        for (uint32_t code : t.marked)
            ClearPairFlags(CGXCountry::_pCountry[code / kSlots]->m_pDiplomacy->relation[code % kSlots]);
        t.marked.clear();
        for (uint32_t code : t.touched)
            ClearPairFlags(CGXCountry::_pCountry[code / kSlots]->m_pDiplomacy->relation[code % kSlots]);
    }
    t.notes.clear();
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        // A marked entry's object is gone already: never look at it.
        auto* alliance = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
        if (!alliance)
            continue;
        if (alliance->type == CGXAlliance::kDynastic)
            MarkAllies(alliance->participants, &CGXDipRelation::dynastic);
        else if (alliance->type == CGXAlliance::kMilitary)
            MarkAllies(alliance->participants, &CGXDipRelation::militaryAlliance);
    }
    // A war left without one side is deleted during the walk: the lock
    // marks the node and the unlock purges it. When a walk further out holds
    // the list already (the monthly white-peace check), its own unlock
    // purges: unlocking here would free nodes under it.
    CGXObjectList& wars = gGlobal.m_WarList;
    const bool heldOutside = wars.IsLocked();
    wars.Lock();
    for (auto it = wars.Begin(); !it.IsEnd(); it = it.Next()) {
        // A marked entry's object is gone already: never look at it.
        auto* war = it.IsMarked() || !*it ? nullptr : (*it)->AsWar();
        if (!war)
            continue;
        CGXCountryList& attackers = war->attackers->participants;
        CGXCountryList& defenders = war->defenders->participants;
        MarkAllies(attackers, &CGXDipRelation::warAllies);
        for (auto i = attackers.Begin(); !i.IsEnd(); i = i.Next()) {
            CGXCountry* a = diplo::Country(*i);
            if (!a)
                continue;
            for (auto j = defenders.Begin(); !j.IsEnd(); j = j.Next())
                if (CGXCountry* d = diplo::Country(*j))
                    SetBoth(a, d, &CGXDipRelation::atWar);
        }
        MarkAllies(defenders, &CGXDipRelation::warAllies);
        if (defenders.GetSize() >= 2) {
            for (auto j = defenders.Begin(); !j.IsEnd();) {
                auto next = j.Next();
                if (!diplo::Exists(*j))
                    defenders.Remove(*j);
                j = next;
            }
        }
        if (attackers.IsEmpty() || defenders.IsEmpty())
            wars.Delete(war);
    }
    if (!heldOutside)
        wars.Unlock();
    // The permanent casus belli read who is at war with the Papacy, so they
    // come once every war is marked: computed during the clearing, an owner
    // would read the cleared flags of the countries before it and last
    // time's flags of those after it.
    // What is read of each other country is found once for all owners; a
    // record towards an empty slot holds none.
    const WorldSide world = WorldSideNow();
    static std::vector<OtherSide> sides;
    static std::vector<uint8_t> present;
    static std::vector<uint8_t> sideChanged;
    static std::vector<CGXCountryID> presentIds;
    static std::vector<CGXCountryID> changedIds;
    sides.resize(kSlots);
    present.assign(kSlots, 0);
    sideChanged.assign(kSlots, 0);
    presentIds.clear();
    changedIds.clear();
    for (size_t b = 0; b < kSlots; ++b) {
        if (const CGXCountry* other = CGXCountry::_pCountry[b]) {
            sides[b] = OtherSideOf(*other, static_cast<CGXCountryID>(b), world.badBoyRule);
            present[b] = 1;
            presentIds.push_back(static_cast<CGXCountryID>(b));
            if (!SameSide(sides[b], last.sides[b])) {
                sideChanged[b] = 1;
                changedIds.push_back(static_cast<CGXCountryID>(b));
            }
        }
    }
    const bool everyRecord = whole || !SameWorld(world, last.world);
    for (size_t k = 0; k < kSlots; ++k) {
        CGXCountry* c = CGXCountry::_pCountry[k];
        if (!c)
            continue;
        const bool rowChanged = t.UpdateHolders(*c, k);
        const uint8_t* held = &t.holders[k * kSlots];
        CGXDipRelation* records = c->m_pDiplomacy->relation;
        auto settle = [&](CGXDipRelation& r) {
            const CGXCountryID b = r.country;
            if (!r.owner || b < 0 || b >= static_cast<CGXCountryID>(kSlots) || !present[b])
                return;
            const CGXCountryID a = r.owner->GetCountryID();
            const uint8_t refused = sides[b].country->m_pDiplomacy->relation[a].refuseTrade;
            r.permanentCB.SetUnnoted(PermanentCB(r, *r.owner, sides[b], world, held, refused) ? 1 : 0);
        };
        if (everyRecord || rowChanged || sideChanged[k]) {
            if (!whole)
                for (CGXDipRelation& r : c->m_pDiplomacy->relation) {
                    r.nationalProvinceHeld.SetUnnoted(0);
                    r.permanentCB.SetUnnoted(0);
                }
            if (ownSlots[k]) {
                for (CGXCountryID b : presentIds)
                    settle(records[b]);
            } else {
                for (size_t x = 0; x < kSlots; ++x)
                    settle(records[x]);
            }
        } else {
            // Only own-slot tables come here: a pass after a table of
            // another kind is whole.
            for (CGXCountryID b : changedIds)
                settle(records[b]);
        }
    }
    if (!everyRecord) {
        for (uint32_t code : t.touched) {
            CGXDipRelation& r = CGXCountry::_pCountry[code / kSlots]->m_pDiplomacy->relation[code % kSlots];
            r.nationalProvinceHeld.SetUnnoted(0);
            r.permanentCB.SetUnnoted(0);
        }
        for (uint32_t code : t.touched) {
            const size_t a = code / kSlots;
            CGXDipRelation& r = CGXCountry::_pCountry[a]->m_pDiplomacy->relation[code % kSlots];
            const CGXCountryID b = r.country;
            if (!r.owner || b < 0 || b >= static_cast<CGXCountryID>(kSlots) || !present[b])
                continue;
            const uint8_t refused = sides[b].country->m_pDiplomacy->relation[r.owner->GetCountryID()].refuseTrade;
            r.permanentCB.SetUnnoted(
                PermanentCB(r, *r.owner, sides[b], world, &t.holders[a * kSlots], refused) ? 1 : 0);
        }
    }
    for (uint32_t code : t.touched)
        t.inTouched[code] = 0;
    t.touched.clear();
    last.sides = sides;
    last.world = world;
    for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next()) {
        // A marked entry's object is gone already: never look at it.
        auto* offer = it.IsMarked() ? nullptr : dynamic_cast<CGXPeaceOffer*>(*it);
        if (!offer)
            continue;
        CGXCountry* from = diplo::Country(offer->from);
        CGXCountry* to = diplo::Country(offer->to);
        if (from && to)
            SetBoth(from, to, &CGXDipRelation::peaceOffer);
    }
    if (whole)
        t.valid = allOwn;
}

int CGXDipRelation::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TAG:
            country = CCountryDB::TagToID(v.text);
            value = Clamp(CGXOpinion::GetHistorical(owner ? owner->GetCountryID() : 0, country) * 20.0f);
            break;
        case TOK_VALUE:
            if (v.type == TOK_NUMBER)
                value = qln_atof(v.text);
            break;
        case TOK_REFUSETRADE:
            if (v.type == TOK_YES)
                refuseTrade = 1;
            else if (v.type != TOK_NO)
                parser.ParseError("Illegal argument");
            break;
        case TOK_TRADE:
            trade = v.type == TOK_YES ? 1 : 0;
            break;
        case TOK_ACCESS:
            access = v.type == TOK_YES ? 1 : 0;
            break;
        case TOK_WARNED:
        case TOK_GUARANTEED: {
            CDate& d = parser.GetLhs().type == TOK_WARNED ? warned : guaranteed;
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_CASUSBELLI: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            std::unique_ptr<CGXCasusBelli> cb(new CGXCasusBelli);
            const int b = cb->ParseFields(parser);
            casusBelli.Append(cb.release());
            if (b == -1)
                return -1;
            break;
        }
        default:
            parser.ParseError("Relation : Unexpected field");
        }
    }
    return r == -1 ? -1 : 0;
}

CLScript* CGXDipRelation::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(country))));
    list->Append(new CLSymbol(TOK_VALUE, new CLFloat(value)));
    if (refuseTrade)
        list->Append(new CLSymbol(TOK_REFUSETRADE, new CLBool(true)));
    if (trade)
        list->Append(new CLSymbol(TOK_TRADE, new CLBool(true)));
    if (access)
        list->Append(new CLSymbol(TOK_ACCESS, new CLBool(true)));
    if (warned.year > 0)
        list->Append(new CLSymbol(TOK_WARNED, warned.GetScript()));
    if (guaranteed.year > 0)
        list->Append(new CLSymbol(TOK_GUARANTEED, guaranteed.GetScript()));
    for (auto it = casusBelli.Begin(); !it.IsEnd(); it = it.Next())
        list->Append(new CLSymbol(TOK_CASUSBELLI, static_cast<const CGXCasusBelli*>(*it)->GetScript()));
    return list;
}

// ------------------------------------------------------------ opinion

float CGXOpinion::GetHistorical(CGXCountryID a, CGXCountryID b)
{
    CGXCountry* ca = diplo::Country(a);
    CGXCountry* cb = diplo::Country(b);
    if (!ca || !cb)
        return 0.0f;
    const int ra = ca->GetReligion();
    const int rb = cb->GetReligion();
    float v = CGXReligion::IsDifferent(ra, rb) ? 25.0f : 125.0f;
    if (IsChristian(ra) != IsChristian(rb))
        v -= 25.0f;
    if (ca->m_pDiplomacy->DoWeHavePermanentCBAgainst(b))
        v -= 100.0f;
    if (cb->m_pDiplomacy->DoWeHavePermanentCBAgainst(a))
        v -= 100.0f;
    v -= 250.0f * ca->m_afBorderShare[b];
    return CGXDipRelation::Clamp(v);
}
