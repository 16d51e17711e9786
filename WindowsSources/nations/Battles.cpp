// What a won or lost battle or siege changes for a country (war score
// against each loser, victory points, messages, sounds, the seized maps),
// the losses applied to its units, and a few military figures of the
// country.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"

#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "sound/Sound.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/War.h"
#include "military/Unit.h"

// Turns the outcome of fights into standing: the winner's handlers raise its war score against
// each loser and its victory points, and the loser's handlers take victory points away. Province
// ids, loser counts, loss amounts and loss kinds from events go through the small helpers first,
// and what fails them is dropped or ignored. The war itself is found by searching the global war
// list for the two countries on opposite sides. Unit losses take a separate path, where the unit
// must belong to the receiving country before it is touched. The remaining methods only read the
// country's provinces and units.
HX_FILE_LOGGER(s_battleLog);

namespace {

// Message types and sound effects of the battles.
enum : int {
    kMsgLandLoss = 125, kMsgLandWin = 126, kMsgNavalLoss = 127, kMsgNavalWin = 128, kMsgSiegeWin = 129,
    kMsgSiegeWinOther = 142, kMsgLandWinOther = 143,
};
enum : int { kSoundLandWon = 16, kSoundLandLost = 17, kSoundSeaWon = 18, kSoundSeaLost = 19 };

constexpr int kBattlesVP = 2;  // the battles' source of the base victory points
// Battles and sieges cannot lift a score above this value, which also keeps the sum well within
// the uint8_t it is stored in.
constexpr int kScoreCap = 95;

// Null stands for an id out of range as well as for a province table that does not exist yet, so
// callers need one test only.
CProvince* ProvinceAt(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

// Terrain 4 is still land and 5 is already sea.
bool IsSea(const CProvince& p) { return p.terrain > 4; }

bool IsLocalPlayer(const CGXCountry* c) { return LocalPlayer::Is(c); }

// Decides whether a bystander hears of another country's victory: the local player's country must
// have discovered that country's capital. The capital is range-checked before it is looked up, and
// the own slot before it indexes discoveredBy.
bool LocalPlayerKnowsCapitalOf(const CGXCountry& c)
{
    if (!LocalPlayer::Country() || !CProvince::IsValidSlot(c.m_nCapital) || !CGameMapProvince::Province)
        return false;
    const CGXCountryID me = LocalPlayer::Country()->GetCountryID();
    return me >= 0 && me < CGXCountry::kSlots && CProvince::GetProvince(c.m_nCapital)->discoveredBy[me] != 0;
}

bool TakesPart(const CGXAlliance* side, CGXCountryID k) { return side && side->IsParticipant(k); }

// The war in which the two countries stand on opposite sides.
CGXWar* WarBetween(CGXCountryID a, CGXCountryID b)
{
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        // A war ended during a walk of the list further out is gone already.
        auto* w = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it);
        if (!w)
            continue;
        // Both arrangements are tried, as either country may be the attacker. The first war that
        // fits is returned.
        if ((TakesPart(w->attackers, a) && TakesPart(w->defenders, b)) ||
            (TakesPart(w->defenders, a) && TakesPart(w->attackers, b)))
            return w;
    }
    return nullptr;
}

// The losers a won-battle record names: never more than its count can hold.
uint32_t LoserCount(const CGXBattleWonEventData& d)
{
    // The count comes with the event, so it is cut down to what the record can hold before it
    // bounds a loop over losers.
    return std::min<uint32_t>(d.count, CGXBattleWonEventData::kVariable.MaxCount());
}

// GXLOSSES_KINDS is the number past the last valid kind, hence the strict comparison.
bool ValidLossType(int type) { return type >= GXLOSSES_ATTRITION && type < GXLOSSES_KINDS; }

// The finite test turns away NaN and infinity; an amount of 0 is allowed.
bool ValidAmount(float v) { return std::isfinite(v) && v >= 0.0f; }

}  // namespace

// ------------------------------------------------------------ the battles

namespace {

// Raises our score against the loser in the war we fight with it.
void ScoreAgainst(CGXCountry& winner, CGXCountryID loser, int points)
{
    // Countries that are not at war with each other have no score to raise, so such a fight
    // changes nothing here.
    CGXWar* war = WarBetween(winner.GetCountryID(), loser);
    if (!war)
        return;
    // Set before the score row is checked: the battle counts for the war's date even if no score
    // can be booked.
    war->lastBattleDate = Today();
    CGXWarScore* row = war->GetMyScore(winner.GetCountryID());
    if (!row || loser < 0 || loser >= CGXWarScore::kSlots)
        return;
    // The sum is formed as an int and capped before it is narrowed. A score of 93 and a major
    // battle worth 3 give 96, which is stored as 95.
    row->score[loser] = static_cast<uint8_t>(std::min(kScoreCap, row->score[loser] + points));
}

bool IsSpecialLoser(CGXCountryID k)
{
    return k == CGXCountry::kPirates || k == CGXCountry::kNatives || k == CGXCountry::kRebels;
}

}  // namespace

// A combat value other than 0 makes the battle a major one. Score is booked per loser, victory
// points once per battle: a major win over two enemies at war with the winner gives 3 points
// against each, but 4 victory points in total.
int CGXCountry::handleBattleWon(CGXBattleWonEvent* e)
{
    const CGXBattleWonEventData& d = *e->GetData();
    CProvince* p = ProvinceAt(d.province);
    if (!p) {
        s_battleLog.warn("battle won by country %d in province %d: no such province", static_cast<int>(GetCountryID()),
                         static_cast<int>(d.province));
        return 3;
    }
    const bool sea = IsSea(*p);
    const bool major = d.combatValue != 0;
    const uint32_t n = LoserCount(d);
    bool specialBeaten = false;
    for (uint32_t i = 0; i < n; ++i) {
        const CGXCountryID slot = d.losers[i];
        CGXCountry* loser = AtSlot(slot);
        if (!loser)
            continue;
        if (CGXGame::IsHost()) {
            // Only the host draws, and it draws before looking at sea or country, so each loser
            // with a country costs one random number whatever the terrain. Results 0 to 14 pass, a
            // chance of 15 in 100 to seize maps after a sea battle.
            const int r = static_cast<int>(GameRand() % 100);
            if (r < 15 && sea && IsRealCountry(slot))
                StealExploration(slot);
        }
        if (IsLocalPlayer(loser))
            gMessageHandler.ShowMessage(sea ? kMsgNavalLoss : kMsgLandLoss, GetCountryID(), "", GetName(), p->GetName(),
                                        d.province);
        if (IsSpecialLoser(slot))
            specialBeaten = true;
        ScoreAgainst(*this, slot, major ? 3 : 1);
    }
    // One special loser among several is enough to withhold the victory points, while the score
    // against the others stands.
    if (!specialBeaten)
        m_baseVP.Add(kBattlesVP, major ? 4.0f : 0.5f);
    // The messages below name the first loser only. If there is none, the handler ends here, with
    // score and victory points already booked.
    CGXCountry* first = n > 0 ? AtSlot(d.losers[0]) : nullptr;
    if (!first)
        return 3;
    if (IsLocalPlayer(this)) {
        if (!sea) {
            PlaySoundSlot(kSoundLandWon);
            gMessageHandler.ShowMessage(kMsgLandWin, GetCountryID(), "", first->GetName(), p->GetName(), d.province);
        } else {
            gMessageHandler.ShowMessage(kMsgNavalWin, GetCountryID(), "", first->GetName(), p->GetName(), d.province);
            PlaySoundSlot(kSoundSeaWon);
        }
    } else if (LocalPlayerKnowsCapitalOf(*this)) {
        gMessageHandler.ShowMessage(kMsgLandWinOther, GetCountryID(), GetName(), GetName(), first->GetName(),
                                    p->GetName());
    }
    return 3;
}

// Unlike a battle, a siege pays victory points whoever the losers are, and by the size of the city
// taken rather than by combat value. The combat value only decides between 2 and 1 points of war
// score.
int CGXCountry::handleSiegeWon(CGXBattleWonEvent* e)
{
    const CGXBattleWonEventData& d = *e->GetData();
    CProvince* p = ProvinceAt(d.province);
    if (!p) {
        s_battleLog.warn("siege won by country %d in province %d: no such province", static_cast<int>(GetCountryID()),
                         static_cast<int>(d.province));
        return 3;
    }
    const uint32_t n = LoserCount(d);
    if (CGXCountry* first = n > 0 ? AtSlot(d.losers[0]) : nullptr) {
        if (IsLocalPlayer(this))
            gMessageHandler.ShowMessage(kMsgSiegeWin, GetCountryID(), "", p->GetName(), first->GetName(), d.province);
        else if (LocalPlayerKnowsCapitalOf(*this))
            gMessageHandler.ShowMessage(kMsgSiegeWinOther, GetCountryID(), GetName(), GetName(), p->GetName(),
                                        first->GetName(), d.province);
    }
    for (uint32_t i = 0; i < n; ++i)
        if (AtSlot(d.losers[i]))
            ScoreAgainst(*this, d.losers[i], d.combatValue != 0 ? 2 : 1);
    // The added 1 makes a province without a city still worth a point: level 0 gives 1, level 3
    // gives 4.
    const int level = p->city ? p->city->cityLevel : 0;
    m_baseVP.Add(kBattlesVP, static_cast<float>(level + 1));
    return 3;
}

// The loss is charged before the province is looked at, so an unknown province still costs the
// points; the local player then hears the sound for land.
int CGXCountry::handleBattleLost(CGXBattleLostEvent* e)
{
    const CGXBattleLostEventData& d = *e->GetData();
    m_baseVP.Add(kBattlesVP, d.combatValue != 0 ? -3.0f : -0.5f);
    if (IsLocalPlayer(this)) {
        const CProvince* p = ProvinceAt(d.province);
        PlaySoundSlot(p && IsSea(*p) ? kSoundSeaLost : kSoundLandLost);
    }
    return 3;
}

int CGXCountry::handleSiegeLost(CGXBattleLostEvent* e)
{
    // The stronger the lost fortress, the higher the price: level 2 costs 3 points, and no
    // fortress or an unknown province costs 1.
    const CProvince* p = ProvinceAt(e->GetData()->province);
    const int fortress = p ? p->GetFortressLevel() : 0;
    m_baseVP.Add(kBattlesVP, -static_cast<float>(fortress + 1));
    return 3;
}

// ----------------------------------------------------------------- losses

namespace {

// Answers null for an empty id, an object that is gone or is no unit, a unit of another country
// and a unit already deleted. An event can therefore only hurt units of the country that receives
// it.
CGXUnit* OwnUnit(CGXCountry& c, const CGXID& id)
{
    auto* u = id == NOID ? nullptr : dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
    return u && u->GetCountry() == &c && !u->IsDeleted() ? u : nullptr;
}

}  // namespace

// Amount and kind are checked before the kind is cast to its enum. A unit that is not found is
// passed over without a warning, unlike bad values.
int CGXCountry::handleUnitLosses(CGXUnitLossesEvent* e)
{
    const CGXUnitLossesEventData& d = *e->GetData();
    if (!ValidAmount(d.amount) || !ValidLossType(d.kind)) {
        s_battleLog.warn("losses of unit %u of country %d dropped: amount or kind out of range",
                         static_cast<unsigned>(d.unit.number), static_cast<int>(GetCountryID()));
        return 0;
    }
    if (CGXUnit* u = OwnUnit(*this, d.unit))
        u->ApplyLosses(d.amount, static_cast<GXLossesType>(d.kind));
    return 0;
}

int CGXCountry::handleUnitSizeLosses(CGXUnitSizeLossesEvent* e)
{
    const CGXUnitSizeLossesData& d = *e->GetData();
    // Amounts that are no numbers or below 0 count as 0 (the unit's own rule).
    if (!ValidLossType(d.kind)) {
        s_battleLog.warn("losses of unit %u of country %d dropped: amount or kind out of range",
                         static_cast<unsigned>(d.unit.number), static_cast<int>(GetCountryID()));
        return 0;
    }
    if (CGXUnit* u = OwnUnit(*this, d.unit))
        u->ApplyLosses(d.loss1, d.loss2, d.loss3, static_cast<GXLossesType>(d.kind));
    return 0;
}

// ------------------------------------------------------ military figures

CGXCountry* CGXCountry::GetRebelCountry(CProvince& province)
{
    // Picks a country that is not run by the computer where it can, and falls back on the object
    // itself. If this country controls the province, the owner is considered; if not, the
    // controller. Say 9 is asked: with 9 in control and a played owner 5 the answer is 5, with a
    // played controller 7 it is 7, and with a computer controller it is 9.
    CGXCountry* owner = province.owner;
    if (!owner)
        return this;
    CGXCountry* controller = province.controller;
    // The null test comes first, because a province may have no controller.
    auto played = [](CGXCountry* c) { return c && gCountryControl[c->GetCountryID()] != kControlComputer; };
    if (controller != this)
        return played(controller) ? controller : this;
    return played(owner) ? owner : this;
}

// Counts owned provinces that the rebels hold; units in revolt that have not taken control of a
// province do not show up.
int CGXCountry::GetNumOfRevolts() const
{
    int n = 0;
    for (auto it = m_ownedProvinces.Begin(); !it.IsEnd(); it = it.Next())
        if (const CProvince* p = ProvinceAt(*it))
            if (p->controller && p->controller->GetCountryID() == kRebels)
                ++n;
    return n;
}

// Goes by control and not by ownership, so occupied cities count and own cities held by others do
// not. Colonies are left out even if they have a city.
int CGXCountry::GetNumOfControlledCities() const
{
    int n = 0;
    for (auto it = m_controlledProvinces.Begin(); !it.IsEnd(); it = it.Next())
        if (const CProvince* p = ProvinceAt(*it))
            if (p->hasCity && !p->IsColony())
                ++n;
    return n;
}

// Adds to both lists without emptying them first, so a caller can gather several areas or
// countries. The units still belong to the country, and the lists only hold pointers to them.
void CGXCountry::GetArmiesInArea(int area, CList<CGXUnit*>& armies, CList<CGXUnit*>& fleets) const
{
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXUnit* u = *it;
        const CProvince* p = ProvinceAt(u->GetLocation());
        // A unit whose location is no valid province belongs to no area and is left out.
        if (!p || p->area != area)
            continue;
        (u->isNaval() ? fleets : armies).Append(u);
    }
}
