#include "windows/PlayerStandIns.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "interface/Chat.h"
#include "session/MessageLog.h"
#include "nations/LocalPlayer.h"
#include "nations/Country.h"

