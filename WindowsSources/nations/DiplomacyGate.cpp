// The sender gate's rows of diplomacy: the outcomes a client broadcasts itself
// (shared exploration, its status and its gifts) and the requests it sends to
// the host's diplomacy server. A request acts only for the sender's country;
// an answer is taken only to a question the host put to that country; a
// request the server would carry out unchecked meets the actor's own rule
// first.
#include "nations/DiplomacyGate.h"
#include "nations/PrivateerGate.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "world/LeaderServer.h"
#include "world/Alliance.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"

namespace {

using Question = std::tuple<int32_t, int32_t, int32_t, int64_t>;

std::multiset<Question>& Open()
{
    static std::multiset<Question> open;
    return open;
}

// Gift payments (96 of kind 15) a client has made and whose gift (293) has
// not arrived yet, by giver and amount.
std::multiset<std::pair<int32_t, float>>& PaidGifts()
{
    static std::multiset<std::pair<int32_t, float>> paid;
    return paid;
}

constexpr int32_t Payload(size_t offset) { return static_cast<int32_t>(offset) - 16; }

template <class Data>
bool Read(CGXEvent* event, Data& out)
{
    if (!event->GetEventData() || event->GetDataSize() < sizeof(Data))
        return false;
    std::memcpy(&out, event->GetEventData(), sizeof out);
    return true;
}

CGXCountry* Actor(int32_t actor) { return CGXCountry::AtSlot(actor); }

// The receiver is a country other than the actor.
bool ToAnotherCountry(CGXEvent* event, int32_t actor)
{
    const CGXID r = event->GetReceiver();
    if (r.type != kIdTypeCountry)
        return false;
    const auto to = static_cast<int32_t>(r.number);
    return to != actor && CGXCountry::AtSlot(to) != nullptr;
}

// An answer goes back to the country that asked the actor.
bool AnswersAnOpenQuestion(CGXEvent* event, int32_t actor)
{
    if (!ToAnotherCountry(event, actor))
        return false;
    const auto asker = static_cast<int32_t>(event->GetReceiver().number);
    return CGXOpenQuestions::Answer(CGXOpenQuestions::kExploration, actor, asker);
}

// A gift is more than nothing and comes after its payment of the same
// amount (the giver's 96), which the gate took within the giver's treasury.
bool PaidGift(CGXEvent* event, int32_t actor)
{
    CGXGiftEventData data;
    if (!ToAnotherCountry(event, actor) || !Read(event, data) || !std::isfinite(data.amount) || data.amount <= 0.0f)
        return false;
    auto it = PaidGifts().find({actor, data.amount});
    if (it == PaidGifts().end())
        return false;
    PaidGifts().erase(it);
    return true;
}

// ------------------------------------------------------------ requests

bool ExistingSlot(int32_t slot) { return slot > 0 && CGXCountry::AtSlot(slot) != nullptr; }

CGXAlliance* AllianceOf(const CGXID& id)
{
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

// 241 from the joining country answers an invitation; from the admitting
// member, an application.
bool JoinAnswersAQuestion(CGXEvent* event, int32_t actor)
{
    CGXAllianceEventData d;
    if (!Read(event, d))
        return false;
    if (actor == d.country2)
        return CGXOpenQuestions::Answer(CGXOpenQuestions::kInvitation, actor, d.country1);
    return CGXOpenQuestions::Answer(CGXOpenQuestions::kApplication, actor, d.country2);
}

bool DeclinesAnInvitation(CGXEvent* event, int32_t actor)
{
    CGXAllianceEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kInvitation, actor, d.country1);
}

bool DeclinesAnApplication(CGXEvent* event, int32_t actor)
{
    CGXAllianceEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kApplication, actor, d.country1);
}

bool AnswersAPeaceOffer(CGXEvent* event, int32_t actor)
{
    CGXPeaceOfferEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kPeaceOffer, actor, d.country1);
}

bool AnswersAnAnnexation(CGXEvent* event, int32_t actor)
{
    CGXAnnexationEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kAnnexation, actor, d.annexer);
}

bool AnswersATradeOffer(CGXEvent* event, int32_t actor)
{
    CGXTwoCountryEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kTradeAgreement, actor, d.country1);
}

bool AnswersAnAccessRequest(CGXEvent* event, int32_t actor)
{
    CGXTwoCountryEventData d;
    return Read(event, d) && CGXOpenQuestions::Answer(CGXOpenQuestions::kAccess, actor, d.country1);
}

// A call to arms is answered by a member the host has on the alliance's
// honorer list (the call put it there), to a caller of that alliance.
bool AnswersACallToArms(CGXEvent* event, int32_t actor)
{
    CGXHonorAllianceEventData d;
    if (!Read(event, d))
        return false;
    const CGXAlliance* a = AllianceOf(d.alliance);
    return a && a->IsHonorer(actor) && a->IsParticipant(d.caller);
}

// A peace offer of at most 2020 pairs of a province and 0 or a country, from
// the sender's country; the host prices it and takes the war score itself.
bool WellFormedPeaceOffer(CGXEvent* event, int32_t actor)
{
    const auto* d = reinterpret_cast<const CGXCreatePeaceOfferEventData*>(event->GetEventData());
    if (!d || event->GetDataSize() < CGXCreatePeaceOfferEventData::kVariable.DataSize(0))
        return false;
    const uint32_t count = d->count;
    if (count > static_cast<uint32_t>(CGXPeaceOffer::kMaxProvinces) ||
        event->GetDataSize() < CGXCreatePeaceOfferEventData::kVariable.DataSize(count))
        return false;
    if (d->from != actor || !ExistingSlot(d->to) || d->to == actor || !std::isfinite(d->cash))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        CGXPeaceOfferItem item;
        std::memcpy(&item, reinterpret_cast<const uint8_t*>(d->items) + i * sizeof item, sizeof item);
        if (item.province < 1 || item.province > 2019)
            return false;
        if (item.country != 0 && !ExistingSlot(item.country))
            return false;
    }
    return true;
}

// The requests the server carries out with no rule of its own: the actor's
// rule towards the target first.
using Rule = int (*)(CGXCountry&, CGXCountryID);
const std::map<uint32_t, Rule>& TwoCountryRules()
{
    static const std::map<uint32_t, Rule> rules = {
        {299, [](CGXCountry& c, CGXCountryID t) { return c.CanInsult(t); }},
        {300, [](CGXCountry& c, CGXCountryID t) { return c.CanClaimThrone(t); }},
        {301, [](CGXCountry& c, CGXCountryID t) { return c.CanOfferTradeAgreement(t); }},
        {302, [](CGXCountry& c, CGXCountryID t) { return c.CanCancelTradeAgreement(t); }},
        {305, [](CGXCountry& c, CGXCountryID t) { return c.CanAskForMilitaryAccess(t); }},
        {308, [](CGXCountry& c, CGXCountryID t) { return c.CanCancelMilitaryAccess(t); }},
        {309, [](CGXCountry& c, CGXCountryID t) { return c.CanRevokeMilitaryAccess(t); }},
        {310, [](CGXCountry& c, CGXCountryID t) { return c.CanWarning(t); }},
        {311, [](CGXCountry& c, CGXCountryID t) { return c.CanGuarantee(t); }},
    };
    return rules;
}

bool TwoCountryRuleHolds(CGXEvent* event, int32_t actor)
{
    CGXTwoCountryEventData d;
    CGXCountry* c = Actor(actor);
    if (!c || !Read(event, d))
        return false;
    auto it = TwoCountryRules().find(event->GetType());
    return it != TwoCountryRules().end() && it->second(*c, d.country1) != 0;
}

bool MayRefuseTrade(CGXEvent* event, int32_t actor)
{
    CGXTradeEventData d;
    CGXCountry* c = Actor(actor);
    return c && Read(event, d) && c->CanRefuseTrade(d.other) != 0;
}

bool MayAllowTrade(CGXEvent* event, int32_t actor)
{
    CGXTradeEventData d;
    CGXCountry* c = Actor(actor);
    return c && Read(event, d) && c->CanAllowTrade(d.other) != 0;
}

bool MayTryGesture(CGXEvent* event, int32_t actor)
{
    CGXRelationEventData d;
    CGXCountry* c = Actor(actor);
    return c && Read(event, d) && ExistingSlot(d.country2) && d.country2 != actor &&
           c->CanTryToModifyRelation(d.action, d.country2) != 0;
}

// A liberation only of a slot the liberator may free now.
bool MayLiberate(CGXEvent* event, int32_t actor)
{
    CGXTwoCountryEventData d;
    const CGXCountry* c = Actor(actor);
    if (!c || !Read(event, d) || d.country1 <= 0 || d.country1 >= CGXCountry::kSlots)
        return false;
    CGXCountryList possible;
    c->BuildPossibleVassalList(possible);
    return possible.Contains(d.country1);
}

constexpr int32_t kAllianceFirst = Payload(offsetof(CGXAllianceEventData, country1));
constexpr int32_t kAllianceSecond = Payload(offsetof(CGXAllianceEventData, country2));
constexpr int32_t kTwoFirst = Payload(offsetof(CGXTwoCountryEventData, country1));
constexpr int32_t kTwoSecond = Payload(offsetof(CGXTwoCountryEventData, country2));

const GXGateRow kDiplomacyRows[] = {
    {_CGXEVT_ASK_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, ToAnotherCountry},
    {_CGXEVT_ACCEPT_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, AnswersAnOpenQuestion},
    {_CGXEVT_DECLINE_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, AnswersAnOpenQuestion},
    {_CGXEVT_SEND_STATUS_, GXActor::PayloadSlot, 0, {}, ToAnotherCountry},
    {_CGXEVT_SENDGIFT_, GXActor::PayloadSlot, 4, {{0, GXValueKind::Finite}}, PaidGift},

    // Annexation by agreement: the offer, and the answers of the country asked.
    {237, GXActor::PayloadSlot, Payload(offsetof(CGXAnnexationEventData, annexer)),
     {{Payload(offsetof(CGXAnnexationEventData, annexed)), GXValueKind::ExistingSlot}}},
    {238, GXActor::PayloadSlot, Payload(offsetof(CGXAnnexationEventData, annexed)), {}, AnswersAnAnnexation},
    {239, GXActor::PayloadSlot, Payload(offsetof(CGXAnnexationEventData, annexed)), {}, AnswersAnAnnexation},
    // Alliances: the acting country is the second one.
    {240, GXActor::PayloadSlot, kAllianceSecond, {}},
    {241, GXActor::EitherSlot, kAllianceSecond, {{kAllianceFirst, GXValueKind::ExistingSlot}}, JoinAnswersAQuestion,
     kAllianceFirst},
    {242, GXActor::PayloadSlot, kAllianceSecond, {}},
    {243, GXActor::PayloadSlot, kAllianceSecond, {{kAllianceFirst, GXValueKind::ExistingSlot}}},
    {244, GXActor::PayloadSlot, kAllianceSecond, {}},
    {245, GXActor::PayloadSlot, kAllianceSecond, {{kAllianceFirst, GXValueKind::ExistingSlot}}},
    {246, GXActor::PayloadSlot, kAllianceSecond, {}, DeclinesAnInvitation},
    {247, GXActor::PayloadSlot, kAllianceSecond, {}, DeclinesAnApplication},
    // Peace: the answers of the country offered, and a new offer.
    {248, GXActor::PayloadSlot, Payload(offsetof(CGXPeaceOfferEventData, country2)), {}, AnswersAPeaceOffer},
    {249, GXActor::PayloadSlot, Payload(offsetof(CGXPeaceOfferEventData, country2)), {}, AnswersAPeaceOffer},
    {250, GXActor::PayloadSlot, Payload(offsetof(CGXCreatePeaceOfferEventData, country)), {}, WellFormedPeaceOffer},
    // War, and the answers to a call to arms.
    {251, GXActor::PayloadSlot, Payload(offsetof(CGXWarEventData, declarer)),
     {{Payload(offsetof(CGXWarEventData, target)), GXValueKind::ExistingSlot}}},
    {252, GXActor::PayloadSlot, Payload(offsetof(CGXHonorAllianceEventData, country)), {}, AnswersACallToArms},
    {253, GXActor::PayloadSlot, Payload(offsetof(CGXHonorAllianceEventData, country)), {}, AnswersACallToArms},
    // Trade refusals.
    {255, GXActor::PayloadSlot, Payload(offsetof(CGXTradeEventData, country)),
     {{Payload(offsetof(CGXTradeEventData, other)), GXValueKind::ExistingSlot}}, MayRefuseTrade},
    {256, GXActor::PayloadSlot, Payload(offsetof(CGXTradeEventData, country)),
     {{Payload(offsetof(CGXTradeEventData, other)), GXValueKind::ExistingSlot}}, MayAllowTrade},
    // The defender of the faith: the host asks the rule before it answers.
    {_CGXEVT_REQ_DEFENDER_, GXActor::PayloadSlot, Payload(offsetof(CGXCountryEventData, country)), {}},
    // The two-country gestures; the target stands first, the actor second.
    {299, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {300, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {301, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {302, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {303, GXActor::PayloadSlot, kTwoSecond, {}, AnswersATradeOffer},
    {304, GXActor::PayloadSlot, kTwoSecond, {}, AnswersATradeOffer},
    {305, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {306, GXActor::PayloadSlot, kTwoSecond, {}, AnswersAnAccessRequest},
    {307, GXActor::PayloadSlot, kTwoSecond, {}, AnswersAnAccessRequest},
    {308, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {309, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {310, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    {311, GXActor::PayloadSlot, kTwoSecond, {{kTwoFirst, GXValueKind::ExistingSlot}}, TwoCountryRuleHolds},
    // Setting a vassal free.
    {326, GXActor::PayloadSlot, kTwoSecond, {}, MayLiberate},
    // A relation gesture: the host prices it, whatever cost it carries.
    {362, GXActor::PayloadSlot16, Payload(offsetof(CGXRelationEventData, country1)),
     {{Payload(offsetof(CGXRelationEventData, action)), GXValueKind::None}}, MayTryGesture},
};

}  // namespace

void CGXOpenQuestions::Ask(Kind kind, int32_t asked, int32_t asker, int64_t detail)
{
    Open().insert({kind, asked, asker, detail});
}

bool CGXOpenQuestions::IsOpen(Kind kind, int32_t asked, int32_t asker, int64_t detail)
{
    return Open().count({kind, asked, asker, detail}) != 0;
}

bool CGXOpenQuestions::Answer(Kind kind, int32_t asked, int32_t asker, int64_t detail)
{
    auto it = Open().find({kind, asked, asker, detail});
    if (it == Open().end())
        return false;
    Open().erase(it);
    return true;
}

void CGXOpenQuestions::Reset()
{
    Open().clear();
    PaidGifts().clear();
}

bool GiftPayment(CGXEvent* event, int32_t actor)
{
    CGXMoneyEventData d;
    if (!Read(event, d))
        return false;
    if (d.reason != kGiftExpense)
        return true;
    // A privateer hire's payment is no gift: nothing waits for it.
    if (PrivateerPayment(event, actor))
        return true;
    const CGXCountry* giver = CGXCountry::AtSlot(actor);
    if (!giver || !std::isfinite(d.amount) || d.amount <= 0.0f || d.amount > giver->m_fTreasury)
        return false;
    PaidGifts().insert({actor, d.amount});
    return true;
}

void RegisterDiplomacyGateRows()
{
    for (const GXGateRow& row : kDiplomacyRows)
        CGXSenderGate::RegisterRow(row);
}
