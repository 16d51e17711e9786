/*
 * Pauses and resumes the game in answer to events, and draws the pause notice. Update takes an
 * unpause first; while paused it leaves the rest to UpdatePause, otherwise it handles the return
 * of the right to pause and the pause itself. Offline the clock stops at once. In a network game a
 * starting phase comes first, then a timed wait in which only the player who paused may resume.
 * The fields paused, starting, waitTimer and pausingSlot hold this state, and Draw reads them to
 * choose its text.
 */
#include "windows/PauseHandler.h"

#include <cstdio>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "multiplayer/session/Network.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "sprites/PlayerInfo.h"
#include "windows/Player.h"

HX_FILE_LOGGER(gLog);

namespace {

constexpr const char* kNoticeFont = "GFX/fonts/garamond14bold.bmp";
constexpr unsigned short kWhite = 65535;

void StopClock()
{
    if (gpTimer)
        gpTimer->SetRunning(0);
}

}  // namespace

CGXPauseHandler::CGXPauseHandler(CGXPlayer* owner) : player(owner) {}

CGXPauseHandler::~CGXPauseHandler() = default;

// The network object can exist without a live connection, so both are tested.
bool CGXPauseHandler::NetworkConnected() { return CNetwork::pDP && CNetwork::pDP->m_bConnected; }

int CGXPauseHandler::LocalSlot()
{
    // The network object's own slot counts whenever that object exists, connected or not;
    // otherwise the session supplies it.
    return CNetwork::pDP ? CNetwork::pDP->m_nLocalSlot : SessionHooks::GetLocalPlayerSlot();
}

int CGXPauseHandler::SlotCountry(int slot)
{
    CDirectPlay* dp = CNetwork::pDP;
    // Returns 0 for an unused slot, which Draw takes as no country.
    if (!dp || !dp->IsSlotInUse(slot))
        return 0;
    return dp->m_Players[slot].country;
}

// The slot a pause or pause-again record carries; -1 for a record too short
// to hold one.
static int SlotOf(CGXEvent* event)
{
    // The size is tested before the cast, so a short record is not read past its end.
    if (!event->GetEventData() || event->GetDataSize() < sizeof(CGXPauseEventData))
        return -1;
    return static_cast<const CGXPauseEventData*>(event->GetEventData())->player;
}

// Stricter than SlotOf: the slot must also lie within 0 to kSlots - 1 and belong to a player.
// Without a connection only the local slot passes. Anything else is logged and gives -1.
int CGXPauseHandler::CheckedSlot(CGXEvent* event)
{
    if (!event->GetEventData() || event->GetDataSize() < sizeof(CGXPauseEventData)) {
        gLog.error("Pause request %u without its player slot dropped", event->GetType());
        return -1;
    }
    const int slot = SlotOf(event);
    bool held = slot >= 0 && slot < kSlots;
    if (held)
        held = NetworkConnected() ? CNetwork::pDP->IsSlotInUse(slot) : slot == LocalSlot();
    if (!held) {
        gLog.error("Pause request %u for player slot %d dropped: no player holds that slot", event->GetType(), slot);
        return -1;
    }
    return slot;
}

// Sets only the flag and the clock; the notice, the wait timer and the pausing slot stay as they
// were.
void CGXPauseHandler::Pause()
{
    paused = 1;
    StopClock();
}

void CGXPauseHandler::UnPause()
{
    paused = 0;
    if (gpTimer)
        gpTimer->RestartTimer();
}

// Null clears the notice, and a text too long for the buffer is cut.
void CGXPauseHandler::SetNotice(const char* text) { std::snprintf(notice, sizeof notice, "%s", text ? text : ""); }

void CGXPauseHandler::SetPauseButtonTexts(const char* upper, const char* lower, bool enable)
{
    CGXButtonDB* db = player ? player->buttonDB : nullptr;
    CGXInterfaceBaseBtn* button = db ? db->buttons[BUTTON_PAUSE] : nullptr;
    if (!button)
        return;
    // With enable false the button keeps its present state and only the texts change; it is not
    // disabled here.
    if (enable)
        db->Enable(BUTTON_PAUSE);
    button->SetTexts(upper, lower);
}

int CGXPauseHandler::SecondsLeft() const { return waitTimer ? waitTimer->GetSecondsLeft() : 0; }

int CGXPauseHandler::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_UNPAUSE_) {
        // An unpause that arrives when nothing is paused changes nothing but still counts as
        // taken.
        if (paused) {
            gLog.info("The pause ends (player slot %d)", SlotOf(event));
            starting = 1;
            paused = 0;
            waitTimer.reset();
            if (gpTimer)
                gpTimer->RestartTimer();
        }
        return 3;
    }
    if (paused)
        return UpdatePause(event);
    if (type == _CGXEVT_PAUSEADD_) {
        // Another player's record is passed on with 0. The second test stops a record too short
        // for a slot, whose -1 could equal a local slot of -1.
        if (SlotOf(event) != LocalSlot() || SlotOf(event) < 0)
            return 0;
        mayPause = 1;
        SetPauseButtonTexts("PAUSEA", "PAUSE_PB", true);
        return 3;
    }
    if (type == _CGXEVT_PAUSE_) {
        const int slot = CheckedSlot(event);
        // A refused request still counts as taken, so it goes no further.
        if (slot < 0)
            return 3;
        pausingSlot = slot;
        gLog.info("The game is paused by player slot %d", slot);
        if (NetworkConnected()) {
            SetPauseButtonTexts("NOPAUSE", "PAUSE_PB", false);
            // This timer ends the starting phase: when it reports 1, UpdatePause stops the clock
            // and begins the real wait.
            waitTimer = std::make_unique<CPlayerInfoTimer>(0);
            starting = 1;
            paused = 1;
            // The clock runs on until the next event, on every machine alike.
            return 3;
        }
        SetNotice(TextStrings.GetString("PAUSE"));
        paused = 1;
        // Offline there is no wait: with starting cleared and no timer, the next pause request
        // from the local slot may end the pause.
        waitTimer.reset();
        starting = 0;
        StopClock();
        return 3;
    }
    return 0;
}

int CGXPauseHandler::UpdatePause(CGXEvent* event)
{
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_PAUSE_) {
        // A pause request during a pause asks for its end. The player who paused may do so at any
        // time, others only once the timer is gone: if slot 2 paused, a request from slot 5 does
        // nothing until the wait is over.
        const int slot = CheckedSlot(event);
        // Only the machine whose player asked sends the unpause: one 219 per
        // request, so that no late copy ends the next pause.
        if (slot >= 0 && slot == LocalSlot() && (slot == pausingSlot || !waitTimer)) {
            // The unpause travels in the pause record, with the slot that
            // ends the pause: every receiver reads 219 in that layout.
            auto* unpause = new CGXPauseEvent(_CGXEVT_UNPAUSE_, ALLID);
            unpause->GetData()->player = slot;
            // The request does not resume the game here; paused stays set until the posted unpause
            // arrives in Update.
            PostGlobalEvent(unpause);
        }
        return 3;
    }
    if (starting) {
        if (waitTimer && waitTimer->Update(event) == 1) {
            waitTimer.reset();
            starting = 0;
            StopClock();
            // The machine whose player paused waits five game years for its
            // next pause.
            if (pausingSlot == LocalSlot()) {
                SetNotice(TextStrings.GetString("PAUSE"));
                mayPause = 0;
                auto* again = new CGXPauseEvent(_CGXEVT_PAUSEADD_, ALLID);
                again->GetData()->player = LocalSlot();
                CDate when = CGXGame::GetCurrentDate();
                // Only the year moves on: with a gap of five years, a pause in 1500 gives the
                // right back on the same day in 1505. Until then mayPause stays 0.
                when.year += kYearsBetweenPauses;
                ScheduleLocalEvent(again, when);
            }
            // From here the wait proper runs, and its existence is what keeps other players from
            // ending the pause.
            waitTimer = std::make_unique<CPlayerInfoTimer>(kWaitSeconds);
        }
        return 0;
    }
    if (waitTimer) {
        // When the wait is over the plain pause text returns and the timer goes; until then each
        // event rewrites the notice with the seconds left.
        if (waitTimer->Update(event) == 1) {
            SetNotice("");
            waitTimer.reset();
            SetNotice(TextStrings.GetString("PAUSE"));
        } else {
            char text[kNoticeSize];
            FormatLocalised(text, sizeof text, "PAUSEREMOVAL", {waitTimer->GetSecondsLeft()});
            SetNotice(text);
        }
    }
    return 0;
}

int CGXPauseHandler::Draw(CGXDrawType)
{
    // The notice can also appear without a pause, when the player's own timeStopped is set.
    if (!paused && !(player && player->timeStopped))
        return 0;
    CImage* back = CVideo::pBackBuffer;
    CFont* font = gpFontDB ? gpFontDB->GetFont(kNoticeFont) : nullptr;
    if (!back || !font)
        return 0;
    const int w = CVideo::GetBackBufferWidth();
    // The middle of the screen to the right of the first 224 pixels: at a width of 800 this is 224
    // + 288 = 512.
    int x = 224 + (w - 224) / 2;
    int y = 40;
    if (CGXEndOfYearReport::_isShown) {
        x = 400;
        y = 14;
    }
    char text[kNoticeSize];
    const char* shown = notice;
    // The countdown replaces the notice for this draw only. The timer is tested as well because an
    // unpause leaves starting set with no timer.
    if (starting && waitTimer) {
        FormatLocalised(text, sizeof text, "PAUSETIMEOUT", {waitTimer->GetSecondsLeft()});
        shown = text;
    }
    if (shown[0])
        font->PrintDropCenter(shown, x, y, back, kWhite);
    if (CGXGame::IsMultiPlayer()) {
        // The country is checked against the table's bounds before it is used as an index, and 0
        // means that the slot has none.
        const int country = SlotCountry(pausingSlot);
        CGXCountry* c = country > 0 && country < static_cast<int>(kCountrySlotCount) ? CGXCountry::_pCountry[country]
                                                                                       : nullptr;
        const char* name = c ? c->GetName() : nullptr;
        if (name && name[0])
            font->PrintDropCenter(name, x, 52, back, kWhite);
    }
    return 0;
}
