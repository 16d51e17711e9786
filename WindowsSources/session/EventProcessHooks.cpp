// Delivery of events on this machine and the send of network copies belong
// to event routing and the network layer; until they exist, both go through
// hooks that tests set (session/SessionHooks.h). Without a hook an event is
// not delivered and a copy is not sent.
#include "Elements/Logging.h"
#include "graphics/Sprite.h"
#include "session/EventClasses.h"
#include "session/SessionHooks.h"

HX_FILE_LOGGER(gLog);

namespace {

// What a sprite reads of an event: the tick count of an animation tick.
bool AnimationTicksOf(CGXEvent* event, int* ticks)
{
    if (event->GetType() != _CGXEVT_TICK_ANIMATIONS_)
        return false;
    auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
    if (!data || event->GetDataSize() < sizeof(CGXAnimTickEventData))
        return false;
    *ticks = data->ticks;
    return true;
}

// Installed before main by this file, which defines CGXEvent::Process (below):
// every event's virtual table refers to it, so every program that can make an
// event links this file and runs this, tools and tests included, and no
// start-up step can be forgotten.
[[maybe_unused]] const bool gAnimationTickReaderInstalled = (SetAnimationTickReader(&AnimationTicksOf), true);

}  // namespace

int CGXEvent::Process()
{
    if (auto hook = SessionHooks::GetProcessHook())
        return hook(this);
    gLog.warn("event %u (%s) not delivered: no event routing", GetType(), GetName());
    return 0;
}

int CGXNetEvent::Process()
{
    if (auto hook = SessionHooks::GetSendHook())
        hook(this);
    return 0;
}

int CGXAnimTickEvent::Process()
{
    auto hook = SessionHooks::GetAnimTickHook();
    return hook ? hook(this) : 0;
}

int CGXInputEvent::Process()
{
    auto hook = SessionHooks::GetInputHook();
    return hook ? hook(this) : 0;
}
