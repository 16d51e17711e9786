// Wars as every machine applies them: a war is set up under the ids the host
// chose, declared by the attacker and on the target, joined by allies, split
// when two single countries make a separate peace, and ended by white peace.
// Only the revolt check of a broken truce and the lord's casus belli run on
// the host alone; the insult a attacked player reads is drawn from the
// interface generator, so the game generator never moves here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "nations/DiplomacyPlay.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "world/Notices.h"
#include "world/DipRelation.h"
#include "world/Religion.h"
#include "world/War.h"
#include "world/Province.h"

// Applies war and peace to the countries' relations, the war list and the scores, one event
// handler for each step. A new war passes through handleSetUpWar, which builds it with NewWar,
// fills both sides and then runs the attacker's declaration before the target's. SetAtWar and
// SetAtPeace change one country's view only, so the handlers call them for both directions.
// Penalties and casus belli are judged on the relation as it stood before a step changes it, which
// makes the order within a handler matter. The handlers return 3 whether they act or turn the
// payload away.
HX_FILE_LOGGER(s_log);

using namespace dipplay;

namespace {

constexpr int kSoundWarDeclared = 54;
constexpr int kSoundPeace = 55;
constexpr int kMsgDeclaredOnUs = 39;      // DECLWAR
constexpr int kMsgDeclaredOther = 81;     // DECLWAROTHER
constexpr int kMsgJoinedOther = 83;       // JOINWAROTHER
constexpr int kMsgWhitePeaceUs = 93;      // WHITEPEACEUS
constexpr int kMsgWhitePeaceOther = 94;   // WHITEPEACEOTHER
// Texts MESS_BADWORDS1 to MESS_BADWORDS4, one of which is drawn for the declaration message.
constexpr int kInsults = 4;

CGXID CountryId(CGXCountryID slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// Guards the arrays indexed by country: relations, truce dates and score rows.
bool IsSlot(CGXCountryID id) { return id >= 0 && id < CGXCountry::kSlots; }

// Empties both tables, the row of each country in them, whether or not it takes part.
void ClearScores(CGXWar& war)
{
    for (CGXWarScoreDB* table : {&war.attackerScore, &war.defenderScore})
        for (CGXWarScore& row : table->row)
            row.Clear();
}

// A war side under the id the host chose.
CGXAlliance* NewWarSide(const CGXID& id)
{
    auto* side = new CGXAlliance;
    side->Create(id);
    side->Init();
    side->type = CGXAlliance::kWar;
    return side;
}

// A war and its two sides under the host's ids, appended to the war list;
// null when an id is taken already (a repeated or forged outcome), which
// would otherwise stop the game.
CGXWar* NewWar(const CGXID& id, const CGXID& attackers, const CGXID& defenders, const CDate& start)
{
    // All checks come before the first allocation, so a refused war leaves nothing behind. The
    // three ids must be unused and also differ from one another, or the second Create would meet
    // an id the first had just taken.
    if (IsRegistered(id) || IsRegistered(attackers) || IsRegistered(defenders) || attackers == defenders ||
        id == attackers || id == defenders) {
        s_log.warn("a war under ids that are in use already (%u, %u, %u)", static_cast<unsigned>(id.number),
                   static_cast<unsigned>(attackers.number), static_cast<unsigned>(defenders.number));
        return nullptr;
    }
    auto* war = new CGXWar;
    war->Create(id);
    war->startDate = start;
    // Today even when the start date is older, as it is for the wars that handleSplitWar makes.
    war->lastBattleDate = Today();
    war->attackers = NewWarSide(attackers);
    war->defenders = NewWarSide(defenders);
    // Each score table points at its own side, so the sides have to exist first.
    war->attackerScore.side = war->attackers;
    war->defenderScore.side = war->defenders;
    ClearScores(*war);
    gGlobal.m_WarList.Append(war);
    return war;
}

// Whole months between two dates (years x 12 + months of the difference).
int MonthsBetween(const CDate& from, const CDate& to)
{
    const CDate d = to - from;
    // Days are left out: a difference of 1 year, 2 months and 20 days gives 14.
    return d.year * 12 + d.month;
}

void CopyWarPayload(CGXWarEventData& to, const CGXWarEventData& from)
{
    to.war = from.war;
    to.attackerAlliance = from.attackerAlliance;
    to.defenderAlliance = from.defenderAlliance;
    to.declarer = from.declarer;
    to.target = from.target;
}

// Keeps points carried into a new war at or below kCap.
uint8_t Capped(uint8_t score) { return std::min<uint8_t>(score, CGXWarScoreDB::kCap); }

}  // namespace

// ------------------------------------------------------------ war state

// The day a country's first war begins is still one of its days of peace,
// the day its last war ends one of war: both dates are set here, where every
// machine applies the change. The frame's tick loop dates them too, but its
// frames fall at other moments of the day on each machine, so it alone
// would date the change by whether a frame came before it.
void CGXCountry::DateWarChange(bool wasAtWar)
{
    // The caller reads wasAtWar before it changes a relation and calls this afterwards. Only the
    // step into a first war or out of the last one sets a date: a country that fights two enemies
    // and makes peace with one was and is at war, so neither date moves.
    if (!wasAtWar && AmIAtWar())
        m_dateLastPeace = Today();
    else if (wasAtWar && !AmIAtWar())
        m_dateLastWar = Today();
}

// Marks this country's side only; the enemy needs its own call. An id outside the slots is
// ignored.
void CGXCountry::SetAtWar(CGXCountryID other)
{
    if (!IsSlot(other))
        return;
    const bool was = AmIAtWar();
    m_pDiplomacy->GetRelation(other).atWar = 1;
    m_pDiplomacy->Validate();
    DateWarChange(was);
}

// Besides clearing the war flag on this side, it dates the truce with the other country from
// today.
void CGXCountry::SetAtPeace(CGXCountryID other)
{
    if (!IsSlot(other))
        return;
    const bool was = AmIAtWar();
    m_adateTruce[other] = Today();
    m_pDiplomacy->GetRelation(other).atWar = 0;
    m_pDiplomacy->Validate();
    DateWarChange(was);
}

// Works one way, from occupier a to owner b, so a peace calls it twice with the countries swapped.
// An owner annexed by the peace gets nothing back.
void CGXCountry::GiveBackOccupiedProvince(CGXCountryID a, CGXCountryID b)
{
    CGXCountry* occupier = At(a);
    CGXCountry* owner = At(b);
    if (!occupier || !owner || owner->m_bAnnexedByPeace)
        return;
    // Handing control back changes the occupier's list of controlled
    // provinces.
    std::vector<int> held;
    for (int id : occupier->m_controlledProvinces)
        held.push_back(id);
    for (int id : held) {
        if (!CProvince::IsValidSlot(id) || !CGameMapProvince::Province)
            continue;
        CProvince* p = CProvince::GetProvince(id);
        // Provinces that belong to a third country stay under the occupier's control.
        if (p->owner == owner)
            p->SetController(owner);
    }
}

void CGXCountry::TruceBreakPenalty()
{
    // Taken from the stability before the fall below. Stability 3 gives 1, which is cut to 0;
    // stability 0 gives -2 and stability -3 gives -5, so the revolt check receives 0, 2 and 5.
    int n = static_cast<int>(std::trunc(static_cast<double>(GetStability()) - 5.0 + 3.0));
    DecreaseStability(5);
    if (n > 0)
        n = 0;
    if (CGXGame::IsHost())
        DoRevoltCheck(-n);
    // Neighbours think less of the country, whether or not they had a part in the truce.
    for (CGXCountryID i = 0; i < kSlots; ++i)
        if (m_abNeighbour[i])
            InternalModifyRelation(i, -50.0f);
    m_baseVP.Add(kVpDiplomacy, -25.0f);
}

// ------------------------------------------------------------ set-up

int CGXCountry::handleSetUpWar(CGXWarEvent* e)
{
    // The payload must name two different existing countries; otherwise nothing is built.
    const CGXWarEventData& d = *e->GetData();
    CGXCountry* attacker = At(d.declarer);
    if (!attacker || !At(d.target) || d.declarer == d.target) {
        s_log.warn("a war between %d and %d, which are not two countries", static_cast<int>(d.declarer),
                   static_cast<int>(d.target));
        return 3;
    }
    // A set-up for a pair already at war ends here, before any object is made.
    if (attacker->m_pDiplomacy->GetRelation(d.target).atWar)
        return 3;
    CGXWar* war = NewWar(d.war, d.attackerAlliance, d.defenderAlliance, Today());
    if (!war)
        return 3;
    // The sides are filled before the declarations run, because those handlers may call allies
    // into the alliance and war named in the payload.
    AddToAlliance(d.attackerAlliance, d.declarer);
    AddToAlliance(d.defenderAlliance, d.target);
    ClearScores(*war);

    // Both declarations carry the set-up's payload and are applied here at
    // once; every machine raises them for itself.
    for (auto [type, to] : {std::pair{_CGXEVT_WE_DECLARE_WAR_, d.declarer}, std::pair{_CGXEVT_THEY_DECLARE_WAR_, d.target}}) {
        auto* declaration = new CGXWarEvent(type, CountryId(to));
        CopyWarPayload(*declaration->GetData(), d);
        ProcessLocalEvent(declaration);
    }

    // Runs after both declarations, once each side's relation shows the war.
    CGXDipRelation::SetFlags();
    return 3;
}

// ------------------------------------------------------------ declarations

int CGXCountry::handleWeDeclareWar(CGXWarEvent* e)
{
    // Runs for the attacker. Stability, relations and reputation are settled first, while truce,
    // alliance and vassalage still stand; only then are the alliances cancelled and the war flag
    // set.
    const CGXWarEventData& d = *e->GetData();
    const CGXCountryID a = GetCountryID();
    const CGXCountryID t = d.target;
    CGXCountry* target = At(t);
    if (!target || t == a)
        return 3;
    CGXDipRelation& towards = m_pDiplomacy->GetRelation(t);
    // Each penalty below lowers stability on its own; the player hears of
    // the declaration's whole fall once.
    const StabilityNewsHold oneMessage;

    // Asked before SetAtWar changes the relation.
    if (DoWeHaveTruce(t))
        TruceBreakPenalty();
    CountContact(t);
    // Those who warned us hold it against us.
    for (CGXCountryID z = 0; z < kSlots; ++z) {
        CGXCountry* other = At(z);
        if (other && z != t && z != a && !other->m_pDiplomacy->GetRelation(a).atWar &&
            m_pDiplomacy->AmIWarnedBy(z))
            other->GrantCasusBelli(a, 24);
    }
    // Read before the loss of 100 below, so that the old friendship sets the price: 160 costs two
    // points of stability, 120 costs one and 100 costs none.
    const float liking = towards.GetValue();
    if (liking > 150.0f)
        DecreaseStability(1);
    if (liking > 100.0f)
        DecreaseStability(1);
    InternalModifyRelation(t, -100.0f);
    // Null unless the target is a vassal.
    CGXCountry* lord = target->m_pDiplomacy->AmIAVassal() ? target->m_pDiplomacy->GetLordCountry() : nullptr;
    for (CGXCountryID i = 0; i < kSlots; ++i) {
        // The two losses add up: a lord who also has a dynastic tie to the target takes off 125.
        if (target->m_pDiplomacy->GetRelation(i).dynastic)
            InternalModifyRelation(i, -25.0f);
        if (lord && lord->GetCountryID() == i)
            InternalModifyRelation(i, -100.0f);
    }

    const bool humanTarget = gCountryControl[t] != 0;
    float f;
    // Without a casus belli the attacker pays in stability and more victory points. The relation
    // is read again here, after the loss of 100: a former 120 is still positive and gives 2, a
    // former 50 is negative by now and gives 4. Against a human target that is divided by three.
    if (!towards.permanentCB && !towards.HasAnyCasusBelli()) {
        DecreaseStability(2);
        m_baseVP.Add(kVpDiplomacy, -5.0f);
        f = towards.GetValue() < 0.0f ? 4.0f : 2.0f;
        if (humanTarget)
            f /= 3.0f;
    } else {
        m_baseVP.Add(kVpDiplomacy, -3.0f);
        // With a casus belli the reputation suffers by 1 against a computer country and not at all
        // against a human one.
        f = humanTarget ? 0.0f : 1.0f;
    }
    // No reputation is lost when a country with its capital in Europe attacks a pagan one. The sum
    // is kept from falling below zero.
    if (!(ContinentOfCapital(this) == kContinentEurope && target->GetReligion() == kReligionPagan))
        m_fBadBoy = std::max(0.0f, m_fBadBoy + f);
    // Comes after the casus belli test above, which must still see the temporary ones.
    towards.UseTemporaryCasusBellis();

    if (IsReligionStabilityAffecting(target))
        DecreaseStability(1);
    // Has to precede CancelAlliances, which would remove the alliance being punished.
    if (towards.militaryAlliance)
        DecreaseStability(2);
    if (IsOurVassal(t))
        DecreaseStability(3);
    m_pDiplomacy->CancelAlliances(t);
    SetAtWar(t);
    towards.declaringWar = 0;
    // Asked after the cancellation, so an alliance that held only the target no longer counts. The
    // last argument is true for the attacker's call and false for the defender's.
    if (m_pDiplomacy->DoWeHaveAMilitaryAlliance())
        ConsiderCallAllies(t, d.attackerAlliance, d.war, true);
    CancelLoansToCountry(t);
    RefreshWindows();
    RecolourMap();
    return 3;
}

// Runs for the target, after the attacker's handler. Its stability is cut towards zero once the
// small bonus is added: -2 becomes -1.9 and then -1, while 2 becomes 2.1 and stays 2.
int CGXCountry::handleTheyDeclareWar(CGXWarEvent* e)
{
    const CGXWarEventData& d = *e->GetData();
    const CGXCountryID t = GetCountryID();
    const CGXCountryID a = d.declarer;
    CGXCountry* attacker = At(a);
    if (!attacker || a == t)
        return 3;

    if (IsLocalPlayer(this))
        PlaySoundSlot(kSoundWarDeclared);
    // A country attacked rallies: a negative stability rises by one.
    SetStability(static_cast<int>(std::trunc(GetStability() + (attacker->m_bMajor ? 0.2 : 0.1))));
    m_pDiplomacy->CancelAlliances(a);
    // The lord of an attacked vassal gets a temporary casus belli against the attacker for twelve
    // months. It travels as a global event because the host alone decides it.
    if (CGXGame::IsHost() && m_pDiplomacy->AmIAVassal()) {
        if (CGXCountry* lord = m_pDiplomacy->GetLordCountry()) {
            auto* cb = new CGXCasusBelliEvent(_CGXEVT_GIVECB_, lord->GetID());
            CDate expiry = Today();
            expiry.AddMonths(12);
            cb->GetData()->value = 0;
            cb->GetData()->expiry = expiry;
            cb->GetData()->target.type = kIdTypeCountry;  // member by member: no padding bytes sent
            cb->GetData()->target.number = static_cast<uint32_t>(a);
            cb->GetData()->temporary = 1;
            cb->GetData()->extra = 0;
            PostGlobalEvent(cb);
        }
    }
    CountContact(a);
    const CGXCountryID defender = CGXReligion::GetDefender(GetReligion());
    // The defender of the target's faith gets a casus belli too, unless there is none, it is one
    // of the two countries, or it is already fighting the target.
    if (CGXCountry* faith = At(defender))
        if (!faith->m_pDiplomacy->GetRelation(t).atWar && defender != a && defender != t)
            faith->GrantCasusBelli(a, 3);
    // Guarantors of the target get a longer one than the defender of the faith, and those at war
    // with the target get none.
    for (CGXCountryID z = 0; z < kSlots; ++z) {
        CGXCountry* other = At(z);
        if (other && z != a && z != t && !other->m_pDiplomacy->GetRelation(t).atWar &&
            other->m_pDiplomacy->AmIGuaranteeing(t))
            other->GrantCasusBelli(a, 6);
    }
    SetAtWar(a);
    m_pDiplomacy->GetRelation(a).declaringWar = 0;
    if (m_pDiplomacy->DoWeHaveAMilitaryAlliance())
        ConsiderCallAllies(a, d.defenderAlliance, d.war, false);
    CancelLoansToCountry(a);
    RefreshWindows();
    RecolourMap();
    // Given here and not in the attacker's handler, so the notice goes out once for the pair, when
    // both relations show the war.
    if (CGXCountry *first = CGXCountry::AtSlot(a), *second = CGXCountry::AtSlot(t); first && second)
        CGXNotices::NotifyWar(*first, *second);
    AfterWarPeace();
    attacker->AfterWarPeace();

    // The insult goes to the attacked player alone. Others read a plain report, and only if they
    // know the attacker's capital.
    if (IsLocalPlayer(d.target)) {
        char key[32];
        std::snprintf(key, sizeof key, "MESS_BADWORDS%d", UiRand() % kInsults + 1);
        gMessageHandler.ShowMessage(kMsgDeclaredOnUs, a, TextStrings.GetString(key), NameOf(a), CapitalOf(a));
    } else if (LocalPlayerKnowsCapital(a)) {
        gMessageHandler.ShowMessage(kMsgDeclaredOther, a, NameOf(a), NameOf(a), NameOf(t), CapitalOf(a));
    }
    return 3;
}

// ------------------------------------------------------------ joining

int CGXCountry::handleJoinWar(CGXWarEvent* e)
{
    // The field attackerAlliance names the side being joined here, which may just as well be the
    // defenders. Whether it is one of the war's two sides is checked below.
    const CGXWarEventData& d = *e->GetData();
    const CGXCountryID j = GetCountryID();
    // Done first, so the member walks further down include the newcomer.
    AddToAlliance(d.attackerAlliance, j);
    auto* war = Resolve<CGXWar>(d.war);
    auto* side = Resolve<CGXAlliance>(d.attackerAlliance);
    if (war && side && (side == war->attackers || side == war->defenders)) {
        // The member whose own alliance this country leads takes the lead of
        // the war side as well.
        const CGXCountryID leader = LeaderOf(side);
        // Being at the front of the list is what gives the lead, hence the removal and insertion
        // before the first member.
        if (m_pDiplomacy->DoWeHaveAMilitaryAlliance() && m_pDiplomacy->GetRelation(leader).militaryAlliance) {
            CGXAlliance* ours = m_pDiplomacy->GetMilitaryAllianceWith(leader);
            if (ours && LeaderOf(ours) == j) {
                side->participants.Remove(j);
                side->participants.InsertBefore(j, side->participants.Begin());
            }
        }
        if (LocalPlayerKnowsCapital(j)) {
            const std::string defending = Names(&war->defenders->participants, j, j);
            const std::string attacking = Names(&war->attackers->participants, j, j);
            // If only the defenders' names come back filled, the two lists trade places in the
            // message, so that its first list is not the empty one.
            const bool defendersFirst = attacking.empty() && !defending.empty();
            gMessageHandler.ShowMessage(kMsgJoinedOther, j, GetName(), GetName(),
                                        (defendersFirst ? defending : attacking).c_str(),
                                        (defendersFirst ? attacking : defending).c_str(), CapitalOf(j));
        }
        CGXAlliance* enemies = side == war->attackers ? war->defenders : war->attackers;
        CGXWarScoreDB& table = side == war->attackers ? war->attackerScore : war->defenderScore;
        if (IsSlot(j)) {
            // Wipes the newcomer's own row and then the points its new partners hold against it,
            // so nothing scored earlier counts in this table.
            table.row[j].Clear();
            for (CGXWarScore& row : table.row)
                row.score[j] = 0;
        }
        // Collects over all enemies, so truces with several of them cost one penalty. Each truce
        // is asked about before SetAtWar touches that enemy.
        bool truce = false;
        for (CGXCountryID x : Members(enemies)) {
            truce = truce || DoWeHaveTruce(x);
            if (CGXCountry* enemy = At(x))
                enemy->SetAtWar(j);
            SetAtWar(x);
            if (CGXCountry *first = CGXCountry::AtSlot(x), *second = CGXCountry::AtSlot(j); first && second)
                CGXNotices::NotifyWar(*first, *second);
            CancelLoansToCountry(x);
            m_pDiplomacy->CancelAlliances(x);
        }
        // Waits until the newcomer is at war with all the enemies, and covers its new partners as
        // well as itself.
        for (CGXCountryID m : Members(side))
            if (CGXCountry* member = At(m))
                member->AfterWarPeace();
        // Joining the defenders against a truce always costs. On the attackers' side it costs only
        // once more than one whole month has passed: 1 month and 20 days counts as 1 and is free,
        // 2 months are not.
        if (truce && (side == war->defenders || MonthsBetween(war->startDate, Today()) > 1))
            TruceBreakPenalty();
    }
    CGXDipRelation::SetFlags();
    RefreshWindows();
    RecolourMap();
    return 3;
}

// ------------------------------------------------------------ split

int CGXCountry::handleSplitWar(CGXSplitWarEvent* e)
{
    const CGXSplitWarEventData& d = *e->GetData();
    auto* old = Resolve<CGXWar>(d.war);
    if (old && old->attackers && old->defenders) {
        // The payload may name the two countries in either order. From here on a is the attacker
        // and b the defender, which needs one country from each side.
        const bool firstAttacks = old->attackers->participants.Contains(d.country1);
        const CGXCountryID a = firstAttacks ? d.country1 : d.country2;
        const CGXCountryID b = firstAttacks ? d.country2 : d.country1;
        if (At(a) && At(b)) {
            At(a)->SetAtPeace(b);
            At(b)->SetAtPeace(a);
            if (CGXCountry *first = CGXCountry::AtSlot(a), *second = CGXCountry::AtSlot(b); first && second)
                CGXNotices::NotifyPeace(*first, *second);
        }
        for (auto [side, k] : {std::pair{old->attackers, a}, std::pair{old->defenders, b}}) {
            // Read before the removal, after which the leader could no longer be recognised. A new
            // leader is worked out only if the old one left.
            const bool led = LeaderOf(side) == k;
            side->participants.Remove(k);
            if (led)
                side->CalculateNewLeader();
        }
        // The leavers are off the lists by now, so these are the partners each one deserted, and
        // they get a casus belli against it.
        GiveCBTo(&old->attackers->participants, a);
        GiveCBTo(&old->defenders->participants, b);

        // Each leaver goes on fighting its former enemies in a war of its
        // own, with the points it had won against each (capped).
        struct NewSide {
            CGXID war, attackers, defenders;
            // This country stands alone as the attacker of the new war, even if it was a defender
            // in the old one; its former enemies become the defenders.
            CGXCountryID alone;
            CGXAlliance* enemies;
            const CGXWarScoreDB* aloneTable;    // the leaver's rows in the old war
            const CGXWarScoreDB* enemyTable;    // its enemies' rows there
        };
        // The tables are swapped for b because it defended: its own points lie in the old
        // defenders' table and those of its enemies in the attackers'.
        const NewSide sides[2] = {
            {d.war1, d.attackers1, d.defenders1, a, old->defenders, &old->attackerScore, &old->defenderScore},
            {d.war2, d.attackers2, d.defenders2, b, old->attackers, &old->defenderScore, &old->attackerScore},
        };
        for (const NewSide& s : sides) {
            // The old start date is kept, so handleJoinWar still counts the months from the first
            // declaration. If the ids are refused, only this war is skipped and the other one is
            // still tried.
            CGXWar* war = NewWar(s.war, s.attackers, s.defenders, old->startDate);
            if (!war)
                continue;
            AddToAlliance(s.attackers, s.alone);
            ClearScores(*war);
            // The other leaver is gone from this list, so a and b do not meet again in either war.
            // The war flags between the leaver and these enemies were never cleared and need no
            // new SetAtWar.
            for (CGXCountryID p : Members(s.enemies)) {
                AddToAlliance(s.defenders, p);
                if (!IsSlot(p) || !IsSlot(s.alone))
                    continue;
                // The points are copied in both directions: the leaver's against this enemy, then
                // the enemy's against the leaver.
                war->attackerScore.row[s.alone].score[p] = Capped(s.aloneTable->row[s.alone].score[p]);
                war->defenderScore.row[p].score[s.alone] = Capped(s.enemyTable->row[p].score[s.alone]);
            }
        }
    }
    CGXDipRelation::SetFlags();
    RefreshWindows();
    return 3;
}

// ------------------------------------------------------------ white peace

int CGXCountry::handleWhitePeace(CGXWhitePeaceEvent* e)
{
    // An unknown war, or one without both sides, changes nothing.
    auto* war = Resolve<CGXWar>(e->GetData()->war);
    if (!war || !war->attackers || !war->defenders)
        return 3;
    // Copies of the member lists, because they are still needed after the war has been deleted
    // below.
    const std::vector<CGXCountryID> attackers = Members(war->attackers);
    const std::vector<CGXCountryID> defenders = Members(war->defenders);
    const CGXCountryID me = LocalCountry();
    const bool localAttacks = war->attackers->participants.Contains(me);
    const bool localTakesPart = localAttacks || war->defenders->participants.Contains(me);
    // The local player's own side is named first. For a bystander localAttacks is false, which
    // puts the defenders first.
    const CGXAlliance* first = localAttacks ? war->attackers : war->defenders;
    const CGXAlliance* second = localAttacks ? war->defenders : war->attackers;
    const std::string firstNames = Names(&first->participants);
    const std::string secondNames = Names(&second->participants);
    if (localTakesPart) {
        gMessageHandler.ShowMessage(kMsgWhitePeaceUs, GetCountryID(), "", firstNames.c_str(), secondNames.c_str());
    } else {
        bool known = false;
        // A bystander hears of the peace if they know the capital of at least one country on
        // either side; the walk stops at the first.
        for (const CGXAlliance* side : {first, second})
            for (auto it = side->participants.Begin(); !known && !it.IsEnd(); it = it.Next())
                known = At(*it) && LocalPlayerKnowsCapital(*it);
        if (known)
            gMessageHandler.ShowMessage(kMsgWhitePeaceOther, GetCountryID(), "", firstNames.c_str(),
                                        secondNames.c_str());
    }
    // Each attacker makes peace with each defender, in both directions: two against three gives
    // six pairs. Occupied land goes back both ways within the same pair.
    for (CGXCountryID p : attackers)
        for (CGXCountryID q : defenders) {
            if (CGXCountry* cp = At(p))
                cp->SetAtPeace(q);
            if (CGXCountry* cq = At(q))
                cq->SetAtPeace(p);
            GiveBackOccupiedProvince(p, q);
            GiveBackOccupiedProvince(q, p);
            if (CGXCountry *first = CGXCountry::AtSlot(p), *second = CGXCountry::AtSlot(q); first && second)
                CGXNotices::NotifyPeace(*first, *second);
        }
    gGlobal.m_WarList.Delete(war);  // only marked while a walk holds the list
    CGXDipRelation::SetFlags();
    // Called after all pairs are at peace and the flags are renewed, so AfterWarPeace does not run
    // halfway through the change.
    auto settle = [](CGXCountryID k) {
        if (CGXCountry* c = At(k)) {
            c->AfterWarPeace();
            if (IsLocalPlayer(c))
                PlaySoundSlot(kSoundPeace);
        }
    };
    for (CGXCountryID p : attackers) {
        settle(p);
        for (CGXCountryID q : defenders)
            settle(q);
    }
    return 3;
}

// ------------------------------------------------------------ shared steps

void CGXCountry::AddToAlliance(const DynamicID& alliance, CGXCountryID country)
{
    if (auto* a = Resolve<CGXAlliance>(alliance))
        if (At(country))
            a->participants.Append(country);
    RefreshWindows();
}

// Only the membership changes. War flags and scores stay as they are, and no new leader is worked
// out here, as handleSplitWar does for itself.
void CGXCountry::RemoveFromAlliance(const DynamicID& alliance, CGXCountryID country)
{
    auto* a = Resolve<CGXAlliance>(alliance);
    if (!a)
        return;
    a->participants.Remove(country);
    RefreshWindows();
    CGXDipRelation::SetFlags();
}

// A null list is accepted and does nothing. The members are copied first, so the list is not being
// walked while the casus belli are granted.
void CGXCountry::GiveCBTo(const CGXCountryList* countries, CGXCountryID against)
{
    if (!countries)
        return;
    std::vector<CGXCountryID> members;
    for (auto it = countries->Begin(); !it.IsEnd(); it = it.Next())
        members.push_back(*it);
    for (CGXCountryID k : members)
        if (CGXCountry* c = At(k))
            c->GrantCasusBelli(against, 12);
}
