/*
 * Runs a window that stops the clock while players fail to answer. LagWindowStep creates it, calls
 * Init and keeps the lagging flag; Init records the lagging slots, lists them and stops the timer.
 * Update checks that the flag and the session still hold, then a pending quit, then the buttons,
 * and returns 1 when the window is done. Lagging players are remembered by dpid and looked up
 * again in the session when their slot is to be changed.
 */
#include "windows/LagMessage.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "multiplayer/session/Network.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"

HX_FILE_LOGGER(lagLog);

CLagMessage* gpLagMessage = nullptr;

namespace {

constexpr const char* kRowFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kButtonFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kHeaderFont = "GFX/fonts/garamond18bold.bmp";

CDirectPlay* Session() { return CNetwork::pDP; }

// Looks a player up by id, bounded by both the caller's count and the session array. The result is
// null when there is no session or the id has gone, so callers test it.
DPPLAYER* SlotOf(uint32_t dpid, int players)
{
    CDirectPlay* dp = Session();
    if (!dp)
        return nullptr;
    for (int i = 0; i < players && i < kSessionSlots; ++i)
        if (dp->m_Players[i].dpid == dpid)
            return &dp->m_Players[i];
    return nullptr;
}

int TicksSinceLastPoll() { return gpTimer ? static_cast<int>(gpTimer->m_nAnimTicks - gpTimer->m_nLastAnimTicks) : 0; }

int AnimationTicks(CGXEvent* event)
{
    auto* data = static_cast<CGXAnimTickEventData*>(event->GetEventData());
    // The size is checked before the data is read; an event with too little data counts as 0
    // ticks.
    if (!data || event->GetDataSize() < sizeof(CGXAnimTickEventData))
        return 0;
    return data->ticks;
}

}  // namespace

// ------------------------------------------------------------ CLagEntry

CLagEntry::CLagEntry(int32_t c, const char* n) : font(InterfaceFont(kRowFont)), country(c), name(n ? n : "") {}

int CLagEntry::Draw(CGXDrawType)
{
    if (!destination)
        return 0;
    font->PrintDropRight(marker, x + 140, y, destination, TrueToHigh(255, 0, 0));
    font->PrintDrop(name.c_str(), x + 56, y + font->GetCellHeight(), destination, TrueToHigh(255, 189, 0));
    return 0;
}

// ------------------------------------------------------------ CLagMessage

CLagMessage::CLagMessage() = default;

CLagMessage::~CLagMessage()
{
    // The clock stays stopped while the game has not yet left its first day
    // (the start box starts it).
    if (gpTimer && CGXGame::GetCurrentDate() > CGXGame::GetStartDate())
        gpTimer->RestartTimer();
    // LagWindowStep may already have let go of this window and opened another, so the pointer is
    // cleared only if it still names this one.
    if (gpLagMessage == this)
        gpLagMessage = nullptr;
    if (gpInterface)
        gpInterface->RemoveWindow(this);
    delete saveQuit;
    delete drop;
    delete wait;
    delete list;
}

void CLagMessage::Init()
{
    headerFont = InterfaceFont(kHeaderFont);
    headerText = TextStrings.GetString("PLAYERLAG_HEADER");
    CDirectPlay* dp = Session();
    players = dp ? dp->m_nPlayers : 0;
    if (players > kSlots)
        players = kSlots;
    laggingCount = 0;
    CWindow::Init(nullptr, CPoint(300, players * 18 + 104), 16);
    CFont* bold = InterfaceFont(kButtonFont);
    drop = new CGXGenericButton(TextStrings.GetString("BTN_DROPCONT"), bold, 0);
    saveQuit = new CGXGenericButton(TextStrings.GetString("BTN_SAVEQUIT"), bold, 0);
    wait = new CGXGenericButton(TextStrings.GetString("HOST_DROP_MSG_CLIENT_BTN2"), bold, 0);
    for (CGXBtn* b : {static_cast<CGXBtn*>(drop), static_cast<CGXBtn*>(saveQuit), static_cast<CGXBtn*>(wait)})
        b->SetDestinationImage(picture);
    if (drop->isDown())
        drop->Up();
    // The drop button starts disabled; Update enables it on the host once the delay is over.
    drop->SetDisableFrame();
    drop->disabled = 1;
    // The local slot is never listed, so the height counts one slot fewer, though at least one: 4
    // slots give 54.
    list = new CNewListBox(20, 18 * (players > 1 ? players - 1 : 1), LISTBOX_MENU, 0);
    list->SetDestinationImage(picture);
    list->MoveTo(20, 34);
    GetLaggingPlayers();
    PrintLaggingPlayers();
    std::string names;
    for (int i = 0; i < laggingCount; ++i)
        names += (i ? ", " : "") + laggingPlayers[i].name;
    lagLog.info("the game waits for lagging players: %s", names.c_str());
    list->ResetPos();
    if (gpInterface)
        gpInterface->AddWindow(this);
    if (gpTimer)
        gpTimer->SetRunning(0);
    quitPending = 0;
    waitedTicks = 0;
}

// The argument must be an element of the session's own array, since the slot number comes from its
// address. A lagging slot is also appended to the records, so GetLaggingPlayers clears the count
// first; with the table full the answer is still true but nothing is recorded.
bool CLagMessage::IsPlayerLagging(const DPPLAYER& player)
{
    CDirectPlay* dp = Session();
    if (!dp)
        return false;
    // This machine's own slot never lags.
    const ptrdiff_t slot = &player - dp->m_Players;
    if (slot == dp->m_nLocalSlot)
        return false;
    if (!player.ready)
        return false;
    // The limit itself does not lag: 990 + 9 = 999 is still in time, 990 + 10 is not.
    if (player.lag + TicksSinceLastPoll() <= kLagLimit)
        return false;
    if (laggingCount < kSlots) {
        Lagging& record = laggingPlayers[laggingCount++];
        record.dpid = player.dpid;
        record.name = player.name.lpszShortNameA ? player.name.lpszShortNameA : "";
        record.country = player.country;
    }
    return true;
}

void CLagMessage::GetLaggingPlayers()
{
    laggingCount = 0;
    CDirectPlay* dp = Session();
    if (!dp)
        return;
    for (int i = 0; i < players && i < kSessionSlots; ++i)
        IsPlayerLagging(dp->m_Players[i]);
}

void CLagMessage::PrintLaggingPlayers()
{
    for (int i = 0; i < laggingCount; ++i) {
        auto* row = new CLagEntry(laggingPlayers[i].country, laggingPlayers[i].name.c_str());
        row->destination = picture;
        list->Append(row);
    }
}

void CLagMessage::ResetLaggingPlayers()
{
    for (int i = 0; i < laggingCount; ++i)
        if (DPPLAYER* slot = SlotOf(laggingPlayers[i].dpid, players))
            slot->lag = 0;
}

void CLagMessage::DropLaggingPlayers()
{
    CDirectPlay* dp = Session();
    if (!dp || !CGXGame::IsHost())
        return;
    for (int i = 0; i < laggingCount; ++i) {
        if (laggingPlayers[i].dpid == dp->m_LocalPlayerId)
            continue;
        if (gpNetwork)
            gpNetwork->RemovePlayer(laggingPlayers[i].dpid);
        // A slot that is not ready is passed over by IsPlayerLagging, so a dropped player is not
        // listed again. The lookup follows the removal and allows for the id being gone.
        if (DPPLAYER* slot = SlotOf(laggingPlayers[i].dpid, players))
            slot->ready = 0;
    }
}

// The year 1850 gives playerdrop1850.gxg in the save folder; a second save in the same year gets
// the same name.
std::string CLagMessage::SaveFileName(int year)
{
    char file[CGXGame::kFileNameSize];
    std::snprintf(file, sizeof file, "%s/playerdrop%d.gxg", kSaveGameFolder, year);
    return file;
}

bool CLagMessage::SessionUnchanged() const
{
    CDirectPlay* dp = Session();
    return dp && dp->m_bConnected && dp->m_nPlayers == players;
}

// Stacks the buttons from the bottom with gaps of 16: in a window 176 high with buttons of 20,
// saveQuit starts at 140, drop at 104 and wait at 68.
void CLagMessage::PlaceButtons(int ox, int oy)
{
    const int cx = ox + width / 2;
    const int bottom = oy + height;
    saveQuit->MoveTo(cx - saveQuit->GetWidth() / 2, bottom - saveQuit->GetHeight() - 16);
    drop->MoveTo(cx - drop->GetWidth() / 2, bottom - saveQuit->GetHeight() - drop->GetHeight() - 32);
    wait->MoveTo(cx - wait->GetWidth() / 2,
                 bottom - saveQuit->GetHeight() - drop->GetHeight() - wait->GetHeight() - 48);
}

int CLagMessage::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    PlaceButtons(x, y);
    if (static_cast<int>(event->GetType()) == _CGXEVT_TICK_ANIMATIONS_) {
        waitedTicks += AnimationTicks(event);
        // The delay must be passed, not just reached: 989 ticks leave drop disabled, 990 enable it
        // on the host.
        if (waitedTicks > kDropDelay) {
            if (CGXGame::IsHost()) {
                drop->Enable();
            } else {
                drop->SetDisableFrame();
                drop->disabled = 1;
            }
        }
    }
    if (!lagging || !SessionUnchanged()) {
        ResetLaggingPlayers();
        return 1;
    }
    if (quitPending) {
        // The game ends without a winner on every machine; only the host
        // may say so.
        if (CGXGame::IsHost()) {
            auto* end = new CGXWinnerEvent(_CGXEVT_GAME_WINNER_, ALLID);
            end->GetData()->country = -1;
            PostGlobalEvent(end);
        }
        return 1;
    }
    int r = saveQuit->Update(event);
    if (r != 0) {
        if (saveQuit->fired) {
            // The save runs at the end of the frame; the game ends at the
            // window's next update.
            if (gpGame)
                gpGame->RequestSave(SaveFileName(CGXGame::GetCurrentDate().year).c_str());
            quitPending = 1;
        }
        // The window has to stay open here, because the pending quit is carried out by its next
        // update.
        return 3;
    }
    r = drop->Update(event);
    if (r != 0) {
        if (!drop->fired)
            return 3;
        DropLaggingPlayers();
        ResetLaggingPlayers();
        return 1;
    }
    r = wait->Update(event);
    if (r != 0) {
        if (!wait->fired)
            return 3;
        // Waiting clears the counters, so the lag already measured does not open a new window at
        // once.
        ResetLaggingPlayers();
        return 1;
    }
    return CWindow::Update(event);
}

int CLagMessage::Draw(CGXDrawType type)
{
    PlaceButtons(0, 0);
    // Tests the same condition as Update, so a window about to close is no longer painted.
    if (!lagging || !SessionUnchanged())
        return 0;
    CWindow::Redraw();
    headerFont->PrintDropCenter(headerText, width / 2, 8, picture, 0xFFFF);
    list->Draw(type);
    saveQuit->Draw(type);
    drop->Draw(type);
    wait->Draw(type);
    return CWindow::Draw(type);
}

// ------------------------------------------------------------ the frame's step

void LagWindowStep(bool someoneLags)
{
    // Init does not set the lagging flag, so it is set right after; otherwise the first Update
    // would close the window. When the lag ends, the pointer is let go but the window is not
    // deleted here: it still has to see the flag at 0 in its own Update.
    if (someoneLags) {
        if (!gpLagMessage) {
            gpLagMessage = new CLagMessage;
            gpLagMessage->Init();
        }
        gpLagMessage->lagging = 1;
    } else if (gpLagMessage) {
        lagLog.info("no player lags any more");
        gpLagMessage->lagging = 0;
        gpLagMessage = nullptr;
    }
}
