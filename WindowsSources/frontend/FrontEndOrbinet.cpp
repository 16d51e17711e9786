/*
 * Runs the lobby page: it fetches the channel list from a directory, enters one channel and shows
 * that channel's users, games and chat. Slow network work runs on three workers: the first
 * connection, its status lines and a channel change. They hand results back through atomics, the
 * message box queue and the pending channel names. Update picks these up first, then works off the
 * client's messages, then passes the event to the controls. clientLock covers the client, the
 * player list and the channel names, chatLock the chat and the box queue, gamesLock and
 * gameInfoLock their lists. The locks are recursive because methods that hold one call others that
 * take it again.
 */
#include "frontend/FrontEndOrbinet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <utility>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "WindowsCompat/Threads.h"
#include "WindowsCompat/Time.h"
#include "frontend/FrontEndLobbyLink.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/DropDown.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/InterfaceFont.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Settings.h"
#include "session/Timer.h"

HX_FILE_LOGGER(orbinetLog);

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr const char* kBigButton = "GFX/Interface/frontend/btn_frontend_big.bmp";
constexpr const char* kListFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kHeadlineFont = "GFX/fonts/garamond18bold.bmp";
constexpr int kDefaultDirectoryPort = 3943;
constexpr int kStatusLineMilliseconds = 800;
constexpr int kChatInputLength = 80;
constexpr int kScreenRight = 784;  // inside the background's frame

// Without a font database the interface font of the same file is used. Rows and Draw still test
// the result for null.
CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : InterfaceFont(file); }

// Pixel height of a number of text rows. Without the font a row counts as 14 pixels, so 24 rows
// give 336.
int Rows(int rows)
{
    CFont* font = Font(kListFont);
    return rows * (font ? font->GetCellHeight() : 14);
}

// The limit counts bytes without a terminator, which is why callers that think in buffer sizes
// pass the size less one.
std::string Bounded(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

CGXBtn* MakeButton(const char* captionKey, int y)
{
    auto* button = new CGXBtn(kBigButton, 0, -1);
    button->Individualize();
    // Centred on x = 710, but kept on the screen: the big buttons are wider
    // than the space right of that centre.
    const int width = button->GetWidth();
    // A button up to 148 pixels wide stays centred (710 - 74 = 636 = 784 - 148). One of 200 would
    // start at 610 and end at 810, so it is moved left to 584.
    button->MoveTo(std::min(710 - width / 2, kScreenRight - width), y);
    CFrontEndPageBase::DrawTextOnButton(captionKey, button, CFrontEndPageBase::kDefaultFont);
    return button;
}

// The box of a channel connection's answer: text key and whether it has the
// page's header (the success box has none and closes at once).
struct ConnectAnswer {
    const char* key;
    bool header;
    int timer;
};
// Translates the result of ClientLobby::connect. Codes outside 0 to 5 share the general
// no-connection text, so the caller gets a usable key for any value.
ConnectAnswer AnswerBox(int answer)
{
    switch (answer) {
    case 0: return {"QN_GAME_CHANNEL_FOUND", false, 0};
    case 1: return {"QN_NO_NAME_SERVER", true, 4};
    case 2: return {"QN_SERVER_TIMED_OUT", true, 4};
    case 3: return {"QN_CONNECTION_BROKE", true, 4};
    case 4: return {"QN_GAME_NOT_FOUND", true, 4};
    case 5: return {"QN_CHANNEL_NOT_FOUND", true, 4};
    default: return {"QN_NO_CONNECTION", true, 4};
    }
}

uint16_t White() { return CVideo::TrueToHigh(255, 255, 255); }
uint16_t ChatColour() { return CVideo::TrueToHigh(255, 192, 0); }
uint16_t OwnNameColour() { return CVideo::TrueToHigh(255, 189, 0); }

}  // namespace

// ------------------------------------------------------------ workers

bool CFrontEndOrbinet::Worker::Start(CFrontEndOrbinet* owner, int (*work)(CFrontEndOrbinet*))
{
    // A worker that has finished still holds its handle, so starting it again first joins the old
    // thread. If the old work is still going on, this blocks until it returns.
    if (handle)
        Wait();
    page = owner;
    body = work;
    // Set before the thread exists, so that a Wait directly after Start cannot mistake the new
    // work for finished. A failed start takes it back, or Wait would never end.
    running.store(true);
    handle = Windows::CreateThread(nullptr, 0, &Worker::Main, this, 0, &id);
    if (!handle) {
        orbinetLog.error("a lobby thread could not be started");
        running.store(false);
        return false;
    }
    return true;
}

Windows::DWORD CFrontEndOrbinet::Worker::Main(void* worker)
{
    auto* self = static_cast<Worker*>(worker);
    self->body(self->page);
    self->running.store(false);  // the last touch: the page may go at once
    return 0;
}

// Blocks until the work has returned and does nothing for a worker that was never started. The
// work itself must not call it on its own worker, because the flag falls only after the work
// returns. The caller must not hold a lock the work needs.
void CFrontEndOrbinet::Worker::Wait()
{
    while (running.load())
        Windows::Sleep(10);
    if (handle) {
        // The work has returned: this joins the thread and frees its handle.
        Windows::TerminateThread(handle, 0);
        handle = nullptr;
    }
}

int CFrontEndOrbinet::TheConnectionThread(CFrontEndOrbinet* page)
{
    page->ConnectOrbinet();
    return 0;
}

void CFrontEndOrbinet::AddStatusLine(int n)
{
    char line[1024];
    std::snprintf(line, sizeof line, "%s :%d", LocalText("QN_GETTING_CHANNEL_LIST"), n);
    AddChatString(line, 0, false, DefaultChatTextColor);
}

int CFrontEndOrbinet::TheConnectionStatusThread(CFrontEndOrbinet* page)
{
    // The connect thread wrote line 1 as it began; every 800 ms another
    // while the list is being fetched. A finished fetch cuts the wait short.
    for (int n = 2;; ++n) {
        // The 800 ms pass in 80 steps of 10 ms, so a cleared flag is noticed after about one step
        // and whoever waits for this thread is not held up for a whole interval.
        for (int waited = 0; waited < kStatusLineMilliseconds && page->connecting.load() == 1; waited += 10)
            Windows::Sleep(10);
        // The wait ends either by time or by the flag, so the flag decides here. Without this test
        // a further status line would appear after the fetch had ended.
        if (page->connecting.load() != 1)
            break;
        page->AddStatusLine(n);
    }
    return 0;
}

int CFrontEndOrbinet::myDispatcher(CFrontEndOrbinet* page)
{
    // Read without a lock: Update writes requestedChannel only after waiting for this worker, and
    // before starting it again.
    const std::string channel = page->requestedChannel;
    page->ChangeChannel(channel);
    return 0;
}

// ------------------------------------------------------------ construction

CFrontEndOrbinet::CFrontEndOrbinet(const char* background) : CFrontEndPageBase(background)
{
    // The hook gets the page as an argument and captures nothing, so it keeps no pointer to a page
    // that has been deleted.
    FrontEndLobbyLink::UpdateLobby = [](CFrontEndOrbinet* lobby, CGXEvent* event) { return lobby->Update(event); };
    DefaultChatTextColor = White();
    directoryHost = HarrowName;
    // A HarrowPort of 0 counts as not set and gives port 3943.
    directoryPort = HarrowPort != 0 ? HarrowPort : kDefaultDirectoryPort;
    noChannelText = LocalText("QN_NO_CHANNEL");
    gameName = LocalText("QN_GAME_NAME");
    gameTypeId = kGameTypeId;
    boxHeader = LocalText("QN_NAME");
    // -1 stands for no selected game. Update gives the game info list no events while it is set.
    selectedGameId.store(-1);
    connecting.store(0);

    if (gpTimer)
        gpTimer->SetRunning(0);

    // A fresh session object for the lobby's games.
    ReplaceSession(nullptr, true);

    // The controls must exist before the connect thread starts, since that thread writes to the
    // chat at once and AddChatString drops lines while there is no chat list.
    InitButtons();
    InitListBoxes();

    if (!connectThread.Start(this, TheConnectionThread))
        AddChatString(LocalText("QN_NOT_CREATE_CONNECT_THREAD"), 0, false, DefaultChatTextColor);
}

CFrontEndPageBase* MakeOrbinetPage(const char* background) { return new CFrontEndOrbinet(background); }

void CFrontEndOrbinet::InitButtons()
{
    hostButton = MakeButton("FETCPIPXBTN_HOST", 470);
    joinButton = MakeButton("FETCPIPXBTN_JOIN", 510);
    joinButton->shortcut = GXKEY_ESCAPE;
    backButton = MakeButton("FEBTN_BACK", 550);
    // Both begin disabled. Hosting is enabled once a channel change has succeeded. The buttons
    // must already exist, because SetJoin and SetHost use them without a test.
    SetJoin(false);
    SetHost(false);
}

void CFrontEndOrbinet::InitListBoxes()
{
    CreatePlayerList();
    chatList = new CNewListBox(310, Rows(24) + 1, LISTBOX_MENU, 24);
    chatList->textColour = 0xFFFF;
    chatList->MoveTo(60, 134);
    CreateCurrentGamesList();
    CreateGameInfo();
    chatInput = new CEditBox(310, 150, 310, kChatInputLength, Font(kListFont), CVideo::pBackBuffer, "", false);
    chatInput->SetColor("%777");
    chatInput->MoveTo(54, 526);
    // Starts without entries; ApplyWorkerRequests fills it once the channel names have arrived.
    channelChoice = new CDropDown();
    channelChoice->MoveTo(420, 100);
}

// Separate from InitListBoxes because ListOrbinetUsers builds the list anew through it. It
// overwrites the pointer without deleting an old list, so the caller does that first and, once the
// workers run, holds clientLock.
void CFrontEndOrbinet::CreatePlayerList()
{
    playerList = new CNewListBox(132, Rows(20) + 1, LISTBOX_MENU, 0);
    playerList->textColour = 0xFFFF;
    playerList->MoveTo(428, 173);
}

// Like CreatePlayerList, it overwrites the pointer: an existing list must be deleted before the
// call, under gamesLock.
void CFrontEndOrbinet::CreateCurrentGamesList()
{
    gamesList = new CNewListBox(40, Rows(6), LISTBOX_MENU, 0);
    gamesList->textColour = 0xFFFF;
    gamesList->MoveTo(610, 128);
}

void CFrontEndOrbinet::CreateGameInfo()
{
    gameInfoList = new CNewListBox(140, Rows(10) + 1, LISTBOX_MENU, 0);
    gameInfoList->textColour = 0xFFFF;
    gameInfoList->MoveTo(610, 286);
}

CFrontEndOrbinet::~CFrontEndOrbinet()
{
    // The workers use the controls and the client: they end first. None
    // waits longer than a lobby time-out.
    connecting.store(0);
    // The connect thread must be first: it starts the status thread, and it may set connecting to
    // 1 after the store above. It sets it back to 0 before it ends, which lets the status thread
    // finish. The channel worker also waits for the connect thread before it does anything. No
    // lock is held here, since the workers take them all along the way.
    connectThread.Wait();
    statusThread.Wait();
    channelThread.Wait();
    {
        Guard client(clientLock);
        delete lobbyClient;
        lobbyClient = nullptr;
        delete playerList;
        playerList = nullptr;
    }
    delete hostButton;
    delete joinButton;
    delete backButton;
    {
        Guard chat(chatLock);
        delete chatList;
        chatList = nullptr;
        messageBoxQueue.clear();
    }
    {
        Guard games(gamesLock);
        delete gamesList;
        gamesList = nullptr;
        selectedEntry = nullptr;
    }
    {
        Guard info(gameInfoLock);
        delete gameInfoList;
        gameInfoList = nullptr;
    }
    delete chatInput;
    delete channelChoice;
    // Counterpart of the TotalInit in ConnectOrbinet. It comes last, when the client that used the
    // remote calls is gone.
    Lobby::CRPC::TotalCleanup();
}

// ------------------------------------------------------------ buttons

void CFrontEndOrbinet::SetHost(bool enable)
{
    // A direct call overrules a request a worker posted earlier; otherwise the next
    // ApplyWorkerRequests would undo it. Workers post requests and leave the buttons to the page's
    // thread.
    hostRequest.store(kNoRequest);
    if (enable)
        hostButton->Enable();
    else
        ShowButtonDisabled(hostButton);
}

void CFrontEndOrbinet::SetJoin(bool enable)
{
    joinRequest.store(kNoRequest);
    if (enable)
        joinButton->Enable();
    else
        ShowButtonDisabled(joinButton);
}

void CFrontEndOrbinet::ApplyWorkerRequests()
{
    // Takes the request and clears it in one step. Of several requests posted since the last call
    // only the latest counts.
    if (const int r = hostRequest.exchange(kNoRequest); r != kNoRequest)
        SetHost(r == kEnable);
    if (const int r = joinRequest.exchange(kNoRequest); r != kNoRequest)
        SetJoin(r == kEnable);
    Guard client(clientLock);
    if (!channelsPending || channelsShown)
        return;
    // The names enter the drop-down once in the page's life, behind the entry for no channel: two
    // channels give three entries. An empty list still gives that one entry.
    channelsShown = true;
    channelChoice->AddEntry(noChannelText.c_str(), -1, true);
    for (const std::string& name : channelNames)
        channelChoice->AddEntry(name.c_str(), -1, true);
}

// ------------------------------------------------------------ message boxes and chat

void CFrontEndOrbinet::QueueMessageBox(const char* hdr, const char* mbString, int timer)
{
    // The box is put together before chatLock is taken, so the lock is held only for the push. A
    // null header stays empty, which ShowBox takes as a box without header.
    QueuedMessageBox box;
    if (hdr) {
        // With the 256 named in the assertion, a header of 254 characters passes and one of 255
        // asserts. If the assertion returns, the text is cut to fit.
        if (std::strlen(hdr) + 1 >= kHeaderSize)
            HX_assert_failed("::strlen( hdr )+1 < 256", __FILE__, __LINE__);
        box.hdr = Bounded(hdr, kHeaderSize - 1);
    }
    const char* text = mbString ? mbString : "";
    if (std::strlen(text) + 1 >= kTextSize)
        HX_assert_failed("::strlen( mbString )+1 < 4096", __FILE__, __LINE__);
    box.mbString = Bounded(text, kTextSize - 1);
    box.timer = timer;
    Guard chat(chatLock);
    messageBoxQueue.push_back(std::move(box));
}

void CFrontEndOrbinet::ProcessMessageBoxQueue()
{
    std::vector<QueuedMessageBox> boxes;
    {
        Guard chat(chatLock);
        // The queue is emptied by a swap, so the boxes open without chatLock and workers can go on
        // queueing. What they add meanwhile is shown at the next Update.
        boxes.swap(messageBoxQueue);
    }
    for (const QueuedMessageBox& box : boxes)
        ShowBox(box.hdr.c_str(), box.mbString.c_str(), box.timer);
}

void CFrontEndOrbinet::ShowBox(const char* hdr, const char* text, int timer)
{
    if (BoxShown)
        BoxShown(hdr ? hdr : "", text ? text : "", timer);
    // The box enters the interface's windows; the page keeps no pointer.
    if (hdr && *hdr)
        new CMessageBox(hdr, text, timer);
    else
        new CMessageBox(text, timer);
}

// For the page's own thread, which may open a box directly. Workers use QueueMessageBox.
void CFrontEndOrbinet::Box(const char* textKey) { ShowBox(boxHeader.c_str(), LocalText(textKey), 4); }

// Puts a backslash before the characters the text drawing treats as codes, so that names and chat
// from other players appear as typed: 50% becomes 50\%. The cast is needed because a signed char
// holding 0xA7 is negative and would never match.
std::string CFrontEndOrbinet::Literal(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%' || c == '\\' || static_cast<unsigned char>(c) == 0xA7)
            out += '\\';
        out += c;
    }
    return out;
}

// May be called from any thread. The second and third arguments are ignored and the colour is cut
// to its low 16 bits.
void CFrontEndOrbinet::AddChatString(const char* text, int, bool, unsigned int colour)
{
    if (!text)
        return;
    Guard chat(chatLock);
    if (chatList) {
        chatList->AppendText(text, static_cast<uint16_t>(colour & 0xFFFF));
        orbinetLog.info("lobby chat line shown: %s", text);
    }
}

void CFrontEndOrbinet::SendLine(const std::string& text)
{
    // Without a client the line is dropped silently. The lock stays held during the send, so the
    // client cannot be deleted under it.
    Guard client(clientLock);
    if (!lobbyClient)
        return;
    std::string line = text;
    lobbyClient->sendChatMessage(line, unsigned(directoryPort), directoryHost, gameTypeId);
}

// ------------------------------------------------------------ channels

int CFrontEndOrbinet::ConnectOrbinet()
{
    // Must come before the status thread starts, because that thread leaves its loop as soon as
    // the value is not 1.
    connecting.store(1);
    // The first status line comes before the fetch, so the chat always opens
    // with it; the status thread writes the others. Without that thread
    // there are none.
    if (statusThread.Start(this, TheConnectionStatusThread))
        AddStatusLine(1);
    else
        AddChatString(LocalText("QN_NOT_CREATE_STATUS_THREAD"), 0, false, DefaultChatTextColor);
    // The client asks the directory before the page sees it, so the page
    // keeps drawing and taking input during the exchange.
    auto* fresh = new Lobby::ClientLobby(kMaximumMessage);
    Lobby::CQNIdentity::TotalInit(Lobby::QNCID::QNNOID);
    Lobby::CRPC::TotalInit();
    const int n = ListOrbinetChannels(fresh);
    {
        Guard client(clientLock);
        // The exchange leaves fresh null after the hand-over, so the delete below does nothing. If
        // a client is already there, the new one is surplus and is deleted.
        if (!lobbyClient)
            lobbyClient = std::exchange(fresh, nullptr);
    }
    delete fresh;
    connecting.store(0);
    // A failed exchange and an empty directory look alike here: both give no names and the same
    // message.
    if (n == 0) {
        QueueMessageBox(LocalText("QN_NAME"), LocalText("QN_NO_NAME_SERVER"), 4);
        return 1;
    }
    QueueMessageBox(boxHeader.c_str(), LocalText("QN_CHOOSE_CHANNEL"), 2);
    AddChatString(LocalText("QN_CHOOSE_CHANNEL"), 0, false, DefaultChatTextColor);
    // The client is in no channel: its remote-call channel ends at its first
    // read. It is started as every client's is, so that deleting the client
    // finds the same threads to wait for.
    Guard client(clientLock);
    // Tested again because the lock was free in between and the page's thread may have deleted the
    // client, for instance when the player chose no channel.
    if (lobbyClient)
        lobbyClient->rpc.start();
    return 0;
}

int CFrontEndOrbinet::ListOrbinetChannels(Lobby::ClientLobby* client)
{
    if (!client)
        return 0;
    // The directory exchange is bounded by the lobby time-out; its answer
    // is not used: the names read so far are the list. The client takes its
    // mirror mutex itself around the list it keeps.
    client->getChannelList(directoryHost, unsigned(directoryPort), gameName);
    std::vector<std::string> names = client->returnChannelList();
    // Taken only now, to publish the names together with their flag. Holding it during the
    // exchange above would stop the page from drawing.
    Guard page(clientLock);
    channelNames = std::move(names);
    channelsPending = true;
    return int(channelNames.size());
}

// Finds the directory's own spelling for a name from the drop-down, without regard to case: LOBBY
// gives Lobby if that is listed. A name that is not listed is returned unchanged.
std::string CFrontEndOrbinet::DirectoryName(const std::string& shown)
{
    Guard client(clientLock);
    for (const std::string& name : channelNames)
        if (strcasecmp(name.c_str(), shown.c_str()) == 0)
            return name;
    return shown;
}

void CFrontEndOrbinet::ChangeChannel(const std::string& channel)
{
    // The first connection may still be about to install its client, so the change waits for it.
    // It watches the flag and does not call Wait, because joining the thread and clearing its
    // handle belongs to the page's thread.
    while (connectThread.running.load())
        Windows::Sleep(10);
    selectedGameId.store(-1);
    AddChatString(LocalText("QN_CHANGING_CHANNEL"), 0, false, DefaultChatTextColor);
    RequestJoin(false);

    // Only one lobby client exists at a time: the old one goes first, and
    // is gone from its channel server before the new one logs in: a channel
    // served by the same server would otherwise still hold the player's
    // name for the old connection and refuse the new login. The new one
    // connects outside clientLock, so the page keeps drawing and taking
    // input while the old server, the directory and the channel answer.
    Lobby::ClientLobby* old = nullptr;
    {
        Guard client(clientLock);
        // From here until the new client is installed the page has none: SendLine and
        // ListOrbinetUsers return early, and Update skips the messages.
        old = std::exchange(lobbyClient, nullptr);
    }
    if (old)
        old->rpc.hangUp(Lobby::lobbyTimeoutMilliseconds());
    delete old;
    auto* fresh = new Lobby::ClientLobby(kMaximumMessage);
    const int answer = fresh->connect(directoryHost, unsigned(directoryPort), gameName, DirectoryName(channel));
    const ConnectAnswer box = AnswerBox(answer);
    QueueMessageBox(box.header ? boxHeader.c_str() : nullptr, LocalText(box.key), box.timer);

    // Common end of a failed change: the new client goes and lobbyClient stays null. Resetting
    // currentChannel matters, since Update ignores a choice equal to it and the player could not
    // try the same channel again.
    auto fail = [&](const char* key) {
        if (key)
            QueueMessageBox(boxHeader.c_str(), LocalText(key), 4);
        delete fresh;
        Guard client(clientLock);
        currentChannel = noChannelText;
    };
    if (answer != 0) {
        // The box for this answer is already queued, hence no second text.
        fail(nullptr);
        return;
    }
    // The steps follow each other strictly: start the remote-call channel, wait for the id, log
    // in. A failure in either of the first two drops the client before the page sees it.
    if (fresh->rpc.start() != 1) {
        fail("QN_ERROR_RPC_THREAD");
        return;
    }
    if (!fresh->waitForID()) {
        fail("QN_SERVER_TIMED_OUT");
        return;
    }
    char name[1024] = {};
    if (gpSettings && gpSettings->GetPlayerName())
        std::snprintf(name, sizeof name, "%s", gpSettings->GetPlayerName());
    fresh->login(name);
    {
        Guard client(clientLock);
        // Installed only after the login is sent, together with the channel's name, so the page
        // does not meet a client halfway through connecting. The server's answer to the login
        // comes later as RPC_LOGIN_RETURN.
        lobbyClient = fresh;
        currentChannel = channel;
    }
    RequestHost(true);
    // Must follow the installation above, because SendLine drops the text while lobbyClient is
    // null.
    SendLine(LocalText("QN_PLAYER_LOGGED_IN_TO_CHANNEL"));
    ListGamesOrbinet();
    ListOrbinetUsers();
}

void CFrontEndOrbinet::ListOrbinetUsers()
{
    Guard client(clientLock);
    // Without a client the old list stays as it is.
    if (!lobbyClient)
        return;
    delete playerList;
    CreatePlayerList();
    CFont* font = Font(kListFont);
    // The provider's mutex is taken inside clientLock, here as in DecodeMessage and Update. The
    // opposite order could deadlock with them.
    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
    for (const auto& [id, user] : lobbyClient->gameProvider.users().table()) {
        const std::string name = Bounded(user->getName(), kNameLimit);
        // The name is cut before it is escaped, so added backslashes neither use up the limit nor
        // get separated from their character.
        auto* row = new CNewListBoxString(font, Literal(name).c_str(), 132, 0, false);
        row->colour = name == lobbyClient->playerName ? OwnNameColour() : White();
        row->destination = playerList->GetDestinationImage();
        playerList->Append(row);
    }
    playerList->ResetPos();
    if (Traced)
        Traced("users");
}

void CFrontEndOrbinet::SendChatMessage()
{
    Guard client(clientLock);
    // A connected client alone is not enough: a channel must be chosen too. Otherwise the input is
    // cleared and a box asks for a channel. An empty line sends nothing and shows no box.
    if (lobbyClient && lobbyClient->connected.load() != 0 && currentChannel != noChannelText) {
        const std::string text = chatInput->GetString() ? chatInput->GetString() : "";
        if (text.empty())
            return;
        SendLine(text);
        chatInput->ClearString();
        return;
    }
    chatInput->ClearString();
    Box("QN_CHOOSE_CHANNEL");
}

int CFrontEndOrbinet::DecodeMessage(Lobby::ClientLobby::ClientLobbyMessage message)
{
    using namespace Lobby;
    // Works off the message passed in and then all that are waiting, until popMessage gives kind
    // -1. The result is -1 only if the client was deleted on the way, which tells Update to leave
    // it alone.
    while (message.kind != -1) {
        const int value = message.value;
        if (Traced) {
            char what[64];
            std::snprintf(what, sizeof what, "message %d %d", message.kind, value);
            Traced(what);
        }
        switch (message.kind) {
        case RPC_HOST_RETURN:
            if (value == kDone)
                ListGamesOrbinet();
            else if (value == kGameNameTaken)
                Box("QN_GAME_EXISTS");
            else if (value == kLimitReached) {
                Box("QN_GAME_LIMIT_REACHED");
                AddChatString("the game limit at the server has been reached", 0, false, DefaultChatTextColor);
            }
            break;
        case RPC_JOIN_RETURN:
            if (value == kLimitReached)
                Box("QN_GAME_FULL");
            else if (value == kNoSuchGame)
                Box("QN_GAME_JOINED_FAILED_NOT_EXIST");
            break;
        case RPC_LEAVE_RETURN:
            if (value == kDone)
                AddChatString(LocalText("QN_GAME_OK"), 0, false, DefaultChatTextColor);
            else if (value == kNoSuchGame || value == kNoJoinedUsers)
                AddChatString(LocalText("QN_GAME_JOINED_FAILED_NOT_EXIST"), 0, false, DefaultChatTextColor);
            else if (value == kUserHostsGame)
                AddChatString(LocalText("QN_GAME_LEAVE_HOST"), 0, false, DefaultChatTextColor);
            break;
        case RPC_REMOVE_RETURN:
            if (value == kDone)
                ListGamesOrbinet();
            break;
        case RPC_LAUNCH_RETURN:
            if (value == kNoSuchGame)
                ShowBox(boxHeader.c_str(), "launch failed the game does not exist.", 4);
            break;
        case RPC_LOGIN_RETURN:
            if (value == kDone) {
                ListGamesOrbinet();
                ListOrbinetUsers();
            } else if (value == kUserNameTaken) {
                Box("QN_USER_EXISTS_CHANNEL");
                Guard client(clientLock);
                // Not in the channel: choosing it again tries again.
                currentChannel = noChannelText;
                if (lobbyClient) {
                    delete lobbyClient;
                    lobbyClient = nullptr;
                    SetHost(false);
                    // The client is gone, so the loop must not go on to the next message. The
                    // guard taken here nests inside the one Update already holds.
                    return -1;
                }
            }
            break;
        case RPC_USER_LOGOUT:
        case RPC_USER_LOGIN:
            ListOrbinetUsers();
            break;
        case RPC_MESSAGE_GAME:
            if (uint32_t(value) == kGameLaunched) {
                std::string address;
                {
                    Guard client(clientLock);
                    if (lobbyClient) {
                        MutexHolder mirror(lobbyClient->gameProvider.mutex);
                        // Copied under the provider's mutex, which is released again before the
                        // chat lock is taken for the line.
                        address = lobbyClient->launchAddress;
                    }
                }
                const std::string line = std::string(LocalText("QN_RPC_UPDATE_MESSAGE_GAME_LAUNCH")) + Literal(address);
                AddChatString(line.c_str(), 0, false, DefaultChatTextColor);
            } else if (uint32_t(value) == kGameClosed) {
                AddChatString(LocalText("QN_RPC_UPDATE_MESSAGE_GAME_FORCE_LEAVE"), 0, false, DefaultChatTextColor);
            }
            break;
        case RPC_CHAT_TO_CLIENT:
            AddChatString("Chatt message was returned", 0, false, DefaultChatTextColor);
            break;
        default:
            break;
        }
        Guard client(clientLock);
        if (!lobbyClient)
            return 0;
        message = lobbyClient->popMessage();
    }
    return 0;
}

// ------------------------------------------------------------ update and draw

int CFrontEndOrbinet::Update(CGXEvent* event)
{
    // Gives up the processor for a moment in each call, so a page that is polled without pause
    // does not use it up.
    Windows::Sleep(1);
    ProcessMessageBoxQueue();
    ApplyWorkerRequests();

    {
        Guard client(clientLock);
        if (lobbyClient) {
            const int decoded = DecodeMessage(lobbyClient->popMessage());
            // The client is tested again because handling the messages may have deleted it.
            if (decoded != -1 && lobbyClient) {
                std::string line;
                {
                    Lobby::MutexHolder mirror(lobbyClient->gameProvider.mutex);
                    if (lobbyClient->newChatMessage == 1) {
                        // Copied and marked as read under the mutex, then shown after its release.
                        // One chat line is taken per call.
                        line = lobbyClient->chatMessage;
                        lobbyClient->newChatMessage = 0;
                    }
                }
                if (!line.empty())
                    AddChatString(Literal(line).c_str(), 0, false, ChatColour());
            }
        }
    }
    // Everything above also runs without an event, so calls with null keep boxes, buttons and
    // messages going.
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());

    if (type == _CGXEVT_GAME_STARTED_) {
        Guard client(clientLock);
        if (lobbyClient) {
            // The launch is the client's last message: it is written before
            // the client closes its channel.
            lobbyClient->launch();
            lobbyClient->rpc.waitUntilSent(Lobby::lobbyTimeoutMilliseconds());
            delete lobbyClient;
            lobbyClient = nullptr;
        }
        return kFinished;
    }

    // An event the base page takes ends here, and the lobby's own controls do not see it.
    if (const int r = CFrontEndPageBase::Update(event))
        return r;

    if (type == _CGXEVT_KEYUP_) {
        auto* input = static_cast<CGXInputEventData*>(event->GetEventData());
        // The line is sent when the key is released, and the event is consumed before the input
        // box gets it.
        if (input && input->key == GXKEY_RETURN) {
            SendChatMessage();
            return 3;
        }
    }

    hostButton->Update(event);
    if (hostButton->fired)
        return HostSequence();
    joinButton->Update(event);
    if (joinButton->fired)
        return JoinSequence();
    backButton->Update(event);
    if (backButton->fired) {
        bool farewell = false;
        {
            Guard client(clientLock);
            farewell = lobbyClient != nullptr;
        }
        if (farewell) {
            SendLine(LocalText("QN_USER_LEFT_CHANNEL"));
            // Sleeps without clientLock, giving the farewell time to leave before the client is
            // deleted with the page.
            Windows::Sleep(farewellMilliseconds);
        }
        // Stops the status lines at once, while the wait below can last until the directory
        // exchange ends.
        connecting.store(0);
        connectThread.Wait();
        m_bForward = 0;
        return kFinished;
    }

    {
        Guard client(clientLock);
        if (playerList)
            playerList->Update(event);
    }
    {
        Guard chat(chatLock);
        chatList->Update(event);
    }
    {
        // The channel-change thread replaces the chosen entry under gamesLock.
        Guard games(gamesLock);
        Guard info(gameInfoLock);
        if (gameInfoList && selectedEntry && selectedGameId.load() != -1)
            gameInfoList->Update(event);
    }
    {
        std::unique_lock<std::recursive_mutex> games(gamesLock);
        if (gamesList) {
            const int r = gamesList->Update(event);
            if (r != 0 && type == _CGXEVT_MOUSELBUP_) {
                // SelectGame is entered without the lock taken here, which is why this block uses
                // a unique_lock and not a Guard.
                games.unlock();
                return SelectGame(r);
            }
        }
    }
    chatInput->Update(event);
    if (channelChoice->Update(event) == 0)
        return 0;
    // The drop-down took the event, but only a mouse release makes a choice. Opening it or moving
    // over it ends here.
    if (type != _CGXEVT_MOUSELBUP_)
        return 3;

    channelThread.Wait();
    // The finished change may have left a request to enable hosting. Applied now, it cannot come
    // after the SetHost(false) below and enable the button without a channel.
    ApplyWorkerRequests();
    const char* chosen = channelChoice->GetSelectedString();
    if (chosen && strncasecmp(chosen, noChannelText.c_str(), 5) != 0) {
        requestedChannel = chosen;
        {
            Guard client(clientLock);
            // Choosing the current channel again does nothing. Both sides hold the drop-down's
            // text, not the directory's spelling, so they can be compared directly.
            if (requestedChannel == currentChannel)
                return 3;
        }
        channelThread.Start(this, myDispatcher);
        return 3;
    }
    SetHost(false);
    Guard client(clientLock);
    currentChannel = noChannelText;
    delete lobbyClient;
    lobbyClient = nullptr;
    delete playerList;
    // Stays null until ListOrbinetUsers builds a new list, so Update, Draw and UserNames test it.
    playerList = nullptr;
    return 3;
}

int CFrontEndOrbinet::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    {
        // Each list is drawn under its own lock, released before the next is taken, so drawing
        // never holds two at once and adds no lock order.
        Guard client(clientLock);
        if (playerList)
            playerList->Draw(type);
    }
    {
        Guard chat(chatLock);
        chatList->Draw(type);
    }
    {
        Guard games(gamesLock);
        if (gamesList)
            gamesList->Draw(type);
    }
    {
        Guard info(gameInfoLock);
        if (gameInfoList)
            gameInfoList->Draw(type);
    }
    chatInput->Draw(type);
    channelChoice->Draw(type);

    if (CFont* font = Font(kHeadlineFont); font && CVideo::pBackBuffer) {
        auto headline = [&](const char* key, int x, int y) {
            font->PrintDropCenter(LocalText(key), x, y, CVideo::pBackBuffer, 0xFFFF);
        };
        headline("ORBINET_CHAT_HEADLINE", 220, 101);
        // The open drop-down hangs down from 420, 100 over this headline's place, so it is left
        // out until the list closes.
        if (channelChoice->closed)
            headline("ORBINET_PLAYER_LIST_HEADLINE", 490, 145);
        headline("ORBINET_CURRENT_GAMES_HEADLINE", 678, 101);
        headline("ORBINET_GAME_INFO", 678, 258);
    }
    for (CGXBtn* button : {hostButton, joinButton, backButton})
        DrawWithShadow(button, _pLargeShadow);
    return 0;
}

// ------------------------------------------------------------ test access

std::vector<std::string> CFrontEndOrbinet::ChatLines()
{
    std::vector<std::string> lines;
    Guard chat(chatLock);
    for (CNewListBoxEntry* row : *chatList)
        lines.push_back(row->GetString());
    return lines;
}

std::vector<std::string> CFrontEndOrbinet::UserNames(std::vector<uint16_t>* colours)
{
    std::vector<std::string> names;
    Guard client(clientLock);
    if (!playerList)
        return names;
    for (CNewListBoxEntry* row : *playerList) {
        names.push_back(row->GetString());
        // Colours are appended in the order of the names. The caller's vector is not emptied
        // first, and null means they are not wanted.
        if (colours)
            colours->push_back(row->colour);
    }
    return names;
}

std::vector<std::string> CFrontEndOrbinet::GameNames()
{
    std::vector<std::string> names;
    Guard games(gamesLock);
    if (!gamesList)
        return names;
    for (CNewListBoxEntry* row : *gamesList)
        names.push_back(static_cast<CCurrentGamesListEntry*>(row)->fullName);
    return names;
}

std::vector<std::string> CFrontEndOrbinet::GameInfoLines()
{
    std::vector<std::string> lines;
    Guard info(gameInfoLock);
    if (!gameInfoList)
        return lines;
    for (CNewListBoxEntry* row : *gameInfoList)
        lines.push_back(row->GetString());
    return lines;
}

std::string CFrontEndOrbinet::CurrentChannel()
{
    Guard client(clientLock);
    // Returned as a copy made under the lock, so a later channel change does not affect the
    // caller's string.
    return currentChannel;
}

bool CFrontEndOrbinet::HasClient()
{
    Guard client(clientLock);
    // True only for the moment of the call: once the lock is released, a worker may install or
    // remove the client.
    return lobbyClient != nullptr;
}
