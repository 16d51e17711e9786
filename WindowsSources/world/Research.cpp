// The research rules of a country: size factor, catch-up delays, research
// bonuses with their explanation texts, investing in a field, and what the
// current rows of the tables give.
#include <algorithm>
#include <cstring>

#include "military/NavalUnit.h"
#include "foundation/TextFormat.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/Cheats.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"

namespace {

// Compared with the capital's continent in GetSizeModifier, where it decides the surcharge for few
// contacts.
constexpr int kAmerica = 1;

// The four fields in the order of their operations.
enum Field { kLand, kNaval, kInfra, kTrade };

// Lets one routine serve the four fields: (tech.*kFieldMember[kNaval]).level reads the naval
// level. The entries are picked by Field value, so their order must stay that of the enum.
constexpr CGXTechnology CGXTechnologyBase::*kFieldMember[4] = {
    &CGXTechnologyBase::land, &CGXTechnologyBase::naval, &CGXTechnologyBase::infra, &CGXTechnologyBase::trade};


// What differs between the fields outside the arithmetic: which manufactories count, the text keys
// for BonusString, and the message type and player state that Invest passes to ShowMessage.
struct FieldText {
    GXResearchField manufactories;
    const char* skillKey;
    const char* manufactoryKey;
    const char* delayKey;
    int messageType;
    int playerState;
};
// Indexed by Field, so a row that moves must move together with the enum and kFieldMember.
constexpr FieldText kFields[4] = {
    // Only naval research has a delay text of its own.
    {GXRESEARCH_LAND, "TWLAND_MIL", "TWLAND_MAN", "TWLAND_DELAY", 24, 22},      // LTINCREASE, land military
    {GXRESEARCH_NAVAL, "TWNAVAL_MIL", "TWNAVAL_MAN", "TWNAVAL_DELAY", 25, 23},  // NTINCREASE, naval military
    {GXRESEARCH_INFRA, "TWINFRA_ADM", "TWINFRA_MAN", "TWLAND_DELAY", 26, 13},   // INFRATINCREASE, treasury
    {GXRESEARCH_TRADE, "TWTRADE_ADM", "TWTRADE_MAN", "TWLAND_DELAY", 27, 13},   // TRADETINCREASE, treasury
};

// The best level of each field among the real countries of one group other
// than one country, and whether that country itself counts (it holds a real
// slot): taken for a ResearchPeersScope.
struct PeerLevels {
    // Compared by address in BestOfGroup; a query for another country does not use the snapshot.
    const CGXCountry* country = nullptr;
    int group = 0;
    bool selfCounts = false;
    // Starts at 0, which is also the answer for a group with no other real country.
    int best[4] = {};
};
// There is one snapshot for the whole program. A second ResearchPeersScope overwrites it, and the
// end of either scope drops it, so scopes are not meant to be nested.
PeerLevels gPeers;
bool gPeersHeld = false;

// One walk over the occupied slots gathers the four maxima at once. The country's own levels are
// kept out of them, so that BestOfGroup can add its current level at query time, even if it has
// risen since the snapshot.
PeerLevels TakePeerLevels(const CGXCountry& c)
{
    PeerLevels out;
    out.country = &c;
    out.group = c.GetTechGroup();
    const CGXCountry::OccupiedSlots& occupied = CGXCountry::Occupied();
    for (int i = 0; i < occupied.count; ++i) {
        const CGXCountry* other = occupied.country[i];
        // The same filter as in BestOfGroup; the two must agree, or a delay would depend on
        // whether a scope is open.
        if (other->m_pTechnology->group != out.group || !CGXCountry::IsRealCountry(occupied.slot[i]))
            continue;
        if (other == &c) {
            out.selfCounts = true;
            continue;
        }
        for (int f = 0; f < 4; ++f)
            out.best[f] = std::max(out.best[f], (other->m_pTechnology->*kFieldMember[f]).level);
    }
    return out;
}

// Gives the highest level of a field in the country's technology group, from the snapshot when it
// fits and otherwise by walking the slots. The snapshot answers correctly only while the levels
// and groups of the other countries stay as they were when it was taken.
int BestOfGroup(const CGXCountry& c, Field f)
{
    const CGXTechnology CGXTechnologyBase::*member = kFieldMember[f];
    // The group is compared too, so a country that changes group inside a scope falls back to the
    // walk.
    if (gPeersHeld && gPeers.country == &c && gPeers.group == c.GetTechGroup())
        return std::max(gPeers.best[f], gPeers.selfCounts ? (c.m_pTechnology->*member).level : 0);
    const int group = c.GetTechGroup();
    int best = 0;
    const CGXCountry::OccupiedSlots& occupied = CGXCountry::Occupied();
    for (int i = 0; i < occupied.count; ++i) {
        const CGXCountry* other = occupied.country[i];
        if (other->m_pTechnology->group != group || !CGXCountry::IsRealCountry(occupied.slot[i]))
            continue;
        const int level = (other->m_pTechnology->*member).level;
        if (level > best)
            best = level;
    }
    return best;
}

// Turns the gap to the group's best into a catch-up bonus. With best 10, own 6, 20 counted
// countries and a size modifier of 1.0: d is 4, p is 32 + 16 = 48, x is 48 + 20 / 8 = 50, and the
// result is 50 / 4 = 12, provided the cap is not below 50.
int Delay(const CGXCountry& c, Field f)
{
    const int own = (c.m_pTechnology->*kFieldMember[f]).level;
    const int group = c.GetTechGroup();
    const int best = BestOfGroup(c, f);
    const int d = best - own;
    // The square joins in from a gap of 3: a gap of 2 gives 16, a gap of 3 gives 24 + 9 = 33. A
    // country level with the best or ahead of it gets 0 here.
    const int p = d <= 0 ? 0 : d <= 2 ? 8 * d : 8 * d + d * d;
    const int counted = group >= 0 && group < GXTECH_GROUPS ? CGXTechGroups::_nGroupCount[group] : 0;
    const int x = p + counted / 8;
    // A larger modifier shrinks the bonus: 48 becomes 96 at 0.5 and 24 at 2.0. GetSizeModifier
    // does not return less than 0.5, so the division cannot meet zero.
    int y = static_cast<int>(static_cast<float>(x) / c.GetSizeModifier());
    const float cap = CGXTechGroups::GetDelayCap(group);
    if (static_cast<float>(y) > cap)
        y = static_cast<int>(cap);
    // The cap applies before this quartering, so the result is at most a quarter of it. Integer
    // division drops the rest, and values of 1 to 3 give 0.
    return y / 4;
}

// The cast cuts toward zero: a delay of 13 at a rate of 0.5 counts as 6.
int DelayTerm(const CGXCountry& c, Field f) { return static_cast<int>(c.GetNMR() * static_cast<float>(Delay(c, f))); }

int Skill(const CGXCountry& c, Field f) { return f == kLand || f == kNaval ? c.GetMIL() : c.GetADM(); }

// The refused countries counted against trade research: the policy's
// modifier (never above 0) plus one per refused country, at least 0.
int Refusals(const CGXCountry& c, bool countRefused)
{
    // The modifier acts as an allowance. At 2, r starts at -2, so five refused countries count as
    // 3 and one refused country ends at -1, which is returned as 0.
    int r = -c.m_pPolicy->GetTradeRefusalDamageModifier();
    if (r > 0)
        r = 0;
    // Without this count r is 0 or less, so the function returns 0.
    if (countRefused)
        for (int id = 0; id < CGXCountry::kSlots; ++id)
            if (c.m_pDiplomacy->relation[id].refuseTrade)
                ++r;
    return r < 0 ? 0 : r;
}

// Sums ruler skill, 5 per manufactory and the scaled delay: skill 6, two manufactories and a delay
// term of 12 give 6 + 10 + 12 = 28. Only trade can lose points, through Refusals.
int Bonus(const CGXCountry& c, Field f)
{
    int bonus = Skill(c, f) + 5 * c.GetResearchManufactories(kFields[f].manufactories) + DelayTerm(c, f);
    if (f == kTrade)
        bonus -= Refusals(c, !c.m_bTradeRestrictions);
    return bonus;
}

// One buffer for the four texts, valid until the next call.
const char* BonusString(const CGXCountry& c, Field f)
{
    static char text[1024];
    char part[512];
    // Formats one line into part and appends it. The strncat limit leaves room for the terminator,
    // so a text that is too long is cut at the end of the buffer.
    auto add = [&](const char* key, int value) {
        FormatLocalised(part, sizeof part, key, {value});
        strncat(text, part, sizeof text - strlen(text) - 1);
    };
    // The buffer is static and still holds the previous text, to which add would otherwise append.
    text[0] = '\0';
    add(kFields[f].skillKey, Skill(c, f));
    const int manufactories = c.GetResearchManufactories(kFields[f].manufactories);
    // The skill line is shown even at 0; the lines below appear only when they have something to
    // report.
    if (manufactories > 0)
        add(kFields[f].manufactoryKey, 5 * manufactories);
    if (f == kTrade) {
        const int r = Refusals(c, true);
        if (r > 0)
            add("TWTRADE_REFUSE", -r);
    }
    const int delay = DelayTerm(c, f);
    if (delay >= 1)
        add(kFields[f].delayKey, delay);
    return text;
}

// Shared path of the four Increase...TechValue methods. Nothing further happens unless
// AddInvestment returns true; then a local player is told and the units take the sprite level of
// the new technology. The tech record and f must belong to the same field, since f picks the
// message.
void Invest(CGXCountry& c, CGXTechnology& tech, Field f, float amount)
{
    if (!tech.AddInvestment(amount))
        return;
    if (c.IsLocal())
        gMessageHandler.ShowMessage(kFields[f].messageType, c.GetCountryID(), "", tech.GetName(), tech.GetInfoText(),
                                    static_cast<CGXPlayerState>(kFields[f].playerState));
    c.SetUnitTechLevels();
}

}  // namespace

// Builds the divisor used by Delay in a fixed order: city count, income, religion, emperor and
// vassals, then the limits 0.5 to 2.0, and last the surcharges for isolation. Those come after the
// limits on purpose of the order here, so the result can exceed 2.0.
float CGXCountry::GetSizeModifier() const
{
    // Indexed by city count from 0 to 7; a negative count reads the first entry.
    static const float kSmall[8] = {0.5f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.9f, 0.95f};
    const int n = m_nCities;
    float s;
    if (n <= 7) {
        s = kSmall[n < 0 ? 0 : n];
    } else {
        // Beyond 8 cities only a tenth of the growth counts: 8 cities give 1.0, 16 give 1.1 and 28
        // give 1.25.
        s = static_cast<float>(n) / 8.0f;
        if (s > 1.0f)
            s = 1.0f + (s - 1.0f) * 0.1f;
    }
    // A low income removes the part above 1 that comes from size, while the values below 1 of
    // small countries stay.
    if (GetEstimatedYearlyIncome() < 100.0f && s > 1.0f)
        s = 1.0f;
    const int religion = GetReligion();
    // The range check guards the table index; a religion outside 0 to 10 changes nothing.
    if (religion >= 0 && religion < CGXReligion::kCount)
        s = s - CGXReligion::_vTechSpeed[religion];
    if (IsEmperor())
        s = s - 0.01f * static_cast<float>(GetSupportiveElectors());
    // One vassal at centralization 9 gives 1 x 0.2 x 0.02 = 0.004, and at centralization 5 it
    // reaches the limit of 0.02. At centralization 10 the term is 0.
    float t = static_cast<float>(10 - GetPolicy(CGXDomesticPolicy::kCentralization)) * 0.2f * 0.02f *
              static_cast<float>(m_nVassalsOnContinent);
    if (t > 0.02f)
        t = 0.02f;
    s = s - t;
    if (s < 0.5f)
        s = 0.5f;
    if (s > 2.0f)
        s = 2.0f;
    // A fantasy game leaves here, before both surcharges for few contacts.
    if (CGXCheats::_isFantasy)
        return s;
    // An American country that has met few countries from beyond America
    // (its contact count) researches dearer.
    const CProvince* capital = GetCapitalProvince();
    // No contacts add 5, four add 1, and five or more add nothing.
    if (capital && capital->continent == kAmerica && m_nWhiteman <= 4)
        s = s + static_cast<float>(5 - m_nWhiteman);
    // Falls evenly with the known capitals: none adds 2.0, ten add 1.0, nineteen add 0.1, and from
    // twenty on there is no surcharge.
    if (m_nKnownCapitals <= 19)
        s = s + 2.0f - static_cast<float>(m_nKnownCapitals) / 10.0f;
    return s;
}

// Spares repeated walks over the slots while several delays or bonuses of one country are asked
// for.
CGXCountry::ResearchPeersScope::ResearchPeersScope(const CGXCountry& country)
{
    gPeers = TakePeerLevels(country);
    gPeersHeld = true;
}

CGXCountry::ResearchPeersScope::~ResearchPeersScope() { gPeersHeld = false; }

// Ends the snapshot before its scope does. It is needed when another country's level or group
// changes meanwhile; later queries then walk the slots again.
void CGXCountry::ResearchPeersScope::Forget() { gPeersHeld = false; }

// The four delays before the GetNMR scaling that the bonuses apply.
int CGXCountry::GetLandDelay() const { return Delay(*this, kLand); }
int CGXCountry::GetNavalDelay() const { return Delay(*this, kNaval); }
int CGXCountry::GetInfraDelay() const { return Delay(*this, kInfra); }
int CGXCountry::GetTradeDelay() const { return Delay(*this, kTrade); }
int CGXCountry::GetLandResearchBonus() { return Bonus(*this, kLand); }
int CGXCountry::GetNavalResearchBonus() { return Bonus(*this, kNaval); }
int CGXCountry::GetInfraResearchBonus() { return Bonus(*this, kInfra); }
int CGXCountry::GetTradeResearchBonus() { return Bonus(*this, kTrade); }
const char* CGXCountry::GetLandResearchBonusString() { return BonusString(*this, kLand); }
const char* CGXCountry::GetNavalResearchBonusString() { return BonusString(*this, kNaval); }
const char* CGXCountry::GetInfraResearchBonusString() { return BonusString(*this, kInfra); }
const char* CGXCountry::GetTradeResearchBonusString() { return BonusString(*this, kTrade); }
void CGXCountry::IncreaseLandTechValue(float amount) { Invest(*this, m_pTechnology->land, kLand, amount); }
void CGXCountry::IncreaseNavalTechValue(float amount) { Invest(*this, m_pTechnology->naval, kNaval, amount); }
void CGXCountry::IncreaseInfraTechValue(float amount) { Invest(*this, m_pTechnology->infra, kInfra, amount); }
void CGXCountry::IncreaseTradeTechValue(float amount) { Invest(*this, m_pTechnology->trade, kTrade, amount); }

// Called by Invest after a successful investment; empty entries of the unit list are skipped.
void CGXCountry::SetUnitTechLevels()
{
    // Every army and fleet of the country: its unit list holds both.
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        if (*it)
            (*it)->SetTechSpriteLevel();
}

// These getters look up the row at the current level on each call and store nothing, so a new
// level takes effect at once.
float CGXCountry::GetInfantryFire() const { return LandRow(m_pTechnology->land.level).infantryFire; }
float CGXCountry::GetCavalryFire() const { return LandRow(m_pTechnology->land.level).cavalryFire; }
float CGXCountry::GetArtilleryFire() const { return LandRow(m_pTechnology->land.level).artilleryFire; }
float CGXCountry::GetInfantryShock() const { return LandRow(m_pTechnology->land.level).infantryShock; }
float CGXCountry::GetCavalryShock() const { return LandRow(m_pTechnology->land.level).cavalryShock; }
float CGXCountry::GetArtilleryShock() const { return LandRow(m_pTechnology->land.level).artilleryShock; }
float CGXCountry::GetArmyAttrition() const { return LandRow(m_pTechnology->land.level).attrition; }
int CGXCountry::GetLandEra() const { return LandRow(m_pTechnology->land.level).era; }
float CGXCountry::GetLandMoraleBase() const { return LandRow(m_pTechnology->land.level).morale; }
int CGXCountry::GetLandSpriteLevel() const { return LandRow(m_pTechnology->land.level).spriteLevel; }
float CGXCountry::GetWarshipFire() const { return NavalRow(m_pTechnology->naval.level).warshipFire; }
float CGXCountry::GetGalleyFire() const { return NavalRow(m_pTechnology->naval.level).galleyFire; }
float CGXCountry::GetWarshipShock() const { return NavalRow(m_pTechnology->naval.level).warshipShock; }
float CGXCountry::GetGalleyShock() const { return NavalRow(m_pTechnology->naval.level).galleyShock; }
float CGXCountry::GetNavalAttrition() const { return NavalRow(m_pTechnology->naval.level).attrition; }
float CGXCountry::GetNoWindPenalty() const { return NavalRow(m_pTechnology->naval.level).noWind; }
int CGXCountry::GetNavalEra() const { return NavalRow(m_pTechnology->naval.level).era; }
float CGXCountry::GetNavalMoraleBase() const { return NavalRow(m_pTechnology->naval.level).morale; }
int CGXCountry::GetNavalSpriteLevel() const { return NavalRow(m_pTechnology->naval.level).spriteLevel; }
// The technology's efficiency raised by manufactories, faith and policy;
// trade also falls with agreements and refusals and rises with strong
// trade. Never below 1 %.
float CGXCountry::GetProdEfficiency() const
{
    const int religion = GetReligion();
    // Each manufactory is worth one point: a row value of 0.30 with four of them gives 0.34.
    float pe = InfraRow(m_pTechnology->infra.level).efficiency + 0.01f * static_cast<float>(m_anManufactories[5]);
    pe += religion >= 0 && religion < CGXReligion::kCount ? CGXReligion::_vPE[religion] : 0.0f;
    pe += 0.01f * m_pPolicy->GetPEModifier();
    return pe < 0.01f ? 0.01f : pe;
}

float CGXCountry::GetTradeEfficiency() const
{
    const int religion = GetReligion();
    float te = TradeRow(m_pTechnology->trade.level).efficiency + 0.01f * static_cast<float>(m_anManufactories[4]);
    te += religion >= 0 && religion < CGXReligion::kCount ? CGXReligion::_vTE[religion] : 0.0f;
    te += 0.01f * m_pPolicy->GetTEModifier();
    // An agreement or a refusal costs 0.03 and a strong trade returns 0.02: 0.50 with two
    // agreements and one strong trade ends at 0.46.
    te -= 0.03f * static_cast<float>(m_nTradeAgreements);
    te -= 0.03f * static_cast<float>(m_nRefusingTrade);
    te += 0.02f * static_cast<float>(m_nStrongTrade);
    return te < 0.01f ? 0.01f : te;
}

bool CGXCountry::IsEmperor() const { return gGlobal.m_nEmperor == GetCountryID(); }
bool CGXCountry::IsLocal() const
{
    const CGXCountryID id = GetCountryID();
    // The range check comes first because the id indexes gCountryControl; only the control value 1
    // counts as local.
    return id >= 0 && id < kSlots && gCountryControl[id] == 1;
}
