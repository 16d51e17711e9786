// Delivery of events on this machine and the send of network copies belong
// to event routing and the network layer; until they exist, both go through
// hooks that tests set (session/SessionSeams.h). Without a hook an event is
// not delivered and a copy is not sent.
#include "Elements/Logging.h"
#include "session/EventClasses.h"
#include "session/SessionSeams.h"

HX_FILE_LOGGER(gLog);

int CGXEvent::Process()
{
    if (auto hook = SessionSeams::GetProcessHook())
        return hook(this);
    gLog.warn("event %u (%s) not delivered: no event routing", GetType(), GetName());
    return 0;
}

int CGXNetEvent::Process()
{
    if (auto hook = SessionSeams::GetSendHook())
        hook(this);
    return 0;
}

int CGXAnimTickEvent::Process()
{
    auto hook = SessionSeams::GetAnimTickHook();
    return hook ? hook(this) : 0;
}

int CGXInputEvent::Process()
{
    auto hook = SessionSeams::GetInputHook();
    return hook ? hook(this) : 0;
}
