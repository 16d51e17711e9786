// A peace treaty as every machine carries it out once every recipient has
// accepted: the losing side's title and trade refusals, the payment, the
// ceded provinces with their points, relations and reputation, access and
// vassalisation, the peace itself between whole sides or single countries,
// annexation and conversion. Only the vassal alliance's creation and the
// split of a war between two single countries are sent from the host.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/TextFormat.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "nations/DiplomacyPlay.h"
#include "nations/KnowledgeRefresh.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "world/Notices.h"
#include "world/DipRelation.h"
#include "world/GameMap.h"
#include "world/PeaceOffer.h"
#include "world/Religion.h"
#include "world/War.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

using namespace dipplay;

namespace {

constexpr int kExpenseGift = 15;
constexpr int kIncomePeace = 8;
constexpr int kSoundPeace = 55;
constexpr int kMsgPeaceAccepted = 41;        // PEACEACCEPT
constexpr int kMsgPeaceAcceptedOther = 82;   // PEACEACCEPTOTHER
constexpr int kGameTypeMissions = 3;
constexpr int kMissionDefeatAlliance = 3;
constexpr int kMissionCatholic = 7;
constexpr int kCatholic = 3;
// The terms shown to onlookers: long enough for the usual treaty, cut
// where a very long one would overflow.
constexpr size_t kTermsSize = 2048;

CGXID CountryId(CGXCountryID slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// A copy of the membership, so a loop over it is not disturbed when its body changes the alliance.
std::vector<CGXCountryID> Listed(const CGXCountryList& list)
{
    std::vector<CGXCountryID> out;
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next())
        out.push_back(*it);
    return out;
}

// The value never falls below zero: 0.4 with -1 added gives 0. A null country is ignored.
void AddBadBoy(CGXCountry* c, float f)
{
    if (c)
        c->m_fBadBoy = std::max(0.0f, c->m_fBadBoy + f);
}

void AddPoints(CGXCountryID k, float amount)
{
    if (CGXCountry* c = At(k))
        c->m_baseVP.Add(kVpPeace, amount);
}

// Each country keeps its own relation, so the peace is set from both ends.
void MakePeace(CGXCountryID a, CGXCountryID b)
{
    if (CGXCountry* ca = At(a))
        ca->SetAtPeace(b);
    if (CGXCountry* cb = At(b))
        cb->SetAtPeace(a);
}

// A piece goes in whole or not at all, so a long treaty loses complete phrases and never half a
// word. The strict comparison keeps the text at 2047 characters or fewer, leaving room for a
// terminator in a buffer of kTermsSize.
void Append(std::string& out, const char* piece)
{
    if (out.size() + std::strlen(piece) < kTermsSize)
        out += piece;
}

void AppendTerm(std::string& out, const char* key, std::initializer_list<TextArg> args)
{
    char piece[512];
    Append(out, FormatLocalised(piece, sizeof piece, key, args));
}

// The two groups matter for annexation in handleAcceptPeace, where a shared group raises the cost
// in reputation. A religion outside 0 to 6 belongs to neither.
bool InReformedOrCatholicGroup(int r) { return r >= 0 && r <= 4; }
bool InMuslimGroup(int r) { return r == 5 || r == 6; }

}  // namespace

// The terms as onlookers read them, bounded.
static std::string TermsText(const CGXPeaceOffer& offer, const CGXPeaceSide& giving, const CGXPeaceSide& receiving)
{
    std::string out;
    const char* giver = NameOf(giving.country);
    if (offer.annexation) {
        AppendTerm(out, "PEACETERM_ANNEX", {giver, NameOf(receiving.country)});
        return out;
    }
    // The count indexes fixed arrays, so it is held within their size before use.
    const int count = std::clamp(offer.provinceCount, 0, CGXPeaceOffer::kMaxProvinces);
    if (offer.cash < 1.0f && count == 0) {
        AppendTerm(out, "PEACETERM_QUO", {});
        return out;
    }
    if (offer.cash > 0.0f)
        AppendTerm(out, "PEACETERM_CASH", {giver, static_cast<int>(offer.cash)});
    const CGXCountryID givingLeader = LeaderOf(giving.alliance);
    // Runs from the last province to the first, while shown counts upwards to choose the
    // separator. With three provinces, shown 0 is followed by a comma, 1 by an ampersand and 2 by
    // the full stop.
    for (int i = count - 1, shown = 0; i >= 0; --i, ++shown) {
        const int id = offer.provinces[i];
        if (!CGXCountry::IsValidProvince(id))
            continue;
        CProvince* p = CProvince::GetProvince(id);
        char label[256];
        const char* name = p->GetName() ? p->GetName() : "";
        // When a whole side gives, a province may belong to a member other than its leader; that
        // owner is then named in brackets.
        if (p->owner && p->owner->GetCountryID() != givingLeader && !giving.separate)
            std::snprintf(label, sizeof label, "%s (%s)", name, p->owner->GetName());
        else
            std::snprintf(label, sizeof label, "%s", name);
        const CGXCountryID owner = offer.newOwners[i] ? offer.newOwners[i] : receiving.country;
        AppendTerm(out, "PEACETERM_PROV", {label, NameOf(owner)});
        Append(out, shown == count - 1 ? ". " : shown == count - 2 ? " & " : ", ");
    }
    if (offer.access)
        AppendTerm(out, "PEACETERM_ACCESS", {giver});
    if (offer.vassalisation)
        AppendTerm(out, "PEACETERM_VASSAL", {giver});
    else if (offer.religion)
        AppendTerm(out, "PEACETERM_CONV", {giver});
    return out;
}

// Each acceptance comes through here, and the one that brings accepted up to offered carries out
// the treaty. This object stands on the offering side: the war is looked up between it and the
// recipient, and annexation and conversion work in its favour. The order is payment, provinces,
// armies, peace, then annexation and conversion, with the offer deleted after its last use.
int CGXCountry::handleAcceptPeace(CGXPeaceOfferEvent* e)
{
    auto* offer = Resolve<CGXPeaceOffer>(e->GetData()->offer);
    if (!offer)
        return 3;
    // The treaty waits for every recipient's answer.
    ++offer->accepted;
    // One refusal is enough to stop the treaty, since accepted can then no longer reach offered.
    // With 3 offered, 1 declined and 2 accepted, the last answer deletes the offer and nothing
    // changes hands.
    if (offer->accepted != offer->offered) {
        if (offer->accepted + offer->declined >= offer->offered)
            gGlobal.m_PeaceOfferList.Delete(offer);
        return 3;
    }
    // The computer players hear on the host of each province as it is
    // ceded and may let units go there and then (a fleet disbanded counts
    // its country's blockaded ports anew); the other machines carry out
    // their requests after the whole treaty, so the host does too, or it
    // alone would book a later province's income on the changed count.
    const CGXRequestsAfterEvent requestsAfterTreaty;
    const CGXCountryID from = offer->from;
    const CGXCountryID to = offer->to;
    // Filled before the peace changes the sides, and used at the very end, when the war itself may
    // be gone.
    std::vector<CGXCountryID> settled;  // the countries that make peace

    // Without a war between the two, the terms between the sides are passed over, while
    // annexation, conversion and the closing refresh still run.
    if (CGXWar* war = m_pDiplomacy->GetWarWith(to)) {
        const bool fromAttacks = war->attackers->participants.Contains(from);
        const bool fromDefends = war->defenders->participants.Contains(from);
        CGXAlliance* ownSide = fromAttacks ? war->attackers : war->defenders;
        CGXAlliance* otherSide = fromAttacks ? war->defenders : war->attackers;
        // The sides can have changed since the offer was made. Unless from stands on one side and
        // to on the opposite one, the offer no longer fits the war and is dropped. This test also
        // ensures that givers and takers are never empty.
        if ((!fromAttacks && !fromDefends) || !otherSide->participants.Contains(to)) {
            gGlobal.m_PeaceOfferList.Delete(offer);
            return 3;
        }
        // Membership is measured again, because a side may have shrunk since the offer. A sole
        // member counts as its whole side: in a war of one against one both flags become 0, and
        // the peace below ends the war instead of splitting it. This must precede the two side
        // records, which copy the flags.
        if (ownSide->participants.GetSize() < 2)
            offer->separateFrom = 0;
        if (otherSide->participants.GetSize() < 2)
            offer->separateTo = 0;
        CGXPeaceSide offering{ownSide, fromAttacks ? &war->attackerScore : &war->defenderScore, offer->separateFrom,
                              from};
        CGXPeaceSide answering{otherSide, fromAttacks ? &war->defenderScore : &war->attackerScore,
                               offer->separateTo, to};
        for (const CGXPeaceSide* side : {&offering, &answering}) {
            if (side->separate)
                settled.push_back(side->country);
            else
                for (CGXCountryID k : Listed(side->alliance->participants))
                    settled.push_back(k);
        }
        // Offering and answering say who asked; giving and receiving say who pays. A demand makes
        // the answering side pay. These are references, so both names lead to the same record.
        CGXPeaceSide& giving = offer->demanding ? answering : offering;
        CGXPeaceSide& receiving = offer->demanding ? offering : answering;
        // Copied once, so that payment, points and peace work on the same members, whatever a step
        // in between does to the alliances.
        const std::vector<CGXCountryID> givers = Listed(giving.alliance->participants);
        const std::vector<CGXCountryID> takers = Listed(receiving.alliance->participants);
        const bool white = offer->IsWhitePeace();

        // Titles and trade.
        for (CGXCountryID p : givers) {
            // Only the country that signs for the giving side loses the title, not its allies, and
            // a white peace leaves it alone. A defender of 0 leaves the title vacant.
            CGXCountry* c = At(p);
            if (c && !white && p == giving.country && c->AreWeDefender())
                CGXReligion::SetDefender(c->GetReligion(), 0);
        }
        for (CGXCountryID q : takers)
            if (CGXCountry* c = At(q); c && c->AreWeDefender())
                c->m_baseVP.Add(kVpPeace, 15.0f);
        // Works in one direction: the givers stop refusing trade to the takers, while the takers'
        // own refusals stand.
        if (!white)
            for (CGXCountryID p : givers)
                if (CGXCountry* c = At(p))
                    for (CGXCountryID q : takers)
                        if (q >= 0 && q < kSlots)
                            c->m_pDiplomacy->GetRelation(q).refuseTrade = 0;

        // Messages.
        if (IsLocalPlayer(this)) {
            gMessageHandler.ShowMessage(kMsgPeaceAccepted, to, NameOf(to), NameOf(to), NameOf(to), CapitalOf(to));
            CGameMap::DotsShowNothingSoon();
        } else {
            // The full terms are for players outside the deal who know the capital of either
            // country; others get no message.
            const std::string terms = TermsText(*offer, giving, receiving);
            if (LocalPlayerKnowsCapital(to) || LocalPlayerKnowsCapital(from))
                gMessageHandler.ShowMessage(kMsgPeaceAcceptedOther, to, NameOf(to), NameOf(to), NameOf(from),
                                            terms.c_str(), CapitalOf(to));
        }

        // Missions.
        if (CGXGame::_nGameType == kGameTypeMissions)
            for (CGXCountryID q : takers)
                if (CGXCountry* c = At(q); c && c->m_nMissionType == kMissionDefeatAlliance)
                    c->DefeatAlliance(&giving.alliance->participants);

        if (offer->annexation)
            if (CGXCountry* annexed = At(to))
                annexed->m_bAnnexedByPeace = 1;

        // Cash: a whole side shares the payment and the takings.
        const float cash = offer->cash;
        if (!giving.separate) {
            // Cash of 100 from four givers is 25 each, and each one's relation with the signing
            // country falls by 25 * 10 / 25 = 10. The divisor is at least 1, since the signing
            // country was found on its side.
            const float share = cash / static_cast<float>(givers.size());
            for (CGXCountryID p : givers)
                if (CGXCountry* c = At(p)) {
                    c->InternalModifyRelation(giving.country, -share * 10.0f / 25.0f);
                    c->AddExpense(kExpenseGift, share);
                }
        } else if (CGXCountry* c = At(giving.country)) {
            c->AddExpense(kExpenseGift, cash);
        }
        const CGXCountryID takingLeader = LeaderOf(receiving.alliance);
        // The mirror of the payment: 100 shared by two takers is 50 each and lifts each one's
        // relation with their leader by 20. A separate receiver takes the whole sum, and a treaty
        // without cash also ends in the other branch, where it books nothing.
        if (cash > 0.0f && !takers.empty() && !receiving.separate) {
            const float share = cash / static_cast<float>(takers.size());
            for (CGXCountryID q : takers)
                if (CGXCountry* c = At(q)) {
                    c->InternalModifyRelation(takingLeader, share * 10.0f / 25.0f);
                    c->AddIncome(kIncomePeace, share);
                }
        } else if (CGXCountry* c = At(receiving.country)) {
            c->AddIncome(kIncomePeace, cash);
        }

        // Provinces.
        const int count = std::clamp(offer->provinceCount, 0, CGXPeaceOffer::kMaxProvinces);
        // Points, relations and reputation are settled before Conquer, because they depend on the
        // old owner and on the province as it was. A bad entry is logged and skipped, and the rest
        // of the treaty goes on.
        for (int i = 0; i < count; ++i) {
            const int id = offer->provinces[i];
            const CGXCountryID n = offer->newOwners[i] ? offer->newOwners[i] : receiving.country;
            CGXCountry* newOwner = At(n);
            if (!CGXCountry::IsValidProvince(id) || !newOwner) {
                s_log.warn("treaty %u cedes province %d to %d, which is no province or no country",
                           static_cast<unsigned>(offer->GetID().number), id, static_cast<int>(n));
                continue;
            }
            CProvince* p = CProvince::GetProvince(id);
            CGXCountry* oldOwner = p->owner;
            if (oldOwner) {
                // A year's income sets the points that change hands: a province yielding 12 costs
                // the old owner 12 and gives the new one 12.
                const float y = p->GetYearlyIncome();
                oldOwner->m_baseVP.Add(kVpPeace, -y);
                newOwner->m_baseVP.Add(kVpPeace, y);
                oldOwner->InternalModifyRelation(n, -25.0f);
                // Spoils strain the winning side. A leader who takes the province itself loses 10
                // with each other taker. If it goes to another country, that one gains 50 towards
                // the leader, and the remaining takers lose 5 towards him.
                if (n == takingLeader) {
                    for (CGXCountryID q : takers)
                        if (CGXCountry* c = At(q); c && q != n)
                            c->InternalModifyRelation(n, -10.0f);
                } else {
                    newOwner->InternalModifyRelation(takingLeader, 50.0f);
                    for (CGXCountryID q : takers)
                        if (CGXCountry* c = At(q); c && q != takingLeader && q != n)
                            c->InternalModifyRelation(takingLeader, -5.0f);
                }
                const bool europeanOnPagan = ContinentOfCapital(newOwner) == kContinentEurope &&
                                             oldOwner->GetReligion() == kReligionPagan;
                // Reputation suffers only for a full province that is not national to the taker,
                // and not when a country with a European capital takes it from a pagan one.
                if (!p->hasTradingPost && !p->IsColony() && !p->IsNational(*newOwner) && !europeanOnPagan) {
                    // An attacker pays f twice, a defender once. With f at 1 that is 2 against 1;
                    // with f at a third it is two thirds against one third.
                    const float f = gCountryControl[oldOwner->GetCountryID()] == 0 ? 1.0f : 1.0f / 3.0f;
                    if (war->attackers->participants.Contains(n))
                        AddBadBoy(newOwner, f);
                    AddBadBoy(newOwner, f);
                }
                // Losing a province that was never national eases the old owner's reputation by 1,
                // down to zero at the lowest.
                if (!p->IsNational(*oldOwner))
                    AddBadBoy(oldOwner, -1.0f);
            }
            p->Conquer(newOwner);
            // Sent as a local event because each machine carries out the treaty for itself.
            if (!p->discoveredBy[n]) {
                auto* discover = new CGXProvEvent(_CGXEVT_DISCOVERPROVINCE_, CountryId(n));
                discover->GetData()->province = id;
                ProcessLocalEvent(discover);
            }
        }

        // Access and vassalisation, between the sides' heads.
        const CGXCountryID g = giving.separate ? giving.country : LeaderOf(giving.alliance);
        const CGXCountryID r = receiving.separate ? receiving.country : LeaderOf(receiving.alliance);
        if (offer->access)
            if (CGXCountry* c = At(r); c && g >= 0 && g < kSlots)
                c->m_pDiplomacy->GetRelation(g).access = 1;
        // The host makes the vassal alliance after the treaty, as every
        // other machine does: they hear of it in the frames that follow the
        // treaty's, so making it in the middle of the treaty here would let
        // the host alone see the vassal while the treaty settles the armies.
        if (offer->vassalisation && CGXGame::IsHost() && At(r) && At(g)) {
            // The id is drawn before either event is posted, so that the join can name an alliance
            // not yet created. The creation is posted first, with the receiving head as founder,
            // and the giving head then joins.
            const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
            auto* create = new CGXCreateAllianceEvent(_CGXEVT_CREATE_ALLIANCE_, CountryId(r));
            create->GetData()->value = 0;
            create->GetData()->alliance = id;
            create->GetData()->founder = r;
            create->GetData()->flag = 0;
            create->GetData()->date = Today();
            create->GetData()->kind = CGXAlliance::kVassal;
            PostGlobalEvent(create);
            auto* join = new CGXAllianceEvent(_CGXEVT_EXEC_JOIN_ALLIANCE_, CountryId(r));
            join->GetData()->country1 = 0;
            join->GetData()->alliance = id;
            join->GetData()->country2 = g;
            join->GetData()->flag = 0;
            PostGlobalEvent(join);
        }

        // Armies leave the other side's land (the host moves them).
        for (CGXCountryID p : givers)
            if (CGXCountry* c = At(p))
                c->MoveAllUnitsToFriendlyProvinces(&receiving.alliance->participants);
        for (CGXCountryID q : takers)
            if (CGXCountry* c = At(q))
                c->MoveAllUnitsToFriendlyProvinces(&giving.alliance->participants);

        // Peace.
        const float f = std::fabs(static_cast<float>(offer->value)) / 20.0f;
        // Whole side against whole side ends the war. Peace is made for each pair, but points are
        // booked once per country: three givers and two takers make six pairs and five bookings.
        if (!giving.separate && !receiving.separate) {
            for (CGXCountryID p : givers) {
                for (CGXCountryID q : takers) {
                    MakePeace(p, q);
                    GiveBackOccupiedProvince(p, q);
                    GiveBackOccupiedProvince(q, p);
                    if (CGXCountry *first = CGXCountry::AtSlot(p), *second = CGXCountry::AtSlot(q); first && second)
                        CGXNotices::NotifyPeace(*first, *second);
                }
                AddPoints(p, -2.0f * f);
            }
            for (CGXCountryID q : takers)
                AddPoints(q, 2.0f * f);
            gGlobal.m_WarList.Delete(war);  // with its sides; only marked while a walk holds the list
        } else if (receiving.separate && !giving.separate) {
            for (CGXCountryID p : givers)
                AddPoints(p, -2.0f * f);
            AddPoints(receiving.country, 2.0f * f);
            SeperatePeace(&receiving, &giving);
        } else if (giving.separate && !receiving.separate) {
            for (CGXCountryID q : takers)
                AddPoints(q, 2.0f * f);
            AddPoints(giving.country, -2.0f * f);
            SeperatePeace(&giving, &receiving);
        } else {
            // Two single countries: the attacking side's country loses the
            // points whichever side gives; the host then splits the war.
            const CGXCountryID a = war->attackers->participants.Contains(from) ? from : to;
            const CGXCountryID d = a == from ? to : from;
            AddPoints(a, -2.0f * f);
            AddPoints(d, 2.0f * f);
            GiveBackOccupiedProvince(a, d);
            GiveBackOccupiedProvince(d, a);
            MakePeace(a, d);
            // Asked for after the treaty: the other machines split the war
            // when the host's split comes, after the whole treaty, so the
            // host too carries out the rest of the treaty (the sides' units
            // exiled or not) on the war as it stands before the split.
            if (CGXGame::IsHost()) {
                auto* split = new CGXRequestSplitWarEvent(230, DIPLOMACY_SERVER);
                split->GetData()->war = war->GetID();
                split->GetData()->country1 = a;
                split->GetData()->country2 = d;
                PostLocalEvent(split);
            }
            if (CGXCountry *first = CGXCountry::AtSlot(d), *second = CGXCountry::AtSlot(a); first && second)
                CGXNotices::NotifyPeace(*first, *second);
        }
    }

    // Annexation and conversion of the to country.
    CGXCountry* target = At(to);
    // Annexation is carried out by this country, which must not be the recipient itself. The
    // religions are read first, since Annex comes last and the reputation depends on them.
    if (offer->annexation && target && to != GetCountryID()) {
        const int mine = GetReligion();
        const int theirs = target->GetReligion();
        // Countries that share the victim's faith resent its end: the annexer's relation with each
        // falls by 100, except with its allies.
        for (CGXCountryID z = 0; z < kSlots; ++z) {
            CGXCountry* other = At(z);
            const CGXDipRelation& rel = m_pDiplomacy->GetRelation(z);
            if (other && z != GetCountryID() && z != to && !CGXReligion::IsDifferent(other->GetReligion(), theirs) &&
                !rel.warAllies && !rel.militaryAlliance)
                InternalModifyRelation(z, -100.0f);
        }
        // The cost in reputation is 2 as a rule, 5 within one group (religions 5 and 6, for
        // instance), and nothing when a country that is not pagan annexes a pagan one. The group
        // test comes first and so wins.
        float f = 2.0f;
        if ((InReformedOrCatholicGroup(mine) && InReformedOrCatholicGroup(theirs)) ||
            (InMuslimGroup(mine) && InMuslimGroup(theirs)))
            f = 5.0f;
        else if (theirs == kReligionPagan && mine != kReligionPagan)
            f = 0.0f;
        AddBadBoy(this, f);
        Annex(to, false);
    }
    if (offer->religion && target) {
        const int religion = GetReligion();
        // Replaces the whole record with the defaults for the new faith, so the religion itself
        // has to be written after it.
        target->m_religion = CGXReligion::GetDefaultTolerance(religion);
        target->m_religion.religion = static_cast<GXReligionType>(religion);
        if (religion == kCatholic)
            CheckMissions(kMissionCatholic);
        target->m_dateReligionChanged = Today();
        m_baseVP.Add(kVpPeace, target->m_bMajor ? 100.0f : 20.0f);
    }
    // The last use of the offer is above; the closing steps work from settled and the map alone.
    gGlobal.m_PeaceOfferList.Delete(offer);

    RecolourMap();
    if (LocalPlayer::Country())
        LocalPlayer::Country()->RefreshFogOfWar();
    CGameMapBase::InvalidateMap();
    knowledgerefresh::MarkStale();
    CGXDipRelation::SetFlags();
    // Left to the end, so that each country reacts to the finished treaty, with provinces, flags
    // and fog of war already up to date. The sound plays only if the local player's country is
    // among those at peace.
    for (CGXCountryID k : settled)
        if (CGXCountry* c = At(k)) {
            c->AfterWarPeace();
            if (IsLocalPlayer(c))
                PlaySoundSlot(kSoundPeace);
        }
    RefreshWindows();
    return 3;
}

// Takes one country out of a war that the others go on fighting. It makes peace with each member
// of the opposing side, clears the scores between them, returns occupied provinces both ways and
// then leaves its own alliance. Nothing happens if either side or its alliance is missing.
void CGXCountry::SeperatePeace(CGXPeaceSide* alone, CGXPeaceSide* whole)
{
    if (!alone || !whole || !alone->alliance || !whole->alliance)
        return;
    const CGXCountryID s = alone->country;
    const bool inRange = s >= 0 && s < kSlots;
    for (CGXCountryID p : Listed(whole->alliance->participants)) {
        MakePeace(s, p);
        // Scores are kept in a table per side, indexed by country on both axes, so both ids must
        // be in range, and the pair is cleared in each table.
        if (inRange && p >= 0 && p < kSlots) {
            whole->scoreTable->row[p].score[s] = 0;
            alone->scoreTable->row[s].score[p] = 0;
        }
        GiveBackOccupiedProvince(s, p);
        GiveBackOccupiedProvince(p, s);
        if (CGXCountry *first = CGXCountry::AtSlot(s), *second = CGXCountry::AtSlot(p); first && second)
            CGXNotices::NotifyPeace(*first, *second);
    }
    // Asked before the removal, because the leader is the first participant: afterwards the
    // country could no longer be found there. A new leader is worked out only if the old one has
    // left.
    const bool led = LeaderOf(alone->alliance) == s;
    alone->alliance->participants.Remove(s);
    if (led)
        alone->alliance->CalculateNewLeader();
    // The allies left behind get a casus belli against the one that made its own peace. The list
    // is read after the removal, so that country is not among them.
    for (CGXCountryID k : Listed(alone->alliance->participants))
        if (CGXCountry* c = At(k))
            c->GrantCasusBelli(s, 12);
}
