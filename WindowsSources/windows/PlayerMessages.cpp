// The local player's share of the messages: keeping the log at 100 lines
// and the received chat lines over the map.
#include "interface/Chat.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "windows/Player.h"

namespace {

constexpr int kLogLimit = 100;

}  // namespace

void CGXPlayer::UpdateMessages(CGXEvent* event)
{
    if (!event)
        return;
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_TIMER_TICK_LOOP_ && gpLogHistory && gpLogHistory->GetSize() > kLogLimit)
        gpLogHistory->RemoveTop();
    if (type != 0 && type != _CGXEVT_TICK_ANIMATIONS_)
        return;
    if (!chatShow && CGXGame::IsMultiPlayer())
        chatShow = new CChatShowText;
    if (chatShow)
        chatShow->Update(event);
}
