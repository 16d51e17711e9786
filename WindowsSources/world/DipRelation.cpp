#include "world/DipRelation.h"

#include <memory>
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

void SetBoth(CGXCountry* a, CGXCountry* b, uint8_t CGXDipRelation::*flag)
{
    a->m_pDiplomacy->relation[b->GetCountryID()].*flag = 1;
    b->m_pDiplomacy->relation[a->GetCountryID()].*flag = 1;
}

// Every ordered pair of distinct existing participants of one list.
void MarkAllies(const CGXCountryList& list, uint8_t CGXDipRelation::*flag)
{
    for (auto i = list.Begin(); !i.IsEnd(); i = i.Next()) {
        CGXCountry* a = diplo::Country(*i);
        if (!a)
            continue;
        for (auto j = list.Begin(); !j.IsEnd(); j = j.Next()) {
            CGXCountry* b = diplo::Country(*j);
            if (b && b != a)
                SetBoth(a, b, flag);
        }
    }
}

}  // namespace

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
// points at whether b refuses trade to the owner. A pass over every pair of
// countries asks it some ten thousand times: it is built into its callers.
[[gnu::always_inline]] inline bool PermanentCB(CGXDipRelation& r, const CGXCountry& owner, const OtherSide& b,
                                               const WorldSide& world, const std::vector<uint8_t>& holders,
                                               const uint8_t* refused)
{
    r.nationalProvinceHeld = 0;
    const CGXCountryID a = owner.GetCountryID();
    if (b.superBadBoy)
        return true;
    if (b.country == &owner)
        return false;
    if (holders[r.country] != 0) {
        r.nationalProvinceHeld = 1;
        return true;
    }
    if (*refused != 0 && !b.tradeRestrictions)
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
bool PermanentCB(CGXDipRelation& r, const WorldSide& world, const std::vector<uint8_t>& holders)
{
    r.nationalProvinceHeld = 0;
    CGXCountry* b = diplo::Country(r.country);
    if (!b || !r.owner)
        return false;
    const uint8_t* refused = &b->m_pDiplomacy->relation[r.owner->GetCountryID()].refuseTrade;
    const int ra = r.owner->GetReligion();
    const bool papacyMatters = ra == GXRELIGION_COUNTERREFORM || ra == GXRELIGION_CATHOLIC;
    return PermanentCB(r, *r.owner, OtherSideOf(*b, r.country, world.badBoyRule, papacyMatters), world, holders,
                       refused);
}

}  // namespace

bool CGXDipRelation::CheckPermanentCB()
{
    if (!owner || !diplo::Exists(country)) {
        nationalProvinceHeld = 0;
        return false;
    }
    return PermanentCB(*this, WorldSideNow(), HoldersOfNationalProvinces(*owner));
}

bool CGXDipRelation::PrecalcPermanentCB()
{
    permanentCB = CheckPermanentCB() ? 1 : 0;
    return permanentCB != 0;
}

void CGXDipRelation::PrecalcPermanentCBs(CGXDipRelation* records, size_t count)
{
    const WorldSide world = WorldSideNow();
    const CGXCountry* holdersOf = nullptr;
    static std::vector<uint8_t> holders;
    for (size_t k = 0; k < count; ++k) {
        CGXDipRelation& r = records[k];
        if (r.owner && r.owner != holdersOf) {
            FindHoldersOfNationalProvinces(*r.owner, holders);
            holdersOf = r.owner;
        }
        r.permanentCB = PermanentCB(r, world, holders) ? 1 : 0;
    }
}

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

void CGXDipRelation::RemoveExpiredCBs()
{
    // Every month asks it of every record, and nearly all hold none.
    if (casusBelli.Begin().IsEnd())
        return;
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

void CGXDipRelation::SetFlags()
{
    // The casus belli are cleared with the flags: a record towards an empty
    // slot keeps none, so below a country whose every record concerns its
    // own slot (`ownSlots`) needs only its records towards the countries
    // that exist. Nothing here changes who refuses trade to whom, so the
    // permanent casus belli below read that from the records themselves.
    constexpr size_t kSlots = CGXCountry::kSlots;
    static std::vector<uint8_t> ownSlots;
    ownSlots.assign(kSlots, 0);
    for (size_t k = 0; k < kSlots; ++k) {
        CGXCountry* c = CGXCountry::_pCountry[k];
        if (!c)
            continue;
        bool own = true;
        for (size_t x = 0; x < kSlots; ++x) {
            CGXDipRelation& r = c->m_pDiplomacy->relation[x];
            r.atWar = r.dynastic = r.militaryAlliance = r.warAllies = r.peaceOffer = 0;
            r.nationalProvinceHeld = r.permanentCB = 0;
            own = own && r.country == static_cast<CGXCountryID>(x);
        }
        ownSlots[k] = own ? 1 : 0;
    }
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
    static std::vector<CGXCountryID> presentIds;
    sides.resize(kSlots);
    present.assign(kSlots, 0);
    presentIds.clear();
    for (size_t b = 0; b < kSlots; ++b) {
        if (const CGXCountry* other = CGXCountry::_pCountry[b]) {
            sides[b] = OtherSideOf(*other, static_cast<CGXCountryID>(b), world.badBoyRule);
            present[b] = 1;
            presentIds.push_back(static_cast<CGXCountryID>(b));
        }
    }
    static std::vector<uint8_t> holders;
    for (size_t k = 0; k < kSlots; ++k) {
        CGXCountry* c = CGXCountry::_pCountry[k];
        if (!c)
            continue;
        FindHoldersOfNationalProvinces(*c, holders);
        CGXDipRelation* records = c->m_pDiplomacy->relation;
        auto settle = [&](CGXDipRelation& r) {
            const CGXCountryID b = r.country;
            if (!r.owner || b < 0 || b >= static_cast<CGXCountryID>(kSlots) || !present[b])
                return;
            const CGXCountryID a = r.owner->GetCountryID();
            const uint8_t* refused = &sides[b].country->m_pDiplomacy->relation[a].refuseTrade;
            r.permanentCB = PermanentCB(r, *r.owner, sides[b], world, holders, refused) ? 1 : 0;
        };
        if (ownSlots[k]) {
            for (CGXCountryID b : presentIds)
                settle(records[b]);
        } else {
            for (size_t x = 0; x < kSlots; ++x)
                settle(records[x]);
        }
    }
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
