// Agreements, gestures and annexation offers: trade agreements and military
// access, warnings, guarantees, insults and throne claims, trade refusals,
// shared and stolen exploration, gifts, the defender of the faith, the
// diplomat's next sending date and the annexation of a vassal by agreement.
// Every machine applies these outcomes alike; only the revolt check after a
// throne claim, the break-away roll after a refused annexation and the
// owner discovery after a theft run on the host.
#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "sprites/GameMapBase.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "nations/DiplomacyServer.h"
#include "world/Notices.h"
#include "world/DipRelation.h"
#include "world/Ledger.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/Religion.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kExpenseGift = 15;
constexpr int kIncomeGift = 7;
constexpr int kVpDiplomacy = 3;
constexpr int kContinentAmerica = 1;
constexpr GXArea kAreaSea = 148;
// Province ids run from 1 to 2019, both ends included. CapitalOf answers 0 for a missing country,
// which lies just below this range.
constexpr int kFirstProvince = 1;
constexpr int kLastProvince = 2019;

// Callers test the result for null, since a country id carried by an event need not have a country
// behind it.
CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

bool IsLocalPlayer(const CGXCountry* c) { return LocalPlayer::Is(c); }

// Both ids are checked before they index anything, so a missing capital or a foreign id simply
// reads as undiscovered.
bool HasDiscovered(CGXCountryID who, int province)
{
    if (who < 0 || who >= CProvince::kCountries || province < kFirstProvince || province > kLastProvince)
        return false;
    return CProvince::GetProvince(province)->discoveredBy[who] != 0;
}

// Whether country `who` has discovered the capital of country `of`.
bool KnowsCapital(CGXCountryID who, CGXCountryID of)
{
    CGXCountry* c = At(of);
    return c && HasDiscovered(who, c->m_nCapital);
}

// Without a local country the answer is false, which keeps messages meant for bystanders from
// being shown there.
bool LocalPlayerKnowsCapital(CGXCountryID of) { return LocalPlayer::Country() && KnowsCapital(LocalPlayer::Country()->GetCountryID(), of); }

int CapitalOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->m_nCapital : 0;
}

// The -1 for a missing country or capital equals no continent tested here, so CountContact treats
// such a country as lying outside America.
int ContinentOfCapital(const CGXCountry* c)
{
    if (!c || c->m_nCapital < kFirstProvince || c->m_nCapital > kLastProvince)
        return -1;
    return CProvince::GetProvince(c->m_nCapital)->continent;
}

// The map's discovery when there is a map; without one (a server without a
// window, the tests) the province itself.
void Reveal(CGXCountryID country, int province)
{
    if (province < kFirstProvince || province > kLastProvince)
        return;
    if (CGameMap::HasView())
        CGameMap::Reveal(country, province);
    else
        CProvince::GetProvince(province)->SetDiscovered(country);
}

}  // namespace

// ------------------------------------------------------------ shared steps

void CGXCountry::CountContact(CGXCountryID other)
{
    // Counts one way only: this country's capital lies in America and the other's does not.
    // Nothing remembers who was counted, so two offers from the same country add 2.
    if (ContinentOfCapital(this) == kContinentAmerica && ContinentOfCapital(At(other)) != kContinentAmerica)
        ++m_nWhiteman;
}

// The casus belli belongs to this country and is aimed at `against`. It travels as the same event
// type that handleGiveCB takes, so the checks and the notice there apply to it as well. Expiry
// counts from today: 12 months for insults and broken agreements, 36 for a throne claim.
void CGXCountry::GrantCasusBelli(CGXCountryID against, int months)
{
    auto* e = new CGXCasusBelliEvent(173, CGXID(kIdTypeCountry, static_cast<uint32_t>(GetCountryID())));
    CDate expiry = Today();
    expiry.AddMonths(months);
    e->GetData()->value = 0;
    e->GetData()->expiry = expiry;
    // Member by member: a whole id copied in brings its padding bytes along.
    e->GetData()->target.type = kIdTypeCountry;
    e->GetData()->target.number = static_cast<uint32_t>(against);
    e->GetData()->temporary = 1;
    e->GetData()->extra = 0;
    ProcessLocalEvent(e);
}

// Message u goes to the player of this country, with s as the other party. Message o goes to a
// bystander, and only if the bystander has discovered this country's capital; knowing the capital
// of s does not count. The player of s sees neither, having caused the event.
void CGXCountry::ShowPairOfMessages(int u, int o, CGXCountryID s)
{
    const CGXCountryID t = GetCountryID();
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(u, s, NameOf(s), NameOf(s));
    else if (!IsLocalPlayer(At(s)) && LocalPlayerKnowsCapital(t))
        gMessageHandler.ShowMessage(o, s, NameOf(s), NameOf(s), NameOf(t));
}

// ------------------------------------------------------------ casus belli

int CGXCountry::handleGiveCB(CGXCasusBelliEvent* e)
{
    // The target comes from the event and is about to pick a relation, so its type and slot range
    // are checked first.
    const CGXID& target = e->GetData()->target;
    const auto against = static_cast<CGXCountryID>(target.number);
    if (target.type != kIdTypeCountry || against < 0 || against >= kSlots) {
        s_log.warn("casus belli for %d against a receiver that is no country slot", static_cast<int>(GetCountryID()));
        // Every handler in this file answers 3, also when it refuses the event, so the result does
        // not tell whether anything changed.
        return 3;
    }
    // The own slot passes the range test above and has to be turned away separately.
    if (against == GetCountryID())
        return 3;
    // Only this country's side of the relation gets the record; the target's side stays as it is.
    m_pDiplomacy->GetRelation(against).AddCasusBelli(
        new CGXCasusBelli(static_cast<uint32_t>(e->GetData()->temporary), e->GetData()->extra, e->GetData()->expiry));
    RefreshWindows();
    // The notice takes both countries by reference, so an empty slot gets the casus belli recorded
    // but no notice.
    if (CGXCountry* other = CGXCountry::AtSlot(against))
        CGXNotices::NotifyCBRecieved(*this, *other);
    return 3;
}

// ------------------------------------------- trade agreements and access

int CGXCountry::handleOfferTradeAgreement(CGXTwoCountryEvent* e)
{
    // An offer changes nothing but the contact count. The agreement itself is entered by the
    // accept handler, which runs on the country that made the offer.
    CountContact(e->GetData()->country2);
    return 3;
}

int CGXCountry::handleOfferMilitaryAccess(CGXTwoCountryEvent* e)
{
    CountContact(e->GetData()->country2);
    return 3;
}

int CGXCountry::handleDeclineTradeAgreement(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(111, s, NameOf(s), NameOf(s));  // DETRAWITHUS
    return 3;
}

int CGXCountry::handleDeclineMilitaryAccess(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(116, s, NameOf(s), NameOf(s));  // DECMILUS
    return 3;
}

int CGXCountry::handleAcceptTradeAgreement(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    // Trade is mutual, so the mark is kept on both sides and both must change together, here and
    // on cancelling.
    m_pDiplomacy->GetRelation(s).trade = 1;
    if (CGXCountry* other = At(s))
        other->m_pDiplomacy->GetRelation(GetCountryID()).trade = 1;
    ShowPairOfMessages(110, 112, s);  // ACTRAWITHUS, OTHERTRADEAG
    return 3;
}

int CGXCountry::handleAcceptMilitaryAccess(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    // Access is one-sided, unlike trade: this country asked, s agreed, and only this country's
    // relation towards s carries the mark. The two ways of ending it below depend on that
    // direction.
    m_pDiplomacy->GetRelation(s).access = 1;
    ShowPairOfMessages(115, 117, s);  // ACCMILUS, ACCMILOTHER
    return 3;
}

int CGXCountry::handleCancelTradeAgreement(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    m_pDiplomacy->GetRelation(s).trade = 0;
    if (CGXCountry* other = At(s))
        other->m_pDiplomacy->GetRelation(GetCountryID()).trade = 0;
    // The country left behind gets the casus belli and the worse relation; s, which broke the
    // agreement, gets no claim in return.
    GrantCasusBelli(s, 12);
    InternalModifyRelation(s, -20.0f);
    ShowPairOfMessages(113, 114, s);  // BRKTRADEUS, BRKTRADEOTH
    return 3;
}

int CGXCountry::handleCancelMilitaryAccess(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    // Here s is the holder giving up its own access, so the mark is cleared in the relation of s
    // towards this country. The holder pays with a point of stability, and no casus belli arises.
    if (CGXCountry* other = At(s)) {
        other->m_pDiplomacy->GetRelation(GetCountryID()).access = 0;
        other->DecreaseStability(1);
    }
    ShowPairOfMessages(118, 119, s);  // CANCMILUS, CANMILOTHE
    return 3;
}

int CGXCountry::handleRevokeMilitaryAccess(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    // The reverse of cancelling: s granted the access and takes it back, so the mark sits on this
    // country's side. Again s pays the stability, but this country also gets a casus belli against
    // it.
    m_pDiplomacy->GetRelation(s).access = 0;
    if (CGXCountry* other = At(s))
        other->DecreaseStability(1);
    GrantCasusBelli(s, 12);
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(120, s, "", NameOf(s));  // REVMILUS
    else if (!IsLocalPlayer(At(s)) && LocalPlayerKnowsCapital(GetCountryID()))
        gMessageHandler.ShowMessage(121, s, "", NameOf(s), NameOf(GetCountryID()));  // REVMILOTHER
    return 3;
}

// --------------------------------------------------------------- gestures

int CGXCountry::handleWarning(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    CGXCountry* warner = At(s);
    // The sender pays for a gesture, not the receiver running this handler, and the price is
    // worked out by the sender with this country as its target. Guarantee, insult and throne claim
    // follow the same pattern.
    if (warner)
        warner->AddExpense(kExpenseGift, warner->GetWarningCost(GetCountryID()));
    // The date of a warning is kept by the country warned, while handleGuarantee keeps its date
    // with the guarantor. Code that reads either date must look at the matching side.
    m_pDiplomacy->GetRelation(s).warned = Today();
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(108, s, "", NameOf(s));  // WARNTOUS
    CountContact(s);
    return 3;
}

int CGXCountry::handleGuarantee(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    if (CGXCountry* guarantor = At(s)) {
        guarantor->m_pDiplomacy->GetRelation(GetCountryID()).guaranteed = Today();
        guarantor->AddExpense(kExpenseGift, guarantor->GetGuaranteeCost(GetCountryID()));
    }
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(109, s, NameOf(s), NameOf(s));  // GUARATOUS
    return 3;
}

int CGXCountry::handleInsult(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    InternalModifyRelation(s, -50.0f);
    if (CGXCountry* insulter = At(s))
        insulter->AddExpense(kExpenseGift, insulter->GetInsultCost(GetCountryID()));
    // The insulted country gains the claim, as with a broken agreement.
    GrantCasusBelli(s, 12);
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(105, s, NameOf(s), NameOf(s));  // INSUTOUS
    CountContact(s);
    return 3;
}

int CGXCountry::handleClaimThrone(CGXTwoCountryEvent* e)
{
    const CGXCountryID s = e->GetData()->country2;
    const CGXCountryID t = GetCountryID();
    CGXCountry* claimant = At(s);
    if (claimant) {
        claimant->AddExpense(kExpenseGift, claimant->GetClaimThroneCost(t));
        claimant->DecreaseStability(1);
    }
    // Every country with a dynastic tie to the claimant takes offence, not only the one whose
    // throne is claimed. This country is not skipped, so it loses the 100 too if it has such a
    // tie.
    for (CGXCountryID z = 0; z < kSlots; ++z) {
        CGXCountry* other = At(z);
        if (other && other->m_pDiplomacy->GetRelation(s).dynastic)
            other->InternalModifyRelation(s, -100.0f);
    }
    // The casus belli goes to the claimant against this country, the opposite direction from an
    // insult or a broken agreement.
    if (claimant)
        claimant->GrantCasusBelli(t, 36);
    if (CGXGame::IsHost())
        DoRevoltCheck(0);
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(106, s, NameOf(s), NameOf(s));  // CLAIMTOUS
    else if (!IsLocalPlayer(claimant) && LocalPlayerKnowsCapital(t))
        gMessageHandler.ShowMessage(107, s, NameOf(s), NameOf(s), NameOf(t));  // CLAIMTOOTH
    return 3;
}

// ------------------------------------------------------------ refusing trade

int CGXCountry::handleRefuseTrade(CGXTradeEvent* e)
{
    // This country is the one refusing and x the one refused; in the gestures above, the country
    // running the handler is the one acted upon.
    const CGXCountryID r = GetCountryID();
    const CGXCountryID x = e->GetData()->other;
    CGXCountry* refused = At(x);
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(30, r, "", NameOf(x), CapitalOf(x));  // OWNTRADEREFUSAL
    else if (IsLocalPlayer(refused))
        gMessageHandler.ShowMessage(28, r, "", NameOf(r), CapitalOf(r));  // TRADEREFUSAL
    InternalModifyRelation(x, -25.0f);
    // Countries sharing the religion of the refused one resent it as well. With three such
    // countries besides the two involved, the refuser loses 25 with x and 10 with each of the
    // three.
    if (refused)
        for (CGXCountryID z = 0; z < kSlots; ++z) {
            CGXCountry* other = At(z);
            if (other && z != r && z != x && !CGXReligion::IsDifferent(other->GetReligion(), refused->GetReligion()))
                InternalModifyRelation(z, -10.0f);
        }
    // Only the relation table needs this range check; the penalties above are applied regardless.
    if (x >= 0 && x < kSlots)
        m_pDiplomacy->GetRelation(x).refuseTrade = 1;
    if (CGXCountry *first = CGXCountry::AtSlot(r), *second = CGXCountry::AtSlot(x); first && second)
        CGXNotices::NotifyTradeRefusal(*first, *second);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleUnRefuseTrade(CGXTradeEvent* e)
{
    const CGXCountryID r = GetCountryID();
    const CGXCountryID x = e->GetData()->other;
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(31, r, "", NameOf(x), CapitalOf(x));  // OWNTRADEALLOW
    else if (IsLocalPlayer(At(x)))
        gMessageHandler.ShowMessage(29, r, "", NameOf(r), CapitalOf(r));  // TRADEALLOW
    // Lifting the refusal does not undo it fully. The changes with x come to -25 + 15 = -10, and
    // the 10 lost with each country of its religion is not given back.
    InternalModifyRelation(x, 15.0f);
    if (x >= 0 && x < kSlots)
        m_pDiplomacy->GetRelation(x).refuseTrade = 0;
    RefreshWindows();
    return 3;
}

// ---------------------------------------------------------------- exploration

void CGXCountry::DoExchangeDiscoveries(CGXCountryID other)
{
    const CGXCountryID me = GetCountryID();
    // The other id indexes discoveredBy for every province below, so it is checked once, before
    // the loop.
    if (other < 0 || other >= CProvince::kCountries)
        return;
    for (int id = kFirstProvince; id <= kLastProvince; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        // Terrain below kTerrainSea is land. Sea provinces have no owner to wait for and are
        // exchanged in any case.
        if (p->terrain < kTerrainSea && !p->owner)
            continue;  // unowned land is never passed on
        // Both marks are read before either side is revealed anything, so each province passes at
        // most one way, and one known to both or to neither is left alone.
        const bool mine = p->discoveredBy[me] != 0;
        const bool theirs = p->discoveredBy[other] != 0;
        if (mine && !theirs)
            Reveal(other, id);
        else if (theirs && !mine)
            Reveal(me, id);
    }
}

// The host keeps the question open until this country answers it.
int CGXCountry::handleAskShareExplorationEvent(CGXCountryEvent* e)
{
    // The question is filed under the country asked, then the asker. The answering handlers run on
    // the asker, which is why they pass the event's country first and their own id second;
    // swapping them would miss the open question.
    if (CGXGame::IsHost())
        CGXOpenQuestions::Ask(CGXOpenQuestions::kExploration, GetCountryID(), e->GetData()->country);
    return 3;
}

int CGXCountry::handleDeclineShareExplorationEvent(CGXCountryEvent* e)
{
    if (CGXGame::IsHost())
        CGXOpenQuestions::Answer(CGXOpenQuestions::kExploration, e->GetData()->country, GetCountryID());
    return 3;
}

int CGXCountry::handleAcceptShareExplorationEvent(CGXCountryEvent* e)
{
    const CGXCountryID b = e->GetData()->country;
    if (CGXGame::IsHost())
        CGXOpenQuestions::Answer(CGXOpenQuestions::kExploration, b, GetCountryID());
    // The exchange works both ways, so one accepted question is enough for both countries.
    DoExchangeDiscoveries(b);
    CGXCountry* other = At(b);
    // The relation improves only between two major countries; the discoveries are exchanged
    // whatever their rank.
    if (other && m_bMajor && other->m_bMajor)
        InternalModifyRelation(b, 5.0f);
    return 3;
}

int CGXCountry::handleStealExplorationEvent(CGXCountryEvent* e)
{
    // This country is the thief, and the event names the victim.
    const CGXCountryID w = GetCountryID();
    const CGXCountryID v = e->GetData()->country;
    CGXCountry* victim = At(v);
    if (!victim)
        return 3;
    // Provinces are gathered first and revealed only after the loop. Revealing them at once would
    // make their neighbours count as next to known land, and one theft could spread far along a
    // coast.
    CList<int> stolen;
    for (int id : victim->m_knownProvinces) {
        // The haul is capped by administrative skill: with an ADM of 6, at most 11 provinces. The
        // victim's list is walked from its start, so its order decides which ones are taken when
        // more would qualify.
        if (stolen.GetSize() >= GetADM() + 5)
            break;
        if (id < kFirstProvince || id > kLastProvince || HasDiscovered(w, id))
            continue;
        CProvince* p = CProvince::GetProvince(id);
        // Only coastal provinces and those of the sea area can be stolen; inland ones are passed
        // over.
        if (!p->coastal && p->area != kAreaSea)
            continue;
        bool nextToKnown = false;
        // The province must border one the thief already knows, so stolen knowledge joins onto its
        // own map. The search stops at the first such neighbour.
        for (int i = 0; i < p->neighborCount && !nextToKnown; ++i)
            nextToKnown = HasDiscovered(w, p->neighbors[i].id);
        if (nextToKnown)
            stolen.Append(id);
    }
    for (int id : stolen)
        Reveal(w, id);
    // The thief learns of the stolen provinces' owners when it does not know
    // them yet (the server's own test). Only the host asks, and what that
    // reveals reaches the others after this handler: asked only once every
    // stolen province is revealed, the host learns in the others' order.
    if (CGXGame::IsHost())
        for (int id : stolen)
            if (CProvince* p = CProvince::GetProvince(id); p->owner && p->owner != this)
                CGXDiplomacyServer::Discover(w, p->owner->GetCountryID());
    return 3;
}

// ------------------------------------------------ money, diplomats, title

int CGXCountry::handleGiftEvent(CGXGiftEvent* e)
{
    const float amount = e->GetData()->amount;
    const CGXCountryID giver = e->GetData()->giver;
    AddIncome(kIncomeGift, amount);
    // The gain is measured against the receiver's income: 100 given to a country that earned 200
    // last month adds 0.5. The floor of 50 prevents a division by zero and limits the effect on
    // poor countries, so the same gift at an income of 20 adds 2 instead of 5.
    InternalModifyRelation(giver, amount / std::max(m_pLedger->lastMonthTotalIncome, 50.0f));
    RefreshWindows();
    return 3;
}

int CGXCountry::handleSetSendDate(CGXSetAllowedToSendDateEvent* e)
{
    const CGXCountryID to = e->GetData()->country;
    // The slot indexes the date table directly, so an id outside it is logged and dropped before
    // the write.
    if (to < 0 || to >= kSlots) {
        s_log.warn("sending date of %d for slot %d outside the table", static_cast<int>(GetCountryID()),
                   static_cast<int>(to));
        return 3;
    }
    m_adateAllowedToSend[to] = e->GetData()->date;
    return 3;
}

int CGXCountry::handleSetDefender(CGXCountryEvent*)
{
    const CGXCountryID d = GetCountryID();
    // Only countries of the new defender's own religion react, and the title deepens what is
    // already there: a relation of 10 gains 50, while one of -10 loses 50. Exactly 0 counts as not
    // friendly and loses 50 too.
    for (CGXCountryID z = 0; z < kSlots; ++z) {
        CGXCountry* other = At(z);
        if (!other || z == d || CGXReligion::IsDifferent(other->GetReligion(), GetReligion()))
            continue;
        InternalModifyRelation(z, m_pDiplomacy->GetRelation(z).value > 0.0f ? 50.0f : -50.0f);
    }
    CGXReligion::SetDefender(GetReligion(), d);
    const char* religion = CGXReligion::GetName(GetReligion());
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(159, d, "", GetName(), religion);  // WEDEFENDER
    else if (LocalPlayerKnowsCapital(d))
        gMessageHandler.ShowMessage(160, d, "", GetName(), religion);  // OTHERDEFENDER
    // The price of the title is a fixed 1000, booked under the same expense heading as the
    // gestures.
    AddExpense(kExpenseGift, 1000.0f);
    return 3;
}

// These events are accepted without any change to the country.
int CGXCountry::handleSendStatus(CGXSendStatusEvent*) { return 3; }
int CGXCountry::handleDiplomaticRequest(CGXDipRequestEvent*) { return 3; }

// -------------------------------------------------- annexation by agreement

int CGXCountry::handleOfferAnnexation(CGXAnnexationEvent*) { return 3; }

int CGXCountry::handleSetAnnexation(CGXAnnexationEvent* e)
{
    const CGXCountryID o = GetCountryID();
    const CGXCountryID v = e->GetData()->annexed;
    // This country is the annexer and v the vassal it takes over. Everything from here to the
    // Annex call reads the name, capital, relations and borders of v as they stood before the
    // annexation.
    m_baseVP.Add(kVpDiplomacy, 20.0f);
    if (IsLocalPlayer(this))
        PlaySoundSlot(51);
    if (o == 4)
        gGlobal.m_bDutch = 1;
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(65, v, NameOf(v), NameOf(v), CapitalOf(v));  // ANNEXACCEPT
    else if (LocalPlayerKnowsCapital(o))
        gMessageHandler.ShowMessage(71, o, NameOf(o), NameOf(o), NameOf(v), CapitalOf(v));  // ANNEXACCEPTOTHER
    for (CGXCountryID z = 0; z < kSlots; ++z) {
        CGXCountry* other = At(z);
        if (!other || z == o || z == v)
            continue;
        // What counts is how much the third country likes the vassal. The limits are strict and
        // only the highest one passed applies: a liking of 120 costs 50, and one of exactly 50
        // costs nothing. A vassal id outside the table reads as 0.
        const float liking = v >= 0 && v < kSlots ? other->m_pDiplomacy->GetRelation(v).value : 0.0f;
        if (liking > 150.0f)
            InternalModifyRelation(z, -100.0f);
        else if (liking > 100.0f)
            InternalModifyRelation(z, -50.0f);
        else if (liking > 50.0f)
            InternalModifyRelation(z, -25.0f);
        // Fear of a growing neighbour comes on top of the liking. Bordering the vassal costs 40,
        // otherwise bordering the annexer costs 25, never both. A country that borders the vassal
        // and likes it at 160 therefore costs 100 + 40 = 140.
        if (v >= 0 && v < kSlots && other->m_abNeighbour[v])
            InternalModifyRelation(z, -40.0f);
        else if (other->m_abNeighbour[o])
            InternalModifyRelation(z, -25.0f);
    }
    // The map colours, exiled units and fog are brought up to date after the annexation, since
    // they depend on who owns what, and the redraw is requested last so that it shows the finished
    // state.
    Annex(v, e->GetData()->annexFlag != 0);
    CGameMap::SetColorCoding(CGameMapBase::MapMode.country, CGameMapBase::MapMode.mode);
    m_units.UpdateExiled();
    if (LocalPlayer::Country())
        LocalPlayer::Country()->RefreshFogOfWar();
    CGameMapBase::InvalidateMap();
    return 3;
}

int CGXCountry::handleDeclineAnnexation(CGXAnnexationEvent* e)
{
    const CGXCountryID v = e->GetData()->annexed;
    if (IsLocalPlayer(this)) {
        PlaySoundSlot(50);
        gMessageHandler.ShowMessage(66, v, NameOf(v), NameOf(v), CapitalOf(v));  // ANNEXREJECT
    }
    InternalModifyRelation(v, -50.0f);
    CGXCountry* vassal = At(v);
    // Only a computer-led vassal may break away by itself; for a player's vassal the refusal costs
    // just the relation.
    if (vassal && vassal->IsAI() && CGXGame::IsHost()) {
        const int r = GameRand() % 12;
        // A skilled overlord keeps its vassal more easily. With a DIP of 5 the remainders 6 to 11
        // end the vassalage, 6 chances in 12; with a DIP of 11 or more none does.
        if (r > GetDIP())
            vassal->CancelVassalization(GetCountryID());
    }
    return 3;
}
