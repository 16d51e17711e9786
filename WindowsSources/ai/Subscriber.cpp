/*
 * Gives a computer-player agent its wake-up calls and its way into the router's lists: Tick queues
 * a dated local event under the object's own ID, and Update turns that event back into NotifyTick.
 */
#include "ai/Subscriber.h"

#include "ai/Router.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"

CAISubscriber::CAISubscriber() { InstallComputerPlayerNotices(); }

CAISubscriber::~CAISubscriber()
{
    if (m_subscriptions > 0)
        CAIRouter::UnsubscribeAll(this);
}

int CAISubscriber::Update(CGXEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_AI_TICK_)
        return 0;
    // Nothing here renews a tick: an override that wants to be woken again must call Tick itself.
    if (WantTicks())
        NotifyTick(static_cast<CGXIntEvent*>(event)->GetData()->value);
    return 3;
}

void CAISubscriber::Subscribe(CAINotificationType type, bool atFront) { CAIRouter::Subscribe(type, this, atFront); }

void CAISubscriber::Unsubscribe(CAINotificationType type) { CAIRouter::Unsubscribe(type, this); }

void CAISubscriber::Tick(int days, int value)
{
    auto* tick = new CGXIntEvent(_CGXEVT_AI_TICK_, GetID());
    tick->GetData()->value = value;
    CDate when = CGXGame::GetCurrentDate();
    when.AddDays(days);
    ScheduleLocalEvent(tick, when);
}

bool CAISubscriber::TotalShutdown() { return CAIRouter::TotalShutdown(); }
