// The sender gate's rows for the diplomatic outcomes that a client broadcasts
// itself: asking for, accepting and declining shared exploration, its status
// and its gifts.
#include "nations/DiplomacyGate.h"

#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"

namespace {

using Question = std::tuple<int32_t, int32_t, int32_t, int64_t>;

std::set<Question>& Open()
{
    static std::set<Question> open;
    return open;
}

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

// A gift the giver can pay: more than nothing and no more than its treasury.
bool AffordableGift(CGXEvent* event, int32_t actor)
{
    if (!ToAnotherCountry(event, actor) || event->GetDataSize() < sizeof(CGXGiftEventData))
        return false;
    CGXGiftEventData data;
    std::memcpy(&data, event->GetEventData(), sizeof data);
    const CGXCountry* giver = CGXCountry::AtSlot(actor);
    return giver && std::isfinite(data.amount) && data.amount > 0.0f && data.amount <= giver->m_fTreasury;
}

const GXGateRow kDiplomacyRows[] = {
    {_CGXEVT_ASK_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, ToAnotherCountry},
    {_CGXEVT_ACCEPT_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, AnswersAnOpenQuestion},
    {_CGXEVT_DECLINE_SHARE_EXPLORATION_, GXActor::PayloadSlot, 0, {}, AnswersAnOpenQuestion},
    {_CGXEVT_SEND_STATUS_, GXActor::PayloadSlot, 0, {}, ToAnotherCountry},
    {_CGXEVT_SENDGIFT_, GXActor::PayloadSlot, 4, {{0, GXValueKind::Finite}}, AffordableGift},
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
    return Open().erase({kind, asked, asker, detail}) != 0;
}

void CGXOpenQuestions::Reset() { Open().clear(); }

void RegisterDiplomacyGateRows()
{
    for (const GXGateRow& row : kDiplomacyRows)
        CGXSenderGate::RegisterRow(row);
}
