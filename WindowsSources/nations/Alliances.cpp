// Alliances as every machine applies them: dynastic alliances, vassals and
// military alliances are created, offered, joined, left, banned from and
// dissolved, and the members of a military alliance are called to arms.
// None of these steps draws a random number; only the computer players'
// notifications (acted on by the router on the host) differ by machine.
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "nations/DiplomacyPlay.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "world/Notices.h"
#include "world/DipRelation.h"
#include "world/Religion.h"

// Applies alliance events to the country that receives them: that country is the handler's object,
// and where a second country matters the event names it in country2. Handlers find the alliance by
// its id through ListedAlliance, and a null answer leaves the alliance's own part undone.
// Membership changes come first, then CGXDipRelation::SetFlags brings the relation flags in line
// with them, then windows, map and fog are refreshed. The global alliance list is shared state
// that may be walked further out while a handler runs, so deletions can be deferred. Sounds and
// messages depend on who the local player is, while the changes to relations, victory points and
// stability do not.
HX_FILE_LOGGER(s_log);

using namespace dipplay;

namespace {

constexpr int kSoundDeclined = 50;
constexpr int kSoundJoined = 51;
constexpr int kSoundDishonour = 52;

// The strings that go with a message differ by number: kMsgMilitaryAccepted is shown with two
// names, kMsgMilitaryInvAccepted with a third string listing members. A number and the arguments
// at its ShowMessage call have to be changed together.
constexpr int kMsgRoyalMarriageAccepted = 51;   // ROYMARACCEPT
constexpr int kMsgRoyalMarriageRejected = 52;   // MOYMARREJECT
constexpr int kMsgMilitaryAccepted = 54;        // MILALLACCEPT
constexpr int kMsgMilitaryRejected = 55;        // MILALLREJECT
constexpr int kMsgMilitaryInvAccepted = 57;     // MILALLINVACCEPT
constexpr int kMsgVassalAccepted = 63;          // VASALLACCEPT
constexpr int kMsgVassalRejected = 64;          // VASALLREJECT
constexpr int kMsgVassalAcceptedOther = 72;     // VASALLACCEPTOTHER
constexpr int kMsgMilitaryAcceptedOther = 75;   // MILLALLINVACCEPTOTHER
constexpr int kMsgBanned = 77;                  // MILALLBANOTHER
constexpr int kMsgDishonourOther = 79;          // MILALLDISHONOROTHER
constexpr int kMsgRoyalMarriageOther = 80;      // ROYMARACCEPTOTHER
constexpr int kMsgDishonourAlly = 85;           // MILALLDISHONOR
constexpr int kMsgWeDishonour = 86;             // WEMILALLDISHONOR
constexpr int kMsgMilitaryBreak = 87;           // MILALLBREAK
constexpr int kMsgRoyalMarriageBreak = 88;      // ROYMARBREAK
constexpr int kMsgVassalBreak = 89;             // VASALLBREAK

// An alliance of the global list (never a war side, which its war owns).
CGXAlliance* ListedAlliance(const CGXID& id)
{
    // Null covers both an id that resolves to no alliance and one that belongs to a war side, so a
    // handler needs a single test. An event may name an alliance that has been dissolved in the
    // meantime, which is why callers treat null as nothing to do and not as an error.
    auto* a = Resolve<CGXAlliance>(id);
    return a && !a->IsWar() ? a : nullptr;
}

CDate ExpiryOf(int type, CDate created)
{
    // Works on its own copy of the date, so the event's date stays as it was. An alliance created
    // in 1500 expires in 1525 if dynastic, in 1850 if a vassalage and in 1510 if military; 10
    // years is also what any other type would get, but handleCreateAlliance has turned those away
    // by then.
    created.AddYears(type == CGXAlliance::kDynastic ? 25 : type == CGXAlliance::kVassal ? 350 : 10);
    return created;
}

}  // namespace

// ------------------------------------------------------------ creation

int CGXCountry::handleCreateAlliance(CGXCreateAllianceEvent* e)
{
    // The receiving country is the founder. The id and the date are taken from the event and not
    // made up here, so each machine ends up with the same alliance under the same id and with the
    // same expiry.
    const CGXCreateAllianceEventData& d = *e->GetData();
    if (d.kind != CGXAlliance::kDynastic && d.kind != CGXAlliance::kVassal && d.kind != CGXAlliance::kMilitary) {
        s_log.warn("an alliance of %d of unknown type %d", static_cast<int>(GetCountryID()), static_cast<int>(d.kind));
        return 3;
    }
    // Later events name the alliance by id alone. A second object under a used id would make those
    // lookups ambiguous, so the event is dropped before anything is allocated.
    if (IsRegistered(d.alliance)) {
        s_log.warn("an alliance of %d under an id in use (%u)", static_cast<int>(GetCountryID()),
                   static_cast<unsigned>(d.alliance.number));
        return 3;
    }
    auto* alliance = new CGXAlliance;
    // The object gets its id before AddToAlliance is called, because that call is given only the
    // id and not the pointer.
    alliance->Create(d.alliance);
    alliance->type = d.kind;
    alliance->Init();
    AddToAlliance(d.alliance, GetCountryID());
    // From here on the global list holds the alliance, and it is taken out again through the
    // list's Delete in handleDestroyAlliance.
    gGlobal.m_AllianceList.Append(alliance);
    alliance->expiryDate = ExpiryOf(d.kind, d.date);
    // The new alliance starts with one offer counted as open, on top of what Init leaves.
    // handleAllianceSubOffer is the step that takes an offer back.
    ++alliance->pendingOffers;
    CGXDipRelation::SetFlags();
    return 3;
}

// Counts one more open offer. The counter is not clamped here or in handleAllianceSubOffer, so
// additions and subtractions have to come in pairs.
int CGXCountry::handleAllianceAddOffer(CGXAllianceEvent* e)
{
    if (CGXAlliance* a = ListedAlliance(e->GetData()->alliance))
        ++a->pendingOffers;
    return 3;
}

int CGXCountry::handleAllianceSubOffer(CGXAllianceEvent* e)
{
    if (CGXAlliance* a = ListedAlliance(e->GetData()->alliance))
        --a->pendingOffers;
    return 3;
}

// ------------------------------------------------------------ offers

int CGXCountry::handleInviteAlliance(CGXAllianceEvent* e)
{
    // The receiver is the invited country and country2 the inviter. The mark cleared is the
    // inviter's, in its relation towards the receiver: the offer has now arrived and no longer
    // counts as being under way.
    const CGXCountryID s = e->GetData()->country2;
    if (CGXCountry* inviter = At(s))
        inviter->m_pDiplomacy->GetRelation(GetCountryID()).offeringAlliance = 0;
    CountContact(s);
    return 3;
}

// Mirror of handleInviteAlliance for an application: country2 asks to join, and its mark towards
// the receiving country is cleared. No contact is counted here.
int CGXCountry::handleAskJoinAlliance(CGXAllianceEvent* e)
{
    if (CGXCountry* applicant = At(e->GetData()->country2))
        applicant->m_pDiplomacy->GetRelation(GetCountryID()).offeringAlliance = 0;
    return 3;
}

// The receiver is the country whose offer was refused, and country2 the one that refused. The
// refusal sours the receiver's relation by type: 30 points for a vassalage, 5 for a marriage, 10
// for a military alliance. The sound comes before the lookup, so a local player hears the refusal
// even if the alliance is gone, but then neither the relation changes nor a message appears.
int CGXCountry::handleDeclineAllianceOffer(CGXAllianceEvent* e)
{
    const CGXCountryID d = e->GetData()->country2;
    const bool local = IsLocalPlayer(this);
    if (local)
        PlaySoundSlot(kSoundDeclined);
    CGXAlliance* a = ListedAlliance(e->GetData()->alliance);
    if (!a)
        return 3;
    int message = 0;
    if (a->type == CGXAlliance::kVassal) {
        InternalModifyRelation(d, -30.0f);
        message = kMsgVassalRejected;
    } else if (a->type == CGXAlliance::kDynastic) {
        InternalModifyRelation(d, -5.0f);
        message = kMsgRoyalMarriageRejected;
    } else if (a->type == CGXAlliance::kMilitary) {
        InternalModifyRelation(d, -10.0f);
        message = kMsgMilitaryRejected;
    }
    // The message stays 0 for a type without a branch above, and 0 means that there is nothing to
    // show.
    if (local && message)
        gMessageHandler.ShowMessage(message, d, NameOf(d), NameOf(d));
    return 3;
}

// A refused application costs no relation points and does not look at the alliance at all: outside
// the local player's own machine this handler has no effect.
int CGXCountry::handleDeclineAllianceJoin(CGXAllianceEvent* e)
{
    const CGXCountryID p = e->GetData()->country2;
    if (IsLocalPlayer(this)) {
        PlaySoundSlot(kSoundDeclined);
        gMessageHandler.ShowMessage(kMsgMilitaryRejected, GetCountryID(), NameOf(p), NameOf(p));
    }
    return 3;
}

// ------------------------------------------------------------ joining

int CGXCountry::handleJoinAlliance(CGXAllianceEvent* e)
{
    // The receiver is the country already in the alliance (the lord, in a vassalage) and country2
    // the one that joins. Membership is changed first, since the member count, the names in the
    // messages and the walk below all have to see the joiner inside.
    const CGXCountryID a = GetCountryID();
    const CGXCountryID j = e->GetData()->country2;
    const CGXID id = e->GetData()->alliance;
    AddToAlliance(id, j);
    const bool local = IsLocalPlayer(this);
    if (local)
        PlaySoundSlot(kSoundJoined);
    CGXAlliance* alliance = ListedAlliance(id);
    CGXCountry* joiner = At(j);
    // Without the alliance or the joiner there is nothing to reward or announce, but AddToAlliance
    // has already run, so the display is still brought up to date.
    if (!alliance || !joiner) {
        RefreshWindows();
        RecolourMap();
        return 3;
    }
    const int type = alliance->type;
    if (type == CGXAlliance::kVassal) {
        m_baseVP.Add(kVpDiplomacy, 20.0f);
        if (local)
            gMessageHandler.ShowMessage(kMsgVassalAccepted, j, NameOf(j), NameOf(j), CapitalOf(j));
        else if (LocalPlayerKnowsCapital(a))
            gMessageHandler.ShowMessage(kMsgVassalAcceptedOther, a, GetName(), NameOf(j), GetName(), CapitalOf(j));
    } else if (type == CGXAlliance::kMilitary) {
        m_baseVP.Add(kVpDiplomacy, 5.0f);
        if (local) {
            // The joiner is already counted, so two participants mean a fresh alliance of founder
            // and joiner. With three or more, the joiner entered an existing alliance and the
            // message names members too.
            if (alliance->participants.GetSize() == 2)
                gMessageHandler.ShowMessage(kMsgMilitaryAccepted, j, NameOf(j), NameOf(j));
            else
                gMessageHandler.ShowMessage(kMsgMilitaryInvAccepted, j, NameOf(j), NameOf(j),
                                            Names(&alliance->participants, a, j).c_str());
        } else if (LocalPlayerKnowsCapital(a)) {
            gMessageHandler.ShowMessage(kMsgMilitaryAcceptedOther, a, GetName(), NameOf(j),
                                        Names(&alliance->participants, j, j).c_str(), CapitalOf(a));
        }
    } else if (type == CGXAlliance::kDynastic) {
        m_baseVP.Add(kVpDiplomacy, 2.0f);
        if (local)
            gMessageHandler.ShowMessage(kMsgRoyalMarriageAccepted, j, NameOf(j), NameOf(j), CapitalOf(j));
        else if (LocalPlayerKnowsCapital(a))
            gMessageHandler.ShowMessage(kMsgRoyalMarriageOther, j, NameOf(j), NameOf(j), GetName(), CapitalOf(a));
    }

    if (type == CGXAlliance::kVassal) {
        // A vassal gives up what binds it elsewhere: its marriages with the
        // lord, the defender's title, and the alliances its lord is not in.
        m_pDiplomacy->CancelDynasticAlliance(j);
        if (joiner->AreWeDefender())
            CGXReligion::SetDefender(joiner->GetReligion(), 0);
        // The requests may be carried out at once on the host; the walk
        // holds the list so that nothing is freed under it.
        CGXObjectList& list = gGlobal.m_AllianceList;
        // The list may already be locked by a walk further out. Only the walk that took the lock
        // releases it; otherwise the outer walk could have entries freed under it. For example, if
        // a caller holds the lock, walkedAlready is true and the Unlock below is skipped.
        const bool walkedAlready = list.IsLocked();
        list.Lock();
        for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
            // Entries deleted during a walk stay in the list as marked, so they are passed over
            // before they are touched.
            auto* other = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
            if (!other || !other->participants.Contains(j))
                continue;
            // Vassalages match neither branch, so the one just formed is not left again by this
            // walk.
            bool leave = false;
            if (other->type == CGXAlliance::kMilitary) {
                leave = !other->participants.Contains(a);
            } else if (other->type == CGXAlliance::kDynastic) {
                // A marriage is kept only if the lord is also tied by marriage to each partner
                // other than the vassal. Say the vassal is 7, the lord 3 and the partner 12: the
                // marriage stays if 3 has the dynastic flag towards 12, and is left otherwise. The
                // loop stops at the first partner without that tie.
                for (auto m = other->participants.Begin(); !leave && !m.IsEnd(); m = m.Next())
                    leave = *m != j && !m_pDiplomacy->GetRelation(*m).dynastic;
            }
            // The host asks for the vassal; its answer reaches every
            // machine, so another machine's request would come twice.
            if (leave && CGXGame::IsHost())
                joiner->LeaveAlliance(other, false);
        }
        if (!walkedAlready)
            list.Unlock();
    }
    // The flags follow from the alliances, so they are recomputed once the membership is settled
    // and before the armies are checked against them.
    CGXDipRelation::SetFlags();
    // The lord may now stand in his vassal's land: the armies of both learn
    // whether they may stay.
    if (type == CGXAlliance::kVassal) {
        m_units.UpdateExiled();
        joiner->m_units.UpdateExiled();
    }
    RefreshWindows();
    if (type == CGXAlliance::kVassal) {
        // The relation bonus goes with the weight of the tie: 50 for a vassalage, 20 for a
        // military alliance, 15 for a marriage.
        InternalModifyRelation(j, 50.0f);
        if (CGXCountry *first = CGXCountry::AtSlot(a), *second = CGXCountry::AtSlot(j); first && second)
            CGXNotices::NotifyVassalization(*first, *second);
    } else if (type == CGXAlliance::kMilitary) {
        InternalModifyRelation(j, 20.0f);
        CGXNotices::NotifyJoinAlliance(*this, *alliance);
    } else if (type == CGXAlliance::kDynastic) {
        InternalModifyRelation(j, 15.0f);
        if (CGXCountry *first = CGXCountry::AtSlot(a), *second = CGXCountry::AtSlot(j); first && second)
            CGXNotices::NotifyRoyalMarriage(*first, *second);
    }
    RecolourMap();
    // The alliance is looked up again by its id, not through the pointer taken before the walk and
    // the notices. The fog is refreshed only if the local player's country is a member.
    if (LocalPlayer::Country() && ListedAlliance(id) && ListedAlliance(id)->participants.Contains(LocalCountry()))
        LocalPlayer::Country()->RefreshFogOfWar();
    return 3;
}

// ------------------------------------------------------------ leaving

int CGXCountry::handleLeaveAlliance(CGXAllianceEvent* e)
{
    // The receiver is the country that leaves, and it bears the costs whether it is lord, vassal,
    // partner or ally. The whole penalty block depends on two things: the country was really
    // removed, and somebody is left to be offended.
    const CGXCountryID s = GetCountryID();
    const CGXID id = e->GetData()->alliance;
    CGXAlliance* alliance = ListedAlliance(id);
    bool localWasMember = false;
    int type = 0;
    // The country the break concerns: the lord, the new leader or the
    // partner, whoever now heads what is left; none when nobody is left.
    CGXCountryID concerned = -1;
    if (alliance) {
        type = alliance->type;
        // Both membership and leadership are read before Remove. Afterwards a leaving local player
        // would no longer be found among the participants, and the fog refresh at the end would be
        // missed.
        localWasMember = alliance->participants.Contains(LocalCountry());
        const bool wasLeader = LeaderOf(alliance) == s;
        // A repeated leave finds the country gone: it pays only once.
        const bool left = alliance->participants.Remove(s) != 0;
        if (left && !alliance->participants.IsEmpty()) {
            // The new leader is chosen before LeaderOf is asked again. If lord 3 leaves vassal 7,
            // the alliance is left with 7 alone, so 7 becomes the country concerned; if 7 leaves,
            // 3 stays leader and is the one concerned.
            if (wasLeader)
                alliance->CalculateNewLeader();
            concerned = LeaderOf(alliance);
            // Taken after the removal, so the list names only those who were left behind.
            const std::string names = Names(&alliance->participants);
            const bool known = LocalPlayerKnowsCapital(s);
            if (type == CGXAlliance::kVassal) {
                m_baseVP.Add(kVpDiplomacy, -5.0f);
                if (known)
                    gMessageHandler.ShowMessage(kMsgVassalBreak, s, GetName(), GetName(), names.c_str());
                // Breaking a vassalage is the dearest break: 150 relation points and 3 stability,
                // against 100 and 1 for a military alliance and 45 and 1 for a marriage. The loss
                // of 5 victory points is the same for the three types.
                InternalModifyRelation(concerned, -150.0f);
                DecreaseStability(3);
                CGXCountry* lord = At(concerned);
                if (lord && concerned != s)
                    lord->GrantCasusBelli(s, 12);
                // Third countries that share the lord's religion resent the break as well, by 50
                // points each. The leaver and the country concerned are skipped, as their relation
                // was settled above.
                for (CGXCountryID z = 0; z < kSlots; ++z) {
                    CGXCountry* other = At(z);
                    if (other && lord && z != s && z != concerned &&
                        !CGXReligion::IsDifferent(other->GetReligion(), lord->GetReligion()))
                        InternalModifyRelation(z, -50.0f);
                }
            } else if (type == CGXAlliance::kMilitary) {
                DecreaseStability(1);
                InternalModifyRelation(concerned, -100.0f);
                m_baseVP.Add(kVpDiplomacy, -5.0f);
                GiveCBTo(&alliance->participants, s);
                if (known)
                    gMessageHandler.ShowMessage(kMsgMilitaryBreak, s, GetName(), GetName(), names.c_str());
            } else if (type == CGXAlliance::kDynastic) {
                m_baseVP.Add(kVpDiplomacy, -5.0f);
                DecreaseStability(1);
                InternalModifyRelation(concerned, -45.0f);
                if (known)
                    gMessageHandler.ShowMessage(kMsgRoyalMarriageBreak, s, GetName(), GetName(), names.c_str());
            }
        }
    }
    CGXDipRelation::SetFlags();
    RefreshWindows();
    if (alliance) {
        if (type == CGXAlliance::kMilitary)
            CGXNotices::NotifyLeftAlliance(*this, *alliance);
        // The country concerned is still -1 after a repeated leave or when nobody is left, and the
        // notices for vassalage and marriage then have no partner and are not sent.
        CGXCountry* partner = concerned >= 0 ? CGXCountry::AtSlot(concerned) : nullptr;
        if (type == CGXAlliance::kVassal && partner)
            CGXNotices::NotifyVassalizationCancelled(*this, *partner);
        else if (type == CGXAlliance::kDynastic && partner)
            CGXNotices::NotifyRoyalMarriageCancelled(*this, *partner);
    }
    RecolourMap();
    if (localWasMember && LocalPlayer::Country())
        LocalPlayer::Country()->RefreshFogOfWar();
    return 3;
}

// The receiver is the banned country and country2 the one that bans it. Nothing is removed unless
// the alliance has at least two participants, so a ban does not empty it.
int CGXCountry::handleBannedFromAlliance(CGXAllianceEvent* e)
{
    const CGXCountryID b = GetCountryID();
    const CGXCountryID x = e->GetData()->country2;
    CGXAlliance* alliance = ListedAlliance(e->GetData()->alliance);
    if (alliance && alliance->participants.GetSize() > 1) {
        InternalModifyRelation(x, -50.0f);
        // The leader is read, and the message shown, while the banned country is still a member.
        const CGXCountryID p = LeaderOf(alliance);
        if (LocalPlayerKnowsCapital(p))
            gMessageHandler.ShowMessage(kMsgBanned, p, NameOf(p), GetName(), NameOf(p), CapitalOf(p));
        alliance->participants.Remove(b);
        if (CGXCountry* banisher = At(x)) {
            // The members are read after the removal, so the banned country is not among them. If
            // 1 bans 4 from an alliance of 1, 2, 3 and 4, then 4 loses 50 points towards 1, and 1
            // loses 10 each towards 2 and 3.
            for (CGXCountryID z : Members(alliance))
                if (z != x && At(z))
                    banisher->InternalModifyRelation(z, -10.0f);
            banisher->m_pDiplomacy->GetRelation(b).UseTemporaryCasusBellis();
        }
    }
    CGXDipRelation::SetFlags();
    RecolourMap();
    RefreshWindows();
    return 3;
}

// An id that is no longer listed only leads to a redrawn map, so a repeated event does no harm to
// the list.
int CGXCountry::handleDestroyAlliance(CGXAllianceEvent* e)
{
    if (CGXAlliance* alliance = ListedAlliance(e->GetData()->alliance)) {
        gGlobal.m_AllianceList.Delete(alliance);  // only marked while a walk holds the list
        // The ties it gave end with it, not at the next change elsewhere.
        CGXDipRelation::SetFlags();
    }
    RecolourMap();
    return 3;
}

// ------------------------------------------------------------ calls to arms

int CGXCountry::handleRequestHonorAlliance(CGXHonorAllianceEvent* e)
{
    // The receiver is the member being called. It stays among the honorers while its answer is
    // open; handleHonorAlliance and handleDisHonorAlliance both take it off.
    if (CGXAlliance* alliance = ListedAlliance(e->GetData()->alliance))
        alliance->honorers.Append(GetCountryID());
    return 3;
}

int CGXCountry::handleHonorAlliance(CGXHonorAllianceEvent* e)
{
    const CGXHonorAllianceEventData& d = *e->GetData();
    const CGXCountryID m = GetCountryID();
    if (CGXAlliance* alliance = ListedAlliance(d.alliance))
        alliance->honorers.Remove(m);
    // The enemy comes from the event and selects a relation, so it is checked against the slot
    // range first. The declaringWar mark is cleared because the call has been answered.
    if (d.enemy >= 0 && d.enemy < kSlots)
        m_pDiplomacy->GetRelation(d.enemy).declaringWar = 0;
    // The member joins the caller's side at once, on every machine alike.
    auto* join = new CGXWarEvent(_CGXEVT_JOIN_WAR_, GetID());
    // Just one side is filled in, with the other left at NOID, since the member enters a single
    // alliance of the war. The member itself stands as declarer against the enemy named in the
    // call.
    join->GetData()->war = d.war;
    join->GetData()->attackerAlliance = d.side;
    join->GetData()->defenderAlliance = NOID;
    join->GetData()->declarer = m;
    join->GetData()->target = d.enemy;
    ProcessLocalEvent(join);
    RecolourMap();
    return 3;
}

// The receiver is the member that refuses. The caller gains a casus belli against it, and the
// refusal costs the member 1 stability and its place in the alliance. These three do not depend on
// the alliance being found by ListedAlliance, unlike the sound and the messages.
int CGXCountry::handleDisHonorAlliance(CGXHonorAllianceEvent* e)
{
    const CGXHonorAllianceEventData& d = *e->GetData();
    const CGXCountryID m = GetCountryID();
    if (CGXCountry* caller = At(d.caller))
        caller->GrantCasusBelli(m, 6);
    if (CGXAlliance* alliance = ListedAlliance(d.alliance)) {
        const CGXCountryID local = LocalCountry();
        // Read while the refusing member is still in the alliance: if it is the local player's
        // country, it has to be found here for the sound to play.
        const bool localIsMember = alliance->participants.Contains(local);
        if (IsLocalPlayer(this) && localIsMember)
            PlaySoundSlot(kSoundDishonour);
        alliance->honorers.Remove(m);
        const std::string names = Names(&alliance->participants, m, m);
        if (!IsLocalPlayer(this)) {
            if (localIsMember)
                gMessageHandler.ShowMessage(kMsgDishonourAlly, m, GetName(), GetName(), names.c_str());
            else if (LocalPlayerKnowsCapital(m))
                gMessageHandler.ShowMessage(kMsgDishonourOther, m, GetName(), GetName(), names.c_str());
        } else {
            gMessageHandler.ShowMessage(kMsgWeDishonour, m, "", names.c_str());
        }
    }
    // A refusal ends the call as an answer does: without this the member
    // could never declare war on that enemy nor ally with it again.
    if (d.enemy >= 0 && d.enemy < kSlots)
        m_pDiplomacy->GetRelation(d.enemy).declaringWar = 0;
    DecreaseStability(1);
    // The removal comes last, because the membership test and the list of names above need the
    // alliance as it was when the call was refused.
    RemoveFromAlliance(d.alliance, m);
    RecolourMap();
    return 3;
}
